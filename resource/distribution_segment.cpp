/*
 * Overwrites a segment in its list position; both segments then share one pool calendar, which
 * neither owns.
 */
#include "resource/distribution_segment.h"

void DistributionSegment::CopyFieldsFrom(const DistributionSegment& other)
{
    start = other.start;
    rate = other.rate;
    overtimeRate = other.overtimeRate;
    end = other.end;
    amount = other.amount;
    calendar = other.calendar;
    overtime = other.overtime;
}
