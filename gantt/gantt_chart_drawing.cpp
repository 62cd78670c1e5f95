// What the Gantt chart draws: the rows from the top row down to the pane's bottom edge, each
// task's bars and symbols in two passes (bars first, so that every symbol lies on top), the
// summary bars of parents, projects and overview lines, the labels around the bars, the links
// between the bars, the grid and the frame of a printed page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/period_set.h"
#include "core/numeric.h"
#include "core/pointer_set.h"
#include "core/string.h"
#include "draw/pen_table.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "gantt/bar_style.h"
#include "gantt/gantt_chart.h"
#include "gantt/symbol_style.h"
#include "model/data_record.h"
#include "model/link.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/task.h"
#include "report/services/page_setup_services.h"

namespace {

constexpr int16_t kSolidPenStyle = 0;
constexpr int16_t kNotesField = 5;
constexpr int16_t kMostScreenGridLines = 100;

bool IsComplete(const Task& task) { return (task.marks & TaskMark::Complete) != 0; }

// The task after the sub-tree of a parent in an order: in sheet order the next task.
Task* NodeAfterSubtree(const Task& parent, int16_t mode)
{
    // Sheet order has no nesting, so a sub-tree there is the parent alone and its end is simply
    // the next task.
    if (mode == SheetOrder)
        return parent.nextInSheet;
    // The outline nodes are members of the task itself, one per outline, so RecordOf can turn the
    // node found back into its task. Orders other than sheet and OBS use the WBS node.
    const OutlineNode* node = mode == ObsOrder ? &parent.obsNode : &parent.wbsNode;
    return RecordOf<Task>(OutlineList::NodeAfterSubtree(node));
}

// Adds a task's progress amounts to a summary's totals and lowers the summary's earliest
// remaining start to the task's when the task still has work left; a complete task has none.
void AccumulateForSummary(Task& task, DateTime& earliestRemaining, double& done, double& total)
{
    // For a complete task the scratch copy takes the lowered date and is dropped, while done and
    // total still grow. Passing earliestRemaining itself would let finished work pull the
    // summary's remaining part back to the left.
    DateTime unused = earliestRemaining;
    task.AccumulateBarValues(IsComplete(task) ? unused : earliestRemaining, done, total, task.schedFinish);
}

// The date reached after the fraction done / total of the working time of the periods; -1 when
// the fraction is not a number or there is no working time.
DateTime DateAtShare(const PeriodSet& periods, double done, double total, const Calendar& calendar, bool overtime)
{
    // Written as a negated comparison so that a NaN total is turned away together with zero and
    // negative ones. Empty periods must leave here too, because the code below asks for their
    // first start and last end.
    if (!(total > 0.0) || std::isnan(done) || periods.IsEmpty())
        return -1;
    const double fraction = done / total;
    // Shares at or beyond the ends give the ends themselves without measuring working time, so
    // periods that hold no working time still give a date for a share of 0 or 1.
    if (fraction <= 0.0)
        return periods.FirstStart();
    if (fraction >= 1.0)
        return periods.LastEnd();
    const int32_t time = periods.WorkingTime(calendar, overtime);
    if (time <= 0)
        return -1;
    // The share is cut down to whole time units. With done 30 of total 120 the fraction is 0.25,
    // and over periods holding 960 units of working time the date returned lies 240 working units
    // after their start.
    return periods.DateAfterWorkingTime(int32_t(fraction * time), calendar, overtime);
}

}  // namespace

// The four label fields of a row (task field ids, -1 none), the font slot and the field-text
// mode the values are written with.
struct GanttChart::LabelSet {
    int16_t left = -1;
    int16_t right = -1;
    int16_t top = -1;
    int16_t bottom = -1;
    int16_t fontSlot = 0;
    int16_t mode = 0;
};

// ---- Painting ----

void GanttChart::PaintContents(const Rectangle& exposed)
{
    const bool wasBusy = offScreen_ ? false : SetBusyPointer(this, true);
    VisibleDateRange();
    if (!offScreen_)
        RefillHitZones();
    printBottom_ = -1;
    const bool printer = IsPrinter();
    // Links need bars that stand for whole task durations, and a full summary has no task rows to
    // attach them to, so both conditions must hold beside the preference.
    const bool drawLinks = preferences_.showLinks && !FullSummaryMode() && SpanMode();
    // Away from the printer the grid, frame and links go down first and the rows are painted over
    // them. The printer branch after the row loop turns this order round, so a new layer has to be
    // placed in both branches.
    if (!printer) {
        if (preferences_.showVerticalGrid || preferences_.showHorizontalGrid)
            DrawGrid();
        if (offScreen_)
            DrawPageFrame();
        if (drawLinks)
            DrawLinks();
    }
    const Rectangle& content = Content();
    const int32_t exposedTop = exposed.Top();
    const int32_t exposedBottom = exposed.Bottom();
    const int32_t rows = ListedRowsCached();
    int32_t y = content.Top();
    // Since y grows upward, the walk runs from the pane's top edge to smaller values, and the rows
    // below the pane are not visited. The distance of y from the top is the summed height of the
    // rows passed, so a skipped row must still lower y.
    for (int32_t r = topRow_; r < rows && y >= content.Bottom(); ++r) {
        const GanttRow row = RowAt(r);
        const int32_t height = RowHeight(row);
        const int32_t next = y - height;
        // The row covers next to y, and touching the exposed area's edge counts as overlap. With y
        // 400 and height 20, next is 380, and an exposed area from 390 down to 350 includes the
        // row.
        if (exposedTop >= next && y >= exposedBottom) {
            // Off the screen a row that would not fit completely above the lower limit ends the
            // loop instead of being drawn cut off; on the screen a partly visible last row is
            // drawn.
            if (offScreen_ && next < std::max<int32_t>(exposedBottom, content.Bottom()))
                break;
            DrawRow(row, y - BarOffset(row));
        }
        y = next;
    }
    if (printer) {
        // The labels have handed their boxes to CoverRectangle by now, which is why the rows must
        // come before this. Grid and links are drawn while covered areas are avoided, then the
        // setting is turned off again so that it does not affect the page frame.
        SetAvoidCovered(true);
        if (preferences_.showVerticalGrid || preferences_.showHorizontalGrid)
            DrawGrid();
        if (drawLinks)
            DrawLinks();
        SetAvoidCovered(false);
        DrawPageFrame();
    }
    DrawDateLine();
    if (!offScreen_)
        SetBusyPointer(this, wasBusy);
}

// Chooses one of three ways to draw a row. Overview lines and full-summary rows both walk the
// whole project, with null as the stop, and differ in the overview line passed on: -1 makes
// DrawMultiBarSummary treat the row as a task row, with its baseline and with the label fields of
// the project's first task. Rows that stand for nothing draw nothing.
void GanttChart::DrawRow(const GanttRow& row, int32_t barTop)
{
    if (row.IsOverview()) {
        DrawMultiBarSummary(row.project->FirstTaskInOrder(outlineMode_), nullptr, barTop, row.overviewLine,
                            *row.project);
        return;
    }
    if (!row.IsTask())
        return;
    if (FullSummaryMode()) {
        DrawMultiBarSummary(row.project->FirstTaskInOrder(outlineMode_), nullptr, barTop, -1, *row.project);
        return;
    }
    DrawTaskRow(*row.task, barTop, IsSummarizedParent(*row.task));
}

