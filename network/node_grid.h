// The grid of 2000 columns by 500 rows on which the node charts place their task nodes, and the
// mapping between its cells and the pixels of a chart window. x grows to the right and y
// upward from the window's lower-left corner; rows count the same way, row 500 at the top.
// A cell covers the columns [col, col + 1) and the rows (row - 1, row], so its centre lies at
// (col + 0.5, row - 0.5). The visible range is left <= col < right and bottom < row <= top.
#pragma once

#include <cstdint>

#include "platform/classlib/geometry.h"

struct GridCell {
    int16_t column = -1;
    int16_t row = -1;
    constexpr bool operator==(const GridCell&) const = default;
};

namespace node_grid {
inline constexpr int16_t kColumns = 2000;
inline constexpr int16_t kRows = 500;
// Scrolling right may leave the end one past the last column the window size allows.
inline constexpr int16_t kScrollRightEnd = 2001;
// Where nodes may be placed: columns 0 to 1999, rows 1 to 500.
inline constexpr bool IsPlaceable(GridCell cell)
{
    return cell.column >= 0 && cell.column < kColumns && cell.row >= 1 && cell.row <= kRows;
}
// The directions of ClassifyPixel, which are the node charts' scroll directions.
inline constexpr int16_t kUp = 0;
inline constexpr int16_t kDown = 1;
inline constexpr int16_t kLeft = 2;
inline constexpr int16_t kRight = 3;
}  // namespace node_grid

class NodeGrid {
public:
    // Cell sizes are kept as given (not made even); the range follows from the window size.
    NodeGrid(int16_t cellWidth, int16_t cellHeight, Dimension window);

    int16_t Left() const { return left_; }
    int16_t Top() const { return top_; }
    int16_t Right() const { return right_; }
    int16_t Bottom() const { return bottom_; }
    int16_t CellWidth() const { return cellWidth_; }
    int16_t CellHeight() const { return cellHeight_; }
    int16_t WindowWidth() const { return windowWidth_; }
    int16_t WindowHeight() const { return windowHeight_; }
    bool IsVisible(GridCell cell) const;

    // Positive columns move the range right, positive rows up; true when it moved.
    bool ScrollBy(int16_t columns, int16_t rows);
    // Keeps the range's width and height; no limits.
    void SetOrigin(int16_t left, int16_t top);
    void SetWindowSize(int16_t width, int16_t height);
    // Both sizes are made even.
    void SetCellSize(int16_t width, int16_t height);

    // True when the cell is visible; the point becomes the pixel of its centre.
    bool CellToPixel(GridCell cell, Point& pixel) const;
    // The cell under the pixel ({-1, -1} left of column 0) and the pixel's offset from the
    // cell's centre (left alone for no cell).
    GridCell PixelToCell(Point pixel, Point& offset) const;
    // The visible part of the line between two cells, each end offset by pixels from its
    // cell's centre; false when nothing of it is visible.
    bool ClipCellLine(GridCell from, GridCell to, Point fromOffset, Point toOffset, Point& fromPixel,
                      Point& toPixel) const;
    // The same from a cell's centre to a pixel; only the cell's end is written back.
    bool ClipCellLineToPixel(GridCell from, Point toPixel, Point& fromPixel) const;
    // True when the pixel lies in the window; otherwise direction says where it lies.
    bool ClassifyPixel(Point pixel, int16_t& direction) const;
    // False when a line between the two cells certainly misses the visible range.
    bool LineMayBeVisible(GridCell a, GridCell b) const;

private:
    double TopGap() const;
    bool ClipAndMap(double x0, double y0, double x1, double y1, Point& fromPixel, Point* toPixel) const;

    int16_t left_ = 0;
    int16_t top_ = node_grid::kRows;
    int16_t right_ = 0;
    int16_t bottom_ = 0;
    int16_t cellWidth_ = 10;
    int16_t cellHeight_ = 10;
    int16_t windowWidth_ = 0;
    int16_t windowHeight_ = 0;
};
