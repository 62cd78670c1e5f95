// DCs on a window's area of the screen image, through the window surface source.
#include <gtest/gtest.h>

#include <cairo.h>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface_source.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// A screen of 100x80 with one window: its frame at (10, 20) 50x40, client area inset by 5.
class FakeScreen : public gdi::WindowSurfaceSource {
public:
    // The object registers itself as the source of window surfaces, so a test creates it before
    // asking for a DC and keeps one at a time.
    FakeScreen()
    {
        screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 80);
        cairo_t* cr = cairo_create(screen);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        gdi::SetWindowSurfaceSource(this);
    }
    ~FakeScreen() override
    {
        // Unregistering comes first, so that no DC request can reach the object once its surface
        // is gone.
        gdi::SetWindowSurfaceSource(nullptr);
        if (visible)
            DeleteObject(visible);
        cairo_surface_destroy(screen);
    }
    bool GetArea(HWND window, bool client, gdi::WindowArea& area) override
    {
        // Window 7 is the one window that exists; a false result for others leaves GetDC without a
        // DC.
        if (window != 7)
            return false;
        area.surface = screen;
        // The client area lies 5 pixels inside the frame on each side: 10 + 5 = 15 for the origin
        // and 50 - 2 * 5 = 40 for the width.
        area.originX = client ? 15 : 10;
        area.originY = client ? 25 : 20;
        area.width = client ? 40 : 50;
        area.height = client ? 30 : 40;
        area.visible = visible;
        return true;
    }
    void AreaDrawn(HWND window, const RECT& r) override { drawn.push_back({window, r}); }

    COLORREF At(int x, int y)
    {
        // Cairo may hold back drawing, so the surface is flushed before its memory is read.
        cairo_surface_flush(screen);
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(screen) +
                                                            y * cairo_image_surface_get_stride(screen));
        const uint32_t p = row[x];
        // The pixel holds red in bits 16 to 23 and blue in the lowest byte, the reverse of a
        // COLORREF, so the channels are taken apart and put together anew.
        return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
    }

    struct Drawn {
        HWND window;
        RECT rect;
    };
    cairo_surface_t* screen;
    // A test may set this region, in client coordinates; the destructor then deletes it. Zero
    // means that no region was given.
    HRGN visible = 0;
    std::vector<Drawn> drawn;
};

}  // namespace

TEST(GdiWindowDc, ClientDcDrawsAtTheClientOriginAndReportsTheArea)
{
    FakeScreen s;
    HDC dc = GetDC(7);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(WindowFromDC(dc), 7);
    RECT r{0, 0, 5, 5};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // The rectangle covers client pixels 0 to 4 each way, so the last black pixel on the screen is
    // (19, 29).
    EXPECT_EQ(s.At(15, 25), kBlack);
    EXPECT_EQ(s.At(19, 29), kBlack);
    EXPECT_EQ(s.At(20, 30), kWhite);
    EXPECT_EQ(s.At(14, 25), kWhite);
    ASSERT_FALSE(s.drawn.empty());
    // The report to the source is in screen coordinates, with an exclusive bottom: 25 + 5 = 30.
    EXPECT_EQ(s.drawn.back().rect.left, 15);
    EXPECT_EQ(s.drawn.back().rect.bottom, 30);
    // Drawing stops at the client area's edge.
    RECT big{-10, -10, 200, 200};
    FillRect(dc, &big, HBRUSH(GetStockObject(GRAY_BRUSH)));
    // The client area ends at 15 + 40 = 55 and 25 + 30 = 55, both exclusive, so (54, 54) is its
    // last pixel.
    EXPECT_EQ(s.At(54, 54), RGB(128, 128, 128));
    EXPECT_EQ(s.At(55, 54), kWhite);
    EXPECT_EQ(s.At(14, 24), kWhite);
    EXPECT_EQ(ReleaseDC(7, dc), 1);
    // The first release ended the DC, so a second one for the same handle reports failure.
    EXPECT_EQ(ReleaseDC(7, dc), 0);
}

