/*
 * Turns the tasks of the open projects into a column of rows of differing heights, and answers
 * which row lies where, how tall it is and where its bar starts. Row lookups go through a cache
 * that must be dropped before a recount, and the font sizes must be measured before the bar
 * metrics that every row height rests on. Change notices either pass to the base pane, are
 * ignored, or end in a recount of the rows and a repaint. Scrolling works in rows, converts them
 * to pixels with y growing upward, and takes the attached sheet along.
 */
#include "gantt/gantt_chart.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/change_codes.h"
#include "core/focus_stack.h"
#include "core/numeric.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_chart_sheet.h"
#include "gantt/services/time_axis_settings.h"
#include "model/project.h"
#include "model/task.h"
#include "platform/screen/virtual_keys.h"
#include "resource/distribution_settings.h"

namespace {

// Shared by all charts. While it is null, a double-click on a chart does nothing.
void (*preferencesOpener)() = nullptr;

// Scroll types without a constant here reach the default branch of VertScroll, which reads the
// event's position.
constexpr int16_t kScrollLineUp = 0;
constexpr int16_t kScrollLineDown = 1;
constexpr int16_t kScrollPageUp = 2;
constexpr int16_t kScrollPageDown = 3;
constexpr int16_t kScrollThumbTrack = 5;
constexpr int16_t kScrollTop = 6;
constexpr int16_t kScrollBottom = 7;
constexpr int16_t kScrollEnd = 8;
// Longer lists are scaled down to this range, so a scroll position is then no longer a row number.
constexpr int16_t kMostScrollRange = 32767;

// Whether a filter's name (null when it has none) is the given one.
bool NameIs(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

// Whether the current filter of a kind uses the built-in filter of that name, directly or
// through other filters.
bool CurrentFilterRefersTo(Filter* (*current)(), FilterList* (*listOf)(), const char* builtInName)
{
    // The search ends at the first built-in filter with the wanted name, whether or not the
    // current filter uses it. The list searched need not be of the current filter's kind, which
    // lets a task filter be tested against a resource filter.
    const FilterServices& filters = GetFilterServices();
    Filter* filter = current();
    FilterList* list = listOf();
    if (!filter || !list)
        return false;
    for (int16_t i = 0; i < filters.count(list); ++i) {
        Filter* target = filters.byNumber(list, filters.numberAt(list, i));
        if (!target || !filters.isBuiltIn(target) || !NameIs(filters.name(target), builtInName))
            continue;
        return target == filter || filters.refersTo(filter, target, nullptr);
    }
    return false;
}

bool TaskFilterFollowsCurrentTask()
{
    const FilterServices& filters = GetFilterServices();
    return CurrentFilterRefersTo(filters.currentTaskFilter, filters.taskFilters, "Current Task");
}

bool TaskFilterFollowsCurrentResource()
{
    const FilterServices& filters = GetFilterServices();
    return CurrentFilterRefersTo(filters.currentTaskFilter, filters.resourceFilters, "Current Resource");
}

// A direct match is required here; a filter that merely refers to the built-in one does not count,
// unlike in the two task filter tests.
bool ResourceFilterIsCurrentResource()
{
    const FilterServices& filters = GetFilterServices();
    Filter* filter = filters.currentResourceFilter();
    return filter && filters.isBuiltIn(filter) && NameIs(filters.name(filter), "Current Resource");
}

}  // namespace

// Notify hands a code that is not in this list to the base pane, so a new change that adds,
// removes or resizes rows has to be entered here. The preferences-loaded and paint-enabled codes
// are dealt with before this test.
bool GanttChart::RecountsRowsOn(int16_t code)
{
    using namespace change_codes;
    static constexpr int16_t kCodes[] = {kAllDataChanged,           kActiveProjectChanged, kProjectAdded,
                                         kProjectListChanged,       kProjectClosed,        kCurrentTaskChanged,
                                         kTaskRowsPasted,           kTaskDataChanged,      kTasksInserted,
                                         kTaskNumbersChanged,       kTaskOrderChanged,     kCurrentResourceChanged,
                                         kResourceDataChanged,      kResourcesDeleted,     kResourceNumbersChanged,
                                         kCalendarsChanged,         kLinksChanged,         kAssignmentsChanged,
                                         kNotesTemplateChanged,     kGanttFormatsChanged,  kChartTimeAxisMoved,
                                         kGlobalPreferencesChanged, kViewsRefresh,         kPrinterSetup,
                                         kResourceFilterChanged,    kTaskFilterChanged,    kDeriveOutlineCodes[0],
                                         kDeriveOutlineCodes[1],    kDeriveCodeCodes[0],   kDeriveCodeCodes[1],
                                         kPrinterPageLayoutChanged, kGanttFontsChanged,    kBaselineChanged,
                                         kProjectScheduleChanged,   kPertSettingsChanged,  kResourceTableEdited,
                                         kPreferenceFileLoaded};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// Each of these codes must also be in RecountsRowsOn, since Notify asks this question after that
// test. A changed task order counts because ComputeBarMetrics uses other font slots for outline
// orders than for sheet order.
bool GanttChart::ChangesRowFontsOn(int16_t code)
{
    using namespace change_codes;
    return code == kTaskOrderChanged || code == kPrinterSetup || code == kPrinterPageLayoutChanged ||
           code == kGanttFontsChanged;
}

void GanttChart::SetPreferencesOpener(void (*opener)()) { preferencesOpener = opener; }

GanttChart::GanttChart(::Window* parent, ChangeNode* parentNode, GanttPreferences& preferences,
                       DrawSurface* pageSurface)
    : TimeScaledPane(parent, parentNode, BarAtTop, pageSurface == nullptr, pageSurface), preferences_(preferences)
{
    // Set before the first scroll bar update, which leaves the window's scroll bar alone for an
    // off-screen chart.
    offScreen_ = (IsPrinter() || IsMetafile() || pageSurface) ? 1 : 0;
    // The next three calls depend on their order: the bar metrics need both the outline mode and
    // the measured fonts.
    CopyOutlineMode();
    LoadRowFonts();
    ComputeBarMetrics(outlineMode_);
    if (!offScreen_)
        EnableVScroll(true);
    SetRowCount(ListedRows());
    SetTopRow(0);
    if (!offScreen_) {
        SetFocus();
        FocusStack::Push(this);
    }
}

// Takes the chart out of the command host and the focus stack, so that neither keeps a pointer to
// a destroyed chart.
GanttChart::~GanttChart()
{
    if (MenuTargetHost* host = MenuTargetHostCell())
        host->ReleaseCommandTarget(this);
    FocusStack::Remove(this);
}

// ---- Rows ----

bool GanttChart::FullSummaryMode() const { return preferences_.allProjects && preferences_.fullSummary; }

bool GanttChart::SpanMode() const
{
    return preferences_.inTaskDurationMode != 0 || GetDistributionSettings().includeNonResource != 0;
}

// Takes the order from the active project, or sheet order when there is none. With all projects
// shown, the other projects are switched to that order too, which changes the projects themselves;
// their cached row counts belonged to the old order and are marked unknown with -1.
void GanttChart::CopyOutlineMode()
{
    ProjectList* list = OpenProjects();
    outlineMode_ = list && list->active ? list->active->orderMode : int16_t(SheetOrder);
    if (list && preferences_.allProjects)
        for (Project* p = list->first; p; p = p->next)
            if (p->orderMode != outlineMode_) {
                p->orderMode = outlineMode_;
                p->cachedRowCount = -1;
            }
}

int32_t GanttChart::ListedRows() const
{
    ProjectList* list = OpenProjects();
    if (!list)
        return 0;
    const bool cumulate = GetGlobalPreferences().cumulateParents != 0;
    // A project with no listed task gives no row at all, not even its overview lines.
    if (!preferences_.allProjects && (!list->active || list->active->VisibleRowCount(cumulate, false, false) == 0))
        return 0;
    return list->TotalRows(preferences_.overviewLines, preferences_.allProjects != 0, cumulate, false,
                           FullSummaryMode());
}

// Keeps at least one row, so an empty chart has a rowCount_ of 1 while ListedRowsCached gives 0.
// Code that walks the rows must use the latter. The top row may equal the row count, one past the
// last row.
void GanttChart::SetRowCount(int32_t count)
{
    rowCount_ = count < 2 ? 1 : count;
    if (topRow_ > rowCount_)
        topRow_ = rowCount_;
    vScrollMaximum_ = int16_t(std::min<int32_t>(rowCount_, kMostScrollRange));
    UpdateVerticalScrollBar();
}

void GanttChart::UpdateVerticalScrollBar()
{
    // Scales the top row to the scroll range: row 10000 of 40000 gives 0.25 * 32767, so the thumb
    // stands at 8192.
    vScrollThumb_ = rowCount_ == 0 ? 0 : RoundToInt(double(topRow_) / rowCount_ * vScrollMaximum_);
    if (offScreen_)
        return;
    SetScrollRange(true, 0, vScrollMaximum_);
    SetScrollPosition(true, vScrollThumb_);
}

void GanttChart::SetTopRow(int32_t row)
{
    topRow_ = std::clamp(row, 0, rowCount_);
    // The free room under the last whole row moves with the top row.
    printBottom_ = -1;
    UpdateVerticalScrollBar();
}

// Gives an empty result, neither task nor overview line, for a row outside the list; RowHeight and
// BarOffset accept such a row.
GanttRow GanttChart::RowAt(int32_t row)
{
    GanttRow result;
    ProjectList* list = OpenProjects();
    if (!list || row < 0 || row >= ListedRowsCached())
        return result;
    if (rowCache_.row == row && rowCache_.task) {
        result.project = rowCache_.project;
        result.task = rowCache_.task;
        return result;
    }
    int16_t overview = -1;
    const bool allProjects = preferences_.allProjects != 0;
    const bool cumulate = GetGlobalPreferences().cumulateParents != 0;
    const bool fullSummary = FullSummaryMode();
    // The lookup starts from a hint, a row already known, and fills the result through the
    // captured references. For an overview line it hands back an empty record, so rowCache_ goes
    // on holding the last task row found.
    const RowCache found = rowAnchors_.Find(row, rowCache_, [&](int32_t r, RowCache hint) {
        list->TaskAtRow(result.project, result.task, overview, r, preferences_.overviewLines, allProjects, cumulate,
                        false, fullSummary, &hint);
        return result.task && overview < 0 ? RowCache{r, result.task, result.project} : RowCache{};
    });
    result.overviewLine = overview;
    if (found.row >= 0)
        rowCache_ = found;
    return result;
}

// Must run whenever tasks or projects may have changed, because the cache holds pointers to them.
// Setting listedRows_ to -1 makes the next ListedRowsCached count again.
void GanttChart::InvalidateRowCache()
{
    rowCache_ = RowCache{};
    rowAnchors_.Clear();
    ++rowsSerial_;
    listedRows_ = -1;
    ProjectList* list = OpenProjects();
    if (list && preferences_.allProjects)
        for (Project* p = list->first; p; p = p->next)
            p->cachedRowCount = -1;
}

int32_t GanttChart::ListedRowsCached()
{
    if (listedRows_ < 0)
        listedRows_ = ListedRows();
    return listedRows_;
}

// The cache goes first; otherwise ListedRowsCached would return the old count and RowAt could hand
// out stale tasks.
void GanttChart::Recount()
{
    InvalidateRowCache();
    SetRowCount(ListedRowsCached());
    Bar().UpdateRange(false);
    UpdateScrollBar();
    RePaint();
}

// In full summary mode every task counts as summarized, and in sheet order otherwise none does. In
// an outline order a task needs children; it then counts when parents are cumulated, even if
// expanded, or else when its own node is collapsed.
bool GanttChart::IsSummarizedParent(const Task& task) const
{
    if (FullSummaryMode())
        return true;
    if (outlineMode_ == SheetOrder || !task.HasOutlineChildren(outlineMode_))
        return false;
    if (GetGlobalPreferences().cumulateParents)
        return true;
    const OutlineNode& node = outlineMode_ == ObsOrder ? task.obsNode : task.wbsNode;
    return node.collapsed != 0;
}

// The task's own hide flag wins over the filter. With no current filter, each task without that
// flag is shown.
bool GanttChart::TaskIsShown(const Task& task) const
{
    if (task.displayOptions & TaskDisplay::HideGanttBar)
        return false;
    const FilterServices& filters = GetFilterServices();
    Filter* filter = filters.currentTaskFilter();
    return !filter || filters.matches(filter, const_cast<Task*>(&task));
}

// ---- Fonts and metrics ----

FontEntry* GanttChart::RowFontEntryOf(int16_t slot) const
{
    FontPool* pool = TheFontPool();
    return pool ? GanttFont(*pool, preferences_, slot) : nullptr;
}

// Measures the letter M once for each slot, so the row heights need no text measuring later. A
// slot without a font entry is measured with the chart's current font.
void GanttChart::LoadRowFonts()
{
    for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot) {
        FontEntry* entry = RowFontEntryOf(slot);
        const Dimension size = entry ? TextSizeInFont(entry, "M") : TextSize("M");
        rowFonts_[size_t(slot)] = RowFontEntry{size.Width(), size.Height()};
    }
}

// Derives all sizes from one font height. With a height of 20, four fifths are 16, made odd as a
// bar height of 15; the baseline bar is 16 / 3 = 5, the row margin 3, the baseline gap 1, the
// arrow length 15 and the side margin 30. Odd heights give a bar a single middle line of pixels.
void GanttChart::ComputeBarMetrics(int16_t outlineMode)
{
    int32_t reference = rowFonts_[0].height;
    if (outlineMode != SheetOrder) {
        // In an outline order the slots 1 to 10 are averaged, so rows of different levels share
        // one bar height even though their fonts differ.
        int32_t sum = 0;
        tallestOutlineFont_ = rowFonts_[1];
        for (int16_t slot = 1; slot <= 10; ++slot) {
            sum += rowFonts_[size_t(slot)].height;
            if (rowFonts_[size_t(slot)].height > tallestOutlineFont_.height)
                tallestOutlineFont_ = rowFonts_[size_t(slot)];
        }
        reference = sum / 10;
    }
    const int32_t fourFifths = reference * 4 / 5;
    barHeight_ = int16_t(fourFifths % 2 == 0 ? fourFifths - 1 : fourFifths);
    int32_t baseline = std::max<int32_t>(fourFifths / 3, 3);
    baselineHeight_ = int16_t(baseline % 2 == 0 ? baseline - 1 : baseline);
    rowMargin_ = int16_t(std::max(barHeight_ / 5, 3));
    baselineGap_ = int16_t(std::max(barHeight_ / 8, 1));
    arrowLength_ = barHeight_;
    SetMargin(int16_t(2 * barHeight_));
}

// The outline level is itself the font slot; levels outside 1 to 10 fall back to slot 0, the sheet
// order font.
int16_t GanttChart::TaskFontSlot(const Task& task) const
{
    if (outlineMode_ == SheetOrder)
        return 0;
    const int16_t level = task.OutlineLevel(outlineMode_);
    return level >= 1 && level <= 10 ? level : int16_t(0);
}

bool GanttChart::HasTopLabel(const Task& task) const { return task.topGanttLabel != -1; }
bool GanttChart::HasBottomLabel(const Task& task) const { return task.bottomGanttLabel != -1; }

// Must agree with TaskBarOffset, which places the bar inside this height. With a bar of 15, a font
// of 20 and a margin of 3 the row takes 20 + 6 = 26; a top and a bottom label add 22 each, and a
// baseline of 5 with its gap of 1 makes 76.
int16_t GanttChart::TaskRowHeight(const Task& task) const
{
    const int16_t f = FontHeight(TaskFontSlot(task));
    int32_t height = std::max(barHeight_, f) + 2 * rowMargin_;
    if (preferences_.showLabels) {
        if (HasTopLabel(task))
            height += f + 2;
        if (HasBottomLabel(task))
            height += f + 2;
    }
    if (preferences_.showBaseline)
        height += baselineHeight_ + baselineGap_;
    return ClampToShort(height);
}

// Overview labels come from the preferences instead of the task, and no room is kept for a
// baseline.
int16_t GanttChart::OverviewRowHeight() const
{
    const int16_t f = FontHeight(OverviewFontSlot());
    int32_t height = std::max(barHeight_, f) + 2 * rowMargin_;
    if (preferences_.showLabels) {
        if (preferences_.overviewLabelTop != -1)
            height += f + 2;
        if (preferences_.overviewLabelBottom != -1)
            height += f + 2;
    }
    return ClampToShort(height);
}

int16_t GanttChart::EmptyRowHeight() const { return int16_t(std::max(barHeight_, FontHeight(0)) + 2 * rowMargin_); }

int16_t GanttChart::RowHeight(const GanttRow& row) const
{
    if (row.IsOverview())
        return OverviewRowHeight();
    if (row.IsTask())
        return TaskRowHeight(*row.task);
    return EmptyRowHeight();
}

// Distance from the row's top down to the bar's top. With labels shown, a font of 20, a bar of 15,
// a margin of 3 and a top label it is 3 + 22 + 2 = 27, where the 2 centres the bar on the taller
// text beside it.
int16_t GanttChart::TaskBarOffset(const Task& task) const
{
    int32_t offset = rowMargin_;
    if (preferences_.showLabels) {
        const int16_t f = FontHeight(TaskFontSlot(task));
        if (HasTopLabel(task))
            offset += f + 2;
        if (f > barHeight_)
            offset += (f - barHeight_) / 2;
    }
    return ClampToShort(offset);
}

int16_t GanttChart::OverviewBarOffset() const
{
    int32_t offset = rowMargin_;
    if (preferences_.showLabels) {
        const int16_t f = FontHeight(OverviewFontSlot());
        if (preferences_.overviewLabelTop != -1)
            offset += f + 2;
        // The bar is centred on the text when a left or right label stands beside it; otherwise it
        // stays at the top of its space.
        if (f > barHeight_ && (preferences_.overviewLabelLeft != -1 || preferences_.overviewLabelRight != -1))
            offset += (f - barHeight_) / 2;
    }
    return ClampToShort(offset);
}

int16_t GanttChart::BarOffset(const GanttRow& row) const
{
    if (row.IsOverview())
        return OverviewBarOffset();
    if (row.IsTask())
        return TaskBarOffset(*row.task);
    return rowMargin_;
}

// ---- Vertical layout ----

int32_t GanttChart::RowDistance(int32_t from, int32_t to)
{
    // Adds up the heights from the smaller row up to, but not including, the larger, and gives a
    // minus sign when going up: from 5 to 2 it is minus the heights of rows 2, 3 and 4.
    int32_t distance = 0;
    for (int32_t r = std::min(from, to); r < std::max(from, to); ++r)
        distance += RowHeight(RowAt(r));
    return to >= from ? distance : -distance;
}

int32_t GanttChart::RowY(int32_t row, bool withBar)
{
    // Rows further down have smaller y values, hence the subtraction.
    int32_t y = Content().Top() - RowDistance(topRow_, row);
    if (withBar)
        y -= BarOffset(RowAt(row));
    return y;
}

GanttRowHit GanttChart::RowAtY(int32_t y)
{
    // The field below is the distance from the found row's top down to y. With the top at 500 and
    // rows of 26, y = 470 passes the first row, which ends at 474, and hits the second with below
    // = 4. A y on the border of two rows belongs to the lower one, with below = 0.
    GanttRowHit hit;
    const int32_t top = Content().Top();
    const int32_t rows = ListedRowsCached();
    if (y <= top) {
        int32_t rowTop = top;
        for (int32_t r = topRow_; r < rows; ++r) {
            const GanttRow row = RowAt(r);
            const int32_t height = RowHeight(row);
            if (y > rowTop - height) {
                hit.index = r;
                hit.row = row;
                hit.below = rowTop - y;
                return hit;
            }
            rowTop -= height;
        }
        return hit;
    }
    int32_t rowTop = top;
    // The top row may stand past the end of the list, so the upward walk starts at the last listed
    // row at most.
    for (int32_t r = std::min(topRow_, rows) - 1; r >= 0; --r) {
        const GanttRow row = RowAt(r);
        rowTop += RowHeight(row);
        if (y <= rowTop) {
            hit.index = r;
            hit.row = row;
            hit.below = rowTop - y;
            return hit;
        }
    }
    // The index keeps its default when no row is hit; VertScroll takes a negative index as past
    // the start or end of the list.
    return hit;
}

// A task that is not listed gets the content's top edge, which callers cannot tell from a real
// position.
int32_t GanttChart::TaskBarY(Project* project, const Task& task)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return Content().Top();
    const int32_t row = list->RowOfTask(project, &task, -1, preferences_.overviewLines, preferences_.allProjects != 0,
                                        GetGlobalPreferences().cumulateParents != 0, false, FullSummaryMode());
    return row < 0 ? Content().Top() : RowY(row, true);
}

