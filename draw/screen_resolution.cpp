/*
 * Reads pixels per inch from a device context and caches the main window's values until they are
 * reset.
 */
#include "draw/screen_resolution.h"

#include <cstdint>

#include "frame/services/frame_services.h"
#include "platform/gdi/gdi.h"

namespace {

// -1 while not yet known.
int16_t cachedX = -1;
int16_t cachedY = -1;

}  // namespace

Point GetDevicePixelsPerInch(const Window* window)
{
    const win::HWND handle = window ? window->Handle() : 0;
    win::HDC dc = window ? window->CurrentDC() : 0;
    // A context the window is already drawing on is borrowed and must not be released here.
    // Without a window the handle is 0, for which GetDC gives the screen's context.
    const bool release = dc == 0;
    if (release)
        dc = win::GetDC(handle);
    if (!dc)
        return Point();
    const Point result(win::GetDeviceCaps(dc, win::LOGPIXELSX), win::GetDeviceCaps(dc, win::LOGPIXELSY));
    if (release)
        win::ReleaseDC(handle, dc);
    return result;
}

Point GetScreenPixelsPerInch()
{
    // Testing cachedX alone is enough, since both values are stored and reset together.
    if (cachedX == -1) {
        const Point read = GetDevicePixelsPerInch(Window::FromHandle(GetFrameServices().mainWindow));
        if (read.X() <= 0 || read.Y() <= 0)
            return read;  // no device to read from yet: nothing is kept
        cachedX = read.X();
        cachedY = read.Y();
    }
    return Point(cachedX, cachedY);
}

void ResetScreenPixelsPerInch()
{
    cachedX = -1;
    cachedY = -1;
}
