/*
 * Loads the character tables from the content directory once, on first use, into one static
 * Tables, and answers every lookup from it. characters.txt gives the sixty numbered looks and the
 * extra role of some (row, pose) cells. townspeople.txt keys looks by (row, pose). portraits.txt
 * names extra looks, maps each portrait column to a look reference and overrides single (column,
 * row) cells. A reference is "#n" for character n, or a name from a look line. Returned pointers
 * point into the static tables, so they stay valid for the rest of the run.
 */
#include "tools/picgen/Characters.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/picgen/Picture.h"

namespace picgen {

pic::Rgb parseHex(const std::string& hex) {
    // Base 16 with no prefix needed, and only the low 24 bits are kept: "ff8040" gives (255, 128,
    // 64). Text that is not hex parses as 0, giving black.
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    return pic::rgb(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255));
}

namespace {

// The same test fills Look::female for every parsed look.
bool isFemaleStyle(const std::string& style) { return style == "long" || style == "tail" || style == "bun"; }

// Reads the lines of a source file without comments and blanks.
std::vector<std::vector<std::string>> readTable(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(contentDir() + "/" + file);
    // A missing table ends the program with status 1, so every table below can assume it was read.
    if (!in) {
        std::fprintf(stderr, "picgen: missing %s/%s\n", contentDir().c_str(), file.c_str());
        std::exit(1);
    }
    std::string line;
    while (std::getline(in, line)) {
        // Only a '#' in the first column marks a comment; a '#' after leading spaces makes a
        // normal row.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string w;
        while (words >> w) row.push_back(w);
        // Whitespace-only lines give no row, so every returned row has a first word for callers to
        // test.
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// Words from at: an optional kind, the style, five hex colours (hair, skin, top, bottom, accent),
// then the name. The caller must ensure at + 6 words, or at + 7 with a kind. For example, a
// character line "id kind style c1..c5" needs the 8 words checked below.
Look lookFrom(const std::vector<std::string>& f, size_t at, bool withKind) {
    Look l;
    if (withKind) l.kind = f[at++];
    l.style = f[at++];
    l.hair = parseHex(f[at++]);
    l.skin = parseHex(f[at++]);
    l.top = parseHex(f[at++]);
    l.bottom = parseHex(f[at++]);
    l.accent = parseHex(f[at++]);
    for (size_t i = at; i < f.size(); ++i) l.name += (i > at ? " " : "") + f[i];
    l.female = isFemaleStyle(l.style);
    return l;
}

struct Tables {
    // Ids never listed keep the default Look (human, short hair, empty name).
    std::vector<Look> characters = std::vector<Look>(60);
    std::map<std::pair<int, int>, Look> townspeople;
    std::map<std::pair<int, int>, Look> cells;
    std::map<std::string, Look> extras;
    std::map<int, std::string> columnLook;
    std::map<std::pair<int, int>, std::pair<std::string, int>> cellOverride;
};

const Tables& tables() {
    // A function-local static, so all three files are read once, on the first call of any lookup.
    static Tables t = [] {
        Tables r;
        for (const auto& f : readTable("characters.txt")) {
            if (f[0] == "cell") {
                if (f.size() < 10) continue;
                const int id = std::atoi(f[1].c_str()), pose = std::atoi(f[2].c_str());
                // A cell line needs 3 + 7 words. Out-of-range ids or poses are dropped, and a
                // later line for the same key overwrites an earlier one.
                if (id >= 0 && id < 60 && pose >= 0 && pose < 10) r.cells[{id, pose}] = lookFrom(f, 3, true);
                continue;
            }
            if (f.size() < 8) continue;
            int id = std::atoi(f[0].c_str());
            if (id >= 0 && id < 60) r.characters[id] = lookFrom(f, 1, true);
        }
        for (const auto& f : readTable("townspeople.txt")) {
            if (f.size() < 8) continue;
            r.townspeople[{std::atoi(f[0].c_str()), std::atoi(f[1].c_str())}] = lookFrom(f, 2, false);
        }
        for (const auto& f : readTable("portraits.txt")) {
            if (f[0] == "look" && f.size() >= 9) {
                Look l = lookFrom(f, 2, true);
                // The look's key word becomes its name, whatever words follow the colours.
                l.name = f[1];
                r.extras[f[1]] = l;
            } else if (f[0] == "column" && f.size() >= 3) {
                r.columnLook[std::atoi(f[1].c_str())] = f[2];
            } else if (f[0] == "cell" && f.size() >= 5) {
                // The override holds a look reference and the expression shown in that cell.
                r.cellOverride[{std::atoi(f[1].c_str()), std::atoi(f[2].c_str())}] = {f[3], std::atoi(f[4].c_str())};
            }
        }
        return r;
    }();
    return t;
}

const Look* resolveLook(const std::string& ref) {
    const Tables& t = tables();
    if (!ref.empty() && ref[0] == '#') {
        int id = std::atoi(ref.c_str() + 1);
        // "#n" with n outside 0-59 falls through to a name lookup of the whole string.
        if (id >= 0 && id < 60) return &t.characters[id];
    }
    auto it = t.extras.find(ref);
    return it == t.extras.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<Look>& characterLooks() { return tables().characters; }

const Look* townspersonLook(int row, int pose) {
    const auto& m = tables().townspeople;
    auto it = m.find({row, pose});
    return it == m.end() ? nullptr : &it->second;
}

const Look* cellLook(int row, int pose) {
    const auto& m = tables().cells;
    auto it = m.find({row, pose});
    return it == m.end() ? nullptr : &it->second;
}

const Look* extraLook(const std::string& name) { return resolveLook(name); }

PortraitCell portraitCell(int column, int row) {
    const Tables& t = tables();
    auto o = t.cellOverride.find({column, row});
    // An override wins over the column's look and fixes its own expression; resolveLook may still
    // give a null look.
    if (o != t.cellOverride.end()) return PortraitCell{resolveLook(o->second.first), o->second.second};
    auto c = t.columnLook.find(column);
    if (c == t.columnLook.end()) return PortraitCell{};
    // Without an override, the row number is the expression. A column with no look gives a null
    // look and expression 0.
    return PortraitCell{resolveLook(c->second), row};
}

}  // namespace picgen
