// The framing check itself: what it counts as a figure out of view.
#include <gtest/gtest.h>

#include "field/Transitions.h"
#include "tests/story1Fixture.h"

using story1test::StoryField;

namespace {

constexpr int kSlot = 20;

// A figure in slot 20, `rows` to the right of the player (and the camera).
MapObject& standFigure(float rows, int kind, int character) {
    MapObject& figure = gMapObjects[kSlot];
    figure.present = 1;
    figure.visible = 1;
    figure.kind = kind;
    figure.character = character;
    figure.x = gPlayerPos[0] + rows;
    figure.y = gPlayerPos[1];
    figure.z = gPlayerPos[2];
    return figure;
}

// Map 7 with its terrain levelled to the player's floor: nothing stands
// between the eye and a figure but what a case raises.
void levelTheMap() {
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c) gMapCells[r][c] = MapCell{0, gPlayerPos[1], 1, 0, 1, 0, 0};
}

// The checker takes what stands now as the scene's starting picture, and a
// scene (event 99) begins.
void beginScene(framing::Checker& checker, GraphicsResources& resources) {
    gFieldEvent = 0;
    checker.beforeFrame(resources, false);
    gFieldEvent = 99;
}

// Moves the scene's camera by (rows, height) from where it looks and cuts to it.
void moveCamera(GraphicsResources& resources, float rows, float height) {
    gCameraTarget[0] += rows;
    gCameraTarget[1] += height;
    cutCameraToTarget(resources);
}

}  // namespace

