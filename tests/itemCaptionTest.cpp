// Every story step that puts an item in the bag tells the player which item
// it is, by the name the bag will show: a "…を手に入れた！" caption names the
// item the event adds, and an item handed over without a caption is named in
// the speech around it. A card given by the story is captioned the same way,
// by the name the card catalogue shows: "…のカードを手に入れた！" or
// "…のカードを貰った。", several cards separated by "、" and across lines.
// Each gift is played from its start on the built maps and lines, as the
// field runs it; duels and races stand in as won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "gamedata/GameData.h"
#include "minigames/BoatRaceState.h"
#include "minigames/CardDuelSetup.h"
#include "minigames/CardDuelState.h"
#include "platform/Text.h"
#include "story/StoryFlags.h"
#include "tests/story1Fixture.h"

namespace {

using story1test::StoryField;

struct Gift {
    const char* what;
    int map, row, col, facing;
    int event;
    std::vector<std::pair<int, int>> flags;  // story flags set before the event starts
    std::vector<int> choices;
    std::vector<int> items;  // what the bag gains
    std::vector<int> cards = {};  // what the card stock gains, by card index
    std::vector<int> party = {};  // the party's units when the gift depends on them
    bool ownsAHand = false;       // five cheap cards owned first, for the duels on the way
};

// Story flag numbers as the map scripts keep them.
constexpr int kRoute = 100, kMerchantSale = 43, kNightTalk = 122, kGraveyard = 126, kCastleTop = 67,
              kClaberBayonet = 125, kEmperorGift = 124, kCraftsmanScene = 123;

const std::vector<Gift>& gifts() {
    static const std::vector<Gift> table = {
        {"the special sale at the tower's counter", 76, 7, 10, 1, 16, {{kRoute, 2}, {kMerchantSale, 1}}, {}, {16, 94}},
        {"the special sale in the sea base", 118, 18, 31, 1, 5, {{kRoute, 1}, {kMerchantSale, 1}}, {}, {16, 94}},
        {"ルサナ's present", 62, 18, 22, 0, 58, {{kNightTalk, 1}}, {}, {18}},
        {"リュウヒ's family sword", 54, 15, 6, 0, 4, {{kRoute, 2}, {kGraveyard, 1}}, {}, {70}},
        {"クレイバー's bayonet in the ruins", 95, 45, 40, 1, 4, {{kCastleTop, 2}, {kClaberBayonet, 1}}, {}, {60}},
        {"the emperor's gun", 21, 32, 49, 1, 10, {{kEmperorGift, 1}}, {}, {45}},
        {"the craftsman's rifle", 0, 9, 6, 1, 33, {{kCraftsmanScene, 1}}, {}, {33}},
        {"the arcade's first prize", 0, 9, 6, 1, 9, {}, {1}, {30}},
        {"the arcade's second prize", 0, 9, 6, 1, 10, {}, {1}, {57}},
        {"the arcade's third prize", 0, 9, 6, 1, 11, {}, {1}, {68}},
    };
    return table;
}

const std::vector<Gift>& cardGifts() {
    // The prize card's model is the unit of a solo party.
    auto prize = [](const char* what, int map, int row, int col, int facing, int event, int unit,
                    std::vector<std::pair<int, int>> flags = {}) {
        return Gift{what, map, row, col, facing, event, std::move(flags), {1}, {}, {79 + unit}, {unit, 0, 0}, true};
    };
    static const std::vector<Gift> table = {
        {"the card boy's apology", 0, 57, 13, 1, 21, {{flag::kCardBoy, 0}}, {0}, {}, {32, 49, 58, 74, 76}},
        {"the card boy's ten-duel challenge", 0, 13, 24, 1, 30, {{104, 1}, {105, 1}, {106, 1}}, {1}, {}, {87}, {}, true},
        prize("Marksen's tournament, unit 1's card", 0, 8, 22, 1, 25, 1),
        prize("Marksen's tournament, unit 2's card", 0, 8, 22, 1, 25, 2),
        prize("Marksen's tournament, unit 3's card", 0, 8, 22, 1, 25, 3),
        prize("Marksen's tournament, unit 4's card", 0, 8, 22, 1, 25, 4),
        prize("Marksen's tournament, unit 5's card", 0, 8, 22, 1, 25, 5),
        prize("Skin town's tournament", 20, 27, 51, 1, 45, 2, {{flag::kSkinInnStayed, 1}}),
        prize("the eastern town's tournament", 51, 40, 8, 0, 29, 5),
        prize("the northern town's tournament", 62, 15, 42, 1, 55, 1),
        {"the merchant's bonus card in the tower", 76, 7, 10, 1, 16, {{kRoute, 2}, {kMerchantSale, 2}}, {}, {}, {85}},
        {"the merchant's bonus card in the sea base", 118, 18, 31, 1, 5, {{kMerchantSale, 2}}, {}, {}, {85}},
    };
    return table;
}

const std::string kCaptionTail = "を手に入れた！";
const std::string kCardCaptionTail = "のカードを手に入れた！";

// A line of a script that puts an item in the bag: a call of receiveItem or a
// count raised by hand.
bool givesAnItem(const std::string& line) {
    if (line.find("receiveItem(") != std::string::npos) return true;
    const std::size_t stock = line.find("gItemStock[");
    if (stock == std::string::npos || line.find("].owned", stock) == std::string::npos) return false;
    return line.find("++gItemStock[") != std::string::npos || line.find(".owned +=") != std::string::npos;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A line of a script that puts a card in the stock.
bool givesACard(const std::string& line) {
    const std::size_t stock = line.find("gCardStock[");
    if (stock == std::string::npos || line.find("].count", stock) == std::string::npos) return false;
    return line.find("++gCardStock[") != std::string::npos || line.find(".count +=") != std::string::npos;
}

// The card names of a card caption, in UTF-8: the text before its tail,
// split at "、" and at the line ends, read character by character as
// Shift-JIS. Not a card caption: false.
bool cardCaptionNames(const std::string& message, std::vector<std::string>& names) {
    for (const std::string tail : {"のカードを手に入れた！", "のカードを貰った。"}) {
        if (!endsWith(message, tail)) continue;
        const std::string comma = "、";
        std::string name;
        const std::size_t end = message.size() - tail.size();
        for (std::size_t i = 0; i < end;) {
            const unsigned char c = static_cast<unsigned char>(message[i]);
            const std::size_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < end ? 2 : 1;
            const std::string character = message.substr(i, width);
            i += width;
            if (character == comma || character == "\n") {
                names.push_back(text::cp932ToUtf8(name.c_str()));
                name.clear();
            } else {
                name += character;
            }
        }
        names.push_back(text::cp932ToUtf8(name.c_str()));
        return true;
    }
    return false;
}

struct GiftPlayed {
    std::vector<std::string> messages;  // every message shown, whole
    std::vector<int> added;             // items the bag gained, one entry a unit
    std::vector<int> cards;             // cards the stock gained, one entry a copy
    bool finished = false;
};

struct ItemCaptions : StoryField {
    void SetUp() override {
        StoryField::SetUp();
        ASSERT_EQ(loadGameData(), 0) << "the game data of " << CORVADINE_GAME_DIR;
    }

    GiftPlayed play(const Gift& gift) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);  // each gift from a story of its own
        for (const auto& [flag, value] : gift.flags) gStoryFlags[flag] = static_cast<std::uint8_t>(value);
        for (int& balance : gMoney) balance = 100000;  // the arcade's fee and the sale's price are paid
        for (std::size_t slot = 0; slot < gift.party.size() && slot < 3; ++slot) gParty[slot] = gift.party[slot];
        for (CardStock& stock : gCardStock) stock = CardStock{};
        if (gift.ownsAHand) {
            int owned = 0;
            for (int card = 0; card < kCardCount && owned < 5; ++card) {
                if (gCardTable[card].rarity != 0) continue;
                gCardStock[card].count = 1;
                ++owned;
            }
        }
        // The card boy's meeting runs with the player hidden, as on arrival.
        arrive(gift.map, gift.row, gift.col, gift.facing, gift.event == 21 && gift.map == 0 ? 0 : 1);
        otherScreen = [] {
            if (gScene == kRaceScene) {
                gRaceFrames = 600;  // a run well inside every prize's time
                gScene = 0;
                return true;
            }
            if (gScene == kDuelScene) {
                gDuelResult = kDuelWon;
                if (isPresetCode(gDuelOpponent)) {
                    for (const HandSlot& slot : gPlayerHand)
                        if (slot.card < kCardCount) ++gCardStock[slot.card].count;  // the dealt hand comes home
                }
                finishCardDuel();
                return true;
            }
            return false;
        };
        choices = gift.choices;
        int before[kItemCount];
        for (int id = 0; id < kItemCount; ++id) before[id] = gItemStock[id].owned;
        int cardsBefore[kCardCount];
        for (int card = 0; card < kCardCount; ++card) cardsBefore[card] = gCardStock[card].count;
        gFieldEvent = gift.event;
        gEventStep = 0;
        framing.restart();

        GiftPlayed out;
        std::string last;
        const story1test::Played run = StoryField::play(20000, [&] {
            if (gMessageMode == 1 && gMessageTyped == static_cast<int>(std::strlen(gMessageText))) {
                std::string text(gMessageText);
                while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();  // the empty lines below
                if (text != last) out.messages.push_back(text);
                last = text;
            }
            for (int id = 0; id < kItemCount; ++id) {
                while (gItemStock[id].owned > before[id]) {
                    out.added.push_back(id);
                    ++before[id];
                }
            }
            for (int card = 0; card < kCardCount; ++card) {
                while (gCardStock[card].count > cardsBefore[card]) {
                    out.cards.push_back(card);
                    ++cardsBefore[card];
                }
            }
            return gFieldEvent == 0 || gPendingMapChange.pending != 0;
        });
        out.finished = run.finished;
        return out;
    }
};

