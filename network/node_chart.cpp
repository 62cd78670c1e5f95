/*
 * Shows the active project's tasks as nodes on a cell grid and lets the user scroll, zoom, select,
 * move, link, place and edit them. Drawing of nodes and links, cell storage and linking are left
 * to overridable methods called from here. A left press records its point, cell and offset and
 * picks a drag mode; moves and timer ticks then pass through DragTo, and the release runs the
 * matching End method. Band, ghosts and selection are inverted drawing, so each must be erased at
 * the same scroll origin it was drawn at. Model changes run inside an undo group.
 */
#include "network/node_chart.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "frame/edit_bar.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "grid/task_filter_tests.h"
#include "model/edit_commit.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "network/inverting_drawing.h"
#include "network/node_selection.h"
#include "network/services/network_view_services.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"

namespace {

namespace nc = node_chart;

constexpr uint16_t kBeepTone = 500;
constexpr int16_t kBeepLength = 75;
constexpr int16_t kSavedTextRoom = 80;
constexpr int16_t kEditTextRoom = 45;
// Size of the buffer EditChange reads the field into, with the terminating zero counted in.
constexpr int16_t kFieldTextRead = 256;
// The node-contents pages of the two node views' Preferences.
constexpr int16_t kNetworkContentsPage = 8;
constexpr int16_t kTreeContentsPage = 9;
// The relationship items the network diagram checks.
constexpr uint16_t kFirstRelationshipItem = 250;

void BeepRefusal() { Beep(kBeepTone, kBeepLength); }

// Walks the sheet chain from its first task; a null project gives no visits. The next pointer is
// read only after the visitor returns, so a visitor may change a task's cell or marks but must
// leave that task alive and in the chain.
template <class F>
void ForEachTask(Project* project, F&& visit)
{
    if (!project)
        return;
    for (Task* task = project->firstSheet; task; task = task->nextInSheet)
        visit(*task);
}

}  // namespace

NodeChart::NodeChart(::Window* owner, ChangeNode* parentNode, EditBar* editBar, DrawSurface* outputDevice)
    : ChildPane(owner, parentNode, 1, outputDevice), savedText_(kSavedTextRoom), editText_(kEditTextRoom),
      editBar_(editBar)
{
    ChangeBackground(GetBrush(kWhiteBrush));
    savedText_ = "";
    EnableHScroll(true);
    EnableVScroll(true);
    // Only a chart on the screen takes the focus; one made for another output surface must not
    // pull it away from the window the user works in.
    if (OnScreenSurface())
        SetFocus();
}

NodeChart::~NodeChart()
{
    // The timer, the menu host and the edit bar can each hold a pointer to this chart, so all of
    // them are let go before the object is gone.
    StopDragTimer();
    if (MenuTargetHost* host = MenuTargetHostCell()) {
        host->ReleaseCommandTarget(this);
        host->ReleaseMenuTarget(this);
    }
    ReleaseEditBar();
}

// Null when the chart has no edit bar or the bar has no field; callers test the result before they
// use it.
CellEditPort* NodeChart::EditField() const { return editBar_ ? editBar_->field.get() : nullptr; }

bool NodeChart::OnScreenSurface() { return Surface()->SurfaceKind() == kScreenSurface; }

// Null when there is no project list or no project is active. It is asked afresh on each use and
// not kept, since the active project can change between two events.
Project* NodeChart::ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

Point NodeChart::CellCentre(GridCell cell) const
{
    Point centre;
    (void)grid_.CellToPixel(cell, centre);  // an invisible cell leaves (0, 0)
    return centre;
}

void NodeChart::Repaint() { RePaint(); }

void NodeChart::InvertingLine(Point from, Point to) { InvertingDrawing(*this).Line(from, to); }

// Common end of an edit made in the chart: passes the change on with this chart as its source and
// the task-data code.
void NodeChart::FinishChartEdit(Project* project)
{
    FinishEdit(EditCommit{this, change_codes::kTaskDataChanged, -1, project});
}

// ---- Painting, zoom, size ----

long NodeChart::Expose(const ExposeEvt& /*event*/)
{
    // While painting is switched off the request is only noted as pending, so it isn't lost.
    if (!IsPaintEnabled()) {
        SetRepaintPending(true);
        return 0;
    }
    SetRepaintPending(false);
    // Links go first so that the nodes are painted over them where they meet.
    DrawLinks();
    DrawNodes();
    ChangePen(Pen());
    ChangeBrush(Brush());
    return 0;
}

// Draws only tasks that pass the filter and whose cell converts to a visible pixel position; the
// rest are skipped without a trace.
void NodeChart::DrawNodes()
{
    ForEachTask(ActiveProject(), [&](Task& task) {
        Point centre;
        if (PassesTaskFilter(task) && grid_.CellToPixel(GetTaskCell(task), centre))
            DrawNode(task, centre);
    });
}

// Derives the cell size from the node size at the given zoom level. It changes neither the stored
// level nor the scroll bars; ZoomTo does both around it. An open edit is ended first, because its
// frame and text belong to the old cell size.
void NodeChart::SetZoom(int16_t level)
{
    SetEditing(false);
    const Rectangle canvas = CanvasRect();
    const int32_t width = canvas.Width();
    const int32_t height = canvas.Height();
    SetPainterZoom(level);
    const Dimension node = NodeSize();
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    if (OnScreenSurface()) {
        // On the screen the gap is two fifths of the node's width and half its height, but at
        // least 10 pixels. A node 100 wide and 40 high gets a 140 by 60 cell; one 20 wide gets 20
        // + 10 = 30, since two fifths would be only 8.
        cellWidth = node.Width() + std::max<int32_t>((2 * node.Width()) / 5, 10);
        cellHeight = node.Height() + std::max<int32_t>(node.Height() / 2, 10);
    } else {
        cellWidth = int32_t(node.Width() * 1.3);
        cellHeight = int32_t(node.Height() * 1.3);
        // Whole columns and rows fill the page.
        if (cellWidth > 0 && cellWidth < width) {
            // The page width is split into as many columns as fit, rounded to the nearest pixel. A
            // node 100 wide wants a cell of 130; on a page 1000 wide n is 7, and (1000 + 3.5) / 7
            // gives 143. A cell as wide as the page or wider is left as it is.
            const int32_t n = std::max<int32_t>(width / cellWidth, 1);
            cellWidth = int32_t((width + 0.5 * n) / n);
        }
        if (cellHeight > 0 && cellHeight < height) {
            const int32_t n = std::max<int32_t>(height / cellHeight, 1);
            cellHeight = int32_t((height + 0.5 * n) / n);
        }
    }
    // A cell is never smaller than two pixels, so that the grid's divisions stay defined.
    grid_.SetCellSize(int16_t(std::clamp<int32_t>(cellWidth, 2, 32000)),
                      int16_t(std::clamp<int32_t>(cellHeight, 2, 32000)));
}

