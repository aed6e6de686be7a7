/*
 * Tests cover three things: the text layout's line splitting, alignment, wrapping and ellipsis
 * cuts under a fixed-pitch measure; the mapping of face names to font files; and the splitting of
 * a line into pieces a face draws and pieces its fallback draws. Layout results are checked
 * against worked pixel arithmetic. Fallback pieces are checked against their measured widths and
 * the ink they leave in a rendered line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/FontLayout.h"

namespace {

// A fixed-pitch measure: one-byte characters 5 pixels, two-byte ones 10.
int measure(const std::string& s) {
    // characterLength gives the byte length of the character at each position, so "a漢" measures 5
    // + 10 = 15.
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const int n = fontlayout::characterLength(s.data() + i, static_cast<int>(s.size() - i));
        w += n == 2 ? 10 : 5;
        i += static_cast<std::size_t>(n);
    }
    return w;
}

fontlayout::Layout lay(const std::string& text, int w, int h, std::uint32_t format) {
    // 20 is the line height these tests expect: a second line sits at y 20, and two lines are 40
    // tall.
    return fontlayout::layoutText(text, w, h, format, 20, measure);
}

TEST(GfxFontLayout, NewlinesStartLinesAndAlignmentPlacesThem) {
    const auto l = lay("ab\ncdef", 100, 100, gfx::kDtRight);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "ab");
    // "ab" is 10 wide, so right alignment in 100 puts it at x 90, and "cdef" (20) at 80; the
    // layout width is the widest line, 20.
    EXPECT_EQ(l.lines[0].x, 90);
    EXPECT_EQ(l.lines[1].y, 20);
    EXPECT_EQ(l.lines[1].x, 80);
    EXPECT_EQ(l.height, 40);
    EXPECT_EQ(l.width, 20);
    const auto c = lay("abcd", 100, 100, gfx::kDtCentre);
    // Centring the 20-pixel "abcd" in 100 gives (100 - 20) / 2 = 40.
    EXPECT_EQ(c.lines[0].x, 40);
    // A single line joins the text across the newline, and vertical centring puts its 20-pixel
    // height at (100 - 20) / 2 = 40.
    const auto v = lay("ab\ncd", 100, 100, gfx::kDtSingleLine | gfx::kDtVCentre);
    ASSERT_EQ(v.lines.size(), 1u);
    EXPECT_EQ(v.lines[0].text, "abcd");
    EXPECT_EQ(v.lines[0].y, 40);
}

TEST(GfxFontLayout, NoWrappingWithoutWordBreak) {
    const auto l = lay("aaaa aaaa aaaa", 30, 100, 0);
    ASSERT_EQ(l.lines.size(), 1u);
    // Fourteen one-byte characters are 70 pixels, over the 30 allowed, yet they stay on one line.
    EXPECT_EQ(l.lines[0].width, 70);
}

TEST(GfxFontLayout, WordBreakWrapsAtSpacesAndBetweenKanji) {
    // Each word is 15 wide, and "aaa bbb" would be 35 > 30, so each word gets its own line without
    // its space.
    const auto l = lay("aaa bbb ccc", 30, 100, gfx::kDtWordBreak);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].text, "aaa");
    EXPECT_EQ(l.lines[1].text, "bbb");
    // Four 10-pixel kanji fill the 40 pixels; the other two wrap with no space to break at.
    const auto k = lay("漢字漢字漢字", 40, 100, gfx::kDtWordBreak);  // 60 pixels of kanji
    ASSERT_EQ(k.lines.size(), 2u);
    EXPECT_EQ(k.lines[0].text, "漢字漢字");
}

TEST(GfxFontLayout, EllipsisCutsOnCharacterBoundariesOnly) {
    // "あいうえお" is 50 pixels; "..." is 15. Widths 30 to 49 must never leave half a character.
    const std::string kana = "あいうえお";
    // Below 15 the "..." alone overflows, so the width bound is checked only from 15 up.
    for (int width = 10; width < 50; ++width) {
        for (std::uint32_t flag : {gfx::kDtWordEllipsis, gfx::kDtEndEllipsis}) {
            const auto l = lay(kana, width, 100, flag);
            const std::string& t = l.lines[0].text;
            ASSERT_GE(t.size(), 3u);
            EXPECT_EQ(t.substr(t.size() - 3), "...");
            const std::string head = t.substr(0, t.size() - 3);
            EXPECT_TRUE(fontlayout::endsOnCharacterBoundary(kana, head.size())) << width;
            // Every kana takes two bytes, so a head of odd length would hold half a character.
            EXPECT_EQ(head.size() % 2, 0u) << width;
            if (width >= 15) {
                EXPECT_LE(l.lines[0].width, width) << width;
            }
        }
    }
    // A line that fits keeps every character; mixed text keeps the kanji whole.
    EXPECT_EQ(lay(kana, 50, 100, gfx::kDtWordEllipsis).lines[0].text, kana);
    // "aあいうえ" is 45 > 39; "aあい" plus the 15 of "..." is 40, too wide, while "aあ" plus "..." is 30.
    EXPECT_EQ(lay("aあいうえ", 39, 100, gfx::kDtWordEllipsis).lines[0].text, "aあ...");
}

TEST(GfxFontLayout, TrailingLeadByteCountsAsOneCharacter) {
    const std::string s = "a\x82";
    // A lead byte with no byte after it counts as one character, so a scan never steps past the
    // end.
    EXPECT_EQ(fontlayout::characterLength(s.data() + 1, 1), 1);
    EXPECT_TRUE(fontlayout::endsOnCharacterBoundary(s, 2));
    EXPECT_FALSE(fontlayout::endsOnCharacterBoundary("あ", 1));
}

}  // namespace

#include "platform/FontFaces.h"

namespace {

// The last case is an unknown name, which gets the same file as the gothic faces.
TEST(GfxFontFaces, EveryGameFaceMapsToItsStandIn) {
    struct Case { const char* face; const char* file; };
    const Case cases[] = {
        {"ＭＳ Ｐゴシック", "ipagp.ttf"},
        {"ＭＳ　Ｐゴシック", "ipagp.ttf"},  // a full-width space
        {"MS UI Gothic", "ipagp.ttf"},
        {"ＭＳ ゴシック", "ipag.ttf"},
        {"HG創英角ﾎﾟｯﾌﾟ体", "RocknRollOne-Regular.ttf"},
        {"HGS行書体", "AoyagiKouzanT.ttf"},
        {"Impact", "LiberationSansNarrow-Bold.ttf"},
        {"Monotype Crosiva", "Z003-MediumItalic.otf"},
        {"Nowhere Sans", "ipagp.ttf"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> files = fontfaces::filesForFace(c.face);
        ASSERT_FALSE(files.empty());
        const std::string& f = files.front();
        // The returned paths include a folder, so only their endings are compared.
        EXPECT_EQ(f.substr(f.size() - std::string(c.file).size()), c.file) << c.file;
    }
}

}  // namespace

#include <memory>
#include <utility>
#include <vector>

#include "platform/FontRenderer.h"
#include "platform/Text.h"

namespace {

// The literals here are CP932, while pieces carry UTF-8.
std::string utf8(const char* cp932) { return text::cp932ToUtf8(cp932); }

// The font file a piece is drawn with, without its folder.
std::string fileOf(const fontrender::Piece& piece) {
    const std::string& key = fontrender::faceKey(*piece.face);
    // The face key begins with the file path, up to the first '|'; with no '/' in it, rfind gives
    // npos and npos + 1 keeps the whole name.
    const std::string file = key.substr(0, key.find('|'));
    return file.substr(file.rfind('/') + 1);
}

// A face may lack a glyph, or claim one and draw nothing (the brush face's
// "＝"): either way the character is drawn, in its place, by the fallback.
// Blanks are empty by nature and stay with the text around them.
TEST(GfxFontFallback, CharactersAFaceDoesNotDrawComeFromTheFallbackInTheirPlace) {
    const std::string brush = "AoyagiKouzanT.ttf", gothic = "ipag.ttf";
    struct Case {
        const char* face;
        const char* text;
        std::vector<std::pair<std::string, const char*>> pieces;  // file, text
    };
    // Blanks join their neighbours: the leading full-width space stays with the brush text, and
    // the trailing space goes with the fallback's "＝".
    const Case cases[] = {
        {"HGS行書体", "シェリル＝コンスタンティウス",
         {{brush, "シェリル"}, {gothic, "＝"}, {brush, "コンスタンティウス"}}},
        {"HGS行書体", "　シェリル＝ ", {{brush, "　シェリル"}, {gothic, "＝ "}}},
        {"HGS行書体", "いま　始まる。", {{brush, "いま　始まる。"}}},
        {"Impact", "Sp 99／ＡＢ", {{"LiberationSansNarrow-Bold.ttf", "Sp 99"}, {gothic, "／ＡＢ"}}},
        {"ＭＳ Ｐゴシック", "ＡＢＣ＝漢字", {{"ipagp.ttf", "ＡＢＣ＝漢字"}}},
    };
    for (const Case& c : cases) {
        const auto face = fontrender::openFace(gfx::FontDesc{27, 0, 700, false, c.face});
        ASSERT_NE(face, nullptr) << utf8(c.face);
        const std::vector<fontrender::Piece> pieces = fontrender::piecesOf(face, utf8(c.text));
        std::vector<std::pair<std::string, std::string>> got, want;
        for (const fontrender::Piece& p : pieces) got.emplace_back(fileOf(p), p.utf8);
        for (const auto& [file, text] : c.pieces) want.emplace_back(file, utf8(text));
        EXPECT_EQ(got, want) << utf8(c.text);
        // Each piece is as wide as it draws; the line is the pieces side by side.
        int width = 0;
        for (const fontrender::Piece& p : pieces) {
            // Each piece is measured with its own face, so the line's width is the sum of its
            // pieces.
            EXPECT_EQ(p.width, fontrender::measure(*p.face, p.utf8)) << p.utf8;
            width += p.width;
        }
        EXPECT_EQ(fontrender::lineWidth(pieces), width);
    }
}

TEST(GfxFontFallback, TheFallbacksGlyphIsDrawnWhereTheMeasureLeavesItsRoom) {
    const auto face = fontrender::openFace(gfx::FontDesc{27, 0, 700, false, "HGS行書体"});
    ASSERT_NE(face, nullptr);
    // U+FF1D is the full-width equals sign, and U+30EB is the katakana "ル".
    EXPECT_FALSE(fontrender::drawsCharacter(*face, 0xFF1D)) << "the brush face's empty \"＝\"";
    EXPECT_TRUE(fontrender::drawsCharacter(*face, 0x30EB));
    const std::vector<fontrender::Piece> pieces = fontrender::piecesOf(face, utf8("ル＝コ"));
    ASSERT_EQ(pieces.size(), 3u);
    const bitmap::Image line = fontrender::renderLine(pieces);
    ASSERT_GT(line.width, 0);
    // Ink in each piece's own columns: "＝" stands between its neighbours.
    int x = 0;
    for (const fontrender::Piece& p : pieces) {
        int ink = 0;
        for (int y = 0; y < line.height; ++y)
            for (int px = x; px < x + p.width && px < line.width; ++px)
                ink += (line.argb[static_cast<std::size_t>(y) * line.width + px] >> 24) > 128 ? 1 : 0;
        EXPECT_GT(ink, 10) << p.utf8;
        x += p.width;
    }
    EXPECT_EQ(x, fontrender::lineWidth(pieces));
}

// The blanks are space, ideographic space, tab, no-break space and em space; underscore, dashes,
// dots and the full-width equals sign are drawn characters, so an empty glyph for them means the
// fallback must draw them.
TEST(GfxFontFallback, BlanksAreTheOnlyCharactersDrawnEmptyOnPurpose) {
    for (const std::uint32_t cp : {0x20u, 0x3000u, 0x09u, 0xA0u, 0x2003u})
        EXPECT_TRUE(fontrender::isBlank(cp)) << cp;
    for (const std::uint32_t cp : {0x41u, 0x5Fu, 0xFF1Du, 0x2015u, 0x30FBu, 0x3002u})
        EXPECT_FALSE(fontrender::isBlank(cp)) << cp;
}

}  // namespace
