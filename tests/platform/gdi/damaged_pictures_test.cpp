// Damaged and hostile pictures: run-length bitmaps whose runs pass the image, headers declaring
// images far larger than their data, metafile records whose bitmaps reach past the record, and
// regions and object tables large enough that slow building would hang the playback.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/region.h"
#include "support/little_endian.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

using testsupport::Put16;
using testsupport::Put32;

// A packed DIB: the 40-byte header, the colour table (0x00RRGGBB entries) and the data as given.
std::vector<uint8_t> PackedDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                               const std::vector<uint32_t>& colors, const std::vector<uint8_t>& data,
                               uint32_t sizeImage)
{
    std::vector<uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, uint32_t(width));
    Put32(dib, uint32_t(height));
    Put16(dib, 1);
    Put16(dib, bitCount);
    Put32(dib, compression);
    Put32(dib, sizeImage);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, uint32_t(colors.size()));
    Put32(dib, 0);
    for (uint32_t c : colors)
        Put32(dib, c);
    dib.insert(dib.end(), data.begin(), data.end());
    return dib;
}

constexpr size_t kTableOf2 = 40 + 8;  // header and a two-entry colour table
constexpr uint32_t kGreenEntry = 0x00FF00;
constexpr uint32_t kRle8 = 1;  // run-length compression of 8-bit images
constexpr uint32_t kRle4 = 2;  // and of 4-bit ones

// Stretches a packed DIB whose colour table has `colors` entries onto the canvas, 1:1.
int16_t Draw(Canvas& canvas, const std::vector<uint8_t>& dib, size_t headerBytes, int16_t width, int16_t height)
{
    return StretchDIBits(canvas.dc, 0, 0, width, height, 0, 0, width, height, dib.data() + headerBytes,
                         reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
}

// The process's peak resident size so far, in kilobytes.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A metafile of the given records (function, parameter words) and its end record.
std::vector<uint8_t> Metafile(const std::vector<std::pair<uint16_t, std::vector<uint16_t>>>& records)
{
    std::vector<uint8_t> out;
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, 0);  // size, filled in below
    Put16(out, 0);
    Put32(out, 0);
    Put16(out, 0);
    size_t largest = 3;
    for (const auto& [function, words] : records) {
        Put32(out, uint32_t(3 + words.size()));
        Put16(out, function);
        for (uint16_t w : words)
            Put16(out, w);
        largest = std::max(largest, 3 + words.size());
    }
    Put32(out, 3);
    Put16(out, 0);
    const uint32_t total = uint32_t(out.size() / 2);
    std::memcpy(&out[6], &total, 4);
    const uint32_t max = uint32_t(largest);
    std::memcpy(&out[12], &max, 4);
    return out;
}

std::vector<uint16_t> Words(const std::vector<uint16_t>& head, const std::vector<uint8_t>& bytes)
{
    gdi::WordWriter w;
    w.words = head;
    w.Bytes(bytes.data(), bytes.size());
    return w.words;
}

bool Play(Canvas& canvas, const std::vector<uint8_t>& bytes)
{
    const HMETAFILE mf = MetaFileFromBytes(bytes);
    EXPECT_NE(mf, 0);
    const BOOL played = PlayMetaFile(canvas.dc, mf);
    DeleteMetaFile(mf);
    return played != 0;
}

}  // namespace

TEST(DamagedDibs, RunsWithoutEndNeverWriteOutsideTheImage)
{
    // 1 x 1, 8-bit: 8.5 million runs of 255 pixels of colour 1 take x past 2^31 pixels. Only
    // the first pixel of the first run lands; the others pass the row's end and are dropped.
    std::vector<uint8_t> runs;
    runs.reserve(17'000'004);
    for (int i = 0; i < 8'500'000; ++i) {
        runs.push_back(0xFF);
        runs.push_back(0x01);
    }
    runs.push_back(0);
    runs.push_back(1);
    const std::vector<uint8_t> dib = PackedDib(1, 1, 8, kRle8, {0xFFFFFF, kGreenEntry}, runs, uint32_t(runs.size()));
    Canvas canvas(2, 1);
    EXPECT_EQ(Draw(canvas, dib, kTableOf2, 1, 1), 1);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 255, 255));
}

