#include "platform/MessageBoxPicture.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/FontRenderer.h"
#include "platform/Text.h"

namespace msgbox {
namespace {

constexpr int kMargin = 20;         // around the text
constexpr int kLineGap = 4;         // between lines, under the cell
constexpr int kButtonGap = 18;      // from the text to the button
constexpr int kBottomMargin = 14;   // under the button
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kMinWidth = 240;

constexpr std::uint32_t kButtonFace = 0xFFE1E1E1u;
constexpr std::uint32_t kButtonPressedFace = 0xFFCCE4F7u;
constexpr std::uint32_t kButtonBorder = 0xFF0078D7u;  // the default button's blue

using FacePtr = std::shared_ptr<fontrender::Face>;

// The line's width, with the fallback's glyphs where the box's face draws
// none, as the game's own text does.
int measureLine(const FacePtr& face, const std::string& cp932) {
    return fontrender::lineWidth(
        fontrender::piecesOf(face, text::cp932ToUtf8(cp932.data(), static_cast<int>(cp932.size()))));
}

// Draws the line's coverage in `colour` over the picture, its cell's top-left at (x, y).
void drawLine(bitmap::Image& picture, const FacePtr& face, const std::string& cp932, int x, int y,
              std::uint32_t colour) {
    const bitmap::Image glyphs = fontrender::renderLine(
        fontrender::piecesOf(face, text::cp932ToUtf8(cp932.data(), static_cast<int>(cp932.size()))));
    for (int gy = 0; gy < glyphs.height; ++gy) {
        const int py = y + gy;
        if (py < 0 || py >= picture.height) continue;
        for (int gx = 0; gx < glyphs.width; ++gx) {
            const int px = x + gx;
            if (px < 0 || px >= picture.width) continue;
            const std::uint32_t a = glyphs.argb[static_cast<std::size_t>(gy) * glyphs.width + gx] >> 24;
            if (a == 0) continue;
            std::uint32_t& d = picture.argb[static_cast<std::size_t>(py) * picture.width + px];
            std::uint32_t out = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const std::uint32_t s = (colour >> shift) & 0xFF;
                const std::uint32_t b = (d >> shift) & 0xFF;
                out |= ((s * a + b * (255 - a) + 127) / 255) << shift;
            }
            d = out;
        }
    }
}

void fill(bitmap::Image& picture, const Rect& r, std::uint32_t colour) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, picture.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, picture.width); ++x)
            picture.argb[static_cast<std::size_t>(y) * picture.width + x] = colour;
}

void frame(bitmap::Image& picture, const Rect& r, int thickness, std::uint32_t colour) {
    fill(picture, {r.x, r.y, r.w, thickness}, colour);
    fill(picture, {r.x, r.y + r.h - thickness, r.w, thickness}, colour);
    fill(picture, {r.x, r.y, thickness, r.h}, colour);
    fill(picture, {r.x + r.w - thickness, r.y, thickness, r.h}, colour);
}

// The start of every character of a Shift-JIS string, and its end.
std::vector<std::size_t> characterStarts(const std::string& s) {
    std::vector<std::size_t> b;
    for (std::size_t i = 0; i < s.size();
         i += static_cast<std::size_t>(fontlayout::characterLength(s.data() + i, static_cast<int>(s.size() - i))))
        b.push_back(i);
    b.push_back(s.size());
    return b;
}

bool isOneOf(const std::string& character, std::initializer_list<const char*> set) {
    for (const char* c : set)
        if (character == c) return true;
    return false;
}

// Where a box line may end before the character at starts[k]: after a space
// or a slash (a folder's path breaks between its parts), or next to
// Japanese; never before closing punctuation nor after an opening bracket.
bool mayBreakBefore(const std::string& s, const std::vector<std::size_t>& starts, std::size_t k) {
    const std::string before = s.substr(starts[k - 1], starts[k] - starts[k - 1]);
    const std::string after = s.substr(starts[k], starts[k + 1] - starts[k]);
    if (isOneOf(after, {"。", "、", "」", "』", "）", "，", "．", "！", "？", "ー", "…", "：", ")", ",", ".", ":", " "}))
        return false;
    if (isOneOf(before, {"「", "『", "（", "("})) return false;
    if (before == " " || before == "/") return true;
    return before.size() == 2 || after.size() == 2;
}

