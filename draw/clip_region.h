// A rectangular clip region of a window, given by two corners in surface coordinates.
#pragma once

#include <cstdint>

#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

class Window;

class ClipRegion {
public:
    ClipRegion(Window* window, Point first, Point second, bool widen);
    // Each device coordinate is divided first (x by xDivisor, y by yDivisor); a divisor
    // above 1 widens the region as well.
    ClipRegion(Window* window, Point first, Point second, int16_t xDivisor, int16_t yDivisor, bool widen);
    ~ClipRegion();
    ClipRegion(const ClipRegion&) = delete;
    ClipRegion& operator=(const ClipRegion&) = delete;

    // Makes the region the clip region of the window's device context (a context from
    // GetDC: it lasts for a window whose class keeps its own context).
    void Select();
    // Removes any clip region from it.
    void Deselect();
    // The same on a context the caller draws with (a surface's own or a paint context).
    void Select(win::HDC dc);
    static void Deselect(win::HDC dc);
    win::HRGN Region() const { return region_; }

private:
    void Build(Point first, Point second, int16_t xDivisor, int16_t yDivisor, bool widen);
    win::POINT Flip(Point point) const;

    Window* window_;
    win::HRGN region_ = 0;
};