// The item numbers run against the levels: the smallest-zoom item has the highest number and gives
// level 0, the item before it gives 1. Any item outside the range gives -1, which TakeMenuCommand
// reads as "not a zoom item".
int16_t NodeChart::ZoomItemLevel(uint16_t item)
{
    return item >= nc::kLargestZoomItem && item <= nc::kSmallestZoomItem ? int16_t(nc::kSmallestZoomItem - item)
                                                                         : int16_t(-1);
}

// The order matters: the cell size must be set before the thumbs are placed and the chart is
// redrawn, and the ranges must be set before the thumbs are put within them.
void NodeChart::ZoomTo(int16_t level)
{
    SetZoomLevel(level);
    SetZoom(level);
    SetScrollRanges();
    UpdateScrollThumbs();
    Repaint();
}

bool NodeChart::StepZoom(uint16_t command)
{
    // Steps stay within levels 0 to 5. At either end the wanted level equals the current one and
    // nothing is redrawn, yet the command still counts as handled.
    const int16_t level = GetZoomLevel();
    const int16_t wanted = command == nc::kZoomInCommand ? int16_t(std::min<int16_t>(int16_t(level + 1), 5))
                                                         : int16_t(std::max<int16_t>(int16_t(level - 1), 0));
    if (wanted != level)
        ZoomTo(wanted);
    return true;
}

long NodeChart::ReSize(const ReSizeEvt& event)
{
    SetEditing(false);
    clientRect_ = CanvasRect();
    grid_.SetWindowSize(event.GetSize().Width(), event.GetSize().Height());
    // The zoom is applied again although the level is unchanged, because off the screen the cell
    // size depends on the canvas size.
    SetZoom(GetZoomLevel());
    return 0;
}

// ---- Scrolling ----

NodeChart::Area NodeChart::UsedArea() const
{
    Project* project = ActiveProject();
    if (!project)
        return Area{};
    bool any = false;
    // Starts inside out, with left at the far right and top at row 0, so that the first task
    // counted sets all four sides. Rows grow upwards: tasks at (3, 490) and (7, 480) give left 3,
    // right 7, top 490 and bottom 480.
    Area area{node_grid::kColumns, 0, 0, node_grid::kRows};
    ForEachTask(project, [&](Task& task) {
        if (!IsPlaced(task) || !PassesTaskFilter(task))
            return;
        const GridCell cell = GetTaskCell(task);
        any = true;
        area.left = std::min(area.left, cell.column);
        area.right = std::max(area.right, cell.column);
        area.top = std::max(area.top, cell.row);
        area.bottom = std::min(area.bottom, cell.row);
    });
    // With no visible placed task the area is the top left corner of the grid, one step wide and
    // high, so the scroll bars still get a usable range.
    return any ? area : Area{0, node_grid::kRows, 1, int16_t(node_grid::kRows - 1)};
}

void NodeChart::SetScrollRanges()
{
    const Area area = UsedArea();
    // The range spans at least one step: with all nodes in column 4 it runs from 4 to 5.
    SetScrollRange(false, area.left, std::max<int16_t>(area.right, int16_t(area.left + 1)));
    // Rows grow upwards while a vertical scroll bar grows downwards, so a row is turned into a bar
    // position by subtracting it from the row count. The top row of the used area thus becomes the
    // low end of the range.
    SetScrollRange(true, int16_t(node_grid::kRows - area.top),
                   std::max<int16_t>(int16_t(node_grid::kRows - area.bottom), int16_t(501 - area.top)));
}

void NodeChart::UpdateScrollThumbs()
{
    const Area area = UsedArea();
    const int16_t right = std::max<int16_t>(area.right, int16_t(area.left + 1));
    // The grid can be scrolled beyond the used area, so the thumb is held within the same bounds
    // that SetScrollRanges sets. It may therefore differ from the grid's real origin; the two
    // methods must compute their bounds alike.
    SetScrollPosition(false, std::clamp<int16_t>(grid_.Left(), area.left, right));
    const int16_t low = int16_t(node_grid::kRows - area.top);
    const int16_t high = std::max<int16_t>(int16_t(node_grid::kRows - area.bottom), int16_t(501 - area.top));
    SetScrollPosition(true, std::clamp<int16_t>(int16_t(node_grid::kRows - grid_.Top()), low, high));
}

// Called once the grid already has its new origin, with the distance it moved in cells. The
// products are taken in 32 bits because a cell may be up to 32000 pixels wide.
void NodeChart::AfterScroll(int16_t columns, int16_t rows)
{
    SaveOrigin();
    UpdateScrollThumbs();
    const int32_t dx = int32_t(columns) * grid_.CellWidth();
    const int32_t dy = int32_t(rows) * grid_.CellHeight();
    const Rectangle canvas = CanvasRect();
    // A move longer than the canvas leaves nothing of the old picture to shift: ten columns of 140
    // pixels are 1400, too far for a canvas 800 wide. Past this test the distances are no longer
    // than the canvas sides and can be narrowed to 16 bits.
    if (std::abs(dx) > canvas.Width() || std::abs(dy) > canvas.Height()) {
        Repaint();
        return;
    }
    // The picture moves against the range; only the uncovered strip is drawn anew.
    Scroll(canvas, int16_t(-dx), int16_t(-dy));
    Update();
}

bool NodeChart::ScrollToBarPosition(const ScrollEvt& event, bool vertical)
{
    const int16_t old = GetScrollPosition(vertical);
    // A page is one less than the span between the grid's edges, so that some of the old view
    // stays in sight, but at least one cell. With top 490 and bottom 480 it is 9 rows.
    const int16_t page = vertical ? std::max<int16_t>(int16_t(grid_.Top() - grid_.Bottom() - 1), 1)
                                  : std::max<int16_t>(int16_t(grid_.Right() - grid_.Left() - 1), 1);
    int16_t position = old;
    if (event.isPageUp())
        position = int16_t(old - page);
    else if (event.isPageDown())
        position = int16_t(old + page);
    else if (event.isThumbPosition())
        position = event.Position();
    else
        return false;
    if (position == old)
        return false;
    // The distance is taken from the grid's origin and not from the thumb, because the thumb may
    // have been held back. With the left column at 20, the thumb held at 12 and a page of 5, a
    // page up goes to column 7: the picture moves 13 columns, not 5.
    const int16_t oldLeft = grid_.Left();
    const int16_t oldTop = grid_.Top();
    if (vertical)
        grid_.SetOrigin(grid_.Left(), int16_t(node_grid::kRows - position));
    else
        grid_.SetOrigin(position, grid_.Top());
    AfterScroll(int16_t(grid_.Left() - oldLeft), int16_t(grid_.Top() - oldTop));
    return true;
}