TEST(DamagedDibs, RunsAndMovesPastTheRowEndDrawNothingThere)
{
    struct Case {
        const char* what;
        uint32_t compression;
        uint16_t bitCount;
        std::vector<uint8_t> runs;
        // The 4 x 2 image as read from the top row down: 'g' colour 1, '.' untouched (white),
        // 'k' colour 0.
        const char* picture;
    };
    const Case cases[] = {
        {"8-bit run longer than the row", kRle8, 8, {6, 1, 0, 0, 1, 0, 0, 1}, "k...gggg"},
        {"8-bit literal longer than the row", kRle8, 8, {0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 2, 0, 0, 1}, "kk..gggg"},
        {"8-bit move past the row end", kRle8, 8, {0, 2, 200, 0, 3, 1, 0, 0, 1, 1, 0, 1}, "g......."},
        {"4-bit run longer than the row", kRle4, 4, {7, 0x11, 0, 0, 1, 0x00, 0, 1}, "k...gggg"},
        {"4-bit move past the row end", kRle4, 4, {2, 0x11, 0, 2, 255, 0, 4, 0x00, 0, 0, 4, 0x11, 0, 1}, "gggggg.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> dib =
            PackedDib(4, 2, c.bitCount, c.compression, {0x000000, kGreenEntry}, c.runs, uint32_t(c.runs.size()));
        Canvas canvas(4, 2, RGB(255, 0, 0));
        EXPECT_EQ(Draw(canvas, dib, kTableOf2, 4, 2), 2);
        for (int16_t y = 0; y < 2; ++y)
            for (int16_t x = 0; x < 4; ++x) {
                const char want = c.picture[y * 4 + x];
                const COLORREF expected = want == 'g'   ? RGB(0, 255, 0)
                                          : want == 'k' ? RGB(0, 0, 0)
                                                        : RGB(255, 255, 255);
                EXPECT_EQ(canvas.At(x, y), expected) << "pixel " << x << ", " << y;
            }
    }
}

TEST(DamagedDibs, ImagesTooLargeToDecodeAreRefusedBeforeAllocating)
{
    // The largest decodable image takes 64 MB at 4 bytes a pixel.
    EXPECT_TRUE(gdi::DibSizeDecodable(4096, 4096));
    EXPECT_TRUE(gdi::DibSizeDecodable(32767, 512));
    EXPECT_FALSE(gdi::DibSizeDecodable(4097, 4096));
    EXPECT_FALSE(gdi::DibSizeDecodable(32767, 32767));
    EXPECT_FALSE(gdi::DibSizeDecodable(0, 1));

    // Two bytes of run data (the end marker) declaring 32767 x 32767 pixels (4.3 GB decoded),
    // and plain 1-bit rows declaring 32767 x 15000 (2 GB decoded) with none of them present.
    const std::vector<uint8_t> end = {0, 1};
    const std::vector<uint8_t> rle = PackedDib(32767, 32767, 8, kRle8, {0, kGreenEntry}, end, 2);
    const std::vector<uint8_t> rows = PackedDib(32767, 15000, 1, BI_RGB, {0, kGreenEntry}, end, 0);
    const long before = PeakKilobytes();
    for (const std::vector<uint8_t>* dib : {&rle, &rows}) {
        Canvas canvas(4, 4);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(dib->data());
        const uint8_t* bits = dib->data() + kTableOf2;
        EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits, info, DIB_RGB_COLORS, SRCCOPY), 0);
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 4, 4, 0, 0, 0, 1, bits, info, DIB_RGB_COLORS), 0);
        EXPECT_EQ(CreateDIBitmap(canvas.dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS), 0);
        HBITMAP bitmap = CreateBitmap(4, 4, 1, 24, nullptr);
        EXPECT_EQ(SetDIBits(canvas.dc, bitmap, 0, 1, bits, info, DIB_RGB_COLORS), 0);
        DeleteObject(bitmap);
        EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 16);
    }
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
}

TEST(DamagedDibs, TheMostNegativeHeightIsRefused)
{
    // A negative height marks a top-down image; -2^31 has no positive height to stand for.
    const std::vector<uint8_t> data(16, 0);
    const std::vector<uint8_t> dib = PackedDib(4, INT32_MIN, 8, BI_RGB, {0, kGreenEntry}, data, 0);
    Canvas canvas(4, 4);
    EXPECT_EQ(Draw(canvas, dib, kTableOf2, 4, 4), 0);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 16);
}

