// Who a sprite shows. The story's people fight and stand in the scenes as
// their own figure, never as a guard, a prop or a stranger; a sheet row that
// serves two roles (a snow wolf and a lever, a dead knight and the emperor)
// shows each role in the poses that role is used in. The names come from
// content/pictures/characters.txt, so a row repainted as someone else, or a
// monster row or a scene pointed at the wrong row, fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/DataFile.h"
#include "gamedata/GameData.h"
#include "platform/Text.h"
#include "story/StoryFlags.h"
#include "tests/story1Fixture.h"

using story1test::StoryField;
using text::cp932ToUtf8;
using text::utf8ToCp932;

namespace {

// The name a (character, pose) cell of the sprite sheets shows, in CP932 as
// the literals of this file: a "cell" line's own, "townsperson" for the
// poses townspeople.txt fills, else the row's.
class SheetNames {
public:
    SheetNames() {
        const std::string dir = std::string(CORVADINE_SOURCE_DIR) + "/content/pictures/";
        for (const auto& words : lines(dir + "characters.txt")) {
            if (words[0] == "cell" && words.size() >= 11) {
                cells_[{std::stoi(words[1]), std::stoi(words[2])}] = {words[3], joinFrom(words, 10)};
            } else if (words[0] != "cell" && words.size() >= 8) {
                rows_[std::stoi(words[0])] = {words[1], joinFrom(words, 8)};
            }
        }
        for (const auto& words : lines(dir + "townspeople.txt")) {
            if (words.size() >= 8) cells_[{std::stoi(words[0]), std::stoi(words[1])}] = {"human", "townsperson"};
        }
    }
    // Kind (human, a monster body, switch) and name.
    std::pair<std::string, std::string> at(int character, int pose) const {
        auto cell = cells_.find({character, pose});
        if (cell != cells_.end()) return cell->second;
        auto row = rows_.find(character);
        return row == rows_.end() ? std::pair<std::string, std::string>{"", ""} : row->second;
    }
    std::string name(int character, int pose) const { return at(character, pose).second; }
    std::size_t rowCount() const { return rows_.size(); }

private:
    static std::vector<std::vector<std::string>> lines(const std::string& path) {
        std::vector<std::vector<std::string>> out;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string w; words >> w;) row.push_back(w);
            if (!row.empty()) out.push_back(row);
        }
        return out;
    }
    static std::string joinFrom(const std::vector<std::string>& words, std::size_t first) {
        std::string s;
        for (std::size_t i = first; i < words.size(); ++i) s += (i > first ? " " : "") + words[i];
        return utf8ToCp932(s);
    }
    std::map<int, std::pair<std::string, std::string>> rows_;
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells_;
};

const SheetNames& sheet() {
    static const SheetNames names;
    return names;
}

// Every monster row that is one of the story's people, with the sheet row
// named after that person. The battle draws a battler in poses 0 to 7.
struct NamedMonster {
    int row;
    const char* person;  // the name of the sheet row it must wear
};
const NamedMonster kNamedMonsters[] = {
    {31, "ラドン"},       {32, "thief master"}, {33, "thief master"}, {34, "レニウム"},
    {35, "セレン"},       {36, "thief master"}, {37, "ラドン"},       {39, "クロム"},
    {40, "ジェクター"},   {41, "ice general"},  {42, "ice general"},  {43, "アルゴン"},
    {44, "サンレイズ"},   {46, "セレン"},       {52, "マーティ"},     {53, "thief master"},
    {54, "thief master"}, {55, "クロム"},       {60, "thief master"}, {61, "thief master"},
    {62, "ダクトナーレ"}, {64, "アラフォース"}, {65, "アルゴン"},     {66, "アルゴン"},
    {67, "もろこし"},     {68, "アラフォース"}, {75, "クレイバー"},   {76, "セレン"},
    {77, "セレン"},       {79, "thief master"},
};

// The ordinary monsters drawn on the rows that also hold a lever or the
// emperor: in the poses of a battler they are the beast, not the prop.
const NamedMonster kSharedRowMonsters[] = {
    {23, "snow wolf"}, {24, "snow golem"}, {29, "ruins ghost"}, {30, "Ruleno dead knight"}};

class MonsterRows : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameDataState();
        const std::string path = std::string(CORVADINE_GAME_DIR) + "/Data.dat";
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "no built Data.dat in " << CORVADINE_GAME_DIR;
        ASSERT_EQ(readDataFile(path.c_str()), 0);
        ASSERT_GT(sheet().rowCount(), 50u);
    }
    void TearDown() override { resetGameDataState(); }
};

TEST_F(MonsterRows, TheStorysPeopleFightAsTheirOwnFigure) {
    for (const NamedMonster& m : kNamedMonsters) {
        const int character = gMonsters[m.row].sprite;
        for (int pose = 0; pose <= 7; ++pose) {
            EXPECT_EQ(sheet().name(character, pose), m.person)
                << "monster " << m.row << " (" << cp932ToUtf8(gMonsters[m.row].name) << ") wears character "
                << character << ", pose " << pose << ": " << cp932ToUtf8(sheet().name(character, pose).c_str());
        }
    }
}

