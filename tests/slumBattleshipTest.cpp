// Episode 1 in the slum and the thieves' den, episode 4 aboard the
// battleship, and the ship's cabin, played on their real maps. The camp menu,
// the bank and the boat ride are stood in for: the menu equips a stone when
// the test says so, the bank leaves at once, the ride lands on its map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Music.h"
#include "events/EventMusic.h"
#include "minigames/BoatRaceState.h"
#include "story/StoryFlags.h"
#include "tests/story1Fixture.h"

using story1test::Played;
using story1test::StoryField;
using story1test::touchable;
using story1test::walkableFrom;

namespace {

// Plays story scenes on real maps through the StoryField fixture, then checks the flags, party,
// music, objects and map changes they leave. SetUp installs an otherScreen hook that answers the
// camp menu (scene kCampMenu), the bank (kBank) and the race scene. Each time it notes what it saw
// and drops back to scene 0, so the field loop can carry on. playNoting wraps play with a
// per-frame step that takes up the requested song, clears the stone banner, checks figures stand
// on open floor and notes each new message's first line for said(). Most tests set flags, call
// arrive(), touch() a slot, and play until a predicate holds or the frame budget runs out.
constexpr int kCampMenu = 200;
constexpr int kBank = 301;

// The counters and vectors below are filled by the hook and by playNoting. gtest builds a new
// fixture for each test, so they start empty every time.
struct SlumBattleship : StoryField {
    // Counts the camp-menu scenes the hook has answered. It is compared with equipOnVisit, so the
    // stone goes on during one visit only.
    int menuVisits = 0;
    int equipOnVisit = 1;         // the camp-menu visit on which シェリル puts on a stone
    std::vector<int> bankHalts;   // the コイン halt as the bank opened
    // Holds the gRaceCourse value seen as each race scene opened.
    // LastDeckEndsEpisodeFourOnTheHovercraft plays until this is non-empty.
    std::vector<int> races;       // courses started
    // First lines of messages, filled by playNoting. A line is skipped when it equals the last one
    // noted.
    std::vector<std::string> lines;

