#include "resource/rate.h"

#include <cstddef>

#include "calendar/duration_text.h"

// A rate field's value is shown by the field texts, which read it as the text layer's rate.
static_assert(sizeof(ResourceRate) == sizeof(RateValue));
static_assert(offsetof(ResourceRate, value) == offsetof(RateValue, value));
static_assert(offsetof(ResourceRate, unit) == offsetof(RateValue, unit));
static_assert(offsetof(ResourceRate, perUnit) == offsetof(RateValue, perUnit));

int32_t RateUnitMinutes(int16_t unit)
{
    switch (unit) {
    case 0:
        return 1;
    case 1:
        return 60;
    case 2:
        return 480;
    case 3:
        return 2400;
    case 4:
        return 9600;
    default:
        return 1;
    }
}

double StoredRateValue(double shown, int16_t unit, int16_t perUnit)
{
    return shown * RateUnitMinutes(unit) / RateUnitMinutes(perUnit);
}

double ShownRateValue(double stored, int16_t unit, int16_t perUnit)
{
    return stored * RateUnitMinutes(perUnit) / RateUnitMinutes(unit);
}