// A summarized row gets either one bar over the sub-tree's whole extent or the separate work
// periods of its tasks, as the parent's ParentSumBarSpan option says. The second way starts at the
// parent itself, so its own work is part of the summary.
void GanttChart::DrawTaskRow(Task& task, int32_t barTop, bool summarized)
{
    if (summarized) {
        if (task.displayOptions & TaskDisplay::ParentSumBarSpan)
            DrawSpanSummary(task, barTop, true);
        else
            DrawMultiBarSummary(&task, NodeAfterSubtree(task, outlineMode_), barTop, -1, *task.project);
        return;
    }
    if (!TaskIsShown(task))
        return;
    // The labels are placed around the extent with floats and delay, not the bare bar, so that a
    // right label stands beyond a shown float. They are drawn before the bars, which therefore lie
    // on top where the two meet.
    if (preferences_.showLabels) {
        DateTime from = 0;
        DateTime to = 0;
        BarExtent(task, false, from, to);
        DrawLabels(task, GetLabelFields(&task, false), barTop, from, to);
    }
    DrawTaskBars(task, preferences_.showFreeFloat != 0, preferences_.showTotalFloat != 0, preferences_.showDelay != 0,
                 barTop);
}

// ---- Bars and symbols ----

void GanttChart::BarOver(int16_t kind, DateTime from, DateTime to, int32_t barTop)
{
    int32_t x1 = 0;
    int32_t x2 = 0;
    if (!DateRangeToX(from, to, x1, x2))
        return;
    // The x values are worked out in 32 bits and cut to 16 only for the drawing call, because a
    // date far outside a fine time scale can exceed the short range. The bar's lower edge is
    // barTop minus the height, as y grows upward.
    DrawBar(preferences_.barStyles[size_t(kind)], *Surface(), ClampToShort(x1), ClampToShort(barTop), ClampToShort(x2),
            ClampToShort(barTop - barHeight_));
}

// Draws a symbol when its date is visible, both ends of the visible range included. A symbol at an
// end moves one unit to the left so that it sits on the last column of its bar: a finish at x 200
// is drawn at 199, while a start at 200 stays at 200.
void GanttChart::SymbolAt(int16_t kind, DateTime date, int32_t barTop, bool atEnd)
{
    if (date < VisibleStart() || date > VisibleEnd())
        return;
    const int32_t x = DateToX(date) - (atEnd ? 1 : 0);
    DrawSymbol(preferences_.symbolStyles[size_t(kind)], *Surface(), ClampToShort(x), ClampToShort(barTop),
               ClampToShort(barTop - barHeight_));
}

// The bar and symbol kinds of one set of work periods, and whether the start and the finish
// symbols are wanted.
struct GanttChart::PeriodKinds {
    int16_t bar;
    int16_t milestone;
    int16_t start;
    int16_t finish;
    bool withStart;
    bool withFinish;
};

// Draws one layer of a period set: with bars set the periods that have a length, otherwise their
// symbols. A period of zero length has no bar and shows as a milestone in the symbol layer. The
// finish symbol comes before the start symbol, so on a very short period the start lies on top.
void GanttChart::DrawPeriods(const PeriodSet& periods, bool bars, const PeriodKinds& kinds, int32_t barTop)
{
    for (const PeriodSet::Period* p = periods.First(); p; p = p->next) {
        if (bars) {
            if (p->end != p->start)
                BarOver(kinds.bar, p->start, p->end, barTop);
        } else if (p->end == p->start) {
            SymbolAt(kinds.milestone, p->start, barTop, false);
        } else {
            if (kinds.withFinish)
                SymbolAt(kinds.finish, p->end, barTop, true);
            if (kinds.withStart)
                SymbolAt(kinds.start, p->start, barTop, false);
        }
    }
}

// Lets a caller name a bar and its symbol once and call it in both passes. symbolAtEnd selects the
// date of the symbol and also its shift by one unit to the left.
void GanttChart::BarOrSymbol(bool bars, int16_t bar, int16_t symbol, DateTime from, DateTime to, bool symbolAtEnd,
                             int32_t barTop)
{
    if (bars)
        BarOver(bar, from, to, barTop);
    else
        SymbolAt(symbol, symbolAtEnd ? to : from, barTop, symbolAtEnd);
}

// Draws the baseline in a strip under the task's bar. With barTop 300, a bar height of 10 and a
// gap of 2 the strip starts at 288, and a baseline height of 4 ends it at 284. Both passes cover
// the whole set, so the bar of a later period cannot hide the symbol of an earlier one.
void GanttChart::DrawBaselinePeriods(const PeriodSet& periods, int32_t barTop)
{
    const int32_t top = barTop - barHeight_ - baselineGap_;
    for (int pass = 1; pass <= 2; ++pass)
        for (const PeriodSet::Period* p = periods.First(); p; p = p->next) {
            if (p->start != p->end) {
                if (pass == 1) {
                    int32_t x1 = 0;
                    int32_t x2 = 0;
                    if (DateRangeToX(p->start, p->end, x1, x2))
                        DrawBar(preferences_.barStyles[BarBaseDura], *Surface(), ClampToShort(x1), ClampToShort(top),
                                ClampToShort(x2), ClampToShort(top - baselineHeight_));
                } else {
                    for (const bool end : {false, true}) {
                        const DateTime date = end ? p->end : p->start;
                        if (date >= VisibleStart() && date <= VisibleEnd())
                            DrawSymbol(preferences_.symbolStyles[end ? BarBaseFin : BarBaseStart], *Surface(),
                                       ClampToShort(DateToX(date) - (end ? 1 : 0)), ClampToShort(top),
                                       ClampToShort(top - baselineHeight_));
                    }
                }
            } else if (pass == 2 && p->start >= VisibleStart() && p->start <= VisibleEnd()) {
                // A baseline milestone: a square one bar height wide on its date.
                const int32_t x = DateToX(p->start);
                // Unlike the baseline bars, the square takes its depth from the task bar's height.
                // At x 100 with a bar height of 10 it runs from 95 to 105 and ten units down.
                DrawBar(preferences_.barStyles[BarBaseDura], *Surface(), ClampToShort(x - barHeight_ / 2),
                        ClampToShort(top), ClampToShort(x + barHeight_ / 2), ClampToShort(top - barHeight_));
            }
        }
}

