// SheetGrid selection: the current cell, the selected blocks, their copies, and the marks that
// show them (inverted cells and titles, the dotted frame of the current cell).
#include <algorithm>
#include <functional>
#include <new>

#include "grid/grid_axis.h"
#include "grid/sheet_grid.h"

namespace {

// The anchor and end of a range may lie in either order, as the end can move above or to the left
// of the anchor. The copy has from <= to on both axes: anchor row 7 and end row 3 give rowFrom 3
// and rowTo 7.
CopiedRange Ordered(const SelectionRange& range)
{
    CopiedRange copy;
    copy.wholeRows = range.wholeRows;
    copy.wholeColumns = range.wholeColumns;
    copy.rowFrom = std::min(range.anchorRow, range.endRow);
    copy.rowTo = std::max(range.anchorRow, range.endRow);
    copy.columnFrom = std::min(range.anchorColumn, range.endColumn);
    copy.columnTo = std::max(range.anchorColumn, range.endColumn);
    return copy;
}

// The initializers follow the field order of SelectionRange: both whole flags, then anchor row and
// column, then end row and column.
SelectionRange SingleCell(int32_t row, int32_t column) { return SelectionRange{0, 0, row, column, row, column}; }

// 0 <= from <= to < count for rows and columns alike.
bool IsValidBlock(int32_t rowFrom, int32_t rowTo, int32_t columnFrom, int32_t columnTo, int32_t rows, int32_t columns)
{
    return 0 <= rowFrom && rowFrom <= rowTo && rowTo < rows && 0 <= columnFrom && columnFrom <= columnTo &&
           columnTo < columns;
}

// Compares both corners but not the whole flags, so a whole-row range of one row in a one-column
// grid matches as well.
bool IsSingleCell(const SelectionRange& range, int32_t row, int32_t column)
{
    return range.anchorRow == row && range.endRow == row && range.anchorColumn == column && range.endColumn == column;
}

}  // namespace

bool SheetGrid::InRange(const SelectionRange& range, int32_t row, int32_t column) const
{
    const CopiedRange r = Ordered(range);
    return row >= r.rowFrom && row <= r.rowTo && column >= r.columnFrom && column <= r.columnTo;
}

// A negative rangesToConsult looks at all ranges, any other value at that many from the start.
// Passing a range's own index therefore asks whether an earlier range already covers the cell.
// Mode 2 leaves out the current cell, which is marked by its frame and not by inversion.
bool SheetGrid::IsCellSelected(int32_t row, int32_t column, int16_t rangesToConsult, int16_t mode) const
{
    if (mode == 2 && row == block_.currentRow && column == block_.currentColumn)
        return false;
    const int16_t count = rangesToConsult < 0 ? block_.rangeCount : std::min(rangesToConsult, block_.rangeCount);
    for (int16_t i = 0; i < count; ++i)
        if (InRange(block_.ranges[size_t(i)], row, column))
            return true;
    return false;
}

// The negative argument picks the axis: (row, -1) asks about a row title, (-1, column) about a
// column title. A range must carry the whole flag to light a title, so a plain block that happens
// to span every column does not.
bool SheetGrid::IsTitleSelected(int32_t row, int32_t column, int16_t rangesToConsult) const
{
    const int16_t count = rangesToConsult < 0 ? block_.rangeCount : std::min(rangesToConsult, block_.rangeCount);
    for (int16_t i = 0; i < count; ++i) {
        const CopiedRange r = Ordered(block_.ranges[size_t(i)]);
        if (column < 0 && r.wholeRows && row >= r.rowFrom && row <= r.rowTo)
            return true;
        if (row < 0 && r.wholeColumns && column >= r.columnFrom && column <= r.columnTo)
            return true;
    }
    return false;
}

