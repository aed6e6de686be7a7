// The scenes of the first road played on the real maps, frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "story/PrisonFlags.h"
#include "story/StoryFlags.h"
#include "field/WorldToCell.h"
#include "tests/story1Fixture.h"

using story1test::Played;
using story1test::StoryField;
using story1test::touchable;
using story1test::walkableFrom;

namespace {

// Reads the level field straight from gPartyMembers, so the tests can check the level a scene set
// without any party lookup.
int partyLevel(int unit) { return gPartyMembers[unit].level; }

// The cell a figure stands on now.
std::pair<int, int> cellOf(int slot) {
    // worldToCell takes a float triple, so the figure's x, y and z are copied into one array and
    // go through the same conversion the fixture uses for the player. The pair returned is cell[0]
    // as the row and cell[2] as the column; cell[1] is dropped.
    const float pos[3] = {gMapObjects[slot].x, gMapObjects[slot].y, gMapObjects[slot].z};
    int cell[3];
    worldToCell(pos, cell);
    return {cell[0], cell[2]};
}

}  // namespace

// ---- From the new game to the end of the cell scene ----

TEST_F(StoryField, NewGamePlaysTheBarTheSeaDistrictAndTheCellSceneInOneRun) {
    // Starts the road as a new game does: map 22, cell (26, 53), facing 1, the player hidden. The
    // scripts then run on their own, the driver only deciding on messages and answering choices.
    arrive(22, 26, 53, 1, 0);
    // These starting levels and experience differ on purpose from what the checks below expect
    // (unit 1 at 1 with 0, unit 4 at 10). The run passes only if the scripts overwrite them.
    gPartyMembers[4].level = 3;
    gPartyMembers[1].level = 7;
    gPartyMembers[1].experience = 360;
    // The driver presses down until the cursor reaches option 1 and then decides. Any later choice
    // gets option 0, because the list has run out.
    choices = {1};  // "バッチリ！"
    // A budget of 30000 frames at 16 ms each. The run counts as finished only once the cell scene
    // flag is 2 on map 3 and no event is still running.
    const Played run = play(30000, [] { return gCurrentMap == 3 && gStoryFlags[prison::kCellScene] == 2 && gFieldEvent == 0; });
    ASSERT_TRUE(run.finished) << "stalled on map " << gCurrentMap << " event " << gFieldEvent << " step " << gEventStep;
    // play records gCurrentMap each time scene 1 comes back, so a map change onto the map already
    // shown is recorded too. That is why 3 appears twice.
    EXPECT_EQ(run.maps, (std::vector<int>{2, 3, 3}));
    // Each battle keeps the map, event and step read before the frame that handed over to it, so
    // step is the script step that opened the battle.
    ASSERT_EQ(run.battles.size(), 2u);
    EXPECT_EQ(run.battles[0].map, 2);
    EXPECT_EQ(run.battles[0].step, 35);
    EXPECT_EQ(run.battles[1].map, 3);
    EXPECT_EQ(run.battles[1].step, 73);  // the sure answer fights group 3
    EXPECT_EQ(gStoryFlags[flag::kSeaDistrictArrived], 1);
    EXPECT_EQ(gStoryFlags[flag::kEpisode0Interlude], 0);
    EXPECT_EQ(gStoryFlags[prison::kCellDoorOpen], 1);
    EXPECT_EQ(gParty[0], 1);
    EXPECT_EQ(gParty[1], 2);
    EXPECT_EQ(gParty[2], 0);
    EXPECT_EQ(partyLevel(1), 1);
    EXPECT_EQ(gPartyMembers[1].experience, 0);
    EXPECT_EQ(partyLevel(4), 10);  // fought the thieves alone at level 10
    EXPECT_EQ(gPlayerVisible, 1);
    // The player ends on (21, 10), facing 1. This is the cell the later map 3 tests arrive on to
    // skip the road before it.
    EXPECT_EQ(playerRow(), 21);
    EXPECT_EQ(playerColumn(), 10);
    EXPECT_EQ(gPlayerFacing, 1);
    // Every scene test checks this counter after its run, so a run that raises it fails even when
    // its own checks pass.
    EXPECT_EQ(gDialogueMisses, 0);
    // The cell scene's figures are gone; the cell door stays open.
    EXPECT_EQ(gMapObjects[14].visible, 0);
    EXPECT_EQ(gMapObjects[30].visible, 0);
    EXPECT_EQ(gMapObjects[1].kind, 0);
}

