// Moving a date by working minutes, for any calendar that answers AddWorkingMinutes and
// SubtractWorkingMinutes: the calendars themselves and the scheduler's per-run day tables.
#pragma once

#include <algorithm>
#include <cstdint>

#include "calendar/date_time.h"

// A date of the schedule: not missing (negative) and not open.
inline bool IsRealDate(DateTime d) { return d >= 0 && d != OpenDate; }

// d moved by n clock minutes, within the time axis; open and missing dates stay.
inline DateTime MoveClockMinutes(DateTime d, int32_t n)
{
    if (n == 0 || !IsRealDate(d))
        return d;
    return DateTime(std::clamp<int64_t>(int64_t(d) + n, 0, FarDate));
}

// d moved by n working minutes: later for n > 0, earlier for n < 0, never before 1 January
// 1980; without a calendar by n plain minutes. Open and missing dates stay as they are. Extra
// arguments (the overtime switch of a calendar) pass through to the calendar.
template <class CalendarPointer, class... Extra>
DateTime MoveWorking(CalendarPointer calendar, DateTime d, int32_t n, Extra... extra)
{
    if (!calendar)
        return MoveClockMinutes(d, n);
    if (n == 0 || !IsRealDate(d))
        return d;
    DateTime moved;
    if (n > 0)
        moved = calendar->AddWorkingMinutes(d, n, extra...);
    else
        moved = calendar->SubtractWorkingMinutes(d, n, extra...);
    return moved < 0 ? 0 : moved;
}
