/*
 * Measures and moves blocks of diagram cells when projects are merged, and finds cells for single
 * tasks in the network. For a block, LayoutBoundsOf gives the box, FindFreeBlock a place for it
 * and ShiftLayoutCells the move; the row table carries what is used from one block to the next and
 * must be cleared before the first. NetworkPlacer instead keeps a count of tasks per cell, which
 * has to follow each change of a task's cell.
 */
#include "files/layout_grid.h"

#include "model/link.h"
#include "model/project.h"
#include "model/task.h"

#include <algorithm>

using namespace layout_grid;

bool IsPlacedCell(int16_t column, int16_t row)
{
    // Row cell 0 is off the grid although the row table has an entry for it.
    return column >= 0 && column <= kLastColumnCell && row >= kBottomRowCell && row <= kTopRowCell;
}

int16_t& LayoutColumn(Task& task, TaskLayout layout)
{
    switch (layout) {
    case TaskLayout::WbsTree:
        return task.wbsTreeColumn;
    case TaskLayout::ObsTree:
        return task.obsTreeColumn;
    case TaskLayout::Network:
        break;
    }
    return task.networkColumn;
}

int16_t& LayoutRow(Task& task, TaskLayout layout)
{
    switch (layout) {
    case TaskLayout::WbsTree:
        return task.wbsTreeRow;
    case TaskLayout::ObsTree:
        return task.obsTreeRow;
    case TaskLayout::Network:
        break;
    }
    return task.networkRow;
}

LayoutBox LayoutBoundsOf(Project& project, TaskLayout layout)
{
    LayoutBox box;
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        const int16_t column = LayoutColumn(*task, layout);
        const int16_t row = LayoutRow(*task, layout);
        // Unplaced tasks must be left out, or their -1 would pull the low edges off the grid.
        if (!IsPlacedCell(column, row))
            continue;
        box.lowColumn = std::min(box.lowColumn, column);
        box.highColumn = std::max(box.highColumn, column);
        box.lowRow = std::min(box.lowRow, row);
        box.highRow = std::max(box.highRow, row);
    }
    return box;
}

void ClearRowTable(RowTable& rows) { rows.fill(-1); }

bool FindFreeBlock(const LayoutBox& box, const RowTable& rows, int16_t& column, int16_t& topRow)
{
    if (box.IsEmpty()) {
        // These are the empty box's initial values, not real cells; ShiftLayoutCells ignores them
        // because it returns at once for an empty box.
        column = box.lowColumn;
        topRow = box.highRow;
        return true;
    }
    // Columns left of this one are used up in every row, so the search need not try them.
    int16_t first = kColumns;
    for (const int16_t used : rows)
        first = std::min<int16_t>(first, int16_t(used + 1));
    const int32_t height = int32_t(box.highRow) - box.lowRow + 1;
    // This is one less than the number of columns: a box from 3 to 5 gives 2, so the last start
    // tried is 1997, with its right edge on 1999.
    const int32_t width = int32_t(box.highColumn) - box.lowColumn;
    // The block's right edge stays on the grid, and so does its bottom row.
    for (int32_t tried = first; tried + width <= kLastColumnCell; ++tried) {
        int32_t run = 0;
        for (int32_t row = kTopRowCell; row >= kBottomRowCell; --row) {
            // Only the left edge needs testing, because nothing lies right of a row's highest used
            // column. With height 3 and rows 500 to 498 free, the run is complete at 498 and
            // topRow is 498 + 3 - 1 = 500.
            run = rows[std::size_t(row)] < tried ? run + 1 : 0;
            if (run == height) {
                column = int16_t(tried);
                topRow = int16_t(row + height - 1);
                return true;
            }
        }
    }
    return false;
}

void ShiftLayoutCells(Project& project, TaskLayout layout, const LayoutBox& box, int16_t column, int16_t topRow,
                      RowTable& rows)
{
    if (box.IsEmpty())
        return;
    // A box with low column 3 and high row 480, placed at column 10 and top row 500, moves by 7
    // and 20: a task at (4, 478) goes to (11, 498). The box must have been measured in this layout
    // since its last move.
    const int16_t byColumns = int16_t(column - box.lowColumn);
    const int16_t byRows = int16_t(topRow - box.highRow);
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        int16_t& taskColumn = LayoutColumn(*task, layout);
        int16_t& taskRow = LayoutRow(*task, layout);
        if (!IsPlacedCell(taskColumn, taskRow))
            continue;
        taskColumn = int16_t(taskColumn + byColumns);
        taskRow = int16_t(taskRow + byRows);
        int16_t& used = rows[std::size_t(taskRow)];
        used = std::max(used, taskColumn);
    }
}

