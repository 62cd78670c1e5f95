// The day tables the scheduler steps over working time with must answer exactly what the
// calendars answer, on every kind of day a calendar can hold.
#include "calendar/calendar.h"
#include "model/schedule_calendar.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A day with the given periods (start, end pairs in minutes; EmptyTime ends the list) and
// overtime flags.
WorkDayPair DayOf(std::initializer_list<int16_t> times, std::initializer_list<uint8_t> overtime)
{
    // At most four periods fit, and slots not filled stay EmptyTime and so end the list. Flag i
    // belongs to period i: {600, 601, 700, 1440} with {1, 0} is one overtime minute at 10:00 and
    // ordinary work from 11:40 to midnight.
    int16_t t[8] = {EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    uint8_t f[4] = {0, 0, 0, 0};
    int i = 0;
    for (int16_t v : times)
        t[i++] = v;
    i = 0;
    for (uint8_t v : overtime)
        f[i++] = v;
    WorkDayPair pair;
    // The pair is indexed by whether overtime counts, so the same periods are built once for each
    // answer.
    pair[false] = WorkDay::FromEditorPeriods(t, f, false);
    pair[true] = WorkDay::FromEditorPeriods(t, f, true);
    int16_t field = 0;
    pair[false].Normalise(field);
    pair[true].Normalise(field);
    return pair;
}

struct CalendarCase {
    const char* name;
    void (*shape)(Calendar&, std::mt19937&);
};

const int32_t kFirstDay = DateToDayNumber(YearToYearIndex(2026), 1, 1);

void Holidays(Calendar& c, std::mt19937& random)
{
    for (int i = 0; i < 60; ++i) {
        // The days reach from 200 before 1 January 2026 to 900 after it, inside the range the test
        // asks about, so asks fall among the exceptions and beyond them. Saturdays become working
        // days and all others holidays; a day drawn twice gets the same again.
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-200, 900)(random);
        c.SetException(day, WeekdayOf(day) == 6 ? WorkDayPair::Standard() : WorkDayPair::NoWork());
    }
}

void Shifts(Calendar& c, std::mt19937& random)
{
    // Evening work to midnight and overtime mornings, with odd exception days among them.
    int16_t field = 0;
    // Ordinary work is 0:00 to 4:00 and 20:00 to midnight, 480 minutes; the overtime from 6:00 to
    // 10:00 makes it 720. The evening period meets the next morning's at midnight without a gap.
    const int16_t times[8] = {0, 240, 360, 600, 1200, 1440, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 1, 0, 0};
    c.SetWeekdayHours(1, 5, times, flags, field);
    for (int i = 0; i < 40; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-100, 700)(random);
        const int kind = std::uniform_int_distribution<int>(0, 3)(random);
        if (kind == 0)
            c.SetException(day, WorkDayPair::NoWork());
        else if (kind == 1)
            c.SetException(day, WorkDayPair::AllDay());
        else if (kind == 2)
            c.SetException(day, DayOf({600, 601, 700, 1440}, {1, 0}));
        else
            c.SetException(day, DayOf({0, 1}, {0}));
    }
}

// Only Sundays work, and most of them are holidays.
void OnlySundays(Calendar& c)
{
    c.SetWeekdaysWorking(0, 0);
    c.SetWeekdaysNonWorking(1, 6);
    // Every Sunday from 400 days before 1 January 2026 until 1300 days after it becomes a holiday,
    // which leaves no work at all in that span. Sundays outside it still work.
    for (int32_t day = kFirstDay - 400; day < kFirstDay + 1300; ++day)
        if (WeekdayOf(day) == 0)
            c.SetException(day, WorkDayPair::NoWork());
}

void SparseWork(Calendar& c, std::mt19937& random)
{
    // The holidays go in first, so that a standard day drawn on a Sunday replaces the holiday
    // there.
    OnlySundays(c);
    for (int i = 0; i < 25; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(0, 500)(random);
        c.SetException(day, WorkDayPair::Standard());
    }
}

void Plain(Calendar&, std::mt19937&) {}

