// Every character of the story's lines and of the data tables' names and
// descriptions comes out in ink (tests/drawnCharacters.h), in the faces the
// screens draw them in: the lines through the message window itself, the
// tables in the menus' face and the shop's. The screens with faces of their
// own are checked in their tests: the crawl (titleScreenTest), the credits
// (staffRollTest), the save panels (saveSlotChooserTest), the headlines
// (newsTickerTest), the battle, race, camp and data screens
// (fixedLabelsFitTest).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Config.h"
#include "engine/TextFont.h"
#include "events/MessageWindow.h"
#include "gamedata/DataFile.h"
#include "gamedata/GameData.h"
#include "tests/builtDialogue.h"
#include "tests/drawnCharacters.h"
#include "tests/shopFixture.h"

namespace {

using drawncheck::ShownText;

// The texts of the draws, each font and text once.
std::vector<ShownText> distinct(const std::vector<testing_gfx::TextDraw>& draws) {
    std::set<std::string> seen;
    std::vector<ShownText> out;
    for (const testing_gfx::TextDraw& d : draws) {
        const std::string key = d.font.face + "|" + std::to_string(d.font.height) + "|" + d.text;
        if (seen.insert(key).second) out.push_back(ShownText{d.font, d.text});
    }
    return out;
}

// The check itself tells a drawn character from an empty glyph and from a
// missing glyph's box, whatever the fallback does.
TEST(EveryCharacterDrawn, TheCheckTellsInkFromAnEmptyGlyphAndFromAMissingGlyphsBox) {
    struct Case {
        const char* face;
        const char* character;  // UTF-8
        bool drawn;
    };
    const Case cases[] = {
        {"HGS行書体", "\xE3\x83\xAB", true},       // ル
        {"HGS行書体", "\xEF\xBC\x9D", false},      // ＝: a glyph with nothing in it
        {"Impact", "A", true},
        {"Impact", "\xEF\xBC\xA1", false},         // Ａ: no glyph, the face's box
        {"ＭＳ ゴシック", "\xEF\xBC\x9D", true},   // ＝
    };
    for (const Case& c : cases) {
        const auto face = fontrender::openFace(gfx::FontDesc{27, 0, 700, false, c.face});
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(drawncheck::drawnInInk(*face, c.character), c.drawn) << c.character;
    }
}

TEST(EveryCharacterDrawn, TheStorysLinesInTheMessageWindow) {
    std::vector<DialogueLine> lines;
    std::string error;
    if (!std::filesystem::exists(std::string(CORVADINE_GAME_DIR) + "/" + kDialogueFile))
        GTEST_SKIP() << "no built lines in " << CORVADINE_GAME_DIR;
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        ASSERT_EQ(chdir(CORVADINE_GAME_DIR), 0);
        const bool read = readBuiltDialogue(lines, error);
        std::filesystem::current_path(previous);
        ASSERT_TRUE(read) << error;
    }
    ASSERT_GT(lines.size(), 1000u);
    resetConfig();
    resetMessageWindow();
    shoptest::Drawn drawn;
    std::vector<testing_gfx::TextDraw> shown;
    for (const DialogueLine& line : lines) {
        setMessagePortrait(line.layout, line.portrait, line.expression);
        setMessage(line.speaker.c_str(), line.lines[0].c_str(), line.lines[1].c_str(), line.lines[2].c_str());
        gMessageMode = 3;  // the whole text at once
        drawn.forget();
        drawMessageWindow(drawn.resources, &drawn.device, 0);
        shown.insert(shown.end(), drawn.device.textDraws.begin(), drawn.device.textDraws.end());
    }
    resetMessageWindow();
    const std::vector<ShownText> texts = distinct(shown);
    ASSERT_GT(texts.size(), 1000u);
    EXPECT_EQ(drawncheck::undrawnCharacters(texts), std::vector<std::string>{});
}

TEST(EveryCharacterDrawn, TheDataTablesNamesAndDescriptionsInTheMenusAndTheShop) {
    const std::string path = std::string(CORVADINE_GAME_DIR) + "/Data.dat";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no built Data.dat in " << CORVADINE_GAME_DIR;
    resetGameDataState();
    ASSERT_EQ(readDataFile(path.c_str()), 0);
    std::vector<std::string> words;
    for (const ItemRecord& r : gItems) words.insert(words.end(), {r.name, r.description});
    for (const WeaponSkillRow& r : gWeaponSkills) words.insert(words.end(), {r.name, r.description});
    for (const StoneSkillRow& r : gStoneSkills) words.insert(words.end(), {r.name, r.description});
    for (const MagicalStoneRecord& r : gMagicalStones) words.insert(words.end(), {r.name, r.description});
    for (const MonsterRecord& r : gMonsters) words.emplace_back(r.name);
    for (const CardRecord& r : gCardTable) words.insert(words.end(), {r.name, r.description});
    for (const UnitBase& r : gUnitBases) words.emplace_back(r.name);
    for (const FormationRecord& r : gFormations) words.emplace_back(r.name);
    for (const Bodyguard& r : gBodyguards) words.emplace_back(r.name);
    resetGameDataState();
    std::vector<ShownText> texts;
    for (const std::string& w : words) {
        if (w.empty()) continue;
        texts.push_back(ShownText{gfx::FontDesc{kMenuFontHeight, 0, 700, false, kMenuFontFace}, w});
        texts.push_back(ShownText{gfx::FontDesc{kShopFontHeight, 0, 700, false, kShopFontFace}, w});
    }
    ASSERT_GT(texts.size(), 500u);
    EXPECT_EQ(drawncheck::undrawnCharacters(texts), std::vector<std::string>{});
}

}  // namespace
