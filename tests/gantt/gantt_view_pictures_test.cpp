// Small projects in the Gantt view of the headless main frame, each picture checked against a
// reviewed image in tests/gantt/reviewed: progress and baseline, free and total float, negative
// float, a milestone, an ALAP task with a delay, summaries, the four labels, FS, SS and FF links,
// fragmented bars with span mode off, and the Gantt-and-graph view of a project with resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/gantt_view.h"
#include "draw/color_choice.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_list.h"
#include "gantt/services/time_axis_settings.h"
#include "model/link.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/reviewed_pictures.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

// Working minutes in one day, the same 480 by which AddTask multiplies its days. Work, delays and
// completed minutes below are multiples of it, while shifts of the visible date count calendar
// days of 1440 minutes.
constexpr int32_t Day = 480;

// Equals the start date NewProject gives each project, so Start() - 2 * 1440 opens the time axis
// on 2 January 1993 at 08:00, two calendar days before the first bar can begin.
DateTime Start() { return MakeDateTime(1993, 1, 4, 8); }

// Each test schedules a project, then writes any field the scheduler would not produce by itself,
// and calls Picture last, because the view is built from the projects and settings as they stand
// at that moment.
class GanttViewPicturesTest : public GanttSheetWorld {
protected:
    void SetUp() override
    {
        GanttSheetWorld::SetUp();
        GanttPreferences& prefs = GetGanttPreferences();
        // Baseline and grid lines are off so that a picture holds little besides its own subject;
        // ProgressAndBaseline turns the baseline on again for itself.
        prefs.showBaseline = 0;
        prefs.showHorizontalGrid = 0;
        prefs.showVerticalGrid = 0;
        TimeAxisSettings& axis = GetTimeAxisSettings();
        axis.CalScale = TimeUnitDay;
        axis.dateLineMode = 0;
    }
    void TearDown() override
    {
        // These settings are global and outlive the view, so they are put back here, which also
        // covers a test that stopped at a failed assertion.
        GetGanttPreferences().showGraph = 0;
        GetDistributionSettings().includeNonResource = 1;
        GanttSheetWorld::TearDown();
    }

    // The view built for the projects made, its time axis from the date, compared with the
    // reviewed image of the name.
    ::testing::AssertionResult Picture(const char* name, DateTime firstVisible)
    {
        // Going by way of another view makes the second switch build a new Gantt view instead of
        // keeping one from before the projects were made.
        frame->SwitchView(view_types::Graphs);
        frame->SwitchView(view_types::GanttChart);
        // The date is a plain global, so the view that already exists learns of it through the
        // scale broadcast that follows.
        GetTimeAxisSettings().firstVisibleDate = firstVisible;
        BroadcastChange(frame.get(), change_codes::kCalendarBarScaleChanged);
        BroadcastChange(frame.get(), change_codes::kTaskDataChanged);
        // Messages are pumped before the repaint to finish what the broadcasts queued, and again
        // after it so that painting is done before the comparison.
        win::user::PumpUntilIdle();
        frame->RePaint();
        win::user::PumpUntilIdle();
        return testsupport::MatchesReviewedPicture(std::filesystem::path(__FILE__).parent_path() / "reviewed" / name);
    }
    static void Link(Task& predecessor, Task& successor, int16_t type = FinishToStart)
    {
        // AddLink answers 0 on success. A failed ASSERT leaves only this helper, not the calling
        // test, which carries on without the link.
        ASSERT_EQ(successor.project->AddLink(&predecessor, &successor, type), 0);
    }
};

TEST_F(GanttViewPicturesTest, ProgressAndBaseline)
{
    Project& p = NewProject();
    Task& task = AddTask(p, "Survey site", 6);
    AddTask(p, "Not started", 3);
    ASSERT_TRUE(p.Schedule());
    // Copied after Schedule, when the dates exist, so the baseline coincides with the plan.
    task.baseStart = task.schedStart;
    task.baseFinish = task.schedFinish;
    task.actualStart = task.schedStart;
    // Three of the six days are done, 4 to 6 January. The completed date, the start of the
    // remaining work on the 7th and the 3 * 480 = 1440 completed minutes must tell the same story.
    task.completedThrough = MakeDateTime(1993, 1, 6, 17);
    task.remainingStart = MakeDateTime(1993, 1, 7, 8);
    task.ownAssignment.SetCompletedMinutes(3 * Day);
    // The fields were written directly, so whatever the task had cached from the old values has to
    // be dropped before drawing.
    task.ResetCaches();
    p.activeTask = &task;
    GetGanttPreferences().showBaseline = 1;
    EXPECT_TRUE(Picture("gantt_view_progress_baseline.png", Start() - 2 * 1440));
}