// Draws one task in four steps: set the date ranges of its done and remaining work, collect the
// work periods inside them, choose the bar kinds, then draw everything in two passes. The three
// flags switch the free float, total float and delay; span mode is needed for these as well as for
// the baseline, the gaps and the effort marker.
void GanttChart::DrawTaskBars(Task& task, bool showFree, bool showTotal, bool showDelay, int32_t barTop)
{
    const bool span = SpanMode();
    const bool dragging = (task.state & TaskState::ProgressOverride) != 0;
    const bool subproject = task.Is(TaskOption::Subproject);
    const bool milestone = task.schedStart == task.schedFinish;
    // Tasks with labour in span mode get an effort marker after the two passes. Their ranges also
    // escape the cut to the visible dates further down, so their work is collected over its full
    // length.
    const bool marker = span && !milestone && task.HasLaborAssignment();
    const Calendar& calendar = Bar().AxisCalendar();
    const bool overtime = Bar().Overtime();

    DateTime remainingFrom = subproject ? task.schedStart : task.remainingStart;
    DateTime remainingTo = task.schedFinish;
    DateTime doneFrom = task.actualStart;
    // completedThrough can carry a sign, so its magnitude is taken before it serves as a date.
    DateTime doneTo = SignedDateMagnitude(task.completedThrough);
    // While the progress override is set, both ranges open to the whole scheduled span, so the
    // recorded actual start and completed date do not limit what is collected for either side.
    if (dragging) {
        remainingFrom = doneFrom = task.schedStart;
        remainingTo = doneTo = task.schedFinish;
    } else {
        // An end one unit before its start marks a range as empty. The cut to the visible dates
        // can raise a start and lower an end but not the reverse, so an empty range stays empty
        // and the test before the collecting still recognizes it.
        if (IsComplete(task))
            remainingTo = remainingFrom - 1;
        if (task.actualStart < 0)
            doneTo = doneFrom - 1;
    }
    if (!marker) {
        remainingFrom = std::max(remainingFrom, VisibleStart());
        remainingTo = std::min(remainingTo, VisibleEnd());
        doneFrom = std::max(doneFrom, VisibleStart());
        doneTo = std::min(doneTo, VisibleEnd());
    }
    // Each set keeps only the work within its range.
    PeriodSet done(doneFrom, doneTo);
    PeriodSet remaining(remainingFrom, remainingTo);
    if (doneTo >= doneFrom || remainingTo >= remainingFrom)
        (void)task.CollectWorkPeriods(done, remaining, calendar, overtime, !span);
    // A milestone has no working time to collect, so its zero-length period is added by hand;
    // without it DrawPeriods would have nothing to turn into the milestone symbol. The test
    // against the range keeps out milestones beyond the visible dates.
    if (milestone && remaining.IsEmpty() && !IsComplete(task) && task.schedStart >= remainingFrom &&
        task.schedStart <= remainingTo)
        (void)remaining.Add(task.schedStart, task.schedStart, calendar, overtime);

    if (span && preferences_.showBaseline && task.baseStart >= 0 && task.baseFinish >= task.baseStart) {
        PeriodSet baseline(VisibleStart(), VisibleEnd());
        (void)task.AssignmentsInRange(baseline, calendar, overtime);
        // A task whose assignments keep no baseline work is drawn over its baseline dates.
        if (baseline.IsEmpty())
            (void)baseline.Add(task.baseStart, task.baseFinish, calendar, overtime);
        if (baseline.IsEmpty() && task.baseStart == task.baseFinish)
            (void)baseline.Add(task.baseStart, task.baseStart, calendar, overtime);
        DrawBaselinePeriods(baseline, barTop);
    }

    const bool hasRemaining = !IsComplete(task) && task.IsProgressBefore(task.schedFinish);
    // Without progress the remaining work is the task's beginning and carries the start symbol.
    // Once there is progress, the start symbol belongs to the completed part, which is why this
    // flag goes into the remaining work's kinds.
    const bool noProgress = task.completedThrough == 0;
    const bool critical = task.Is(TaskOption::Critical);
    int16_t workBar = BarNonCritDura;
    int16_t workMile = BarNonCritMile;
    int16_t workStart = BarNonCritStart;
    int16_t workFin = BarNonCritFin;
    // External is tested first and wins over critical for the look of the work bars. The floats
    // further down still go by the critical flag, so an external critical task can show a negative
    // float beside its external bar.
    if (task.Is(TaskOption::External)) {
        workBar = BarExternDura;
        workMile = BarExternMile;
        workStart = BarExternStart;
        workFin = BarExternFin;
    } else if (critical) {
        workBar = BarCritDura;
        workMile = BarCritMile;
        workStart = BarCritStart;
        workFin = BarCritFin;
    }
    const DateTime progress = task.ProgressDate();
    // Compares by magnitude because the sign of these dates is not part of the time. With a finish
    // of 5000, a progress date of 5000 or -5000 has reached it and 4990 has not. The sign matters
    // only at equal magnitudes, where a non-negative progress date does not reach a negative
    // finish.
    const bool progressReachedFinish = SignedDateMagnitude(progress) > SignedDateMagnitude(task.schedFinish) ||
                                       (SignedDateMagnitude(progress) == SignedDateMagnitude(task.schedFinish) &&
                                        (progress < 0 || task.schedFinish >= 0));

    // The passes enclose the whole task and not the single parts, so a symbol of the delay or the
    // work is not covered by the bar of a float or of completed work drawn after it.
    for (int pass = 1; pass <= 2; ++pass) {
        const bool bars = pass == 1;
        if (hasRemaining) {
            // Delay before the start.
            if (span && showDelay && task.actualStart < 0 && !dragging && task.dependencyDate < 0 && task.delay > 0) {
                // The delay bar fills the time between the date the links allow and the scheduled
                // start. It is left out once the task has started, during a progress drag and when
                // the task has a dependency date.
                const DateTime from = task.linkStart;
                DateTime to = task.schedStart;
                // An as-late-as-possible task can start long after its delay has run out, so its
                // bar ends after the delay's working minutes. With a delay of 120 and
                // uninterrupted working time it ends two hours after linkStart, even if the start
                // lies days later.
                if (task.Is(TaskOption::Alap)) {
                    const Calendar* own = task.EffectiveCalendar();
                    if (own)
                        to = std::min(to, own->AddWorkingMinutes(from, task.delay, task.overtime != 0));
                }
                BarOrSymbol(bars, BarDelayDura, BarDelayStart, from, to, false, barTop);
            }
            // Gaps of at least one unit between the remaining work periods and before the
            // finish.
            if (span && !dragging && remaining.First()) {
                // The width is measured on the screen and not in time, so the same pause can show
                // at a fine time scale and vanish at a coarse one, where it would cover less than
                // one column.
                const auto wide = [this](DateTime from, DateTime to) { return DateToX(to) - DateToX(from) >= 1; };
                // Starting from the beginning of the range also makes the idle time before the
                // first period a gap. With a range from 8 to 18 and periods 10 to 12 and 14 to 16,
                // the gaps are 8 to 10, 12 to 14 and, after the loop, 16 to 18.
                DateTime previousEnd = remainingFrom;
                for (const PeriodSet::Period* p = remaining.First(); p; p = p->next) {
                    if (bars && wide(previousEnd, p->start))
                        BarOver(BarNonResDura, previousEnd, p->start, barTop);
                    // A task without progress that begins with a gap gets its start symbol on the
                    // gap, at the beginning of the range.
                    if (!bars && p == remaining.First() && noProgress && wide(previousEnd, p->start))
                        SymbolAt(BarNonResStart, previousEnd, barTop, false);
                    previousEnd = p->end;
                }
                // The range may have been cut to the visible dates, so the last gap stops at
                // whichever comes first, the cut or the finish.
                const DateTime finish = std::min(task.schedFinish, remainingTo);
                if (bars && wide(previousEnd, finish))
                    BarOver(BarNonResDura, previousEnd, finish, barTop);
            }
            // Scheduled work.
            DrawPeriods(remaining, bars, PeriodKinds{workBar, workMile, workStart, workFin, noProgress, true}, barTop);
            // Floats.
            if (critical) {
                // A late start before the scheduled start means negative float. It is drawn to the
                // left of the bar with its symbol at the early end, unlike the other floats, which
                // grow to the right.
                if (span && showTotal && task.lateStart < task.schedStart)
                    BarOrSymbol(bars, BarNegFloatDura, BarNegFloatStart, task.lateStart, task.schedStart, false,
                                barTop);
            } else if (span && !milestone && !IsComplete(task)) {
                // The total float begins where the drawn free float ends, so the two bars do not
                // overlap. With a finish of 100, a free finish of 110 and a late finish of 130
                // they cover 100 to 110 and 110 to 130; with the free float hidden, the total
                // float covers 100 to 130.
                DateTime reached = task.schedFinish;
                if (showFree && task.freeFinish > task.schedFinish) {
                    BarOrSymbol(bars, BarFreeFloatDura, BarFreeFloatFin, task.schedFinish, task.freeFinish, true,
                                barTop);
                    reached = task.freeFinish;
                }
                if (showTotal && task.lateFinish > reached)
                    BarOrSymbol(bars, BarTotFloatDura, BarTotalFloatFin, reached, task.lateFinish, true, barTop);
            }
        }
        // Completed work.
        if (progress != 0)
            DrawPeriods(done, bars,
                        PeriodKinds{BarCompDura, BarCompMile, BarCompStart, BarCompFin, true, progressReachedFinish},
                        barTop);
    }
    // Drawn after both passes so that it lies over the task's other symbols. On the scheduled
    // start it keeps the exact column; elsewhere it is treated as an end and moves one unit to the
    // left.
    if (marker) {
        const DateTime date = task.DateAtFraction(task.ProgressFraction());
        if (date >= 0 && date >= VisibleStart() && date <= VisibleEnd())
            SymbolAt(BarEffortFin, date, barTop, date != task.schedStart);
    }
}

