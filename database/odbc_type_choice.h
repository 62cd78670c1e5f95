// The data source's type table and the choice of one SQL type for each value class of the
// program: text, number, and date and time. Kept apart from the session so that the choice
// can be made (and checked) on any table, not only on what a connected driver answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One row of the data source's type table (SQLGetTypeInfo).
struct DbTypeInfo {
    std::string name;            // shown in field lists: LOCAL_TYPE_NAME, or TYPE_NAME without one
    std::string typeName;        // TYPE_NAME: what CREATE TABLE writes
    int16_t sqlType = 0;         // DATA_TYPE
    uint8_t takesLength = 0;     // CREATE_PARAMS is not empty
    uint8_t nullable = 0;        // NULLABLE equals 1
    int32_t precision = 0;       // PRECISION (COLUMN_SIZE)
    std::string literalPrefix;   // LITERAL_PREFIX
    std::string literalSuffix;   // LITERAL_SUFFIX
};

using DbTypeTable = std::vector<DbTypeInfo>;

// The value classes of database columns: 0 none, 1 text, 2 number, 3 date and time.
enum class ValueClass : int16_t { None = 0, Text = 1, Number = 2, DateTime = 3 };
inline constexpr int kValueClassCount = 4;

// SQL data types of the ODBC standard that the choice looks at.
namespace sqltype {
inline constexpr int16_t Bit = -7;
inline constexpr int16_t TinyInt = -6;
inline constexpr int16_t BigInt = -5;
inline constexpr int16_t LongVarBinary = -4;
inline constexpr int16_t VarBinary = -3;
inline constexpr int16_t Binary = -2;
inline constexpr int16_t LongVarChar = -1;
inline constexpr int16_t Char = 1;
inline constexpr int16_t Numeric = 2;
inline constexpr int16_t Decimal = 3;
inline constexpr int16_t Integer = 4;
inline constexpr int16_t SmallInt = 5;
inline constexpr int16_t Float = 6;
inline constexpr int16_t Real = 7;
inline constexpr int16_t Double = 8;
inline constexpr int16_t Date = 9;
inline constexpr int16_t Time = 10;
inline constexpr int16_t Timestamp = 11;
inline constexpr int16_t VarChar = 12;
}  // namespace sqltype

// The best entry of one SQL data type: with at most one entry of the type, that entry (or
// none); otherwise, over the consecutive entries of the type, the one of largest precision
// below 255, or past 255 the first one that takes a length.
std::optional<uint16_t> BestTypeOf(const DbTypeTable& table, int16_t sqlType);

// The entry of largest precision of a type; none when the table has no entry of it.
std::optional<uint16_t> LargestTypeOf(const DbTypeTable& table, int16_t sqlType);

// The type numbers are stored in: the widest DOUBLE, else a FLOAT of 15 digits or more, else
// the widest of FLOAT and REAL; none when the table has none of them.
std::optional<uint16_t> NumberTypeOf(const DbTypeTable& table);

// The type-table index chosen for each value class; none when the table has neither a CHAR
// nor a VARCHAR type (such a data source cannot be used).
struct ClassChoice {
    uint16_t text = 0;
    uint16_t number = 0;
    uint16_t dateTime = 0;
};
std::optional<ClassChoice> ChooseClassTypes(const DbTypeTable& table);

// The display-size code of an SQL data type: a width in characters, or 0 the column's own
// width, -1 twice the width, -2 255, -3 511. Timestamps and decimal numbers depend on their
// precision.
int32_t DisplaySizeCodeOf(int16_t sqlType, int32_t precision);
