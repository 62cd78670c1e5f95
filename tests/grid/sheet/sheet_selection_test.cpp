// The selection of a sheet grid: its copies, the setters as a table of cases, the cut after
// rows are deleted, and the marks (inverted cells and titles, the dotted frame) that erase
// themselves when drawn twice.
#include <gtest/gtest.h>

#include <vector>

#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;

// Builds a selection to hand to SetSelection. Nothing is checked here, so the cases can pass
// reversed or outlying ranges on purpose.
std::unique_ptr<SelectionCopy> CopyOf(int32_t row, int32_t column, const std::vector<CopiedRange>& ranges)
{
    auto copy = std::make_unique<SelectionCopy>();
    copy->currentRow = row;
    copy->currentColumn = column;
    copy->rangeCount = int16_t(ranges.size());
    if (!ranges.empty()) {
        // The copy owns this array. With no ranges it is not allocated, and rangeCount is 0.
        copy->ranges.reset(new CopiedRange[ranges.size()]);
        for (size_t i = 0; i < ranges.size(); ++i)
            copy->ranges[i] = ranges[i];
    }
    return copy;
}

// Writes a range as its whole-rows and whole-columns flags, then rows and columns: "10 5-7 x 0-19"
// is rows 5 to 7 taken whole in a sheet of 20 columns.
std::string Text(const CopiedRange& r)
{
    return std::to_string(r.wholeRows) + std::to_string(r.wholeColumns) + " " + std::to_string(r.rowFrom) + "-" +
           std::to_string(r.rowTo) + " x " + std::to_string(r.columnFrom) + "-" + std::to_string(r.columnTo);
}

std::vector<std::string> Ranges(const SheetGrid& grid)
{
    std::vector<std::string> texts;
    const std::unique_ptr<SelectionCopy> copy = grid.GetSelection();
    EXPECT_NE(copy, nullptr);
    // EXPECT_NE does not end the function, so the loop tests the pointer again; a null copy gives
    // an empty list along with the recorded failure.
    for (int16_t i = 0; copy && i < copy->rangeCount; ++i)
        texts.push_back(Text(copy->ranges[size_t(i)]));
    return texts;
}

// One row of the table: act runs on a freshly shown grid, and the other fields are what must hold
// afterwards. A current row and column of -1 mean no current cell.
struct SelectionCase {
    const char* name;
    std::function<void(SheetGrid&)> act;
    int32_t currentRow;
    int32_t currentColumn;
    std::vector<std::string> ranges;
};

