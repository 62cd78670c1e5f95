// windemo: opens a frame window with a child pane that draws a few shapes and a text, and a
// status strip that counts timer ticks.
//
//   windemo [--headless] [--png FILE] [--ticks N]
//
// --headless   draw on the in-memory screen only (also when KW6_SCREEN=headless or no display)
// --png FILE   save the screen as PNG once everything is painted
// --ticks N    close the frame by itself after N ticks of its 100 ms timer (0: stay open;
//              the default on the headless screen is 3)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

using namespace win;

namespace {

constexpr UINT kTickTimer = 1;
int g_ticks = 0;
int g_ticksToClose = 0;
// Stays 0 until CreateWindow returns in main, so FrameProc tests it before using it: messages
// already arrive while the frame is being created.
HWND g_pane = 0;

// Paints the whole picture from constants and g_ticks on each WM_PAINT, so nothing drawn has to be
// stored between calls.
LRESULT PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        // A Gantt-like row of bars with a link between two of them.
        const HBRUSH bar = CreateSolidBrush(RGB(0, 0, 128));
        const HBRUSH critical = CreateSolidBrush(RGB(192, 0, 0));
        const RECT bars[] = {{20, 40, 180, 56}, {180, 80, 300, 96}, {300, 120, 420, 136}};
        for (size_t i = 0; i < 3; ++i)
            FillRect(dc, &bars[i], i == 1 ? critical : bar);
        const HPEN pen = CreatePen(0, 1, RGB(0, 0, 0));
        // The former pen and brush are kept to be selected back below, because GDI must not delete
        // an object still selected into a device context.
        const HGDIOBJ oldPen = SelectObject(dc, pen);
        // Each link leaves a bar's right end at mid-height and drops to the top of the next: from
        // (180, 48), halfway between 40 and 56, over to x 190 and down to 80.
        MoveTo(dc, 180, 48);
        LineTo(dc, 190, 48);
        LineTo(dc, 190, 80);
        MoveTo(dc, 300, 88);
        LineTo(dc, 310, 88);
        LineTo(dc, 310, 120);
        const HBRUSH milestone = CreateSolidBrush(RGB(0, 128, 0));
        const HGDIOBJ oldBrush = SelectObject(dc, milestone);
        Ellipse(dc, 430, 116, 450, 140);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        SetBkMode(dc, TRANSPARENT);
        const char* title = "Corvelle 6 window manager demo";
        TextOut(dc, 20, 10, title, int16_t(std::strlen(title)));
        char status[64];
        std::snprintf(status, sizeof status, "Ticks: %d", g_ticks);
        // Lies inside the 30-pixel bottom strip that WM_TIMER invalidates; drawn higher, the count
        // would not be refreshed.
        TextOut(dc, 20, int16_t(client.bottom - 24), status, int16_t(std::strlen(status)));
        DeleteObject(bar);
        DeleteObject(critical);
        DeleteObject(milestone);
        DeleteObject(pen);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Drives the demo's life: creation starts the timer, ticks refresh the pane and may post a close,
// and destruction ends main's loop.
LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetTimer(window, kTickTimer, 100, nullptr);
        return 0;
    case WM_SIZE:
        // WM_SIZE packs the client width in the low word and the height in the high word; an
        // 8-pixel margin on both sides turns a width of 600 into a pane of 584.
        if (g_pane)
            MoveWindow(g_pane, 8, 8, int16_t(LOWORD(DWORD(lParam)) - 16), int16_t(HIWORD(DWORD(lParam)) - 16), TRUE);
        return 0;
    case WM_TIMER:
        ++g_ticks;
        if (g_pane) {
            RECT client;
            GetClientRect(g_pane, &client);
            // Only the strip holding the count is repainted, and TRUE erases it first, as the text
            // is drawn transparently and the old digits would show through.
            const RECT status{0, int16_t(client.bottom - 30), client.right, client.bottom};
            InvalidateRect(g_pane, &status, TRUE);
        }
        // With a limit of 3 the third tick posts WM_CLOSE; DefWindowProc answers that by
        // destroying the window, which leads to WM_DESTROY below.
        if (g_ticksToClose > 0 && g_ticks >= g_ticksToClose)
            PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kTickTimer);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    std::string png;
    // -1 means not given, which keeps an explicit 0 (stay open) apart from the default.
    int ticks = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--png" && i + 1 < argc) {
            png = argv[++i];
        } else if (arg == "--ticks" && i + 1 < argc) {
            ticks = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: windemo [--headless] [--png FILE] [--ticks N]\n");
            return 2;
        }
    }
    user::StartWindowSystem(headless ? std::make_unique<screen::HeadlessScreen>() : nullptr);
    // Asked of the screen itself, because it can be headless without the option; kept for the last
    // message, printed after the window system has stopped.
    const bool onHeadless = user::CurrentScreen().IsHeadless();
    g_ticksToClose = ticks >= 0 ? ticks : (onHeadless ? 3 : 0);

    WNDCLASS frameClass;
    frameClass.lpfnWndProc = FrameProc;
    // A system colour is passed as its index plus 1, so that index 0 is not taken for no brush.
    frameClass.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    frameClass.hCursor = LoadCursor(0, IDC_ARROW);
    frameClass.lpszClassName = "WinDemoFrame";
    WNDCLASS paneClass;
    paneClass.style = CS_DBLCLKS;
    paneClass.lpfnWndProc = PaneProc;
    paneClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    paneClass.hCursor = LoadCursor(0, IDC_CROSS);
    paneClass.lpszClassName = "WinDemoPane";
    if (!RegisterClass(&frameClass) || !RegisterClass(&paneClass)) {
        std::fprintf(stderr, "windemo: cannot register the window classes\n");
        return 1;
    }
    // Made without WS_VISIBLE, so it appears only at ShowWindow, once scroll bar and pane are in
    // place.
    const HWND frame = CreateWindow("WinDemoFrame", "Corvelle 6 - Window Demo", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 80,
                                    60, 640, 420, 0, 0, kProgramInstance, nullptr);
    if (!frame) {
        std::fprintf(stderr, "windemo: cannot create the frame window\n");
        return 1;
    }
    SetScrollRange(frame, SB_VERT, 0, 10, FALSE);
    SetScrollPos(frame, SB_VERT, 3, FALSE);
    RECT client;
    GetClientRect(frame, &client);
    g_pane = CreateWindow("WinDemoPane", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 8, 8, int16_t(client.right - 16),
                          int16_t(client.bottom - 16), frame, HMENU(1), kProgramInstance, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);

    bool saved = false;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        MSG peek;
        // An empty queue after a dispatch means no paint is pending; PM_NOREMOVE leaves whatever
        // is found for GetMessage.
        if (!saved && !png.empty() && !PeekMessage(&peek, 0, 0, 0, PM_NOREMOVE)) {
            saved = true;  // everything is painted: the loop is about to wait
            if (!user::CurrentScreen().SaveAsPng(png)) {
                std::fprintf(stderr, "windemo: cannot write %s\n", png.c_str());
                return 1;
            }
        }
    }
    user::StopWindowSystem();
    std::printf("windemo: %d ticks on the %s screen\n", g_ticks, onHeadless ? "headless" : "SDL");
    return 0;
}