TEST_F(StoryField, CellSceneChoiceChoosesTheLessonOrTheFight) {
    struct Case {
        int option;
        int battleStep;  // 70 fights group 2 (the lecture), 73 group 3
    };
    for (const Case c : {Case{0, 70}, Case{1, 73}}) {
        SCOPED_TRACE(c.option);
        // The loop reuses one fixture without resetWorld. The first case leaves the cell scene
        // flag at 2, so without this wipe the second case would find the scene already done and
        // never choose.
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        // Skips the road by arriving straight on map 3 at the cell scene's start, with the player
        // hidden as the road leaves him.
        arrive(3, 21, 10, 1, 0);
        for (int unit : {1, 2}) {
            gPartyMembers[unit].level = 5;
            gPartyMembers[unit].experience = 160;
        }
        choices = {c.option};
        // Each checkpoint starts at (−1, −1), so a step the run never reaches fails the comparison
        // below instead of passing by chance.
        std::pair<int, int> locked{-1, -1}, falkAtDoor{-1, -1}, freed{-1, -1};
        // The done test is called after every frame, so it also samples positions. While event 13
        // sits on step 9, 57 or 62, each frame overwrites the sample, and the last frame on that
        // step wins.
        const Played run = play(12000, [&] {
            if (gFieldEvent == 13 && gEventStep == 9) locked = cellOf(30);      // led into the cell
            if (gFieldEvent == 13 && gEventStep == 57) falkAtDoor = cellOf(14);  // back at the door
            if (gFieldEvent == 13 && gEventStep == 62) freed = cellOf(30);       // out of the cell
            return gStoryFlags[prison::kCellScene] == 2 && gFieldEvent == 0;
        });
        ASSERT_TRUE(run.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
        // Both options fight exactly one battle. Only its step (70 or 73) tells which group the
        // choice led to.
        ASSERT_EQ(run.battles.size(), 1u);
        EXPECT_EQ(run.battles[0].step, c.battleStep);
        // The door (21, 12) between the corridor and the cell behind the bars.
        EXPECT_EQ(locked, std::make_pair(21, 13));
        EXPECT_EQ(falkAtDoor.first, 21);
        EXPECT_LT(falkAtDoor.second, 12);
        EXPECT_GE(freed.first, 21);  // a step past the door, beside ファルク
        EXPECT_LE(freed.first, 22);
        EXPECT_LT(freed.second, 12);
        // Whichever option is taken, the scene ends with both units at level 1 and no experience.
        for (int unit : {1, 2}) {
            EXPECT_EQ(partyLevel(unit), 1);
            EXPECT_EQ(gPartyMembers[unit].experience, 0);
        }
        EXPECT_EQ(gDialogueMisses, 0);
    }
}

TEST_F(StoryField, CellBlockIsSilentUntilItsDoorHasOpened) {
    // resetWorld cleared the requested song, so an empty string here means arriving before the
    // door opened asked for none.
    arrive(3, 21, 10, 1, 0);
    EXPECT_STREQ(gRequestedSong, "");
    gStoryFlags[prison::kCellDoorOpen] = 1;
    gStoryFlags[prison::kCellScene] = 2;
    // Arriving again re-runs the map's set-up, which now sees the door open and the scene done.
    arrive(3, 21, 10, 1, 1);
    EXPECT_STREQ(gRequestedSong, "【チャプター０】ブラッドエンプレス.mid");
}

// ---- The cell block after the scene ----

TEST_F(StoryField, JumpLessonTeachesOnceAndOpensTheLedge) {
    gStoryFlags[prison::kCellDoorOpen] = 1;
    gStoryFlags[prison::kCellScene] = 2;
    arrive(3, 21, 10, 1, 1);
    // Before the lesson its cells close the road to the corridor.
    auto reached = walkableFrom(21, 10);
    // gObjectCells gives each slot's row and column. None of the three exits' cells can be reached
    // while the lesson's figures stand in the way.
    for (int exit : {27, 28, 29}) EXPECT_FALSE(reached[gObjectCells[exit][0]][gObjectCells[exit][1]]) << exit;
    EXPECT_TRUE(touchable(reached, 31));
    touch(31);
    const Played run = playEvent(3000);
    ASSERT_TRUE(run.finished);
    // The lesson leaves its flag at 1, the screen tint off, and both lesson slots at kind 0.
    EXPECT_EQ(gStoryFlags[prison::kJumpLesson], 1);
    EXPECT_EQ(gFieldTintActive, 0);
    EXPECT_EQ(gMapObjects[31].kind, 0);
    EXPECT_EQ(gMapObjects[32].kind, 0);
    // The walk is recomputed because the lesson changed the set-up it depends on.
    reached = walkableFrom(21, 10);
    for (int exit : {27, 28, 29}) EXPECT_TRUE(touchable(reached, exit)) << exit;
    // Touched again (a stale kind), the lesson does not repeat.
    touch(32);
    EXPECT_TRUE(playEvent(10).finished);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, WayOutOfTheCellBlockWaitsForRimel) {
    struct Case {
        int rescue;
        int map;  // where the exit leads
    };
    // Rescue values 0 and 3 keep the player on map 3. Only 4 lets the exit lead to map 7. No wipe
    // is needed, as each case overwrites the one flag that differs.
    for (const Case c : {Case{0, 3}, Case{3, 3}, Case{4, 7}}) {
        SCOPED_TRACE(c.rescue);
        gStoryFlags[prison::kCellScene] = 2;
        gStoryFlags[flag::kRimelRescue] = static_cast<std::uint8_t>(c.rescue);
        arrive(3, 6, 8, 0, 1);
        touch(26);
        // play turns a map change's scene 1 back to the field, so the run can end on map 7 once no
        // event is running.
        const Played run = play(2000, [] { return gFieldEvent == 0; });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(gCurrentMap, c.map);
        if (c.map == 7) {
            EXPECT_EQ(playerRow(), 33);
            EXPECT_EQ(playerColumn(), 7);
        }
    }
}

// ---- The merchant ----

TEST_F(StoryField, MerchantSceneRunsOnceThenHeKeepsAShopUntilRimelIsFree) {
    arrive(5, 12, 5, 0, 1);
    // The line across the hall cannot be walked round.
    auto reached = walkableFrom(12, 5);
    // Before the scene, the cell the player ends on (39, 5) cannot be reached, and neither can the
    // shopkeeper in slot 8.
    EXPECT_FALSE(reached[39][5]);
    EXPECT_FALSE(touchable(reached, 8));
    touch(4);
    const Played run = play(8000, [] { return gStoryFlags[prison::kMerchantMet] == 2 && gFieldEvent == 0; });
    ASSERT_TRUE(run.finished);
    // The scene opens the shop exactly once, on step 43. The fixture keeps only its title, kind
    // and first three goods, so goods[2] of 0 ends this shop's list as seen.
    ASSERT_EQ(run.shops.size(), 1u);
    EXPECT_EQ(run.shops[0].step, 43);
    EXPECT_EQ(run.shops[0].label, "もろこし屋－ブラッドエンプレス");
    EXPECT_EQ(run.shops[0].kind, 5);
    EXPECT_EQ(run.shops[0].goods[0], 130);
    EXPECT_EQ(run.shops[0].goods[1], 131);
    EXPECT_EQ(run.shops[0].goods[2], 0);
    EXPECT_EQ(gCurrentMap, 5);
    EXPECT_EQ(playerRow(), 39);
    EXPECT_EQ(playerColumn(), 5);
    EXPECT_EQ(gMapObjects[8].kind, 3);
    EXPECT_EQ(gMapObjects[4].visible, 0);
    for (int slot = 2; slot <= 7; ++slot) EXPECT_EQ(gMapObjects[slot].kind, 0) << slot;
    EXPECT_TRUE(touchable(walkableFrom(39, 5), 8));

    touch(8);
    // Touched directly, slot 8's own event opens the shop at step 2.
    const Played shop = playEvent(500);
    ASSERT_TRUE(shop.finished);
    ASSERT_EQ(shop.shops.size(), 1u);
    EXPECT_EQ(shop.shops[0].step, 2);

    gStoryFlags[flag::kRimelRescue] = 4;
    // With the rescue at 4, arriving again runs the set-up, which hides the merchant and sets his
    // kind to 0.
    arrive(5, 48, 5, 1, 1);
    EXPECT_EQ(gMapObjects[8].kind, 0);
    EXPECT_EQ(gMapObjects[8].visible, 0);
    touch(8);
    // The event is still started by hand. It must end within 10 frames without opening a shop.
    const Played gone = playEvent(10);
    EXPECT_TRUE(gone.finished);
    EXPECT_TRUE(gone.shops.empty());
    EXPECT_EQ(gDialogueMisses, 0);
}

// ---- リメル's rescue ----

TEST_F(StoryField, RimelAndTheGuardsCannotBeReachedBeforeTheLineAndEndAtOnce) {
    arrive(6, 12, 5, 0, 1);
    const auto reached = walkableFrom(12, 5);
    // Rimel's slot 2 and the guards in 17 and 18 lie beyond the line. One of 15 and 16 must be
    // reachable to start the rescue.
    for (int slot : {2, 17, 18}) EXPECT_FALSE(touchable(reached, slot)) << slot;
    EXPECT_TRUE(touchable(reached, 15) || touchable(reached, 16));
    // Touched anyway (a save made elsewhere, a test), they end at once.
    for (int slot : {2, 17, 18, 5}) {
        touch(slot);
        EXPECT_TRUE(playEvent(3).finished) << slot;
        EXPECT_EQ(gStoryFlags[flag::kRimelRescue], 0);
        EXPECT_EQ(gCurrentMap, 6);
    }
}

TEST_F(StoryField, RescueFightsTheGuardsOpensTheCellAndRimelJoins) {
    gParty[0] = 1;
    gParty[1] = 2;
    gPartyMembers[1].level = 6;
    gPartyMembers[2].level = 3;
    arrive(6, 12, 5, 0, 1);
    touch(16);
    std::pair<int, int> falk{-1, -1};
    const Played run = play(8000, [&] {
        // Samples where slot 15 stands while event 3 is on step 16.
        if (gFieldEvent == 3 && gEventStep == 16) falk = cellOf(15);
        return gStoryFlags[flag::kRimelRescue] == 4 && gFieldEvent == 0;
    });
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.battles.size(), 1u);
    EXPECT_EQ(run.battles[0].step, 11);
    // The rescue changes to map 6 twice while already on it. Each change comes back as scene 1,
    // and each is recorded.
    EXPECT_EQ(run.maps, (std::vector<int>{6, 6}));
    // ファルク has walked up to her door (rows 31-32 of the bars at column 30).
    EXPECT_EQ(falk.first, 31);
    EXPECT_GE(falk.second, 28);
    EXPECT_LT(falk.second, 30);
    EXPECT_EQ(gParty[2], 3);
    EXPECT_EQ(partyLevel(3), 4);
    EXPECT_EQ(gPartyMembers[3].experience, 90);
    EXPECT_EQ(gMapObjects[2].visible, 0);
    EXPECT_EQ(gMapObjects[9].kind, 0);
    EXPECT_EQ(gMapObjects[17].visible, 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, RimelJoinsAtTheLowerLevelOfTheTwoAndAtLeastFour) {
    struct Case {
        int sheril, falk, level, experience;
    };
    // Traced: (6, 3) takes the lower 3, raised to 4, giving 90. (2, 2) also gives 4. (9, 7) gives
    // 7, with 10·36 = 360. (9, 0) gives 9 and 640, so a level of 0 is not taken as the lower.
    for (const Case c : {Case{6, 3, 4, 90}, Case{2, 2, 4, 90}, Case{9, 7, 7, 360}, Case{9, 0, 9, 640}}) {
        SCOPED_TRACE(testing::Message() << c.sheril << " " << c.falk);
        gStoryFlags[flag::kRimelRescue] = 3;
        arrive(6, 30, 28, 0, 1);
        gPartyMembers[1].level = c.sheril;
        gPartyMembers[2].level = c.falk;
        // Rimel starts at level 1, so the level checked below can only come from the join step.
        gPartyMembers[3].level = 1;
        gFieldEvent = 3;
        gEventStep = 49;
        // Runs the one join step directly, with no frame and no driver: event 3 at step 49.
        runCurrentMapEvent();
        EXPECT_EQ(partyLevel(3), c.level);
        EXPECT_EQ(gPartyMembers[3].experience, c.experience);
        EXPECT_EQ(gStoryFlags[flag::kRimelRescue], 4);
        // The step queues a map change back to map 6.
        EXPECT_EQ(gPendingMapChange.map, 6);
        // gScene is set back to 0 so the next case arrives on the field, as play would after a
        // handover.
        gScene = 0;
    }
}

// ---- The governor and the end of episode 0 ----

TEST_F(StoryField, MerchantOnTheWayOutCannotStartTheGovernorSceneFirst) {
    arrive(7, 33, 7, 1, 1);
    const auto reached = walkableFrom(33, 7);
    // From the map 7 arrival cell, none of slots 2 to 5 can be reached, so the merchant cannot
    // start the governor scene first.
    for (int slot : {2, 3, 4, 5}) EXPECT_FALSE(touchable(reached, slot)) << slot;
    touch(2);
    EXPECT_TRUE(playEvent(3).finished);
    EXPECT_EQ(gStoryFlags[prison::kGovernor], 0);
    EXPECT_EQ(gCurrentMap, 7);
}

TEST_F(StoryField, GovernorSceneEndsTheEpisodeWithOrWithoutASave) {
    struct Case {
        int option;
        std::size_t saves;
    };
    for (const Case c : {Case{0, 1u}, Case{1, 0u}}) {
        SCOPED_TRACE(c.option);
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        gStoryFlags[flag::kRimelRescue] = 4;
        arrive(7, 33, 7, 1, 1);
        touch(0);
        choices = {c.option};
        bool sawWorldMap = false, sawCountries = false;
        std::pair<int, int> merchant{-1, -1};
        // The done test also probes. It records the merchant's cell at event 3 step 16 on map 7,
        // and whether event picture 1 ever showed numbers 0 and 1. It ends the run on arrival at
        // map 2.
        const Played run = play(20000, [&] {
            if (gCurrentMap == 7 && gFieldEvent == 3 && gEventStep == 16) merchant = cellOf(2);
            if (gEventPicture == 1 && gEventPictureNumber == 0) sawWorldMap = true;
            if (gEventPicture == 1 && gEventPictureNumber == 1) sawCountries = true;
            return gCurrentMap == 2;
        });
        ASSERT_TRUE(run.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
        EXPECT_EQ(run.maps, (std::vector<int>{7, 2}));
        ASSERT_EQ(run.shops.size(), 1u);
        // Both options open the shop on step 65 and fight on step 67. Only the save on step 93
        // depends on the choice.
        EXPECT_EQ(run.shops[0].step, 65);
        ASSERT_EQ(run.battles.size(), 1u);
        EXPECT_EQ(run.battles[0].step, 67);
        ASSERT_EQ(run.saves.size(), c.saves);
        if (c.saves == 1u) {
            EXPECT_EQ(run.saves[0].step, 93);
            EXPECT_EQ(run.saves[0].label, "エピソード０　完");
        }
        EXPECT_EQ(run.shops[0].label, "もろこし屋－ブラッドエンプレス");
        // もろこし comes up to the party (who stand on row 14) and stops short.
        EXPECT_GT(merchant.first, 7);
        EXPECT_LT(merchant.first, 14);
        EXPECT_TRUE(sawWorldMap);
        EXPECT_TRUE(sawCountries);
        EXPECT_EQ(gStoryFlags[prison::kGovernor], 2);
        EXPECT_EQ(gStoryFlags[flag::kEpisode0Interlude], 1);
        // The episode's end clears the first field marker, the event picture and the slow music
        // fade.
        EXPECT_EQ(gFieldMarkers[0].present, 0);
        EXPECT_EQ(gEventPicture, 0);
        EXPECT_EQ(gSlowMusicFade, 0);
        EXPECT_EQ(gDialogueMisses, 0);
    }
}

TEST_F(StoryField, EpisodeOneBeginsWithClaberJoiningAndFiveHundredFog) {
    gStoryFlags[flag::kSeaDistrictArrived] = 1;
    gStoryFlags[flag::kEpisode0Interlude] = 1;
    gParty[0] = 1;
    gParty[1] = 2;
    gParty[2] = 3;
    gPartyMembers[1].level = 5;
    gPartyMembers[2].level = 4;
    gPartyMembers[3].level = 3;
    gPartyMembers[4].level = 2;
    // Three stones in unit 4's first slot, and no money, let the checks below see the join clear
    // the stones and pay 500.
    gPartyMembers[4].stones[0] = 3;
    gMoney[0] = 0;
    arrive(2, 23, 18, 1, 1);
    const Played run = play(8000, [] { return gStoryFlags[flag::kEpisode0Interlude] == 2 && gFieldEvent == 0; });
    ASSERT_TRUE(run.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // After the interlude the party's second slot holds unit 4 and the third is empty.
    EXPECT_EQ(gParty[1], 4);
    EXPECT_EQ(gParty[2], 0);
    // Unit 4 rises from level 2 to 4, with experience 10·(4−1)² = 90.
    EXPECT_EQ(partyLevel(4), 4);
    EXPECT_EQ(gPartyMembers[4].experience, 90);
    EXPECT_EQ(gPartyMembers[4].stones[0], 0);
    EXPECT_EQ(gMoney[0], 500);
    EXPECT_EQ(gMapObjects[10].visible, 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, ClaberKeepsAHigherLevelWhenHeJoins) {
    struct Case {
        int own, expected;
    };
    // His own level 2 or 4 gives 4, and 7 stays 7. With units 2, 3 and 1 at 4, 3 and 5 here, he
    // joins at 4 unless his own level is higher.
    for (const Case c : {Case{2, 4}, Case{4, 4}, Case{7, 7}}) {
        gStoryFlags[flag::kEpisode0Interlude] = 1;
        arrive(2, 23, 18, 1, 1);
        gPartyMembers[2].level = 4;
        gPartyMembers[3].level = 3;
        gPartyMembers[1].level = 5;
        gPartyMembers[4].level = c.own;
        gFieldEvent = 11;
        gEventStep = 24;
        // Runs event 11's join step, step 24, directly instead of playing the whole interlude.
        runCurrentMapEvent();
        EXPECT_EQ(partyLevel(4), c.expected) << c.own;
        // Experience follows the level as 10·(L−1)²: L = 4 gives 90, L = 7 gives 360.
        EXPECT_EQ(gPartyMembers[4].experience, 10 * (c.expected - 1) * (c.expected - 1));
    }
}

// ---- The sea district's later scenes and places ----

TEST_F(StoryField, FarewellSendsClaberOffAndTheLetterStartsTheEnding) {
    gStoryFlags[flag::kSeaDistrictArrived] = 1;
    gStoryFlags[flag::kEpisode0Interlude] = 2;
    gStoryFlags[flag::kSlumFarewell] = 1;
    gParty[0] = 1;
    gParty[1] = 4;
    gPartyMembers[4].stones[1] = 2;
    // Arrives hidden, as the farewell runs on its own without a touch.
    arrive(2, 31, 10, 1, 0);
    const Played farewell = play(8000, [] { return gStoryFlags[flag::kSlumFarewell] == 2 && gFieldEvent == 0; });
    ASSERT_TRUE(farewell.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // The farewell takes unit 4 out of the party's second slot and empties his second stone slot.
    EXPECT_EQ(gParty[1], 0);
    EXPECT_EQ(gPartyMembers[4].stones[1], 0);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(gMapObjects[16].visible, 0);

    gStoryFlags[flag::kLastSceneBegun] = 1;
    gMusicLock = 1;
    arrive(2, 40, 25, 1, 0);
    // The done test never holds, so play returns early only when the staff roll's scene 900
    // begins. Otherwise the whole budget runs out with ending false.
    const Played letter = play(8000, [] { return false; });
    EXPECT_TRUE(letter.ending);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, SeaDistrictInnRefusesABalanceOfTenFog) {
    struct Case {
        int balance, after;
    };
    // A balance of 10 is refused and kept. 11 pays 10 and leaves 1, so the stay costs 10 and needs
    // more than 10.
    for (const Case c : {Case{10, 10}, Case{11, 1}}) {
        gStoryFlags[flag::kSeaDistrictArrived] = 1;
        gStoryFlags[flag::kEpisode0Interlude] = 2;
        arrive(2, 23, 18, 1, 1);
        gMoney[0] = c.balance;
        // Option 1 accepts the stay, and the driver presses down once to reach it.
        choices = {1};
        touch(21);
        ASSERT_TRUE(playEvent(3000).finished);
        EXPECT_EQ(gMoney[0], c.after) << c.balance;
        // The money window must be closed once the inn's event has ended.
        EXPECT_EQ(gMoneyWindow, 0);
    }
}

TEST_F(StoryField, SeaDistrictDressesItsChestPeopleAndExits) {
    gStoryFlags[flag::kSeaDistrictArrived] = 1;
    gStoryFlags[flag::kEpisode0Interlude] = 2;
    arrive(2, 23, 18, 1, 1);
    EXPECT_EQ(gRegionCurrency, 0);
    // Slot 34 is set up as a chest of kind 100 with index 173. Its character and pose are both
    // 1000.
    const MapObject& chest = gMapObjects[34];
    EXPECT_EQ(chest.kind, 100);
    EXPECT_EQ(chest.index, 173);
    EXPECT_EQ(chest.character, 1000);
    EXPECT_EQ(chest.pose, 1000);
    for (int slot : {7, 8, 9, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) EXPECT_EQ(gMapObjects[slot].kind, 3) << slot;
    for (int slot : {1, 2, 3, 4, 5, 6, 10, 16, 17, 18}) EXPECT_EQ(gMapObjects[slot].visible, 0) << slot;
    // Every townsperson speaks a line of his own.
    for (int slot : {7, 8, 9, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
        // Each townsperson's event must end within 400 frames.
        touch(slot);
        ASSERT_TRUE(playEvent(400).finished) << slot;
    }
    EXPECT_EQ(gDialogueMisses, 0);
    struct Exit {
        int slot, map, row, col, visible;
    };
    // Each exit slot is listed with the map, row and visibility it must leave the player on.
    for (const Exit e : {Exit{0, 0, 57, 13, 0}, Exit{12, 1, 27, 5, 1}, Exit{14, 8, 10, 10, 1}, Exit{35, 127, 55, 3, 1}}) {
        arrive(2, 23, 18, 1, 1);
        touch(e.slot);
        // Only 5 frames: the change of map must come at once on touch, with no scene in between.
        const Played run = play(5, [] { return gScene == 0 && gFieldEvent == 0; });
        EXPECT_EQ(gCurrentMap, e.map) << e.slot;
        EXPECT_EQ(playerRow(), e.row) << e.slot;
        EXPECT_EQ(gPlayerVisible, e.visible) << e.slot;
    }
}

// ---- Skin town: the bar and the inn room ----

TEST_F(StoryField, BarGuestWithoutATalkIsOutOfReachAndEndsAtOnce) {
    gStoryFlags[flag::kSeaDistrictArrived] = 1;
    arrive(22, 34, 44, 1, 1);
    EXPECT_STREQ(gRequestedSong, "【マップ】スキンタウン.mid");
    const auto reached = walkableFrom(34, 44);
    // The guest in slot 2 lies out of reach, while slots 3 to 8 can all be walked to from the
    // door.
    EXPECT_FALSE(touchable(reached, 2));
    for (int slot = 3; slot <= 8; ++slot) EXPECT_TRUE(touchable(reached, slot)) << slot;
    touch(2);
    EXPECT_TRUE(playEvent(3).finished);
    // Slot 9 is touched by hand as well, without the reach check the others had.
    for (int slot = 3; slot <= 9; ++slot) {
        touch(slot);
        ASSERT_TRUE(playEvent(400).finished) << slot;
    }
    EXPECT_EQ(gPlayerFacing, 0);  // the talk cell turns her to the counter
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, InnRoomConversationsLeadIntoTheMemoryAndOutToTheTown) {
    arrive(21, 26, 53, 1, 0);
    // The first visit runs on its own from the hidden arrival until map 27, where the player
    // stands on row 20.
    const Played first = play(8000, [] { return gCurrentMap == 27; });
    ASSERT_TRUE(first.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(playerRow(), 20);

    gStoryFlags[flag::kRulenoFlashback] = 1;
    // With the flashback flag set, the same arrival plays the second conversation instead, and it
    // ends on map 20.
    arrive(21, 26, 53, 1, 0);
    const Played second = play(8000, [] { return gCurrentMap == 20; });
    ASSERT_TRUE(second.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(gStoryFlags[flag::kSkinInnStayed], 1);
    EXPECT_EQ(gPlayerVisible, 1);

    // Neither conversation fires again.
    arrive(21, 34, 44, 1, 1);
    // Five frames from the door, with no map change and no event, show that neither conversation
    // starts again.
    EXPECT_TRUE(play(5, [] { return false; }).maps.empty());
    EXPECT_EQ(gFieldEvent, 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, ClaberChoiceToRestStartsTheRaidNight) {
    struct Case {
        int option;
        int map;
    };
    // Option 0 stays on map 21. Option 1 leads to map 30, with flag 60 set and the player hidden.
    for (const Case c : {Case{0, 21}, Case{1, 30}}) {
        // Wiped so that flag 60, set by the previous case, does not change this one's set-up.
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        gStoryFlags[flag::kRulenoFlashback] = 1;
        gStoryFlags[flag::kSkinInnStayed] = 1;
        arrive(21, 34, 44, 1, 1);
        choices = {c.option};
        touch(4);
        const Played run = play(3000, [] { return gFieldEvent == 0 && gScene == 0; });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(gCurrentMap, c.map);
        EXPECT_EQ(gStoryFlags[60], c.map == 30 ? 1 : 0);
        EXPECT_EQ(gPlayerVisible, c.map == 30 ? 0 : 1);
    }
}

// Before the raid ファルク and アラフォース wait on the rug between low
// benches and クレイバー before a cupboard: walked up to from the door, as a
// player does, each is met from his side and seen beside シェリル, neither
// hiding the other.
TEST_F(StoryField, InnRoomCompanionsAreWalkedUpToAndSeenBesideSheryl) {
    for (const int slot : {3, 4, 6}) {  // ファルク, クレイバー, アラフォース
        SCOPED_TRACE(slot);
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        gStoryFlags[flag::kRulenoFlashback] = 1;
        gStoryFlags[flag::kSkinInnStayed] = 1;
        arrive(21, 34, 44, 1, 1);
        std::vector<int> keys;
        // Asks the map walk for the held keys that carry the player from the door to contact with
        // the slot. An empty list means no walk reaches it.
        mapwalk::walkFromArrivals({{34, 44}}, {}, slot, &keys);
        ASSERT_FALSE(keys.empty()) << "no walk from the door reaches slot " << slot;
        // Feeds one key per frame and stops once an event starts. It calls runField directly, so
        // the driver's choice and framing steps do not run during the walk.
        for (std::size_t i = 0; i < keys.size() && gFieldEvent == 0; ++i) {
            gInputCode = keys[i];
            story1test::gClock += 16;
            runField(resources, device.get());
        }
        // Contact starts the event numbered slot + 1, as touch does.
        ASSERT_EQ(gFieldEvent, slot + 1);
        choices = {0};  // クレイバー's advice to rest: not yet
        ASSERT_TRUE(playEvent(3000).finished);
        EXPECT_EQ(gCurrentMap, 21);
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, EmperorGivesTheGunOnceOnTheTowerRoute) {
    gStoryFlags[flag::kRulenoFlashback] = 1;
    gStoryFlags[flag::kSkinInnStayed] = 1;
    gStoryFlags[60] = 1;
    gStoryFlags[flag::kRoute] = 1;
    arrive(21, 34, 44, 1, 1);
    EXPECT_EQ(gMapObjects[8].kind, 3);
    touch(8);
    // The run ends once flag 124 reaches 2 with no event and no screen handed over.
    const Played run = play(5000, [] { return gStoryFlags[124] == 2 && gFieldEvent == 0 && gScene == 0; });
    ASSERT_TRUE(run.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // The gift leaves one of item 45 owned and sets slot 9's kind to 0.
    EXPECT_EQ(gItemStock[45].owned, 1);
    EXPECT_EQ(gMapObjects[9].kind, 0);
    touch(8);
    ASSERT_TRUE(playEvent(400).finished);
    // A second talk leaves the count at 1, so the gift is given only once.
    EXPECT_EQ(gItemStock[45].owned, 1);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(StoryField, GovernorHallPlaysTheBattleSongOnlyWhileHisSceneIsDue) {
    struct Case {
        int governor;
        const char* song;
    };
    for (const Case c : {Case{0, "【チャプター０】ブラッドエンプレス.mid"}, Case{1, "【バトル】皇帝に跪け.mid"}}) {
        // Cleared so that the previous case's song cannot pass for the one this arrival requests.
        gRequestedSong[0] = gCurrentSong[0] = '\0';
        gStoryFlags[prison::kGovernor] = static_cast<std::uint8_t>(c.governor);
        arrive(7, 14, 5, 1, 1);
        EXPECT_STREQ(gRequestedSong, c.song) << c.governor;
    }
}
