// Every story step that puts an item in the bag tells the player which item
// it is, by the name the bag will show: a "…を手に入れた！" caption names the
// item the event adds, and an item handed over without a caption is named in
// the speech around it. Each gift is played from its start on the built maps
// and lines, as the field runs it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "gamedata/GameData.h"
#include "minigames/BoatRaceState.h"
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

struct GiftPlayed {
    std::vector<std::string> messages;  // every message shown, whole
    std::vector<int> added;             // items the bag gained, one entry a unit
    bool finished = false;
};

struct ItemCaptions : StoryField {
    void SetUp() override {
        StoryField::SetUp();
        ASSERT_EQ(loadGameData(), 0) << "the game data of " << CORVADINE_GAME_DIR;
    }

    GiftPlayed play(const Gift& gift) {
        for (const auto& [flag, value] : gift.flags) gStoryFlags[flag] = static_cast<std::uint8_t>(value);
        for (int& balance : gMoney) balance = 100000;  // the arcade's fee and the sale's price are paid
        arrive(gift.map, gift.row, gift.col, gift.facing, 1);
        otherScreen = [] {
            if (gScene != kRaceScene) return false;
            gRaceFrames = 600;  // a run well inside every prize's time
            gScene = 0;
            return true;
        };
        choices = gift.choices;
        int before[kItemCount];
        for (int id = 0; id < kItemCount; ++id) before[id] = gItemStock[id].owned;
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

}  // namespace
