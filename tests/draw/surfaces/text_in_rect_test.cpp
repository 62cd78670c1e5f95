// Text in a rectangle: where the reference point and the clip go for each alignment, in both
// vertical senses, the 16-bit limits; and the pixels drawn on the headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/screen_surface.h"
#include "draw/text_in_rect.h"
#include "platform/gdi/gdi.h"
#include "tests/draw/surfaces/surface_fixture.h"

namespace {

using namespace surfacetest;
using drawtest::kWhitePixel;

// Checks text in a rectangle twice over: first the arithmetic of PlaceTextInRect, then the pixels
// and context state that drawing leaves behind. The placement tests need no window and compare the
// reference point, alignment flags and clip with tables of worked cases. The drawing tests paint
// on the fixture's frame and examine the ink or compare whole pixel blocks. Horizontal 0, 1 and 2
// mean left, right and centre; vertical 0, 1 and 2 mean top, bottom and centre. A canvas height of
// -1 selects the y-down arithmetic.
TEST(TextInRectPlacementTest, ReferencePointAndAlignmentOfEachCase)
{
    struct Case {
        int16_t left, bottom, width, height, mHeight, horizontal, vertical;
        int32_t canvasHeight;  // -1: the caller's y-down context
        int16_t x, y;
        win::UINT align;
    };
    // Third case: the spare height is 30 - 12 = 18, half of it is 9, and 200 - (50 + 9) = 141.
    // Last case: the right edge 34000 is first limited to 32767, then the centre is (32000 +
    // 32767) / 2 = 32383; half the full width would have given 33000.
    const Case cases[] = {
        // y up on a canvas 200 high: canvas y maps to 200 - y.
        {10, 50, 100, 30, 12, 0, 0, 200, 10, 120, win::TA_LEFT | win::TA_TOP},
        {10, 50, 100, 30, 12, 1, 1, 200, 110, 150, win::TA_RIGHT | win::TA_BOTTOM},
        {10, 50, 100, 30, 12, 2, 2, 200, 60, 141, win::TA_CENTER | win::TA_BOTTOM},  // 50 + 9
        // Centring rounds toward zero: 20 and 21 high both put the reference 4 above bottom.
        {0, 100, 50, 20, 12, 0, 2, 200, 0, 96, win::TA_LEFT | win::TA_BOTTOM},
        {0, 100, 50, 21, 12, 0, 2, 200, 0, 96, win::TA_LEFT | win::TA_BOTTOM},
        // A text taller than its rectangle: (8 - 13) / 2 is -2, not -3.
        {0, 100, 50, 8, 13, 0, 2, 200, 0, 102, win::TA_LEFT | win::TA_BOTTOM},
        // y down (a passed context): the far edge is bottom - height, centring goes down.
        {10, 50, 100, 30, 12, 0, 0, -1, 10, 20, win::TA_LEFT | win::TA_TOP},
        {10, 50, 100, 30, 12, 0, 1, -1, 10, 50, win::TA_LEFT | win::TA_BOTTOM},
        {0, 100, 50, 21, 12, 0, 2, -1, 0, 96, win::TA_LEFT | win::TA_BOTTOM},
        // The right edge stops at 32767; the centre is taken in 32 bits.
        {32000, 0, 2000, 20, 12, 1, 1, -1, 32767, 0, win::TA_RIGHT | win::TA_BOTTOM},
        {32000, 0, 2000, 20, 12, 2, 1, -1, 32383, 0, win::TA_CENTER | win::TA_BOTTOM},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all rows share the same checks.
        SCOPED_TRACE(testing::Message() << c.left << "," << c.bottom << " " << c.width << "x" << c.height << " h"
                                        << c.horizontal << " v" << c.vertical << " H" << c.canvasHeight);
        const TextInRectPlacement p =
            PlaceTextInRect(c.left, c.bottom, c.width, c.height, c.mHeight, c.horizontal, c.vertical, c.canvasHeight);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.align, c.align);
    }
}

