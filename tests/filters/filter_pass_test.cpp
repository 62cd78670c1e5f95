// Filters evaluated inside a filter pass (compiled criteria, "Today" read once, resource
// filters answered once per resource) give every record the answer the evaluation without a
// pass gives. Pinned by a seeded table of random filters over a random project: every
// operator, lists and ranges of values, "Today" on a fixed clock, missing dates, texts and
// patterns, computed fields, another field as the value, filter fields, Resources and Resource
// Names with resource filters and with literals, resource filters over their tasks, and a
// task filter and a resource filter that reach each other.
#include "filter_world.h"

#include "filters/evaluation_guard.h"
#include "filters/filter_pass.h"
#include "frame/services/frame_services.h"

#include <cstdint>
#include <random>

namespace filtertest {
namespace {

// The values a random criterion takes on a field, and whether it takes every operator.
struct FieldValues {
    const char* field;
    bool everyOperator;
    std::vector<std::string> values;
};

const char* const kOperators[] = {"=", "not =", "<", "<=", ">", ">="};

const std::vector<FieldValues>& TaskFieldValues()
{
    static const std::vector<FieldValues> table = {
        {"Priority", true, {"100", "350", "999", "0,500", "200-700", "100-100", "50,300-600,900"}},
        {"Task#", true, {"3", "1-10", "12,20-30"}},
        {"Sched Start",
         true,
         {"Today", "1/5/93", "1/12/93", "Today-1/20/93", "1/4/93-Today", "1/6/93-1/9/93", "Sched Fin", "Date 1"}},
        {"Sched Fin", true, {"Today", "1/15/93", "Sched Start", "1/11/93-1/30/93"}},
        {"Actual Start", true, {"1/1/94", "1/1/80", "Today", "1/5/93-1/8/93"}},
        {"Date 1", true, {"Today", "1/10/93", "1/1/93-1/31/93", "Sched Start"}},
        {"Task Name", true, {"Walls", "?a*", "T*", "S?rvey,W*", "Job 1*", "*", "t*", "Job 7"}},
        {"Text 1", true, {"red", "r*", "", "?e*,blue"}},
        {"Duration", true, {"1d", "2d-4d", "3d,5d"}},
        {"Early", false, {"Yes", "No"}},
        {"Named early", false, {"Yes"}},
        {"Resources", false, {"Labour", "Machines", "Anyone", "Dear", "Busy", "Cycle resources", "1", "2-3"}},
        {"Resource Names", false, {"Labour", "Ann", "B*", "Dear,Machines"}},
    };
    return table;
}

const std::vector<FieldValues>& ResourceFieldValues()
{
    static const std::vector<FieldValues> table = {
        {"Type", false, {"LABOR", "MATERIAL"}},
        {"Cost", true, {"10", "5-20", "0,30"}},
        {"Resource Name", false, {"A*", "Bob", "?r*"}},
        {"Tasks", false, {"Early", "Named early", "Cycle tasks"}},
    };
    return table;
}

class FilterPassTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        // Friday 8 January 1993, 10:30.
        win::dosclock::UseFixedTime(1993, 1, 8, 10, 30);
        survey->enteredActualStart = Day(4, 8);
        walls->date1 = Day(8, 9);
        dora = AddResource("Dora", 4, 'L');
        eve = AddResource("Eve", 5, 'M');
        dora->cost = 25.0;
        eve->cost = 5.0;
        MakeFilter(*ResourceFilterList(), "Labour", {{"Type", "=", "LABOR"}}, "A");
        MakeFilter(*ResourceFilterList(), "Machines", {{"Type", "=", "MATERIAL"}}, "A");
        MakeFilter(*ResourceFilterList(), "Anyone", {}, "");
        MakeFilter(*ResourceFilterList(), "Dear", {{"Cost", ">", "15"}, {"Resource Name", "=", "A*"}}, "A+B");
        TaskFilter("Early", {{"Priority", "<", "400"}});
        TaskFilter("Named early", {{"Early", "=", "Yes"}, {"Task Name", "=", "?o*,S*"}}, "A*-B");
        // Resources over their tasks: evaluating one evaluates task filters.
        MakeFilter(*ResourceFilterList(), "Busy", {{"Tasks", "=", "Early"}}, "A");
        // A resource filter and a task filter that reach each other.
        MakeFilter(*ResourceFilterList(), "Cycle resources", {{"Tasks", "=", "Cycle tasks"}}, "A");
        TaskFilter("Cycle tasks", {{"Resources", "=", "Cycle resources"}, {"Priority", ">", "300"}}, "A+B");
        BuildRandomTasks();
    }