// Returns null if either allocation fails; the unique_ptr then frees the half-built copy. With no
// ranges selected the copy is still returned, with rangeCount 0, so callers must tell that case
// from null.
std::unique_ptr<SelectionCopy> SheetGrid::GetSelection() const
{
    std::unique_ptr<SelectionCopy> copy(new (std::nothrow) SelectionCopy);
    if (!copy)
        return nullptr;
    copy->currentRow = block_.currentRow;
    copy->currentColumn = block_.currentColumn;
    copy->rangeCount = block_.rangeCount;
    if (block_.rangeCount > 0) {
        copy->ranges.reset(new (std::nothrow) CopiedRange[size_t(block_.rangeCount)]);
        if (!copy->ranges)
            return nullptr;
        for (int16_t i = 0; i < block_.rangeCount; ++i)
            copy->ranges[size_t(i)] = Ordered(block_.ranges[size_t(i)]);
        // Sorts the copy alone, by top row; ranges with equal top rows keep their order. The order
        // in block_ must stay, because its last range is the one that PlaceCurrentCell resets and
        // ExtendRange falls back on.
        std::stable_sort(copy->ranges.get(), copy->ranges.get() + block_.rangeCount,
                         [](const CopiedRange& a, const CopiedRange& b) { return a.rowFrom < b.rowFrom; });
    }
    return copy;
}

// Keeps a valid current cell inside the selection after the ranges were rebuilt or clipped. A cell
// that some range already covers gets no range of its own.
void SheetGrid::AddRangeForCurrentCell()
{
    const int32_t row = block_.currentRow;
    const int32_t column = block_.currentColumn;
    if (row < 0 || column < 0 || IsCellSelected(row, column, -1, 0))
        return;
    // When the table is full the count stays and the last range is overwritten, so the index never
    // reaches kMaxSelectionRanges.
    if (block_.rangeCount < kMaxSelectionRanges)
        ++block_.rangeCount;
    block_.ranges[size_t(block_.rangeCount - 1)] = SingleCell(row, column);
}

// Stores the current cell without checking it against the counts; callers do that first.
// resetLastRange turns the last range into this single cell, while redraw touches just this cell
// and its frame.
void SheetGrid::PlaceCurrentCell(int32_t row, int32_t column, bool resetLastRange, bool redraw)
{
    block_.currentRow = row;
    block_.currentColumn = column;
    // Runs after the new position is stored but before the ranges change, so code reached from
    // here sees the new cell with the old ranges. A position that was already reported is not
    // reported again.
    if (row != block_.reportedRow || column != block_.reportedColumn)
        ReportCurrentCell();
    const bool valid = row >= 0 && column >= 0;
    if (valid && resetLastRange) {
        if (block_.rangeCount == 0)
            block_.rangeCount = 1;
        block_.ranges[size_t(block_.rangeCount - 1)] = SingleCell(row, column);
    }
    // No current cell together with a reset leaves no selection at all, earlier blocks included.
    if (!valid && resetLastRange)
        block_.rangeCount = 0;
    if (redraw && valid && marksShown_ && paintedOnce_) {
        int32_t x, y, w, h;
        if (CellBox(row, column, x, y, w, h)) {
            // The current cell never shows highlighted: a range other than the reset one that
            // highlighted it is undone here.
            const int16_t others = resetLastRange ? int16_t(block_.rangeCount - 1) : block_.rangeCount;
            // With three ranges and resetLastRange set, others is 2: the third is the new single
            // cell and must not count as a highlight. Inverting an inverted cell brings back its
            // plain look, so this may run only for a cell that is inverted now.
            if (IsCellSelected(row, column, others, 0))
                InvertArea(x + 1, y + 1, x + w, y + h);
            DrawCellFrame(row, column, 3);
        }
    }
}

void SheetGrid::ShowNewSelection(int32_t row, int32_t column, bool makeVisible)
{
    if (!marksShown_)
        return;
    LoadEditField();
    // A scroll repaints everything itself.
    if (makeVisible && MakeCellVisible(row, column, false))
        return;
    RefreshCells(-1, -1, -1, -1, makeVisible);
}

