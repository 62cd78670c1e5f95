// Input from the SDL screen takes the same path as injected input (SDL's dummy video driver,
// so no display is needed).
#include <SDL.h>
#include <stdlib.h>

#include "platform/screen/sdl_screen.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;

// A plain TEST, not the fixture: the window system must run on an SDL screen here, so the test
// starts it and stops it itself.
TEST(SdlInputTest, KeysAndTextFromTheScreenReachTheFocusWindow)
{
    const char* oldDriver = getenv("SDL_VIDEODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = oldDriver ? oldDriver : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto screen = screen::SdlScreen::Open(640, 480);
    // The variable is needed only while the screen opens. It is put back before the possible skip,
    // so no path leaves the dummy driver set for later tests.
    if (oldDriver)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (!screen)
        GTEST_SKIP() << "SDL cannot open a window here";

    clock::UseFakeClock(5000);
    user::StartWindowSystem(std::move(screen));
    MessageLog::Clear();
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "SdlRecorder";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND frame = CreateWindow("SdlRecorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                                    kProgramInstance, nullptr);
    user::PumpUntilIdle();
    ASSERT_EQ(GetFocus(), frame);
    EXPECT_FALSE(user::CurrentScreen().IsHeadless());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);

    // SDL reports a key and the text it types as separate events, so WM_CHAR comes from the
    // SDL_TEXTINPUT in the middle. SDL_PushEvent copies the event, which lets one variable serve
    // for all three.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "a", sizeof e.text.text);
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&e);
    user::PumpUntilIdle();

    std::vector<std::pair<UINT, WPARAM>> keys;
    // WM_KEYDOWN, WM_KEYUP and WM_CHAR have consecutive values, so this range picks exactly these
    // three. Key messages carry the virtual key 'A', the character message the typed 'a'.
    for (const Recorded& r : MessageLog::Entries())
        if (r.hwnd == frame && r.message >= WM_KEYDOWN && r.message <= WM_CHAR)
            keys.emplace_back(r.message, r.wParam);
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}};
    EXPECT_EQ(keys, expected);

    user::StopWindowSystem();
    MessageLog::Clear();
    clock::UseRealClock();
}

}  // namespace
}  // namespace usertest
