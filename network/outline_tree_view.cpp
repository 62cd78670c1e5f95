/*
 * Draws the tree chart of the active project and turns mouse work on its connectors into outline
 * edits. A connector has no object of its own: it is known by its child task, whose option bit
 * holds the selection and whose parent comes from the outline. Drawing, hit testing and
 * highlighting all take their geometry from ShapeConnector, which keeps them in step. A highlight
 * is inverted pixels, so drawing it a second time removes it, and the bit has to change along with
 * the screen. Deleting and relinking move nodes in the outline list and then commit through
 * FinishEdit with this view as the sender.
 */
#include "network/outline_tree_view.h"

#include <cstdlib>
#include <vector>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "draw/geometry.h"
#include "grid/task_filter_tests.h"
#include "grid/task_sheet.h"
#include "model/edit_commit.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/task.h"
#include "network/inverting_drawing.h"
#include "network/node_selection.h"
#include "network/node_view_preferences.h"

namespace ot = outline_tree;

namespace {

constexpr int16_t kConnectorPen = 1;
// A selected connector shows as an inverted band this wide around its lines.
constexpr int16_t kHighlightWidth = 3;

// Decides which change codes Notify goes on with. A code missing here ends there, so the codes
// Notify tests by name after this check have an effect only if they are listed.
bool IsOwnTreeChange(int16_t code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 16:
    case 18:
    case 21:
    case 22:
    case 24:
    case 26:
    case 27:
    case 31:
    case 32:
    case 43:
    case 44:
    case 45:
    case 48:
    case 69:
    case 70:
    case 72:
    case 73:
    case 75:
    case 78:
    case 93:
    case 94:
    case 95:
    case 96:
    case 99:
        return true;
    default:
        return false;
    }
}

// Adds a pixel offset to a cell's centre; the sum is narrowed back to 16 bits.
Point Shifted(Point p, Point by) { return Point(int16_t(p.X() + by.X()), int16_t(p.Y() + by.Y())); }

win::POINT ToPoint(Point p) { return win::POINT{p.X(), p.Y()}; }

}  // namespace

// One origin per outline for the whole run, shared by all views and projects. (-1, -1) means that
// none has been saved.
GridCell& RememberedTreeOrigin(TreeOutline outline)
{
    static GridCell wbs;
    static GridCell obs;
    return outline == TreeOutline::Obs ? obs : wbs;
}

bool IsConnectorSelected(const Task& task) { return (task.options & TaskOption::OutlineTreeMark) != 0; }

// The one bit serves both outlines; it does not say in which tree the connector was selected.
void SetConnectorSelected(Task& task, bool selected)
{
    task.options = selected ? uint8_t(task.options | TaskOption::OutlineTreeMark)
                            : uint8_t(task.options & ~TaskOption::OutlineTreeMark);
}

// Gives a connector's two ends and its bend as pixel offsets from cell centres. Take top-down
// drawing, a cell of 100 by 60 and a half node of 30 by 20: gx is 20, kx 43 and ky 30. A child one
// row below its parent gets parentOffset (0, -30) and childOffset (0, 30), which meet on the edge
// between the rows. A child two rows or more away gets (-43, 0), so its line passes beside the
// nodes of the column and enters from the side, as stacked leaves need.
ConnectorShape ShapeConnector(GridCell parent, GridCell child, bool topDown, Dimension cell, Dimension halfNode)
{
    const int16_t cw = cell.Width();
    const int16_t ch = cell.Height();
    const int16_t hw = halfNode.Width();
    const int16_t hh = halfNode.Height();
    ConnectorShape shape;
    if (topDown) {
        const int16_t gx = int16_t(cw / 2 - hw);
        const int16_t kx = int16_t(hw + (2 * gx) / 3);
        const int16_t ky = int16_t(ch / 2);
        const int16_t dy = int16_t(child.row - parent.row);
        shape.parentOffset = Point(0, dy > 0 ? ky : int16_t(-ky));
        if (std::abs(dy) < 2)
            shape.childOffset = Point(0, dy >= 0 ? int16_t(-ky) : ky);
        else
            shape.childOffset = Point(int16_t(-kx), 0);
        // The line first runs along the parent's row to the child's column, then along that column
        // to the child.
        shape.bendCell = GridCell{child.column, parent.row};
        shape.bendOffset = Point(shape.childOffset.X(), shape.parentOffset.Y());
        return shape;
    }
    // The same with the axes changed over: for the sizes above, kx is 50, gy 10 and ky 26. The
    // bend now lies in the parent's column and the child's row, and a child two columns or more
    // away is entered at (0, 26).
    const int16_t gy = int16_t(ch / 2 - hh);
    const int16_t kx = int16_t(cw / 2);
    const int16_t ky = int16_t(hh + (2 * gy) / 3);
    const int16_t dx = int16_t(child.column - parent.column);
    shape.parentOffset = Point(dx > 0 ? kx : int16_t(-kx), 0);
    if (std::abs(dx) < 2)
        shape.childOffset = Point(dx >= 0 ? int16_t(-kx) : kx, 0);
    else
        shape.childOffset = Point(0, ky);
    shape.bendCell = GridCell{parent.column, child.row};
    shape.bendOffset = Point(shape.parentOffset.X(), shape.childOffset.Y());
    return shape;
}

