// How a criterion's values are tested against the field's value: numbers as the record base
// orders them, and the values in turn, ranges as two values, up to the operator's truth.
#pragma once

#include "filters/filter_criterion.h"
#include "filters/operator_words.h"
#include "filters/record_comparisons.h"
#include "model/field_type.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace criterion_tests {

// The truth of the operator for the sign of the last comparison.
inline bool Truth(int16_t op, int16_t sign)
{
    switch (op) {
    case criterion_operators::Equal:
        return sign == 0;
    case criterion_operators::NotEqual:
        return sign != 0;
    case criterion_operators::LessOrEqual:
        return sign <= 0;
    case criterion_operators::Less:
        return sign < 0;
    case criterion_operators::GreaterOrEqual:
        return sign >= 0;
    case criterion_operators::Greater:
        return sign > 0;
    default:
        return false;
    }
}

// Whether values of the type are numbers, which the record base orders by the difference of
// their values taken as doubles.
inline bool IsNumberType(int16_t type)
{
    switch (type) {
    case Integer:
    case YesNo:
    case Long:
    case Duration:
    case Decimal:
    case Rate:
    case Units:
        return true;
    default:
        return false;
    }
}

// A number value in its storage form, taken as a double.
inline double NumberAt(int16_t type, const void* value)
{
    switch (type) {
    case Integer:
    case YesNo: {
        int16_t x = 0;
        std::memcpy(&x, value, sizeof x);
        return double(x);
    }
    case Long:
    case Duration: {
        int32_t x = 0;
        std::memcpy(&x, value, sizeof x);
        return double(x);
    }
    default: {
        double x = 0;
        std::memcpy(&x, value, sizeof x);
        return x;
    }
    }
}

inline int16_t SignOf(double difference)
{
    return difference < 0 ? int16_t(-1) : (difference > 0 ? int16_t(1) : int16_t(0));
}

// The criterion's values tested in turn, compare giving the sign of the field's value against
// one of them (kNotComparable when they cannot be compared): a value that equals ends the
// test, a range counts as equal when the field's value lies within it.
template <class Compare>
bool TestEachValue(const std::vector<CriterionValue>& values, int16_t op, Compare compare)
{
    int16_t last = kNotComparable;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CriterionValue& item = values[i];
        last = compare(item, item.rangeStart ? int16_t(1) : int16_t(0));
        if (last == kNotComparable)
            return false;
        if (last == 0 && !item.rangeStart)
            break;
        if (item.rangeStart && i + 1 < values.size()) {
            const int16_t upper = compare(values[++i], int16_t(1));
            if (upper == kNotComparable)
                return false;
            last = last < 0 ? int16_t(-1) : (upper > 0 ? int16_t(1) : int16_t(0));
            if (last == 0)
                break;
        }
    }
    return Truth(op, last);
}

}  // namespace criterion_tests