TEST_F(MonsterRows, BeastsOfRowsThatAlsoHoldLeversAreBeastsInBattlePoses) {
    for (const NamedMonster& m : kSharedRowMonsters) {
        const int character = gMonsters[m.row].sprite;
        for (int pose = 0; pose <= 6; ++pose) {
            EXPECT_EQ(sheet().name(character, pose), m.person) << "monster " << m.row << ", pose " << pose;
            EXPECT_NE(sheet().at(character, pose).first, "switch") << "monster " << m.row << ", pose " << pose;
            EXPECT_NE(sheet().at(character, pose).first, "human") << "monster " << m.row << ", pose " << pose;
        }
    }
}

// A figure a scene places: map, flags to set before arriving, slot, and the
// name its (character, pose) must show.
struct Placement {
    int map;
    std::vector<std::pair<int, int>> flags;
    int slot;
    const char* person;
};

TEST_F(StoryField, TheStorysPeopleStandInTheirScenesAsThemselves) {
    const Placement placements[] = {
        // The emperor's room and his visit to the inn.
        {14, {{flag::kMainPlot, 3}}, 1, "ラドン"},
        {14, {{flag::kMainPlot, 3}}, 2, "クロム"},
        {14, {{flag::kMainPlot, 3}}, 3, "アルゴン"},
        {14, {{flag::kMainPlot, 3}}, 4, "Skin emperor"},
        {21, {{flag::kRoute, 1}}, 8, "Skin emperor"},
        // The roof: クロム and the man with pale blue hair, who is ダクトナーレ.
        {42, {{flag::kAssemblyHall, 3}}, 5, "クロム"},
        {42, {{flag::kAssemblyHall, 3}}, 6, "ダクトナーレ"},
        // The twentieth floor's flashback, then ダクトナーレ beaten.
        {91, {}, 1, "セレン"},
        {91, {}, 2, "ダクトナーレ"},
        {91, {{flag::kTwentiethFlashback, 1}}, 8, "ダクトナーレ"},
        // マーティ at the house in the Ruleno memory and at the castle's top.
        {24, {}, 3, "マーティ"},
        {99, {}, 8, "マーティ"},
        // The sea base's top: クロム and セレン before the battle.
        {119, {}, 6, "クロム"},
        {119, {}, 7, "セレン"},
        // ルサナ in her bed, and sixteen years ago with the child シェリル;
        // the gate in her house (not a crystal golem).
        {62, {}, 29, "ルサナ"},
        {62, {{flag::kDemonRealmDepths, 2}}, 45, "ルサナ"},
        {62, {{flag::kDemonRealmDepths, 2}}, 46, "アラフォース"},
        {62, {{flag::kDemonRealmDepths, 2}}, 47, "シェリル (child)"},
        {63, {{flag::kColerupicEmptied, 1}}, 9, "the gate"},
    };
    for (const Placement& p : placements) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        for (const auto& [number, value] : p.flags) gStoryFlags[number] = static_cast<std::uint8_t>(value);
        arrive(p.map, 10, 10, 0, 0);
        const MapObject& o = gMapObjects[p.slot];
        ASSERT_TRUE(o.present) << "map " << p.map << " slot " << p.slot;
        EXPECT_EQ(o.visible, 1) << "map " << p.map << " slot " << p.slot;
        EXPECT_EQ(sheet().name(o.character, o.pose), p.person)
            << "map " << p.map << " slot " << p.slot << " shows character " << o.character << " pose " << o.pose
            << ": " << cp932ToUtf8(sheet().name(o.character, o.pose).c_str());
    }
}

// The enemy symbols of the snow hill and the ruins are beasts, ghosts and
// knights; the levers of the battleship's decks and the tower's floors are
// levers.
TEST_F(StoryField, SymbolsWearMonstersAndLeversStayLevers) {
    for (int map : {59, 60, 61, 124, 125, 94, 96, 97, 98}) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        arrive(map, 10, 10, 0, 0);
        int symbols = 0;
        for (int slot = 0; slot < kMapObjectCount; ++slot) {
            const MapObject& o = gMapObjects[slot];
            if (!o.present || o.kind != 5) continue;
            ++symbols;
            const auto [kind, name] = sheet().at(o.character, o.pose);
            EXPECT_TRUE(kind != "switch" && kind != "human") << "map " << map << " slot " << slot << ": " << name;
        }
        EXPECT_GT(symbols, 0) << "map " << map;
    }
    int levers = 0;
    for (int map : {43, 44, 45, 46, 47, 48, 49, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90}) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        arrive(map, 10, 10, 0, 0);
        for (int slot = 0; slot < kMapObjectCount; ++slot) {
            const MapObject& o = gMapObjects[slot];
            if (!o.present || !o.visible || o.character < 41 || o.character > 43) continue;
            if (o.kind == 5) continue;  // a symbol, checked above
            ++levers;
            EXPECT_EQ(sheet().at(o.character, o.pose).first, "switch")
                << "map " << map << " slot " << slot << " pose " << o.pose;
        }
    }
    EXPECT_GT(levers, 0);
}

}  // namespace
