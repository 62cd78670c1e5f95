// Rearranging an outline tree: every task of the WBS or OBS outline gets a tree position so
// that leaves take consecutive columns from 0 in outline order, each parent stands over the
// middle of its first and last child one row higher, and the top level stands on row 500;
// top-level tasks without children leave the tree. With stacking, a parent whose children are
// all leaves takes one column and lists them under it; transposed, depth runs to the right and
// the leaves down from row 500.
//
// The whole layout is worked out before any position changes: an outline whose tree would
// reach past the grid's last column or below its first row is refused as it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "network/outline_tree_order.h"

class Project;

namespace outline_tree_layout {
// The top row of the layout.
inline constexpr int16_t kTopRow = 500;
// The message of a tree too large for the grid.
inline constexpr uint16_t kTreeTooLarge = 6438;
}  // namespace outline_tree_layout

struct TreeDrawingMethod {
    bool stackLeaves = false;
    bool transpose = false;
};

// Each task of the outline in outline order with the place the layout gives it ({-1, -1}
// for none).
struct TreePlacement {
    Task* task = nullptr;
    GridCell cell;
};
std::vector<TreePlacement> PlanOutlineTree(Project& project, TreeOutline outline, TreeDrawingMethod method);
// Whether every place of the plan lies on the grid.
bool FitsTheGrid(const std::vector<TreePlacement>& plan);

// Lays the outline out, each position recorded for undo while the undo manager records; false,
// with nothing changed, when the tree does not fit the grid.
bool LayoutOutlineTree(Project& project, TreeOutline outline, TreeDrawingMethod method);
