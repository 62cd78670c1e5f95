// Pane areas of the report tree against the class library's 16-bit rectangles and points.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/classlib/geometry.h"
#include "report/report_item.h"

inline int16_t ClampToShort(int64_t value) { return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// The area as a rectangle, its edges put in order and held to 16 bits.
inline Rectangle ToRectangle(const PaneArea& area)
{
    const int64_t left = std::min(area.left, area.right);
    const int64_t right = std::max(area.left, area.right);
    const int64_t bottom = std::min(area.top, area.bottom);
    const int64_t top = std::max(area.top, area.bottom);
    const int16_t l = ClampToShort(left);
    const int16_t b = ClampToShort(bottom);
    return Rectangle(l, b, ClampToShort(int64_t(ClampToShort(right)) - l),
                     ClampToShort(int64_t(ClampToShort(top)) - b));
}

// Whether the point lies in the area as Rectangle::PtInRect decides it (left and bottom edges
// in, right and top edges out), in 32 bits.
inline bool AreaHolds(const PaneArea& area, Point point)
{
    const int32_t left = std::min(area.left, area.right);
    const int32_t right = std::max(area.left, area.right);
    const int32_t bottom = std::min(area.top, area.bottom);
    const int32_t top = std::max(area.top, area.bottom);
    return point.X() >= left && point.X() < right && point.Y() >= bottom && point.Y() < top;
}

// The visible area of a pane's drawable rectangle.
inline PaneArea AreaOf(const Rectangle& rectangle)
{
    return PaneArea{rectangle.Left(), rectangle.Top(), rectangle.Right(), rectangle.Bottom()};
}
