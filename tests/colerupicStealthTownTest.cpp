// コールルピック on its real maps: the square's exits, people, shops and card
// games, its story scenes, ルサナ's house and the bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "story/StoryFlags.h"
#include "tests/colerupicStealthFixture.h"

using colerupictest::ColerupicField;
using story1test::Played;

namespace {

// The first song belongs to the town before the return. The tournament test with the town flag at
// 2 ends on the second.
constexpr const char* kTownSong = "【マップ】コールルピック.mid";
constexpr const char* kTownSongAfter = "【マップ】コールルピック２.mid";

// Only the lead is set here. Tests that need members in party slots 1 and 2 set them themselves.
struct Colerupic : ColerupicField {
    void SetUp() override {
        ColerupicField::SetUp();
        gParty[0] = 1;
    }
};

}  // namespace

TEST_F(Colerupic, PeopleShopsAndDoorsAreReachableFromEveryArrival) {
    struct Case {
        int map, row, col;
        std::vector<int> slots;
    };
    // Raises the bar, town and flag 50 states together so every person, shop and door in the lists
    // is present at once. Flag 50 at 2 is the value the vanishing scene leaves.
    gStoryFlags[flag::kColerupicBarMet] = 1;
    gStoryFlags[flag::kColerupicSealed] = 2;
    gStoryFlags[50] = 2;
    const Case cases[] = {
        {62, 15, 42, {0, 1, 2, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 34, 35,
                      36, 37, 38, 39, 54, 55, 56}},
        {63, 24, 25, {0, 1, 3, 15, 16, 17, 18}},
        {64, 34, 21, {0, 1, 2, 3, 4, 8, 9, 11}},
    };
    // walkableFrom and touchable come from the story fixture. Each listed slot must be touchable
    // from the ground reached on foot from that arrival.
    for (const Case& c : cases) {
        arrive(c.map, c.row, c.col, 1, 1);
        const auto reached = story1test::walkableFrom(c.row, c.col);
        for (int slot : c.slots) EXPECT_TRUE(story1test::touchable(reached, slot)) << "map " << c.map << " slot " << slot;
    }
    // Every arrival of the square reaches the same square.
    arrive(62, 15, 42, 1, 1);
    // Six more arrival cells of the square must all lie in the ground reached from the top
    // arrival, so none of them lands in a separate pocket.
    const auto square = story1test::walkableFrom(15, 42);
    for (auto cell : {std::pair{16, 24}, {18, 22}, {19, 15}, {24, 35}, {27, 13}, {36, 42}})
        EXPECT_TRUE(square[cell.first][cell.second]) << cell.first << ", " << cell.second;
}

TEST_F(Colerupic, ExitsFollowTheTownsState) {
    struct Case {
        int sealed, deserted, slot;
        int map, row, col, facing;
        int fadeDue;
    };
    // Each row gives the town flag, the deserted flag and the exit slot, then the expected map,
    // cell, facing and fade-in flag. With the town flag at 0, the slope exit returns the player to
    // map 62 at the top arrival instead of leaving.
    const Case cases[] = {
        {0, 0, 1, 62, 15, 42, 1, 0},   // sealed: the slope turns her back
        {2, 0, 1, 71, 17, 55, 1, 0},   // open slope
        {2, 1, 0, 71, 17, 55, 1, 1},   // deserted: the next map fades in
        {0, 0, 5, 61, 18, 9, 0, 1},    // grey town to the snow hill
        {2, 0, 5, 61, 18, 9, 0, 0},
        {0, 0, 11, 64, 34, 21, 1, 0},  // the bar
    };
    for (const Case& c : cases) {
        // Every flag is reset on each pass, fade-due in particular, so a pass cannot inherit a
        // fade from the one before.
        gStoryFlags[flag::kColerupicSealed] = static_cast<std::uint8_t>(c.sealed);
        gStoryFlags[flag::kColerupicDeserted] = static_cast<std::uint8_t>(c.deserted);
        gStoryFlags[flag::kArrivalFadeDue] = 0;
        gStoryFlags[flag::kColerupicBarMet] = 1;
        arrive(62, 15, 42, 1, 1);
        touch(c.slot);
        // Ten frames are enough for an exit without a fade. The one map change seen must be the
        // expected one.
        const Played played = play(10, [] { return gFieldEvent == 0; });
        EXPECT_EQ(played.maps, (std::vector<int>{c.map})) << "slot " << c.slot;
        EXPECT_EQ(playerRow(), c.row);
        EXPECT_EQ(playerColumn(), c.col);
        EXPECT_EQ(gPlayerFacing, c.facing);
        EXPECT_EQ(gStoryFlags[flag::kArrivalFadeDue], c.fadeDue) << "slot " << c.slot;
    }
}

