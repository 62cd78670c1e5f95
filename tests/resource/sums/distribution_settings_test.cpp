// The switches of assignment entry: their defaults and what each one changes in the assignment
// values and fields.
#include "resource/distribution_settings.h"

#include "model/field_table.h"
#include "resource/assignment_field_ids.h"
#include "resource/assignment_field_table.h"
#include "resource/value_kind.h"
#include "resource/costs/cost_fixture.h"

using namespace costtest;
namespace F = AssignmentField;

namespace {

// Checks the record of assignment entry switches in two steps: the values a fresh record starts
// with, then the effect of single switches on real assignments. The fixture registers its own
// record by address, so a test changes a member of settings and the assignment code sees it on the
// next call. Typed amounts go through the field table's set handlers, and the results are read
// back as values and segments. The last fixture adds an assignment on the unassigned resource, for
// work that belongs to the task itself. Registration is global state and has to be taken back when
// a test ends.
TEST(DistributionSettingsTest, ANewRecordHasTheDefaults)
{
    DistributionSettings settings;
    EXPECT_EQ(settings.includeNonResource, 1);
    EXPECT_EQ(settings.uniformTotalUnitsReadOnly, 1);
    EXPECT_EQ(settings.effortRateReadOnly, 1);
    EXPECT_EQ(settings.lumpSumEnterVariance, 0);
    EXPECT_EQ(settings.lumpSumPreserveTotals, 0);
    EXPECT_EQ(settings.updateProgressMethod, 1);
    EXPECT_EQ(settings.loadInProgress, 0);
    // The spreadsheet's own: one Effort (Units) row per assignment, day periods titled in
    // format 11, 40-hundredths columns, the task pane 15 % and the resource pane up to 30 %.
    EXPECT_EQ(settings.shownRowCount, 1);
    EXPECT_TRUE(settings.ShowsRow(1, true));
    EXPECT_FALSE(settings.ShowsRow(1, false));
    EXPECT_EQ(settings.calendarScale, 2);
    EXPECT_EQ(settings.calendarFormat, 11);
    EXPECT_EQ(settings.headerWidth, 40);
    EXPECT_EQ(settings.calendarWidth, 40);
    EXPECT_DOUBLE_EQ(settings.taskWidth, 0.15);
    EXPECT_DOUBLE_EQ(settings.resourceWidth, 0.3);
    EXPECT_EQ(settings.updateBCWPFromPct, 1);
    EXPECT_EQ(settings.includeNonLabor, 0) << "Labor Resources Only";
    EXPECT_EQ(settings.distEntryPreserveTotals, 0) << "Preserve Remaining Units";
    EXPECT_EQ(settings.dashDuringWeekends, 1);
    // Until a record is registered the defaults stand in; a registered one is answered.
    EXPECT_EQ(GetDistributionSettings().includeNonResource, 1);
    // The record is held by address, not copied, as the comparison of the two addresses shows.
    DistributionSettings mine;
    RegisterDistributionSettings(&mine);
    EXPECT_EQ(&GetDistributionSettings(), &mine);
    RegisterDistributionSettings(nullptr);
    EXPECT_NE(&GetDistributionSettings(), &mine);
}

// ---- What the switches change ----

class DistributionSwitchesTest : public CostFixture {
protected:
    // The base fixture comes first, then the registration. The test framework builds a new fixture
    // object for every test, so the switches start from their defaults each time.
    void SetUp() override
    {
        CostFixture::SetUp();
        RegisterDistributionSettings(&settings);
    }
    // Runs in the reverse order of SetUp, so the record is unregistered while the fixture that
    // holds it still exists.
    void TearDown() override
    {
        RegisterDistributionSettings(nullptr);
        CostFixture::TearDown();
    }
    static const FieldDescriptor& Field(int16_t index) { return AssignmentFieldTable().At(index); }
    // Enters an amount as the field's own set handler receives it, in a cell that carries the
    // assignment's work unit. The result is the handler's message number, and 0 means the amount
    // was accepted.
    static uint16_t SetUnits(Assignment& a, int16_t field, double amount)
    {
        UnitsCell cell{amount, a.workUnit};
        return Field(field).setHandler(a, &cell);
    }

