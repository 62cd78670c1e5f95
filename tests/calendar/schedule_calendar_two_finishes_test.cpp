// The backward step asks one Early Finish about two later finishes at once: whether work lies
// between them and the start the remaining work needs before each. The joint answer must be
// exactly the separate steps' and the calendar's, or none at all.
#include "calendar/calendar.h"
#include "calendar/schedule_calendar.h"
#include "calendar_fixtures.h"
#include "calendar_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using calendartest::Holidays;
using calendartest::kFirstDay;
using calendartest::kMonday;
using calendartest::ManyKinds;
using calendartest::PairOfPeriods;
using calendartest::Plain;
using calendartest::Shifts;
using calendartest::UnevenDays;
using calendartest::WeekMinute;

constexpr DateTime kUnset = -7;

// The joint ask of from, late and free by amount against the calendar's own answers, the
// table's single ask of each finish and the step back of separate (a copy of the table, which
// its steps may grow). Where it does not answer it must set nothing; where it answers, a
// finish without work after from keeps its start unset. answered tells which.
::testing::AssertionResult TwoFinishesMatch(const ScheduleCalendar& table, ScheduleCalendar& separate,
                                            const Calendar& calendar, bool overtime, DateTime from, DateTime late,
                                            DateTime free, int32_t amount, bool& answered)
{
    bool lateWork = false, freeWork = true;
    DateTime lateBefore = kUnset, freeBefore = kUnset;
    const int32_t daysBefore = table.DayCount();
    answered = table.WorkBetweenAndSubtractForTwo(from, late, free, amount, lateWork, lateBefore, freeWork, freeBefore);
    if (table.DayCount() != daysBefore)
        return ::testing::AssertionFailure() << "the joint ask grew the table";
    if (!answered) {
        if (lateWork || !freeWork || lateBefore != kUnset || freeBefore != kUnset)
            return ::testing::AssertionFailure() << "no answer, yet something was set";
        return ::testing::AssertionSuccess();
    }
    if (from < 0 || free < from || late < free || amount <= 0)
        return ::testing::AssertionFailure() << "answered dates out of order or no amount";
    const struct {
        const char* side;
        DateTime finish;
        bool work;
        DateTime before;
    } sides[] = {{"late", late, lateWork, lateBefore}, {"free", free, freeWork, freeBefore}};
    for (const auto& s : sides) {
        const bool expectedWork = calendar.HasWorkBetween(from, s.finish, overtime);
        if (s.work != expectedWork)
            return ::testing::AssertionFailure()
                   << s.side << " work " << s.work << ", the calendar says " << expectedWork;
        // The single ask, where it answers, agrees.
        bool singleWork = !expectedWork;
        DateTime singleBefore = kUnset;
        if (table.WorkBetweenAndSubtract(from, s.finish, amount, singleWork, &singleBefore) &&
            (singleWork != expectedWork || (expectedWork && singleBefore != s.before)))
            return ::testing::AssertionFailure() << s.side << " differs from the single ask";
        if (!expectedWork) {
            if (s.before != kUnset)
                return ::testing::AssertionFailure() << s.side << " start set without work";
            continue;
        }
        const DateTime expectedBefore = calendar.SubtractWorkingMinutes(s.finish, -amount, overtime);
        if (s.before != expectedBefore)
            return ::testing::AssertionFailure()
                   << s.side << " before " << s.before << ", the calendar says " << expectedBefore;
        if (separate.SubtractWorkingMinutes(s.finish, -amount) != expectedBefore)
            return ::testing::AssertionFailure() << s.side << " differs from the table's own step";
    }
    return ::testing::AssertionSuccess();
}

struct CalendarShape {
    const char* name;
    void (*shape)(Calendar&, std::mt19937&);
    bool lookedUp;  // every kind of day has its lookup: the joint ask answers on the table
};

class ScheduleCalendarTwoFinishes : public ::testing::TestWithParam<CalendarShape> {};

void PrintTo(const CalendarShape& c, std::ostream* os) { *os << c.name; }

