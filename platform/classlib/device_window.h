// DeviceWindow: a window object that draws on a device context it is given (a printer page,
// a memory bitmap) rather than on a window of the window manager, so that the code that draws
// on windows draws on pages the same way. It has no window handle: the operations that move,
// show or message a window do nothing.
#pragma once

#include "platform/classlib/window.h"

class DeviceWindow : public Window {
public:
    // The canvas is canvasSize device units with its origin at the context's bottom-left.
    DeviceWindow(win::HDC dc, Dimension canvasSize) { ChangeDevice(dc, canvasSize); }

    win::HDC DeviceContext() const { return dc_; }
    // Takes another context, or 0 for none (nothing is drawn then).
    void ChangeDevice(win::HDC dc, Dimension canvasSize)
    {
        dc_ = dc;
        DrawOnDevice(dc, canvasSize);
    }

private:
    win::HDC dc_ = 0;
};
