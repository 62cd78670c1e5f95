// What the calendar bar derives from the time-axis settings for the scale in use: the bands
// it shows, the finest band, the minutes one pixel stands for, the height of its rows, and
// the date the date line marks.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/date_time.h"
#include "gantt/services/time_axis_settings.h"

class Calendar;

// The finest cell when no band has a length: 100 years.
inline constexpr int16_t kReferenceYears = 100;

// The bands (0-2) of the scale whose unit is not None, in band order; answers their number.
int16_t BandsShown(const TimeAxisSettings& settings, int16_t scale, std::array<int16_t, 3>& bands);

// The nominal length in minutes of one cell of a band (interval x the unit's length by the
// global work lengths); 0 for None or a unit the axis does not know.
int64_t NominalBandLength(const BandSpec& band);

// The band (0-2) with the shortest non-zero nominal length, the earlier of equal ones; -1
// when no band of the scale has a length (the cell is then 100 years).
int16_t FinestBand(const TimeAxisSettings& settings, int16_t scale);

// Minutes per pixel for the scale: the finest cell's minutes on the calendar (with overtime
// when the settings say so) over the grid spacing in widths of "M" of mWidth pixels.
double MinutesPerPixel(const TimeAxisSettings& settings, int16_t scale, const Calendar& calendar, int16_t mWidth);

// A band row is the height of "G" in the bar font and 4 pixels; the bar is one row per band
// shown.
int16_t BandHeight(int16_t gHeight);
int16_t CalendarBarHeight(const TimeAxisSettings& settings, int16_t scale, int16_t gHeight);

// Mode 1 today at midnight, mode 2 the active project's as-of date (-1 without a project),
// mode 3 the specified date, otherwise -1.
DateTime DateLineDate(const TimeAxisSettings& settings);
