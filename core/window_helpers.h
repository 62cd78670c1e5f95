// Small helpers every window base of the program offers: moving a child in its parent's canvas
// coordinates, and showing, hiding, enabling and disabling a row of controls at once.
#pragma once

#include <cstdint>

#include "platform/classlib/window.h"

// (x, y) is the child's bottom-left corner in its parent's canvas (origin bottom-left, y up).
void MoveChildWindow(Window* window, int16_t x, int16_t y, int16_t width, int16_t height, bool repaint);
void MoveChildWindowToRect(Window* window, const Rectangle& area, bool repaint);
// A null-terminated list of controls with one flag word each: bit 0 hides (clear shows), bit 1
// disables (clear enables).
void ApplyControlStates(Window* const* controls, const uint16_t* flags);
void BringWindowToTop(win::HWND window);
