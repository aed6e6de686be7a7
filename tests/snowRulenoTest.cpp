// The snow hill and the Fiero slope, クレイバー's memory of the Ruleno
// kingdom, and the Ruleno ruins, played on the real maps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/BattleRecords.h"
#include "engine/Music.h"
#include "story/StoryFlags.h"
#include "tests/story1Fixture.h"

using story1test::Played;
using story1test::StoryField;
using story1test::touchable;
using story1test::walkableFrom;

namespace {

// Plays the snow hill, the slope, the memory scenes and the ruins on real maps through the
// StoryField fixture. It checks where exits land, who can be reached, and what flags, party, tint
// and songs the scenes leave. run() wraps play with a per-frame step. The step notes each newly
// requested song, copies it to the current song and notes each new message's first line; said()
// and asked() search these by whole-string match. leaveBy() touches a slot and plays until another
// map is fully entered. toTheEnd() plays until no event or scene is active. The constants are
// story flag indexes the tests set or read directly.
constexpr int kAmbush = 46;
constexpr int kHouse = 56;
constexpr int kSecondFloor = 57;
constexpr int kRuinsSoldiers = 58;
constexpr int kSeaArrival = 65;
constexpr int kClaberBayonet = 125;

struct SnowRuleno : StoryField {
    std::vector<std::string> lines;     // first lines of the messages shown
    std::vector<std::string> songs;     // every song asked for, in order

