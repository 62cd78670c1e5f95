// Stretching a DIB onto pixels where fewer destination pixels show than the source has (the
// destination is smaller, or mostly clipped away): only the pixels the stretch samples are
// decoded, and the picture drawn must be the one the whole image gives, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// A DIB of plain rows whose every pixel differs from its neighbours: colour-table indices (or
// 24-bit colours) made from the position, so that a stretch reading the wrong pixel shows.
struct PatternDib {
    BITMAPINFO info;
    std::vector<uint8_t> bits;
    int32_t width;
    int32_t height;

    PatternDib(uint16_t bitCount, int32_t w, int32_t h, bool topDown) : width(w), height(h)
    {
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = topDown ? -h : h;
        info.bmiHeader.biBitCount = bitCount;
        const size_t colours = bitCount <= 8 ? size_t(1) << bitCount : 0;
        for (size_t i = 0; i < colours; ++i)
            info.bmiColors[i] = {uint8_t(37 * i), uint8_t(255 - 11 * i), uint8_t(91 * i + 7), 0};
        const size_t stride = (size_t(w) * bitCount + 31) / 32 * 4;
        bits.assign(stride * size_t(h), 0);
        for (int32_t row = 0; row < h; ++row) {
            uint8_t* r = bits.data() + size_t(row) * stride;
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t v = uint32_t(x * 7 + row * 13 + x * row);
                switch (bitCount) {
                case 1:
                    if ((v ^ uint32_t(x)) & 1)
                        r[x / 8] = uint8_t(r[x / 8] | (0x80 >> (x % 8)));
                    break;
                case 4:
                    r[x / 2] = uint8_t(r[x / 2] | ((v & 0xF) << (x % 2 ? 0 : 4)));
                    break;
                case 8:
                    r[x] = uint8_t(v);
                    break;
                case 24:
                    r[3 * x] = uint8_t(v);
                    r[3 * x + 1] = uint8_t(x * 9);
                    r[3 * x + 2] = uint8_t(row * 5);
                    break;
                default:
                    break;
                }
            }
        }
    }
    bool BottomUp() const { return info.bmiHeader.biHeight > 0; }
};

// A logical to device mapping of the destination: the viewport's extents and origin
// (1, 1, 0, 0 is MM_TEXT; a negative extent flips that axis).
struct Mapping {
    int16_t extX = 1;
    int16_t extY = 1;
    int16_t orgX = 0;
    int16_t orgY = 0;
};

struct StretchCase {
    const char* name;
    uint16_t bitCount;
    int32_t width;
    int32_t height;
    bool topDown;
    int16_t destX, destY, destW, destH;
    int16_t srcX, srcY, srcW, srcH;
    Mapping mapping;
    DWORD rop = SRCCOPY;
    RECT clip{};  // logical; none when empty
};

void Prepare(HDC dc, const StretchCase& c)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, 1, 1);
    SetViewportOrg(dc, c.mapping.orgX, c.mapping.orgY);
    SetViewportExt(dc, c.mapping.extX, c.mapping.extY);
    if (c.clip.right > c.clip.left)
        IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
}

// The same stretch from the image set whole into a bitmap and stretched from there: what a
// stretch that decodes every pixel of the DIB draws.
void StretchFromWholeBitmap(HDC dc, const PatternDib& dib, const StretchCase& c)
{
    const HDC memory = CreateCompatibleDC(0);
    const HBITMAP whole = CreateBitmap(int16_t(dib.width), int16_t(dib.height), 1, 24, nullptr);
    const HGDIOBJ old = SelectObject(memory, whole);
    ASSERT_EQ(SetDIBits(memory, whole, 0, UINT(dib.height), dib.bits.data(), &dib.info, DIB_RGB_COLORS), dib.height);
    // A bottom-up DIB counts its source rows from the bottom, the bitmap from the top.
    const int32_t sh = std::abs(c.srcH);
    int32_t top = c.srcH < 0 ? c.srcY + c.srcH : c.srcY;
    if (dib.BottomUp())
        top = dib.height - top - sh;
    const int16_t y = int16_t(c.srcH < 0 ? top + sh : top);
    StretchBlt(dc, c.destX, c.destY, c.destW, c.destH, memory, c.srcX, y, c.srcW, c.srcH, c.rop);
    SelectObject(memory, old);
    DeleteObject(whole);
    DeleteDC(memory);
}

