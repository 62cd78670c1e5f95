// Filters evaluated over the tasks of the project: the criterion operators over lists of
// values and ranges, texts, dates with "Today" on a fixed clock and a missing date, fields
// compared with fields, Resources with a resource filter, the logic's operators, and a task
// excluded from the outline its project is ordered by.
#include "filter_world.h"

#include "filters/operator_words.h"

namespace filtertest {
namespace {

class FilterEvaluationTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        roof->taskName = "Roof-Tiles";
        survey->enteredActualStart = Day(4, 8);
        // Friday 8 January 1993, 10:30.
        win::dosclock::UseFixedTime(1993, 1, 8, 10, 30);
    }
};

TEST_F(FilterEvaluationTest, EachCriterionPassesTheTasksOfItsRow)
{
    struct Row {
        const char* field;
        const char* op;
        const char* values;
        const char* passing;
    };
    // Priorities: Survey 100, Excavate 300, Footings 500, Walls 700, Roof-Tiles 900.
    const Row rows[] = {
        {"Priority", "=", "100,500,900", "Survey Footings Roof-Tiles"},
        {"Priority", "not =", "100,500,900", "Excavate Walls"},
        {"Priority", "<", "300,700", "Survey Footings"},  // the last value decides; an equal one stops
        {"Priority", ">=", "300,700", "Excavate Walls Roof-Tiles"},
        {"Priority", "=", "300-700", "Excavate Footings Walls"},
        {"Priority", "not =", "300-700", "Survey Roof-Tiles"},
        {"Priority", "<", "300-700", "Survey"},
        {"Priority", ">", "300-700", "Roof-Tiles"},
        {"Priority", "<=", "300-700", "Survey Excavate Footings Walls"},
        {"Priority", "=", "100,600-900", "Survey Walls Roof-Tiles"},
        {"PRIORITY", "NOT =", " 100 , 300 ", "Footings Walls Roof-Tiles"},
        {"Task Name", "=", "Footings", "Footings"},
        {"Task Name", "=", "?oo*", "Footings Roof-Tiles"},  // a pattern: '?' one character, '*' the rest
        {"Task Name", "=", "S?rvey,W*", "Survey Walls"},
        {"Task Name", "=", "w*", ""},                    // letter case matters
        {"Task Name", "=", "Roof-Tiles", "Roof-Tiles"},  // a text with '-' is one value
        {"Task Name", "not =", "Roof-Tiles", "Survey Excavate Footings Walls"},
        {"Sched Start", "=", "1/5/93-1/7/93", "Excavate Footings"},
        {"Sched Start", "=", "Today", "Walls"},
        {"Sched Start", "<", "today", "Survey Excavate Footings"},
        {"Sched Start", "=", "Today-1/13/93", "Walls Roof-Tiles"},
        {"Sched Fin", ">", "Today", "Walls Roof-Tiles"},
        // Only the survey has an actual start: a missing date compares with nothing.
        {"Actual Start", "<", "1/1/94", "Survey"},
        {"Actual Start", "not =", "1/1/94", "Survey"},
        {"Actual Start", ">", "1/1/80", "Survey"},
        {"Sched Start", "<", "Sched Fin", "Survey Excavate Footings Walls Roof-Tiles"},
        {"Sched Start", ">=", "Sched Fin", ""},
    };
    for (const Row& row : rows) {
        Filter& filter = TaskFilter("Row", {{row.field, row.op, row.values}});
        EXPECT_EQ(Passing(filter), row.passing) << row.field << " " << row.op << " " << row.values;
        TaskFilterList()->Remove(&filter);
    }
}

TEST_F(FilterEvaluationTest, ResourceCriteriaTakeNegativeBoundsAndRanges)
{
    ann->numbers[0] = -10;
    bob->numbers[0] = 3;
    crane->numbers[0] = 12;
    struct Row {
        const char* values;
        const char* passing;
    };
    const Row rows[] = {
        {"-5-10", "Bob"},  // a leading minus belongs to the number: from -5 to 10
        {"-20--5", "Ann"},
        {"-10,12", "Ann Crane"},
        {"3", "Bob"},
    };
    for (const Row& row : rows) {
        Filter& filter = MakeFilter(*ResourceFilterList(), "Numbered", {{"Number 1", "=", row.values}}, "A");
        std::string names;
        for (Resource* resource : {ann, bob, crane})
            if (filter.Matches(*resource))
                names += (names.empty() ? "" : " ") + std::string(resource->name.Text());
        EXPECT_EQ(names, row.passing) << row.values;
        ResourceFilterList()->Remove(&filter);
    }
}

TEST_F(FilterEvaluationTest, TodayIsTakenFromTheClockEachTimeACriterionIsTested)
{
    Filter& today = TaskFilter("Starting today", {{"Sched Start", "=", "Today"}});
    EXPECT_EQ(Passing(today), "Walls");
    win::dosclock::UseFixedTime(1993, 1, 13, 23, 59);
    EXPECT_EQ(Passing(today), "Roof-Tiles");
}

