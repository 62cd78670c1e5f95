/*
 * Draws the selected graph as bars and lines along a time axis and searches the schedule for
 * overallocated periods. A paint attaches the view's definition, recomputes the value scale when
 * that is pending or the scale follows the window, then collects the period boundaries and lets
 * each item fill a shared value array that is drawn at once. The scale must be computed before
 * anything is drawn, since the grid, bars and lines all turn values into heights through the
 * definition. Y grows upward throughout. The pane serves both the Graphs view and the area under
 * the Gantt chart, and takes its options from the matching preferences record.
 */
#include "gantt/graph_chart.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "core/focus_stack.h"
#include "core/pointer_set.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "gantt/counted_projects.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "model/project.h"
#include "model/project_list.h"
#include "report/services/page_setup_services.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/time_phased_totals.h"

namespace {

constexpr int16_t kLeastHalfHeight = 15;
constexpr int16_t kBackgroundBrush = 10;
constexpr int16_t kPlainGridPen = 10;
constexpr int16_t kGraphsViewType = 8;
constexpr int16_t kGanttViewType = 5;
constexpr int16_t kGraphsPreferencesPage = 11;
constexpr int16_t kGanttGraphPreferencesPage = 6;
constexpr int16_t kFinestScale = TimeUnitHour;
constexpr int16_t kCoarsestScale = TimeUnitYear;

// Clamps instead of casting, so a boundary far off the pane stays on its own side: 40000 becomes
// 32767, where a plain cast to 16 bits would turn it negative.
int16_t ToShort(int32_t value) { return int16_t(std::clamp<int32_t>(value, -32768, 32767)); }

// The remaining units of the resource's assignments in the counted projects within [from, to).
double RemainingLoad(const Resource& resource, DateTime from, DateTime to, bool allProjects)
{
    const DateTime bounds[2] = {from, to};
    // Both slots start at zero and the same array goes to each counted project in turn. Slot 1
    // holds the period that ends at bounds[1], the same layout as the chart's own period arrays,
    // so slot 0 is not read.
    double values[2] = {0, 0};
    ForEachCountedProject(allProjects, [&](const Project& project) {
        SumTimePhasedOfResource(graph_value_kinds::Remaining, true, 1, bounds, values, project, nullptr, resource,
                                false);
    });
    return values[1];
}

// The units the resource can give within [from, to): its calendar's working minutes times its
// availability.
double Capacity(const Resource& resource, DateTime from, DateTime to, bool overtime)
{
    const Calendar* calendar = resource.EffectiveCalendar();
    // Without a calendar the capacity is 0, which Overallocated takes as "cannot be judged", not
    // as "overloaded by any work".
    if (!calendar)
        return 0;
    // With 480 working minutes in the period and an availability of 2 the result is 960.
    return double(calendar->WorkingMinutesBetween(from, to, overtime)) * resource.availability;
}

// A capacity of exactly 0, such as a period with no working time, never counts as overallocated,
// whatever the load; a load equal to the capacity is still allowed.
bool Overallocated(double capacity, double load) { return capacity != 0 && capacity < load; }

}  // namespace

GraphBarSpan GraphBarInPeriod(GraphBarStyle style, int32_t xl, int32_t xr, int16_t barIndex, int16_t barCount,
                              double value, double& stackedSum)
{
    GraphBarSpan span;
    switch (style) {
    case GraphBarStyle::SideBySide: {
        // Whole-pixel division leaves the remainder blank at the right. From xl 100 to xr 110 with
        // three bars the width is 3, so the bars fill columns 101 to 103, 104 to 106 and 107 to
        // 109. A width of 0 gives right = left - 1, which PaintBars skips.
        const int32_t width = barCount > 0 ? (xr - xl) / barCount : 0;
        span.left = xl + barIndex * width + 1;
        span.right = xl + (barIndex + 1) * width;
        span.base = 0;
        span.top = value;
        // Returns without touching stackedSum: side by side, every bar stands on 0 and needs
        // nothing from the items before it.
        return span;
    }
    case GraphBarStyle::Overlapped:
        span.base = stackedSum;
        // With stackedSum at 5 a value of 8 shows from 5 to 8, while a value of 3 gives base and
        // top 5, an empty bar, and the sum stays 5.
        span.top = std::max(value, stackedSum);
        break;
    case GraphBarStyle::Stacked:
    default:
        span.base = stackedSum;
        // With stackedSum at 5 a value of 3 spans 5 to 8, and 8 becomes the base of the next item
        // in this period.
        span.top = stackedSum + value;
        break;
    }
    stackedSum = span.top;
    // Column xl is left to the boundary's grid line; the bar runs from the next column through xr.
    span.left = xl + 1;
    span.right = xr;
    return span;
}

