// The screen surface: shared brushes and pens by index, styled pens, forwarding to its window,
// visibility, resolution, the refresh message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "draw/screen_surface.h"
#include "draw/user_message.h"
#include "frame/services/frame_services.h"
#include "platform/gdi/gdi.h"
#include "tests/draw/surfaces/surface_fixture.h"

namespace {

using namespace surfacetest;
using drawtest::kBlackPixel;
using drawtest::kWhitePixel;

// Checks a ScreenSurface by painting through it onto the fixture's frame and reading the pixels
// back. Drawing tests choose a brush or pen by index, draw inside Paint, then compare pixels or
// whole rows with the expected colours. Because the surface selects into the window it wraps, a
// choice outlives the painting, so these tests clear the frame's brush or pen at the end. The
// other tests cover reference counts, forwarding, the screen resolution that is read once, and a
// user message that must arrive synchronously.
int LongestRun(const std::string& row, char c)
{
    int longest = 0;
    int run = 0;
    for (char x : row) {
        // A mismatch resets the run, so "##.###" counts 1, 2, 0, 1, 2, 3 and gives 3.
        run = x == c ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Packs a colour as 0xRRGGBB, the form PixelAt results are compared in: (255, 128, 0) becomes
// 0xFF8000.
uint32_t Pixel(Color c) { return (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue(); }

TEST_F(SurfaceTest, AColourAcquiredTwiceIsOneCountedBrushThatPaintsThroughItsIndex)
{
    const Color teal(0, 128, 128);
    const int16_t first = AcquireColorBrush(teal, false);
    const int16_t second = AcquireColorBrush(teal, false);
    // Acquired brushes are numbered from kFirstColorBrush up, so a lower index would mean that a
    // standard entry was handed out.
    ASSERT_GE(first, kFirstColorBrush);
    EXPECT_EQ(first, second);

    ScreenSurface surface(frame.get());
    EXPECT_TRUE(surface.GetBrush(first) == surface.GetBrush(second));
    EXPECT_TRUE(surface.GetBrush(first).isValid());

    Paint(*frame, [&](Window&) {
        surface.ChangeBrushByIndex(first);
        // Covers x 10 to 39 and y 10 to 29, so (20, 20) lies inside and (50, 20) outside.
        surface.PaintRectangle(Rectangle(10, 10, 30, 20), Fill);
    });
    EXPECT_EQ(PixelAt(*frame, Point(20, 20)), 0x008080u);
    EXPECT_EQ(PixelAt(*frame, Point(50, 20)), kWhitePixel);

    // One release leaves the other user's brush; the second frees the entry.
    ReleaseBrush(first, false);
    EXPECT_NE(GetBrush(first, false), nullptr);
    ReleaseBrush(first, false);
    EXPECT_EQ(GetBrush(first, false), nullptr);
    // The surface selected the shared brush into the frame, which would otherwise keep it after
    // the entry is gone.
    frame->ChangeBrush(nullptr);
}

TEST_F(SurfaceTest, APenAcquiredTwiceIsOneCountedPenThatDrawsThroughItsIndex)
{
    const Color orange(255, 128, 0);
    const int16_t first = AcquirePen(win::PS_SOLID, 1, orange, false);
    const int16_t second = AcquirePen(win::PS_SOLID, 1, orange, false);
    ASSERT_GE(first, kFirstCustomPen);
    EXPECT_EQ(first, second);

    ScreenSurface surface(frame.get());
    EXPECT_TRUE(surface.GetPen(first) == surface.GetPen(second));
    Paint(*frame, [&](Window&) {
        surface.ChangePenByIndex(first);
        surface.MoveTo(Point(10, 30));
        surface.LineTo(Point(60, 30));
    });
    EXPECT_EQ(PixelAt(*frame, Point(30, 30)), 0xFF8000u);
    // The row next to the line stays white, which shows that the pen is one pixel wide.
    EXPECT_EQ(PixelAt(*frame, Point(30, 31)), kWhitePixel);

    // Two acquisitions need two releases: the entry is still found after the first and gives null
    // after the second.
    ReleasePen(first, false);
    EXPECT_NE(GetPen(first, false), nullptr);
    ReleasePen(first, false);
    EXPECT_EQ(GetPen(first, false), nullptr);
    frame->ChangePen(nullptr);
}

TEST_F(SurfaceTest, StandardIndexesGiveTheTablesColours)
{
    struct Case {
        int16_t brush;
        int16_t pen;
    };
    // In these pairs the pen index is one below the brush index.
    const Case cases[] = {{2, 1}, {3, 2}, {5, 4}, {9, 8}, {12, 11}};
    ScreenSurface surface(frame.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brush);
        Paint(*frame, [&](Window&) {
            surface.ChangeBrushByIndex(c.brush);
            surface.PaintRectangle(Rectangle(10, 10, 20, 20), Fill);
            surface.ChangePenByIndex(c.pen);
            surface.MoveTo(Point(10, 50));
            surface.LineTo(Point(40, 50));
        });
        // The expected colour comes from the table itself, so this checks that drawing agrees with
        // the table, not that an index has a particular colour.
        EXPECT_EQ(PixelAt(*frame, Point(15, 15)), Pixel(GetBrushColor(c.brush)));
        EXPECT_EQ(PixelAt(*frame, Point(20, 50)), Pixel(GetPenColor(c.pen)));
    }
    frame->ChangeBrush(nullptr);
    frame->ChangePen(nullptr);
}

TEST_F(SurfaceTest, IndexZeroAndIndexesOutsideTheTablesDrawNothing)
{
    ScreenSurface surface(frame.get());
    for (const int16_t index : {int16_t(0), int16_t(-1), int16_t(48), int16_t(99)}) {
        SCOPED_TRACE(index);
        Paint(*frame, [&](Window&) {
            surface.ChangeBrushByIndex(3);  // red ground
            // The ground covers 10 to 59 both ways. The line at y 45 runs above the inner
            // rectangle, which ends at y 39, so the brush and the pen are checked at separate
            // places.
            surface.PaintRectangle(Rectangle(10, 10, 50, 50), Fill);
            surface.ChangeBrushByIndex(index);
            surface.PaintRectangle(Rectangle(20, 20, 20, 20), Fill);
            surface.ChangePenByIndex(index);
            surface.MoveTo(Point(10, 45));
            surface.LineTo(Point(60, 45));
        });
        EXPECT_EQ(PixelAt(*frame, Point(30, 30)), 0xFF0000u) << "no brush paints nothing";
        EXPECT_EQ(PixelAt(*frame, Point(30, 45)), 0xFF0000u) << "no pen draws nothing";
    }
    frame->ChangeBrush(nullptr);
    frame->ChangePen(nullptr);
}

TEST_F(SurfaceTest, StyledPensDrawTheirDashPatterns)
{
    // The dash pen is acquired, unlike the other two, so its index is only known at run time and
    // it must be released below.
    const int16_t dash = AcquirePen(win::PS_DASH, 1, Color(0, 0, 0), false);
    struct Case {
        int16_t pen;
        int16_t y;
    };
    const Case cases[] = {{1, 20}, {12, 40}, {dash, 60}};  // solid, the standard dotted pen, dashes
    ScreenSurface surface(frame.get());
    Paint(*frame, [&](Window&) {
        for (const Case& c : cases) {
            surface.ChangePenByIndex(c.pen);
            surface.MoveTo(Point(0, c.y));
            surface.LineTo(Point(200, c.y));
        }
    });
    // Both ends of the range are included, so 0 to 63 gives 64 characters. The line runs on to x
    // 200, so its end does not affect the sample.
    const std::string solid = Row(*frame, 20, 0, 63);
    const std::string dotted = Row(*frame, 40, 0, 63);
    const std::string dashed = Row(*frame, 60, 0, 63);
    EXPECT_EQ(solid, std::string(64, '#'));
    // Dots are short runs with gaps; dashes are longer runs with gaps.
    EXPECT_EQ(LongestRun(dotted, '#'), 3) << dotted;
    EXPECT_EQ(LongestRun(dotted, '.'), 3) << dotted;
    // Only limits are set for dashes, whereas dots must be exactly three on and three off. More
    // than 6 is over twice the dot's run, so the two styles cannot be confused.
    EXPECT_GT(LongestRun(dashed, '#'), 6) << dashed;
    EXPECT_GE(LongestRun(dashed, '.'), 2) << dashed;
    ReleasePen(dash, false);
    frame->ChangePen(nullptr);
}

TEST_F(SurfaceTest, AScreenSurfaceForwardsToItsWindowAndOwnsNothingOfIt)
{
    {
        // The inner block ends the surface's life before the window handle is tested, so a surface
        // that destroyed its window would be noticed.
        ScreenSurface surface(frame.get());
        EXPECT_EQ(surface.SurfaceKind(), kScreenSurface);
        EXPECT_EQ(surface.GetWindow(), frame.get());
        EXPECT_EQ(surface.CanvasRect(), frame->CanvasRect());
        EXPECT_EQ(surface.GetSize(), frame->GetSize());
        EXPECT_FALSE(surface.IsPrinter());
        EXPECT_FALSE(surface.IsMetafile());
        surface.ChangeBrushByIndex(3);
        EXPECT_TRUE(surface.GetCurrentBrush() == *GetBrush(3, false));
        // The brush chosen through the surface is also the window's current brush: there is one
        // selection, not a copy for each.
        EXPECT_TRUE(frame->GetBrush() == *GetBrush(3, false));
        frame->ChangeBrush(nullptr);
    }
    // The window outlives its surface.
    EXPECT_TRUE(win::IsWindow(frame->Handle()));
}

TEST_F(SurfaceTest, EveryRectangleIsVisibleOnTheScreen)
{
    ScreenSurface surface(frame.get());
    // One rectangle at the origin, one far out and one at negative coordinates: the answer does
    // not depend on position.
    const Rectangle cases[] = {Rectangle(0, 0, 10, 10), Rectangle(5000, 5000, 10, 10), Rectangle(-300, -300, 1, 1)};
    for (const Rectangle& r : cases)
        EXPECT_TRUE(surface.IsRectVisible(r)) << Text(r);
}

TEST_F(SurfaceTest, TheScreenResolutionIsTheMainWindowsAndIsKept)
{
    frame->Show();
    // Must be set before the first GetScreenPixelsPerInch call, since that call fixes the value.
    // The fixture's reset makes sure that nothing is kept from an earlier test.
    GetFrameServices().mainWindow = frame->Handle();
    // Asks the window directly, which gives an expected value that does not come from the kept
    // one.
    const Point device = GetDevicePixelsPerInch(frame.get());
    EXPECT_GT(device.X(), 0);
    EXPECT_GT(device.Y(), 0);
    EXPECT_EQ(GetScreenPixelsPerInch(), device);
    ScreenSurface surface(frame.get());
    EXPECT_EQ(surface.GetPixelsPerInch(), device);

    // Kept even when the main window goes: it is read once.
    GetFrameServices().mainWindow = 0;
    // With both the handle cleared and the window destroyed, the right answer can only come from
    // the kept value.
    frame.reset();
    EXPECT_EQ(GetScreenPixelsPerInch(), device);
}

// A window that counts the WM_USER messages it is sent and still passes every message on to
// TopAppWindow.
class RefreshCounter : public TopAppWindow {
public:
    RefreshCounter() : TopAppWindow("Counter") {}
    long Dispatch(const Event& event) override
    {
        if (event.Message() == win::WM_USER) {
            ++refreshes;
            params = event.WParam() + event.LParam();
        }
        return TopAppWindow::Dispatch(event);
    }
    int refreshes = 0;
    // Starts at -1 so that the 0 expected later must have come from a message.
    long params = -1;
};

TEST_F(SurfaceTest, SendUserMessageIsHandledBeforeItReturns)
{
    RefreshCounter counter;
    SendUserMessage(counter);
    // No message loop runs between the call and this check, so a message that was only queued
    // would leave the count at 0.
    EXPECT_EQ(counter.refreshes, 1);
    EXPECT_EQ(counter.params, 0);
}

}  // namespace
