// The warning box's picture (wrapped text in the game's face, an OK button)
// and the compound text of the legacy window name. The box on a real X
// server is checked by tests/e2e/messageBoxX11.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBoxPicture.h"
#include "platform/Text.h"

namespace {

// Every box the game shows, with a folder as long as a player may have.
std::vector<std::string> boxTexts() {
    const std::string longFolder =
        "/home/player/games/an-unusually-deep-folder-name/with/many/parts/and-some-more-to-make-it-long/"
        "コルヴァディン/インストール先/version-1.00/data";
    return {
        "ゲームデータ「Data.dat」が見つかりません。\n場所：" + longFolder,
        "ゲームデータ「Data.dat」が壊れています（大きさが正しくありません）。\n場所：" + longFolder,
        "コンフィグの実行中には起動できません。",
        "DirectX 9.0cに対応していません。",
        "メモリが不足しています。",
        "オーバーレイ：ビデオメモリが不足しております。",
        "Waveファイルがありません",
        "セカンダリ・バッファの作成に失敗",
        std::string(300, 'W'),  // one word longer than the box: cut between letters
    };
}

// The text as the lines show it: breaks and the spaces a wrap drops removed.
std::string withoutBreaks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\n' && c != ' ') out.push_back(c);
    return out;
}

TEST(MessageBoxPicture, EveryBoxTextFitsItsBoxAndLosesNoCharacter) {
    for (const std::string& text : boxTexts()) {
        SCOPED_TRACE(text::cp932ToUtf8(text.c_str()));
        const msgbox::Layout layout = msgbox::layOut(text);
        ASSERT_TRUE(layout.fontOpened);
        std::string shown;
        int previousBottom = 0;
        for (const fontlayout::PlacedLine& l : layout.lines) {
            EXPECT_GT(l.x, 0);
            EXPECT_LE(l.x + l.width, layout.width - l.x) << "the line leaves the box";
            EXPECT_LE(l.width, msgbox::kMaxTextWidth);
            EXPECT_GE(l.y, previousBottom) << "lines overlap";
            previousBottom = l.y + layout.lineHeight;
            shown += l.text;
        }
        EXPECT_LE(previousBottom, layout.button.y) << "the text runs into the button";
        EXPECT_EQ(withoutBreaks(shown), withoutBreaks(text));
        EXPECT_LE(layout.width, msgbox::kMaxTextWidth + 40);
        EXPECT_GE(layout.button.x, 0);
        EXPECT_LE(layout.button.x + layout.button.w, layout.width);
        EXPECT_LE(layout.button.y + layout.button.h, layout.height);
    }
}

TEST(MessageBoxPicture, ALongFolderWrapsAndAShortTextKeepsOneLine) {
    const std::vector<std::string> texts = boxTexts();
    EXPECT_GE(msgbox::layOut(texts[0]).lines.size(), 3u);
    EXPECT_EQ(msgbox::layOut(texts[2]).lines.size(), 1u);
    // A narrower screen wraps sooner.
    const msgbox::Layout narrow = msgbox::layOut(texts[2], 120);
    EXPECT_GE(narrow.lines.size(), 2u);
    for (const fontlayout::PlacedLine& l : narrow.lines) EXPECT_LE(l.width, 120);
}

TEST(MessageBoxPicture, APathBreaksAfterASlashAndNoLineStartsWithClosingPunctuation) {
    const msgbox::Layout path = msgbox::layOut(
        "場所：/home/player/games/an-unusually-deep-folder-name/with/many/parts/and-some-more-to-make-it-long/"
        "and-longer-still/data");
    ASSERT_GE(path.lines.size(), 2u);
    for (std::size_t i = 0; i + 1 < path.lines.size(); ++i) EXPECT_EQ(path.lines[i].text.back(), '/');
    // Japanese wraps between characters, but not before "。" or "」".
    std::string japanese;
    for (int i = 0; i < 12; ++i) japanese += "「データ」が見つかりません。";
    for (const fontlayout::PlacedLine& l : msgbox::layOut(japanese, 200).lines) {
        EXPECT_NE(l.text.substr(0, 2), "。");
        EXPECT_NE(l.text.substr(0, 2), "」");
        EXPECT_NE(l.text.substr(l.text.size() - 2), "「");
    }
}

TEST(MessageBoxPicture, ATextTallerThanTheScreenEndsWithAnEllipsis) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "行\n";
    const msgbox::Layout layout = msgbox::layOut(text, msgbox::kMaxTextWidth, 200);
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_LE(static_cast<int>(layout.lines.size()) * layout.lineHeight, 200);
    const std::string& last = layout.lines.back().text;
    EXPECT_EQ(last.substr(last.size() - 3), "...");
    EXPECT_LT(layout.height, 300);
}

int darkPixels(const bitmap::Image& picture, int x, int y, int w, int h) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if ((picture.argb[static_cast<std::size_t>(py) * picture.width + px] & 0xFF) < 0x80) ++n;
    return n;
}

TEST(MessageBoxPicture, EveryLineAndTheButtonAreDrawn) {
    const msgbox::Layout layout = msgbox::layOut(boxTexts()[0]);
    const bitmap::Image picture = msgbox::paint(layout, false);
    ASSERT_EQ(picture.width, layout.width);
    ASSERT_EQ(picture.height, layout.height);
    for (const fontlayout::PlacedLine& l : layout.lines)
        EXPECT_GT(darkPixels(picture, l.x, l.y, l.width, layout.lineHeight), 20) << text::cp932ToUtf8(l.text.c_str());
    const msgbox::Rect& b = layout.button;
    EXPECT_GT(darkPixels(picture, b.x + 4, b.y + 4, b.w - 8, b.h - 8), 10) << "no OK on the button";
    // The margins stay the background.
    EXPECT_EQ(picture.argb[0], msgbox::kBackground);
    EXPECT_EQ(picture.argb.back(), msgbox::kBackground);
    // Held down, the button shows it.
    EXPECT_NE(msgbox::paint(layout, true).argb, picture.argb);
}

TEST(LegacyWindowName, ShiftJisBecomesCompoundText) {
    struct Case {
        std::string cp932;
        std::string compound;
    };
    const std::vector<Case> cases = {
        {"Error", "Error"},
        // あ is row 4, cell 2; JIS X 0208 goes into GR once.
        {"あい", "\x1B$)B\xA4\xA2\xA4\xA4"},
        // The title's wave dash and ideographic space are JIS X 0208 too.
        {"\x81\x60\x81\x40", "\x1B$)B\xA1\xC1\xA1\xA1"},
        // ASCII stays in GL between kanji; half-width katakana switch GR.
        {"警告A\xB1", "\x1B$)B\xB7\xD9\xB9\xF0" "A\x1B)I\xB1"},
        // The code page's own extensions and a cut character.
        {"\x87\x40", "?"},
        {"\xFA\x40", "?"},
        {"A\x82", "A?"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::cp932ToCompoundText(c.cp932), c.compound) << c.cp932;
}

}  // namespace
