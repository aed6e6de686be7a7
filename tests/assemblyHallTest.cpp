// The assembly hall on its real maps: the prologue, the クロスケーション
// interludes, the square, the floors of the climb and the top floors with the
// end of episode 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/BattleRecords.h"
#include "engine/Music.h"
#include "field/FieldScreen.h"
#include "menus/Title.h"
#include "story/MapTable.h"
#include "story/StoryState.h"
#include "tests/builtDialogue.h"
#include "tests/story1Fixture.h"

using story1test::Played;
using story1test::StoryField;
using story1test::touchable;
using story1test::walkableFrom;

namespace {

// Battles' groups as they start: the driver sees each battle's scene once.
struct GroupLog {
    // Battle group numbers in the order their battles began. A group fought twice appears twice,
    // as in the prologue's 88, 88, 89.
    std::vector<int> groups;
    // Meant to be called once per frame from a play check. A gBattleGroup of -1 means no battle is
    // pending, and setting it back to -1 after recording keeps one battle from being logged again
    // on later frames. The tests set it to -1 before play so that a value left by setup is not
    // logged.
    void watch() {
        if (gBattleGroup != -1) {
            groups.push_back(gBattleGroup);
            gBattleGroup = -1;
        }
    }
};

// Writes the three party slots directly, with no join scene. The numbers are the member indices
// that the tests later read back through gParty and gPartyMembers.
void setParty(int a, int b, int c) {
    gParty[0] = a;
    gParty[1] = b;
    gParty[2] = c;
}

}  // namespace

// ---- The prologue ----