TEST(TextInRectPlacementTest, TheClipIsTheRectangleInTheDevicesSenseWithinSixteenBits)
{
    struct Case {
        int16_t left, bottom, width, height;
        int32_t canvasHeight;
        win::RECT clip;
    };
    // On the canvas 200 high, bottom 50 and height 30 give top 200 - 80 = 120 and bottom 150. With
    // y down the same rectangle runs from 50 - 30 = 20 to 50. In the last row -32767 - 30 would
    // pass the 16-bit limit, so the top stops at -32767 and the clip has no height.
    const Case cases[] = {
        {10, 50, 100, 30, 200, {10, 120, 110, 150}},
        {10, 50, 100, 30, -1, {10, 20, 110, 50}},
        {32000, 0, 2000, 20, -1, {32000, -20, 32767, 0}},
        {-32767, -32767, 10, 30, -1, {-32767, -32767, -32757, -32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.bottom << " H" << c.canvasHeight);
        // Text height and alignment are held fixed, since only the clip is examined.
        const TextInRectPlacement p = PlaceTextInRect(c.left, c.bottom, c.width, c.height, 12, 0, 1, c.canvasHeight);
        EXPECT_EQ(p.clip.left, c.clip.left);
        EXPECT_EQ(p.clip.top, c.clip.top);
        EXPECT_EQ(p.clip.right, c.clip.right);
        EXPECT_EQ(p.clip.bottom, c.clip.bottom);
    }
}

// The box of the pixels that are not white, in canvas coordinates.
struct InkBox {
    // The edges start at opposite extremes, so the first pixel found sets all four. The right edge
    // stays at -1 until then, which is what Empty tests.
    int16_t left = 32767, bottom = 32767, right = -1, top = -1;
    bool Empty() const { return right < 0; }
};

class TextInRectTest : public SurfaceTest {
protected:
    InkBox Ink(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
    {
        InkBox box;
        // Both limits are included, and y counts up the canvas, so box.top is the largest y with
        // ink.
        for (int16_t y = y0; y <= y1; ++y)
            for (int16_t x = x0; x <= x1; ++x)
                if (PixelAt(*frame, Point(x, y)) != kWhitePixel) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
        return box;
    }
    // Copies a block row by row from the bottom. Two blocks can be compared only if they were
    // taken with the same limits.
    std::vector<uint32_t> Pixels(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
    {
        std::vector<uint32_t> pixels;
        for (int16_t y = y0; y <= y1; ++y)
            for (int16_t x = x0; x <= x1; ++x)
                pixels.push_back(PixelAt(*frame, Point(x, y)));
        return pixels;
    }
    void DrawText(const char* text, Rectangle area, int16_t horizontal, int16_t vertical, bool transparent = true)
    {
        // Callers draw several texts in turn on one frame and rely on each Paint starting from a
        // white ground, with no ink left from the text before.
        Paint(*frame, [&](Window& window) {
            ScreenSurface surface(&window);
            surface.TextPrintInRect(String(text), area.Origin(), area.Size(), horizontal, vertical, transparent);
        });
    }
};

TEST_F(TextInRectTest, EachAlignmentPutsTheTextAtItsSideOfTheRectangle)
{
    const Rectangle area(20, 20, 160, 80);  // x 20..179, y 20..99
    // The surface draws in the frame's current font, so the cell height measured here is the one
    // the placement uses.
    const int16_t mHeight = frame->TextSize("M").Height();
    ASSERT_GT(mHeight, 0);
    for (int16_t h = 0; h <= 2; ++h)
        for (int16_t v = 0; v <= 2; ++v) {
            SCOPED_TRACE(testing::Message() << "h" << h << " v" << v);
            DrawText("MM", area, h, v);
            const InkBox ink = Ink(0, 0, 220, 120);
            // Without ink the box keeps its starting values, and some of the edge checks below
            // would hold for the wrong reason.
            ASSERT_FALSE(ink.Empty());
            EXPECT_GE(ink.left, area.Left());
            // Right and Top lie one past the last pixel, 180 and 100 here, hence the strict
            // comparisons.
            EXPECT_LT(ink.right, area.Right());
            EXPECT_GE(ink.bottom, area.Bottom());
            EXPECT_LT(ink.top, area.Top());
            const int centreX = (ink.left + ink.right) / 2;
            if (h == 0) {
                // A glyph need not begin at the very edge of its cell, so a few pixels are allowed
                // here and in the two checks below.
                EXPECT_LE(ink.left, area.Left() + 2);
            }
            if (h == 1) {
                EXPECT_GE(ink.right, area.Right() - 3);
            }
            if (h == 2) {
                EXPECT_NEAR(centreX, (area.Left() + area.Right()) / 2, 2);
            }
            // The cell's top sits at the top edge, its bottom at the bottom edge; the glyphs lie
            // within one cell of it.
            if (v == 0) {
                EXPECT_GE(ink.bottom, area.Top() - mHeight);
            }
            if (v == 1) {
                EXPECT_LE(ink.top, area.Bottom() + mHeight);
            }
            if (v == 2) {
                // With a cell 16 high, for example, the spare half is (80 - 16) / 2 = 32, so the
                // cell runs from y 52 to 68 and the ink must stay within it.
                EXPECT_GT(ink.bottom, area.Bottom() + (area.Height() - mHeight) / 2 - 1);
                EXPECT_LE(ink.top, area.Bottom() + (area.Height() - mHeight) / 2 + mHeight);
            }
        }
}

TEST_F(TextInRectTest, CentredTextSitsWhereABottomAlignedTextHalfTheSpareHeightUpWould)
{
    const int16_t m = frame->TextSize("M").Height();
    // The spare height 8 and 9 both centre 4 above the bottom.
    DrawText("Mg", Rectangle(30, 30, 80, int16_t(m + 8)), 0, 2);
    const std::vector<uint32_t> centred = Pixels(20, 20, 120, int16_t(50 + m));
    DrawText("Mg", Rectangle(30, 30, 80, int16_t(m + 9)), 0, 2);
    const std::vector<uint32_t> centredOdd = Pixels(20, 20, 120, int16_t(50 + m));
    // Bottom alignment at 30 + 4 = 34 puts the text at the same height without any centring. The
    // rectangle's top, 34 + m + 4, also equals the first one's, 30 + m + 8.
    DrawText("Mg", Rectangle(30, 34, 80, int16_t(m + 4)), 0, 1);
    const std::vector<uint32_t> raised = Pixels(20, 20, 120, int16_t(50 + m));
    EXPECT_EQ(centred, raised);
    EXPECT_EQ(centredOdd, raised);
    // The control: it shows that the pixel comparison would notice a centring that was off by one.
    DrawText("Mg", Rectangle(30, 33, 80, int16_t(m + 4)), 0, 1);
    EXPECT_NE(Pixels(20, 20, 120, int16_t(50 + m)), raised);  // one unit off shows
}

TEST_F(TextInRectTest, TextIsClippedToTheRectangle)
{
    const Rectangle area(40, 40, 30, 8);  // narrower and lower than the text
    // Centring text taller than the rectangle makes it stick out both above and below, so both
    // edges of the clip are put to work, and the long string passes the right edge.
    DrawText("WWWWWWWWWWWW", area, 0, 2);
    const InkBox ink = Ink(0, 0, 220, 120);
    // Needed before the limits: an empty box has left and bottom at 32767 and right and top at -1,
    // which would pass all four checks.
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, area.Left());
    EXPECT_LE(ink.right, area.Right() - 1);
    EXPECT_GE(ink.bottom, area.Bottom());
    EXPECT_LE(ink.top, area.Top() - 1);
}

TEST_F(TextInRectTest, OpaqueTextFillsTheRectangleTransparentTextKeepsWhatIsBehind)
{
    const Rectangle area(40, 40, 60, 30);
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        Paint(*frame, [&](Window& window) {
            ScreenSurface surface(&window);
            // The ground must differ from the white that opaque text fills with, or the two modes
            // would look the same.
            surface.ChangeBrushByIndex(5);  // blue behind the text
            surface.PaintRectangle(Rectangle(20, 20, 120, 80), Fill);
            surface.TextPrintInRect(String("i"), area.Origin(), area.Size(), 0, 1, transparent);
            // Replaces the blue brush before the surface goes, so the frame does not carry it into
            // the next round.
            surface.ChangeBrush(Brush());
        });
        // A corner of the rectangle away from the glyph, and a point outside it.
        EXPECT_EQ(PixelAt(*frame, Point(98, 68)), transparent ? 0x0000FFu : 0xFFFFFFu);
        // Outside the rectangle the blue stays in both modes, so the opaque fill is limited to the
        // rectangle.
        EXPECT_EQ(PixelAt(*frame, Point(30, 30)), 0x0000FFu);
    }
}

TEST_F(TextInRectTest, APassedContextKeepsTheAlignmentAndModeTheOwnContextGetsThemBack)
{
    const win::HDC memory = win::CreateCompatibleDC(0);
    ASSERT_NE(memory, 0u);
    // Alignment and mode start out different from what the call below asks for, so the checks can
    // tell whether they were changed.
    win::SetTextAlign(memory, win::TA_LEFT | win::TA_TOP);
    win::SetBkMode(memory, win::TRANSPARENT);
    // The context is passed in, so its new alignment and mode must still be in place after the
    // call.
    DrawTextInRect(*frame, String("M"), 0, 40, 50, 20, 1, 1, false, memory);
    EXPECT_EQ(win::GetTextAlign(memory), win::TA_RIGHT | win::TA_BOTTOM);
    EXPECT_EQ(win::GetBkMode(memory), win::OPAQUE);
    win::DeleteDC(memory);

    // The before and after values start out unequal, so the comparisons at the end fail if the
    // painting code never runs or stops at its assertion.
    win::UINT alignBefore = 0, alignAfter = 1;
    int16_t modeBefore = 0, modeAfter = 1;
    Paint(*frame, [&](Window& window) {
        const win::HDC own = window.CurrentDC();
        ASSERT_NE(own, 0u);
        alignBefore = win::GetTextAlign(own);
        modeBefore = win::GetBkMode(own);
        // No context is passed, so the window's own is used, and its alignment and mode must be
        // put back before the call returns.
        DrawTextInRect(window, String("M"), 0, 0, 50, 20, 2, 0, false);
        alignAfter = win::GetTextAlign(own);
        modeAfter = win::GetBkMode(own);
    });
    EXPECT_EQ(alignAfter, alignBefore);
    EXPECT_EQ(modeAfter, modeBefore);
}

}  // namespace
