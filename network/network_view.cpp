/*
 * Draws the links of the network chart, finds and selects them with the mouse, and adds, edits or
 * removes them. A node's place is its task's network column and row, and links are reached through
 * their successor tasks in sheet order. A link's selection is a bit in its flags, shown by
 * inverting a band on the screen, so bit and band have to change together. Edits end in
 * FinishEdit, and Notify decides which change records call for new scroll ranges or a repaint.
 */
#include "network/network_view.h"

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "draw/geometry.h"
#include "grid/task_filter_tests.h"
#include "grid/task_sheet.h"
#include "model/field_edit_undo.h"
#include "model/edit_commit.h"
#include "model/link.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "network/inverting_drawing.h"
#include "network/link_dialog.h"
#include "network/node_view_preferences.h"

namespace nv = network_view;

namespace {

constexpr int16_t kLinkPen = 1;
constexpr int16_t kLabelBrush = 10;
constexpr int16_t kLabelZoom = 5;
// A selected link shows as an inverted band this wide around its line.
constexpr int16_t kHighlightWidth = 3;

// Hands visit a link and its successor, and stops at the first false. visit must not remove the
// link it was given, because the walk goes on from that link's NextLink.
template <class F>
void ForEachLink(Project* project, F&& visit)
{
    if (!project)
        return;
    for (Task* successor = project->firstSheet; successor; successor = successor->nextInSheet)
        for (Link* link = successor->FirstPredecessor(); link; link = link->NextLink())
            if (!visit(*link, *successor))
                return;
}

bool IsLinkSelected(const Link& link) { return (link.flags & nv::kLinkSelectedMark) != 0; }
void SetLinkSelected(Link& link, bool selected)
{
    link.flags = selected ? uint8_t(link.flags | nv::kLinkSelectedMark) : uint8_t(link.flags & ~nv::kLinkSelectedMark);
}

// The codes Notify acts on, apart from kPaintEnabled, which it handles earlier. With a code not
// listed here, Notify returns before it touches scroll ranges or picture.
bool IsOwnLinkChange(int16_t code)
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
    case 29:
    case 30:
    case 43:
    case 44:
    case 45:
    case 48:
    case 68:
    case 72:
    case 73:
    case 75:
    case 77:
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

}  // namespace

// One origin shared by the network views for as long as the program runs: SaveOrigin writes it and
// the constructor reads it, so a new view opens where the saved one stood.
GridCell& RememberedNetworkOrigin()
{
    static GridCell origin;
    return origin;
}

NetworkView::NetworkView(::Window* owner, ChangeNode* parentNode, NetworkPrefs& preferences, EditBar* editBar,
                         DrawSurface* outputDevice)
    : FormattedNodeChart(owner, parentNode, preferences.format, editBar, outputDevice), preferences_(preferences)
{
    ApplyWindowAndZoom();
    const GridCell origin = RememberedNetworkOrigin();
    // An origin of -1, -1 means there is no place to return to, and the grid keeps its own. The
    // scroll ranges and thumbs come after this, so that they follow the final origin.
    if (!(origin.column == -1 && origin.row == -1))
        Grid().SetOrigin(origin.column, origin.row);
    SetScrollRanges();
    UpdateScrollThumbs();
}

NetworkView::~NetworkView() = default;

// ---- Nodes ----

GridCell NetworkView::GetTaskCell(const Task& task) const
{
    // One negative coordinate is enough: rearranging gives a task a column but row -1 when its
    // column has no free row.
    if (task.networkColumn < 0 || task.networkRow < 0)
        return GridCell{};
    return GridCell{task.networkColumn, task.networkRow};
}

void NetworkView::SetTaskCell(Task& task, GridCell cell)
{
    // Both entries are made before the fields change, so that Undo gets the old cell.
    RecordUndo<PutUndo>(&task, task.FieldId(TaskField::NetworkColumn));
    RecordUndo<PutUndo>(&task, task.FieldId(TaskField::NetworkRow));
    task.networkColumn = cell.column;
    task.networkRow = cell.row;
}

