// Three-dimensional frames around the status line and the frame's panels, and the hatch fill
// with which a printing canvas paints patterned areas as lines. Coordinates are the window's
// canvas coordinates (y upwards, top above bottom); pens come from the shared pen table.
#pragma once

#include <cstdint>

#include "draw/color_choice.h"
#include "platform/classlib/geometry.h"

class Window;

// White along the left and top, black along the bottom and right; pen 1 stays selected.
void DrawRaisedFrame(Window& window, Point topLeft, Point bottomRight);
// A frame of thickness lines: light left and top, dark bottom and right when raised, the other
// way round when sunken. Pen 0 (no pen) is selected afterwards.
void DrawBevelFrame(Window& window, Point topLeft, Point bottomRight, int16_t thickness, bool raised);
void DrawSunkenFrame(Window& window, Point topLeft, Point bottomRight, int16_t thickness);

// Fills the rectangle with the pattern's lines, spacing apart, in the window's current pen.
// Blank, Solid and unknown patterns draw nothing.
void HatchRectangle(Window& window, Point topLeft, Point bottomRight, int16_t spacing, FillPattern pattern);
