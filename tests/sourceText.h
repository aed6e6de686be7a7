// Reading the project's own text sources in tests: the sheets' tables
// ("| a | b |" rows) and the pictures' word lists, as the generators and the
// game read them.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/ShiftJisField.h"

namespace sourcetext {

// The whole file as bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    const std::size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The cells of a table row "| a | b | c |", trimmed.
inline std::vector<std::string> tableCells(const std::string& row) {
    std::vector<std::string> out;
    std::size_t at = 1;
    while (at < row.size()) {
        const std::size_t bar = row.find('|', at);
        if (bar == std::string::npos) break;
        out.push_back(trimmed(row.substr(at, bar - at)));
        at = bar + 1;
    }
    return out;
}

// The words of each line of a list file, blank lines and # comments left
// out; empty when the file cannot be read.
inline std::vector<std::vector<std::string>> wordsOfLines(const std::string& path) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) out.push_back(row);
    }
    return out;
}

// The words from `first` on, joined by single spaces (a name with spaces).
inline std::string joinWords(const std::vector<std::string>& words, std::size_t first) {
    std::string s;
    for (std::size_t i = first; i < words.size(); ++i) s += (i > first ? " " : "") + words[i];
    return s;
}

// The start of each character of CP932 text, so a search that steps this
// way never matches across two characters.
inline std::vector<std::size_t> characterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        i += sjis::isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return starts;
}

}  // namespace sourcetext
