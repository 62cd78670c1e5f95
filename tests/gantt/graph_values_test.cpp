// The values of a graph's items on a built project with resources, period by period along a
// day-scaled time axis on the Office calendar, and the largest of them in display units.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gantt/graph_definition.h"
#include "gantt/graph_value_axis.h"
#include "gantt/time_axis.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "tests/gantt/graph_fixture.h"
#include "tests/resource/costs/test_filter.h"

namespace axistest {
namespace {

// Builds a small project by hand, with one week, three tasks and three resources, and checks the
// graph values computed from it at three levels. CollectValues gives the raw amounts per period,
// DisplayUnit and ToDisplayUnits turn them into what is shown, and MaxValue and ComputeScale
// reduce a date range to its largest value and a scale. The computation finds its data through the
// global resource table and the open project list, so SetUp installs the fixture's own and
// TearDown takes them out again. The expected numbers rest on working days of 480 minutes.
class GraphValuesTest : public AxisTest {
protected:
    void SetUp() override
    {
        AxisTest::SetUp();
        // The scale and the range start are set before the axis is built from these settings; a
        // later change needs ApplySettings, as in the last test.
        settings->CalScale = TimeUnitDay;
        settings->rangeStart = Day(4);
        axis = std::make_unique<TimeAxis>(frame.get(), nullptr, *settings, false, false);
        ResourceTable::SetGlobal(&table);
        ann = Add('L', 0.5, 1);
        bob = Add('L', 0.25, 1);
        crates = Add('M', 2.0, 5);  // counted per unit
        // Ann full time Monday 4 to Friday 8 January; Bob half time on Wednesday 6 and
        // Thursday 7; the crates 3 units a day from Tuesday 5 to Thursday 7.
        week = MakeTask(Day(4, 8), Day(8, 17));
        // The last argument is the rate times the working minutes of the task: five days of 480
        // minutes at rate 1 make 2400.
        assignments.push_back(Assign(*week, *ann, 1.0, 2400));
        middle = MakeTask(Day(6, 8), Day(7, 17));
        assignments.push_back(Assign(*middle, *bob, 0.5, 480));
        materials = MakeTask(Day(5, 8), Day(7, 17));
        // A rate per minute, so 3 units a day is 3 / 480, and three days of 480 minutes give the
        // total of 9.
        assignments.push_back(Assign(*materials, *crates, 3.0 / 480, 9));
        for (Task* t : {week.get(), middle.get(), materials.get()})
            project.AppendTask(t);
        project.startDate = Day(4, 8);
        project.finishDate = Day(8, 17);
        // The list of open projects is global, so the previous pointer is kept for TearDown to put
        // back.
        previousList = OpenProjects();
        OpenProjects() = &projects;
        projects.Add(&project);
    }
    void TearDown() override
    {
        projects.UnlinkWithoutUndo(&project);
        OpenProjects() = previousList;
        // The tasks let go of their assignment chains before the assignments are freed in the next
        // step, so no task is left pointing at a freed one.
        for (Task* t : {week.get(), middle.get(), materials.get()})
            t->ownAssignment.nextAssignment = nullptr;
        assignments.clear();
        // The table is a member of the fixture, so the global pointer to it must not outlive the
        // test.
        ResourceTable::SetGlobal(nullptr);
        GetFilterServices() = FilterServices{};
        axis.reset();
        AxisTest::TearDown();
    }

    // Returns the same pointer that was given to the table, so a test can still alter the resource
    // afterwards, as the availability test does with ann.
    Resource* Add(char type, double cost, int16_t workUnit)
    {
        auto* r = new Resource();
        r->type = type;
        r->cost = cost;
        r->workUnit = workUnit;
        table.Append(r);
        return r;
    }
    std::unique_ptr<Task> MakeTask(DateTime start, DateTime finish)
    {
        return MakeScheduledTask(world->Office(), start, finish);
    }
    static std::unique_ptr<Assignment> Assign(Task& t, Resource& r, double rate, int32_t minutes)
    {
        return AssignUniformly(t, r, rate, minutes);
    }

