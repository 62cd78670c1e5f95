/*
 * Reads the host's local time into DOS fields, unless a fixed time is stored, which then answers
 * every query until it is cleared.
 */
#include "platform/kernel/dos_clock.h"

#include <optional>
#include <sys/time.h>

namespace win {
namespace {

std::optional<DosDateTime>& Fixed()
{
    static std::optional<DosDateTime> fixed;
    return fixed;
}

// Day of the week, 0 = Sunday (Sakamoto's method).
uint8_t Weekday(int year, int month, int day)
{
    // The month indexes this table, so it must be 1 to 12.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day takes effect from March. For
    // 1 January 2000: 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, Saturday.
    if (month < 3)
        year -= 1;
    return uint8_t((year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7);
}

}  // namespace

DosDateTime DosGetDateTime()
{
    if (Fixed())
        return *Fixed();
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    struct tm local {};
    time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    DosDateTime t;
    t.year = uint16_t(local.tm_year + 1900);
    t.month = uint8_t(local.tm_mon + 1);
    t.day = uint8_t(local.tm_mday);
    t.weekday = uint8_t(local.tm_wday);
    t.hour = uint8_t(local.tm_hour);
    t.minute = uint8_t(local.tm_min);
    // tm_sec can be 60 in a leap second; it is held at 59.
    t.second = uint8_t(local.tm_sec > 59 ? 59 : local.tm_sec);
    t.hundredths = uint8_t(now.tv_usec / 10000);
    return t;
}

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday)
{
    DosDateTime t = DosGetDateTime();
    year = t.year;
    month = t.month;
    day = t.day;
    weekday = t.weekday;
}

// Reads the clock anew; to get date and time of one instant, use DosGetDateTime.
void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths)
{
    DosDateTime t = DosGetDateTime();
    hour = t.hour;
    minute = t.minute;
    second = t.second;
    hundredths = t.hundredths;
}

namespace dosclock {

void UseFixedTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second)
{
    DosDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.weekday = Weekday(year, month, day);
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.hundredths = 0;
    Fixed() = t;
}

void UseRealTime() { Fixed().reset(); }

}  // namespace dosclock
}  // namespace win
