/*
 * Holds the task, resource and period panes side by side, keeps them on the same rows and ties
 * them to the rest of the program. Scrolling or moving the current cell in one pane comes in
 * through TopRowChanged and CurrentCellChanged, which scroll the others or make the row's task and
 * resource current and broadcast that. Changes made elsewhere arrive in Notify, which recounts
 * rows, repaints and moves the cells. Two flags, scrolling_ and syncSuppressed_, stop the view's
 * own moves from coming back as user actions. The dividers are stored as fractions of the usable
 * width, from which Layout places the panes.
 */
#include "lists/dist_sheet_view.h"

#include <algorithm>
#include <cmath>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "grid/task_filter_tests.h"
#include "lists/dist_field_panes.h"
#include "lists/dist_pane.h"
#include "lists/dist_period_pane.h"
#include "model/project.h"
#include "model/task.h"
#include "platform/classlib/color.h"
#include "platform/classlib/draw_objects.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

namespace codes = change_codes;

namespace {

constexpr int16_t kDividerPointer = 12;
constexpr int16_t kSolidPen = 0;

// Where the panes stood when the last view of the run went.
struct RememberedPlaces {
    // One top row serves all three panes, since they scroll vertically together.
    int32_t taskTopRow = 0;
    int32_t taskLeftColumn = 0;
    int32_t resourceLeftColumn = 0;
    // Kept as a date rather than a column, because the column of a date changes with the scale and
    // the project's start.
    DateTime leftDate = 0;
};

RememberedPlaces& Remembered()
{
    static RememberedPlaces places;
    return places;
}

// The codes after which the rows are counted again and every pane repaints.
constexpr int16_t kRowChangingCodes[] = {1,  2,  3,  5,  8,  9,  10, 11, 13, 15, 16, 17, 18, 21, 22, 24, 26, 39, 40,
                                         41, 43, 44, 47, 48, 69, 70, 72, 73, 74, 75, 76, 80, 93, 94, 95, 96, 99};

bool ChangesRows(int16_t code)
{
    return std::find(std::begin(kRowChangingCodes), std::end(kRowChangingCodes), code) != std::end(kRowChangingCodes);
}

}  // namespace

DistSheetView::DistSheetView(::Window* parent, ChangeNode* parentNode, const EditBarParts& editBar,
                             DrawSurface* pageSurface)
    : ChildPane(parent, parentNode, 9, pageSurface), splitter_(*this), onPage_(pageSurface != nullptr)
{
    ChangeBackground(Brush(Color(128, 128, 128)));
    EnableBorder(false);
    greyBrush_ = AcquireColorBrush(Color(128, 128, 128), false);
    greenPen_ = AcquirePen(kSolidPen, 1, Color(0, 128, 0), false);
    // Each pane receives a view whose later panes are still null, so a pane's constructor must not
    // call view methods that reach across the panes, such as ActivePane or RepaintPanes.
    periodPane_ = std::make_unique<DistPeriodPane>(*this, editBar, pageSurface);
    resourcePane_ = std::make_unique<DistResourcePane>(*this, editBar, pageSurface);
    taskPane_ = std::make_unique<DistTaskPane>(*this, editBar, pageSurface);
    MoveChild(0, 0, 500, 500, false);
}

DistSheetView::~DistSheetView()
{
    // A view built for a page leaves the remembered places alone, so printing does not move where
    // the next screen view opens.
    if (!onPage_) {
        RememberedPlaces& places = Remembered();
        places.taskTopRow = taskPane_->TopRow();
        places.taskLeftColumn = taskPane_->LeftColumn();
        places.resourceLeftColumn = resourcePane_->LeftColumn();
        places.leftDate = periodPane_->LeftDate();
    }
    // Paid while all three panes still exist, because a broadcast that comes back to Notify uses
    // each of them. The places are read first, since Notify may scroll the period pane.
    periodPane_->PayPendingBroadcast();
    taskPane_.reset();
    resourcePane_.reset();
    periodPane_.reset();
    ReleaseBrush(greyBrush_, false);
    ReleasePen(greenPen_, false);
}

DistPane& DistSheetView::ActivePane() const
{
    if (taskPane_->IsActive())
        return *taskPane_;
    if (resourcePane_->IsActive())
        return *resourcePane_;
    // The period pane is also the answer when no pane is active.
    return *periodPane_;
}

bool DistSheetView::IsOwnNode(const ChangeNode* sender) const
{
    return sender == this || sender == taskPane_.get() || sender == resourcePane_.get() || sender == periodPane_.get();
}

