// The Slan plain and the town square of Skin on their real maps: シェリル's
// walk, the road's doors and monsters, ラドン's ambush through the end of
// episode 2 to Skin town, and the square's arrival walk, exits, shops, inn
// desk, card players and tournament. Duels are stood in for: each ends with
// the result the test scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/Music.h"
#include "events/EventPrimitives.h"
#include "field/Overlays.h"
#include "field/TouchObject.h"
#include "minigames/CardDuelSetup.h"
#include "minigames/CardDuelState.h"
#include "battle/BattleRecords.h"
#include "story/MapScripts.h"
#include "story/StoryFlags.h"
#include "tests/story1Fixture.h"

using story1test::Played;
using story1test::StoryField;

namespace {

constexpr const char* kSlanSong = "【チャプター２】スラン平原.mid";
constexpr const char* kSkinSong = "【マップ】スキンタウン.mid";
constexpr int kAmbushFlag = 13;
constexpr int kRaidNightFlag = 60;

// Fixture that records every duel the events start and the first line of every message shown, so
// each test can check both the opponents faced and the dialogue heard.
struct SlanPlain : StoryField {
    std::vector<int> opponents;        // opponent codes of the duels, in order
    std::deque<std::uint8_t> results;  // results of the coming duels (won when they run out)
    std::vector<std::string> lines;    // first lines of the messages shown, in order

    void SetUp() override {
        StoryField::SetUp();
        // The hook returns false for any scene but the duel scene. In the duel scene it records
        // gDuelOpponent, sets the next scripted result (kDuelWon once the queue is empty) and
        // calls finishCardDuel. For example, results {won, draw, lost} give three duels with those
        // outcomes, and a fourth duel would be won.
        otherScreen = [this] {
            if (gScene != kDuelScene) return false;
            opponents.push_back(gDuelOpponent);
            // The front is read before it is popped, and the pop is guarded, so an empty queue is
            // never popped.
            gDuelResult = results.empty() ? kDuelWon : results.front();
            if (!results.empty()) results.pop_front();
            finishCardDuel();
            return true;
        };
    }
    // Sets a count of 1 on the first `copies` cards of rarity 0, in table order, and stops early
    // if the table has fewer. It assigns rather than adds, so a second call gives no extra copies
    // of cards already owned.
    static void ownCheapCards(int copies) {
        int given = 0;
        for (int card = 0; card < kCardCount && given < copies; ++card) {
            if (gCardTable[card].rarity != 0) continue;
            gCardStock[card].count = 1;
            ++given;
        }
    }
    // Notes the first line of a message when it changes; the music player
    // takes up each requested song.
    void note(std::string& last) {
        // strcpy assumes gCurrentSong is large enough for whatever song was requested.
        std::strcpy(gCurrentSong, gRequestedSong);
        // Frames with gMessageMode 0 leave `last` untouched. An identical first line shown again
        // after a gap is therefore noted only once, while a message that stays up over many frames
        // is noted once.
        if (gMessageMode != 0) {
            // The first line is the text up to the first newline, or the whole text when it has
            // none.
            const std::string first(gMessageText, std::strcspn(gMessageText, "\n"));
            if (first != last) lines.push_back(first);
            last = first;
        }
    }
    // Plays the event of `slot` to its end or to a map change.
    Played talkTo(int slot, int budget = 20000) {
        // `last` is local to each call, so lines from an earlier talk never suppress this one's
        // first line.
        touch(slot);
        std::string last;
        // The budget goes to play, whose Played.finished tells whether the event ended
        // (gFieldEvent back to 0) before the budget ran out.
        return play(budget, [&] {
            note(last);
            return gFieldEvent == 0;
        });
    }
    // Only first lines are stored, so a line that appears later inside a message can never match;
    // the match is exact, not a prefix.
    bool said(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    // A player's decide on the magical stone's banner: one field frame.
    void dismissStoneBanner() {
        // This runs from play's per-frame condition, so the banner is answered on the first frame
        // it shows. Each call advances the shared clock by 16 and runs one field frame with the
        // decide input.
        if (gStoneBannerShown != 1) return;
        gInputCode = kInputDecide;
        story1test::gClock += 16;
        runField(resources, device.get());
    }
};

}  // namespace

// ---- The first screen ----

TEST_F(SlanPlain, SherylsWalkPlaysOnceAndSendsHerBackToTheCity) {
    // With the main plot at 1, arriving on map 17 arms シェリル's scene: a kind-2 object in slot 16,
    // visible and facing 1.
    gStoryFlags[flag::kMainPlot] = 1;
    arrive(17, 38, 27, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【テーマ】シェリル.mid");
    ASSERT_EQ(gMapObjects[16].kind, 2);
    EXPECT_EQ(gMapObjects[16].visible, 1);
    EXPECT_EQ(gMapObjects[16].facing, 1);
    std::string last;
    // The walk ends when the player is back in scene 0 on map 1 with no event running. The only
    // map change is to 1, the plot moves to 2, and at least 13 distinct first lines are heard.
    const Played played = play(20000, [&] {
        note(last);
        return gScene == 0 && gFieldEvent == 0 && gCurrentMap == 1;
    });
    ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{1}));
    EXPECT_EQ(gStoryFlags[flag::kMainPlot], 2);
    EXPECT_EQ(playerRow(), 35);
    EXPECT_EQ(playerColumn(), 22);
    EXPECT_GE(lines.size(), 13u);
    EXPECT_EQ(gDialogueMisses, 0);

