// Mouse and keyboard input through the injection path: routing, capture, double clicks, key
// messages and states, focus and activation.
#include "platform/user/input_injection.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;
namespace inject = win::user::inject;

using InputTest = WindowSystemTest;

// These tests inject screen-level mouse and keyboard events, pump the queue until it is idle, then
// check the recorded messages, the focus, the active window or the pixels. Injection takes screen
// positions, so points inside a window go through ScreenPoint first. Most tests pump once after
// creating their windows and then clear the log, which keeps creation and activation messages out
// of the counts. Where a window has to react while a message is being handled, a hook set through
// MessageLog::OnMessage does it and returns nullopt to leave the message unanswered.
POINT ScreenPoint(HWND window, int16_t x, int16_t y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

TEST_F(InputTest, ClickGoesToTheWindowUnderThePointerInClientCoordinates)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND pane = MakeChild(frame, 1, 50, 60, 100, 100);
    user::PumpUntilIdle();
    // Must follow the pump: creating and showing the windows logs messages of its own, and the
    // counts below are meant for the click alone.
    MessageLog::Clear();
    const POINT p = ScreenPoint(pane, 5, 7);
    inject::Click(p.x, p.y);
    user::PumpUntilIdle();
    // Window 0 matches any window in the log, so a count of one also proves that the frame did not
    // get a copy of the press.
    const auto downs = MessageLog::Of(0, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, pane);
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(5, 7));
    const auto ups = MessageLog::Of(0, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    // The button state describes the moment after the event, so the left button is no longer in it
    // on release.
    EXPECT_EQ(ups[0].wParam, 0);
    // The pane was asked for the cursor shape with the hit and the mouse message.
    const auto cursor = MessageLog::Of(pane, WM_SETCURSOR);
    ASSERT_FALSE(cursor.empty());
    // The low word of lParam holds the hit-test code.
    EXPECT_EQ(LOWORD(DWORD(cursor[0].lParam)), HTCLIENT);
}

