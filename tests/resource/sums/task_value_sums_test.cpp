// The task's labor and earned-value fields read and set through the task field handlers, over
// real resources and assignments of an open project.
#include "resource/assign/assign_fixture.h"

#include "model/field_text.h"
#include "model/task_value_sums.h"
#include "resource/assignment_sums.h"
#include "resource/value_kind.h"

#include <cmath>

using assigntest::AssignFixture;

namespace {

// Reads and writes a task's labor and earned-value fields by number and compares them with sums
// worked out by hand over two assignments. SetUp builds a week's plan, and BaselineAndProgress
// freezes it as the baseline, raises one cost rate and records two days of work. Tests that need a
// baseline call the latter first, then set earned work on the assignments or type it on the task.
// The expected figures rest on this shared example, so changing a rate, a date or the order of its
// steps shifts them. The last test calls the sum entry of the service table directly.
DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

// Rounds to whole cents so that sums of products can be compared with EXPECT_DOUBLE_EQ.
double Cents(double money) { return std::round(money * 100.0) / 100.0; }

class TaskValueSumsTest : public AssignFixture {
protected:
    // The plan this makes is Ann 2400 units x 0.50 = 1200.00 and Bob 1200 units x 0.25 = 300.00,
    // together 3600 units and 1500.00. Costs and default rates are set before the assignments are
    // made from them.
    void SetUp() override
    {
        AssignFixture::SetUp();
        manager().Suspend();
        ann->type = 'L';
        ann->cost = 0.5;
        bob->type = 'L';
        bob->cost = 0.25;
        bob->defaultRate = 0.5;  // Bob works half time
        // One week, Monday 5 to Friday 9 January 2026: 2400 working minutes.
        task = AddTask("Build", 2400);
        ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
        a = AssignmentList(*task).FindByResource(ann);
        b = AssignmentList(*task).FindByResource(bob);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        manager().Resume();
    }

    // The baseline is the plan; Ann's rate then rises to 0.60, both work Monday and Tuesday.
    void BaselineAndProgress()
    {
        manager().Suspend();
        // The baselines are taken before Ann's rate changes, which keeps her baseline cost at
        // 1200.00 while her actual and remaining work is priced at 0.60.
        a->SetValue(ValueKind::Baseline, true, a->GetValue(ValueKind::Effort, true));
        b->SetValue(ValueKind::Baseline, true, b->GetValue(ValueKind::Effort, true));
        ann->cost = 0.6;
        // Two days of 480 minutes: 960 units for Ann at full rate, 480 for Bob at half.
        a->SetCompletedMinutes(960);
        b->SetCompletedMinutes(960);
        task->remainingStart = Jan(7, 8);
        task->actualStart = Jan(5, 8);
        task->completedThrough = Jan(6, 17);
        // Noon on Wednesday is two and a half days into the week, which gives the planned 1200
        // units of Ann and 600 of Bob.
        project_->asOfDate = Jan(7, 12);
        // The dates above are written straight into the members, so the cached sums are dropped by
        // hand.
        task->ResetCaches();
        manager().Resume();
    }

    // Reads a field whose data is a double; a field kept in minutes must go through Minutes
    // instead. The FieldValue stays in a local so that it outlives the use of its pointer. An
    // unavailable value fails the test and gives -1 rather than being dereferenced.
    double Real(int16_t field)
    {
        const FieldValue held = task->FieldValueOf(field);
        const void* value = held.Data();
        EXPECT_NE(value, UnavailableValue) << "field " << field;
        return value == UnavailableValue ? -1.0 : *static_cast<const double*>(value);
    }
    // The same for fields that hold an int32_t, here 39, 41 and 42.
    int32_t Minutes(int16_t field)
    {
        const FieldValue held = task->FieldValueOf(field);
        const void* value = held.Data();
        EXPECT_NE(value, UnavailableValue) << "field " << field;
        return value == UnavailableValue ? -1 : *static_cast<const int32_t*>(value);
    }

