// What the layout editor draws the report tree with: the indices of the standard brushes and
// pens of the surfaces' tables, and a few primitives over a pane in its bottom-up coordinates.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/string.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "report/report_geometry.h"

class ChildPane;

namespace report_drawing {

// Besides the black and white brushes and the black pen of the tables:
inline constexpr int16_t kRedBrush = 3;
inline constexpr int16_t kGreenBrush = 4;
inline constexpr int16_t kBlueBrush = 5;
inline constexpr int16_t kMagentaBrush = 6;
inline constexpr int16_t kYellowBrush = 7;
inline constexpr int16_t kCyanBrush = 8;
inline constexpr int16_t kLightGreyBrush = 9;
inline constexpr int16_t kGreyBrush = 12;

inline constexpr int16_t kRedPen = 2;
inline constexpr int16_t kGreenPen = 3;
inline constexpr int16_t kBluePen = 4;
inline constexpr int16_t kMagentaPen = 5;
inline constexpr int16_t kYellowPen = 6;
inline constexpr int16_t kCyanPen = 7;
inline constexpr int16_t kLightGreyPen = 8;
inline constexpr int16_t kWhitePen = 9;

// Text alignments.
inline constexpr int16_t kLeftAligned = 0;
inline constexpr int16_t kCentred = 2;

inline int32_t ClampToLong(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// An area from left, top, right and bottom computed in 64 bits.
inline PaneArea Area(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return PaneArea{ClampToLong(left), ClampToLong(top), ClampToLong(right), ClampToLong(bottom)};
}

// Fills the area with the brush of the index.
void FillArea(ChildPane& pane, int16_t brush, const PaneArea& area);
// The one-unit outline of the area in the brush of the index: the edge units inside it.
void OutlineArea(ChildPane& pane, int16_t brush, const PaneArea& area);
// A line in the current pen from (x, from) up to (x, to), the end excluded.
void VerticalLine(ChildPane& pane, int64_t x, int64_t from, int64_t to);
// A line in the current pen from (from, y) to (to, y), the end excluded.
void HorizontalLine(ChildPane& pane, int64_t y, int64_t from, int64_t to);
// Writes the text into the area in the colour of the pen of the index; opaque text on the
// pane's background brush.
void WriteText(ChildPane& pane, int16_t pen, const String& text, const PaneArea& area, int16_t horizontal,
               int16_t vertical, bool transparent);

}  // namespace report_drawing
