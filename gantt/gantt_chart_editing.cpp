// GanttChart: editing the schedule with the mouse. Each task row of the pane offers drag zones
// over its bar: the progress point, the start of the remaining work (delay), the finish
// (extend) and the bar as the start of a finish-to-start link. A drag shows inverted feedback
// while the button is held, scrolls the time (and in a link drag the rows) every 250 ms while
// the mouse is outside the pane, and on release changes the task or adds the link in one
// named undo group, then broadcasts the change.
#include <algorithm>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "draw/geometry.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_chart.h"
#include "model/edit_commit.h"
#include "model/link.h"
#include "model/project.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr uint16_t kLinkTasksName = 4014;
constexpr uint16_t kModifyCompleteName = 4015;
constexpr uint16_t kModifyDelayName = 4016;
constexpr uint16_t kExtendTaskName = 4017;
constexpr uint16_t kCircularLinkMessage = 6432;
constexpr uint16_t kLinkExistsMessage = 6433;
constexpr uint16_t kOtherProjectMessage = 6827;

// The pointer set's indexes of the zones' cursors.
constexpr int16_t kExtendPointer = 1;    // CURSOR 471
constexpr int16_t kProgressPointer = 6;  // CURSOR 476
constexpr int16_t kDelayPointer = 7;     // CURSOR 477
constexpr int16_t kLinkPointer = 10;     // CURSOR 479

// The drag zones in the order a point is tested against them, with the mode each starts.
struct ZoneMode {
    GanttChart::HitZoneKind zone;
    int16_t mode;
    int16_t pointer;
};
// The zones overlap, so this order decides which drag a press starts: near the remaining start
// progress wins over the link and delay zones, and on the shared column at the finish the link
// wins over extend. Changing the order changes what users can grab on narrow bars.
constexpr ZoneMode kZoneOrder[] = {
    {GanttChart::ProgressZone, GanttChart::kProgressDrag, kProgressPointer},
    {GanttChart::LinkZone, GanttChart::kLinkDrag, kLinkPointer},
    {GanttChart::DelayZone, GanttChart::kDelayDrag, kDelayPointer},
    {GanttChart::ExtendZone, GanttChart::kExtendDrag, kExtendPointer},
};

// Saturates instead of wrapping, so a coordinate far outside the pane stays on its own side; 40000
// becomes 32767, not a negative number.
int16_t Clamp16(int64_t value) { return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// The rectangle from x1 to x2 and from yTop down to yBottom, both ends included.
Rectangle Span(int32_t x1, int32_t x2, int32_t yTop, int32_t yBottom)
{
    // The + 1 makes both ends count: x 10 to 14 gives a width of 5. A reversed range shrinks to
    // one pixel at x1 or yBottom rather than getting a negative size.
    return Rectangle(Clamp16(x1), Clamp16(yBottom), Clamp16(std::max(0, x2 - x1) + 1),
                     Clamp16(std::max(0, yTop - yBottom) + 1));
}

// The signed progress date of a drag date: the negated finish when it lies past the finish.
DateTime OverrideDate(const Task& task, DateTime date) { return date > task.schedFinish ? -task.schedFinish : date; }

}  // namespace

// A task of zero length. Its drag feedback is a diamond, since a rectangle from start to finish
// would have no width.
bool GanttChart::IsMilestone(const Task& task) const { return task.schedStart == task.schedFinish; }

// ---- Drag zones ----

void GanttChart::RefillHitZones()
{
    // The zones are cleared before the summary test, so a chart switched to full summary is left
    // with none and a press there starts no drag.
    for (RectList& zones : hitZones_)
        zones.Clear();
    if (FullSummaryMode())
        return;
    VisibleDateRange();
    const Rectangle& content = Content();
    const int32_t rows = ListedRowsCached();
    int32_t y = content.Top();
    // Y grows upward, so the walk starts at the content's top and subtracts row heights. A row
    // that begins inside the pane and runs past its bottom still gets zones.
    for (int32_t r = topRow_; r < rows && y >= content.Bottom(); ++r) {
        const GanttRow row = RowAt(r);
        if (row.IsTask() && !IsSummarizedParent(*row.task))
            AddHitZones(*row.task, y - BarOffset(row));
        y -= RowHeight(row);
    }
}