TEST_F(ItemCaptions, EveryGiftIsNamedAsTheBagNamesIt) {
    for (const Gift& gift : gifts()) {
        SCOPED_TRACE(gift.what);
        const GiftPlayed played = play(gift);
        ASSERT_TRUE(played.finished) << "the event did not end: step " << gEventStep;
        EXPECT_EQ(played.added, gift.items);

        for (const int item : played.added) {
            const std::string name = gItems[item].name;
            bool named = false;
            for (const std::string& message : played.messages) named = named || message.find(name) != std::string::npos;
            EXPECT_TRUE(named) << "item " << item << " " << name << " is never named";
        }
        for (const std::string& message : played.messages) {
            if (!endsWith(message, kCaptionTail) || endsWith(message, kCardCaptionTail)) continue;
            const std::string named = message.substr(0, message.size() - kCaptionTail.size());
            bool given = false;
            for (const int item : played.added) given = given || named == gItems[item].name;
            EXPECT_TRUE(given) << "the caption \"" << message << "\" names no item the event gives";
        }
    }
}

// The stock's gains are named by the card captions of the event, card for
// card: no card given unnamed, no name that is not a card given.
TEST_F(ItemCaptions, EveryCardGiftIsCaptionedAsTheCatalogueNamesIt) {
    for (const Gift& gift : cardGifts()) {
        SCOPED_TRACE(gift.what);
        GiftPlayed played = play(gift);
        ASSERT_TRUE(played.finished) << "the event did not end: step " << gEventStep;
        std::sort(played.cards.begin(), played.cards.end());
        EXPECT_EQ(played.cards, gift.cards);

        std::vector<std::string> given, named;
        for (const int card : played.cards) given.push_back(text::cp932ToUtf8(gCardTable[card].name));
        for (const std::string& message : played.messages) cardCaptionNames(message, named);
        std::sort(given.begin(), given.end());
        std::sort(named.begin(), named.end());
        for (const std::string& name : given)
            EXPECT_TRUE(std::binary_search(named.begin(), named.end(), name)) << "the card " << name << " is never named";
        for (const std::string& name : named)
            EXPECT_TRUE(std::binary_search(given.begin(), given.end(), name))
                << "a caption names " << name << ", a card the event does not give";
        EXPECT_EQ(named.size(), given.size()) << "the captions name as many cards as the stock gains";
    }
}

