// The draw objects a window draws with Window::Draw: a rectangle, a line, an ellipse and a
// bitmap, each with its place in canvas coordinates and the tools it is drawn with.
#pragma once

#include <cstdint>

#include "platform/classlib/bitmap.h"
#include "platform/classlib/draw_tools.h"
#include "platform/classlib/geometry.h"
#include "platform/gdi/gdi_types.h"

// A rectangle framed with the pen and filled with the brush.
class RectangleObject {
public:
    RectangleObject() = default;
    RectangleObject(Point origin, Dimension size, Pen pen = Pen(), Brush brush = Brush())
        : origin_(origin), size_(size), pen_(pen), brush_(brush)
    {}
    Point GetPosition() const { return origin_; }
    Dimension GetSize() const { return size_; }
    void ChangePosition(Point origin) { origin_ = origin; }
    void ChangeSize(Dimension size) { size_ = size; }
    const Pen& GetPen() const { return pen_; }
    const Brush& GetBrush() const { return brush_; }
    void ChangePen(Pen pen) { pen_ = pen; }
    void ChangeBrush(Brush brush) { brush_ = brush; }
    Rectangle Area() const { return Rectangle(origin_, size_); }

private:
    Point origin_;
    Dimension size_;
    Pen pen_;
    Brush brush_;
};

// A line from its start up to its end point, with the pen.
class LineObject {
public:
    LineObject() = default;
    LineObject(Point start, Point end, Pen pen = Pen()) : start_(start), end_(end), pen_(pen) {}
    Point GetStart() const { return start_; }
    Point GetEnd() const { return end_; }
    void ChangeStart(Point start) { start_ = start; }
    void ChangeEnd(Point end) { end_ = end; }
    const Pen& GetPen() const { return pen_; }
    void ChangePen(Pen pen) { pen_ = pen; }

private:
    Point start_;
    Point end_;
    Pen pen_;
};

// An ellipse inside the rectangle of its bottom-left position and its size.
class EllipseObject {
public:
    EllipseObject() = default;
    EllipseObject(Point origin, Dimension size, Pen pen = Pen(), Brush brush = Brush())
        : origin_(origin), size_(size), pen_(pen), brush_(brush)
    {}
    Point GetPosition() const { return origin_; }
    Dimension GetSize() const { return size_; }
    void ChangePosition(Point origin) { origin_ = origin; }
    void ChangeSize(Dimension size) { size_ = size; }
    const Pen& GetPen() const { return pen_; }
    const Brush& GetBrush() const { return brush_; }
    void ChangePen(Pen pen) { pen_ = pen; }
    void ChangeBrush(Brush brush) { brush_ = brush; }

private:
    Point origin_;
    Dimension size_;
    Pen pen_;
    Brush brush_;
};

// A bitmap placed with its bottom-left at the position, stretched to the size when one is
// given (an empty size draws it at its own), combined with the raster operation.
class BitmapObject {
public:
    BitmapObject() = default;
    BitmapObject(Bitmap bitmap, Point origin, Dimension size = Dimension(), win::DWORD rop = win::SRCCOPY)
        : bitmap_(bitmap), origin_(origin), size_(size), rop_(rop)
    {}
    const Bitmap& GetBitmap() const { return bitmap_; }
    Point GetPosition() const { return origin_; }
    Dimension GetSize() const { return size_.Width() > 0 && size_.Height() > 0 ? size_ : bitmap_.Size(); }
    win::DWORD RasterOperation() const { return rop_; }
    void ChangePosition(Point origin) { origin_ = origin; }
    void ChangeSize(Dimension size) { size_ = size; }
    void ChangeRasterOperation(win::DWORD rop) { rop_ = rop; }

private:
    Bitmap bitmap_;
    Point origin_;
    Dimension size_;
    win::DWORD rop_ = win::SRCCOPY;
};