    void BuildRandomTasks()
    {
        std::mt19937 random(7211);
        const char* colours[] = {"", "red", "blue", "green", "rose"};
        Resource* resources[] = {ann, bob, crane, dora, eve};
        for (int i = 0; i < 45; ++i) {
            const int start = 4 + int(random() % 20);
            const int days = 1 + int(random() % 5);
            Task& task = AddTask(("Job " + std::to_string(i)).c_str(), 480 * days, uint8_t(1 + random() % 2),
                                 Day(start, 8), Day(start + days - 1, 17));
            task.priority = int16_t(random() % 1000);
            if (random() % 3 == 0)
                task.enteredActualStart = Day(start, 8);
            if (random() % 2 == 0)
                task.date1 = Day(1 + int(random() % 28), 8);
            task.texts[0] = colours[random() % 5];
            for (int a = int(random() % 3); a > 0; --a)
                Assign(task, *resources[random() % 5]);
            extra.push_back(&task);
        }
    }

    std::vector<DataRecord*> TaskRecords() const
    {
        std::vector<DataRecord*> all;
        for (Task* task : Tasks())
            all.push_back(task);
        for (Task* task : extra)
            all.push_back(task);
        return all;
    }
    std::vector<DataRecord*> ResourceRecords() const { return {ann, bob, crane, dora, eve}; }

    // A random criterion on one of the fields, parsed against the list's prototype; false when
    // the combination is refused (an operator the field does not take, say).
    static bool AddRandomCriterion(std::mt19937& random, Filter& filter, const std::vector<FieldValues>& table)
    {
        const FieldValues& field = table[random() % table.size()];
        const char* op = field.everyOperator ? kOperators[random() % 6] : kOperators[random() % 2];
        const std::string& values = field.values[random() % field.values.size()];
        FilterCriterion& criterion = filter.AppendCriterion();
        DataRecord& record = *filter.Prototype();
        ErrorReport report;
        if (criterion.ParseField(field.field, record, report) && criterion.ParseOperator(op, record, report) &&
            criterion.ParseValues(values.c_str(), record, report, false))
            return true;
        filter.RemoveCriterion(int16_t(filter.CriterionCount() - 1));
        return false;
    }

    // A random logic over the letters of count criteria: every letter once, with AND, OR,
    // XOR, NOT and parentheses.
    static std::string RandomLogic(std::mt19937& random, int first, int count)
    {
        std::string text;
        if (count == 1) {
            text = CriterionLetter(int16_t(first));
        } else {
            const int left = 1 + int(random() % uint32_t(count - 1));
            const char* ops[] = {"*", "+", "^", "&", "|"};
            text = "(" + RandomLogic(random, first, left) + ops[random() % 5] +
                   RandomLogic(random, first + left, count - left) + ")";
        }
        return random() % 4 == 0 ? "-" + text : text;
    }

    Filter& RandomFilter(std::mt19937& random, FilterList& list, const std::vector<FieldValues>& table, int number)
    {
        Filter& filter = *list.FindOrAdd(("Random " + std::to_string(number)).c_str());
        const int wanted = 1 + int(random() % 5);
        for (int tries = 0; filter.CriterionCount() < wanted && tries < 20; ++tries)
            (void)AddRandomCriterion(random, filter, table);
        ErrorReport report;
        EXPECT_TRUE(filter.CompileLogic(RandomLogic(random, 0, filter.CriterionCount()).c_str(), report).ok())
            << report.Format();
        return filter;
    }

    static std::string Describe(Filter& filter)
    {
        std::string text = filter.Name() + ": " + filter.LogicText();
        DataRecord& record = *filter.Prototype();
        for (int16_t i = 0; i < filter.CriterionCount(); ++i) {
            const FilterCriterion& criterion = *filter.CriterionAt(i);
            char name[kFieldNameBuffer] = {};
            record.GetFieldName(criterion.field, name);
            text += std::string("; ") + CriterionLetter(i) + " " + name + " op " + std::to_string(criterion.op) + " " +
                    criterion.ValuesText(record);
        }
        return text;
    }

    // Each filter's answers for the records, evaluated filter after filter.
    using Answers = std::vector<std::vector<bool>>;
    static Answers Evaluate(const std::vector<Filter*>& filters, const std::vector<DataRecord*>& records)
    {
        Answers answers(filters.size());
        for (std::size_t f = 0; f < filters.size(); ++f)
            for (DataRecord* record : records)
                answers[f].push_back(filters[f]->Matches(*record));
        return answers;
    }

