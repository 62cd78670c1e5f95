// Where the calendar layer reads the system clock: the broken-down local date and time (from
// the platform's DOS clock, which tests fix with win::dosclock::UseFixedTime) and the calendar
// time in whole seconds.
#pragma once

#include <cstdint>

struct LocalClockReading {
    int16_t yearsSince1900 = 80;
    int16_t month0 = 0;  // 0-11
    int16_t day = 1;     // 1-31
    int16_t hour = 0;
    int16_t minute = 0;
};

LocalClockReading ReadLocalClock();

// The system clock in whole seconds since its epoch.
int64_t ReadSecondsClock();