TEST(DamagedMetafiles, EveryEmbeddedDibIsCheckedAgainstItsRecord)
{
    // Run data without an end marker, declared 4096 bytes long while the record holds 8: the
    // decoder would read on past the record.
    const std::vector<uint8_t> runs = {1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<uint8_t> longer = PackedDib(4, 2, 8, kRle8, {0, kGreenEntry}, runs, 4096);
    const std::vector<uint8_t> whole = PackedDib(4, 2, 8, kRle8, {0, kGreenEntry}, runs, 8);
    // A 4096 x 4097 image declared in a few bytes.
    const std::vector<uint8_t> huge = PackedDib(4096, 4097, 8, kRle8, {0, kGreenEntry}, {0, 1}, 2);
    struct Case {
        const char* what;
        uint16_t function;
        std::vector<uint16_t> head;
    };
    // SETDIBTODEV: usage, scans, first scan, source y, x, height, width, destination y, x.
    const Case cases[] = {
        {"SETDIBTODEV", gdi::meta::SETDIBTODEV, {DIB_RGB_COLORS, 2, 0, 0, 0, 2, 4, 0, 0}},
        {"SETDIBTODEV of no scans", gdi::meta::SETDIBTODEV, {DIB_RGB_COLORS, 0, 0, 0, 0, 2, 4, 0, 0}},
        {"STRETCHDIB", gdi::meta::STRETCHDIB, {0x0020, 0x00CC, DIB_RGB_COLORS, 2, 4, 0, 0, 2, 4, 0, 0}},
        {"DIBSTRETCHBLT", gdi::meta::DIBSTRETCHBLT, {0x0020, 0x00CC, 2, 4, 0, 0, 2, 4, 0, 0}},
        {"DIBCREATEPATTERNBRUSH", gdi::meta::DIBCREATEPATTERNBRUSH, {BS_DIBPATTERN, DIB_RGB_COLORS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas good(4, 2), damaged(4, 2), large(4, 2);
        EXPECT_TRUE(Play(good, Metafile({{c.function, Words(c.head, whole)}})));
        EXPECT_FALSE(Play(damaged, Metafile({{c.function, Words(c.head, longer)}})));
        EXPECT_EQ(damaged.Count(RGB(255, 255, 255)), 8);
        const long before = PeakKilobytes();
        EXPECT_FALSE(Play(large, Metafile({{c.function, Words(c.head, huge)}})));
        EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
    }
}

TEST(DamagedMetafiles, RegionOfManyOverlappingRectanglesIsBuiltQuickly)
{
    // 8,000 squares of side 8,000 stepping down the diagonal, one scan each (a 96 KB record).
    // Their union has one band per line, each a single span.
    constexpr int32_t kCount = 8000;
    std::vector<uint16_t> words = {0, 6, 0, 0, 0, kCount, 1, 0, 0, 2 * kCount - 1, 2 * kCount - 1};
    for (int32_t i = 0; i < kCount; ++i)
        words.insert(words.end(), {2, uint16_t(i), uint16_t(i + kCount), uint16_t(i), uint16_t(i + kCount), 2});
    gdi::Region region;
    ASSERT_TRUE(gdi::ReadRegionObject(words.data(), words.size(), region));
    ASSERT_EQ(region.Rects().size(), size_t(2 * kCount - 1));
    for (int32_t y : {0, 1, 4000, 7999, 8000, 12345, 15998}) {
        const gdi::IntRect& band = region.Rects()[size_t(y)];
        const gdi::IntRect expected{std::max(0, y - (kCount - 1)), y, std::min(y, kCount - 1) + kCount, y + 1};
        EXPECT_EQ(band, expected) << "line " << y;
    }
    // Played: the region is made, painted with a red brush and deleted.
    const std::vector<uint8_t> bytes = Metafile({{gdi::meta::CREATEREGION, words},
                                                 {gdi::meta::CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0, 0}},
                                                 {gdi::meta::FILLREGION, {0, 1}},
                                                 {gdi::meta::DELETEOBJECT, {0}},
                                                 {gdi::meta::DELETEOBJECT, {1}}});
    Canvas canvas(8, 8);
    EXPECT_TRUE(Play(canvas, bytes));
    // Line y holds x from max(0, y - 7999): the whole 8 x 8 corner is red.
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 64);
}

TEST(DamagedMetafiles, RegionWhoseRectanglesWouldMultiplyIsRefused)
{
    // n bars across and n bars down, each 1 wide: their union cuts into about n * n
    // rectangles. 110 of each make a region of 12,000 or so; 1,100 of each (a 26 KB record)
    // would make 1.2 million, past what a region read from a record may hold.
    auto grid = [](int32_t n) {
        std::vector<uint16_t> words = {0, 6, 0, 0, 0, uint16_t(2 * n), 1, 0, 0, uint16_t(4 * n), uint16_t(4 * n)};
        for (int32_t i = 0; i < n; ++i) {
            const uint16_t at = uint16_t(4 * i + 1);
            words.insert(words.end(), {2, at, uint16_t(at + 1), 0, uint16_t(4 * n), 2});  // across
            words.insert(words.end(), {2, 0, uint16_t(4 * n), at, uint16_t(at + 1), 2});  // down
        }
        return words;
    };
    gdi::Region region;
    const std::vector<uint16_t> small = grid(110), large = grid(1100);
    ASSERT_TRUE(gdi::ReadRegionObject(small.data(), small.size(), region));
    EXPECT_GT(region.Rects().size(), size_t(110 * 110));
    const long before = PeakKilobytes();
    const gdi::Region kept = region;
    EXPECT_FALSE(gdi::ReadRegionObject(large.data(), large.size(), region));
    EXPECT_EQ(region, kept);
    EXPECT_LT(PeakKilobytes() - before, 128 * 1024);
    Canvas canvas(4, 4);
    EXPECT_FALSE(Play(canvas, Metafile({{gdi::meta::CREATEREGION, large}})));
}

TEST(DamagedMetafiles, ObjectsTakeTheLowestFreeSlot)
{
    // Brushes in slots 0, 1 and 2; slots 0 and 2 are freed; the next two brushes take 0 and 2
    // and the one after them slot 3. Each fill selects one slot and paints one pixel column.
    auto brush = [](COLORREF c) {
        return std::pair<uint16_t, std::vector<uint16_t>>{gdi::meta::CREATEBRUSHINDIRECT,
                                                          {BS_SOLID, uint16_t(c & 0xFFFF), uint16_t(c >> 16), 0}};
    };
    auto fill = [](uint16_t slot, int16_t x) {
        return std::vector<std::pair<uint16_t, std::vector<uint16_t>>>{
            {gdi::meta::SELECTOBJECT, {slot}}, {gdi::meta::PATBLT, {0x0021, 0x00F0, 1, 1, 0, uint16_t(x)}}};
    };
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> records = {
        brush(RGB(255, 0, 0)),          brush(RGB(0, 255, 0)),          brush(RGB(0, 0, 255)),
        {gdi::meta::DELETEOBJECT, {0}}, {gdi::meta::DELETEOBJECT, {2}}, brush(RGB(255, 255, 0)),
        brush(RGB(0, 255, 255)),        brush(RGB(255, 0, 255))};
    for (const auto& [slot, x] : std::vector<std::pair<uint16_t, int16_t>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}) {
        const auto more = fill(slot, x);
        records.insert(records.end(), more.begin(), more.end());
    }
    Canvas canvas(4, 1);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(Play(canvas, Metafile(records)));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 255, 255));
    EXPECT_EQ(canvas.At(3, 0), RGB(255, 0, 255));
}

