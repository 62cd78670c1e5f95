// Bitmaps, DIBs and block transfers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// A 4x2 DIB, 24 bits, bottom-up: the top row red, blue, red, blue; the bottom row all green.
struct SmallDib {
    BITMAPINFO info;
    std::vector<uint8_t> bits;
    SmallDib()
    {
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biBitCount = 24;
        // Blue, green, red bytes; rows of 12 bytes need no padding.
        bits = {0, 128, 0, 0, 128, 0, 0, 128, 0, 0, 128, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0};
    }
};

}  // namespace

TEST(GdiBitmaps, BitBltCopiesAndCombines)
{
    Canvas src(10, 10), dst(10, 10);
    RECT r{2, 2, 6, 6};
    FillRect(src.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 8, 8, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.At(3, 3), kBlack);
    EXPECT_EQ(dst.At(6, 6), kBlack);
    EXPECT_EQ(dst.At(7, 7), kWhite);
    EXPECT_EQ(dst.Count(kBlack), 16);
    // XOR with the source twice gives the destination back.
    const auto before = dst.Pixels();
    BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 0, 0, SRCINVERT);
    EXPECT_NE(dst.Pixels(), before);
    BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.Pixels(), before);
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
}

TEST(GdiBitmaps, PatBltOperations)
{
    Canvas c(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc, red);
    PatBlt(c.dc, 0, 0, 5, 10, PATCOPY);
    EXPECT_EQ(c.Count(kRed), 50);
    PatBlt(c.dc, 0, 0, 10, 1, BLACKNESS);
    EXPECT_EQ(c.Count(kBlack), 10);
    PatBlt(c.dc, 0, 0, 10, 1, WHITENESS);
    const auto before = c.Pixels();
    PatBlt(c.dc, 2, 2, 6, 6, DSTINVERT);
    EXPECT_EQ(c.At(3, 3), RGB(0, 255, 255));
    PatBlt(c.dc, 2, 2, 6, 6, DSTINVERT);
    EXPECT_EQ(c.Pixels(), before);
    PatBlt(c.dc, 0, 0, 10, 10, PATINVERT);
    PatBlt(c.dc, 0, 0, 10, 10, PATINVERT);
    EXPECT_EQ(c.Pixels(), before);
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));  // needs a source
    SelectObject(c.dc, old);
    DeleteObject(red);
}

TEST(GdiBitmaps, MonochromeSourceTakesTheTextAndBackgroundColours)
{
    HDC mono = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(mono, 8, 1);  // like the fresh DC's bitmap: monochrome
    BITMAP info;
    GetObject(bm, sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    const uint8_t bits[2] = {0xF0, 0};
    SetBitmapBits(bm, 2, bits);
    HGDIOBJ old = SelectObject(mono, bm);
    Canvas c(8, 1);
    SetTextColor(c.dc, kRed);
    SetBkColor(c.dc, kBlue);
    BitBlt(c.dc, 0, 0, 8, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), kBlue);  // set bits (white) take the background colour
    EXPECT_EQ(c.At(7, 0), kRed);
    // And colour into monochrome: the source's background colour becomes white.
    Canvas colour(8, 1, kGreen);
    SetPixel(colour.dc, 0, 0, kRed);
    SetBkColor(colour.dc, kGreen);
    BitBlt(mono, 0, 0, 8, 1, colour.dc, 0, 0, SRCCOPY);
    uint8_t back[2] = {};
    GetBitmapBits(bm, 2, back);
    EXPECT_EQ(back[0], 0x7F);
    SelectObject(mono, old);
    DeleteObject(bm);
    DeleteDC(mono);
}

TEST(GdiBitmaps, StretchBltScales)
{
    Canvas src(2, 2), dst(8, 8);
    SetPixel(src.dc, 0, 0, kRed);
    SetPixel(src.dc, 1, 1, kBlue);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.Count(kRed, 0, 0, 4, 4), 16);
    EXPECT_EQ(dst.Count(kBlue, 4, 4, 8, 8), 16);
    EXPECT_EQ(dst.Count(kWhite), 32);
    // A negative width mirrors.
    dst.Fill(kWhite);
    StretchBlt(dst.dc, 8, 0, -8, 8, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.Count(kRed, 4, 0, 8, 4), 16);
}

