// The period list of a report time scale on a working calendar: periods without working time
// fold into the next working one, the last ends at the range's end, at most 1000 periods.
#include "report/report_time_scale.h"

#include "calendar/calendar.h"
#include "report/report_settings.h"
#include "report_fixtures.h"

#include <vector>

namespace {

using reporttest::At;

// Monday to Friday 08:00-12:00 and 13:00-17:00, with the week of Monday 15 January 2024 off.
class ReportPeriodListTest : public reporttest::ReportContextTest {
protected:
    void SetUp() override
    {
        ReportContextTest::SetUp();
        const int32_t holidayMonday = At(2024, 1, 15) / 1440;
        calendar_.SetDaysNonWorking(holidayMonday, holidayMonday + 4);
        settings_.TimeScale().SetCalendar(&calendar_);
        settings_.TimeScale().SetOn(1);
        SetCurrentReportSettings(&settings_);
    }

    const ReportPeriodList& Build(int16_t unit, DateTime from, DateTime to)
    {
        settings_.TimeScale().SetUnit(unit);
        ReportPeriodList& list = settings_.TimeScale().Periods();
        list.Build(from, to);
        return list;
    }

    struct Span {
        DateTime start, end;
        bool operator==(const Span&) const = default;
    };
    static std::vector<Span> Numbered(const ReportPeriodList& list)
    {
        std::vector<Span> spans;
        for (int16_t i = 1; i <= list.Count(); ++i)
            spans.push_back({list.PeriodStart(i), list.PeriodEnd(i)});
        return spans;
    }

    Calendar calendar_{"Holiday week"};
    ReportSettings settings_;
};

TEST_F(ReportPeriodListTest, WeekendsAndTheHolidayWeekFoldIntoTheNextWorkingDay)
{
    const ReportPeriodList& list = Build(TimeUnitDay, At(2024, 1, 8, 9), At(2024, 1, 23, 12));
    EXPECT_EQ(list.FirstStart(), At(2024, 1, 8));
    const std::vector<Span> expected = {
        {At(2024, 1, 8), At(2024, 1, 9)},
        {At(2024, 1, 9), At(2024, 1, 10)},
        {At(2024, 1, 10), At(2024, 1, 11)},
        {At(2024, 1, 11), At(2024, 1, 12)},
        {At(2024, 1, 12), At(2024, 1, 13)},
        // Saturday 13 to Sunday 21 have no work: they belong to Monday 22.
        {At(2024, 1, 13), At(2024, 1, 23)},
        // The last period ends where the range does.
        {At(2024, 1, 23), At(2024, 1, 23, 12)},
    };
    EXPECT_EQ(Numbered(list), expected);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.PeriodStart(8), 0);
    EXPECT_EQ(list.PeriodEnd(0), 0);
}

TEST_F(ReportPeriodListTest, TrailingNonWorkingPeriodsAreCoveredByTheLastWorkingOne)
{
    const ReportPeriodList& list = Build(TimeUnitDay, At(2024, 1, 11), At(2024, 1, 20, 6));
    const std::vector<Span> expected = {{At(2024, 1, 11), At(2024, 1, 12)}, {At(2024, 1, 12), At(2024, 1, 20, 6)}};
    EXPECT_EQ(Numbered(list), expected);
}

TEST_F(ReportPeriodListTest, AFortnightWhoseFirstWeekHasNoWorkIsOnePeriod)
{
    GetTimeAxisSettings().StartWeekOn = 2;
    const ReportPeriodList& list = Build(TimeUnitWeek, At(2024, 1, 15), At(2024, 1, 29));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.PeriodStart(1), At(2024, 1, 15));
    EXPECT_EQ(list.PeriodEnd(1), At(2024, 1, 29));
    EXPECT_EQ(list.PeriodStart(2), 0);
}

TEST_F(ReportPeriodListTest, ARangeThatEndsWhereItStartsStillMakesOnePeriod)
{
    const ReportPeriodList& working = Build(TimeUnitDay, At(2024, 1, 10, 12), At(2024, 1, 10, 12));
    ASSERT_EQ(working.Periods().size(), 1u);
    EXPECT_EQ(working.Count(), 1);
    EXPECT_EQ(working.PeriodStart(1), At(2024, 1, 10));
    EXPECT_EQ(working.PeriodEnd(1), At(2024, 1, 10, 12));

    // On a Saturday the one period has no work: it is made, but no numbered period remains.
    const ReportPeriodList& idle = Build(TimeUnitDay, At(2024, 1, 13, 12), At(2024, 1, 13, 12));
    ASSERT_EQ(idle.Periods().size(), 1u);
    EXPECT_EQ(idle.Periods()[0].start, At(2024, 1, 13));
    EXPECT_EQ(idle.Count(), 0);
}

TEST_F(ReportPeriodListTest, HoursOverYearsAreCutAtAThousandPeriods)
{
    const ReportPeriodList& list = Build(TimeUnitHour, At(2024, 1, 1), At(2031, 1, 1));
    EXPECT_EQ(list.Count(), ReportPeriodList::kMaxPeriods);
    for (const ReportPeriod& period : list.Periods())
        EXPECT_LE(period.index, ReportPeriodList::kMaxPeriods);
    // The thousandth working hour keeps its own end: the range's end went with the periods cut.
    EXPECT_EQ(list.PeriodEnd(1000) - list.PeriodStart(1000), 60);
    EXPECT_LT(list.PeriodEnd(1000), At(2025, 1, 1));
    EXPECT_EQ(list.PeriodStart(1001), 0);
}

TEST_F(ReportPeriodListTest, ARangeWithoutAnyWorkKeepsOnlyItsFirstPeriodWaiting)
{
    calendar_.SetDaysNonWorking(At(2025, 1, 1) / 1440, At(2025, 12, 31) / 1440);
    const ReportPeriodList& list = Build(TimeUnitHour, At(2025, 1, 1), At(2026, 1, 1));
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(list.Periods().size(), 1u);
    EXPECT_EQ(list.Periods()[0].start, At(2025, 1, 1));
    EXPECT_EQ(list.PeriodStart(1), At(2025, 1, 1));  // it keeps the number it was made with
}

TEST_F(ReportPeriodListTest, TheListTakesItsUnitAndCalendarFromTheCurrentReport)
{
    // Built on another time scale's list, the values still come from the current settings.
    ReportTimeScale other;
    other.SetUnit(TimeUnitMonth);
    settings_.TimeScale().SetUnit(TimeUnitDay);
    other.Periods().Build(At(2024, 1, 12), At(2024, 1, 16));
    EXPECT_EQ(other.Periods().Count(), 1);  // Friday 12, then the weekend and holiday week
    EXPECT_EQ(other.Periods().PeriodStart(1), At(2024, 1, 12));
    EXPECT_EQ(other.Periods().PeriodEnd(1), At(2024, 1, 16));
    ASSERT_EQ(other.Periods().Periods().size(), 2u);
    EXPECT_EQ(other.Periods().Periods()[1].index, 2);  // the weekend still waits
}

}  // namespace
