// Re-anchoring of the main frame's bars when the frame is resized. Rectangles are left, top,
// right, bottom with y upwards; the new window rectangle and the old window size come from
// the caller.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

// Top and bottom keep their distances from the window's top, right its distance from the
// window's right edge; with an old height (width) of 0 they take the new top (right).
void KeepRectTopAndRight(win::RECT* rect, const win::RECT& newWindow, win::SIZE oldSize);
// The same for the right edge alone.
void KeepRectRight(win::RECT* rect, const win::RECT& newWindow, win::SIZE oldSize);
void ShiftRectTopRight(win::RECT* rect, int16_t widthChange, int16_t heightChange);
void RaiseRectRight(win::RECT* rect, int16_t value);
void RaiseRectTop(win::RECT* rect, int16_t value);