long NodeChart::HorizScroll(const ScrollEvt& event)
{
    SetEditing(false);
    // Tracking the thumb doesn't scroll; the chart moves once, when the thumb is let go and its
    // final position arrives.
    if (event.isThumbTrack() || event.isEndScroll())
        return 0;
    if (event.isLineUp() || event.isLineDown()) {
        const int16_t columns = event.isLineDown() ? 1 : -1;
        if (grid_.ScrollBy(columns, 0))
            AfterScroll(columns, 0);
        return 0;
    }
    (void)ScrollToBarPosition(event, false);
    return 0;
}

long NodeChart::VertScroll(const ScrollEvt& event)
{
    SetEditing(false);
    if (event.isThumbTrack() || event.isEndScroll())
        return 0;
    if (event.isLineUp() || event.isLineDown()) {
        // Line down means a lower row number, since rows grow upwards.
        const int16_t rows = event.isLineDown() ? -1 : 1;
        if (grid_.ScrollBy(0, rows))
            AfterScroll(0, rows);
        return 0;
    }
    (void)ScrollToBarPosition(event, true);
    return 0;
}

// Scrolls for the keys and for drags beyond the window's edge. Directions other than up, down and
// left scroll right. When the grid can't move further, nothing is redrawn.
void NodeChart::ScrollByKey(int16_t direction, int16_t count)
{
    SetEditing(false);
    bool moved = false;
    switch (direction) {
    case node_grid::kUp:
        moved = grid_.ScrollBy(0, count);
        break;
    case node_grid::kDown:
        moved = grid_.ScrollBy(0, int16_t(-count));
        break;
    case node_grid::kLeft:
        moved = grid_.ScrollBy(int16_t(-count), 0);
        break;
    default:
        moved = grid_.ScrollBy(count, 0);
        break;
    }
    if (!moved)
        return;
    // The picture is erased and drawn here at once instead of through Repaint, so that a drag can
    // put its inverted outline on a finished picture as soon as this returns.
    CanvasErase();
    SaveOrigin();
    DrawLinks();
    DrawNodes();
    UpdateScrollThumbs();
}

// Brings the task's cell to the grid's origin and shows the task in the sheet. A task without a
// place is ignored.
void NodeChart::GoToTask(Task& task)
{
    if (!IsPlaced(task))
        return;
    SetEditing(false);
    const GridCell cell = GetTaskCell(task);
    grid_.SetOrigin(cell.column, cell.row);
    SaveOrigin();
    Repaint();
    UpdateScrollThumbs();
    ShowTaskInSheet(task);
}

// ---- Tasks and the filter ----

bool NodeChart::HasPrintableNodes() const
{
    bool any = false;
    ForEachTask(ActiveProject(), [&](Task& task) { any = any || (IsPlaced(task) && PassesTaskFilter(task)); });
    return any;
}

// A task has no place only when both its column and its row are -1; a cell with just one of them
// at -1 counts as placed.
bool NodeChart::IsPlaced(const Task& task) const
{
    const GridCell cell = GetTaskCell(task);
    return !(cell.column == -1 && cell.row == -1);
}

bool NodeChart::IsTaskFilterActive() { return !TaskFilterIsAllTasks(); }

bool NodeChart::PassesTaskFilter(Task& task) { return !IsTaskFilterActive() || TaskPassesFilter(task); }

// Gives the first task in sheet order that holds the cell, or false with found set to null. Tasks
// hidden by the filter are found too, because they still occupy their cells; callers that want
// only visible ones test the filter themselves.
bool NodeChart::FindTaskAtCell(GridCell cell, Task*& found)
{
    found = nullptr;
    // Tasks without a place hold no cell, not even the "no cell" one a pixel left of the grid
    // gives.
    for (Task* task = ActiveProject() ? ActiveProject()->firstSheet : nullptr; task; task = task->nextInSheet)
        if (IsPlaced(*task) && GetTaskCell(*task) == cell) {
            found = task;
            return true;
        }
    return false;
}

// Any view other than the network diagram, and also a missing main frame, gives the tree page.
int16_t NodeChart::NodeContentsPage() const
{
    const MainFrame* frame = MainFrame::Current();
    return frame && frame->CurrentViewType() == view_types::NetworkDiagram ? kNetworkContentsPage : kTreeContentsPage;
}

// ---- Selection and Delete ----

void NodeChart::ClearSelection()
{
    ForEachTask(ActiveProject(), [&](Task& task) {
        if (IsNodeSelected(task)) {
            Point centre;
            // Inverting a second time restores the node. A node out of view has nothing drawn to
            // restore and only loses its mark.
            if (grid_.CellToPixel(GetTaskCell(task), centre))
                InvertNode(centre, task);
            SetNodeSelected(task, false);
        }
        UnhighlightTaskLinks(task);
    });
    linksSelected_ = 0;
    nodesSelected_ = 0;
}

void NodeChart::SelectAll()
{
    // Hidden tasks are marked too: Delete then removes their nodes as well.
    ForEachTask(ActiveProject(), [&](Task& task) {
        if (IsNodeSelected(task) || !IsPlaced(task))
            return;
        Point centre;
        if (grid_.CellToPixel(GetTaskCell(task), centre))
            InvertNode(centre, task);
        SetNodeSelected(task, true);
    });
    // This is a flag and not a count: it says that nodes may be selected and turns on Delete. It
    // is set here even if no task was placed.
    nodesSelected_ = 1;
}

// Takes the nodes off the chart through RemoveNode. The flag is left for DeleteSelection to clear,
// and the caller supplies the undo group.
void NodeChart::DeleteSelectedNodes()
{
    if (!nodesSelected_)
        return;
    ForEachTask(ActiveProject(), [&](Task& task) {
        if (!IsNodeSelected(task))
            return;
        RemoveNode(task);
        SetNodeSelected(task, false);
    });
    FinishChartEdit(ActiveProject());
}

void NodeChart::DeleteSelection()
{
    if (!linksSelected_ && !nodesSelected_)
        return;
    const uint16_t name = linksSelected_ && nodesSelected_ ? nc::kDeleteLinksAndNodesName
                          : linksSelected_                 ? nc::kDeleteLinksName
                                                           : nc::kDeleteNodesName;
    {
        // One group holds both deletions, so a single undo brings links and nodes back together.
        // Its name tells the user which of the two kinds were selected.
        const UndoGroupScope group(name, change_codes::kTaskDataChanged);
        DeleteSelectedLinks();
        DeleteSelectedNodes();
    }
    Repaint();
    linksSelected_ = 0;
    nodesSelected_ = 0;
}

