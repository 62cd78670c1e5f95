// The layout grids of a project's tasks: the network diagram and the WBS and OBS trees each
// place tasks on cells of a grid of 2000 columns and 500 rows. A task keeps a column cell
// (column - 1, 0 to 1999) and a row cell (501 - row, 1 to 500) for each of them; -1 is not
// placed. Merging projects places each project's block of cells beside those already placed;
// a task that joins a diagram later is put next to its neighbours in the network.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

class Project;
class Task;

namespace layout_grid {
inline constexpr int16_t kColumns = 2000;
inline constexpr int16_t kRows = 500;
inline constexpr int16_t kLastColumnCell = kColumns - 1;
inline constexpr int16_t kTopRowCell = kRows;  // row 1
inline constexpr int16_t kBottomRowCell = 1;   // row 500
}  // namespace layout_grid

// Whether a cell lies on the grid.
bool IsPlacedCell(int16_t column, int16_t row);

// The three layouts of a task.
enum class TaskLayout : uint8_t { Network = 0, WbsTree = 1, ObsTree = 2 };
inline constexpr int kTaskLayouts = 3;
int16_t& LayoutColumn(Task& task, TaskLayout layout);
int16_t& LayoutRow(Task& task, TaskLayout layout);

// The cells a project's placed tasks cover in one layout; empty when none is placed.
struct LayoutBox {
    int16_t lowColumn = 32767;
    int16_t highColumn = -1;
    int16_t lowRow = 32767;
    int16_t highRow = -1;
    bool IsEmpty() const { return lowColumn == 32767; }
};

LayoutBox LayoutBoundsOf(Project& project, TaskLayout layout);

// Per row cell (0 to 500), the highest column cell used by the blocks placed so far; -1 none.
using RowTable = std::array<int16_t, layout_grid::kRows + 1>;
void ClearRowTable(RowTable& rows);

// Where a block fits: the first column right of the used cells (in the row where they end
// first) from which the whole block, top row first, lies beside everything placed and on the
// grid. An empty box always fits where it is. False when the block fits nowhere.
bool FindFreeBlock(const LayoutBox& box, const RowTable& rows, int16_t& column, int16_t& topRow);

// Moves every placed cell of the project in the layout so that the box starts at the column
// and top row found, and raises the row table to the cells moved.
void ShiftLayoutCells(Project& project, TaskLayout layout, const LayoutBox& box, int16_t column, int16_t topRow,
                      RowTable& rows);

// Places tasks in a project's network diagram one after another; it knows the cells the
// project's tasks occupy, so that each placement is a lookup.
class NetworkPlacer {
public:
    explicit NetworkPlacer(Project& project);

    // Next to the task's placed predecessors (the column after their rightmost, in their
    // average row), else before its placed successors, on the nearest free cell of that
    // column; a task with neither stays unplaced, and so does one whose wanted column lies off
    // the grid.
    void Place(Task& task);
    // The free cell nearest the wanted row in the wanted column: the rows are tried the wanted
    // one first, then one further to each side in turn. A wanted column of -1 moves every
    // placed task one column right and uses column 0. A column off the grid gives no cell
    // (-1, -1); a full column keeps the wanted cell.
    void FindFreeCell(int16_t wantedColumn, int16_t wantedRow, int16_t& column, int16_t& row);

private:
    static int32_t Key(int16_t column, int16_t row) { return int32_t(column) * 1024 + row; }
    void Occupy(const Task& task);
    void Release(const Task& task);
    void ShiftAllRight();

    Project& project_;
    std::unordered_map<int32_t, int32_t> occupied_;  // tasks per cell
};