void NetworkView::ShowTaskInSheet(Task& task)
{
    if (taskSheet_)
        taskSheet_->GoToTask(task.project, &task);
}

void NetworkView::SaveOrigin() { RememberedNetworkOrigin() = GridCell{Grid().Left(), Grid().Top()}; }

// ---- Links ----

bool NetworkView::Shows(Task& predecessor, Task& successor) const
{
    return IsPlaced(predecessor) && IsPlaced(successor) && PassesTaskFilter(predecessor) && PassesTaskFilter(successor);
}

void NetworkView::DrawLinks()
{
    const bool onScreen = Surface()->SurfaceKind() == kScreenSurface;
    ForEachLink(ActiveProject(), [&](Link& link, Task& successor) {
        Task* predecessor = link.predecessor;
        if (!predecessor || !Shows(*predecessor, successor))
            return true;
        const GridCell from = GetTaskCell(*predecessor);
        const GridCell to = GetTaskCell(successor);
        // A test on the cells alone drops links that cannot show before the line is clipped.
        if (!Grid().LineMayBeVisible(from, to))
            return true;
        // DrawLink and DrawLinkLabel read these two to cut the line at the right node shapes, so
        // they must be set before either is called.
        linkPredecessor_ = predecessor;
        linkSuccessor_ = &successor;
        const bool fromVisible = Grid().IsVisible(from);
        const bool toVisible = Grid().IsVisible(to);
        Point a;
        Point b;
        if (!Grid().ClipCellLine(from, to, Point(0, 0), Point(0, 0), a, b))
            return true;
        ChangePenByIndex(kLinkPen);
        DrawLink(a, b, fromVisible, toVisible);
        if (link.type != FinishToStart && toVisible)
            DrawLinkLabel(a, b, link.type);
        // Comes after the line and label, since the band inverts what is already drawn. Only the
        // screen shows a selection; a page does not.
        if (IsLinkSelected(link) && onScreen)
            HighlightLink(link, successor);
        return true;
    });
}

// The points are copies, so cutting them at the node borders leaves the caller's line whole for
// DrawLinkLabel. An end whose cell is not visible is not cut and gets no arrowhead. The cut comes
// before drawing so that the arrowhead's point lies on the successor's border.
void NetworkView::DrawLink(Point from, Point to, bool fromVisible, bool toVisible)
{
    if (fromVisible && linkPredecessor_)
        ClipToNodeBorder(from, to, *linkPredecessor_);
    if (toVisible && linkSuccessor_)
        ClipToNodeBorder(to, from, *linkSuccessor_);
    MoveTo(from);
    LineTo(to);
    if (toVisible && preferences_.format.showArrowheads == 1)
        DrawArrowhead(from, to);
}

void NetworkView::DrawLinkLabel(Point from, Point tip, int16_t type)
{
    if (GetZoomLevel() != kLabelZoom)
        return;
    if (linkSuccessor_)
        ClipToNodeBorder(tip, from, *linkSuccessor_);
    const double length = LineLength(from, tip);
    // The length is a divisor below, so a line without length gets no label.
    if (length == 0.0)
        return;
    const uint16_t textId = type == StartToStart     ? nv::kStartStartLabel
                            : type == FinishToFinish ? nv::kFinishFinishLabel
                            : type == 3              ? nv::kStartFinishLabel
                                                     : 0;
    if (textId == 0)
        return;
    const std::string text = LoadResText(textId);
    FontEntry* font = preferences_.format.GetFont();
    SelectFont(font);
    const Dimension size = TextSize(text.c_str());
    // Distance of the label's centre from the tip, back along the line. With a cell 100 high, a
    // node 60 high and text 10 high it is 40 / 5 + 6 = 14; for a line from (100, 50) to a tip at
    // (200, 50) the centre is then (186, 50).
    const double distance = (Grid().CellHeight() - NodeSize().Height()) / 5 + size.Height() * 0.6;
    const double dx = double(tip.X()) - from.X();
    const double dy = double(tip.Y()) - from.Y();
    const int16_t cx = int16_t(tip.X() - dx * distance / length);
    const int16_t cy = int16_t(tip.Y() - dy * distance / length);
    ChangeBrushByIndex(kLabelBrush);
    ChangePenByIndex(kLinkPen);
    TextPrint(text.c_str(), Point(int16_t(cx - size.Width() / 2), int16_t(cy - size.Height() / 2)));
    SelectFont(nullptr);
}