// A figure that stood in the picture when the scene began and walked out of
// it before the first line has left the scene, as a player watches it go;
// one that was never in the picture and moves out of it is still named.
TEST_F(StoryField, FramingLetsAFigureWalkOutOfThePictureOnlyFromASpotInView) {
    struct Case {
        const char* what;
        float startRows, endRows;  // rows to the right of the camera's cell
        bool named;
    };
    const Case cases[] = {
        {"walks out from the middle of the picture", 0.0f, 12.0f, false},
        {"moves while out of the picture", 12.0f, 13.0f, true},
        {"walks into the picture", 12.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        MapObject& figure = standFigure(c.startRows, 0, 1);

        framing::Checker checker;
        beginScene(checker, resources);
        figure.x = gPlayerPos[0] + c.endRows;
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        gFieldEvent = 0;
    }
}

// A guard on a moving platform rises and sinks with the floor under it while
// a scene plays elsewhere: it has not acted, so it is not named out of view;
// one that also walked has.
TEST_F(StoryField, FramingPassesOverAFigureThatOnlyRodeItsFloor) {
    struct Case {
        const char* what;
        float rise, walk;  // height and rows changed during the event
        bool named;
    };
    const Case cases[] = {
        {"rides its platform up", 0.5f, 0.0f, false},
        {"rides and walks", 0.5f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        MapObject& figure = standFigure(14.0f, 5, 29);  // well out of the picture

        framing::Checker checker;
        beginScene(checker, resources);
        figure.y += c.rise;
        figure.x += c.walk;
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        gFieldEvent = 0;
    }
}

// A figure seen at one line that the scene's camera then turns away from has
// been left by the camera, as a player watches the view move on; it counts
// again once it turns anew. A camera aimed far up into the sky shows no one
// on purpose; one raised a little still must show the cast.
TEST_F(StoryField, FramingFollowsTheScenesCamera) {
    struct Case {
        const char* what;
        float seenAtRows;     // where the figure stands at the first line
        float cameraRows, cameraHeight;  // the camera's move before the next
        bool turnsAfter;      // the figure turns at the line after the move
        bool named;
    };
    const Case cases[] = {
        {"the camera turns away from a figure it showed", 0.0f, 14.0f, 0.0f, false, false},
        {"the camera turns away, then the figure turns unseen", 0.0f, 14.0f, 0.0f, true, true},
        {"the camera looks at the sky", 14.0f, 0.0f, 20.0f, false, false},
        {"the camera rises a little", 14.0f, 0.0f, 3.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        MapObject& figure = standFigure(c.seenAtRows, 0, 1);

        framing::Checker checker;
        beginScene(checker, resources);
        figure.facing = static_cast<std::uint8_t>((figure.facing + 1) % 4);  // it acts in the scene
        if (c.seenAtRows == 0.0f) {
            checker.check(resources);
            ASSERT_TRUE(checker.failures.empty()) << checker.failures[0];
        }
        moveCamera(resources, c.cameraRows, c.cameraHeight);
        checker.check(resources);
        if (c.turnsAfter) {  // at the line after
            figure.facing = static_cast<std::uint8_t>((figure.facing + 1) % 4);
            checker.check(resources);
        }
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        gFieldEvent = 0;
    }
}

// A figure is seen only whole: its middle and its head both in the picture
// and clear of terrain. A figure far enough up the picture that its head
// leaves the top while its middle is still in, and one behind a wall that
// hides its middle but not its head, are not seen.
TEST_F(StoryField, FramingWantsTheHeadAndTheMiddleWhole) {
    arrive(7, 14, 5, 1, 0);
    // An open plain at the player's height: nothing stands between.
    const float floor = gPlayerPos[1];
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c) gMapCells[r][c] = MapCell{};
    cutCameraToTarget(resources);
    const framing::Camera camera = framing::currentCamera(resources);
    const float x = gPlayerPos[0];

    // Away from the eye, up the picture, until the head leaves its top.
    float cutZ = -1.0f;
    for (float z = gPlayerPos[2]; z < gPlayerPos[2] + 40.0f; z += 0.02f) {
        float mx = 0, my = 0, hx = 0, hy = 0;
        ASSERT_TRUE(framing::onScreen(camera, {x, floor + framing::kMiddleLift, z}, mx, my));
        ASSERT_TRUE(framing::onScreen(camera, {x, floor + framing::kHeadLift, z}, hx, hy));
        if (my >= 0.0f && hy < 0.0f) {
            cutZ = z;
            break;
        }
    }
    ASSERT_GT(cutZ, 0.0f) << "no spot where the picture's top cuts a figure";
    EXPECT_EQ(framing::unseen(camera, x, floor, cutZ).rfind("head off the picture", 0), 0u)
        << framing::unseen(camera, x, floor, cutZ);
    EXPECT_EQ(framing::unseen(camera, x, floor, gPlayerPos[2]), "");

    // A wall between the eye and the figure, raised until it hides the middle
    // while the head still shows over it.
    const float z = gPlayerPos[2] + 3.0f;
    const gfx::Vec3 middle{x, floor + framing::kMiddleLift, z};
    const float t = 0.8f;
    int row = 0, col = 0;
    framing::cellUnder(camera.eye.x + (middle.x - camera.eye.x) * t, camera.eye.z + (middle.z - camera.eye.z) * t, row, col);
    MapCell& wall = gMapCells[row][col];
    wall.wallColumn = 1;
    wall.floorColumn = 1;
    bool found = false;
    for (float h = floor; h < floor + 3.0f && !found; h += 0.01f) {
        wall.height = h;
        int r = 0, c = 0;
        const bool middleHidden = framing::terrainBetween(camera, middle, r, c);
        const bool headHidden = framing::terrainBetween(camera, {x, floor + framing::kHeadLift, z}, r, c);
        found = middleHidden && !headHidden;
    }
    ASSERT_TRUE(found) << "no wall height hides the middle alone";
    EXPECT_EQ(framing::unseen(camera, x, floor, z).rfind("middle behind the terrain", 0), 0u)
        << framing::unseen(camera, x, floor, z);
}

// The person spoken to is one of the scene even when the event never moves
// it; a figure the event leaves alone is not asked for. A known exception
// passes over its scene and is noted as met.
TEST_F(StoryField, FramingAsksForThePersonSpokenToAndPassesOverKnownExceptions) {
    struct Case {
        const char* what;
        int kind;
        int event;  // the event that runs
        bool listed;
        bool named;
    };
    const Case cases[] = {
        {"the person spoken to, out of the picture", kObjectPerson, kSlot + 1, false, true},
        {"a bystander the event leaves alone", kObjectPerson, kSlot, false, false},
        {"an automatic trigger's own figure", kObjectAutomatic, kSlot + 1, false, false},
        {"the person spoken to, in a scene listed as an exception", kObjectPerson, kSlot + 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        standFigure(14.0f, c.kind, 1);  // well out of the picture, never moved
        const std::vector<framing::KnownException> listed = {{7, kSlot + 1, kSlot, "waits for its staging"}};

        framing::Checker checker;
        if (c.listed) checker.exceptions = &listed;
        beginScene(checker, resources);
        gFieldEvent = c.event;
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        EXPECT_EQ(checker.exceptionsMet.size(), c.listed ? 1u : 0u);
        gFieldEvent = 0;
    }
}
