// The labor and earned-value fields of tasks, from the amounts the resource layer gives
// through its registered sums (here a table of amounts per task).
#include "fields_fixture.h"

#include "model/project.h"
#include "model/task_value_sums.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace fieldstest;

// The tests put plain functions in the place of the resource layer and let the task fields compute
// from a table of amounts. A read goes from the field through Sum to the table, and typed work
// performed comes back through SetPerformed. SetUp connects the table before it registers the
// functions, and TearDown removes the functions before the table.
struct Amounts {
    double effort = 0, baseline = 0, baselineToDate = 0, performed = 0, actual = 0, laborEffort = 0, laborActual = 0;
};

// The registered functions have no access to the fixture, so they find its map through this
// pointer. It is null outside a test, and Sum must not run then.
std::map<const Task*, Amounts>* table = nullptr;

int sumCalls = 0;

double Sum(Task& task, int16_t kind, bool asCost, DateTime until)
{
    ++sumCalls;
    const Amounts& a = (*table)[&task];
    switch (kind) {
    case kEffortValues:
        return asCost ? a.effort : 0;
    case kBaselineValues:
        return until >= 0 ? a.baselineToDate : a.baseline;
    case kWorkPerformedValues:
        return a.performed;
    case kActualValues:
        return a.actual;
    case kLaborEffortValues:
        return a.laborEffort;
    case kLaborActualValues:
        return a.laborActual;
    default:
        return 0;
    }
}

bool SetPerformed(Task& task, double cost)
{
    (*table)[&task].performed = cost;
    return true;
}

void ClearPerformed(Task& task) { (*table)[&task].performed = 0; }

class EarnedValueFieldsTest : public FieldsFixture {
protected:
    void SetUp() override
    {
        FieldsFixture::SetUp();
        table = &amounts;
        GetTaskValueSums() = TaskValueSums{Sum, SetPerformed, ClearPerformed};
        project_->asOfDate = MakeDateTime(2026, 1, 9);
        task = AddTask("Pour", 960);
        // In member order: effort 1200, baseline 1000, baseline to date 400, performed 300, actual
        // 500, labor effort 960 and labor actual 240. The expected texts of the tests below are
        // worked out from these.
        amounts[task] = Amounts{1200, 1000, 400, 300, 500, 960, 240};
    }
    void TearDown() override
    {
        GetTaskValueSums() = TaskValueSums{};
        table = nullptr;
        FieldsFixture::TearDown();
    }
    std::map<const Task*, Amounts> amounts;
    Task* task = nullptr;
};