TEST(DamagedMetafiles, LinesFarLongerThanTheDeviceCostOnlyWhatShows)
{
    // A mapping 30,000 times larger makes a short diagonal 1.8 billion device pixels long; of
    // those only the 16 on the canvas are stepped to. Solid, all 16 are drawn; dotted, the
    // pattern counted from the line's far start leaves some of them out.
    for (const int16_t style : {int16_t(PS_SOLID), int16_t(PS_DOT)}) {
        SCOPED_TRACE(style);
        Canvas canvas(16, 16);
        const HPEN pen = CreatePen(style, 0, RGB(0, 0, 0));  // one pixel wide at any scale
        SelectObject(canvas.dc, pen);
        SetMapMode(canvas.dc, MM_ANISOTROPIC);
        SetWindowExt(canvas.dc, 1, 1);
        SetViewportExt(canvas.dc, 30000, 30000);
        MoveTo(canvas.dc, -30000, -30000);
        LineTo(canvas.dc, 30000, 30000);
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
        int onDiagonal = 0;
        for (int16_t i = 0; i < 16; ++i)
            onDiagonal += canvas.At(i, i) == RGB(0, 0, 0);
        EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), onDiagonal);
        if (style == PS_SOLID) {
            EXPECT_EQ(onDiagonal, 16);
        } else {
            EXPECT_GT(onDiagonal, 0);
            EXPECT_LT(onDiagonal, 16);
        }
    }
}

