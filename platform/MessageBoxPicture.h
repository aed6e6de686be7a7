// The picture of the game's warning box (platform/App.h showMessageBox):
// its text wrapped in the game's own gothic face, and an OK button, painted
// into an image the window of platform/sdl/MessageBox.cpp shows. Kept apart
// from the window so tests can lay it out and paint it without a display.
#pragma once

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/FontLayout.h"
#include "platform/Gfx.h"

namespace msgbox {

// The face the box writes with.
gfx::FontDesc boxFont();

// The text's widest wrap and tallest column in pixels, unless the display
// is smaller.
constexpr int kMaxTextWidth = 520;
constexpr int kMaxTextHeight = 600;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Layout {
    bool fontOpened = false;  // false: no face opened, nothing can be written
    int width = 0;            // the client area
    int height = 0;
    int lineHeight = 0;
    // Shift-JIS lines in client coordinates; a text taller than the box
    // ends with "..." on its last line.
    std::vector<fontlayout::PlacedLine> lines;
    Rect button;
};

// Lays out the Shift-JIS text: "\n" breaks lines, a line wider than
// maxTextWidth wraps (between characters where no space offers a break).
Layout layOut(const std::string& textCp932, int maxTextWidth = kMaxTextWidth, int maxTextHeight = kMaxTextHeight);

// The box's pixels, opaque ARGB. `pressed` draws the OK button held down.
bitmap::Image paint(const Layout& layout, bool pressed);

// Colours the end-to-end check compares with.
constexpr std::uint32_t kBackground = 0xFFF0F0F0u;
constexpr std::uint32_t kTextColour = 0xFF000000u;

}  // namespace msgbox