// Moves the current cell and keeps the selected blocks. A negative index on one axis keeps the
// present one, so from (4, 2) the call with (-1, 5) goes to (4, 5); without a current cell it
// falls back to topRow or leftColumn. Returns false, with nothing changed, for a cell beyond the
// counts.
bool SheetGrid::SetCurrentCell(int32_t row, int32_t column, bool makeVisible)
{
    if (closing_)
        return true;
    if (row < 0 && column < 0) {
        block_.rangeCount = 0;
        PlaceCurrentCell(-1, -1, false, false);
        return true;
    }
    if (row < 0)
        row = block_.currentRow >= 0 ? block_.currentRow : block_.topRow;
    if (column < 0)
        column = block_.currentColumn >= 0 ? block_.currentColumn : block_.leftColumn;
    if (row >= RowCount() || column >= ColumnCount())
        return false;
    if (row != block_.currentRow || column != block_.currentColumn) {
        // Finds the range that stood for just the old current cell. It moves along with the cell;
        // otherwise each move would leave a selected single cell behind and fill up the table.
        int16_t found = -1;
        for (int16_t i = 0; i < block_.rangeCount; ++i)
            if (IsSingleCell(block_.ranges[size_t(i)], block_.currentRow, block_.currentColumn)) {
                found = i;
                break;
            }
        if (found >= 0) {
            block_.ranges[size_t(found)] = SingleCell(row, column);
        } else {
            if (block_.rangeCount < kMaxSelectionRanges)
                ++block_.rangeCount;
            block_.ranges[size_t(block_.rangeCount - 1)] = SingleCell(row, column);
        }
        // The range was set above, so no reset is asked for: it would overwrite the last range,
        // which need not be the one that was found.
        PlaceCurrentCell(row, column, false, false);
    }
    ShowNewSelection(row, column, makeVisible);
    return true;
}

// Takes a copy that may come from a time when the grid had other counts, so each part of it is
// checked again. A null copy returns false and changes nothing.
bool SheetGrid::SetSelection(const SelectionCopy* copy, bool makeVisible)
{
    if (closing_)
        return true;
    if (!copy)
        return false;
    const int32_t rows = RowCount();
    const int32_t columns = ColumnCount();
    int32_t row = copy->currentRow;
    int32_t column = copy->currentColumn;
    // One bad index drops both, as the current cell is either a full pair or (-1, -1).
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        row = column = -1;
    PlaceCurrentCell(row, column, true, false);
    // Drops the single-cell range that PlaceCurrentCell has just made, so the blocks of the copy
    // start at index 0.
    block_.rangeCount = 0;
    for (int16_t i = 0; i < copy->rangeCount && copy->ranges && block_.rangeCount < kMaxSelectionRanges; ++i) {
        CopiedRange r = copy->ranges[size_t(i)];
        // A block reaching past the counts is skipped, not clipped: with 10 rows, a block of rows
        // 8 to 12 goes. The test comes before the widening below, so even a whole-column block
        // needs valid rows to begin with.
        if (!IsValidBlock(r.rowFrom, r.rowTo, r.columnFrom, r.columnTo, rows, columns))
            continue;
        if (r.wholeRows) {
            r.columnFrom = 0;
            r.columnTo = columns - 1;
        }
        if (r.wholeColumns) {
            r.rowFrom = 0;
            r.rowTo = rows - 1;
        }
        block_.ranges[size_t(block_.rangeCount++)] =
            SelectionRange{r.wholeRows, r.wholeColumns, r.rowFrom, r.columnFrom, r.rowTo, r.columnTo};
    }
    AddRangeForCurrentCell();
    ShowNewSelection(row, column, makeVisible);
    return true;
}

// Replaces the whole selection by one block; the low byte of flags marks whole rows, the high byte
// whole columns. An invalid block leaves just the current cell selected. Note that both row bounds
// come before the column bounds here, unlike in RefreshCells.
bool SheetGrid::SelectRange(uint16_t flags, int32_t rowFrom, int32_t rowTo, int32_t columnFrom, int32_t columnTo,
                            bool updateNow)
{
    if (closing_)
        return true;
    // Must be taken before the ranges are replaced. If just the current cell was selected and the
    // new block is invalid, the display does not change and the repaint is skipped.
    const bool wasTrivial =
        block_.rangeCount == 0 ||
        (block_.rangeCount == 1 && IsSingleCell(block_.ranges[0], block_.currentRow, block_.currentColumn));
    const uint8_t wholeRows = (flags & 0xFF) ? 1 : 0;
    const uint8_t wholeColumns = (flags >> 8) ? 1 : 0;
    const int32_t rows = RowCount();
    const int32_t columns = ColumnCount();
    // Negative bounds are left alone, so that -1 still fails the check below and clears the blocks
    // even when a whole flag is set.
    if (wholeRows && columnFrom >= 0 && columnTo >= 0) {
        columnFrom = 0;
        columnTo = columns - 1;
    }
    if (wholeColumns && rowFrom >= 0 && rowTo >= 0) {
        rowFrom = 0;
        rowTo = rows - 1;
    }
    block_.rangeCount = 0;
    const bool valid = IsValidBlock(rowFrom, rowTo, columnFrom, columnTo, rows, columns);
    if (valid) {
        block_.ranges[0] = SelectionRange{wholeRows, wholeColumns, rowFrom, columnFrom, rowTo, columnTo};
        block_.rangeCount = 1;
    }
    AddRangeForCurrentCell();
    if (marksShown_ && !(wasTrivial && !valid))
        RefreshCells(-1, -1, -1, -1, updateNow);
    return true;
}

