#include "tools/playthrough/FramingWatch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/Scene.h"
#include "events/MessageWindow.h"
#include "field/EventState.h"
#include "field/FieldState.h"
#include "tools/framing/SceneFraming.h"

namespace {

framing::Checker gChecker;
int gWatchedMap = -1;
int gRouteWatched = 0;
long gFrameWatched = 0;

// What a message showed: who spoke and every figure standing in the field,
// each with why it is not seen whole ("" when it is).
struct Figure {
    int slot;  // -1: the player
    int sprite;
    int row, col;
    std::string unseen;
};
struct Message {
    long frame;
    int map, event, step;
    std::string speaker;
    int lookRow, lookCol;
    std::vector<Figure> figures;
};
std::vector<Message> gMessages;

void keepMessage(const framing::Camera& camera) {
    Message m{gFrameWatched, gCurrentMap, gFieldEvent, gEventStep, gSpeakerName, 0, 0, {}};
    framing::cellUnder(camera.point.look[0], camera.point.look[2], m.lookRow, m.lookCol);
    auto add = [&](int slot, int sprite, float x, float y, float z) {
        Figure f{slot, sprite, 0, 0, framing::unseen(camera, x, y, z)};
        framing::cellUnder(x, z, f.row, f.col);
        m.figures.push_back(f);
    };
    if (gPlayerVisible == 1) add(-1, gPlayerSpriteColumn, gPlayerPos[0], gPlayerPos[1], gPlayerPos[2]);
    for (int s = 0; s < kMapObjectCount; ++s) {
        const MapObject& o = gMapObjects[s];
        if (o.present == 0 || o.visible == 0 || o.kind == kObjectChest || o.character < 0) continue;
        add(s, o.character, o.x, o.y, o.z);
    }
    gMessages.push_back(std::move(m));
}

// The speakers whose figure the road tells: a name heard in two scenes or
// more whose messages all show one sprite, and one only, among the figures
// standing (the player's sprite counts only when no other is left).
std::map<std::string, int> speakerSprites() {
    std::map<std::string, std::set<int>> common;
    std::map<std::string, std::set<std::pair<int, int>>> scenes;
    std::set<int> playerSprites;
    for (const Message& m : gMessages) {
        if (m.speaker.empty() || m.figures.empty()) continue;
        std::set<int> sprites;
        for (const Figure& f : m.figures) {
            sprites.insert(f.sprite);
            if (f.slot < 0) playerSprites.insert(f.sprite);
        }
        auto found = common.find(m.speaker);
        if (found == common.end()) {
            common[m.speaker] = sprites;
        } else {
            std::set<int> both;
            std::set_intersection(found->second.begin(), found->second.end(), sprites.begin(), sprites.end(),
                                  std::inserter(both, both.begin()));
            found->second = both;
        }
        scenes[m.speaker].insert({m.map, m.event});
    }
    std::map<std::string, int> out;
    for (auto& [speaker, sprites] : common) {
        if (scenes[speaker].size() < 2 || sprites.empty()) continue;
        std::set<int> others;
        for (int s : sprites)
            if (playerSprites.count(s) == 0) others.insert(s);
        if (others.size() == 1) out[speaker] = *others.begin();
        else if (others.empty() && sprites.size() == 1) out[speaker] = *sprites.begin();
    }
    return out;
}

std::vector<std::string> gAll;

}  // namespace

void watchFraming(int route, long frame, const GraphicsResources& resources) {
    if (gScene != 0) return;
    // A map entered (by a door or by a scene) is a new starting picture:
    // its set-up placed the figures, the scene has not moved them yet.
    if (gCurrentMap != gWatchedMap) {
        gWatchedMap = gCurrentMap;
        gChecker.restart();
    }
    if (!gChecker.onJudged) gChecker.onJudged = keepMessage;
    const bool whole = (gMessageMode == 1 && gMessageTyped == static_cast<int>(std::strlen(gMessageText))) ||
                       gMessageMode == 2;
    gRouteWatched = route;
    gFrameWatched = frame;
    gChecker.where = "route " + std::to_string(route) + " frame " + std::to_string(frame) + ": ";
    gChecker.beforeFrame(resources, whole);
}

const std::vector<std::string>& framingFailures() {
    gAll = gChecker.failures;
    // The speaker of a message stands whole in the picture when their figure
    // is on the map: some figure of their sprite is seen.
    const std::map<std::string, int> sprites = speakerSprites();
    std::set<std::tuple<int, int, std::string>> named;
    for (const Message& m : gMessages) {
        const auto found = sprites.find(m.speaker);
        if (found == sprites.end()) continue;
        const Figure* hidden = nullptr;
        bool seen = false;
        for (const Figure& f : m.figures) {
            if (f.sprite != found->second) continue;
            if (f.unseen.empty()) seen = true;
            else if (hidden == nullptr) hidden = &f;
        }
        if (seen || hidden == nullptr) continue;
        if (gChecker.excepted(m.map, m.event, hidden->slot)) continue;
        if (!named.insert({m.map, m.event, m.speaker}).second) continue;
        const std::string who = hidden->slot < 0 ? std::string("the player") : "slot " + std::to_string(hidden->slot);
        char text[512];
        std::snprintf(text, sizeof text,
                      "route %d frame %ld: map %d event %d step %d: the speaker %s, %s (sprite %d) at cell (%d, %d) %s "
                      "(the camera on (%d, %d))",
                      gRouteWatched, m.frame, m.map, m.event, m.step, m.speaker.c_str(), who.c_str(), hidden->sprite,
                      hidden->row, hidden->col, hidden->unseen.c_str(), m.lookRow, m.lookCol);
        gAll.push_back(text);
    }
    return gAll;
}

std::vector<std::string> framingExceptionsMet() {
    std::vector<std::string> lines;
    for (const framing::KnownException* e : gChecker.exceptionsMet)
        lines.push_back("map " + std::to_string(e->map) + " event " + std::to_string(e->event) + " slot " +
                        std::to_string(e->slot) + ": " + e->why);
    return lines;
}
