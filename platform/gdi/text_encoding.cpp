/*
 * Converts single characters and whole strings between Windows-1252 and Unicode, working from one
 * table for the 32 codes where the two differ; elsewhere byte and code point are equal.
 */
#include "platform/gdi/text_encoding.h"

namespace win::gdi {

namespace {

// 0x80..0x9F; the five unassigned positions keep their C1 code points.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Cp1252ToUnicode(uint8_t c)
{
    if (c >= 0x80 && c <= 0x9F)
        return kHigh[c - 0x80];
    return c;
}

uint8_t UnicodeToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return uint8_t(c);
    // The table serves in reverse: 0x20AC sits at index 0, so it gives 0x80.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return uint8_t(0x80 + i);
    return '?';
}

std::string Cp1252ToUtf8(const char* text, size_t count)
{
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char32_t u = Cp1252ToUnicode(uint8_t(text[i]));
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            // Three bytes are enough, since the table's largest value is 0x2122. For example
            // 0x20AC becomes E2 82 AC.
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

}  // namespace win::gdi
