// The framing check's table of people (tools/framing/Speakers.h) tied to the
// pictures and the lines: a sprite row it names for someone shows that
// person in content/pictures/characters.txt, and every speaker of the voice
// sheet (content/dialogue/README.md) with a figure there is in it, each of
// their lines told as theirs. A row repainted as someone else, a deleted
// label or a person left out would otherwise turn off the check of their
// lines without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "tools/framing/SceneFraming.h"
#include "tools/framing/Speakers.h"
#include "tests/sourceText.h"

using text::cp932ToUtf8;

namespace {

const std::string kSource = CORVADINE_SOURCE_DIR;

std::vector<std::vector<std::string>> wordsOfLines(const std::string& path) {
    std::vector<std::vector<std::string>> out = sourcetext::wordsOfLines(path);
    EXPECT_FALSE(out.empty()) << path;
    return out;
}

using sourcetext::joinWords;

// What a sprite cell, or a portrait, shows: its name (UTF-8) and its five
// colours (hair, skin, top, bottom, accent).
struct Look {
    std::string name;
    std::string colours;
};

// content/pictures: the rows and cells of the sprite sheets, the townspeople's
// cells, and the portraits' looks.
class Pictures {
public:
    Pictures() {
        const std::string dir = kSource + "/content/pictures/";
        for (const auto& w : wordsOfLines(dir + "characters.txt")) {
            if (w[0] == "cell" && w.size() >= 11)
                cells_[{std::stoi(w[1]), std::stoi(w[2])}] = {joinWords(w, 10), w[5] + w[6] + w[7] + w[8] + w[9]};
            else if (w[0] != "cell" && w.size() >= 9)
                rows_[std::stoi(w[0])] = {joinWords(w, 8), w[3] + w[4] + w[5] + w[6] + w[7]};
        }
        for (const auto& w : wordsOfLines(dir + "townspeople.txt"))
            if (w.size() >= 8) townspeople_.insert({std::stoi(w[0]), std::stoi(w[1])});
        for (const auto& w : wordsOfLines(dir + "portraits.txt")) {
            if (w[0] == "look" && w.size() >= 9) looks_[w[1]] = {w[1], w[4] + w[5] + w[6] + w[7] + w[8]};
            else if (w[0] == "column" && w.size() >= 3) columns_[std::stoi(w[1])] = w[2];
            else if (w[0] == "cell" && w.size() >= 4) portraitCells_[{std::stoi(w[1]), std::stoi(w[2])}] = w[3];
        }
    }

    // What the field shows in a row's pose: a cell line's own look, else a
    // townsperson or a prop (a name in brackets), else the row's look.
    Look sprite(int row, int pose) const {
        const auto cell = cells_.find({row, pose});
        if (cell != cells_.end()) return cell->second;
        if (townspeople_.count({row, pose}) != 0) return {"[a townsperson]", ""};
        if (framing::isProp(row, pose)) return {"[a prop]", ""};
        const auto r = rows_.find(row);
        return r == rows_.end() ? Look{"[no such row]", ""} : r->second;
    }
    // The look a portrait cell draws: a sprite row's ("#n") or a look of
    // portraits.txt; a cell line wins over its column.
    Look portrait(int column, int row) const {
        auto cell = portraitCells_.find({column, row});
        const std::string& look = cell != portraitCells_.end() ? cell->second : columnLook(column);
        if (!look.empty() && look[0] == '#') {
            const auto r = rows_.find(std::stoi(look.substr(1)));
            return r == rows_.end() ? Look{} : r->second;
        }
        const auto l = looks_.find(look);
        return l == looks_.end() ? Look{} : l->second;
    }
    // Whether some row or cell of the sheets is named after `name` (UTF-8) or
    // wears `colours`: the person has a figure on the field.
    bool hasFigure(const std::string& name, const std::string& colours) const {
        for (const auto& [row, look] : rows_)
            if (shows(look, name, colours)) return true;
        for (const auto& [cell, look] : cells_)
            if (shows(look, name, colours)) return true;
        return false;
    }
    // Whether a sheet look is the person's: named after them ("シェリル",
    // "シェリル (child)"), or drawn in the colours of their portrait.
    static bool shows(const Look& look, const std::string& name, const std::string& colours) {
        if (look.name == name || look.name.rfind(name + " (", 0) == 0) return true;
        return !colours.empty() && look.colours == colours;
    }
    const std::set<std::pair<int, int>>& townspeople() const { return townspeople_; }

private:
    std::string columnLook(int column) const {
        const auto c = columns_.find(column);
        return c == columns_.end() ? std::string() : c->second;
    }
    std::map<int, Look> rows_;
    std::map<std::pair<int, int>, Look> cells_;
    std::set<std::pair<int, int>> townspeople_;
    std::map<std::string, Look> looks_;
    std::map<int, std::string> columns_;
    std::map<std::pair<int, int>, std::string> portraitCells_;
};

// The colours of the portrait a person of the table speaks with.
std::string portraitColours(const Pictures& pictures, const framing::Person& p) {
    return pictures.portrait(p.portrait, p.portraitRow < 0 ? 0 : p.portraitRow).colours;
}

// One message of the lines files: its scene (map.event), layout, portrait
// cell and speaker label, in UTF-8.
struct Line {
    std::string key, scene;
    int layout, column, expression;
    std::string label;
};

std::vector<Line> allLines() {
    std::vector<Line> out;
    const std::regex header(R"(^\[([^\]]+)\] (\d+) (\d+) (\d+) ?(.*)$)");
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/content/dialogue")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, header)) continue;
            const std::string key = m[1];
            const std::size_t first = key.find('.'), second = key.find('.', first + 1);
            out.push_back({key, key.substr(0, second), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), m[5]});
        }
    }
    return out;
}

