// Lines, shapes and fills on a memory bitmap, checked pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// Draws with GDI calls on a small memory bitmap, then reads the pixels back and compares
// positions, colour counts or whole pictures with values worked out from the figure. Each test
// builds its own Canvas, so no drawing state carries over. PenScope selects a new pen or brush
// and, on leaving scope, puts the old object back before deleting its own, since a selected object
// must not be deleted. Declare it after its Canvas: destruction runs in reverse, so the DC is
// still there. Tests without it do the same swap by hand.
struct PenScope {
    PenScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)), obj_(obj) {}
    ~PenScope()
    {
        SelectObject(dc_, old_);
        DeleteObject(obj_);
    }
    HDC dc_;
    HGDIOBJ old_;
    HGDIOBJ obj_;
};

}  // namespace

TEST(GdiDrawing, RectangleDrawsPenOnOuterPixelsAndBrushInside)
{
    Canvas c(20, 20);
    PenScope brush(c.dc, CreateSolidBrush(kRed));
    ASSERT_TRUE(Rectangle(c.dc, 2, 3, 12, 10));
    // Border: the outer ring of [2,12) x [3,10).
    EXPECT_EQ(c.At(2, 3), kBlack);
    // The right and bottom edges of the box are exclusive, so the last border pixel is (11, 9),
    // while x = 12 and y = 10 stay white.
    EXPECT_EQ(c.At(11, 9), kBlack);
    EXPECT_EQ(c.At(11, 3), kBlack);
    EXPECT_EQ(c.At(2, 9), kBlack);
    EXPECT_EQ(c.At(12, 9), kWhite);
    EXPECT_EQ(c.At(11, 10), kWhite);
    // The box is 10 wide and 7 high. Two full rows of 10 and two columns of 5, with the corners
    // already counted, make 30 border pixels, leaving 8 x 5 for the brush.
    EXPECT_EQ(c.Count(kBlack), 2 * 10 + 2 * 5);
    EXPECT_EQ(c.Count(kRed), 8 * 5);
    // Counting again within [3,11) x [4,9) shows that the 40 red pixels are exactly the interior,
    // not merely the right number somewhere.
    EXPECT_EQ(c.Count(kRed, 3, 4, 11, 9), 8 * 5);
}

TEST(GdiDrawing, RectangleWithoutPenIsOnePixelSmaller)
{
    Canvas c(20, 20);
    PenScope brush(c.dc, CreateSolidBrush(kRed));
    // The null pen replaces only the pen, so the scope above still owns the brush.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 2, 2, 12, 12);
    // With no border drawn, the fill stops one pixel short on the right and bottom: the box [2,12)
    // fills as [2,11), 9 by 9.
    EXPECT_EQ(c.Count(kRed), 9 * 9);
    EXPECT_EQ(c.Count(kRed, 2, 2, 11, 11), 81);
}

TEST(GdiDrawing, InsideFramePenStaysInsideTheBox)
{
    Canvas c(30, 30);
    PenScope pen(c.dc, CreatePen(PS_INSIDEFRAME, 3, kBlue));
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 5, 5, 25, 25);
    const RECT ink = c.InkBox();
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 25);
    EXPECT_EQ(ink.bottom, 25);
    // The ring is 3 pixels thick and wholly inside the 20 x 20 box, so the hole is 20 - 2 * 3 = 14
    // on a side. A pen centred on the edge would also fail the ink box checks above.
    EXPECT_EQ(c.Count(kBlue), 20 * 20 - 14 * 14);
}