TEST_F(InputTest, CaptureRoutesMouseMessagesToTheCapturingWindow)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND splitter = MakeChild(frame, 1, 10, 10, 20, 20);
    // Lies well clear of the splitter, which ends at x 30 of the frame's client area, so without
    // capture a release here would belong to this pane.
    const HWND other = MakeChild(frame, 2, 200, 10, 100, 100);
    user::PumpUntilIdle();
    // Capture is taken only when the press is dispatched. By then the move and the release are
    // already waiting, so they reach the splitter only if the target window is chosen at retrieval
    // and not at injection.
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == splitter && m == WM_LBUTTONDOWN)
            SetCapture(h);
        if (h == splitter && m == WM_LBUTTONUP)
            ReleaseCapture();
        return std::nullopt;
    };
    MessageLog::Clear();
    const POINT start = ScreenPoint(splitter, 5, 5);
    const POINT over = ScreenPoint(other, 10, 10);
    // All of the drag arrives before the loop runs, as from a real screen.
    inject::ButtonDown(start.x, start.y);
    inject::MoveMouse(over.x, over.y);
    inject::ButtonUp(over.x, over.y);
    // Same spot as the release, but after it: this move shows that routing by position is back.
    inject::MoveMouse(over.x, over.y);
    user::PumpUntilIdle();
    const auto moves = MessageLog::Of(splitter, WM_MOUSEMOVE);
    ASSERT_GE(moves.size(), 2u);
    // Captured messages keep the capturing window's own coordinates, even outside its area. The
    // point is (210, 20) in the frame's client area and the splitter starts at (10, 10), so (200,
    // 10) is expected.
    const POINT expected = [&] {
        POINT p = over;
        ScreenToClient(splitter, &p);
        return p;
    }();
    // Each coordinate is cut to 16 bits to fit its half of lParam, which also keeps the bit
    // pattern of a negative one.
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(WORD(expected.x), WORD(expected.y)));
    EXPECT_EQ(moves.back().wParam, MK_LBUTTON);
    EXPECT_EQ(MessageLog::Of(splitter, WM_LBUTTONUP).size(), 1u);
    // The release happened over this pane, yet capture kept it away.
    EXPECT_TRUE(MessageLog::Of(other, WM_LBUTTONUP).empty());
    // After the release the pointer's window has the mouse again.
    EXPECT_EQ(MessageLog::Of(other, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(InputTest, DoubleClickNeedsTheClassStyleTheTimeAndThePlace)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND grid = MakeChild(frame, 1, 0, 0, 100, 100, WS_CHILD | WS_VISIBLE, "DblRecorder");
    const HWND plain = MakeChild(frame, 2, 200, 0, 100, 100);
    user::PumpUntilIdle();
    // One pair of clicks: the time between them, the horizontal shift of the second, and whether
    // the second should turn into a double click.
    struct Case {
        HWND window;
        DWORD gapMs;
        int16_t dx;
        bool expectDouble;
    };
    // The first four cases sit on both sides of each limit: 499 ms still pairs and 500 does not, a
    // shift of 2 pixels pairs and 3 does not. The last case has good time and place but a window
    // of another class.
    const Case cases[] = {
        {grid, 100, 0, true},    // quick, same place
        {grid, 499, 2, true},    // still inside the time and the double-click box
        {grid, 500, 0, false},   // too slow
        {grid, 100, 3, false},   // moved too far
        {plain, 100, 0, false},  // the class does not want double clicks
    };
    for (const Case& c : cases) {
        MessageLog::Clear();
        // Separates the cases. Without it the second click of the 500 ms case, which stays
        // unpaired, would pair with the first click of the next case at the same point and add a
        // double click there.
        clock::AdvanceFakeClock(2000);
        const POINT p = ScreenPoint(c.window, 20, 20);
        inject::Click(p.x, p.y);
        // The clock moves between the injections while both clicks are retrieved in one pump
        // afterwards, so the gap has to be measured from the times at which the events were
        // injected.
        clock::AdvanceFakeClock(c.gapMs);
        inject::Click(int16_t(p.x + c.dx), p.y);
        user::PumpUntilIdle();
        // A double click message replaces the second press and does not follow it: a pair gives
        // either one press and one double click, or two presses and no double click.
        EXPECT_EQ(MessageLog::Of(c.window, WM_LBUTTONDBLCLK).size(), c.expectDouble ? 1u : 0u)
            << "gap " << c.gapMs << " dx " << c.dx;
        EXPECT_EQ(MessageLog::Of(c.window, WM_LBUTTONDOWN).size(), c.expectDouble ? 1u : 2u);
    }
    // A third quick click starts a new pair rather than a second double click.
    MessageLog::Clear();
    // Moves past the double-click time so that the first of the three clicks cannot pair with
    // anything from the cases above.
    clock::AdvanceFakeClock(2000);
    const POINT p = ScreenPoint(grid, 20, 20);
    inject::Click(p.x, p.y);
    inject::Click(p.x, p.y);
    inject::Click(p.x, p.y);
    user::PumpUntilIdle();
    // The three clicks arrive as press, double click, press. Pairing each click with the one
    // before it would give two double clicks here.
    EXPECT_EQ(MessageLog::Of(grid, WM_LBUTTONDBLCLK).size(), 1u);
}

TEST_F(InputTest, RightDoubleClickCarriesCtrlShiftAndButtonState)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND grid = MakeChild(frame, 1, 0, 0, 100, 100, WS_CHILD | WS_VISIBLE, "DblRecorder");
    user::PumpUntilIdle();
    MessageLog::Clear();
    // Both keys stay down to the end of the test, so that the mouse messages carry them in their
    // button state.
    inject::KeyDown(VK_CONTROL);
    inject::KeyDown(VK_SHIFT);
    const POINT p = ScreenPoint(grid, 0, 0);
    inject::ButtonDown(p.x, p.y, screen::InputEvent::Right);
    inject::ButtonUp(p.x, p.y, screen::InputEvent::Right);
    // No release follows, because the double click message comes with the second press.
    inject::ButtonDown(p.x, p.y, screen::InputEvent::Right);
    user::PumpUntilIdle();
    const auto dbl = MessageLog::Of(grid, WM_RBUTTONDBLCLK);
    ASSERT_EQ(dbl.size(), 1u);
    // MK_RBUTTON is 2, MK_SHIFT is 4 and MK_CONTROL is 8, which add up to 14.
    EXPECT_EQ(dbl[0].wParam, 14);  // Ctrl + Shift + right button
}

