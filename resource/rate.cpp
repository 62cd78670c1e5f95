#include "resource/rate.h"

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