// ---- Menus and commands ----

void NodeChart::AdjustMenus(win::HMENU bar)
{
    const int16_t level = GetZoomLevel();
    for (uint16_t item = nc::kLargestZoomItem; item <= nc::kSmallestZoomItem; ++item) {
        // Uses the same reversed numbering as ZoomItemLevel, so exactly the item of the current
        // level is checked.
        const bool current = level == int16_t(nc::kSmallestZoomItem - item);
        win::CheckMenuItem(bar, item, win::MF_BYCOMMAND | (current ? win::MF_CHECKED : win::MF_UNCHECKED));
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | win::MF_ENABLED);
    }
    const MainFrame* frame = MainFrame::Current();
    if (frame && frame->CurrentViewType() == view_types::NetworkDiagram) {
        const int16_t mode = GetNetworkViewPrefs().linkType;
        for (int16_t i = 0; i < 3; ++i)
            win::CheckMenuItem(bar, uint16_t(kFirstRelationshipItem + i),
                               win::MF_BYCOMMAND | (i == mode ? win::MF_CHECKED : win::MF_UNCHECKED));
    }
    const bool anySelected = linksSelected_ || nodesSelected_;
    win::EnableMenuItem(bar, nc::kDeleteItem, win::MF_BYCOMMAND | (anySelected ? win::MF_ENABLED : win::MF_GRAYED));
    win::EnableMenuItem(bar, nc::kSelectAllItem, win::MF_BYCOMMAND | win::MF_ENABLED);
}

bool NodeChart::TakeMenuCommand(const MenuCommandEvt& event)
{
    const uint16_t item = event.GetItemID();
    switch (item) {
    case nc::kCutItem:
    case nc::kClearItem:
    case nc::kDeleteItem:
        // Cut and Clear do just what Delete does; nothing is copied. The item counts as handled
        // even when nothing is selected.
        DeleteSelection();
        return true;
    case nc::kSelectAllItem:
        SelectAll();
        return true;
    default:
        break;
    }
    const int16_t level = ZoomItemLevel(item);
    if (level < 0)
        return false;
    ZoomTo(level);
    return true;
}

// The result says whether the chart took the command. Delete with nothing selected is declined,
// while the edit bar's OK and Cancel are taken even if no edit is open.
bool NodeChart::TakeCommand(uint16_t id)
{
    switch (id) {
    case kEditBarOkId:
        if (editing_)
            Accept();
        return true;
    case kEditBarCancelId:
        Cancel();
        return true;
    case nc::kDeleteCommand:
        if (!linksSelected_ && !nodesSelected_)
            return false;
        DeleteSelection();
        return true;
    case nc::kZoomInCommand:
    case nc::kZoomOutCommand:
        return StepZoom(id);
    default:
        return false;
    }
}

// ---- Focus and keys ----

long NodeChart::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus()) {
        if (OnScreenSurface())
            if (MenuTargetHost* host = MenuTargetHostCell()) {
                host->SetCommandTarget(this);
                host->SetMenuTarget(this);
            }
    } else {
        const CellEditPort* field = EditField();
        // A changed edit ends when the focus leaves the chart, unless it goes to the edit field
        // itself: F2 and typing move it there on purpose.
        if (editChanged_ && !(field && event.OtherWindow() == field->FieldWindow()))
            SetEditing(false);
        // MouseButtonDn clears this before it asks for the focus and tests it afterwards, to
        // notice that the focus was lost again meanwhile. The modifier is forgotten too, as its
        // key-up would go to the other window.
        focusLost_ = 1;
        modifierHeld_ = 0;
        if (MenuTargetHost* host = MenuTargetHostCell()) {
            host->ReleaseCommandTarget(this);
            host->ReleaseMenuTarget(this);
        }
    }
    return ChildPane::FocusChange(event);
}

long NodeChart::KeyDown(const KeyEvt& event)
{
    // Keys are ignored during a drag: scrolling here would redraw the chart under an outline that
    // is still to be erased at its old place.
    if (dragMode_ != nc::kNoDrag)
        return 0;
    if (event.isSysKey())
        return ChildPane::KeyDown(event);
    const int16_t page = int16_t(grid_.Top() - grid_.Bottom() - 1);
    switch (event.VirtualKey()) {
    case win::VK_TAB:
        return 0;
    case win::VK_SHIFT:
    case win::VK_CONTROL:
        modifierHeld_ = 1;
        return 0;
    case win::VK_PRIOR:
        ScrollByKey(node_grid::kUp, page);
        return 0;
    case win::VK_NEXT:
        ScrollByKey(node_grid::kDown, page);
        return 0;
    case win::VK_LEFT:
        ScrollByKey(node_grid::kLeft, 1);
        return 0;
    case win::VK_UP:
        ScrollByKey(node_grid::kUp, 1);
        return 0;
    case win::VK_RIGHT:
        ScrollByKey(node_grid::kRight, 1);
        return 0;
    case win::VK_DOWN:
        ScrollByKey(node_grid::kDown, 1);
        return 0;
    case win::VK_DELETE:
        DeleteSelection();
        return 0;
    case win::VK_F2:
        // F2 carries on with the text of the edit that a click opened. The old text is saved for
        // Cancel, the position 999 puts the caret behind the text, and marking the edit as changed
        // makes its end store the text even if nothing more is typed.
        if (editing_ && EditField()) {
            savedText_ = editText_;
            EditField()->SetFieldText(editText_.Text());
            ShowEditButtons(true);
            win::SetFocus(EditField()->FieldWindow());
            EditField()->SelectText(999, 999);
            editChanged_ = 1;
        }
        return 0;
    default:
        return ChildPane::KeyDown(event);
    }
}

long NodeChart::Character(const KeyEvt& event)
{
    if (dragMode_ != nc::kNoDrag)
        return 0;
    const char c = event.ASCII();
    // Escape, Tab, Backspace and Return never start typing, and without an open edit and a field
    // there is nowhere to type.
    if (c == 27 || c == '\t' || c == '\b' || c == '\r' || !editing_ || !EditField())
        return ChildPane::Character(event);
    TypeIntoEdit(c);
    return 0;
}

// The first character typed on the node replaces the whole text, and the old text is kept for
// Cancel. With the focus moved to the field and the caret behind the character, what follows is
// typed there. The caller must have checked that an edit is open and the field exists.
void NodeChart::TypeIntoEdit(char c)
{
    savedText_ = editText_;
    const char typed[2] = {c, '\0'};
    editText_ = typed;
    EditField()->SetFieldText(typed);
    ShowEditButtons(true);
    win::SetFocus(EditField()->FieldWindow());
    EditField()->SelectText(1, 1);
    editChanged_ = 1;
}

