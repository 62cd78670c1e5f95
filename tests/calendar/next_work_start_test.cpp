// Where work begins after an instant and where it ends before one, as a scheduler shows a start
// and a late finish: the start of the working minute at or after an instant (never the end of
// a period the work does not use) and the end of the working minute at or before it (never
// the start of a period the work does not use). The day table's answers, its joint start and
// finish, and the calendar's own, held to what the two instants mean: no work lies between
// the instant and the answer, and the answer's minute works.
#include "calendar/calendar.h"
#include "calendar/schedule_calendar.h"
#include "calendar_fixtures.h"
#include "calendar_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using calendartest::FourPeriods;
using calendartest::Holidays;
using calendartest::kFirstDay;
using calendartest::kMonday;
using calendartest::ManyKinds;
using calendartest::OvertimeWeek;
using calendartest::PairOfPeriods;
using calendartest::Plain;
using calendartest::Shifts;
using calendartest::SparseWork;
using calendartest::UnevenDays;
using calendartest::WeekMinute;

// The start of the working minute at or after d: no work between d and it, and it works.
::testing::AssertionResult IsNextWorkStart(const Calendar& calendar, bool overtime, DateTime d, DateTime start)
{
    if (start < d || calendar.HasWorkBetween(d, start, overtime) ||
        !calendar.HasWorkBetween(start, start + 1, overtime))
        return ::testing::AssertionFailure() << start << " is not where work begins at or after " << d;
    return ::testing::AssertionSuccess();
}

// The end of the working minute at or before d: no work between it and d, and the minute
// before it works; d itself when no work lies before d.
::testing::AssertionResult IsWorkEnd(const Calendar& calendar, bool overtime, DateTime d, DateTime end)
{
    if (!calendar.HasWorkBetween(0, d, overtime))
        return end == d ? ::testing::AssertionSuccess()
                        : ::testing::AssertionFailure() << "no work before " << d << ", yet " << end;
    if (end > d || calendar.HasWorkBetween(end, d, overtime) || !calendar.HasWorkBetween(end - 1, end, overtime))
        return ::testing::AssertionFailure() << end << " is not where work ends at or before " << d;
    return ::testing::AssertionSuccess();
}