// Turns one bar into overlapping zones. The upper half holds the link zone and the lower half the
// delay zone, while progress and extend use the full height around the remaining start and after
// the finish. The rectangles are pane coordinates and go stale as soon as the pane scrolls or
// resizes, so RefillHitZones must build them again.
void GanttChart::AddHitZones(Task& task, int32_t barTop)
{
    const DateTime firstVisible = Bar().Settings().firstVisibleDate;
    const DateTime rightEdge = RightEdgeDate();
    if (!SpanMode() || (task.displayOptions & TaskDisplay::HideGanttBar) || task.schedStart > rightEdge ||
        task.schedFinish < firstVisible)
        return;
    const Rectangle& content = Content();
    // Dates outside the window are pinned to the content's edges, so a bar that runs off the pane
    // keeps zones on its visible part.
    const auto xOf = [&](DateTime date) -> int32_t {
        if (date < firstVisible)
            return content.Left();
        if (date > rightEdge)
            return content.Right();
        return DateToX(date);
    };
    const int32_t xs = xOf(task.schedStart);
    const int32_t xr = xOf(task.remainingStart);
    const int32_t xf = xOf(task.schedFinish);
    const int32_t b = barHeight_;
    // The unit for all zone widths: at 96 pixels per inch and a bar 12 high it is max(1, 4, 2) =
    // 4. The 1 keeps a zone from losing its width on tiny bars.
    const int32_t h = std::max<int32_t>({1, GetPixelsPerInch().X() / 20, b / 5});
    // With h = 4, remaining work of less than 8 pixels is narrow: the handles then move outward,
    // because zones inside the bar would leave too little to hit.
    const bool narrow = xf - xr < 2 * h;
    const int32_t upperBottom = barTop - b / 2;
    // One pixel below the upper half, so the two halves never share a row: barTop 100 and height
    // 12 give 94 to 100 above and 88 to 93 below.
    const int32_t lowerTop = upperBottom - 1;
    const int32_t barBottom = barTop - b;
    const bool delay = task.CanEditDelay();
    // A finish beyond the right edge was pinned by xOf, so an extend zone there would sit at the
    // pane's border instead of at the real finish.
    const bool extend = task.schedFinish <= rightEdge && task.IsPlainTask();
    // Example with h = 4, start 100, remaining start 156, finish 160: link covers 100 to 168,
    // delay 156 to 168, extend 168 to 180 and progress 148 to 156.
    if (narrow) {
        (void)hitZones_[LinkZone].Add(Span(xs, xf + 2 * h, barTop, upperBottom));
        if (delay)
            (void)hitZones_[DelayZone].Add(Span(xr, xf + 2 * h, lowerTop, barBottom));
        if (extend)
            (void)hitZones_[ExtendZone].Add(Span(xf + 2 * h, xf + 5 * h, barTop, barBottom));
    } else {
        (void)hitZones_[LinkZone].Add(Span(xs + h, xf, barTop, upperBottom));
        if (delay)
            (void)hitZones_[DelayZone].Add(Span(xr + h, xf, lowerTop, barBottom));
        if (extend)
            (void)hitZones_[ExtendZone].Add(Span(xf, xf + 5 * h, barTop, barBottom));
    }
    // The remaining start must itself be visible, since a pinned x would offer a progress handle
    // where no progress point is drawn.
    if (task.remainingStart >= firstVisible && task.remainingStart <= rightEdge && task.IsOwnTask()) {
        if (narrow)
            (void)hitZones_[ProgressZone].Add(Span(xr - 2 * h, xr, barTop, barBottom));
        else
            (void)hitZones_[ProgressZone].Add(Span(xr - h, xr + h, barTop, barBottom));
    }
}