TEST(GdiDrawing, LinesLeaveOutTheirLastPoint)
{
    struct Case {
        int16_t x0, y0, x1, y1;
        int pixels;
    };
    // The expected count is the larger of the two axis distances, because the end point is not
    // drawn: (9,2) to (1,5) spans 8 across and 3 down, giving 8. A line of no length gives 0.
    const Case cases[] = {{1, 1, 9, 1, 8}, {1, 1, 1, 9, 8}, {1, 1, 9, 9, 8}, {9, 2, 1, 5, 8}, {3, 3, 3, 3, 0}};
    for (const Case& k : cases) {
        Canvas c(12, 12);
        MoveTo(c.dc, k.x0, k.y0);
        LineTo(c.dc, k.x1, k.y1);
        EXPECT_EQ(c.Count(kBlack), k.pixels) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1 << c.Ascii();
        // The empty line has the same start and end, so its start cannot be expected to be black.
        if (k.pixels) {
            EXPECT_EQ(c.At(k.x0, k.y0), kBlack);
            EXPECT_EQ(c.At(k.x1, k.y1), kWhite);
        }
        // The position moves to the end point even though that pixel is not drawn, and even for
        // the empty line. It is packed with x in the low word and y in the high word: (9, 1) reads
        // as 0x00010009.
        EXPECT_EQ(GetCurrentPosition(c.dc), DWORD(uint16_t(k.x1) | (uint32_t(uint16_t(k.y1)) << 16)));
    }
}

TEST(GdiDrawing, PolylineJoinsSegmentsWithoutDoubling)
{
    Canvas c(12, 12);
    SetROP2(c.dc, R2_XORPEN);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    const POINT pts[] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}, {1, 1}};
    // Each side is 7 steps long and omits its end, which the next side draws as its start. The
    // last side ends on the first point, already drawn, so the total is 4 * 7 = 28.
    Polyline(c.dc, pts, 5);
    // XOR with white turns white into black; a doubled pixel would come back white.
    EXPECT_EQ(c.Count(kBlack), 28) << c.Ascii();
}

TEST(GdiDrawing, StyledPensLeaveGapsOrFillThemWithTheBackground)
{
    for (int16_t style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
        Canvas c(60, 4);
        PenScope pen(c.dc, CreatePen(style, 1, kBlack));
        SetBkMode(c.dc, TRANSPARENT);
        MoveTo(c.dc, 0, 1);
        LineTo(c.dc, 60, 1);
        // Taken while only row 1 has been drawn, so the count over the whole canvas is the count
        // of that line.
        const int on = c.Count(kBlack);
        EXPECT_GT(on, 10) << style;
        EXPECT_LT(on, 55) << style;
        EXPECT_EQ(c.Count(kWhite, 0, 1, 60, 2), 60 - on);

        // The same line on a fresh row must have as many dashes as before, with the gaps now
        // painted in the background colour. Counting row by row keeps the two lines apart.
        SetBkMode(c.dc, OPAQUE);
        SetBkColor(c.dc, kBlue);
        MoveTo(c.dc, 0, 2);
        LineTo(c.dc, 60, 2);
        EXPECT_EQ(c.Count(kBlack, 0, 2, 60, 3), on) << style;
        EXPECT_EQ(c.Count(kBlue, 0, 2, 60, 3), 60 - on) << style;
    }
}

TEST(GdiDrawing, WidePenCoversItsWidthAcrossTheLine)
{
    Canvas c(40, 40);
    PenScope pen(c.dc, CreatePen(PS_SOLID, 5, kGreen));
    MoveTo(c.dc, 5, 20);
    LineTo(c.dc, 35, 20);
    // Samples are taken well away from the ends, so the shape of the line's caps does not matter.
    // One extra pixel of width is tolerated.
    for (int16_t x : {10, 20, 30}) {
        int n = 0;
        for (int16_t y = 0; y < 40; ++y)
            n += c.At(x, y) == kGreen;
        EXPECT_GE(n, 5) << x;
        EXPECT_LE(n, 6) << x;
    }
    EXPECT_EQ(c.At(20, 20), kGreen);
    EXPECT_EQ(c.At(20, 25), kWhite);
}

TEST(GdiDrawing, FillRectFillsExactlyAndIgnoresTheRasterMode)
{
    Canvas c(10, 10);
    HBRUSH b = CreateSolidBrush(kRed);
    // XOR of red onto white would give cyan, so finding red below shows that the raster mode had
    // no part in the fill.
    SetROP2(c.dc, R2_XORPEN);
    RECT r{2, 3, 7, 5};
    FillRect(c.dc, &r, b);
    EXPECT_EQ(c.Count(kRed), 10);
    EXPECT_EQ(c.Count(kRed, 2, 3, 7, 5), 10);
    DeleteObject(b);
}

