// WM_PAINT for invalid areas only, erasing, resizing, scrolling and the frame on the screen.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "support/temp_dir.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;

using PaintingTest = WindowSystemTest;

// One answered WM_PAINT; the rectangle is in the client coordinates of its own window.
struct Paint {
    HWND window;
    RECT rect;
    BOOL erase;
};

// Windows answer WM_PAINT with BeginPaint/EndPaint and report what they were asked to paint.
class PaintRecorder {
public:
    // The handler keeps a pointer to this object, so paint messages may be dispatched only while
    // the recorder lives. Constructing one also replaces whatever handler was set before.
    PaintRecorder()
    {
        MessageLog::OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            // BeginPaint validates the update area, so the same area does not ask for paint again.
            // Other messages, WM_ERASEBKGND among them, keep their normal handling.
            BeginPaint(h, &ps);
            paints.push_back({h, ps.rcPaint, ps.fErase});
            EndPaint(h, &ps);
            return 0;
        };
    }
    std::vector<Paint> paints;
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaintingTest, OnlyInvalidAreasArePainted)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND pane = MakeChild(frame, 1, 0, 0, 200, 100);
    PaintRecorder recorder;
    // Creating and showing the windows leaves paints of its own. The tests pump them away and
    // clear the list first, so that what is counted later comes from the step under test.
    user::PumpUntilIdle();
    recorder.paints.clear();
    user::PumpUntilIdle();
    EXPECT_TRUE(recorder.paints.empty());  // nothing invalid: no WM_PAINT at all

    const RECT a{10, 10, 20, 20};
    const RECT b{30, 5, 40, 15};
    InvalidateRect(pane, &a, FALSE);
    InvalidateRect(pane, &b, FALSE);
    user::PumpUntilIdle();
    ASSERT_EQ(recorder.paints.size(), 1u);  // one WM_PAINT for both, with their bounds
    EXPECT_EQ(recorder.paints[0].window, pane);
    // The bounds take the smallest left and top and the largest right and bottom: left 10 and
    // bottom 20 come from a, top 5 and right 40 from b.
    EXPECT_TRUE(Same(recorder.paints[0].rect, RECT{10, 5, 40, 20}));

    recorder.paints.clear();
    // Validating the very rectangle that was invalidated must cancel it before the queue ever
    // produces a WM_PAINT.
    InvalidateRect(pane, &a, FALSE);
    ValidateRect(pane, &a);
    const RECT outside{500, 500, 600, 600};
    InvalidateRect(pane, &outside, FALSE);  // clipped to the client area: nothing
    user::PumpUntilIdle();
    EXPECT_TRUE(recorder.paints.empty());
}

TEST_F(PaintingTest, HiddenWindowsAreNotPaintedUntilShown)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The style is given without WS_VISIBLE, so the pane starts hidden although its parent is
    // shown.
    const HWND pane = MakeChild(frame, 1, 0, 0, 50, 50, WS_CHILD);
    PaintRecorder recorder;
    user::PumpUntilIdle();
    InvalidateRect(pane, nullptr, TRUE);
    recorder.paints.clear();
    user::PumpUntilIdle();
    EXPECT_TRUE(recorder.paints.empty());
    ShowWindow(pane, SW_SHOW);
    user::PumpUntilIdle();
    // Showing the pane paints its whole client area, and the single entry proves that the frame
    // around it is not painted along with it.
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_TRUE(Same(recorder.paints[0].rect, RECT{0, 0, 50, 50}));
}

// Three rounds give the three expected values. Erasing asked for and answered with TRUE leaves
// fErase FALSE; asked for and answered with 0 leaves it TRUE, so the painter has to erase; not
// asked for, no WM_ERASEBKGND comes and fErase is FALSE.
TEST_F(PaintingTest, EraseBackgroundComesInsideBeginPaintAndItsAnswerSetsFErase)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND pane = MakeChild(frame, 1, 0, 0, 50, 50);
    // Pumped before the handler exists, so the pane's first paint does not add an entry to erased.
    user::PumpUntilIdle();
    bool ownErase = true;
    std::vector<BOOL> erased;
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND && h == pane && ownErase)
            return TRUE;  // a pane that never erases
        if (m == WM_PAINT && h == pane) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            erased.push_back(ps.fErase);
            EndPaint(h, &ps);
            return 0;
        }
        return std::nullopt;
    };
    InvalidateRect(pane, nullptr, TRUE);
    user::PumpUntilIdle();
    ownErase = false;
    // The wrapper answers only the erase message and passes the rest to a copy of the earlier
    // handler, which goes on recording fErase.
    MessageLog::OnMessage() = [&, inner = MessageLog::OnMessage()](HWND h, UINT m, WPARAM w,
                                                                   LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND && h == pane)
            return 0;  // nobody erased
        return inner(h, m, w, l);
    };
    InvalidateRect(pane, nullptr, TRUE);
    user::PumpUntilIdle();
    InvalidateRect(pane, nullptr, FALSE);
    MessageLog::Clear();
    user::PumpUntilIdle();
    EXPECT_TRUE(MessageLog::Of(pane, WM_ERASEBKGND).empty());  // not asked for
    const std::vector<BOOL> expected{FALSE, TRUE, FALSE};
    EXPECT_EQ(erased, expected);
}

