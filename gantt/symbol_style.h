// Deriving and drawing a symbol style. Every shape but 0 is a closed polyline through unit
// offsets scaled by the symbol's size: shapes 1-9 and 21-29 are hollow (white inside, outlined
// in the colour), 11-19 and 31-39 solid, 10, 20 and 30 line figures. A shape missing from the
// table is a square.
#pragma once

#include <cstdint>
#include <vector>

#include "gantt/services/gantt_preferences.h"
#include "platform/classlib/geometry.h"

class DrawSurface;
class Window;

inline constexpr int16_t kLastSymbolShape = 39;

// Store the value; the colour also derives the pen.
void SetSymbolStyleShape(SymbolStyle& style, int16_t shape);
void SetSymbolStyleOutline(SymbolStyle& style, int16_t outline);
void SetSymbolStyleColour(SymbolStyle& style, int16_t colour);

// The points of the shape around the centre at the size: the first point and one more per
// offset after it. Empty for shape 0.
std::vector<Point> SymbolOutline(int16_t shape, Point centre, int16_t size);

// The centre row and the size of a symbol over the vertical extent [y2, y1] (y1 the top).
int16_t SymbolCentre(int16_t y1, int16_t y2);
int16_t SymbolSize(int16_t y1, int16_t y2);

// Draws the symbol at x over [y2, y1] and adds its outline to the surface's covered areas.
void DrawSymbol(SymbolStyle& style, DrawSurface& surface, int16_t x, int16_t y1, int16_t y2);
void DrawSymbolOnWindow(SymbolStyle& style, Window& window, int16_t x, int16_t y1, int16_t y2);
