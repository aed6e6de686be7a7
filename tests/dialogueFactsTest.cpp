// The story's names and stones are held to its facts sheet,
// content/dialogue/FACTS.md: every place, group, bank, tournament and the
// country is written one way (the sheet's "Names" table lists the wrong
// spellings that have crept in), and every stone a line names is one of the
// sheet's, counted as the sheet counts them. The lines were written region
// by region, and a country called two names, or a tenth stone, reads as a
// plot hole. What a line states beyond names and counts is for a reader to
// judge, not this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "tests/sourceText.h"

namespace {

const std::string kSourceDir = CORVADINE_SOURCE_DIR;
const std::string kSheet = kSourceDir + "/content/dialogue/FACTS.md";

using sourcetext::readFile;
using sourcetext::trimmed;

// The sources are UTF-8; the test compares in CP932, the game's own text
// (and this file's literals).
std::string readCp932(const std::string& path) { return text::utf8ToCp932(readFile(path)); }

std::string utf8(const std::string& cp932) { return text::cp932ToUtf8(cp932.c_str()); }

// ---- The sheet ----

// The text under a "## " heading, up to the next one.
std::string section(const std::string& sheet, const std::string& heading) {
    const std::string head = "\n## " + heading + "\n";
    const std::size_t start = sheet.find(head);
    if (start == std::string::npos) return "";
    const std::size_t end = sheet.find("\n## ", start + head.size());
    return sheet.substr(start + head.size(), end == std::string::npos ? std::string::npos : end - start - head.size());
}

// The body rows of the first table in `text`.
std::vector<std::vector<std::string>> firstTable(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    bool header = false, rule = false;
    while (std::getline(in, line)) {
        const bool row = !line.empty() && line[0] == '|';
        if (!header) {
            header = row;
            continue;
        }
        if (!rule) {
            rule = true;  // the |---| line
            continue;
        }
        if (!row) break;
        rows.push_back(sourcetext::tableCells(line));
    }
    return rows;
}

struct Spelling {
    std::string name;                 // the one spelling
    std::vector<std::string> wrong;  // the variants the sheet lists
};

std::vector<Spelling> sheetSpellings(const std::string& sheet) {
    std::vector<Spelling> out;
    for (const auto& row : firstTable(section(sheet, "Names"))) {
        if (row.size() < 3) continue;
        Spelling s{row[0], {}};
        const std::string& list = row.back();
        const std::string comma = "、";
        std::size_t at = 0;
        while (at < list.size()) {
            std::size_t next = list.find(comma, at);
            if (next == std::string::npos) next = list.size();
            const std::string variant = trimmed(list.substr(at, next - at));
            if (!variant.empty()) s.wrong.push_back(variant);
            at = next + comma.size();
        }
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> sheetStones(const std::string& sheet) {
    std::vector<std::string> out;
    for (const auto& row : firstTable(section(sheet, "The stones")))
        if (!row.empty()) out.push_back(row[0]);
    return out;
}

const std::vector<std::string> kNumerals = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// The count the sheet gives for the stones: the first numeral followed by
// つ in the stones' section ("九つ"), 0 when there is none.
int sheetStoneCount(const std::string& sheet) {
    const std::string text = section(sheet, "The stones");
    std::size_t best = std::string::npos;
    int count = 0;
    for (std::size_t n = 0; n < kNumerals.size(); ++n) {
        const std::size_t at = text.find(kNumerals[n] + "つ");
        if (at < best) {
            best = at;
            count = static_cast<int>(n) + 1;
        }
    }
    return count;
}

// ---- The texts held to it ----

struct Line {
    std::string where;  // file:line
    std::string text;   // UTF-8
};

// Every line of the dialogue sources (speaker labels and text alike; the
// comments are the writers' notes), of the data tables' names and
// descriptions, and of the pictures' sources, whose words are painted on
// what a player sees (the world map's places among them).
std::vector<Line> contentLines() {
    std::vector<Line> out;
    for (const char* folder : {"content/dialogue", "content/data", "content/pictures"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(kSourceDir) / folder))
            if (entry.path().extension() == ".txt") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::istringstream in(readCp932(path.string()));
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                if (text.empty() || text[0] == '#') continue;
                out.push_back({std::string(folder) + "/" + path.filename().string() + ":" + std::to_string(number), text});
            }
        }
    }
    return out;
}

