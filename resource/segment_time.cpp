#include "resource/segment_time.h"

#include "calendar/calendar.h"

#include <cstdlib>

namespace segtime {

int32_t Minutes(const Calendar* calendar, DateTime from, DateTime to, bool overtime)
{
    return calendar ? calendar->WorkingMinutesBetween(from, to, overtime) : 0;
}

bool HasWork(const Calendar* calendar, DateTime from, DateTime to, bool overtime)
{
    return calendar && from < to && calendar->HasWorkBetween(from, to, overtime);
}

DateTime WorkStart(const Calendar* calendar, DateTime d, bool overtime)
{
    if (!calendar)
        return d;
    DateTime back = calendar->SubtractWorkingMinutes(d, -1, overtime);
    if ((back < 0 ? 0 : back) + 1 == d)
        return d;
    return calendar->AddWorkingMinutes(d, 1, overtime) - 1;
}

DateTime NextWorkStart(const Calendar* calendar, DateTime d, bool overtime)
{
    return calendar ? calendar->AddWorkingMinutes(d, 1, overtime) - 1 : d;
}

DateTime WorkEnd(const Calendar* calendar, DateTime d, bool overtime)
{
    if (!calendar)
        return d;
    DateTime back = calendar->SubtractWorkingMinutes(d, -1, overtime);
    return (back < 0 ? 0 : back) + 1;
}

DateTime MoveBy(const Calendar* calendar, DateTime d, int32_t n, bool overtime)
{
    if (!calendar || n == 0)
        return d;
    if (n > 0)
        return calendar->AddWorkingMinutes(d, n, overtime);
    DateTime moved = calendar->SubtractWorkingMinutes(d, n, overtime);
    return moved < 0 ? 0 : moved;
}

}  // namespace segtime

int32_t SignedMagnitude(int32_t point) { return point < 0 ? -point : point; }

bool SignedBefore(int32_t a, int32_t b)
{
    int32_t ma = SignedMagnitude(a), mb = SignedMagnitude(b);
    if (ma != mb)
        return ma < mb;
    return a >= 0 && b < 0;
}
