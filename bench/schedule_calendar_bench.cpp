// The scheduler's day tables on the moves a schedule run makes: durations and lags of up to
// ten working days from instants on and off working time, on a standard calendar with 100
// exception days (and on one whose Fridays are short), forwards and backwards, work tests over spans of a few days, and the first
// working minute at or after an instant. The calendar's own answer is timed alongside.
#include "calendar/calendar.h"
#include "calendar/schedule_calendar.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

const int32_t firstDay = DateToDayNumber(YearToYearIndex(2026), 1, 5);  // a Monday
constexpr int32_t spanDays = 2 * 365;
constexpr size_t caseCount = 4096;

const Calendar& HolidayCalendar()
{
    static const Calendar calendar = [] {
        Calendar c("Holidays");
        std::mt19937 random(100);
        std::uniform_int_distribution<int32_t> anyDay(0, spanDays - 1);
        while (c.ExceptionDays().size() < 100) {
            const int32_t day = firstDay + anyDay(random);
            c.SetException(day, WeekdayOf(day) == 6 ? WorkDayPair::Standard() : WorkDayPair::NoWork());
        }
        return c;
    }();
    return calendar;
}

// The same holidays, with Fridays of four hours: working days of two lengths, so that a step's
// last day lies past where whole days of the longest length would put it.
const Calendar& ShortFridayCalendar()
{
    static const Calendar calendar = [] {
        Calendar c = HolidayCalendar();
        int16_t field = 0;
        const int16_t friday[8] = {480, 720, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
        const uint8_t flags[4] = {0, 0, 0, 0};
        c.SetWeekdayHours(5, 5, friday, flags, field);
        return c;
    }();
    return calendar;
}

struct Move {
    DateTime start;
    int32_t amount;
    DateTime other;
};

// Starts on working minutes, at period edges and at midnight (off working time) in turn;
// amounts of 1 minute to 10 working days.
const std::vector<Move>& Moves()
{
    static const std::vector<Move> moves = [] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> anyDay(20, spanDays - 40);
        std::uniform_int_distribution<int32_t> anyMinute(0, 1439);
        std::uniform_int_distribution<int32_t> anyAmount(1, 10 * 480);
        std::uniform_int_distribution<int32_t> anySpan(-4 * MinutesPerDay, 4 * MinutesPerDay);
        const int16_t edges[] = {0, 480, 720, 780, 1020};
        std::vector<Move> list(caseCount);
        for (size_t i = 0; i < list.size(); ++i) {
            DateTime start = (firstDay + anyDay(random)) * MinutesPerDay;
            start += i % 2 ? anyMinute(random) : edges[(i / 2) % 5];
            list[i] = Move{start, anyAmount(random), 0};
            list[i].other = std::max(0, start + anySpan(random));
        }
        return list;
    }();
    return moves;
}

ScheduleCalendar WarmTable(const Calendar& calendar = HolidayCalendar())
{
    ScheduleCalendar table(calendar, false);
    for (const Move& move : Moves()) {
        benchmark::DoNotOptimize(table.AddWorkingMinutes(move.start, move.amount));
        benchmark::DoNotOptimize(table.SubtractWorkingMinutes(move.start, -move.amount));
    }
    return table;
}

void TableAdd(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(table.AddWorkingMinutes(move.start, move.amount));
    }
}
BENCHMARK(TableAdd);

void TableSubtract(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(table.SubtractWorkingMinutes(move.start, -move.amount));
    }
}
BENCHMARK(TableSubtract);

void TableAddShortFridays(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable(ShortFridayCalendar());
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(table.AddWorkingMinutes(move.start, move.amount));
    }
}
BENCHMARK(TableAddShortFridays);

void TableSubtractShortFridays(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable(ShortFridayCalendar());
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(table.SubtractWorkingMinutes(move.start, -move.amount));
    }
}
BENCHMARK(TableSubtractShortFridays);

void TableHasWorkBetween(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(table.HasWorkBetween(move.start, move.other));
    }
}
BENCHMARK(TableHasWorkBetween);

// The first working minute at or after an instant as callers formed it from two moves.
void TableFirstWorkByTwoMoves(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const DateTime d = moves[i++ & (caseCount - 1)].start;
        const DateTime before = table.SubtractWorkingMinutes(d, -1);
        benchmark::DoNotOptimize(before + 1 == d ? d : table.AddWorkingMinutes(d, 1) - 1);
    }
}
BENCHMARK(TableFirstWorkByTwoMoves);

void TableFirstWorkAtOrAfter(benchmark::State& state)
{
    ScheduleCalendar table = WarmTable();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.FirstWorkAtOrAfter(moves[i++ & (caseCount - 1)].start));
}
BENCHMARK(TableFirstWorkAtOrAfter);

void CalendarAdd(benchmark::State& state)
{
    const Calendar& calendar = HolidayCalendar();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(calendar.AddWorkingMinutes(move.start, move.amount, false));
    }
}
BENCHMARK(CalendarAdd);

void CalendarSubtract(benchmark::State& state)
{
    const Calendar& calendar = HolidayCalendar();
    const std::vector<Move>& moves = Moves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(calendar.SubtractWorkingMinutes(move.start, -move.amount, false));
    }
}
BENCHMARK(CalendarSubtract);

// A fresh table for a run: the first move builds it.
void TableFirstMove(benchmark::State& state)
{
    const Move& move = Moves()[0];
    for (auto _ : state) {
        ScheduleCalendar table(HolidayCalendar(), false);
        benchmark::DoNotOptimize(table.AddWorkingMinutes(move.start, move.amount));
    }
}
BENCHMARK(TableFirstMove);

}  // namespace
