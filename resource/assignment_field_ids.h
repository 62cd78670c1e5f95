// String ids of the assignment fields and of the refusals of their setters.
#pragma once

#include <cstdint>

namespace AssignmentText {
inline constexpr uint16_t FirstShortName = 700;  // 700 + field
inline constexpr uint16_t FirstLongName = 1200;  // 1200 + field
inline constexpr uint16_t Spreadsheet = 338;
inline constexpr uint16_t Uniform = 340;
inline constexpr uint16_t Effort = 341;
inline constexpr uint16_t BadPercent = 132;
inline constexpr uint16_t NegativeDuration = 134;
inline constexpr uint16_t NegativeCost = 1404;
inline constexpr uint16_t TimeScaleOnUnitCost = 1407;
inline constexpr uint16_t UnitsOnTimeCost = 1408;
inline constexpr uint16_t RateNotPerTime = 1410;
inline constexpr uint16_t NegativeEffort = 1414;
inline constexpr uint16_t NegativeRate = 1415;
inline constexpr uint16_t BadRateFormat = 1416;
inline constexpr uint16_t BadDistribution = 6008;
inline constexpr uint16_t ZeroRateTotal = 6009;
}  // namespace AssignmentText
