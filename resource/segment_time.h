// Working-time steps on a segment's calendar. A missing calendar has no working time: every
// count is 0 and every move stays where it is.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

class Calendar;

namespace segtime {

int32_t Minutes(const Calendar* calendar, DateTime from, DateTime to, bool overtime);
bool HasWork(const Calendar* calendar, DateTime from, DateTime to, bool overtime);
// d itself when d ends a working minute, else the start of the next working minute.
DateTime WorkStart(const Calendar* calendar, DateTime d, bool overtime);
// The start of the next working minute at or after d.
DateTime NextWorkStart(const Calendar* calendar, DateTime d, bool overtime);
// The end of the last working minute at or before d.
DateTime WorkEnd(const Calendar* calendar, DateTime d, bool overtime);
// d moved by n working minutes, forward or back; never before 0.
DateTime MoveBy(const Calendar* calendar, DateTime d, int32_t n, bool overtime);

}  // namespace segtime

// Signed points: p >= 0 is the span up to p; -p is the span up to p with the point segments at
// p. Ordered by magnitude, the negative one later at equal magnitude.
int32_t SignedMagnitude(int32_t point);
bool SignedBefore(int32_t a, int32_t b);