    static GraphItem Item(int16_t kind, Filter* resources = nullptr, GraphItemType type = GraphItemType::Bar)
    {
        GraphItem item;
        item.valueKind = kind;
        item.type = type;
        item.resourceFilter = {resources, "Test"};
        return item;
    }
    // Stacked effort bars of the resources each filter passes.
    static GraphDefinition StackedEffort(costtest::TestFilter& first, costtest::TestFilter& second)
    {
        GraphDefinition d("Load");
        d.barStyle = GraphBarStyle::Stacked;
        d.items.push_back(Item(graph_value_kinds::Effort, first.AsFilter()));
        d.items.push_back(Item(graph_value_kinds::Effort, second.AsFilter()));
        return d;
    }
    // The values of the item over the days from..to (day boundaries at midnight).
    static std::vector<double> Values(const GraphItem& item, int fromDay, int toDay, bool units = true,
                                      bool cumulative = false)
    {
        std::vector<DateTime> bounds;
        for (int d = fromDay; d <= toDay; ++d)
            bounds.push_back(Day(d));
        // There is one entry per boundary, so one more than there are periods. Entry i belongs to
        // the period ending at boundary i, and entry 0 holds the amount before the range, or zero
        // when not cumulative. The fill of -1 shows up any entry that was not written.
        std::vector<double> values(bounds.size(), -1.0);
        item.CollectValues(bounds.data(), values.data(), units, cumulative, int16_t(bounds.size() - 1), false);
        return values;
    }

