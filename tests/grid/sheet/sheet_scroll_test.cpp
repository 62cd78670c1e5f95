// Scrolling a sheet grid: the 16-bit scroll-bar mapping with its divisor, scroll-bar events,
// line steps that move the pixels and paint only the uncovered strip, pages over fixed rows,
// and bringing a cell into view.
#include <gtest/gtest.h>

#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;

// Sends one scroll-bar event and pumps the message queue until idle, so the checks after it see
// the finished scroll.
void Scroll(Window& grid, bool vertical, int16_t type, int16_t position = 0)
{
    // The position passes through uint16_t, so a negative value would not spread its sign into the
    // upper half of the LPARAM.
    grid.SendEvent(vertical ? win::WM_VSCROLL : win::WM_HSCROLL, win::WPARAM(type), win::LPARAM(uint16_t(position)));
    win::user::PumpUntilIdle();
}

// The codes are shared by both directions: with vertical false, kLineDown steps one column right
// and kLineUp one column left.
constexpr int16_t kLineDown = 1;
constexpr int16_t kLineUp = 0;
constexpr int16_t kPageDown = 3;
constexpr int16_t kThumbPosition = 4;
constexpr int16_t kToTheEnd = 7;

// Each cell gets a text of its own, such as "3:7", so pixels moved to the wrong row or column show
// up in a picture comparison.
std::string Numbered(int32_t row, int32_t column) { return std::to_string(row) + ":" + std::to_string(column); }

// 40001 rows exceed the 32767 an int16_t can hold, so two rows share a position and positions
// count from 1: row 40000 gives 40000 / 2 + 1 = 20001, and position 20000 leads back to (20000 -
// 1) * 2 = 39998.
TEST_F(SheetTest, FortyThousandAndOneRowsMapOntoHalfAsManyScrollPositions)
{
    SampleSheet& grid = Show(40001, 20, 500, 300, {}, false, true);
    int16_t low = 0, high = 0;
    win::GetScrollRange(grid.Handle(), win::SB_VERT, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 20001);
    EXPECT_EQ(grid.ScrollPositionOfRow(40000), 20001);
    EXPECT_EQ(grid.ScrollPositionOfRow(39998), 20000);
    EXPECT_EQ(grid.RowOfScrollPosition(20000), 39998);
    Scroll(grid, true, kThumbPosition, 20001);
    EXPECT_EQ(grid.TopRow(), 40000);
    // One event must report one change of the top row, with no steps in between.
    EXPECT_EQ(grid.topRows, std::vector<int32_t>{40000});
    EXPECT_EQ(win::GetScrollPos(grid.Handle(), win::SB_VERT), 20001);
    Scroll(grid, true, kThumbPosition, 1);
    EXPECT_EQ(grid.TopRow(), 0);
    // The same position again changes nothing.
    grid.topRows.clear();
    Scroll(grid, true, kThumbPosition, 1);
    EXPECT_TRUE(grid.topRows.empty());
}

// Halving alone would give row 65534 the position 65534 / 2 + 1 = 32768, one more than int16_t
// holds. The last row is expected at 32767, and that position must lead to the last row itself,
// not to (32767 - 1) * 2 = 65532.
TEST_F(SheetTest, ScrollPositionsFarBeyondSixteenBitsStayWithinThem)
{
    SampleSheet& grid = Show(65535, 3, 300, 200, {}, false, true);
    EXPECT_EQ(grid.ScrollPositionOfRow(65534), 32767);
    // A row number cut to 16 bits would turn negative here: 60000 becomes -5536.
    EXPECT_GT(grid.ScrollPositionOfRow(60000), 0);
    Scroll(grid, true, kThumbPosition, 32767);
    EXPECT_EQ(grid.TopRow(), 65534);
}

TEST_F(SheetTest, OneLineDownWhenTheLastRowIsOnTopDoesNothing)
{
    SampleSheet& grid = Show(30, 20, 500, 300, {}, false, true);
    Scroll(grid, true, kToTheEnd);
    // The end of the range puts the last row itself on top, rather than stopping once a full page
    // is shown.
    EXPECT_EQ(grid.TopRow(), 29);
    grid.topRows.clear();
    const std::vector<uint32_t> before = Pixels(grid);
    Scroll(grid, true, kLineDown);
    EXPECT_EQ(grid.TopRow(), 29);
    EXPECT_TRUE(grid.topRows.empty());
    EXPECT_EQ(Differences(before, Pixels(grid)), 0);
}

TEST_F(SheetTest, ALineStepMovesThePixelsAndPaintsOnlyTheUncoveredStrip)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20, EditBarParts{}, true, true);
    sheet->text = Numbered;
    Place(*sheet, 0, 500, 300);
    SampleSheet& grid = *sheet;
    const std::vector<uint32_t> start = Pixels(grid);
    // Areas painted while the grid was placed must not count towards the line step.
    grid.exposed.clear();
    Scroll(grid, true, kLineDown);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.topRows, std::vector<int32_t>{1});
    // Without this check the loop below would pass when nothing was painted at all.
    ASSERT_FALSE(grid.exposed.empty());
    // A row is 17 pixels high, so a taller area would mean that more than the uncovered strip was
    // painted.
    for (const Rectangle& area : grid.exposed)
        EXPECT_LE(area.Height(), 17);
    const std::vector<uint32_t> stepped = Pixels(grid);
    // A full paint is the reference: moved pixels and fresh strip together must equal it exactly.
    Repaint(grid);
    EXPECT_EQ(Differences(stepped, Pixels(grid)), 0) << "the strip fits the moved pixels";
    Scroll(grid, true, kLineUp);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(Differences(start, Pixels(grid)), 0);

    grid.exposed.clear();
    Scroll(grid, false, kLineDown);
    EXPECT_EQ(grid.LeftColumn(), 1);
    EXPECT_EQ(grid.leftColumns, std::vector<int32_t>{1});
    const std::vector<uint32_t> right = Pixels(grid);
    Repaint(grid);
    EXPECT_EQ(Differences(right, Pixels(grid)), 0);
    Scroll(grid, false, kLineUp);
    EXPECT_EQ(Differences(start, Pixels(grid)), 0);
}

