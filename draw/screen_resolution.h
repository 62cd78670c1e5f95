// The screen's pixels per inch, read once from the main frame's window and kept for the run,
// and the pixels per inch of any window's device.
#pragma once

#include "platform/classlib/geometry.h"
#include "platform/classlib/window.h"

// (x, y) pixels per inch of the screen; read on first use.
Point GetScreenPixelsPerInch();
// Forgets the cached resolution: the next GetScreenPixelsPerInch reads it again.
void ResetScreenPixelsPerInch();
// LOGPIXELSX and LOGPIXELSY of the window's device context; a null window reads the screen's.
Point GetDevicePixelsPerInch(const Window* window);