TEST(GdiDrawing, FrameRectDrawsOnePixelRing)
{
    Canvas c(10, 10);
    HBRUSH b = CreateSolidBrush(kBlue);
    RECT r{1, 1, 6, 5};
    FrameRect(c.dc, &r, b);
    // The box is 5 wide and 4 high. Taking away its 3 x 2 inside leaves 14 pixels.
    EXPECT_EQ(c.Count(kBlue), 5 * 4 - 3 * 2);
    EXPECT_EQ(c.At(3, 3), kWhite);
    DeleteObject(b);
}

TEST(GdiDrawing, EllipseIsSymmetricAndInsideItsBox)
{
    Canvas c(40, 30);
    PenScope brush(c.dc, CreateSolidBrush(kRed));
    Ellipse(c.dc, 4, 5, 36, 25);
    const RECT ink = c.InkBox();
    EXPECT_EQ(ink.left, 4);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 36);
    EXPECT_EQ(ink.bottom, 25);
    EXPECT_EQ(c.At(4, 5), kWhite);  // corners stay clear
    EXPECT_EQ(c.At(20, 15), kRed);
    // The columns run from 4 to 35, so the mirror image of x is 4 + 35 - x = 39 - x.
    for (int16_t y = 5; y < 25; ++y)
        for (int16_t x = 4; x < 36; ++x)
            ASSERT_EQ(c.At(x, y), c.At(int16_t(39 - x), y)) << x << "," << y;
}

TEST(GdiDrawing, RoundRectCutsItsCorners)
{
    Canvas c(40, 40);
    PenScope brush(c.dc, CreateSolidBrush(kRed));
    RoundRect(c.dc, 5, 5, 35, 35, 12, 12);
    EXPECT_EQ(c.At(5, 5), kWhite);
    // The middle of the top and left edges lies beyond the 12-pixel corner curves, so the straight
    // border is expected there.
    EXPECT_EQ(c.At(20, 5), kBlack);
    EXPECT_EQ(c.At(5, 20), kBlack);
    EXPECT_EQ(c.At(20, 20), kRed);
}