struct Shape {
    const char* name;
    void (*make)(Calendar&, std::mt19937&);
    bool lookedUp = true;  // every kind of day is laid out for lookup: the joint step answers
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class NextWorkStartMatches : public ::testing::TestWithParam<Shape> {};

// Instants on the minute, at midnight and on every period's edges and a minute either side, on
// a table that holds them and on a fresh one that must grow; the joint start and finish by
// amounts from a minute to more than the table holds.
TEST_P(NextWorkStartMatches, TheCalendarOnEveryKindOfDay)
{
    std::mt19937 random(71);
    Calendar calendar("Next");
    GetParam().make(calendar, random);
    for (bool overtime : {false, true}) {
        ScheduleCalendar table(calendar, overtime);
        table.AddWorkingMinutes(DateTime(kFirstDay - 30) * MinutesPerDay, 1);
        table.AddWorkingMinutes(DateTime(kFirstDay + 400) * MinutesPerDay, 1);
        std::vector<DateTime> instants;
        for (int32_t day = kFirstDay - 10; day < kFirstDay + 60; ++day) {
            const DateTime midnight = DateTime(day) * MinutesPerDay;
            for (int32_t t = 0; t < MinutesPerDay; t += 37)
                instants.push_back(midnight + t);
            for (int32_t t : {-1, 1})
                instants.push_back(midnight + t);
            for (const WorkPeriod& period : calendar.DayPair(day)[overtime].periods)
                if (!period.IsEmpty())
                    for (int32_t t : {period.start - 1, int32_t(period.start), period.start + 1, period.end - 1,
                                      int32_t(period.end), period.end + 1})
                        instants.push_back(midnight + t);
        }
        int joint = 0;
        size_t asked = 0;
        for (DateTime d : instants) {
            const std::string where =
                std::string(GetParam().name) + " at " + std::to_string(d) + (overtime ? " overtime" : "");
            const DateTime start = table.NextWorkStart(d);
            ASSERT_EQ(start, calendar.AddWorkingMinutes(d, 1, overtime) - 1) << where;
            ASSERT_TRUE(IsNextWorkStart(calendar, overtime, d, start)) << where;
            const DateTime end = table.WorkEndAtOrBefore(d);
            ASSERT_EQ(end, calendar.WorkEndAtOrBefore(d, overtime)) << where;
            ASSERT_TRUE(IsWorkEnd(calendar, overtime, d, end)) << where;
            // (A fresh table for some of them, which grows to hold the instant.)
            if (asked++ % 16 == 0) {
                ScheduleCalendar fresh(calendar, overtime);
                ASSERT_EQ(fresh.NextWorkStart(d), start) << where << " on a fresh table";
                ScheduleCalendar other(calendar, overtime);
                ASSERT_EQ(other.WorkEndAtOrBefore(d), end) << where << " on a fresh table";
            }
            for (int32_t amount : {1, 480, 4000, 2000000}) {
                DateTime jointStart = -7, jointFinish = -7;
                const int32_t days = table.DayCount();
                if (table.NextWorkAndAdd(d, amount, jointStart, jointFinish)) {
                    ++joint;
                    ASSERT_EQ(jointStart, start) << where << " by " << amount;
                    ASSERT_EQ(jointFinish, calendar.AddWorkingMinutes(start, amount, overtime))
                        << where << " by " << amount;
                } else {
                    ASSERT_EQ(jointStart, -7) << where << " by " << amount;
                    ASSERT_EQ(jointFinish, -7) << where << " by " << amount;
                }
                ASSERT_EQ(table.DayCount(), days) << "the joint step grew the table";
            }
        }
        // Most steps stay inside the table: it answers them itself where it looks up every
        // kind of day, and leaves them all to the separate steps otherwise.
        if (GetParam().lookedUp)
            EXPECT_GT(joint, int(instants.size())) << GetParam().name;
        else
            EXPECT_EQ(joint, 0) << GetParam().name;
    }
}

// The joint work checks that find the start a late or a free finish needs find the end of
// work at or before each finish with work after the first instant too, as the calendar ends
// it; a finish without work gets none. Instants at midnight and on every period's edges and
// a minute either side, in threes drawn at random, by a minute and by a day of work.
TEST_P(NextWorkStartMatches, TheJointWorkChecksEndTheWorkBeforeEachFinish)
{
    std::mt19937 random(73);
    Calendar calendar("Ends");
    GetParam().make(calendar, random);
    int answered = 0, ended = 0;
    for (bool overtime : {false, true}) {
        ScheduleCalendar table(calendar, overtime);
        table.AddWorkingMinutes(DateTime(kFirstDay - 30) * MinutesPerDay, 1);
        table.AddWorkingMinutes(DateTime(kFirstDay + 400) * MinutesPerDay, 1);
        std::vector<DateTime> instants;
        for (int32_t day = kFirstDay - 5; day < kFirstDay + 30; ++day) {
            const DateTime midnight = DateTime(day) * MinutesPerDay;
            instants.push_back(midnight);
            for (const WorkPeriod& period : calendar.DayPair(day)[overtime].periods)
                if (!period.IsEmpty())
                    for (int32_t t : {period.start - 1, int32_t(period.start), period.start + 1, period.end - 1,
                                      int32_t(period.end), period.end + 1})
                        instants.push_back(midnight + t);
        }
        std::uniform_int_distribution<size_t> pick(0, instants.size() - 1);
        for (int i = 0; i < 2000; ++i) {
            DateTime three[3] = {instants[pick(random)], instants[pick(random)], instants[pick(random)]};
            std::sort(std::begin(three), std::end(three));
            const DateTime from = three[0], free = three[1], late = three[2];
            for (int32_t amount : {1, 480}) {
                const std::string where = std::string(GetParam().name) + " from " + std::to_string(from) + " free " +
                                          std::to_string(free) + " late " + std::to_string(late) + " by " +
                                          std::to_string(amount) + (overtime ? " overtime" : "");
                bool work = false;
                DateTime before = -7, end = -7;
                if (table.WorkBetweenAndSubtract(from, late, amount, work, &before, &end)) {
                    ++answered;
                    ended += work ? 1 : 0;
                    ASSERT_EQ(end, work ? calendar.WorkEndAtOrBefore(late, overtime) : -7) << where;
                }
                DateTime endAlone = -7;
                if (table.WorkBetweenAndSubtract(from, late, amount, work, nullptr, &endAlone)) {
                    ASSERT_EQ(endAlone, work ? calendar.WorkEndAtOrBefore(late, overtime) : -7) << where << " alone";
                }
                bool lateWork = false, freeWork = false;
                DateTime lateBefore = -7, freeBefore = -7, lateEnd = -7, freeEnd = -7;
                if (table.WorkBetweenAndSubtractForTwo(from, late, free, amount, lateWork, lateBefore, freeWork,
                                                       freeBefore, &lateEnd, &freeEnd)) {
                    ++answered;
                    ASSERT_EQ(lateEnd, lateWork ? calendar.WorkEndAtOrBefore(late, overtime) : -7) << where;
                    ASSERT_EQ(freeEnd, freeWork ? calendar.WorkEndAtOrBefore(free, overtime) : -7) << where;
                    if (freeWork) {
                        ASSERT_TRUE(IsWorkEnd(calendar, overtime, free, freeEnd)) << where;
                    }
                }
            }
        }
    }
    // The table answers most of them where it looks up every kind of day, and many have work
    // before the late finish where the days drawn from work; otherwise the separate steps
    // answer them all.
    const DateTime spanStart = DateTime(kFirstDay - 5) * MinutesPerDay,
                   spanEnd = DateTime(kFirstDay + 30) * MinutesPerDay;
    if (GetParam().lookedUp) {
        EXPECT_GT(answered, 4000) << GetParam().name;
        if (calendar.HasWorkBetween(spanStart, spanEnd, false) || calendar.HasWorkBetween(spanStart, spanEnd, true)) {
            EXPECT_GT(ended, 200) << GetParam().name;
        }
    } else {
        EXPECT_EQ(answered, 0) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, NextWorkStartMatches,
                         ::testing::Values(Shape{"plain", Plain}, Shape{"holidays", Holidays}, Shape{"shifts", Shifts},
                                           Shape{"fourPeriods", FourPeriods}, Shape{"sparse", SparseWork},
                                           Shape{"manyKinds", ManyKinds, false}, Shape{"unevenDays", UnevenDays},
                                           Shape{"overtimeWeek", OvertimeWeek}),
                         [](const auto& info) { return std::string(info.param.name); });

// The standard week (08:00-12:00 and 13:00-17:00, Monday to Friday) with Monday 12 January a
// holiday, by hand.
TEST(NextWorkStart, OnTheStandardWeek)
{
    Calendar calendar("Standard");
    calendar.SetException(kMonday + 7, WorkDayPair::NoWork());
    const auto at = WeekMinute;
    const struct {
        const char* what;
        DateTime d, start, end;
    } cases[] = {
        {"before the day's work", at(0, 6, 0), at(0, 8, 0), at(-3, 17, 0)},
        {"where the day's work starts", at(0, 8, 0), at(0, 8, 0), at(-3, 17, 0)},
        {"in working time", at(0, 10, 0), at(0, 10, 0), at(0, 10, 0)},
        {"where the morning ends", at(0, 12, 0), at(0, 13, 0), at(0, 12, 0)},
        {"in the break", at(0, 12, 30), at(0, 13, 0), at(0, 12, 0)},
        {"where the afternoon starts", at(0, 13, 0), at(0, 13, 0), at(0, 12, 0)},
        {"a minute into the afternoon", at(0, 13, 1), at(0, 13, 1), at(0, 13, 1)},
        {"where the day's work ends", at(0, 17, 0), at(1, 8, 0), at(0, 17, 0)},
        {"midnight", at(1, 0, 0), at(1, 8, 0), at(0, 17, 0)},
        {"Friday evening, the Monday a holiday", at(4, 17, 0), at(8, 8, 0), at(4, 17, 0)},
        {"Saturday", at(5, 10, 0), at(8, 8, 0), at(4, 17, 0)},
        {"the holiday", at(7, 10, 0), at(8, 8, 0), at(4, 17, 0)},
        {"the morning after the holiday", at(8, 8, 0), at(8, 8, 0), at(4, 17, 0)},
    };
    for (const auto& c : cases) {
        ScheduleCalendar table(calendar, false);
        table.AddWorkingMinutes(at(-20, 8, 0), 1);
        table.AddWorkingMinutes(at(40, 8, 0), 1);
        EXPECT_EQ(table.NextWorkStart(c.d), c.start) << c.what;
        EXPECT_EQ(table.WorkEndAtOrBefore(c.d), c.end) << c.what;
        EXPECT_EQ(calendar.WorkEndAtOrBefore(c.d, false), c.end) << c.what;
        DateTime start = -7, finish = -7;
        ASSERT_TRUE(table.NextWorkAndAdd(c.d, 60, start, finish)) << c.what;
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(finish, calendar.AddWorkingMinutes(c.d, 60, false)) << c.what;
    }
}

// A one-minute period after another period of its day ends a minute of work: the instant
// after it is that minute's end, and the instant after the earlier period's end starts it.
TEST(NextWorkStart, AroundAOneMinutePeriod)
{
    Calendar calendar("Minute");
    const int32_t day = kFirstDay + 10;
    calendar.SetException(day, PairOfPeriods({0, 1, 600, 601, 700, 800}, {0, 0, 0}));
    const DateTime midnight = DateTime(day) * MinutesPerDay;
    ScheduleCalendar table(calendar, false);
    table.AddWorkingMinutes(midnight - 20 * MinutesPerDay, 1);
    table.AddWorkingMinutes(midnight + 20 * MinutesPerDay, 1);
    EXPECT_EQ(table.WorkEndAtOrBefore(midnight + 601), midnight + 601);
    EXPECT_EQ(table.WorkEndAtOrBefore(midnight + 650), midnight + 601);
    EXPECT_EQ(table.WorkEndAtOrBefore(midnight + 700), midnight + 601);
    EXPECT_EQ(table.NextWorkStart(midnight + 601), midnight + 700);
    EXPECT_EQ(table.NextWorkStart(midnight + 1), midnight + 600);
    EXPECT_EQ(calendar.WorkEndAtOrBefore(midnight + 650, false), midnight + 601);
    EXPECT_EQ(calendar.WorkEndAtOrBefore(midnight + 1, false), midnight + 1);
}

// Missing dates come back unchanged, and so does an instant before which no work lies.
TEST(NextWorkStart, MissingDatesAndTheStartOfTime)
{
    Calendar calendar("Ends");
    ScheduleCalendar table(calendar, false);
    EXPECT_EQ(table.NextWorkStart(-1), -1);
    EXPECT_EQ(table.WorkEndAtOrBefore(-1), -1);
    EXPECT_EQ(calendar.WorkEndAtOrBefore(-1, false), -1);
    // 1 January 1980 was a Tuesday: its work starts at 08:00, and none lies before it.
    EXPECT_EQ(table.WorkEndAtOrBefore(0), 0);
    EXPECT_EQ(table.WorkEndAtOrBefore(300), 300);
    EXPECT_EQ(calendar.WorkEndAtOrBefore(300, false), 300);
    EXPECT_EQ(table.NextWorkStart(0), 480);
    DateTime start = -7, finish = -7;
    EXPECT_FALSE(table.NextWorkAndAdd(-1, 60, start, finish));
    EXPECT_FALSE(table.NextWorkAndAdd(OpenDate, 60, start, finish));
    EXPECT_FALSE(table.NextWorkAndAdd(600, 0, start, finish));
    EXPECT_EQ(start, -7);
    EXPECT_EQ(finish, -7);
}

}  // namespace
