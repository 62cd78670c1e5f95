// Window and client rectangles of the frame styles, moving and sizing with their messages,
// minimum and maximum sizes, coordinate conversion and hit tests.
#include "window_test_support.h"

#include "platform/gdi/gdi.h"
#include "platform/user/input_injection.h"

namespace usertest {
namespace {

using namespace win;

using GeometryTest = WindowSystemTest;

// Measures each style three ways: the size of the client area, the place of its origin inside the
// window, and the way back from client size to window size.
TEST_F(GeometryTest, ClientAreaIsTheWindowLessItsFrame)
{
    struct Case {
        DWORD style;
        int16_t left, top, right, bottom;  // widths of the frame on each side
    };
    // Both captioned styles add 19 to their top border, 1 + 19 = 20 and 4 + 19 = 23. For
    // WS_OVERLAPPEDWINDOW a window of 200 x 100 thus has a client area of 192 x 73. Scroll bars
    // take 17 from the right and the bottom only.
    const Case cases[] = {
        {WS_CHILD, 0, 0, 0, 0},
        {WS_CHILD | WS_BORDER, 1, 1, 1, 1},
        {WS_POPUP | WS_CAPTION, 1, 20, 1, 1},
        {WS_OVERLAPPEDWINDOW, 4, 23, 4, 4},
        {WS_POPUP | WS_DLGFRAME, 4, 4, 4, 4},
        {WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, 0, 17, 17},
    };
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW, 0, 0, 600, 500);
    for (const Case& c : cases) {
        // A child style needs a parent, so those cases go inside the big frame; the others become
        // main windows.
        const HWND w = (c.style & WS_CHILD) ? MakeChild(frame, 1, 10, 10, 200, 100, c.style)
                                            : MakeFrame("x", c.style, 10, 10, 200, 100);
        ASSERT_NE(w, 0);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 200 - c.left - c.right) << std::hex << c.style;
        EXPECT_EQ(client.bottom, 100 - c.top - c.bottom) << std::hex << c.style;
        RECT outer;
        GetWindowRect(w, &outer);
        // The client point 0,0 in screen coordinates, less the window's corner, gives the left and
        // top widths of the frame.
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x - outer.left, c.left);
        EXPECT_EQ(origin.y - outer.top, c.top);
        // AdjustWindowRect is the inverse for styles without scroll bars.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT r{0, 0, client.right, client.bottom};
            AdjustWindowRect(&r, c.style, FALSE);
            EXPECT_EQ(r.right - r.left, 200);
            EXPECT_EQ(r.bottom - r.top, 100);
        }
        DestroyWindow(w);
    }
}

TEST_F(GeometryTest, MenuTakesItsStripBelowTheCaption)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    RECT before;
    GetClientRect(frame, &before);
    SetMenu(frame, 0x0200);
    RECT after;
    // The strip is gone from the client area as soon as SetMenu returns; no messages need to be
    // pumped first.
    GetClientRect(frame, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetMenu(frame), 0x0200);
}

TEST_F(GeometryTest, MoveWindowPlacesAChildInItsParentsClientCoordinates)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    const HWND pane = MakeChild(frame, 1, 0, 0, 10, 10);
    // Drops the messages of creation, as the list below is compared whole.
    MessageLog::Clear();
    ASSERT_TRUE(MoveWindow(pane, 20, 30, 150, 60, TRUE));
    // An extra, missing or reordered message fails the comparison. WM_WINDOWPOSCHANGING has to
    // come first, while the window can still alter the move.
    const std::vector<UINT> expected{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    EXPECT_EQ(MessageLog::Messages(pane), expected);
    // WM_SIZE packs the client width in the low word and the height in the high one. WM_MOVE packs
    // the position in the same way, counted from the parent's client corner and not from the
    // screen's.
    EXPECT_EQ(MessageLog::Of(pane, WM_SIZE)[0].lParam, MAKELPARAM(150, 60));
    EXPECT_EQ(MessageLog::Of(pane, WM_MOVE)[0].lParam, MAKELPARAM(20, 30));
    RECT r;
    GetWindowRect(pane, &r);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    EXPECT_EQ(r.left, origin.x + 20);
    EXPECT_EQ(r.top, origin.y + 30);
    EXPECT_EQ(r.right - r.left, 150);
    // POINT has 16-bit members, hence the casts. The pane's own corner must come back as 0,0 of
    // its client area.
    POINT back{int16_t(r.left), int16_t(r.top)};
    ScreenToClient(pane, &back);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    POINT mapped{0, 0};
    // Converts from the pane straight to the frame, so the pane's origin turns into its position,
    // 20,30.
    MapWindowPoints(pane, frame, &mapped, 1);
    EXPECT_EQ(mapped.x, 20);
    EXPECT_EQ(mapped.y, 30);
    // Moving without a size change sends no WM_SIZE.
    MessageLog::Clear();
    MoveWindow(pane, 25, 30, 150, 60, TRUE);
    EXPECT_TRUE(MessageLog::Of(pane, WM_SIZE).empty());
    EXPECT_EQ(MessageLog::Of(pane, WM_MOVE).size(), 1u);
}

