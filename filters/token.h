// Token: one element of a compiled expression (a formula or a filter's logic), and the typed
// value the evaluators keep on their stacks in the same form.
//
// Amounts: a number's amount is the number; a duration's is expressed in its unit (3 days is
// 3, unit days); a units value's is in minutes of its unit (3 days of effort is 3 x the
// minutes of a working day, unit days); a rate's is the ratio of minutes the rate fields
// store. A date is a DateTime, negative for none.
#pragma once

#include "calendar/duration_text.h"

#include <cstdint>

class FilterCriterion;

namespace token_types {
inline constexpr int16_t Real = 3;  // accepted wherever a number is
inline constexpr int16_t Number = 4;
inline constexpr int16_t Duration = 6;
inline constexpr int16_t Date = 7;
inline constexpr int16_t LongText = 8;
inline constexpr int16_t Operator = 9;
inline constexpr int16_t FieldRef = 10;
inline constexpr int16_t Error = 11;
inline constexpr int16_t Scope = 12;
inline constexpr int16_t Rate = 14;
inline constexpr int16_t Units = 15;
inline constexpr int16_t Criterion = 16;
}  // namespace token_types

// Sub-kinds of operator tokens.
namespace token_operators {
inline constexpr int16_t Add = 0;
inline constexpr int16_t Subtract = 1;
inline constexpr int16_t Multiply = 2;
inline constexpr int16_t Divide = 3;
inline constexpr int16_t Negate = 4;
inline constexpr int16_t And = 5;
inline constexpr int16_t Or = 6;
inline constexpr int16_t Xor = 7;
inline constexpr int16_t Not = 8;
}  // namespace token_operators

// Scopes of a field reference, carried by the scope marker that follows it.
namespace token_scopes {
inline constexpr int16_t Sum = 0;
inline constexpr int16_t Average = 1;
inline constexpr int16_t Minimum = 2;
inline constexpr int16_t Maximum = 3;
inline constexpr int16_t Record = 4;   // the record itself (never stored)
inline constexpr int16_t Related = 5;  // the related record ("Res")
}  // namespace token_scopes

// An amount with its unit: the payload of durations and units values.
struct UnitAmount {
    double amount = 0.0;
    DurationUnit unit = kNoUnit;

    // The minutes of a duration amount (amount x the minutes of its unit).
    double Minutes() const;
    // The duration amount, expressed in another unit.
    double In(DurationUnit other) const;
};

struct Token {
    int16_t type = token_types::Error;
    // Operator sub-kind, field index or scope.
    int16_t word = 0;
    double amount = 0.0;
    DurationUnit unit = kNoUnit;
    DurationUnit perUnit = kNoUnit;
    int32_t date = -1;
    FilterCriterion* criterion = nullptr;

    static Token Operator(int16_t subKind);
    static Token Field(int16_t index);
    static Token Scope(int16_t scope);
    static Token Number(double value);
    static Token Duration(double amount, DurationUnit unit);
    static Token Date(int32_t date);
    static Token Rate(double amount, DurationUnit unit, DurationUnit perUnit);
    static Token Units(double amount, DurationUnit unit);
    static Token Criterion(FilterCriterion* criterion);
    static Token Error();

    bool IsNumber() const { return type == token_types::Number || type == token_types::Real; }
    UnitAmount Amount() const { return {amount, unit}; }
};
