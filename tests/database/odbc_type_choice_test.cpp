// The choice of one SQL type per value class from a type table, on tables made for the case.
#include "database/odbc_type_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row gets the same quote prefix and suffix, number types included, so the rows of a case
// differ only in name, SQL type, precision and the length flag.
DbTypeInfo Type(const char* name, int16_t sqlType, int32_t precision, bool takesLength = false)
{
    DbTypeInfo type;
    type.name = name;
    type.sqlType = sqlType;
    type.precision = precision;
    type.takesLength = takesLength ? 1 : 0;
    type.literalPrefix = "'";
    type.literalSuffix = "'";
    return type;
}

// The choice functions return positions, so an index means something only with the table that was
// passed to them.
std::string Chosen(const DbTypeTable& table, uint16_t index) { return table[index].name; }

TEST(ClassTypeChoice, LongerOfCharAndVarcharServesText)
{
    struct Case {
        int32_t charPrecision;
        int32_t varcharPrecision;
        const char* text;
    };
    const Case cases[] = {
        {254, 2000, "varchar"},  // CHAR is short: text takes the long VARCHAR
        {2000, 254, "char"},     // VARCHAR is short: text takes the long CHAR
        {255, 255, "varchar"},   // both long enough: VARCHAR
        {100, 200, "varchar"},
        {200, 100, "char"},
    };
    for (const Case& c : cases) {
        // CHAR stands at index 0, so VARCHAR winning the 255/255 tie cannot come from its being
        // listed first.
        const DbTypeTable table = {Type("char", sqltype::Char, c.charPrecision, true),
                                   Type("varchar", sqltype::VarChar, c.varcharPrecision, true)};
        const auto choice = ChooseClassTypes(table);
        // The result is empty when no choice can be made, so it has to be checked before the
        // dereference below.
        ASSERT_TRUE(choice);
        EXPECT_EQ(Chosen(table, choice->text), c.text) << c.charPrecision << "/" << c.varcharPrecision;
    }
}

TEST(ClassTypeChoice, OnlyOneCharacterTypeServesBoth)
{
    // The integer type stands first, so a choice left at index 0 would show up as "int". It does
    // not serve the number class either: "char" is expected there although "int" is present.
    const DbTypeTable onlyChar = {Type("int", sqltype::Integer, 10), Type("char", sqltype::Char, 255, true)};
    auto choice = ChooseClassTypes(onlyChar);
    ASSERT_TRUE(choice);
    EXPECT_EQ(Chosen(onlyChar, choice->text), "char");
    // No number or timestamp type: both classes fall back to the character type.
    EXPECT_EQ(Chosen(onlyChar, choice->number), "char");
    EXPECT_EQ(Chosen(onlyChar, choice->dateTime), "char");

    const DbTypeTable onlyVarchar = {Type("varchar", sqltype::VarChar, 4000, true)};
    choice = ChooseClassTypes(onlyVarchar);
    ASSERT_TRUE(choice);
    EXPECT_EQ(Chosen(onlyVarchar, choice->text), "varchar");
}

TEST(ClassTypeChoice, NoCharacterTypeCannotBeUsed)
{
    // Integer and timestamp types do not make up for the missing character type: the whole choice
    // is empty, not just its text part.
    const DbTypeTable table = {Type("int", sqltype::Integer, 10), Type("timestamp", sqltype::Timestamp, 19)};
    EXPECT_FALSE(ChooseClassTypes(table));
    EXPECT_FALSE(ChooseClassTypes({}));
}

