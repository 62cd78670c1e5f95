// Dates and durations as MPX files write them, read into the program's own values.
//
// Dates follow the order that the file's date settings (record 12) give: month-day-year (the
// format's default), day-month-year or year-month-day, the numbers separated by any one
// character that is no digit ("07/02/2006", "29-04-15"); a weekday word may lead ("Wed
// 29/04/15"), and a time of day may follow ("29/04/15 08:00", "1/2/95 8:00am"). Two-digit years
// from 80 are 19xx, below 80 20xx.
//
// Durations are a number and a unit word, read whole: minutes ("m", "min"), hours ("h",
// "hr"), days ("d", "dy"), weeks ("w", "wk"), months ("mo", "mon", or the program's own "M"),
// years ("y", "yr", twelve months); a leading "e" marks elapsed time, which is read as
// working time; a trailing "?" (estimated) is passed over. A lag may be a percentage of its
// predecessor's duration ("50%"). Any other unit is refused, never taken for another.
#pragma once

#include "calendar/date_time.h"
#include "calendar/duration_text.h"

#include <cstdint>
#include <string>

namespace mpx_date_order {
inline constexpr int16_t MonthDayYear = 0;
inline constexpr int16_t DayMonthYear = 1;
inline constexpr int16_t YearMonthDay = 2;
}  // namespace mpx_date_order

struct MpxDate {
    int32_t day = -1;     // day number since 1 January 1980
    int16_t minute = -1;  // minute of the day, -1 when the text gives no time
};

// False when the text is no date in that order (or a date before 1980).
bool ParseMpxDate(const std::string& text, int16_t order, MpxDate& date);

struct MpxDuration {
    double amount = 0.0;  // in unit, or the percentage when percent is set
    DurationUnit unit = kUnitDay;
    bool percent = false;
};

// A duration with the unit given when the text names none; percent only when allowed. The
// thousands separator is taken out first. False for a text that is no duration.
bool ParseMpxDuration(const std::string& text, DurationUnit defaultUnit, char thousandsSeparator, bool percentAllowed,
                      MpxDuration& duration);
// The duration as the program's own duration text ("2M", "1.5d"); years are months.
std::string ProgramDurationText(const MpxDuration& duration);

// Room for any amount the import writes as a text of the program's own form: a double has at
// most 309 digits before its point, then the point, up to four decimals and a unit letter or a
// percent sign. Texts made in it need no allocation each.
inline constexpr int kMpxAmountTextRoom = 320;
