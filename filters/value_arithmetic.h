// The typed arithmetic of formulas on numbers, durations, dates, rates and units values.
// Each operation answers whether it is defined for the operand types; out then holds the
// result. Dates move and are counted in working time on the calendar of the record being
// evaluated; a date operand that holds no date stands for the active project's start.
#pragma once

#include "filters/token.h"

class DataRecord;

bool AddValues(const Token& left, const Token& right, Token& out, DataRecord* record);
bool SubtractValues(const Token& left, const Token& right, Token& out, DataRecord* record);
bool MultiplyValues(const Token& left, const Token& right, Token& out);
// A zero divisor does not divide: under a type probe the result keeps the operand the row
// starts from, otherwise its amount becomes 0.
bool DivideValues(const Token& left, const Token& right, Token& out, bool typeProbe);
bool NegateValue(const Token& operand, Token& out);