// The row, period and cell caches are switched together. The cell is forgotten at both ends, so
// contents computed before a burst are not shown in it, nor the burst's last cell afterwards.
void DistSheetView::BeginRowCache()
{
    rows_.BeginRowCache();
    periodPane_->Periods().BeginCaching();
    periodPane_->ForgetCellCache();
}

void DistSheetView::EndRowCache()
{
    rows_.EndRowCache();
    periodPane_->Periods().EndCaching();
    periodPane_->ForgetCellCache();
}

// ---- Layout and dividers ----

int16_t DistSheetView::UsableWidth(int16_t width) { return std::max<int16_t>(int16_t(width - 2 * kDividerGap), 1); }

// Both settings are measured from the view's left edge, so resourceWidth gives the resource pane's
// right edge, not its own width. With 600 usable pixels, 0.25 and 0.5 give edges at 150 and 300,
// leaving 150 for the resource pane. A fraction that is not finite counts as 0, and the task edge
// is held at or left of the resource edge.
DistSheetView::PaneEdges DistSheetView::EdgesFor(int16_t width)
{
    const DistributionSettings& settings = GetDistributionSettings();
    const int16_t usable = UsableWidth(width);
    auto edge = [usable](double fraction) {
        const double share = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
        return int16_t(std::trunc(usable * share));
    };
    PaneEdges edges;
    edges.resourceRight = edge(settings.resourceWidth);
    edges.taskRight = std::min(edge(settings.taskWidth), edges.resourceRight);
    return edges;
}

// Each divider is limited by the other's stored position, so dragging one cannot push the other
// along.
void DistSheetView::DividerLimits(int16_t divider, int16_t width, int16_t& low, int16_t& high)
{
    const DistributionSettings& settings = GetDistributionSettings();
    const int16_t usable = UsableWidth(width);
    if (divider == 1) {
        low = kDividerClearance;
        high = int16_t(std::trunc(usable * settings.resourceWidth - kDividerClearance + kDividerGap));
    } else {
        low = int16_t(std::trunc(usable * settings.taskWidth + kDividerClearance));
        high = int16_t(width - kDividerClearance);
    }
    // A view too narrow for both clearances keeps the divider where the low limit is.
    high = std::max(high, low);
}

void DistSheetView::Layout()
{
    const Rectangle client = CanvasRect();
    const int16_t width = client.Width();
    const int16_t height = client.Height();
    const PaneEdges edges = EdgesFor(width);
    const int16_t resourceLeft = int16_t(edges.taskRight + kDividerGap);
    // The edges leave out the divider gaps, so the resource pane is shifted by one gap and the
    // period pane by two.
    const int16_t periodLeft = int16_t(edges.resourceRight + 2 * kDividerGap);
    MoveChildWindow(taskPane_.get(), 0, 0, edges.taskRight, height, true);
    MoveChildWindow(resourcePane_.get(), resourceLeft, 0, int16_t(edges.resourceRight - edges.taskRight), height, true);
    MoveChildWindow(periodPane_.get(), periodLeft, 0, std::max<int16_t>(int16_t(width - periodLeft), 0), height, true);
    RepaintPanes();
}

int16_t DistSheetView::DividerAt(int16_t x) const
{
    const DistributionSettings& settings = GetDistributionSettings();
    const int16_t usable = UsableWidth(CanvasRect().Width());
    // The split point lies midway between the dividers: with edges at 150 and 300 it is 225 plus
    // one gap, as the first divider is centred half a gap past its edge and the second one and a
    // half.
    return x < int16_t(std::trunc(usable * (settings.taskWidth + settings.resourceWidth) / 2 + kDividerGap)) ? 1 : 2;
}

void DistSheetView::ClampDivider(Point& point) const
{
    int16_t low = 0;
    int16_t high = 0;
    DividerLimits(draggedDivider_ ? draggedDivider_ : int16_t(1), CanvasRect().Width(), low, high);
    // std::clamp requires low not to exceed high, which DividerLimits ensures even in a very
    // narrow view.
    point = Point(std::clamp(point.X(), low, high), point.Y());
}