TEST(GdiBitmaps, StretchDibitsPutsTheTopRowAtTheTop)
{
    SmallDib dib;
    Canvas c(8, 4);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 8, 4, 0, 0, 4, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(2, 0), kBlue);
    EXPECT_EQ(c.At(0, 3), kGreen);
    EXPECT_EQ(c.Count(kGreen), 16);
    // A y-up mapping with a negative height shows it the right way up as well.
    c.Fill(kWhite);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetViewportOrg(c.dc, 0, 4);
    SetViewportExt(c.dc, 1, -1);
    StretchDIBits(c.dc, 0, 4, 8, -4, 0, 0, 4, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(0, 3), kGreen);
}

TEST(GdiBitmaps, SetDibitsToDeviceAndOneBitDibs)
{
    BITMAPINFO info;
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -2;  // top-down
    info.bmiHeader.biBitCount = 1;
    info.bmiColors[0] = {0, 0, 255, 0};  // red
    info.bmiColors[1] = {255, 0, 0, 0};  // blue
    const uint8_t bits[8] = {0x80, 0, 0, 0, 0x01, 0, 0, 0};
    Canvas c(10, 4);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 1, 1, 8, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(c.At(1, 1), kBlue);
    EXPECT_EQ(c.At(2, 1), kRed);
    EXPECT_EQ(c.At(8, 2), kBlue);
    EXPECT_EQ(c.At(0, 0), kWhite);
    // A header that makes no sense draws nothing.
    info.bmiHeader.biBitCount = 3;
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 8, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS), 0);
    info.bmiHeader.biBitCount = 1;
    info.bmiHeader.biCompression = 1;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 8, 2, 0, 0, 8, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(GdiBitmaps, CoreHeaderDibs)
{
    // BITMAPCOREHEADER (12 bytes) with a colour table of RGB triples.
    uint8_t block[12 + 6] = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, /* black */ 0, 0, 0, /* white */ 255, 255, 255};
    const uint8_t bits[4] = {0x40, 0, 0, 0};  // second pixel white
    Canvas c(2, 1, kRed);
    StretchDIBits(c.dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(c.At(0, 0), kBlack);
    EXPECT_EQ(c.At(1, 0), kWhite);
}

TEST(GdiBitmaps, DibitmapsRoundTrip)
{
    SmallDib dib;
    Canvas screen(2, 2);
    HBITMAP bm = CreateDIBitmap(screen.dc, &dib.info.bmiHeader, CBM_INIT, dib.bits.data(), &dib.info, DIB_RGB_COLORS);
    ASSERT_NE(bm, 0);
    BITMAPINFO out;
    out.bmiHeader.biBitCount = 24;
    std::vector<uint8_t> back(dib.bits.size());
    EXPECT_EQ(GetDIBits(screen.dc, bm, 0, 2, back.data(), &out, DIB_RGB_COLORS), 2);
    EXPECT_EQ(back, dib.bits);
    DeleteObject(bm);
}