long NodeChart::KeyUp(const KeyEvt& event)
{
    if (event.VirtualKey() == win::VK_SHIFT || event.VirtualKey() == win::VK_CONTROL) {
        modifierHeld_ = 0;
        return 0;
    }
    return ChildPane::KeyUp(event);
}

// ---- In-place editing ----

void NodeChart::ShowEditButtons(bool shown)
{
    if (!editBar_)
        return;
    for (EditBarButton* button : {editBar_->okButton.get(), editBar_->cancelButton.get()})
        if (button)
            button->ShowButton(shown);
}

void NodeChart::ReleaseEditBar()
{
    if (!editBar_)
        return;
    if (CellEditPort* field = EditField())
        field->Detach(this);
    ShowEditButtons(false);
    // A button is released only if it still reports to this chart, so that a listener set by
    // another view in the meantime is kept.
    for (EditBarButton* button : {editBar_->okButton.get(), editBar_->cancelButton.get()})
        if (button && button->Listener() == this)
            button->SetCommandListener(nullptr);
}

// Opens or ends the edit of the pressed task's field. Opening needs an edit field, a pressed task
// and a field that can be written, and otherwise does nothing. Ending stores a changed text,
// clears the bar and redraws; with no edit open it returns at once, so callers use it freely
// before scrolling or zooming.
void NodeChart::SetEditing(bool on)
{
    CellEditPort* field = EditField();
    if (on) {
        if (!field || !pressedTask_ || editFieldIndex_ < 0)
            return;
        const int16_t fieldId = FieldIdAt(editFieldIndex_);
        if (fieldId < 0 || pressedTask_->IsFieldReadOnly(fieldId))
            return;
        field->Attach(this);
        for (EditBarButton* button : {editBar_->okButton.get(), editBar_->cancelButton.get()})
            if (button)
                button->SetCommandListener(this);
        ShowEditButtons(false);
        FrameEditCell(CellCentre(editCell_), editFieldIndex_);
        editing_ = 1;
        editChanged_ = 0;
        FieldToString(*pressedTask_, fieldId, editText_);
        field->SetFieldText(editText_.Text());
        field->SetTextLimit(pressedTask_->FieldTextWidth(fieldId));
        // Cleared after the text is loaded, so that loading it isn't taken for a change by the
        // user.
        editBar_->field->SetModified(false);
        return;
    }
    if (!editing_)
        return;
    const bool changed = editChanged_ != 0;
    // Both marks are cleared before the text is stored. Storing may bring up a message and move
    // the focus, which calls this method again; that nested call must find no open edit.
    editing_ = 0;
    editChanged_ = 0;
    // Compared again after the store: if the new value changed the task's class, redrawing this
    // one node isn't enough and the whole chart is repainted.
    const int16_t shapeClass = PressedTaskClass();
    Task* task = pressedTask_;
    if (task && field && (changed || editBar_->field->IsModified())) {
        const int16_t fieldId = FieldIdAt(editFieldIndex_);
        // A refused value is reported by the record's own check; the edit ends all the same.
        if (task->SetFieldText(fieldId, editText_.Text(), FieldTextMode::Edit) == 0)
            FinishChartEdit(task->project);
    }
    editText_ = "";
    if (field) {
        field->SetFieldText("");
        editBar_->field->SetModified(false);
    }
    ReleaseEditBar();
    if (task && PressedTaskClass() == shapeClass)
        DrawNode(*task, CellCentre(editCell_));
    else
        Repaint();
}

void NodeChart::Accept()
{
    // Moving the focus off the field can already end and store the edit through EditFieldMessage;
    // the SetEditing call below then finds nothing open.
    SetFocus();
    savedText_ = "";
    ShowEditButtons(false);
    SetEditing(false);
}

void NodeChart::Cancel()
{
    if (!editing_)
        return;
    // The saved text is put back and both change marks are cleared before the edit ends. The focus
    // moves last: moved first, the field's loss of it would end the edit and store the typed text.
    editText_ = savedText_;
    if (CellEditPort* field = EditField())
        field->SetFieldText(editText_.Text());
    ShowEditButtons(false);
    // What the field showed before typing is what the task holds: nothing to store.
    editChanged_ = 0;
    if (editBar_ && editBar_->field)
        editBar_->field->SetModified(false);
    SetEditing(false);
    SetFocus();
}

long NodeChart::EditFieldMessage(const Event& event)
{
    // The field lost the focus to another window.
    if (event.Message() == win::WM_KILLFOCUS && EditField())
        SetEditing(false);
    return 0;
}

long NodeChart::EditChange(const ControlEvt& /*event*/)
{
    CellEditPort* field = EditField();
    if (!editing_ || !field)
        return 0;
    char text[kFieldTextRead] = {};
    field->GetFieldText(text, int16_t(sizeof text));
    // This copy, and not the field, is what gets stored when the edit ends, so it must follow each
    // change. The node's cell shows the text as it is typed.
    editText_ = text;
    DrawEditText(CellCentre(editCell_), editFieldIndex_);
    return 0;
}

bool NodeChart::EditFieldKeyDown(const KeyEvt& event)
{
    switch (event.VirtualKey()) {
    case win::VK_TAB:
    case win::VK_RETURN:
        Accept();
        return true;
    case win::VK_ESCAPE:
        Cancel();
        return true;
    // Arrow keys stay with the field and don't bring up the buttons, as moving the caret changes
    // nothing.
    case win::VK_LEFT:
    case win::VK_RIGHT:
    case win::VK_UP:
    case win::VK_DOWN:
        return false;
    default:
        ShowEditButtons(true);
        return false;
    }
}

bool NodeChart::EditFieldKeyUp(const KeyEvt& /*event*/) { return false; }

// ---- Mouse ----

