// The outline tree of the active project: every task placed in the tree of the WBS or OBS
// outline is a node drawn in the tree's node format, each child is joined to its parent by an
// elbow connector with the arrowhead at the child, top-down or left-to-right as the project
// draws that tree. A click on a child's leg of a connector selects it, Delete makes the child's
// branch a top-level one, and dragging from one node onto another moves a sub-tree under a new
// parent (never under itself, never deeper than ten levels). Each tree order keeps its own
// scroll origin for the next view of the run.
#pragma once

#include <cstdint>

#include "network/formatted_node_chart.h"
#include "network/outline_tree_order.h"

struct OutlineTreePrefs;
class TaskSheet;

namespace outline_tree {
// Messages of the re-parenting drag.
inline constexpr uint16_t kWouldLoop = 6432;
inline constexpr uint16_t kTooDeep = 6727;
// How near a press must come to a child's leg to find its connector, in pixels.
inline constexpr int16_t kConnectorHitTolerance = 4;
}  // namespace outline_tree

// The scroll origin the tree of the order (WBS or OBS) had when it was last scrolled; (-1, -1)
// before the first.
GridCell& RememberedTreeOrigin(TreeOutline outline);

// Whether the connector from the task to its parent is selected: bit 7 of the options byte,
// which the outline tree alone uses.
bool IsConnectorSelected(const Task& task);
void SetConnectorSelected(Task& task, bool selected);

// Where a connector leaves its parent and enters its child, as pixel offsets from the cells'
// centres, and its bend as an offset from the cell in the child's column and the parent's row
// (top-down) or the parent's column and the child's row (left-to-right).
struct ConnectorShape {
    Point parentOffset;
    Point childOffset;
    GridCell bendCell;
    Point bendOffset;
};
ConnectorShape ShapeConnector(GridCell parent, GridCell child, bool topDown, Dimension cell, Dimension halfNode);

class OutlineTreeView : public FormattedNodeChart {
public:
    OutlineTreeView(::Window* owner, ChangeNode* parentNode, OutlineTreePrefs& preferences, EditBar* editBar,
                    DrawSurface* outputDevice = nullptr);
    ~OutlineTreeView() override;

    // The list beside the tree, whose current row follows the tree's active task; may be null.
    void SetTaskSheet(TaskSheet* list) { taskList_ = list; }

    // The child whose leg of the connector to its parent passes within the tolerance of the
    // pixel, first in tree order; null for none.
    Task* FindConnectorAt(Point pixel);
    TreeOutline Outline() const { return TreeOutlineOf(ActiveProject()); }
    bool TopDown() const;
    void Notify(const ChangeRecord& record) override;

protected:
    long FocusChange(const FocusChangeEvt& event) override;

    void DrawLinks() override;
    void SetTaskCell(Task& task, GridCell cell) override;
    GridCell GetTaskCell(const Task& task) const override;
    bool FindTaskAtCell(GridCell cell, Task*& task) override;
    void LinkPressedTaskTo(Task& task) override;
    void PressOutsideNodes() override;
    void ModifierPressOutsideNodes() override;
    void UnhighlightTaskLinks(Task& task) override;
    void DeleteSelectedLinks() override;
    void RemoveNode(Task& task) override;
    void ShowTaskInSheet(Task& task) override;
    void SaveOrigin() override;

private:
    // Whether the connector from the parent to the child is one the view shows: both placed,
    // both passing the filter.
    bool Shows(Task& parent, Task& child) const;
    ConnectorShape Shape(GridCell parent, GridCell child);
    void DrawConnector(Task& parent, Task& child, bool inverted);
    void DrawPiece(Point from, Point to, bool inverted);
    void ToggleConnectorAt(bool select);
    // Puts the child with its sub-tree under the new parent unless that would loop or go too
    // deep; false (after the message) when refused.
    bool Reparent(Task& child, Task& parent);
    void GoToRememberedOrigin();

    OutlineTreePrefs& preferences_;
    TaskSheet* taskList_ = nullptr;
};
