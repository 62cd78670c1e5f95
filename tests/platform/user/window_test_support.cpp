/*
 * Runs each test against a newly started window system and logs what its windows receive. SetUp
 * registers three classes that share RecordingProc, which appends each message to one static log,
 * offers it to the test's hook and otherwise passes it to DefWindowProc. The log and the hook
 * outlive a test, so both are reset at each end.
 */
#include "window_test_support.h"

#include <algorithm>

namespace usertest {

using namespace win;

std::vector<Recorded>& MessageLog::Entries()
{
    static std::vector<Recorded> entries;
    return entries;
}

Hook& MessageLog::OnMessage()
{
    static Hook hook;
    return hook;
}

std::vector<UINT> MessageLog::Messages(HWND window, bool all)
{
    std::vector<UINT> out;
    for (const Recorded& r : Entries()) {
        // A window of 0 means no filter, so messages of all windows pass.
        if (window && r.hwnd != window)
            continue;
        if (!all && (r.message == WM_NCHITTEST || r.message == WM_SETCURSOR || r.message == WM_MOUSEACTIVATE ||
                     r.message == WM_GETTEXT || r.message == WM_GETTEXTLENGTH))
            continue;
        out.push_back(r.message);
    }
    return out;
}

std::vector<Recorded> MessageLog::Of(HWND window, UINT message)
{
    std::vector<Recorded> out;
    for (const Recorded& r : Entries())
        if ((!window || r.hwnd == window) && r.message == message)
            out.push_back(r);
    return out;
}

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the hook runs, so a message that the hook answers itself is still recorded.
    MessageLog::Entries().push_back({window, message, wParam, lParam});
    if (MessageLog::OnMessage())
        if (auto answer = MessageLog::OnMessage()(window, message, wParam, lParam))
            return *answer;
    return DefWindowProc(window, message, wParam, lParam);
}

void WindowSystemTest::SetUp()
{
    clock::UseFakeClock(100000);
    user::StartWindowSystem(std::make_unique<screen::HeadlessScreen>());
    MessageLog::Clear();
    MessageLog::OnMessage() = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 8;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "Recorder";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same structure is registered again, so the 8 extra bytes and the background carry over
    // to the next two classes.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "DblRecorder";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = "Painter";
    ASSERT_NE(RegisterClass(&wc), 0);
}

void WindowSystemTest::TearDown()
{
    // Stopping the system sends WM_DESTROY to leftover windows. The hook goes first because it may
    // refer to locals of the finished test.
    MessageLog::OnMessage() = nullptr;
    user::StopWindowSystem();
    MessageLog::Clear();
    clock::UseRealClock();
}

HWND WindowSystemTest::MakeFrame(const char* title, DWORD style, int16_t x, int16_t y, int16_t w, int16_t h,
                                 const char* cls)
{
    return CreateWindow(cls, title, style, x, y, w, h, 0, 0, kProgramInstance, nullptr);
}

HWND WindowSystemTest::MakeChild(HWND parent, int16_t id, int16_t x, int16_t y, int16_t w, int16_t h, DWORD style,
                                 const char* cls)
{
    return CreateWindow(cls, "", style, x, y, w, h, parent, HMENU(id), kProgramInstance, nullptr);
}

}  // namespace usertest
