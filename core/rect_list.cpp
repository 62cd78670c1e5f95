/*
 * Keeps hit-test rectangles in a singly linked list, newest first; an addition that runs out of
 * memory leaves the list as it was.
 */
#include "core/rect_list.h"

#include <new>

bool RectList::Add(const Rectangle& rectangle)
{
    try {
        rectangles_.push_front(rectangle);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool RectList::Contains(Point point) const
{
    for (const Rectangle& rectangle : rectangles_)
        if (rectangle.PtInRect(point))
            return true;
    return false;
}
