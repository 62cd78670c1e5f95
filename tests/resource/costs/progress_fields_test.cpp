// Progress entered through the assignment fields moves the task's progress point both ways: the
// work done becomes actual work, less work done gives it back to the remaining work, and the
// total units stay what they were in every units mode.
#include "core/undo_manager.h"
#include "model/field_table.h"
#include "resource/assignment_field_ids.h"
#include "resource/assignment_field_table.h"
#include "resource/rate.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;
namespace F = AssignmentField;

namespace {

struct ModeCase {
    const char* name;
    int16_t mode;
};

const ModeCase kModes[] = {
    {"uniform", UnitsMode::Uniform},
    {"effort", UnitsMode::Effort},
    {"spreadsheet", UnitsMode::Spreadsheet},
};

class ProgressFieldsTest : public CostFixture, public ::testing::WithParamInterface<ModeCase> {
protected:
    void TearDown() override
    {
        manager.reset();
        CostFixture::TearDown();
    }

    static uint16_t Percent(Assignment& a, double value)
    {
        return AssignmentFieldTable().At(F::PercentComplete).setHandler(a, &value);
    }
    static uint16_t ActualUnits(Assignment& a, double amount)
    {
        UnitsCell cell{amount, a.workUnit};
        return AssignmentFieldTable().At(F::ActualUnits).setHandler(a, &cell);
    }
    // What the scheduler does after progress: the remaining work starts at the progress point.
    void Settle() const
    {
        DateTime point = SignedDateMagnitude(task->completedThrough);
        task->remainingStart = point > task->schedStart ? point : task->schedStart;
    }
    static double Actual(const Assignment& a) { return a.GetValue(ValueKind::Actual, true); }
    static double Remaining(const Assignment& a) { return a.GetValue(ValueKind::Remaining, true); }

    int32_t levels = 0;
    uint8_t unlimited = 1;
    std::unique_ptr<UndoManager> manager;
};

TEST_P(ProgressFieldsTest, ProgressMovesForwardAndBackKeepingTheTotal)
{
    // Ann, 2400 units over the week (1 a minute), in the mode of the case.
    Assignment& a = Assign(first, ann, 1.0);
    a.SetUnitsMode(GetParam().mode);
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, true), 2400.0);
    manager = std::make_unique<UndoManager>(levels, unlimited);
    unlimited = 1;

    struct Step {
        double percent;
        double actual;
        DateTime through;  // the task's progress point
    } steps[] = {
        {0.5, 1200.0, At(Monday + 2, 12)},   // Wednesday noon
        {0.25, 600.0, At(Monday + 1, 10)},   // Tuesday 10:00
        {0.75, 1800.0, At(Monday + 3, 15)},  // Thursday 15:00
        {0.1, 240.0, At(Monday, 12)},        // Monday noon
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(manager->OpenGroup("Progress", 0));
        ASSERT_EQ(Percent(a, s.percent), 0);
        Settle();
        EXPECT_NEAR(Actual(a), s.actual, 1e-6) << s.percent;
        EXPECT_NEAR(Remaining(a), 2400.0 - s.actual, 1e-6) << s.percent;
        EXPECT_EQ(a.completedThrough, s.through) << s.percent;
        EXPECT_EQ(task->completedThrough, s.through) << s.percent;
        EXPECT_EQ(a.actualStart, At(Monday, 8)) << s.percent;
        EXPECT_EQ(a.ActualWorkMinutes(), int32_t(s.actual)) << s.percent;
    }
    // Undo takes the last step back: Thursday 15:00 again.
    manager->Undo();
    Settle();
    EXPECT_NEAR(Actual(a), 1800.0, 1e-6);
    EXPECT_NEAR(Remaining(a), 600.0, 1e-6);
    EXPECT_EQ(a.completedThrough, At(Monday + 3, 15));

    // Actual units below those done move the point back too; none at all leave the task
    // unstarted.
    ASSERT_TRUE(manager->OpenGroup("Actual", 0));
    ASSERT_EQ(ActualUnits(a, 480.0), 0);
    Settle();
    EXPECT_NEAR(Actual(a), 480.0, 1e-6);
    EXPECT_NEAR(Remaining(a), 1920.0, 1e-6);
    ASSERT_EQ(Percent(a, 0.0), 0);
    EXPECT_EQ(Actual(a), 0.0);
    EXPECT_NEAR(Remaining(a), 2400.0, 1e-6);
    EXPECT_EQ(a.actual.Count(), 0);
    EXPECT_EQ(a.actualStart, -1);
    EXPECT_EQ(a.completedThrough, 0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 2400);
}

