#include "platform/kernel/host_names.h"

#include <cstdint>

namespace win {
namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes that Windows-1252 leaves undefined
// stand for the control characters of the same value.
const uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t CodePointOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

// The Windows-1252 byte of a code point, or -1 when it has none.
int ByteOf(uint32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == codePoint)
            return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string DosNameFromHost(const std::string& hostName)
{
    std::string out;
    out.reserve(hostName.size());
    const auto* p = reinterpret_cast<const unsigned char*>(hostName.data());
    const std::size_t n = hostName.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = p[i];
        uint32_t cp = 0;
        std::size_t length = 0;
        if (c < 0x80) {
            cp = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            length = 3;
        } else {
            return hostName;  // not a character of the program's set
        }
        if (i + length > n)
            return hostName;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return hostName;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Over-long forms are not UTF-8.
        if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800))
            return hostName;
        int byte = ByteOf(cp);
        if (byte < 0)
            return hostName;
        out += char(byte);
        i += length;
    }
    return out;
}

std::string HostNameFromDos(const std::string& dosName)
{
    std::string out;
    out.reserve(dosName.size());
    for (char c : dosName)
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace win