TEST_F(InputTest, DisabledWindowsGetNoMouseAndCannotTakeTheFocus)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND pane = MakeChild(frame, 1, 0, 0, 100, 100);
    user::PumpUntilIdle();
    // The pane needs the focus beforehand, or the check that disabling takes it away would prove
    // nothing.
    SetFocus(pane);
    MessageLog::Clear();
    EXPECT_FALSE(EnableWindow(pane, FALSE));  // it was enabled
    EXPECT_EQ(MessageLog::Of(pane, WM_ENABLE).size(), 1u);
    EXPECT_EQ(GetFocus(), 0);  // the focus left it
    EXPECT_FALSE(IsWindowEnabled(pane));
    const POINT p = ScreenPoint(pane, 5, 5);
    inject::Click(p.x, p.y);
    user::PumpUntilIdle();
    EXPECT_TRUE(MessageLog::Of(pane, WM_LBUTTONDOWN).empty());
    // SetFocus returns the previous focus window, so 0 can mean a refusal or simply that nothing
    // had the focus. The check on GetFocus below settles which.
    EXPECT_EQ(SetFocus(pane), 0);
    EXPECT_NE(GetFocus(), pane);
    EXPECT_TRUE(EnableWindow(pane, TRUE));  // it was disabled
}

TEST_F(InputTest, FocusChangeNamesTheOtherWindow)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND edit = MakeChild(frame, 1, 0, 0, 100, 20);
    const HWND grid = MakeChild(frame, 2, 0, 30, 100, 100);
    user::PumpUntilIdle();
    SetFocus(edit);
    MessageLog::Clear();
    // The return value is the window that had the focus before the call.
    EXPECT_EQ(SetFocus(grid), edit);
    std::vector<std::pair<UINT, WPARAM>> seen;
    // Filters by message and not by window, so a focus message to any third window would also
    // break the comparison.
    for (const Recorded& r : MessageLog::Entries())
        if (r.message == WM_KILLFOCUS || r.message == WM_SETFOCUS)
            seen.emplace_back(r.message, r.wParam);
    // The loser is told first and each message names the other side: WM_KILLFOCUS carries the
    // window gaining the focus, WM_SETFOCUS the one losing it.
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KILLFOCUS, grid}, {WM_SETFOCUS, edit}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(MessageLog::Of(edit, WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(MessageLog::Of(grid, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(GetFocus(), grid);
}

TEST_F(InputTest, FocusRedirectedDuringKillFocusStaysWhereItWasSent)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND field = MakeChild(frame, 1, 0, 0, 100, 20);
    const HWND other = MakeChild(frame, 2, 0, 30, 100, 20);
    const HWND grid = MakeChild(frame, 3, 0, 60, 100, 20);
    user::PumpUntilIdle();
    SetFocus(field);
    // A field that, losing the focus, sends it to the grid instead.
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == field && m == WM_KILLFOCUS)
            SetFocus(grid);
        return std::nullopt;
    };
    MessageLog::Clear();
    SetFocus(other);
    EXPECT_EQ(GetFocus(), grid);
    // The window first asked for must not even be told that it got the focus, since it would then
    // never be told that it lost it.
    EXPECT_TRUE(MessageLog::Of(other, WM_SETFOCUS).empty());
    EXPECT_EQ(MessageLog::Of(grid, WM_SETFOCUS).size(), 1u);
}