    void ExpectSameAnswers(const std::vector<Filter*>& filters, const std::vector<DataRecord*>& records,
                           const Answers& expected, const Answers& got, const char* how)
    {
        for (std::size_t f = 0; f < filters.size(); ++f)
            for (std::size_t r = 0; r < records.size(); ++r)
                EXPECT_EQ(bool(got[f][r]), bool(expected[f][r]))
                    << how << ", record " << r << ", " << Describe(*filters[f]);
    }

    std::vector<Task*> extra;
    Resource* dora = nullptr;
    Resource* eve = nullptr;
};

TEST_F(FilterPassTest, RandomFiltersAnswerInAPassAsWithoutOne)
{
    std::mt19937 random(20260701);
    std::vector<Filter*> taskFilters;
    std::vector<Filter*> resourceFilters;
    for (int i = 0; i < 300; ++i)
        taskFilters.push_back(&RandomFilter(random, *TaskFilterList(), TaskFieldValues(), i));
    for (int i = 0; i < 60; ++i)
        resourceFilters.push_back(&RandomFilter(random, *ResourceFilterList(), ResourceFieldValues(), i));
    const std::vector<DataRecord*> tasks = TaskRecords();
    const std::vector<DataRecord*> resources = ResourceRecords();
    // Dates compare by day, and by minute when the dates show their times.
    Answers taskAnswers;
    for (const bool timeWithDate : {false, true}) {
        SCOPED_TRACE(timeWithDate ? "dates with times" : "dates by day");
        GetGlobalPreferences().timeWithDate = timeWithDate ? 1 : 0;
        taskAnswers = Evaluate(taskFilters, tasks);
        const Answers resourceAnswers = Evaluate(resourceFilters, resources);
        {
            // One pass for all the filters, the resources' first: the answers the pass keeps
            // for resources evaluated at the top serve the task filters' Resources afterwards.
            const FilterPass pass;
            ExpectSameAnswers(resourceFilters, resources, resourceAnswers, Evaluate(resourceFilters, resources),
                              "resources in a pass");
            ExpectSameAnswers(taskFilters, tasks, taskAnswers, Evaluate(taskFilters, tasks), "tasks in a pass");
        }
        {
            // Record after record, each through every filter, in a pass of its own.
            const FilterPass pass;
            Answers got(taskFilters.size());
            for (DataRecord* task : tasks)
                for (std::size_t f = 0; f < taskFilters.size(); ++f)
                    got[f].push_back(taskFilters[f]->Matches(*task));
            ExpectSameAnswers(taskFilters, tasks, taskAnswers, got, "record after record");
        }
    }
    GetGlobalPreferences().timeWithDate = 0;

    // The table is worth its size: filters of many criteria, most splitting the tasks.
    int split = 0;
    int criteria = 0;
    for (std::size_t f = 0; f < taskFilters.size(); ++f) {
        int passing = 0;
        for (bool passes : taskAnswers[f])
            passing += passes ? 1 : 0;
        split += passing > 0 && passing < int(tasks.size()) ? 1 : 0;
        criteria += taskFilters[f]->CriterionCount();
    }
    EXPECT_GE(split, 150);
    EXPECT_GE(criteria, 700);
}

TEST_F(FilterPassTest, ACriterionChangedBetweenPassesIsReadAfresh)
{
    Filter& filter = TaskFilter("Middling", {{"Priority", "=", "200-600"}});
    {
        const FilterPass pass;
        EXPECT_EQ(Passing(filter), "Excavate Footings");
    }
    ErrorReport report;
    DataRecord& prototype = *TaskFilterList()->Prototype();
    ASSERT_TRUE(filter.CriterionAt(0)->ParseValues("600-900", prototype, report, false)) << report.Format();
    {
        const FilterPass pass;
        EXPECT_EQ(Passing(filter), "Walls Roof");
    }
    // A criterion now on another field.
    ASSERT_TRUE(filter.CriterionAt(0)->ParseField("Task Name", prototype, report));
    ASSERT_TRUE(filter.CriterionAt(0)->ParseValues("?oo*", prototype, report, false)) << report.Format();
    {
        const FilterPass pass;
        EXPECT_EQ(Passing(filter), "Footings Roof");
    }
}

TEST_F(FilterPassTest, TodayHoldsForAPassAndFollowsTheClockFromOneToTheNext)
{
    Filter& today = TaskFilter("Starting today", {{"Sched Start", "=", "Today"}});
    {
        const FilterPass pass;
        EXPECT_EQ(Passing(today), "Walls");
        // The clock moves on in the middle of a pass: the whole pass sees one day.
        win::dosclock::UseFixedTime(1993, 1, 13, 9, 0);
        EXPECT_EQ(Passing(today), "Walls");
    }
    const FilterPass next;
    EXPECT_EQ(Passing(today), "Roof");
}