// ---- Summaries ----

void GanttChart::DrawSummaryPart(DateTime from, DateTime to, int32_t barTop)
{
    // A part without length becomes a milestone, because a bar and two symbols on one date would
    // only cover one another. For the rest, bar and symbols are drawn at once, so a part drawn
    // later can cover the symbols of an earlier one.
    if (from == to) {
        SymbolAt(BarSumMile, from, barTop, false);
        return;
    }
    BarOver(BarSumDura, from, to, barTop);
    SymbolAt(BarSumStart, from, barTop, false);
    SymbolAt(BarSumFin, to, barTop, true);
}

// Completed parts of a summary carry no start or finish symbols, only a bar or, without length,
// the milestone symbol.
void GanttChart::DrawCompletedPart(DateTime from, DateTime to, int32_t barTop)
{
    if (from == to)
        SymbolAt(BarCompMile, from, barTop, false);
    else
        BarOver(BarCompDura, from, to, barTop);
}

// Draws a sub-tree as one bar from its earliest start to its latest finish. The bar is divided at
// the earliest remaining start of the tasks, and the effort marker shows the share of progress
// along the working time of the whole extent. When no task of the sub-tree is shown, nothing is
// drawn.
void GanttChart::DrawSpanSummary(Task& parent, int32_t barTop, bool onTaskRow)
{
    DateTime start = 0;
    DateTime finish = 0;
    DateTime baseStart = -1;
    DateTime baseFinish = -1;
    if (!SubtreeExtent(parent, outlineMode_, start, finish, baseStart, baseFinish))
        return;
    if (preferences_.showLabels && (parent.displayOptions & TaskDisplay::LabelInSumBar)) {
        LabelSet labels = GetLabelFields(&parent, true);
        DrawLabels(parent, labels, barTop, start, finish);
    }
    // FarDate stands for no work left. If it survives the walk, the tests below draw the whole
    // extent as completed and no remaining part.
    DateTime earliestRemaining = FarDate;
    double done = 0.0;
    double total = 0.0;
    const int16_t parentLevel = parent.OutlineLevel(outlineMode_);
    for (Task* t = &parent; t; t = t->NextInOrder(outlineMode_)) {
        // In an outline the sub-tree ends at the first task whose level is not deeper than the
        // parent's. Sheet order has no levels to compare, so the walk stops after the parent.
        if (t != &parent && (outlineMode_ == SheetOrder || t->OutlineLevel(outlineMode_) <= parentLevel))
            break;
        if (TaskIsShown(*t))
            AccumulateForSummary(*t, earliestRemaining, done, total);
        if (outlineMode_ == SheetOrder)
            break;
    }
    const DateTime r = earliestRemaining;
    // With start 10, finish 50 and r 30, the summary part runs from 30 to 50 and the completed
    // part from 10 to 30. When r lies at or before the start there is no completed part. The
    // second condition keeps an unfinished summary whose start and finish coincide.
    if (r < finish || (r == finish && start == finish))
        DrawSummaryPart(std::max(start, r), finish, barTop);
    if (start < r)
        DrawCompletedPart(start, std::min(finish, r), barTop);
    if (SpanMode()) {
        PeriodSet whole;
        (void)whole.Add(start, finish, Bar().AxisCalendar(), Bar().Overtime());
        const DateTime date = DateAtShare(whole, done, total, Bar().AxisCalendar(), Bar().Overtime());
        if (date >= 0)
            SymbolAt(BarEffortFin, date, barTop, date != start);
    }
    if (preferences_.showBaseline && onTaskRow && SpanMode() && baseStart >= 0 && baseFinish >= baseStart) {
        PeriodSet baseline;
        (void)baseline.Add(baseStart, baseFinish, Bar().AxisCalendar(), Bar().Overtime());
        // If adding the baseline's dates leaves the set empty, the start date goes in alone and
        // shows as a baseline milestone.
        if (baseline.IsEmpty())
            (void)baseline.Add(baseStart, baseStart, Bar().AxisCalendar(), Bar().Overtime());
        DrawBaselinePeriods(baseline, barTop);
    }
}

// Draws the work of many tasks on one row, from first up to but not including stop, or to the end
// of the project when stop is null. One walk gathers the work periods, the progress amounts and
// the baseline and draws the labels; the bars follow after it, because the earliest remaining
// start that divides them is known only then.
void GanttChart::DrawMultiBarSummary(Task* first, const Task* stop, int32_t barTop, int16_t overviewLine,
                                     Project& project)
{
    const bool span = SpanMode();
    const bool onTaskRow = overviewLine < 0;
    const Calendar& calendar = Bar().AxisCalendar();
    const bool overtime = Bar().Overtime();
    PeriodSet baseline(VisibleStart(), VisibleEnd());
    PeriodSet work;
    DateTime earliestRemaining = FarDate;
    double done = 0.0;
    double total = 0.0;
    for (Task* t = first; t && t != stop; t = t->NextInOrder(outlineMode_)) {
        if (t->project != &project)
            break;
        if (!onTaskRow && t->overviewNumber != overviewLine + 1)
            continue;
        if (!TaskIsShown(*t))
            continue;
        if (span && onTaskRow && preferences_.showBaseline && t->baseStart >= 0)
            (void)t->AssignmentsInRange(baseline, calendar, overtime);
        if (preferences_.showLabels) {
            const bool wanted = onTaskRow ? (t->displayOptions & TaskDisplay::LabelInSumBar) != 0
                                          : (t->displayOptions & TaskDisplay::LabelInOverview) != 0;
            if (wanted)
                DrawLabels(*t, SummarizedTaskLabelSet(*t, onTaskRow ? first : nullptr), barTop, t->schedStart,
                           t->schedFinish);
        }
        (void)t->CollectWorkPeriods(work, work, calendar, overtime, !span);
        // Done and remaining work were collected into the same set just above, since the row is
        // divided by date later and not by task. A milestone brings no working time, so its date
        // is added as a period without length.
        if (t->schedStart == t->schedFinish)
            (void)work.Add(t->schedStart, t->schedStart, calendar, overtime);
        AccumulateForSummary(*t, earliestRemaining, done, total);
    }
    const DateTime r = earliestRemaining;
    for (const PeriodSet::Period* p = work.First(); p; p = p->next) {
        // Cuts the periods at r. With periods 10 to 20 and 30 to 40 and r at 35, the first is
        // drawn as completed, the second as completed from 30 to 35 and as summary from 35 to 40.
        const DateTime from = std::max(p->start, r);
        if (from < p->end || (p->start == p->end && p->start == r))
            DrawSummaryPart(from, p->end, barTop);
        if (p->start < r)
            DrawCompletedPart(p->start, std::min(p->end, r), barTop);
    }
    // The marker is measured along the collected work, not along the time from first start to last
    // finish, so it falls within working periods and the gaps between tasks do not count.
    if (span && !work.IsEmpty()) {
        const DateTime date = DateAtShare(work, done, total, calendar, overtime);
        if (date >= 0)
            SymbolAt(BarEffortFin, date, barTop, date != work.FirstStart());
        if (onTaskRow && preferences_.showBaseline)
            DrawBaselinePeriods(baseline, barTop);
    }
}