// On false, x1 and x2 are left untouched.
bool GanttChart::DateRangeToX(DateTime from, DateTime to, int32_t& x1, int32_t& x2) const
{
    if (to < from || to < VisibleStart() || from > VisibleEnd())
        return false;
    const Rectangle& content = Content();
    // An end outside the visible dates is put two bar heights beyond the edge, 30 pixels for a bar
    // of 15, so the bar runs off the chart and does not seem to end at its border.
    x1 = from < VisibleStart() ? content.Left() - 2 * barHeight_ : DateToX(from);
    x2 = to > VisibleEnd() ? content.Right() + 2 * barHeight_ : DateToX(to);
    return true;
}

// A row cut by the bottom edge counts as visible here, whereas PrintBottom leaves it out. When the
// list ends first, the result is rowCount_.
int32_t GanttChart::LastVisibleRow()
{
    const int32_t bottom = Content().Bottom();
    int32_t y = Content().Top();
    const int32_t rows = ListedRowsCached();
    for (int32_t r = topRow_; r < rows; ++r) {
        y -= RowHeight(RowAt(r));
        if (y < bottom)
            return r;
    }
    return rowCount_;
}

// Finds the lower edge of the last row that fits whole and keeps it until SetTopRow or
// AdjustForAxis sets printBottom_ back to -1.
int16_t GanttChart::PrintBottom()
{
    if (printBottom_ >= 0)
        return printBottom_;
    const int32_t bottom = Content().Bottom();
    int32_t y = Content().Top();
    const int32_t rows = ListedRowsCached();
    for (int32_t r = topRow_; r < rows; ++r) {
        const int32_t next = y - RowHeight(RowAt(r));
        if (next < bottom)
            break;
        y = next;
    }
    printBottom_ = ClampToShort(y);
    return printBottom_;
}