class ScheduleCalendarMatches : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(ScheduleCalendarMatches, TheCalendarOnEveryStepAndRange)
{
    std::mt19937 random(1001);
    Calendar calendar("Table");
    GetParam().shape(calendar, random);
    const DateTime base = DateTime(kFirstDay) * MinutesPerDay;
    for (bool overtime : {false, true}) {
        // One table answers all 4000 rounds, so whatever earlier asks left in it must not change a
        // later answer.
        ScheduleCalendar table(calendar, overtime);
        for (int i = 0; i < 4000; ++i) {
            // Starts on the minute, on period edges and at midnight alike.
            DateTime start = base + std::uniform_int_distribution<int32_t>(-300, 1200)(random) * MinutesPerDay;
            // Of five equal chances, one is midnight, one 8:00, one 12:00 and two any minute of
            // the day.
            const int edge = std::uniform_int_distribution<int>(0, 4)(random);
            start += edge == 0 ? 0 : edge == 1 ? 480 : edge == 2 ? 720 : std::uniform_int_distribution<int32_t>(0, 1439)(random);
            // Every third round may ask for up to 200000 minutes, some 416 standard days, to carry
            // the table far from the start; the others stay within about ten.
            const int32_t amount = std::uniform_int_distribution<int32_t>(1, i % 3 == 0 ? 200000 : 5000)(random);
            const std::string where = std::string(GetParam().name) + " start " + std::to_string(start) + " amount " +
                                      std::to_string(amount) + (overtime ? " overtime" : "");
            ASSERT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, overtime)) << where;
            ASSERT_EQ(table.SubtractWorkingMinutes(start, -amount), calendar.SubtractWorkingMinutes(start, -amount, overtime))
                << where;
            // The other end can lie before the start, so reversed ranges are compared too.
            const DateTime other = start + std::uniform_int_distribution<int32_t>(-4000, 4000)(random);
            ASSERT_EQ(table.HasWorkBetween(start, other), calendar.HasWorkBetween(start, other, overtime))
                << where << " to " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, ScheduleCalendarMatches,
                         ::testing::Values(CalendarCase{"plain", Plain}, CalendarCase{"holidays", Holidays},
                                           CalendarCase{"shifts", Shifts}, CalendarCase{"sparse", SparseWork}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleCalendar, AnswersAtTheEndsOfTheTimeAxisAsTheCalendarDoes)
{
    Calendar calendar("Ends");
    ScheduleCalendar table(calendar, false);
    // 479 and 480 lie on either side of the 8:00 opening on the first day. With a million minutes,
    // over 2000 standard days, the moves run off the axis backward from the early starts and
    // forward from the late ones.
    const DateTime cases[] = {0, 1, 479, 480, FarDate - 1, FarDate, FarDate - 5 * MinutesPerDay};
    for (DateTime start : cases) {
        for (int32_t amount : {1, 480, 4800, 1000000}) {
            EXPECT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, false)) << start;
            EXPECT_EQ(table.SubtractWorkingMinutes(start, -amount), calendar.SubtractWorkingMinutes(start, -amount, false))
                << start;
        }
    }
    EXPECT_EQ(table.AddWorkingMinutes(-5, 10), -5);
    EXPECT_FALSE(table.HasWorkBetween(-1, 5000));
    // The table never reaches past the end of the axis.
    EXPECT_LE(int64_t(table.FirstDay()) + table.DayCount(), int64_t(FarDay) + 1);
}

TEST(ScheduleCalendar, AnswersAcrossYearsWithoutWork)
{
    // Three years without a working day: the table grows, or hands the question on.
    Calendar calendar("Idle");
    OnlySundays(calendar);
    ScheduleCalendar table(calendar, false);
    const DateTime start = DateTime(kFirstDay) * MinutesPerDay + 600;
    for (int32_t amount : {1, 60, 480 * 3}) {
        EXPECT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, false));
        EXPECT_EQ(table.SubtractWorkingMinutes(start, -amount), calendar.SubtractWorkingMinutes(start, -amount, false));
    }
    // The first working Sunday comes at least 1300 days after 1 January 2026 and at most 1306, so
    // a step of one minute passes 1000 days, a range of 100 days holds no work and one of 1400
    // days does.
    EXPECT_GT(table.AddWorkingMinutes(start, 1), start + 1000 * MinutesPerDay);
    EXPECT_FALSE(table.HasWorkBetween(start, start + 100 * MinutesPerDay));
    EXPECT_TRUE(table.HasWorkBetween(start, start + 1400 * MinutesPerDay));
}

TEST(ScheduleCalendars, OneTablePerCalendarAndVariant)
{
    Calendar a("A"), b("B");
    ScheduleCalendars tables;
    ScheduleCalendar* first = tables.For(&a, false);
    EXPECT_EQ(tables.For(&b, false)->Overtime(), false);
    EXPECT_EQ(&tables.For(&b, true)->Source(), &b);
    EXPECT_NE(tables.For(&b, true), tables.For(&b, false));
    // Making the tables for B must not move or replace A's, so a pointer already handed out stays
    // good.
    EXPECT_EQ(tables.For(&a, false), first);
    EXPECT_EQ(tables.For(nullptr, false), nullptr);
}

}  // namespace
