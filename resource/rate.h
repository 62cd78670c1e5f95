// The value of a rate field: a value per working minute (or per unit), and the two duration
// units that choose how it is shown (5: none, counted in units).
#pragma once

#include <cstdint>

struct ResourceRate {
    double value = 0.0;
    int16_t unit = 5;
    int16_t perUnit = 1;

    bool operator==(const ResourceRate&) const = default;
};

inline constexpr int16_t kUnitBased = 5;

// The minutes of one rate unit (minute, hour, day, week, month) by the default scaling of
// 8 hours a day, 5 days a week and 20 days a month; 1 for units (5) and unknown codes.
int32_t RateUnitMinutes(int16_t unit);

// A shown rate ("10 per hour") as it is stored: divided down to one minute.
double StoredRateValue(double shown, int16_t unit, int16_t perUnit);
double ShownRateValue(double stored, int16_t unit, int16_t perUnit);