TEST_F(GeometryTest, WindowPosChangingMayAlterTheMove)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    // Changes the proposed width in the structure itself and returns nullopt, which leaves the
    // message to its usual handling with the new value.
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING)
            LParamTo<WINDOWPOS>(l)->cx = 321;
        return std::nullopt;
    };
    MoveWindow(frame, 0, 0, 500, 300, TRUE);
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right - r.left, 321);
}

TEST_F(GeometryTest, MaximiseAsksForTheLimitsAndRestoreComesBack)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 400, 300);
    // Set after the frame is made, so the minimum of 512 x 200 had no say in its creation at 400 x
    // 300.
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_GETMINMAXINFO)
            LParamTo<MINMAXINFO>(l)->ptMinTrackSize = POINT{512, 200};
        return std::nullopt;
    };
    // Making a sizable window asks for the limits too, as Small shows below, so the log is emptied
    // to count the request of the maximising alone.
    MessageLog::Clear();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(MessageLog::Of(frame, WM_GETMINMAXINFO).size(), 1u);
    const auto sizes = MessageLog::Of(frame, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
    RECT client;
    GetClientRect(frame, &client);
    // With 4 pixels of frame on each side the window itself is 1024 + 8 = 1032 wide.
    EXPECT_EQ(client.right, 1024);  // the frame is pushed off the screen
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(frame));
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 30);
    // The width returns to 400 although the handler asks for at least 512: restoring brings back
    // the saved rectangle as it was.
    EXPECT_EQ(r.right - r.left, 400);
    // A sizable window is never made smaller than its minimum tracking size.
    const HWND small = MakeFrame("Small", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    GetWindowRect(small, &r);
    EXPECT_EQ(r.right - r.left, 512);
    EXPECT_EQ(r.bottom - r.top, 200);
}

TEST_F(GeometryTest, WindowFromPointFindsTheDeepestVisibleWindow)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND pane = MakeChild(frame, 1, 10, 10, 100, 100);
    // The style lacks WS_VISIBLE, so this window starts hidden. The point 20,20 of the frame is
    // 10,10 in the pane and lies inside this window as well, so only its visibility decides
    // between the two.
    const HWND hidden = MakeChild(pane, 2, 0, 0, 50, 50, WS_CHILD);
    POINT p{20, 20};
    ClientToScreen(frame, &p);
    EXPECT_EQ(WindowFromPoint(p), pane);
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(WindowFromPoint(p), hidden);
    EXPECT_EQ(WindowFromPoint(POINT{900, 700}), 0);  // the desktop counts as nothing
    // Looks at direct children only, so the pane is found although its own child now covers the
    // point. A point in the client area outside the children gives the window itself.
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{20, 20}), pane);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{300, 200}), frame);
}

