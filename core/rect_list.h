// RectList: the hot-spot rectangles of a view, and whether a point hits one of them.
#pragma once

#include <forward_list>

#include "platform/classlib/geometry.h"

class RectList {
public:
    // A copy of the rectangle at the front of the list; false when memory runs out.
    bool Add(const Rectangle& rectangle);
    void Clear() { rectangles_.clear(); }
    // The first rectangle that holds the point ends the search.
    bool Contains(Point point) const;
    bool IsEmpty() const { return rectangles_.empty(); }

private:
    std::forward_list<Rectangle> rectangles_;
};