TEST_F(InputTest, FocusIntoAnotherTopLevelWindowActivatesIt)
{
    const HWND main = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND field = MakeChild(main, 1, 0, 0, 100, 20);
    // Created without an owner, so this is an independent top-level window and not one tied to the
    // main window.
    const HWND dialog = MakeFrame("Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100);
    const HWND button = MakeChild(dialog, 1, 0, 0, 50, 20);
    user::PumpUntilIdle();
    // The dialog was created last, so this call already has to bring activation back to the main
    // window. Clearing the log afterwards leaves just the second switch in it, which is why each
    // count below is one.
    SetFocus(field);
    EXPECT_EQ(GetActiveWindow(), main);
    MessageLog::Clear();
    SetFocus(button);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), button);
    // The field hears who takes the focus, even in another window; the dialog itself never has it.
    const auto kill = MessageLog::Of(field, WM_KILLFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    EXPECT_EQ(kill[0].wParam, button);
    // The focus goes straight to the button, without a stop at the dialog that is being activated
    // on the way.
    EXPECT_TRUE(MessageLog::Of(dialog, WM_SETFOCUS).empty());
    const auto deactivate = MessageLog::Of(main, WM_ACTIVATE);
    ASSERT_EQ(deactivate.size(), 1u);
    EXPECT_EQ(deactivate[0].wParam, WA_INACTIVE);
    // The low word of lParam holds the handle of the other window in the switch: the one coming up
    // for the window being deactivated, the one going down for the window being activated.
    EXPECT_EQ(LOWORD(DWORD(deactivate[0].lParam)), dialog);
    const auto activate = MessageLog::Of(dialog, WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    EXPECT_EQ(activate[0].wParam, WA_ACTIVE);
    EXPECT_EQ(LOWORD(DWORD(activate[0].lParam)), main);
}

TEST_F(InputTest, ClickingAnInactiveWindowActivatesIt)
{
    const HWND a = MakeFrame("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    // Starts at x 500 while the first window ends at x 300, so nothing covers the point that is
    // clicked.
    const HWND b = MakeFrame("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 300, 300);
    user::PumpUntilIdle();
    // Precondition: the window created last is the active one. Were the first already active, the
    // click would prove nothing.
    ASSERT_EQ(GetActiveWindow(), b);
    const POINT p = ScreenPoint(a, 10, 10);
    inject::Click(p.x, p.y);
    user::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), a);
    // The window has no children, so activation leaves the focus on the window itself.
    EXPECT_EQ(GetFocus(), a);
    // The click that activates is delivered as well and not swallowed.
    EXPECT_EQ(MessageLog::Of(a, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputTest, KeysGoToTheFocusWithCharactersFromTranslateMessage)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND edit = MakeChild(frame, 1, 0, 0, 100, 20);
    user::PumpUntilIdle();
    SetFocus(edit);
    MessageLog::Clear();
    // A hex escape takes in every hex digit that follows it, so text added after this one may need
    // a string literal of its own.
    inject::TypeText("aB\xE9");  // a, B (with Shift), e acute: no key of its own
    user::PumpUntilIdle();
    std::vector<std::pair<UINT, WPARAM>> keys;
    // WM_KEYDOWN, WM_KEYUP and WM_CHAR are consecutive values, so the range takes just these three
    // and leaves out the system key messages above them.
    for (const Recorded& r : MessageLog::Entries())
        if (r.hwnd == edit && r.message >= WM_KEYDOWN && r.message <= WM_CHAR)
            keys.emplace_back(r.message, r.wParam);
    // Each WM_CHAR comes between the press and the release although the release was already
    // waiting: the character is posted while the press is translated, and posted messages are
    // retrieved before input. Shift gives no character, and the accented letter arrives as a
    // character alone.
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, 'A'},      {WM_CHAR, 'a'},       {WM_KEYUP, 'A'},
                                                        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'B'},    {WM_CHAR, 'B'},
                                                        {WM_KEYUP, 'B'},        {WM_KEYUP, VK_SHIFT}, {WM_CHAR, 0xE9}};
    EXPECT_EQ(keys, expected);
}

