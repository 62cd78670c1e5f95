// Working-time moves on a calendar with 200 exception days: a million moves by random working
// durations up to a year, and the cost of a one-week and of a one-year move. Whole weeks are
// stepped over with the week's totals, so the year costs little more than the week.
#include "calendar/calendar.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

const int32_t firstDay = DateToDayNumber(YearToYearIndex(2025), 1, 6);  // a Monday
constexpr int32_t spanDays = 10 * 365;
constexpr int32_t yearOfWork = 52 * 2400;

const Calendar& BusyCalendar()
{
    static const Calendar calendar = [] {
        Calendar c("Busy");
        std::mt19937 random(2025);
        std::uniform_int_distribution<int32_t> anyDay(0, spanDays - 1);
        while (c.ExceptionDays().size() < 200) {
            int32_t day = firstDay + anyDay(random);
            c.SetException(day, WeekdayOf(day) == 6 ? WorkDayPair::Standard() : WorkDayPair::NoWork());
        }
        return c;
    }();
    return calendar;
}

std::vector<DateTime> Starts()
{
    std::mt19937 random(6);
    std::uniform_int_distribution<DateTime> anyStart(firstDay * MinutesPerDay,
                                                     (firstDay + spanDays - 400) * MinutesPerDay);
    std::vector<DateTime> starts(4096);
    for (DateTime& start : starts)
        start = anyStart(random);
    return starts;
}

void RandomMoves(benchmark::State& state)
{
    const Calendar& calendar = BusyCalendar();
    const std::vector<DateTime> starts = Starts();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> anyAmount(0, yearOfWork);
    std::vector<int32_t> amounts(4096);
    for (int32_t& amount : amounts)
        amount = anyAmount(random);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calendar.AddWorkingMinutes(starts[i & 4095], amounts[(i * 7) & 4095], false));
        ++i;
    }
}
BENCHMARK(RandomMoves)->Iterations(1000000);

void FixedMove(benchmark::State& state)
{
    const Calendar& calendar = BusyCalendar();
    const std::vector<DateTime> starts = Starts();
    const int32_t amount = int32_t(state.range(0));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calendar.AddWorkingMinutes(starts[i++ & 4095], amount, false));
}
BENCHMARK(FixedMove)->Name("MoveOneWeek")->Arg(2400);
BENCHMARK(FixedMove)->Name("MoveOneYear")->Arg(yearOfWork);

}  // namespace