TEST(GdiBitmaps, PaletteIndexDibsUseTheSelectedPalette)
{
    LOGPALETTE lp;
    lp.palNumEntries = 2;
    lp.palPalEntry[0] = {0, 0, 255, 0};
    lp.palPalEntry[1] = {255, 0, 0, 0};
    HPALETTE pal = CreatePalette(&lp);
    Canvas c(2, 1);
    SelectPalette(c.dc, pal, FALSE);
    RealizePalette(c.dc);
    // The colour table holds palette indices.
    struct {
        BITMAPINFOHEADER h;
        uint16_t index[2];
    } info;
    info.h.biWidth = 2;
    info.h.biHeight = 1;
    info.h.biBitCount = 1;
    info.h.biClrUsed = 2;
    info.index[0] = 1;
    info.index[1] = 0;
    const uint8_t bits[4] = {0x40, 0, 0, 0};
    SetDIBitsToDevice(c.dc, 0, 0, 2, 1, 0, 0, 0, 1, bits, reinterpret_cast<const BITMAPINFO*>(&info), DIB_PAL_COLORS);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(1, 0), kBlue);
    SelectPalette(c.dc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST(GdiBitmaps, DeviceBitsRoundTrip)
{
    HBITMAP bm = CreateBitmap(3, 2, 1, 24, nullptr);
    const uint8_t bits[2][10] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 0}};
    EXPECT_EQ(SetBitmapBits(bm, sizeof(bits), bits), 20);
    uint8_t back[20] = {};
    EXPECT_EQ(GetBitmapBits(bm, sizeof(back), back), 20);
    EXPECT_EQ(std::memcmp(back, bits, 20), 0);
    DeleteObject(bm);
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), 0);
}

TEST(GdiBitmaps, BlitWithinOneBitmapScrollsWithoutSmearing)
{
    Canvas c(10, 3);
    for (int16_t x = 0; x < 10; ++x)
        SetPixel(c.dc, x, 1, RGB(uint8_t(x * 20), 0, 0));
    // Move everything one pixel right, as a window scrolls its contents.
    BitBlt(c.dc, 1, 0, 9, 3, c.dc, 0, 0, SRCCOPY);
    for (int16_t x = 1; x < 10; ++x)
        EXPECT_EQ(c.At(x, 1), RGB(uint8_t((x - 1) * 20), 0, 0)) << x;
    BitBlt(c.dc, 0, 0, 9, 3, c.dc, 1, 0, SRCCOPY);
    for (int16_t x = 0; x < 9; ++x)
        EXPECT_EQ(c.At(x, 1), RGB(uint8_t(x * 20), 0, 0)) << x;
}

TEST(GdiBitmaps, RunLengthEncodedDibs)
{
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[3];
    } info;
    info.h.biWidth = 4;
    info.h.biHeight = 2;
    info.h.biBitCount = 8;
    info.h.biCompression = 1;
    info.h.biClrUsed = 3;
    info.colors[0] = {0, 0, 255, 0};  // red
    info.colors[1] = {0, 128, 0, 0};  // green
    info.colors[2] = {255, 0, 0, 0};  // blue
    // Bottom row: four greens. Top row: blue, green, blue as literal pixels, then one red.
    const uint8_t rle8[] = {4, 1, 0, 0, 0, 3, 2, 1, 2, 0, 1, 0, 0, 1};
    info.h.biSizeImage = sizeof(rle8);
    Canvas c(4, 2);
    ASSERT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 4, 2, 0, 0, 0, 2, rle8, reinterpret_cast<const BITMAPINFO*>(&info),
                                DIB_RGB_COLORS),
              2);
    EXPECT_EQ(c.At(0, 1), kGreen);
    EXPECT_EQ(c.At(3, 1), kGreen);
    EXPECT_EQ(c.At(0, 0), kBlue);
    EXPECT_EQ(c.At(1, 0), kGreen);
    EXPECT_EQ(c.At(3, 0), kRed);

    // Four bits: runs alternate the two nibbles.
    info.h.biBitCount = 4;
    info.h.biCompression = 2;
    const uint8_t rle4[] = {4, 0x02, 0, 0, 3, 0x11, 0, 1};
    info.h.biSizeImage = sizeof(rle4);
    c.Fill(kWhite);
    SetDIBitsToDevice(c.dc, 0, 0, 4, 2, 0, 0, 0, 2, rle4, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    EXPECT_EQ(c.At(0, 1), kRed);
    EXPECT_EQ(c.At(1, 1), kBlue);
    EXPECT_EQ(c.At(2, 1), kRed);
    EXPECT_EQ(c.At(2, 0), kGreen);
    EXPECT_EQ(c.At(3, 0), kWhite);  // no run reached it

    // A run that claims more bytes than the image holds stops the picture, never reads past it.
    const uint8_t cut[] = {0, 200, 1, 2};
    info.h.biBitCount = 8;
    info.h.biCompression = 1;
    info.h.biSizeImage = sizeof(cut);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 4, 2, 0, 0, 0, 2, cut, reinterpret_cast<const BITMAPINFO*>(&info),
                                DIB_RGB_COLORS),
              0);
}