GraphDialogOpeners& GetGraphDialogOpeners()
{
    // One instance for the whole program, made on first use, so whoever fills in the openers and
    // whoever calls them share the same record.
    static GraphDialogOpeners openers;
    return openers;
}

void OpenGraphPreferences(bool inGanttView)
{
    // Does nothing while no opener has been installed.
    if (void (*open)(int16_t, int16_t) = GetGraphDialogOpeners().preferences)
        open(inGanttView ? kGanttViewType : kGraphsViewType,
             inGanttView ? kGanttGraphPreferencesPage : kGraphsPreferencesPage);
}

GraphChart::GraphChart(::Window* parent, ChangeNode* parentNode, bool inGanttView, GraphViewPreferences& preferences,
                       GraphView& view, FontEntry* graphFont, DrawSurface* ownerSurface)
    : TimeScaledPane(parent, parentNode, inGanttView ? NoBar : BarAtBottom, !inGanttView, ownerSurface),
      preferences_(preferences), view_(view), graphFont_(graphFont)
{
    // Set before the calls below, because ScaleToWholeGraph and AdjustForAxis both choose their
    // behaviour by it.
    inGanttView_ = inGanttView ? 1 : 0;
    recompute_ = 1;
    // With a scale that follows the window every scroll can change it: the whole pane repaints.
    SetBlitScrolling(ScaleToWholeGraph());
    Bar().SetCompact(true);
    EnableBorder(false);
    // Called here because a virtual call made while the base class is being constructed cannot
    // reach this class's override, so the margins would otherwise be missing.
    AdjustForAxis();
    // A chart drawn on a printed page takes no focus and does not enter the focus stack.
    if (OnScreen()) {
        SetFocus();
        FocusStack::Push(this);
    }
}

GraphChart::~GraphChart()
{
    // Both registrations hold this object's address, so they are withdrawn before the chart is
    // gone.
    ReleaseAsTarget();
    FocusStack::Remove(this);
}

void GraphChart::ReleaseAsTarget()
{
    if (MenuTargetHost* host = MenuTargetHostCell())
        host->ReleaseCommandTarget(this);
}

bool GraphChart::OnScreen() const { return Surface()->SurfaceKind() == kScreenSurface; }

bool GraphChart::ShowsVerticalGrid() const
{
    return (inGanttView_ ? GetGanttPreferences().showVerticalGrid : preferences_.showVerticalGrid) != 0;
}

bool GraphChart::ShowsHorizontalGrid() const
{
    return (inGanttView_ ? GetGanttPreferences().showHorizontalGrid : preferences_.showHorizontalGrid) != 0;
}

bool GraphChart::AllProjects() const
{
    return (inGanttView_ ? GetGanttPreferences().graphAllProjects : preferences_.allProjects) != 0;
}

int16_t GraphChart::DisplayUnitPreference() const
{
    const int16_t unit = inGanttView_ ? GetGanttPreferences().graphScale : preferences_.displayUnit;
    // A stored unit outside 0 to kMostDisplayUnit is replaced by the default on reading; the
    // preference itself is left as it is.
    return unit >= 0 && unit <= GraphViewPreferences::kMostDisplayUnit ? unit
                                                                       : GraphViewPreferences::kDefaultDisplayUnit;
}

bool GraphChart::ScaleToWholeGraph() const
{
    if (!OnScreen())
        return true;
    // The preference is the opposite of the answer: a nonzero fit-to-window means the scale
    // follows the visible dates only.
    return (inGanttView_ ? GetGanttPreferences().graphFitToWindow : preferences_.fitToWindow) == 0;
}

GraphChartOptions GraphChart::Options() const
{
    GraphChartOptions options;
    options.allProjects = AllProjects();
    options.displayUnit = DisplayUnitPreference();
    return options;
}

