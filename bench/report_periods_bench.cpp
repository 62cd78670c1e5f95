// The period list of a time-distributed report on a calendar with weekends and a holiday
// week: hours over seven years (cut at a thousand periods), days over a year, and a stretch of
// a year without any work, which the list passes over in one step.
#include "calendar/calendar.h"
#include "report/report_time_scale.h"

#include <benchmark/benchmark.h>

namespace {

const Calendar& HolidayCalendar()
{
    static const Calendar calendar = [] {
        Calendar c("Holidays");
        const int32_t holiday = MakeDateTime(2024, 1, 15) / MinutesPerDay;
        c.SetDaysNonWorking(holiday, holiday + 4);
        c.SetDaysNonWorking(MakeDateTime(2025, 1, 1) / MinutesPerDay, MakeDateTime(2025, 12, 31) / MinutesPerDay);
        return c;
    }();
    return calendar;
}

void BuildPeriods(benchmark::State& state, int16_t unit, DateTime from, DateTime to)
{
    ReportTimeScale scale;
    scale.SetCalendar(&HolidayCalendar());
    scale.SetUnit(unit);
    for (auto _ : state) {
        scale.Periods().Build(from, to, scale);
        benchmark::DoNotOptimize(scale.Periods().Count());
    }
}

void HoursOverSevenYears(benchmark::State& state)
{
    BuildPeriods(state, 1, MakeDateTime(2024, 1, 1), MakeDateTime(2031, 1, 1));
}
BENCHMARK(HoursOverSevenYears);

void DaysOverAYear(benchmark::State& state)
{
    BuildPeriods(state, 2, MakeDateTime(2024, 1, 1), MakeDateTime(2025, 1, 1));
}
BENCHMARK(DaysOverAYear);

void HoursOverAYearWithoutWork(benchmark::State& state)
{
    BuildPeriods(state, 1, MakeDateTime(2025, 1, 1), MakeDateTime(2026, 1, 1));
}
BENCHMARK(HoursOverAYearWithoutWork);

}  // namespace
