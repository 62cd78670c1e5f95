// Regions, clipping and mapping modes.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// The rectangle is in logical units, so the DC's mapping and clip both apply to it. It reaches far
// past the canvases used here, so the pixels that change colour show the clip itself.
void FillAll(Canvas& c, COLORREF color)
{
    HBRUSH b = CreateSolidBrush(color);
    RECT all{-1000, -1000, 1000, 1000};
    FillRect(c.dc, &all, b);
    DeleteObject(b);
}

}  // namespace

TEST(GdiRegions, CombineModesGiveTheExpectedAreas)
{
    struct Case {
        int16_t mode;
        // Pixels in the result. Each square holds 100, so OR gives 100 + 100 - 25 = 175, XOR 175 -
        // 25 = 150 and DIFF 100 - 25 = 75.
        int area;
        int16_t type;
    };
    // a = [0,10)x[0,10), b = [5,15)x[5,15): overlap 25.
    const Case cases[] = {{RGN_AND, 25, SIMPLEREGION},
                          {RGN_OR, 175, COMPLEXREGION},
                          {RGN_XOR, 150, COMPLEXREGION},
                          {RGN_DIFF, 75, COMPLEXREGION},
                          {RGN_COPY, 100, SIMPLEREGION}};
    for (const Case& k : cases) {
        // CombineRgn writes into an existing region, so d has to be created first, here as an
        // empty one.
        HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.type) << k.mode;
        int area = 0;
        // Both squares lie within [0,15), so the scan runs one pixel further on each side to count
        // points wrongly reported outside them.
        for (int16_t y = -1; y < 16; ++y)
            for (int16_t x = -1; x < 16; ++x)
                area += PtInRegion(d, x, y);
        EXPECT_EQ(area, k.area) << k.mode;
        for (HRGN r : {a, b, d})
            DeleteObject(r);
    }
    HRGN a = CreateRectRgn(0, 0, 10, 10), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, 0, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(d, a, a, 99), ERROR);
    // An empty result is a success with its own type, distinct from the ERROR of a bad handle or
    // mode.
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    DeleteObject(a);
    DeleteObject(d);
}

TEST(GdiRegions, BoxOffsetAndEquality)
{
    HRGN a = CreateRectRgn(10, 20, 0, 5);  // corners in any order
    RECT box;
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 20);
    // [0,10)x[5,20) moves to [3,13)x[0,15), the rectangle b is built from below.
    OffsetRgn(a, 3, -5);
    GetRgnBox(a, &box);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.top, 0);
    HRGN b = CreateRectRgn(3, 0, 13, 15);
    EXPECT_TRUE(EqualRgn(a, b));
    // Right and bottom edges are exclusive: this probe shares just pixel (12,14) with the region,
    // while the one starting at x = 13 merely touches it.
    RECT probe{12, 14, 20, 20};
    EXPECT_TRUE(RectInRegion(a, &probe));
    RECT off{13, 14, 20, 20};
    EXPECT_FALSE(RectInRegion(a, &off));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(GdiRegions, PolygonAndEllipticRegions)
{
    const POINT tri[] = {{0, 0}, {20, 0}, {0, 20}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 1, 1));
    EXPECT_FALSE(PtInRegion(t, 15, 15));
    // A polygon's own vertex can lie outside its region, since the right edge is exclusive.
    EXPECT_FALSE(PtInRegion(t, 20, 0));
    HRGN e = CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(PtInRegion(e, 10, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    EXPECT_FALSE(PtInRegion(e, 19, 9));
    DeleteObject(t);
    DeleteObject(e);
}

TEST(GdiClipping, IntersectAndExcludeClipRects)
{
    Canvas c(20, 20);
    IntersectClipRect(c.dc, 5, 5, 15, 15);
    ExcludeClipRect(c.dc, 8, 8, 12, 12);
    FillAll(c, kRed);
    // The 10 x 10 clip less its 4 x 4 hole.
    EXPECT_EQ(c.Count(kRed), 100 - 16);
    EXPECT_EQ(c.At(10, 10), kWhite);
    EXPECT_EQ(c.At(5, 5), kRed);
    EXPECT_EQ(c.At(15, 5), kWhite);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 15);
    EXPECT_TRUE(PtVisible(c.dc, 6, 6));
    EXPECT_FALSE(PtVisible(c.dc, 9, 9));
    // Inside the clip box but wholly within the hole [8,12), so visibility must be judged by the
    // region and not by its box.
    RECT inHole{9, 9, 11, 11};
    EXPECT_FALSE(RectVisible(c.dc, &inHole));
}

TEST(GdiClipping, SelectClipRgnCopiesTheRegionAndNullRemovesIt)
{
    Canvas c(20, 20);
    HRGN r = CreateEllipticRgn(0, 0, 20, 20);
    EXPECT_NE(SelectClipRgn(c.dc, r), ERROR);
    DeleteObject(r);  // the DC keeps its own copy
    FillAll(c, kBlue);
    EXPECT_EQ(c.At(0, 0), kWhite);
    EXPECT_EQ(c.At(10, 10), kBlue);
    const int inEllipse = c.Count(kBlue);
    // A circle of radius 10 covers about 314 pixels; the loose bounds allow for rounding at the
    // edge yet exclude the full 400.
    EXPECT_GT(inEllipse, 250);
    EXPECT_LT(inEllipse, 400);
    SelectClipRgn(c.dc, 0);
    FillAll(c, kBlue);
    EXPECT_EQ(c.Count(kBlue), 400);
    EXPECT_EQ(SelectClipRgn(c.dc, 4321), ERROR);
}