    DistributionSettings settings;
};

TEST_F(DistributionSwitchesTest, RateAndTotalUnitsAreReadOnlyByUnitsModeWhileTheirSwitchIsOn)
{
    Assignment& a = Assign(first, ann, 1.0);
    struct Case {
        int16_t mode;
        uint8_t rateSwitch, totalSwitch;
        bool rateReadOnly, totalReadOnly;
    };
    // Each switch acts in one mode only. Uniform with both switches on locks the total but leaves
    // the rate open, Effort does the opposite, and Spreadsheet locks neither even with both on.
    const Case cases[] = {
        {UnitsMode::Uniform, 1, 1, false, true},      {UnitsMode::Uniform, 1, 0, false, false},
        {UnitsMode::Effort, 1, 1, true, false},       {UnitsMode::Effort, 0, 1, false, false},
        {UnitsMode::Spreadsheet, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        a.unitsMode = c.mode;
        settings.effortRateReadOnly = c.rateSwitch;
        settings.uniformTotalUnitsReadOnly = c.totalSwitch;
        EXPECT_EQ(a.IsFieldReadOnly(F::Rate), c.rateReadOnly) << "mode " << c.mode;
        EXPECT_EQ(a.IsFieldReadOnly(F::TotalUnits), c.totalReadOnly) << "mode " << c.mode;
    }
}

TEST_F(DistributionSwitchesTest, ALumpSumIsSharedByTheActualSegmentsByTheirWorkingMinutes)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Monday is done (480 minutes); Wednesday morning, at another rate, is a second stretch.
    a.SetCompletedMinutes(480);
    a.actual.Spread(At(Monday + 2, 8), At(Monday + 2, 12), 240.0, &week, false, nullptr, 0.7, 0.7);
    const DateTime through = a.completedThrough;
    // Taken before the entry because lumpSumPreserveTotals is still 0 here: the extra actual units
    // must not be drawn from the remaining work.
    const double remainingBefore = a.GetValue(ValueKind::Remaining, true);
    settings.lumpSumEnterVariance = 1;

    // The two stretches held 480 and 240 units. Both end up at 1.25 units a minute, so the sharing
    // goes by working time and the segments stay separate.
    ASSERT_EQ(SetUnits(a, F::ActualUnits, 900.0), 0);
    // 900 over 720 working minutes: 600 to the 480-minute stretch, 300 to the 240-minute one.
    ASSERT_NE(a.actual.First(), nullptr);
    EXPECT_DOUBLE_EQ(a.actual.First()->amount, 600.0);
    ASSERT_NE(a.actual.First()->Next(), nullptr);
    EXPECT_DOUBLE_EQ(a.actual.First()->Next()->amount, 300.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 900.0);
    EXPECT_EQ(a.completedThrough, through) << "the progress point stays";
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), remainingBefore);
}

TEST_F(DistributionSwitchesTest, PreservedTotalsTakeTheLumpSumOutOfTheRemainingWork)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Two days done leave 1440 of the 2400 units. The lump sum of 1200 adds 240 to the actual 960,
    // and the same 240 comes off the remaining work: 1440 becomes 1200 and the effort stays at
    // 2400.
    a.SetCompletedMinutes(960);
    settings.lumpSumEnterVariance = 1;
    settings.lumpSumPreserveTotals = 1;
    ASSERT_EQ(SetUnits(a, F::ActualUnits, 1200.0), 0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 1200.0);
    EXPECT_NEAR(a.GetValue(ValueKind::Effort, true), 2400.0, 1.0);
    EXPECT_NEAR(a.GetValue(ValueKind::Remaining, true), 1200.0, 1.0);
}

