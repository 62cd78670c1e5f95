// The calendar bar, what a user waits for on every scroll of a Gantt chart: the x of 100,000
// dates across ten years at the day scale on a calendar with 100 holidays, and one bar painted
// across the width of a screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "draw/brush_table.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "gantt/services/time_axis_settings.h"
#include "gantt/time_axis.h"
#include "platform/classlib/app_window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

// Times a calendar bar in two ways: turning dates into x positions, and painting the bar.
// BarOnScreen sets up the clock, window system, drawing tables and date names, fills a calendar
// with holidays, and hands it to the bar through the settings. Both benchmarks build it before
// their loop, so only the conversions, or the repaint with its message pumping, are timed.
struct BarOnScreen {
    BarOnScreen() : calendar("Holidays")
    {
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        CreateBrushTable();
        CreatePenTable();
        InstallPaneSurfaceFactory();
        LoadDateTimeNames();
        // 100 holidays spread over the ten years.
        const int32_t firstDay = MakeDateTime(1993, 1, 1) / MinutesPerDay;
        // A step of 36 days is five weeks and a day, so each holiday falls one weekday later than
        // the last. SetDaysNonWorking adds no exception for a day that already has no work. The
        // last holiday is 3,565 days after the first day, inside the 3,652 days of the range.
        for (int32_t i = 0; i < 100; ++i)
            calendar.SetDaysNonWorking(firstDay + i * 36 + 1, firstDay + i * 36 + 1);
        // The settings hold a pointer to this object's own calendar, so the calendar must outlive
        // the bar; the destructor resets the bar before any member goes.
        settings.calendar = &calendar;
        settings.CalScale = TimeUnitDay;
        settings.rangeStart = MakeDateTime(1993, 1, 1);
        settings.rangeEnd = MakeDateTime(2003, 1, 1);
        settings.firstVisibleDate = MakeDateTime(1997, 6, 2);
        frame = std::make_unique<TopAppWindow>("Bench", nullptr, Dimension(1024, 300));
        frame->Show();
        bar = std::make_unique<TimeAxis>(frame.get(), nullptr, settings, false, false);
        bar->MoveChild(0, 0, 1000, int16_t(bar->BandCount() * bar->BandHeight()), true);
        bar->Show();
        win::user::PumpUntilIdle();
    }
    ~BarOnScreen()
    {
        bar.reset();
        frame.reset();
        RemovePaneSurfaceFactory();
        DestroyPenTable();
        DestroyBrushTable();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    Calendar calendar;
    TimeAxisSettings settings;
    std::unique_ptr<TopAppWindow> frame;
    std::unique_ptr<TimeAxis> bar;
};

void BM_XOfDatesAcrossTenYears(benchmark::State& state)
{
    BarOnScreen screen;
    std::vector<DateTime> dates;
    const DateTime span = MakeDateTime(2003, 1, 1) - MakeDateTime(1993, 1, 1);
    // Evenly spaced, ascending dates, the last just short of 2003: i = 50,000 gives half the span,
    // 1,826 days, which is 1 January 1998. The product is taken in 64 bits because a span of over
    // five million minutes times i would overflow 32.
    for (int32_t i = 0; i < 100000; ++i)
        dates.push_back(MakeDateTime(1993, 1, 1) + int32_t(int64_t(span) * i / 100000));
    for (auto _ : state) {
        int64_t sum = 0;
        for (const DateTime date : dates)
            sum += screen.bar->XFromRangeStart(date);
        // Using the sum keeps the compiler from dropping the conversions as unused work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_XOfDatesAcrossTenYears)->Unit(benchmark::kMillisecond);

void BM_PaintOneBarAcrossTheScreen(benchmark::State& state)
{
    BarOnScreen screen;
    for (auto _ : state) {
        screen.bar->RePaint();
        win::user::PumpUntilIdle();
    }
}
BENCHMARK(BM_PaintOneBarAcrossTheScreen)->Unit(benchmark::kMillisecond);

}  // namespace
