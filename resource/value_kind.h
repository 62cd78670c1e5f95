// The value kinds by which assignments, tasks and resources are read and totalled, each in
// units or in cost.
#pragma once

#include <cstdint>

namespace ValueKind {
inline constexpr int16_t Effort = 1;  // actual + remaining
inline constexpr int16_t Baseline = 2;
inline constexpr int16_t WorkPerformed = 3;  // in cost: BCWP, the baseline cost of the work performed
inline constexpr int16_t Remaining = 4;
inline constexpr int16_t Actual = 5;
inline constexpr int16_t Availability = 6;  // a resource quantity; 0 for an assignment
inline constexpr int16_t LabourOffset = 6;  // kinds 7 to 11: kinds 1 to 5 of labour resources

// The kind of 1 to 5 that a kind stands for, or 0 for kinds without a value.
inline int16_t BaseKind(int16_t kind)
{
    if (kind >= 1 && kind <= 5)
        return kind;
    if (kind >= 7 && kind <= 11)
        return int16_t(kind - LabourOffset);
    return 0;
}
inline bool IsLabourOnly(int16_t kind) { return kind >= 7 && kind <= 11; }
}  // namespace ValueKind
