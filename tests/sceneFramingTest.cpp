// The framing check itself: what it counts as a figure out of view.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

namespace {

// A figure in `slot`, `dx` to the right of the player and `dz` away from the
// camera (world units), standing on the player's floor.
MapObject& placeFigure(int slot, float dx, float dz, int kind, int character, int pose = 0) {
    MapObject& figure = gMapObjects[slot];
    figure.present = 1;
    figure.visible = 1;
    figure.kind = kind;
    figure.character = character;
    figure.pose = pose;
    figure.facing = 0;
    figure.x = gPlayerPos[0] + dx;
    figure.y = gPlayerPos[1];
    figure.z = gPlayerPos[2] + dz;
    return figure;
}

// The message on screen: its name box and portrait.
void showLine(const char* speaker, int layout, int portrait = 0, int expression = 0) {
    std::snprintf(gSpeakerName, sizeof gSpeakerName, "%s", speaker);
    gMessageStyle = static_cast<std::int8_t>(layout);
    gPortraitCell[0] = portrait;
    gPortraitCell[1] = expression;
}

// How far right a figure must stand for the picture's right edge to run
// through its middle (half of it in, half out).
float halfPastTheRightEdge(GraphicsResources& resources, int character) {
    const framing::Camera camera = framing::currentCamera(resources);
    for (float dx = 0.0f; dx < 20.0f; dx += 0.01f) {
        const framing::Drawn d{kSlot, character, 0, 0, gPlayerPos[0] + dx, gPlayerPos[1], gPlayerPos[2]};
        const framing::Sight s = framing::sightOf(camera, d, {d}, framing::kPictureOnly);
        if (s.pastRight >= 0.5f) return dx;
    }
    return -1.0f;
}

}  // namespace

// Who speaks is told by the name box, not guessed from the run: a speaker
// whose figure stands on the map is judged at every line, from the first,
// whether or not the scene moved them. A party member walking with the player
// has no figure of their own and may speak unseen; a voice is heard, not
// seen; a label that names someone by their looks speaks with their portrait.
TEST_F(StoryField, FramingTiesTheSpeakerToTheirFigureByTheNameBox) {
    struct Case {
        const char* what;
        const char* speaker;
        int layout, portrait, expression;
        int character;  // of the figure standing out of the picture (-1 none)
        bool named;
    };
    const Case cases[] = {
        {"the speaker stands out of the picture", "クレイバー", 1, 3, 0, 3, true},
        {"someone else stands out of the picture", "クレイバー", 1, 3, 0, 1, false},
        {"no figure of the speaker on the map", "クレイバー", 1, 3, 0, -1, false},
        {"a voice", "男の声", 0, 0, 0, 13, false},
        {"a label by looks, told by its portrait", "茶髪の男", 1, 3, 0, 3, true},
        {"an alias on the sheet", "黒い髪の少年", 1, 4, 0, 4, true},
        {"a shared portrait column tells the row", "紫色の髪の人", 1, 5, 5, 47, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        if (c.character >= 0) placeFigure(kSlot, 14.0f, 0.0f, kObjectInert, c.character);

        framing::Checker checker;
        beginScene(checker, resources);
        showLine(c.speaker, c.layout, c.portrait, c.expression);
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        gFieldEvent = 0;
    }
}

// The speaker is owed no "walked out of the picture" leniency: one who stood
// in view and stepped out before speaking is named at that first line. The
// line names them in UTF-8, as a terminal reads it.
TEST_F(StoryField, FramingNamesASpeakerWhoLeftThePictureBeforeTheirLine) {
    arrive(7, 14, 5, 1, 0);
    levelTheMap();
    cutCameraToTarget(resources);
    MapObject& figure = placeFigure(kSlot, 0.0f, 1.0f, kObjectInert, 3);

    framing::Checker checker;
    beginScene(checker, resources);
    showLine("シェリル", 1, 0, 0);
    checker.check(resources);  // he stands in view, someone else speaks
    ASSERT_TRUE(checker.failures.empty()) << checker.failures[0];
    figure.x += 14.0f;  // he walks out of the picture
    showLine("クレイバー", 1, 3, 0);
    checker.check(resources);
    ASSERT_EQ(checker.failures.size(), 1u);
    EXPECT_NE(checker.failures[0].find(text::cp932ToUtf8("the speaker クレイバー")), std::string::npos)
        << checker.failures[0];
    gFieldEvent = 0;
}

// A figure is judged by the whole box its sprite paints: cut in half by the
// picture's edge it is not seen, though its middle and head on the centre
// line are in; nor is one standing under the message window's name box,
// which a line without a speaker does not draw.
TEST_F(StoryField, FramingJudgesTheWholeFigure) {
    arrive(7, 14, 5, 1, 0);
    levelTheMap();
    cutCameraToTarget(resources);
    const float half = halfPastTheRightEdge(resources, 3);
    ASSERT_GT(half, 0.0f);
    {
        SCOPED_TRACE("half past the right edge");
        MapObject& figure = placeFigure(kSlot, half - 0.3f, 0.0f, kObjectInert, 3);
        const framing::Camera camera = framing::currentCamera(resources);
        ASSERT_EQ(framing::unseen(camera, figure.x, figure.y, figure.z), "") << "the centre line is in";
        framing::Checker checker;
        beginScene(checker, resources);
        showLine("クレイバー", 1, 3, 0);
        checker.check(resources);
        ASSERT_EQ(checker.failures.size(), 1u);
        EXPECT_NE(checker.failures[0].find("past the right edge"), std::string::npos) << checker.failures[0];
        gFieldEvent = 0;
    }
    // Down the picture until the feet reach the name box's top (y 340).
    const framing::Camera camera = framing::currentCamera(resources);
    float dz = 0.0f;
    for (; dz > -10.0f; dz -= 0.02f) {
        float sx = 0.0f, sy = 0.0f;
        ASSERT_TRUE(framing::onScreen(camera, {gPlayerPos[0] - 2.0f, gPlayerPos[1], gPlayerPos[2] + dz}, sx, sy));
        if (sy > 360.0f) break;
    }
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "under the name box" : "no name box without a speaker");
        placeFigure(kSlot, -2.0f, dz, kObjectInert, 3);
        gMapObjects[kSlot].kind = kObjectPerson;
        framing::Checker checker;
        beginScene(checker, resources);
        gFieldEvent = kSlot + 1;  // spoken to
        showLine(named ? "町の人" : "", 0);
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), named) << (checker.failures.empty() ? "" : checker.failures[0]);
        gFieldEvent = 0;
    }
}