TEST_F(GeometryTest, HitTestNamesThePartsOfTheFrame)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 100, 100, 300, 200);
    struct Case {
        int16_t x, y;
        LRESULT hit;
    };
    // The points are screen coordinates and the window covers 100 to 399 by 100 to 299. Inside the
    // 4 pixel border the caption runs from y = 104 to 122, and the scroll bar takes the 17 columns
    // from x = 379 to 395. So 101 is on the left border, 385 on the bar and 399,299 the last pixel
    // of the corner.
    const Case cases[] = {
        {100, 100, HTTOPLEFT},   {250, 101, HTTOP},         {110, 110, HTSYSMENU}, {250, 110, HTCAPTION},
        {390, 110, HTMAXBUTTON}, {370, 110, HTMINBUTTON},   {250, 200, HTCLIENT},  {385, 200, HTVSCROLL},
        {101, 200, HTLEFT},      {399, 299, HTBOTTOMRIGHT}, {50, 50, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(GeometryTest, HideAndShowReportThePreviousState)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    // The result tells whether the window was visible before the call, not whether the call
    // worked: false, then true, then true.
    EXPECT_FALSE(ShowWindow(frame, SW_SHOW));
    EXPECT_TRUE(ShowWindow(frame, SW_SHOW));
    EXPECT_TRUE(ShowWindow(frame, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(frame));
    const auto shows = MessageLog::Of(frame, WM_SHOWWINDOW);
    // Three calls but two messages, because showing a window that is already visible sends none.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].wParam, TRUE);
    EXPECT_EQ(shows[1].wParam, FALSE);
    // A child of a hidden window is not visible even with its own style bit.
    const HWND pane = MakeChild(frame, 1, 0, 0, 10, 10);
    // Visibility asks the parents too, and the frame was hidden just above.
    EXPECT_FALSE(IsWindowVisible(pane));
}

TEST_F(GeometryTest, MetricsAndColoursHaveTheScreenAndTheClassicDefaults)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    // An index beyond the known colours gives 0, which is also black, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(GetSysColor(99), 0u);
    const int16_t index = COLOR_BACKGROUND;
    const COLORREF teal = RGB(0, 128, 128);
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    MessageLog::Clear();
    // Takes parallel arrays of indexes and colours, here of length one. The message has reached
    // the window by the time the call returns.
    SetSysColors(1, &index, &teal);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), teal);
    EXPECT_EQ(MessageLog::Of(frame, WM_SYSCOLORCHANGE).size(), 1u);
}

TEST_F(GeometryTest, SmallerScreensGiveTheirOwnSize)
{
    // Replaces the 1024 x 768 screen with which the test began.
    user::StartWindowSystem(std::make_unique<screen::HeadlessScreen>(640, 480));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
}