TEST_F(InputTest, KeyMessageBitsForExtendedAndRepeatedKeys)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    MessageLog::Clear();
    inject::KeyDown(VK_DELETE);
    inject::KeyDown(VK_DELETE);  // auto-repeat
    inject::KeyUp(VK_DELETE);
    user::PumpUntilIdle();
    const auto downs = MessageLog::Of(frame, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    // The cast to an unsigned type comes first because these flags reach up to bit 31, the sign
    // bit of lParam.
    EXPECT_TRUE(DWORD(downs[0].lParam) & (1u << 24));   // extended key
    EXPECT_FALSE(DWORD(downs[0].lParam) & (1u << 30));  // was up before
    EXPECT_TRUE(DWORD(downs[1].lParam) & (1u << 30));   // was already down
    const auto ups = MessageLog::Of(frame, WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    // Bit 31 is the transition bit, set when the key is being released.
    EXPECT_TRUE(DWORD(ups[0].lParam) & (1u << 31));
    EXPECT_TRUE(MessageLog::Of(frame, WM_CHAR).empty());  // Delete types nothing
}

TEST_F(InputTest, AltCombinationsAreSystemKeysAndAltF4Closes)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    MessageLog::Clear();
    // Alt is held around F4, so each of the two keys gives a system key press.
    inject::PressKey(VK_F4, VK_MENU);
    user::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
    // The window is gone by now, but the log still finds its messages by the old handle.
    const auto sys = MessageLog::Of(frame, WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 2u);  // Alt, then F4 with the context bit
    EXPECT_EQ(sys[1].wParam, VK_F4);
    // Bit 29 is the context bit, set when Alt is down while the key is pressed.
    EXPECT_TRUE(DWORD(sys[1].lParam) & (1u << 29));
    EXPECT_EQ(MessageLog::Of(frame, WM_CLOSE).size(), 1u);
}

TEST_F(InputTest, KeyStateFollowsRetrievedMessagesAsyncStateFollowsTheKeyboard)
{
    MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    std::vector<bool> shiftDownInHandler;
    // GetKeyState is negative when the key is down. It is sampled inside the handler because its
    // answer belongs to the message being handled, not to the time after the pump.
    MessageLog::OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN && w == VK_TAB)
            shiftDownInHandler.push_back(GetKeyState(VK_SHIFT) < 0);
        return std::nullopt;
    };
    inject::KeyDown(VK_SHIFT);
    inject::PressKey(VK_TAB);
    inject::KeyUp(VK_SHIFT);
    // The whole sequence has been injected but not pumped, so the two kinds of state can be told
    // apart: this one has already seen the press and the release.
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);  // released already on the keyboard
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);       // nothing retrieved yet
    user::PumpUntilIdle();
    // Exactly one entry, and it is true even though Shift was up on the keyboard before the Tab
    // message was handled.
    EXPECT_EQ(shiftDownInHandler, std::vector<bool>{true});  // Shift+Tab as the program saw it
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    inject::KeyDown(VK_CONTROL);
    // No pump is needed here, since the asynchronous state changes with the injection itself.
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
}

TEST_F(InputTest, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    // Takes the focus away from every window while the frame stays active.
    SetFocus(0);
    MessageLog::Clear();
    inject::PressKey(VK_RETURN);
    user::PumpUntilIdle();
    // Alt is not held here, so a system key message by itself does not mean an Alt combination.
    // The context bit tells the two apart.
    EXPECT_EQ(MessageLog::Of(frame, WM_SYSKEYDOWN).size(), 1u);
    EXPECT_TRUE(MessageLog::Of(frame, WM_KEYDOWN).empty());
}

