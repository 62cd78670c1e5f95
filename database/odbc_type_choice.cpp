/*
 * Picks the rows of a data source's type table that serve for text, numbers and date-times, and
 * gives the display-size code of an SQL type. ChooseClassTypes runs the choice: it asks BestTypeOf
 * for a CHAR and a VARCHAR row, evens the two out, then takes number and timestamp rows from
 * NumberTypeOf and LargestTypeOf, with the character row as the fallback. The results are indexes
 * into the table passed in, so they hold only while its rows keep their order. No state is kept
 * between calls.
 */
#include "database/odbc_type_choice.h"

#include <cstddef>

namespace {

constexpr int32_t kShortTextLimit = 255;

}  // namespace

std::optional<uint16_t> BestTypeOf(const DbTypeTable& table, int16_t sqlType)
{
    std::optional<std::size_t> first;
    int count = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].sqlType != sqlType)
            continue;
        if (!first)
            first = i;
        ++count;
    }
    if (!first)
        return std::nullopt;
    if (count == 1)
        return uint16_t(*first);

    // Below 255 characters a longer type is better; from 255 on, one that takes a length is.
    std::optional<std::size_t> best;
    int32_t bestPrecision = 0;
    // The walk ends at the first row of another type, so a later, separate run of the same type is
    // counted above but not compared here.
    for (std::size_t i = *first; i < table.size() && table[i].sqlType == sqlType; ++i) {
        const DbTypeInfo& entry = table[i];
        // With precisions 100, 300 and 8000 that take no length, then 255 that does, best moves
        // from 100 to 300, stays there at 8000 because 300 is already past the limit, and ends on
        // the 255 row.
        const bool longer = bestPrecision < kShortTextLimit && entry.precision > bestPrecision;
        const bool takesLengthPastLimit = bestPrecision >= kShortTextLimit && entry.precision >= kShortTextLimit &&
                                          entry.takesLength && best && !table[*best].takesLength;
        if (longer || takesLengthPastLimit) {
            best = i;
            bestPrecision = entry.precision;
        }
    }
    // Entries that all answer no precision still name a usable type: the first of them.
    return uint16_t(best.value_or(*first));
}

std::optional<uint16_t> LargestTypeOf(const DbTypeTable& table, int16_t sqlType)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The strict comparison keeps the earlier row when two have the same precision.
        if (table[i].sqlType == sqlType && (!best || table[i].precision > table[*best].precision))
            best = i;
    }
    if (!best)
        return std::nullopt;
    return uint16_t(*best);
}

// Numbers keep every digit of an 8-byte value only in a type of 15 digits or more: DOUBLE, or a
// FLOAT that wide (FLOAT and REAL are 4-byte types on many sources). Without one, the widest
// of REAL and FLOAT is the best there is.
std::optional<uint16_t> NumberTypeOf(const DbTypeTable& table)
{
    constexpr int32_t kDoubleDigits = 15;
    if (std::optional<uint16_t> number = LargestTypeOf(table, sqltype::Double))
        return number;
    std::optional<uint16_t> narrow;
    for (int16_t type : {sqltype::Float, sqltype::Real}) {
        std::optional<uint16_t> number = LargestTypeOf(table, type);
        if (number && table[*number].precision >= kDoubleDigits)
            return number;
        // FLOAT is tried first, so at 7 digits each FLOAT wins over REAL.
        if (number && (!narrow || table[*number].precision > table[*narrow].precision))
            narrow = number;
    }
    return narrow;
}

std::optional<ClassChoice> ChooseClassTypes(const DbTypeTable& table)
{
    std::optional<uint16_t> fixed = BestTypeOf(table, sqltype::Char);
    std::optional<uint16_t> varying = BestTypeOf(table, sqltype::VarChar);
    if (!fixed && !varying)
        return std::nullopt;
    if (!fixed)
        fixed = varying;
    else if (!varying)
        varying = fixed;
    else {
        const int32_t fixedPrecision = table[*fixed].precision;
        const int32_t varyingPrecision = table[*varying].precision;
        // VARCHAR 100 beside CHAR 254 makes both CHAR; CHAR 254 beside VARCHAR 4000 makes both
        // VARCHAR. When both reach 255, or are equal, each keeps its own row.
        if (varyingPrecision < kShortTextLimit && fixedPrecision > varyingPrecision)
            varying = fixed;
        else if (fixedPrecision < kShortTextLimit && varyingPrecision > fixedPrecision)
            fixed = varying;
    }

    ClassChoice choice;
    choice.text = *varying;
    choice.number = *fixed;
    // Without a numeric type, numbers go into the character row; date-times do the same without a
    // TIMESTAMP.
    choice.number = NumberTypeOf(table).value_or(*fixed);
    choice.dateTime = LargestTypeOf(table, sqltype::Timestamp).value_or(*fixed);
    return choice;
}

int32_t DisplaySizeCodeOf(int16_t sqlType, int32_t precision)
{
    switch (sqlType) {
    case sqltype::Numeric:
    case sqltype::Decimal:
        // Leaves room for a sign and a decimal point: 10 digits take 12 characters.
        return precision + 2;
    case sqltype::Integer:
        // The sign counts in the integer widths: -2147483648 takes 11 characters, -32768 takes 6
        // and -128 takes 4.
        return 11;
    case sqltype::SmallInt:
        return 6;
    case sqltype::Float:
    case sqltype::Double:
        return 22;
    case sqltype::Real:
        return 13;
    case sqltype::Date:
        return 10;
    case sqltype::Time:
        return 8;
    case sqltype::Timestamp:
        return precision;
    case sqltype::Bit:
        return 1;
    case sqltype::TinyInt:
        return 4;
    case sqltype::BigInt:
        return 20;
    case sqltype::LongVarBinary:
        return -3;
    case sqltype::VarBinary:
    case sqltype::Binary:
        return -1;
    case sqltype::LongVarChar:
        return -2;
    default:
        // CHAR and VARCHAR end here, as does a type not listed above.
        return 0;
    }
}
