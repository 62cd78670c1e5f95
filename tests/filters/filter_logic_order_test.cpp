// A logic evaluates the cheaper operand of AND and OR first and the other only when it still
// matters: whatever order it picks, every task passes exactly when the logic over the
// criteria's own answers says so. Pinned over a project with tasks of every combination of
// cheap and costly criteria (stored numbers, texts, "Today", another filter's field, the
// resources), with each logic written both ways round.
#include "filter_world.h"

#include <functional>

namespace filtertest {
namespace {

struct CriterionSource {
    const char* field;
    const char* op;
    const char* values;
};
const CriterionSource kCriteria[] = {
    {"Priority", "=", "200-700"},           // A: a stored number
    {"Task Name", "=", "S*"},               // B: a text pattern
    {"Sched Start", "=", "Today-1/14/93"},  // C: dates from "Today"
    {"Early", "=", "Yes"},                  // D: another filter's field
    {"Resources", "=", "Labour"},           // E: the resources through a resource filter
};
class FilterLogicOrderTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        // Friday 8 January 1993, 10:30.
        win::dosclock::UseFixedTime(1993, 1, 8, 10, 30);
        // More tasks, so that each criterion passes some tasks the others fail.
        const char* names[] = {"Scaffold", "Wiring", "Plumbing", "Windows", "Stairs", "Paint", "Survey Again"};
        for (int i = 0; i < 7; ++i) {
            Task& task = AddTask(names[i], 480, 1, Day(4 + i * 2, 8), Day(4 + i * 2, 17));
            task.priority = int16_t(150 * i);
            if (i % 3 == 0)
                Assign(task, *bob);
            if (i % 2 == 1)
                Assign(task, *crane);
            extra.push_back(&task);
        }
        MakeFilter(*ResourceFilterList(), "Labour", {{"Type", "=", "LABOR"}}, "A");
        TaskFilter("Early", {{"Priority", "<", "400"}});
    }
    std::vector<Task*> AllTasks() const
    {
        std::vector<Task*> all = Tasks();
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }

    std::vector<Task*> extra;
    static CriterionText Text(const CriterionSource& source) { return {source.field, source.op, source.values}; }
    static std::vector<CriterionText> AllCriteria();
};

constexpr int kCriterionCount = 5;

std::vector<FilterWorld::CriterionText> FilterLogicOrderTest::AllCriteria()
{
    std::vector<CriterionText> all;
    for (const CriterionSource& source : kCriteria)
        all.push_back(Text(source));
    return all;
}

TEST_F(FilterLogicOrderTest, EveryOrderOfTheOperandsGivesTheLogicsAnswer)
{
    using Truth = std::function<bool(const bool*)>;
    struct Row {
        const char* logic;
        Truth truth;
    };
    const Row rows[] = {
        {"A*E", [](const bool* x) { return x[0] && x[4]; }},
        {"E*A", [](const bool* x) { return x[4] && x[0]; }},
        {"E+B", [](const bool* x) { return x[4] || x[1]; }},
        {"B+E", [](const bool* x) { return x[1] || x[4]; }},
        {"-(D*B)+C", [](const bool* x) { return !(x[3] && x[1]) || x[2]; }},
        {"C+-(B*D)", [](const bool* x) { return x[2] || !(x[1] && x[3]); }},
        {"(A*B+C)*-D*E", [](const bool* x) { return ((x[0] && x[1]) || x[2]) && !x[3] && x[4]; }},
        {"E*-D*(C+B*A)", [](const bool* x) { return x[4] && !x[3] && (x[2] || (x[1] && x[0])); }},
        {"D^E", [](const bool* x) { return x[3] != x[4]; }},
        {"(E^A)*(D+-C)", [](const bool* x) { return (x[4] != x[0]) && (x[3] || !x[2]); }},
        {"-(-E+-(A+D))*B", [](const bool* x) { return !(!x[4] || !(x[0] || x[3])) && x[1]; }},
        {"E+D+C+B+A", [](const bool* x) { return x[4] || x[3] || x[2] || x[1] || x[0]; }},
        {"E*D*C*B*A", [](const bool* x) { return x[4] && x[3] && x[2] && x[1] && x[0]; }},
    };
    // Each criterion's own answer, from a filter of that criterion alone.
    std::vector<Filter*> alone;
    for (int i = 0; i < kCriterionCount; ++i)
        alone.push_back(&TaskFilter(("Alone " + std::to_string(i)).c_str(), {Text(kCriteria[i])}));
    const std::vector<CriterionText> criteria = AllCriteria();
    int passedSome = 0;
    for (const Row& row : rows) {
        Filter& filter = TaskFilter(row.logic, criteria, row.logic);
        int passing = 0;
        for (Task* task : AllTasks()) {
            bool answers[kCriterionCount];
            for (int i = 0; i < kCriterionCount; ++i)
                answers[i] = alone[std::size_t(i)]->Matches(*task);
            const bool expected = row.truth(answers);
            EXPECT_EQ(filter.Matches(*task), expected) << row.logic << " on " << task->taskName.Text();
            // Asked again, with the order already worked out, the answer stays.
            EXPECT_EQ(filter.Matches(*task), expected) << row.logic << " again on " << task->taskName.Text();
            passing += expected ? 1 : 0;
        }
        passedSome += passing > 0 && passing < int(AllTasks().size()) ? 1 : 0;
    }
    // The project separates the logics: most pass some tasks and fail others.
    EXPECT_GE(passedSome, 10);
}

TEST_F(FilterLogicOrderTest, EachCriterionSplitsTheTasks)
{
    // Every criterion passes some tasks and fails others, so no order hides a wrong answer.
    for (int i = 0; i < kCriterionCount; ++i) {
        Filter& one = TaskFilter(("One " + std::to_string(i)).c_str(), {Text(kCriteria[i])});
        int passing = 0;
        for (Task* task : AllTasks())
            passing += one.Matches(*task) ? 1 : 0;
        EXPECT_GT(passing, 0) << kCriteria[i].field;
        EXPECT_LT(passing, int(AllTasks().size())) << kCriteria[i].field;
    }
}

TEST_F(FilterLogicOrderTest, AnOrderWorkedOutForTasksServesAFilterRedefinedLater)
{
    // A logic compiled again works its order out afresh.
    const std::vector<CriterionText> criteria = AllCriteria();
    Filter& filter = TaskFilter("Redefined", criteria, "E*A");
    for (Task* task : AllTasks())
        (void)filter.Matches(*task);
    ErrorReport report;
    ASSERT_TRUE(filter.CompileLogic("-A+-E", report).ok()) << report.Format();
    Filter& priority = TaskFilter("Priority alone", {Text(kCriteria[0])});
    Filter& resources = TaskFilter("Resources alone", {Text(kCriteria[4])});
    for (Task* task : AllTasks())
        EXPECT_EQ(filter.Matches(*task), !priority.Matches(*task) || !resources.Matches(*task))
            << task->taskName.Text();
}

}  // namespace
}  // namespace filtertest