TEST_F(PaintingTest, DefaultPaintValidatesSoTheLoopGoesIdle)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT)
            return 0;  // a careless window that never calls BeginPaint
        return std::nullopt;
    };
    InvalidateRect(frame, nullptr, FALSE);
    // The area must be validated although the handler never did it, or WM_PAINT would be due again
    // at once. The small bound on the pump's result and the empty update area below both check
    // that.
    EXPECT_LT(user::PumpUntilIdle(), 5);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(frame, &r, FALSE));
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnceWithoutTheQueue)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND pane = MakeChild(frame, 1, 0, 0, 80, 80);
    PaintRecorder recorder;
    user::PumpUntilIdle();
    recorder.paints.clear();
    const RECT r{1, 2, 3, 4};
    InvalidateRect(pane, &r, FALSE);
    // No pump stands between this call and the check, so the paint can only have been sent
    // directly to the window procedure.
    UpdateWindow(pane);
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_TRUE(Same(recorder.paints[0].rect, r));
    UpdateWindow(pane);  // nothing left
    EXPECT_EQ(recorder.paints.size(), 1u);
}

TEST_F(PaintingTest, GrowingWithoutRedrawBitsPaintsOnlyTheNewStrips)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    const HWND pane = MakeChild(frame, 1, 0, 0, 100, 50);  // class without redraw bits
    const HWND redraw = MakeChild(frame, 2, 200, 0, 100, 50, WS_CHILD | WS_VISIBLE, "Painter");
    PaintRecorder recorder;
    user::PumpUntilIdle();
    recorder.paints.clear();
    // Only the width grows, from 100 to 120, so the new strip is {100, 0, 120, 50}. The second
    // child starts at x = 200 and neither window reaches the other, which keeps uncovered or
    // overlapped areas out of the result.
    MoveWindow(pane, 0, 0, 120, 50, TRUE);
    MoveWindow(redraw, 200, 0, 120, 50, TRUE);
    user::PumpUntilIdle();
    // An optional tells a window that was never painted from one painted with an empty rectangle;
    // both are checked before they are dereferenced.
    std::optional<RECT> paneRect, redrawRect;
    for (const Paint& p : recorder.paints) {
        if (p.window == pane)
            paneRect = p.rect;
        if (p.window == redraw)
            redrawRect = p.rect;
    }
    ASSERT_TRUE(paneRect && redrawRect);
    EXPECT_TRUE(Same(*paneRect, RECT{100, 0, 120, 50}));
    EXPECT_TRUE(Same(*redrawRect, RECT{0, 0, 120, 50}));
}