TEST_F(StoryField, PrologueRunsElevenStagesKeepingTheHallSongAndEndsAtTheTitle) {
    // Flag 999 holds the prologue's stage. The run starts at stage 1 and is expected to stop at
    // 11.
    gStoryFlags[999] = 1;
    setParty(1, 2, 0);
    arrive(15, 20, 23, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【チャプター３】デーロック議事堂.mid");
    // Copies the request into gCurrentSong once, as a music player taking up the request would.
    // The top-floors test does the same on every frame.
    std::strcpy(gCurrentSong, gRequestedSong);
    // Marker 9 starts absent. The run checks that it is shown on stage 8's arrival on map 12 and
    // gone again on stage 10's.
    EXPECT_EQ(gFieldMarkers[9].present, 0);

    bool title = false;
    // Scene 1000 is taken here as the title screen. The hook records it and puts gScene back to 0,
    // and the frame check below then ends the run on `title`.
    otherScreen = [&] {
        if (gScene != 1000) return false;
        title = true;
        gScene = 0;
        return true;
    };
    GroupLog log;
    // Cleared so that a group left by setup is not logged as a prologue battle.
    gBattleGroup = -1;
    bool songKept = true;
    // A value of -1 means not sampled yet. Each is read only at the first step of field event 1 on
    // map 12, during its own stage.
    int markerOnStage8Arrival = -1, markerOnStage10Arrival = -1;
    // play runs frames up to the budget, calling the check on each one. It reports finished only
    // if the check returned true, hence the stalled message below.
    const Played run = play(20000, [&] {
        log.watch();
        const int stage = gStoryFlags[999];
        if (gCurrentMap == 12 && gFieldEvent == 1 && gEventStep == 1) {
            if (stage == 8) markerOnStage8Arrival = gFieldMarkers[9].present;
            if (stage == 10) markerOnStage10Arrival = gFieldMarkers[9].present;
        }
        // The hall song must stay requested on every frame except from step 19 of stage 11, where
        // the ending may drop it. By the end the request is empty.
        if (!(stage == 11 && gEventStep >= 19) && std::strcmp(gRequestedSong, "【チャプター３】デーロック議事堂.mid") != 0)
            songKept = false;
        return title;
    });
    ASSERT_TRUE(run.finished) << "stalled on map " << gCurrentMap << " stage " << int(gStoryFlags[999]) << " step "
                              << gEventStep;
    // Five round trips from map 15 to the control room on map 12 and back.
    EXPECT_EQ(run.maps, (std::vector<int>{12, 15, 12, 15, 12, 15, 12, 15, 12, 15}));
    EXPECT_EQ(log.groups, (std::vector<int>{88, 88, 89}));
    EXPECT_TRUE(songKept);
    EXPECT_EQ(markerOnStage8Arrival, 1);
    EXPECT_EQ(markerOnStage10Arrival, 0);
    // The stage flag stays at 11 once the ending has run, and flag 998 is left at 0.
    EXPECT_EQ(gStoryFlags[999], 11);
    EXPECT_EQ(gStoryFlags[998], 0);
    EXPECT_EQ(gMusicLock, 0);
    EXPECT_STREQ(gRequestedSong, "");
    // The title screen is reached with its counter at 350.
    EXPECT_EQ(gTitleCounter, 350);
    // The prologue leaves member 1 alone in the first slot, at level 60.
    EXPECT_EQ(gParty[0], 1);
    EXPECT_EQ(gParty[1], 0);
    EXPECT_EQ(gPartyMembers[1].level, 60);
    // No scene line was missing from the built dialogue at any point in the run.
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, PrologueRoomsStayStillOutsideTheirStages) {
    // The chairman's room with no odd stage and the control room on an odd
    // one start nothing: the player is never caught in an empty scene.
    gStoryFlags[999] = 2;
    arrive(15, 20, 23, 1, 1);
    // Kind 0 in slot 0 means no scene trigger was placed there for this stage.
    EXPECT_EQ(gMapObjects[0].kind, 0);
    gStoryFlags[999] = 3;
    arrive(12, 6, 9, 1, 1);
    EXPECT_EQ(gMapObjects[0].kind, 0);
    // Thirty frames with a check that never ends the run. No event may start and no map change may
    // happen.
    const Played run = play(30, [] { return false; });
    EXPECT_EQ(gFieldEvent, 0);
    EXPECT_TRUE(run.maps.empty());
}

// ---- The interludes of the main story ----

TEST_F(StoryField, MeetingFootageCaptureAndEmperorLeadToTheArmyBase) {
    // Flag 12 at 2 is the interlude's starting point. The run later sees it drop to 1 on capture
    // and end at 4.
    gStoryFlags[12] = 2;
    arrive(11, 15, 14, 1, 0);
    EXPECT_EQ(gMapObjects[4].kind, 1);  // リメル and アルゴン stand as persons already
    EXPECT_EQ(gMapObjects[4].visible, 1);
    EXPECT_EQ(gMapObjects[5].visible, 1);
    bool sawCaption = false;
    int flagOnCapture = -1;
    bool sawFootage = false;
    const Played run = play(20000, [&] {
        // Any frame on map 12 counts as the footage having been shown.
        if (gCurrentMap == 12) sawFootage = true;
        // The caption is looked for in the message of event 1's opening step on map 11.
        if (gCurrentMap == 11 && gFieldEvent == 1 && gEventStep == 0 && std::strstr(gMessageText, "デーロック議事堂"))
            sawCaption = true;
        // Samples flag 12 on the first frame back on map 11 after the footage, so the value read
        // is the capture's. The flag goes 2 before, 1 at capture, and 4 at the end.
        if (gCurrentMap == 11 && sawFootage && flagOnCapture < 0) flagOnCapture = gStoryFlags[12];
        // The run ends once map 13 is reached with no scene running.
        return gCurrentMap == 13 && gScene == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled on map " << gCurrentMap << " step " << gEventStep;
    EXPECT_TRUE(sawCaption);
    EXPECT_EQ(run.maps, (std::vector<int>{12, 11, 14, 13}));
    EXPECT_EQ(flagOnCapture, 1);
    EXPECT_EQ(gStoryFlags[12], 4);
    EXPECT_EQ(gFieldMarkers[9].present, 0);
    // The whole interlude runs without a battle.
    EXPECT_TRUE(run.battles.empty());
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, EmptiedEmperorRoomPassesStraightToTheRuins) {
    // Flag 12 at 5 is the state after the room was emptied, and it is expected unchanged at the
    // end.
    gStoryFlags[12] = 5;
    arrive(14, 20, 20, 1, 1);
    // Only slot 0 stays visible, as character 2. Slots 1 to 4 are hidden.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(gMapObjects[slot].visible, 0) << slot;
    EXPECT_EQ(gMapObjects[0].visible, 1);
    EXPECT_EQ(gMapObjects[0].character, 2);
    // With no input the room moves on to map 16. The check below requires at least 50 frames, so
    // the move is not made on arrival.
    const Played run = play(200, [] { return gCurrentMap == 16; });
    ASSERT_TRUE(run.finished);
    EXPECT_GE(run.frames, 50);
    EXPECT_EQ(gStoryFlags[12], 5);
}

// ---- The square ----

TEST_F(StoryField, SquareOpeningDimsEntersTheHallAndTheFirstFloorBrightens) {
    arrive(30, 19, 6, 0, 1);
    // Both slots start with kind 2, the kind these tests see before a scene starts by itself.
    EXPECT_EQ(gMapObjects[15].kind, 2);
    EXPECT_EQ(gMapObjects[19].kind, 2);  // the dimming waits behind the opening
    bool dimmed = false;
    const Played run = play(6000, [&] {
        // The dim is seen as a tint of exactly 0.5 during event 16 on the square. Both 0.5 and 1.0
        // are exact in float, so == is a fair test.
        if (gCurrentMap == 30 && gFieldEvent == 16 && gFieldTint[0] == 0.5f) dimmed = true;
        // Ends on the first idle frame on map 31 while flag 15 is still 0, before any return to
        // the square.
        return gCurrentMap == 31 && gFieldEvent == 0 && gStoryFlags[15] == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled on map " << gCurrentMap << " event " << gFieldEvent << " step " << gEventStep;
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(run.maps, (std::vector<int>{31}));
    // Flag 61 records the opening as played. The next test sets it so the square skips the
    // opening.
    EXPECT_EQ(gStoryFlags[61], 1);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(gFieldTint[0], 1.0f);
    EXPECT_EQ(gDialogueMisses, 0);
    // The first floor's arrival cell, the same one the floor table below uses for map 31.
    EXPECT_EQ(playerRow(), 20);
    EXPECT_EQ(playerColumn(), 8);

    // Back out into the night: the first floor fades out, the square dims again,
    // and its gate refuses the way home.
    touch(2);
    // Flag 15 becomes 1 once the player has gone back out to the square.
    const Played out = play(600, [] { return gCurrentMap == 30 && gFieldEvent == 0 && gStoryFlags[15] == 1; });
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(gFieldTint[0], 0.5f);
    for (int slot = 15; slot <= 18; ++slot) EXPECT_EQ(gMapObjects[slot].visible, 0) << "the opening's figures are gone";
    // The player walks back across the square to the gate before trying it.
    placePlayerOnArrival(19, 6);
    cutCameraToTarget(resources);
    // Slot 3 is the square's gate. Touching it shows the refusal line and changes no map.
    touch(3);
    bool refusal = false;
    const Played refused = play(600, [&] {
        if (std::strstr(gMessageText, "いまさら引き返せないよ。") != nullptr) refusal = true;
        return gFieldEvent == 0;
    });
    ASSERT_TRUE(refused.finished);
    EXPECT_TRUE(refused.maps.empty());
    EXPECT_TRUE(refusal);
}

TEST_F(StoryField, SquareOpensToSkinTownOnceTheHallIsDone) {
    // Flag 61 skips the opening, and flag 20 at 3 marks the hall as done.
    gStoryFlags[61] = 1;
    gStoryFlags[20] = 3;
    arrive(30, 19, 6, 0, 1);
    EXPECT_EQ(gMapObjects[19].kind, 0);  // no more dimming
    // Slot 0 leads to map 20 within ten frames, arriving at row 27, column 51.
    touch(0);
    const Played run = play(10, [] { return gCurrentMap == 20; });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(playerRow(), 27);
    EXPECT_EQ(playerColumn(), 51);
}

// ---- The floors' common build ----

struct FloorCase {
    int map, row, col;         // the arrival from the floor below
    int upSlot;                // a door up
    // Where the door up must land: the map, the cell, and the facing the player ends with.
    int upMap, upRow, upCol, upFacing;
    int hideFlag;              // the flag that hides the player upstairs while 0, or -1
    std::vector<int> chests;   // slot, chest number pairs
    // The soldier slot range, both ends included. Floors with no soldiers use -1 and -1, which the
    // loop's s >= 0 test skips.
    int firstSoldier, lastSoldier;
};

TEST_F(StoryField, FloorsDressTheirStairsChestsAndSoldiersAndLeadUp) {
    // Each row's arrival is the previous row's door destination, so the rows chain the floors from
    // map 31 up to map 40.
    const std::vector<FloorCase> floors = {
        {31, 20, 8, 5, 32, 39, 15, 0, -1, {10, 8, 11, 9}, 12, 24},
        {32, 39, 15, 3, 33, 21, 10, 0, -1, {6, 10}, 7, 11},
        {33, 21, 10, 4, 34, 7, 50, 0, -1, {9, 11, 10, 12, 11, 13, 12, 14}, 13, 25},
        {34, 7, 50, 4, 35, 25, 12, 1, -1, {8, 15, 9, 16}, 10, 22},
        {35, 25, 12, 2, 36, 31, 12, 0, 18, {8, 17, 9, 18, 10, 19, 11, 20}, 12, 29},
        {36, 31, 12, 4, 37, 20, 9, 0, -1, {8, 21, 9, 22, 10, 23, 15, 160}, -1, -1},
        {37, 20, 9, 4, 38, 6, 2, 0, 19, {9, 24, 10, 25, 11, 26}, 12, 36},
        {38, 6, 2, 4, 39, 5, 27, 1, -1, {}, -1, -1},
        {39, 5, 27, 4, 40, 33, 6, 1, 20, {7, 27, 8, 28, 24, 161}, 9, 23},
    };
    for (const FloorCase& f : floors) {
        // Each floor is played once as usual. A floor with a hideFlag is played a second time with
        // that flag at 0, to check that the player arrives upstairs hidden.
        for (int hidden = 0; hidden <= 1; ++hidden) {
            SCOPED_TRACE("map " + std::to_string(f.map) + (hidden ? " with its scene pending" : ""));
            if (hidden && f.hideFlag < 0) continue;
            // Flags are cleared on every pass so that one floor's settings do not reach the next.
            std::memset(gStoryFlags, 0, sizeof gStoryFlags);
            // The floors' own scenes are over, so only the common build acts.
            gStoryFlags[16] = 1;
            gStoryFlags[17] = 3;
            gStoryFlags[18] = 1;
            gStoryFlags[19] = 1;
            gStoryFlags[20] = 3;
            // Undoes the value just set for that flag. For map 35, for example, flag 18 goes from
            // 1 back to 0.
            if (hidden) gStoryFlags[f.hideFlag] = 0;
            arrive(f.map, f.row, f.col, 0, 1);
            // The location name equals the map table's place name only once the arrival sequence
            // has run.
            EXPECT_STREQ(gLocationName, kMapTable[f.map].placeName) << "the arrival sequence ran";
            // A grid of the cells walkable from the arrival, indexed [row][col]. It is used for
            // the chests, the doors and the touch below.
            const auto reached = walkableFrom(f.row, f.col);
            // The chest list holds pairs. For map 31, {10, 8, 11, 9} puts chest 8 in slot 10 and
            // chest 9 in slot 11.
            for (std::size_t i = 0; i < f.chests.size(); i += 2) {
                const MapObject& c = gMapObjects[f.chests[i]];
                EXPECT_EQ(c.kind, 100) << "slot " << f.chests[i];
                EXPECT_EQ(c.index, f.chests[i + 1]);
                // gObjectCells gives an object's row, then its column. The chest's own cell must
                // be reachable.
                EXPECT_TRUE(reached[gObjectCells[f.chests[i]][0]][gObjectCells[f.chests[i]][1]]) << "chest slot " << f.chests[i];
            }
            for (int s = f.firstSoldier; s >= 0 && s <= f.lastSoldier; ++s) {
                const MapObject& o = gMapObjects[s];
                EXPECT_EQ(o.kind, 5) << "slot " << s;
                // The figure cycles with the slot: slot 12 gives 23, slot 13 gives 24, slot 15
                // gives 26, and slot 16 gives 23 again.
                EXPECT_EQ(o.index, 23 + s % 4);  // its figure, a soldier or a robot: namedFiguresTest
            }
            // Each present object of kind 1 is treated as a door and must be touchable from the
            // arrival.
            for (int s = 0; s < kMapObjectCount; ++s)
                if (gMapObjects[s].present && gMapObjects[s].kind == 1) {
                    EXPECT_TRUE(touchable(reached, s)) << "door " << s;
                }
            // Soldiers stand still while the door is tested.
            for (int s = 0; s < kMapObjectCount; ++s)
                if (gMapObjects[s].kind == 5) gMapObjects[s].chaseSpeed = 0.0f;
            touch(f.upSlot);
            // The door must finish its move within five frames, leaving no scene, no event and no
            // pending map change.
            const Played run = play(5, [] { return gScene == 0 && gFieldEvent == 0 && !gPendingMapChange.pending; });
            EXPECT_EQ(run.maps, (std::vector<int>{f.upMap}));
            EXPECT_EQ(playerRow(), f.upRow);
            EXPECT_EQ(playerColumn(), f.upCol);
            EXPECT_EQ(gPlayerFacing, f.upFacing);
            // The player arrives hidden only in the pass where the floor's scene is still pending.
            EXPECT_EQ(gPlayerVisible, hidden ? 0 : 1);
        }
    }
}

TEST_F(StoryField, SecondFloorAmbushIsFoughtOnceThenItsCellsAreInert) {
    setParty(1, 2, 4);
    arrive(32, 39, 15, 0, 1);
    // Slot 15 starts visible and is hidden once the ambush is over.
    EXPECT_EQ(gMapObjects[15].visible, 1);
    const auto reached = walkableFrom(39, 15);
    // Row 20, column 29 lies past the guards and cannot be reached before the fight.
    EXPECT_FALSE(reached[20][29]) << "the ambush cannot be walked round";
    EXPECT_TRUE(touchable(reached, 12));
    GroupLog log;
    gBattleGroup = -1;
    // Up the corridor to the guards' line, as a player comes to it.
    placePlayerOnArrival(31, 29);
    cutCameraToTarget(resources);
    touch(13);
    const Played run = play(3000, [&] {
        log.watch();
        return gFieldEvent == 0;
    });
    ASSERT_TRUE(run.finished);
    // Exactly one battle, group 27.
    EXPECT_EQ(log.groups, std::vector<int>{27});
    EXPECT_EQ(gStoryFlags[16], 1);
    // The three trigger slots become kind 0, so a second visit starts nothing.
    for (int slot = 12; slot <= 14; ++slot) EXPECT_EQ(gMapObjects[slot].kind, 0);
    EXPECT_EQ(gMapObjects[15].visible, 0);
    EXPECT_EQ(gMapObjects[16].visible, 0);
    EXPECT_TRUE(walkableFrom(39, 15)[16][25]) << "the way up is open";
    EXPECT_EQ(gDialogueMisses, 0);
}

// ---- The fourth floor: リメル joins, クレイバー leaves ----

TEST_F(StoryField, WatchRoomRescueSwapsClaberForRimelAndClosesTheWallAgain) {
    struct Case {
        int rimelLevel, claberLevel, expectedRimel;
    };
    // Both cases use the same member 4 level of 20. Member 3 at level 5 is raised to 18, while
    // member 3 at level 19 keeps 19.
    for (const Case c : {Case{5, 20, 18}, Case{19, 20, 19}}) {
        SCOPED_TRACE("リメル at level " + std::to_string(c.rimelLevel));
        // Only story flags are cleared between cases. Party members keep their values, which the
        // experience check after the loop relies on.
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        setParty(1, 2, 4);
        gPartyMembers[3].level = c.rimelLevel;
        gPartyMembers[4].level = c.claberLevel;
        // Member 4's stones are set so the swap can be seen clearing them, and equipment slot 1 so
        // it can be seen kept.
        gPartyMembers[4].stones[0] = 3;
        gPartyMembers[4].stones[1] = 4;
        gPartyMembers[4].equipment[1] = 77;
        arrive(34, 7, 50, 0, 1);
        EXPECT_EQ(gMapObjects[24].kind, 1);
        const auto reached = walkableFrom(7, 50);
        EXPECT_TRUE(touchable(reached, 30));
        // Row 8, column 5 is behind the line until the rescue is done.
        EXPECT_FALSE(reached[8][5]) << "the stairs on wait behind the line";
        // Soldiers are stopped so that only the touched triggers drive the run.
        for (int s = 0; s < kMapObjectCount; ++s)
            if (gMapObjects[s].kind == 5) gMapObjects[s].chaseSpeed = 0.0f;

        // The way on is refused with a line and no scene.
        touch(25);
        ASSERT_TRUE(playEvent(300).finished);
        EXPECT_EQ(gStoryFlags[17], 0);

        GroupLog log;
        gBattleGroup = -1;
        bool wallOpen = false;
        // Slot 31 starts the rescue.
        touch(31);
        const Played run = play(20000, [&] {
            log.watch();
            // Records whether the wall cell at row 21, column 13 was ever open on map 34 during
            // the scene.
            if (gCurrentMap == 34 && gMapCells[21][13].blocked == 0) wallOpen = true;
            return gStoryFlags[17] == 3 && gScene == 0 && gFieldEvent == 0;
        });
        ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
        // The scene reloads map 34 twice, and after the last reload the wall cell is blocked
        // again.
        EXPECT_EQ(run.maps, (std::vector<int>{34, 34}));
        EXPECT_EQ(log.groups, std::vector<int>{27});
        EXPECT_TRUE(wallOpen);
        EXPECT_EQ(gMapCells[21][13].blocked, 1) << "the reload closes the wall";
        // Member 3 takes the third party slot.
        EXPECT_EQ(gParty[2], 3);
        EXPECT_EQ(gPartyMembers[3].level, c.expectedRimel);
        EXPECT_EQ(gPartyMembers[4].stones[0], 0);
        EXPECT_EQ(gPartyMembers[4].stones[1], 0);
        EXPECT_EQ(gPartyMembers[4].equipment[1], 77);
        EXPECT_EQ(gPlayerVisible, 1);
        EXPECT_EQ(playerRow(), 21);
        EXPECT_EQ(playerColumn(), 11);
        for (int slot = 34; slot <= 37; ++slot) EXPECT_EQ(gMapObjects[slot].visible, 0);
        EXPECT_TRUE(walkableFrom(21, 11)[8][5]) << "the way on is open";
        EXPECT_EQ(gDialogueMisses, 0);
    }
    // Experience equals 10 × (level − 1)². The first case's level 18 gives 10 × 17 × 17 = 2890,
    // and the second case keeps level 19 and leaves that value as it was.
    EXPECT_EQ(gPartyMembers[3].experience, 10 * 17 * 17) << "from the first case, untouched by the second";
}

// ---- The sixth floor's talk ----

TEST_F(StoryField, SixthFloorTalkFollowsTheChosenTopics) {
    struct Case {
        std::vector<int> picks;
        bool heardAims, heardMembers, shortEnding;
    };
    // Picks are the answers, given in order. Topics 0 and 1 are heard before 2 ends the talk,
    // while {2} alone takes the short ending.
    const std::vector<Case> cases = {
        {{0, 1, 2}, true, true, false},
        {{1, 0, 2}, true, true, false},
        {{2}, false, false, true},
    };
    for (const Case& c : cases) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        // Flags are cleared so the floor's talk is due again on each arrival.
        arrive(36, 31, 12, 0, 0);
        ASSERT_EQ(gMapObjects[11].kind, 2);
        choices = c.picks;
        std::vector<int> steps;
        bool pictureShown = false;
        const Played run = play(20000, [&] {
            if (gCurrentMap == 36 && gFieldEvent == 12) {
                // Records each new step of event 12 once, in order, even when a step lasts several
                // frames.
                if (steps.empty() || steps.back() != gEventStep) steps.push_back(gEventStep);
                if (gStillPicture != 0) pictureShown = true;
            }
            return gStoryFlags[18] == 1 && gScene == 0 && gFieldEvent == 0;
        });
        ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
        const auto visited = [&](int s) { return std::find(steps.begin(), steps.end(), s) != steps.end(); };
        // Step 30 is reached only through the aims topic, step 101 (with its still picture) only
        // through the members topic, and step 246 only through the short ending. Step 250 is
        // passed in every case.
        EXPECT_EQ(visited(30), c.heardAims);
        EXPECT_EQ(visited(101), c.heardMembers);
        EXPECT_EQ(pictureShown, c.heardMembers);
        EXPECT_EQ(visited(246), c.shortEnding);
        EXPECT_TRUE(visited(250));
        EXPECT_EQ(gStillPicture, 0);
        EXPECT_EQ(gPlayerVisible, 1);
        // The talk leaves the player visible at row 27, column 36, with the still picture cleared.
        EXPECT_EQ(playerRow(), 27);
        EXPECT_EQ(playerColumn(), 36);
        EXPECT_EQ(gMapObjects[12].visible, 0);
        EXPECT_EQ(gDialogueMisses, 0);
    }
}

// A step of the hall's scenes never passes over a missing line in silence:
// it shows the key and counts a miss, so the scene tests above catch it.
TEST_F(StoryField, HallStepWithoutItsLineShowsItsKeyAndCountsAMiss) {
    std::string error;
    // The dialogue is built with key 36.12.31 left out, and the load must still succeed.
    ASSERT_TRUE(loadBuiltDialogueWithout("36.12.31", error)) << error;

    arrive(36, 31, 12, 0, 0);
    // Pick 0 passes through the aims topic, where step 31 lies, and pick 2 then ends the talk.
    choices = {0, 2};
    bool keyShown = false;
    const Played run = play(20000, [&] {
        // Without its line, step 31 of event 12 shows the key itself as its text.
        if (gFieldEvent == 12 && gEventStep == 31 && std::strstr(gMessageText, "36.12.31")) keyShown = true;
        return gStoryFlags[18] == 1 && gScene == 0 && gFieldEvent == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_TRUE(keyShown);
    EXPECT_GT(gDialogueMisses, 0) << "counted on every frame the placeholder is shown";
}

// ---- The eighth floor: the executives and the stone ----

TEST_F(StoryField, EighthFloorExecutivesFallTheStoneIsTakenAndTheyCanBeSpokenTo) {
    setParty(1, 2, 3);
    arrive(38, 6, 2, 0, 0);
    // The floor is silent on arrival while its scene is due. The hall song comes back at the end.
    EXPECT_STREQ(gRequestedSong, "");
    EXPECT_EQ(gFieldMarkers[2].present, 1);
    GroupLog log;
    gBattleGroup = -1;
    float atBattle[3] = {};
    const Played run = play(20000, [&] {
        // Read before log.watch clears gBattleGroup. In the other order, the position would never
        // be taken.
        if (gBattleGroup == 28) std::memcpy(atBattle, gPlayerPos, sizeof atBattle);
        log.watch();
        if (gStoneBannerShown == 1) {
            // The player's decide on the stone's banner.
            gFieldMarkers[2].frame = 341;
            gStoneBannerShown = 0;
        }
        return gStoryFlags[19] == 1 && gScene == 0 && gFieldEvent == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_EQ(log.groups, std::vector<int>{28});
    // Only the first and third coordinates are checked, against values built from kGridShear.
    EXPECT_NEAR(atBattle[0], 6.0f + 9.0f * kGridShear, 1e-3);
    EXPECT_NEAR(atBattle[2], 9.0f * kGridShear, 1e-3);
    EXPECT_EQ(gStoneFlags[2], 1);
    EXPECT_EQ(run.maps, (std::vector<int>{38}));
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_STREQ(gRequestedSong, "【チャプター３】デーロック議事堂.mid");
    EXPECT_EQ(gFieldMarkers[2].present, 0);

    // Reachability is computed from wherever the scene left the player.
    const auto reached = walkableFrom(playerRow(), playerColumn());
    for (int slot = 11; slot <= 13; ++slot) {
        // Each executive lies in one of slots 11 to 13, with kind 3 and pose 4, and can be touched
        // for a talk.
        EXPECT_EQ(gMapObjects[slot].kind, 3);
        EXPECT_EQ(gMapObjects[slot].pose, 4);
        const int r = gObjectCells[slot][0], c = gObjectCells[slot][1];
        // The cell above or below in the same column must be reachable.
        EXPECT_TRUE(reached[r - 1][c] || reached[r + 1][c]) << "slot " << slot << " is reached along its column";
        touch(slot);
        ASSERT_TRUE(playEvent(400).finished);
        EXPECT_EQ(run.maps.size(), 1u);
    }
    EXPECT_EQ(gDialogueMisses, 0);

    // Once the hall is over they lie there no longer to be spoken to.
    gStoryFlags[20] = 1;
    // Rebuilds the map's objects with flag 20 at 1, after which slot 11 has kind 0.
    setUpCurrentMap(0);
    EXPECT_EQ(gMapObjects[11].kind, 0);
}

// ---- The top floors and the end of episode 3 ----

TEST_F(StoryField, TopFloorsPlayToTheBattleshipWithTheChapterSave) {
    setParty(1, 2, 3);
    // Member 4 starts at level 10 so the end can show it raised to 18.
    gPartyMembers[1].level = 20;
    gPartyMembers[2].level = 16;
    gPartyMembers[4].level = 10;
    gPartyMembers[2].equipment[1] = 51;  // ファルク's protector goes back to the stock
    gPartyMembers[2].equipment[0] = 7;
    // Member 3's stone is set so it can be seen cleared.
    gPartyMembers[3].stones[0] = 2;
    gItemStock[51].equipped = 1;
    // A copy of the stock entry taken before the run, for the owned-count check.
    const ItemStock before = gItemStock[51];
    arrive(40, 33, 6, 1, 0);
    // Silent on arrival, with marker 8 shown.
    EXPECT_STREQ(gRequestedSong, "");
    EXPECT_EQ(gFieldMarkers[8].present, 1);
    choices = {0};  // save
    GroupLog log;
    gBattleGroup = -1;
    int flagAtRoof = -1;
    bool interludeMap = false;
    const Played run = play(60000, [&] {
        log.watch();
        // Copies the request into gCurrentSong on every frame, as a music player taking up each
        // request would.
        std::strcpy(gCurrentSong, gRequestedSong);
        // Flag 20 on the first frame on map 42 is expected to be 2.
        if (gCurrentMap == 42 && flagAtRoof < 0) flagAtRoof = gStoryFlags[20];
        if (gCurrentMap == 42 && gEventPicture == 1 && gEventPictureNumber == 7) interludeMap = true;
        // Ends on map 44 with no scene running.
        return gCurrentMap == 44 && gScene == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled on map " << gCurrentMap << " event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(run.maps, (std::vector<int>{41, 42, 44}));
    // Four battles: 30, 30, 29, 30.
    EXPECT_EQ(log.groups, (std::vector<int>{30, 30, 29, 30}));
    // Exactly one save, labelled and made at step 57.
    ASSERT_EQ(run.saves.size(), 1u);
    EXPECT_EQ(run.saves[0].label, "エピソード３　完");
    EXPECT_EQ(run.saves[0].step, 57);
    EXPECT_EQ(flagAtRoof, 2);
    EXPECT_TRUE(interludeMap);
    EXPECT_EQ(gStoryFlags[20], 3);
    // Member 4 takes the second slot, and the third slot is emptied.
    EXPECT_EQ(gParty[1], 4);
    EXPECT_EQ(gParty[2], 0);
    // Member 4 goes from level 10 to 18, with experience 10 × 17 × 17 = 2890, by the same rule as
    // in the fourth-floor test.
    EXPECT_EQ(gPartyMembers[4].level, 18);
    EXPECT_EQ(gPartyMembers[4].experience, 10 * 17 * 17);
    // Equipment slot 1 is cleared and item 51's owned count grows by one. Slot 0 keeps its 7.
    EXPECT_EQ(gPartyMembers[2].equipment[1], 0);
    EXPECT_EQ(gPartyMembers[2].equipment[0], 7) << "the weapon stays";
    EXPECT_EQ(gItemStock[51].owned, before.owned + 1);
    EXPECT_EQ(gPartyMembers[3].stones[0], 0);
    EXPECT_EQ(gSlowMusicFade, 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, TopFloorsWithoutSavingGoStraightToTheInterlude) {
    // Flag 20 at 2 starts the run on the roof, map 42, where the battle song is requested on
    // arrival.
    gStoryFlags[20] = 2;
    setParty(1, 4, 0);
    arrive(42, 26, 50, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【バトル】交わりの地.mid");
    // Answer 1 declines the save. The run still reaches map 44, and flag 20 still ends at 3.
    choices = {1};
    const Played run = play(30000, [] { return gCurrentMap == 44 && gScene == 0; });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_TRUE(run.saves.empty());
    EXPECT_EQ(gStoryFlags[20], 3);
}

TEST_F(StoryField, AfterTheHallTheTopFloorsAreQuietAndWalkable) {
    gStoryFlags[20] = 3;
    gStoryFlags[21] = 1;
    struct Visit {
        int map, row, col;
    };
    // The arrival cells of maps 40, 41 and 42.
    for (const Visit v : {Visit{40, 33, 6}, Visit{41, 55, 31}, Visit{42, 20, 57}}) {
        SCOPED_TRACE("map " + std::to_string(v.map));
        arrive(v.map, v.row, v.col, 1, 1);
        for (int s = 0; s < kMapObjectCount; ++s) {
            const MapObject& o = gMapObjects[s];
            if (!o.present) continue;
            // No object of kind 2 remains, so no scene can start by itself. Objects of kind 0 must
            // also be hidden.
            EXPECT_NE(o.kind, 2) << "slot " << s;
            if (o.kind == 0) {
                EXPECT_EQ(o.visible, 0) << "slot " << s;
            }
        }
        const auto reached = walkableFrom(v.row, v.col);
        for (int s = 0; s < kMapObjectCount; ++s)
            if (gMapObjects[s].present && gMapObjects[s].kind == 1) {
                EXPECT_TRUE(touchable(reached, s)) << "door " << s;
            }
        // The roof grid is scanned as 60 by 60, and each reachable cell must have a height of 9 or
        // more.
        if (v.map == 42) {
            for (int row = 0; row < 60; ++row)
                for (int col = 0; col < 60; ++col)
                    if (reached[row][col]) {
                        EXPECT_GE(gMapCells[row][col].height, 9.0f) << "the roof's walker stays up";
                    }
        }
        // Twenty idle frames start no event and change no map.
        const Played run = play(20, [] { return false; });
        EXPECT_EQ(gFieldEvent, 0);
        EXPECT_TRUE(run.maps.empty());
    }
}

TEST_F(StoryField, ChamberFlashbackReturnsToTheCastleRuins) {
    gStoryFlags[20] = 3;
    // Flag 66 at 1 makes the flashback due on map 40.
    gStoryFlags[66] = 1;
    arrive(40, 20, 22, 0, 0);
    // Slot 9 starts the flashback by itself. Slot 14 is shown and slot 4 is hidden.
    EXPECT_EQ(gMapObjects[9].kind, 2);
    EXPECT_EQ(gMapObjects[14].visible, 1);
    EXPECT_EQ(gMapObjects[4].visible, 0);
    bool sawCaption = false;
    const Played run = play(20000, [&] {
        // The caption is read at the first step of event 10.
        if (gFieldEvent == 10 && gEventStep == 0 && std::strstr(gMessageText, "昨日　デーロック議事堂")) sawCaption = true;
        return gCurrentMap == 99 && gScene == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_TRUE(sawCaption);
    // Flag 66 goes to 2 and flag 67 to 1, and the ruins' arrival cell is row 28, column 39.
    EXPECT_EQ(gStoryFlags[66], 2);
    EXPECT_EQ(gStoryFlags[67], 1);
    EXPECT_EQ(gSlowMusicFade, 0);
    EXPECT_EQ(playerRow(), 28);
    EXPECT_EQ(playerColumn(), 39);
    EXPECT_EQ(gDialogueMisses, 0);
}