// A speaker of the voice sheet: the name of their row and the other labels
// they speak as, each with the scene it is theirs in ("" everywhere).
struct SheetSpeaker {
    std::string name;
    std::vector<std::pair<std::string, std::string>> labels;
};

bool startsJapanese(const std::string& s) { return !s.empty() && static_cast<unsigned char>(s[0]) >= 0x80; }

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The "who" column of the sheet's Voices table: "ファルク (？？？ in the
// prison, 3.13; 嫌みったらしい声 in the bar, 64.6)". Between the brackets,
// parts split by ";" each list labels (a Japanese word at the head of a
// piece split by "," or " and ") and, perhaps, the scene they hold in. A
// label that no line shows alone is the name's ending ("三世" for
// シーフマスター三世).
std::vector<SheetSpeaker> sheetSpeakers(const std::set<std::string>& spoken) {
    std::ifstream in(kSource + "/content/dialogue/README.md");
    std::vector<SheetSpeaker> out;
    bool inVoices = false;
    const std::regex scene(R"((^|[ ,])(\d+\.\d+)\b)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inVoices = line == "## Voices";
        if (!inVoices || line.rfind("| ", 0) != 0 || line.rfind("| who", 0) == 0) continue;
        const std::string who = trim(line.substr(2, line.find(" |", 2) - 2));
        SheetSpeaker speaker;
        const std::size_t open = who.find(" (");
        speaker.name = trim(who.substr(0, open));
        if (open != std::string::npos) {
            const std::string inside = who.substr(open + 2, who.rfind(')') - open - 2);
            std::stringstream parts(inside);
            for (std::string part; std::getline(parts, part, ';');) {
                std::smatch m;
                const std::string where = std::regex_search(part, m, scene) ? std::string(m[2]) : std::string();
                std::string pieces = std::regex_replace(part, std::regex(" and "), ",");
                std::stringstream split(pieces);
                for (std::string piece; std::getline(split, piece, ',');) {
                    piece = trim(piece);
                    if (!startsJapanese(piece)) continue;
                    std::string label = piece.substr(0, piece.find(' '));
                    if (spoken.count(label) == 0 && spoken.count(speaker.name + label) != 0) label = speaker.name + label;
                    speaker.labels.push_back({label, where});
                }
            }
        }
        out.push_back(speaker);
    }
    return out;
}

}  // namespace

// Every row and pose the table names for a person shows that person on the
// sheets: a row or cell named after them, or drawn in their portrait's
// colours; never a townsperson's pose, a prop or someone else's row.
TEST(FramingSpeakers, EveryRowOfThePeopleTableShowsThatPerson) {
    const Pictures pictures;
    for (const framing::Person& p : framing::people()) {
        const std::string name = cp932ToUtf8(p.name);
        const std::string colours = portraitColours(pictures, p);
        EXPECT_FALSE(colours.empty()) << name << ": portrait " << p.portrait << " draws no look in portraits.txt";
        for (const framing::SpriteOf& s : p.sprites) {
            int poses = 0;
            std::string others;
            for (int pose = 0; pose < framing::DrawnBoxes::kPoses; ++pose) {
                if (!framing::drawnAs(p, s.character, pose)) continue;
                ++poses;
                const Look look = pictures.sprite(s.character, pose);
                if (!Pictures::shows(look, name, colours))
                    others += " pose " + std::to_string(pose) + " shows " + look.name + ";";
            }
            EXPECT_GT(poses, 0) << name << ": row " << s.character << " in no pose";
            EXPECT_EQ(others, "") << name << " is drawn as row " << s.character << ", whose";
        }
    }
}