TEST(GdiDrawing, PolygonFillModesDifferOnAStar)
{
    // Consecutive vertices skip across the star, so the edges cross and go twice round the middle:
    // an even count for ALTERNATE, but a nonzero winding. The null pen below keeps outline ink out
    // of the samples.
    const POINT star[] = {{20, 2}, {32, 38}, {2, 14}, {38, 14}, {8, 38}};
    Canvas alt(40, 40), wind(40, 40);
    for (Canvas* c : {&alt, &wind}) {
        SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
        SelectObject(c->dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(c->dc, c == &alt ? ALTERNATE : WINDING);
        Polygon(c->dc, star, 5);
    }
    // The centre of a five-pointed star is inside only under the winding rule.
    EXPECT_EQ(alt.At(20, 21), kWhite);
    EXPECT_EQ(wind.At(20, 21), kBlack);
    // The top arm is enclosed only once, so it fills under the alternate rule as well. This shows
    // the white centre is not just a polygon that failed to draw.
    EXPECT_EQ(alt.At(20, 8), kBlack);
}

TEST(GdiDrawing, HatchesRepeatEveryEightPixels)
{
    struct Case {
        int16_t hatch;
        int16_t x, y;
        bool ink;
    };
    // Within an 8 x 8 cell, the forward diagonal has ink where x equals y and the backward one
    // where x + y is 7. For the diagonal cross, (3,3) meets the first, (3,4) the second and (3,5),
    // with sum 8, neither.
    const Case cases[] = {{HS_HORIZONTAL, 3, 0, true}, {HS_HORIZONTAL, 3, 8, true}, {HS_HORIZONTAL, 3, 4, false},
                          {HS_VERTICAL, 0, 5, true},   {HS_VERTICAL, 4, 5, false},  {HS_FDIAGONAL, 5, 5, true},
                          {HS_FDIAGONAL, 5, 6, false}, {HS_BDIAGONAL, 2, 5, true},  {HS_BDIAGONAL, 2, 2, false},
                          {HS_CROSS, 0, 3, true},      {HS_CROSS, 3, 0, true},      {HS_CROSS, 3, 3, false},
                          {HS_DIAGCROSS, 3, 3, true},  {HS_DIAGCROSS, 3, 4, true},  {HS_DIAGCROSS, 3, 5, false}};
    for (const Case& k : cases) {
        // The canvas starts in a colour that is neither the hatch nor the background, so an
        // unpainted pixel cannot pass for either.
        Canvas c(16, 16, kGreen);
        HBRUSH b = CreateHatchBrush(k.hatch, kBlue);
        RECT all{0, 0, 16, 16};
        SetBkColor(c.dc, kRed);
        SetBkMode(c.dc, OPAQUE);
        FillRect(c.dc, &all, b);
        EXPECT_EQ(c.At(k.x, k.y), k.ink ? kBlue : kRed) << k.hatch << " at " << k.x << "," << k.y;
        EXPECT_EQ(c.At(k.x + 8, k.y), c.At(k.x, k.y));
        // Transparent: the gaps keep what was there.
        c.Fill(kGreen);
        SetBkMode(c.dc, TRANSPARENT);
        FillRect(c.dc, &all, b);
        EXPECT_EQ(c.At(k.x, k.y), k.ink ? kBlue : kGreen) << k.hatch;
        DeleteObject(b);
    }
    // A style outside the known hatches yields no brush.
    EXPECT_EQ(CreateHatchBrush(9, kBlue), 0);
}

TEST(GdiDrawing, MonochromePatternBrushTakesTextAndBackgroundColours)
{
    // Rows alternate 0xAA / 0x55: a checkerboard; set bits are white in the bitmap.
    const uint8_t bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    // Rows of the bitmap are padded to 16 bits, so each 8-pixel row takes its pattern byte and one
    // zero byte.
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
    ASSERT_NE(bm, 0);
    HBRUSH b = CreatePatternBrush(bm);
    ASSERT_NE(b, 0);
    DeleteObject(bm);  // the brush keeps its own copy of the pattern
    Canvas c(16, 16);
    SetTextColor(c.dc, kRed);
    SetBkColor(c.dc, kBlue);
    RECT all{0, 0, 16, 16};
    FillRect(c.dc, &all, b);
    EXPECT_EQ(c.At(0, 0), kBlue);  // bit set
    EXPECT_EQ(c.At(1, 0), kRed);
    EXPECT_EQ(c.At(0, 1), kRed);
    // Column 9 wraps to brush column 1, and 0x55 has that bit set, so the background colour shows.
    // Set bits take the background colour and clear bits the text colour.
    EXPECT_EQ(c.At(9, 1), kBlue);
    // Half of the 16 x 16 pixels come from clear bits.
    EXPECT_EQ(c.Count(kRed), 128);
    DeleteObject(b);
}

TEST(GdiDrawing, XorAndInvertDrawnTwiceRestoreThePicture)
{
    // Each of these modes undoes itself when applied twice to a pixel. The second pass must
    // therefore touch exactly the same pixels as the first, including where shapes overlap.
    for (int16_t rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
        Canvas c(50, 50);
        // A picture with several colours under the drawing.
        HBRUSH red = CreateSolidBrush(kRed), green = CreateSolidBrush(RGB(10, 200, 30));
        RECT a{0, 0, 30, 30}, b{20, 20, 50, 50};
        FillRect(c.dc, &a, red);
        FillRect(c.dc, &b, green);
        const std::vector<COLORREF> before = c.Pixels();

        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 100, 50));
        HPEN wide = CreatePen(PS_SOLID, 4, RGB(20, 100, 250));
        HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        HBRUSH fill = CreateSolidBrush(RGB(90, 90, 200));
        // The original objects are kept so that the created ones can be deselected before they are
        // deleted at the end of the round.
        HGDIOBJ oldPen = SelectObject(c.dc, pen);
        HGDIOBJ oldBrush = SelectObject(c.dc, fill);
        SetROP2(c.dc, rop);
        const POINT tri[] = {{5, 45}, {25, 5}, {45, 40}};
        for (int pass = 0; pass < 2; ++pass) {
            MoveTo(c.dc, 0, 0);
            LineTo(c.dc, 49, 37);
            Rectangle(c.dc, 10, 10, 40, 35);
            Ellipse(c.dc, 3, 20, 47, 48);
            Polygon(c.dc, tri, 3);
            SelectObject(c.dc, wide);
            MoveTo(c.dc, 45, 2);
            LineTo(c.dc, 4, 44);
            // A dotted line, its gaps in the background colour, as the selection highlight draws.
            SelectObject(c.dc, dotted);
            SetBkMode(c.dc, OPAQUE);
            MoveTo(c.dc, 2, 30);
            LineTo(c.dc, 48, 12);
            // The next pass must start with the same pen as this one, or its first shapes would be
            // drawn with dots and would not cancel.
            SelectObject(c.dc, pen);
            // Without this check, drawing that did nothing at all would pass the comparison after
            // the loop.
            if (pass == 0) {
                EXPECT_NE(c.Pixels(), before) << rop;
            }
        }
        EXPECT_EQ(c.Pixels(), before) << "raster mode " << rop;
        SelectObject(c.dc, oldPen);
        SelectObject(c.dc, oldBrush);
        for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(green), HGDIOBJ(pen), HGDIOBJ(wide), HGDIOBJ(dotted), HGDIOBJ(fill)})
            DeleteObject(o);
    }
}