TEST_F(GanttViewPicturesTest, FreeAndTotalFloat)
{
    Project& p = NewProject();
    Task& longer = AddTask(p, "Longer", 6);
    Task& shorter = AddTask(p, "Shorter", 2);
    Task& after = AddTask(p, "After", 1);
    Task& late = AddTask(p, "Late", 1);
    // After waits for the 6 days of Longer, while Shorter and Late need only 2 + 1 = 3. Late can
    // therefore slip 3 days freely; Shorter has the same total float but no free float, since Late
    // follows it at once.
    Link(longer, after);
    Link(shorter, late);
    Link(late, after);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &longer;
    EXPECT_TRUE(Picture("gantt_view_floats.png", Start() - 2 * 1440));
}

TEST_F(GanttViewPicturesTest, NegativeFloat)
{
    Project& p = NewProject();
    Task& task = AddTask(p, "Overdue", 3);
    ASSERT_TRUE(p.Schedule());
    // A late start before the scheduled start of 4 January makes the float negative. The axis
    // opens on 30 December, so this date lies inside the picture.
    task.lateStart = MakeDateTime(1992, 12, 31, 8);
    p.activeTask = &task;
    EXPECT_TRUE(Picture("gantt_view_negative_float.png", Start() - 5 * 1440));
}

TEST_F(GanttViewPicturesTest, AMilestone)
{
    Project& p = NewProject();
    Task& before = AddTask(p, "Design", 2);
    // Zero days make this a milestone, and the link puts it behind Design instead of at the
    // project start.
    Task& milestone = AddTask(p, "Approved", 0);
    Link(before, milestone);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &before;
    EXPECT_TRUE(Picture("gantt_view_milestone.png", Start() - 2 * 1440));
}

TEST_F(GanttViewPicturesTest, AnAlapTaskWithADelay)
{
    Project& p = NewProject();
    Task& first = AddTask(p, "First", 5);
    Task& alap = AddTask(p, "As late as possible", 1);
    ASSERT_TRUE(p.Schedule());
    alap.options |= TaskOption::Alap;
    alap.delay = 2 * Day;
    // The old start must be kept here before the next line overwrites it.
    alap.linkStart = alap.schedStart;
    alap.schedStart = MakeDateTime(1993, 1, 7, 8);
    alap.remainingStart = alap.schedStart;
    // The finish is worked out from the moved start through the calendar. The late and free dates
    // are then set to the same start and finish, leaving no float after the bar.
    alap.schedFinish = DefaultCalendarCell()->AddWorkingMinutes(alap.schedStart, Day, false);
    alap.lateStart = alap.schedStart;
    alap.lateFinish = alap.freeFinish = alap.schedFinish;
    p.activeTask = &first;
    EXPECT_TRUE(Picture("gantt_view_alap_delay.png", Start() - 2 * 1440));
}

TEST_F(GanttViewPicturesTest, ASummaryAndACompleteSummary)
{
    Project& p = NewProject(WbsOrder);
    // Both parents have no duration of their own; their extent comes from the level 2 tasks that
    // follow them.
    Task& design = AddTask(p, "Design", 0, 1);
    AddTask(p, "Sketches", 2, 2);
    AddTask(p, "Drawings", 3, 2);
    Task& built = AddTask(p, "Groundwork", 0, 1);
    Task& child = AddTask(p, "Clear site", 3, 2);
    ASSERT_TRUE(p.Schedule());
    // Collapsing hides Clear site, so the picture has four rows: Design, Sketches, Drawings and
    // Groundwork.
    built.wbsNode.collapsed = 1;
    for (Task* t : {&built, &child}) {
        t->actualStart = t->schedStart;
        // Here the finish date is stored negated, together with the Complete mark, unlike the
        // plain date of the half-done task in ProgressAndBaseline.
        t->completedThrough = -t->schedFinish;
        t->marks |= TaskMark::Complete;
        t->ResetCaches();
    }
    p.activeTask = &design;
    // Parents stand for their children: Design spans its two children.
    GetGlobalPreferences().cumulateParents = 1;
    EXPECT_TRUE(Picture("gantt_view_summaries.png", Start() - 2 * 1440));
}

TEST_F(GanttViewPicturesTest, TheFourLabels)
{
    Project& p = NewProject();
    Task& task = AddTask(p, "Survey", 4);
    ASSERT_TRUE(p.Schedule());
    // One field on all four sides, so the same word is expected around the bar; the axis opens
    // five days early to leave room on the left.
    task.leftGanttLabel = task.rightGanttLabel = task.topGanttLabel = task.bottomGanttLabel = TaskField::TaskName;
    p.activeTask = &task;
    EXPECT_TRUE(Picture("gantt_view_labels.png", Start() - 5 * 1440));
}