int16_t GanttChart::ChartBottom() { return offScreen_ ? PrintBottom() : Content().Bottom(); }

// Being const, it cannot work out the print bottom; until PrintBottom has run it gives the plain
// content edge.
int16_t GanttChart::ContentBottom() const
{
    if (offScreen_ && printBottom_ >= 0)
        return printBottom_;
    return Content().Bottom();
}

void GanttChart::AdjustForAxis()
{
    // The remembered bottom was measured from the old content rectangle, so it goes before the
    // base pane adjusts the layout.
    printBottom_ = -1;
    TimeScaledPane::AdjustForAxis();
}

// ---- Vertical scrolling ----

long GanttChart::VertScroll(const ScrollEvt& event)
{
    int32_t row = topRow_;
    const int32_t top = Content().Top();
    const int32_t bottom = Content().Bottom();
    switch (event.Type()) {
    case kScrollLineDown:
        row = topRow_ + 1;
        break;
    case kScrollLineUp:
        row = topRow_ - 1;
        break;
    case kScrollPageDown: {
        // The row at the bottom edge becomes the top row. If it starts exactly there, the one
        // before it is taken, so with ten rows of 26 in a height of 260 page down moves nine rows
        // and keeps the last whole one in view. Moving at least one row gets past a row taller
        // than the window.
        const GanttRowHit hit = RowAtY(bottom);
        if (hit.index < 0)
            row = rowCount_;
        else
            row = std::max(hit.below == 0 && hit.index > topRow_ ? hit.index - 1 : hit.index, topRow_ + 1);
        break;
    }
    case kScrollPageUp: {
        // Looks one content height less a pixel above the top. A row that starts above that point
        // would be cut, so the next one is taken; with ten rows of 26 in 260 this moves up nine
        // rows, mirroring page down.
        const GanttRowHit hit = RowAtY(top + (top - bottom) - 1);
        if (hit.index < 0)
            row = 0;
        else
            row = std::min(hit.below > 0 ? hit.index + 1 : hit.index, topRow_ - 1);
        break;
    }
    // The rows stay put while the thumb is being dragged.
    case kScrollThumbTrack:
    case kScrollEnd:
        return 0;
    case kScrollTop:
        row = 0;
        break;
    case kScrollBottom:
        row = rowCount_;
        break;
    default:
        // An unmoved thumb must not scroll, as rounding can change the row: of 40000 rows, row
        // 10001 puts the thumb at 8193, which converts back to row 10002.
        if (event.Position() == vScrollThumb_)
            return 0;
        row = RoundToLong(double(event.Position()) * rowCount_ / std::max<int16_t>(1, vScrollMaximum_));
        break;
    }
    // The line and page steps above may run to -1 or past the end; they are brought back here.
    row = std::clamp(row, 0, rowCount_);
    if (row != topRow_)
        ScrollToRow(row);
    return 0;
}