// ---- Labels ----

GanttChart::LabelSet GanttChart::GetLabelFields(const Task* task, bool summarized) const
{
    LabelSet labels;
    // Without a task the row is an overview line. Its fields come from the preferences as
    // positions in a task's field list, and a caller has to turn them into field ids before
    // reading text with them; the mode stays 0.
    if (!task) {
        labels.left = preferences_.overviewLabelLeft;
        labels.right = preferences_.overviewLabelRight;
        labels.top = preferences_.overviewLabelTop;
        labels.bottom = preferences_.overviewLabelBottom;
        labels.fontSlot = OverviewFontSlot();
        return labels;
    }
    labels.left = task->leftGanttLabel;
    labels.right = task->rightGanttLabel;
    labels.top = task->topGanttLabel;
    labels.bottom = task->bottomGanttLabel;
    labels.fontSlot = TaskFontSlot(*task);
    // The mode tells FieldText whose values to write: 0 the task's own, 1 those of a summarized
    // parent, 2 those of a full summary.
    labels.mode = summarized ? int16_t(FullSummaryMode() ? 2 : 1) : int16_t(0);
    return labels;
}

// Gives the labels of one task inside a multi-bar summary. A task row already holds field ids; for
// an overview line the positions are translated through the task's own field list, and negative
// ones stay unset. The mode goes back to 0 because GetLabelFields was asked for a summarized row,
// whereas these labels show single tasks.
GanttChart::LabelSet GanttChart::SummarizedTaskLabelSet(const Task& task, const Task* rowTask) const
{
    LabelSet labels = GetLabelFields(rowTask, true);
    if (!rowTask)
        for (int16_t* field : {&labels.left, &labels.right, &labels.top, &labels.bottom})
            if (*field >= 0)
                *field = task.FieldIndexAt(*field);
    labels.mode = 0;
    return labels;
}

// Copies the set into the public struct, leaving out the font slot. LabelSet is private and only
// declared in the header, so callers elsewhere cannot use it.
GanttChart::LabelFields GanttChart::SummarizedTaskLabels(const Task& task, const Task* rowTask) const
{
    const LabelSet set = SummarizedTaskLabelSet(task, rowTask);
    return LabelFields{set.left, set.right, set.top, set.bottom, set.mode};
}

// Writes up to four labels around the extent from start to finish: left and right beside the bar,
// top and bottom starting at the start date. The boxes are placed by their lower left corner,
// since y grows upward, and fields below 0 are skipped.
void GanttChart::DrawLabels(Task& task, const LabelSet& labels, int32_t barTop, DateTime start, DateTime finish)
{
    FontEntry* font = RowFontEntryOf(labels.fontSlot);
    const int32_t f = FontHeight(labels.fontSlot);
    const int32_t b = barHeight_;
    // Half of what the font is taller than the bar, which centres the side labels on it. With font
    // 16 and bar 10, e is 3 and the text reaches from 13 below barTop to 3 above it. For a font
    // smaller than the bar e is negative, so the top and bottom labels use 0 instead and stay
    // clear of the bar.
    const int32_t e = (f - b) / 2;
    const int32_t eTopBottom = std::max<int32_t>(e, 0);
    const int16_t fields[4] = {labels.left, labels.right, labels.top, labels.bottom};
    for (int which = 0; which < 4; ++which) {
        if (fields[which] < 0)
            continue;
        char text[kFieldTextBuffer] = {};
        task.FieldText(fields[which], text, labels.mode);
        // The label is a single line, so line breaks and tabs in this field become spaces before
        // the text is measured.
        if (fields[which] == kNotesField)
            for (char* c = text; *c; ++c)
                if (*c == '\r' || *c == '\n' || *c == '\t')
                    *c = ' ';
        const Dimension size = font ? TextSizeInFont(font, text) : TextSize(text);
        // A quarter of the width of an M is added as slack. MeasureLabelExtent has to use the same
        // sum, or the extent it finds would not match the labels drawn.
        const int32_t width = size.Width() + rowFonts_[size_t(labels.fontSlot)].width / 4;
        const int32_t height = size.Height();
        int32_t left = 0;
        int32_t bottom = 0;
        switch (which) {
        case 0:
            // Leaves a bar height and one unit free for the symbol on the start date. With the
            // start at x 200, a bar height of 10 and a width of 40, the box runs from 149 to 189.
            left = DateToX(start) - b - 1 - width;
            bottom = barTop - b - e;
            break;
        case 1:
            left = DateToX(finish) + b + 1;
            bottom = barTop - b - e;
            break;
        case 2:
            left = DateToX(start);
            bottom = barTop + eTopBottom + 1;
            break;
        default:
            left = DateToX(start);
            // Goes down past the bar and the overhang, then by the font height, because bottom is
            // the lower edge of the box. With barTop 300, bar 10, font 16 and overhang 3 it is
            // 270. A shown baseline takes up its own strip there, so the label moves below it.
            bottom = barTop - b - eTopBottom - f - 1;
            if (preferences_.showBaseline)
                bottom -= baselineHeight_ + baselineGap_;
            break;
        }
        const Rectangle box(ClampToShort(left), ClampToShort(bottom), ClampToShort(width), ClampToShort(height));
        if (box.Right() < Content().Left() || box.Left() > Content().Right())
            continue;
        if (font)
            SelectFont(font);
        ChangeBackground(Brush(Brush::White));
        ChangePenByIndex(kBlackPen);
        TextPrintInRect(String(text), box, kAlignLeft, kAlignMiddle, false);
        // Records the area of the label for the grid and links, which on a printer are drawn after
        // the rows and must not run through the text.
        CoverRectangle(box);
    }
}

