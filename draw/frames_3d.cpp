/*
 * Draws bevelled frames and hatch patterns as single lines on a window. The frame functions select
 * their own pens through SelectTablePen and leave the last one selected, while HatchRectangle uses
 * the pen it finds. The bevel and hatch code calculates in 32 bits, and Line narrows the results
 * to the window's 16-bit points.
 */
#include "draw/frames_3d.h"

#include <algorithm>

#include "draw/pen_table.h"
#include "platform/classlib/window.h"

namespace {

constexpr int16_t kNoPen = 0;
constexpr int16_t kWhitePen = 9;
constexpr int16_t kGreyPen = 11;

// If the table has no such pen, index 0 gives the null pen, and with another index the window
// keeps its present pen.
void SelectTablePen(Window& window, int16_t index)
{
    if (const Pen* pen = GetPen(index, false))
        window.ChangePen(*pen);
    else if (index == kNoPen)
        window.ChangePen(Pen::Null());
}

void Line(Window& window, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    window.MoveTo(Point(int16_t(x1), int16_t(y1)));
    window.LineTo(Point(int16_t(x2), int16_t(y2)));
}

}  // namespace

void DrawRaisedFrame(Window& window, Point topLeft, Point bottomRight)
{
    const int16_t left = topLeft.X(), top = topLeft.Y(), right = bottomRight.X(), bottom = bottomRight.Y();
    SelectTablePen(window, kWhitePen);
    window.MoveTo(Point(left, bottom));
    window.LineTo(Point(left, int16_t(top - 1)));
    window.LineTo(Point(int16_t(right - 1), int16_t(top - 1)));
    // Black comes second, so it covers the white at the two corners where the colours meet.
    SelectTablePen(window, kBlackPen);
    window.MoveTo(Point(left, bottom));
    window.LineTo(Point(int16_t(right - 1), bottom));
    window.LineTo(Point(int16_t(right - 1), int16_t(top - 1)));
}

void DrawBevelFrame(Window& window, Point topLeft, Point bottomRight, int16_t thickness, bool raised)
{
    const int32_t left = topLeft.X(), top = topLeft.Y(), right = bottomRight.X(), bottom = bottomRight.Y();
    const int16_t light = raised ? kWhitePen : kGreyPen;
    const int16_t dark = raised ? kGreyPen : kWhitePen;
    // A thickness of 0 or less draws no lines, but pen 0 is still selected at the end.
    if (thickness > 0) {
        SelectTablePen(window, light);
        for (int32_t i = 0; i < thickness; ++i)
            Line(window, left + i, bottom, left + i, top);
        for (int32_t i = 0; i < thickness; ++i)
            Line(window, left, top - 1 - i, right, top - 1 - i);
        SelectTablePen(window, dark);
        // Each dark row starts one unit further right, and each dark column below ends one unit
        // lower. With left 0, top 20 and thickness 2 the rows start at 1 and 2 and the columns end
        // at 19 and 18, which slants the corners between light and dark.
        for (int32_t i = 0; i < thickness; ++i)
            Line(window, left + 1 + i, bottom + i, right, bottom + i);
        for (int32_t i = 0; i < thickness; ++i)
            Line(window, right - 1 - i, bottom, right - 1 - i, top - 1 - i);
    }
    SelectTablePen(window, kNoPen);
}

void DrawSunkenFrame(Window& window, Point topLeft, Point bottomRight, int16_t thickness)
{
    DrawBevelFrame(window, topLeft, bottomRight, thickness, false);
}

void HatchRectangle(Window& window, Point topLeft, Point bottomRight, int16_t spacing, FillPattern pattern)
{
    const int32_t left = topLeft.X();
    const int32_t right = int32_t(bottomRight.X()) - 1;
    const int32_t top = topLeft.Y();
    const int32_t bottom = int32_t(bottomRight.Y()) + 1;
    const int32_t height = top - bottom;
    int32_t d = spacing;
    switch (pattern) {
    case kPatternThinHatch:
    case kPatternMediumHatch:
    case kPatternThickHatch: {
        const int lines = pattern == kPatternMediumHatch ? 2 : 1;
        // Thick hatching halves the spacing, rounded up: 5 becomes 3.
        if (pattern == kPatternThickHatch)
            d = (d + 1) / 2;
        // A spacing below 0 would walk backwards for ever; it draws as lines side by side.
        d = std::max<int32_t>(d, 0);
        for (int32_t x = left + d; x < right; x += d) {
            for (int k = 0; k < lines; ++k) {
                // Each line moves x on by one, so the loop advances even with a spacing of 0. With
                // left 0, spacing 4 and medium hatching the lines stand at 5 and 6, then at 11 and
                // 12.
                ++x;
                if (x < right)
                    Line(window, x, top, x, bottom);
            }
        }
        break;
    }
    case kPatternDiagonal1:
    case kPatternDiagonal2:
    case kPatternCrossHatch: {
        d = std::max<int32_t>(d, 0);
        // Starting about one height left of the rectangle includes the diagonals that enter
        // through its left edge.
        for (int32_t x = left + d - height; x < right + height; x += d) {
            ++x;
            // Cuts the line to the rectangle's width. With left 0, height 10 and x at -3 it starts
            // at 0, and rise0 is 3, so a rising line enters 3 above the bottom.
            const int32_t start = std::max(x, left);
            const int32_t end = std::min(x + height, right);
            if (start >= end)
                continue;
            // One unit of y for each unit of x, from the line's own start.
            const int32_t rise0 = start - x, rise1 = end - x;
            // Cross hatching is excluded by neither test, so it gets both directions.
            const bool rising = pattern != kPatternDiagonal2;
            const bool falling = pattern != kPatternDiagonal1;
            if (rising)
                Line(window, start, bottom + rise0, end, bottom + rise1);
            if (falling)
                Line(window, start, top - rise0, end, top - rise1);
        }
        break;
    }
    default:
        break;
    }
}