TEST(GdiWindowDc, WindowDcCoversTheFrame)
{
    FakeScreen s;
    HDC dc = GetWindowDC(7);
    ASSERT_NE(dc, 0);
    SetPixel(dc, 0, 0, kRed);
    // The window DC starts at the frame's corner (10, 20), not at the client origin (15, 25).
    EXPECT_EQ(s.At(10, 20), kRed);
    ReleaseDC(7, dc);
}

TEST(GdiWindowDc, VisibleRegionAndUpdateRegionClip)
{
    FakeScreen s;
    s.visible = CreateRectRgn(0, 0, 20, 30);
    HRGN update = CreateRectRgn(5, 5, 40, 10);
    // DCX_INTERSECTRGN narrows the visible region to the part it shares with the update region.
    HDC dc = GetDCEx(7, update, DCX_CACHE | DCX_INTERSECTRGN);
    ASSERT_NE(dc, 0);
    RECT all{0, 0, 40, 30};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Only the part both allow: client (5..20) x (5..10).
    EXPECT_EQ(s.At(15 + 5, 25 + 5), kBlack);
    EXPECT_EQ(s.At(15 + 19, 25 + 9), kBlack);
    EXPECT_EQ(s.At(15 + 20, 25 + 5), kWhite);
    EXPECT_EQ(s.At(15 + 5, 25 + 10), kWhite);
    EXPECT_EQ(s.At(15 + 4, 25 + 5), kWhite);
    ReleaseDC(7, dc);
    // The update region is the test's own to delete, while the visible one is left to the
    // destructor of FakeScreen.
    DeleteObject(update);
}

TEST(GdiWindowDc, NoSourceOrUnknownWindowGivesNoDc)
{
    // Asked before the fake screen exists, so no source is registered at this point.
    EXPECT_EQ(GetDC(7), 0);
    FakeScreen s;
    EXPECT_EQ(GetDC(8), 0);
    HDC dc = GetDC(7);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    // The DC describes the whole 100-pixel screen and not the 40-pixel client area it draws on.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 100);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_GE(GetDeviceCaps(dc, NUMCOLORS), 256);
    EXPECT_FALSE(DeleteDC(dc));  // window DCs go back through ReleaseDC
    ReleaseDC(7, dc);
}

TEST(GdiWindowDc, ScreenToBitmapCopy)
{
    FakeScreen s;
    HDC dc = GetDC(7);
    RECT r{2, 3, 6, 5};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 10, 10);
    HGDIOBJ old = SelectObject(mem, bm);
    ASSERT_TRUE(BitBlt(mem, 0, 0, 10, 10, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mem, 2, 3), kBlack);
    // The filled rectangle ends before x = 6, so this neighbour shows that the copy kept its
    // position and size.
    EXPECT_EQ(GetPixel(mem, 6, 3), kWhite);
    BITMAP info;
    GetObject(bm, sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 24);
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(7, dc);
}

TEST(GdiWindowDc, AWindowPartlyOffTheScreenCopiesWhatShows)
{
    // The client area starts left of and above the screen image.
    class OffScreen : public FakeScreen {
    public:
        // Reports the same area for any window, with its first 5 columns and 3 rows off the
        // screen. The base constructor has registered the object, so GetDC reaches this override.
        bool GetArea(HWND, bool, gdi::WindowArea& area) override
        {
            area.surface = screen;
            area.originX = -5;
            area.originY = -3;
            area.width = 20;
            area.height = 20;
            return true;
        }
    } s;
    HDC dc = GetDC(7);
    ASSERT_NE(dc, 0);
    SetPixel(dc, 5, 3, kRed);  // the screen's top-left pixel
    EXPECT_EQ(s.At(0, 0), kRed);
    // Client (0, 0) falls on screen (-5, -3), where there is no pixel to read.
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    Canvas copy(20, 20);
    // The copy has to succeed although part of its source lies off the screen, and the pixels that
    // do exist must land at their own client positions.
    ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 20, 20, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.At(5, 3), kRed);
    EXPECT_EQ(copy.At(6, 3), kWhite);
    ReleaseDC(7, dc);
}
