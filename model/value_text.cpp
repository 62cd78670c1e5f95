/*
 * Converts durations and dates between their stored minute counts and field text. Each parser
 * works through the text from left to right, refuses anything but blanks after the last part, and
 * writes the duration, unit or date only once every check has passed, so a refused text leaves
 * those values alone.
 */
#include "model/value_text.h"

#include "frame/services/frame_services.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Indexed by the unit number, so the order is fixed; case matters, since m is minutes and M is
// months.
constexpr char kUnitLetters[] = {'m', 'h', 'd', 'w', 'M'};

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

}  // namespace


void FormatDurationText(int32_t minutes, int16_t unit, char* out, int16_t size)
{
    if (unit < 0 || unit > 4)
        unit = 2;
    // 720 minutes in days of 480 give 1.50d.
    const double amount = double(minutes) / MinutesPerDurationUnit(unit);
    std::snprintf(out, std::size_t(size), "%.2f%c", amount, kUnitLetters[unit]);
}

int16_t ParseDurationText(const char* text, int16_t& unit, int32_t& minutes)
{
    const char* start = SkipBlanks(text);
    char* end = nullptr;
    const double amount = std::strtod(start, &end);
    if (end == start || !std::isfinite(amount))
        return -1;
    const char* p = SkipBlanks(end);
    int16_t given = unit;
    for (int16_t u = 0; u < 5; ++u) {
        if (*p == kUnitLetters[u]) {
            given = u;
            ++p;
            break;
        }
    }
    p = SkipBlanks(p);
    if (*p != '\0')
        return -1;
    // Rounded to a whole minute: 1.5d at 480 minutes a day gives 720.
    const double value = std::round(amount * MinutesPerDurationUnit(given < 0 || given > 4 ? int16_t(2) : given));
    // Checked while still a double, because converting a value outside int32_t is undefined.
    if (value > 2147483647.0 || value < -2147483647.0)
        return -1;
    unit = given;
    minutes = int32_t(value);
    return int16_t(p - text);
}

void FormatDateText(DateTime date, char* out, int16_t size)
{
    if (date < 0) {
        if (size > 0)
            out[0] = '\0';
        return;
    }
    const DateAndTime parts = MinutesToDateTime(date);
    const int year = YearIndexToYear(parts.yearIndex) % 100;
    std::snprintf(out, std::size_t(size), "%d/%d/%02d %02d:%02d", int(parts.month), int(parts.day), year,
                  int(parts.hour), int(parts.minute));
}

int16_t ParseDateText(const char* text, DateTime& date, bool& timeGiven)
{
    int month = 0, day = 0, year = 0, used = 0;
    if (std::sscanf(text, " %d/%d/%d%n", &month, &day, &year, &used) != 3)
        return -1;
    // 79 becomes 2079 and 80 becomes 1980.
    if (year < 100)
        year += year < 80 ? 2000 : 1900;
    if (year < 1980 || year > 2079 || month < 1 || month > 12 || day < 1)
        return -1;
    if (day > DaysInMonth(YearToYearIndex(int16_t(year)), int16_t(month)))
        return -1;
    int hour = 0, minute = 0, more = 0;
    timeGiven = false;
    // The time is optional: a half-typed one such as 8: fails to match, leaves used at the date's
    // end and is refused below as leftover text.
    if (std::sscanf(text + used, " %d:%d%n", &hour, &minute, &more) == 2) {
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
            return -1;
        timeGiven = true;
        used += more;
    }
    const char* rest = SkipBlanks(text + used);
    if (*rest != '\0')
        return -1;
    const DateTime value = MakeDateTime(int16_t(year), int16_t(month), int16_t(day), int16_t(hour), int16_t(minute));
    if (value < 0 || value > FarDate)
        return -1;
    date = value;
    return int16_t(rest - text);
}