// ---- Placing single tasks in the network ----

NetworkPlacer::NetworkPlacer(Project& project) : project_(project)
{
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        Occupy(*task);
}

void NetworkPlacer::Occupy(const Task& task)
{
    if (IsPlacedCell(task.networkColumn, task.networkRow))
        ++occupied_[Key(task.networkColumn, task.networkRow)];
}

void NetworkPlacer::Release(const Task& task)
{
    if (!IsPlacedCell(task.networkColumn, task.networkRow))
        return;
    const auto at = occupied_.find(Key(task.networkColumn, task.networkRow));
    // Tasks can share a cell, so it becomes free only when the last of them leaves.
    if (at != occupied_.end() && --at->second == 0)
        occupied_.erase(at);
}

void NetworkPlacer::ShiftAllRight()
{
    // The keys contain the column, so the move makes the old ones useless and the counts are built
    // afresh.
    occupied_.clear();
    for (Task* task = project_.firstSheet; task; task = task->nextInSheet) {
        if (IsPlacedCell(task->networkColumn, task->networkRow))
            ++task->networkColumn;
        Occupy(*task);
    }
}

void NetworkPlacer::FindFreeCell(int16_t wantedColumn, int16_t wantedRow, int16_t& column, int16_t& row)
{
    // Place passes the task's own fields as column and row. Setting them to -1 first makes that
    // task count as unplaced, so the shift below neither moves it nor counts its old cell.
    column = -1;
    row = -1;
    if (wantedColumn == -1) {
        // Room at the left edge is made by moving the whole diagram, unless that would push
        // a task off the grid's right edge.
        bool roomAtRight = true;
        for (Task* task = project_.firstSheet; task && roomAtRight; task = task->nextInSheet)
            roomAtRight = !IsPlacedCell(task->networkColumn, task->networkRow) || task->networkColumn < kLastColumnCell;
        if (!roomAtRight)
            return;
        ShiftAllRight();
        wantedColumn = 0;
    }
    if (wantedColumn < 0 || wantedColumn > kLastColumnCell || wantedRow < kBottomRowCell || wantedRow > kTopRowCell)
        return;
    // From wanted row 499 the order is 499, 500, 498, then 497, as 501 is off the grid.
    for (int32_t step = 0; step <= kRows; ++step) {
        for (const int32_t candidate : {wantedRow + step, wantedRow - step}) {
            if (candidate < kBottomRowCell || candidate > kTopRowCell)
                continue;
            if (!occupied_.contains(Key(wantedColumn, int16_t(candidate)))) {
                column = wantedColumn;
                row = int16_t(candidate);
                return;
            }
            if (step == 0)
                break;
        }
    }
    column = wantedColumn;
    row = wantedRow;
}

void NetworkPlacer::Place(Task& task)
{
    // The task's old cell is given up first, so that it counts as free in the search.
    Release(task);
    int32_t count = 0;
    int32_t rowSum = 0;
    int16_t wantedColumn = -1;
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        const Task* predecessor = link->predecessor;
        if (!predecessor || !IsPlacedCell(predecessor->networkColumn, predecessor->networkRow))
            continue;
        // Predecessors at (4, 490) and (6, 480) ask for column 7 and row 970 / 2 = 485.
        wantedColumn = std::max<int16_t>(wantedColumn, int16_t(predecessor->networkColumn + 1));
        rowSum += predecessor->networkRow;
        ++count;
    }
    if (count == 0) {
        wantedColumn = kColumns;
        for (NumberListNode* node = task.numberLink.next; node; node = node->next) {
            const Task* follower = node->task;
            // Links are listed at the follower, so successors are found by asking the later tasks
            // in the number list for a link from this one.
            if (!IsPlacedCell(follower->networkColumn, follower->networkRow) || !follower->LinkFrom(task))
                continue;
            // A follower in column 0 gives -1, which makes FindFreeCell shift the diagram to open
            // a column before it.
            wantedColumn = std::min<int16_t>(wantedColumn, int16_t(follower->networkColumn - 1));
            rowSum += follower->networkRow;
            ++count;
        }
    }
    if (count == 0) {
        task.networkColumn = -1;
        task.networkRow = -1;
        return;
    }
    FindFreeCell(wantedColumn, int16_t(rowSum / count), task.networkColumn, task.networkRow);
    Occupy(task);
}