void GanttChart::ScrollToRow(int32_t row)
{
    row = std::clamp(row, 0, rowCount_);
    // Measured before SetTopRow, which overwrites the old top row.
    const int32_t d = RowDistance(topRow_, row);
    const Rectangle& content = Content();
    const int32_t previous = topRow_;
    SetTopRow(row);
    // Beyond one content height nothing of the old picture can be reused, so the whole chart is
    // repainted.
    if (std::abs(d) > content.Height()) {
        RePaint();
    } else if (d == 0) {
        if (row != previous)
            RePaint();
    } else {
        // y grows upward: rows further down move the contents up.
        Scroll(content, 0, int16_t(d));
        // Just the uncovered strip is repainted: moving down by 26 pixels frees 26 at the bottom,
        // moving up frees them below the top edge.
        const int16_t strip = int16_t(std::abs(d));
        const int16_t stripBottom = d > 0 ? content.Bottom() : int16_t(content.Top() - strip);
        RePaintRect(Rectangle(content.Left(), stripBottom, content.Width(), strip));
    }
    // The flag keeps a call that comes back from the sheet during its scroll from scrolling the
    // sheet again.
    if (sheet_ && !scrollingSheet_) {
        scrollingSheet_ = true;
        sheet_->ScrollSheetToRow(topRow_);
        scrollingSheet_ = false;
    }
}