    Task* task = nullptr;
    Assignment* a = nullptr;
    Assignment* b = nullptr;
};

TEST_F(TaskValueSumsTest, RegisteringTheResourceServicesFillsEveryEntry)
{
    const TaskValueSums& sums = GetTaskValueSums();
    EXPECT_NE(sums.sum, nullptr);
    EXPECT_NE(sums.setWorkPerformed, nullptr);
    EXPECT_NE(sums.clearWorkPerformed, nullptr);
}

TEST_F(TaskValueSumsTest, LaborFieldsCountWorkingMinutesOfLabourResourcesOnly)
{
    // A material resource adds cost but no labor.
    manager().Suspend();
    Resource* crane = AddResource("Crane", 3);
    crane->type = 'M';
    crane->cost = 2.0;
    crane->defaultRate = 0.1;  // 240 units over the week
    ASSERT_TRUE(AddAssignment(*task, crane, true, false, nullptr, false, nullptr));
    Assignment* c = AssignmentList(*task).FindByResource(crane);
    ASSERT_NE(c, nullptr);
    manager().Resume();
    BaselineAndProgress();
    manager().Suspend();
    // BaselineAndProgress moves only Ann and Bob. The crane's two days are recorded here: 960
    // minutes x 0.1 = 96 units.
    c->SetCompletedMinutes(960);
    manager().Resume();

    // Labor effort: Ann 2400 + Bob 1200 working minutes; actual: 960 + 480.
    EXPECT_EQ(Minutes(39), 3600);
    EXPECT_DOUBLE_EQ(Real(40), 1440.0 / 3600.0);
    EXPECT_EQ(Minutes(41), 1440);
    // Ann has 1440 left and Bob 720; the crane's remaining 144 units are not in it.
    EXPECT_EQ(Minutes(42), 2160);
    // The crane's cost counts: 240 units x 2.00 = 480.00 of effort, 96 done = 192.00 actual.
    EXPECT_DOUBLE_EQ(Cents(Real(45)), 1740.00 + 480.00);
    EXPECT_DOUBLE_EQ(Cents(Real(43)), 696.00 + 192.00);
}

TEST_F(TaskValueSumsTest, EarnedValueFieldsMatchTheWorkedExample)
{
    BaselineAndProgress();
    manager().Suspend();
    // Ann earned all of her 960 units (480.00), Bob 400 units (100.00).
    a->SetValue(ValueKind::WorkPerformed, true, 960.0);
    b->SetValue(ValueKind::WorkPerformed, true, 400.0);
    manager().Resume();

    // The later fields follow from the first ones. With 580 earned of a 1500 baseline, 49 is 580 -
    // 750, 51 is 580 - 696 and 53 is 1500 - 1740; 50, 52 and 54 divide these by 750, 580 and 1500.
    struct Case {
        int16_t field;
        double expected;
    };
    // BCWS: the baseline cost before Wednesday noon, Ann 1200 x 0.50 + Bob 600 x 0.25 = 750.
    // ACWP: Ann 960 x 0.60 + Bob 480 x 0.25 = 696. EAC: Ann 576 + 1440 x 0.60, Bob 120 + 180.
    const Case cases[] = {
        {43, 696.00},         {44, 750.00},         {45, 1740.00}, {46, 1500.00},
        {47, 580.0 / 1500.0}, {48, 580.00},         {49, -170.00}, {50, -170.0 / 750.0},
        {51, -116.00},        {52, -116.0 / 580.0}, {53, -240.00}, {54, -240.0 / 1500.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Real(c.field), c.expected, 0.005) << "field " << c.field;
}

TEST_F(TaskValueSumsTest, TypedBcwpIsSharedByTheBaselineCosts)
{
    BaselineAndProgress();
    ASSERT_EQ(task->SetFieldText(48, "750", FieldTextMode::Silent), 0);
    EXPECT_NEAR(Real(48), 750.0, 0.005);
    EXPECT_NEAR(Real(47), 0.5, 1e-9);
    // Each earns half of its own baseline cost: Ann 600.00 of 1200, Bob 150.00 of 300.
    EXPECT_NEAR(a->GetValue(ValueKind::WorkPerformed, false), 600.0, 0.005);
    EXPECT_NEAR(b->GetValue(ValueKind::WorkPerformed, false), 150.0, 0.005);
    // 600.00 is turned into units at the baseline's 0.50, giving 1200. Ann's present rate of 0.60
    // would give 1000.
    EXPECT_NEAR(a->WorkPerformedUnits(), 1200.0, 0.01);
    EXPECT_NE(task->state & TaskState::ScheduleChanged, 0);

    // The whole baseline, then a share typed as a percentage.
    ASSERT_EQ(task->SetFieldText(48, "1500", FieldTextMode::Silent), 0);
    EXPECT_NEAR(Real(47), 1.0, 1e-9);
    EXPECT_NEAR(b->WorkPerformedUnits(), 1200.0, 0.01);
    // Fields 47 and 48 are two views of one earned amount: 20% of 1500.00 reads back as 300.00.
    ASSERT_EQ(task->SetFieldText(47, "20%", FieldTextMode::Silent), 0);
    EXPECT_NEAR(Real(48), 300.0, 0.005);
}

TEST_F(TaskValueSumsTest, BcwpOutsideTheBaselineIsRefusedAndKeepsTheValue)
{
    BaselineAndProgress();
    // A valid value goes in first, so that a refused entry that still changed something would
    // show.
    ASSERT_EQ(task->SetFieldText(48, "300", FieldTextMode::Silent), 0);
    const char* refused[] = {"1500.01", "2000", "-1"};
    for (const char* typed : refused) {
        EXPECT_NE(task->SetFieldText(48, typed, FieldTextMode::Silent), 0) << typed;
        EXPECT_NEAR(Real(48), 300.0, 0.005) << typed;
    }
    EXPECT_EQ(task->SetFieldText(47, "120%", FieldTextMode::Silent), 132);
    EXPECT_NEAR(Real(48), 300.0, 0.005);
}

// No baseline is set here, so any positive amount lies above it. Zero is accepted, and the
// fraction reads 0 although there is nothing to divide by.
TEST_F(TaskValueSumsTest, WithoutABaselineOnlyNothingCanBeEarned)
{
    EXPECT_EQ(task->SetFieldText(48, "10", FieldTextMode::Silent), 1403);
    EXPECT_EQ(task->SetFieldText(48, "0", FieldTextMode::Silent), 0);
    EXPECT_DOUBLE_EQ(Real(48), 0.0);
    EXPECT_DOUBLE_EQ(Real(47), 0.0);
}

TEST_F(TaskValueSumsTest, ResettingBcwpClearsTheWorkPerformedAndUndoBringsItBack)
{
    BaselineAndProgress();
    ASSERT_EQ(task->SetFieldText(48, "750", FieldTextMode::Silent), 0);
    // The reset gets its own undo group, so the first undo brings back the 750 and the second
    // takes back the typing of it.
    ASSERT_TRUE(manager().OpenGroup("Clear", 0));
    ResetField(*task, 48);
    EXPECT_DOUBLE_EQ(Real(48), 0.0);
    EXPECT_DOUBLE_EQ(a->WorkPerformedUnits(), 0.0);
    // Clearing empties the segment list; it does not leave segments with zero amounts.
    EXPECT_EQ(a->workPerformed.First(), nullptr);

    manager().Undo();
    EXPECT_NEAR(Real(48), 750.0, 0.005);
    manager().Undo();
    EXPECT_NEAR(Real(48), 0.0, 0.005);
}

TEST_F(TaskValueSumsTest, SumsUpToADateCountFromTheStart)
{
    BaselineAndProgress();
    // The third argument of sum chooses costs over units. The fourth is the date to count up to,
    // where -1 sets no limit and the start of work on Monday gives 0.
    const TaskValueSums& sums = GetTaskValueSums();
    // Baseline units to Tuesday 17:00: Ann 960, Bob 480.
    EXPECT_NEAR(sums.sum(*task, kBaselineValues, false, Jan(6, 17)), 1440.0, 1e-6);
    EXPECT_NEAR(sums.sum(*task, kBaselineValues, true, Jan(6, 17)), 960 * 0.5 + 480 * 0.25, 1e-6);
    EXPECT_NEAR(sums.sum(*task, kLaborEffortValues, false, -1), 3600.0, 1e-6);
    EXPECT_DOUBLE_EQ(sums.sum(*task, kBaselineValues, true, Jan(5, 8)), 0.0);
}

// The sums of several kinds asked at once are those of each kind asked alone, to the last
// bit: after a baseline, progress and a changed rate, in cost and units, whole and to a date.
TEST_F(TaskValueSumsTest, SumsAskedTogetherAreThoseAskedOneByOne)
{
    BaselineAndProgress();
    const TaskValueQuery queries[] = {
        {kLaborEffortValues, false, -1},  {kLaborActualValues, false, -1},
        {kActualValues, true, -1},        {kBaselineValues, true, Jan(7, 12)},
        {kEffortValues, true, -1},        {kBaselineValues, true, -1},
        {kWorkPerformedValues, true, -1}, {kRemainingValues, false, Jan(8, 12)},
    };
    constexpr std::size_t kCount = sizeof queries / sizeof queries[0];
    double together[kCount] = {};
    SumTaskValues(*task, queries, kCount, together);
    for (std::size_t i = 0; i < kCount; ++i) {
        const TaskValueQuery& q = queries[i];
        EXPECT_EQ(together[i], TaskValueSum(*task, q.kind, q.asCost, q.until)) << "query " << i;
    }
    EXPECT_GT(together[2], 0.0) << "some work is done";
    EXPECT_GT(together[7], 0.0) << "some work remains";
    double none[1] = {7.0};
    Task* empty = AddTask("Idle", 480);
    SumTaskValues(*empty, queries, 1, none);
    EXPECT_EQ(none[0], 0.0) << "a task without assignments sums nothing";
}

}  // namespace
