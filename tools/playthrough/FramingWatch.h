// The framing check over a whole route: every message the road shows is
// read with its cast in view (tools/framing/SceneFraming.h).
#pragma once

#include <string>
#include <vector>

struct GraphicsResources;

// Watches the frame just drawn; `route` names the road in the failures.
void watchFraming(int route, long frame, const GraphicsResources& resources);
// Every scene met with a figure out of view, one line each (UTF-8), led by
// the route and the frame.
const std::vector<std::string>& framingFailures();
// The known exceptions the road met, one line each with the reason; and
// those listed for this route that it never met.
std::vector<std::string> framingExceptionsMet();
std::vector<std::string> framingExceptionsUnmet(int route);
// How many messages the check judged.
long framingMessagesJudged();
// The processor time the check took over the run, in seconds.
double framingCheckSeconds();