void DistSheetView::DropDivider(Point point)
{
    DistributionSettings& settings = GetDistributionSettings();
    // UsableWidth is at least 1, so the divisions below cannot be by zero.
    const double usable = UsableWidth(CanvasRect().Width());
    double taskWidth = settings.taskWidth;
    double resourceWidth = settings.resourceWidth;
    if (draggedDivider_ == 1)
        taskWidth = point.X() / usable;
    else if (draggedDivider_ == 2)
        resourceWidth = (point.X() - kDividerGap) / usable;
    // The task pane's edge stays left of the resource pane's, both inside the view.
    if (taskWidth > 0.0 && taskWidth < resourceWidth && resourceWidth < 1.0) {
        settings.taskWidth = taskWidth;
        settings.resourceWidth = resourceWidth;
    }
    draggedDivider_ = 0;
    // Runs even when the new position was refused, putting the panes back by the unchanged
    // settings. With 600 usable pixels and resourceWidth at 0.5, dropping the first divider at 180
    // stores 0.3, while 330 would give 0.55 and is refused.
    Layout();
}

long DistSheetView::ReSize(const ReSizeEvt& event)
{
    ChildPane::ReSize(event);
    Layout();
    return 0;
}

long DistSheetView::MouseMove(const MouseEvt&)
{
    // The panes cover all but the divider gaps, so a mouse over the view's own surface is over a
    // divider.
    SetWindowPointer(this, GetMousePointer(kDividerPointer));
    return 0;
}

long DistSheetView::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    // The divider has to be chosen before the drag starts, because ClampDivider and DropDivider
    // act on the chosen one.
    PickDivider(event.Where().X());
    ChangeNode::UpdateWindows(this);
    const Rectangle client = CanvasRect();
    splitter_.BeginDrag(Point(0, client.Height()), Point(client.Width(), 0), event.Where(), kDragVerticalDivider);
    return 0;
}

// ---- Keeping the panes and the model in step ----

void DistSheetView::CurrentCellChanged(int32_t row)
{
    Project* project = DistRowModel::ActiveProject();
    if (row < 0 || !project)
        return;
    const DistRow mapped = rows_.MapRow(row);
    // While the view itself places the cells, the active task and current resource must stay as
    // they are.
    if (syncSuppressed_)
        return;
    if (mapped.task && mapped.task != project->activeTask) {
        // Set before the broadcasts, so receivers that read the active task find the new one.
        project->activeTask = mapped.task;
        DistPane& active = ActivePane();
        if (&active == periodPane_.get())
            periodPane_->PayPendingBroadcast();
        // Sent in the active pane's name, which IsOwnNode recognises, so Notify does not move the
        // cells back to the task's first row.
        BroadcastChange(&active, codes::kCurrentTaskChanged, -1);
    }
    ResourceTable* table = ResourceTable::Global();
    if (table && mapped.assignment && mapped.assignment->resource &&
        mapped.assignment->resource != PlaceholderResource() &&
        mapped.assignment->resource != table->CurrentResource()) {
        table->SetCurrentResource(mapped.assignment->resource);
        BroadcastChange(this, codes::kCurrentResourceChanged, -1);
    }
}

void DistSheetView::TopRowChanged(DistPane& source, int32_t row)
{
    if (scrolling_)
        return;
    // Scrolling the other panes can report back here; the flag ends that round instead of letting
    // the panes scroll each other in turn.
    scrolling_ = true;
    for (DistPane* pane : {static_cast<DistPane*>(taskPane_.get()), static_cast<DistPane*>(resourcePane_.get()),
                           static_cast<DistPane*>(periodPane_.get())})
        if (pane != &source)
            (void)pane->ScrollToTopLeft(row, pane->LeftColumn(), true);
    scrolling_ = false;
}

void DistSheetView::MoveCurrentCells(int32_t row)
{
    syncSuppressed_ = true;
    for (DistPane* pane : {static_cast<DistPane*>(taskPane_.get()), static_cast<DistPane*>(resourcePane_.get()),
                           static_cast<DistPane*>(periodPane_.get())})
        (void)pane->SetCurrentCell(row, std::max(pane->CurrentColumn(), int32_t(0)), pane == &ActivePane());
    syncSuppressed_ = false;
}

void DistSheetView::GoToTask(const Task& task)
{
    ResourceTable* table = ResourceTable::Global();
    // Goes to the task's assignment to the current resource if it is listed, else to the task's
    // first row. For a task not listed at all this is row 0, and the active task still stays
    // unchanged because syncing is suppressed.
    MoveCurrentCells(rows_.FirstRowOf(&task, table ? table->CurrentResource() : nullptr));
}

