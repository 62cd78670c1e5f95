/*
 * Turns the DOS clock's full year and one-based month into the reading's offsets (1984-03 gives 84
 * and 2); seconds come separately from std::time.
 */
#include "calendar/local_clock.h"

#include "platform/kernel/dos_clock.h"

#include <ctime>

LocalClockReading ReadLocalClock()
{
    win::DosDateTime now = win::DosGetDateTime();
    LocalClockReading reading;
    reading.yearsSince1900 = int16_t(now.year - 1900);
    reading.month0 = int16_t(now.month - 1);
    reading.day = now.day;
    reading.hour = now.hour;
    reading.minute = now.minute;
    return reading;
}

int64_t ReadSecondsClock() { return int64_t(std::time(nullptr)); }