void GanttChart::ScrollToTask(Task& task)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return;
    const int32_t row =
        list->RowOfTask(task.project, &task, -1, preferences_.overviewLines, preferences_.allProjects != 0,
                        GetGlobalPreferences().cumulateParents != 0, false, FullSummaryMode());
    // A task that is not listed leaves the rows alone, but the dates are still scrolled to its
    // bar.
    if (row >= 0)
        ScrollToRow(row);
    DateTime from = 0;
    DateTime to = 0;
    BarExtent(task, false, from, to);
    const DateTime left = XToDate(Content().Left());
    const DateTime right = RightEdgeDate();
    // Leaves a tenth of the visible time before the bar: with 50 days in view the bar starts 5
    // days from the left edge. The first date never goes below 0.
    const int32_t tenth = (right - left) / 10;
    SetFirstVisible(std::max<DateTime>(0, from - tenth));
}

// ---- Events ----

bool GanttChart::TakeCommand(uint16_t id)
{
    // Smaller scale numbers are finer. At either limit the clamped scale equals the current one,
    // so nothing is broadcast, yet the command still counts as taken.
    if (id != kFinerTimeScale && id != kCoarserTimeScale)
        return false;
    const TimeAxisSettings& settings = GetTimeAxisSettings();
    (void)SetTimeScale(id == kFinerTimeScale ? int16_t(std::max<int>(settings.CalScale - 1, kFinestTimeScale))
                                             : int16_t(std::min<int>(settings.CalScale + 1, kCoarsestTimeScale)));
    return true;
}