int16_t GraphChart::HalfZeroHeight()
{
    // Falls back to the pane's current font when there is no graph font. The halving rounds down,
    // so a height of 13 gives 6.
    const Dimension zero = graphFont_ ? TextSizeInFont(graphFont_, "0") : TextSize("0");
    return int16_t(zero.Height() / 2);
}

int16_t GraphChart::TopMargin()
{
    // At least 15, so a small font still leaves room. With a half height of 20 the margin is 40 in
    // the Graphs view, 20 under the Gantt chart on the screen and 60 there in print.
    const int16_t h = std::max(HalfZeroHeight(), kLeastHalfHeight);
    if (!inGanttView_)
        return int16_t(2 * h);
    return OnScreen() ? h : int16_t(3 * h);
}

void GraphChart::AdjustForAxis()
{
    // The base class sets the full content rectangle first; the margins are then cut from that.
    // Calling only the second half again would shrink the plot each time.
    TimeScaledPane::AdjustForAxis();
    const Rectangle base = Content();
    const int16_t top = int16_t(base.Top() - TopMargin());
    // Under the Gantt chart the bottom is raised by half a digit. With content from 0 to 200, a
    // margin of 15 and a half height of 6, the plot runs from 6 to 185, a height of 179. A pane
    // too low for its margins gets height 0, not a negative one.
    const int16_t bottom = inGanttView_ ? int16_t(base.Bottom() + HalfZeroHeight()) : base.Bottom();
    SetContent(Rectangle(base.Left(), bottom, base.Width(), int16_t(std::max(0, top - bottom))));
}

int16_t GraphChart::ContentTop() const
{
    // Under the Gantt chart on the screen the vertical grid runs on through the top margin to the
    // edge of the canvas, although values are still scaled to the plot area.
    if (inGanttView_ && OnScreen())
        return CanvasRect().Top();
    return Content().Top();
}

int16_t GraphChart::ContentBottom() const { return Content().Bottom(); }

bool GraphChart::TakeCommand(uint16_t id)
{
    if (id != graph_commands::ZoomOut && id != graph_commands::ZoomIn)
        return false;
    const int16_t scale = Bar().Settings().CalScale;
    if (id == graph_commands::ZoomOut && scale > kFinestScale)
        Bar().SetScale(int16_t(scale - 1));
    else if (id == graph_commands::ZoomIn && scale < kCoarsestScale)
        Bar().SetScale(int16_t(scale + 1));
    else
        return true;
    BroadcastChange(this, change_codes::kDisplayMetricsChanged);
    return true;
}

long GraphChart::MouseButtonDblClk(const MouseEvt& event)
{
    if (event.isLeftButton())
        OpenGraphPreferences(inGanttView_ != 0);
    return 0;
}

long GraphChart::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus()) {
        BroadcastChange(this, change_codes::kGraphChartActive);
        // The chart takes menu commands only while it has the focus; losing the focus gives the
        // target back.
        if (MenuTargetHost* host = MenuTargetHostCell())
            host->SetCommandTarget(this);
    } else {
        ReleaseAsTarget();
    }
    return TimeScaledPane::FocusChange(event);
}

void GraphChart::Notify(const ChangeRecord& record)
{
    switch (record.code) {
    case change_codes::kPrinterSetup:
    case change_codes::kSeveralFontsChanged:
    case change_codes::kTimeAxisFontsChanged:
        // Fonts and printer decide the digit height and with it the margins, so the layout is
        // marked stale before the base class handles the same record.
        SetRelayoutPending();
        break;
    case change_codes::kPaintEnabled:
        // Catches up on a repaint that was held back. This code ends here and is not passed on to
        // the base class.
        if (RepaintPending())
            RePaint();
        return;
    default:
        break;
    }
    TimeScaledPane::Notify(record);
}