// Brings the ranges, the current cell and the scroll position in line with the present counts,
// then repaints the given cells. A negative bound leaves its side open to the canvas edge: (3, 0,
// 3, -1) repaints row 3 from column 0 to the right edge. Any correction made on the way widens the
// repaint to the whole canvas.
bool SheetGrid::RefreshCells(int32_t rowFrom, int32_t columnFrom, int32_t rowTo, int32_t columnTo, bool updateNow)
{
    if (closing_)
        return true;
    const int32_t rows = std::max<int32_t>(RowCount(), 0);
    const int32_t columns = std::max<int32_t>(ColumnCount(), 0);
    bool everything = false;
    int16_t kept = 0;
    for (int16_t i = 0; i < block_.rangeCount; ++i) {
        SelectionRange r = block_.ranges[size_t(i)];
        int32_t* rowBounds[] = {&r.anchorRow, &r.endRow};
        int32_t* columnBounds[] = {&r.anchorColumn, &r.endColumn};
        const bool rowsBeyond = r.anchorRow >= rows && r.endRow >= rows;
        const bool columnsBeyond = r.anchorColumn >= columns && r.endColumn >= columns;
        // With 10 rows, a range over rows 10 to 12 is dropped, while one over rows 8 to 12 is cut
        // to 8 to 9 below.
        if (rowsBeyond || columnsBeyond) {
            everything = true;
            continue;
        }
        for (int32_t* bound : rowBounds)
            if (*bound >= rows) {
                *bound = rows - 1;
                everything = true;
            }
        for (int32_t* bound : columnBounds)
            if (*bound >= columns) {
                *bound = columns - 1;
                everything = true;
            }
        const SelectionRange before = r;
        // Whole ranges are stretched again because the counts may have grown since they were made;
        // added columns then belong to a selected row. If the stretch covers new cells, they need
        // painting too.
        if (r.wholeRows) {
            r.anchorColumn = 0;
            r.endColumn = columns - 1;
        }
        if (r.wholeColumns) {
            r.anchorRow = 0;
            r.endRow = rows - 1;
        }
        const CopiedRange o = Ordered(before);
        const CopiedRange n = Ordered(r);
        if (n.rowFrom < o.rowFrom || n.rowTo > o.rowTo || n.columnFrom < o.columnFrom || n.columnTo > o.columnTo)
            everything = true;
        // kept never runs ahead of i, so packing in place does not overwrite a range that is still
        // to be read.
        block_.ranges[size_t(kept++)] = r;
    }
    block_.rangeCount = kept;

    // The current cell moves back to the last row or column. With no rows left, rows - 1 is -1 and
    // the grid has no current cell.
    if (block_.currentRow >= rows || block_.currentColumn >= columns) {
        int32_t row = std::min(block_.currentRow, rows - 1);
        int32_t column = std::min(block_.currentColumn, columns - 1);
        if (row < 0 || column < 0)
            row = column = -1;
        PlaceCurrentCell(row, column, false, false);
        AddRangeForCurrentCell();
        // A scroll has repainted everything, so there is nothing left to do.
        if (MakeCellVisible(row, column, false))
            return true;
        everything = true;
    }

    ClampTopRow();
    ClampLeftColumn();
    LoadEditField();

    if (everything) {
        rowFrom = columnFrom = rowTo = columnTo = -1;
    }
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    // From beyond to means an empty block and no repaint. This is tested before the clamping, so
    // rows 12 to 15 of a 10-row grid still repaint row 9.
    if (columnTo >= 0 && columnFrom >= 0 && columnTo < columnFrom)
        return true;
    if (rowTo >= 0 && rowFrom >= 0 && rowTo < rowFrom)
        return true;
    // Bounds beyond the counts are clamped to the last row or column.
    if (columnTo >= columns)
        columnTo = columns - 1;
    if (rowTo >= rows)
        rowTo = rows - 1;
    const GridAxis columnAxis(*this, false);
    const GridAxis rowAxis(*this, true);
    int32_t left = 0, top = 0, right = width, bottom = height;
    if (columnFrom >= 0 && columns > 0)
        columnAxis.Start(std::min(columnFrom, columns - 1), left);
    if (columnTo >= 0) {
        int32_t x = 0;
        columnAxis.Start(columnTo, x);
        // The right edge is exclusive and goes one pixel past the column: a start of 40 and a size
        // of 60 give 101, so pixel 100 is repainted as well.
        right = std::min<int32_t>(x + columnAxis.Size(columnTo) + 1, width);
    }
    if (rowFrom >= 0 && rows > 0)
        rowAxis.Start(std::min(rowFrom, rows - 1), top);
    if (rowTo >= 0) {
        int32_t y = 0;
        rowAxis.Start(rowTo, y);
        bottom = std::min<int32_t>(y + rowAxis.Size(rowTo) + 1, height);
    }
    RepaintArea(left, top, right, bottom, updateNow);
    return true;
}

