/*
 * Does the grid's scrolling arithmetic once for both directions: a flag picks rows or columns, and
 * the rest works on plain indexes and sizes. Displayed lines are the fixed ones before the first
 * scrolled line, when fixing is on, followed by all lines from that first one on. Positions,
 * paging and fitting build on this order, and the last methods convert between indexes and 16-bit
 * scroll bar positions. The scroll state itself stays in the grid's block.
 */
#include "grid/grid_axis.h"

#include <algorithm>

#include "grid/sheet_grid.h"

// The count is read once, so an axis must not outlive a change in the number of rows or columns.
GridAxis::GridAxis(SheetGrid& grid, bool rows)
    : grid_(grid), rows_(rows), count_(std::max<int32_t>(rows ? grid.RowCount() : grid.ColumnCount(), 0))
{}

int16_t GridAxis::Size(int32_t index) const
{
    if (index < 0 || index >= count_)
        return 0;
    const int16_t size = rows_ ? grid_.RowHeight(index) : grid_.ColumnWidth(index);
    return std::max<int16_t>(size, 0);
}

bool GridAxis::Fixed(int32_t index) const
{
    if (index < 0 || index >= count_)
        return false;
    return rows_ ? grid_.RowCountsAsFixed(index) : grid_.ColumnCountsAsFixed(index);
}

int32_t GridAxis::First() const { return rows_ ? grid_.block_.topRow : grid_.block_.leftColumn; }

// Const for the axis only: it writes into the grid, without a range check.
void GridAxis::SetFirst(int32_t index) const { (rows_ ? grid_.block_.topRow : grid_.block_.leftColumn) = index; }

int32_t GridAxis::Origin() const { return rows_ ? grid_.TitleHeight() : grid_.RowTitlesWidth(); }

int32_t GridAxis::Extent() const { return rows_ ? grid_.CanvasHeight() : grid_.CanvasWidth(); }

int32_t GridAxis::FirstDisplayed() const
{
    const bool fixedOn = rows_ ? grid_.FixedRowsOn() : grid_.FixedColumnsOn();
    const int32_t first = First();
    if (fixedOn)
        for (int32_t i = 0; i < std::min(first, count_); ++i)
            if (Fixed(i))
                return i;
    return first < count_ ? first : -1;
}

int32_t GridAxis::NextDisplayed(int32_t index) const
{
    const int32_t first = First();
    if (index < first) {
        for (int32_t i = index + 1; i < std::min(first, count_); ++i)
            if (Fixed(i))
                return i;
        return first < count_ ? first : -1;
    }
    return index + 1 < count_ ? index + 1 : -1;
}

// Fixed lines at or after the first scrolled one are left out, as they are counted in the scrolled
// part.
int32_t GridAxis::FixedSize() const
{
    int32_t size = 0;
    const bool fixedOn = rows_ ? grid_.FixedRowsOn() : grid_.FixedColumnsOn();
    if (fixedOn)
        for (int32_t i = 0; i < std::min(First(), count_); ++i)
            if (Fixed(i))
                size += Size(i);
    return size;
}

// With origin 20, one fixed line of 18, first at 5 and lines of 18, index 7 starts at 20 + 18 + 36
// = 74. False means the line is not in the displayed order; for an index past the end the position
// is still the end of the last line.
bool GridAxis::Start(int32_t index, int32_t& position) const
{
    position = -1;
    if (index < 0)
        return false;
    const int32_t first = First();
    const bool fixedOn = rows_ ? grid_.FixedRowsOn() : grid_.FixedColumnsOn();
    position = Origin();
    if (index < first) {
        if (fixedOn)
            for (int32_t i = 0; i < index; ++i)
                if (Fixed(i))
                    position += Size(i);
        return fixedOn && Fixed(index);
    }
    position += FixedSize();
    for (int32_t i = first; i < std::min(index, count_); ++i)
        position += Size(i);
    return index < count_;
}

int32_t GridAxis::MoveBackOver(int32_t index) const
{
    for (int32_t i = index; i >= 0; --i)
        if (Displayable(i))
            return i;
    // With nothing displayable before it, the index comes back unchanged.
    return index;
}

