// Clip regions: corners in surface coordinates become a device rectangle, divided and
// widened as asked, and selected as the window's clip.
#include <gtest/gtest.h>

#include "core/window_wrappers.h"
#include "draw/clip_region.h"
#include "platform/classlib/device_window.h"
#include "platform/gdi/gdi.h"
#include "tests/draw/draw_test_support.h"

namespace {

using namespace drawtest;

// Builds clip regions from a top left and a bottom right corner in y-up surface coordinates and
// checks the device rectangles that result. Each y is subtracted from the window's canvas height,
// then the coordinates are divided if divisors are given, and last the box may grow by one unit on
// each side. Most tests read the region's bounding box; the last one selects a region on a memory
// context and looks at the painted pixels. Right and bottom edges are exclusive throughout.
class ClipRegionTest : public WindowTest {
protected:
    static win::RECT Box(const ClipRegion& clip)
    {
        win::RECT box{};
        win::GetRgnBox(clip.Region(), &box);
        return box;
    }
    static void ExpectBox(const win::RECT& box, int16_t left, int16_t top, int16_t right, int16_t bottom)
    {
        EXPECT_EQ(box.left, left);
        EXPECT_EQ(box.top, top);
        EXPECT_EQ(box.right, right);
        EXPECT_EQ(box.bottom, bottom);
    }
};

TEST_F(ClipRegionTest, CornersAreFlippedToDeviceCoordinates)
{
    PaintedFrame frame;
    frame.Show();
    // The expected rows depend on the height the frame really has, so it is read back and not
    // assumed.
    const int16_t h = frame.CanvasRect().Height();
    ClipRegion plain(&frame, Point(10, 60), Point(50, 20), false);
    ExpectBox(Box(plain), 10, int16_t(h - 60), 50, int16_t(h - 20));
    // Widening moves each edge outwards by one: 10 becomes 9 and 50 becomes 51.
    ClipRegion widened(&frame, Point(10, 60), Point(50, 20), true);
    ExpectBox(Box(widened), 9, int16_t(h - 61), 51, int16_t(h - 19));
}

TEST_F(ClipRegionTest, ScaledRegionsAreDividedAndWidenedWhenADivisorExceedsOne)
{
    PaintedFrame frame;
    frame.Show();
    const int16_t h = frame.CanvasRect().Height();
    ClipRegion unscaled(&frame, Point(10, 60), Point(50, 20), 1, 1, false);
    ExpectBox(Box(unscaled), 10, int16_t(h - 60), 50, int16_t(h - 20));
    // x gives 10 / 2 - 1 = 4 and 50 / 2 + 1 = 26. One divisor above 1 widens both axes, so the
    // undivided y edges move by one as well, although the last argument is false.
    ClipRegion halfWidth(&frame, Point(10, 60), Point(50, 20), 2, 1, false);
    ExpectBox(Box(halfWidth), 4, int16_t(h - 61), 26, int16_t(h - 19));
    ClipRegion both(&frame, Point(10, 60), Point(50, 20), 2, 4, false);
    // The flip comes before the division. With h = 200 the top is (200 - 60) / 4 - 1 = 34 and the
    // bottom (200 - 20) / 4 + 1 = 46; dividing first would give other rows.
    ExpectBox(Box(both), 4, int16_t((h - 60) / 4 - 1), 26, int16_t((h - 20) / 4 + 1));
    // A divisor of 0 would divide by zero: the coordinates stay undivided.
    ClipRegion zero(&frame, Point(10, 60), Point(50, 20), 0, 0, false);
    ExpectBox(Box(zero), 10, int16_t(h - 60), 50, int16_t(h - 20));
}

TEST_F(ClipRegionTest, AWindowDrawingOnItsOwnContextFlipsAtItsCanvasHeight)
{
    // A printer page of 300 device rows: no window of the window manager behind it.
    DeviceWindow page(win::CreateCompatibleDC(0), Dimension(200, 300));
    // The height is the 300 given to the device window: 300 - 60 = 240 and 300 - 20 = 280.
    ClipRegion clip(&page, Point(10, 60), Point(50, 20), false);
    ExpectBox(Box(clip), 10, 240, 50, 280);
    ClipRegion scaled(&page, Point(10, 60), Point(50, 20), 2, 1, false);
    ExpectBox(Box(scaled), 4, 239, 26, 281);
    clip.Select();  // no window handle: nothing to select on, and no screen context touched
    // The context was created by this test, which therefore deletes it, after the last use of the
    // page.
    win::DeleteDC(page.DeviceContext());
}

TEST_F(ClipRegionTest, WithoutAWindowThereIsNoRegion)
{
    ClipRegion none(nullptr, Point(0, 10), Point(10, 0), true);
    // With no window there is no height to flip at, so the region handle stays 0, and Select and
    // Deselect must both cope with that.
    EXPECT_EQ(none.Region(), 0);
    none.Select();
    none.Deselect();
}

TEST_F(ClipRegionTest, SelectedOnAContextItClipsWhatIsDrawn)
{
    PaintedFrame frame;
    frame.Show();
    const int16_t h = frame.CanvasRect().Height();
    const win::HDC dc = win::CreateCompatibleDC(0);
    const win::HDC screen = win::GetDC(0);
    // As high as the frame's canvas, so that rows flipped at the frame's height fall on the same
    // rows of the bitmap. It is made from the screen's context because a new memory context holds
    // only a monochrome bitmap.
    const win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 100, h);
    win::ReleaseDC(0, screen);
    const win::HGDIOBJ oldBitmap = win::SelectObject(dc, bitmap);
    const win::HBRUSH black = win::CreateSolidBrush(0);
    const win::RECT all{0, 0, 100, h};
    {
        ClipRegion clip(&frame, Point(10, 60), Point(50, 20), false);
        clip.Select(dc);
        win::RECT box{};
        win::GetClipBox(dc, &box);
        ExpectBox(box, 10, int16_t(h - 60), 50, int16_t(h - 20));
        // The fill asks for the whole bitmap, so any pixel left unpainted was held back by the
        // clip.
        win::FillRect(dc, &all, black);
        ClipRegion::Deselect(dc);
    }
    // The first two pixels are opposite inner corners of the box; the next four lie one step
    // outside its left, right, top and bottom edges.
    EXPECT_EQ(win::GetPixel(dc, 10, int16_t(h - 60)), 0u);
    EXPECT_EQ(win::GetPixel(dc, 49, int16_t(h - 21)), 0u);
    EXPECT_NE(win::GetPixel(dc, 9, int16_t(h - 40)), 0u);
    EXPECT_NE(win::GetPixel(dc, 50, int16_t(h - 40)), 0u);
    EXPECT_NE(win::GetPixel(dc, 20, int16_t(h - 61)), 0u);
    EXPECT_NE(win::GetPixel(dc, 20, int16_t(h - 20)), 0u);
    win::RECT after{};
    win::GetClipBox(dc, &after);
    ExpectBox(after, 0, 0, 100, h);  // deselected: the whole bitmap again
    // GDI does not delete a bitmap that is still selected, so the old one goes back in first.
    win::SelectObject(dc, oldBitmap);
    win::DeleteObject(black);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
}

}  // namespace