    // Crossing later: the plain's own song and no シェリル standing there.
    gStoryFlags[flag::kMainPlot] = 5;
    // At plot 5, the same map clears slot 16 to kind 0 and hides it.
    arrive(17, 44, 18, 1, 1);
    EXPECT_STREQ(gRequestedSong, kSlanSong);
    EXPECT_EQ(gMapObjects[16].kind, 0);
    EXPECT_EQ(gMapObjects[16].visible, 0);
}

TEST_F(SlanPlain, DoorsLeadAlongTheRoadBothWays) {
    // Each case is a door: touching `slot` after arriving at (row, col) on `map` must move the
    // player to toMap at (toRow, toCol), facing toFacing and visible.
    struct Case {
        int map, row, col, slot;
        int toMap, toRow, toCol, toFacing;
    };
    const Case cases[] = {
        {17, 44, 18, 0, 1, 1, 8, 0},      {17, 16, 10, 1, 122, 37, 39, 1},  {121, 44, 18, 0, 1, 1, 8, 0},
        {122, 37, 39, 0, 17, 16, 10, 0},  {122, 37, 39, 2, 17, 16, 10, 0},  {122, 21, 16, 3, 18, 30, 40, 1},
        {122, 21, 16, 5, 18, 30, 40, 1},  {18, 30, 40, 0, 122, 21, 16, 0},  {19, 39, 36, 0, 18, 17, 27, 1},
        {19, 21, 36, 1, 20, 50, 9, 1},
    };
    // Both flags are set for every case. ThirdScreensFarDoor shows map 18's door to 19 behaving
    // differently while the story is earlier.
    gStoryFlags[flag::kSkinInnStayed] = 1;
    gStoryFlags[flag::kAssemblyHall] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " slot " << c.slot);
        arrive(c.map, c.row, c.col, 1, 1);
        // walkableFrom floods from the arrival cell, and touchable checks that the slot can be
        // touched from a reached cell. A door that exists but is walled off fails here before it
        // is ever touched.
        const auto reached = story1test::walkableFrom(c.row, c.col);
        EXPECT_TRUE(story1test::touchable(reached, c.slot));
        touch(c.slot);
        // A door must finish its transfer within a budget of 10, so a door that plays a scene
        // would fail this check.
        const Played played = play(10, [] { return gFieldEvent == 0; });
        EXPECT_EQ(played.maps, (std::vector<int>{c.toMap}));
        EXPECT_EQ(playerRow(), c.toRow);
        EXPECT_EQ(playerColumn(), c.toCol);
        EXPECT_EQ(gPlayerFacing, c.toFacing);
        EXPECT_EQ(gPlayerVisible, 1);
    }
}

