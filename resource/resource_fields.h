// The resource kind's fields by their index in the resource field table. A field's id (the
// number that files, column sets and filters store) differs from its index for most fields:
// the table gives each row's id.
#pragma once

#include <cstdint>

namespace ResourceField {
inline constexpr int16_t ResNumber = 0;  // "Res#"
inline constexpr int16_t ResId = 1;
inline constexpr int16_t RbsCode = 2;
inline constexpr int16_t ResourceName = 3;
inline constexpr int16_t Type = 4;
inline constexpr int16_t Cost = 5;
inline constexpr int16_t OvertimeCost = 6;
inline constexpr int16_t InflationSched = 7;
inline constexpr int16_t Availability = 8;
inline constexpr int16_t DefaultRate = 9;
inline constexpr int16_t Calendar = 10;
inline constexpr int16_t Tasks = 11;
inline constexpr int16_t Text = 12;
inline constexpr int16_t Cost1 = 13;
inline constexpr int16_t Cost2 = 14;
inline constexpr int16_t Cost3 = 15;
inline constexpr int16_t Cost4 = 16;
inline constexpr int16_t Cost5 = 17;
inline constexpr int16_t Number1 = 18;
inline constexpr int16_t Number2 = 19;
inline constexpr int16_t Number3 = 20;
inline constexpr int16_t Number4 = 21;
inline constexpr int16_t Number5 = 22;
inline constexpr int16_t Count = 23;
}  // namespace ResourceField