    // Plays until `done`, with the music player taking up each song and the
    // first line of every message noted.
    template <typename Done>
    Played run(int budget, Done done) {
        std::string last;
        return play(budget, [&] {
            // A song is noted only while the request is non-empty and differs from what is
            // playing. The copy on the next line makes them equal, so a held request is noted
            // once.
            if (gRequestedSong[0] != '\0' && std::strcmp(gCurrentSong, gRequestedSong) != 0) songs.push_back(gRequestedSong);
            std::strcpy(gCurrentSong, gRequestedSong);
            if (gMessageMode != 0) {
                // strcspn stops at the first newline, or keeps the whole text if there is none.
                const std::string first(gMessageText, std::strcspn(gMessageText, "\n"));
                // A line shown over many frames is noted once. last changes only while a message
                // shows, so the same line reopened right after it closes is not noted again.
                if (first != last) lines.push_back(first);
                last = first;
            }
            return done();
        });
    }
    // Needs the whole line to match, unlike the substring search in slumBattleshipTest.
    bool said(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    bool asked(const std::string& song) const {
        for (const std::string& s : songs)
            if (s == song) return true;
        return false;
    }
    // Touches `slot` and plays until a map is entered (or the budget ends).
    Played leaveBy(int slot, int budget = 400) {
        touch(slot);
        // The starting map is read after the touch. The run needs a different map, no pending
        // change, no scene and no event, so a change still pending or an arrival scene keeps it
        // playing.
        const int from = gCurrentMap;
        return run(budget, [from] { return gScene == 0 && gFieldEvent == 0 && gPendingMapChange.pending == 0 && gCurrentMap != from; });
    }
    Played toTheEnd(int budget = 20000) {
        // Ends as soon as no event or scene is active. The default budget is 20000 frames.
        return run(budget, [] { return gFieldEvent == 0 && gScene == 0; });
    }
};

// True within 0.001 either side, with the bounds excluded. For example, 0.5005 counts as 0.5 and
// 0.501 does not.
bool closeTo(float a, float b) { return a > b - 0.001f && a < b + 0.001f; }

}  // namespace

// ---- The snow hill and the slope ----

TEST_F(SnowRuleno, ExitsOfTheSnowHillLandWhereTheRoadGoesOn) {
    struct Case {
        int map, row, col, facing, slot;
        int toMap, toRow, toCol, toFacing;
    };
    // Each case gives the start map, row, column and facing, and the slot touched. Then comes the
    // target map, row, column and facing: for example, map 59 slot 0 lands on map 124 at (37, 45)
    // facing 1.
    const Case cases[] = {
        {59, 14, 25, 0, 0, 124, 37, 45, 1},  {59, 14, 25, 0, 3, 51, 47, 21, 1},
        {124, 37, 45, 1, 2, 59, 44, 20, 0},  {124, 37, 45, 1, 4, 125, 45, 43, 1},
        {124, 37, 45, 1, 8, 125, 45, 36, 1}, {125, 45, 43, 1, 0, 124, 13, 43, 0},
        {125, 45, 43, 1, 5, 124, 13, 30, 0}, {125, 45, 43, 1, 7, 60, 37, 45, 1},
        {60, 37, 45, 1, 1, 61, 39, 41, 1},   {60, 37, 45, 1, 4, 125, 24, 30, 0},
        {61, 39, 41, 1, 9, 60, 15, 34, 0},   {126, 14, 25, 0, 0, 60, 37, 45, 1},
        {126, 14, 25, 0, 3, 124, 13, 43, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " slot " + std::to_string(c.slot));
        // The ambush flag is set to 3, the value AmbushOnTheHilltopLeavesSherylAlone ends with.
        // The sealed flag is set to 2, so the exits meet neither scene.
        gStoryFlags[kAmbush] = 3;
        gStoryFlags[flag::kColerupicSealed] = 2;
        arrive(c.map, c.row, c.col, c.facing, 1);
        const Played played = leaveBy(c.slot);
        ASSERT_TRUE(played.finished);
        EXPECT_EQ(gCurrentMap, c.toMap);
        EXPECT_EQ(playerRow(), c.toRow);
        EXPECT_EQ(playerColumn(), c.toCol);
        EXPECT_EQ(gPlayerFacing, c.toFacing);
    }
}

TEST_F(SnowRuleno, SnowHillSymbolsChestsAndExitsAreWithinReach) {
    struct Case {
        int map, row, col;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {59, 14, 25, {0, 1, 2, 3, 4}},
        {124, 37, 45, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {125, 45, 43, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {60, 37, 45, {0, 1, 2, 3, 4, 5, 6, 17}},
        {61, 18, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {71, 17, 5, {0, 1, 2, 3, 4, 5}},
        {126, 14, 25, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        // The ambush flag at 3 means no hilltop scene is waiting on arrival.
        gStoryFlags[kAmbush] = 3;
        arrive(c.map, c.row, c.col, 0, 1);
        const auto reached = walkableFrom(c.row, c.col);
        for (int slot : c.slots) EXPECT_TRUE(touchable(reached, slot)) << "slot " << slot;
    }
    // Enemy symbols: groups 41 to 43 by slot, placed on entering.
    arrive(59, 14, 25, 0, 1);
    for (int slot = 5; slot <= 16; ++slot) {
        EXPECT_EQ(gMapObjects[slot].kind, 5);
        // Slot 5 gives 41 + 2 = 43, slot 6 gives 41 and slot 7 gives 42.
        EXPECT_EQ(gMapObjects[slot].index, 41 + slot % 3);  // its figure: namedFiguresTest
    }
    arrive(60, 37, 45, 1, 1);
    EXPECT_EQ(gMapObjects[17].kind, 100);
    EXPECT_EQ(gMapObjects[17].character, 3000);
    EXPECT_EQ(gMapObjects[17].pose, 66);
}

TEST_F(SnowRuleno, ChestOfTheFootOfTheHillOpensOnceForBothMapsThatHoldIt) {
    arrive(59, 14, 25, 0, 1);
    // Maps 59 and 126 must give slot 4 the same index, 44.
    EXPECT_EQ(gMapObjects[4].index, 44);
    arrive(126, 14, 25, 0, 1);
    EXPECT_EQ(gMapObjects[4].index, 44);
}

TEST_F(SnowRuleno, AmbushOnTheHilltopLeavesSherylAlone) {
    gParty[0] = 1;
    gParty[1] = 4;
    gParty[2] = 5;
    const int protector = 100, ring = 101, weapon = 102;
    // Member 4 wears a weapon, a protector and a ring, and members 4 and 5 each wear a stone. The
    // test checks afterwards what stays and what is stripped.
    gPartyMembers[4].equipment[0] = weapon;
    gPartyMembers[4].equipment[1] = protector;
    gPartyMembers[4].equipment[2] = ring;
    gPartyMembers[4].stones[0] = 3;
    gPartyMembers[5].stones[1] = 5;
    // Each item's stock starts as {0, 1}. Afterwards, owned must read 1 for the protector and the
    // ring.
    gItemStock[protector] = {0, 1};
    gItemStock[ring] = {0, 1};
    gItemStock[weapon] = {0, 1};
    gPartyMembers[4].level = 17;
    gStoneFlags[2] = 1;

    arrive(61, 39, 41, 1, 1);
    EXPECT_EQ(gMapObjects[17].kind, 1);
    EXPECT_EQ(gMapObjects[24].kind, 0) << "no figures before the line is crossed";
    const auto reached = walkableFrom(39, 41);
    EXPECT_TRUE(touchable(reached, 17));
    EXPECT_TRUE(touchable(reached, 23));
    // The cell where the scene leaves the player, (25, 35), cannot be reached on foot from the
    // arrival cell.
    EXPECT_FALSE(reached[25][35]) << "the line cannot be walked round";

    // Touching slot 20 starts the ambush.
    touch(20);
    const Played played = run(6000, [] { return gStoryFlags[kAmbush] == 3 && gScene == 0 && gFieldEvent == 0; });
    ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // Map 61 is entered twice during the scene.
    EXPECT_EQ(played.maps, (std::vector<int>{61, 61}));
    ASSERT_EQ(played.battles.size(), 1u);
    EXPECT_EQ(played.battles[0].step, 3);
    // The battle, at step 3, uses group 44.
    EXPECT_EQ(gBattleGroup, 44);
    EXPECT_TRUE(said("・・・敵が来るよ！"));
    EXPECT_TRUE(said("・・・あれ？"));
    EXPECT_EQ(gDialogueMisses, 0);

    EXPECT_EQ(gParty[0], 1);
    // Only member 1 stays in the party. Members 4 and 5 lose their stones, but stone flag 2 keeps
    // its value.
    EXPECT_EQ(gParty[1], 0);
    EXPECT_EQ(gParty[2], 0);
    EXPECT_EQ(gPartyMembers[4].stones[0], 0);
    EXPECT_EQ(gPartyMembers[5].stones[1], 0);
    EXPECT_EQ(gStoneFlags[2], 1) << "the stone stays with the party";
    EXPECT_EQ(gPartyMembers[4].equipment[0], weapon) << "the weapon leaves with him";
    // His protector and ring are taken off and stay owned. His weapon stays on him, and his level
    // is unchanged.
    EXPECT_EQ(gPartyMembers[4].equipment[1], 0);
    EXPECT_EQ(gPartyMembers[4].equipment[2], 0);
    EXPECT_EQ(gItemStock[protector].owned, 1);
    EXPECT_EQ(gItemStock[ring].owned, 1);
    EXPECT_EQ(gPartyMembers[4].level, 17);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(playerRow(), 25);
    EXPECT_EQ(playerColumn(), 35);
    // The figures of the scene are cleared, and slot 25 is also hidden.
    for (int slot : {17, 24, 25, 26}) EXPECT_EQ(gMapObjects[slot].kind, 0) << "slot " << slot;
    EXPECT_EQ(gMapObjects[25].visible, 0);
}

TEST_F(SnowRuleno, TownIsReachedDimmedWhileSealedOrDesertedAndTheTintComesBackOnReturn) {
    struct Case {
        int sealed, deserted;
        bool dimmed;
    };
    // Tracing the cases: the town is reached dimmed unless the sealed flag is 2 and the deserted
    // flag is 0.
    for (const Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{2, 1, true}, Case{2, 0, false}}) {
        SCOPED_TRACE("flag 62 " + std::to_string(c.sealed) + ", flag 70 " + std::to_string(c.deserted));
        gStoryFlags[kAmbush] = 3;
        gStoryFlags[flag::kColerupicSealed] = static_cast<std::uint8_t>(c.sealed);
        gStoryFlags[flag::kColerupicDeserted] = static_cast<std::uint8_t>(c.deserted);
        // The tint starts at 1, so a dimmed arrival shows as 0.5.
        gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = gFieldTint[3] = 1.0f;
        arrive(61, 18, 9, 0, 1);
        // Slot 1 on map 61 leads to map 62 at (15, 42).
        const Played played = leaveBy(1, 400);
        ASSERT_TRUE(played.finished);
        EXPECT_EQ(gCurrentMap, 62);
        EXPECT_EQ(playerRow(), 15);
        EXPECT_EQ(playerColumn(), 42);
        EXPECT_EQ(closeTo(gFieldTint[0], 0.5f), c.dimmed);
    }
    // The town leaves the flag for the fade back on either road out.
    for (const int map : {61, 71}) {
        SCOPED_TRACE("map " + std::to_string(map));
        // Coming back dimmed with the fade flag at 1, the field must clear the flag and bring the
        // tint back to 1, on both map 61 and map 71.
        gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = 0.5f;
        gStoryFlags[flag::kArrivalFadeDue] = 1;
        // Map 61 is entered at (18, 9) and map 71 at (17, 55).
        arrive(map, map == 61 ? 18 : 17, map == 61 ? 9 : 55, 0, 1);
        const Played played = run(400, [] { return gFieldEvent == 0 && gStoryFlags[flag::kArrivalFadeDue] == 0; });
        ASSERT_TRUE(played.finished);
        EXPECT_TRUE(closeTo(gFieldTint[0], 1.0f));
        EXPECT_EQ(gMapObjects[map == 61 ? 27 : 6].kind, 0);
    }
}

TEST_F(SnowRuleno, FieroSlopeLeadsDownToTheSceneWhereOneWaits) {
    struct Case {
        int towerView1, route, rusana, towerView2;
        int row, col, visible;
    };
    // Tracing the cases: a scene is due, landing hidden at (32, 44), on route 1 while tower-view
    // flag 1 is 0. It is also due on route 2 while the rescue flag is 1 and tower-view flag 2 is
    // 0. Every other case lands visible at (38, 48).
    const Case cases[] = {
        {0, 1, 0, 0, 32, 44, 0}, {1, 1, 0, 0, 38, 48, 1}, {0, 2, 1, 0, 32, 44, 0},
        {0, 2, 1, 1, 38, 48, 1}, {0, 2, 0, 0, 38, 48, 1}, {0, 0, 0, 0, 38, 48, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("route " + std::to_string(c.route) + " flags 63/73/74 " + std::to_string(c.towerView1) + "/" +
                     std::to_string(c.rusana) + "/" + std::to_string(c.towerView2));
        gStoryFlags[flag::kTowerViewRoute1] = static_cast<std::uint8_t>(c.towerView1);
        gStoryFlags[flag::kRoute] = static_cast<std::uint8_t>(c.route);
        gStoryFlags[flag::kRusanaRescue] = static_cast<std::uint8_t>(c.rusana);
        gStoryFlags[flag::kTowerViewRoute2] = static_cast<std::uint8_t>(c.towerView2);
        arrive(71, 17, 5, 0, 1);
        touch(1);
        // Only where the slope hands over: map 1's own set-up is another region's.
        const Played played = run(50, [] { return gCurrentMap == 1 && gScene == 0; });
        ASSERT_TRUE(played.finished);
        // Only the pending change the slope leaves is checked. The run stops once map 1 shows and
        // no scene is open.
        EXPECT_EQ(gPendingMapChange.row, c.row);
        EXPECT_EQ(gPendingMapChange.col, c.col);
        EXPECT_EQ(gPendingMapChange.facing, 1);
        EXPECT_EQ(gPlayerVisible, c.visible);
    }
    // Up to コールルピック: dimmed while deserted, hidden while a scene waits.
    gStoryFlags[flag::kColerupicDeserted] = 1;
    gStoryFlags[flag::kColerupicEmptied] = 1;
    arrive(71, 17, 55, 1, 1);
    const Played played = leaveBy(4, 400);
    ASSERT_TRUE(played.finished);
    EXPECT_EQ(gCurrentMap, 62);
    EXPECT_EQ(playerRow(), 27);
    EXPECT_EQ(playerColumn(), 13);
    EXPECT_TRUE(closeTo(gFieldTint[0], 0.5f));
    EXPECT_EQ(gPlayerVisible, 0);
}

// ---- クレイバー's memory of the Ruleno kingdom ----

TEST_F(SnowRuleno, MemoryOfRulenoPlaysFromTheSeaToTheInnWithClaberAsThePlayer) {
    // The camp menu starts allowed and the sprite column at 0. The memory sets them to 0 and 3,
    // and its end restores 1 and 0.
    gCampMenuAllowed = 1;
    gPlayerSpriteColumn = 0;
    arrive(27, 20, 22, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【マップ】ルレノキングダム.mid");
    // The run ends once the house flag reaches 2 with no event or scene. Map 24 is entered twice
    // on the way.
    Played played = run(8000, [] { return gStoryFlags[kHouse] == 2 && gFieldEvent == 0 && gScene == 0; });
    ASSERT_TRUE(played.finished) << "stalled on map " << gCurrentMap << " event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{24, 24}));
    EXPECT_EQ(gCampMenuAllowed, 0);
    EXPECT_EQ(gPlayerSpriteColumn, 3);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_TRUE(said("はっ。"));
    EXPECT_TRUE(closeTo(gFieldTint[1], 0.75f)) << "the memory keeps its warm colour";

    // The cancel key opens no camp menu during the memory.
    gInputCode = kInputCancel;
    // Runs a single field frame directly, with the cancel key set as input.
    runField(resources, device.get());
    EXPECT_EQ(gScene, 0);

    // Free walk: the house, the town, the castle, its second floor.
    ASSERT_TRUE(leaveBy(0).finished);
    EXPECT_EQ(gCurrentMap, 23);
    EXPECT_EQ(gPlayerSpriteColumn, 3);
    ASSERT_TRUE(leaveBy(3).finished);
    EXPECT_EQ(gCurrentMap, 27);
    EXPECT_EQ(gMapObjects[3].kind, 0) << "the ceremony is over";
    ASSERT_TRUE(leaveBy(1).finished);
    EXPECT_EQ(gCurrentMap, 23);
    ASSERT_TRUE(leaveBy(0).finished);
    EXPECT_EQ(gCurrentMap, 25);
    ASSERT_TRUE(leaveBy(7).finished);
    EXPECT_EQ(gCurrentMap, 26);
    EXPECT_EQ(playerRow(), 26);
    EXPECT_EQ(playerColumn(), 44);

    // The doorway of the hall brings the news of the invasion.
    touch(2);
    // Touching the hall doorway must pass through maps 26, 28, 29 and 21 without a battle.
    played = run(20000, [] { return gCurrentMap == 21 && gScene == 0; });
    ASSERT_TRUE(played.finished) << "stalled on map " << gCurrentMap << " event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{26, 28, 29, 21}));
    EXPECT_TRUE(played.battles.empty());
    EXPECT_TRUE(asked("【イベント】クロスケーション.mid"));
    EXPECT_TRUE(asked("【チャプター７】ルレノ廃墟.mid"));
    EXPECT_TRUE(said("ちょっと待ちな。"));
    // The end sets the second-floor and soldiers flags and the flashback flag, re-allows the camp
    // menu, and restores the sprite column.
    EXPECT_EQ(gStoryFlags[kSecondFloor], 2);
    EXPECT_EQ(gStoryFlags[kRuinsSoldiers], 1);
    EXPECT_EQ(gStoryFlags[flag::kRulenoFlashback], 1);
    EXPECT_EQ(gCampMenuAllowed, 1);
    EXPECT_EQ(gPlayerSpriteColumn, 0);
    EXPECT_EQ(playerRow(), 26);
    EXPECT_EQ(playerColumn(), 53);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SnowRuleno, EveryoneOfTheKingdomCanBeSpokenToAndSaysTheirPiece) {
    struct Case {
        int map, row, col, facing, first, last;
    };
    // Each case gives a map, an arrival cell and facing, and the range of talker slots on that
    // map.
    const Case cases[] = {{23, 14, 20, 0, 5, 20}, {25, 26, 19, 0, 10, 20}, {26, 26, 44, 0, 10, 20}};
    // The house flag at 2 is the state the memory test ends with.
    gStoryFlags[kHouse] = 2;
    for (const Case& c : cases) {
        arrive(c.map, c.row, c.col, c.facing, 1);
        const auto reached = walkableFrom(c.row, c.col);
        for (int slot = c.first; slot <= c.last; ++slot) {
            SCOPED_TRACE("map " + std::to_string(c.map) + " slot " + std::to_string(slot));
            EXPECT_EQ(gMapObjects[slot].kind, 3);
            // Reached along the row axis from a cell of the same column.
            const int r = gObjectCells[slot][0], col = gObjectCells[slot][1];
            // Each talker must be reachable from the cell above or below it, in the same column.
            EXPECT_TRUE(reached[r - 1][col] || reached[r + 1][col]);
            // Lines are cleared before each touch, so a non-empty list proves this talker spoke.
            lines.clear();
            touch(slot);
            const Played played = toTheEnd(3000);
            ASSERT_TRUE(played.finished);
            EXPECT_EQ(gCurrentMap, c.map);
            EXPECT_FALSE(lines.empty());
        }
    }
    EXPECT_EQ(gDialogueMisses, 0);
    // The exits of the town are all in reach.
    arrive(23, 25, 10, 0, 1);
    const auto reached = walkableFrom(25, 10);
    for (int slot = 0; slot <= 4; ++slot) EXPECT_TRUE(touchable(reached, slot)) << "slot " << slot;
}

// ---- The Ruleno ruins ----

TEST_F(SnowRuleno, SeaOfTheRuinsGreetsTheFirstArrivalOnce) {
    // A slow fade is pending on arrival, and the greeting must clear it.
    gSlowMusicFade = 1;
    arrive(93, 28, 12, 1, 1);
    EXPECT_STREQ(gRequestedSong, "【チャプター７】ルレノ廃墟.mid");
    EXPECT_EQ(gMapObjects[4].kind, 2);
    bool sawPicture = false;
    const Played played = run(3000, [&] {
        // The picture is latched on any frame it shows, because it is gone by the end.
        sawPicture = sawPicture || gStillPicture == 11;
        return gFieldEvent == 0 && gScene == 0;
    });
    ASSERT_TRUE(played.finished);
    EXPECT_TRUE(sawPicture);
    EXPECT_EQ(gSlowMusicFade, 0);
    EXPECT_EQ(gStoryFlags[kSeaArrival], 1);
    EXPECT_EQ(gStillPicture, 0);
    // Slot 4, which holds the greeting, is cleared, so it cannot play twice.
    EXPECT_EQ(gMapObjects[4].kind, 0);
    EXPECT_EQ(gCurrentMap, 93);
}

TEST_F(SnowRuleno, HarbourTakesThePartyHomeAndOnlyTheFirstReturnAfterTheCastleStartsTheScene) {
    // The arrival flag is set so the greeting does not start.
    gStoryFlags[kSeaArrival] = 1;
    gExchangeRates[1].rate = 120;
    gExchangeRates[1].falling = 0;

    // Staying ends the talk where it is.
    arrive(93, 28, 12, 1, 1);
    // Choice 0 stays: the talk ends on map 93 with no pending change.
    choices = {0};
    touch(3);
    ASSERT_TRUE(toTheEnd(600).finished);
    EXPECT_EQ(gCurrentMap, 93);
    EXPECT_EQ(gPendingMapChange.pending, 0);

    struct Case {
        int castleTop, returned;
        int row, col, facing, visible, returnedAfter, rate;
    };
    // Tracing the cases: only castle-top 2 with the return flag at 0 lands hidden at (28, 5)
    // facing 0. That case also sets the return flag, lifts rate 1 to 50000 and marks it falling.
    // Every other case lands visible at (43, 29) with the rate unchanged.
    const Case cases[] = {
        {0, 0, 43, 29, 1, 1, 0, 120},
        {1, 0, 43, 29, 1, 1, 0, 120},
        {2, 0, 28, 5, 0, 0, 1, 50000},
        {2, 1, 43, 29, 1, 1, 1, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flag 67 " + std::to_string(c.castleTop) + ", flag 68 " + std::to_string(c.returned));
        gStoryFlags[flag::kCastleTop] = static_cast<std::uint8_t>(c.castleTop);
        gStoryFlags[flag::kReturnAfterCastle] = static_cast<std::uint8_t>(c.returned);
        // The rate is reset for each case, because the third case changes it.
        gExchangeRates[1].rate = 120;
        gExchangeRates[1].falling = 0;
        arrive(93, 28, 12, 1, 1);
        choices = {1};
        touch(3);
        const Played played = run(600, [] { return gCurrentMap == 1 && gScene == 0; });
        ASSERT_TRUE(played.finished);
        EXPECT_EQ(gPendingMapChange.row, c.row);
        EXPECT_EQ(gPendingMapChange.col, c.col);
        EXPECT_EQ(gPendingMapChange.facing, c.facing);
        EXPECT_EQ(gPlayerVisible, c.visible);
        EXPECT_EQ(gStoryFlags[flag::kReturnAfterCastle], c.returnedAfter);
        EXPECT_EQ(gExchangeRates[1].rate, c.rate);
        EXPECT_EQ(gExchangeRates[1].falling, c.rate == 50000 ? 1 : 0);
    }
}

TEST_F(SnowRuleno, MorokoshiSellsHisGoodsInTheRuinedTown) {
    arrive(94, 25, 10, 0, 1);
    const auto reached = walkableFrom(25, 10);
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 20}) EXPECT_TRUE(touchable(reached, slot)) << "slot " << slot;
    // Slot 8 gives 66 + 3 = 69 and slot 10 gives 66.
    for (int slot = 8; slot <= 19; ++slot) EXPECT_EQ(gMapObjects[slot].index, 66 + slot % 5);
    EXPECT_EQ(gMapObjects[21].kind, 0) << "the burnt house is open before the castle";
    touch(20);
    const Played played = toTheEnd(3000);
    ASSERT_TRUE(played.finished);
    ASSERT_EQ(played.shops.size(), 1u);
    EXPECT_EQ(played.shops[0].label, "もろこし屋－ルレノキングダム");
    EXPECT_EQ(played.shops[0].kind, 12);
    EXPECT_EQ(played.shops[0].goods[0], 11);
    EXPECT_EQ(played.shops[0].goods[2], 64);
    // The ruined-town list fills indexes 0 to 10 and leaves index 11 empty.
    EXPECT_EQ(gShopGoods[10], 138);
    EXPECT_EQ(gShopGoods[11], 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SnowRuleno, ClaberTurnsBackAtTheBurntHouseOnceTheCastleIsDone) {
    // With castle-top at 2, slots 21 and 22 become kind 1. Each gives exactly one line and leaves
    // the player on map 94.
    gStoryFlags[flag::kCastleTop] = 2;
    arrive(94, 25, 10, 0, 1);
    EXPECT_EQ(gMapObjects[21].kind, 1);
    EXPECT_EQ(gMapObjects[22].kind, 1);
    for (int slot : {21, 22}) {
        touch(slot);
        // Clearing after the touch is fine, because lines are only noted inside run.
        lines.clear();
        ASSERT_TRUE(toTheEnd(600).finished);
        EXPECT_EQ(gCurrentMap, 94);
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST_F(SnowRuleno, ClaberFetchesTheBayonetOnceAndIsGoneAfterwards) {
    gStoryFlags[flag::kCastleTop] = 2;
    // The test notes how many of item 60 are owned before, and expects exactly one more after the
    // scene.
    const int before = gItemStock[60].owned;
    arrive(95, 30, 42, 1, 1);
    EXPECT_EQ(gMapObjects[3].kind, 3);
    const auto reached = walkableFrom(30, 42);
    const int r = gObjectCells[3][0], c = gObjectCells[3][1];
    // Slot 3 must be reachable from the cell above or below it.
    EXPECT_TRUE(reached[r - 1][c] || reached[r + 1][c]);
    EXPECT_TRUE(touchable(reached, 2));

    touch(3);
    // The run ends once the bayonet flag reaches 2. Map 95 is entered twice on the way.
    const Played played = run(4000, [] { return gStoryFlags[kClaberBayonet] == 2 && gScene == 0 && gFieldEvent == 0; });
    ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{95, 95}));
    EXPECT_EQ(gItemStock[60].owned, before + 1);
    EXPECT_TRUE(said("セラフィッククァイアを手に入れた！"));
    EXPECT_EQ(gMapObjects[3].kind, 0);
    EXPECT_EQ(gMapObjects[3].visible, 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SnowRuleno, GapsInTheCastleFloorsDropThePlayerOntoTheFloorBelow) {
    struct Case {
        int map, row, col, pitRow, pitCol, below;
    };
    // Each case gives the upper map and arrival cell, the pit cell, and the map below.
    const Case cases[] = {{97, 26, 20, 31, 29, 96}, {98, 26, 19, 31, 22, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        arrive(c.map, c.row, c.col, 0, 1);
        const auto reached = walkableFrom(c.row, c.col);
        ASSERT_TRUE(reached[c.pitRow][c.pitCol]);
        // Standing on the floor, or jumping, never drops the player.
        for (int n = 0; n < 30; ++n) runField(resources, device.get());
        EXPECT_EQ(gFieldEvent, 0);
        // Over the gap the player falls and lands on the floor below.
        gPlayerPos[0] = c.pitRow + 0.5f + (c.pitCol + 0.5f) * 0.70710678f;
        gPlayerPos[2] = (c.pitCol + 0.5f) * 0.70710678f;
        const Played played = play(600, [&] { return gCurrentMap == c.below && gScene == 0; });
        ASSERT_TRUE(played.finished);
        EXPECT_EQ(playerRow(), c.pitRow);
        EXPECT_EQ(playerColumn(), c.pitCol);
        // The player must arrive more than 15 units above the floor below, and the drop flag must
        // be cleared again.
        EXPECT_GT(gPlayerPos[1], gMapCells[c.pitRow][c.pitCol].height + 15.0f) << "dropped from above";
        EXPECT_EQ(gStoryFlags[flag::kDropFromAbove], 0);
    }
}

TEST_F(SnowRuleno, CastleStairsClimbAndTheTopFloorHidesThePartyWhileItsScenesAreDue) {
    struct Case {
        int map, row, col, facing, slot, toMap, toRow, toCol, toFacing;
    };
    // Each case gives the start map, cell and facing, and the slot touched. Then comes the target
    // map, cell and facing: for example, map 94 slot 0 climbs to map 96 at (26, 19) facing 0.
    const Case cases[] = {
        {94, 24, 43, 1, 0, 96, 26, 19, 0}, {94, 24, 43, 1, 2, 95, 30, 42, 1}, {94, 25, 10, 0, 4, 93, 18, 25, 1},
        {95, 30, 42, 1, 1, 94, 14, 20, 0}, {96, 26, 19, 0, 2, 94, 24, 43, 1}, {96, 26, 42, 1, 7, 97, 26, 44, 0},
        {97, 26, 44, 0, 6, 96, 26, 42, 1}, {97, 26, 20, 0, 1, 98, 26, 19, 0}, {98, 26, 19, 0, 8, 97, 26, 20, 0},
        {93, 18, 25, 1, 1, 94, 25, 10, 0},
    };
    // With these two flags set, the ruins greeting and the top-floor scenes stay away while the
    // stairs are walked.
    gStoryFlags[kSeaArrival] = 1;
    gStoryFlags[flag::kCastleTop] = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " slot " + std::to_string(c.slot));
        arrive(c.map, c.row, c.col, c.facing, 1);
        ASSERT_TRUE(leaveBy(c.slot).finished);
        EXPECT_EQ(gCurrentMap, c.toMap);
        EXPECT_EQ(playerRow(), c.toRow);
        EXPECT_EQ(playerColumn(), c.toCol);
        EXPECT_EQ(gPlayerFacing, c.toFacing);
    }
    // On the top floor the player arrives hidden while castle-top is 0, and visible once it is 2.
    for (const int castleTop : {0, 2}) {
        gStoryFlags[flag::kCastleTop] = static_cast<std::uint8_t>(castleTop);
        arrive(98, 26, 43, 1, 1);
        touch(3);
        ASSERT_TRUE(run(50, [] { return gCurrentMap == 99 && gScene == 0; }).finished);
        EXPECT_EQ(playerRow(), 27);
        EXPECT_EQ(playerColumn(), 20);
        EXPECT_EQ(gPlayerVisible, castleTop == 2 ? 1 : 0);
    }
}

TEST_F(SnowRuleno, SistersSceneEndsTheEpisodeWithOrWithoutASave) {
    for (const int option : {0, 1}) {
        SCOPED_TRACE(option == 0 ? "save" : "no save");
        // These flags are reset on each pass, because the first pass changes stone flag 6 and the
        // map 40 flashback flag.
        gStoryFlags[flag::kCastleTop] = 0;
        gStoryFlags[flag::kMap40Flashback] = 0;
        gStoneFlags[6] = 1;
        // The song list is cleared so that asked() sees only this pass.
        songs.clear();
        arrive(99, 27, 20, 0, 0);
        EXPECT_STREQ(gRequestedSong, "【テーマ】シェリル.mid");
        EXPECT_EQ(gMapObjects[6].kind, 2);
        choices = {option};
        // The run ends on map 40 with no scene. The single battle uses group 71 and starts at step
        // 97.
        const Played played = run(30000, [] { return gCurrentMap == 40 && gScene == 0; });
        ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
        EXPECT_EQ(gBattleGroup, 71);
        ASSERT_EQ(played.battles.size(), 1u);
        EXPECT_EQ(played.battles[0].step, 97);
        if (option == 0) {
            ASSERT_EQ(played.saves.size(), 1u);
            EXPECT_EQ(played.saves[0].label, "エピソード７　完");
        } else {
            EXPECT_TRUE(played.saves.empty());
        }
        EXPECT_EQ(gStoneFlags[6], 2);
        EXPECT_EQ(gStoryFlags[flag::kMap40Flashback], 1);
        EXPECT_EQ(gStoryFlags[flag::kCastleTop], 0) << "map 40 moves it on";
        EXPECT_TRUE(asked("【イベント】国家平和化機構.mid"));
        EXPECT_TRUE(asked("【バトル】偽りの時の中で.mid"));
        EXPECT_TRUE(asked("【イベント】閑話０.mid"));
        EXPECT_TRUE(said("うおおおおおおおおっ！！"));
        EXPECT_EQ(gDialogueMisses, 0);
    }
}

TEST_F(SnowRuleno, TopFloorIsEmptyWhileTheFifteenthFloorSceneHolds) {
    // While the fifteenth-floor flag is 1, slots 6 to 12 are empty and hidden. Twenty frames start
    // no event.
    gStoryFlags[flag::kTowerFifteenth] = 1;
    arrive(99, 27, 20, 0, 1);
    for (int slot = 6; slot <= 12; ++slot) {
        EXPECT_EQ(gMapObjects[slot].kind, 0) << "slot " << slot;
        EXPECT_EQ(gMapObjects[slot].visible, 0) << "slot " << slot;
    }
    for (int n = 0; n < 20; ++n) runField(resources, device.get());
    EXPECT_EQ(gFieldEvent, 0);
}

TEST_F(SnowRuleno, ClaberRejoinsNoWeakerThanTheParty) {
    struct Case {
        int own, sheryl, falk, expected;
    };
    // Tracing the cases: a rejoin at level 5 with party levels 10 and 8, or 6 and 12, gives 13.
    // Level 20 keeps 20.
    const Case cases[] = {{5, 10, 8, 13}, {5, 6, 12, 13}, {20, 10, 8, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("his level " + std::to_string(c.own));
        // Castle-top at 1 puts his scene on the top floor, and the scene moves the flag to 2.
        gStoryFlags[flag::kCastleTop] = 1;
        gParty[0] = 1;
        gParty[1] = 2;
        gParty[2] = 0;
        gPartyMembers[1].level = c.sheryl;
        gPartyMembers[2].level = c.falk;
        gPartyMembers[4].level = c.own;
        gPartyMembers[4].stones[0] = 2;
        arrive(99, 28, 39, 0, 0);
        EXPECT_EQ(gMapObjects[10].kind, 2);
        const Played played = run(8000, [] { return gCurrentMap == 98 && gScene == 0; });
        ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
        EXPECT_EQ(gParty[2], 4);
        EXPECT_EQ(gPartyMembers[4].level, c.expected);
        // Experience is reset to 10 × (level − 1)², so level 13 gives 1440 and level 20 gives
        // 3610.
        EXPECT_EQ(gPartyMembers[4].experience, 10 * (c.expected - 1) * (c.expected - 1));
        // He takes party slot 2 and his stone is cleared. The player is left visible at (26, 43)
        // on map 98.
        EXPECT_EQ(gPartyMembers[4].stones[0], 0);
        EXPECT_EQ(gStoryFlags[flag::kCastleTop], 2);
        EXPECT_EQ(gPlayerVisible, 1);
        EXPECT_EQ(playerRow(), 26);
        EXPECT_EQ(playerColumn(), 43);
        EXPECT_EQ(gDialogueMisses, 0);
    }
    // Afterwards the floor is empty but for its stairs and plays the ruins' song.
    arrive(99, 27, 20, 0, 1);
    EXPECT_STREQ(gRequestedSong, "【チャプター７】ルレノ廃墟.mid");
    for (int slot = 6; slot <= 12; ++slot) EXPECT_NE(gMapObjects[slot].kind, 2);
}