TEST_F(SlanPlain, ThirdScreensFarDoorHidesThePlayerOnlyBeforeTheAmbush) {
    // Before the ambush, map 18's slot 1 puts the player hidden at (30, 36) on map 19 and leaves
    // slot 4 armed as kind 2.
    arrive(18, 30, 40, 1, 1);
    touch(1);
    Played played = play(10, [] { return gFieldEvent == 0; });
    EXPECT_EQ(played.maps, (std::vector<int>{19}));
    EXPECT_EQ(playerRow(), 30);
    EXPECT_EQ(playerColumn(), 36);
    EXPECT_EQ(gPlayerVisible, 0);
    EXPECT_EQ(gMapObjects[4].kind, 2) << "the ambush is armed";

    // After the ambush, the same door puts the player visible at (39, 36), with slots 2 to 9
    // hidden and slot 4 cleared.
    gStoryFlags[kAmbushFlag] = 2;
    gStoryFlags[flag::kSkinInnStayed] = 1;
    gStoryFlags[flag::kAssemblyHall] = 1;
    gFieldMarkers[1].present = 0;  // the stone's presentation takes it away
    arrive(18, 30, 40, 1, 1);
    std::strcpy(gCurrentSong, gRequestedSong);  // the music player takes the plain's song up
    touch(1);
    played = play(10, [] { return gFieldEvent == 0; });
    EXPECT_EQ(played.maps, (std::vector<int>{19}));
    EXPECT_EQ(playerRow(), 39);
    EXPECT_EQ(playerColumn(), 36);
    EXPECT_EQ(gPlayerVisible, 1);
    for (int slot = 2; slot <= 9; ++slot) EXPECT_EQ(gMapObjects[slot].visible, 0) << "slot " << slot;
    EXPECT_EQ(gMapObjects[4].kind, 0);
    EXPECT_EQ(gFieldMarkers[1].present, 0);
    EXPECT_STREQ(gRequestedSong, kSlanSong);
}

