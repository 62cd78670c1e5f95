// Drag feedback and selection marks drawn by inverting the pixels under them (the R2_NOT raster
// operation), so that drawing the same figure again leaves the window as it was. Coordinates
// are the pane's canvas coordinates (y up); the window's device context is taken for each
// figure (the paint context while the window paints).
#pragma once

#include <cstdint>

#include "platform/classlib/geometry.h"

class Window;

class InvertingDrawing {
public:
    explicit InvertingDrawing(Window& window) : window_(window) {}

    // Inverts the pixels of the line, its last point excluded.
    void Line(Point from, Point to) const;
    // The same with a pen of the width: over a thin line it shows as two lines with a gap.
    void WideLine(Point from, Point to, int16_t width) const;
    // Lines through the points and back to the first.
    void ClosedPolyline(const Point* points, int16_t count) const;
    // The outline of the box from its lower-left corner (the inside stays).
    void RectangleOutline(Point origin, Dimension size) const;
    // The ellipse in the box: outline only, or outline and inside.
    void Ellipse(Point origin, Dimension size, bool inside) const;

private:
    Window& window_;
};
