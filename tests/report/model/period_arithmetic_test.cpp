// The start and length of report periods, by unit, Week Start and Fiscal Year Start.
#include "report/period_arithmetic.h"

#include "report_fixtures.h"

namespace {

using reporttest::At;

// The tests overwrite the week start and the fiscal year start in the global time-axis settings.
// The base fixture saves these before each test and puts them back afterwards.
class PeriodArithmetic : public reporttest::ReportContextTest {};

TEST_F(PeriodArithmetic, WeeksBeginOnTheWeekStartAtOrBeforeTheTime)
{
    // January 2024: Sunday 7, Monday 8, Wednesday 10, Sunday 14.
    const DateTime wednesdayNoon = At(2024, 1, 10, 12);
    const DateTime sunday = At(2024, 1, 14, 9, 30);
    const DateTime mondayMidnight = At(2024, 1, 8);
    // Week start 1 is Sunday and 7 is Saturday. With 4, Wednesday the 10th at noon goes back to
    // its own midnight, Sunday the 14th goes to the 10th, and Monday the 8th goes to the 3rd.
    const struct {
        int16_t weekStart;
        int16_t fromWednesday, fromSunday, fromMonday;  // the day of January 2024 aligned to
    } cases[] = {
        {1, 7, 14, 7}, {2, 8, 8, 8}, {3, 9, 9, 2}, {4, 10, 10, 3}, {5, 4, 11, 4}, {6, 5, 12, 5}, {7, 6, 13, 6},
    };
    for (const auto& c : cases) {
        GetTimeAxisSettings().StartWeekOn = c.weekStart;
        EXPECT_EQ(AlignToPeriodStart(wednesdayNoon, TimeUnitWeek), At(2024, 1, c.fromWednesday)) << c.weekStart;
        EXPECT_EQ(AlignToPeriodStart(sunday, TimeUnitWeek), At(2024, 1, c.fromSunday)) << c.weekStart;
        EXPECT_EQ(AlignToPeriodStart(mondayMidnight, TimeUnitWeek), At(2024, 1, c.fromMonday)) << c.weekStart;
        // Lengths are in minutes, so a week is 7 * 1440 = 10080 whichever day it begins on.
        EXPECT_EQ(PeriodLength(At(2024, 1, c.fromMonday), TimeUnitWeek), 7 * 1440);
    }
}

TEST_F(PeriodArithmetic, HoursDaysAndMonthsAlignToTheirStarts)
{
    // A leap day checks that the month start is found from the 29th. A time that is already a
    // period start, such as 1 March at midnight, stays where it is.
    const DateTime t = At(1984, 2, 29, 13, 47);
    EXPECT_EQ(AlignToPeriodStart(t, TimeUnitHour), At(1984, 2, 29, 13));
    EXPECT_EQ(AlignToPeriodStart(t, TimeUnitDay), At(1984, 2, 29));
    EXPECT_EQ(AlignToPeriodStart(t, TimeUnitMonth), At(1984, 2, 1));
    EXPECT_EQ(AlignToPeriodStart(At(1984, 3, 1), TimeUnitMonth), At(1984, 3, 1));
}

TEST_F(PeriodArithmetic, QuartersAndYearsBeginByTheFiscalYearStart)
{
    // Quarters are counted in steps of three months from the fiscal start. With 12 they begin in
    // December, March, June and September, so 15 February 1984 belongs to the quarter and the year
    // from 1 December 1983. With 4 the quarters fall on the calendar ones and only the year moves,
    // here to 1 April 1983.
    const struct {
        int16_t fiscalStart;
        DateTime t;
        DateTime quarter;
        DateTime year;
    } cases[] = {
        {1, At(1984, 2, 15, 10), At(1984, 1, 1), At(1984, 1, 1)},
        {1, At(1983, 11, 20), At(1983, 10, 1), At(1983, 1, 1)},
        {1, At(1984, 4, 1), At(1984, 4, 1), At(1984, 1, 1)},
        {1, At(1984, 8, 31, 23, 59), At(1984, 7, 1), At(1984, 1, 1)},
        {4, At(1984, 2, 15, 10), At(1984, 1, 1), At(1983, 4, 1)},
        {4, At(1984, 4, 1), At(1984, 4, 1), At(1984, 4, 1)},
        {4, At(1984, 3, 31, 23, 59), At(1984, 1, 1), At(1983, 4, 1)},
        {12, At(1984, 2, 15, 10), At(1983, 12, 1), At(1983, 12, 1)},
        {12, At(1983, 12, 20), At(1983, 12, 1), At(1983, 12, 1)},
        {12, At(1984, 11, 30), At(1984, 9, 1), At(1983, 12, 1)},
    };
    for (const auto& c : cases) {
        GetTimeAxisSettings().StartYearOn = c.fiscalStart;
        EXPECT_EQ(AlignToPeriodStart(c.t, TimeUnitQuarter), c.quarter) << c.fiscalStart << " " << c.t;
        EXPECT_EQ(AlignToPeriodStart(c.t, TimeUnitYear), c.year) << c.fiscalStart << " " << c.t;
    }
}

TEST_F(PeriodArithmetic, NegativeTimesAndUnknownUnitsAreLeftAsTheyAre)
{
    // A negative time stands for no date. It must come back unchanged for known and unknown units
    // alike, or callers could no longer recognise it.
    for (int16_t unit : {0, 1, 2, 3, 4, 5, 6, 7, -1})
        EXPECT_EQ(AlignToPeriodStart(-1, unit), -1) << unit;
    const DateTime t = At(1990, 6, 6, 6, 6);
    // An unknown unit does not even cut off the minutes: 06:06 stays 06:06.
    for (int16_t unit : {0, 7, 99})
        EXPECT_EQ(AlignToPeriodStart(t, unit), t) << unit;
}

TEST_F(PeriodArithmetic, PeriodLengthsFollowTheMonthsAndLeapYears)
{
    const int32_t day = 1440;
    // The length runs from the given start, over a year's end where needed: a quarter from 1
    // December 1983 has 31 + 31 + 29 = 91 days. A year has 366 days if 29 February lies within it,
    // so 1 March 1983 gives 366 and 1 March 1984 gives 365. Units 0 and 7 count as one day.
    const struct {
        DateTime start;
        int16_t unit;
        int32_t days;  // minutes for Hour
    } cases[] = {
        {At(1984, 2, 1), TimeUnitMonth, 29},
        {At(1983, 2, 1), TimeUnitMonth, 28},
        {At(1983, 12, 1), TimeUnitMonth, 31},
        {At(1983, 12, 1), TimeUnitQuarter, 31 + 31 + 29},
        {At(1983, 11, 1), TimeUnitQuarter, 30 + 31 + 31},
        {At(1984, 1, 1), TimeUnitQuarter, 31 + 29 + 31},
        {At(1983, 3, 1), TimeUnitYear, 366},
        {At(1984, 1, 1), TimeUnitYear, 366},
        {At(1984, 3, 1), TimeUnitYear, 365},
        {At(1984, 2, 1), TimeUnitYear, 366},
        {At(1983, 1, 1), TimeUnitYear, 365},
        {At(1983, 2, 1), TimeUnitYear, 365},
        {At(1984, 5, 5, 5), TimeUnitDay, 1},
        {At(1984, 5, 5, 5), 0, 1},
        {At(1984, 5, 5, 5), 7, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodLength(c.start, c.unit), c.days * day) << c.start << " unit " << c.unit;
    // Checked apart from the table, whose values are multiplied by the minutes of a day.
    EXPECT_EQ(PeriodLength(At(1984, 5, 5, 5), TimeUnitHour), 60);
}

}  // namespace
