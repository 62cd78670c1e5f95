// The help window: one top-level window, made on the first WinHelp call and reused after, that
// shows the help file's name in its caption and the topic in its client area.
#include "platform/user/help.h"

#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace win {

namespace {

// Looks the window up by class on every call rather than caching the handle, so a help window the
// user has closed is simply not found.
HWND FindHelpWindow() { return FindWindow(user::kHelpWindowClass, nullptr); }

LRESULT HelpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        InflateRect(&r, -8, -8);
        // The "Topic" property is only a marker that a topic has been set; the text itself comes
        // from HelpWindowTopic. A paint that arrives while the window is still being created draws
        // an empty string.
        const std::string topic = GetProp(window, "Topic") ? user::HelpWindowTopic() : std::string();
        SetBkMode(dc, 1);
        DrawText(dc, topic.c_str(), int16_t(topic.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

std::string& Topic()
{
    static std::string topic;
    return topic;
}

}  // namespace

// HELP_QUIT succeeds even with no help window open. The commands that show a topic build the text
// first, so an unknown command returns FALSE before any window is made or changed.
BOOL WinHelp(HWND, const char* helpFile, UINT command, DWORD data)
{
    HWND help = FindHelpWindow();
    if (command == HELP_QUIT) {
        if (help)
            DestroyWindow(help);
        Topic().clear();
        return TRUE;
    }
    std::string topic;
    switch (command) {
    // With data 12 the window shows "Topic 12".
    case HELP_CONTEXT:
        topic = "Topic " + std::to_string(data);
        break;
    case HELP_KEY: {
        const char* key = static_cast<const char*>(PointerFromLParam(LPARAM(data)));
        topic = std::string("Keyword: ") + (key ? key : "");
        break;
    }
    // HELP_CONTENTS has the same value, 3, so it lands here too and also shows "Index".
    case HELP_INDEX:
        topic = "Index";
        break;
    case HELP_HELPONHELP:
        topic = "Using Help";
        break;
    case HELP_SETINDEX:
        return TRUE;
    default:
        return FALSE;
    }
    WNDCLASS wc;
    // The class outlives the window, so it is registered only when the lookup fails, not each time
    // the window is created again.
    if (!GetClassInfo(0, user::kHelpWindowClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = HelpProc;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = user::kHelpWindowClass;
        // The two redraw styles repaint the whole client area on a resize, which the word-wrapped
        // topic needs because its line breaks move with the width.
        wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
        RegisterClass(&wc);
    }
    const std::string title = std::string("Help - ") + (helpFile && *helpFile ? helpFile : "(no file)");
    if (!help) {
        help = CreateWindow(user::kHelpWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                            CW_USEDEFAULT, 360, 240, 0, 0, 0, nullptr);
        if (!help)
            return FALSE;
    } else {
        SetWindowText(help, title.c_str());
    }
    // The text has to be stored before the invalidation below, since painting reads it back from
    // here.
    Topic() = topic;
    SetProp(help, "Topic", HANDLE(1));
    InvalidateRect(help, nullptr, TRUE);
    // Asked for, the help comes to the front, also in front of the window that asked.
    SetWindowPos(help, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetActiveWindow(help);
    return TRUE;
}

}  // namespace win

namespace win::user {

// Closing the window by hand leaves the stored topic behind, so the window is checked first and
// the old text is not reported.
std::string HelpWindowTopic() { return FindWindow(kHelpWindowClass, nullptr) ? Topic() : std::string(); }

}  // namespace win::user