    void SetUp() override {
        // The base SetUp runs first, then otherScreen is replaced with this fixture's hook.
        StoryField::SetUp();
        // The hook returns true when it handled the current scene. For any other scene it returns
        // false and does nothing.
        otherScreen = [this] {
            if (gScene == kCampMenu) {
                ++menuVisits;
                // The equality test keeps the stone from being written again on later visits. With
                // equipOnVisit at 2, the first visit leaves the slots empty and the story has to
                // open the menu again.
                if (menuVisits == equipOnVisit) gPartyMembers[1].stones[1] = 1;  // the second stone slot only
                // Setting the scene to 0 closes the screen on the same call, so the field resumes
                // at once.
                gScene = 0;
                return true;
            }
            if (gScene == kBank) {
                // Records the halt as the bank opened. The bank test expects exactly {1}, meaning
                // one visit during which rate 1 was halted.
                bankHalts.push_back(gExchangeRates[1].halted);
                // Clearing the halt here lets the bank test prove that the story's script sets it
                // back to 1 when the bank closes.
                gExchangeRates[1].halted = 0;  // the halt must come back once the bank closes
                gScene = 0;
                return true;
            }
            // kRaceScene and gRaceCourse come from BoatRaceState.h. The course is noted and the
            // race is skipped.
            if (gScene == kRaceScene) {
                races.push_back(gRaceCourse);
                gScene = 0;
                return true;
            }
            return false;
        };
    }
    // The driver presses decide on messages and pictures only; the stone
    // banner waits for one too, and this presses it as the player would.
    static void dismissStoneBanner() {
        // Does nothing unless the banner flag is exactly 1.
        if (gStoneBannerShown != 1) return;
        for (FieldMarker& m : gFieldMarkers) {
            // The banner marker is found by its frame, 340. The loop moves it to 341, clears the
            // banner flag and asks for a slow fade and a music stop, all on the same frame.
            if (m.present && m.frame == 340) {
                gSlowMusicFade = 1;
                requestMusicStop();
                gStoneBannerShown = 0;
                m.frame = 341;
            }
        }
    }
    // Scripted moves keep the story's figures on open floor: never inside a
    // wall, a pile of crates or the void.
    int strayFigures = 0;
    // Runs on every frame of playNoting. The counter keeps rising for as long as a figure stays
    // off the floor, but only the first stray raises a failure, so one stuck figure gives one
    // message.
    void checkFiguresOnOpenFloor() {
        for (int slot = 0; slot < kMapObjectCount; ++slot) {
            const MapObject& o = gMapObjects[slot];
            // Only present, visible objects are checked, and kinds 5 and 100 are skipped. Kind 5
            // is the kind the symbol slots carry in the tests below.
            if (!o.present || !o.visible || o.kind == 5 || o.kind == 100) continue;
            const float at[3] = {o.x, o.y, o.z};
            int cell[3];
            // The object's world position is converted to a cell. Only cell[0] and cell[2] index
            // the map, so the vertical coordinate plays no part.
            worldToCell(at, cell);
            const MapCell& under = mapCell(cell[0], cell[2]);
            // A cell counts as off the floor when its height is zero or less, or when it is
            // blocked.
            if (under.height <= 0.0f || under.blocked) {
                // The post-increment compares the old count, so the message appears only while
                // strayFigures is still 0.
                if (strayFigures++ == 0)
                    ADD_FAILURE() << "map " << gCurrentMap << " slot " << slot << " stands on (" << cell[0] << ", "
                                  << cell[2] << ") at event " << gFieldEvent << " step " << gEventStep;
            }
        }
    }
    // Plays until `done`, noting each message's first line.
    template <typename Done>
    Played playNoting(int budget, Done done) {
        // last lives outside the per-frame lambda and is captured by reference, so it survives
        // from frame to frame within one playNoting call.
        std::string last;
        return play(budget, [&] {
            // Copying the requested song into gCurrentSong every frame lets tests check
            // gCurrentSong as the song now playing.
            std::strcpy(gCurrentSong, gRequestedSong);
            dismissStoneBanner();
            checkFiguresOnOpenFloor();
            if (gMessageMode != 0) {
                // strcspn returns the length up to the first newline, or the whole length if there
                // is none, so a one-line message is kept whole.
                const std::string first(gMessageText, std::strcspn(gMessageText, "\n"));
                // A message held for many frames is noted once. Because last only changes while a
                // message shows, the same line reopened right after it closes is not noted again.
                if (first != last) lines.push_back(first);
                last = first;
            }
            return done();
        });
    }
    // Matches any part of a noted line, not the whole line.
    bool said(const char* part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Everyone the player must reach from the arrival cell.
    static void expectTouchable(int row, int col, std::initializer_list<int> slots) {
        // The walkable area is computed once; each slot is then checked against it, and a failure
        // names the map and slot.
        const auto reached = walkableFrom(row, col);
        for (int slot : slots) EXPECT_TRUE(touchable(reached, slot)) << "map " << gCurrentMap << " slot " << slot;
    }
};

}  // namespace

// ---- The slum and the den ----

TEST_F(SlumBattleship, DenVoiceSendsTheFirstBandOnceAndThenFallsSilent) {
    arrive(9, 10, 10, 0, 1);
    EXPECT_STREQ(gLocationName, "シーフズデンジャラス");
    EXPECT_EQ(gMapObjects[2].kind, 2);
    // Expected symbol groups for slots 7 to 15. They follow 9 + slot % 4: slot 7 gives 9 + 3 = 12
    // and slot 8 gives 9.
    const int groups[9] = {12, 9, 10, 11, 12, 9, 10, 11, 12};
    for (int slot = 7; slot <= 15; ++slot) {
        EXPECT_EQ(gMapObjects[slot].kind, 5) << slot;
        EXPECT_EQ(gMapObjects[slot].index, groups[slot - 7]) << slot;  // its figure: namedFiguresTest
    }
    EXPECT_EQ(gMapObjects[16].character, 1000);
    EXPECT_EQ(gMapObjects[16].pose, 500);

    // Plays until no field event runs, within 6000 frames.
    const Played run = playNoting(6000, [] { return gFieldEvent == 0; });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    ASSERT_EQ(run.battles.size(), 1u);
    // The single battle must start at step 4 of the event.
    EXPECT_EQ(run.battles[0].step, 4);
    // The scene leaves flag 8 at 1. Later tests set flag 8 to 1 themselves to start from this
    // state.
    EXPECT_EQ(gStoryFlags[8], 1);
    EXPECT_EQ(gMapObjects[2].kind, 0);
    EXPECT_TRUE(said("シーフズデンジャラス"));

    // Arrives again at the cell reached from map 10's exit, as
    // SlumAndDenAreWalkableFromTheirArrivals shows.
    arrive(9, 19, 39, 1, 1);
    EXPECT_EQ(gMapObjects[2].kind, 0) << "the voice is heard once";
    expectTouchable(19, 39, {0, 1, 3, 4, 5, 6, 16});
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, BeatenSymbolsStayAwayUntilTheMapIsEnteredAgain) {
    // Starts from the state the den scene leaves behind.
    gStoryFlags[8] = 1;
    arrive(9, 10, 10, 0, 1);
    // Rebuilds slot 7 with only its presence and position kept, and every other field zeroed, kind
    // included.
    gMapObjects[7] = MapObject{gMapObjects[7].present, 0, 0, 0, 0, 0, gMapObjects[7].x, gMapObjects[7].y,
                               gMapObjects[7].z, 0.0f, 0.0f, 0, 0.0f};  // beaten on contact
    // Runs 30 frames with a predicate that never ends the run. Slot 7 must stay empty while the
    // player remains on the map.
    play(30, [] { return false; });
    EXPECT_EQ(gMapObjects[7].kind, 0);
    // Entering the map again places the symbol anew, with the same group 12 as in the first test's
    // table.
    arrive(9, 10, 10, 0, 1);
    EXPECT_EQ(gMapObjects[7].kind, 5);
    EXPECT_EQ(gMapObjects[7].index, 12);
}

TEST_F(SlumBattleship, TreasureRoomScenePlaysToTheEndOfEpisodeOne) {
    // The party has member 1 in slot 0 and member 4 in slot 1. Member 1's two stone slots are then
    // emptied, so the scene finds no stone worn.
    gParty[0] = 1;
    gParty[1] = 4;
    gPartyMembers[1].stones[0] = gPartyMembers[1].stones[1] = 0;
    equipOnVisit = 2;  // the first visit closes the menu without a stone
    arrive(10, 10, 10, 0, 1);
    EXPECT_EQ(gMapObjects[1].kind, 4);
    EXPECT_EQ(gMapObjects[4].visible, 0) << "no merchant before the scene";
    expectTouchable(10, 10, {0, 1, 2, 16});

    // Touching slot 1 starts the treasure-room scene. The choice list answers the save prompt.
    touch(1);
    choices = {0};  // save
    // These flags are latched inside the predicate because each state lasts only some frames. A
    // check made after the run would miss them.
    bool sawMarker = false, sawAlaforce = false, emptySlotInLesson = false;
    const Played run = playNoting(40000, [&] {
        if (gFieldEvent == 4 && gFieldMarkers[0].present) sawMarker = true;
        // The den flag passes through 2 while the scene runs, before it ends at 3.
        if (gStoryFlags[flag::kThievesDen] == 2 && gMapObjects[6].visible) sawAlaforce = true;
        if (gFieldEvent == 4 && gEventStep == 122 && gParty[1] == 0) emptySlotInLesson = true;
        // The run ends once the den flag reaches 3 and no event or scene is active.
        return gStoryFlags[flag::kThievesDen] == 3 && gFieldEvent == 0 && gScene == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled at event " << gFieldEvent << " step " << gEventStep;
    // Map 10 is entered twice during the scene, once for each entry in the list.
    EXPECT_EQ(run.maps, (std::vector<int>{10, 10}));
    ASSERT_EQ(run.battles.size(), 2u);
    EXPECT_EQ(run.battles[0].step, 43);
    EXPECT_EQ(run.battles[1].step, 121);
    EXPECT_TRUE(emptySlotInLesson) << "battle 15 is fought without クレイバー";
    // Two visits prove the prompt repeats. The first visit returns without a stone because
    // equipOnVisit is 2.
    EXPECT_EQ(menuVisits, 2) << "the menu opens again until a stone is worn";
    EXPECT_TRUE(said("メニュー画面で魔硝石を装備させてください。"));
    ASSERT_EQ(run.saves.size(), 1u);
    EXPECT_EQ(run.saves[0].label, "エピソード１　完");
    // The chapter-end save is taken at step 144. The next test resumes at step 145.
    EXPECT_EQ(run.saves[0].step, 144);
    EXPECT_TRUE(sawMarker);
    EXPECT_TRUE(sawAlaforce);
    EXPECT_EQ(gStoneFlags[0], 1);
    EXPECT_EQ(gParty[1], 4);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(gEventPicture, 0);
    // The player ends at row 30, column 35, the cell the resume test arrives at.
    EXPECT_EQ(playerRow(), 30);
    EXPECT_EQ(playerColumn(), 35);
    EXPECT_STREQ(gCurrentSong, "【チャプター１】スラム街.mid");
    EXPECT_EQ(gDialogueMisses, 0);

    // Afterwards: the merchant's point-card shop and the beaten thief master.
    EXPECT_EQ(gMapObjects[3].visible, 0);
    EXPECT_EQ(gMapObjects[5].kind, 3);
    EXPECT_EQ(gMapObjects[5].pose, 4);
    // These three slots must be reachable from where the scene left the player.
    expectTouchable(30, 35, {0, 4, 5});
    touch(4);
    const Played shop = playEvent(2000);
    ASSERT_EQ(shop.shops.size(), 1u);
    EXPECT_EQ(shop.shops[0].label, "もろこし屋－シーフズデンジャラス");
    EXPECT_EQ(shop.shops[0].kind, 6);
    EXPECT_EQ(shop.shops[0].goods[0], 130);
    // The merchant's list fills indexes 0 to 11 and leaves index 12 empty.
    EXPECT_EQ(gShopGoods[11], 48);
    EXPECT_EQ(gShopGoods[12], 0);
    touch(5);
    EXPECT_TRUE(playEvent(2000).finished);
}

TEST_F(SlumBattleship, SaveTakenAtTheChapterEndResumesWithTheInterlude) {
    gStoryFlags[flag::kThievesDen] = 2;
    arrive(10, 30, 35, 0, 0);
    gFieldEvent = 4;
    // Setting the event and step directly skips everything before the save, so the run must meet
    // no battle and no save.
    gEventStep = 145;  // as a load of the chapter-end save resumes it
    const Played run = playNoting(12000, [] { return gStoryFlags[flag::kThievesDen] == 3 && gFieldEvent == 0; });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_TRUE(run.battles.empty());
    EXPECT_TRUE(run.saves.empty());
    EXPECT_EQ(run.maps, (std::vector<int>{10}));
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, ReniumWaitsInTheSilentSlumAndPaysInCoin) {
    gStoryFlags[flag::kThievesDen] = 3;
    // The currency starts at 0 so that its change during event 17 can be seen.
    gRegionCurrency = 0;
    // The slum song is set as playing. The empty request on arrival then shows the music is asked
    // to go quiet.
    std::strcpy(gCurrentSong, "【チャプター１】スラム街.mid");
    arrive(8, 14, 33, 1, 1);
    EXPECT_STREQ(gRequestedSong, "") << "the slum is silent while レニウム waits";
    EXPECT_EQ(gMapObjects[16].kind, 2);
    EXPECT_EQ(gMapObjects[10].kind, 1);
    EXPECT_EQ(gMapObjects[10].character, 3);
    // Slots 10 and 16 are the only symbol and scene slots left filled.
    for (int slot : {6, 7, 8, 9, 11, 12, 13, 14, 15}) EXPECT_EQ(gMapObjects[slot].kind, 0) << slot;

    bool coinAtBattle = false, fogAfter = false;
    const Played run = playNoting(12000, [&] {
        // The currency must read 1 on the frame at step 35, just after the battle at step 34
        // begins, and 0 on the frame at step 36.
        if (gFieldEvent == 17 && gEventStep == 35 && gRegionCurrency == 1) coinAtBattle = true;
        if (gFieldEvent == 17 && gEventStep == 36 && gRegionCurrency == 0) fogAfter = true;
        // Flag 11 records the meeting. The exit test below reads it as reniumMet.
        return gStoryFlags[11] == 1 && gScene == 0 && gFieldEvent == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    ASSERT_EQ(run.battles.size(), 1u);
    EXPECT_EQ(run.battles[0].step, 34);
    EXPECT_TRUE(coinAtBattle);
    EXPECT_TRUE(fogAfter);
    EXPECT_EQ(run.maps, (std::vector<int>{8}));
    // The player ends back on the arrival cell.
    EXPECT_EQ(playerRow(), 14);
    EXPECT_EQ(playerColumn(), 33);
    EXPECT_STREQ(gCurrentSong, "【チャプター１】スラム街.mid");
    for (int slot = 6; slot <= 16; ++slot) EXPECT_EQ(gMapObjects[slot].visible, 0) << slot;
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, SlumExitsLeadToTheSeaDistrictByTheFarewellFlag) {
    // Each case gives three flags, then the expected landing row, column and visibility on map 2,
    // and the farewell flag afterwards.
    struct Case {
        int den, reniumMet, farewell;
        int row, col, visible, farewellAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 45, 9, 1, 0},  // before the den
        {3, 1, 0, 31, 10, 0, 1}, // the first time after レニウム: the farewell scene is due
        {3, 1, 1, 31, 10, 0, 1}, // still due
        {3, 1, 2, 45, 9, 1, 2},  // seen
    };
    for (const Case& c : cases) {
        gStoryFlags[flag::kThievesDen] = static_cast<std::uint8_t>(c.den);
        gStoryFlags[11] = static_cast<std::uint8_t>(c.reniumMet);
        gStoryFlags[flag::kSlumFarewell] = static_cast<std::uint8_t>(c.farewell);
        arrive(8, 10, 10, 0, 1);
        touch(1);
        // A budget of 10 frames is enough for the exit to reach map 2 with no scene left open.
        const Played run = play(10, [] { return gScene == 0 && gCurrentMap == 2; });
        ASSERT_TRUE(run.finished) << c.farewell;
        EXPECT_EQ(playerRow(), c.row) << c.farewell;
        EXPECT_EQ(playerColumn(), c.col) << c.farewell;
        EXPECT_EQ(gPlayerVisible, c.visible) << c.farewell;
        EXPECT_EQ(gStoryFlags[flag::kSlumFarewell], c.farewellAfter) << c.farewell;
    }
}

TEST_F(SlumBattleship, SlumAndDenAreWalkableFromTheirArrivals) {
    arrive(8, 10, 10, 0, 1);
    // Same pattern as the den's table: slot 6 gives 9 + 2 = 11 and slot 9 gives 9 + 1 = 10.
    for (int slot = 6; slot <= 15; ++slot) EXPECT_EQ(gMapObjects[slot].index, 9 + slot % 4) << slot;
    expectTouchable(10, 10, {0, 1, 2, 3, 4, 5, 17});
    // Slot 3 on map 8 leads down to map 9 at (10, 10).
    touch(3);
    const Played down = play(10, [] { return gScene == 0 && gCurrentMap == 9; });
    ASSERT_TRUE(down.finished);
    EXPECT_EQ(playerRow(), 10);
    EXPECT_EQ(playerColumn(), 10);
    // With flag 8 set, leaving map 10 by slot 0 lands at (19, 39), where the den test's second
    // arrival stands.
    gStoryFlags[8] = 1;
    arrive(10, 10, 10, 0, 1);
    touch(0);
    ASSERT_TRUE(play(10, [] { return gScene == 0 && gCurrentMap == 9; }).finished);
    EXPECT_EQ(playerRow(), 19);
    EXPECT_EQ(playerColumn(), 39);
}

// ---- The battleship ----

TEST_F(SlumBattleship, SherylWakesAboardAndThePlayerWalksOn) {
    // The field starts fully dark with the tint active. The scene must bring tint[0] back to 1.
    gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = 0.0f;
    gFieldTintActive = 1;
    arrive(44, 33, 39, 0, 0);
    EXPECT_STREQ(gRequestedSong, "【チャプター４】戦艦フィルノア１.mid");
    EXPECT_EQ(gMapObjects[16].kind, 2);
    EXPECT_EQ(gMapObjects[16].pose, 4);
    // The run ends once the arrival flag is 1 and no event runs.
    const Played run = playNoting(15000, [] { return gFieldEvent == 0 && gStoryFlags[flag::kBattleshipArrived] == 1; });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_TRUE(run.battles.empty());
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(gFieldTint[0], 1.0f);
    EXPECT_EQ(gStillPicture, 0);
    for (int slot : {16, 17, 18}) EXPECT_EQ(gMapObjects[slot].visible, 0) << slot;
    // Every crew member and counter slot must be reachable from the arrival cell. That is all
    // slots 0 to 15, plus 19 and 20.
    expectTouchable(33, 39, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 20});
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, CountersSellTheirGoodsAndTheBankTradesOnlyIntoCoin) {
    // The arrival flag is set first, so the wake-up scene does not start on entering.
    gStoryFlags[flag::kBattleshipArrived] = 1;
    arrive(44, 19, 19, 1, 1);  // before the counters, where a player buys
    struct Case {
        int slot;
        const char* title;
        int first, count;
    };
    const Case shops[] = {
        {15, "マルクセングセントラルバンク－フィルノア支店－兵器開発部", 5, 8},
        {19, "マルクセングセントラルバンク－フィルノア支店－商品開発部", 108, 10},
    };
    for (const Case& c : shops) {
        // Facing is reset to 0 before each counter. The event must turn the player to 1.
        gPlayerFacing = 0;
        touch(c.slot);
        const Played p = playEvent(2000);
        ASSERT_EQ(p.shops.size(), 1u) << c.slot;
        EXPECT_EQ(p.shops[0].label, c.title);
        EXPECT_EQ(p.shops[0].kind, 0);
        EXPECT_EQ(p.shops[0].goods[0], c.first);
        // For the first counter, count 8 means index 7 is filled and index 8 is empty.
        EXPECT_NE(gShopGoods[c.count - 1], 0);
        EXPECT_EQ(gShopGoods[c.count], 0);
        EXPECT_EQ(gPlayerFacing, 1) << "the player faces the counter";
    }
    // Rates 0 and 2 start halted, and rate 1 as the fixture set it. After the bank, rates 0 and 2
    // must be cleared and rate 1 halted again.
    gExchangeRates[0].halted = 1;
    gExchangeRates[2].halted = 1;
    touch(20);
    const Played bank = playEvent(2000);
    ASSERT_TRUE(bank.finished);
    EXPECT_EQ(bankHalts, (std::vector<int>{1}));
    EXPECT_STREQ(gShopTitle, "マルクセングセントラルバンク－フィルノア支店");
    EXPECT_EQ(gExchangeRates[0].halted, 0) << "フォッグ may still go into コイン";
    EXPECT_EQ(gExchangeRates[1].halted, 1) << "the halt is set again when the bank closes";
    EXPECT_EQ(gExchangeRates[2].halted, 0);

    // The sailors without a word of their own end at once.
    for (int slot : {10, 11, 12}) {
        touch(slot);
        // These three events must finish within 3 frames.
        EXPECT_TRUE(playEvent(3).finished) << slot;
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, DeckDoorsFollowTheShipsMood) {
    struct Case {
        int hostile, slot;
        int map;  // -1: a remark and the event ends on the deck
    };
    const Case cases[] = {
        {0, 0, -1}, {0, 3, 44}, {0, 6, 45},
        {1, 1, 46}, {1, 4, -1}, {1, 8, -1},
    };
    for (const Case& c : cases) {
        // The flag is reset for each case, before arriving on deck 43.
        gStoryFlags[22] = static_cast<std::uint8_t>(c.hostile);
        arrive(43, 17, 40, 0, 1);
        touch(c.slot);
        const Played p = play(2000, [] { return gFieldEvent == 0 && gScene == 0; });
        ASSERT_TRUE(p.finished) << c.slot;
        // A case map of -1 means the player must still be on map 43.
        EXPECT_EQ(gCurrentMap, c.map < 0 ? 43 : c.map) << c.hostile << " " << c.slot;
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, DeckHasSailorsBeforeTheConferenceAndMarinesAfter) {
    arrive(43, 16, 33, 0, 1);
    EXPECT_STREQ(gRequestedSong, "【チャプター４】戦艦フィルノア１.mid");
    EXPECT_EQ(gMapObjects[9].kind, 3);
    for (int slot = 11; slot <= 18; ++slot) EXPECT_EQ(gMapObjects[slot].kind, 0) << slot;
    expectTouchable(16, 33, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int slot : {9, 10}) {
        touch(slot);
        EXPECT_TRUE(playEvent(2000).finished);
    }

    // With flag 22 set, the deck switches song, hides slot 9 and fills slots 11 to 18 with
    // symbols.
    gStoryFlags[22] = 1;
    arrive(43, 24, 44, 0, 1);
    EXPECT_STREQ(gRequestedSong, "【チャプター４】戦艦フィルノア２.mid");
    EXPECT_EQ(gMapObjects[9].visible, 0);
    for (int slot = 11; slot <= 18; ++slot) {
        EXPECT_EQ(gMapObjects[slot].kind, 5) << slot;
        // Groups follow 31 + slot % 3: slot 11 gives 33, slot 12 gives 31 and slot 13 gives 32.
        EXPECT_EQ(gMapObjects[slot].index, 31 + slot % 3) << slot;  // its figure: namedFiguresTest
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, ConferenceEndsInBattleAndTheFlightToTheDeck) {
    // The arrival flag is set so the wake-up scene cannot start.
    gStoryFlags[flag::kBattleshipArrived] = 1;
    arrive(45, 18, 38, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【イベント】国家平和化機構.mid");
    EXPECT_EQ(gMapObjects[5].visible, 1);
    bool songChanged = false;
    const Played run = playNoting(15000, [&] {
        // The song change is only accepted if seen at step 48 of event 2.
        if (gFieldEvent == 2 && gEventStep == 48 && std::strcmp(gRequestedSong, "【チャプター４】戦艦フィルノア２.mid") == 0)
            songChanged = true;
        // The run ends on map 43 with no scene. The scene also sets flag 22 and leaves the player
        // at (16, 33).
        return gCurrentMap == 43 && gScene == 0;
    });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    ASSERT_EQ(run.battles.size(), 1u);
    EXPECT_EQ(run.battles[0].step, 60);
    EXPECT_TRUE(songChanged);
    EXPECT_EQ(gStoryFlags[22], 1);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(playerRow(), 16);
    EXPECT_EQ(playerColumn(), 33);
    EXPECT_EQ(gFieldTint[0], 1.0f);
    EXPECT_EQ(gDialogueMisses, 0);

    arrive(45, 18, 38, 1, 0);
    // Re-entering the conference map finds slots 5 to 8 hidden.
    for (int slot = 5; slot <= 8; ++slot) EXPECT_EQ(gMapObjects[slot].visible, 0) << "marines gone";
}

TEST_F(SlumBattleship, LeverTurnsTheGateSwitchOnlyOnYes) {
    gStoryFlags[22] = 1;
    arrive(46, 43, 26, 0, 1);  // on the blue gate, beside its lever
    EXPECT_EQ(gMapObjects[4].pose, 7);
    struct Case {
        int option, flagAfter, leverRow;
    };
    // Tracing the cases: option 1 leaves the flag at 0 and the lever row at 7. The first option 0
    // sets the flag to 1 and row 9, and the second sets it back to 0 and row 7.
    const Case cases[] = {{1, 0, 7}, {0, 1, 9}, {0, 0, 7}};
    for (const Case& c : cases) {
        choices = {c.option};
        touch(4);
        ASSERT_TRUE(playEvent(2000).finished);
        EXPECT_EQ(gStoryFlags[flag::kGateSwitch0], c.flagAfter);
        // One more frame runs so the lever's pose follows the flag.
        play(1, [] { return false; });
        EXPECT_EQ(gMapObjects[5].pose, c.leverRow);
    }
    // Map 47's and 48's levers keep their row whatever the switch; map 48's
    // three levers turn their own colours.
    gStoryFlags[flag::kGateSwitch0] = 1;
    arrive(47, 35, 32, 0, 1);
    for (int slot : {4, 5, 6}) EXPECT_EQ(gMapObjects[slot].pose, 7);
    arrive(48, 35, 38, 0, 1);
    // Slots 4 to 6 have characters 41 to 43. Switch 0 starts at 1 and ends at 0 while switches 1
    // and 2 end at 1, so each yes flips one switch.
    for (int slot = 4; slot <= 6; ++slot) {
        EXPECT_EQ(gMapObjects[slot].character, 37 + slot) << slot;
        choices = {0};
        touch(slot);
        ASSERT_TRUE(playEvent(2000).finished);
    }
    EXPECT_EQ(gStoryFlags[flag::kGateSwitch0], 0);
    EXPECT_EQ(gStoryFlags[flag::kGateSwitch1], 1);
    EXPECT_EQ(gStoryFlags[flag::kGateSwitch2], 1);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, BlueGateLiftsThePlayerOntoTheGalleryAndCarriesSymbols) {
    gStoryFlags[22] = 1;
    arrive(46, 43, 26, 0, 1);  // standing on the blue gate
    ASSERT_EQ(gMapCells[43][26].floorColumn, 14);
    // A symbol standing on the gate as well.
    cellCentre(43, 26, &gMapObjects[6].x);
    gMapObjects[6].kind = 0;  // riding along, not chasing
    gMapObjects[6].chaseSpeed = 0.0f;
    // Turning the switch on starts the gate rising.
    gStoryFlags[flag::kGateSwitch0] = 1;
    play(64, [] { return false; });
    // The gate height is 4.0 after 64 frames and 5.0 after a further 70. The player and slot 6
    // must follow it within 0.05.
    EXPECT_NEAR(gMapCells[43][26].height, 4.0f, 0.02f) << "half way after 64 frames";
    EXPECT_NEAR(gMapObjects[6].y, gMapCells[43][26].height, 0.02f);
    play(70, [] { return false; });
    EXPECT_NEAR(gMapCells[43][26].height, 5.0f, 0.02f);
    EXPECT_NEAR(gPlayerPos[1], 5.0f, 0.05f) << "the rising gate carries the player";
    EXPECT_NEAR(gMapObjects[6].y, 5.0f, 0.05f);
    // Switched back mid-swing, it turns at once.
    gStoryFlags[flag::kGateSwitch0] = 0;
    play(10, [] { return false; });
    EXPECT_LT(gMapCells[43][26].height, 5.0f);
}

TEST_F(SlumBattleship, LeverDecksConnectAndEveryoneIsWithinReach) {
    gStoryFlags[22] = 1;
    struct Case {
        int map, row, col;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {46, 35, 32, {0, 1, 4}}, {46, 41, 23, {2, 3, 5}},
        {47, 35, 32, {0, 1, 4, 6, 7, 8}}, {47, 31, 46, {2, 3, 5, 17}},
        {48, 35, 38, {0, 1, 4, 5, 6}}, {48, 2, 25, {2, 3}},
    };
    for (const Case& c : cases) {
        arrive(c.map, c.row, c.col, 0, 1);
        // Each case checks one side of a deck, from the arrival cell of that side.
        const auto reached = walkableFrom(c.row, c.col);
        for (int slot : c.slots) EXPECT_TRUE(touchable(reached, slot)) << c.map << " slot " << slot;
    }
    struct Door {
        int map, slot, to, row, col, visible;
    };
    // Each door gives its map and slot, then the expected pending target map, row, column and the
    // player's visibility.
    const Door doors[] = {
        {46, 0, 43, 24, 44, 1}, {46, 2, 47, 35, 32, 1}, {47, 1, 46, 41, 23, 1},
        {47, 3, 48, 35, 38, 1}, {48, 0, 47, 31, 46, 1}, {48, 2, 49, 32, 35, 0},
    };
    for (const Door& d : doors) {
        // The same arrival cell serves every door. Only the pending change the door leaves is
        // checked, not the arrival on the next map.
        arrive(d.map, 35, 32, 0, 1);
        touch(d.slot);
        ASSERT_TRUE(play(10, [] { return gScene == 0 && gFieldEvent == 0; }).finished);
        EXPECT_EQ(gPendingMapChange.map, d.to) << d.map << " " << d.slot;
        EXPECT_EQ(gPendingMapChange.row, d.row);
        EXPECT_EQ(gPendingMapChange.col, d.col);
        // The door to map 49 hides the player, and LastDeckEndsEpisodeFourOnTheHovercraft starts
        // from that state.
        EXPECT_EQ(gPlayerVisible, d.visible);
    }
}

TEST_F(SlumBattleship, LastDeckEndsEpisodeFourOnTheHovercraft) {
    gStoryFlags[22] = 1;
    // The tint starts at 1, and the scene must leave it at 0.
    gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = 1.0f;
    arrive(49, 32, 35, 1, 0);
    EXPECT_STREQ(gRequestedSong, "【バトル】軍事パレード.mid");
    EXPECT_EQ(gFieldMarkers[3].present, 1);
    // Marker 3 sits one unit lower in x than slot 6.
    EXPECT_NEAR(gFieldMarkers[3].x, gMapObjects[6].x - 1.0f, 1e-4f);
    choices = {1};  // go on without saving
    // The run ends once the race hook has noted a course.
    const Played run = playNoting(20000, [&] { return !races.empty(); });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    ASSERT_EQ(run.battles.size(), 1u);
    EXPECT_EQ(run.battles[0].step, 10);
    EXPECT_TRUE(run.saves.empty());
    // Exactly one race, on course 0.
    EXPECT_EQ(races, (std::vector<int>{0}));
    EXPECT_EQ(gCurrentMap, 50) << "the ride lands on the coast";
    EXPECT_EQ(gStoneFlags[3], 1);
    EXPECT_EQ(gFieldTint[0], 0.0f) << "the field stays dark for the coast's own arrival scene";
    EXPECT_EQ(gEventPicture, 0);
    EXPECT_TRUE(said("上キー"));
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, LastDeckSaveResumesWithTheInterludeInTheDark) {
    gStoryFlags[22] = 1;
    arrive(49, 32, 35, 1, 0);
    // The run resumes at step 46 of event 4 on a dark field. It must reach the race without a
    // battle.
    gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = 0.0f;
    gFieldTintActive = 1;
    gFieldEvent = 4;
    gEventStep = 46;
    const Played run = playNoting(8000, [&] { return !races.empty(); });
    ASSERT_TRUE(run.finished) << "stalled at step " << gEventStep;
    EXPECT_TRUE(run.battles.empty());
    EXPECT_TRUE(said("集めなければならない石は"));
}

// ---- The ship's cabin ----

TEST_F(SlumBattleship, CabinPlaysTheRoutesSceneAndLeaves) {
    struct Case {
        int route;
        int to, row, col;
        bool rulenoSet, fortressSet;
    };
    // Route 2 leads to map 93 at (28, 12), and route 1 to map 105 at (26, 5). Route 0 dresses both
    // slots yet leads to map 93, like route 2.
    const Case cases[] = {
        {2, 93, 28, 12, true, false},
        {1, 105, 26, 5, false, true},
        {0, 93, 28, 12, true, true},  // before the choice both are dressed; the lower slot plays
    };
    for (const Case& c : cases) {
        gStoryFlags[flag::kRoute] = static_cast<std::uint8_t>(c.route);
        arrive(120, 39, 47, 0, 0);
        EXPECT_EQ(gMapObjects[0].visible == 1, c.rulenoSet) << c.route;
        EXPECT_EQ(gMapObjects[3].visible == 1, c.fortressSet) << c.route;
        EXPECT_STREQ(gRequestedSong, "【テーマ】シェリル.mid");
        // The run ends once any other map is entered with no scene open.
        const Played run = playNoting(8000, [] { return gScene == 0 && gCurrentMap != 120; });
        ASSERT_TRUE(run.finished) << "route " << c.route << " stalled at event " << gFieldEvent << " step " << gEventStep;
        EXPECT_EQ(gCurrentMap, c.to);
        EXPECT_EQ(playerRow(), c.row);
        EXPECT_EQ(playerColumn(), c.col);
        EXPECT_EQ(gPlayerVisible, 1);
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(SlumBattleship, RyuhiJoinsNoLowerThanRimelLessOne) {
    struct Case {
        int ryuhi, rimel, level;
    };
    // Tracing the cases: the level becomes the larger of his own and Rimel's less one, so (3, 10)
    // gives 9 and (12, 10) gives 12. (1, 1) keeps 1, since 0 is lower.
    const Case cases[] = {{3, 10, 9}, {12, 10, 12}, {9, 10, 9}, {1, 1, 1}};
    for (const Case& c : cases) {
        gStoryFlags[flag::kRoute] = 2;
        gParty[0] = 1;
        gParty[1] = 2;
        gParty[2] = 3;
        // Member 5's level, experience, stones and equipment are seeded so the test can see what
        // the join rewrites and what it keeps.
        gPartyMembers[5].level = c.ryuhi;
        gPartyMembers[5].experience = 12345;
        gPartyMembers[5].stones[0] = 3;
        gPartyMembers[5].stones[1] = 4;
        gPartyMembers[5].equipment[1] = 77;
        gPartyMembers[3].level = c.rimel;
        arrive(120, 39, 47, 0, 0);
        // The route 2 cabin leads to map 93.
        ASSERT_TRUE(play(8000, [] { return gCurrentMap == 93; }).finished);
        // Member 5 takes party slot 1 and slot 2 empties.
        EXPECT_EQ(gParty[1], 5);
        EXPECT_EQ(gParty[2], 0);
        EXPECT_EQ(gPartyMembers[5].level, c.level) << c.ryuhi << " " << c.rimel;
        // Experience is reset to 10 × (level − 1)², so level 9 gives 640 and level 1 gives 0.
        EXPECT_EQ(gPartyMembers[5].experience, 10 * (c.level - 1) * (c.level - 1));
        EXPECT_EQ(gPartyMembers[5].stones[0], 0);
        EXPECT_EQ(gPartyMembers[5].stones[1], 0);
        // His stones are cleared but his equipment stays.
        EXPECT_EQ(gPartyMembers[5].equipment[1], 77);
    }
}