TEST_F(SheetTest, SelectionSettersAsATableOfCases)
{
    std::vector<CopiedRange> sixty;
    // Sixty different single cells, all inside the 30 by 20 sheet: rows 0 to 29 of column 0, then
    // the same rows of column 1.
    for (int32_t i = 0; i < 60; ++i)
        sixty.push_back(CopiedRange{0, 0, i % 30, i % 30, i / 30, i / 30});
    const SelectionCase cases[] = {
        {"rows 5-7, then a Ctrl-added cell (2, 3): two ranges, row 2 first",
         [](SheetGrid& g) {
             g.SetCurrentCell(5, 0, false);
             // The first argument picks the kind of range: 1 whole rows, 0x100 whole columns, 0 a
             // plain block. For whole rows the columns passed do not matter, as the next case
             // shows.
             g.SelectRange(1, 5, 7, 0, 0, true);
             // The rows are given first and the cell second, yet the expected list starts with the
             // cell, so the order read back is not the order given.
             auto copy = CopyOf(2, 3, {CopiedRange{1, 0, 5, 7, 0, 19}, CopiedRange{0, 0, 2, 2, 3, 3}});
             g.SetSelection(copy.get(), false);
         },
         2,
         3,
         {"00 2-2 x 3-3", "10 5-7 x 0-19"}},
        {"whole rows 4-9 with columns 4..9 select every column of them",
         [](SheetGrid& g) { g.SelectRange(1, 4, 9, 4, 9, true); },
         0,
         0,
         {"00 0-0 x 0-0", "10 4-9 x 0-19"}},
        {"whole columns span every row",
         [](SheetGrid& g) { g.SelectRange(0x100, 3, 3, 2, 4, true); },
         0,
         0,
         {"01 0-29 x 2-4", "00 0-0 x 0-0"}},
        {"a block holding the current cell adds no range of its own",
         [](SheetGrid& g) { g.SelectRange(0, 0, 3, 0, 2, true); },
         0,
         0,
         {"00 0-3 x 0-2"}},
        {"an invalid block leaves the current cell alone",
         [](SheetGrid& g) { g.SelectRange(0, 5, 3, 0, 2, true); },
         0,
         0,
         {"00 0-0 x 0-0"}},
        {"60 ranges keep the first 50",
         [&](SheetGrid& g) {
             auto copy = CopyOf(0, 0, sixty);
             g.SetSelection(copy.get(), false);
         },
         0,
         0,
         {}},
        {"an invalid range is skipped",
         [](SheetGrid& g) {
             // Three of the four must go: rows 4 to 2 run backwards, row 40 lies past the last
             // row, 29, and column -1 is before the first. The range of cell (1, 1) stays.
             auto copy = CopyOf(1, 1,
                                {CopiedRange{0, 0, 4, 2, 0, 0}, CopiedRange{0, 0, 1, 1, 1, 1},
                                 CopiedRange{0, 0, 0, 40, 0, 0}, CopiedRange{0, 0, 3, 3, -1, 2}});
             g.SetSelection(copy.get(), false);
         },
         1,
         1,
         {"00 1-1 x 1-1"}},
        {"a current cell outside the sheet leaves none",
         [](SheetGrid& g) {
             // Row 31 does not exist, so column 1 is dropped with it, while the valid range is
             // still taken over.
             auto copy = CopyOf(31, 1, {CopiedRange{0, 0, 2, 3, 1, 1}});
             g.SetSelection(copy.get(), false);
         },
         -1,
         -1,
         {"00 2-3 x 1-1"}},
        {"moving the current cell moves its single-cell range",
         [](SheetGrid& g) { g.SetCurrentCell(4, 6, false); },
         4,
         6,
         {"00 4-4 x 6-6"}},
        {"-1 keeps that coordinate", [](SheetGrid& g) { g.SetCurrentCell(-1, 6, false); }, 0, 6, {"00 0-0 x 6-6"}},
        {"a cell beyond the counts is refused",
         [](SheetGrid& g) { EXPECT_FALSE(g.SetCurrentCell(30, 1, false)); },
         0,
         0,
         {"00 0-0 x 0-0"}},
        {"both -1: no current cell and no range", [](SheetGrid& g) { g.SetCurrentCell(-1, -1, false); }, -1, -1, {}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SampleSheet& grid = Show(30, 20, 500, 300);
        c.act(grid);
        EXPECT_EQ(grid.CurrentRow(), c.currentRow);
        EXPECT_EQ(grid.CurrentColumn(), c.currentColumn);
        // The case is recognised by the start of its name, so renaming it would send it to the
        // comparison with its empty range list, which would fail.
        if (std::string(c.name).starts_with("60")) {
            EXPECT_EQ(grid.Selection().rangeCount, kMaxSelectionRanges);
            // Entry 49 is row 49 % 30 = 19 in column 49 / 30 = 1, which shows that the first fifty
            // were kept in the order given.
            EXPECT_EQ(grid.Selection().ranges[49].anchorRow, 49 % 30);
            EXPECT_EQ(grid.Selection().ranges[49].anchorColumn, 1);
        } else {
            EXPECT_EQ(Ranges(grid), c.ranges);
        }
        // Destroys the grid so that the next case starts from a new selection; the reference grid
        // must not be used after this.
        sheet.reset();
    }
}

TEST_F(SheetTest, DeletingTheLastRowsMovesTheCurrentCellAndCutsTheRanges)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    // With 27 rows left, the first range is cut to rows 20 to 26 and the second, rows 28 to 29,
    // disappears. The current cell moves from row 28 to 26, inside the first range, and so adds no
    // range of its own.
    auto copy = CopyOf(28, 2, {CopiedRange{0, 0, 20, 29, 1, 3}, CopiedRange{0, 0, 28, 29, 5, 5}});
    ASSERT_TRUE(grid.SetSelection(copy.get(), false));
    grid.rows = 27;
    EXPECT_TRUE(grid.RefreshCells(-1, -1, -1, -1, true));
    EXPECT_EQ(grid.CurrentRow(), 26);
    EXPECT_EQ(grid.CurrentColumn(), 2);
    EXPECT_EQ(Ranges(grid), std::vector<std::string>{"00 20-26 x 1-3"});
    // Fewer columns too: the whole-rows range follows the new width.
    grid.SelectRange(1, 3, 4, 0, 0, true);
    grid.columns = 5;
    grid.RefreshCells(-1, -1, -1, -1, true);
    EXPECT_EQ(Ranges(grid), (std::vector<std::string>{"10 3-4 x 0-4", "00 26-26 x 2-2"}));
}