int16_t GanttChart::DragModeAt(Point point) const
{
    for (const ZoneMode& z : kZoneOrder)
        if (hitZones_[size_t(z.zone)].Contains(point))
            return z.mode;
    return kNoDrag;
}

// Walks the same table in the same order as DragModeAt, so the cursor shown over a point announces
// the drag that a press there would start.
int16_t GanttChart::PointerIndexAt(Point point) const
{
    for (const ZoneMode& z : kZoneOrder)
        if (hitZones_[size_t(z.zone)].Contains(point))
            return z.pointer;
    return kNormalPointer;
}

long GanttChart::ReSize(const ReSizeEvt& event)
{
    const long result = TimeScaledPane::ReSize(event);
    // The zones depend on the content rectangle, so they are rebuilt after the base class has
    // handled the new size.
    if (!offScreen_)
        RefillHitZones();
    return result;
}

long GanttChart::MouseMove(const MouseEvt& event)
{
    // While a drag runs the pointer stays as it was at the press, whatever zone the mouse crosses.
    if (dragMode_ == kNoDrag)
        SetWindowPointer(this, GetMousePointer(PointerIndexAt(event.Where())));
    return 0;
}

// ---- Press ----

long GanttChart::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    // F1 asks for nothing while the button is held; the release switches help on again.
    GetFrameServices().enableMainFrameHelp(false);
    dragMode_ = kNoDrag;
    // Cleared just before SetFocus and tested just after, so a nonzero value can only come from
    // the focus change itself; the press is then dropped before anything is selected.
    focusLost_ = 0;
    SetFocus();
    if (focusLost_)
        return 0;
    Update();
    const Point point = event.Where();
    const GanttRowHit hit = RowAtY(point.Y());
    if (!hit.row.IsTask())
        return 0;
    Project* project = hit.row.project;
    Task* task = hit.row.task;
    ProjectList* list = OpenProjects();
    // Activating another project also sets its active task, and the one project broadcast covers
    // both. The task broadcast is for a new task within the project that is already active.
    if (list && list->active != project) {
        list->active = project;
        project->activeTask = task;
        BroadcastChange(this, change_codes::kActiveProjectChanged);
    } else if (project->activeTask != task) {
        project->activeTask = task;
        BroadcastChange(this, change_codes::kCurrentTaskChanged);
    }
    // Comes after the broadcast and before StartDrag draws. Inverted feedback relies on the pixels
    // beneath it staying unchanged until the same shape is drawn again.
    Update();
    // Set even when the point lies in no zone. The later handlers therefore test dragMode_ before
    // they use the task.
    dragTask_ = task;
    dragY_ = TaskBarY(project, *task);
    const int16_t mode = DragModeAt(point);
    if (mode != kNoDrag)
        StartDrag(mode, point);
    return 0;
}