// The string literals of the game's sources (the lines code sets: battles,
// lectures, captions, menus), one Line each.
std::vector<Line> codeStrings() {
    std::vector<Line> out;
    for (const char* folder : {"story", "battle", "menus", "events", "field", "minigames", "gamedata", "engine"}) {
        const std::filesystem::path root = std::filesystem::path(kSourceDir) / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            // Scanned as UTF-8, where no byte of a Japanese character reads
            // as a quote or a backslash; each literal is then made CP932.
            const std::string src = readFile(entry.path().string());
            const std::string name = std::filesystem::relative(entry.path(), kSourceDir).generic_string();
            int number = 1;
            for (std::size_t i = 0; i < src.size(); ++i) {
                if (src[i] == '\n') ++number;
                if (src.compare(i, 2, "//") == 0) {
                    while (i + 1 < src.size() && src[i + 1] != '\n') ++i;
                } else if (src.compare(i, 2, "/*") == 0) {
                    const std::size_t end = src.find("*/", i + 2);
                    const std::size_t stop = end == std::string::npos ? src.size() : end + 1;
                    number += static_cast<int>(std::count(src.begin() + i, src.begin() + stop, '\n'));
                    i = stop;
                } else if (src[i] == '\'') {
                    while (++i < src.size() && src[i] != '\'')
                        if (src[i] == '\\') ++i;
                } else if (src[i] == '"') {
                    std::string body;
                    while (++i < src.size() && src[i] != '"' && src[i] != '\n') {
                        if (src[i] == '\\' && i + 1 < src.size()) body += src[i++];
                        body += src[i];
                    }
                    // Song and sound titles are file names and stand as they are
                    // ("【チャプター９】海上基地フィングション.mid").
                    const bool fileName = body.find(".mid") != std::string::npos || body.find(".wav") != std::string::npos;
                    if (!body.empty() && !fileName)
                        out.push_back({name + ":" + std::to_string(number), text::utf8ToCp932(body)});
                }
            }
        }
    }
    return out;
}

// ---- The rules ----

// Each variant spelling a line uses: "where: 'wrong' for 'name'".
std::vector<std::string> spellingFaults(const std::vector<Line>& lines, const std::vector<Spelling>& spellings) {
    std::vector<std::string> faults;
    for (const Line& line : lines)
        for (const Spelling& s : spellings)
            for (const std::string& wrong : s.wrong)
                if (line.text.find(wrong) != std::string::npos)
                    faults.push_back(line.where + ": " + utf8(wrong) + " for " + utf8(s.name));
    return faults;
}

using sourcetext::characterStarts;

// Whether the character at `at` is a kanji: the two-byte rows from 0x889F
// on (JIS levels 1 and 2 and the extension rows).
bool isKanji(const std::string& text, std::size_t at) {
    if (at + 1 >= text.size()) return false;
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const unsigned char trail = static_cast<unsigned char>(text[at + 1]);
    return (lead == 0x88 && trail >= 0x9F) || (lead >= 0x89 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEE) ||
           (lead >= 0xFA && lead <= 0xFC);
}

// Stone-like words that are no magical stone's name.
const std::vector<std::string> kNotStones = {
    "魔硝石",  // the word for them all
    "次元石",  // the machine the story calls a stone, destroyed before it began
    "鉄鉱石", "大理石", "方解石",
};

// Each word of two kanji and 石 that is neither one of the sheet's stones
// nor a known other word: "where: word".
std::vector<std::string> stoneFaults(const std::vector<Line>& lines, const std::vector<std::string>& stones) {
    std::vector<std::string> faults;
    const std::string stoneChar = "石";
    for (const Line& line : lines) {
        const std::vector<std::size_t> starts = characterStarts(line.text);
        for (std::size_t k = 2; k < starts.size(); ++k) {
            if (line.text.compare(starts[k], stoneChar.size(), stoneChar) != 0) continue;
            if (!isKanji(line.text, starts[k - 2]) || !isKanji(line.text, starts[k - 1])) continue;
            const std::string word = line.text.substr(starts[k - 2], starts[k] + stoneChar.size() - starts[k - 2]);
            const bool known = std::find(stones.begin(), stones.end(), word) != stones.end() ||
                               std::find(kNotStones.begin(), kNotStones.end(), word) != kNotStones.end();
            if (!known) faults.push_back(line.where + ": " + utf8(word));
        }
    }
    return faults;
}

// The ways a line states how many stones the world holds, around the
// numeral N: 世界にNつ, Nつしかない魔硝石, 全部でNつ, Nつの石がそろう,
// Nつの魔硝石がそろう, Nつの魔硝石がひとつの手に.
struct CountShape {
    std::string before, after;
};
const std::vector<CountShape> kCountShapes = {
    {"世界に", "つ"}, {"", "つしかない魔硝石"}, {"", "つしかない石"}, {"全部で", "つ"}, {"", "つの石がそろ"},
    {"", "つの魔硝石がそろ"}, {"", "つの魔硝石がひとつの手"},
};

// Each statement of the world's count that is not the sheet's: "where: 八つ".
std::vector<std::string> countFaults(const std::vector<Line>& lines, int count) {
    std::vector<std::string> faults;
    for (const Line& line : lines) {
        for (std::size_t n = 0; n < kNumerals.size(); ++n) {
            if (static_cast<int>(n) + 1 == count) continue;
            for (const CountShape& shape : kCountShapes) {
                if (line.text.find(shape.before + kNumerals[n] + shape.after) == std::string::npos) continue;
                faults.push_back(line.where + ": " + utf8(kNumerals[n] + "つ"));
                break;
            }
        }
    }
    return faults;
}

