// Whether every character of the game's texts comes out in ink: drawn by the
// face the game draws the text in, or, where that face has no glyph or an
// empty one, by the fallback face. Each character is judged by drawing it
// alone with the face the line's pieces give it, with the real font files.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/FontRenderer.h"
#include "platform/Gfx.h"
#include "platform/Text.h"
#include "tests/drawingRecordingDevice.h"

namespace drawncheck {

// A text the game shows and the font it draws it in.
struct ShownText {
    gfx::FontDesc font;
    std::string cp932;
};

// The font descriptions of draws recorded from the screens.
inline std::vector<ShownText> shownTexts(const std::vector<testing_gfx::TextDraw>& draws) {
    std::vector<ShownText> out;
    for (const testing_gfx::TextDraw& d : draws) out.push_back(ShownText{d.font, d.text});
    return out;
}

// The text's lines as the layout cuts them ("\n", "\r\n"), in UTF-8.
inline std::vector<std::string> utf8Lines(const std::string& cp932) {
    std::vector<std::string> lines{""};
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cp932[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 < cp932.size()) {
            lines.back().append(cp932, i++, 2);
        } else if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(cp932[i]);
        }
    }
    for (std::string& l : lines) l = text::cp932ToUtf8(l.c_str(), static_cast<int>(l.size()));
    return lines;
}

// The UTF-8 characters of a string, each with its code point.
inline std::vector<std::pair<std::string, std::uint32_t>> utf8Characters(const std::string& utf8) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.emplace_back(utf8.substr(i, n), cp);
        i += n;
    }
    return out;
}

// True when the face draws the character alone in ink of its own: not
// blank, and not the box the face draws for characters it has no glyph for
// (its drawing of U+FFFF, which no font has).
inline bool drawnInInk(const fontrender::Face& face, const std::string& character) {
    const bitmap::Image alone = fontrender::render(face, character);
    bool ink = false;
    for (const std::uint32_t p : alone.argb) ink = ink || (p >> 24) != 0;
    if (!ink) return false;
    const bitmap::Image box = fontrender::render(face, "\xEF\xBF\xBF");
    return !(box.width == alone.width && box.height == alone.height && box.argb == alone.argb);
}

// Every character drawn in no ink (or as a missing glyph's box), once per
// face, size and character, as
// "＝ U+FF1D in HGS行書体 27 (drawn by AoyagiKouzanT.ttf): "…" and 2 more
// texts"; empty when every character is drawn. Blanks (spaces, the
// ideographic space) are drawn empty on purpose and are passed over.
inline std::vector<std::string> undrawnCharacters(const std::vector<ShownText>& texts) {
    std::map<std::pair<std::string, std::uint32_t>, bool> inked;  // drawing face's key, character
    struct Miss {
        std::string first;
        std::set<std::string> others;
    };
    std::map<std::string, Miss> misses;  // "character in face" -> the texts it is in
    std::set<std::string> unopened;
    for (const ShownText& t : texts) {
        const std::string faceName = text::cp932ToUtf8(t.font.face.c_str());
        const std::shared_ptr<fontrender::Face> face = fontrender::openFace(t.font);
        if (!face) {
            unopened.insert("no font file opens for " + faceName);
            continue;
        }
        for (const std::string& line : utf8Lines(t.cp932)) {
            for (const fontrender::Piece& piece : fontrender::piecesOf(face, line)) {
                for (const auto& [character, cp] : utf8Characters(piece.utf8)) {
                    if (fontrender::isBlank(cp)) continue;
                    const auto key = std::make_pair(fontrender::faceKey(*piece.face), cp);
                    auto it = inked.find(key);
                    if (it == inked.end()) it = inked.emplace(key, drawnInInk(*piece.face, character)).first;
                    if (it->second) continue;
                    const std::string file = key.first.substr(key.first.rfind('/') + 1);
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
                    const std::string what = character + " " + code + " in " + faceName + " " +
                                             std::to_string(t.font.height) + " (drawn by " +
                                             file.substr(0, file.find('|')) + ")";
                    const std::string shown = text::cp932ToUtf8(t.cp932.c_str());
                    auto [m, isNew] = misses.emplace(what, Miss{shown, {}});
                    if (!isNew && shown != m->second.first) m->second.others.insert(shown);
                }
            }
        }
    }
    std::vector<std::string> out(unopened.begin(), unopened.end());
    for (const auto& [what, miss] : misses)
        out.push_back(what + ": \"" + miss.first + "\"" +
                      (miss.others.empty() ? "" : " and " + std::to_string(miss.others.size()) + " more texts"));
    return out;
}

}  // namespace drawncheck