TEST(ClassTypeChoice, NumbersTakeAnEightByteTypeBeforeNarrowerOnes)
{
    struct Case {
        const char* what;
        DbTypeTable table;
        const char* chosen;
    };
    // Each table carries a char row because without a character type there would be no choice to
    // dereference. The expected type is the last row of its table in every case, so taking the
    // first usable number type would fail them all.
    const Case cases[] = {
        {"double before real and float",
         {Type("char", sqltype::Char, 255), Type("float4", sqltype::Real, 7), Type("float", sqltype::Float, 15),
          Type("double", sqltype::Double, 15)},
         "double"},
        {"a float of 15 digits before a real",
         {Type("char", sqltype::Char, 255), Type("real", sqltype::Real, 7), Type("float", sqltype::Float, 7),
          Type("float8", sqltype::Float, 15)},
         "float8"},
        {"a wide real when float is narrow",
         {Type("char", sqltype::Char, 255), Type("float", sqltype::Float, 7), Type("real", sqltype::Real, 15)},
         "real"},
        {"the widest narrow type when nothing holds 15 digits",
         {Type("char", sqltype::Char, 255), Type("real", sqltype::Real, 7), Type("float", sqltype::Float, 10)},
         "float"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chosen(c.table, ChooseClassTypes(c.table)->number), c.chosen) << c.what;
}

TEST(ClassTypeChoice, DatesTakeTheWidestTimestamp)
{
    const DbTypeTable table = {Type("char", sqltype::Char, 255), Type("smalldatetime", sqltype::Timestamp, 16),
                               Type("datetime", sqltype::Timestamp, 23)};
    EXPECT_EQ(Chosen(table, ChooseClassTypes(table)->dateTime), "datetime");
}

TEST(BestTypeOf, LongTypesPreferOneThatTakesALength)
{
    // Past 255 characters the type that takes a length wins over a longer fixed one.
    const DbTypeTable table = {Type("varchar", sqltype::VarChar, 255, false), Type("text", sqltype::VarChar, 65535, false),
                               Type("nvarchar", sqltype::VarChar, 4000, true), Type("xvar", sqltype::VarChar, 9000, true)};
    // "xvar" takes a length too and is longer, 9000 against 4000, yet the earlier "nvarchar" stays
    // chosen.
    EXPECT_EQ(Chosen(table, *BestTypeOf(table, sqltype::VarChar)), "nvarchar");
    // Below 255 the longer one wins.
    const DbTypeTable shortOnes = {Type("a", sqltype::Char, 10), Type("b", sqltype::Char, 80), Type("c", sqltype::Char, 40)};
    EXPECT_EQ(Chosen(shortOnes, *BestTypeOf(shortOnes, sqltype::Char)), "b");
    EXPECT_FALSE(BestTypeOf(shortOnes, sqltype::VarChar));
}

TEST(BestTypeOf, OnlyTheFirstRunOfTheTypeCounts)
{
    // The int row ends the run of CHAR types after "b". "late" is therefore never compared, and 20
    // wins over 10 although a precision of 200 stands further down.
    const DbTypeTable table = {Type("a", sqltype::Char, 10), Type("b", sqltype::Char, 20), Type("int", sqltype::Integer, 10),
                               Type("late", sqltype::Char, 200)};
    EXPECT_EQ(Chosen(table, *BestTypeOf(table, sqltype::Char)), "b");
}

TEST(BestTypeOf, TypesWithoutPrecisionStillNameAType)
{
    // A search that only accepts a precision above a starting 0 would find nothing here. The first
    // row has to be taken as it is, and the equal second one must not replace it.
    const DbTypeTable table = {Type("a", sqltype::Char, 0), Type("b", sqltype::Char, 0)};
    EXPECT_EQ(Chosen(table, *BestTypeOf(table, sqltype::Char)), "a");
}

TEST(DisplaySizeCode, OfEachSqlType)
{
    struct Case {
        int16_t type;
        int32_t precision;
        int32_t code;
    };
    // NUMERIC and DECIMAL add two places to the precision for sign and point (15 gives 17), the
    // integer types add one for the sign (10 gives 11), and date, time and timestamp keep theirs.
    // The zero and negative values are codes, not widths: VARCHAR gives 0 even at precision 4000.
    const Case cases[] = {
        {sqltype::Numeric, 15, 17}, {sqltype::Decimal, 10, 12},     {sqltype::Integer, 10, 11},
        {sqltype::SmallInt, 5, 6},  {sqltype::Float, 15, 22},       {sqltype::Double, 15, 22},
        {sqltype::Real, 7, 13},     {sqltype::Date, 10, 10},        {sqltype::Time, 8, 8},
        {sqltype::Timestamp, 23, 23}, {sqltype::Bit, 1, 1},         {sqltype::TinyInt, 3, 4},
        {sqltype::BigInt, 19, 20},  {sqltype::LongVarBinary, 0, -3}, {sqltype::VarBinary, 255, -1},
        {sqltype::Binary, 255, -1}, {sqltype::LongVarChar, 65535, -2}, {sqltype::Char, 255, 0},
        {sqltype::VarChar, 4000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplaySizeCodeOf(c.type, c.precision), c.code) << "type " << c.type;
}

}  // namespace