TEST_F(EarnedValueFieldsTest, TheFieldsShowTheAmountsAndTheirVariances)
{
    struct FieldCase {
        int16_t field;
        const char* shown;
    };
    // The percentages have different divisors: -100 / 400 to date gives -25.00%, -200 / 300
    // performed gives -66.67%, and -200 / 1000 baseline gives -20.00%.
    const std::vector<FieldCase> cases = {
        {39, "2d"},                        // labor effort, 960 minutes
        {40, "25.00%"},                    // 240 of 960
        {41, "0.5d"},                      // in the task's unit
        {42, "1.5d"},    {43, "500.00"},   // ACWP
        {44, "400.00"},                    // BCWS up to the As Of date
        {45, "1200.00"},                   // EAC
        {46, "1000.00"},                   // BAC
        {47, "30.00%"},                    // BCWP / BAC
        {48, "300.00"},                    // BCWP
        {49, "-100.00"},                   // BCWP - BCWS
        {50, "-25.00%"}, {51, "-200.00"},  // BCWP - ACWP
        {52, "-66.67%"}, {53, "-200.00"},  // BAC - EAC
        {54, "-20.00%"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(Shown(*task, c.field), c.shown) << "field " << c.field;
}

// A reader of every field sums each task's assignments once under a reading (whatever the order
// it reads the tasks in), sees the same texts, and after the reading sees the amounts as they
// are then.
TEST_F(EarnedValueFieldsTest, UnderAReadingEachTaskIsSummedOnceForAllItsFields)
{
    Task* other = AddTask("Cure", 480);
    amounts[other] = Amounts{100, 80, 40, 20, 10, 60, 30};
    std::vector<std::string> plain;
    for (Task* t : {task, other})
        for (int16_t field = 39; field <= 54; ++field)
            plain.push_back(Shown(*t, field));
    sumCalls = 0;
    std::vector<std::string> read;
    {
        const EarnedValueReading reading(project_);
        for (Task* t : {task, other})
            for (int16_t field = 39; field <= 54; ++field)
                read.push_back(Shown(*t, field));
        EXPECT_EQ(sumCalls, 2 * 7) << "seven sums a task";
        Shown(*task, 43);
        EXPECT_EQ(sumCalls, 2 * 7) << "a task read before is not summed again";
    }
    EXPECT_EQ(read, plain);
    amounts[task].actual = 750;
    EXPECT_EQ(Shown(*task, 43), "750.00") << "the reading is over: the amounts are summed again";
    {
        const EarnedValueReading again(project_);
        EXPECT_EQ(Shown(*task, 43), "750.00") << "a new reading keeps nothing of the one before";
    }
}

// Under a reading the project's ACWP, BCWS and BCWP are summed in one walk of its tasks, each
// task's amounts made once for the three; the totals are those summed without a reading.
TEST_F(EarnedValueFieldsTest, UnderAReadingTheThreeProjectTotalsShareOneWalkOfTheTasks)
{
    Task* other = AddTask("Cure", 480);
    amounts[other] = Amounts{600, 500, 200, 150, 250, 480, 120};
    project_->ForgetTotals();
    const double acwp = project_->TotalAcwp();
    const double bcws = project_->TotalBcws();
    const double bcwp = project_->TotalBcwp();
    ASSERT_EQ(acwp, 750.0);
    ASSERT_EQ(bcws, 600.0);
    ASSERT_EQ(bcwp, 450.0);
    project_->ForgetTotals();
    sumCalls = 0;
    {
        const EarnedValueReading reading(project_);
        EXPECT_EQ(project_->TotalBcws(), bcws);
        EXPECT_EQ(project_->TotalAcwp(), acwp);
        EXPECT_EQ(project_->TotalBcwp(), bcwp);
        EXPECT_EQ(sumCalls, 2 * 7) << "seven sums a task, once";
        // The task lines written after the project's line take the amounts the totals made.
        EXPECT_EQ(Shown(*other, 43), "250.00");
        EXPECT_EQ(Shown(*task, 45), "1200.00");
        EXPECT_EQ(sumCalls, 2 * 7) << "the tasks' own fields sum nothing again";
    }
}

// A reading keeps amounts for the fields of its own project's tasks only: one over no project
// leaves every field to sum the assignments itself.
TEST_F(EarnedValueFieldsTest, AReadingOverNoProjectKeepsNothing)
{
    sumCalls = 0;
    {
        const EarnedValueReading none(nullptr);
        EXPECT_EQ(Shown(*task, 43), "500.00");
        amounts[task].actual = 650;
        EXPECT_EQ(Shown(*task, 43), "650.00") << "an edit between two reads shows at once";
    }
    EXPECT_EQ(sumCalls, 2 * 7);
}

TEST_F(EarnedValueFieldsTest, ShareFieldsOfZeroAmounts)
{
    amounts[task] = Amounts{};
    EXPECT_EQ(Shown(*task, 40), "0.00%") << "no labor and not complete";
    EXPECT_EQ(Shown(*task, 47), "0.00%");
    // With a baseline of 0 there is nothing to divide by, so performed work counts as 100%. Field
    // 52 divides (50 - 0) by 50 and gets the same text by ordinary arithmetic.
    amounts[task].performed = 50;
    EXPECT_EQ(Shown(*task, 47), "100.00%") << "performed work without a baseline";
    EXPECT_EQ(Shown(*task, 52), "100.00%") << "BCWP over BCWP";
    amounts[task].laborEffort = 100;
    amounts[task].laborActual = 150;
    EXPECT_EQ(Shown(*task, 40), "100.00%") << "actual beyond the effort counts as all";
}

TEST_F(EarnedValueFieldsTest, WorkPerformedIsTypedAsCostOrAsAShareOfTheBaseline)
{
    ASSERT_EQ(Type(*task, 48, "650"), 0);
    EXPECT_DOUBLE_EQ(amounts[task].performed, 650.0);
    EXPECT_TRUE(task->ScheduleChangedMark());
    // The cost must lie between 0 and the baseline of 1000. Both refusals leave the 650 typed
    // before.
    EXPECT_EQ(Type(*task, 48, "1000.5"), 1403);
    EXPECT_EQ(Type(*task, 48, "-1"), 1403);
    EXPECT_DOUBLE_EQ(amounts[task].performed, 650.0);
    // A share is turned into a cost before it is stored: 40% of 1000 is 400, and 0.5 without a
    // sign is half, 500.
    ASSERT_EQ(Type(*task, 47, "40%"), 0);
    EXPECT_DOUBLE_EQ(amounts[task].performed, 400.0);
    ASSERT_EQ(Type(*task, 47, "0.5"), 0);
    EXPECT_DOUBLE_EQ(amounts[task].performed, 500.0);
    EXPECT_EQ(Type(*task, 47, "120%"), 132);
    ClearField(*task, 48, FieldTextMode::Edit);
    EXPECT_DOUBLE_EQ(amounts[task].performed, 0.0);
}

TEST_F(EarnedValueFieldsTest, ASummaryDividesTheSumsOfItsChildren)
{
    Task* parent = AddTask("Phase", 0);
    Task* first = AddTask("Dig", 480);
    Task* second = AddTask("Fill", 480);
    amounts[parent] = Amounts{};
    // The sums are divided, (100 + 0) / (100 + 300) = 25%. Averaging the children's own shares of
    // 100% and 0% would give 50%.
    amounts[first] = Amounts{0, 100, 0, 100, 0, 0, 0};
    amounts[second] = Amounts{0, 300, 0, 0, 0, 0, 0};
    second->displayOptions |= TaskDisplay::HideGanttBar;  // shares count hidden bars
    project_->orderMode = WbsOrder;
    parent->wbsNode.level = 1;
    first->wbsNode.level = second->wbsNode.level = 2;
    char text[kFieldTextBuffer];
    parent->FieldText(47, text, 1);
    EXPECT_STREQ(text, "25.00%") << "100 performed of 400 baseline";
    parent->FieldText(46, text, 1);
    EXPECT_STREQ(text, "400.00") << "BAC's summary rule sums the sub-tree's rows";
    project_->orderMode = SheetOrder;
}

TEST_F(EarnedValueFieldsTest, ClearingTheResourcesRemovesEveryAssignmentThroughTheResourceLayer)
{
    // Static, so the lambda can count without a capture. It keeps its value between runs, hence
    // the separate reset to 0.
    static int cleared;
    cleared = 0;
    GetTaskValueSums().clearAssignments = [](Task&) { ++cleared; };
    // The mark is taken off first, so finding it set afterwards shows that clearing the resources
    // set it.
    task->state &= uint16_t(~TaskState::ScheduleChanged);
    ASSERT_EQ(Type(*task, 36, " "), 0);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(task->ScheduleChangedMark());
    task->options |= TaskOption::Subproject;
    // The text is accepted with 0, but the count stays at 1 because the resource layer is not
    // called.
    ASSERT_EQ(Type(*task, 37, ""), 0);
    EXPECT_EQ(cleared, 1) << "a subproject's resources are locked";
}

TEST_F(EarnedValueFieldsTest, WithoutTheResourceLayerTheFieldsHaveNoValue)
{
    // With no functions registered, reading still works and shows zero, while typing is refused
    // with 121.
    GetTaskValueSums() = TaskValueSums{};
    EXPECT_EQ(Shown(*task, 43), "0.00");
    EXPECT_EQ(Type(*task, 48, "10"), 121);
}

}  // namespace