// The framing check's townspeople are the pictures' (they are no one's cast).
TEST(FramingSpeakers, EveryTownspersonCellIsATownspersonToTheCheck) {
    const Pictures pictures;
    ASSERT_FALSE(pictures.townspeople().empty());
    for (const auto& [row, pose] : pictures.townspeople())
        EXPECT_TRUE(framing::isTownsperson(row, pose)) << "row " << row << " pose " << pose;
}

// Every speaker of the voice sheet who has a figure on the field (a row or
// cell of the sheets named after them or in their portrait's colours) is in
// the table, and each line they speak, by their name or one of the labels the
// sheet gives them (in its scene, when it names one), is told as theirs by
// the name box and the portrait the line shows. A voice is heard, not seen,
// whoever's it is (嫌みったらしい声 of 1.58 is heard either way).
TEST(FramingSpeakers, EverySpeakerOfTheVoiceSheetWithAFigureIsInThePeopleTable) {
    const Pictures pictures;
    const std::vector<Line> lines = allLines();
    ASSERT_GT(lines.size(), 1000u);
    std::set<std::string> spoken;
    for (const Line& l : lines) spoken.insert(l.label);
    const std::vector<SheetSpeaker> sheet = sheetSpeakers(spoken);
    ASSERT_GE(sheet.size(), 20u) << "the Voices table of content/dialogue/README.md";

    int withFigures = 0;
    for (const SheetSpeaker& speaker : sheet) {
        // The portrait their own name speaks with most.
        std::map<std::pair<int, int>, int> portraits;
        for (const Line& l : lines)
            if (l.label == speaker.name && l.layout == 1) ++portraits[{l.column, l.expression}];
        std::string colours;
        int most = 0;
        for (const auto& [cell, count] : portraits)
            if (count > most) {
                most = count;
                colours = pictures.portrait(cell.first, cell.second).colours;
            }
        if (!pictures.hasFigure(speaker.name, colours)) continue;
        ++withFigures;
        const framing::Person* person = framing::speakerOf(text::utf8ToCp932(speaker.name).c_str(), 0, -1, -1);
        if (person == nullptr) {
            ADD_FAILURE() << speaker.name << " has a figure on the field but is not in framing::people()";
            continue;
        }
        EXPECT_EQ(cp932ToUtf8(person->name), speaker.name);
        int theirs = 0;
        for (const Line& l : lines) {
            bool own = l.label == speaker.name;
            for (const auto& [label, scene] : speaker.labels)
                own = own || (l.label == label && (scene.empty() || scene == l.scene));
            const std::string label = text::utf8ToCp932(l.label);
            if (!own || framing::isVoice(label.c_str())) continue;
            ++theirs;
            const framing::Person* told = framing::speakerOf(label.c_str(), l.layout, l.column, l.expression);
            EXPECT_EQ(told, person) << "[" << l.key << "] " << l.label << " is " << speaker.name << ", told as "
                                    << (told == nullptr ? std::string("no one") : cp932ToUtf8(told->name));
        }
        EXPECT_GT(theirs, 0) << speaker.name << " speaks no line";
    }
    EXPECT_GE(withFigures, 20);
}

// A label that names someone by their looks speaks with their portrait: each
// person's own lines beside a portrait show one that the table gives them,
// so a look-label with that portrait is told as theirs.
TEST(FramingSpeakers, EveryPersonsPortraitTellsThem) {
    for (const Line& l : allLines()) {
        if (l.layout != 1) continue;
        const std::string label = text::utf8ToCp932(l.label);
        const framing::Person* byName = framing::speakerOf(label.c_str(), 0, -1, -1);
        if (byName == nullptr) continue;
        const framing::Person* byPortrait = framing::portraitOf(l.column, l.expression);
        EXPECT_EQ(byPortrait, byName) << "[" << l.key << "] " << l.label << " speaks with portrait " << l.column
                                      << " row " << l.expression << ", which tells "
                                      << (byPortrait == nullptr ? std::string("no one") : cp932ToUtf8(byPortrait->name));
    }
}

// Every portrait cell that draws one of the table's people (in the look of
// their own portrait: a cell of another's column too, such as シェリル's in
// 7, 9) tells that person.
TEST(FramingSpeakers, EveryPortraitCellOfAPersonTellsThem) {
    const Pictures pictures;
    for (int column = 0; column < 20; ++column) {
        for (int row = 0; row < 10; ++row) {
            const std::string colours = pictures.portrait(column, row).colours;
            std::vector<const framing::Person*> drawn;
            for (const framing::Person& p : framing::people())
                if (portraitColours(pictures, p) == colours) drawn.push_back(&p);
            if (drawn.empty()) continue;
            const framing::Person* told = framing::portraitOf(column, row);
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), told), drawn.end())
                << "portrait " << column << " row " << row << " draws " << cp932ToUtf8(drawn[0]->name)
                << ", but tells " << (told == nullptr ? std::string("no one") : cp932ToUtf8(told->name));
        }
    }
}