// Inverts the band whatever the selection bit says, so a second call takes it away again. For that
// the ends must be worked out just as DrawLinks and DrawLink do it, in the same order. The bit is
// left to the caller.
void NetworkView::HighlightLink(Link& link, Task& successor)
{
    Task* predecessor = link.predecessor;
    if (!predecessor)
        return;
    const GridCell from = GetTaskCell(*predecessor);
    const GridCell to = GetTaskCell(successor);
    Point a;
    Point b;
    if (!Grid().ClipCellLine(from, to, Point(0, 0), Point(0, 0), a, b))
        return;
    if (Grid().IsVisible(from))
        ClipToNodeBorder(a, b, *predecessor);
    if (Grid().IsVisible(to))
        ClipToNodeBorder(b, a, successor);
    InvertingDrawing(*this).WideLine(a, b, kHighlightWidth);
}

// Tests the line before it is cut at the node borders. Where several links pass within the
// tolerance, the first in sheet order wins. On a miss both results are null.
bool NetworkView::FindLinkAt(Point pixel, Link*& found, Task*& foundSuccessor)
{
    found = nullptr;
    foundSuccessor = nullptr;
    ForEachLink(ActiveProject(), [&](Link& link, Task& successor) {
        Task* predecessor = link.predecessor;
        if (!predecessor || !Shows(*predecessor, successor))
            return true;
        Point a;
        Point b;
        if (!Grid().ClipCellLine(GetTaskCell(*predecessor), GetTaskCell(successor), Point(0, 0), Point(0, 0), a, b))
            return true;
        if (!PointNearSegment(win::POINT{pixel.X(), pixel.Y()}, win::POINT{a.X(), a.Y()}, win::POINT{b.X(), b.Y()},
                              nv::kLinkHitTolerance))
            return true;
        found = &link;
        foundSuccessor = &successor;
        return false;
    });
    return found != nullptr;
}

// With select true the link must not be selected yet, because HighlightLink would take the band
// away while the bit stays set. PressOutsideNodes sees to that by calling this only when nothing
// is selected. A press that hits no link starts a rubber band.
void NetworkView::ToggleLinkAt(bool select)
{
    Link* link = nullptr;
    Task* successor = nullptr;
    if (!FindLinkAt(pressPoint_, link, successor)) {
        BeginRubberBand();
        return;
    }
    HighlightLink(*link, *successor);
    SetLinkSelected(*link, select ? true : !IsLinkSelected(*link));
    linksSelected_ = 1;
}

// With a selection present, the press just clears it; a further press is needed to pick a link.
void NetworkView::PressOutsideNodes()
{
    if (LinksSelected() || NodesSelected()) {
        ClearSelection();
        return;
    }
    ToggleLinkAt(true);
}

void NetworkView::ModifierPressOutsideNodes() { ToggleLinkAt(false); }

void NetworkView::UnhighlightTaskLinks(Task& task)
{
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        if (!IsLinkSelected(*link))
            continue;
        // The band exists on the screen alone, but the bit is cleared for whatever surface is
        // drawn on.
        if (Surface()->SurfaceKind() == kScreenSurface)
            HighlightLink(*link, task);
        SetLinkSelected(*link, false);
    }
}