TEST_F(SlanPlain, ChestsAndMonstersOfEveryScreenCanBeReached) {
    // Every listed chest must be kind 100 and every listed symbol kind 5, with each cell reachable
    // from the screen's arrival cell. Map 121 lists no symbols.
    struct Screen {
        int map, row, col;
        std::vector<int> chests, symbols;
    };
    const Screen screens[] = {
        {17, 44, 18, {2, 3, 4}, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {121, 44, 18, {2, 3, 4}, {}},
        {122, 37, 39, {6, 23}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {18, 30, 40, {2, 3, 16}, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << "map " << s.map);
        arrive(s.map, s.row, s.col, 1, 1);
        const auto reached = story1test::walkableFrom(s.row, s.col);
        for (int slot : s.chests) {
            EXPECT_EQ(gMapObjects[slot].kind, 100) << "chest " << slot;
            EXPECT_TRUE(reached[gObjectCells[slot][0]][gObjectCells[slot][1]]) << "chest " << slot;
        }
        for (int slot : s.symbols) {
            const MapObject& o = gMapObjects[slot];
            EXPECT_EQ(o.kind, 5) << "symbol " << slot;
            // The figure cycles with the slot: slot 9 gets 17 + 9 % 5 = 21, and slot 15 gets 17 +
            // 0 = 17.
            EXPECT_EQ(o.index, 17 + slot % 5);  // its figure, a beast or a bird: namedFiguresTest
            EXPECT_TRUE(reached[gObjectCells[slot][0]][gObjectCells[slot][1]]) << "symbol " << slot;
            EXPECT_FLOAT_EQ(gMapCells[gObjectCells[slot][0]][gObjectCells[slot][1]].height, 1.0f)
                << "symbols chase on the plain's one level";
        }
    }
}

TEST_F(SlanPlain, BeatenSymbolStaysAwayUntilTheScreenIsEnteredAgain) {
    // Slot 9 is cleared as the field clears it. Rerunning setupMap122(0) keeps it cleared, while a
    // full arrival restores kind 5 and index 21 (17 + 9 % 5).
    arrive(122, 37, 39, 1, 1);
    MapObject& beaten = gMapObjects[9];
    beaten.kind = beaten.visible = 0;  // as the field clears a symbol on contact
    beaten.index = 0;
    setupMap122(0);
    EXPECT_EQ(gMapObjects[9].kind, 0);
    arrive(122, 37, 39, 1, 1);
    EXPECT_EQ(gMapObjects[9].kind, 5);
    EXPECT_EQ(gMapObjects[9].index, 21);
}

TEST_F(SlanPlain, FirstScreenChestsOpenOnceForBothItsForms) {
    // Map 121 is the wasteland form of the first screen and map 17 its green form, and they share
    // chest flags.
    arrive(121, 44, 18, 1, 1);
    EXPECT_EQ(gMapObjects[1].present, 0) << "the wasteland's west edge has no door";
    const int owned = gItemStock[166].owned;
    // Opening slot 2 here adds 5 to item 166. On map 17, slot 2's index is 150 and chest flag 150
    // is set, while flag 151 is still 0, so only that one chest counts as opened.
    openChest(2);
    EXPECT_EQ(gItemStock[166].owned, owned + 5);
    gFieldEvent = 0;
    arrive(17, 44, 18, 1, 1);
    EXPECT_EQ(gMapObjects[2].index, 150);
    EXPECT_EQ(gChestFlags[150], 1) << "opened on the green screen too";
    EXPECT_EQ(gChestFlags[151], 0);
}

// ---- The ambush ----

TEST_F(SlanPlain, AmbushWinsTheFireStoneEndsTheEpisodeAndReachesSkinTown) {
    // Members 1 and 2 fill party slots 0 and 1, and slot 2 is empty. Member 4 at level 8 will be
    // raised to (9 + 12) / 2 = 10, rounded down, with experience 810.
    gParty[0] = 1;
    gParty[1] = 2;
    gParty[2] = 0;
    gPartyMembers[1].level = 9;
    gPartyMembers[2].level = 12;
    gPartyMembers[4].level = 8;
    gStoryFlags[flag::kMainPlot] = 5;
    arrive(18, 30, 40, 1, 1);
    touch(1);
    choices = {0};  // save and go on
    std::string last;
    // These flags sample map 19 on every frame, because the final state alone does not prove that
    // the party's entrance, ラドン's fall, the title still and both interlude pictures were shown.
    bool sawPartyAppear = false, sawInterlude4 = false, sawInterlude5 = false, sawTitleTile = false;
    bool radonDown = false;
    const Played played = play(60000, [&] {
        note(last);
        dismissStoneBanner();
        if (gCurrentMap == 19) {
            if (gStoryFlags[kAmbushFlag] == 1 && gMapObjects[5].kind == 2 && gMapObjects[5].visible) sawPartyAppear = true;
            if (gStoryFlags[kAmbushFlag] == 2 && gMapObjects[2].pose == 4 && gMapObjects[8].visible == 0) radonDown = true;
            if (gStillPicture == 103) sawTitleTile = true;
            if (gEventPicture == 1 && gEventPictureNumber == 4) sawInterlude4 = true;
            if (gEventPicture == 1 && gEventPictureNumber == 5) sawInterlude5 = true;
        }
        return gCurrentMap == 20 && gScene == 0;
    });
    ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // The run fights exactly one battle, group 22, at event step 36, then moves from 19 to 20.
    EXPECT_EQ(played.maps, (std::vector<int>{19, 20}));
    ASSERT_EQ(played.battles.size(), 1u);
    EXPECT_EQ(played.battles[0].step, 36);
    EXPECT_EQ(gBattleGroup, 22);
    ASSERT_EQ(played.saves.size(), 1u);
    EXPECT_EQ(played.saves[0].label, "エピソード２　完");
    EXPECT_EQ(played.saves[0].step, 84);
    EXPECT_TRUE(sawPartyAppear);
    EXPECT_TRUE(radonDown);
    EXPECT_TRUE(sawTitleTile);
    EXPECT_TRUE(sawInterlude4);
    EXPECT_TRUE(sawInterlude5);

    EXPECT_EQ(gStoryFlags[kAmbushFlag], 2);
    EXPECT_EQ(gStoneFlags[1], 1);
    // Member 4 ends in party slot 2 at level 10. The ambush flag reaches 2 and stone flag 1 is
    // set.
    EXPECT_EQ(gParty[2], 4);
    EXPECT_EQ(gPartyMembers[4].level, 10);
    EXPECT_EQ(gPartyMembers[4].experience, 810);
    EXPECT_EQ(gSlowMusicFade, 0);
    EXPECT_EQ(gPlayerVisible, 0) << "Skin town's arrival scene shows the party as figures";
    EXPECT_EQ(playerRow(), 50);
    EXPECT_EQ(playerColumn(), 9);
    EXPECT_EQ(gMapObjects[37].kind, 2) << "the square's arrival scene is armed";
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, AmbushSkippingTheSaveGoesStraightToTheInterlude) {
    // Arriving straight on map 19 with default flags plays the ambush. Choice 1 at the save prompt
    // leaves played.saves empty, and the only map change is to 20.
    arrive(19, 30, 36, 1, 0);
    gParty[0] = 1;
    gParty[1] = 2;
    choices = {1};
    const Played played = play(60000, [&] {
        dismissStoneBanner();
        return gCurrentMap == 20 && gScene == 0;
    });
    ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    EXPECT_TRUE(played.saves.empty());
    EXPECT_EQ(played.maps, (std::vector<int>{20}));
}

TEST_F(SlanPlain, KleiberJoinsAtLeastAtTheAverageLevelOfTheOtherTwo) {
    struct Case {
        // The level is raised to the floor of the other two members' average only when it is below
        // it. For example, 9 and 12 give 10, so level 8 becomes 10 with experience 810. With 1 and
        // 2 the average is 1, so level 1 stays.
        int sheryl, falk, kleiber, level, experience;
    };
    const Case cases[] = {
        {9, 12, 8, 10, 810},  // raised to the average (rounded down)
        {9, 12, 10, 10, -1},  // already there: untouched
        {9, 12, 15, 15, -1},
        {1, 2, 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheryl << " " << c.falk << " " << c.kleiber);
        arrive(19, 30, 36, 1, 0);
        gParty[1] = 2;
        gParty[2] = 0;
        gPartyMembers[1].level = c.sheryl;
        gPartyMembers[2].level = c.falk;
        gPartyMembers[4].level = c.kleiber;
        // The -1 marks experience left alone: only a raise overwrites it.
        gPartyMembers[4].experience = -1;
        // Jumping to event 5 at step 36 and running map 19's events once reaches the join and the
        // start of battle 22 (scene 10) in a single call.
        gFieldEvent = 5;
        gEventStep = 36;
        runMapEvents19();
        EXPECT_EQ(gScene, 10) << "battle 22 starts";
        EXPECT_EQ(gBattleGroup, 22);
        EXPECT_EQ(gParty[2], 4);
        EXPECT_EQ(gPartyMembers[4].level, c.level);
        EXPECT_EQ(gPartyMembers[4].experience, c.experience);
        // The scene is put back to 0 so the next case starts in the field.
        gScene = 0;
    }
}

TEST_F(SlanPlain, LastScreenDressesTheAmbushOnlyBeforeTheInn) {
    // Before any flag is set, map 19 dresses the ambush: the battle song, character 9 in slot 2,
    // slot 3 in pose 8 facing 1, and the party's figures in slots 5 to 7 hidden.
    arrive(19, 30, 36, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【バトル】皇帝に跪け.mid");
    EXPECT_EQ(gMapObjects[2].character, 9);
    EXPECT_EQ(gMapObjects[3].pose, 8);
    EXPECT_EQ(gMapObjects[3].facing, 1);
    for (int slot : {5, 6, 7}) EXPECT_EQ(gMapObjects[slot].visible, 0) << "slot " << slot;
    ASSERT_EQ(gFieldMarkers[1].present, 1);
    // Stone marker 1 sits one unit left of slot 2 in x, on the same z.
    EXPECT_FLOAT_EQ(gFieldMarkers[1].x, gMapObjects[2].x - 1.0f);
    EXPECT_FLOAT_EQ(gFieldMarkers[1].z, gMapObjects[2].z);
}

TEST_F(SlanPlain, StrandedPartyFiguresSendThePartyOnInsteadOfFreezingIt) {
    // After the ambush, before the assembly hall: the party's figures would
    // stand as automatic objects with nothing to play.
    gStoryFlags[kAmbushFlag] = 2;
    gStoryFlags[flag::kSkinInnStayed] = 1;
    arrive(19, 39, 36, 1, 1);
    ASSERT_EQ(gMapObjects[5].kind, 2);
    // Within a budget of 30, the figures pass the party on to map 20 at (50, 9), visible, instead
    // of leaving it waiting.
    const Played played = play(30, [] { return gCurrentMap == 20; });
    ASSERT_TRUE(played.finished);
    EXPECT_EQ(playerRow(), 50);
    EXPECT_EQ(playerColumn(), 9);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(gMapObjects[37].kind, 0) << "no arrival scene after the inn";
}

// ---- The town square of Skin ----

TEST_F(SlanPlain, SquareArrivalWalksThePartyIntoTheInn) {
    // Arriving on the square sets the town song, battle background 2 and region currency 1. Slot
    // 37 is armed as kind 2, and slots 38 to 40 are visible with kind 0.
    arrive(20, 50, 9, 1, 0);
    EXPECT_STREQ(gRequestedSong, kSkinSong);
    EXPECT_EQ(gBattleBackground, 2);
    EXPECT_EQ(gRegionCurrency, 1);
    ASSERT_EQ(gMapObjects[37].kind, 2);
    for (int slot : {38, 39, 40}) {
        EXPECT_EQ(gMapObjects[slot].visible, 1);
        EXPECT_EQ(gMapObjects[slot].kind, 0);
    }
    // z divided by kGridShear gives slot 37's column. `walked` needs it more than 3 columns past
    // its start while still on map 20.
    const float startColumn = gMapObjects[37].z / kGridShear;
    bool walked = false;
    std::string last;
    const Played played = play(20000, [&] {
        note(last);
        if (gCurrentMap == 20 && gMapObjects[37].z / kGridShear > startColumn + 3.0f) walked = true;
        return gCurrentMap == 21 && gScene == 0;
    });
    ASSERT_TRUE(played.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // The scene ends on map 21 at (26, 53) after exactly four distinct first lines.
    EXPECT_EQ(played.maps, (std::vector<int>{21}));
    EXPECT_TRUE(walked);
    EXPECT_EQ(playerRow(), 26);
    EXPECT_EQ(playerColumn(), 53);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, SquareEveryoneAndEveryDoorCanBeReached) {
    gStoryFlags[flag::kSkinInnStayed] = 1;
    // Every slot from 0 to 49 must be present from each of the four arrival cells. Kind 1 and kind
    // 3 objects must be touchable except slots 29 to 32, and the chest in slot 33 must stand on a
    // reached cell.
    const int arrivals[4][2] = {{10, 20}, {27, 51}, {45, 20}, {50, 9}};
    for (const auto& a : arrivals) {
        SCOPED_TRACE(testing::Message() << "from " << a[0] << ", " << a[1]);
        arrive(20, a[0], a[1], 1, 1);
        const auto reached = story1test::walkableFrom(a[0], a[1]);
        for (int slot = 0; slot <= 49; ++slot) {
            const MapObject& o = gMapObjects[slot];
            ASSERT_EQ(o.present, 1) << "slot " << slot;
            const bool idler = slot >= 29 && slot <= 32;  // in the walled garden, out of reach
            if (o.kind == 1 || o.kind == 3) {
                EXPECT_EQ(story1test::touchable(reached, slot), !idler) << "slot " << slot;
            }
        }
        EXPECT_TRUE(reached[gObjectCells[33][0]][gObjectCells[33][1]]) << "the chest";
    }
}

TEST_F(SlanPlain, SquareExitsOpenOnceTheAssemblyHallIsStormed) {
    struct Case {
        // Slots 0, 1, 4 and 9 refuse while the hall flag is 0 and open for values 1 to 3. Slots 2
        // and 3 lead to maps 21 and 22 whatever the flag is.
        int slot, hall;
        int toMap, toRow, toCol, toFacing;  // toMap -1: a refusal, no change
    };
    const Case cases[] = {
        {0, 0, -1, 0, 0, 0},      {1, 0, -1, 0, 0, 0},      {4, 0, -1, 0, 0, 0},     {9, 0, -1, 0, 0, 0},
        {0, 1, 19, 21, 36, 0},    {1, 2, 19, 21, 36, 0},    {4, 1, 30, 19, 6, 0},    {9, 3, 30, 19, 6, 0},
        {2, 0, 21, 34, 44, 1},    {3, 0, 22, 34, 44, 1},
    };
    gStoryFlags[flag::kSkinInnStayed] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " hall " << c.hall);
        gStoryFlags[flag::kAssemblyHall] = static_cast<std::uint8_t>(c.hall);
        arrive(20, 27, 51, 1, 1);
        // Lines are cleared per case so that a refusal is checked as exactly one noted line.
        lines.clear();
        const Played played = talkTo(c.slot, 5000);
        ASSERT_TRUE(played.finished);
        if (c.toMap < 0) {
            EXPECT_TRUE(played.maps.empty());
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_EQ(gCurrentMap, 20);
        } else {
            EXPECT_EQ(played.maps, (std::vector<int>{c.toMap}));
            EXPECT_EQ(playerRow(), c.toRow);
            EXPECT_EQ(playerColumn(), c.toCol);
            EXPECT_EQ(gPlayerFacing, c.toFacing);
        }
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, SquareShopsOpenWithTheirTitlesAndGoods) {
    struct Case {
        int slot;
        const char* title;
        // The shop kind is 0 for the arms and tool shops and 100 for the toy shop. Only the first
        // three goods are compared.
        int kind;
        int goods[3];
    };
    const Case cases[] = {
        {34, "武具屋－セマラナイストア", 0, {5, 22, 35}},
        {36, "玩具屋－セキカセシユウダイ", 100, {31, 55, 61}},
        {35, "道具屋－居眠りバズーカ", 0, {104, 105, 106}},
    };
    gStoryFlags[flag::kSkinInnStayed] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        arrive(20, 27, 51, 1, 1);
        // The player faces 1 before each talk and is expected to face 0 afterwards.
        gPlayerFacing = 1;
        const Played played = talkTo(c.slot);
        ASSERT_TRUE(played.finished);
        ASSERT_EQ(played.shops.size(), 1u);
        EXPECT_EQ(played.shops[0].label, c.title);
        EXPECT_EQ(played.shops[0].kind, c.kind);
        EXPECT_EQ(std::vector<int>(played.shops[0].goods, played.shops[0].goods + 3),
                  std::vector<int>(c.goods, c.goods + 3));
        EXPECT_EQ(gPlayerFacing, 0);
    }
    // gShopGoods still holds the last shop opened, the tool shop: twelve goods, then 0 at index
    // 12.
    EXPECT_EQ(gShopGoods[11], 153) << "the tool shop's twelfth item";
    EXPECT_EQ(gShopGoods[12], 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, SquareInnIsPrepaidUntilTheRaidThenCharges200Coins) {
    gStoryFlags[flag::kSkinInnStayed] = 1;
    // Before the raid night, the desk charges nothing: 150 coins stay 150.
    arrive(20, 45, 20, 1, 1);
    gParty[0] = 1;
    gMoney[1] = 150;
    ASSERT_TRUE(talkTo(49).finished);
    EXPECT_EQ(gMoney[1], 150);
    EXPECT_TRUE(said("ファルク様のお連れの方ですね。"));

    gStoryFlags[kRaidNightFlag] = 1;
    struct Case {
        int money, after;
        bool stays;
    };
    // After the raid, choice 1 asks to stay. 200 coins is refused and left untouched, so a stay
    // needs more than 200: 201 leaves 1 and 5000 leaves 4800.
    const Case cases[] = {{200, 200, false}, {201, 1, true}, {5000, 4800, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        gMoney[1] = c.money;
        // HP starts at 1 so that a stay shows up as HP rising above 1.
        gPartyMembers[1].hp = 1;
        lines.clear();
        choices = {1};
        ASSERT_TRUE(talkTo(49).finished);
        EXPECT_EQ(gMoney[1], c.after);
        EXPECT_EQ(gPartyMembers[1].hp > 1, c.stays);
        // Paid or refused, each talk closes the money window, restores the tint and requests the
        // town song again.
        EXPECT_EQ(gMoneyWindow, 0);
        EXPECT_FLOAT_EQ(gFieldTint[0], 1.0f);
        EXPECT_STREQ(gRequestedSong, kSkinSong);
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, SquareDuellistAndCardBoyDuelOnlyWithFiveCards) {
    gStoryFlags[flag::kSkinInnStayed] = 1;
    // Beside フォーゲル on his corner of the square, where a player talks to
    // him: from the far end of the street he stands outside the picture.
    arrive(20, 13, 28, 0, 1);
    // With no cards, neither slot 41 (choice 1) nor slot 42 (choice 2) starts a duel, and slot 42
    // moves the card boy flag to 2.
    choices = {1};
    ASSERT_TRUE(talkTo(41).finished);
    EXPECT_TRUE(opponents.empty());
    choices = {2};
    ASSERT_TRUE(talkTo(42).finished);
    EXPECT_TRUE(opponents.empty());
    EXPECT_EQ(gStoryFlags[flag::kCardBoy], 2);

    // Five rarity-0 cards are what these talks need before duels start.
    ownCheapCards(5);
    choices = {1};
    ASSERT_TRUE(talkTo(41).finished);
    choices = {0};
    ASSERT_TRUE(talkTo(41).finished);  // "今は遠慮しとく"
    choices = {2};
    lines.clear();
    ASSERT_TRUE(talkTo(42).finished);
    EXPECT_TRUE(said("お姉さんはまだ初心者だからね。"));
    // With all three tournament flags set, the card boy's line changes to ask about three
    // tournament wins.
    gStoryFlags[flag::kTournamentWakoku] = gStoryFlags[flag::kTournamentColerupic] = 1;
    gStoryFlags[flag::kTournamentMarksen2] = 1;
    choices = {2};
    lines.clear();
    ASSERT_TRUE(talkTo(42).finished);
    EXPECT_TRUE(said("三つの大会で優勝したんだって？"));
    // The duels so far, in order: one against code 2 and two against code 6.
    EXPECT_EQ(opponents, (std::vector<int>{2, 6, 6}));

    choices = {1, 0, 0, 0};  // his lesson again
    ASSERT_TRUE(talkTo(42, 30000).finished);
    EXPECT_EQ(gCurrentMap, 20);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, SquareTournamentWonOnceWithTheChosenModelsCard) {
    gStoryFlags[flag::kSkinInnStayed] = 1;
    arrive(20, 27, 51, 1, 1);
    // With no cards, entry is refused before the screen fades, so the tint stays at 1.
    choices = {1};
    ASSERT_TRUE(talkTo(44).finished);  // no cards: refused before the fade
    EXPECT_TRUE(said("カードを五枚以上持ち"));
    EXPECT_TRUE(opponents.empty());
    EXPECT_FLOAT_EQ(gFieldTint[0], 1.0f);

    ownCheapCards(5);
    // The draw against 21 still leads on to 22, and the loss there ends the run without setting
    // the Skin tournament flag.
    results = {kDuelWon, kDuelDraw, kDuelLost};
    choices = {1};
    lines.clear();
    ASSERT_TRUE(talkTo(44, 30000).finished);
    EXPECT_EQ(opponents, (std::vector<int>{20, 21, 22}));
    EXPECT_TRUE(said("残念でしたね。"));
    EXPECT_EQ(gStoryFlags[flag::kTournamentSkin], 0);
    EXPECT_STREQ(gRequestedSong, kSkinSong);

    gParty[0] = 1;
    gParty[1] = 2;
    gParty[2] = 4;
    opponents.clear();
    lines.clear();
    choices = {1, 2};  // enter; the third member, クレイバー, as the model
    ASSERT_TRUE(talkTo(44, 30000).finished);
    // The queue is empty here, so all seven duels (opponents 20 to 26) are won. The prize model is
    // 4, the member in party slot 2, whose card is 83.
    EXPECT_EQ(opponents, (std::vector<int>{20, 21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(gStoryFlags[flag::kTournamentSkin], 1);
    EXPECT_EQ(gStoryFlags[flag::kPrizeCardModel], 4);
    EXPECT_EQ(gCardStock[83].count, 1);
    EXPECT_EQ(gCardStock[83].known, 1);
    EXPECT_TRUE(said("クレイバーのカードを手に入れた！"));
    EXPECT_FLOAT_EQ(gFieldTint[0], 1.0f);
    EXPECT_STREQ(gRequestedSong, kSkinSong);

    opponents.clear();
    lines.clear();
    // Once won, the desk says one line and starts no duel.
    ASSERT_TRUE(talkTo(44).finished);
    EXPECT_TRUE(opponents.empty());
    EXPECT_EQ(lines.size(), 1u) << "the desk only says it is won";

    choices = {2};  // the rules
    lines.clear();
    // The flag is cleared so the desk offers its menu again. Choice 2 shows the rules and starts
    // no duel.
    gStoryFlags[flag::kTournamentSkin] = 0;
    ASSERT_TRUE(talkTo(44).finished);
    EXPECT_TRUE(said("大会はカードバトルの勝ち抜き戦です。"));
    EXPECT_TRUE(said("優勝された方には、パーティーのどなたかを"));
    EXPECT_TRUE(opponents.empty());
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlanPlain, SquareTournamentWonAloneGivesSherylsCard) {
    gStoryFlags[flag::kSkinInnStayed] = 1;
    arrive(20, 27, 51, 1, 1);
    ownCheapCards(5);
    gParty[0] = 1;
    // Alone in the party, only member 1 can be chosen, so one choice enters and the prize is card
    // 80.
    gParty[1] = gParty[2] = 0;
    choices = {1};
    ASSERT_TRUE(talkTo(44, 30000).finished);
    EXPECT_EQ(gStoryFlags[flag::kPrizeCardModel], 1);
    EXPECT_EQ(gCardStock[80].count, 1);
    EXPECT_TRUE(said("シェリル＝コンスタンティウスのカードを手に入れた！"));
}