// A caption of several cards splits into their names; a caption of another
// kind names no card.
TEST(CardCaptionNames, SplitAtCommasAndLineEnds) {
    auto utf8 = [](const char* cp932) { return text::cp932ToUtf8(cp932); };
    std::vector<std::string> names;
    EXPECT_TRUE(cardCaptionNames("甲、乙\n丙のカードを貰った。", names));
    EXPECT_EQ(names, (std::vector<std::string>{utf8("甲"), utf8("乙"), utf8("丙")}));
    names.clear();
    EXPECT_TRUE(cardCaptionNames("フォーゲル＝ブレムゼンのカードを手に入れた！", names));
    EXPECT_EQ(names, (std::vector<std::string>{utf8("フォーゲル＝ブレムゼン")}));
    names.clear();
    EXPECT_FALSE(cardCaptionNames("デッドスプラッシュを手に入れた！", names));
    EXPECT_TRUE(names.empty());
}

// The table above is the whole list: a new place in the scripts that puts an
// item in the bag must be added to it.
TEST(ItemCaptionsTable, HoldsEveryPlaceTheScriptsGiveAnItem) {
    const char* const files[] = {"ColerupicMaps.cpp", "EventPatterns.cpp", "MarksenElectronicDistrictMaps.cpp",
                                 "RulenoRuinsMaps.cpp", "SkinTownMaps.cpp", "WakokuMaps.cpp"};
    int sites = 0;
    for (const char* file : files) {
        std::ifstream in(std::string(CORVADINE_SOURCE_DIR) + "/story/" + file);
        ASSERT_TRUE(in) << file;
        std::string line;
        bool inHelper = false;  // receiveItem's own body is no gift of its own
        while (std::getline(in, line)) {
            if (line.find("void receiveItem(int item) {") != std::string::npos) inHelper = true;
            if (inHelper) {
                inHelper = line != "}";
                continue;
            }
            sites += givesAnItem(line) ? 1 : 0;
        }
    }
    // The sale (both counters), the present, the sword, the bayonet, the gun,
    // the rifle, the arcade's prizes (one call for the three machines).
    EXPECT_EQ(sites, 7) << "a script gives an item the caption table does not play";

    // And no other story file gives one.
    int elsewhere = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVADINE_SOURCE_DIR) + "/story")) {
        const std::string name = entry.path().filename().string();
        bool listed = false;
        for (const char* file : files) listed = listed || name == file;
        if (listed) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("void receiveItem(int item);") != std::string::npos) continue;  // its declaration
            elsewhere += givesAnItem(line) ? 1 : 0;
        }
    }
    EXPECT_EQ(elsewhere, 0);
}