void GraphChart::PaintContents(const Rectangle&)
{
    const bool wasBusy = SetBusyPointer(this, true);
    const Pen oldPen = GetCurrentPen();
    const Brush oldBrush = GetCurrentBrush();
    // Must come before Definition() is asked for below, so that the paint works on the definition
    // now attached.
    view_.AttachDefinition();
    ChangeBrushByIndex(kBackgroundBrush);
    if (inGanttView_) {
        ChangePenByIndex(kBlackPen);
        // One row below the plot area, since the plot starts at ContentBottom and y grows upward.
        const int16_t y = int16_t(ContentBottom() - 1);
        MoveTo(Point(Content().Left(), y));
        LineTo(Point(Content().Right(), y));
    }
    if (GraphDefinition* graph = view_.Definition()) {
        // A scale over the whole graph stays valid until marked for recompute. One that fits the
        // window depends on the visible dates, so it is computed again on every paint.
        if (recompute_ || !ScaleToWholeGraph()) {
            const TimeAxisSettings& settings = Bar().Settings();
            const DateTime from = ScaleToWholeGraph() ? settings.rangeStart : settings.firstVisibleDate;
            const DateTime to = ScaleToWholeGraph() ? settings.rangeEnd : RightEdgeDate();
            graph->ComputeScale(Bar(), view_.ValueAxis(), from, to, Options());
            recompute_ = 0;
            // Tells the view only after ComputeScale has finished, and before the graph is drawn
            // with the new scale.
            view_.ScaleComputed();
        }
        PaintGraph(*graph);
    }
    DrawDateLine();
    SetBusyPointer(this, wasBusy);
    // Restored here for every path, so PaintGraph may return early with its own pen or brush still
    // selected.
    ChangePen(oldPen);
    ChangeBrush(oldBrush);
}