// A current cell set before the grid is placed is held back and then reported first, as (3, 4) and
// not as the initial cell. Later changes are reported at once, one report each.
TEST_F(SheetTest, ACurrentCellIsReportedOnceTheGridHasBeenPainted)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20);
    EXPECT_TRUE(sheet->reported.empty());
    sheet->SetCurrentCell(3, 4, false);
    EXPECT_TRUE(sheet->reported.empty());
    Place(*sheet, 0, 500, 300);
    ASSERT_FALSE(sheet->reported.empty());
    EXPECT_EQ(sheet->reported.front(), std::make_pair(3, 4));
    // Clearing here lets the last check demand exactly one report for the move to column 5.
    sheet->reported.clear();
    sheet->SetCurrentCell(3, 5, false);
    EXPECT_EQ(sheet->reported, (std::vector<std::pair<int32_t, int32_t>>{{3, 5}}));
}

TEST_F(SheetTest, MarksDrawnAndUndrawnLeaveThePixelsAsTheyWere)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    // The hiding and showing below mean something only if the marks are on the screen to begin
    // with.
    ASSERT_TRUE(grid.MarksShown());
    grid.SetCurrentCell(3, 2, false);
    grid.SelectRange(0, 2, 5, 1, 3, true);
    grid.SelectRange(0x100, 0, 0, 6, 6, true);
    win::user::PumpUntilIdle();
    KeepPicture("sheet_marks.png");
    const std::vector<uint32_t> marked = Pixels(grid);
    // Column 6 is selected whole: its title and a cell of it are inverted.
    EXPECT_NE(At(grid, 270, 8), kTitleGrey);
    EXPECT_NE(At(grid, 270, 100), kWhite);

    grid.HideFocusMarks();
    const std::vector<uint32_t> hidden = Pixels(grid);
    // Guards the comparisons that follow: if hiding changed next to nothing, they would pass
    // without proving anything.
    EXPECT_GT(Differences(marked, hidden), 100);
    EXPECT_EQ(At(grid, 270, 8), kTitleGrey);
    EXPECT_EQ(At(grid, 270, 100), kWhite);
    // A fresh paint without marks is what hiding them left.
    Repaint(grid);
    EXPECT_EQ(Differences(hidden, Pixels(grid)), 0);

    grid.ShowFocusMarks();
    // Marks drawn again must give the earlier picture to the pixel, so hiding and showing can
    // alternate without leaving traces.
    EXPECT_EQ(Differences(marked, Pixels(grid)), 0);

    // The frame alone, in each of its kinds.
    for (int16_t kind : {0, 1, 2, 3}) {
        // The first drawing must change something and the second must undo it; each kind therefore
        // starts from the same marked picture.
        grid.DrawCellFrame(3, 2, kind);
        EXPECT_GT(Differences(marked, Pixels(grid)), 0) << kind;
        grid.DrawCellFrame(3, 2, kind);
        EXPECT_EQ(Differences(marked, Pixels(grid)), 0) << kind;
    }
}

TEST_F(SheetTest, ExtendingARangeAndClearingItLeaveOnlyTheCurrentCellsFrame)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    grid.SetCurrentCell(2, 2, false);
    // Pending painting is finished first, because this picture is the reference for the last
    // check.
    win::user::PumpUntilIdle();
    const std::vector<uint32_t> start = Pixels(grid);
    grid.ExtendRange(2, 2, 4, 3, -1, true);
    EXPECT_EQ(grid.Selection().ranges[0].endRow, 4);
    // Cells of the block other than the current one show inverted.
    EXPECT_NE(At(grid, 140, 80), kWhite);
    EXPECT_EQ(Differences(start, Pixels(grid)) > 0, true);
    // The same two corners in reverse, with false at the end, take the block back to the current
    // cell, and no inverted pixel may remain.
    grid.ExtendRange(4, 3, 2, 2, -1, false);
    EXPECT_EQ(Differences(start, Pixels(grid)), 0);
}

}  // namespace
