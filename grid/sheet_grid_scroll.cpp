// SheetGrid scrolling: the top row and left column, the window's scroll bars and their 16-bit
// positions, line steps that move the pixels and paint only the uncovered strip, pages, jumps,
// and bringing a cell into view.
#include <algorithm>

#include "grid/grid_axis.h"
#include "grid/sheet_grid.h"

int16_t SheetGrid::ScrollPositionOfRow(int32_t row) { return GridAxis(*this, true).ScrollPosition(row); }
int32_t SheetGrid::RowOfScrollPosition(int16_t position) { return GridAxis(*this, true).IndexOfPosition(position); }
int16_t SheetGrid::ScrollPositionOfColumn(int32_t column) { return GridAxis(*this, false).ScrollPosition(column); }

int32_t SheetGrid::ColumnOfScrollPosition(int16_t position) { return GridAxis(*this, false).IndexOfPosition(position); }

void SheetGrid::ResetScrollBar(bool vertical)
{
    // Drawing off the screen has no bars to set, even if the flags say the grid has them.
    if (!(vertical ? block_.hasVerticalBar : block_.hasHorizontalBar) || offScreen_)
        return;
    const GridAxis axis(*this, vertical);
    // The range is set before the position, because a scroll bar limits its position to the range
    // it has at that moment.
    SetScrollRange(vertical, 1, axis.ScrollMaximum());
    SetScrollPosition(vertical, axis.ScrollPosition(axis.First()));
}

void SheetGrid::UpdateThumb(bool vertical)
{
    if (!(vertical ? block_.hasVerticalBar : block_.hasHorizontalBar) || offScreen_)
        return;
    const GridAxis axis(*this, vertical);
    SetScrollPosition(vertical, axis.ScrollPosition(axis.First()));
}

void SheetGrid::ClampTopRow()
{
    const GridAxis rows(*this, true);
    // Brings the top row back into range when rows have gone: with 20 rows left, a top row of 50
    // becomes 19 before MoveBackOver adjusts it. The inner max keeps the upper limit at 0 for an
    // empty grid, as clamp needs limits in order. SetFirst changes the grid itself, although the
    // axis is a const local.
    rows.SetFirst(rows.MoveBackOver(std::clamp<int32_t>(rows.First(), 0, std::max<int32_t>(rows.Count() - 1, 0))));
    ResetScrollBar(true);
}

void SheetGrid::ClampLeftColumn()
{
    const GridAxis columns(*this, false);
    columns.SetFirst(
        columns.MoveBackOver(std::clamp<int32_t>(columns.First(), 0, std::max<int32_t>(columns.Count() - 1, 0))));
    ResetScrollBar(false);
}

// Moves by one shown row or column, shifting the pixels already drawn. It returns false before
// touching the display when there is nowhere to go. The thumb and the change notices are left to
// the callers.
bool SheetGrid::StepLine(bool vertical, int16_t direction)
{
    const GridAxis axis(*this, vertical);
    const int32_t first = axis.First();
    int32_t next;
    int32_t size;
    if (direction > 0) {
        const int32_t leaving = axis.MoveForwardOver(first);
        if (leaving >= axis.Count() - 1)
            return false;
        // The next one that shows: hidden ones between are passed over, not stopped at.
        next = axis.NextDisplayable(leaving);
        if (next < 0)
            return false;
        // A forward step shifts by the size of the one that leaves, a backward step by the size of
        // the one that comes in.
        size = axis.Size(leaving);
    } else {
        next = axis.PreviousDisplayable(first);
        if (next < 0)
            return false;
        size = axis.Size(next);
    }
    // The marquee has to go before the pixels move, or its lines would be carried along with the
    // cells.
    EraseMarquee();
    int32_t start = 0;
    // Measured before SetFirst, while the old first row or column still leads.
    axis.Start(first, start);
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    if (!offScreen_ && size > 0) {
        // The scrolled area starts after the leading line of the first scrolled row or column,
        // which stays (the title or fixed part's border), so no border needs painting again.
        const int16_t shift = int16_t(direction > 0 ? size : -size);
        if (vertical)
            Scroll(ToSurface(0, start + 1, width, height), 0, shift);
        else
            Scroll(ToSurface(start + 1, 0, width, height), int16_t(-shift), 0);
    }
    // The new first index must be in place before Update, because the uncovered strip is painted
    // from it.
    axis.SetFirst(axis.MoveBackOver(next));
    if (!offScreen_)
        Update();
    // A paint during Update may already have drawn the marquee, and marqueeDrawn_ keeps it from
    // being drawn twice.
    if (marqueeActive_ && marksShown_ && !marqueeDrawn_)
        DrawMarquee();
    return true;
}

bool SheetGrid::LineDown() { return StepLine(true, 1); }
bool SheetGrid::LineUp() { return StepLine(true, -1); }
bool SheetGrid::LineRight() { return StepLine(false, 1); }
bool SheetGrid::LineLeft() { return StepLine(false, -1); }