// Stops at the last line even if that one is not displayable.
int32_t GridAxis::MoveForwardOver(int32_t index) const
{
    int32_t i = index;
    while (i < count_ - 1 && !Displayable(i))
        ++i;
    return i;
}

int32_t GridAxis::PreviousDisplayable(int32_t index) const
{
    for (int32_t i = std::min(index, count_) - 1; i >= 0; --i)
        if (Displayable(i))
            return i;
    return -1;
}

int32_t GridAxis::NextDisplayable(int32_t index) const
{
    for (int32_t i = std::max(index + 1, 0); i < count_; ++i)
        if (Displayable(i))
            return i;
    return -1;
}

int32_t GridAxis::PageForward() const
{
    int32_t available = Extent() - Origin() - FixedSize();
    int32_t index = First();
    // The first line that does not fit whole heads the next page: 100 free and lines of 30 from
    // index 4 lead to 7.
    while (index < count_ && Size(index) <= available) {
        available -= Size(index);
        ++index;
    }
    return MoveBackOver(std::min(index, count_ - 1));
}

int32_t GridAxis::PageBack() const
{
    const int32_t available = Extent() - Origin() - FixedSize();
    int32_t index = PreviousDisplayable(First());
    if (index < 0)
        return First();
    // The nearest earlier line is taken even when taller than the page, so paging back always
    // moves if it can.
    int32_t used = Size(index);
    for (int32_t before = PreviousDisplayable(index); before >= 0; before = PreviousDisplayable(before)) {
        if (used + Size(before) > available)
            break;
        used += Size(before);
        index = before;
    }
    return index;
}

int32_t GridAxis::Step(int32_t count, int32_t from) const
{
    int32_t at = from;
    const int32_t direction = count < 0 ? -1 : 1;
    // Counted in 64 bits, because negating the lowest 32-bit count would overflow.
    for (int32_t done = 0; done < (count < 0 ? -int64_t(count) : int64_t(count)); ++done) {
        int32_t next = at + direction;
        while (next >= 0 && next < count_ && Size(next) == 0)
            next += direction;
        if (next < 0 || next >= count_)
            break;
        at = next;
    }
    return at;
}

GridAxis::Fit GridAxis::Fitting(int32_t extent) const
{
    Fit fit;
    for (int32_t i = FirstDisplayed(); i >= 0; i = NextDisplayed(i)) {
        const int32_t next = fit.walkedSize + Size(i);
        // The walked size includes the line that overflowed: lines of 40 in an extent of 100 give
        // 120 walked and 80 whole.
        fit.walkedSize = next;
        if (next > extent) {
            fit.allFit = false;
            break;
        }
        if (Size(i) > 0) {
            fit.lastWhole = i;
            fit.wholeSize = next;
        }
    }
    return fit;
}

int16_t GridAxis::ScrollPosition(int32_t index) const
{
    int32_t r = std::max<int32_t>(index, 0);
    if (count_ > 0) {
        while (r < count_ - 1 && !Displayable(r))
            ++r;
        // The last line takes the highest position, but index 0 stays at the start even when it is
        // the only line.
        if (r >= count_ - 1 && index != 0)
            r = std::max<int32_t>(count_, 2) - 1;
    }
    // Far beyond 32767 rows the last band would not fit 16 bits: it is held at the top.
    return int16_t(std::min<int32_t>(r / Divisor() + 1, 32767));
}

int32_t GridAxis::IndexOfPosition(int16_t position) const
{
    const int32_t d = Divisor();
    const int32_t r = d * (std::max<int16_t>(position, 1) - 1);
    // The highest position always stands for the last one, also where the last band was held
    // within 16 bits.
    if (r / d == count_ / d || r >= count_ || position >= ScrollMaximum())
        return std::max<int32_t>(count_ - 1, 0);
    return r;
}

// Counts at least two lines, so a divisor of 1 gives a maximum of 2 even for an empty axis.
int16_t GridAxis::ScrollMaximum() const { return ScrollPosition(std::max<int32_t>(count_, 2) - 1); }
