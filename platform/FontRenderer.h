// TrueType faces through SDL2_ttf: opened once and kept (a bounded cache),
// sized so that ascent plus descent equals the GDI cell height, bold and
// italic synthesised, strings measured and rendered exactly as drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Gfx.h"

namespace fontrender {

struct Face;  // an opened face at one size and style

// The face for a font description (its own file, else the table's next
// choice, else the fallback), or null when no font file opens.
std::shared_ptr<Face> openFace(const gfx::FontDesc& desc);
// The fallback face (IPA Gothic) at the same size and style.
std::shared_ptr<Face> fallbackFor(const Face& face);
// A short string naming the face, size and style, for caches.
const std::string& faceKey(const Face& face);
// The cell height (the GDI height the face was sized for).
int cellHeight(const Face& face);
// True for characters drawn blank by nature (spaces, the ideographic space,
// control characters): any face draws them empty, and they never fall back.
bool isBlank(std::uint32_t codePoint);
// True when the face draws the character: it has a glyph for it and the
// glyph leaves ink. Some faces claim characters they draw nothing for (the
// brush face's full-width "＝"). Decided once per face and character.
bool drawsCharacter(const Face& face, std::uint32_t codePoint);

// A piece of a line, the face that draws it and its width as drawn.
struct Piece {
    std::shared_ptr<Face> face;
    std::string utf8;
    int width;
};
// The line cut into pieces: runs of the face's own glyphs, and runs of the
// fallback's for the characters the face does not draw (lacks, or claims
// and leaves empty) and the fallback does. Blanks go with the run they are
// in. Every screen measures and draws text through these pieces, so a
// centred or boxed line is measured with the fallback's advances.
std::vector<Piece> piecesOf(const std::shared_ptr<Face>& face, const std::string& utf8);
// The pieces' widths summed: the line's width as renderLine draws it.
int lineWidth(const std::vector<Piece>& pieces);
// The pieces side by side, each at the sum of the widths before it, white
// with coverage in alpha as `render` gives; empty for no ink-bearing piece.
bitmap::Image renderLine(const std::vector<Piece>& pieces);

// The width of the UTF-8 string in one face, pixels, as `render` draws it.
int measure(const Face& face, const std::string& utf8);
// The string in one face as white pixels with coverage in alpha, the cell's top at
// row 0; an empty picture for an empty string.
bitmap::Image render(const Face& face, const std::string& utf8);

}  // namespace fontrender