TEST_F(FilterPassTest, AResourceFilterIsEvaluatedOncePerResourceInAPass)
{
    Filter& machines = *ResourceFilterList()->FindByName("Machines");
    Filter& withMachines = TaskFilter("With machines", {{"Resources", "=", "Machines"}});
    // Ann is on two tasks, Bob and Crane on one: without a pass the resource filter is
    // evaluated for each assignment.
    const auto guardsMade = [&] {
        const uint64_t before = EvaluationGuard::Made();
        EXPECT_EQ(Passing(withMachines), "Excavate");
        return EvaluationGuard::Made() - before;
    };
    const uint64_t tasks = Tasks().size();
    EXPECT_EQ(guardsMade(), tasks + 4);
    const FilterPass pass;
    EXPECT_EQ(guardsMade(), tasks + 3);
    // Asked again in the same pass, every resource's answer is known.
    EXPECT_EQ(guardsMade(), tasks);
    EXPECT_FALSE(machines.Matches(*ann));
}

TEST_F(FilterPassTest, ATaskAndAResourceFilterThatReachEachOtherAnswerAsWithoutAPass)
{
    Filter& tasksOf = *ResourceFilterList()->FindByName("Cycle resources");
    Filter& resourcesOf = *TaskFilterList()->FindByName("Cycle tasks");
    const std::vector<DataRecord*> tasks = TaskRecords();
    const std::vector<DataRecord*> resources = ResourceRecords();
    const Answers expectedResources = Evaluate({&tasksOf}, resources);
    const Answers expectedTasks = Evaluate({&resourcesOf}, tasks);
    // Evaluated from the resources first, then from the tasks, and the other way round: what
    // the guard refuses inside one evaluation is never kept for the other.
    {
        const FilterPass pass;
        ExpectSameAnswers({&tasksOf}, resources, expectedResources, Evaluate({&tasksOf}, resources), "resources");
        ExpectSameAnswers({&resourcesOf}, tasks, expectedTasks, Evaluate({&resourcesOf}, tasks), "then tasks");
    }
    {
        const FilterPass pass;
        ExpectSameAnswers({&resourcesOf}, tasks, expectedTasks, Evaluate({&resourcesOf}, tasks), "tasks");
        ExpectSameAnswers({&tasksOf}, resources, expectedResources, Evaluate({&tasksOf}, resources), "then resources");
    }
    int passing = 0;
    for (bool passes : expectedTasks[0])
        passing += passes ? 1 : 0;
    EXPECT_GT(passing, 0);
    EXPECT_LT(passing, int(tasks.size()));
}

TEST_F(FilterPassTest, AnOutlinesWalkOverItsRowsIsOneFilterPass)
{
    Filter& withMachines = TaskFilter("With machines", {{"Resources", "=", "Machines"}});
    GetFilterServices().setCurrentTaskFilter(&withMachines);
    int passing = 0;
    for (DataRecord* task : TaskRecords())
        passing += withMachines.Matches(*task) ? 1 : 0;
    const uint64_t before = EvaluationGuard::Made();
    EXPECT_EQ(project->wbsOutline.CountVisible(false, true), passing);
    // One evaluation for each task and at most one for each of the five resources, where
    // evaluations outside a pass take one for each assignment.
    EXPECT_LE(EvaluationGuard::Made() - before, TaskRecords().size() + ResourceRecords().size());
    EXPECT_EQ(FilterPass::Current(), nullptr);
    const OutlineNode* third = project->wbsOutline.NthVisible(2, false, true, 0, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(project->wbsOutline.VisibleIndexOf(third, false, true), 2);
    EXPECT_EQ(FilterPass::Current(), nullptr);
}

TEST_F(FilterPassTest, APassOpenedInsideAnotherJoinsIt)
{
    EXPECT_EQ(FilterPass::Current(), nullptr);
    EXPECT_EQ(FilterPass::CurrentSerial(), 0u);
    {
        const FilterPass outer;
        const uint64_t serial = FilterPass::CurrentSerial();
        EXPECT_NE(serial, 0u);
        {
            const FilterPass inner;
            EXPECT_EQ(FilterPass::Current(), &outer);
            EXPECT_EQ(FilterPass::CurrentSerial(), serial);
        }
        EXPECT_EQ(FilterPass::Current(), &outer);
        EXPECT_EQ(FilterPass::CurrentSerial(), serial);
    }
    EXPECT_EQ(FilterPass::Current(), nullptr);
    const FilterPass later;
    EXPECT_NE(FilterPass::CurrentSerial(), 0u);
}

}  // namespace
}  // namespace filtertest