    ResourceTable table;
    Resource* ann = nullptr;
    Resource* bob = nullptr;
    Resource* crates = nullptr;
    std::unique_ptr<Task> week;
    std::unique_ptr<Task> middle;
    std::unique_ptr<Task> materials;
    std::vector<std::unique_ptr<Assignment>> assignments;
    Project project;
    ProjectList projects;
    ProjectList* previousList = nullptr;
    std::unique_ptr<TimeAxis> axis;
};

TEST_F(GraphValuesTest, ValuesOfEachPeriodInUnitsAndCosts)
{
    costtest::TestFilter annOnly{ann};
    const GraphItem effort = Item(graph_value_kinds::Effort, annOnly.AsFilter());
    // Six boundaries enclose five days; the leading 0 is the entry before the first period.
    EXPECT_EQ(Values(effort, 4, 9), (std::vector<double>{0, 480, 480, 480, 480, 480}));
    // Without units the same work is given as cost: 480 minutes at 0.5 a minute are 240.
    EXPECT_EQ(Values(effort, 4, 9, false), (std::vector<double>{0, 240, 240, 240, 240, 240}));

    GraphDefinition hours("Hours");
    hours.items.push_back(effort);
    hours.UpdateUnitFlag();
    // The second member picks the display unit: 0 leaves minutes as they are, 1 turns 480 into 8
    // hours, and 2 turns 960 into 2 days.
    const GraphChartOptions inHours{false, 1};
    EXPECT_EQ(hours.DisplayUnit(inHours), 1);
    EXPECT_DOUBLE_EQ(hours.ToDisplayUnits(480, inHours), 8);
    EXPECT_DOUBLE_EQ(hours.ToDisplayUnits(480, GraphChartOptions{false, 0}), 480);
    hours.units = 0;
    EXPECT_DOUBLE_EQ(hours.ToDisplayUnits(240, inHours), 240) << "costs are never divided";
}

TEST_F(GraphValuesTest, ResourcesCountedPerUnitShowTheirValuesAsCounted)
{
    costtest::TestFilter cratesOnly{crates};
    costtest::TestFilter none{};
    costtest::TestFilter cratesAndBob{crates, bob};
    // The flag is lost as soon as one item's filter passes a timed resource such as bob. A filter
    // that passes nothing does not count against it, and neither does having no items.
    struct Case {
        const char* what;
        std::vector<Filter*> filters;
        bool allUnitBased;
    } cases[] = {
        {"per-unit resources only", {cratesOnly.AsFilter()}, true},
        {"a filter that passes nothing", {none.AsFilter(), cratesOnly.AsFilter()}, true},
        {"one item on a timed resource", {cratesOnly.AsFilter(), cratesAndBob.AsFilter()}, false},
        {"no items", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphDefinition d("Crates");
        for (Filter* f : c.filters)
            d.items.push_back(Item(graph_value_kinds::Effort, f));
        d.UpdateUnitFlag();
        // Plain units override the chosen days, so 960 stays 960; otherwise it is divided by 480
        // and gives 2.
        EXPECT_EQ(d.DisplayUnit(GraphChartOptions{false, 2}), c.allUnitBased ? kGraphPlainUnits : 2);
        EXPECT_DOUBLE_EQ(d.ToDisplayUnits(960, GraphChartOptions{false, 2}), c.allUnitBased ? 960 : 2);
    }
}

TEST_F(GraphValuesTest, AvailabilityIsCountedWithinTheProjectsSpan)
{
    costtest::TestFilter annOnly{ann};
    // Availability is what the resource could work, not what it is assigned: 2 units times 480
    // minutes make 960 a day on its calendar.
    ann->calendar = world->Office();
    ann->availability = 2;
    const GraphItem available = Item(graph_value_kinds::Availability, annOnly.AsFilter());
    // Two units of Ann from Monday 08:00 to Friday 17:00, the project's span, and none after.
    EXPECT_EQ(Values(available, 3, 10), (std::vector<double>{0, 0, 960, 960, 960, 960, 960, 0}));
    // The first entry is Monday and Tuesday together, 2 times 960; Wednesday and Thursday then add
    // 960 each.
    EXPECT_EQ(Values(available, 6, 8, true, true), (std::vector<double>{1920, 2880, 3840}));
}

TEST_F(GraphValuesTest, CumulativeValuesStartWithEverythingBeforeTheRange)
{
    costtest::TestFilter annOnly{ann};
    const GraphItem effort = Item(graph_value_kinds::Effort, annOnly.AsFilter());
    // Ann's Monday and Tuesday, 2 times 480, are already in the first entry, and the last one
    // reaches her whole 2400 minutes.
    EXPECT_EQ(Values(effort, 6, 9, true, true), (std::vector<double>{960, 1440, 1920, 2400}));
    EXPECT_EQ(Values(effort, 6, 9, true, false), (std::vector<double>{0, 480, 480, 480}));
}

TEST_F(GraphValuesTest, TheMaximumCoversStackedBarsButNotLines)
{
    costtest::TestFilter annOnly{ann};
    costtest::TestFilter bobOnly{bob};
    GraphDefinition d = StackedEffort(annOnly, bobOnly);
    d.UpdateUnitFlag();
    const GraphChartOptions inHours{false, 1};
    // Ann's 8 hours and Bob's 4 on Wednesday and Thursday.
    EXPECT_DOUBLE_EQ(d.MaxValue(*axis, Day(4), Day(9), inHours), 12);
    // The items keep their own maxima in minutes, unlike the value returned by MaxValue, which is
    // in display units.
    EXPECT_DOUBLE_EQ(d.items[0].maximum, 480);
    EXPECT_DOUBLE_EQ(d.items[1].maximum, 240);
    // A line is not piled on the bars, so the result is the larger of 8 and 4 instead of their
    // sum. Bars side by side give the same.
    d.items[1].type = GraphItemType::Line;
    EXPECT_DOUBLE_EQ(d.MaxValue(*axis, Day(4), Day(9), inHours), 8);
    d.barStyle = GraphBarStyle::SideBySide;
    d.items[1].type = GraphItemType::Bar;
    EXPECT_DOUBLE_EQ(d.MaxValue(*axis, Day(4), Day(9), inHours), 8);
}

TEST_F(GraphValuesTest, TheScaleTakesTheAxisTopAndPlacesValuesWithinThePlot)
{
    costtest::TestFilter annOnly{ann};
    costtest::TestFilter bobOnly{bob};
    GraphDefinition d = StackedEffort(annOnly, bobOnly);
    GraphValueAxis valueAxis(frame.get(), nullptr, false, nullptr);
    const GraphChartOptions inHours{false, 1};
    d.ComputeScale(*axis, valueAxis, Day(4), Day(9), inHours);
    EXPECT_DOUBLE_EQ(d.run.maximum, 12);
    EXPECT_EQ(d.run.rangeFrom, Day(4));
    EXPECT_EQ(d.run.rangeTo, Day(9));
    // Heights count upwards from the bottom, so the top edge has the larger number.
    d.run.plotTop = 220;
    d.run.plotBottom = 40;
    EXPECT_EQ(d.ValueToY(0), 40);
    EXPECT_EQ(d.ValueToY(12), 220);
    // Takes minutes and converts them first: 480 become 8 hours, and 40 + 180 * 8 / 12 is 160.
    EXPECT_EQ(d.ModelValueToY(480, inHours), 160);  // 8 of 12 hours
}

TEST_F(GraphValuesTest, SlicesOfThirtyPeriodsGiveTheMaximumOfOnePass)
{
    costtest::TestFilter annOnly{ann};
    // Ann's week moved 40 working days into the range and made a cumulative graph: the largest
    // value lies far beyond the first slice.
    GraphDefinition d("Long");
    d.cumulative = 1;
    d.items.push_back(Item(graph_value_kinds::Effort, annOnly.AsFilter()));
    d.UpdateUnitFlag();
    const DateTime from = MakeDateTime(1992, 11, 2);
    const DateTime to = MakeDateTime(1993, 2, 1);
    std::vector<DateTime> bounds(200);
    std::vector<int32_t> xs(200);
    // Up to 199 periods need 200 boundaries, which is why the arrays are one longer than the limit
    // passed.
    const int32_t n = axis->Boundaries(from, to, 199, bounds.data(), xs.data());
    // More than 30 periods are needed for the walk to take a second slice at all.
    ASSERT_GT(n, 30);
    std::vector<double> values(size_t(n) + 1);
    d.items[0].CollectValues(bounds.data(), values.data(), true, true, int16_t(n), false);
    // Entry 0 is skipped because it is the amount before the range and not a period of it.
    const double onePass = *std::max_element(values.begin() + 1, values.begin() + n + 1);
    EXPECT_DOUBLE_EQ(onePass, 2400);
    // Minutes are not divided, so the result compares directly with the raw values.
    const GraphChartOptions inMinutes{false, 0};
    EXPECT_DOUBLE_EQ(d.MaxValue(*axis, from, to, inMinutes), onePass);
}

TEST_F(GraphValuesTest, NoProjectOrNoItemsGiveTheLeastMaximum)
{
    GraphDefinition empty("Empty");
    // The maximum never falls below 0.1 here, which leaves the scale a range that is not empty.
    EXPECT_DOUBLE_EQ(empty.MaxValue(*axis, Day(4), Day(9), GraphChartOptions{}), 0.1);
    GraphDefinition d("Effort");
    d.items.push_back(Item(graph_value_kinds::Effort));
    projects.UnlinkWithoutUndo(&project);
    EXPECT_DOUBLE_EQ(d.MaxValue(*axis, Day(4), Day(9), GraphChartOptions{}), 0.1);
    EXPECT_EQ(Values(d.items[0], 4, 9), (std::vector<double>(6, 0.0))) << "values are zero without a project";
    // Put back because TearDown unlinks the project again.
    projects.Add(&project);
}

TEST_F(GraphValuesTest, TheWalkEndsOnACalendarWithoutWorkingTimeAndAtTheDateLimit)
{
    GraphDefinition d("Effort");
    d.items.push_back(Item(graph_value_kinds::Effort));
    // What matters here is that the call returns at all.
    EXPECT_GE(d.MaxValue(*axis, FarDate - 5 * MinutesPerDay, OpenDate - 1, GraphChartOptions{}), 0.1);
    Calendar idle("Idle");
    idle.SetDaysNonWorking(0, FarDay);
    settings->calendar = &idle;
    // The axis was built with the earlier calendar and takes up the idle one here.
    axis->ApplySettings();
    EXPECT_GE(d.MaxValue(*axis, Day(4), MakeDateTime(1994, 1, 1), GraphChartOptions{}), 0.1);
}

}  // namespace
}  // namespace axistest
