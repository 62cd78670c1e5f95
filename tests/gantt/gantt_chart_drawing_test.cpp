// What the Gantt chart draws, read back from the headless screen: the colour along the middle
// of a task's bar at the dates that matter, the float bars, a milestone's lone symbol, the
// baseline under the bar, summaries, labels and an FS link routed under its predecessor. Each
// picture is also kept for review.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar.h"
#include "draw/color_choice.h"
#include "filters/services/filter_services.h"
#include "model/task_fields.h"
#include "tests/gantt/gantt_chart_fixture.h"

namespace charttest {
namespace {

uint32_t Rgb(ColorChoice choice)
{
    const Color c = ColorChoiceToColor(choice);
    return (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue();
}

class DrawingTest : public ChartTest {
protected:
    // The colour at a date's x (moved by dx) on the row through the middle of the task's bar,
    // moved down by dy.
    uint32_t ColourAt(Task& task, DateTime date, int32_t dx = 0, int32_t dy = 0)
    {
        const int32_t y = chart->TaskBarY(task.project, task) - chart->BarHeight() / 2 - dy;
        return At(*chart, chart->DateToX(date) + dx, ScreenRow(y));
    }
    // Whether anything but white lies on the bar's middle row between two dates (or x moved
    // by dx from a date), moved down by dy.
    bool AnythingBetween(Task& task, DateTime from, DateTime to, int32_t dy = 0)
    {
        return InkBetween(task, chart->DateToX(from), chart->DateToX(to), dy);
    }
    bool InkBetween(Task& task, int32_t x0, int32_t x1, int32_t dy = 0)
    {
        const int32_t y = chart->TaskBarY(task.project, task) - chart->BarHeight() / 2 - dy;
        for (int32_t x = x0; x <= x1; ++x)
            if (At(*chart, x, ScreenRow(y)) != 0xFFFFFF)
                return true;
        return false;
    }
    // Whether any pixel of a colour (anything but white for 0) lies within the task's bar
    // between two dates.
    bool InBar(Task& task, DateTime from, DateTime to, uint32_t colour = 0, int32_t below = 0)
    {
        const int32_t top = chart->TaskBarY(task.project, task) - below;
        for (int32_t y = top; y >= top - chart->BarHeight(); --y)
            for (int32_t x = chart->DateToX(from); x <= chart->DateToX(to); ++x) {
                const uint32_t c = At(*chart, x, ScreenRow(y));
                if (colour == 0 ? c != 0xFFFFFF : c == colour)
                    return true;
            }
        return false;
    }
    // The date halfway through the working time between two dates.
    static DateTime Mid(DateTime from, DateTime to)
    {
        const Calendar& calendar = *DefaultCalendarCell();
        return calendar.AddWorkingMinutes(from, calendar.WorkingMinutesBetween(from, to, false) / 2, false);
    }
    void Paint(const char* picture)
    {
        chart->RePaint();
        Pump();
        KeepPicture(picture);
    }
    void ShowFrom(DateTime first)
    {
        ShowChart();
        settings->firstVisibleDate = first;
        BroadcastChange(root.get(), change_codes::kCalendarBarScaleChanged);
    }
    DateTime Start() const { return MakeDateTime(1993, 1, 4, 8); }
};

TEST_F(DrawingTest, ProgressShowsTheCompletedPartAndTheBaselineLiesUnderTheBar)
{
    Project& a = NewProject();
    Task& task = AddTask(a, "task", 6);
    Schedule(a);
    task.baseStart = task.schedStart;
    task.baseFinish = task.schedFinish;
    const DateTime done = MakeDateTime(1993, 1, 6, 17);
    task.actualStart = task.schedStart;
    task.completedThrough = done;
    task.remainingStart = MakeDateTime(1993, 1, 7, 8);
    task.ownAssignment.SetCompletedMinutes(3 * Day);
    task.ResetCaches();
    prefs.showBaseline = 1;
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_progress_baseline.png");

    EXPECT_EQ(ColourAt(task, Mid(task.schedStart, done)), Rgb(kColorGreen));
    EXPECT_EQ(ColourAt(task, Mid(task.remainingStart, task.schedFinish)), Rgb(kColorRed));
    const DateTime middle = Mid(task.schedStart, task.schedFinish);
    EXPECT_FALSE(InBar(task, middle, middle + 120, Rgb(kColorMagenta)));
    EXPECT_TRUE(InBar(task, middle, middle + 120, Rgb(kColorMagenta), chart->BarHeight() + chart->BaselineGap()));
    prefs.showBaseline = 0;
    Paint("gantt_progress_no_baseline.png");
    EXPECT_FALSE(InBar(task, middle, middle + 120, Rgb(kColorMagenta), chart->BarHeight() + chart->BaselineGap()));
}

TEST_F(DrawingTest, FreeAndTotalFloatFollowTheFinishOfANonCriticalTask)
{
    Project& a = NewProject();
    Task& longer = AddTask(a, "longer", 6);
    Task& shorter = AddTask(a, "shorter", 2);
    Task& after = AddTask(a, "after", 1);
    Task& late = AddTask(a, "late", 1);
    Link(longer, after);
    Link(shorter, late);
    Link(late, after);
    Schedule(a);
    ASSERT_FALSE(shorter.Is(TaskOption::Critical));
    // The free float of "shorter" ends at its own finish (its successor follows at once); its
    // total float reaches to its late finish.
    ASSERT_GT(shorter.lateFinish, shorter.schedFinish);
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_floats.png");
    EXPECT_EQ(ColourAt(shorter, Mid(shorter.schedStart, shorter.schedFinish)), Rgb(kColorBlue));
    const DateTime inFloat = Mid(shorter.schedFinish, shorter.lateFinish);
    EXPECT_TRUE(AnythingBetween(shorter, inFloat, inFloat + 120));

    // With free float hidden the total float bar starts at the finish; with both hidden nothing
    // follows the bar.
    prefs.showFreeFloat = 0;
    Paint("gantt_total_float_only.png");
    EXPECT_TRUE(AnythingBetween(shorter, shorter.schedFinish + 60, shorter.lateFinish - 60));
    prefs.showTotalFloat = 0;
    Paint("gantt_no_float.png");
    EXPECT_FALSE(AnythingBetween(shorter, shorter.schedFinish + 60, shorter.lateFinish - 60));
}

TEST_F(DrawingTest, ACriticalTaskShowsNegativeFloatOnlyWithTotalFloatShown)
{
    Project& a = NewProject();
    Task& task = AddTask(a, "task", 3);
    Schedule(a);
    ASSERT_TRUE(task.Is(TaskOption::Critical));
    task.lateStart = MakeDateTime(1992, 12, 31, 8);
    ShowFrom(Start() - 5 * 1440);
    Paint("gantt_negative_float.png");
    const DateTime before = MakeDateTime(1993, 1, 1, 12);
    EXPECT_TRUE(AnythingBetween(task, task.lateStart + 60, before));
    prefs.showTotalFloat = 0;
    Paint("gantt_negative_float_hidden.png");
    EXPECT_FALSE(AnythingBetween(task, task.lateStart + 60, before));
}

TEST_F(DrawingTest, AMilestoneShowsOnlyItsSymbol)
{
    Project& a = NewProject();
    Task& before = AddTask(a, "before", 2);
    Task& milestone = AddTask(a, "milestone", 0);
    Link(before, milestone);
    Schedule(a);
    ASSERT_EQ(milestone.schedStart, milestone.schedFinish);
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_milestone.png");
    const int32_t x = chart->DateToX(milestone.schedStart);
    const int32_t reach = chart->BarHeight();
    EXPECT_TRUE(InkBetween(milestone, x - reach / 2 - 1, x + reach / 2 + 1));
    // No bar and no start or finish symbol beside it: the link enters from the left only.
    EXPECT_FALSE(InkBetween(milestone, x + reach / 2 + 2, x + 4 * reach));
    EXPECT_FALSE(InkBetween(milestone, x - 4 * reach, x - reach - 2, -1));
}

TEST_F(DrawingTest, AnAlapTaskWithADelayShowsTheDelayBarBeforeItsStart)
{
    Project& a = NewProject();
    Task& first = AddTask(a, "first", 5);
    Task& alap = AddTask(a, "alap", 1);
    Schedule(a);
    alap.options |= TaskOption::Alap;
    alap.delay = 2 * Day;
    alap.linkStart = alap.schedStart;
    alap.schedStart = MakeDateTime(1993, 1, 7, 8);
    alap.remainingStart = alap.schedStart;
    alap.schedFinish = DefaultCalendarCell()->AddWorkingMinutes(alap.schedStart, Day, false);
    alap.lateStart = alap.schedStart;
    alap.lateFinish = alap.freeFinish = alap.schedFinish;
    (void)first;
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_alap_delay.png");
    const DateTime delayEnd = DefaultCalendarCell()->AddWorkingMinutes(alap.linkStart, alap.delay, false);
    // The delay bar is a band along the bottom of the bar; it ends where the delay does,
    // before the task's start.
    // The delay runs from Monday 08:00 to Tuesday 17:00, the task starts on Thursday.
    ASSERT_EQ(delayEnd, MakeDateTime(1993, 1, 5, 17));
    ASSERT_EQ(alap.schedStart, MakeDateTime(1993, 1, 7, 8));
    const DateTime inDelay = MakeDateTime(1993, 1, 5, 9);
    const DateTime afterDelay = MakeDateTime(1993, 1, 6, 9);
    EXPECT_TRUE(InBar(alap, inDelay, inDelay + 120));
    EXPECT_FALSE(InBar(alap, afterDelay, afterDelay + 120));

    // A started task shows no delay.
    alap.actualStart = alap.schedStart;
    Paint("gantt_alap_started.png");
    EXPECT_FALSE(InBar(alap, inDelay, inDelay + 120));
}

TEST_F(DrawingTest, FragmentedBarsDrawNoFloatsNorLinks)
{
    Project& a = NewProject();
    Task& longer = AddTask(a, "longer", 6);
    Task& shorter = AddTask(a, "shorter", 2);
    Task& after = AddTask(a, "after", 1);
    Link(longer, after);
    Link(shorter, after);
    Schedule(a);
    prefs.inTaskDurationMode = 0;
    GetDistributionSettings().includeNonResource = 0;
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_fragmented.png");
    EXPECT_FALSE(chart->SpanMode());
    EXPECT_FALSE(AnythingBetween(shorter, shorter.schedFinish + 60, shorter.lateFinish - 60));
    EXPECT_EQ(ColourAt(shorter, Mid(shorter.schedStart, shorter.schedFinish)), Rgb(kColorBlue));
    GetDistributionSettings().includeNonResource = 1;
}

TEST_F(DrawingTest, ASummaryOfCompleteTasksIsDrawnWhollyInTheCompletedStyle)
{
    Project& a = NewProject(WbsOrder);
    Task& parent = AddTask(a, "parent", 0, 1);
    Task& child = AddTask(a, "child", 3, 2);
    Schedule(a);
    parent.wbsNode.collapsed = 1;
    for (Task* t : {&parent, &child}) {
        t->actualStart = t->schedStart;
        t->completedThrough = -t->schedFinish;
        t->marks |= TaskMark::Complete;
        t->ResetCaches();
    }
    ShowFrom(Start() - 2 * 1440);
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    Paint("gantt_complete_summary.png");
    ASSERT_TRUE(chart->IsSummarizedParent(parent));
    EXPECT_EQ(ColourAt(parent, Mid(child.schedStart, child.schedFinish)), Rgb(kColorGreen));
}

TEST_F(DrawingTest, LabelsStandLeftRightAboveAndBelowTheBar)
{
    Project& a = NewProject();
    Task& task = AddTask(a, "Survey", 4);
    Schedule(a);
    task.leftGanttLabel = task.rightGanttLabel = task.topGanttLabel = task.bottomGanttLabel = TaskField::TaskName;
    prefs.showBaseline = 0;
    ShowFrom(Start() - 5 * 1440);
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    Paint("gantt_labels.png");
    const int32_t b = chart->BarHeight();
    const int32_t f = chart->RowFont(0).height;
    const int32_t barTop = chart->TaskBarY(&a, task);
    const int32_t startX = chart->DateToX(task.schedStart);
    const int32_t finishX = chart->DateToX(task.schedFinish);
    auto inkIn = [&](int32_t x0, int32_t x1, int32_t yTop, int32_t yBottom) {
        return AnyDark(*chart, x0, x1, ScreenRow(yTop), ScreenRow(yBottom));
    };
    EXPECT_TRUE(inkIn(startX - b - 40, startX - b - 2, barTop, barTop - b));          // left
    EXPECT_TRUE(inkIn(finishX + b + 2, finishX + b + 40, barTop, barTop - b));        // right
    EXPECT_TRUE(inkIn(startX + 1, startX + 40, barTop + f, barTop + 2));              // top
    EXPECT_TRUE(inkIn(startX + 1, startX + 40, barTop - b - 2, barTop - b - f - 1));  // bottom
    prefs.showLabels = 0;
    Paint("gantt_labels_hidden.png");
    EXPECT_FALSE(inkIn(startX - b - 40, startX - b - 2, barTop, barTop - b));
}

// A successor whose predecessor ends on a Friday, with the Monday a holiday, starts on
// Tuesday morning: its bar begins at the x of the start it stores.
TEST_F(DrawingTest, ASuccessorsBarBeginsAtTheStartItStores)
{
    Calendar& office = *world->Office();
    settings->calendar = &office;
    Project& a = NewProject();
    a.calendar = &office;
    Task& frame = AddTask(a, "frame", 5);
    Task& roof = AddTask(a, "roof", 1);
    Link(frame, roof);
    Schedule(a);
    EXPECT_EQ(frame.schedFinish, MakeDateTime(1993, 1, 8, 17));
    EXPECT_EQ(roof.schedStart, MakeDateTime(1993, 1, 12, 8));
    prefs.showBaseline = 0;
    ShowFrom(Start());
    Paint("gantt_successor_after_holiday.png");
    EXPECT_TRUE(InBar(roof, roof.schedStart, roof.schedStart + 60));
    EXPECT_EQ(ColourAt(roof, roof.schedStart, 1), ColourAt(roof, Mid(roof.schedStart, roof.schedFinish)));
    a.calendar = nullptr;
}

TEST_F(DrawingTest, AnFsLinkIntoAnEarlierStartRunsThroughTheGapUnderItsPredecessor)
{
    Project& a = NewProject();
    Task& first = AddTask(a, "first", 2);
    Task& second = AddTask(a, "second", 2);
    Link(first, second);
    Schedule(a);
    prefs.showBaseline = 0;
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_fs_link.png");
    // The successor starts where the predecessor finishes, so its entry point lies before the
    // stub's end: the line drops by v under the predecessor's bar, runs back, then down.
    const int32_t arrow = chart->ArrowLength();
    const int32_t finishX = chart->DateToX(first.schedFinish);
    const int32_t startX = chart->DateToX(second.schedStart);
    const int32_t middle = chart->TaskBarY(&a, first) - (chart->BarHeight() + 1) / 2;
    const int32_t v = std::max(2, chart->RowMargin() / 2) + chart->BarHeight() / 2;
    const int32_t gapY = middle - v;
    EXPECT_TRUE(IsDark(At(*chart, finishX + arrow / 2, ScreenRow(middle))));
    EXPECT_TRUE(IsDark(At(*chart, (startX - arrow + finishX + arrow) / 2, ScreenRow(gapY))));
    EXPECT_TRUE(IsDark(At(*chart, startX - arrow, ScreenRow(gapY - 2))));

    // With baselines shown the line passes under the predecessor's baseline.
    prefs.showBaseline = 1;
    first.baseStart = first.schedStart;
    first.baseFinish = first.schedFinish;
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    Paint("gantt_fs_link_under_baseline.png");
    const int32_t baselineMiddle = chart->TaskBarY(&a, first) - (chart->BarHeight() + 1) / 2;
    const int32_t underBaseline = baselineMiddle - v - chart->BaselineHeight() - chart->BaselineGap();
    const int32_t runX = (startX - arrow + finishX + arrow) / 2;
    EXPECT_TRUE(IsDark(At(*chart, runX, ScreenRow(underBaseline))));
    EXPECT_FALSE(IsDark(At(*chart, runX, ScreenRow(baselineMiddle - v))));

    // Links are not drawn when hidden.
    prefs.showBaseline = 0;
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    prefs.showLinks = 0;
    Paint("gantt_fs_link_hidden.png");
    EXPECT_FALSE(IsDark(At(*chart, (startX - arrow + finishX + arrow) / 2, ScreenRow(gapY))));
}

TEST_F(DrawingTest, SsAndFfLinksLeaveAndEnterOnTheirOwnSides)
{
    Project& a = NewProject();
    Task& first = AddTask(a, "first", 3);
    Task& ss = AddTask(a, "ss", 2);
    Task& ff = AddTask(a, "ff", 2);
    Link(first, ss, StartToStart);
    Link(first, ff, FinishToFinish);
    Schedule(a);
    prefs.showBaseline = 0;
    ShowFrom(Start() - 5 * 1440);
    Paint("gantt_ss_ff_links.png");
    const int32_t arrow = chart->ArrowLength();
    const int32_t startX = chart->DateToX(first.schedStart);
    ASSERT_GT(startX - arrow, chart->Content().Left());
    const int32_t finishX = chart->DateToX(first.schedFinish);
    const int32_t ssMiddle = chart->TaskBarY(&a, ss) - (chart->BarHeight() + 1) / 2;
    const int32_t ffMiddle = chart->TaskBarY(&a, ff) - (chart->BarHeight() + 1) / 2;
    // SS: a vertical line left of both starts; FF: one right of both finishes.
    EXPECT_TRUE(IsDark(At(*chart, startX - arrow, ScreenRow(ssMiddle + 2))));
    EXPECT_TRUE(IsDark(At(*chart, std::max(finishX, chart->DateToX(ff.schedFinish)) + arrow, ScreenRow(ffMiddle + 2))));
    // Nothing runs left of the starts at the FF successor's height.
    EXPECT_FALSE(IsDark(At(*chart, startX - arrow, ScreenRow(ffMiddle - 2))));
}

TEST_F(DrawingTest, WithNoProjectOnlyTheGridIsDrawn)
{
    prefs.showHorizontalGrid = 1;
    prefs.showVerticalGrid = 1;
    ShowChart();
    Paint("gantt_empty.png");
    const Rectangle& content = chart->Content();
    // Horizontal grid lines go on down the empty pane at the height of empty rows.
    const int32_t h = chart->EmptyRowHeight();
    bool grey = false;
    for (int32_t x = content.Left() + 1; x < content.Right() && !grey; ++x)
        grey = At(*chart, x, ScreenRow(content.Top() - 3 * h)) == 0xA8A8A8;
    EXPECT_TRUE(grey);
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace {

class LinkPlacesTest : public DrawingTest {
protected:
    // Forty tasks of one day (the first of two), with links 0-1 and 0-30 and 2-8.
    void MakeTasks()
    {
        Project& a = NewProject();
        for (int i = 0; i < 40; ++i)
            tasks.push_back(&AddTask(a, ("t" + std::to_string(i)).c_str(), i == 0 ? 2 : 1));
        Link(*tasks[0], *tasks[1]);
        Link(*tasks[0], *tasks[30]);
        Link(*tasks[2], *tasks[8]);
        Schedule(a);
        prefs.showBaseline = 0;
    }
    // Dark pixels of the column within the pane.
    int DarkInColumn(int32_t x, int32_t fromY = -1)
    {
        int dark = 0;
        for (int32_t y = fromY < 0 ? chart->Content().Top() - 1 : fromY; y > chart->Content().Bottom(); --y)
            dark += IsDark(At(*chart, x, ScreenRow(y))) ? 1 : 0;
        return dark;
    }
    std::vector<Task*> tasks;
};

TEST_F(LinkPlacesTest, LinksToTasksOutsideThePaneComeFromItsEdgesOrAreNotDrawn)
{
    MakeTasks();
    ShowFrom(Start() - 2 * 1440);
    chart->ScrollToRow(5);
    Paint("gantt_links_outside.png");
    ASSERT_LT(chart->LastVisibleRow(), 30);
    const int32_t arrow = chart->ArrowLength();
    // 0 to 1: both above the pane, nothing is drawn at the predecessor's stub.
    EXPECT_EQ(DarkInColumn(chart->DateToX(tasks[0]->schedFinish) + arrow), 0);
    // 2 to 8: from above into the pane, the line comes down from the top edge.
    const int32_t intoX = chart->DateToX(tasks[8]->schedStart) - arrow;
    EXPECT_TRUE(IsDark(At(*chart, intoX, ScreenRow(chart->Content().Top() - 2))));
    // 0 to 30: from above to below, the line crosses the whole pane.
    EXPECT_GT(DarkInColumn(chart->DateToX(tasks[30]->schedStart) - arrow), chart->Content().Height() * 9 / 10);
}

TEST_F(LinkPlacesTest, FullSummaryModeDrawsNoLinks)
{
    MakeTasks();
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_links_shown.png");
    const int32_t entryX = chart->DateToX(tasks[30]->schedStart) - chart->ArrowLength();
    EXPECT_GT(DarkInColumn(entryX), 0);
    prefs.allProjects = 1;
    prefs.fullSummary = 1;
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    Paint("gantt_full_summary.png");
    ASSERT_EQ(chart->RowCount(), 1);
    // Below the project's one summarized row nothing is drawn.
    EXPECT_EQ(DarkInColumn(entryX, chart->RowY(1, false)), 0);
}

TEST_F(DrawingTest, LabelsWidenTheDatesAPrintedChartMustShow)
{
    Project& a = NewProject();
    Task& task = AddTask(a, "A rather long task name", 2);
    Schedule(a);
    ShowFrom(Start() - 5 * 1440);
    DateTime from = task.schedStart;
    DateTime to = task.schedFinish;
    chart->MeasureLabelExtent(from, to);
    const DateTime bareFrom = from;
    const DateTime bareTo = to;
    EXPECT_LT(bareFrom, task.schedStart);
    EXPECT_GT(bareTo, task.schedFinish);

    task.leftGanttLabel = task.rightGanttLabel = TaskField::TaskName;
    from = task.schedStart;
    to = task.schedFinish;
    chart->MeasureLabelExtent(from, to);
    EXPECT_LT(from, bareFrom);
    EXPECT_GT(to, bareTo);
    const int32_t text = chart->TextSizeInFont(chart->RowFontEntryOf(0), "A rather long task name").Width();
    EXPECT_GE(chart->DateToX(task.schedFinish) - chart->DateToX(from), text);
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace {

TEST_F(DrawingTest, AnOverviewLineSummarizesTheTasksMarkedForIt)
{
    Project& a = NewProject();
    Task& first = AddTask(a, "first", 2);
    Task& second = AddTask(a, "second", 2);
    Task& third = AddTask(a, "third", 2);
    Link(first, second);
    Link(second, third);
    Schedule(a);
    first.overviewNumber = 1;
    third.overviewNumber = 1;
    second.overviewNumber = 2;
    prefs.overviewLines = 1;
    prefs.showBaseline = 0;
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_overview_line.png");
    ASSERT_TRUE(chart->RowAt(0).IsOverview());
    const int32_t barTop = chart->RowY(0, true);
    const int32_t middle = barTop - chart->BarHeight() / 2;
    auto inkAt = [&](DateTime date) {
        const int32_t x = chart->DateToX(date);
        return AnyDark(*chart, x, x + 3, ScreenRow(barTop), ScreenRow(barTop - chart->BarHeight()));
    };
    // The line's summary parts frame the first and the third task; the second's days stay empty.
    EXPECT_TRUE(inkAt(Mid(first.schedStart, first.schedFinish)));
    EXPECT_TRUE(inkAt(Mid(third.schedStart, third.schedFinish)));
    EXPECT_FALSE(AnyDark(*chart, chart->DateToX(Mid(second.schedStart, second.schedFinish)),
                         chart->DateToX(Mid(second.schedStart, second.schedFinish)) + 3, ScreenRow(middle + 1),
                         ScreenRow(middle - 1)));
}

TEST_F(DrawingTest, TasksInsideAMultiBarSummaryAreLabelledWithTheirOwnValuesAndTheOverviewFieldsByPosition)
{
    Project& a = NewProject(WbsOrder);
    Task& parent = AddTask(a, "parent", 0, 1);
    Task& child = AddTask(a, "child", 2, 2);
    Schedule(a);
    ShowFrom(Start());
    parent.leftGanttLabel = TaskField::TaskName;
    parent.rightGanttLabel = TaskField::Duration;
    // Filter fields after the built-in ones, listed in another order than their numbers: the
    // list position of a field is not its field id.
    static int listThere = 0;
    FilterServices& filters = GetFilterServices();
    filters.taskFilters = [] { return reinterpret_cast<FilterList*>(&listThere); };
    filters.count = [](const FilterList*) { return int16_t(4); };
    filters.numberAt = [](const FilterList*, int16_t position) { return uint16_t(3 - position); };
    const int16_t fixed = child.FixedFieldCount();
    prefs.overviewLabelLeft = int16_t(fixed);  // the first filter field in the list
    prefs.overviewLabelTop = TaskField::TaskName;
    prefs.overviewLabelRight = -1;
    prefs.fullSummary = 0;

    const GanttChart::LabelFields onRow = chart->SummarizedTaskLabels(child, &parent);
    EXPECT_EQ(onRow.left, TaskField::TaskName) << "the summarized task's fields";
    EXPECT_EQ(onRow.right, TaskField::Duration);
    EXPECT_EQ(onRow.mode, 0) << "with the child's own values";

    const GanttChart::LabelFields onOverview = chart->SummarizedTaskLabels(child, nullptr);
    EXPECT_EQ(onOverview.left, child.FieldIndexAt(fixed)) << "the field at that list position";
    EXPECT_EQ(onOverview.left, fixed + 3);
    EXPECT_EQ(onOverview.top, TaskField::TaskName) << "built-in fields stand at their own position";
    EXPECT_EQ(onOverview.right, -1);
    EXPECT_EQ(onOverview.mode, 0);
    filters = FilterServices{};
}

TEST_F(DrawingTest, AParentWithoutASpanBarShowsEachChildsWorkWithTheGapsBetween)
{
    Project& a = NewProject(WbsOrder);
    Task& parent = AddTask(a, "parent", 0, 1);
    Task& early = AddTask(a, "early", 2, 2);
    Task& late = AddTask(a, "late", 2, 2);
    Schedule(a);
    // The late child starts two working days after the early one ends.
    late.schedStart = late.remainingStart = MakeDateTime(1993, 1, 8, 8);
    late.schedFinish = MakeDateTime(1993, 1, 11, 17);
    parent.wbsNode.collapsed = 1;
    parent.displayOptions &= uint8_t(~TaskDisplay::ParentSumBarSpan);
    prefs.showBaseline = 0;
    ShowFrom(Start() - 2 * 1440);
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    Paint("gantt_multi_bar_summary.png");
    ASSERT_EQ(chart->RowCount(), 1);
    EXPECT_TRUE(InBar(parent, Mid(early.schedStart, early.schedFinish), Mid(early.schedStart, early.schedFinish)));
    EXPECT_TRUE(InBar(parent, Mid(late.schedStart, late.schedFinish), Mid(late.schedStart, late.schedFinish)));
    const DateTime gap = MakeDateTime(1993, 1, 7, 12);
    EXPECT_FALSE(InBar(parent, gap, gap));

    // As a span bar the parent covers the gap.
    parent.displayOptions |= TaskDisplay::ParentSumBarSpan;
    Paint("gantt_span_summary.png");
    EXPECT_TRUE(InBar(parent, gap, gap));
}

TEST_F(DrawingTest, ALinkFromAChildOfACollapsedParentLeavesFromTheParentsRow)
{
    Project& a = NewProject(WbsOrder);
    Task& parent = AddTask(a, "parent", 0, 1);
    Task& child = AddTask(a, "child", 2, 2);
    Task& after = AddTask(a, "after", 2, 1);
    Link(child, after);
    Schedule(a);
    parent.wbsNode.collapsed = 1;
    prefs.showBaseline = 0;
    ShowFrom(Start() - 2 * 1440);
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    Paint("gantt_link_from_collapsed.png");
    ASSERT_EQ(chart->RowCount(), 2);
    // The stub leaves the parent's bar at its middle, right of the sub-tree's finish.
    const int32_t stubX = chart->DateToX(child.schedFinish) + chart->ArrowLength() / 2;
    const int32_t parentMiddle = chart->RowY(0, true) - (chart->BarHeight() + 1) / 2;
    EXPECT_TRUE(IsDark(At(*chart, stubX, ScreenRow(parentMiddle))));
}

TEST_F(DrawingTest, AnOutlineOrderChangeTakesTheLevelFontsMetrics)
{
    Project& a = NewProject(SheetOrder);
    AddTask(a, "task", 2);
    ShowChart();
    const int16_t sheetBar = chart->BarHeight();
    // Larger fonts for the outline levels: in an outline order the bars follow them.
    for (int16_t slot = 1; slot <= 10; ++slot)
        prefs.fonts[size_t(slot)] = TheFontPool()->FindDefaultFaceFont(12, false, false);
    a.orderMode = WbsOrder;
    BroadcastChange(root.get(), 13);
    EXPECT_EQ(chart->OutlineMode(), WbsOrder);
    EXPECT_GT(chart->BarHeight(), sheetBar);
    EXPECT_EQ(chart->TallestOutlineFont().height, chart->RowFont(1).height);
    a.orderMode = SheetOrder;
    BroadcastChange(root.get(), 13);
    EXPECT_EQ(chart->BarHeight(), sheetBar);
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace {

TEST_F(DrawingTest, TimeWithoutWorkBeforeTheFinishIsDrawnAsAGap)
{
    Project& a = NewProject();
    Task& task = AddTask(a, "task", 2);
    Schedule(a);
    // The work ends on Tuesday evening; the task runs on to Thursday evening.
    const DateTime workEnd = task.schedFinish;
    task.schedFinish = task.lateFinish = task.freeFinish = MakeDateTime(1993, 1, 7, 17);
    prefs.showBaseline = 0;
    ShowFrom(Start() - 2 * 1440);
    Paint("gantt_gap.png");
    const DateTime inGap = MakeDateTime(1993, 1, 6, 12);
    ASSERT_LT(workEnd, inGap);
    // A thin band along the middle of the bar, none at its top edge.
    const int32_t x = chart->DateToX(inGap);
    const int32_t barTop = chart->TaskBarY(&a, task);
    EXPECT_TRUE(AnyDark(*chart, x - 2, x + 2, ScreenRow(barTop - chart->BarHeight() / 2 + 1),
                        ScreenRow(barTop - chart->BarHeight() / 2 - 1)));
    EXPECT_FALSE(AnyDark(*chart, x - 2, x + 2, ScreenRow(barTop), ScreenRow(barTop)));
    EXPECT_EQ(ColourAt(task, Mid(task.schedStart, workEnd)), Rgb(kColorRed));
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace {

// The link pass through the index draws exactly what the pass over every task draws: links
// from above the pane into it and out of it below, links crossing it whole either way, links
// whose ends both lie above or both below, a second project, and a collapsed parent.
class IndexedLinksTest : public DrawingTest {
protected:
    // Two projects of forty and ten one- to three-day tasks in the order given, linked across
    // every stretch the pane can show (links stay within their project).
    void MakeProjects(int16_t order)
    {
        Project& a = NewProject(order);
        for (int i = 0; i < 40; ++i)
            tasks.push_back(&AddTask(a, ("a" + std::to_string(i)).c_str(), 1 + i % 3, i % 10 == 0 ? 1 : 2));
        Project& b = NewProject(order);
        for (int i = 0; i < 10; ++i)
            tasks.push_back(&AddTask(b, ("b" + std::to_string(i)).c_str(), 1 + i % 2));
        const std::pair<int, int> links[] = {
            {0, 1},   {1, 2},   {2, 30}, {3, 4},  {5, 12},  {6, 39}, {11, 20}, {14, 15}, {16, 33}, {21, 22}, {25, 26},
            {31, 32}, {35, 36}, {4, 25}, {8, 28}, {19, 37}, {1, 38}, {40, 41}, {42, 48}, {41, 49}, {43, 44},
        };
        for (const auto& [from, to] : links)
            Link(*tasks[std::size_t(from)], *tasks[std::size_t(to)]);
        // Successors listed before their predecessors: the lines run up the pane.
        Link(*tasks[34], *tasks[9], StartToStart);
        Link(*tasks[27], *tasks[13], FinishToFinish);
        Schedule(a);
        Schedule(b);
        prefs.showBaseline = 0;
        prefs.allProjects = 1;
    }
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> pixels;
        const Rectangle area = chart->CanvasRect();
        for (int32_t y = 0; y < area.Height(); ++y)
            for (int32_t x = 0; x < area.Width(); ++x)
                pixels.push_back(At(*chart, x, y));
        return pixels;
    }
    // The chart painted at a top row by one pass.
    std::vector<uint32_t> PaintedBy(GanttChart::LinkPass pass, int32_t topRow)
    {
        chart->SetLinkPass(pass);
        chart->ScrollToRow(topRow);
        chart->RePaint();
        Pump();
        return Pixels();
    }
    // Dark pixels, to tell that a picture shows links at all.
    static int Dark(const std::vector<uint32_t>& pixels)
    {
        int dark = 0;
        for (const uint32_t c : pixels)
            dark += IsDark(c) ? 1 : 0;
        return dark;
    }
    void ExpectBothPassesAlikeAtEveryTopRow(const char* what)
    {
        for (const int32_t top : {0, 3, 9, 17, 26, 33, 41, chart->RowCount() - 2}) {
            const std::vector<uint32_t> every = PaintedBy(GanttChart::LinkPass::EveryTask, top);
            const std::vector<uint32_t> indexed = PaintedBy(GanttChart::LinkPass::Indexed, top);
            EXPECT_GT(Dark(every), 0) << what << ", top row " << top;
            EXPECT_TRUE(every == indexed) << what << ", top row " << top;
        }
    }
    std::vector<Task*> tasks;
};

TEST_F(IndexedLinksTest, TheIndexDrawsEveryLinkThePassOverEveryTaskDraws)
{
    MakeProjects(SheetOrder);
    ShowFrom(Start() - 2 * 1440);
    ASSERT_LT(chart->LastVisibleRow() - chart->TopRow(), 20) << "the pane shows part of the rows only";
    ExpectBothPassesAlikeAtEveryTopRow("sheet order");
    KeepPicture("gantt_indexed_links.png");
}

TEST_F(IndexedLinksTest, ACollapsedParentsChildrenTakeItsRowInBothPasses)
{
    MakeProjects(WbsOrder);
    tasks[10]->wbsNode.collapsed = 1;
    tasks[30]->wbsNode.collapsed = 1;
    ShowFrom(Start() - 2 * 1440);
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    ExpectBothPassesAlikeAtEveryTopRow("outline order");
}

TEST_F(IndexedLinksTest, LinksAddedAndRemovedAfterAPaintAreDrawnAsTheyAreNow)
{
    MakeProjects(SheetOrder);
    ShowFrom(Start() - 2 * 1440);
    (void)PaintedBy(GanttChart::LinkPass::Indexed, 12);
    // No change code goes out: the index sees the edits through the projects alone.
    Link(*tasks[0], *tasks[39]);
    Link(*tasks[44], *tasks[42], StartToStart);
    ASSERT_TRUE(RemoveLinkTo(*tasks[39], *tasks[6]));
    ASSERT_TRUE(RemoveLinkTo(*tasks[30], *tasks[2]));
    ExpectBothPassesAlikeAtEveryTopRow("after the edits");
}

}  // namespace
}  // namespace charttest