long NodeChart::MouseButtonDn(const MouseEvt& event)
{
    // Off while a button is down; MouseButtonUp turns it on again for whichever button is
    // released.
    GetFrameServices().enableMainFrameHelp(false);
    if (!event.isLeftButton())
        return 0;
    dragMode_ = modifierHeld_ || event.isShiftHeld() || event.isCtrlHeld() ? nc::kModifierClick : nc::kNoDrag;
    // With a changed edit open, the press only takes the focus back, which ends the edit; it
    // starts no drag and selects nothing.
    if (editChanged_) {
        SetFocus();
        return 0;
    }
    focusLost_ = 0;
    SetFocus();
    if (focusLost_)
        return 0;
    SetEditing(false);
    pressPoint_ = event.Where();
    lastMousePoint_ = pressPoint_;
    pressCell_ = grid_.PixelToCell(pressPoint_, pressOffset_);
    pressCentre_ = CellCentre(pressCell_);
    Task* task = nullptr;
    // A task hidden by the filter is treated like an empty cell. pressedTask_ is replaced only on
    // a hit, so after a press on empty grid it still names the task pressed before.
    if (FindTaskAtCell(pressCell_, task) && PassesTaskFilter(*task)) {
        pressedTask_ = task;
        const int16_t zone = HitZone(pressOffset_);
        if (dragMode_ == nc::kModifierClick) {
            if (zone == nc::kOutside)
                ModifierPressOutsideNodes();
            else
                ToggleNodeSelection();
        } else if (zone == nc::kOutside) {
            PressOutsideNodes();
        } else if (zone == nc::kInnerZone) {
            // The zone decides the drag: the inner part of a node starts a link, the border starts
            // a move. Under a filter a border press does nothing, because the move could collide
            // with nodes the user can't see.
            BeginLinkDrag();
        } else if (!IsTaskFilterActive()) {
            BeginMoveDrag();
        }
        return 0;
    }
    if (dragMode_ == nc::kModifierClick)
        ModifierPressOutsideNodes();
    else
        PressOutsideNodes();
    return 0;
}

void NodeChart::ToggleNodeSelection()
{
    SetNodeSelected(*pressedTask_, !IsNodeSelected(*pressedTask_));
    InvertNode(pressCentre_, *pressedTask_);
    nodesSelected_ = 1;
}

long NodeChart::MouseButtonUp(const MouseEvt& event)
{
    if (event.isLeftButton()) {
        switch (dragMode_) {
        case nc::kLinkDrag:
            EndLinkDrag(event.Where());
            break;
        case nc::kMoveDrag:
            EndMoveDrag(event.Where());
            break;
        case nc::kBandDrag:
            EndRubberBand();
            break;
        default:
            break;
        }
        // Reset only after the End method has run, and for the left button alone.
        dragMode_ = nc::kNoDrag;
    }
    GetFrameServices().enableMainFrameHelp(true);
    return 0;
}

long NodeChart::MouseButtonDblClk(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    Task* task = nullptr;
    // Works with the cell and offset of the preceding press. That first click may have opened an
    // edit of the field, which is ended before the dialog appears.
    if (HitZone(pressOffset_) == nc::kInnerZone && FindTaskAtCell(pressCell_, task) && PassesTaskFilter(*task)) {
        SetEditing(false);
        GetFrameServices().openViewPreferences(NodeContentsPage());
        // The dialog takes the focus, so the release of a held Shift or Ctrl might not reach the
        // chart.
        modifierHeld_ = 0;
    }
    return 0;
}

// The pointer shows in advance what a press would do, so its conditions must match those in
// MouseButtonDn, including the missing move under a filter.
long NodeChart::MouseMove(const MouseEvt& event)
{
    if (dragMode_ == nc::kModifierClick)
        return 0;
    Point offset;
    const GridCell cell = grid_.PixelToCell(event.Where(), offset);
    int16_t pointer = nc::kNormalPointer;
    Task* task = nullptr;
    if (FindTaskAtCell(cell, task) && PassesTaskFilter(*task)) {
        const int16_t zone = HitZone(offset);
        if (zone == nc::kInnerZone)
            pointer = nc::kLinkPointer;
        else if (zone == nc::kBorderZone && !IsTaskFilterActive())
            pointer = nc::kMovePointer;
    }
    SetWindowPointer(this, GetMousePointer(pointer));
    return 0;
}

long NodeChart::MouseDrag(const MouseEvt& event)
{
    lastMousePoint_ = event.Where();
    if (event.isLeftHeld())
        DragTo(event.Where());
    return 0;
}

// Keeps the chart scrolling while the mouse is held still beyond the window's edge, when no move
// events come. Inside the window a tick does nothing. The slot is paused so that no further tick
// arrives while this one scrolls and draws.
void NodeChart::OnTimer(int16_t slot)
{
    TimerService& timers = TimerService::Instance();
    timers.Pause(slot);
    int16_t direction = 0;
    if (!grid_.ClassifyPixel(lastMousePoint_, direction))
        DragTo(lastMousePoint_);
    (void)timers.Resume(slot);  // a slot stopped by the drag's end stays stopped
}

void NodeChart::StartDragTimer() { timerSlot_ = TimerService::Instance().Start(this, nc::kDragScrollMs, false); }

// Slot 0 means that no timer runs, so a second call does nothing; the destructor relies on this
// when no drag is open.
void NodeChart::StopDragTimer()
{
    if (timerSlot_ != 0)
        TimerService::Instance().Stop(timerSlot_);
    timerSlot_ = 0;
}

void NodeChart::DragTo(Point point)
{
    int16_t direction = 0;
    const bool inside = grid_.ClassifyPixel(point, direction);
    switch (dragMode_) {
    case nc::kLinkDrag: {
        // The old line is erased before any scrolling, at the place where it was drawn. The
        // returns below then leave no line on the screen, and linkBandDrawn_ says so.
        if (linkBandDrawn_)
            ToggleLinkBand();
        if (!inside)
            ScrollByKey(direction, 1);
        if (!pressedTask_ || !PassesTaskFilter(*pressedTask_))
            return;
        Point offset;
        if (grid_.PixelToCell(point, offset) == pressCell_)
            return;
        Point start;
        if (!grid_.ClipCellLineToPixel(pressCell_, point, start))
            return;
        // After scrolling, the pressed node may be out of view; the line then starts where it
        // enters the window. Only a visible node has a border to start from.
        if (grid_.IsVisible(pressCell_))
            ClipToNodeBorder(start, point, *pressedTask_);
        linkBandFrom_ = start;
        linkBandTo_ = point;
        ToggleLinkBand();
        return;
    }
    case nc::kMoveDrag:
        // Erase, scroll, draw, in this order: the ghosts are placed relative to the grid's origin,
        // so after a scroll the old ones could no longer be hit. The band below follows the same
        // order.
        DrawGhosts(lastDrawnPoint_);
        if (!inside)
            ScrollByKey(direction, 1);
        DrawGhosts(point);
        lastDrawnPoint_ = point;
        return;
    case nc::kBandDrag:
        DrawBand(lastDrawnPoint_);
        if (!inside)
            ScrollByKey(direction, 1);
        DrawBand(point);
        lastDrawnPoint_ = point;
        return;
    default:
        return;
    }
}

void NodeChart::ToggleLinkBand()
{
    // Drawing and erasing are the same inversion; the flag keeps track of which one was last.
    InvertingLine(linkBandFrom_, linkBandTo_);
    linkBandDrawn_ = linkBandDrawn_ ? 0 : 1;
}