namespace {

bool MoveFirst(const GridAxis& axis, int32_t to)
{
    if (to == axis.First())
        return false;
    axis.SetFirst(to);
    return true;
}

}  // namespace

// Moves the first index and the thumb but repaints nothing and sends no notice; that is up to the
// caller.
bool SheetGrid::PageAlong(bool vertical, bool forward)
{
    const GridAxis axis(*this, vertical);
    const bool moved = MoveFirst(axis, forward ? axis.PageForward() : axis.PageBack());
    UpdateThumb(vertical);
    return moved;
}

bool SheetGrid::PageRowsDown() { return PageAlong(true, true); }
bool SheetGrid::PageRowsUp() { return PageAlong(true, false); }
bool SheetGrid::PageColumnsRight() { return PageAlong(false, true); }
bool SheetGrid::PageColumnsLeft() { return PageAlong(false, false); }

int32_t SheetGrid::StepRows(int32_t count, int32_t from) { return GridAxis(*this, true).Step(count, from); }
int32_t SheetGrid::StepColumns(int32_t count, int32_t from) { return GridAxis(*this, false).Step(count, from); }

void SheetGrid::ScrollEvent(const ScrollEvt& event, bool vertical)
{
    if (closing_ || !(vertical ? block_.hasVerticalBar : block_.hasHorizontalBar))
        return;
    const GridAxis axis(*this, vertical);
    const int32_t before = axis.First();
    bool line = false;
    switch (event.Type()) {
    case 4:  // thumb position
        // A thumb released where it already stands leaves the grid alone, before its position is
        // turned back into an index.
        if (event.Position() == GetScrollPosition(vertical))
            return;
        axis.SetFirst(axis.MoveBackOver(axis.IndexOfPosition(event.Position())));
        break;
    case 3:
        axis.SetFirst(axis.PageForward());
        break;
    case 1:
    case 0:
        line = true;
        StepLine(vertical, event.Type() == 1 ? 1 : -1);
        break;
    case 2:
        axis.SetFirst(axis.PageBack());
        break;
    case 6:
        axis.SetFirst(axis.MoveBackOver(0));
        break;
    case 7:
        axis.SetFirst(axis.MoveBackOver(std::max<int32_t>(axis.Count() - 1, 0)));
        break;
    // Other event types, such as 5, change nothing and cause no repaint.
    default:
        return;
    }
    const int32_t after = axis.First();
    // StepLine's result is not looked at above; comparing the first index before and after covers
    // a failed step as well as a page or jump that went nowhere.
    if (after == before)
        return;
    // A line step has painted its own strip. Other moves repaint everything that shifted: rows
    // below the column titles, or columns together with their titles, from x 1 on.
    if (!line) {
        if (vertical)
            RepaintArea(0, TitleHeight(), CanvasWidth(), CanvasHeight(), true);
        else
            RepaintArea(1, 0, CanvasWidth(), CanvasHeight(), true);
    }
    UpdateThumb(vertical);
    if (vertical)
        TopRowChanged(after);
    else
        LeftColumnChanged(after);
}

long SheetGrid::VertScroll(const ScrollEvt& event)
{
    ScrollEvent(event, true);
    return 0;
}

long SheetGrid::HorizScroll(const ScrollEvt& event)
{
    ScrollEvent(event, false);
    return 0;
}

void SheetGrid::SetTopLeft(int32_t row, int32_t column, bool& rowChanged, bool& columnChanged)
{
    rowChanged = columnChanged = false;
    const GridAxis rows(*this, true);
    const GridAxis columns(*this, false);
    // An index past the end is ignored and leaves its axis alone, while a negative one counts as
    // 0.
    if (row < rows.Count())
        rowChanged = MoveFirst(rows, rows.MoveBackOver(std::max<int32_t>(row, 0)));
    if (column < columns.Count())
        columnChanged = MoveFirst(columns, columns.MoveBackOver(std::max<int32_t>(column, 0)));
    if (rowChanged)
        UpdateThumb(true);
    if (columnChanged)
        UpdateThumb(false);
    // One refresh serves both axes, which is why it waits until both have moved. The change
    // notices are left to the callers.
    if (rowChanged || columnChanged)
        RefreshCells(-1, -1, -1, -1, true);
}

