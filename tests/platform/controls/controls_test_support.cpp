/*
 * Gives each test its own window system on a headless screen, with a fake clock and one host
 * window as parent for the controls. Windows calls a static procedure, which finds the running
 * test through current_, records notifications and scroll messages, and then offers the message to
 * the test's hook. SetUp and TearDown keep current_ set for as long as the host can receive
 * messages.
 */
#include "controls_test_support.h"

#include <cstdlib>

#include "platform/user/clipboard.h"
#include "support/kept_pictures.h"

namespace controlstest {

using namespace win;

ControlsTest* ControlsTest::current_ = nullptr;

LRESULT ControlsTest::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlsTest* t = current_;
    if (t) {
        // Menu commands carry a zero lParam, so they are left out. In this 16-bit layout the low
        // word is the control's handle and the high word its code.
        if (message == WM_COMMAND && lParam != 0)
            t->notes_.push_back({HWND(LOWORD(DWORD(lParam))), int16_t(wParam), HIWORD(DWORD(lParam))});
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            t->scrolls_.push_back({message, wParam, int16_t(LOWORD(DWORD(lParam))), HWND(HIWORD(DWORD(lParam)))});
        // Recording comes first, so a hook that answers a message does not hide it from the
        // record. An empty answer falls through to DefWindowProc.
        if (t->hook_)
            if (auto answer = t->hook_(window, message, wParam, lParam))
                return *answer;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void ControlsTest::SetUp()
{
    clock::UseFakeClock(100000);
    user::StartWindowSystem(std::make_unique<screen::HeadlessScreen>(640, 480));
    // Set before the host is created, so that messages sent during creation already reach this
    // test.
    current_ = this;
    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ControlHost";
    ASSERT_NE(RegisterClass(&wc), 0);
    host_ = CreateWindow("ControlHost", "Controls", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 600,
                         440, 0, 0, kProgramInstance, nullptr);
    ASSERT_NE(host_, 0);
    SetActiveWindow(host_);
    Pump();
}

void ControlsTest::TearDown()
{
    // A hook may refer to locals of the finished test body, and destroying the windows still sends
    // messages.
    hook_ = nullptr;
    // The clipboard outlives the window system: what a test put there goes with the test.
    if (OpenClipboard(host_)) {
        EmptyClipboard();
        CloseClipboard();
    }
    user::StopWindowSystem();
    current_ = nullptr;
    clock::UseRealClock();
}

HWND ControlsTest::Make(const char* cls, const char* text, DWORD style, int16_t x, int16_t y, int16_t w, int16_t h,
                        int16_t id)
{
    // For a child window the menu argument carries the control's id.
    const HWND made =
        CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_, HMENU(id), kProgramInstance, nullptr);
    EXPECT_NE(made, 0) << cls;
    // Siblings in the order they were made, first on top, as a dialog's controls stand.
    SetWindowPos(made, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return made;
}

POINT ControlsTest::At(HWND control, int16_t x, int16_t y)
{
    POINT p{x, y};
    ClientToScreen(control, &p);
    return p;
}

void ControlsTest::ClickAt(HWND control, int16_t x, int16_t y)
{
    const POINT p = At(control, x, y);
    user::inject::Click(p.x, p.y);
    user::PumpUntilIdle();
}

std::string ControlsTest::Text(HWND window) { return WindowText(window); }

void ControlsTest::SetText(HWND window, const std::string& text) { SetWindowText(window, text.c_str()); }

LRESULT ControlsTest::SendText(HWND window, UINT message, WPARAM wParam, const std::string& text)
{
    LParamPointer pointer(text.c_str());
    return SendMessage(window, message, wParam, pointer.Value());
}

std::vector<WORD> ControlsTest::Codes(HWND control) const
{
    std::vector<WORD> out;
    for (const Note& n : notes_)
        if (n.control == control)
            out.push_back(n.code);
    return out;
}

void ControlsTest::SaveScreen(const std::string& name) const
{
    // Pictures for people to look at, when asked for.
    const std::filesystem::path keep = testsupport::KeptPictureFolder();
    if (keep.empty())
        return;
    user::CurrentScreen().SaveAsPng((keep / (name + ".png")).string());
}

}  // namespace controlstest