// The view keeps a reference to the preferences, so the record must outlive it.
OutlineTreeView::OutlineTreeView(::Window* owner, ChangeNode* parentNode, OutlineTreePrefs& preferences,
                                 EditBar* editBar, DrawSurface* outputDevice)
    : FormattedNodeChart(owner, parentNode, preferences.format, editBar, outputDevice), preferences_(preferences)
{
    ApplyWindowAndZoom();
    GoToRememberedOrigin();
    SetScrollRanges();
    // Comes last, when both the origin and the ranges are set.
    UpdateScrollThumbs();
}

OutlineTreeView::~OutlineTreeView() = default;

bool OutlineTreeView::TopDown() const { return DrawsTopDown(ActiveProject(), Outline()); }

// Without a project the grid goes to 0, 0; with a project but no saved origin it stays where it
// is.
void OutlineTreeView::GoToRememberedOrigin()
{
    if (!ActiveProject()) {
        Grid().SetOrigin(0, 0);
        return;
    }
    const GridCell origin = RememberedTreeOrigin(Outline());
    if (!(origin.column == -1 && origin.row == -1))
        Grid().SetOrigin(origin.column, origin.row);
}

// ---- Where the tasks stand ----

GridCell OutlineTreeView::GetTaskCell(const Task& task) const { return TreePositionOf(task, Outline()); }

void OutlineTreeView::SetTaskCell(Task& task, GridCell cell) { SetTreePosition(task, Outline(), cell); }

bool OutlineTreeView::FindTaskAtCell(GridCell cell, Task*& found)
{
    found = nullptr;
    Project* project = ActiveProject();
    if (!project)
        return false;
    // The visit cannot stop early, so the test of found keeps the first match in outline order.
    // Without IsPlaced a search for (-1, -1) would match a task that has no place.
    ForEachInTree(*project, Outline(), [&](Task& task) {
        if (!found && IsPlaced(task) && GetTaskCell(task) == cell)
            found = &task;
    });
    return found != nullptr;
}

void OutlineTreeView::ShowTaskInSheet(Task& task)
{
    if (taskList_)
        taskList_->GoToTask(task.project, &task);
}

void OutlineTreeView::SaveOrigin()
{
    // A chart on a page (a print job's) is paged over the tree; the screen's origin stays.
    if (ActiveProject() && !OnPage())
        RememberedTreeOrigin(Outline()) = GridCell{Grid().Left(), Grid().Top()};
}

// ---- Connectors ----

bool OutlineTreeView::Shows(Task& parent, Task& child) const
{
    // Drawing, hit testing and unhighlighting all ask this, so a connector that is not drawn is
    // neither hit nor inverted.
    return IsPlaced(parent) && IsPlaced(child) && PassesTaskFilter(parent) && PassesTaskFilter(child);
}

ConnectorShape OutlineTreeView::Shape(GridCell parent, GridCell child)
{
    return ShapeConnector(parent, child, TopDown(), Dimension(Grid().CellWidth(), Grid().CellHeight()),
                          Dimension(Painter().HalfWidth(), Painter().HalfHeight()));
}

// Inverting the same band twice gives the old pixels back, so the same call sets and clears a
// highlight.
void OutlineTreeView::DrawPiece(Point from, Point to, bool inverted)
{
    if (inverted) {
        InvertingDrawing(*this).WideLine(from, to, kHighlightWidth);
        return;
    }
    MoveTo(from);
    LineTo(to);
}

