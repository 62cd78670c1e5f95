#include "core/numeric.h"

#include <algorithm>
#include <bit>
#include <cmath>

static_assert(std::endian::native == std::endian::little, "colour bytes are taken from memory");

namespace {

// Truncation toward zero into [low, high]; NaN gives 0.
int64_t TruncateWithin(double value, int64_t low, int64_t high)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(low))
        return low;
    if (value >= double(high))
        return high;
    return int64_t(value);
}

}  // namespace

int16_t ClampTo16(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

int16_t ClampToShort(int32_t value)
{
    if (value < -32767)
        return -32767;
    if (value > 32767)
        return 32767;
    return int16_t(value);
}

int32_t DoubleToLong(double value) { return int32_t(TruncateWithin(value, INT32_MIN, INT32_MAX)); }

int16_t RoundToInt(double value) { return int16_t(TruncateWithin(value + 0.5, INT16_MIN, INT16_MAX)); }

int32_t RoundToLong(double value) { return int32_t(TruncateWithin(value + 0.5, INT32_MIN, INT32_MAX)); }

bool NearlyEqual(double a, double b)
{
    if (b == 0)
        return a == 0;
    const double ratio = a / b;
    return ratio > 0.9999999 && ratio < 1.0000001;
}

// The colour value is kept little-endian in memory as Windows keeps it: red, green, blue,
// then a zero byte. The bytes are reached through the value's own storage.
uint8_t* ColorRedByte(uint32_t& color) { return reinterpret_cast<uint8_t*>(&color); }

uint8_t* ColorGreenByte(uint32_t& color) { return reinterpret_cast<uint8_t*>(&color) + 1; }

uint8_t* ColorBlueByte(uint32_t& color) { return reinterpret_cast<uint8_t*>(&color) + 2; }