void NodeChart::BeginLinkDrag()
{
    ClearSelection();
    dragMode_ = nc::kLinkDrag;
    MouseTrap(true);
    StartDragTimer();
    linkBandDrawn_ = 0;
}

// Ends as one of four things: a click on the pressed node, a link to another visible node, a new
// linked task on a free cell, or nothing.
void NodeChart::EndLinkDrag(Point release)
{
    StopDragTimer();
    MouseTrap(false);
    if (linkBandDrawn_)
        ToggleLinkBand();
    Point offset;
    const GridCell cell = grid_.PixelToCell(release, offset);
    Project* project = ActiveProject();
    Task* task = nullptr;
    if (FindTaskAtCell(cell, task) && IsPlaced(*task) && PassesTaskFilter(*task)) {
        if (HitZone(offset) == nc::kOutside)
            return;
        // Released in the cell it began in, the drag was a click: it opens the field under the
        // pointer, if there is one, and makes the task the active one. The change is broadcast
        // only if another task was active.
        if (cell == pressCell_) {
            editCell_ = cell;
            editFieldIndex_ = FieldIndexAt(release);
            if (editFieldIndex_ >= 0)
                SetEditing(true);
            if (project && project->activeTask != pressedTask_) {
                project->activeTask = pressedTask_;
                BroadcastChange(this, change_codes::kCurrentTaskChanged);
                ShowTaskInSheet(*pressedTask_);
            }
            return;
        }
        {
            const UndoGroupScope group(nc::kLinkNodesName, change_codes::kTaskDataChanged);
            LinkPressedTaskTo(*task);
        }
        Repaint();
        return;
    }
    // Under a filter no task is created, since the cell that looks free may belong to a hidden
    // task.
    if (IsTaskFilterActive()) {
        ShowError(nc::kNoPlacingUnderFilter);
        return;
    }
    if (!node_grid::IsPlaceable(cell)) {
        BeepRefusal();
        return;
    }
    {
        const UndoGroupScope group(nc::kConnectNewTaskName, change_codes::kTaskDataChanged);
        Task* made = NewTaskAtCell(cell);
        if (!made)
            return;
        LinkPressedTaskTo(*made);
        FinishChartEdit(project);
    }
    Repaint();
}

// Appends a task to the active project and gives it the cell. It returns null without a project or
// memory. The caller checks the cell, opens the undo group beforehand, and repaints and finishes
// the edit afterwards.
Task* NodeChart::NewTaskAtCell(GridCell cell)
{
    Project* project = ActiveProject();
    if (!project)
        return nullptr;
    // The record heap answers null when it is out of memory; nothing has been recorded yet,
    // so the command's group is given up with it.
    Task* task = new Task(project);
    if (!task) {
        ShowError(nc::kNoMemoryForTask);
        return nullptr;
    }
    task->taskNumber = project->NewTaskNumber();
    project->AppendTask(task, false);
    BroadcastChange(this, change_codes::kCurrentTaskChanged);
    ShowTaskInSheet(*task);
    SetTaskCell(*task, cell);
    return task;
}

void NodeChart::BeginMoveDrag()
{
    dragMode_ = nc::kMoveDrag;
    // The drag may scroll the chart; a refused drop goes back to this origin.
    dragStartOrigin_ = GridCell{grid_.Left(), grid_.Top()};
    MouseTrap(true);
    StartDragTimer();
    // Pressing a node outside the selection makes it the only selected one; pressing a selected
    // node drags the whole selection.
    if (!IsNodeSelected(*pressedTask_)) {
        ClearSelection();
        SetNodeSelected(*pressedTask_, true);
        InvertNode(pressCentre_, *pressedTask_);
    }
    nodesSelected_ = 1;
    DrawGhosts(pressPoint_);
    // DragTo erases at this point first, so it must name the place where the ghosts were just
    // drawn.
    lastDrawnPoint_ = pressPoint_;
}

void NodeChart::DrawGhosts(Point point)
{
    Point offset;
    const GridCell at = grid_.PixelToCell(point, offset);
    ForEachTask(ActiveProject(), [&](Task& task) {
        if (!IsNodeSelected(task))
            return;
        const GridCell cell = GetTaskCell(task);
        // Each ghost keeps its distance from the pressed cell. With the press in (5, 490) and the
        // pointer in (6, 491), a selected node at (7, 488) gets its ghost in (8, 489). The
        // difference of the two offsets then adds the movement within the cell, so the ghosts
        // follow the pointer pixel by pixel.
        const GridCell target{int16_t(at.column + cell.column - pressCell_.column),
                              int16_t(at.row + cell.row - pressCell_.row)};
        Point centre;
        if (!grid_.CellToPixel(target, centre))
            return;
        DrawDragOutline(Point(int16_t(centre.X() + offset.X() - pressOffset_.X()),
                              int16_t(centre.Y() + offset.Y() - pressOffset_.Y())),
                        task);
    });
}

void NodeChart::RestoreDragOrigin()
{
    if (grid_.Left() == dragStartOrigin_.column && grid_.Top() == dragStartOrigin_.row)
        return;
    grid_.SetOrigin(dragStartOrigin_.column, dragStartOrigin_.row);
    SaveOrigin();
    UpdateScrollThumbs();
    Repaint();
}

void NodeChart::EndMoveDrag(Point release)
{
    StopDragTimer();
    MouseTrap(false);
    Point offset;
    const GridCell drop = grid_.PixelToCell(release, offset);
    DrawGhosts(lastDrawnPoint_);
    // Released on the very pixel of the press, it was a click: the node stays selected and nothing
    // moves.
    if (release == pressPoint_)
        return;
    // The move is counted in whole cells: from (5, 490) to (8, 488) is 3 columns right and 2 rows
    // down, so a node at (7, 489) goes to (10, 487).
    const int16_t dc = int16_t(drop.column - pressCell_.column);
    const int16_t dr = int16_t(drop.row - pressCell_.row);
    Project* project = ActiveProject();
    bool collision = false;
    bool offGrid = false;
    ForEachTask(project, [&](Task& task) {
        if (!IsNodeSelected(task))
            return;
        const GridCell cell = GetTaskCell(task);
        const GridCell moved{int16_t(cell.column + dc), int16_t(cell.row + dr)};
        Task* there = nullptr;
        // A target held by another selected node is no collision, because that node moves away as
        // well.
        if (FindTaskAtCell(moved, there) && !IsNodeSelected(*there))
            collision = true;
        if (!node_grid::IsPlaceable(moved))
            offGrid = true;
    });
    // One bad target refuses the whole move, so the selection keeps its shape. If both faults
    // occur, the collision is the one reported.
    if (collision || offGrid) {
        ShowError(collision ? nc::kTwoTasksAtOneLocation : nc::kNodesOffGrid);
        RestoreDragOrigin();
        return;
    }
    {
        const UndoGroupScope group(nc::kMoveNodesName, change_codes::kTaskDataChanged);
        // The new cells are worked out before any task moves, so that a node moving onto
        // another selected node's old cell is found at its old place by nobody.
        std::vector<std::pair<Task*, GridCell>> moves;
        ForEachTask(project, [&](Task& task) {
            if (!IsNodeSelected(task))
                return;
            const GridCell cell = GetTaskCell(task);
            moves.push_back({&task, GridCell{int16_t(cell.column + dc), int16_t(cell.row + dr)}});
        });
        for (const auto& [task, cell] : moves)
            SetTaskCell(*task, cell);
        FinishChartEdit(project);
    }
    Repaint();
}