// Draws up to four pieces: the parent's offset to the bend, the bend to the child's offset, and a
// stub between each offset and its node's border. Each piece is clipped or skipped by itself, so
// the rest still shows when one end is out of view.
void OutlineTreeView::DrawConnector(Task& parent, Task& child, bool inverted)
{
    const GridCell p = GetTaskCell(parent);
    const GridCell c = GetTaskCell(child);
    const ConnectorShape shape = Shape(p, c);
    ChangePenByIndex(kConnectorPen);
    Point a;
    Point b;
    if (Grid().ClipCellLine(p, shape.bendCell, shape.parentOffset, shape.bendOffset, a, b))
        DrawPiece(a, b, inverted);
    if (Grid().ClipCellLine(shape.bendCell, c, shape.bendOffset, shape.childOffset, a, b))
        DrawPiece(a, b, inverted);
    Point centre;
    if (Grid().CellToPixel(p, centre)) {
        const Point start = Shifted(centre, shape.parentOffset);
        // Starts at the centre and is moved to the node's border by ClipToNodeBorder, so that the
        // stub does not run across the node.
        Point outline = centre;
        ClipToNodeBorder(outline, start, parent);
        DrawPiece(outline, start, inverted);
    }
    if (Grid().CellToPixel(c, centre)) {
        const Point end = Shifted(centre, shape.childOffset);
        Point outline = centre;
        ClipToNodeBorder(outline, end, child);
        DrawPiece(end, outline, inverted);
        // The highlight leaves the arrowhead alone: it is drawn with the pane's own pen.
        if (!inverted && Format().showArrowheads == 1)
            DrawArrowhead(end, outline);
    }
}

void OutlineTreeView::DrawLinks()
{
    Project* project = ActiveProject();
    if (!project)
        return;
    const bool onScreen = Surface()->SurfaceKind() == kScreenSurface;
    const TreeOutline outline = Outline();
    ForEachInTree(*project, outline, [&](Task& child) {
        Task* parent = TreeParentOf(child, outline);
        if (!parent || !Shows(*parent, child) || !Grid().LineMayBeVisible(GetTaskCell(*parent), GetTaskCell(child)))
            return;
        linkPredecessor_ = parent;
        linkSuccessor_ = &child;
        DrawConnector(*parent, child, false);
        // The highlight goes over the plain connector, and only on the screen, so printed output
        // carries none.
        if (IsConnectorSelected(child) && onScreen)
            DrawConnector(*parent, child, true);
    });
}

// Tests only the stretch from the child's centre to its childOffset. Siblings share the lines
// nearer the parent, and a hit there would not tell which child is meant. If several connectors
// lie near the point, the first in outline order wins.
Task* OutlineTreeView::FindConnectorAt(Point pixel)
{
    Project* project = ActiveProject();
    if (!project)
        return nullptr;
    const TreeOutline outline = Outline();
    Task* found = nullptr;
    ForEachInTree(*project, outline, [&](Task& child) {
        Task* parent = TreeParentOf(child, outline);
        if (found || !parent || !Shows(*parent, child) || !Grid().IsVisible(GetTaskCell(child)))
            return;
        const GridCell c = GetTaskCell(child);
        const ConnectorShape shape = Shape(GetTaskCell(*parent), c);
        Point a;
        Point b;
        if (Grid().ClipCellLine(c, c, Point(0, 0), shape.childOffset, a, b) &&
            PointNearSegment(ToPoint(pixel), ToPoint(a), ToPoint(b), ot::kConnectorHitTolerance))
            found = &child;
    });
    return found;
}

// Selects the connector under the press, or flips its selection when select is false; a press on
// no connector starts a rubber band. The screen is inverted in both cases. That agrees with the
// flag because PressOutsideNodes passes true only when no selection is reported.
void OutlineTreeView::ToggleConnectorAt(bool select)
{
    Task* child = FindConnectorAt(pressPoint_);
    Task* parent = child ? TreeParentOf(*child, Outline()) : nullptr;
    if (!parent) {
        BeginRubberBand();
        return;
    }
    DrawConnector(*parent, *child, true);
    SetConnectorSelected(*child, select ? true : !IsConnectorSelected(*child));
    linksSelected_ = 1;
}

// While something is selected, a plain press only clears it; picking a connector then takes
// another press.
void OutlineTreeView::PressOutsideNodes()
{
    if (LinksSelected() || NodesSelected()) {
        ClearSelection();
        return;
    }
    ToggleConnectorAt(true);
}

// Does not clear the selection first, so connectors can be added or dropped one at a time.
void OutlineTreeView::ModifierPressOutsideNodes() { ToggleConnectorAt(false); }

// The task is the connector's child end. The flag is cleared in any case, but pixels are inverted
// back only on the screen and only for a connector that is shown.
void OutlineTreeView::UnhighlightTaskLinks(Task& task)
{
    if (!IsConnectorSelected(task))
        return;
    Task* parent = TreeParentOf(task, Outline());
    if (parent && Surface()->SurfaceKind() == kScreenSurface && Shows(*parent, task))
        DrawConnector(*parent, task, true);
    SetConnectorSelected(task, false);
}

