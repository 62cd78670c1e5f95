// The assignment kind's fields by their index in the assignment field table (the index is
// also the field's id).
#pragma once

#include <cstdint>

namespace AssignmentField {
inline constexpr int16_t ResNumber = 0;
inline constexpr int16_t ResId = 1;
inline constexpr int16_t RbsCode = 2;
inline constexpr int16_t ResourceName = 3;
inline constexpr int16_t Distribution = 4;
inline constexpr int16_t Rate = 5;
inline constexpr int16_t TotalUnits = 6;
inline constexpr int16_t TotalCost = 7;
inline constexpr int16_t PercentComplete = 8;
inline constexpr int16_t ActualUnits = 9;
inline constexpr int16_t ActualCost = 10;
inline constexpr int16_t RemainUnits = 11;
inline constexpr int16_t RemainCost = 12;
inline constexpr int16_t BaseUnits = 13;
inline constexpr int16_t BaseCost = 14;
inline constexpr int16_t BasePercentComplete = 15;
inline constexpr int16_t WorkPerformedUnits = 16;
inline constexpr int16_t Bcwp = 17;
inline constexpr int16_t Text1 = 18;
inline constexpr int16_t Text2 = 19;
inline constexpr int16_t Number1 = 20;
inline constexpr int16_t Start = 21;
inline constexpr int16_t RemDura = 22;
inline constexpr int16_t Count = 23;
}  // namespace AssignmentField
