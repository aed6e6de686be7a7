// Who a sprite shows. The story's people fight and stand in the scenes as
// their own figure, never as a guard, a prop or a stranger; every monster is
// drawn as what it is (content/data/monster_kinds.txt), a beast never as a
// person nor a person as a beast; an enemy symbol, and a figure standing on
// a map for a battle's enemies, wears the figure of one of the monsters it
// fights with; a sheet row that serves two roles (a snow wolf and a lever, a
// rat and the emperor) shows each role only in the poses that role is used
// in. The names and kinds come from content/pictures/characters.txt, so a
// row repainted as something else, or a monster row, a symbol or a scene
// pointed at the wrong row, fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/DataFile.h"
#include "gamedata/GameData.h"
#include "field/FieldEventHooks.h"
#include "field/FieldMap.h"
#include "platform/Text.h"
#include "story/StoryFlags.h"
#include "tests/sourceText.h"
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
        // A cell line wins over a townsperson of the same pose, as in the sheets.
        for (const auto& words : lines(dir + "townspeople.txt")) {
            if (words.size() >= 8) cells_.emplace(std::make_pair(std::stoi(words[0]), std::stoi(words[1])),
                                                  std::make_pair(std::string("human"), std::string("townsperson")));
        }
    }
    // Kind (human, a monster body, switch, child, gate) and name.
    std::pair<std::string, std::string> at(int character, int pose) const {
        auto cell = cells_.find({character, pose});
        if (cell != cells_.end()) return cell->second;
        auto row = rows_.find(character);
        return row == rows_.end() ? std::pair<std::string, std::string>{"", ""} : row->second;
    }
    std::string name(int character, int pose) const { return at(character, pose).second; }
    // Whether the pose shows the row's own character, not a second role.
    bool ownFigure(int character, int pose) const {
        return rows_.count(character) != 0 && cells_.count({character, pose}) == 0;
    }
    std::size_t rowCount() const { return rows_.size(); }

private:
    static std::vector<std::vector<std::string>> lines(const std::string& path) { return sourcetext::wordsOfLines(path); }
    static std::string joinFrom(const std::vector<std::string>& words, std::size_t first) {
        return utf8ToCp932(sourcetext::joinWords(words, first));
    }
    std::map<int, std::pair<std::string, std::string>> rows_;
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells_;
};

const SheetNames& sheet() {
    static const SheetNames names;
    return names;
}

// What each monster is, by id, from content/data/monster_kinds.txt: its kind
// and its name (UTF-8, as that file spells it).
struct MonsterKind {
    std::string kind, name;
};
const std::map<int, MonsterKind>& monsterKinds() {
    static const std::map<int, MonsterKind> kinds = [] {
        std::map<int, MonsterKind> out;
        std::ifstream in(std::string(CORVADINE_SOURCE_DIR) + "/content/data/monster_kinds.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            int id = -1;
            MonsterKind k;
            if (words >> id >> k.kind >> k.name) out[id] = k;
        }
        return out;
    }();
    return kinds;
}

std::string monsterLabel(int id) {
    return "monster " + std::to_string(id) + " (" + cp932ToUtf8(gMonsters[id].name) + ")";
}

std::string cellLabel(int character, int pose) {
    const auto [kind, name] = sheet().at(character, pose);
    return "character " + std::to_string(character) + " pose " + std::to_string(pose) + ", " + kind + " " +
           cp932ToUtf8(name.c_str());
}

// The last pose a monster's battler shows: 6, or 7 when it may land a dive
// (the techniques 12, 42 and 62 end in pose 7) or cast a stone (the
// scripted monsters; a stone is cast in pose 7).
int lastPoseShown(const MonsterRecord& m) {
    if (m.skills[0] == kScriptedSkill) return 7;
    for (int code : m.skills)
        if (code == 12 || code == 42 || code == 62) return 7;
    return 6;
}

