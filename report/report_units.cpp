/*
 * Converts between character counts and device units by the current scale, clamping instead of
 * wrapping. At 5 units per character, 20 characters become 100 units.
 */
#include "report/report_units.h"

#include <algorithm>

#include "report/report_context.h"

int32_t CharsToDevice(int16_t characters)
{
    const int64_t device = int64_t(characters) * CurrentUnitsPerCharacter();
    return int32_t(std::clamp<int64_t>(device, INT32_MIN, INT32_MAX));
}

int16_t DeviceToChars(int32_t device)
{
    const int64_t perCharacter = CurrentUnitsPerCharacter();
    // The scale must not be 0. At 5, 13 units give (13 + 2) / 5 = 3 characters and 12 units give
    // 14 / 5 = 2.
    const int64_t characters = (int64_t(device) + perCharacter / 2) / perCharacter;
    return int16_t(std::clamp<int64_t>(characters, INT16_MIN, INT16_MAX));
}

int32_t DefaultCellDeviceWidth() { return CharsToDevice(20); }
