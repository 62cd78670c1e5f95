// Copy Picture on the headless screen: the main frame's command opens the window over its client
// area, a drag shows the rubber band, and the release puts exactly the dragged pixels on the
// clipboard as a bitmap and closes the window.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "frame/clipboard_manager.h"
#include "frame/command_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/input_injection.h"
#include "tests/frame/frame_world.h"

namespace {

using frametest::FrameWorld;
namespace inject = win::user::inject;

// Both ScreenArea and ClipboardPicture fill this in the same layout, so the defaulted equality
// compares the size and then each pixel. A default Picture, with zero size and no pixels, stands
// for no bitmap.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
    bool operator==(const Picture&) const = default;
};

class CopyPictureTest : public FrameWorld {
protected:
    void SetUp() override
    {
        StartWorld(800, 600);
        MakeFrame();
        // Start with nothing on the clipboard, so that a bitmap found later can only come from the
        // test itself.
        EmptyClipboard();
    }
    void TearDown() override
    {
        EmptyClipboard();
        FrameWorld::TearDown();
    }
    static void EmptyClipboard()
    {
        if (win::OpenClipboard(0)) {
            win::EmptyClipboard();
            win::CloseClipboard();
        }
    }
    // A screen point from a point of the frame's client area.
    win::POINT OnScreen(int16_t x, int16_t y) const
    {
        win::POINT p{x, y};
        // The point is converted in place. Mouse injection and PixelAt both work in screen
        // coordinates, so the tests build their points here.
        win::ClientToScreen(frame->Handle(), &p);
        return p;
    }
    static Picture ScreenArea(win::POINT topLeft, int32_t width, int32_t height)
    {
        Picture picture{width, height, {}};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                picture.pixels.push_back(win::user::CurrentScreen().PixelAt(topLeft.x + x, topLeft.y + y));
        return picture;
    }
    // The clipboard's bitmap, empty when it has none.
    static Picture ClipboardPicture()
    {
        Picture picture;
        if (!win::OpenClipboard(0))
            return picture;
        // The clipboard keeps ownership of the bitmap handle, so it is only read here and not
        // deleted.
        if (const win::HANDLE bitmap = win::GetClipboardData(win::CF_BITMAP)) {
            win::BITMAP info{};
            win::GetObject(bitmap, sizeof info, &info);
            picture.width = info.bmWidth;
            picture.height = info.bmHeight;
            const win::HDC dc = win::CreateCompatibleDC(0);
            const win::HGDIOBJ before = win::SelectObject(dc, bitmap);
            for (int16_t y = 0; y < info.bmHeight; ++y)
                for (int16_t x = 0; x < info.bmWidth; ++x) {
                    const win::COLORREF c = win::GetPixel(dc, x, y);
                    // A COLORREF holds red in its low byte, so red and blue change places:
                    // 0x332211 becomes 0x112233, the order ScreenArea yields.
                    picture.pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
                }
            // The bitmap has to leave the memory DC before the DC is deleted and the clipboard is
            // closed.
            win::SelectObject(dc, before);
            win::DeleteDC(dc);
        }
        win::CloseClipboard();
        return picture;
    }
    void OpenCopyPicture()
    {
        // The command is only queued by the post; pumping runs it, so the window is up when this
        // returns.
        win::PostMessage(frame->Handle(), win::WM_COMMAND, menu_items::CopyPicture, 0);
        win::user::PumpUntilIdle();
    }
    void Drag(win::POINT from, win::POINT to)
    {
        // Each step is pumped before the next is injected, so the window handles the press, a
        // halfway move, the final move and the release one by one.
        inject::ButtonDown(int16_t(from.x), int16_t(from.y));
        win::user::PumpUntilIdle();
        inject::MoveMouse(int16_t((from.x + to.x) / 2), int16_t((from.y + to.y) / 2));
        win::user::PumpUntilIdle();
        inject::MoveMouse(int16_t(to.x), int16_t(to.y));
        win::user::PumpUntilIdle();
        inject::ButtonUp(int16_t(to.x), int16_t(to.y));
        win::user::PumpUntilIdle();
    }
};