TEST(DamagedMetafiles, RestoringPastItsOwnSavesLeavesTheCallersStates)
{
    // The metafile saves once and restores three times, then maps 1 unit to 30,000 pixels. The
    // caller's saved state (level 1) is not the metafile's to restore: afterwards the caller
    // restores it and gets its own mapping back.
    const std::vector<uint8_t> bytes = Metafile({{gdi::meta::SAVEDC, {}},
                                                 {gdi::meta::RESTOREDC, {0xFFFF}},
                                                 {gdi::meta::RESTOREDC, {0xFFFF}},
                                                 {gdi::meta::RESTOREDC, {1}},
                                                 {gdi::meta::SETMAPMODE, {MM_ANISOTROPIC}},
                                                 {gdi::meta::SETVIEWPORTEXT, {30000, 30000}}});
    Canvas canvas(8, 8);
    SetMapMode(canvas.dc, MM_TEXT);
    const int16_t level = SaveDC(canvas.dc);
    ASSERT_EQ(level, 1);
    EXPECT_TRUE(Play(canvas, bytes));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_ANISOTROPIC);  // what the metafile set stays set
    EXPECT_TRUE(RestoreDC(canvas.dc, level));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
}

TEST(DamagedMetafiles, FiguresBeyondTheInt32RangeAreCutToTheDevice)
{
    // An ellipse and a polygon whose edges lie near the limits of int32 (a large mapping of a
    // metafile's figure), worked out for the rows of a 10 x 10 device only.
    const gdi::IntRect rows{0, 0, 10, 10};
    const gdi::Region ellipse =
        gdi::Region::Ellipse({-2'000'000'000, -2'000'000'000, 2'000'000'000, 2'000'000'000}, &rows);
    EXPECT_TRUE(ellipse.Contains(5, 5));
    EXPECT_TRUE(ellipse.Contains(0, 9));
    const gdi::Region triangle = gdi::Region::Polygon(std::vector<gdi::IntPoint>{{-2'100'000'000, -2'100'000'000},
                                                                                 {2'100'000'000, 0},
                                                                                 {-2'100'000'000, 2'100'000'000}},
                                                      false, &rows);
    EXPECT_TRUE(triangle.Contains(5, 5));
}

namespace {

// Figures filled black, each logical unit 98,301 device pixels (an extent scaled past 16 bits):
// 16-bit figures then reach past the int32 range of device pixels.
void FillBlackUnderA98301FoldMapping(HDC dc)
{
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1, 1);
    SetViewportExt(dc, 32767, 32767);
    ScaleViewportExt(dc, 3, 1, 3, 1);
}

}  // namespace

TEST(DamagedMetafiles, FiguresMappedPastTheInt32RangeFillTheDevice)
{
    // A mapping 98,301 times larger (an extent scaled past 16 bits) carries 16-bit figures past
    // the int32 range of device pixels. Each figure starts 8 pixels left of the canvas, centred
    // on it from top to bottom, and reaches far to the right: it fills the canvas, with no
    // arithmetic overflowing on the way (the sanitizers stop the test at one).
    struct Case {
        const char* label;
        std::function<void(HDC)> draw;
    };
    const Case cases[] = {
        {"rectangle", [](HDC dc) { Rectangle(dc, 0, -32767, 32767, 32767); }},
        {"round rectangle", [](HDC dc) { RoundRect(dc, 0, -32767, 32767, 32767, 4, 4); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 0, -32767, 32767, 32767); }},
        {"pie of equal radials", [](HDC dc) { Pie(dc, 0, -32767, 32767, 32767, 1, 0, 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas canvas(16, 16);
        FillBlackUnderA98301FoldMapping(canvas.dc);
        SetViewportOrg(canvas.dc, -8, 8);
        c.draw(canvas.dc);
        EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 16 * 16);
    }
}

TEST(DamagedMetafiles, AnArcAcrossABillionPixelsKeepsItsCurve)
{
    // A circle of radius 399,986,769 pixels (4,069 units under a 98,301-times mapping) centred
    // at (282,811,977, 282,811,977): the canvas at the origin lies inside it, 31,000 pixels
    // from its edge, and outside the square its four quarter points make (the origin is mid-way
    // along that square's upper-left side, at 0.7 of the radius). The whole circle is filled.
    Canvas canvas(16, 16);
    FillBlackUnderA98301FoldMapping(canvas.dc);
    // Equal radials pointing right of the centre: the whole circle, starting at its right.
    Pie(canvas.dc, -1192, -1192, 6946, 6946, 6946, 2877, 6946, 2877);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 16 * 16);
}

