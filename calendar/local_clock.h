// Where the calendar layer reads the system clock: the broken-down local date and time and
// the calendar time in seconds. Tests fix the clock to a chosen moment.
#pragma once

#include <cstdint>

struct LocalClockReading {
    int16_t yearsSince1900 = 80;
    int16_t month0 = 0;  // 0-11
    int16_t day = 1;     // 1-31
    int16_t hour = 0;
    int16_t minute = 0;
    int64_t seconds = 0;  // calendar time in whole seconds
};

LocalClockReading ReadLocalClock();

namespace local_clock {
// From now on ReadLocalClock answers this reading (tests).
void Fix(const LocalClockReading& reading);
// Back to the system clock.
void UseSystemClock();
}  // namespace local_clock
