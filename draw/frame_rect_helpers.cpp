/*
 * Moves or stretches bar rectangles to follow the top and right edges of a resized frame.
 */
#include "draw/frame_rect_helpers.h"

#include <algorithm>

void KeepRectTopAndRight(win::RECT* rect, const win::RECT& newWindow, win::SIZE oldSize)
{
    // With an old height of 100, a top of 90 and a new window top of 200, the new top is 200 -
    // (100 - 90) = 190, still 10 below the edge.
    if (oldSize.cy != 0) {
        rect->top = int16_t(newWindow.top - (oldSize.cy - rect->top));
        rect->bottom = int16_t(newWindow.top - (oldSize.cy - rect->bottom));
    } else {
        rect->top = newWindow.top;
    }
    KeepRectRight(rect, newWindow, oldSize);
}

void KeepRectRight(win::RECT* rect, const win::RECT& newWindow, win::SIZE oldSize)
{
    if (oldSize.cx != 0)
        rect->right = int16_t(newWindow.right - (oldSize.cx - rect->right));
    else
        rect->right = newWindow.right;
}

void ShiftRectTopRight(win::RECT* rect, int16_t widthChange, int16_t heightChange)
{
    rect->top = int16_t(rect->top + heightChange);
    rect->right = int16_t(rect->right + widthChange);
}

void RaiseRectRight(win::RECT* rect, int16_t value) { rect->right = std::max(rect->right, value); }

void RaiseRectTop(win::RECT* rect, int16_t value) { rect->top = std::max(rect->top, value); }
