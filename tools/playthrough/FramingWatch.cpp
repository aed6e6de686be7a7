/*
 * Checks each frame's picture against framing rules during a playthrough, leaving out frames while
 * gScene is set. When the current map changes, the checker restarts, since the map's set-up has
 * just placed its figures. Each call tells it whether the message stands whole and where in the
 * run it is, and adds the thread's processor time to a running total. The other functions read the
 * shared checker afterwards: its failures, the known exceptions it met or left unmet for a route,
 * the messages it judged and the time spent.
 */
#include "tools/playthrough/FramingWatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/Scene.h"
#include "events/MessageWindow.h"
#include "field/EventState.h"
#include "field/FieldState.h"
#include "platform/Text.h"
#include "tools/framing/SceneFraming.h"

namespace {

framing::Checker gChecker;
int gWatchedMap = -1;
// Thread processor time, so work on other threads is not counted.
double gCheckSeconds = 0;  // processor time spent in the check

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string exceptionLine(const framing::KnownException& e) {
    // A speaker is named first; otherwise the slot is read as every figure, the player or a plain
    // slot number.
    std::string who = e.speaker != nullptr ? std::string("the speaker ") + text::cp932ToUtf8(e.speaker)
                      : e.slot == framing::kAnyFigure ? std::string("every figure")
                      : e.slot == framing::kThePlayer ? std::string("the player")
                                                       : "slot " + std::to_string(e.slot);
    return "map " + std::to_string(e.map) + " event " + std::to_string(e.event) + " " + who + ": " +
           text::cp932ToUtf8(e.why);
}

}  // namespace

void watchFraming(int route, long frame, const GraphicsResources& resources) {
    if (gScene != 0) return;
    const double started = threadSeconds();
    // A map entered (by a door or by a scene) is a new starting picture:
    // its set-up placed the figures, the scene has not moved them yet.
    if (gCurrentMap != gWatchedMap) {
        gWatchedMap = gCurrentMap;
        gChecker.restart();
    }
    // Whole means mode 1 with every character of the text typed, or mode 2.
    const bool whole = (gMessageMode == 1 && gMessageTyped == static_cast<int>(std::strlen(gMessageText))) ||
                       gMessageMode == 2;
    // The trace is installed at the first call that finds FRAMING_TRACE set, and kept after that.
    if (!gChecker.trace && std::getenv("FRAMING_TRACE") != nullptr)
        gChecker.trace = [](const std::string& line) { std::fprintf(stderr, "framing: %s\n", line.c_str()); };
    gChecker.where = "route " + std::to_string(route) + " frame " + std::to_string(frame) + ": ";
    gChecker.beforeFrame(resources, whole);
    gCheckSeconds += threadSeconds() - started;
}

const std::vector<std::string>& framingFailures() { return gChecker.failures; }

std::vector<std::string> framingExceptionsMet() {
    std::vector<std::string> lines;
    for (const framing::KnownException& e : framing::knownExceptions())
        if (gChecker.exceptionsMet.count(&e) != 0) lines.push_back(exceptionLine(e));
    return lines;
}

std::vector<std::string> framingExceptionsUnmet(int route) {
    std::vector<std::string> lines;
    // Route 1 asks for kRoute1; any other number asks for kRoute2.
    for (const framing::KnownException* e : gChecker.unmetExceptions(route == 1 ? framing::kRoute1 : framing::kRoute2))
        lines.push_back(exceptionLine(*e));
    return lines;
}

long framingMessagesJudged() { return gChecker.messagesJudged; }

double framingCheckSeconds() { return gCheckSeconds; }