// Sets the starting date, draws the first feedback, then takes the capture and the timer. An
// unknown mode backs out before either is taken, so nothing has to be released.
bool GanttChart::StartDrag(int16_t mode, Point point)
{
    Task& task = *dragTask_;
    dragMode_ = mode;
    lastMouse_ = point;
    switch (mode) {
    case kProgressDrag: {
        // A press left of the start counts as the start, so progress can't begin before the task
        // does.
        dragDate_ = std::max(XToDate(point.X()), task.schedStart);
        const UndoSuspension pause(true);  // the chart's own drawing aid, the progress override
        task.SetProgressOverride(true);
        task.SetProgressOverrideDate(OverrideDate(task, dragDate_));
        break;
    }
    case kLinkDrag:
        // The link line starts at the middle of the bar, while the other drags keep dragY_ at its
        // top. Its tail is kept as a date, so it follows the time axis when the pane scrolls.
        dragY_ -= barHeight_ / 2;
        dragDate_ = XToDate(point.X());
        DrawRubberLink(point);
        break;
    case kDelayDrag:
        dragDate_ = task.remainingStart;
        DrawRubberBand(task.remainingStart, task.schedFinish, IsMilestone(task));
        // The width is kept in pixels and the grab point as an offset from the remaining start.
        // With the remaining start at x 100, the finish at 160 and a press at 130, the width is 60
        // and the offset 30; moving the mouse to 150 puts the band near 120 to 180, before
        // snapping.
        rubberWidth_ = DateToX(task.schedFinish) - DateToX(dragDate_);
        grabOffset_ = point.X() - DateToX(dragDate_);
        break;
    case kExtendDrag:
        dragDate_ = task.schedFinish;
        DrawRubberBand(task.remainingStart, task.schedFinish, task.remainingStart == task.schedFinish);
        break;
    default:
        dragMode_ = kNoDrag;
        return false;
    }
    // The capture keeps mouse events coming while the pointer is outside the window; MouseButtonUp
    // gives it back.
    win::SetCapture(Handle());
    // Without a free timer slot the drag runs without scrolling.
    dragTimer_ = TimerService::Instance().Start(this, kDragScrollMs, false);
    return true;
}

// ---- Dragging ----

long GanttChart::MouseDrag(const MouseEvt& event)
{
    if (!event.isLeftHeld() || dragMode_ == kNoDrag)
        return 0;
    // Remembered so that OnTimer can repeat the step while the mouse rests outside the pane and
    // sends no events.
    lastMouse_ = event.Where();
    DragStep(lastMouse_);
    return 0;
}

void GanttChart::OnTimer(int16_t slot)
{
    if (slot != dragTimer_ || dragMode_ == kNoDrag)
        return;
    TimerService& timers = TimerService::Instance();
    // The slot is paused for the length of the step, which scrolls and repaints, and resumed
    // afterwards. Inside the content nothing is done, as MouseDrag already handles those moves.
    timers.Pause(slot);
    if (!Content().PtInRect(lastMouse_))
        DragStep(lastMouse_);
    timers.Resume(slot);
}

// One step of a drag, shared by mouse moves and the timer: erase, scroll, repaint if the time
// moved, then draw at the new place. The progress drag has nothing to erase here, because
// ProgressStep repaints the bar itself.
void GanttChart::DragStep(Point point)
{
    // The feedback goes before the pane scrolls, so that the scroll moves none of it.
    if (dragMode_ == kDelayDrag || dragMode_ == kExtendDrag)
        EraseRubberBand();
    else if (dragMode_ == kLinkDrag && rubberLine_.shown)
        ToggleXor(rubberLine_);
    const DateTime firstVisible = Bar().Settings().firstVisibleDate;
    AutoScroll(point.X());
    if (Bar().Settings().firstVisibleDate != firstVisible)
        Update();
    Task& task = *dragTask_;
    switch (dragMode_) {
    case kProgressDrag:
        ProgressStep(point);
        break;
    case kDelayDrag:
        DelayStep(point);
        break;
    case kExtendDrag:
        // Snapping comes first and the limit second, so a snapped date can't fall before the
        // remaining start. At that limit the band has no length and turns into the diamond.
        dragDate_ = std::max(Bar().SnapDate(XToDate(point.X())), task.remainingStart);
        DrawRubberBand(task.remainingStart, dragDate_, task.remainingStart == dragDate_);
        break;
    case kLinkDrag:
        LinkStep(point);
        break;
    default:
        break;
    }
}