TEST_F(SheetTest, PageDownKeepsTwoFixedRowsAndAdvancesByTheRowsBelowThem)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 5, EditBarParts{}, false, true);
    sheet->fixedRows = {0, 1};
    // Room for the title and ten rows of 17 pixels each; the fixed rows 0 and 1 take two of the
    // ten.
    Place(*sheet, 0, 300, 17 + 10 * 17);
    SampleSheet& grid = *sheet;
    // Starts at the first row below the fixed ones, so the page of 8 leads from 2 to 10.
    grid.ScrollToTopLeft(2, -1, true);
    ASSERT_EQ(grid.TopRow(), 2);
    Scroll(grid, true, kPageDown);
    // 8 rows fit below the title and the two fixed rows.
    EXPECT_EQ(grid.TopRow(), 10);
    int32_t y = 0;
    EXPECT_TRUE(grid.RowTop(0, y));
    EXPECT_EQ(y, 17);
    EXPECT_TRUE(grid.RowTop(1, y));
    EXPECT_EQ(y, 34);
    // Row 10 follows the title and two fixed rows directly: 3 * 17 = 51. Row 9 is scrolled out and
    // has no top.
    EXPECT_TRUE(grid.RowTop(10, y));
    EXPECT_EQ(y, 51);
    EXPECT_FALSE(grid.RowTop(9, y));
    // Code 2 is a page up: 10 - 8 returns to row 2, right below the fixed rows.
    Scroll(grid, true, 2);
    EXPECT_EQ(grid.TopRow(), 2);
}

TEST_F(SheetTest, MakingCellsVisibleScrollsTheLeastNeeded)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20, EditBarParts{}, true, true);
    Place(*sheet, 0, 500, 300);
    SampleSheet& grid = *sheet;
    // Column 11 ends at 490, past the canvas beside the vertical bar: one column out on the
    // left brings it in, by a line step.
    ASSERT_LT(grid.CanvasWidth(), 490);
    // With one 40-pixel column scrolled out, column 11 ends at 450. The two bounds together make
    // exactly one step necessary and sufficient.
    ASSERT_GE(grid.CanvasWidth(), 450);
    grid.exposed.clear();
    EXPECT_TRUE(grid.MakeCellVisible(0, 11, false));
    EXPECT_EQ(grid.LeftColumn(), 1);
    ASSERT_FALSE(grid.exposed.empty());
    for (const Rectangle& area : grid.exposed)
        EXPECT_LE(area.Width(), 40);
    // Column 4 is in view already, so the call returns false.
    EXPECT_FALSE(grid.MakeCellVisible(0, 4, false));
    // A cell wider than the canvas becomes the first scrolled column.
    grid.widths = {{5, 900}};
    EXPECT_TRUE(grid.MakeCellVisible(0, 5, false));
    EXPECT_EQ(grid.LeftColumn(), 5);
    // A column before the left one becomes the left one.
    EXPECT_TRUE(grid.MakeCellVisible(0, 2, false));
    EXPECT_EQ(grid.LeftColumn(), 2);
    // Rows: row 20 ends below the canvas.
    EXPECT_TRUE(grid.MakeCellVisible(20, 2, false));
    int32_t y = 0;
    ASSERT_TRUE(grid.RowTop(20, y));
    // Row 20 fits whole, but a further row of 17 pixels would not: the grid scrolled no further
    // than it had to.
    EXPECT_LE(y + 17, grid.CanvasHeight());
    EXPECT_GT(y + 34, grid.CanvasHeight());
    EXPECT_FALSE(grid.MakeCellVisible(-1, -1, false));
}

TEST_F(SheetTest, DeletingColumnsBeyondTheLeftOneMovesItToTheLastAndShrinksTheRange)
{
    SampleSheet& grid = Show(30, 20, 500, 300, {}, true, false);
    grid.ScrollToTopLeft(-1, 15, true);
    ASSERT_EQ(grid.LeftColumn(), 15);
    // The count changes first; the refresh then has to bring the left column and the scroll range
    // into line with it.
    grid.columns = 10;
    grid.RefreshCells(-1, -1, -1, -1, true);
    EXPECT_EQ(grid.LeftColumn(), 9);
    int16_t low = 0, high = 0;
    win::GetScrollRange(grid.Handle(), win::SB_HORZ, &low, &high);
    // Positions count from 1, so the last column, 9, has position 10.
    EXPECT_EQ(high, 10);
}

TEST_F(SheetTest, HiddenRowsAreSkippedBySteppingAndScrolling)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20, EditBarParts{}, false, true);
    // A height of 0 hides a row. Rows 1 and 2 then share the scroll position of row 3, the next
    // visible one.
    sheet->heights = {{1, 0}, {2, 0}};
    Place(*sheet, 0, 500, 300);
    SampleSheet& grid = *sheet;
    EXPECT_EQ(grid.ScrollPositionOfRow(1), grid.ScrollPositionOfRow(3));
    Scroll(grid, true, kLineDown);
    EXPECT_EQ(grid.TopRow(), 3);
    Scroll(grid, true, kLineUp);
    EXPECT_EQ(grid.TopRow(), 0);
    int32_t y = 0;
    ASSERT_TRUE(grid.RowTop(3, y));
    // Title and row 0 take 17 pixels each; the hidden rows add nothing.
    EXPECT_EQ(y, 34);
}

}  // namespace