void OutlineTreeView::DeleteSelectedLinks()
{
    Project* project = ActiveProject();
    if (!LinksSelected() || !project)
        return;
    const TreeOutline outline = Outline();
    // Gathered first, because moving a sub-tree relinks the very list that ForEachInTree is
    // walking.
    std::vector<Task*> selected;
    ForEachInTree(*project, outline, [&](Task& task) {
        if (IsConnectorSelected(task))
            selected.push_back(&task);
    });
    OutlineList& list = OutlineListOf(*project, outline);
    for (Task* task : selected) {
        // Null stands where Reparent passes the new parent, so the child's sub-tree is moved
        // without one. The flag goes too, or a later connector to the same task would show as
        // selected.
        list.MoveSubtreeAfter(&TreeNodeOf(*task, outline), nullptr);
        SetConnectorSelected(*task, false);
    }
    // One commit covers all the moves, so other views are not told of a half-finished outline.
    FinishEdit(EditCommit{this, change_codes::kTaskOrderChanged, -1, project});
}

// Takes the task off the chart but keeps it in the outline: its place is cleared and its node is
// put back as a root. Without a project only the place changes. Nothing is committed here.
void OutlineTreeView::RemoveNode(Task& task)
{
    Project* project = task.project;
    SetTaskCell(task, GridCell{});
    if (!project)
        return;
    const TreeOutline outline = Outline();
    OutlineList& list = OutlineListOf(*project, outline);
    OutlineNode& node = TreeNodeOf(task, outline);
    if (!list.Contains(&node))
        return;
    list.CutBlock(&node, &node, true, true);
    list.AppendRoot(&node);
}

// Both tests come before the move, so a refusal leaves the outline as it was. The first refuses a
// parent that lies in the child's own sub-tree, where the move would close a ring.
bool OutlineTreeView::Reparent(Task& child, Task& parent)
{
    const TreeOutline outline = Outline();
    OutlineNode& childNode = TreeNodeOf(child, outline);
    OutlineNode& parentNode = TreeNodeOf(parent, outline);
    if (OutlineList::IsInSubtree(&parentNode, &childNode)) {
        ShowError(ot::kWouldLoop);
        return false;
    }
    // A sub-tree of depth 2 under a parent on level 3 counts as 5, and that sum may not exceed
    // kMaxOutlineLevel.
    if (OutlineList::SubtreeDepth(&childNode) + parentNode.level > kMaxOutlineLevel) {
        ShowError(ot::kTooDeep);
        return false;
    }
    Project* project = ActiveProject();
    if (project)
        OutlineListOf(*project, outline).MoveSubtreeAfter(&childNode, &parentNode);
    FinishEdit(EditCommit{this, change_codes::kTaskOrderChanged, -1, project});
    return true;
}

void OutlineTreeView::LinkPressedTaskTo(Task& target)
{
    if (!pressedTask_ || !ActiveProject())
        return;
    // "Parent To Child": the drag runs from the parent to the child; else the other way.
    const bool fromParent = Format().linkTailToHead == 1;
    Task& child = fromParent ? target : *pressedTask_;
    Task& parent = fromParent ? *pressedTask_ : target;
    if (!Reparent(child, parent)) {
        // The drop's group goes without being undone: a task it made stays where it was put.
        if (UndoManager* undo = UndoManager::Instance(); undo && undo->IsRecording())
            undo->DiscardGroup();
    }
    // Needed after a successful link too, as Notify returns before its repaint when this view is
    // the sender.
    RePaint();
}

// ---- Events ----

long OutlineTreeView::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus())
        BroadcastChange(this, change_codes::kOutlineTreeChartActive);
    return NodeChart::FocusChange(event);
}

void OutlineTreeView::Notify(const ChangeRecord& record)
{
    const int16_t code = record.code;
    if (code == change_codes::kPaintEnabled) {
        // Makes up for a repaint that was held back while painting was off.
        if (RepaintPending())
            RePaint();
        return;
    }
    if (!IsOwnTreeChange(code))
        return;
    // Ranges and thumbs follow each listed change, the view's own included; the tests below only
    // decide whether a repaint is needed.
    SetScrollRanges();
    UpdateScrollThumbs();
    if (code == change_codes::kActiveProjectChanged)
        ClearSelection();
    // A new current resource, or task in the next test, alters which nodes show only if the filter
    // follows it.
    if (code == change_codes::kCurrentResourceChanged && !TaskFilterFollowsCurrentResource())
        return;
    if (code == change_codes::kCurrentTaskChanged && !TaskFilterFollowsCurrentTask())
        return;
    // The view's own edits were committed, schedule included, before they were broadcast.
    if (record.sender == this)
        return;
    if (code == change_codes::kTaskOrderChanged) {
        // The order may have switched between WBS and OBS, which have separate origins; moving the
        // grid there means setting the thumbs again.
        GoToRememberedOrigin();
        UpdateScrollThumbs();
    }
    if (code == change_codes::kNodeContentsChanged)
        RebuildPens();
    // Taken from the preferences each time, so a zoom changed there reaches the chart before it is
    // repainted.
    SetZoom(preferences_.format.zoom);
    RePaint();
}
