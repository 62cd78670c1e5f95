// Calendars made through the calendar's own editing calls, the seeds of the calendar
// harnesses: a standard one, a busy one with overtime and exception days, a round-the-clock
// one and one with a long name and many exception days.
#pragma once

#include "calendar/calendar.h"
#include "calendar/date_time.h"
#include "calendar/files/calendar_file_support.h"

#include <vector>

namespace fuzzsupport {

inline std::vector<Calendar> SeedCalendars()
{
    std::vector<Calendar> calendars;
    calendars.emplace_back("Default");
    calendars.push_back(calfiletest::BusyCalendar("Plant"));
    Calendar allDay("Night shift");
    allDay.MakeAllPeriod();
    calendars.push_back(allDay);
    Calendar holidays("Holidays of a long calendar name 123456");
    const int32_t first = DateToDayNumber(YearToYearIndex(2026), 1, 1);
    for (int32_t day = first; day < first + 400; day += 7)
        holidays.SetDaysNonWorking(day, day);
    calendars.push_back(holidays);
    return calendars;
}

}  // namespace fuzzsupport