TEST_F(GeometryTest, AResizedScreenWindowResizesTheDesktopAndTheWindowsOverIt)
{
    // The default screen is 1024 x 768: a main window 2 pixels inside its edges, a maximised
    // one, and a dialog near the bottom right corner.
    const HWND main = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 2, 2, 1020, 764);
    const HWND big = MakeFrame("Big", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    ShowWindow(big, SW_SHOWMAXIMIZED);
    const HWND box = MakeFrame("Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 700, 500, 300, 200);
    RECT bigBefore;
    GetWindowRect(big, &bigBefore);
    // Delivers what creation and maximising left waiting, so the count of WM_SIZE below covers the
    // resize only.
    user::PumpUntilIdle();
    MessageLog::Clear();

    user::inject::ResizeScreenWindow(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT r;
    GetWindowRect(GetDesktopWindow(), &r);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 2);
    // The right edge stood at 2 + 1020 = 1022, which is 2 short of 1024, so it goes to 800 - 2 =
    // 798. The bottom goes from 766 to 598 in the same way.
    EXPECT_EQ(r.right, 798) << "the main window keeps its distance from the edges";
    EXPECT_EQ(r.bottom, 598);
    const auto sizes = MessageLog::Of(main, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u) << "the main window lays itself out again";
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(LOWORD(DWORD(sizes[0].lParam)), client.right);
    GetWindowRect(big, &r);
    // The change is compared and not the edge itself, since a maximised window reaches past the
    // screen by its frame. It must shrink by 224 and 168.
    EXPECT_EQ(r.right - bigBefore.right, 800 - 1024) << "a maximised window fills the new screen";
    EXPECT_EQ(r.bottom - bigBefore.bottom, 600 - 768);
    GetWindowRect(box, &r);
    EXPECT_EQ(r.right - r.left, 300) << "other windows keep their size";
    // The box ended at 1000 x 700, beyond the new screen, so it has to be moved in without being
    // made smaller.
    EXPECT_LE(r.right, 800);
    EXPECT_LE(r.bottom, 600);

    // Smaller than 640 x 480 the screen does not go; back to the first size all comes back.
    user::inject::ResizeScreenWindow(500, 300);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    user::inject::ResizeScreenWindow(1024, 768);
    GetWindowRect(main, &r);
    // The gap of 2 pixels survives the smaller sizes in between, so 1024 gives 1022 again.
    EXPECT_EQ(r.right, 1022);
    EXPECT_EQ(r.bottom, 766);
    GetWindowRect(big, &r);
    EXPECT_EQ(r.right, bigBefore.right);
    EXPECT_EQ(r.bottom, bigBefore.bottom);
}

TEST_F(GeometryTest, ADcHeldWhileTheScreenResizesStaysSafeToDrawOn)
{
    const HWND frame = MakeFrame();
    const HDC dc = GetDC(frame);
    ASSERT_NE(dc, 0);
    user::inject::ResizeScreenWindow(800, 600);
    RECT r{0, 0, 50, 50};
    // This DC was taken before the resize. Drawing on it must do no harm, and where the pixels
    // land is not checked.
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(ReleaseDC(frame, dc), 1);
    const HDC fresh = GetDC(frame);
    FillRect(fresh, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(frame, fresh);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    // The point 5,5 lies inside the 50 x 50 square just filled with black, which reads as 0.
    EXPECT_EQ(user::CurrentScreen().PixelAt(origin.x + 5, origin.y + 5), 0u) << "a new DC draws on the new screen";
}

TEST_F(GeometryTest, WindowScrollBarsKeepTheirRangeAndPosition)
{
    const HWND pane = MakeFrame("Pane", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200);
    SetScrollRange(pane, SB_VERT, 0, 5000, FALSE);
    // SetScrollPos returns the position before the call, so 0 comes back here and the new one has
    // to be read separately.
    EXPECT_EQ(SetScrollPos(pane, SB_VERT, 6000, TRUE), 0);
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 5000);  // held to the range
    int16_t lo = -1, hi = -1;
    GetScrollRange(pane, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 5000);
    // An empty range hides the bar and gives its room to the client area.
    RECT before;
    GetClientRect(pane, &before);
    SetScrollRange(pane, SB_HORZ, 0, 0, TRUE);
    RECT after;
    GetClientRect(pane, &after);
    // The client area grows by 17, the height of a horizontal bar.
    EXPECT_EQ(after.bottom - before.bottom, 17);
}

TEST_F(GeometryTest, ClickOnAScrollArrowSendsALineScroll)
{
    const HWND pane = MakeFrame("Pane", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200);
    // With a range of its own and the position at 0 the thumb stands at the top, which leaves room
    // below it for the second click.
    SetScrollRange(pane, SB_VERT, 0, 10, FALSE);
    user::PumpUntilIdle();
    MessageLog::Clear();
    // The window has no frame and sits at 0,0, so screen and window coordinates agree and the bar
    // covers x = 183 to 199. No release of the button is sent; each call finishes its scroll by
    // itself.
    SendMessage(pane, WM_NCLBUTTONDOWN, WPARAM(HTVSCROLL), MAKELPARAM(190, 195));  // bottom arrow
    SendMessage(pane, WM_NCLBUTTONDOWN, WPARAM(HTVSCROLL), MAKELPARAM(190, 150));  // below the thumb
    const auto scrolls = MessageLog::Of(pane, WM_VSCROLL);
    // Each click gives two messages, the scroll and then SB_ENDSCROLL, so two clicks make four.
    ASSERT_EQ(scrolls.size(), 4u);
    EXPECT_EQ(scrolls[0].wParam, SB_LINEDOWN);
    EXPECT_EQ(scrolls[1].wParam, SB_ENDSCROLL);
    EXPECT_EQ(scrolls[2].wParam, SB_PAGEDOWN);
}

TEST_F(GeometryTest, DefaultPlacesCascadeFromTheCornerOnEachStart)
{
    // With CW_USEDEFAULT as x or as width, the y or height that follows is ignored, so the zeros
    // mean nothing.
    const HWND first = CreateWindow("Recorder", "A", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0,
                                    kProgramInstance, nullptr);
    const HWND second = CreateWindow("Recorder", "B", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0,
                                     kProgramInstance, nullptr);
    RECT a, b;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.right - a.left, 768);  // three quarters of the screen
    // Three quarters of 768 is 576.
    EXPECT_EQ(a.bottom - a.top, 576);
    EXPECT_GT(b.left, a.left);
    // Starting the window system again begins the cascade anew, so the next window stands at 0 and
    // not to the right of B.
    user::StartWindowSystem(std::make_unique<screen::HeadlessScreen>());
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Again";
    RegisterClass(&wc);
    const HWND again = CreateWindow("Again", "C", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0,
                                    kProgramInstance, nullptr);
    RECT c;
    GetWindowRect(again, &c);
    EXPECT_EQ(c.left, 0);
}

}  // namespace
}  // namespace usertest