INSTANTIATE_TEST_SUITE_P(UnitsModes, ProgressFieldsTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// A hammock's Spreadsheet work reads as its Uniform work: the two modes that differ.
class HammockProgressTest : public ProgressFieldsTest {};

TEST_P(HammockProgressTest, TheSpanBecomesActualWorkAndComesBack)
{
    // A hammock over the week: 1 unit a minute, or 2400 units of fixed effort.
    Assignment& a = Assign(first, ann, 1.0);
    a.remaining.Clear();
    task->options |= TaskOption::Hammock;
    a.unitsMode = GetParam().mode;
    a.fixedAmount = GetParam().mode == UnitsMode::Effort ? 2400.0 : 0.0;
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, true), 2400.0);
    manager = std::make_unique<UndoManager>(levels, unlimited);
    unlimited = 1;

    ASSERT_TRUE(manager->OpenGroup("Half", 0));
    ASSERT_EQ(Percent(a, 0.5), 0);
    Settle();
    EXPECT_NEAR(Actual(a), 1200.0, 1e-6);
    EXPECT_NEAR(Remaining(a), 1200.0, 1e-6);
    EXPECT_EQ(a.completedThrough, At(Monday + 2, 12));
    EXPECT_EQ(a.actualStart, At(Monday, 8));
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, false), 600.0, 1e-6) << "priced at 0.50";

    // Three quarters from there: 600 units more, to Thursday 15:00.
    ASSERT_TRUE(manager->OpenGroup("Three quarters", 0));
    ASSERT_EQ(Percent(a, 0.75), 0);
    Settle();
    EXPECT_NEAR(Actual(a), 1800.0, 1e-6);
    EXPECT_NEAR(Remaining(a), 600.0, 1e-6);
    EXPECT_EQ(a.completedThrough, At(Monday + 3, 15));
    manager->Undo();
    Settle();

    ASSERT_TRUE(manager->OpenGroup("Quarter", 0));
    ASSERT_EQ(Percent(a, 0.25), 0);
    Settle();
    EXPECT_NEAR(Actual(a), 600.0, 1e-6);
    EXPECT_NEAR(Remaining(a), 1800.0, 1e-6);
    EXPECT_EQ(a.completedThrough, At(Monday + 1, 10));

    manager->Undo();
    Settle();
    EXPECT_NEAR(Actual(a), 1200.0, 1e-6);
    EXPECT_NEAR(Remaining(a), 1200.0, 1e-6);
    manager->Undo();
    Settle();
    EXPECT_EQ(a.actual.Count(), 0);
    EXPECT_NEAR(Remaining(a), 2400.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(UnitsModes, HammockProgressTest, ::testing::ValuesIn(kModes, kModes + 2),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

class ProgressRateTest : public CostFixture {};

TEST_F(ProgressRateTest, UniformWorkDoneIsCountedAtTheCurrentRate)
{
    Assignment& a = Assign(first, ann, 1.0);
    ResourceRate doubled{2.0, a.workUnit, a.ratePeriodUnit};
    ASSERT_EQ(AssignmentFieldTable().At(F::Rate).setHandler(a, &doubled), 0);
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, true), 4800.0);
    double half = 0.5;
    ASSERT_EQ(AssignmentFieldTable().At(F::PercentComplete).setHandler(a, &half), 0);
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), 2400.0, 1e-6);
    EXPECT_NEAR(a.GetValue(ValueKind::Effort, true), 4800.0, 1e-6);
    // Priced at Ann's 0.50 a unit.
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, false), 1200.0, 1e-6);
}

}  // namespace
