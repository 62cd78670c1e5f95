// The settings of the time axis (the calendar bar above every time-scaled view) that the lower
// folders read. The Gantt chart owns the run's settings object and registers it at start-up;
// until then (and in tests) a default object stands in.
#pragma once

#include <cstdint>

class Calendar;
class FontEntry;

struct TimeAxisSettings {
    // The calendar the time axis works on; null when it uses the active project's calendar.
    const Calendar* calendar = nullptr;
    // First day of the week: 1 = Sunday ... 7 = Saturday (settings key "StartWeekOn").
    int16_t StartWeekOn = 2;
    // First month of the fiscal year, 1 to 12 (settings key "StartYearOn").
    int16_t StartYearOn = 1;
    // The pooled font of the time axis; made on first use (see draw/gantt_fonts.h).
    FontEntry* font = nullptr;
};

namespace gantt_services_detail {
inline TimeAxisSettings defaultTimeAxisSettings;
inline TimeAxisSettings* registeredTimeAxisSettings = nullptr;
}  // namespace gantt_services_detail

// The application-wide time-axis settings ("Calendar Bar" section).
inline TimeAxisSettings& GetTimeAxisSettings()
{
    using namespace gantt_services_detail;
    return registeredTimeAxisSettings ? *registeredTimeAxisSettings : defaultTimeAxisSettings;
}

// The owner registers its settings object at start-up and null at shut-down; null brings the
// defaults back.
inline void RegisterTimeAxisSettings(TimeAxisSettings* settings)
{
    gantt_services_detail::registeredTimeAxisSettings = settings;
}
