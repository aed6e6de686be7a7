/*
 * Turns UTF-8 text into white images whose alpha is the glyph coverage, using SDL_ttf. openFace
 * maps a font description to its candidate files plus the fallback file, and opens each through a
 * cache keyed by file, cell height, bold and italic, fitting every face to the largest size whose
 * line height stays within the cell. piecesOf splits a string into runs, giving a character to the
 * fallback face where the chosen face leaves it without ink, and measures each run. renderLine
 * then places the runs' images side by side, each at the sum of the widths before it. The cache
 * and SDL_ttf's start-up are shared by every call.
 */
#include "platform/FontRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/FontFaces.h"

namespace fontrender {

// An open SDL_ttf font, already sized to fit cell and styled; held by shared_ptr, so a face stays
// open for its holders after the cache lets go of it.
struct Face {
    TTF_Font* font = nullptr;
    std::string file;
    int cell = 0;
    bool bold = false, italic = false;
    // File, cell and style letters joined as text, e.g. the file, then "|20bi" for a bold italic
    // cell of 20.
    std::string key;
    // Per character: whether the face draws it (drawsCharacter).
    mutable std::unordered_map<std::uint32_t, bool> draws;
    // The font closes when the last owner releases the face.
    ~Face() {
        if (font != nullptr) TTF_CloseFont(font);
    }
};

namespace {

using CacheKey = std::tuple<std::string, int, bool, bool>;

// Faces stay open between the game's font blocks (it makes a font for every
// block of text, every frame). A handful are in use at once; the bound only
// guards against a run of distinct sizes.
constexpr std::size_t kMaxOpenFaces = 48;

// A function-local static, created on first use and shared by every open.
std::map<CacheKey, std::shared_ptr<Face>>& cache() {
    static std::map<CacheKey, std::shared_ptr<Face>> c;
    return c;
}

// SDL_ttf starts on first need; a failed start is reported on stderr and tried again at the next
// call.
bool ensureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "gfx: fonts unavailable: %s\n", TTF_GetError());
        return false;
    }
    return true;
}

// Only successful opens are cached, so a file that fails to open is tried again on every call.
std::shared_ptr<Face> open(const std::string& file, int cell, bool bold, bool italic) {
    const CacheKey key{file, cell, bold, italic};
    auto& c = cache();
    const auto it = c.find(key);
    if (it != c.end()) return it->second;
    if (!ensureTtf()) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), cell);
    if (font == nullptr) return nullptr;
    // The largest size whose ascent plus descent fits the cell.
    int size = cell;
    while (size > 1 && TTF_FontHeight(font) > cell) TTF_SetFontSize(font, --size);
    // The loop above shrank the size until the height fits (or the size reached 1); this one grows
    // it while the next size still fits. E.g. if 16 gave height 19 and 13 gave 16, shrinking stops
    // at 13, 14 is tried, overshoots, and 13 is kept.
    while (true) {
        TTF_SetFontSize(font, size + 1);
        if (TTF_FontHeight(font) > cell) break;
        ++size;
    }
    // Put back after the last probe, which left the font one size too large.
    TTF_SetFontSize(font, size);
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    auto face = std::make_shared<Face>();
    face->font = font;
    face->file = file;
    face->cell = cell;
    face->bold = bold;
    face->italic = italic;
    face->key = file + "|" + std::to_string(cell) + (bold ? "b" : "") + (italic ? "i" : "");
    // The whole cache is emptied at the bound, not one entry, and the new face is then added.
    if (c.size() >= kMaxOpenFaces) c.clear();  // faces in use live on in their fonts
    c.emplace(key, face);
    return face;
}

}  // namespace

std::shared_ptr<Face> openFace(const gfx::FontDesc& desc) {
    // A positive height is the cell as it stands, a negative one is negated and 0 gives 16: e.g.
    // -20 gives a cell of 20.
    const int cell = desc.height > 0 ? desc.height : (desc.height < 0 ? -desc.height : 16);
    const bool bold = desc.weight >= 600;
    std::vector<std::string> files = fontfaces::filesForFace(desc.face);
    // The fallback file is tried last, so nullptr means that none of the files opened.
    files.push_back(fontfaces::kFallbackFile);
    for (const std::string& f : files)
        if (auto face = open(f, cell, bold, desc.italic)) return face;
    return nullptr;
}

std::shared_ptr<Face> fallbackFor(const Face& face) {
    return open(fontfaces::kFallbackFile, face.cell, face.bold, face.italic);
}

const std::string& faceKey(const Face& face) { return face.key; }
int cellHeight(const Face& face) { return face.cell; }

namespace {

// The code point at utf8[i], advancing i.
std::uint32_t nextCodePoint(const std::string& utf8, std::size_t& i) {
    // Lead bytes from F0, E0 and C0 take three, two and one continuation bytes: E3 81 82 gives 3,
    // then 0xC1, then 0x3042. Any other byte is returned as its own value, and a sequence cut
    // short by the end of the string stops there.
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) cp = c & 0x07, extra = 3;
    else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return cp;
}