// The scale lives in the shared time axis settings, so a change is announced by broadcast. Asking
// for the current scale succeeds silently; one out of range is refused.
bool GanttChart::SetTimeScale(int16_t scale)
{
    if (scale < kFinestTimeScale || scale > kCoarsestTimeScale)
        return false;
    TimeAxisSettings& settings = GetTimeAxisSettings();
    if (scale != settings.CalScale) {
        settings.CalScale = scale;
        BroadcastChange(this, change_codes::kDisplayMetricsChanged);
    }
    return true;
}

void GanttChart::Notify(const ChangeRecord& record)
{
    const int16_t code = record.code;
    if (code == change_codes::kPreferencesLoaded) {
        SetRelayoutPending();
        return;
    }
    if (code == change_codes::kPaintEnabled) {
        if (RepaintPending())
            RePaint();
        return;
    }
    if (!RecountsRowsOn(code)) {
        TimeScaledPane::Notify(record);
        return;
    }
    if (code == change_codes::kPrinterSetup || code == change_codes::kPrinterPageLayoutChanged)
        SetRelayoutPending();
    // A new current resource matters if the task filter depends on it, or if the resource filter
    // is the built-in one and SpanMode is off. Otherwise the notice is dropped without a recount.
    if (code == change_codes::kCurrentResourceChanged && !TaskFilterFollowsCurrentResource() &&
        (SpanMode() || !ResourceFilterIsCurrentResource()))
        return;
    if (code == change_codes::kCurrentTaskChanged && !TaskFilterFollowsCurrentTask())
        return;
    // Refreshed ahead of the bar metrics and the recount, which both depend on the order.
    CopyOutlineMode();
    if (code == change_codes::kActiveProjectChanged)
        Bar().ApplySettings();
    // The chart's own edits were committed, schedule included, before they were broadcast.
    if (record.sender == this && code == change_codes::kActiveProjectChanged) {
        Bar().UpdateRange(false);
        UpdateScrollBar();
        return;
    }
    // New font sizes have to be in place before Recount repaints rows whose heights come from
    // them.
    if (ChangesRowFontsOn(code)) {
        LoadRowFonts();
        ComputeBarMetrics(outlineMode_);
    }
    Recount();
}