// So is the table of card gifts: the card boy's five, the tournaments' prize
// (one call for every desk), もろこし's bonus card (one helper for his two
// counters) and フォーゲル's own card; a chest's card is captioned by the
// field from the card's own name.
TEST(ItemCaptionsTable, HoldsEveryPlaceTheScriptsGiveACard) {
    const char* const files[] = {"CardTutorial.cpp", "CardGames.cpp", "EventPatterns.cpp",
                                 "MarksenElectronicDistrictMaps.cpp"};
    int sites = 0, elsewhere = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVADINE_SOURCE_DIR) + "/story")) {
        const std::string name = entry.path().filename().string();
        bool listed = false;
        for (const char* file : files) listed = listed || name == file;
        std::ifstream in(entry.path());
        std::string line;
        int here = 0;
        while (std::getline(in, line)) here += givesACard(line) ? 1 : 0;
        if (listed) {
            EXPECT_EQ(here, 1) << name;
            sites += here;
        } else {
            EXPECT_EQ(here, 0) << name << " gives a card the caption table does not play";
            elsewhere += here;
        }
    }
    EXPECT_EQ(sites, 4);
    EXPECT_EQ(elsewhere, 0);

    // And the lines hold no card caption the table does not show: the five
    // prize cards, the card boy's gift, his own card and the merchant's card
    // at his two counters. The lines are UTF-8.
    const std::string tails[] = {reinterpret_cast<const char*>(u8"のカードを手に入れた！"),
                                 reinterpret_cast<const char*>(u8"のカードを貰った。")};
    int captions = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVADINE_SOURCE_DIR) + "/content/dialogue")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            for (const std::string& tail : tails) captions += endsWith(line, tail) ? 1 : 0;
    }
    EXPECT_EQ(captions, 9) << "a card caption in the lines that the caption table does not play";
}

}  // namespace