void SheetGrid::RepaintArea(int32_t left, int32_t top, int32_t right, int32_t bottom, bool updateNow)
{
    if (offScreen_ || right <= left || bottom <= top)
        return;
    RePaintRect(ToSurface(left, top, right, bottom));
    if (updateNow)
        Update();
}

// ---- Marks -----------------------------------------------------------------------------------

void SheetGrid::ForEachShownCell(const std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>& visit,
                                 const std::function<void(int32_t)>& rowDone)
{
    // Visits cells from the top left until the canvas is full, partly visible ones included.
    // Hidden rows get neither visit nor rowDone, and columns of width 0 are passed over.
    const GridAxis rows(*this, true);
    const GridAxis columns(*this, false);
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    int32_t y = rows.Origin();
    for (int32_t row = rows.FirstDisplayed(); row >= 0 && y < height; row = rows.NextDisplayed(row)) {
        const int32_t h = rows.Size(row);
        if (h == 0)
            continue;
        int32_t x = columns.Origin();
        for (int32_t column = columns.FirstDisplayed(); column >= 0 && x < width;
             column = columns.NextDisplayed(column)) {
            const int32_t w = columns.Size(column);
            if (w > 0)
                visit(row, column, x, y, w, h);
            x += w;
        }
        if (rowDone)
            rowDone(row);
        y += h;
    }
}

void SheetGrid::ForEachShownColumn(const std::function<void(int32_t)>& visit)
{
    // Unlike the cell walk, this also visits columns of width 0.
    const GridAxis columns(*this, false);
    const int32_t width = CanvasWidth();
    int32_t x = columns.Origin();
    for (int32_t column = columns.FirstDisplayed(); column >= 0 && x < width; column = columns.NextDisplayed(column)) {
        visit(column);
        x += columns.Size(column);
    }
}

// Inverts every mark once, so a second call over an unchanged selection takes the marks away
// again. The caller changes marksShown_ afterwards.
void SheetGrid::ToggleMarks()
{
    if (marksHeld_ || !paintedOnce_)
        return;
    // Pending painting must finish while marksShown_ still has its old value; otherwise the
    // inversion would hit pixels that are about to be replaced.
    if (!offScreen_)
        Update();
    DrawCellFrame(block_.currentRow, block_.currentColumn, 3);
    ForEachShownCell(
        [this](int32_t row, int32_t column, int32_t x, int32_t y, int32_t w, int32_t h) {
            if (IsCellSelected(row, column, -1, 2))
                InvertArea(x + 1, y + 1, x + w, y + h);
        },
        [this](int32_t row) {
            if (IsTitleSelected(row, -1))
                InvertRowTitle(row);
        });
    ForEachShownColumn([this](int32_t column) {
        if (IsTitleSelected(-1, column))
            InvertColumnTitle(column);
    });
}

void SheetGrid::ShowFocusMarks()
{
    if (closing_)
        return;
    marksHandled_ = 1;
    if (marksShown_)
        return;
    ToggleMarks();
    marksShown_ = 1;
    if (marqueeActive_)
        DrawMarquee();
}

void SheetGrid::HideFocusMarks()
{
    marksHandled_ = 1;
    if (marksShown_) {
        ToggleMarks();
        EraseMarquee();
    }
    marksShown_ = 0;
}