void NetworkView::DeleteSelectedLinks()
{
    Project* project = ActiveProject();
    if (!LinksSelected() || !project)
        return;
    for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
        Link* link = task->FirstPredecessor();
        while (link) {
            if (!IsLinkSelected(*link)) {
                link = link->NextLink();
                continue;
            }
            SetLinkSelected(*link, false);
            RemoveLink(*task, link);
            // Starts again from the head of the list, as the walk cannot go on from a link that
            // was just removed. Links passed over before are unselected and are skipped again.
            link = task->FirstPredecessor();
        }
    }
    FinishEdit(EditCommit{this, change_codes::kLinksChanged, -1, project});
}

// Takes the task off the chart and removes its links in both directions: first those to its
// predecessors, then those other tasks have to it. The list head is read anew after each removal,
// and RemoveLinkTo is repeated until it finds nothing more. Nothing is committed here.
void NetworkView::RemoveNode(Task& task)
{
    SetTaskCell(task, GridCell{});
    while (Link* link = task.FirstPredecessor())
        RemoveLink(task, link);
    if (!task.project)
        return;
    for (Task* other = task.project->firstSheet; other; other = other->nextInSheet) {
        while (RemoveLinkTo(*other, task)) {}
    }
}

void NetworkView::LinkPressedTaskTo(Task& target)
{
    if (!pressedTask_)
        return;
    const int16_t type = preferences_.linkType;
    // After a drag from A to B, linkTailToHead 1 makes A the predecessor of B; another value makes
    // B the predecessor of A.
    const int16_t result = preferences_.format.linkTailToHead == 1 ? target.AddPredecessor(pressedTask_, type)
                                                                   : pressedTask_->AddPredecessor(&target, type);
    if (result == LinkResult::Linked) {
        FinishEdit(EditCommit{this, change_codes::kLinksChanged, -1, ActiveProject()});
        // Asked for here because Notify returns without repainting for a record this view sent
        // itself.
        RePaint();
    } else if (result == LinkResult::AlreadyLinked) {
        ShowError(nv::kLinkExists);
    } else if (result == LinkResult::Refused) {
        ShowError(nv::kLinkWouldLoop);
    }
}

// ---- Events ----

long NetworkView::MouseButtonDblClk(const MouseEvt& event)
{
    NodeChart::MouseButtonDblClk(event);
    if (!event.isLeftButton())
        return 0;
    Task* task = nullptr;
    // A double click on a node's shape is left to the base class. The part of a cell outside the
    // shape counts as background, since link lines run through it.
    if (FindTaskAtCell(pressCell_, task) && HitZone(pressOffset_) != node_chart::kOutside)
        return 0;
    Link* link = nullptr;
    Task* successor = nullptr;
    if (FindLinkAt(pressPoint_, link, successor))
        (void)RunLinkDialog(this, this, *link, *successor);  // OK commits and broadcasts the change
    RePaint();
    return 0;
}

long NetworkView::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus())
        BroadcastChange(this, change_codes::kNetworkDiagramActive);
    return NodeChart::FocusChange(event);
}

void NetworkView::Notify(const ChangeRecord& record)
{
    const int16_t code = record.code;
    if (code == change_codes::kPaintEnabled) {
        if (RepaintPending())
            RePaint();
        return;
    }
    if (!IsOwnLinkChange(code))
        return;
    // Done for each listed code, even when the tests below find no reason to repaint, and also
    // after the view's own edits.
    SetScrollRanges();
    UpdateScrollThumbs();
    if (code == change_codes::kActiveProjectChanged)
        ClearSelection();
    // A new current resource matters only when the filter depends on it, as other filters still
    // pass the same tasks; the same goes for the current task below.
    if (code == change_codes::kCurrentResourceChanged && !TaskFilterFollowsCurrentResource())
        return;
    if (code == change_codes::kCurrentTaskChanged && !TaskFilterFollowsCurrentTask())
        return;
    // The view's own edits were committed, schedule included, before they were broadcast.
    if (record.sender == this)
        return;
    if (code == change_codes::kNodeCharacteristicsChanged) {
        RebuildPens();
    }
    // The zoom is read from the format again, as the change may have come from outside this view.
    SetZoom(preferences_.format.zoom);
    RePaint();
}
