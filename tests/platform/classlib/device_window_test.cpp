// A window object drawing on a device context of its own: a memory bitmap stands in for a
// printer page, and its pixels are read back with GetPixel.
#include <gtest/gtest.h>

#include "platform/classlib/device_window.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr win::COLORREF kRedRef = 0x0000FF;
constexpr win::COLORREF kWhiteRef = 0xFFFFFF;

// A 60 x 40 white memory bitmap and its DC.
class MemoryPage {
public:
    MemoryPage()
    {
        dc_ = win::CreateCompatibleDC(0);
        bitmap_ = win::CreateBitmap(60, 40, 1, 32, nullptr);
        old_ = win::SelectObject(dc_, bitmap_);
        const win::RECT all{0, 0, 60, 40};
        win::FillRect(dc_, &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
    }
    ~MemoryPage()
    {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    win::HDC Dc() const { return dc_; }

private:
    win::HDC dc_ = 0;
    win::HBITMAP bitmap_ = 0;
    win::HGDIOBJ old_ = 0;
};

TEST(DeviceWindow, DrawsInCanvasCoordinatesOnTheGivenContext)
{
    MemoryPage page;
    DeviceWindow window(page.Dc(), Dimension(60, 40));
    EXPECT_EQ(window.CanvasRect(), Rectangle(0, 0, 60, 40));
    EXPECT_EQ(window.CanvasHeight(), 40);
    window.ChangeBrush(Brush(Color(255, 0, 0)));
    window.PaintRectangle(Rectangle(0, 0, 2, 1));
    // Canvas (0, 0) is the bottom-left pixel of the bitmap, device row 39.
    EXPECT_EQ(win::GetPixel(page.Dc(), 0, 39), kRedRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 1, 39), kRedRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 2, 39), kWhiteRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 0, 38), kWhiteRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 0, 0), kWhiteRef);
}

TEST(DeviceWindow, LinesAndTextLandOnTheContextAndItsStateIsKept)
{
    MemoryPage page;
    DeviceWindow window(page.Dc(), Dimension(60, 40));
    window.ChangePen(Pen(Color(255, 0, 0)));
    window.MoveTo(Point(5, 30));
    window.LineTo(Point(25, 30));
    EXPECT_EQ(win::GetPixel(page.Dc(), 5, 9), kRedRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 24, 9), kRedRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 25, 9), kWhiteRef);
    const Dimension size = window.TextSize("M");
    EXPECT_GT(size.Width(), 0);
    EXPECT_GT(size.Height(), 0);
    // The drawing selects its tools for the call only: the context keeps its own stock pen.
    EXPECT_EQ(win::GetCurrentObject(page.Dc(), win::OBJ_PEN), win::GetStockObject(win::BLACK_PEN));
}

TEST(DeviceWindow, EraseFillsTheWholeCanvasAndNoContextDrawsNothing)
{
    MemoryPage page;
    DeviceWindow window(page.Dc(), Dimension(60, 40));
    window.ChangeBackground(Brush(Color(255, 0, 0)));
    window.CanvasErase();
    EXPECT_EQ(win::GetPixel(page.Dc(), 0, 0), kRedRef);
    EXPECT_EQ(win::GetPixel(page.Dc(), 59, 39), kRedRef);

    window.ChangeDevice(0, Dimension(60, 40));
    EXPECT_EQ(window.CanvasRect(), Rectangle(0, 0, 0, 0));
    window.ChangeBackground(Brush(Color(255, 255, 255)));
    window.CanvasErase();  // no context and no window: nothing happens
    EXPECT_EQ(win::GetPixel(page.Dc(), 0, 0), kRedRef);
}

}  // namespace