std::string listed(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

}  // namespace

TEST(DialogueFactsTest, TheSheetsNamesAndStonesAreRead) {
    const std::string sheet = readCp932(kSheet);
    ASSERT_FALSE(sheet.empty()) << kSheet;
    const std::vector<Spelling> spellings = sheetSpellings(sheet);
    ASSERT_GE(spellings.size(), 20u) << "the Names table of " << kSheet << " was not found";
    bool country = false;
    for (const Spelling& s : spellings)
        country = country || (s.name == "スキンエンパイア" &&
                              std::find(s.wrong.begin(), s.wrong.end(), "スキン帝国") != s.wrong.end());
    EXPECT_TRUE(country) << "the country's row, with スキン帝国 as its wrong spelling";

    const std::vector<std::string> stones = sheetStones(sheet);
    EXPECT_EQ(stones.size(), 9u) << "the stones table: a row per stone";
    EXPECT_EQ(sheetStoneCount(sheet), static_cast<int>(stones.size()))
        << "the count the sheet states for the stones and the rows of its table";
    for (const std::string& stone : stones)
        EXPECT_TRUE(stoneFaults({{"sheet", stone}}, stones).empty()) << utf8(stone);
}

TEST(DialogueFactsTest, EveryNameIsSpelledTheSheetsWay) {
    const std::vector<Spelling> spellings = sheetSpellings(readCp932(kSheet));
    ASSERT_FALSE(spellings.empty());
    std::vector<Line> lines = contentLines();
    const std::vector<Line> code = codeStrings();
    ASSERT_GT(lines.size(), 5000u) << "the dialogue sources were not found";
    ASSERT_GT(code.size(), 1000u) << "the game's sources were not found";
    lines.insert(lines.end(), code.begin(), code.end());
    const std::vector<std::string> faults = spellingFaults(lines, spellings);
    EXPECT_TRUE(faults.empty()) << faults.size() << " name(s) spelled against " << kSheet << ":" << listed(faults);
}

TEST(DialogueFactsTest, EveryStoneALineNamesIsOneOfTheSheetsAndCountedAsItCountsThem) {
    const std::string sheet = readCp932(kSheet);
    const std::vector<std::string> stones = sheetStones(sheet);
    ASSERT_FALSE(stones.empty());
    std::vector<Line> lines = contentLines();
    const std::vector<Line> code = codeStrings();
    lines.insert(lines.end(), code.begin(), code.end());
    const std::vector<std::string> names = stoneFaults(lines, stones);
    EXPECT_TRUE(names.empty()) << names.size() << " stone(s) the sheet does not know:" << listed(names);
    const std::vector<std::string> counts = countFaults(lines, sheetStoneCount(sheet));
    EXPECT_TRUE(counts.empty()) << counts.size() << " count(s) of the world's stones other than the sheet's:"
                                << listed(counts);
}

TEST(DialogueFactsTest, TheRulesCatchVariantsStonesAndCountsAndPassLookAlikes) {
    const std::vector<Spelling> spellings = {{"スキンエンパイア", {"スキン帝国"}},
                                             {"マルクセングセントラルバンク", {"ＭＺＢセントラルバンク"}}};
    const std::vector<std::string> stones = {"磁界石", "火炎石"};
    struct Case {
        const char* text;
        bool spelling, stone, count;
    };
    const std::vector<Case> cases = {
        {"スキン帝国の兵だ。", true, false, false},
        {"帝国の兵だ。スキンエンパイアの都だ。", false, false, false},  // the empire, unnamed, is fine
        {"ＭＺＢセントラルバンクへようこそ。", true, false, false},
        {"マルクセングセントラルバンクへようこそ。", false, false, false},
        {"この磁界石と火炎石を見て。", false, false, false},
        {"伝説の水晶石を探せ。", false, true, false},
        {"対魔硝石兵器、それに次元石。", false, false, false},
        {"この石、ただの石だよ。", false, false, false},  // one kanji or none before 石
        {"魔硝石は世界に八つ。", false, false, true},
        {"世界に九つしかない魔硝石。", false, false, false},
        {"八つの石がそろったとき。", false, false, true},
        {"これで四つ目だ。あと五つ。", false, false, false},  // what the party holds is no world count
        {"道は一つしかない。", false, false, false},
    };
    for (const Case& c : cases) {
        const std::vector<Line> line = {{"case", c.text}};
        EXPECT_EQ(!spellingFaults(line, spellings).empty(), c.spelling) << utf8(c.text);
        EXPECT_EQ(!stoneFaults(line, stones).empty(), c.stone) << utf8(c.text);
        EXPECT_EQ(!countFaults(line, 9).empty(), c.count) << utf8(c.text);
    }
}