// Moves the end of one range and inverts just the cells that enter or leave it. With anchor row 2,
// moving the end from row 4 to row 6 inverts rows 5 and 6. An index out of bounds means the last
// range. The range is stored even when no marks are shown.
void SheetGrid::ExtendRange(int32_t oldEndRow, int32_t oldEndColumn, int32_t newEndRow, int32_t newEndColumn,
                            int16_t rangeIndex, bool firstStep)
{
    if (block_.rangeCount == 0)
        return;
    const int16_t index =
        rangeIndex < 0 || rangeIndex >= block_.rangeCount ? int16_t(block_.rangeCount - 1) : rangeIndex;
    SelectionRange& range = block_.ranges[size_t(index)];
    SelectionRange before = range;
    before.endRow = oldEndRow;
    before.endColumn = oldEndColumn;
    SelectionRange after = range;
    after.endRow = newEndRow;
    after.endColumn = newEndColumn;
    range = after;
    if (!marksShown_ || !paintedOnce_)
        return;
    const auto isCurrent = [&](int32_t row, int32_t column) {
        return row == block_.currentRow && column == block_.currentColumn;
    };
    // Whether an index lies between a range's two ends.
    const auto between = [](int32_t value, int32_t a, int32_t b) {
        return value >= std::min(a, b) && value <= std::max(a, b);
    };
    ForEachShownCell(
        [&](int32_t row, int32_t column, int32_t x, int32_t y, int32_t w, int32_t h) {
            const bool changes = InRange(before, row, column) != InRange(after, row, column);
            // The anchor lies in both the old and the new range and so never counts as changed;
            // the first step has to invert it separately.
            const bool anchor = firstStep && row == range.anchorRow && column == range.anchorColumn;
            // Cells covered by an earlier range are inverted already, and a second inversion would
            // clear them. The current cell stays plain.
            if ((changes || anchor) && !IsCellSelected(row, column, index, 0) && !isCurrent(row, column))
                InvertArea(x + 1, y + 1, x + w, y + h);
        },
        [&](int32_t row) {
            if (!range.wholeRows)
                return;
            const bool changes =
                between(row, before.anchorRow, before.endRow) != between(row, after.anchorRow, after.endRow);
            if ((changes || (firstStep && row == range.anchorRow)) && !IsTitleSelected(row, -1, index))
                InvertRowTitle(row);
        });
    if (range.wholeColumns)
        ForEachShownColumn([&](int32_t column) {
            const bool changes = between(column, before.anchorColumn, before.endColumn) !=
                                 between(column, after.anchorColumn, after.endColumn);
            if ((changes || (firstStep && column == range.anchorColumn)) && !IsTitleSelected(-1, column, index))
                InvertColumnTitle(column);
        });
}

// Shrinks the ranges from the one numbered first, counting from 1, to their anchors and removes
// their highlight. ClearRangesFrom(2) leaves the range at index 0 alone. rangeCount itself is not
// lowered here.
void SheetGrid::ClearRangesFrom(int16_t first)
{
    if (editBar_.popup)
        editBar_.popup->CloseList();
    if (marksShown_ && paintedOnce_) {
        DrawCellFrame(block_.currentRow, block_.currentColumn, 3);
        // Without its frame the current cell becomes an ordinary one, so it needs the highlight if
        // one of the remaining ranges covers it.
        if (first > 1 && IsCellSelected(block_.currentRow, block_.currentColumn, int16_t(first - 1), 0))
            InvertCell(block_.currentRow, block_.currentColumn);
    }
    // Runs from the last range down, since ExtendRange looks just at ranges before its index: a
    // cell shared by two ranges stays inverted until the earlier one is cleared.
    for (int16_t i = int16_t(block_.rangeCount - 1); i >= first - 1 && i >= 0; --i) {
        const SelectionRange& range = block_.ranges[size_t(i)];
        ExtendRange(range.endRow, range.endColumn, range.anchorRow, range.anchorColumn, i, false);
        // The block is down to its anchor; its highlight goes too.
        const bool current = range.anchorRow == block_.currentRow && range.anchorColumn == block_.currentColumn;
        if (marksShown_ && paintedOnce_ && !current && !IsCellSelected(range.anchorRow, range.anchorColumn, i, 0))
            InvertCell(range.anchorRow, range.anchorColumn);
    }
}