void GanttChart::ProgressStep(Point point)
{
    Task& task = *dragTask_;
    int32_t x1 = 0;
    int32_t x2 = 0;
    if (DateRangeToX(task.schedStart, task.schedFinish, x1, x2)) {
        const Pen oldPen = GetCurrentPen();
        const Brush oldBrush = GetCurrentBrush();
        ChangeBrush(Brush(Brush::White));
        ChangePen(Pen());
        // Wipes the old bar with white, half a bar height wider at both ends to take in end marks:
        // for x 100 to 160 and height 12 it clears 94 to 166.
        PaintRectangle(Span(x1 - barHeight_ / 2, x2 + barHeight_ / 2, dragY_, dragY_ - barHeight_), Fill);
        ChangePen(oldPen);
        ChangeBrush(oldBrush);
    }
    dragDate_ = std::max(Bar().SnapDate(XToDate(point.X())), task.schedStart);
    {
        const UndoSuspension pause(true);  // the chart's own drawing aid, the progress override
        // The override must be stored before DrawTaskBars runs, since the redrawn bar is what
        // shows the dragged date. The suspension ends with this block.
        task.SetProgressOverrideDate(OverrideDate(task, dragDate_));
    }
    DrawTaskBars(task, false, false, false, dragY_);
}

// Moves the band with its grab point, but not before linkStart, the earliest start without a
// delay. The offset it leaves behind is used again by CommitDelay.
void GanttChart::DelayStep(Point point)
{
    Task& task = *dragTask_;
    const DateTime undelayed = task.linkStart;
    dragDate_ = XToDate(point.X() - grabOffset_);
    if (dragDate_ < undelayed) {
        dragDate_ = undelayed;
        // At the limit the offset is taken anew, so the band follows as soon as the mouse turns
        // back. With linkStart at x 100, offset 30 and the mouse at 110, the start would be 80;
        // the offset becomes 10, and moving to 120 gives 110. Left of 100 it becomes 0.
        grabOffset_ = std::max(0, point.X() - DateToX(undelayed));
    } else {
        // Snapping can round to a date before linkStart, so the limit is applied once more.
        dragDate_ = std::max(Bar().SnapDate(dragDate_), undelayed);
    }
    const int32_t to = DateToX(dragDate_) + rubberWidth_;
    DrawRubberBand(dragDate_, XToDate(to), IsMilestone(task));
}

// Scrolls one row per step while the mouse is above or below the content, remembering that Y grows
// upward.
void GanttChart::LinkStep(Point point)
{
    const Rectangle& content = Content();
    if (point.Y() >= content.Top() && topRow_ > 0)
        ScrollToRow(topRow_ - 1);
    else if (point.Y() < content.Bottom() && topRow_ + 1 < rowCount_)
        ScrollToRow(topRow_ + 1);
    Update();
    // The source row may have moved with the scroll, so the line's tail is computed afresh. It may
    // now lie outside the pane; DrawRubberLink clips it.
    dragY_ = TaskBarY(dragTask_->project, *dragTask_) - barHeight_ / 2;
    DrawRubberLink(point);
}

void GanttChart::DrawRubberLink(Point to)
{
    const Rectangle& content = Content();
    const RectD clip{double(content.Top() - 1), double(content.Left()), double(content.Bottom()),
                     double(content.Right() - 1)};
    DoublePoint p{double(DateToX(dragDate_)), double(dragY_)};
    DoublePoint q{double(to.X()), double(to.Y())};
    // Emptied before clipping: if no part of the line is visible, the shape stays not shown and
    // the next step has nothing to erase.
    rubberLine_.lines.clear();
    if (!ClipSegmentToRect(clip, &p, &q, false))
        return;
    rubberLine_.lines.push_back(
        {Point(Clamp16(int64_t(p.x)), Clamp16(int64_t(p.y))), Point(Clamp16(int64_t(q.x)), Clamp16(int64_t(q.y)))});
    ToggleXor(rubberLine_);
}

// ---- Feedback ----

void GanttChart::ToggleXor(XorLines& shape)
{
    shape.shown = !shape.shown;
    if (shape.lines.empty() || !isValid())
        return;
    const win::HDC dc = win::GetDC(Handle());
    if (dc == 0)
        return;
    const int16_t oldRop = win::SetROP2(dc, win::R2_NOT);
    for (const auto& line : shape.lines) {
        const win::POINT from = ToWindowPoint(line[0]);
        const win::POINT to = ToWindowPoint(line[1]);
        win::MoveTo(dc, from.x, from.y);
        // LineTo leaves out the end pixel. In a closed outline the next segment begins on it, so
        // each corner is inverted once; segments must run head to tail.
        win::LineTo(dc, to.x, to.y);
    }
    win::SetROP2(dc, oldRop);
    win::ReleaseDC(Handle(), dc);
}

