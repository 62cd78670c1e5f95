/*
 * Keeps the range of grid cells that a chart window shows and converts between those cells and
 * window pixels. The left and top edges act as the anchor: setting the window or cell size works
 * out the right and bottom edges from them, while scrolling shifts opposite edges together. The
 * mapping methods read this shared range with the cell and window sizes, so a pixel result holds
 * only until one of them changes. Lines are clipped in cell units first and turned into pixels
 * afterwards.
 */
#include "network/node_grid.h"

#include <algorithm>
#include <cmath>

#include "draw/geometry.h"

namespace {

int16_t Trunc(double value)
{
    // Pixels far outside a 16-bit window are pinned rather than wrapped.
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

}  // namespace

NodeGrid::NodeGrid(int16_t cellWidth, int16_t cellHeight, Dimension window)
    : cellWidth_(cellWidth), cellHeight_(cellHeight)
{
    // The left edge is still 0 and the top 500 here, so a 100 by 100 window with 10-pixel cells
    // starts on columns 0 to 9 and rows 491 to 500.
    SetWindowSize(window.Width(), window.Height());
}

bool NodeGrid::IsVisible(GridCell cell) const
{
    return cell.column >= left_ && cell.column < right_ && cell.row > bottom_ && cell.row <= top_;
}

bool NodeGrid::ScrollBy(int16_t columns, int16_t rows)
{
    bool moved = false;
    if (columns > 0) {
        // The step is cut at the limit: with the right edge at 1995, a request for 10 columns
        // moves both edges by 6. When the range already lies past the limit the step is not
        // positive and nothing moves.
        const int16_t d = int16_t(std::min<int32_t>(right_ + columns, node_grid::kScrollRightEnd) - right_);
        if (d > 0) {
            left_ = int16_t(left_ + d);
            right_ = int16_t(right_ + d);
            moved = true;
        }
    } else if (columns < 0) {
        const int32_t wanted = left_ + columns;
        const int16_t d = int16_t((wanted <= 0 ? 0 : wanted) - left_);
        if (d < 0) {
            left_ = int16_t(left_ + d);
            right_ = int16_t(right_ + d);
            moved = true;
        }
    }
    if (rows > 0) {
        const int16_t d = int16_t(std::min<int32_t>(top_ + rows, node_grid::kRows) - top_);
        if (d > 0) {
            top_ = int16_t(top_ + d);
            bottom_ = int16_t(bottom_ + d);
            moved = true;
        }
    } else if (rows < 0) {
        const int32_t wanted = bottom_ + rows;
        const int16_t d = int16_t((wanted <= 0 ? 0 : wanted) - bottom_);
        if (d < 0) {
            top_ = int16_t(top_ + d);
            bottom_ = int16_t(bottom_ + d);
            moved = true;
        }
    }
    return moved;
}

void NodeGrid::SetOrigin(int16_t left, int16_t top)
{
    // The extents must be taken before left_ and top_ are overwritten.
    const int16_t width = int16_t(right_ - left_);
    const int16_t height = int16_t(top_ - bottom_);
    left_ = left;
    top_ = top;
    right_ = int16_t(left + width);
    bottom_ = int16_t(top - height);
}

void NodeGrid::SetWindowSize(int16_t width, int16_t height)
{
    windowWidth_ = width;
    windowHeight_ = height;
    // A zero cell size (a font that measures nothing) counts as one pixel.
    const int16_t cw = std::max<int16_t>(cellWidth_, 1);
    const int16_t ch = std::max<int16_t>(cellHeight_, 1);
    // Only whole cells count: 105 pixels of 10-pixel columns add 10 to left_.
    right_ = int16_t(std::min<int32_t>(left_ + width / cw, node_grid::kColumns));
    const int32_t bottom = top_ - height / ch;
    bottom_ = int16_t(bottom < 0 ? 0 : bottom);
}

void NodeGrid::SetCellSize(int16_t width, int16_t height)
{
    cellWidth_ = int16_t((width / 2) * 2);
    cellHeight_ = int16_t((height / 2) * 2);
    const int16_t cw = std::max<int16_t>(cellWidth_, 1);
    const int16_t ch = std::max<int16_t>(cellHeight_, 1);
    // One more column and row than fit whole are counted, so 105 pixels of 10-pixel columns give
    // 11.
    right_ = int16_t(windowWidth_ / cw + left_ + 1);
    bottom_ = int16_t(top_ - windowHeight_ / ch - 1);
}

// Adding this gap hangs the rows from the window's upper edge, and what is left over falls at the
// bottom. It is negative when the lowest row is cut off: 105 pixels less 11 rows of 10 give -5.
double NodeGrid::TopGap() const { return double(windowHeight_) - double(top_ - bottom_) * cellHeight_; }

bool NodeGrid::CellToPixel(GridCell cell, Point& pixel) const
{
    if (!IsVisible(cell))
        return false;
    pixel = Point(Trunc((cell.column + 0.5 - left_) * cellWidth_),
                  Trunc((cell.row - 0.5 - bottom_) * cellHeight_ + TopGap()));
    return true;
}

GridCell NodeGrid::PixelToCell(Point pixel, Point& offset) const
{
    if (left_ <= 0 && pixel.X() < 0)
        return GridCell{};
    const int32_t cw = std::max<int16_t>(cellWidth_, 1);
    const int32_t ch = std::max<int16_t>(cellHeight_, 1);
    const int32_t u = pixel.X() - 1;
    // This is the pixel's height above the range's lower edge, that is, its y less TopGap().
    const int32_t v = pixel.Y() + (top_ - bottom_) * cellHeight_ - windowHeight_;
    offset = Point(int16_t(u % cw - cw / 2), int16_t(v % ch - ch / 2));
    return GridCell{int16_t(u / cw + left_), int16_t(v / ch + bottom_ + 1)};
}

bool NodeGrid::ClipAndMap(double x0, double y0, double x1, double y1, Point& fromPixel, Point* toPixel) const
{
    DoublePoint p{x0, y0};
    DoublePoint q{x1, y1};
    const RectD visible{double(top_), double(left_), double(bottom_), double(right_)};
    if (!ClipSegmentToRect(visible, &p, &q, false))
        return false;
    const double gap = TopGap();
    fromPixel = Point(Trunc((p.x - left_) * cellWidth_), Trunc((p.y - bottom_) * cellHeight_ + gap));
    if (toPixel)
        *toPixel = Point(Trunc((q.x - left_) * cellWidth_), Trunc((q.y - bottom_) * cellHeight_ + gap));
    return true;
}

bool NodeGrid::ClipCellLine(GridCell from, GridCell to, Point fromOffset, Point toOffset, Point& fromPixel,
                            Point& toPixel) const
{
    const double cw = std::max<int16_t>(cellWidth_, 1);
    const double ch = std::max<int16_t>(cellHeight_, 1);
    return ClipAndMap(from.column + 0.5 + fromOffset.X() / cw, from.row - 0.5 + fromOffset.Y() / ch,
                      to.column + 0.5 + toOffset.X() / cw, to.row - 0.5 + toOffset.Y() / ch, fromPixel, &toPixel);
}

bool NodeGrid::ClipCellLineToPixel(GridCell from, Point toPixel, Point& fromPixel) const
{
    const double cw = std::max<int16_t>(cellWidth_, 1);
    const double ch = std::max<int16_t>(cellHeight_, 1);
    const double x = left_ + (toPixel.X() - 1) / cw;
    const double y = (toPixel.Y() - TopGap()) / ch + bottom_;
    return ClipAndMap(from.column + 0.5, from.row - 0.5, x, y, fromPixel, nullptr);
}

bool NodeGrid::ClassifyPixel(Point pixel, int16_t& direction) const
{
    // Height is tested first, so a pixel beyond a corner reports up or down. Pixels exactly on an
    // edge count as inside.
    if (pixel.Y() > windowHeight_)
        direction = node_grid::kUp;
    else if (pixel.Y() < 0)
        direction = node_grid::kDown;
    else if (pixel.X() > windowWidth_)
        direction = node_grid::kRight;
    else if (pixel.X() < 0)
        direction = node_grid::kLeft;
    else
        return true;
    return false;
}

bool NodeGrid::LineMayBeVisible(GridCell a, GridCell b) const
{
    // Only lines with both ends beyond the same edge are ruled out; one that passes a corner
    // outside still gives true.
    if (a.row > top_ && b.row > top_)
        return false;
    if (a.row < bottom_ && b.row < bottom_)
        return false;
    if (a.column < left_ && b.column < left_)
        return false;
    return !(a.column > right_ && b.column > right_);
}
