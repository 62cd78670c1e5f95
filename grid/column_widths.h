// Column widths as the column sets store them (hundredths of an inch) and as a sheet draws them
// (pixels at its surface's resolution).
#pragma once

#include <algorithm>
#include <cstdint>

inline int16_t HundredthsToPixels(int16_t hundredths, int16_t perInch)
{
    return int16_t(std::clamp<int32_t>((int32_t(hundredths) * perInch + 50) / 100, 0, INT16_MAX));
}

inline int16_t PixelsToHundredths(int16_t pixels, int16_t perInch)
{
    if (perInch <= 0)
        return pixels;
    return int16_t(std::clamp<int32_t>((int32_t(pixels) * 100 + perInch / 2) / perInch, 0, INT16_MAX));
}