void DistSheetView::ShowPanes()
{
    const RememberedPlaces& places = Remembered();
    Project* project = DistRowModel::ActiveProject();
    ResourceTable* table = ResourceTable::Global();
    const int32_t current = project && project->activeTask
                                ? rows_.FirstRowOf(project->activeTask, table ? table->CurrentResource() : nullptr)
                                : 0;
    // Without this, placing the cells would make the task on that row the active one and broadcast
    // it while the view is still opening.
    syncSuppressed_ = true;
    (void)taskPane_->ScrollToTopLeft(places.taskTopRow, places.taskLeftColumn, false);
    (void)taskPane_->SetCurrentCell(current, places.taskLeftColumn, true);
    (void)resourcePane_->ScrollToTopLeft(places.taskTopRow, places.resourceLeftColumn, false);
    (void)resourcePane_->SetCurrentCell(current, places.resourceLeftColumn, true);
    // The remembered date becomes a column under the scale now in force; a date before the first
    // period falls into that period.
    const int32_t dateColumn = periodPane_->ColumnOfDate(places.leftDate);
    (void)periodPane_->ScrollToTopLeft(places.taskTopRow, dateColumn, false);
    (void)periodPane_->SetCurrentCell(current, dateColumn, true);
    syncSuppressed_ = false;
    for (DistPane* pane : {static_cast<DistPane*>(taskPane_.get()), static_cast<DistPane*>(resourcePane_.get()),
                           static_cast<DistPane*>(periodPane_.get())})
        pane->Show();
    Show();
}

void DistSheetView::RepaintPanes()
{
    // Must come before the repaints, which would otherwise be able to draw the kept cell's old
    // contents.
    periodPane_->ForgetCellCache();
    taskPane_->RepaintAll();
    resourcePane_->RepaintAll();
    periodPane_->RepaintAll();
}

void DistSheetView::Notify(const ChangeRecord& record)
{
    ChildPane::Notify(record);
    const int16_t code = record.code;
    if (ChangesRows(code)) {
        rows_.MarkStale();
        periodPane_->ForgetCellCache();
        // Done for the view's own edits too, since entered work can stretch the project's extent
        // and shift the periods under the pane. The counts and the cell must already be discarded,
        // as a scroll may ask for them.
        const bool moved = periodPane_->Reanchor();
        // An assignment change sent by the view or one of its panes skips the full repaint; the
        // same code from elsewhere, or another row-changing code from a pane, does not.
        if (!IsOwnNode(record.sender) || code != codes::kAssignmentsChanged) {
            if (!moved)
                periodPane_->RepaintAll();
            taskPane_->RepaintAll();
            resourcePane_->RepaintAll();
        }
        return;
    }
    if (code == codes::kCurrentTaskChanged) {
        if (TaskFilterFollowsCurrentTask()) {
            // With such a filter a new current task changes which rows are listed, so they are
            // marked stale before the cells are moved.
            rows_.MarkStale();
            RepaintPanes();
        }
        // A change sent by the view's own panes came from a cell that is already in place, so only
        // outside senders cause a move.
        if (!IsOwnNode(record.sender))
            if (Project* project = DistRowModel::ActiveProject(); project && project->activeTask)
                GoToTask(*project->activeTask);
        return;
    }
    // A new current resource alone does not move the cells; it matters here only when the task
    // filter depends on it.
    if (code == codes::kCurrentResourceChanged && TaskFilterFollowsCurrentResource()) {
        rows_.MarkStale();
        RepaintPanes();
    }
}

// ---- The view in the main frame ----

DistSheetFrameView::DistSheetFrameView(const ViewBuildContext& context)
    : view_(std::make_unique<DistSheetView>(&context.frame, &context.frame,
                                            context.editBar ? context.editBar->Parts() : EditBarParts{}))
{}

DistSheetFrameView::~DistSheetFrameView() = default;

bool DistSheetFrameView::Offers(uint16_t id) const
{
    return id == uint16_t(dist_commands::kZoomIn) || id == uint16_t(dist_commands::kZoomOut);
}

bool DistSheetFrameView::Zoom(uint16_t buttonId) { return view_->Commands().Zoom(int16_t(buttonId)); }

std::vector<Window*> DistSheetFrameView::Panes() const { return {view_.get()}; }

void DistSheetFrameView::Shown()
{
    // The panes need their sizes before ShowPanes scrolls them to the remembered places, and the
    // period pane must be visible before it can take the focus.
    view_->Layout();
    view_->ShowPanes();
    view_->PeriodPane().SetFocus();
}

// With the totals rows on, an open project always has at least one row, so it counts as printable
// even when no task is listed.
bool DistSheetFrameView::NothingToPrint() const { return view_->Rows().RowCount() == 0; }

void DistSheetFrameView::BringTaskIntoView(Task& task) { view_->GoToTask(task); }

std::unique_ptr<FrameView> BuildDistSheetView(const ViewBuildContext& context)
{
    return std::make_unique<DistSheetFrameView>(context);
}