TEST_F(PaintingTest, MovingAWindowAwayExposesWhatWasBeneath)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    const HWND below = MakeChild(frame, 1, 0, 0, 200, 200, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    const HWND above = MakeChild(frame, 2, 50, 50, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    PaintRecorder recorder;
    user::PumpUntilIdle();
    recorder.paints.clear();
    // The new place starts at x = 300, beyond the lower window's right edge of 200, so only the
    // old place matters. The lower window sits at the parent's origin, so the uncovered square has
    // the same numbers in its client coordinates: {50, 50, 100, 100}.
    MoveWindow(above, 300, 50, 50, 50, TRUE);
    user::PumpUntilIdle();
    // Without this flag the test would pass when the lower window got no paint at all, since the
    // check inside the loop would never run.
    bool belowPainted = false;
    for (const Paint& p : recorder.paints)
        if (p.window == below) {
            belowPainted = true;
            EXPECT_TRUE(Same(p.rect, RECT{50, 50, 100, 100}));
        }
    EXPECT_TRUE(belowPainted);
}

TEST_F(PaintingTest, ScrollWindowMovesPixelsAndInvalidatesOnlyTheUncoveredStrip)
{
    // A bare popup at (0, 0) has client coordinates equal to screen coordinates, so the mark can
    // be drawn straight on the screen's surface. It is drawn after the pump, or the window's own
    // painting could cover it.
    const HWND frame = MakeFrame("Frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    user::PumpUntilIdle();
    screen::Screen& scr = user::CurrentScreen();
    // Mark one pixel on the screen in the window's client area.
    cairo_t* cr = cairo_create(scr.Surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 10, 40, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Scrolling up by 20 takes the mark from y = 40 to y = 20 and uncovers the bottom rows 80 to
    // 100. There is no pump afterwards: it would paint that strip and leave GetUpdateRect nothing
    // to report.
    ScrollWindow(frame, 0, -20, nullptr, nullptr);
    EXPECT_EQ(scr.PixelAt(10, 20), 0xFF0000u);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(frame, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{0, 80, 100, 100}));
}

TEST_F(PaintingTest, TheScreenShowsDesktopFrameAndWindowBackground)
{
    const HWND frame = MakeFrame("Corvelle 6", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    user::PumpUntilIdle();
    screen::Screen& scr = user::CurrentScreen();
    EXPECT_EQ(scr.PixelAt(5, 5), 0xC0C0C0u);      // desktop in COLOR_BACKGROUND
    EXPECT_EQ(scr.PixelAt(100, 100), 0x000000u);  // the frame's outer line
    EXPECT_EQ(scr.PixelAt(102, 150), 0xC0C0C0u);  // inside the sizing frame
    EXPECT_EQ(scr.PixelAt(150, 106), 0x000080u);  // the active caption
    POINT inside{10, 10};
    // Where the client area begins depends on the thickness of the frame and caption, so the point
    // is converted instead of written as a number.
    ClientToScreen(frame, &inside);
    EXPECT_EQ(scr.PixelAt(inside.x, inside.y), 0xFFFFFFu);  // the class background, COLOR_WINDOW
    // A second frame becomes active: the first caption turns inactive (white).
    MakeFrame("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 200);
    // The second frame covers x from 600 to 800 and y from 400 to 600, well away from the sampled
    // pixel. A change there can only come from the first caption being drawn again as inactive.
    user::PumpUntilIdle();
    EXPECT_EQ(scr.PixelAt(150, 106), 0xFFFFFFu);
}

TEST_F(PaintingTest, ScreenImageSavesAsPng)
{
    MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    user::PumpUntilIdle();
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "screen.png").string();
    ASSERT_TRUE(user::CurrentScreen().SaveAsPng(path));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not a null pointer, so the status is
    // what tells whether the file was readable.
    EXPECT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    // The image is the whole screen of the test system, not just the 300 x 200 window on it.
    EXPECT_EQ(cairo_image_surface_get_width(back), 1024);
    EXPECT_EQ(cairo_image_surface_get_height(back), 768);
    cairo_surface_destroy(back);
}

TEST_F(PaintingTest, InvalidatingAParentRepaintsTheChildrenItDoesNotClip)
{
    const HWND plain = MakeFrame("Plain", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    const HWND clipping = MakeFrame("Clipping", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 400, 0, 300, 300);
    const HWND a = MakeChild(plain, 1, 100, 100, 50, 50);
    const HWND b = MakeChild(clipping, 1, 100, 100, 50, 50);
    PaintRecorder recorder;
    user::PumpUntilIdle();
    recorder.paints.clear();
    // The rectangle is in client coordinates, so it reaches the child at (100, 100) in both
    // parents, although the second parent stands at x = 400.
    const RECT r{90, 90, 120, 130};
    InvalidateRect(plain, &r, TRUE);
    InvalidateRect(clipping, &r, TRUE);
    user::PumpUntilIdle();
    std::vector<HWND> painted;
    for (const Paint& p : recorder.paints)
        painted.push_back(p.window);
    EXPECT_NE(std::find(painted.begin(), painted.end(), a), painted.end());
    EXPECT_EQ(std::find(painted.begin(), painted.end(), b), painted.end());
    for (const Paint& p : recorder.paints) {
        if (p.window == a) {
            // The overlap is {100, 100, 120, 130} in the parent. Subtracting the child's origin
            // (100, 100) gives {0, 0, 20, 30}.
            EXPECT_TRUE(Same(p.rect, RECT{0, 0, 20, 30}));  // only the overlap
        }
    }
    // The parent paints before the child it paints over.
    const auto parentAt =
        std::find_if(recorder.paints.begin(), recorder.paints.end(), [&](const Paint& p) { return p.window == plain; });
    const auto childAt =
        std::find_if(recorder.paints.begin(), recorder.paints.end(), [&](const Paint& p) { return p.window == a; });
    // List order is paint order. With the order reversed, the parent would draw over the child it
    // does not clip.
    EXPECT_LT(parentAt, childAt);
}

TEST_F(PaintingTest, SetRedrawOffHoldsPaintingUntilItIsOnAgain)
{
    const HWND frame = MakeFrame("Frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PaintRecorder recorder;
    user::PumpUntilIdle();
    recorder.paints.clear();
    // The invalidation is made while redraw is off and none follows after it is on again, yet
    // exactly one paint must then be due.
    SendMessage(frame, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(frame, nullptr, TRUE);
    user::PumpUntilIdle();
    EXPECT_TRUE(recorder.paints.empty());
    SendMessage(frame, WM_SETREDRAW, TRUE, 0);
    user::PumpUntilIdle();
    EXPECT_EQ(recorder.paints.size(), 1u);
}

TEST_F(PaintingTest, ControlColoursDefaultToTheWindowColours)
{
    const HWND frame = MakeFrame("Frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND child = MakeChild(frame, 1, 0, 0, 10, 10);
    const HDC dc = GetDC(child);
    ASSERT_NE(dc, 0);
    // The parent is asked, with the DC in wParam and the child and control type packed into
    // lParam. The default answer is a brush, and it also sets the text and background colours on
    // that DC.
    const HBRUSH brush = HBRUSH(SendMessage(frame, WM_CTLCOLOR, dc, MAKELPARAM(child, CTLCOLOR_DLG)));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(brush, sizeof lb, &lb), int16_t(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_WINDOW));
    // The same brush again: nothing is made per message.
    EXPECT_EQ(HBRUSH(SendMessage(frame, WM_CTLCOLOR, dc, MAKELPARAM(child, CTLCOLOR_BTN))), brush);
    ReleaseDC(child, dc);
}

TEST_F(PaintingTest, ClientAreaDrawnThroughGdiLandsOnTheScreen)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    const HWND pane = MakeChild(frame, 1, 10, 10, 50, 50);
    // In the frame's coordinates the pane covers 10 to 60 and this sibling 30 to 80. The pane's
    // point (5, 5) lies at 15, in the open, and its point (40, 40) at 50, under the sibling.
    const HWND cover = MakeChild(frame, 2, 30, 30, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    user::PumpUntilIdle();
    (void)cover;
    const HDC dc = GetDC(pane);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 50, 50};
    // The fill asks for the whole pane, covered part included, so only the DC's clipping can spare
    // the sibling. The pixels are read without a pump, since GDI output goes to the screen
    // directly.
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(pane, dc);
    screen::Screen& scr = user::CurrentScreen();
    POINT inside{5, 5}, covered{40, 40};
    ClientToScreen(pane, &inside);
    ClientToScreen(pane, &covered);
    EXPECT_EQ(scr.PixelAt(inside.x, inside.y), 0xFF0000u);
    // The sibling in front keeps its pixels: the pane's DC is clipped to what of it is visible.
    EXPECT_EQ(scr.PixelAt(covered.x, covered.y), 0xFFFFFFu);
}

TEST_F(PaintingTest, ManySmallInvalidationsStayOnePaintOfTheirBounds)
{
    const HWND grid = MakeFrame("Grid", WS_POPUP | WS_VISIBLE, 0, 0, 500, 500);
    PaintRecorder recorder;
    user::PumpUntilIdle();
    recorder.paints.clear();
    // Twenty columns by ten rows of 10-pixel cells with 10-pixel gaps, so no two cells touch or
    // merge. The last column spans 390 to 400 and the last row 190 to 200, which gives the bounds
    // {10, 10, 400, 200}. RECT has 16-bit fields, and the casts are needed because the sums are
    // int and braces do not allow narrowing.
    for (int16_t i = 0; i < 200; ++i) {
        const RECT cell{int16_t(10 + (i % 20) * 20), int16_t(10 + (i / 20) * 20), int16_t(20 + (i % 20) * 20),
                        int16_t(20 + (i / 20) * 20)};
        InvalidateRect(grid, &cell, FALSE);
    }
    user::PumpUntilIdle();
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_TRUE(Same(recorder.paints[0].rect, RECT{10, 10, 400, 200}));
}

}  // namespace
}  // namespace usertest