TEST(GdiDrawing, InvertRectAndFocusRectTwiceRestore)
{
    Canvas c(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT half{0, 0, 10, 20};
    FillRect(c.dc, &half, red);
    const auto before = c.Pixels();
    RECT r{2, 2, 18, 15};
    InvertRect(c.dc, &r);
    // The rectangle spans both halves of the picture: red inverts to cyan at x = 5, and white to
    // black at x = 15.
    EXPECT_EQ(c.At(5, 5), RGB(0, 255, 255));
    EXPECT_EQ(c.At(15, 5), kBlack);
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.Pixels(), before);

    DrawFocusRect(c.dc, &r);
    // Every other pixel along the frame changes; the inside does not.
    EXPECT_NE(c.At(12, 2), c.At(13, 2));
    // The snapshot is stored row by row, 20 pixels to a row, so this index is the pixel (8, 8).
    EXPECT_EQ(c.At(8, 8), before[8 * 20 + 8]);
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.Pixels(), before);
    DeleteObject(red);
}

TEST(GdiDrawing, LineDdaGivesThePointsOfTheLineWithoutTheEnd)
{
    std::vector<POINT> points;
    LineDDA(0, 0, 5, 2, [&](int16_t x, int16_t y) { points.push_back({x, y}); });
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front().x, 0);
    EXPECT_EQ(points.back().x, 4);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i].x, points[i - 1].x + 1);
    // The same points through the callback with its 32-bit data word.
    static int counted;
    counted = 0;
    LineDDA(
        0, 0, 5, 2, [](int16_t, int16_t, LPARAM step) { counted += step; }, 10);
    // Five points, each adding the data word of 10.
    EXPECT_EQ(counted, 50);
    points.clear();
    LineDDA(3, 3, 3, 3, [&](int16_t x, int16_t y) { points.push_back({x, y}); });
    EXPECT_TRUE(points.empty());
}

TEST(GdiDrawing, SetPixelAndGetPixelOutsideTheBitmap)
{
    Canvas c(4, 4);
    EXPECT_EQ(SetPixel(c.dc, 1, 2, kRed), kRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 2), kRed);
    // Column 4 is one past the last column of a bitmap 4 wide.
    EXPECT_EQ(GetPixel(c.dc, 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, 9, 9, kRed), CLR_INVALID);
}

