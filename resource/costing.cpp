/*
 * Prices an amount by the mix of regular and overtime minutes under it, and decides whether a
 * piece touches a range whose end may carry a sign.
 */
#include "resource/costing.h"

#include "calendar/calendar.h"
#include "resource/segment_time.h"

double CostOfAmount(DateTime from, DateTime to, double amount, const Calendar* calendar, bool overtimeAllowed,
                    double regularRate, double overtimeRate)
{
    if (!overtimeAllowed || !calendar)
        return amount * regularRate;
    if (segtime::HasWork(calendar, from, to, true)) {
        int32_t regular = calendar->WorkingMinutesBetween(from, to, false);
        int32_t all = calendar->WorkingMinutesBetween(from, to, true);
        if (all <= 0)
            return amount * regularRate;
        // With 480 regular minutes out of 600 and rates of 1.0 and 1.5, 10 units cost 10 * (480 +
        // 180) / 600 = 11.
        return amount * (regular * regularRate + (all - regular) * overtimeRate) / all;
    }
    DateTime x = segtime::WorkStart(calendar, from, true);
    // The working minute at or after x counting regular time only.
    DateTime y = segtime::WorkStart(calendar, x, false);
    return amount * (y == x ? regularRate : overtimeRate);
}

bool SegmentOverlapsRange(DateTime s, DateTime e, DateTime from, int32_t signedTo)
{
    int32_t end = SignedMagnitude(signedTo);
    if (s == e) {
        if (s < from)
            return false;
        if (SignedMagnitude(s) < end)
            return true;
        // A zero-length piece at 100 counts for an end of -100 but not for 100.
        return SignedMagnitude(s) == end && s >= 0 && signedTo < 0;
    }
    return from < e && s < end;
}
