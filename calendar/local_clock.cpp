#include "calendar/local_clock.h"

#include <ctime>
#include <optional>

namespace {
std::optional<LocalClockReading> fixedReading;
}

LocalClockReading ReadLocalClock()
{
    if (fixedReading)
        return *fixedReading;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalClockReading reading;
    reading.yearsSince1900 = int16_t(local.tm_year);
    reading.month0 = int16_t(local.tm_mon);
    reading.day = int16_t(local.tm_mday);
    reading.hour = int16_t(local.tm_hour);
    reading.minute = int16_t(local.tm_min);
    reading.seconds = int64_t(now);
    return reading;
}

namespace local_clock {
void Fix(const LocalClockReading& reading) { fixedReading = reading; }
void UseSystemClock() { fixedReading.reset(); }
}  // namespace local_clock
