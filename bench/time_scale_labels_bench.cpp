// The labels a calendar bar paints: one per period of a band, for a year of days, weeks and
// quarters, and the day counts of a "From Start" band on the default calendar.
#include <benchmark/benchmark.h>

#include "calendar/calendar.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "gantt/time_scale_labels.h"

namespace {

void LabelsOfAYear(benchmark::State& state, int16_t code, int32_t stepDays)
{
    LoadDateTimeNames();
    const DateTime first = MakeDateTime(1994, 1, 1);
    String label;
    for (auto _ : state) {
        for (int32_t day = 0; day < 365; day += stepDays) {
            FormatTimeScaleLabel(label, code, first + day * MinutesPerDay, 7, -1, -1, -1, nullptr);
            benchmark::DoNotOptimize(label.Text());
        }
    }
    state.SetItemsProcessed(state.iterations() * (365 / stepDays));
}

void DayNames(benchmark::State& state) { LabelsOfAYear(state, 13, 1); }
void WeekDates(benchmark::State& state) { LabelsOfAYear(state, 21, 7); }
void FiscalQuarters(benchmark::State& state) { LabelsOfAYear(state, 43, 91); }

void DayCountsFromTheStart(benchmark::State& state)
{
    LoadDateTimeNames();
    const Calendar calendar("Default");
    const DateTime start = MakeDateTime(1994, 1, 3, 8);
    String label;
    for (auto _ : state) {
        for (int32_t day = 0; day < 365; ++day) {
            FormatTimeScaleLabel(label, 17, start + day * MinutesPerDay, 1, start, -1, -1, &calendar);
            benchmark::DoNotOptimize(label.Text());
        }
    }
    state.SetItemsProcessed(state.iterations() * 365);
}

}  // namespace

BENCHMARK(DayNames);
BENCHMARK(WeekDates);
BENCHMARK(FiscalQuarters);
BENCHMARK(DayCountsFromTheStart);