// Random Early Finishes on period edges, midnight and any minute, with free and late finishes
// from the same instant to weeks later, by amounts from a minute to more than the table holds.
TEST_P(ScheduleCalendarTwoFinishes, AnswerAsTheCalendarOnRandomDates)
{
    int asks = 0, answers = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(500 + seed);
        Calendar calendar("Two finishes");
        GetParam().shape(calendar, random);
        const DateTime base = DateTime(kFirstDay) * MinutesPerDay;
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            // The table is grown to hold the days the dates are drawn from.
            table.AddWorkingMinutes(base + 300 * MinutesPerDay, 1);
            table.AddWorkingMinutes(base - 200 * MinutesPerDay, 1);
            table.AddWorkingMinutes(base + 930 * MinutesPerDay, 1);
            ScheduleCalendar separate = table;
            for (int i = 0; i < 1500; ++i) {
                DateTime from = base + std::uniform_int_distribution<int32_t>(-200, 900)(random) * MinutesPerDay;
                const int edge = i % 6;
                from += edge == 0   ? 0
                        : edge == 1 ? 480
                        : edge == 2 ? 1020
                        : edge == 3 ? 1439
                                    : std::uniform_int_distribution<int32_t>(0, 1439)(random);
                const auto later = [&](DateTime d) {
                    const int pick = std::uniform_int_distribution<int>(0, 4)(random);
                    return pick == 0 ? d
                                     : d + std::uniform_int_distribution<int32_t>(1, pick == 1   ? 30
                                                                                     : pick == 2 ? 3000
                                                                                                 : 40000)(random);
                };
                const DateTime free = later(from);
                const DateTime late = later(free);
                const int32_t amount = std::uniform_int_distribution<int32_t>(1, i % 3 == 0   ? 300000
                                                                                 : i % 3 == 1 ? 6000
                                                                                              : 60)(random);
                bool answered = false;
                ASSERT_TRUE(TwoFinishesMatch(table, separate, calendar, overtime, from, late, free, amount, answered))
                    << GetParam().name << " seed " << seed << " from " << from << " free " << free << " late " << late
                    << " amount " << amount << (overtime ? " overtime" : "");
                ++asks;
                answers += answered ? 1 : 0;
            }
        }
    }
    if (GetParam().lookedUp)
        EXPECT_GT(answers, asks / 3) << GetParam().name;
    else
        EXPECT_EQ(answers, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Calendars, ScheduleCalendarTwoFinishes,
                         ::testing::Values(CalendarShape{"standard", Plain, true},
                                           CalendarShape{"holidays", Holidays, true},
                                           CalendarShape{"shifts", Shifts, true},
                                           CalendarShape{"unevenDays", UnevenDays, true},
                                           CalendarShape{"manyKinds", ManyKinds, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the standard week: a finish next morning shares the evening's working-minute place (no
// work, no start), and the free finish's answer does not follow the late one's.
TEST(ScheduleCalendarTwoFinishesOn, TheStandardWeek)
{
    Calendar calendar("Standard");
    ASSERT_EQ(WeekdayOf(kMonday), 1);
    const auto at = WeekMinute;
    ScheduleCalendar table(calendar, false);
    table.AddWorkingMinutes(at(0, 8, 0), 1);
    const DateTime firstMorning = DateTime(table.FirstDay()) * MinutesPerDay;
    const DateTime pastTable = DateTime(table.FirstDay() + table.DayCount()) * MinutesPerDay + 600;
    ScheduleCalendar separate = table;
    const struct {
        const char* what;
        DateTime from, late, free;
        int32_t amount;
        bool answered, lateWork, freeWork;
        DateTime lateBefore, freeBefore;
    } cases[] = {
        {"free next morning, late two days on", at(0, 17, 0), at(2, 17, 0), at(1, 8, 0), 480, true, true, false,
         at(2, 8, 0), kUnset},
        {"both with work", at(0, 17, 0), at(4, 17, 0), at(2, 12, 0), 960, true, true, true, at(3, 8, 0), at(0, 12, 0)},
        {"neither with work", at(4, 17, 0), at(7, 8, 0), at(5, 10, 0), 60, true, false, false, kUnset, kUnset},
        {"all three the same", at(0, 10, 0), at(0, 10, 0), at(0, 10, 0), 30, true, false, false, kUnset, kUnset},
        {"free at the late finish", at(0, 9, 0), at(0, 11, 0), at(0, 11, 0), 60, true, true, true, at(0, 10, 0),
         at(0, 10, 0)},
        {"over a weekend", at(4, 16, 0), at(8, 9, 0), at(7, 9, 0), 120, true, true, true, at(7, 16, 0), at(4, 16, 0)},
        {"free before from", at(0, 10, 0), at(0, 12, 0), at(0, 9, 0), 30, false, false, false, kUnset, kUnset},
        {"late before free", at(0, 10, 0), at(0, 11, 0), at(0, 12, 0), 30, false, false, false, kUnset, kUnset},
        {"a missing date", -1, at(0, 12, 0), at(0, 11, 0), 30, false, false, false, kUnset, kUnset},
        {"no amount to step", at(0, 9, 0), at(0, 12, 0), at(0, 11, 0), 0, false, false, false, kUnset, kUnset},
        {"the late start before the table", firstMorning, firstMorning + 5 * MinutesPerDay,
         firstMorning + MinutesPerDay, 200000, false, false, false, kUnset, kUnset},
        {"the late finish beyond the table", at(0, 9, 0), pastTable, at(0, 12, 0), 60, false, false, false, kUnset,
         kUnset},
    };
    for (const auto& c : cases) {
        bool lateWork = !c.lateWork, freeWork = !c.freeWork;
        DateTime lateBefore = kUnset, freeBefore = kUnset;
        EXPECT_EQ(table.WorkBetweenAndSubtractForTwo(c.from, c.late, c.free, c.amount, lateWork, lateBefore, freeWork,
                                                     freeBefore),
                  c.answered)
            << c.what;
        if (c.answered) {
            EXPECT_EQ(lateWork, c.lateWork) << c.what;
            EXPECT_EQ(freeWork, c.freeWork) << c.what;
            EXPECT_EQ(lateBefore, c.lateBefore) << c.what;
            EXPECT_EQ(freeBefore, c.freeBefore) << c.what;
        }
        bool answered = false;
        EXPECT_TRUE(TwoFinishesMatch(table, separate, calendar, false, c.from, c.late, c.free, c.amount, answered))
            << c.what;
    }
    // A table that holds no day answers nothing, and is not grown.
    ScheduleCalendar empty(calendar, false);
    bool answered = true;
    EXPECT_TRUE(
        TwoFinishesMatch(empty, separate, calendar, false, at(0, 9, 0), at(0, 12, 0), at(0, 11, 0), 30, answered));
    EXPECT_FALSE(answered);
}

// At the ends of the time axis, on a working week and on a calendar that works all day, every
// ordered triple of dates near 0 and near the far date.
TEST(ScheduleCalendarTwoFinishesOn, TheEndsOfTheTimeAxis)
{
    for (bool allDay : {false, true}) {
        Calendar calendar("Ends");
        if (allDay)
            calendar.MakeAllPeriod();
        ScheduleCalendar table(calendar, false);
        table.AddWorkingMinutes(600, 1);
        table.SubtractWorkingMinutes(FarDate - 600, -1);
        ScheduleCalendar separate = table;
        const DateTime dates[] = {0,           1,      479, 480, 1439, 1440, 4000, FarDate - 1441, FarDate - 600,
                                  FarDate - 1, FarDate};
        int answers = 0;
        for (DateTime from : dates)
            for (DateTime free : dates)
                for (DateTime late : dates) {
                    if (free < from || late < free)
                        continue;
                    for (int32_t amount : {1, 60, 480, 4800, 2147483647}) {
                        bool answered = false;
                        ASSERT_TRUE(
                            TwoFinishesMatch(table, separate, calendar, false, from, late, free, amount, answered))
                            << from << " " << free << " " << late << " by " << amount << (allDay ? " all day" : "");
                        answers += answered ? 1 : 0;
                    }
                }
        EXPECT_GT(answers, 0);
    }
}

}  // namespace