TEST_F(Colerupic, DesertedTownHasNoPeopleShopsOrCardGames) {
    gStoryFlags[flag::kColerupicSealed] = 2;
    gStoryFlags[flag::kColerupicDeserted] = 1;
    // The listed slots must be both kind 0 and hidden, not only hidden.
    arrive(62, 27, 13, 0, 1);
    for (int slot : {13, 20, 24, 26, 27, 28, 34, 39, 53, 54, 55, 56}) {
        EXPECT_EQ(gMapObjects[slot].kind, 0) << "slot " << slot;
        EXPECT_EQ(gMapObjects[slot].visible, 0) << "slot " << slot;
    }
    EXPECT_STREQ(gRequestedSong, kTownSong);
}

TEST_F(Colerupic, TownspeopleSpeakOfTheVanishingsThenOfTheReturn) {
    arrive(62, 15, 42, 1, 1);
    // Slots 13 to 24 are talked to in the sealed town, and each talk must end within the default
    // budget.
    for (int slot = 13; slot <= 24; ++slot) ASSERT_TRUE(talkTo(slot).finished) << "slot " << slot;
    EXPECT_TRUE(said("毎日ひとりずつ、誰かが消えていくんだ。"));
    gStoryFlags[flag::kColerupicSealed] = 2;
    // With the flag at 2, the returned people in slots 34 to 39 are then talked to after arriving
    // again.
    arrive(62, 15, 42, 1, 1);  // the square entered again once its people are back
    for (int slot : {13, 34, 35, 36, 37, 38, 39}) ASSERT_TRUE(talkTo(slot).finished) << "slot " << slot;
    EXPECT_TRUE(said("町もすっかり元通りだ。"));
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, ShopsOpenTheirOwnGoods) {
    arrive(62, 15, 42, 1, 1);
    struct Case {
        int slot;
        const char* title;
        int kind, first;
    };
    const Case cases[] = {
        {26, "武具屋－ルーサーフォーエバー", 0, 8},
        {27, "道具屋－ミルテラビット", 0, 130},
        {28, "玩具屋－メタンハイドレート", 100, 2},
    };
    for (const Case& c : cases) {
        // Facing is set to 1 before each talk and checked as 0 after it, so each shop talk leaves
        // the player facing 0.
        gPlayerFacing = 1;
        const Played played = talkTo(c.slot);
        ASSERT_TRUE(played.finished);
        ASSERT_EQ(played.shops.size(), 1u);
        EXPECT_EQ(played.shops[0].label, c.title);
        // The toy shop's kind is 100 while the other two are 0. first is the first good on offer.
        EXPECT_EQ(played.shops[0].kind, c.kind);
        EXPECT_EQ(played.shops[0].goods[0], c.first);
        EXPECT_EQ(gPlayerFacing, 0);
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, TournamentWonSoloGivesSherylsCardAndClosesTheDesk) {
    arrive(62, 15, 42, 1, 1);
    // Five zero-rarity cards meet the deck rule, and choice 1 enters. No results are queued, so
    // every duel is won and all seven opponents, 40 to 46, are met in order.
    ownCheapCards(5);
    choices = {1};
    ASSERT_TRUE(talkTo(54, 30000).finished) << "stalled at step " << gEventStep;
    EXPECT_EQ(opponents, (std::vector<int>{40, 41, 42, 43, 44, 45, 46}));
    EXPECT_EQ(gStoryFlags[flag::kTournamentColerupic], 1);
    EXPECT_EQ(gStoryFlags[flag::kPrizeCardModel], 1);
    // The win sets the tournament and prize flags and puts one copy of card 80 in stock.
    EXPECT_EQ(gCardStock[80].count, 1);
    EXPECT_STREQ(gRequestedSong, kTownSong);
    EXPECT_NEAR(gFieldTint[0], 0.5f, 0.001f) << "the sealed town goes back to grey";

    // After the win, a second talk runs no duel and shows a single message line.
    opponents.clear();
    lines.clear();
    ASSERT_TRUE(talkTo(54).finished);
    EXPECT_TRUE(opponents.empty());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, TournamentLossAndShortHandsEndWithoutTheWin) {
    gStoryFlags[flag::kColerupicSealed] = 2;
    arrive(62, 15, 42, 1, 1);
    choices = {1};
    // With no cheap cards owned, the entry ends before any duel.
    ASSERT_TRUE(talkTo(54).finished);
    EXPECT_TRUE(opponents.empty()) << "no five cards, no duel";

    ownCheapCards(5);
    // Results are used in order. The draw against 40 still leads on to 41, and the loss against 41
    // ends the run with the tournament flag still 0.
    results = {kDuelDraw, kDuelLost};
    choices = {1};
    ASSERT_TRUE(talkTo(54, 30000).finished);
    EXPECT_EQ(opponents, (std::vector<int>{40, 41}));
    EXPECT_EQ(gStoryFlags[flag::kTournamentColerupic], 0);
    // With the town flag at 2, the song afterwards is the second town song and the tint is full.
    EXPECT_STREQ(gRequestedSong, kTownSongAfter);
    EXPECT_FLOAT_EQ(gFieldTint[0], 1.0f);

    // Choice 2 hears the rules instead of entering.
    choices = {2};  // the rules
    lines.clear();
    ASSERT_TRUE(talkTo(54).finished);
    EXPECT_TRUE(said("使用できるカードのコストは大会ごとに違います。"));
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, CardBoyAndCardPlayerDuelOnlyWithFiveCards) {
    arrive(62, 15, 42, 1, 1);
    // Each is spoken to from the cell before him, as a player walks up.
    const auto toTheBoy = [&] { standBeside(25, 32, 0); };
    const auto toThePlayer = [&] { standBeside(23, 30, 0); };
    // With choice 2 and no cards, the boy's flag still moves to 2 and neither talk starts a duel.
    choices = {2};
    toTheBoy();
    ASSERT_TRUE(talkTo(55).finished);
    EXPECT_EQ(gStoryFlags[flag::kCardBoy], 2);
    EXPECT_TRUE(opponents.empty());
    toThePlayer();
    ASSERT_TRUE(talkTo(56).finished);
    EXPECT_TRUE(opponents.empty());

    ownCheapCards(5);
    choices = {2};
    toTheBoy();
    ASSERT_TRUE(talkTo(55).finished);
    choices = {1};
    toThePlayer();
    ASSERT_TRUE(talkTo(56).finished);
    // Opponents are recorded in talk order: 6 from slot 55, then 4 from slot 56.
    EXPECT_EQ(opponents, (std::vector<int>{6, 4}));
    EXPECT_EQ(gDialogueMisses, 0);
}

// ---- The story scenes of the square ----

TEST_F(Colerupic, HiddenEntranceOpensOnceThenLeadsStraightDown) {
    // Flag 50 at 2 makes slot 12 the hidden entrance, kind 1.
    gStoryFlags[50] = 2;
    arrive(62, 36, 42, 0, 1);
    EXPECT_EQ(gMapObjects[12].kind, 1);
    Played played = talkTo(12);
    EXPECT_EQ(played.maps, (std::vector<int>{65}));
    // The first opening sets flag 51 to 1 and goes down without leaving a fade due.
    EXPECT_EQ(gStoryFlags[51], 1);
    EXPECT_EQ(gStoryFlags[flag::kArrivalFadeDue], 0);
    EXPECT_TRUE(said("よし、ロックは外れた。"));

    // Later, with the town restored: no fade and no fade-in due.
    gStoryFlags[flag::kColerupicSealed] = 2;
    // The tint is forced to full so the second trip starts from the restored look.
    gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = gFieldTint[3] = 1.0f;
    arrive(62, 36, 42, 0, 1);
    touch(12);
    played = play(10, [] { return gFieldEvent == 0; });
    EXPECT_EQ(played.maps, (std::vector<int>{65}));
    EXPECT_EQ(gStoryFlags[flag::kArrivalFadeDue], 0);

    // In the grey town the way down fades out and asks for a fade-in.
    gStoryFlags[flag::kColerupicSealed] = 0;
    arrive(62, 36, 42, 0, 1);
    // In the grey town, the 500-frame budget covers the fade-out before the map change. The
    // arrival is left owing a fade-in.
    played = talkTo(12, 500);
    EXPECT_EQ(played.maps, (std::vector<int>{65}));
    EXPECT_EQ(gStoryFlags[flag::kArrivalFadeDue], 1);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, ReturnSceneKeepsThePartyOnTheTowerRouteAndPartsOnTheRulenoRoute) {
    // Each pass rebuilds the three-member party and gives members 2 and 3 a stone in their first
    // slot, so the route 2 parting can be seen clearing both.
    for (int route : {1, 2}) {
        gParty[0] = 1;
        gParty[1] = 2;
        gParty[2] = 3;
        gPartyMembers[2].stones[0] = 3;
        gPartyMembers[3].stones[0] = 4;
        gStoryFlags[flag::kRoute] = static_cast<std::uint8_t>(route);
        gStoryFlags[flag::kColerupicSealed] = 1;
        lines.clear();
        // Arriving with the town flag at 1 starts the return scene. Slot 30 is kind 2, and slot 31
        // is visible only on route 1.
        arrive(62, 19, 15, 0, 0);
        EXPECT_EQ(gMapObjects[30].kind, 2);
        EXPECT_EQ(gMapObjects[31].visible, route == 1 ? 1 : 0);
        const Played played = playScene();
        ASSERT_TRUE(played.finished) << "route " << route << " step " << gEventStep;
        EXPECT_EQ(played.maps, (std::vector<int>{62}));
        EXPECT_EQ(gStoryFlags[flag::kColerupicSealed], 2);
        EXPECT_EQ(gPlayerVisible, 1);
        EXPECT_EQ(said("シェリル、そろそろ行くぞ。"), route == 1);
        if (route == 1) {
            EXPECT_EQ(gParty[1], 2);
            EXPECT_EQ(gParty[2], 3);
        } else {
            // On route 2, party slots 1 and 2 are emptied and both members' first stones are set
            // to 0.
            EXPECT_EQ(gParty[1], 0);
            EXPECT_EQ(gParty[2], 0);
            EXPECT_EQ(gPartyMembers[2].stones[0], 0);
            EXPECT_EQ(gPartyMembers[3].stones[0], 0);
        }
        EXPECT_EQ(gMapObjects[30].kind, 0);
        EXPECT_EQ(gMapObjects[34].kind, 3) << "the returned people stand in the square";
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, DesertedTownSceneSpeaksByRoute) {
    for (int route : {1, 2}) {
        gStoryFlags[flag::kRoute] = static_cast<std::uint8_t>(route);
        // The emptied flag at 1, in a town that is deserted but restored, starts the scene, which
        // ends with the flag at 2. Slot 41 is character 1 on route 1 and 3 on route 2, and each
        // route has its own line.
        gStoryFlags[flag::kColerupicEmptied] = 1;
        gStoryFlags[flag::kColerupicDeserted] = 1;
        gStoryFlags[flag::kColerupicSealed] = 2;
        lines.clear();
        arrive(62, 27, 13, 0, 0);
        EXPECT_EQ(gMapObjects[41].character, route == 1 ? 1 : 3);
        const Played played = playScene();
        ASSERT_TRUE(played.finished) << "step " << gEventStep;
        EXPECT_EQ(played.maps, (std::vector<int>{62}));
        EXPECT_EQ(gStoryFlags[flag::kColerupicEmptied], 2);
        EXPECT_EQ(said("誰もいないな……。"), route == 1);
        EXPECT_EQ(said("人の気配がまったくない……。"), route == 2);
        EXPECT_EQ(playerRow(), 27);
        EXPECT_EQ(gPlayerVisible, 1);
    }
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, FlashbackAndReunionAndNightTalkPlayThrough) {
    // With the town flag and the depths flag both at 2, arriving at 27,13 plays the flashback,
    // which ends on map 104.
    gStoryFlags[flag::kColerupicSealed] = 2;
    gStoryFlags[flag::kDemonRealmDepths] = 2;
    arrive(62, 27, 13, 0, 0);
    Played played = playScene();
    ASSERT_TRUE(played.finished) << "flashback step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{104}));

    // Depths flag 3 with the rescue flag at 1 starts the reunion instead. On arrival it requests
    // the second town song, and it ends on map 71 with the rescue flag at 3.
    gStoryFlags[flag::kDemonRealmDepths] = 3;
    gStoryFlags[flag::kColerupicEmptied] = 2;
    gStoryFlags[flag::kRusanaRescue] = 1;
    gStoryFlags[flag::kRoute] = 1;
    arrive(62, 27, 13, 0, 0);
    EXPECT_STREQ(gRequestedSong, kTownSongAfter);
    played = playScene();
    ASSERT_TRUE(played.finished) << "reunion step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{71}));
    EXPECT_EQ(gStoryFlags[flag::kRusanaRescue], 3);

    // The first rest at home after the reunion: the night talk and her gift.
    arrive(63, 33, 16, 1, 1);  // between the beds
    ASSERT_EQ(gMapObjects[3].kind, 0) << "ルサナ is in the square now";
    // Choice 1 rests. The rest moves to map 62, locks the music and sets flag 122 to 1. The night
    // scene then returns to map 63, adds one item 18 and sets flag 122 to 2.
    choices = {1};
    played = talkTo(16, 2000);
    EXPECT_EQ(played.maps, (std::vector<int>{62}));
    EXPECT_EQ(gMusicLock, 1);
    EXPECT_EQ(gStoryFlags[122], 1);
    const int gifts = gItemStock[18].owned;
    played = playScene();
    ASSERT_TRUE(played.finished) << "night step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{63}));
    EXPECT_EQ(gItemStock[18].owned, gifts + 1);
    EXPECT_TRUE(said("フレアジャッジメントを手に入れた！"));
    EXPECT_EQ(gStoryFlags[122], 2);
    // Play goes on until flag 122 reaches 3. The music lock is then released and the second town
    // song is requested again.
    played = playNoting(2000, [] { return gFieldEvent == 0 && gStoryFlags[122] == 3; });
    ASSERT_TRUE(played.finished);
    EXPECT_EQ(gMusicLock, 0);
    EXPECT_STREQ(gRequestedSong, kTownSongAfter);

    // Later rests are ordinary nights.
    choices = {1};
    // Flag 122 is now 3, so resting at slot 17 changes no map and keeps the tint full.
    played = talkTo(17, 3000);
    EXPECT_TRUE(played.maps.empty());
    EXPECT_FLOAT_EQ(gFieldTint[0], 1.0f);
    EXPECT_EQ(gDialogueMisses, 0);
}

// The reunion as the way back from 魔空間 starts it: the player arrives
// hidden at the foot of the square, away from the five who speak, on
// either route; the framing check asks for all of them at every line.
TEST_F(Colerupic, ReunionIsWatchedWhereItsFiveStandOnEitherRoute) {
    // SCOPED_TRACE tags failures with the route. On both routes the arrival at 23,15 with the
    // reunion flags must play through to map 71.
    for (int route : {1, 2}) {
        SCOPED_TRACE(route);
        gStoryFlags[flag::kDemonRealmDepths] = 3;
        gStoryFlags[flag::kColerupicEmptied] = 2;
        gStoryFlags[flag::kRusanaRescue] = 1;
        gStoryFlags[flag::kRoute] = static_cast<std::uint8_t>(route);
        arrive(62, 23, 15, 0, 0);
        const Played played = playScene();
        ASSERT_TRUE(played.finished) << "reunion step " << gEventStep;
        EXPECT_EQ(played.maps, (std::vector<int>{71}));
    }
}

// ---- ルサナ's house and the bar ----

TEST_F(Colerupic, BarMeetingJoinsFalkAndRimelAtLeastOneLevelUnder) {
    // Levels and a stone are set before the meeting so its changes can be measured. Member 2 keeps
    // level 20 and gets 3610 experience. Member 3 rises from 3 to 11 with 1000 experience. Member
    // 2's first stone is cleared.
    gPartyMembers[2].level = 20;
    gPartyMembers[4].level = 15;
    gPartyMembers[3].level = 3;
    gPartyMembers[5].level = 12;
    gPartyMembers[2].stones[0] = 2;
    arrive(62, 24, 35, 0, 1);
    // Slot 11 leads into the bar. Entering hides the player and requests no song until the
    // meeting.
    touch(11);
    Played played = play(10, [] { return gFieldEvent == 0; });
    ASSERT_EQ(played.maps, (std::vector<int>{64}));
    EXPECT_EQ(gPlayerVisible, 0);
    EXPECT_EQ(gRequestedSong[0], '\0') << "silence before the meeting";
    played = playScene();
    ASSERT_TRUE(played.finished) << "meeting step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{64}));
    EXPECT_EQ(gParty[1], 2);
    EXPECT_EQ(gParty[2], 3);
    EXPECT_EQ(gPartyMembers[2].level, 20);
    EXPECT_EQ(gPartyMembers[2].experience, 3610);
    EXPECT_EQ(gPartyMembers[3].level, 11);
    EXPECT_EQ(gPartyMembers[3].experience, 1000);
    EXPECT_EQ(gPartyMembers[2].stones[0], 0);
    EXPECT_EQ(gStoryFlags[flag::kColerupicBarMet], 1);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(playerRow(), 38);

    // Talking to slot 11 on map 64 after the meeting shows the line checked below and turns the
    // player to facing 0.
    ASSERT_TRUE(talkTo(11).finished);
    EXPECT_TRUE(said("いらっしゃい……と言いたいところだが、"));
    EXPECT_EQ(gPlayerFacing, 0);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, EveningThenVanishingOpenTheWayToTheBase) {
    gStoryFlags[flag::kColerupicBarMet] = 1;
    gParty[1] = 2;
    gParty[2] = 3;
    // With the bar met and three members in the party, slot 10 from 16,24 leads into map 63 at
    // 30,20, where the evening scene plays.
    arrive(62, 16, 24, 0, 1);
    touch(10);
    Played played = play(10, [] { return gFieldEvent == 0; });
    ASSERT_EQ(played.maps, (std::vector<int>{63}));
    EXPECT_EQ(playerRow(), 30);
    EXPECT_EQ(playerColumn(), 20);
    played = playScene();
    ASSERT_TRUE(played.finished) << "evening step " << gEventStep;
    EXPECT_EQ(played.maps, (std::vector<int>{63}));
    // The evening ends with flag 49 at 2 and flag 50 at 1. The next scene takes flag 50 to 2 and
    // hides slot 3.
    EXPECT_EQ(gStoryFlags[49], 2);
    EXPECT_EQ(gStoryFlags[50], 1);
    EXPECT_STREQ(gRequestedSong, kTownSong);
    played = playScene();
    ASSERT_TRUE(played.finished) << "vanishing step " << gEventStep;
    EXPECT_EQ(gStoryFlags[50], 2);
    EXPECT_EQ(gPlayerVisible, 1);
    EXPECT_EQ(gMapObjects[3].visible, 0) << "ルサナ is gone";

    // The door now leads in normally.
    touch(0);
    play(10, [] { return gFieldEvent == 0; });
    EXPECT_EQ(gCurrentMap, 62);
    EXPECT_EQ(gMapObjects[12].kind, 1) << "the hidden entrance is open";
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, GateExplainsThenDepartsWithTheMoonStoneOnTheRulenoRoute) {
    // Every earlier flag is set as done, with the town deserted and route 2. Slot 9 on map 63 is
    // then kind 1, and slot 13 starts the explanation.
    gStoryFlags[flag::kColerupicBarMet] = 1;
    gStoryFlags[49] = 2;
    gStoryFlags[50] = 2;
    gStoryFlags[flag::kColerupicSealed] = 2;
    gStoryFlags[flag::kColerupicEmptied] = 2;
    gStoryFlags[flag::kColerupicDeserted] = 1;
    gStoryFlags[flag::kRoute] = 2;
    arrive(63, 24, 25, 1, 1);
    EXPECT_EQ(gMapObjects[9].kind, 1);
    touch(13);  // アラフォース
    Played played = play(10, [] { return gFieldEvent == 0; });
    ASSERT_EQ(played.maps, (std::vector<int>{63}));
    // Flag 71 reads 1 during the explanation and 2 after it. It reads 3 once the gate is touched
    // and 4 on arrival at map 100.
    EXPECT_EQ(gStoryFlags[71], 1);
    played = playScene();
    ASSERT_TRUE(played.finished) << "explanation step " << gEventStep;
    EXPECT_EQ(gStoryFlags[71], 2);
    EXPECT_TRUE(said("やあ、シェリル。"));
    EXPECT_TRUE(said("片道の旅になるかもしれないな。"));

    touch(9);  // the gate
    play(10, [] { return gFieldEvent == 0; });
    EXPECT_EQ(gStoryFlags[71], 3);
    EXPECT_EQ(gMapObjects[14].visible, 1) << "セレン comes on the Ruleno route";
    played = playNoting(60000, [] {
        // The banner on marker 5 holds at frame 340. Moving it to 341 dismisses it so the
        // departure can go on.
        if (gFieldMarkers[5].frame == 340) gFieldMarkers[5].frame = 341;  // the banner dismissed
        return gCurrentMap == 100;
    });
    ASSERT_TRUE(played.finished) << "departure step " << gEventStep;
    EXPECT_EQ(gStoryFlags[71], 4);
    EXPECT_EQ(gStoryFlags[flag::kArrivalFadeDue], 1);
    // The route 2 departure sets stone 5 to 1 and leaves a fade-in due.
    EXPECT_EQ(gStoneFlags[5], 1);
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, GateOnTheTowerRouteSkipsTheGreetingAndSelen) {
    gStoryFlags[flag::kColerupicBarMet] = 1;
    gStoryFlags[49] = 2;
    gStoryFlags[flag::kColerupicSealed] = 2;
    gStoryFlags[flag::kColerupicEmptied] = 2;
    gStoryFlags[flag::kRoute] = 1;
    arrive(63, 24, 25, 1, 1);
    touch(9);
    play(10, [] { return gFieldEvent == 0; });
    Played played = playScene();
    ASSERT_TRUE(played.finished);
    EXPECT_FALSE(said("やあ、シェリル。"));
    EXPECT_TRUE(said("片道切符ってわけだな。"));
    touch(9);
    play(10, [] { return gFieldEvent == 0; });
    EXPECT_EQ(gMapObjects[14].visible, 0);
    played = playNoting(20000, [] { return gCurrentMap == 100; });
    ASSERT_TRUE(played.finished);
    EXPECT_EQ(gStoneFlags[5], 0) << "no stone on the tower route";
    EXPECT_FALSE(said("待ちなさい！"));
    EXPECT_EQ(gDialogueMisses, 0);
}

TEST_F(Colerupic, RestingInAGreyTownIsAnOrdinaryGreyNight) {
    gStoryFlags[flag::kColerupicBarMet] = 1;
    gStoryFlags[49] = 2;
    gStoryFlags[50] = 2;
    // Flags 49 and 50 are at 2 but the town flag is still 0. Resting with choice 1 stays on map
    // 63, keeps the half tint and the first town song, and leaves flag 122 at 0.
    arrive(63, 33, 18, 1, 1);  // between the beds
    choices = {1};
    const Played played = talkTo(18, 3000);
    ASSERT_TRUE(played.finished);
    EXPECT_TRUE(played.maps.empty());
    EXPECT_NEAR(gFieldTint[0], 0.5f, 0.001f);
    EXPECT_STREQ(gRequestedSong, kTownSong);
    EXPECT_EQ(gStoryFlags[122], 0);
    // Choice 0 declines the rest, and the talk must still end within 500 frames.
    choices = {0};  // "休まない。"
    ASSERT_TRUE(talkTo(18, 500).finished);
}