TEST_F(GanttViewPicturesTest, FsSsAndFfLinks)
{
    Project& p = NewProject();
    Task& first = AddTask(p, "First", 3);
    Task& fs = AddTask(p, "Finish to start", 2);
    Task& ss = AddTask(p, "Start to start", 2);
    Task& ff = AddTask(p, "Finish to finish", 2);
    // The FS successor starts where its predecessor finishes: the link runs back through the
    // gap under the predecessor.
    Link(first, fs);
    // First runs from 4 to 6 January. This successor may start with it on the 4th, while the
    // finish-to-finish one may not end before the 6th, so its two days are the 5th and 6th.
    Link(first, ss, StartToStart);
    Link(first, ff, FinishToFinish);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &first;
    EXPECT_TRUE(Picture("gantt_view_links.png", Start() - 5 * 1440));
}

TEST_F(GanttViewPicturesTest, FragmentedBarsWithSpanModeOff)
{
    Project& p = NewProject();
    Task& longer = AddTask(p, "Longer", 6);
    Task& shorter = AddTask(p, "Shorter", 2);
    Task& after = AddTask(p, "After", 1);
    Link(longer, after);
    Link(shorter, after);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &longer;
    GetGanttPreferences().inTaskDurationMode = 0;
    // TearDown sets this global back to 1.
    GetDistributionSettings().includeNonResource = 0;
    EXPECT_TRUE(Picture("gantt_view_fragmented.png", Start() - 2 * 1440));
}

// Ann on the whole first week's task, Bob on the two days of the second: the graph under the
// Gantt chart stacks their work per day.
TEST_F(GanttViewPicturesTest, TheGanttAndGraphViewOfAProjectWithResources)
{
    Project& p = NewProject();
    Task& week = AddTask(p, "Foundations", 5);
    Task& middle = AddTask(p, "Inspection", 2);
    Task& last = AddTask(p, "Frame", 3);
    Link(week, last);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &week;
    ResourceTable* table = ResourceTable::Global();
    ASSERT_NE(table, nullptr);
    const auto addResource = [table](const char* name) {
        auto* r = new Resource();
        r->type = 'L';
        r->cost = 1;
        r->workUnit = 1;
        r->availability = 1;
        r->name = name;
        // The table receives the raw pointer, and the test does not delete it.
        table->Append(r);
        return r;
    };
    Resource* ann = addResource("Ann");
    Resource* bob = addResource("Bob");
    std::vector<std::unique_ptr<Assignment>> assignments;
    const auto assign = [&assignments](Task& t, Resource& r, double rate, int32_t minutes) {
        auto a = std::make_unique<Assignment>(&r, UnitsMode::Uniform, rate, 0.0, 1, &t);
        a->task = &t;
        a->SetRemainingMinutes(minutes);
        // Each new assignment goes in directly behind the task's own one, so Frame's chain ends up
        // as Bob, then Ann. The chain holds raw pointers; the vector owns the objects.
        a->nextAssignment = t.ownAssignment.nextAssignment;
        t.ownAssignment.nextAssignment = a.get();
        assignments.push_back(std::move(a));
    };
    assign(week, *ann, 1.0, 5 * Day);
    // Half a rate over two days is 0.5 * 2 * 480 = 480 minutes, one Day of work.
    assign(middle, *bob, 0.5, Day);
    assign(last, *ann, 1.0, 3 * Day);
    assign(last, *bob, 1.0, 3 * Day);
    // The work placed outside an edit is scheduled as an edit's commit would schedule it.
    (void)p.RecalcIfNeeded();
    GraphDefinition graph("Work");
    graph.barStyle = GraphBarStyle::Stacked;
    GraphItem item;
    item.valueKind = graph_value_kinds::Effort;
    item.type = GraphItemType::Bar;
    item.colour = kColorRed;
    item.pattern = 7;
    item.customName = "Work";
    graph.items.push_back(item);
    GraphDefinition* selectedBefore = SelectedGraph();
    // The global now points at a local variable, so it must be restored before the test returns.
    SelectedGraph() = &graph;
    // Set before Picture, because the view built there decides on its graph pane.
    GetGanttPreferences().showGraph = 1;
    EXPECT_TRUE(Picture("gantt_view_with_graph.png", Start() - 2 * 1440));
    auto* view = dynamic_cast<GanttFrameView*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GraphView(), nullptr);
    // The graph views let go of the test's definition before it goes.
    SelectedGraph() = selectedBefore;
    // Leaving the Gantt view after the selection is restored keeps the next view off the local
    // definition, whose drawing objects are released only then.
    frame->SwitchView(view_types::Graphs);
    graph.ReleaseDrawingObjects();
    // The vector frees the assignments when the test returns, but the tasks live until TearDown,
    // so their chains are cut first.
    for (Task* t : {&week, &middle, &last})
        t->ownAssignment.nextAssignment = nullptr;
}

}  // namespace
}  // namespace ganttsheettest