TEST(GdiClipping, ClipRectsAreLogicalAndTheClipIsSaved)
{
    Canvas c(40, 40);
    // The mode comes first because extents set in MM_TEXT are ignored.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 10, 10);
    SetViewportExt(c.dc, 20, 20);
    const int16_t saved = SaveDC(c.dc);
    IntersectClipRect(c.dc, 0, 0, 5, 5);  // device [0,10)
    FillAll(c, kRed);
    EXPECT_EQ(c.Count(kRed), 100);
    // The state was saved after the mapping was set and before the clip, so the 2x scale stays and
    // the fill reaches all 40 x 40 pixels.
    RestoreDC(c.dc, saved);
    FillAll(c, kRed);
    EXPECT_EQ(c.Count(kRed), 1600);
}

TEST(GdiMapping, AnisotropicScalesAndFlips)
{
    Canvas c(100, 100);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowOrg(c.dc, 0, 0);
    SetWindowExt(c.dc, 1000, 1000);
    SetViewportOrg(c.dc, 0, 100);
    SetViewportExt(c.dc, 100, -100);  // y grows upwards
    HBRUSH b = CreateSolidBrush(kRed);
    RECT r{100, 200, 300, 500};
    FillRect(c.dc, &r, b);
    DeleteObject(b);
    // Logical x 100..300 -> device 10..30; y 200..500 -> device 80..50.
    EXPECT_EQ(c.Count(kRed), 20 * 30);
    // The same total inside the expected box proves that no red pixel lies elsewhere.
    EXPECT_EQ(c.Count(kRed, 10, 50, 30, 80), 600);
    POINT p{500, 0};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 100);
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 0);
    // Pen widths follow the scale.
    c.Fill(kWhite);
    // 50 logical units at a scale of 1/10 make 5 device pixels; the check allows 6 for rounding.
    HPEN pen = CreatePen(PS_SOLID, 50, kBlue);
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveTo(c.dc, 100, 500);
    LineTo(c.dc, 900, 500);
    int column = 0;
    for (int16_t y = 0; y < 100; ++y)
        column += c.At(50, y) == kBlue;
    EXPECT_GE(column, 5);
    EXPECT_LE(column, 6);
    // The pen must be out of the DC before it is deleted.
    SelectObject(c.dc, old);
    DeleteObject(pen);
}

TEST(GdiMapping, IsotropicKeepsTheAspect)
{
    Canvas c(10, 10);
    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExt(c.dc, 100, 100);
    // The window is square, so the viewport shrinks to the smaller side: 200 x 100 becomes 100 x
    // 100.
    SetViewportExt(c.dc, 200, 100);
    EXPECT_EQ(GetViewportExt(c.dc), DWORD(100 | (100 << 16)));
    SetViewportExt(c.dc, 50, -200);
    EXPECT_EQ(int16_t(LOWORD(GetViewportExt(c.dc))), 50);
    // The y extent shrinks from 200 to 50 but keeps its sign, which the cast recovers from the
    // unsigned word.
    EXPECT_EQ(int16_t(HIWORD(GetViewportExt(c.dc))), -50);
}

TEST(GdiMapping, TextModeIgnoresExtentsButKeepsOrigins)
{
    Canvas c(20, 20);
    SetWindowExt(c.dc, 10, 10);
    SetViewportExt(c.dc, 40, 40);
    EXPECT_EQ(GetWindowExt(c.dc), DWORD(1 | (1 << 16)));
    SetViewportOrg(c.dc, 5, 5);
    SetWindowOrg(c.dc, 1, 1);
    // Device = logical - window origin + viewport origin, so 1 - 1 + 5 = 5; the offset below makes
    // x 7.
    SetPixel(c.dc, 1, 1, kRed);
    EXPECT_EQ(c.At(5, 5), kRed);
    OffsetViewportOrg(c.dc, 2, 0);
    SetPixel(c.dc, 1, 1, kBlue);
    EXPECT_EQ(c.At(7, 5), kBlue);
}

TEST(GdiMapping, MetricModesMapByResolution)
{
    Canvas c(200, 200);
    SetMapMode(c.dc, MM_LOENGLISH);  // 0.01 inch, y up
    SetViewportOrg(c.dc, 0, 200);
    POINT p{100, 100};  // one inch right, one inch up
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 200 - 96);
    // 1440 twips make an inch, so the same 96 pixels are expected.
    SetMapMode(c.dc, MM_TWIPS);
    POINT q{1440, 0};
    LPtoDP(c.dc, &q, 1);
    EXPECT_EQ(q.x, 96);
}

TEST(GdiRects, Arithmetic)
{
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, d;
    EXPECT_TRUE(IntersectRect(&d, &a, &b));
    EXPECT_EQ(d.left, 5);
    EXPECT_EQ(d.bottom, 8);
    RECT far{30, 30, 40, 40};
    EXPECT_FALSE(IntersectRect(&d, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&d));
    EXPECT_TRUE(UnionRect(&d, &a, &b));
    EXPECT_EQ(d.right, 20);
    // The union [0,20)x[0,10) becomes [1,21)x[2,12), and inflating by 1 brings left back to 0.
    OffsetRect(&d, 1, 2);
    EXPECT_EQ(d.top, 2);
    InflateRect(&d, 1, 1);
    EXPECT_EQ(d.left, 0);
    EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
    RECT same = a;
    EXPECT_TRUE(EqualRect(&a, &same));
}