// True when a rendered glyph has any coverage.
bool hasInk(SDL_Surface* s) {
    // Converted so every glyph surface is read as 32-bit ARGB with alpha in the top byte; a failed
    // conversion counts as no ink.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return false;
    bool ink = false;
    SDL_LockSurface(argb);
    // Rows are stepped by pitch, and the scan stops at the first row with any coverage.
    for (int y = 0; y < argb->h && !ink; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::size_t>(y) * argb->pitch);
        ink = std::any_of(row, row + argb->w, [](std::uint32_t p) { return (p >> 24) != 0; });
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return ink;
}

}  // namespace

bool isBlank(std::uint32_t cp) {
    // Control characters, space-like characters, the zero-width space and the byte-order mark;
    // piecesOf never checks these for a glyph and lets them join whatever run is current.
    return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) ||
           cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

bool drawsCharacter(const Face& face, std::uint32_t cp) {
    const auto it = face.draws.find(cp);
    if (it != face.draws.end()) return it->second;
    // Asking the face whether it has a glyph is not enough: the brush face
    // has glyphs for some 4,000 characters of Shift-JIS with no outline in
    // them. The glyph drawn alone, at the face's size, shows it.
    bool draws = TTF_GlyphIsProvided32(face.font, cp) != 0;
    if (draws) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face.font, cp, SDL_Color{255, 255, 255, 255});
        draws = s != nullptr && hasInk(s);
        if (s != nullptr) SDL_FreeSurface(s);
    }
    // Both answers are remembered, so each character is rendered at most once per face.
    face.draws.emplace(cp, draws);
    return draws;
}

std::vector<Piece> piecesOf(const std::shared_ptr<Face>& face, const std::string& utf8) {
    std::vector<Piece> pieces;
    if (face == nullptr) return pieces;
    std::shared_ptr<Face> fallback;  // opened at the first character the face does not draw
    bool fallbackTried = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const std::uint32_t cp = nextCodePoint(utf8, i);
        const Face* drawer = face.get();
        // Blank characters stay with the face and never open the fallback.
        if (!isBlank(cp) && !drawsCharacter(*face, cp)) {
            if (!fallbackTried) {
                fallback = fallbackFor(*face);
                fallbackTried = true;
            }
            // A character neither draws keeps the face's own (its box for
            // a missing glyph).
            if (fallback != nullptr && drawsCharacter(*fallback, cp)) drawer = fallback.get();
        }
        // A new piece starts only when the drawing face changes. For "aX b" with X drawn only by
        // the fallback, the pieces are "a", "X " and "b": the space joins the fallback's run.
        const bool sameRun = !pieces.empty() && (isBlank(cp) || pieces.back().face.get() == drawer);
        if (!sameRun) pieces.push_back(Piece{drawer == face.get() ? face : fallback, "", 0});
        pieces.back().utf8.append(utf8, start, i - start);
    }
    // Widths are measured once the runs are final, each with the face of its own piece.
    for (Piece& p : pieces) p.width = measure(*p.face, p.utf8);
    return pieces;
}

// The sum of the pieces' measured widths, the same advance renderLine uses to place them.
int lineWidth(const std::vector<Piece>& pieces) {
    int w = 0;
    for (const Piece& p : pieces) w += p.width;
    return w;
}

bitmap::Image renderLine(const std::vector<Piece>& pieces) {
    // A single piece is rendered directly, with no canvas to combine.
    if (pieces.size() == 1) return render(*pieces.front().face, pieces.front().utf8);
    bitmap::Image image;
    int x = 0;
    for (const Piece& p : pieces) {
        const bitmap::Image part = render(*p.face, p.utf8);
        if (part.width > 0) {
            // The canvas starts at 0×0 and widens or deepens as parts arrive; pieces are
            // top-aligned.
            const int w = std::max(image.width, x + part.width);
            const int h = std::max(image.height, part.height);
            if (w != image.width || h != image.height) {
                // New area is transparent white, like render's own pixels, and the old rows are
                // copied across at the new row length.
                bitmap::Image grown{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0x00FFFFFFu)};
                for (int y = 0; y < image.height; ++y)
                    std::copy_n(image.argb.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                                grown.argb.begin() + static_cast<std::ptrdiff_t>(y) * w);
                image = std::move(grown);
            }
            // Neighbouring pieces may overlap by an overhang: the stronger
            // coverage wins.
            for (int y = 0; y < part.height; ++y)
                for (int px = 0; px < part.width; ++px) {
                    std::uint32_t& d = image.argb[static_cast<std::size_t>(y) * image.width + x + px];
                    const std::uint32_t sa = part.argb[static_cast<std::size_t>(y) * part.width + px] >> 24;
                    if (sa > (d >> 24)) d = (sa << 24) | 0x00FFFFFFu;
                }
        }
        // The next piece starts at the measured width, even when this part rendered nothing.
        x += p.width;
    }
    return image;
}

int measure(const Face& face, const std::string& utf8) {
    // Empty text, or an SDL_ttf error, gives a width of 0.
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face.font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

bitmap::Image render(const Face& face, const std::string& utf8) {
    bitmap::Image image;
    // Empty text, a failed render or a failed conversion gives a 0×0 image.
    if (utf8.empty()) return image;
    SDL_Surface* s = TTF_RenderUTF8_Blended(face.font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return image;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (argb == nullptr) return image;
    image.width = argb->w;
    image.height = argb->h;
    image.argb.resize(static_cast<std::size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            image.argb[static_cast<std::size_t>(y) * argb->w + x] = (row[x] & 0xFF000000u) | 0x00FFFFFFu;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace fontrender