long GanttChart::KeyDown(const KeyEvt& event)
{
    // Keys are ignored during a drag.
    if (dragMode_ != 0)
        return 0;
    const long result = TimeScaledPane::KeyDown(event);
    // The base pane sees the key first. Page and arrow up or down then also go to the sheet, which
    // takes the focus, so further keys move through its rows.
    if (sheet_ && !event.isSysKey() && !event.isCharacter()) {
        const uint16_t key = event.VirtualKey();
        if (key == win::VK_PRIOR || key == win::VK_NEXT || key == win::VK_UP || key == win::VK_DOWN) {
            sheet_->SheetNavigationKey(key);
            sheet_->TakeSheetFocus();
        }
    }
    return result;
}

// The chart is the target of menu commands while it has the focus and gives that up on losing it;
// the base pane handles the event in both cases.
long GanttChart::FocusChange(const FocusChangeEvt& event)
{
    MenuTargetHost* host = MenuTargetHostCell();
    if (event.gainedFocus()) {
        BroadcastChange(this, change_codes::kGanttChartActive);
        if (host)
            host->SetCommandTarget(this);
    } else {
        if (host)
            host->ReleaseCommandTarget(this);
        focusLost_ = 1;
    }
    return TimeScaledPane::FocusChange(event);
}

long GanttChart::MouseButtonDblClk(const MouseEvt& event)
{
    if (event.isLeftButton() && preferencesOpener)
        preferencesOpener();
    return 0;
}

void GanttChart::Show(int16_t showState)
{
    // The sheet completes its first placement before the chart changes its show state.
    if (sheet_)
        sheet_->FinishFirstPlacement();
    TimeScaledPane::Show(showState);
}
