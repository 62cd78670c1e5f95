// The tab stops of a tabular list box whose columns are given as widths in characters: one
// stop after each column but the last, in dialog units (a character is 4 units wide).
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<int16_t> TabStopsOfColumns(const std::vector<int16_t>& columnChars)
{
    constexpr int16_t kUnitsPerChar = 4;
    std::vector<int16_t> stops;
    int16_t at = 0;
    for (std::size_t i = 0; i + 1 < columnChars.size(); ++i) {
        at = int16_t(at + columnChars[i] * kUnitsPerChar);
        stops.push_back(at);
    }
    return stops;
}
