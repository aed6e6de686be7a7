#include "tools/playthrough/FramingWatch.h"

#include <cstring>

#include "engine/Scene.h"
#include "events/MessageWindow.h"
#include "field/EventState.h"
#include "field/FieldState.h"
#include "tools/framing/SceneFraming.h"

namespace {

framing::Checker gChecker;
int gWatchedMap = -1;

}  // namespace

void watchFraming(int route, long frame, const GraphicsResources& resources) {
    if (gScene != 0) return;
    // A map entered (by a door or by a scene) is a new starting picture:
    // its set-up placed the figures, the scene has not moved them yet.
    if (gCurrentMap != gWatchedMap) {
        gWatchedMap = gCurrentMap;
        gChecker.restart();
    }
    const bool whole = (gMessageMode == 1 && gMessageTyped == static_cast<int>(std::strlen(gMessageText))) ||
                       gMessageMode == 2;
    gChecker.where = "route " + std::to_string(route) + " frame " + std::to_string(frame) + ": ";
    gChecker.beforeFrame(resources, whole);
}

const std::vector<std::string>& framingFailures() { return gChecker.failures; }

std::vector<std::string> framingExceptionsMet() {
    std::vector<std::string> lines;
    for (const framing::KnownException* e : gChecker.exceptionsMet)
        lines.push_back("map " + std::to_string(e->map) + " event " + std::to_string(e->event) + " slot " +
                        std::to_string(e->slot) + ": " + e->why);
    return lines;
}