TEST_F(FilterEvaluationTest, ResourcesPassATaskWhenAnyOfItsResourcesPassesTheResourceFilter)
{
    MakeFilter(*ResourceFilterList(), "Labour", {{"Type", "=", "LABOR"}}, "A");
    MakeFilter(*ResourceFilterList(), "Materials", {{"Type", "=", "MATERIAL"}}, "A");
    EXPECT_EQ(Passing(TaskFilter("With labour", {{"Resources", "=", "Labour"}})), "Survey Excavate Walls");
    EXPECT_EQ(Passing(TaskFilter("Without labour", {{"Resources", "not =", "labour"}})), "Footings Roof-Tiles");
    EXPECT_EQ(Passing(TaskFilter("With materials", {{"Resources", "=", "Materials"}})), "Excavate");
    // A name no resource filter has yet makes an empty one, which passes every resource.
    EXPECT_EQ(Passing(TaskFilter("With anyone", {{"Resources", "=", "Later"}})), "Survey Excavate Walls");
    Filter* later = ResourceFilterList()->FindByName("Later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->CriterionCount(), 0);
}

TEST_F(FilterEvaluationTest, UsingCurrentResourceFollowsTheResourceTablesCurrentResource)
{
    Filter& using_ = *BuiltInFilter(BuiltIn::UsingCurrentResource);
    ResourceTable::Global()->SetCurrentResource(ann);
    EXPECT_EQ(Passing(using_), "Survey Walls");
    ResourceTable::Global()->SetCurrentResource(crane);
    EXPECT_EQ(Passing(using_), "Excavate");
}

TEST_F(FilterEvaluationTest, TheLogicCombinesTheCriteria)
{
    struct Row {
        const char* logic;
        const char* passing;
    };
    // A: priority at most 500; B: a resource is assigned; C: the name's second letter is an
    // 'o'; D: the roof.
    const Row rows[] = {
        {"A", "Survey Excavate Footings"},
        {"A*B", "Survey Excavate"},
        {"A&B", "Survey Excavate"},
        {"A+C", "Survey Excavate Footings Roof-Tiles"},
        {"A|C", "Survey Excavate Footings Roof-Tiles"},
        {"A^C", "Survey Excavate Roof-Tiles"},
        {"-A", "Walls Roof-Tiles"},
        {"--A", "Survey Excavate Footings"},
        {"(A*B+C)*-D", "Survey Excavate Footings"},
        {"A*(B+C)", "Survey Excavate Footings"},
        {"-(A+D)", "Walls"},
        {"", "Survey Excavate Footings Walls Roof-Tiles"},  // an empty logic passes every record
    };
    MakeFilter(*ResourceFilterList(), "Anyone", {}, "");
    Filter& filter = TaskFilter("Combined",
                                {{"Priority", "<=", "500"},
                                 {"Resources", "=", "Anyone"},
                                 {"Task Name", "=", "?o*"},
                                 {"Task Name", "=", "Roof*"}},
                                "A");
    for (const Row& row : rows) {
        ErrorReport report;
        ASSERT_EQ(filter.CompileLogic(row.logic, report).code(), 0) << row.logic << ": " << report.Format();
        EXPECT_EQ(Passing(filter), row.passing) << row.logic;
    }
}

TEST_F(FilterEvaluationTest, AFilterWithoutCriteriaPassesEveryTaskButAnExcludedOne)
{
    Filter& empty = TaskFilter("Empty", {}, "");
    Filter& allTasks = *BuiltInFilter(BuiltIn::AllTasks);
    EXPECT_EQ(Passing(empty), "Survey Excavate Footings Walls Roof-Tiles");
    ErrorReport report;
    ASSERT_EQ(footings->SetFieldText(TaskField::OutlineExclude, "WBS", FieldTextMode::Silent).code(), 0);
    // Excluded from the WBS, the footings fail every filter while the project is in WBS order.
    project->orderMode = WbsOrder;
    EXPECT_EQ(Passing(allTasks), "Survey Excavate Walls Roof-Tiles");
    EXPECT_EQ(Passing(empty), "Survey Excavate Walls Roof-Tiles");
    project->orderMode = ObsOrder;
    EXPECT_EQ(Passing(allTasks), "Survey Excavate Footings Walls Roof-Tiles");
}

TEST_F(FilterEvaluationTest, CurrentTaskPassesTheActiveTaskOfTheActiveProjectOnly)
{
    Filter& current = *BuiltInFilter(BuiltIn::CurrentTask);
    project->activeTask = walls;
    EXPECT_EQ(Passing(current), "Walls");
    project->activeTask = survey;
    EXPECT_EQ(Passing(current), "Survey");
    project->activeTask = nullptr;
    EXPECT_EQ(Passing(current), "");
}

TEST_F(FilterEvaluationTest, ACriterionOnTheFieldOfAnotherFilterUsesThatFiltersResult)
{
    TaskFilter("Early", {{"Priority", "<", "400"}});
    EXPECT_EQ(Passing(TaskFilter("Not early", {{"Early", "=", "No"}})), "Footings Walls Roof-Tiles");
    EXPECT_EQ(Passing(TaskFilter("Early and named S", {{"Early", "=", "Yes"}, {"Task Name", "=", "S*"}}, "A*B")),
              "Survey");
}

}  // namespace
}  // namespace filtertest