// The speaker and the person spoken to stand apart: one standing right
// behind another figure, nearer the eye, reads as one clump with it; two
// side by side are both seen.
TEST_F(StoryField, FramingNamesASpeakerBehindANearerFigure) {
    struct Case {
        const char* what;
        float frontDx, frontDz;  // the other figure, from the speaker
        bool named;
    };
    const Case cases[] = {
        {"right behind a nearer figure", 0.0f, -0.8f, true},
        {"side by side", 1.2f, 0.0f, false},
        {"in front of the other", 0.0f, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        placeFigure(kSlot, -2.0f, 2.0f, kObjectInert, 3);
        placeFigure(kSlot + 1, -2.0f + c.frontDx, 2.0f + c.frontDz, kObjectInert, 1);

        framing::Checker checker;
        beginScene(checker, resources);
        showLine("クレイバー", 1, 3, 0);
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        if (c.named && !checker.failures.empty()) {
            EXPECT_NE(checker.failures[0].find("hidden behind nearer figures"), std::string::npos);
        }
        gFieldEvent = 0;
    }
}

// A scene the map starts by itself shows its cast whole where the set-up
// stood them, moved or not: a figure the picture's edge cuts is named; one
// wholly out of the picture is not of the picture, and the townspeople of a
// street are not of the scene.
TEST_F(StoryField, FramingJudgesTheCastOfASceneTheMapStarts) {
    struct Case {
        const char* what;
        int character, pose;
        float dx;  // from the spot the right edge halves it
        bool named;
    };
    const Case cases[] = {
        {"a soldier cut by the edge", 23, 0, 0.0f, true},
        {"a soldier out of the picture", 23, 0, 6.0f, false},
        {"a townsperson cut by the edge", 45, 7, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        const float half = halfPastTheRightEdge(resources, c.character);
        ASSERT_GT(half, 0.0f);
        placeFigure(kSlot, half + c.dx, 0.0f, kObjectPerson, c.character, c.pose);
        MapObject& trigger = gMapObjects[kSlot + 1];
        trigger = MapObject{};
        trigger.present = 1;
        trigger.kind = kObjectAutomatic;
        trigger.character = -1;

        framing::Checker checker;
        beginScene(checker, resources);
        gFieldEvent = kSlot + 2;  // the map's own scene
        showLine("", 0);
        checker.check(resources);
        EXPECT_EQ(!checker.failures.empty(), c.named) << (checker.failures.empty() ? "" : checker.failures[0]);
        gFieldEvent = 0;
    }
}

// A counter spoken to has no figure: the keeper standing on its cell is the
// person spoken to, and named when the picture leaves them out.
TEST_F(StoryField, FramingAsksForTheKeeperBehindACounter) {
    arrive(7, 14, 5, 1, 0);
    levelTheMap();
    cutCameraToTarget(resources);
    MapObject& keeper = placeFigure(kSlot, 14.0f, 0.0f, kObjectInert, 45, 8);  // out of the picture
    MapObject& counter = gMapObjects[kSlot + 1];
    counter = keeper;
    counter.kind = kObjectPerson;
    counter.visible = 0;
    counter.character = -1;

    framing::Checker checker;
    beginScene(checker, resources);
    gFieldEvent = kSlot + 2;
    showLine("道具屋店主", 0);
    checker.check(resources);
    ASSERT_EQ(checker.failures.size(), 1u);
    EXPECT_NE(checker.failures[0].find("slot " + std::to_string(kSlot)), std::string::npos) << checker.failures[0];
    gFieldEvent = 0;
}

// An exception is kept only while it is true: one listed for a route that
// the whole road never met is reported, one met is not, and one listed for
// the other route is not this road's.
TEST_F(StoryField, FramingReportsExceptionsTheRoadNeverMet) {
    arrive(7, 14, 5, 1, 0);
    levelTheMap();
    cutCameraToTarget(resources);
    placeFigure(kSlot, 14.0f, 0.0f, kObjectInert, 3);
    const std::vector<framing::KnownException> listed = {
        {7, kSlot + 1, framing::kAnyFigure, "his call from afar", "クレイバー", framing::kRoute1},
        {7, 5, framing::kAnyFigure, "never played", nullptr, framing::kRoute1},
        {7, 6, framing::kAnyFigure, "the other road's", nullptr, framing::kRoute2},
    };
    framing::Checker checker;
    checker.exceptions = &listed;
    beginScene(checker, resources);
    gFieldEvent = kSlot + 1;
    showLine("クレイバー", 1, 3, 0);
    checker.check(resources);
    EXPECT_TRUE(checker.failures.empty()) << checker.failures[0];
    const auto unmet = checker.unmetExceptions(framing::kRoute1);
    ASSERT_EQ(unmet.size(), 1u);
    EXPECT_EQ(unmet[0], &listed[1]);
    gFieldEvent = 0;
}

namespace {

// Where a share measured over a sweep of one setting crosses a limit: the
// setting just inside it (the share at or under the limit) and the one just
// past it, next to each other in the sweep.
struct Crossing {
    float inside = 0.0f, past = 0.0f;
    float insideShare = 0.0f, pastShare = 0.0f;
    bool found = false;
};
template <typename Share>
Crossing crossingOf(float from, float to, float step, float limit, Share share) {
    Crossing c;
    float last = from, lastShare = share(from);
    for (float v = from + step; step > 0.0f ? v <= to : v >= to; v += step) {
        const float s = share(v);
        if ((lastShare <= limit) != (s <= limit)) {
            c.found = true;
            c.inside = s <= limit ? v : last;
            c.past = s <= limit ? last : v;
            c.insideShare = s <= limit ? s : lastShare;
            c.pastShare = s <= limit ? lastShare : s;
            return c;
        }
        last = v;
        lastShare = s;
    }
    return c;
}

// A share is counted over a grid of 10 x 12 points of the figure's box, so
// it moves by a row or a column of them at a time: the two sides of a limit
// lie within a column of it.
constexpr float kGrain = 0.1f;

// The parts a figure plays in a scene, each with its limits.
enum class Part { Speaker, SpokenTo, Placed, MapSceneCast, Player };
struct PartCase {
    const char* what;
    Part part;
    float covered, terrain;  // its limits
};
const PartCase kParts[] = {
    {"the speaker", Part::Speaker, 0.10f, 0.10f},
    {"the person spoken to", Part::SpokenTo, 0.10f, 0.10f},
    {"a figure the event placed", Part::Placed, 1.0f / 3.0f, 1.0f / 3.0f},
    {"the cast of a scene the map starts", Part::MapSceneCast, 1.0f / 3.0f, 1.0f / 3.0f},
    {"the player", Part::Player, 0.20f, 0.10f},
};

constexpr int kFront = kSlot + 1, kTrigger = kSlot + 2;

// The judged figure of a part: slot 20 (クレイバー) two to the left of the
// player and two away from the eye, or the player.
framing::Drawn judgedFigure(Part part) {
    if (part == Part::Player)
        return {-1, gPlayerSpriteColumn, gPlayerPose, gPlayerFacing, gPlayerPos[0], gPlayerPos[1], gPlayerPos[2]};
    const MapObject& o = gMapObjects[kSlot];
    return {kSlot, o.character, o.pose, o.facing, o.x, o.y, o.z};
}

// Stands the judged figure of `part` (and, `frontDx` to its right, a figure
// 0.8 nearer the eye when `front`), then plays the scene's first line to the
// checker: the line the part is judged at.
void playPart(framing::Checker& checker, GraphicsResources& resources, Part part, bool front, float frontDx) {
    for (int s = kSlot; s <= kTrigger; ++s) gMapObjects[s] = MapObject{};
    gPlayerVisible = part == Part::Player ? 1 : 0;
    gPlayerSpriteColumn = 0;
    const float dx = part == Part::Player ? 0.0f : -2.0f, dz = part == Part::Player ? 0.0f : 2.0f;
    if (part != Part::Player) placeFigure(kSlot, dx, dz, part == Part::SpokenTo ? kObjectPerson : kObjectInert, 3);
    if (front) placeFigure(kFront, dx + frontDx, dz - 0.8f, kObjectInert, 1);
    if (part == Part::MapSceneCast) {
        MapObject& trigger = gMapObjects[kTrigger];
        trigger.present = 1;
        trigger.kind = kObjectAutomatic;
        trigger.character = -1;
    }
    if (part == Part::Placed) gMapObjects[kSlot].visible = 0;
    beginScene(checker, resources);
    if (part == Part::Placed) gMapObjects[kSlot].visible = 1;  // the event shows it
    gFieldEvent = part == Part::SpokenTo ? kSlot + 1 : part == Part::MapSceneCast ? kTrigger + 1 : 99;
    if (part == Part::Speaker) showLine("クレイバー", 1, 3, 0);
    else showLine("", 0);
}

}  // namespace

// How much of a figure may stand behind the figures nearer the eye, by its
// part: the speaker and the person spoken to a tenth, the player a fifth,
// the rest of the cast a third. A nearer figure slides in front of the
// judged one until the share it hides crosses the limit: just past it the
// figure is named, just inside it it is not.
TEST_F(StoryField, FramingCoverLimitsByPart) {
    for (const PartCase& c : kParts) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        const framing::Camera camera = framing::currentCamera(resources);
        const Crossing x = crossingOf(0.0f, 1.5f, 0.005f, c.covered, [&](float frontDx) {
            framing::Checker scratch;
            playPart(scratch, resources, c.part, true, frontDx);
            gFieldEvent = 0;
            return framing::sightOf(camera, judgedFigure(c.part), framing::drawnFigures(camera)).covered;
        });
        ASSERT_TRUE(x.found) << "no spot where the nearer figure hides the limit";
        EXPECT_NEAR(x.pastShare, c.covered, kGrain);
        EXPECT_NEAR(x.insideShare, c.covered, kGrain);
        for (const bool past : {true, false}) {
            SCOPED_TRACE(past ? "just past the limit" : "just inside the limit");
            framing::Checker checker;
            playPart(checker, resources, c.part, true, past ? x.past : x.inside);
            checker.check(resources);
            EXPECT_EQ(!checker.failures.empty(), past) << (checker.failures.empty() ? "" : checker.failures[0]);
            if (past && !checker.failures.empty()) {
                EXPECT_NE(checker.failures[0].find("hidden behind nearer figures"), std::string::npos)
                    << checker.failures[0];
            }
            gFieldEvent = 0;
        }
    }
}

// How much of a figure may stand behind terrain, by its part: the speaker,
// the person spoken to and the player a tenth, the rest of the cast a third.
// A cell between the eye and the judged figure rises until the share it
// hides crosses the limit: just past it the figure is named, just inside it
// it is not.
TEST_F(StoryField, FramingTerrainLimitsByPart) {
    for (const PartCase& c : kParts) {
        SCOPED_TRACE(c.what);
        arrive(7, 14, 5, 1, 0);
        levelTheMap();
        cutCameraToTarget(resources);
        const framing::Camera camera = framing::currentCamera(resources);
        framing::Checker scratch;
        playPart(scratch, resources, c.part, false, 0.0f);
        gFieldEvent = 0;
        // The cell a fifth of the way back from the figure to the eye.
        const framing::Drawn figure = judgedFigure(c.part);
        const float t = 0.8f;
        int row = 0, col = 0;
        framing::cellUnder(camera.eye.x + (figure.x - camera.eye.x) * t, camera.eye.z + (figure.z - camera.eye.z) * t,
                           row, col);
        MapCell& wall = gMapCells[row][col];
        const float floor = wall.height;
        const Crossing h = crossingOf(floor, floor + 2.0f, 0.002f, c.terrain, [&](float height) {
            wall.height = height;
            return framing::sightOf(camera, figure, framing::drawnFigures(camera)).behindTerrain;
        });
        ASSERT_TRUE(h.found) << "no height of cell (" << row << ", " << col << ") hides the limit";
        EXPECT_NEAR(h.pastShare, c.terrain, kGrain);
        EXPECT_NEAR(h.insideShare, c.terrain, kGrain);
        for (const bool past : {true, false}) {
            SCOPED_TRACE(past ? "just past the limit" : "just inside the limit");
            wall.height = past ? h.past : h.inside;
            framing::Checker checker;
            playPart(checker, resources, c.part, false, 0.0f);
            checker.check(resources);
            EXPECT_EQ(!checker.failures.empty(), past) << (checker.failures.empty() ? "" : checker.failures[0]);
            if (past && !checker.failures.empty()) {
                EXPECT_NE(checker.failures[0].find("behind the terrain"), std::string::npos) << checker.failures[0];
            }
            gFieldEvent = 0;
        }
        wall.height = floor;
    }
}

// A figure the event moved that walks behind a nearer one and stands there
// has not left the scene as one that walks out of the picture has: it is
// still in the picture, hidden, and named.
TEST_F(StoryField, FramingNamesACastFigureThatWalkedBehindAnother) {
    arrive(7, 14, 5, 1, 0);
    levelTheMap();
    cutCameraToTarget(resources);
    MapObject& walker = placeFigure(kSlot, -3.2f, 2.0f, kObjectInert, 3);
    placeFigure(kSlot + 1, -2.0f, 1.2f, kObjectInert, 1);

    framing::Checker checker;
    beginScene(checker, resources);
    walker.facing = 1;  // it acts in the scene, seen beside the other
    checker.check(resources);
    ASSERT_TRUE(checker.failures.empty()) << checker.failures[0];
    walker.x += 1.2f;  // right behind the other
    checker.check(resources);
    ASSERT_EQ(checker.failures.size(), 1u);
    EXPECT_NE(checker.failures[0].find("hidden behind nearer figures"), std::string::npos) << checker.failures[0];
    gFieldEvent = 0;
}

// Every exception the story tests list for themselves names a test that
// exists, which then must meet it (story1Fixture.h): a renamed test does not
// leave its exception unchecked.
TEST(FramingExceptions, EveryStoryTestExceptionNamesARealTest) {
    std::set<std::string> tests;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            tests.insert(std::string(suite.name()) + "." + suite.GetTestInfo(j)->name());
    }
    const std::size_t road = framing::knownExceptions().size();
    const auto& table = story1test::storyTestExceptions();
    ASSERT_GT(table.size(), road);
    for (std::size_t i = road; i < table.size(); ++i) {
        const framing::KnownException& e = table[i];
        ASSERT_NE(e.storyTest, nullptr) << "map " << e.map << " event " << e.event << " names no test";
        EXPECT_EQ(tests.count(e.storyTest), 1u) << e.storyTest;
    }
}

// A story test listed to meet an exception and never meeting it fails when
// it ends, as a route that never meets one of its own does.
TEST_F(StoryField, FramingReportsAStoryTestExceptionItsTestNeverMet) {
    const framing::KnownException* levers = nullptr;
    for (const framing::KnownException& e : story1test::storyTestExceptions())
        if (e.storyTest != nullptr) levers = &e;
    ASSERT_NE(levers, nullptr);
    std::size_t listed = 0;
    for (const framing::KnownException& e : story1test::storyTestExceptions())
        listed += e.storyTest != nullptr && std::string(e.storyTest) == levers->storyTest ? 1 : 0;
    framing::Checker checker;
    checker.exceptions = &story1test::storyTestExceptions();
    EXPECT_EQ(story1test::storyExceptionsUnmet(checker, levers->storyTest).size(), listed);
    EXPECT_TRUE(story1test::storyExceptionsUnmet(checker, "SomeOther.Test").empty());
    checker.exceptionsMet.insert(levers);
    EXPECT_EQ(story1test::storyExceptionsUnmet(checker, levers->storyTest).size(), listed - 1);
}
