// boxcheck: does a captured warning box show the text it should?
// Usage:
//   boxcheck <box.xwd> <text> [--png out.png]
//       compares the window dump (xwd -id <box>) with the text drawn here by
//       the box's face, line by line where the box lays it out; exit 0 when
//       every line matches, 1 when not, 2 on a bad dump
//   boxcheck --button <text>
//       prints the centre of the OK button, in the box's own pixels
// The text is UTF-8 as the player should read it, "\n" for a line break.
// The end-to-end check of the box (tests/e2e/messageBoxX11.sh) runs it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FontRenderer.h"
#include "platform/MessageBoxPicture.h"
#include "platform/Text.h"
#include "tools/common/PngFile.h"

namespace {

// A window dump read into ARGB pixels, row 0 at the top.
struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

int lowestBit(std::uint32_t mask) {
    int n = 0;
    while (mask != 0 && (mask & 1u) == 0) mask >>= 1, ++n;
    return n;
}

// The XWD format: a header of big-endian 32-bit fields, the window's name,
// the colour map, then the pixels in the server's own byte order. Only the
// true-colour visuals of 24 and 32 bits a pixel, what Xvfb has at depth 24.
bool readXwd(const std::string& path, Capture& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 100) return error = "too short for a window dump", false;
    const auto field = [&b](int i) { return bigEndian32(b, static_cast<std::size_t>(i) * 4); };
    const std::uint32_t headerSize = field(0), version = field(1), format = field(2);
    const int width = static_cast<int>(field(4)), height = static_cast<int>(field(5));
    const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t visualClass = field(13), redMask = field(14), greenMask = field(15), blueMask = field(16);
    const std::uint32_t colours = field(19);
    if (version != 7 || format != 2) return error = "not a ZPixmap window dump of version 7", false;
    if (visualClass != 4 && visualClass != 5) return error = "not a true-colour visual", false;
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return error = "pixels of " + std::to_string(bitsPerPixel) + " bits", false;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return error = "no picture", false;
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (start + static_cast<std::size_t>(bytesPerLine) * height > b.size()) return error = "the pixels are cut short", false;
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * height);
    const int bytes = static_cast<int>(bitsPerPixel / 8);
    const auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        const std::uint32_t top = mask >> lowestBit(mask);
        return top == 0 ? 0u : ((pixel & mask) >> lowestBit(mask)) * 255u / top;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = b.data() + start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * bytes;
            std::uint32_t pixel = 0;
            for (int k = 0; k < bytes; ++k) {
                const int shift = byteOrder == 0 ? 8 * k : 8 * (bytes - 1 - k);  // 0: least significant first
                pixel |= std::uint32_t{p[k]} << shift;
            }
            out.argb[static_cast<std::size_t>(y) * width + x] =
                0xFF000000u | (channel(pixel, redMask) << 16) | (channel(pixel, greenMask) << 8) | channel(pixel, blueMask);
        }
    return true;
}

// The expected text as the box's lines: "\n" in the argument is a break.
std::string textFromArgument(const char* arg) {
    std::string utf8;
    for (const char* p = arg; *p != '\0'; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            utf8 += '\n';
            ++p;
        } else {
            utf8 += *p;
        }
    }
    return text::utf8ToCp932(utf8);
}

int channelOf(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Compares each laid-out line with the face's own drawing of it (the
// fallback's glyphs where the face draws none) over the box's background. A pixel differs when a channel is off by more than a
// quarter; a line matches when under 2 % of its inked pixels differ.
bool linesMatch(const Capture& capture, const msgbox::Layout& layout) {
    const auto face = fontrender::openFace(msgbox::boxFont());
    if (!face) {
        std::fprintf(stderr, "boxcheck: the box's face does not open\n");
        return false;
    }
    bool all = true;
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const fontlayout::PlacedLine& line = layout.lines[n];
        const std::string utf8 = text::cp932ToUtf8(line.text.data(), static_cast<int>(line.text.size()));
        const bitmap::Image glyphs = fontrender::renderLine(fontrender::piecesOf(face, utf8));
        int inked = 0, differing = 0;
        for (int gy = 0; gy < glyphs.height; ++gy)
            for (int gx = 0; gx < glyphs.width; ++gx) {
                const int x = line.x + gx, y = line.y + gy;
                const int a = static_cast<int>(glyphs.argb[static_cast<std::size_t>(gy) * glyphs.width + gx] >> 24);
                if (a > 0) ++inked;
                if (x < 0 || y < 0 || x >= capture.width || y >= capture.height) {
                    if (a > 0) ++differing;
                    continue;
                }
                const std::uint32_t seen = capture.argb[static_cast<std::size_t>(y) * capture.width + x];
                for (int shift = 0; shift <= 16; shift += 8) {
                    const int want = (channelOf(msgbox::kTextColour, shift) * a +
                                      channelOf(msgbox::kBackground, shift) * (255 - a) + 127) / 255;
                    if (std::abs(channelOf(seen, shift) - want) > 64) {
                        ++differing;
                        break;
                    }
                }
            }
        const bool ok = inked > 0 && differing * 50 <= inked;
        std::printf("boxcheck: line %zu \"%s\": %d of %d inked pixels differ%s\n", n + 1, utf8.c_str(), differing,
                    inked, ok ? "" : "  <- does not match");
        all = all && ok;
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--button") == 0) {
        const msgbox::Layout layout = msgbox::layOut(textFromArgument(argv[2]));
        std::printf("%d %d\n", layout.button.x + layout.button.w / 2, layout.button.y + layout.button.h / 2);
        return layout.fontOpened ? 0 : 2;
    }
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--png") == 0)) {
        std::fprintf(stderr, "usage: boxcheck <box.xwd> <text> [--png out.png] | boxcheck --button <text>\n");
        return 2;
    }
    Capture capture;
    std::string error;
    if (!readXwd(argv[1], capture, error)) {
        std::fprintf(stderr, "boxcheck: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    if (argc == 5 && !png::writeArgb(argv[4], capture.width, capture.height, capture.argb.data()))
        std::fprintf(stderr, "boxcheck: cannot write %s\n", argv[4]);
    const msgbox::Layout layout = msgbox::layOut(textFromArgument(argv[2]));
    if (!layout.fontOpened) {
        std::fprintf(stderr, "boxcheck: the box's face does not open\n");
        return 2;
    }
    // A window of another size is not this box; its lines are still
    // compared, to say what it shows.
    const bool sized = capture.width == layout.width && capture.height == layout.height;
    if (!sized)
        std::printf("boxcheck: the window is %d x %d; the box of this text is %d x %d\n", capture.width,
                    capture.height, layout.width, layout.height);
    const bool lines = linesMatch(capture, layout);
    return sized && lines ? 0 : 1;
}