TEST_F(InputTest, CaretBlinksOnTheClockAndHidesWhilePainting)
{
    // A popup without caption or border, so its client area starts at the screen origin and client
    // and screen coordinates are the same.
    const HWND frame = MakeFrame("Frame", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    user::PumpUntilIdle();
    screen::Screen& scr = user::CurrentScreen();
    // Sampled after the pump, when the frame has been painted, and before there is a caret.
    const uint32_t before = scr.PixelAt(10, 10);
    ASSERT_TRUE(CreateCaret(frame, 0, 2, 16));
    // The caret is 2 wide and 16 high, so from (10, 5) it covers x 10 to 11 and y 5 to 20. The
    // sampled pixel (10, 10) lies inside.
    SetCaretPos(10, 5);
    EXPECT_EQ(scr.PixelAt(10, 10), before);  // hidden until shown
    ShowCaret(frame);
    // The caret inverts what is under it, so inverting a second time brings the old pixel back.
    EXPECT_EQ(scr.PixelAt(10, 10), before ^ 0xFFFFFFu);
    POINT pos;
    GetCaretPos(&pos);
    EXPECT_EQ(pos.x, 10);
    // Moving the clock does not redraw anything by itself. The pump that follows lets the caret
    // change over.
    clock::AdvanceFakeClock(GetCaretBlinkTime());
    user::PumpUntilIdle();
    EXPECT_EQ(scr.PixelAt(10, 10), before);  // blinked off
    clock::AdvanceFakeClock(GetCaretBlinkTime());
    user::PumpUntilIdle();
    EXPECT_EQ(scr.PixelAt(10, 10), before ^ 0xFFFFFFu);
    HideCaret(frame);
    EXPECT_EQ(scr.PixelAt(10, 10), before);
    DestroyCaret();
    // The caret was already hidden, so destroying it must not invert the pixel once more.
    EXPECT_EQ(scr.PixelAt(10, 10), before);
}

TEST_F(InputTest, StandardCursorsLoadAndShowCursorCounts)
{
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    ASSERT_NE(arrow, 0);
    ASSERT_NE(wait, 0);
    EXPECT_NE(arrow, wait);
    // Loading the same standard cursor again gives the same handle, so handles can be compared.
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
    EXPECT_EQ(LoadCursor(0, 12345), 0);               // no such standard cursor
    EXPECT_NE(LoadCursor(kProgramInstance, 474), 0);  // the program's own
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    // ShowCursor returns the new display count, which goes from 0 to -1 and back to 0. The pair of
    // calls leaves the count as it was.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(InputTest, OwnedWindowsStayInFrontOfTheirOwner)
{
    const HWND main = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    // For a popup the parent argument names the owner. It does not make the window a child, so it
    // stays a top-level window with its own place in the stacking order.
    const HWND status = CreateWindow("Recorder", "Status", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, main,
                                     0, kProgramInstance, nullptr);
    // Covers x 300 and beyond, while the status window starts at x 100. The click at (50, 200)
    // therefore lands on a part of the main window that is in plain view.
    const HWND other = MakeFrame("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 600, 400);
    user::PumpUntilIdle();
    ASSERT_EQ(GetTopWindow(0), other);
    // Clicking the main window brings it forward with the window it owns before it.
    inject::Click(50, 200);
    user::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetTopWindow(0), status);
    // The whole order is now status, main, other: the owned window has moved forward together with
    // its owner.
    EXPECT_EQ(GetWindow(status, GW_HWNDNEXT), main);
}

TEST_F(InputTest, PressOnAWindowHeldByAModalOneActivatesTheModalOne)
{
    const HWND main = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    const HWND dialog = CreateWindow("Recorder", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, main,
                                     0, kProgramInstance, nullptr);
    const HWND other = MakeFrame("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 0, 300, 300);
    // Disabling the owner is what makes the dialog modal here. No modal loop is running.
    EnableWindow(main, FALSE);
    user::PumpUntilIdle();
    ASSERT_EQ(GetActiveWindow(), other);
    MessageLog::Clear();
    // Inside the main window but outside the dialog, which covers x 100 to 300 and y 100 to 200.
    inject::Click(20, 300);
    user::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), dialog);
    // The press brings up the dialog but is not passed to the disabled window under the pointer.
    EXPECT_TRUE(MessageLog::Of(main, WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, DoubleClickOnAnIconRestoresIt)
{
    const HWND main = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300);
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(main));
    user::PumpUntilIdle();
    RECT icon;
    GetWindowRect(main, &icon);
    // While minimized, the window's rectangle is that of its icon, which is how the test knows
    // where to click.
    EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
    inject::DoubleClick(int16_t(icon.left + 5), int16_t(icon.top + 5));
    user::PumpUntilIdle();
    EXPECT_FALSE(IsIconic(main));
    RECT back;
    GetWindowRect(main, &back);
    // The position and width from before minimizing must come back, not those of the icon.
    EXPECT_EQ(back.left, 40);
    EXPECT_EQ(back.right - back.left, 400);
}

}  // namespace
}  // namespace usertest
