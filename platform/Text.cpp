#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace text {
namespace {

// glibc's "SHIFT_JIS" is the strict JIS table (no ①, different wave dash,
// backslash as yen): the game's text is the Windows code page.
std::string convert(const char* to, const char* from, const char* in, size_t inLength, const char* replacement) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char buffer[256];
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLength;
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // An invalid or incomplete sequence: replace one byte and go on.
            out.append(replacement);
            ++src;
            --srcLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    iconv_close(cd);
    return out;
}

}  // namespace

std::string cp932ToUtf8(const char* cp932, int length) {
    if (cp932 == nullptr) return {};
    const size_t n = length >= 0 ? static_cast<size_t>(length) : std::strlen(cp932);
    return convert("UTF-8", "CP932", cp932, n, "\xEF\xBF\xBD");
}

std::string utf8ToCp932(const std::string& utf8) {
    return convert("CP932", "UTF-8", utf8.data(), utf8.size(), "?");
}

std::string cp932ToCompoundText(const std::string& cp932) {
    // Compound text starts with ASCII in GL and the Latin-1 upper half in
    // GR; GR is switched with ESC $ ) B (JIS X 0208, 94x94) and ESC ) I
    // (JIS X 0201 katakana, 94), and a string may end in any state.
    static const char kKanjiInGr[] = "\x1B$)B";
    static const char kKanaInGr[] = "\x1B)I";
    enum class Gr { Latin1, Kanji, Kana };
    Gr gr = Gr::Latin1;
    std::string out;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cp932[i]);
        if (c < 0x80) {
            // Compound text allows only tab and newline among the controls.
            out.push_back(c >= 0x20 || c == '\t' || c == '\n' ? static_cast<char>(c) : '?');
            continue;
        }
        if (c >= 0xA1 && c <= 0xDF) {
            if (gr != Gr::Kana) out += kKanaInGr;
            gr = Gr::Kana;
            out.push_back(static_cast<char>(c));
            continue;
        }
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (!lead || i + 1 >= cp932.size()) {
            out.push_back('?');
            continue;
        }
        const unsigned char t = static_cast<unsigned char>(cp932[++i]);
        if (t < 0x40 || t == 0x7F || t > 0xFC) {
            out.push_back('?');
            continue;
        }
        // Shift-JIS to the JIS row and cell: two rows to a lead byte.
        int row = 2 * ((c <= 0x9F ? c - 0x81 : c - 0xC1)) + 1;
        int cell = t - (t >= 0x80 ? 0x41 : 0x40) + 1;
        if (cell > 94) {
            ++row;
            cell -= 94;
        }
        // Rows 9 to 15 and past 84 are empty in JIS X 0208: the code page
        // puts its own extensions there, which compound text cannot name.
        if (row < 1 || (row >= 9 && row <= 15) || row > 84) {
            out.push_back('?');
            continue;
        }
        if (gr != Gr::Kanji) out += kKanjiInGr;
        gr = Gr::Kanji;
        out.push_back(static_cast<char>(0x80 | (row + 0x20)));
        out.push_back(static_cast<char>(0x80 | (cell + 0x20)));
    }
    return out;
}

}  // namespace text