TEST(GdiDrawing, CallsOnBadHandlesFailQuietly)
{
    EXPECT_FALSE(LineTo(0, 1, 1));
    EXPECT_FALSE(Rectangle(1234, 0, 0, 5, 5));
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(0, &r, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
    Canvas c(4, 4);
    EXPECT_EQ(FillRect(c.dc, &r, 0), 0);
    EXPECT_EQ(FillRect(c.dc, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(Polygon(c.dc, nullptr, 3));
    // None of the refused calls on this canvas left a mark: all 4 x 4 pixels are still white.
    EXPECT_EQ(c.Count(kWhite), 16);
}

TEST(GdiDrawing, FiguresFarLargerThanTheBitmapCostOnlyWhatShows)
{
    // A zoomed chart draws shapes that reach far off the surface.
    Canvas c(50, 50);
    const auto start = std::chrono::steady_clock::now();
    SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
    Ellipse(c.dc, -30000, -30000, 30000, 30000);
    // The ellipse is centred near (0, 0), so the whole canvas lies deep inside it and must take
    // the brush colour.
    EXPECT_EQ(c.At(25, 25), RGB(128, 128, 128));
    RoundRect(c.dc, -32000, -32000, 32000, 32000, 30000, 30000);
    const POINT big[] = {{-32000, -32000}, {32000, -31000}, {31000, 32000}, {-30000, 30000}};
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Polygon(c.dc, big, 4);
    // Black over the earlier gray shows that the polygon really filled the canvas.
    EXPECT_EQ(c.At(25, 25), kBlack);
    // The ellipse's box alone covers 3.6 billion pixels, so work that grows with the figure rather
    // than the canvas would overrun this generous limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(GdiDrawing, ArcsAndPiesRunCounterClockwiseFromStartToEnd)
{
    // From three o'clock round to twelve o'clock: the upper right quarter only.
    Canvas arc(41, 41);
    // The last four numbers are two points giving the directions of the start and end from the
    // centre, here right and up. Swapping them, as the pie below does, selects the rest of the
    // circle.
    Arc(arc.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_GT(arc.Count(kBlack, 21, 0, 41, 20), 20);
    EXPECT_EQ(arc.Count(kBlack, 0, 0, 19, 41), 0);
    EXPECT_EQ(arc.Count(kBlack, 0, 22, 41, 41), 0);
    // The curve has no gaps: every column of the quarter holds ink.
    for (int16_t x = 21; x < 40; ++x)
        EXPECT_GT(arc.Count(kBlack, x, 0, int16_t(x + 1), 21), 0) << x;

    Canvas pie(41, 41);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(pie.dc, red);
    Pie(pie.dc, 0, 0, 41, 41, 20, 0, 40, 20);  // twelve round to three: the other three quarters
    EXPECT_EQ(pie.At(30, 10), kWhite);
    EXPECT_EQ(pie.At(10, 10), kRed);
    EXPECT_EQ(pie.At(10, 30), kRed);
    EXPECT_EQ(pie.At(30, 30), kRed);
    // The red brush must leave the DC before it is deleted.
    SelectObject(pie.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(GdiDrawing, ALongArcStaysOnItsCircle)
{
    // The top of a circle of radius 2999.5 centred at (39.5, 3009.5), drawn from three o'clock
    // round to nine: thousands of steps, of which the canvas shows those near twelve o'clock.
    // Every pixel drawn lies on the circle, and the curve crosses the whole canvas.
    Canvas c(80, 30);
    // The right and bottom edges are exclusive, so the columns run from -2960 to 3039 and the
    // centre is 39.5. The radius is half of 5999, which is 2999.5.
    Arc(c.dc, -2960, 10, 3040, 6010, 3040, 3009, -2960, 3009);
    const std::vector<COLORREF> pixels = c.Pixels();
    int drawn = 0;
    for (int16_t y = 0; y < 30; ++y)
        for (int16_t x = 0; x < 80; ++x)
            if (pixels[size_t(y) * 80 + size_t(x)] == kBlack) {
                ++drawn;
                // Rounding to whole pixels may move a point off the true circle, so up to one
                // pixel of distance is accepted.
                EXPECT_NEAR(std::hypot(x - 39.5, y - 3009.5), 2999.5, 1.0) << x << ", " << y;
            }
    for (int16_t x = 0; x < 80; ++x)
        EXPECT_GT(c.Count(kBlack, x, 0, int16_t(x + 1), 30), 0) << x;
    // Follows from ink in each of the 80 columns.
    EXPECT_GE(drawn, 80);
}

TEST(GdiDrawing, AnArcBesideTheClipDrawsNothingAndAWidePenReachesPastItsBox)
{
    Canvas c(20, 20);
    IntersectClipRect(c.dc, 5, 0, 20, 20);
    const HPEN wide = CreatePen(PS_SOLID, 5, kBlack);
    const HGDIOBJ old = SelectObject(c.dc, wide);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Boxes left of the clip by more than the pen reaches, and a huge one far below it.
    Pie(c.dc, -30, 5, -9, 15, -9, 10, -9, 10);
    Arc(c.dc, -12, 2, -4, 18, -4, 10, -4, 10);
    Pie(c.dc, -30000, 400, 30000, 30000, 0, 400, 0, 400);
    EXPECT_EQ(c.Count(kBlack), 0) << c.Ascii();
    // A circle in the four columns left of the clip: its wide pen reaches into it.
    Arc(c.dc, 0, 5, 4, 15, 4, 10, 4, 10);
    // The circle's last column is 3, and a 5-wide pen reaches 2 further, to column 5, the first
    // one inside the clip. From column 7 on nothing may show.
    EXPECT_GT(c.Count(kBlack, 5, 0, 6, 20), 0) << c.Ascii();
    EXPECT_EQ(c.Count(kBlack, 7, 0, 20, 20), 0) << c.Ascii();
    SelectObject(c.dc, old);
    DeleteObject(wide);
}

TEST(GdiDrawing, StyledPensDashTheOutlinesOfEllipsesAndRoundRects)
{
    for (bool round : {false, true}) {
        Canvas solid(50, 40), dotted(50, 40);
        SelectObject(solid.dc, GetStockObject(NULL_BRUSH));
        SelectObject(dotted.dc, GetStockObject(NULL_BRUSH));
        HPEN dots = CreatePen(PS_DOT, 1, kBlack);
        HGDIOBJ old = SelectObject(dotted.dc, dots);
        // Gaps are left white, so the black count below is of the dots alone.
        SetBkMode(dotted.dc, TRANSPARENT);
        if (round) {
            RoundRect(solid.dc, 2, 2, 48, 38, 14, 14);
            RoundRect(dotted.dc, 2, 2, 48, 38, 14, 14);
        } else {
            Ellipse(solid.dc, 2, 2, 48, 38);
            Ellipse(dotted.dc, 2, 2, 48, 38);
        }
        const int whole = solid.Count(kBlack), some = dotted.Count(kBlack);
        EXPECT_GT(some, whole / 3) << round;
        EXPECT_LT(some, whole * 2 / 3) << round;
        // The dots lie on the figure's outline and inside its box.
        const RECT ink = dotted.InkBox();
        EXPECT_GE(ink.left, 2);
        EXPECT_LE(ink.right, 48);
        // Drawn again in XOR mode the outline goes away exactly.
        Canvas x(50, 40);
        SelectObject(x.dc, GetStockObject(NULL_BRUSH));
        SelectObject(x.dc, dots);
        // On white, a black dot turns the pixel black the first time and white again the second.
        // Dots that fell elsewhere on the second pass would leave black behind.
        SetROP2(x.dc, R2_NOTXORPEN);
        for (int pass = 0; pass < 2; ++pass)
            round ? RoundRect(x.dc, 2, 2, 48, 38, 14, 14) : Ellipse(x.dc, 2, 2, 48, 38);
        EXPECT_EQ(x.Count(kWhite), 50 * 40) << round;
        // The dotted pen is selected into two DCs, and both must let go of it before it is
        // deleted.
        SelectObject(x.dc, GetStockObject(BLACK_PEN));
        SelectObject(dotted.dc, old);
        DeleteObject(dots);
    }
}