// Expects the earlier band to be erased already. A range outside the window draws nothing, and a
// milestone uses rubberLine_ instead of rubberRect_.
void GanttChart::DrawRubberBand(DateTime from, DateTime to, bool milestone)
{
    to = std::max(from, to);
    int32_t x1 = 0;
    int32_t x2 = 0;
    if (!DateRangeToX(from, to, x1, x2))
        return;
    if (milestone) {
        DrawMilestoneMarker(DateToX(from));
        return;
    }
    const Rectangle& content = Content();
    x1 = std::clamp<int32_t>(x1, content.Left(), content.Right());
    // Keeps a very short range at least one pixel wide, except at the right edge, where the clamp
    // wins.
    x2 = std::clamp<int32_t>(std::max(x2, x1 + 1), content.Left(), content.Right());
    const Point topLeft(Clamp16(x1), Clamp16(dragY_));
    const Point topRight(Clamp16(x2), Clamp16(dragY_));
    const Point bottomRight(Clamp16(x2), Clamp16(dragY_ - barHeight_));
    const Point bottomLeft(Clamp16(x1), Clamp16(dragY_ - barHeight_));
    rubberRect_.lines = {
        {topLeft, topRight}, {topRight, bottomRight}, {bottomRight, bottomLeft}, {bottomLeft, topLeft}};
    ToggleXor(rubberRect_);
}

void GanttChart::DrawMilestoneMarker(int32_t x)
{
    const int32_t half = barHeight_ / 2;
    const Point top(Clamp16(x), Clamp16(dragY_));
    const Point right(Clamp16(x + half), Clamp16(dragY_ - half));
    // Twice the half height rather than barHeight_, so the diamond stays symmetrical for odd
    // heights: 13 gives a half of 6 and a total of 12.
    const Point bottom(Clamp16(x), Clamp16(dragY_ - 2 * half));
    const Point left(Clamp16(x - half), Clamp16(dragY_ - half));
    rubberLine_.lines = {{top, right}, {right, bottom}, {bottom, left}, {left, top}};
    ToggleXor(rubberLine_);
}

// Checks both shapes because an extend drag can switch from rectangle to diamond between steps. A
// second call does nothing.
void GanttChart::EraseRubberBand()
{
    if (rubberLine_.shown)
        ToggleXor(rubberLine_);
    if (rubberRect_.shown)
        ToggleXor(rubberRect_);
}

// ---- Release ----

void GanttChart::StopDragTimer()
{
    // Slot 0 means no timer, either because none was free or because it was already stopped.
    if (dragTimer_ != 0)
        TimerService::Instance().Stop(dragTimer_);
    dragTimer_ = 0;
}

long GanttChart::MouseButtonUp(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    if (dragMode_ != kNoDrag && dragTask_) {
        // Indexed by dragMode_, so the mode constants must follow this order: none, progress,
        // delay, extend, link.
        static constexpr uint16_t kNames[] = {0, kModifyCompleteName, kModifyDelayName, kExtendTaskName,
                                              kLinkTasksName};
        UndoManager* opened = OpenCommandGroup(kNames[dragMode_], change_codes::kTaskDataChanged);
        win::ReleaseCapture();
        // The capture and the timer go before CommitDrag, which may show an error message while
        // dragMode_ is still set; a running timer could go on stepping the drag behind it.
        StopDragTimer();
        const int16_t code = CommitDrag(event.Where());
        // A refused or empty drag leaves no undo step behind.
        CloseCommandGroup(opened, code != 0);
        if (code != 0) {
            InvalidateRowCache();
            ProjectList* list = OpenProjects();
            // A drag may change what no task's mark covers: the project is run whole.
            (void)FinishEdit({.sender = this,
                              .code = code,
                              .edited = list ? list->active : nullptr,
                              .schedule = EditSchedule::Whole});
        }
    }
    // Runs for a left release without a drag too, so the help switched off by the press comes
    // back.
    dragMode_ = kNoDrag;
    dragTask_ = nullptr;
    GetFrameServices().enableMainFrameHelp(true);
    return 0;
}

