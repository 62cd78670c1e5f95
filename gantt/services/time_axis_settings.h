// The settings of the time axis (the calendar bar above every time-scaled view): which scale
// is in use, the three label rows (bands) of each scale, the width of the finest grid cell,
// the fiscal-year and week starts, the reference date of relative labels, the calendar, the
// date line, the font and the range the views scroll over. The Gantt chart owns the run's
// record (gantt/time_axis_section.h reads and writes it) and registers it at start-up; until
// then (and in tests) a default record stands in. The lower folders read and set its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class Calendar;
class FontEntry;

// Units of the time axis's bands and scales.
enum TimeUnit : int16_t {
    TimeUnitHour = 1,
    TimeUnitDay = 2,
    TimeUnitWeek = 3,
    TimeUnitMonth = 4,
    TimeUnitQuarter = 5,
    TimeUnitYear = 6,
    TimeUnitNone = 7,
};

// What the date line marks.
enum DateLineMode : int16_t {
    DateLineNone = 0,
    DateLineToday = 1,
    DateLineAsOfDate = 2,
    DateLineSpecified = 3,
};

// One label row of a scale: the label format code, the unit and the units per grid cell.
struct BandSpec {
    int16_t format = 0;
    int16_t unit = 0;
    int16_t interval = 0;
    constexpr bool operator==(const BandSpec&) const = default;
};

struct TimeAxisSettings {
    // Scales 1 (Hour) to 6 (Year); scale 0 is not used. Bands 0-2: band 0 is the row next to
    // the chart, band 2 the farthest.
    static constexpr int16_t kScaleCount = 7;
    static constexpr int16_t kBandCount = 3;
    using BandTable = std::array<std::array<BandSpec, kScaleCount>, kBandCount>;

    // The bands of every scale as a new run has them.
    static constexpr BandTable DefaultBands()
    {
        BandTable table{};
        constexpr BandSpec none{158, TimeUnitNone, 1};
        const std::array<std::array<BandSpec, kBandCount>, kScaleCount> byScale = {{
            {},
            {{{1, TimeUnitHour, 1}, {16, TimeUnitDay, 1}, {35, TimeUnitMonth, 1}}},
            {{{12, TimeUnitDay, 1}, {21, TimeUnitWeek, 1}, {35, TimeUnitMonth, 1}}},
            {{{25, TimeUnitWeek, 1}, {33, TimeUnitMonth, 1}, {45, TimeUnitQuarter, 1}}},
            {{{33, TimeUnitMonth, 1}, {45, TimeUnitQuarter, 1}, {46, TimeUnitYear, 1}}},
            {{none, {42, TimeUnitQuarter, 1}, {46, TimeUnitYear, 1}}},
            {{none, none, {46, TimeUnitYear, 1}}},
        }};
        for (int16_t scale = 0; scale < kScaleCount; ++scale)
            for (int16_t band = 0; band < kBandCount; ++band)
                table[std::size_t(band)][std::size_t(scale)] = byScale[std::size_t(scale)][std::size_t(band)];
        return table;
    }
    // Widths of the letter "M" of the bar font per grid cell of the finest band, per scale.
    static constexpr std::array<double, kScaleCount> DefaultGridSpacing()
    {
        return {0.0, 4.0, 3.0, 2.0, 4.0, 4.0, 4.0};
    }

    BandSpec& Band(int16_t band, int16_t scale) { return bands[std::size_t(band)][std::size_t(scale)]; }
    const BandSpec& Band(int16_t band, int16_t scale) const { return bands[std::size_t(band)][std::size_t(scale)]; }

    BandTable bands = DefaultBands();
    std::array<double, kScaleCount> gridSpacing = DefaultGridSpacing();
    // First month of the fiscal year, 1 to 12 (settings key "StartYearOn").
    int16_t StartYearOn = 1;
    // First day of the week: 1 = Sunday ... 7 = Saturday (settings key "StartWeekOn").
    int16_t StartWeekOn = 2;
    // The date "(Ref)" labels count from; the owner sets it to the time the record is made.
    int32_t ReferenceDate = -1;
    // Working time includes overtime periods.
    uint8_t useOvertime = 0;
    // The scale in use, 1 to 6 (a TimeUnit).
    int16_t CalScale = TimeUnitDay;
    int16_t dateLineMode = DateLineNone;
    int32_t dateLineDate = -1;

    // Not stored in the record's block: references and values of the run.
    // The calendar the time axis works on; null when it uses the active project's calendar.
    const Calendar* calendar = nullptr;
    // The pooled font of the time axis; made on first use (see draw/gantt_fonts.h).
    FontEntry* font = nullptr;
    int32_t firstVisibleDate = -1;
    int32_t rangeStart = -1;
    int32_t rangeEnd = -1;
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
