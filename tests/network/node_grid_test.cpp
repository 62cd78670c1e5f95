// The node grid: the visible range a window and a cell size give, scrolling at the edges, and
// the mapping between cells and pixels.
#include <gtest/gtest.h>

#include "network/node_grid.h"

namespace {

// The grid as a node chart builds it: cells of 10 x 10 and a window of 600 x 380.
NodeGrid ChartGrid() { return NodeGrid(10, 10, Dimension(600, 380)); }

// Both far bounds are exclusive and rows count downward: 600 / 10 gives 60 columns, so Right is 0
// + 60, and 380 / 10 gives 38 rows, so Bottom is 500 - 38 = 462.
TEST(NodeGrid, ANewChartGridShowsColumns0To59AndRows500DownTo463)
{
    const NodeGrid grid = ChartGrid();
    EXPECT_EQ(grid.Left(), 0);
    EXPECT_EQ(grid.Right(), 60);
    EXPECT_EQ(grid.Top(), 500);
    EXPECT_EQ(grid.Bottom(), 462);
    EXPECT_TRUE(grid.IsVisible({59, 463}));
    EXPECT_FALSE(grid.IsVisible({60, 463}));
    // The bottom row itself counts as hidden: rows lie above bottom.
    EXPECT_FALSE(grid.IsVisible({0, 462}));
    Point pixel(7, 7);
    EXPECT_FALSE(grid.CellToPixel({0, 462}, pixel));
    EXPECT_EQ(pixel, Point(7, 7)) << "an invisible cell leaves the point alone";
}

// A starting origin, the scroll asked for, and the range expected after it. Positive columns go
// right, positive rows go up to higher row numbers.
struct ScrollCase {
    const char* what;
    int16_t startLeft;
    int16_t startTop;
    int16_t columns;
    int16_t rows;
    bool moved;
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
};

TEST(NodeGrid, ScrollByStopsAtEachEdgeAndKeepsTheRangesSize)
{
    // A scroll past an edge is shortened, not refused, and moved is false only when nothing
    // changes. Down 10 from 40 would put the bottom at -8, so the top stops at 38; right 100 from
    // 1930 would end at 2090, so the range stops at 1941 to 2001.
    const ScrollCase cases[] = {
        {"up at the top", 0, 500, 0, 5, false, 0, 60, 500, 462},
        {"left at 1 moves one column only", 1, 500, -3, 0, true, 0, 60, 500, 462},
        {"left at 0", 0, 500, -1, 0, false, 0, 60, 500, 462},
        {"down by 10", 0, 500, 0, -10, true, 0, 60, 490, 452},
        {"down to the floor", 0, 40, 0, -10, true, 0, 60, 38, 0},
        {"right to one past the last column", 1930, 500, 100, 0, true, 1941, 2001, 500, 462},
        {"up a little below the top", 0, 497, 0, 5, true, 0, 60, 500, 462},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        NodeGrid grid = ChartGrid();
        grid.SetOrigin(c.startLeft, c.startTop);
        EXPECT_EQ(grid.ScrollBy(c.columns, c.rows), c.moved);
        EXPECT_EQ(grid.Left(), c.left);
        EXPECT_EQ(grid.Right(), c.right);
        EXPECT_EQ(grid.Top(), c.top);
        EXPECT_EQ(grid.Bottom(), c.bottom);
    }
}

TEST(NodeGrid, SetCellSizeMakesBothSizesEvenAndCountsThePartlyVisibleCells)
{
    NodeGrid grid = ChartGrid();
    // Odd sizes go down to the next even number, 37 to 36 and 25 to 24. 600 / 36 is 16 and a part,
    // giving Right 17; 380 / 24 is 15 and a part, giving Bottom 484.
    grid.SetCellSize(37, 25);
    EXPECT_EQ(grid.CellWidth(), 36);
    EXPECT_EQ(grid.CellHeight(), 24);
    EXPECT_EQ(grid.Right(), 600 / 36 + 1);
    EXPECT_EQ(grid.Bottom(), 500 - 380 / 24 - 1);
    // The constructor keeps its sizes as given.
    EXPECT_EQ(NodeGrid(11, 13, Dimension(100, 100)).CellWidth(), 11);
}

TEST(NodeGrid, PixelToCellTruncatesTowardZero)
{
    NodeGrid grid = ChartGrid();
    Point offset(99, 99);
    EXPECT_EQ(grid.PixelToCell(Point(-1, 100), offset), (GridCell{-1, -1}));
    EXPECT_EQ(offset, Point(99, 99)) << "no cell, no offset";
    grid.SetOrigin(5, 500);
    EXPECT_EQ(grid.PixelToCell(Point(-20, 100), offset).column, 3);
    // -5 / 10 truncates to 0 and the column stays 5, where rounding down would give 4; -20 / 10 is
    // exactly -2 and gives 3.
    EXPECT_EQ(grid.PixelToCell(Point(-5, 100), offset).column, 5);
}

TEST(NodeGrid, APixelACellGivesLeadsBackToTheCellCountedFromOne)
{
    NodeGrid grid = ChartGrid();
    grid.SetCellSize(36, 24);
    grid.SetOrigin(3, 480);
    for (const GridCell cell : {GridCell{3, 480}, GridCell{7, 475}, GridCell{18, 466}}) {
        Point pixel;
        ASSERT_TRUE(grid.CellToPixel(cell, pixel));
        Point offset;
        EXPECT_EQ(grid.PixelToCell(pixel, offset), cell);
        // The offset is the same (-1, 0) for each of these cells, near the origin or not.
        EXPECT_EQ(offset, Point(-1, 0));
    }
    Point topLeft;
    ASSERT_TRUE(ChartGrid().CellToPixel({0, 500}, topLeft));
    // A cell's pixel is its centre, with y counted up from the window's bottom: x is 5, y is 380 -
    // 5 = 375.
    EXPECT_EQ(topLeft, Point(5, 375));
}

TEST(NodeGrid, ClassifyPixelNamesTheScrollDirection)
{
    const NodeGrid grid = ChartGrid();
    int16_t direction = -1;
    EXPECT_TRUE(grid.ClassifyPixel(Point(10, 10), direction));
    EXPECT_FALSE(grid.ClassifyPixel(Point(10, 381), direction));
    EXPECT_EQ(direction, node_grid::kUp);
    // This point is off to the right and below at once; the vertical direction is the one
    // reported.
    EXPECT_FALSE(grid.ClassifyPixel(Point(700, -1), direction));
    EXPECT_EQ(direction, node_grid::kDown);
    EXPECT_FALSE(grid.ClassifyPixel(Point(601, 10), direction));
    EXPECT_EQ(direction, node_grid::kRight);
    EXPECT_FALSE(grid.ClassifyPixel(Point(-1, 10), direction));
    EXPECT_EQ(direction, node_grid::kLeft);
}

TEST(NodeGrid, LinesAreClippedToTheVisibleRange)
{
    const NodeGrid grid = ChartGrid();
    Point from;
    Point to;
    // From a visible cell to one far right: the right end stops at the window's edge.
    ASSERT_TRUE(grid.ClipCellLine({10, 490}, {200, 490}, Point(), Point(), from, to));
    EXPECT_EQ(from, Point(105, 275));
    // Column 200 would lie at x 2005; the cut moves only x, since the line is level.
    EXPECT_EQ(to, Point(600, 275));
    // Wholly off the visible range.
    EXPECT_FALSE(grid.ClipCellLine({100, 490}, {200, 480}, Point(), Point(), from, to));
    EXPECT_FALSE(grid.LineMayBeVisible({100, 490}, {200, 480}));
    EXPECT_TRUE(grid.LineMayBeVisible({10, 490}, {200, 480}));
    Point start;
    ASSERT_TRUE(grid.ClipCellLineToPixel({10, 490}, Point(301, 175), start));
    // The second end is already a pixel; only the cell's end is returned, here uncut because the
    // cell is visible.
    EXPECT_EQ(start, Point(105, 275));
}

}  // namespace