TEST_F(CopyPictureTest, TheClipboardBitmapIsTheDraggedAreaPixelForPixelFromEitherCorner)
{
    const win::POINT topLeft = OnScreen(4, 3);
    const win::POINT bottomRight = OnScreen(183, 70);
    // Both end points belong to the area: 183 - 4 + 1 = 180 wide and 70 - 3 + 1 = 68 high. It is
    // read before the window opens, so no rubber band is in it.
    const Picture expected = ScreenArea(topLeft, 180, 68);
    std::set<uint32_t> colours(expected.pixels.begin(), expected.pixels.end());
    // In a plain area a copy taken from the wrong place would still compare equal.
    ASSERT_GT(colours.size(), 2u) << "the area shows the frame's tool bar, not one colour";

    OpenCopyPicture();
    const win::HWND pane = win::WindowFromPoint(topLeft);
    ASSERT_NE(pane, frame->Handle());
    Drag(topLeft, bottomRight);
    EXPECT_EQ(ClipboardPicture(), expected);
    EXPECT_FALSE(win::IsWindow(pane)) << "the release closes the window";
    EXPECT_EQ(win::GetCapture(), win::HWND(0));
    EXPECT_EQ(ScreenArea(topLeft, 180, 68), expected) << "the rubber band is gone from the screen";

    // Without this the first drag's bitmap could satisfy the second comparison.
    EmptyClipboard();
    OpenCopyPicture();
    Drag(bottomRight, topLeft);
    EXPECT_EQ(ClipboardPicture(), expected);
}

TEST_F(CopyPictureTest, TheRubberBandShowsWhileDraggingAndNothingElseChanges)
{
    const win::POINT from = OnScreen(10, 10);
    const Picture before = ScreenArea(from, 60, 40);
    OpenCopyPicture();
    inject::ButtonDown(int16_t(from.x), int16_t(from.y));
    win::user::PumpUntilIdle();
    // An offset of 59, 39 is the last pixel of the 60 by 40 area, so the band's far corner falls
    // inside the compared picture.
    inject::MoveMouse(int16_t(from.x + 59), int16_t(from.y + 39));
    win::user::PumpUntilIdle();
    EXPECT_NE(ScreenArea(from, 60, 40), before);
    inject::MoveMouse(int16_t(from.x + 20), int16_t(from.y + 20));
    win::user::PumpUntilIdle();
    const Picture during = ScreenArea(from, 60, 40);
    // Outside the smaller band the screen is as it was.
    EXPECT_EQ(during.pixels[size_t(30 * 60 + 50)], before.pixels[size_t(30 * 60 + 50)]);
    inject::ButtonUp(int16_t(from.x + 20), int16_t(from.y + 20));
    win::user::PumpUntilIdle();
    EXPECT_EQ(ScreenArea(from, 60, 40), before);
}

TEST_F(CopyPictureTest, AClickWithoutMovingCopiesNothingAndClosesTheWindow)
{
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, 4);
    // GHND zeroes the block, so the fourth byte already ends the text.
    std::copy_n("abc", 3, static_cast<char*>(win::GlobalLock(block)));
    win::GlobalUnlock(block);
    // From here the clipboard owns the block, so the test does not free it.
    win::SetClipboardData(win::CF_TEXT, block);
    win::CloseClipboard();

    OpenCopyPicture();
    const win::POINT at = OnScreen(40, 40);
    const win::HWND pane = win::WindowFromPoint(at);
    ASSERT_NE(pane, frame->Handle());
    inject::Click(int16_t(at.x), int16_t(at.y));
    win::user::PumpUntilIdle();
    EXPECT_FALSE(win::IsWindow(pane));
    EXPECT_EQ(ClipboardPicture().pixels.size(), 0u);
    EXPECT_TRUE(win::IsClipboardFormatAvailable(win::CF_TEXT)) << "the clipboard keeps what it held";
}

TEST_F(CopyPictureTest, AnAreaWithAZeroCornerOrNoSizeCopiesNothing)
{
    ClipboardManager manager;
    EXPECT_FALSE(manager.CopyScreenArea({0, 0}, {0, 50}));
    EXPECT_FALSE(manager.CopyScreenArea({10, 10}, {10, 50}));
    // Reversed corners are refused here, not swapped, although a drag from the bottom right copies
    // the area.
    EXPECT_FALSE(manager.CopyScreenArea({10, 10}, {5, 5}));
    // The second corner is exclusive in this call: 12 - 10 gives width 2 and 13 - 10 gives height
    // 3.
    EXPECT_TRUE(manager.CopyScreenArea({10, 10}, {12, 13}));
    EXPECT_EQ(ClipboardPicture().width, 2);
    EXPECT_EQ(ClipboardPicture().height, 3);
}

}  // namespace