// One line of the text cut into lines no wider than `width`: each as long as
// fits, ending at the last break in its second half, else where it fills.
std::vector<std::string> wrapLine(std::string rest, int width, const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    while (measure(rest) > width) {
        const std::vector<std::size_t> starts = characterStarts(rest);
        if (starts.size() <= 2) break;  // one character wider than the box stays whole
        // The most whole characters that fit, at least one.
        std::size_t lo = 1, hi = starts.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (measure(rest.substr(0, starts[mid])) <= width) lo = mid;
            else hi = mid - 1;
        }
        lo = std::min(lo, starts.size() - 2);  // a character is left for the next line
        std::size_t cut = lo;
        for (std::size_t k = lo; k > lo / 2 && k >= 1; --k)
            if (mayBreakBefore(rest, starts, k)) {
                cut = k;
                break;
            }
        std::string head = rest.substr(0, starts[cut]);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        std::size_t next = starts[cut];
        while (next < rest.size() && rest[next] == ' ') ++next;
        lines.push_back(std::move(head));
        rest.erase(0, next);
    }
    if (!rest.empty() || lines.empty()) lines.push_back(std::move(rest));
    return lines;
}

}  // namespace

gfx::FontDesc boxFont() { return gfx::FontDesc{16, 0, 400, false, "ＭＳ Ｐゴシック"}; }

Layout layOut(const std::string& textCp932, int maxTextWidth, int maxTextHeight) {
    Layout layout;
    const FacePtr face = fontrender::openFace(boxFont());
    if (!face) return layout;
    layout.fontOpened = true;
    layout.lineHeight = fontrender::cellHeight(*face) + kLineGap;
    const auto measure = [&face](const std::string& cp932) { return measureLine(face, cp932); };
    const int wrapWidth = std::max(maxTextWidth, 64);
    fontlayout::Layout text;
    std::size_t from = 0;
    while (from <= textCp932.size()) {
        // "\n" (after an optional "\r") ends a line; a second byte is never one.
        std::size_t end = from;
        while (end < textCp932.size() && textCp932[end] != '\n')
            end += static_cast<std::size_t>(
                fontlayout::characterLength(textCp932.data() + end, static_cast<int>(textCp932.size() - end)));
        std::string logical = textCp932.substr(from, end - from);
        if (!logical.empty() && logical.back() == '\r') logical.pop_back();
        for (std::string& l : wrapLine(std::move(logical), wrapWidth, measure)) {
            const int y = static_cast<int>(text.lines.size()) * layout.lineHeight;
            const int w = measure(l);
            text.lines.push_back(fontlayout::PlacedLine{std::move(l), 0, y, w});
        }
        from = end + 1;
    }

    // A text taller than the screen keeps its first lines and says it goes on.
    const std::size_t maxLines = static_cast<std::size_t>(std::max(maxTextHeight / layout.lineHeight, 1));
    if (text.lines.size() > maxLines) {
        text.lines.resize(maxLines);
        std::string& last = text.lines.back().text;
        const std::vector<std::size_t> starts = characterStarts(last);
        std::size_t keep = starts.size() - 1;
        while (keep > 0 && measure(last.substr(0, starts[keep]) + "...") > wrapWidth) --keep;
        last = last.substr(0, starts[keep]) + "...";
        text.lines.back().width = measure(last);
    }

    int textWidth = 0;
    for (const fontlayout::PlacedLine& l : text.lines) textWidth = std::max(textWidth, l.width);
    const int textHeight = static_cast<int>(text.lines.size()) * layout.lineHeight - kLineGap;
    layout.width = std::max(textWidth + 2 * kMargin, kMinWidth);
    layout.height = kMargin + textHeight + kButtonGap + kButtonHeight + kBottomMargin;
    for (fontlayout::PlacedLine& l : text.lines) {
        l.x += kMargin;
        l.y += kMargin;
    }
    layout.lines = std::move(text.lines);
    layout.button = Rect{(layout.width - kButtonWidth) / 2, layout.height - kBottomMargin - kButtonHeight, kButtonWidth,
                         kButtonHeight};
    return layout;
}

bitmap::Image paint(const Layout& layout, bool pressed) {
    bitmap::Image picture;
    if (layout.width <= 0 || layout.height <= 0) return picture;
    picture.width = layout.width;
    picture.height = layout.height;
    picture.argb.assign(static_cast<std::size_t>(layout.width) * layout.height, kBackground);
    const FacePtr face = fontrender::openFace(boxFont());
    if (!face) return picture;
    for (const fontlayout::PlacedLine& l : layout.lines) drawLine(picture, face, l.text, l.x, l.y, kTextColour);

    // The OK button, the default one: a blue frame that deepens when held.
    const Rect& b = layout.button;
    fill(picture, b, pressed ? kButtonPressedFace : kButtonFace);
    frame(picture, b, pressed ? 2 : 1, kButtonBorder);
    const std::string label = "OK";
    const int labelWidth = measureLine(face, label);
    const int cell = fontrender::cellHeight(*face);
    drawLine(picture, face, label, b.x + (b.w - labelWidth) / 2, b.y + (b.h - cell) / 2, kTextColour);
    return picture;
}

}  // namespace msgbox
