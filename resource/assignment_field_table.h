// The assignment kind's data dictionary: its 23 built-in fields, read and set through the
// assignment values.
#pragma once

#include "resource/assignment_fields.h"

#include <cstdint>

class FieldTable;

// A units field's value as the record base exchanges it: the amount and its unit.
struct UnitsCell {
    double amount = 0.0;
    int16_t unit = 1;
};

const FieldTable& AssignmentFieldTable();
