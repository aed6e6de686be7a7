// Scenes and spots restaged so a player sees who acts and themselves whole:
// the player at the battleship's lever questions and beside the tower's
// lift door (bulkheads and walls on the camera's side were lowered), and the
// depths of 魔空間, whose cast must stand wholly inside the picture's width
// and above the message window at every line, not just with their middles
// in it (a bulkhead raised again, or the cast spread out again, fails here).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "story/StoryFlags.h"
#include "tests/playerInView.h"
#include "tests/story1Fixture.h"

using story1test::Played;
using story1test::StoryField;

namespace {

struct Spot {
    int map, row, col;
    const char* what;
};
const Spot kSpots[] = {
    {47, 25, 42, "the blue gate's lever on the second lever deck"},
    {48, 27, 28, "the blue gates' lever on the third lever deck"},
    {48, 33, 28, "the corridor to the blue gates on the third lever deck"},
    {72, 15, 15, "the tower's ground floor, arriving from the lift car"},
};

// Where a figure standing at (x, y, z) falls short of the picture: both its
// sides inside the width, its head below the top and its feet above the
// message window; "" when it is whole.
std::string notInFrame(const framing::Camera& camera, float x, float y, float z) {
    const gfx::Vec3 points[4] = {{x - 0.5f, y, z}, {x + 0.5f, y, z}, {x, y + 1.25f, z}, {x, y, z}};
    float sx[4], sy[4];
    for (int i = 0; i < 4; ++i)
        if (!framing::onScreen(camera, points[i], sx[i], sy[i])) return "behind the eye";
    if (sx[0] < 0.0f || sx[1] > 640.0f || sy[2] < 0.0f || sy[3] > framing::kWindowTop)
        return "sides at " + std::to_string(static_cast<int>(sx[0])) + "-" + std::to_string(static_cast<int>(sx[1])) +
               ", head at " + std::to_string(static_cast<int>(sy[2])) + ", feet at " +
               std::to_string(static_cast<int>(sy[3]));
    return "";
}

}  // namespace

TEST_F(StoryField, LeverDecksAndTheTowerLiftDoorShowThePlayerWhole) {
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.what);
        arrive(s.map, s.row, s.col, 1, 1);
        inview::expectSeenWholeOn(resources, {{s.row, s.col}});
    }
}

// One route's confrontation, played from the start of a fresh field: each
// route's line stands there with its own companions.
struct RealmDepths : StoryField, ::testing::WithParamInterface<int> {};

TEST_P(RealmDepths, ShowTheWholeCastAtEveryLine) {
    {
        const int route = GetParam();
        gStoryFlags[flag::kRoute] = route;
        arrive(104, 41, 19, 0, 0);
        touch(0);
        int lines = 0;
        int lastStep = -1;
        const Played played = play(20000, [&] {
            const bool whole = gMessageMode == 1 && gMessageTyped == static_cast<int>(std::strlen(gMessageText));
            if (whole && gEventStep != lastStep && gFieldEvent == 1) {
                lastStep = gEventStep;
                ++lines;
                const framing::Camera camera = framing::currentCamera(resources);
                for (int slot = 0; slot <= 4; ++slot) {
                    const MapObject& o = gMapObjects[slot];
                    if (o.present == 0 || o.visible == 0) continue;
                    EXPECT_EQ(notInFrame(camera, o.x, o.y, o.z), "")
                        << "slot " << slot << " at step " << gEventStep;
                }
            }
            return gCurrentMap != 104;
        });
        EXPECT_GT(lines, 40);
        EXPECT_EQ(played.battles.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, RealmDepths, ::testing::Values(1, 2));