// With no actual segments there is no stretch to share the amount over, so even with variances on,
// the 480 units are entered as progress and arrive in full.
TEST_F(DistributionSwitchesTest, ALumpSumWithoutActualWorkMovesTheProgressUncut)
{
    Assignment& a = Assign(first, ann, 1.0);
    settings.lumpSumEnterVariance = 1;
    ASSERT_EQ(SetUnits(a, F::ActualUnits, 480.0), 0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 480.0);
}

TEST_F(DistributionSwitchesTest, MixedActualRatesAreAskedOnlyWhileLumpSumsRecordVariances)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Both days have 480 working minutes and the same last two arguments. Only the amounts differ:
    // 480 units make 1 a minute on Monday, 240 make 0.5 on Tuesday.
    a.actual.Spread(At(Monday, 8), At(Monday, 17), 480.0, &week, false, nullptr, 0.5, 0.5);
    a.actual.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 240.0, &week, false, nullptr, 0.5, 0.5);
    EXPECT_FALSE(a.HasMixedActualRates());
    settings.lumpSumEnterVariance = 1;
    EXPECT_TRUE(a.HasMixedActualRates());
}

// Work of the tasks' own assignments, which have no resource.
class NonResourceWorkTest : public DistributionSwitchesTest {
protected:
    // The unassigned resource must exist before own is built on it, and a failed ASSERT keeps the
    // test body from running without it.
    void SetUp() override
    {
        DistributionSwitchesTest::SetUp();
        ASSERT_TRUE(CreateUnassignedResource());
        own = std::make_unique<Assignment>(UnassignedResource(), UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
        own->task = task.get();
        // Five days of 480 minutes, so at 1.0 units the work fills Monday to Friday.
        own->SetRemainingMinutes(2400);
        Assign(first, ann, 1.0);  // the task has a resource besides
    }
    // The assignment refers to the unassigned resource and has to go before it.
    void TearDown() override
    {
        own.reset();
        DestroyUnassignedResource();
        DistributionSwitchesTest::TearDown();
    }
    std::unique_ptr<Assignment> own;
};

TEST_F(NonResourceWorkTest, PricedWorkWithoutAResourceMarksItsSpanWithoutUnitsWhileIncluded)
{
    DatedDistribution sink(own.get());
    // With includeNonResource at its default of 1, the sink gets a single segment over exactly the
    // asked span, carrying no units.
    own->RemainingCostInRange(&sink, At(Monday + 1, 8), At(Monday + 4, 17), -1.0, true);
    ASSERT_NE(sink.First(), nullptr);
    EXPECT_EQ(sink.First()->Next(), nullptr);
    EXPECT_EQ(sink.First()->start, At(Monday + 1, 8));
    EXPECT_EQ(sink.First()->end, At(Monday + 4, 17));
    EXPECT_DOUBLE_EQ(sink.Total(true), 0.0);

    settings.includeNonResource = 0;
    // A second sink keeps the marker segment of the first call out of this total. Four days of 480
    // minutes give the 1920.
    DatedDistribution priced(own.get());
    own->RemainingCostInRange(&priced, At(Monday + 1, 8), At(Monday + 4, 17), -1.0, true);
    EXPECT_DOUBLE_EQ(priced.Total(true), 1920.0) << "the units of Tuesday to Friday";
}

TEST_F(NonResourceWorkTest, ProgressMovesTheOwnWorkOnlyWhileIncluded)
{
    // The switch is off first so that the second half still finds the assignment without progress.
    // In the other order the 480 units of Monday would already be there.
    settings.includeNonResource = 0;
    own->SplitAtProgress(At(Monday, 8), At(Monday, 17));
    EXPECT_DOUBLE_EQ(own->GetValue(ValueKind::Actual, true), 0.0) << "left alone beside a resource";

    settings.includeNonResource = 1;
    own->SplitAtProgress(At(Monday, 8), At(Monday, 17));
    EXPECT_DOUBLE_EQ(own->GetValue(ValueKind::Actual, true), 480.0);
}

}  // namespace
