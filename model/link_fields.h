// The link kind's fields by their index in the link field table (the index is also the id).
#pragma once

#include <cstdint>

namespace LinkField {
inline constexpr int16_t Predecessor = 0;      // "Pred#"
inline constexpr int16_t PredecessorName = 1;  // "Predecessor Name"
inline constexpr int16_t Relation = 2;
inline constexpr int16_t Lag = 3;  // "Lead/Lag"
inline constexpr int16_t Calendar = 4;
inline constexpr int16_t Text = 5;
inline constexpr int16_t PredecessorAndRelation = 6;  // "Pred#,Relation"
inline constexpr int16_t Count = 7;
}  // namespace LinkField
