// GridAxis: the rows or the columns of a sheet grid seen as one line of cells, so that rows and
// columns share one walk: which are displayed (the fixed ones before the first scrolled one,
// then every one from it on), where each starts, what fits, how pages and line steps move, and
// the 16-bit scroll-bar positions. It reads the grid's wrapped hooks; the count is read once.
#pragma once

#include <cstdint>

class SheetGrid;

class GridAxis {
public:
    GridAxis(SheetGrid& grid, bool rows);

    int32_t Count() const { return count_; }
    // 0 beyond the count or for a hidden one.
    int16_t Size(int32_t index) const;
    // Counts as fixed (the fixed switch of the grid and of the index).
    bool Fixed(int32_t index) const;
    bool Displayable(int32_t index) const { return !Fixed(index) && Size(index) > 0; }
    int32_t First() const;  // top row or left column
    void SetFirst(int32_t index) const;
    int32_t Origin() const;  // title-row height or row-title width
    int32_t Extent() const;  // canvas height or width

    // The displayed walk; -1 at the end.
    int32_t FirstDisplayed() const;
    int32_t NextDisplayed(int32_t index) const;
    // The start of the index's cell (its leading grid line); false when it is not displayed,
    // the position then counting only the fixed ones before it.
    bool Start(int32_t index, int32_t& position) const;
    // The sizes of the displayed fixed ones before the first scrolled one.
    int32_t FixedSize() const;

    // Back over fixed and hidden ones while a displayable one lies before; forward over them,
    // not beyond the last.
    int32_t MoveBackOver(int32_t index) const;
    int32_t MoveForwardOver(int32_t index) const;
    // The displayable one before or after the index; -1 when none.
    int32_t PreviousDisplayable(int32_t index) const;
    int32_t NextDisplayable(int32_t index) const;

    // The first one to show after a page forward or back from the first scrolled one.
    int32_t PageForward() const;
    int32_t PageBack() const;
    // |count| steps in the direction of its sign, skipping hidden ones; stops at either end.
    int32_t Step(int32_t count, int32_t from) const;

    // The walk of what fits into an extent (from the origin when withOrigin): the last one that
    // fits whole (-1 for none), the size up to its end, the size of every one walked (ended at
    // the first one that passes the extent), and whether all displayed ones fit.
    struct Fit {
        int32_t lastWhole = -1;
        int32_t wholeSize = 0;
        int32_t walkedSize = 0;
        bool allFit = true;
    };
    Fit Fitting(int32_t extent) const;

    int32_t Divisor() const { return count_ / 32768 + 1; }
    int16_t ScrollPosition(int32_t index) const;
    int32_t IndexOfPosition(int16_t position) const;
    int16_t ScrollMaximum() const;

private:
    SheetGrid& grid_;
    bool rows_;
    int32_t count_;
};