// Finds the dates a chart must cover so that margins and labels fit. Text widths are in drawing
// units, so dates go to x, are widened there and come back as dates; the result therefore holds
// for the current time scale. All listed rows are measured, not just those in the pane.
void GanttChart::MeasureLabelExtent(DateTime& from, DateTime& to)
{
    VisibleDateRange();
    const int32_t b = barHeight_;
    // The margin of two bar heights on both sides leaves room for the symbols at the ends and is
    // applied even when labels are off.
    from = XToDate(DateToX(from) - 2 * b);
    to = XToDate(DateToX(to) + 2 * b);
    const int32_t rows = ListedRowsCached();
    auto widen = [&](Task& task, const LabelSet& labels, DateTime start, DateTime finish) {
        FontEntry* font = RowFontEntryOf(labels.fontSlot);
        const int16_t fields[4] = {labels.left, labels.right, labels.top, labels.bottom};
        from = std::min(from, start);
        to = std::max(to, finish);
        for (int which = 0; which < 4; ++which) {
            if (fields[which] < 0)
                continue;
            char text[kFieldTextBuffer] = {};
            task.FieldText(fields[which], text, labels.mode);
            const Dimension size = font ? TextSizeInFont(font, text) : TextSize(text);
            const int32_t w = size.Width() + rowFonts_[size_t(labels.fontSlot)].width / 4;
            // A left label pushes the beginning back and a right one pushes the end out. Top and
            // bottom labels start at the start date and run to the right, so they can only move
            // the end.
            if (which == 0)
                from = std::min(from, XToDate(DateToX(start) - 2 * b - w));
            else if (which == 1)
                to = std::max(to, XToDate(DateToX(finish) + 2 * b + w));
            else
                to = std::max(to, XToDate(DateToX(start) + b + w));
        }
    };
    // Leaves with the margins alone; labelFrom_ and labelTo_ are set at the end and keep their
    // earlier values here.
    if (!preferences_.showLabels)
        return;
    for (int32_t r = 0; r < rows; ++r) {
        const GanttRow row = RowAt(r);
        if (!row.task)
            continue;
        if (row.IsOverview() || FullSummaryMode()) {
            const LabelSet labels = GetLabelFields(row.IsOverview() ? nullptr : row.task, true);
            for (Task* t = row.project->FirstTaskInOrder(outlineMode_); t; t = t->NextInOrder(outlineMode_)) {
                // The same choice of tasks as in DrawMultiBarSummary: by overview option and line
                // number on an overview line, by the summary-bar option in a full summary. The two
                // places have to change together.
                const bool wanted = row.IsOverview() ? (t->displayOptions & TaskDisplay::LabelInOverview) != 0 &&
                                                           t->overviewNumber == row.overviewLine + 1
                                                     : (t->displayOptions & TaskDisplay::LabelInSumBar) != 0;
                if (wanted && TaskIsShown(*t))
                    widen(*t, labels, t->schedStart, t->schedFinish);
            }
            continue;
        }
        Task& task = *row.task;
        if (IsSummarizedParent(task)) {
            if (!(task.displayOptions & TaskDisplay::LabelInSumBar))
                continue;
            DateTime start = 0;
            DateTime finish = 0;
            DateTime bs = 0;
            DateTime bf = 0;
            if (SubtreeExtent(task, outlineMode_, start, finish, bs, bf))
                widen(task, GetLabelFields(&task, true), start, finish);
            continue;
        }
        if (!TaskIsShown(task))
            continue;
        DateTime start = 0;
        DateTime finish = 0;
        BarExtent(task, false, start, finish);
        widen(task, GetLabelFields(&task, false), start, finish);
    }
    labelFrom_ = from;
    labelTo_ = to;
}

// ---- Extents ----

void GanttChart::BarExtent(const Task& task, bool barOnly, DateTime& from, DateTime& to) const
{
    from = task.schedStart;
    to = task.schedFinish;
    if (barOnly)
        return;
    const bool milestone = task.schedStart == task.schedFinish;
    const bool nonCritical = !task.Is(TaskOption::Critical) && !milestone && !IsComplete(task);
    // Floats count only for tasks with work left that are neither critical nor milestones. The
    // total float is looked at first and the free float only when the total is hidden. With dates
    // 40 to 100, a late start of 70 and a late finish of 130, the extent becomes 40 to 130.
    if (nonCritical && task.IsProgressBefore(task.schedFinish)) {
        if (preferences_.showTotalFloat) {
            to = std::max(to, task.lateFinish);
            from = std::min(from, task.lateStart);
        } else if (preferences_.showFreeFloat) {
            to = std::max(to, task.freeFinish);
        }
    }
    if (preferences_.showDelay && task.actualStart < 0 && task.delay > 0)
        from = std::min(from, task.linkStart);
}

// Walks the parent and its descendants and keeps the outermost dates of those shown. On a false
// result start is FarDate and finish 0, an inverted range, so callers have to check the result
// before using the dates. Without a baseline in the sub-tree both baseline dates are -1.
bool GanttChart::SubtreeExtent(const Task& parent, int16_t mode, DateTime& start, DateTime& finish, DateTime& baseStart,
                               DateTime& baseFinish) const
{
    bool counted = false;
    start = FarDate;
    finish = 0;
    baseStart = FarDate;
    baseFinish = -1;
    const int16_t level = parent.OutlineLevel(mode);
    for (const Task* t = &parent; t; t = t->NextInOrder(mode)) {
        if (t != &parent && (mode == SheetOrder || t->OutlineLevel(mode) <= level))
            break;
        if (TaskIsShown(*t)) {
            counted = true;
            start = std::min(start, t->schedStart);
            finish = std::max(finish, t->schedFinish);
            if (t->baseStart >= 0) {
                baseStart = std::min(baseStart, t->baseStart);
                baseFinish = std::max(baseFinish, t->baseFinish);
            }
        }
        if (mode == SheetOrder)
            break;
    }
    if (baseFinish < 0)
        baseStart = -1;
    return counted;
}

// Climbs to the root without stopping at the first collapsed parent. If A holds B and both are
// collapsed, B has no row either, so a task under B must be represented by A. Sheet order has no
// parents and gives null.
const Task* GanttChart::CollapsedAncestor(const Task& task) const
{
    if (outlineMode_ == SheetOrder)
        return nullptr;
    const OutlineNode* node = outlineMode_ == ObsOrder ? &task.obsNode : &task.wbsNode;
    const OutlineNode* outermost = nullptr;
    for (const OutlineNode* p = node->parent; p; p = p->parent)
        if (p->collapsed)
            outermost = p;
    return RecordOf<const Task>(outermost);
}

// ---- Links ----

void GanttChart::LinkAttachment(Task& task, DateTime& from, DateTime& to) const
{
    DateTime bs = 0;
    DateTime bf = 0;
    // The order of the tests decides which bar a link touches: first that of the collapsed
    // ancestor standing in for a hidden task, then the task's own summary bar, and last its plain
    // bar with floats and delay. A sub-tree with nothing shown falls through to the next choice.
    if (const Task* ancestor = CollapsedAncestor(task)) {
        if (SubtreeExtent(*ancestor, outlineMode_, from, to, bs, bf))
            return;
    }
    if (IsSummarizedParent(task) && SubtreeExtent(task, outlineMode_, from, to, bs, bf))
        return;
    BarExtent(task, false, from, to);
}

// Prepares what both link passes share: the tasks that bound the pane, the bar tops of the rows in
// it and the lines for ends outside it. It then hands over to the chosen pass. The bar tops are
// gathered once here, so finding a link's end does not need another walk over the rows.
void GanttChart::DrawLinks()
{
    ProjectList* list = OpenProjects();
    if (!list)
        return;
    const Rectangle& content = Content();
    const GanttRowHit topHit = RowAtY(content.Top());
    const GanttRowHit bottomHit = RowAtY(ChartBottom());
    // An index of -1 means the rows end above the chart's bottom, so the last listed row is taken.
    // The row after it then stands for nothing, and its null task tells the passes that no task
    // lies below the pane.
    const int32_t bottomIndex = bottomHit.index < 0 ? ListedRowsCached() - 1 : bottomHit.index;
    const GanttRow afterBottom = RowAt(bottomIndex + 1);
    linkTopTask_ = topHit.row.task;
    linkAfterBottomTask_ = afterBottom.task;

    // The bar top of every task in the pane's rows.
    LinkEnds ends;
    // The lines lie outside the pane, above its top and below its bottom. Line cuts the segments
    // at the edges, so such a link is seen leaving the pane in the right direction.
    ends.aboveY = content.Top() + kOffPaneLinkDistance;
    ends.belowY = ChartBottom() - kOffPaneLinkDistance;
    int32_t y = content.Top();
    Project* firstProject = topHit.row.project;
    Project* lastProject = nullptr;
    for (int32_t r = topRow_; r <= bottomIndex; ++r) {
        const GanttRow row = RowAt(r);
        if (!row.task)
            break;
        // Overview rows have no link ends but still take up height, so they are skipped here while
        // y is lowered for them as well.
        if (row.IsTask())
            ends.barTops.emplace(row.task, y - BarOffset(row));
        lastProject = row.project;
        y -= RowHeight(row);
    }
    if (!firstProject || !lastProject)
        return;
    ChangePenByIndex(kBlackPen);
    if (linkPass_ == LinkPass::EveryTask)
        DrawLinksOfEveryTask(*list, firstProject, lastProject, ends);
    else
        DrawIndexedLinks(*list, firstProject, lastProject, ends);
}