const StretchCase kCases[] = {
    {"one bit, bottom-up, both axes shrunk", 1, 37, 29, false, 2, 3, 12, 10, 0, 0, 37, 29, {}},
    {"four bits, top-down, a part of the image", 4, 33, 21, true, 1, 1, 9, 7, 3, 2, 25, 15, {}},
    {"eight bits, mirrored by a negative destination width", 8, 40, 30, false, 14, 2, -11, 9, 0, 0, 40, 30, {}},
    {"24 bits, top-down, mirrored by a negative source height", 24, 31, 27, true, 3, 3, 10, 8, 2, 26, 27, -24, {}},
    {"eight bits, shrunk across and stretched down", 8, 50, 4, false, 0, 0, 10, 16, 0, 0, 50, 4, {}},
    {"four bits, stretched across and shrunk down", 4, 5, 45, true, 0, 0, 17, 9, 0, 0, 5, 45, {}},
    {"24 bits, bottom-up, drawn under a y-up mapping", 24, 29, 23, false, 0, 14, 13, -11, 0, 0, 29, 23, {1, -1, 2, 18}},
    {"eight bits, bottom-up, turned over by a y-up mapping", 8, 33, 25, false, 1, 2, 12, 11, 0, 0, 33, 25, {1, -1, 0, 19}},
    {"one bit, drawn under an x-flipped mapping", 1, 45, 19, true, 0, 2, 14, 8, 4, 1, 40, 17, {-1, 1, 20, 0}},
    {"one bit, mirrored on both axes twice over", 1, 38, 26, false, 15, 12, -12, -9, 36, 25, -33, -22, {}},
    {"four bits, odd width, mirrored by its source width", 4, 27, 17, false, 2, 2, 8, 6, 26, 3, -25, 13, {}},
    {"eight bits, combined with the destination", 8, 35, 33, true, 1, 1, 14, 11, 0, 0, 35, 33, {}, SRCINVERT},
    {"24 bits, enlarged on both axes", 24, 6, 5, false, 0, 0, 18, 15, 0, 0, 6, 5, {}},
    {"eight bits, enlarged far past the canvas", 8, 40, 30, false, -50, -40, 170, 140, 0, 0, 40, 30, {}},
    {"four bits, top-down, enlarged and mirrored past the canvas", 4, 35, 27, true, 70, -9, -95, 60, 0, 0, 35, 27, {}},
    {"24 bits, enlarged under a y-up mapping past the canvas", 24, 30, 26, false, -7, 40, 60, -75, 0, 0, 30, 26,
     {1, -1, 0, 20}},
    {"one bit, enlarged into a small clip", 1, 30, 22, false, 0, 0, 36, 30, 0, 0, 30, 22, {}, SRCCOPY, {5, 4, 15, 12}},
    {"eight bits, shrunk into a clip, mirrored", 8, 45, 40, true, 20, 1, -18, 17, 3, 2, 40, 35, {}, SRCCOPY,
     {4, 3, 13, 16}},
    {"eight bits, a source running past the image", 8, 30, 20, false, 0, 0, 10, 8, 12, 4, 30, 24, {}},
};

}  // namespace

TEST(ShrunkDibs, AStretchDrawsWhatTheWholeImageGives)
{
    for (const StretchCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const PatternDib dib(c.bitCount, c.width, c.height, c.topDown);
        // Not white, so that a combining operation and an untouched pixel both show.
        Canvas drawn(24, 20, RGB(40, 90, 200)), expected(24, 20, RGB(40, 90, 200));
        Prepare(drawn.dc, c);
        Prepare(expected.dc, c);
        EXPECT_EQ(StretchDIBits(drawn.dc, c.destX, c.destY, c.destW, c.destH, c.srcX, c.srcY, c.srcW, c.srcH,
                                dib.bits.data(), &dib.info, DIB_RGB_COLORS, c.rop),
                  std::abs(c.srcH));
        StretchFromWholeBitmap(expected.dc, dib, c);
        EXPECT_EQ(drawn.Pixels(), expected.Pixels());
        // The stretch drew something: the cases are not vacuous.
        EXPECT_NE(drawn.Pixels(), Canvas(24, 20, RGB(40, 90, 200)).Pixels());
    }
}

TEST(ShrunkDibs, AHugeImageOfZeroRowsDrawsItsFirstColour)
{
    // As a short file reads: a 32767 x 152 one-bit image whose stored rows are zero past the
    // first 20 the file held (all ones). The bottom destination row samples image row 136 from
    // the top, stored row 15; every other destination row samples a zero row.
    BITMAPINFO info;
    info.bmiHeader.biWidth = 32767;
    info.bmiHeader.biHeight = 152;
    info.bmiHeader.biBitCount = 1;
    info.bmiColors[0] = {0, 0, 255, 0};  // red
    info.bmiColors[1] = {255, 0, 0, 0};  // blue
    const size_t stride = (32767 + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * 152, 0);
    std::fill(bits.begin(), bits.begin() + long(stride * 20), uint8_t(0xFF));
    Canvas c(16, 14);
    EXPECT_EQ(StretchDIBits(c.dc, 2, 2, 12, 10, 0, 0, 32767, 152, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 152);
    EXPECT_EQ(c.Count(kRed, 2, 2, 14, 11), 12 * 9) << c.Ascii();
    EXPECT_EQ(c.Count(kBlue, 2, 11, 14, 12), 12) << c.Ascii();
    EXPECT_EQ(c.Count(kWhite), 16 * 14 - 12 * 10);
}