void SheetGrid::ScrollBy(int16_t rowDirection, int16_t columnDirection, int32_t row, int32_t column, bool& rowChanged,
                         bool& columnChanged)
{
    rowChanged = columnChanged = false;
    // Only a single step along one axis can shift pixels. Directions (1, 0) step one row and
    // ignore the targets, whereas (1, 1) or (2, 0) jump to them through SetTopLeft.
    if ((rowDirection == 1 || rowDirection == -1) && columnDirection == 0) {
        if (rowDirection == -1 && block_.topRow <= 0)
            return;
        rowChanged = StepLine(true, rowDirection);
        if (rowChanged) {
            UpdateThumb(true);
            TopRowChanged(block_.topRow);
        }
        return;
    }
    if ((columnDirection == 1 || columnDirection == -1) && rowDirection == 0) {
        if (columnDirection == -1 && block_.leftColumn <= 0)
            return;
        columnChanged = StepLine(false, columnDirection);
        if (columnChanged) {
            UpdateThumb(false);
            LeftColumnChanged(block_.leftColumn);
        }
        return;
    }
    if (rowDirection == 0 && columnDirection == 0)
        return;
    // An axis with direction 0 is given its present first index, so it stays where it is.
    SetTopLeft(rowDirection ? row : block_.topRow, columnDirection ? column : block_.leftColumn, rowChanged,
               columnChanged);
    if (rowChanged)
        TopRowChanged(block_.topRow);
    if (columnChanged)
        LeftColumnChanged(block_.leftColumn);
}

namespace {

// The direction and target that bring one index into view along an axis.
void VisibleAlong(const GridAxis& axis, int32_t index, int16_t& direction, int32_t& target)
{
    direction = 0;
    target = axis.First();
    if (index < 0 || index >= axis.Count())
        return;
    const int32_t first = axis.First();
    int32_t start = 0;
    // Without a position the index is taken to lie before the first one shown, and it becomes the
    // new first itself.
    if (axis.Start(index, start)) {
        const int32_t extent = axis.Extent();
        const int32_t end = start + axis.Size(index);
        // Nothing to do if it ends within the canvas, or if it comes before the first scrolled
        // index and still has a position, as a fixed one does.
        if (end <= extent || index < first)
            return;
        int32_t newFirst = first;
        int32_t removed = 0;
        // Takes leading sizes away until the end fits. With extent 200, rows of 20 and an end at
        // 280, four rows go and the first moves from 0 to 4, a jump. With an end at 220 a single
        // row is enough, and direction 1 allows a line step.
        while (newFirst < index && end - removed > extent)
            removed += axis.Size(newFirst++);
        if (end - removed > extent)
            newFirst = index;
        newFirst = axis.MoveBackOver(newFirst);
        if (newFirst == first)
            return;
        target = newFirst;
        direction = newFirst == axis.NextDisplayable(first) ? 1 : 2;
        return;
    }
    target = index;
    direction = axis.PreviousDisplayable(first) == index ? -1 : -2;
}

// Gives 1 or -1 only for the nearest index that can be shown: if 6 is hidden, going from 5 to 7 is
// still one step. Longer ways give 2 or -2, which ScrollBy treats as jumps.
int16_t StepDirection(const GridAxis& axis, int32_t to)
{
    const int32_t first = axis.First();
    if (to == first)
        return 0;
    if (to > first)
        return to == axis.NextDisplayable(first) ? 1 : 2;
    return to == axis.PreviousDisplayable(first) ? -1 : -2;
}

}  // namespace

bool SheetGrid::MakeCellVisible(int32_t row, int32_t column, bool forceRepaint)
{
    if (closing_)
        return false;
    int16_t rowDirection, columnDirection;
    int32_t rowTarget, columnTarget;
    VisibleAlong(GridAxis(*this, false), column, columnDirection, columnTarget);
    VisibleAlong(GridAxis(*this, true), row, rowDirection, rowTarget);
    if (forceRepaint) {
        rowDirection = 2;
        columnDirection = 2;
    }
    bool rowChanged, columnChanged;
    ScrollBy(rowDirection, columnDirection, rowTarget, columnTarget, rowChanged, columnChanged);
    // False also when the cell was already in view, so it does not signal failure.
    return rowChanged || columnChanged;
}

bool SheetGrid::ScrollToTopLeft(int32_t row, int32_t column, bool repaint)
{
    if (closing_)
        return true;
    // A negative row or column keeps the present one.
    row = row < 0 ? block_.topRow : row;
    column = column < 0 ? block_.leftColumn : column;
    bool rowChanged, columnChanged;
    if (repaint) {
        SetTopLeft(row, column, rowChanged, columnChanged);
        if (rowChanged)
            TopRowChanged(block_.topRow);
        if (columnChanged)
            LeftColumnChanged(block_.leftColumn);
        // SetTopLeft has already refreshed the cells if something moved; this covers the case
        // where nothing did, so the cells are refreshed once either way.
        if (!rowChanged && !columnChanged)
            RefreshCells(-1, -1, -1, -1, true);
        return true;
    }
    // Without a forced repaint, a move to the neighbouring row or column can use the cheaper line
    // step.
    const int16_t rowDirection = StepDirection(GridAxis(*this, true), row);
    const int16_t columnDirection = StepDirection(GridAxis(*this, false), column);
    ScrollBy(rowDirection, columnDirection, row, column, rowChanged, columnChanged);
    return true;
}