// Gives the y on which a link meets a task. A task hidden by a collapsed ancestor uses that
// ancestor's row; one without a row in the pane falls back to the line below it. In the pane the
// middle of the bar is taken: with a top of 300 and a height of 9 that is 295.
int32_t GanttChart::LinkEndY(Task& task, LinkPlace where, const LinkEnds& ends) const
{
    if (where == LinkPlace::Above)
        return ends.aboveY;
    if (where == LinkPlace::Below)
        return ends.belowY;
    const Task* shown = CollapsedAncestor(task);
    auto bar = ends.barTops.find(shown ? shown : &task);
    if (bar == ends.barTops.end())
        return ends.belowY;
    return bar->second - (barHeight_ + 1) / 2;
}

// Draws the links that end at one successor, so a pass that visits a successor once draws its
// links once. Links are left out when either end is not shown or the predecessor has no project.
void GanttChart::DrawLinksInto(Task& successor, const std::function<LinkPlace(const Task&)>& placeOf,
                               const LinkEnds& ends)
{
    if (!TaskIsShown(successor))
        return;
    for (Link* link = successor.FirstPredecessor(); link; link = link->NextLink())
        if (link->predecessor && link->predecessor->project && TaskIsShown(*link->predecessor)) {
            // Two ends on one line (both above the pane, or both below it) draw nothing.
            const int32_t predecessorY = LinkEndY(*link->predecessor, placeOf(*link->predecessor), ends);
            const int32_t successorY = LinkEndY(successor, placeOf(successor), ends);
            if (predecessorY == successorY)
                continue;
            // DrawLink reads both heights from these members instead of taking them as arguments,
            // so they must be set right before the call.
            linkPredecessorY_ = predecessorY;
            linkSuccessorY_ = successorY;
            DrawLink(*link->predecessor, successor, link->type);
        }
}

// Walks the whole order once to note where the tasks lie, then draws the links into the tasks of
// the projects from the first to the last in the pane. The places must be complete before drawing
// begins, since a predecessor may come later in the order than its successor.
void GanttChart::DrawLinksOfEveryTask(ProjectList& list, Project* firstProject, Project* lastProject,
                                      const LinkEnds& ends)
{
    std::unordered_map<const Task*, LinkPlace> places;
    LinkPlace place = LinkPlace::Above;
    for (Project* p = list.first; p; p = p->next)
        for (Task* t = p->FirstTaskInOrder(outlineMode_); t; t = t->NextInOrder(outlineMode_)) {
            // The place moves from above to inside to below as the walk meets the two marks. A
            // null mark equals no task, so without a task after the bottom row nothing becomes
            // Below during the walk.
            if (t == linkTopTask_ && place == LinkPlace::Above)
                place = LinkPlace::Inside;
            if (t == linkAfterBottomTask_)
                place = LinkPlace::Below;
            places[t] = place;
        }
    auto placeOf = [&](const Task& task) {
        const auto found = places.find(&task);
        return found == places.end() ? LinkPlace::Below : found->second;
    };
    bool inRange = false;
    for (Project* p = list.first; p; p = p->next) {
        if (p == firstProject)
            inRange = true;
        if (!inRange)
            continue;
        for (Task* t = p->FirstTaskInOrder(outlineMode_); t; t = t->NextInOrder(outlineMode_))
            DrawLinksInto(*t, placeOf, ends);
        if (p == lastProject)
            break;
    }
}

// Draws links by position in the index instead of walking all tasks: it locates the pane's range,
// collects the successors whose links can touch the pane and draws those. Successors and projects
// are chosen to match the pass over every task, so a change to either rule belongs in both.
void GanttChart::DrawIndexedLinks(ProjectList& list, Project* firstProject, Project* lastProject, const LinkEnds& ends)
{
    // Positions in the order: before inside lies above the pane, from below on below it (with
    // every task the order walk does not reach), between them the pane's own tasks.
    int32_t inside = 0;
    int32_t below = 0;
    auto locate = [&] {
        linkIndex_.Refresh(list, outlineMode_, rowsSerial_);
        const int32_t size = linkIndex_.Size();
        // The pane's tasks hold the positions from inside up to but not including below. With the
        // top task at 20 and the one after the bottom at 45 that is 25 tasks. Without an end mark
        // the range runs to the size, and the minimum keeps inside from passing below, which would
        // make the length negative.
        below = linkAfterBottomTask_ ? linkIndex_.PositionOf(linkAfterBottomTask_) : size;
        inside = std::min(linkTopTask_ ? linkIndex_.PositionOf(linkTopTask_) : size, below);
    };
    locate();
    // An edit of the order that reached the index by no other way shows in the pane's rows.
    if (!linkIndex_.HoldsLiveOrder(inside, below - inside)) {
        // Forgetting the index makes the next refresh build it anew even though the serial has not
        // changed. The positions must then be located again, as the old ones belong to the former
        // order.
        linkIndex_.Forget();
        locate();
    }
    auto placeOfPosition = [&](int32_t position) {
        return position >= below ? LinkPlace::Below : position >= inside ? LinkPlace::Inside : LinkPlace::Above;
    };
    auto placeOf = [&](const Task& task) { return placeOfPosition(linkIndex_.PositionOf(&task)); };

    // The successors of every link that can draw: the pane's own tasks, the successors of the
    // links that leave them, and those of the links that cross the pane.
    std::vector<int32_t> successors = linkIndex_.SuccessorsAcross(inside);
    for (int32_t position = inside; position < below; ++position) {
        successors.push_back(position);
        for (const Link* link = FirstSuccessorLink(*linkIndex_.TaskAt(position)); link; link = NextSuccessorLink(*link))
            if (link->successor)
                successors.push_back(linkIndex_.PositionOf(link->successor));
    }
    // One successor can come from several sources, for example as a task of the pane and again
    // through a link from another one. Sorting gives the drawing order and brings equal positions
    // together, so that unique can drop them and no link is drawn twice.
    std::sort(successors.begin(), successors.end());
    successors.erase(std::unique(successors.begin(), successors.end()), successors.end());
    // Drawn in the order of the successors, as the pass over every task draws them, and only
    // those of the projects from the pane's first row to its last.
    const int32_t firstOrdinal = linkIndex_.ProjectOrdinalOf(firstProject);
    const int32_t lastOrdinal = linkIndex_.ProjectOrdinalOf(lastProject);
    for (const int32_t position : successors) {
        // Positions from the size on belong to tasks outside the order, for which the index holds
        // no task. As the list is sorted, the first of them ends the loop.
        if (position >= linkIndex_.Size())
            break;
        const int32_t ordinal = linkIndex_.ProjectOrdinalAt(position);
        if (ordinal >= firstOrdinal && ordinal <= lastOrdinal)
            DrawLinksInto(*linkIndex_.TaskAt(position), placeOf, ends);
    }
}

