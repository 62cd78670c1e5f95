/*
 * Steps an instant along a calendar's working time and counts working minutes. The start and end
 * finders move one working minute forward or back, then shift by one plain minute to reach that
 * minute's other edge. A backward step that lands below 0 is raised to 0.
 */
#include "resource/segment_time.h"

#include "calendar/calendar.h"

#include <climits>
#include <cstdlib>

namespace {

// The minute before and after an instant; the ends of the DateTime range stay where they are
// (a damaged file may hold them).
DateTime MinuteBefore(DateTime t) { return t == INT32_MIN ? t : t - 1; }
DateTime MinuteAfter(DateTime t) { return t == INT32_MAX ? t : t + 1; }

}  // namespace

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
    // The step back takes a negative count. If it gives 479 for d = 480, the minute after it is d
    // itself, so d already ends a working minute and stays.
    DateTime back = calendar->SubtractWorkingMinutes(d, -1, overtime);
    if (MinuteAfter(back < 0 ? 0 : back) == d)
        return d;
    return MinuteBefore(calendar->AddWorkingMinutes(d, 1, overtime));
}

DateTime NextWorkStart(const Calendar* calendar, DateTime d, bool overtime)
{
    return calendar ? MinuteBefore(calendar->AddWorkingMinutes(d, 1, overtime)) : d;
}

DateTime WorkEnd(const Calendar* calendar, DateTime d, bool overtime)
{
    if (!calendar)
        return d;
    DateTime back = calendar->SubtractWorkingMinutes(d, -1, overtime);
    return MinuteAfter(back < 0 ? 0 : back);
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

// INT32_MIN has no positive counterpart, so negating it would overflow; it maps to INT32_MAX.
int32_t SignedMagnitude(int32_t point) { return point >= 0 ? point : point == INT32_MIN ? INT32_MAX : -point; }

bool SignedBefore(int32_t a, int32_t b)
{
    int32_t ma = SignedMagnitude(a), mb = SignedMagnitude(b);
    if (ma != mb)
        return ma < mb;
    // At equal magnitude only the pair (5, -5) is in order; (-5, 5) and (5, 5) both give false,
    // which keeps the ordering strict.
    return a >= 0 && b < 0;
}