// Why a figure standing for the enemies of `group` does not show one of
// them in `pose`, or "" when it does: the pose must be its row's own
// figure, of the kind of one of the group's monsters.
std::string enemyFigureFault(int group, int character, int pose) {
    if (group <= 0 || group >= kEnemyGroupCount) return "a group out of the table";
    if (!sheet().ownFigure(character, pose)) return cellLabel(character, pose) + " is a second role of the row";
    const std::string kind = sheet().at(character, pose).first;
    std::string fighters;
    for (int id : gEnemyGroups[group].monsters) {
        if (id <= 0 || id >= kMonsterCount) continue;
        auto k = monsterKinds().find(id);
        if (k != monsterKinds().end() && k->second.kind == kind) return "";
        fighters += (fighters.empty() ? "" : ", ") + cp932ToUtf8(gMonsters[id].name);
    }
    return cellLabel(character, pose) + " stands for group " + std::to_string(group) + " (" + fighters + ")";
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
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

// Every monster has a kind, and wears a row of that kind in every pose its
// battler shows: no beast on a guard's row, no bird for a rat, no lever or
// townsperson flashing up when it strikes or dives.
TEST_F(MonsterRows, EveryMonsterIsDrawnAsWhatItIs) {
    std::vector<std::string> faults;
    for (int id = 1; id < kMonsterCount; ++id) {
        const MonsterRecord& m = gMonsters[id];
        auto k = monsterKinds().find(id);
        if (k == monsterKinds().end()) {
            faults.push_back(monsterLabel(id) + " has no kind in monster_kinds.txt");
            continue;
        }
        if (k->second.name != cp932ToUtf8(m.name)) {
            faults.push_back(monsterLabel(id) + " is named " + k->second.name + " in monster_kinds.txt");
        }
        for (int pose = 0; pose <= lastPoseShown(m); ++pose) {
            if (!sheet().ownFigure(m.sprite, pose)) {
                faults.push_back(monsterLabel(id) + ", a " + k->second.kind + ", shows " + cellLabel(m.sprite, pose) +
                                 " (a second role of the row)");
                break;
            }
            if (sheet().at(m.sprite, pose).first != k->second.kind) {
                faults.push_back(monsterLabel(id) + ", a " + k->second.kind + ", is drawn as " +
                                 cellLabel(m.sprite, pose));
                break;
            }
        }
    }
    EXPECT_EQ(monsterKinds().size(), static_cast<std::size_t>(kMonsterCount - 1)) << "one line a monster, 1 to 79";
    EXPECT_TRUE(faults.empty()) << faults.size() << " monsters drawn as something else:" << joinLines(faults);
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

// Figures that stand on a map for the enemies of a battle its scene starts:
// ラドン's two soldiers before battle 22, the stealth base's entrance guards
// before battle 45, and the guard of each room of the old railway (group 90
// + the room).
struct EnemyFigure {
    int map, slot, group;  // group 0: the railway room's
};
constexpr EnemyFigure kEnemyFigures[] = {
    {19, 8, 22}, {19, 9, 22}, {65, 28, 45}, {65, 29, 45}, {128, 1, 0},
};
constexpr int kRailwayRoom = 115;  // the story flag of the railway's room
constexpr int kFirstRailwayGroup = 90;

// Every map in the new game's story state and in every state one story flag
// of 1 to 16 makes (which reaches every stage of a scene that one flag
// drives): each enemy symbol, in the poses a symbol shows (standing and
// walking), wears the figure of a monster of the group it starts, as does
// each figure standing for a battle's enemies; every other figure shown is a
// person (or a lever or the gate), never a creature.
class EveryMapsFigures : public StoryField, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StoryField::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(readDataFile("Data.dat"), 0);
        ASSERT_GT(sheet().rowCount(), 50u);
    }

    // The figures of the current map after its set-up, as faults.
    void check(int map, std::set<std::string>& faults) const {
        for (int slot = 0; slot < kMapObjectCount; ++slot) {
            const MapObject& o = gMapObjects[slot];
            if (!o.present || !o.visible || o.kind == 100) continue;
            const std::string where = "map " + std::to_string(map) + " slot " + std::to_string(slot) + ": ";
            int group = -1;
            if (o.kind == 5) group = o.index;
            for (const EnemyFigure& e : kEnemyFigures) {
                if (e.map != map || e.slot != slot) continue;
                group = e.group != 0 ? e.group : kFirstRailwayGroup + gStoryFlags[kRailwayRoom];
            }
            if (o.kind == 5) {
                for (int pose : {0, 1}) {
                    const std::string fault = enemyFigureFault(group, o.character, pose);
                    if (fault.empty()) continue;
                    faults.insert(where + "the symbol's " + fault);
                    break;
                }
            } else if (group >= 0) {
                const std::string fault = enemyFigureFault(group, o.character, o.pose);
                if (!fault.empty()) faults.insert(where + "the figure's " + fault);
            } else {
                const std::string kind = sheet().at(o.character, o.pose).first;
                if (kind != "human" && kind != "child" && kind != "switch" && kind != "gate")
                    faults.insert(where + "a person shown as " + cellLabel(o.character, o.pose));
            }
        }
    }
};

