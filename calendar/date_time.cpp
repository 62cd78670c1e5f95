/*
 * Converts between minutes, day numbers and calendar dates, and brings clock readings onto the
 * same scale. DateToDayNumber and DayNumberToDate are the two directions of the calendar part, and
 * both lean on DaysBeforeMonth for the leap day within a year. A DateTime is then a day number
 * times MinutesPerDay plus the minutes of the day.
 */
#include "calendar/date_time.h"

#include "calendar/local_clock.h"
#include "gantt/services/time_axis_settings.h"

#include <cstdlib>

namespace {

constexpr int16_t monthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Entry 0 is padding so that months index from 1. Entry 13 is the length of the whole year, which
// DayNumberToDate asks for in December.
constexpr int16_t daysBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Months outside the tables are brought to their nearest end, so that a value outside the
// domain never reads outside them.
int16_t ClampMonth(int16_t month, int16_t last) { return month < 1 ? int16_t(1) : (month > last ? last : month); }

}  // namespace

int16_t WeekdayOf(int32_t dayNumber) { return int16_t(std::abs((int64_t(dayNumber) + 2) % 7)); }

bool IsLeapYear(int16_t yearIndex) { return yearIndex % 4 == 0; }

int16_t DaysInMonth(int16_t yearIndex, int16_t month)
{
    month = ClampMonth(month, 12);
    return int16_t(monthDays[month] + (month == 2 && IsLeapYear(yearIndex) ? 1 : 0));
}

int16_t DaysBeforeMonth(int16_t yearIndex, int16_t month)
{
    month = ClampMonth(month, 13);
    return int16_t(daysBefore[month] + (month > 2 && IsLeapYear(yearIndex) ? 1 : 0));
}

int32_t DateToDayNumber(int16_t yearIndex, int16_t month, int16_t day)
{
    int32_t y = yearIndex;
    int32_t m = month;
    if (m >= 1) {
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    } else {
        y += (m - 12) / 12;
        m = m % 12 + 12;
    }
    // (y + 3) / 4 counts the leap days of the years before y, and the final 1 makes 1 January 1980
    // day 0. For 1 March 1981 this is 1 + 59 + 365 + 1 - 1 = 425.
    return day + DaysBeforeMonth(int16_t(y), int16_t(m)) + 365 * y + (y + 3) / 4 - 1;
}

CalendarDate DayNumberToDate(int32_t dayNumber)
{
    int32_t n = dayNumber < 0 ? 0 : dayNumber;
    int32_t cycles = n / 1461;
    int32_t c = n + 1 - cycles * 1461;  // day of the four-year cycle, from 1
    int32_t y = cycles * 4;
    if (c >= 1097) {
        y += 3;
        c -= 1096;
    } else if (c > 731) {
        y += 2;
        c -= 731;
    } else if (c > 366) {
        y += 1;
        c -= 366;
    }
    // Dividing by 29 gives the right month or the one after it, so a single step back is enough.
    // Day 31 of a year gives month 2, but 31 days lie before February, so it becomes 31 January.
    int16_t m = int16_t(c / 29 + 1);
    if (DaysBeforeMonth(int16_t(y), m) >= c)
        --m;
    CalendarDate date;
    date.yearIndex = int16_t(y);
    date.month = m;
    date.day = int16_t(c - DaysBeforeMonth(int16_t(y), m));
    return date;
}

DateAndTime MinutesToDateTime(DateTime value)
{
    if (value < 0)
        value = 0;
    CalendarDate date = DayNumberToDate(value / MinutesPerDay);
    DateAndTime result;
    result.yearIndex = date.yearIndex;
    result.month = date.month;
    result.day = date.day;
    result.hour = int16_t((value % MinutesPerDay) / 60);
    result.minute = int16_t((value % MinutesPerDay) % 60);
    return result;
}

DateTime MakeDateTime(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute)
{
    return DateToDayNumber(YearToYearIndex(year), month, day) * MinutesPerDay + hour * 60 + minute;
}

int32_t WeekStartOf(int32_t dayNumber)
{
    int32_t s = GetTimeAxisSettings().StartWeekOn;
    if (s < 1 || s > 7)
        s = 2;  // a damaged setting falls back to Monday
    int32_t w = WeekdayOf(dayNumber);
    // The setting counts from 1 for Sunday while w counts from 0, hence the extra 1. Day 0 is a
    // Tuesday: a Monday start gives -1, and a Saturday start gives 4, which lies ahead and becomes
    // -3.
    int32_t r = dayNumber + s - w - 1;
    if (r > dayNumber)
        r -= 7;
    return r;
}

namespace {

int32_t ClockDayNumber(const LocalClockReading& now)
{
    int32_t yearIndex = now.yearsSince1900 - 80;
    int32_t month = now.month0 + 1;
    return DaysBeforeMonth(int16_t(yearIndex), int16_t(month)) + now.day + 365 * yearIndex + (yearIndex + 3) / 4 - 1;
}

}  // namespace

DateTime NowAsDateMinutes()
{
    // One reading supplies both the day and the time, so the two cannot fall on different sides of
    // midnight.
    LocalClockReading now = ReadLocalClock();
    return ClockDayNumber(now) * MinutesPerDay + now.hour * 60 + now.minute;
}

DateTime TodayAsDateMinutes() { return ClockDayNumber(ReadLocalClock()) * MinutesPerDay; }

int64_t NowSeconds() { return ReadSecondsClock(); }

int64_t RecalcClock() { return NowSeconds() - 5258880; }
