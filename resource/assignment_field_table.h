// The assignment kind's data dictionary: its 23 built-in fields, read and set through the
// assignment values.
#pragma once

#include <cstdint>

class FieldTable;

namespace AssignmentField {
inline constexpr int16_t ResNumber = 0, ResId = 1, RbsCode = 2, ResourceName = 3, Distribution = 4, Rate = 5,
                         TotalUnits = 6, TotalCost = 7, PercentComplete = 8, ActualUnits = 9, ActualCost = 10,
                         RemainUnits = 11, RemainCost = 12, BaseUnits = 13, BaseCost = 14, BasePercentComplete = 15,
                         WorkPerformedUnits = 16, Bcwp = 17, Text1 = 18, Text2 = 19, Number1 = 20, Start = 21,
                         RemDura = 22;
inline constexpr int16_t Count = 23;
}  // namespace AssignmentField

// A units field's value as the record base exchanges it: the amount and its unit.
struct UnitsCell {
    double amount = 0.0;
    int16_t unit = 1;
};

const FieldTable& AssignmentFieldTable();