TEST(GdiBitmaps, AStretchToOrFromNothingDrawsNothing)
{
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[1];
    } rle;
    rle.h.biWidth = 4096;
    rle.h.biHeight = 4096;
    rle.h.biBitCount = 8;
    rle.h.biCompression = 1;
    rle.h.biClrUsed = 1;
    rle.colors[0] = {0, 0, 255, 0};
    const uint8_t runs[] = {200, 0, 0, 1};
    rle.h.biSizeImage = sizeof(runs);
    const auto* rleInfo = reinterpret_cast<const BITMAPINFO*>(&rle);
    SmallDib plain;
    Canvas c(8, 8);
    const auto before = c.Pixels();
    EXPECT_EQ(StretchDIBits(c.dc, 2, 2, 0, 5, 0, 0, 4096, 4096, runs, rleInfo, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(c.dc, 2, 2, 5, 5, 0, 0, 4096, 0, runs, rleInfo, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(c.dc, 2, 2, 5, 0, 0, 0, 4, 2, plain.bits.data(), &plain.info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(c.dc, 2, 2, 5, 5, 0, 0, 0, 2, plain.bits.data(), &plain.info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(c.Pixels(), before);
    // The same run data onto pixels draws: its first run is the bottom row.
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 8, 8, 0, 0, 8, 8, runs, rleInfo, DIB_RGB_COLORS, SRCCOPY), 8);
    EXPECT_EQ(c.At(0, 7), kRed);
    EXPECT_EQ(c.At(0, 6), kWhite);
}

// A bitmap made from run-length data keeps the runs' colours where they reach and is white
// everywhere else, row for row as GetDIBits reads it back.
TEST(GdiBitmaps, ARunLengthBitmapIsWhiteWhereNoRunReaches)
{
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } info;
    info.h.biWidth = 300;
    info.h.biHeight = 200;
    info.h.biBitCount = 8;
    info.h.biCompression = 1;
    info.h.biClrUsed = 2;
    info.colors[0] = {0, 0, 255, 0};  // red
    info.colors[1] = {255, 0, 0, 0};  // blue
    // The bottom row starts with five reds; the next has three blues from x = 100; then the end.
    const uint8_t rle8[] = {5, 0, 0, 0, 0, 2, 100, 0, 3, 1, 0, 1};
    info.h.biSizeImage = sizeof(rle8);
    Canvas screen(2, 2);
    const HBITMAP bm =
        CreateDIBitmap(screen.dc, &info.h, CBM_INIT, rle8, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ASSERT_NE(bm, 0);
    BITMAPINFO out;
    out.bmiHeader.biBitCount = 24;
    const size_t stride = 300 * 3;  // a multiple of 4
    std::vector<uint8_t> back(stride * 200);
    ASSERT_EQ(GetDIBits(screen.dc, bm, 0, 200, back.data(), &out, DIB_RGB_COLORS), 200);
    auto at = [&](int32_t x, int32_t row) {
        const uint8_t* p = back.data() + size_t(row) * stride + size_t(3 * x);
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    for (int32_t row = 0; row < 200; ++row)
        for (int32_t x = 0; x < 300; ++x) {
            const uint32_t expected = row == 0 && x < 5                 ? 0xFF0000u
                                      : row == 1 && x >= 100 && x < 103 ? 0x0000FFu
                                                                        : 0xFFFFFFu;
            ASSERT_EQ(at(x, row), expected) << x << "," << row;
        }
    DeleteObject(bm);
}
