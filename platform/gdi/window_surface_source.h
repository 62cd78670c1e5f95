// How a DC on a window finds where to draw. The window manager (user) owns the windows and
// the virtual screen; GDI owns device contexts. GDI cannot ask user directly (user sits above
// it), so user registers a WindowSurfaceSource at start-up and GetDC, GetWindowDC and GetDCEx
// ask it for the window's area on the screen image.
#pragma once

#include <cairo.h>

#include "platform/kernel/win_types.h"

namespace win::gdi {

struct WindowArea {
    cairo_surface_t* surface = nullptr;  // the screen image the DC draws on (a window DC holds it)
    int32_t originX = 0;                 // device origin of the DC on that image:
    int32_t originY = 0;                 //   top-left of the client area or of the whole window
    int32_t width = 0;                   // size of the area (client or whole window)
    int32_t height = 0;
    HRGN visible = 0;  // what the window may paint, in the DC's device
                       // coordinates; a region the source owns (0 = all)
};

class WindowSurfaceSource {
public:
    virtual ~WindowSurfaceSource() = default;
    // Fills area for the client area (client) or the whole window; false for no such window.
    // GetDC(0) asks for window 0: the whole screen, when the source offers it.
    virtual bool GetArea(HWND window, bool client, WindowArea& area) = 0;
    // A DC of the window has drawn into rect (screen-image coordinates); a real screen
    // presents the change.
    virtual void AreaDrawn(HWND window, const RECT& screenRect) = 0;
};

// Installs the source (null removes it); GetDC on a window fails while none is installed.
void SetWindowSurfaceSource(WindowSurfaceSource* source);
WindowSurfaceSource* GetWindowSurfaceSource();

}  // namespace win::gdi