bool GraphChart::MakePeriods(Periods& periods)
{
    const TimeAxisSettings& settings = Bar().Settings();
    const DateTime first = settings.firstVisibleDate;
    const DateTime end = XToDate(Content().Right());
    // Entries to store: on the screen at most kScreenBoundaries; on a page every boundary from
    // the first visible date to the right edge (the walk stops where the calendar cannot move
    // on, and after kMostBoundaries).
    int32_t count = kScreenBoundaries;
    // The first walk has no arrays and only counts; the second, below, stores.
    if (!OnScreen())
        count = Bar().Boundaries(first, end, 0, nullptr, nullptr) + 1;
    count = std::clamp<int32_t>(count, 1, kMostBoundaries);
    try {
        // Two entries more than count: one for the repeated first boundary at index 0 and one to
        // spare at the end.
        periods.xs.assign(size_t(count + 2), 0);
        periods.bounds.assign(size_t(count + 2), 0);
        periods.values.assign(size_t(count + 2), 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Entry 0 repeats the first boundary: value entry k (k >= 2) is the period from boundary
    // k - 1 to boundary k, and entry 1 an empty period.
    const int32_t last = Bar().Boundaries(first, end, count - 1, periods.bounds.data() + 1, periods.xs.data() + 1);
    periods.bounds[0] = periods.bounds[1];
    const int32_t left = Content().Left();
    // The axis gives positions relative to the content, so the left edge is added once to each
    // stored boundary; entry 0 is copied afterwards and must not be shifted again.
    for (int32_t i = 1; i <= last + 1; ++i)
        periods.xs[size_t(i)] += left;
    periods.xs[0] = periods.xs[1];
    periods.last = last + 1;
    return true;
}

void GraphChart::PaintGraph(GraphDefinition& graph)
{
    // Cleared first, so that a paint which returns early reports no periods.
    periodsDrawn_ = 0;
    // Written as a negated comparison so that a maximum that is not a number also stops the
    // drawing, along with zero and negative ones.
    if (!(graph.run.maximum > 0))
        return;
    graph.UpdateUnitFlag();
    graph.AcquireDrawingObjects(IsPrinter());
    Periods periods;
    if (!MakePeriods(periods))
        return;
    const bool printer = IsPrinter();
    const int16_t gridPen = printer && GetPageSetup().printBlackGridlines ? kBlackPen : kPlainGridPen;
    ChangePenByIndex(gridPen);
    const int32_t right = Content().Right();
    const int16_t plotBottom = ContentBottom();
    if (ShowsVerticalGrid()) {
        for (int32_t i = 0; i <= periods.last && periods.xs[size_t(i)] <= right; ++i) {
            const int16_t x = ToShort(periods.xs[size_t(i)]);
            MoveTo(Point(x, ContentTop()));
            LineTo(Point(x, plotBottom));
        }
        // Closes the grid at the right edge, where there need not be a period boundary.
        MoveTo(Point(ToShort(right), ContentTop()));
        LineTo(Point(ToShort(right), plotBottom));
    }
    if (ShowsHorizontalGrid()) {
        const double step = view_.ValueAxis().Scale().Step();
        if (step > 0) {
            for (const double v : view_.ValueAxis().Scale().LabelValues()) {
                const int16_t y = graph.ValueToY(v);
                MoveTo(Point(0, y));
                LineTo(Point(ToShort(right), y));
            }
        }
        // The top of the scale gets a line of its own, as the maximum need not be among the label
        // values.
        const int16_t y = graph.ValueToY(graph.run.maximum);
        MoveTo(Point(0, y));
        LineTo(Point(ToShort(right), y));
    }
    const ProjectList* list = OpenProjects();
    if (!list || !list->active)
        return;
    std::vector<double> stacked;
    if (graph.barStyle != GraphBarStyle::SideBySide) {
        try {
            // One running sum for each period, kept across all bar items. Side by side the vector
            // stays empty, and PaintBars takes that as "no sums".
            stacked.assign(size_t(periods.last + 2), 0.0);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    const bool asUnits = graph.units != 0;
    const bool cumulative = graph.cumulative != 0;
    const int16_t count = ToShort(periods.last);
    int16_t barIndex = 0;
    // All bars come before the first line item, so that the bars cannot cover the lines.
    for (const GraphItem& item : graph.items) {
        if (item.type != GraphItemType::Bar)
            continue;
        item.CollectValues(periods.bounds.data(), periods.values.data(), asUnits, cumulative, count, AllProjects());
        PaintBars(item, graph, periods, barIndex, stacked);
        // Only side by side do items need separate places; otherwise each bar uses the full width
        // of its period.
        if (graph.barStyle == GraphBarStyle::SideBySide)
            ++barIndex;
    }
    for (const GraphItem& item : graph.items) {
        if (item.type != GraphItemType::Line)
            continue;
        item.CollectValues(periods.bounds.data(), periods.values.data(), asUnits, cumulative, count, AllProjects());
        ChangePenByIndex(item.pen);
        PaintLine(item, periods, cumulative);
        ChangePenByIndex(gridPen);
    }
    // Entries 2 to last are periods, so with last at 8 there are 7; the maximum guards against a
    // last of 0.
    periodsDrawn_ = std::max(0, periods.last - 1);
}

void GraphChart::PaintBars(const GraphItem& item, GraphDefinition& graph, Periods& periods, int16_t barIndex,
                           std::vector<double>& stacked)
{
    ChangeBrushByIndex(item.brush);
    const GraphChartOptions options = Options();
    const int16_t barCount = graph.run.barItems;
    for (int32_t k = 2; k <= periods.last; ++k) {
        const int32_t xl = periods.xs[size_t(k - 1)];
        const int32_t xr = periods.xs[size_t(k)];
        double unused = 0;
        // A reference into the vector, so the top that GraphBarInPeriod stores is the base the
        // next item finds in this period. The local stands in when there are no sums to keep.
        double& sum = stacked.empty() ? unused : stacked[size_t(k)];
        const GraphBarSpan span =
            GraphBarInPeriod(graph.barStyle, xl, xr, barIndex, barCount, periods.values[size_t(k)], sum);
        if (span.right < span.left)
            continue;
        // Heights are converted from the two ends, not from their difference, so stacked bars meet
        // on the same row without gaps from rounding.
        const int16_t yTop = graph.ModelValueToY(span.top, options);
        const int16_t yBase = graph.ModelValueToY(span.base, options);
        if (yTop <= yBase)
            continue;
        // Columns left..right and rows yBase..yTop - 1 (y upward) are filled.
        PaintRectangle(Rectangle(ToShort(span.left), yBase, ToShort(span.right - span.left + 1), int16_t(yTop - yBase)),
                       Fill);
    }
}

void GraphChart::PaintLine(const GraphItem&, Periods& periods, bool cumulative)
{
    GraphDefinition* graph = view_.Definition();
    if (!graph)
        return;
    const GraphChartOptions options = Options();
    const int32_t right = Content().Right();
    auto y = [&](int32_t k) { return graph->ModelValueToY(periods.values[size_t(k)], options); };
    // Cumulative values belong to boundaries, not to the periods between them, so the points are
    // joined by sloping lines.
    if (cumulative) {
        MoveTo(Point(ToShort(periods.xs[1]), y(0)));
        for (int32_t i = 1; i <= periods.last; ++i) {
            LineTo(Point(ToShort(periods.xs[size_t(i)]), y(i)));
            // Checked after drawing, so the line still runs out past the right edge instead of
            // stopping at the last boundary inside it.
            if (periods.xs[size_t(i)] > right)
                break;
        }
        return;
    }
    // Steps: each period's value from its left to its right boundary, joined by risers.
    bool started = false;
    for (int32_t k = 2; k <= periods.last; ++k) {
        const int16_t xl = ToShort(periods.xs[size_t(k - 1)]);
        const int16_t xr = ToShort(periods.xs[size_t(k)]);
        const int16_t yk = y(k);
        if (!started) {
            MoveTo(Point(xl, yk));
            started = true;
        } else {
            // The riser. With value 3 from x 100 to 120 and 5 from 120 to 140, the pen goes along
            // 3 to 120, up to 5 at 120, then along 5 to 140.
            LineTo(Point(xl, yk));
        }
        LineTo(Point(xr, yk));
        if (xl > right)
            break;
    }
}

void GraphChart::FindOverallocation()
{
    ResourceTable* table = ResourceTable::Global();
    const ProjectList* list = OpenProjects();
    if (!table || !table->CurrentResource() || !list || !list->active)
        return;
    const bool wasBusy = SetBusyPointer(this, true);
    const TimeAxis& bar = Bar();
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    const int16_t finest = bar.FinestBand(interval, unit);
    const Calendar& calendar = bar.AxisCalendar();
    const bool overtime = bar.Overtime();
    const bool allProjects = AllProjects();
    const DateTime finish = list->active->finishDate;
    // One step of the finest band, with the same calendar and overtime setting as the axis, so the
    // periods searched are those the chart shows.
    auto next = [&](DateTime boundary) { return calendar.AddTimeUnits(boundary, 1, unit, interval, overtime); };

    DateTime start = bar.FirstBoundary(finest, bar.Settings().firstVisibleDate);
    GraphDefinition* graph = view_.Definition();
    Filter* filter = graph ? graph->OverallocationSearchFilter() : nullptr;
    if (filter) {
        // The resources that pass the filter, summed: from the period after the one shown first.
        for (int32_t steps = 0; steps < kMostBoundaries; ++steps) {
            const DateTime from = next(start);
            // A step that does not move forward ends the search, as does reaching the active
            // project's finish; kMostBoundaries bounds the loop as well.
            if (from <= start || from >= finish)
                break;
            start = from;
            const DateTime to = next(from);
            if (to <= from)
                break;
            // Load and capacity are totals over the whole group, so one resource's spare time can
            // offset another's excess: 500 against 480 beside 300 against 480 is 800 against 960,
            // not overallocated.
            double load = 0;
            double capacity = 0;
            for (const Resource* r = table->FirstInList(); r; r = r->NextInList())
                if (PassesFilter(filter, *r)) {
                    load += RemainingLoad(*r, from, to, allProjects);
                    capacity += Capacity(*r, from, to, overtime);
                }
            if (Overallocated(capacity, load)) {
                SetFirstVisible(from);
                break;
            }
        }
        SetBusyPointer(this, wasBusy);
        return;
    }
    // Resource by resource: in the period shown first those after the current resource, in
    // every later period all of them.
    const int16_t order = table->Order();
    Resource* first = table->NthVisible(0, order, false, true);
    // Starting after the current resource lets a repeated command go on from the last hit. It is
    // null when the current resource is the last, and the search then moves straight to the next
    // period.
    Resource* from = table->CurrentResource()->Next(order);
    for (int32_t steps = 0; steps < kMostBoundaries && start < finish; ++steps) {
        const DateTime to = next(start);
        if (to <= start)
            break;
        for (Resource* r = from; r; r = r->Next(order))
            if (Overallocated(Capacity(*r, start, to, overtime), RemainingLoad(*r, start, to, allProjects))) {
                // The resource is made current before the broadcast, so that listeners already
                // find the new one, and only then are the dates moved.
                table->SetCurrentResource(r);
                BroadcastChange(this, change_codes::kCurrentResourceChanged);
                SetFirstVisible(start);
                SetBusyPointer(this, wasBusy);
                return;
            }
        start = to;
        from = first;
    }
    SetBusyPointer(this, wasBusy);
}
