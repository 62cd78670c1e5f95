#include "core/window_wrappers.h"

#include "core/system_wrappers.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

win::SIZE GetScreenSize()
{
    return {win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
}

int16_t GetScreenClass()
{
    return ScreenClassForHeight(GetScreenSize().cy);
}

win::SIZE GetScrollBarSize()
{
    return {win::GetSystemMetrics(win::SM_CXVSCROLL), win::GetSystemMetrics(win::SM_CYHSCROLL)};
}

win::SIZE GetIconSize()
{
    return {win::GetSystemMetrics(win::SM_CXICON), win::GetSystemMetrics(win::SM_CYICON)};
}

win::SIZE GetControlGap()
{
    const int16_t gap = ControlGapForWidth(GetScreenSize().cx);
    return {gap, gap};
}

int16_t GetColorCount(win::HWND window)
{
    const win::HDC dc = win::GetDC(window);
    if (!dc)
        return 0;
    const int16_t colors = win::GetDeviceCaps(dc, win::NUMCOLORS);
    win::ReleaseDC(window, dc);
    return colors;
}

win::BOOL PostUserMessage(win::HWND window, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::PostMessage(window, kButtonClickMessage, wParam, lParam);
}

win::LRESULT SendButtonClick(win::HWND window, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::SendMessage(window, kButtonClickMessage, wParam, lParam);
}

win::LRESULT SendWindowMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::SendMessage(window, message, wParam, lParam);
}

win::BOOL PostWindowMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::PostMessage(window, message, wParam, lParam);
}

void Beep(win::UINT value, int16_t /*duration*/)
{
    win::MessageBeep(value);
}
