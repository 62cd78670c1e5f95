// Deriving and drawing a bar style: its fill brush by the bar type's pattern and colour, its
// outline brush, and the bar itself on a chart pane's surface (the screen, a printed page or
// a picture) or on a plain window (the pick grids).
//
// Bar types: 0 draws nothing; 1-5 fill the whole height (Blank, Solid, Diagonal1, Diagonal2,
// Cross Hatch) and are framed; 6-14 are a thin band at the top, middle or bottom (6-8 Thin
// Hatch, 9-11 Thick Hatch, 12-14 Solid on the screen; dotted, dashed or solid lines on
// printers and pictures). A type above 14 is a Blank bar.
#pragma once

#include <cstdint>

#include "draw/color_choice.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/classlib/geometry.h"

class DrawSurface;
class Window;

inline constexpr int16_t kLastBarType = 14;

// The fill pattern of a bar type.
FillPattern BarFillPattern(int16_t type);

// Derives the fill and the outline brush; nothing for type 0. The previous fill brush use is
// given back first.
void PrepareBarStyle(BarStyle& style);
// Gives back the style's fill brush use; the style is underived afterwards.
void ReleaseBarStyle(BarStyle& style);
// Store the value and derive again.
void SetBarStyleType(BarStyle& style, int16_t type);
void SetBarStyleOutline(BarStyle& style, int16_t outline);
void SetBarStyleColour(BarStyle& style, int16_t colour);

// Draws into the rectangle whose top-left is (x1, y1) and bottom-right (x2, y2), in canvas
// coordinates (y up), and adds what it drew to the surface's covered areas. Derives first when
// the style is underived.
void DrawBar(BarStyle& style, DrawSurface& surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawBarOnWindow(BarStyle& style, Window& window, Point topLeft, Point bottomRight);

// The band of a band type within the bar, bottom and top rows included: thickness n at the top
// (6, 9, 12), the bottom (8, 11, 14) or the middle (7, 10, 13).
struct BarBand {
    int16_t bottom;
    int16_t top;
};
BarBand BarBandRows(int16_t type, int16_t y1, int16_t y2, int16_t thickness);
