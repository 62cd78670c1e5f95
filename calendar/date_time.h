// The one time axis of the model: minutes since 1 January 1980 00:00 local time, with the
// calendar of years, months and days it rests on (years 1980 to 2079; every fourth year, 2000
// included, is a leap year).
#pragma once

#include <cstdint>

using DateTime = int32_t;  // any negative value: no date

constexpr int32_t MinutesPerDay = 1440;
constexpr DateTime FarDate = 52176960;               // 16 March 2079 00:00, the end of the time axis
constexpr int32_t FarDay = FarDate / MinutesPerDay;  // its day number
constexpr DateTime OpenDate = 2147483647;            // an end that is not set

constexpr int16_t YearToYearIndex(int16_t year) { return int16_t(year - 1980); }
constexpr int16_t YearIndexToYear(int16_t yearIndex) { return int16_t(yearIndex + 1980); }

// 0 = Sunday ... 6 = Saturday; day 0 (1 January 1980) is a Tuesday.
int16_t WeekdayOf(int32_t dayNumber);

bool IsLeapYear(int16_t yearIndex);
int16_t DaysInMonth(int16_t yearIndex, int16_t month);      // month 1-12
int16_t DaysBeforeMonth(int16_t yearIndex, int16_t month);  // month 1-13

// Months outside 1 to 12 carry into the year.
int32_t DateToDayNumber(int16_t yearIndex, int16_t month, int16_t day);

struct CalendarDate {
    int16_t yearIndex = 0;
    int16_t month = 1;
    int16_t day = 1;
};

struct DateAndTime {
    int16_t yearIndex = 0;
    int16_t month = 1;
    int16_t day = 1;
    int16_t hour = 0;
    int16_t minute = 0;
};

CalendarDate DayNumberToDate(int32_t dayNumber);  // dayNumber >= 0
DateAndTime MinutesToDateTime(DateTime value);    // value >= 0

// Builds a DateTime from its parts (a convenience for callers and tests).
DateTime MakeDateTime(int16_t year, int16_t month, int16_t day, int16_t hour = 0, int16_t minute = 0);

// The first day of the week holding the day, by the time axis's week-start setting.
int32_t WeekStartOf(int32_t dayNumber);

DateTime NowAsDateMinutes();
DateTime TodayAsDateMinutes();
int64_t NowSeconds();
int64_t RecalcClock();