TEST_P(EveryMapsFigures, SymbolsWearTheirMonstersAndPeopleArePeople) {
    std::set<std::string> faults;
    int symbols = 0;
    const int first = GetParam() * 10;
    for (int map = first; map < first + 10 && map < kMapCount; ++map) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        gScene = 0;
        ASSERT_EQ(loadMap(map), 0) << "map " << map;
        MapObject loaded[kMapObjectCount];
        std::memcpy(loaded, gMapObjects, sizeof loaded);
        for (int flagNumber = -1; flagNumber < 1000; ++flagNumber) {
            for (int value = 1; value <= (flagNumber < 0 ? 1 : 16); ++value) {
                std::memcpy(gMapObjects, loaded, sizeof loaded);
                std::memset(gStoryFlags, 0, sizeof gStoryFlags);
                if (flagNumber >= 0) gStoryFlags[flagNumber] = static_cast<std::uint8_t>(value);
                gScene = 0;
                gCurrentMap = map;
                setUpCurrentMap(1);
                setUpCurrentMap(0);
                check(map, faults);
                if (flagNumber < 0)
                    for (const MapObject& o : gMapObjects) symbols += o.present && o.kind == 5;
            }
        }
    }
    std::vector<std::string> list(faults.begin(), faults.end());
    EXPECT_TRUE(faults.empty()) << faults.size() << " figures of maps " << first << "-" << first + 9
                                << " drawn as something else:" << joinLines(list);
    if (GetParam() == 0) {
        EXPECT_GT(symbols, 0) << "the prison has enemy symbols in a new game";
    }
}

INSTANTIATE_TEST_SUITE_P(MapsByTens, EveryMapsFigures, ::testing::Range(0, (kMapCount + 9) / 10));

// The levers of the battleship's decks and the tower's floors are levers.
TEST_F(StoryField, LeversStayLevers) {
    int levers = 0;
    for (int map : {43, 44, 45, 46, 47, 48, 49, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90}) {
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
        arrive(map, 10, 10, 0, 0);
        for (int slot = 0; slot < kMapObjectCount; ++slot) {
            const MapObject& o = gMapObjects[slot];
            if (!o.present || !o.visible || o.character < 41 || o.character > 43) continue;
            if (o.kind == 5) continue;  // a symbol: EveryMapsFigures
            ++levers;
            EXPECT_EQ(sheet().at(o.character, o.pose).first, "switch")
                << "map " << map << " slot " << slot << " pose " << o.pose;
        }
    }
    EXPECT_GT(levers, 0);
}

}  // namespace