// Removes the feedback, applies the drag and returns the change code to broadcast, or 0 if nothing
// changed; the caller drops the undo group on 0.
int16_t GanttChart::CommitDrag(Point point)
{
    Task& task = *dragTask_;
    switch (dragMode_) {
    case kProgressDrag: {
        // Read while the override is still on, then stored as completed work after the suspension
        // has ended, so the drawing aid stays out of the undo group.
        const DateTime through = task.progressDate;
        {
            const UndoSuspension pause(true);  // the chart's own drawing aid, the progress override
            task.SetProgressOverride(false);
        }
        (void)task.SetCompletedThrough(through);
        return change_codes::kTaskDataChanged;
    }
    case kDelayDrag:
        EraseRubberBand();
        return CommitDelay(point) ? change_codes::kTaskDataChanged : 0;
    case kExtendDrag:
        EraseRubberBand();
        task.SetFinishDate(Bar().SnapDate(XToDate(point.X())));
        return change_codes::kTaskDataChanged;
    case kLinkDrag:
        if (rubberLine_.shown)
            ToggleXor(rubberLine_);
        return CommitLink(point);
    default:
        return 0;
    }
}

// Works out the date from the release point by DelayStep's rule, then asks the calendar whether
// the move means anything.
bool GanttChart::CommitDelay(Point point)
{
    Task& task = *dragTask_;
    const DateTime undelayed = task.linkStart;
    const Calendar& axisCalendar = Bar().AxisCalendar();
    DateTime date = XToDate(point.X() - grabOffset_);
    if (date < undelayed) {
        date = undelayed;
    } else {
        date = Bar().SnapDate(date);
        // A delay that spans no working time is none: with linkStart at the close of work on
        // Friday and a drag to a free Saturday, the date falls back to linkStart.
        if (date < undelayed || !axisCalendar.HasWorkBetween(undelayed, date, Bar().Overtime()))
            date = undelayed;
    }
    // No work between the new date and the present remaining start means the task would not move,
    // so the drag counts as empty. Overtime is judged by the task here, by the time axis above.
    if (!axisCalendar.HasWorkBetween(date, task.remainingStart, task.overtime != 0))
        return false;
    task.SetDelayUntil(date);
    return true;
}

int16_t GanttChart::CommitLink(Point point)
{
    // Only the height of the release point counts, so letting go anywhere in a task's row links to
    // it, even beside the bar. A row without a task, or the source itself, ends the drag silently.
    const GanttRowHit hit = RowAtY(point.Y());
    Task* target = hit.row.IsTask() ? hit.row.task : nullptr;
    if (!target || target == dragTask_)
        return 0;
    if (target->project != dragTask_->project) {
        ShowError(kOtherProjectMessage, Handle());
        return 0;
    }
    // The preference decides the direction: dragging from A to B makes A the predecessor when
    // linkTailToHead is set, and B otherwise.
    Task* predecessor = preferences_.linkTailToHead ? dragTask_ : target;
    Task* successor = preferences_.linkTailToHead ? target : dragTask_;
    switch (dragTask_->project->AddLink(predecessor, successor, FinishToStart)) {
    case LinkResult::Linked:
        return change_codes::kLinksChanged;
    case LinkResult::AlreadyLinked:
        ShowError(kLinkExistsMessage, Handle());
        return 0;
    case LinkResult::Refused:
        ShowError(kCircularLinkMessage, Handle());
        return 0;
    default:
        return 0;
    }
}
