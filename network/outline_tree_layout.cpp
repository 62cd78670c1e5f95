/*
 * Turns an outline into tree positions in two steps, a plan and then its storing. PlanOutlineTree
 * lists the outline's nodes with empty places, and TreePlanner fills them by a recursive walk that
 * hands out columns from one running counter, so successive trees stand side by side. Transposing
 * is done on the finished plan, and LayoutOutlineTree writes to the tasks only once FitsTheGrid
 * has accepted it.
 */
#include "network/outline_tree_layout.h"

#include <unordered_map>

#include "model/project.h"
#include "model/task.h"

namespace otl = outline_tree_layout;

namespace {

// Works out the places of one outline; leaves are counted from column 0.
class TreePlanner {
public:
    TreePlanner(bool stackLeaves, std::vector<TreePlacement>& plan,
                const std::unordered_map<OutlineNode*, size_t>& index)
        : stackLeaves_(stackLeaves), plan_(plan), index_(index)
    {}

    // at() needs the node in the index, so the index must cover the whole outline before planning
    // starts.
    void Place(OutlineNode* node, int32_t column, int32_t row) { plan_[index_.at(node)].cell = Cell(column, row); }
    int32_t ColumnOf(OutlineNode* node) const { return plan_[index_.at(node)].cell.column; }

    // Lays out the node's sub-tree with the node on the row; the node after the sub-tree.
    OutlineNode* LaySubtree(OutlineNode* node, int32_t row)
    {
        OutlineNode* const after = OutlineList::NodeAfterSubtree(node);
        if (stackLeaves_ && !HasGrandchildren(node, after)) {
            // With three leaf children, next column 4 and row 500, the children take rows 499, 498
            // and 497 of column 4 and the parent takes row 500. Only PlaceLeaf moves the counter
            // on, so it must come after the loop.
            int32_t below = row;
            for (OutlineNode* child = node->next; child != after; child = child->next)
                Place(child, nextColumn_, --below);
            PlaceLeaf(node, row);
            return after;
        }
        if (node->next == after) {
            PlaceLeaf(node, row);
            return after;
        }
        // -1 means no child seen yet; columns count from 0, so a real one is never negative.
        int32_t first = -1;
        int32_t last = -1;
        for (OutlineNode* child = node->next; child != after;) {
            OutlineNode* const next = LaySubtree(child, row - 1);
            last = ColumnOf(child);
            if (first < 0)
                first = last;
            child = next;
        }
        // Integer division: children in columns 0 to 3 put the parent in column 1.
        Place(node, (first + last) / 2, row);
        return after;
    }

private:
    // The nodes before after are the sub-tree, so a level more than one greater than the node's
    // own means a grandchild.
    static bool HasGrandchildren(const OutlineNode* node, const OutlineNode* after)
    {
        for (const OutlineNode* p = node->next; p != after; p = p->next)
            if (p->level > node->level + 1)
                return true;
        return false;
    }
    void PlaceLeaf(OutlineNode* node, int32_t row) { Place(node, nextColumn_++, row); }
    // Far outside the grid stays outside: a place beyond the 16-bit range keeps its sign.
    static GridCell Cell(int32_t column, int32_t row)
    {
        auto clamp = [](int32_t v) { return int16_t(v > 32000 ? 32000 : v < -32000 ? -32000 : v); };
        return GridCell{clamp(column), clamp(row)};
    }

    bool stackLeaves_;
    std::vector<TreePlacement>& plan_;
    const std::unordered_map<OutlineNode*, size_t>& index_;
    int32_t nextColumn_ = 0;
};

bool IsPlaced(GridCell cell) { return cell.column >= 0 && cell.row >= 0; }

}  // namespace

std::vector<TreePlacement> PlanOutlineTree(Project& project, TreeOutline outline, TreeDrawingMethod method)
{
    std::vector<TreePlacement> plan;
    std::unordered_map<OutlineNode*, size_t> index;
    OutlineList& list = OutlineListOf(project, outline);
    for (OutlineNode* node = list.head; node; node = node->next) {
        index.emplace(node, plan.size());
        plan.push_back(TreePlacement{RecordOf<Task>(node), GridCell{}});
    }
    TreePlanner planner(method.stackLeaves, plan, index);
    // Nodes passed over here keep the empty place, which LayoutOutlineTree then stores in their
    // tasks.
    for (OutlineNode* node = list.head; node;) {
        // A top-level task alone stays out of the tree.
        if (node->level != kMinOutlineLevel || !node->next || node->next->level <= node->level) {
            node = node->next;
            continue;
        }
        node = planner.LaySubtree(node, otl::kTopRow);
    }
    // Column 3, row 498 becomes column 2, row 497. A place with a negative row is left as it is,
    // so it still fails the grid test.
    if (method.transpose)
        for (TreePlacement& place : plan)
            if (IsPlaced(place.cell))
                place.cell =
                    GridCell{int16_t(otl::kTopRow - place.cell.row), int16_t(otl::kTopRow - place.cell.column)};
    return plan;
}

// An empty place passes, as its task is left out of the tree. A planned place never looks empty:
// its column stays at 0 or above even when its row falls below.
bool FitsTheGrid(const std::vector<TreePlacement>& plan)
{
    for (const TreePlacement& place : plan)
        if (place.cell != GridCell{} && !node_grid::IsPlaceable(place.cell))
            return false;
    return true;
}

bool LayoutOutlineTree(Project& project, TreeOutline outline, TreeDrawingMethod method)
{
    const std::vector<TreePlacement> plan = PlanOutlineTree(project, outline, method);
    if (!FitsTheGrid(plan))
        return false;
    for (const TreePlacement& place : plan)
        if (place.task)
            SetTreePosition(*place.task, outline, place.cell);
    return true;
}