// Draws one segment of a link cut to the chart's area, or nothing when it lies outside. The
// cutting is done in 32 bits before the values are narrowed, so a far end keeps its true
// direction. Off the screen the lower limit is the chart's bottom rather than the pane's.
void GanttChart::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const Rectangle& content = Content();
    const int32_t bottom = offScreen_ ? ChartBottom() : content.Bottom();
    const int32_t top = content.Top();
    // Clip to the chart area; every segment is horizontal or vertical.
    if (y1 == y2) {
        if (y1 < bottom || y1 > top)
            return;
        const int32_t left = std::max<int32_t>(std::min(x1, x2), content.Left());
        const int32_t right = std::min<int32_t>(std::max(x1, x2), content.Right());
        if (left > right)
            return;
        MoveTo(Point(ClampToShort(left), ClampToShort(y1)));
        LineTo(Point(ClampToShort(right), ClampToShort(y1)));
        return;
    }
    if (x1 < content.Left() || x1 > content.Right())
        return;
    // Low and high follow the upward y: the lower end is raised to the bottom edge and the upper
    // end lowered to the top edge. If they cross, the segment lies wholly outside.
    const int32_t low = std::max(std::min(y1, y2), bottom);
    const int32_t high = std::min(std::max(y1, y2), top);
    if (low > high)
        return;
    MoveTo(Point(ClampToShort(x1), ClampToShort(low)));
    LineTo(Point(ClampToShort(x1), ClampToShort(high)));
}

// Draws a link as horizontal and vertical segments: a stub out of the predecessor to a, a way over
// to e, and a last piece into the successor. The type decides the sides. With finish to start, px
// 100, sx 140 and an arrow length of 6, a is 106 and e is 134, and the vertical runs at 106.
void GanttChart::DrawLink(Task& predecessor, Task& successor, int16_t type)
{
    const int32_t py = linkPredecessorY_;
    const int32_t sy = linkSuccessorY_;
    DateTime pFrom = 0;
    DateTime pTo = 0;
    DateTime sFrom = 0;
    DateTime sTo = 0;
    LinkAttachment(predecessor, pFrom, pTo);
    LinkAttachment(successor, sFrom, sTo);
    const int32_t px = DateToX(type == StartToStart ? pFrom : pTo);
    const int32_t stub = type == StartToStart ? -1 : 1;
    const int32_t sx = DateToX(type == FinishToFinish ? sTo : sFrom);
    const int32_t a = px + stub * arrowLength_;
    const int32_t e = type == FinishToFinish ? sx + arrowLength_ : sx - arrowLength_;
    Line(px, py, a, py);
    if (a == e) {
        // Both stubs end in the same column, so one vertical joins them.
        Line(a, py, a, sy);
    } else if (type == FinishToStart && e < a) {
        // Through the gap under (or over) the predecessor's bar.
        int32_t v = std::max(2, rowMargin_ / 2) + barHeight_ / 2;
        const bool down = sy < py;
        // The baseline strip lies under the bar, so only a line going down has to pass it; with a
        // height of 4 and a gap of 2, v grows by 6.
        if (down && preferences_.showBaseline)
            v += baselineHeight_ + baselineGap_;
        const int32_t gapY = down ? py - v : py + v;
        Line(a, py, a, gapY);
        Line(a, gapY, e, gapY);
        Line(e, gapY, e, sy);
    } else if ((type == StartToStart && e < a) || (type == FinishToFinish && e > a)) {
        // For links between like ends, the vertical stands at whichever stub reaches farther out:
        // the line first follows the predecessor's height to e and then turns. In the opposite
        // case the last branch turns at a, so that the vertical does not cut through the longer
        // bar.
        Line(a, py, e, py);
        Line(e, py, e, sy);
    } else {
        Line(a, py, a, sy);
        Line(a, sy, e, sy);
    }
    Line(e, sy, sx, sy);
}

// ---- Grid and page frame ----

void GanttChart::DrawGrid()
{
    const bool printer = IsPrinter();
    const bool black = printer && GetPageSetup().printBlackGridlines;
    const int16_t pen = AcquirePen(kSolidPenStyle, 1, black ? Color(0, 0, 0) : Color(168, 168, 168), printer);
    const Pen previous = GetCurrentPen();
    ChangePenByIndex(pen);
    const Rectangle& content = Content();
    const int32_t chartBottom = ChartBottom();
    if (preferences_.showHorizontalGrid) {
        int32_t y = content.Top();
        const int32_t rows = ListedRowsCached();
        int32_t r = topRow_;
        // The counter outlives the loop on purpose: it reaches rows only when the rows ran out
        // before the chart's bottom did, and the step below relies on that.
        for (; r < rows; ++r) {
            y -= RowHeight(RowAt(r));
            if (y < chartBottom)
                break;
            MoveTo(Point(content.Left(), ClampToShort(y)));
            LineTo(Point(content.Right(), ClampToShort(y)));
        }
        if (!offScreen_ && r >= rows) {
            // At least 1, because a height of 0 would leave y unchanged and the loop would not
            // end.
            const int32_t empty = std::max<int32_t>(1, EmptyRowHeight());
            for (y -= empty; y >= chartBottom; y -= empty) {
                MoveTo(Point(content.Left(), ClampToShort(y)));
                LineTo(Point(content.Right(), ClampToShort(y)));
            }
        }
    }
    if (preferences_.showVerticalGrid) {
        const int32_t most = offScreen_ ? kMostBoundaries : kMostScreenGridLines;
        // Boundaries returns the index of the last entry, not a count, so the buffers hold one
        // more than the limit. A negative index draws nothing.
        std::vector<DateTime> dates(size_t(most) + 1);
        std::vector<int32_t> xs(size_t(most) + 1);
        const int32_t last = Bar().Boundaries(VisibleStart(), VisibleEnd(), most, dates.data(), xs.data());
        for (int32_t i = 0; i <= last && i <= most; ++i) {
            const int32_t x = DateToX(dates[size_t(i)]);
            if (x < content.Left() || x > content.Right())
                continue;
            MoveTo(Point(ClampToShort(x), content.Top()));
            LineTo(Point(ClampToShort(x), ClampToShort(chartBottom - 1)));
        }
    }
    ChangePen(previous);
    ReleasePen(pen, printer);
}

// Frames the chart on an off-screen page at the sides and the bottom. The top edge is drawn only
// when SetTopLine asked for it. The right line stands one unit inside the content's edge, and the
// sides end at the chart's bottom, which can lie above the pane's.
void GanttChart::DrawPageFrame()
{
    const Rectangle& content = Content();
    const int16_t bottom = ChartBottom();
    ChangePenByIndex(kBlackPen);
    MoveTo(Point(0, content.Top()));
    LineTo(Point(0, bottom));
    MoveTo(Point(int16_t(content.Right() - 1), content.Top()));
    LineTo(Point(int16_t(content.Right() - 1), bottom));
    MoveTo(Point(content.Left(), bottom));
    LineTo(Point(content.Right(), bottom));
    if (topLine_) {
        MoveTo(Point(content.Left(), content.Top()));
        LineTo(Point(content.Right(), content.Top()));
    }
}