// Needs the point, cell and offset of a press to be recorded already; they stay the fixed corner
// of the band.
void NodeChart::BeginRubberBand()
{
    dragMode_ = nc::kBandDrag;
    MouseTrap(true);
    StartDragTimer();
    DrawBand(pressPoint_);
    lastDrawnPoint_ = pressPoint_;
}

void NodeChart::DrawBand(Point point)
{
    Point offset;
    const GridCell at = grid_.PixelToCell(point, offset);
    const GridCell p = pressCell_;
    const GridCell q = at;
    // The two remaining corners mix the press and the pointer: for a press in (2, 490) and a
    // pointer in (5, 487) they are (2, 487) and (5, 490). Corners are held as cell and offset, not
    // as pixels, so the fixed one stays with the chart when it scrolls.
    const GridCell r{pressCell_.column, at.row};
    const GridCell s{at.column, pressCell_.row};
    const Point po = pressOffset_;
    const Point qo = offset;
    const Point ro(pressOffset_.X(), offset.Y());
    const Point so(offset.X(), pressOffset_.Y());
    const struct {
        GridCell a;
        Point ao;
        GridCell b;
        Point bo;
    } edges[4] = {{p, po, r, ro}, {p, po, s, so}, {r, ro, q, qo}, {s, so, q, qo}};
    for (const auto& edge : edges) {
        Point from;
        Point to;
        // Each side is clipped on its own, and one wholly out of view is skipped.
        if (grid_.ClipCellLine(edge.a, edge.b, edge.ao, edge.bo, from, to))
            InvertingLine(from, to);
    }
}

void NodeChart::EndRubberBand()
{
    StopDragTimer();
    MouseTrap(false);
    DrawBand(lastDrawnPoint_);
    Point offset;
    // The last drawn point decides, not the point of the release.
    const GridCell release = grid_.PixelToCell(lastDrawnPoint_, offset);
    Task* task = nullptr;
    // A band no larger than the slack in both directions counts as a click.
    const bool click = std::abs(lastDrawnPoint_.X() - pressPoint_.X()) <= nc::kClickSlack &&
                       std::abs(lastDrawnPoint_.Y() - pressPoint_.Y()) <= nc::kClickSlack;
    if (click) {
        const bool found = FindTaskAtCell(release, task);
        if (IsTaskFilterActive()) {
            if (!(found && PassesTaskFilter(*task)))
                ShowError(nc::kNoPlacingUnderFilter);
        } else if (!found) {
            // Only a cell that no task holds gets here, as a found task, visible or not, is left
            // alone.
            PlaceNode(pressCell_);
        }
        return;
    }
    // The corners are sorted, so the band may be drawn in any direction: from (6, 485) to (2, 490)
    // covers columns 2 to 6 and rows 485 to 490, edges included.
    const int16_t left = std::min(pressCell_.column, release.column);
    const int16_t right = std::max(pressCell_.column, release.column);
    const int16_t bottom = std::min(pressCell_.row, release.row);
    const int16_t top = std::max(pressCell_.row, release.row);
    ForEachTask(ActiveProject(), [&](Task& t) {
        if (!IsPlaced(t) || !PassesTaskFilter(t))
            return;
        const GridCell cell = GetTaskCell(t);
        if (cell.column < left || cell.column > right || cell.row < bottom || cell.row > top)
            return;
        Point centre;
        if (grid_.CellToPixel(cell, centre))
            InvertNode(centre, t);
        // Nodes in the band are toggled, so those selected before are deselected, and nodes
        // outside keep their state.
        SetNodeSelected(t, !IsNodeSelected(t));
    });
    nodesSelected_ = 1;
}

// Gives the cell to the active task if it has no place yet, and makes the next unplaced task
// active, so that repeated clicks place one task after another. If the active task is already
// placed, only the move to the next one happens. Without an active task a new one is made in the
// cell.
void NodeChart::PlaceNode(GridCell cell)
{
    Project* project = ActiveProject();
    if (!project)
        return;
    Task* active = project->activeTask;
    if (active) {
        const bool place = !IsPlaced(*active);
        if (place && !node_grid::IsPlaceable(cell)) {
            BeepRefusal();
            return;
        }
        Task* next = nullptr;
        {
            // Placing and moving on to the next task undo as one step.
            std::optional<UndoGroupScope> group;
            if (place) {
                group.emplace(nc::kPlaceNodeName, change_codes::kTaskDataChanged);
                SetTaskCell(*active, cell);
            }
            // The next unplaced task in sheet order, round from the end to the first.
            for (Task* t = active; t && !next; t = t->nextInSheet)
                if (!IsPlaced(*t))
                    next = t;
            // The second half of the round, from the first task up to the active one. With A, B,
            // C, D in the sheet, C just placed and only A unplaced, the loop above passes C and D
            // and this one finds A.
            for (Task* t = project->firstSheet; t && t != active && !next; t = t->nextInSheet)
                if (!IsPlaced(*t))
                    next = t;
            if (next == project->activeTask)
                next = nullptr;
            if (next) {
                // The old active task is recorded before it is overwritten, so that undoing the
                // placement also brings it back. With nothing placed there is no group, and the
                // change of task isn't recorded.
                if (group)
                    RecordUndo<DataUndo>(&project->activeTask, uint16_t(sizeof project->activeTask));
                project->activeTask = next;
            }
        }
        if (place) {
            Repaint();
            FinishChartEdit(project);
        }
        if (next) {
            BroadcastChange(this, change_codes::kCurrentTaskChanged);
            ShowTaskInSheet(*next);
        }
        return;
    }
    if (!node_grid::IsPlaceable(cell)) {
        BeepRefusal();
        return;
    }
    {
        const UndoGroupScope group(nc::kConnectNewTaskName, change_codes::kTaskDataChanged);
        if (!NewTaskAtCell(cell))
            return;
    }
    Repaint();
    FinishChartEdit(project);
}
