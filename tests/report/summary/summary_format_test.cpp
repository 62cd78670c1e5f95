// The number forms of summary cells: the ten formats, thousands separators after a minus, and
// every placement of the currency symbol.
#include "report/summary_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes a format index through SummaryFormatOf and FormatSummaryNumber with a default
// CurrencyForm, which the cost cases below show as a leading $ and parentheses around a negative
// amount.
std::string Plain(double value, int16_t index, bool cost = false, char decimal = '.', char thousand = ',')
{
    return FormatSummaryNumber(value, SummaryFormatOf(index, cost), decimal, thousand, CurrencyForm{});
}

TEST(SummaryFormatTest, TheTenFormatsOfAValue)
{
    struct Case {
        int16_t index;
        double value;
        const char* text;
    };
    // Formats 5 to 9 write a nonzero value as 0 to 4 do, and the zero rows show the difference: 0
    // prints "0.00" where 5 prints nothing. A value that rounds to zero loses its minus, so -0.2
    // gives "0".
    const Case cases[] = {
        {0, 1234.567, "1234.57"},
        {1, 1234.567, "1235"},
        {2, 1234.567, "1,234.57"},
        {3, 1234.567, "1,235"},
        {4, 1234.567, "1.2K"},
        {5, 1234.567, "1234.57"},
        {6, 1234.567, "1235"},
        {7, 1234567.0, "1,234,567.00"},
        {8, 999.0, "999"},
        {9, 25000.0, "25.0K"},
        {1, 0.0, "0"},
        {6, 0.0, ""},
        {5, 0.0, ""},
        {0, 0.0, "0.00"},
        {9, 0.0, ""},
        {3, -123456.0, "-123,456"},
        {2, -1234.5, "-1,234.50"},
        {1, -0.2, "0"},
        {13, 5.0, "5"},  // a units field has no currency form
    };
    for (const Case& each : cases)
        EXPECT_EQ(Plain(each.value, each.index), each.text) << "format " << each.index << " of " << each.value;
}

TEST(SummaryFormatTest, SeparatorsComeFromTheSettingsAndNeverFollowTheMinus)
{
    EXPECT_EQ(Plain(-123456.0, 3, false, ',', '.'), "-123.456");
    EXPECT_EQ(Plain(-1234567.891, 2, false, ',', '.'), "-1.234.567,89");
    // Three digits after a minus need no separator; counting the minus as a digit would give
    // "-,100".
    EXPECT_EQ(Plain(-100.0, 3), "-100");
    EXPECT_EQ(Plain(-1000.0, 3), "-1,000");
}

TEST(SummaryFormatTest, ANegativeCostKeepsItsMinusInAPlainFormat)
{
    // For a cost, adding 10 to the index selects the currency form of the same format: 10 is
    // format 0 with the symbol, 16 is format 6.
    EXPECT_EQ(Plain(-42.5, 0, true), "-42.50");
    // In currency form the sign goes into the form: iNegCurr 0 puts parentheses around.
    EXPECT_EQ(Plain(-42.5, 10, true), "($42.50)");
    EXPECT_EQ(Plain(42.5, 10, true), "$42.50");
    EXPECT_EQ(Plain(0.0, 16, true), "") << "format 6 of a zero cost shows nothing";
}

TEST(SummaryFormatTest, EveryPlacementOfTheSymbol)
{
    struct Case {
        bool negative;
        int16_t setting;
        const char* text;
    };
    // The settings 9 for a positive and 11 for a negative amount come out as setting 0 does.
    const Case cases[] = {
        {false, 0, "Fr1.234,50"},   {false, 1, "1.234,50Fr"},  {false, 2, "Fr 1.234,50"}, {false, 3, "1.234,50 Fr"},
        {false, 9, "Fr1.234,50"},   {true, 0, "(Fr1.234,50)"}, {true, 1, "-Fr1.234,50"},  {true, 2, "Fr-1.234,50"},
        {true, 3, "Fr1.234,50-"},   {true, 4, "(1.234,50Fr)"}, {true, 5, "-1.234,50Fr"},  {true, 6, "1.234,50-Fr"},
        {true, 7, "1.234,50Fr-"},   {true, 8, "-1.234,50 Fr"}, {true, 9, "-Fr 1.234,50"}, {true, 10, "1.234,50 Fr-"},
        {true, 11, "(Fr1.234,50)"},
    };
    for (const Case& each : cases) {
        // Only the setting of the sign under test is filled in. The other stays 0, so reading the
        // wrong one shows up as placement 0.
        CurrencyForm form{"Fr", each.negative ? int16_t(0) : each.setting, each.negative ? each.setting : int16_t(0)};
        EXPECT_EQ(ApplyCurrencyFormat("1.234,50", each.negative, false, form), each.text)
            << (each.negative ? "iNegCurr " : "iCurrency ") << each.setting;
        // Through the cell's format: a cost with thousands separators in currency form.
        SummaryNumberFormat format = SummaryFormatOf(12, true);
        EXPECT_EQ(FormatSummaryNumber(each.negative ? -1234.5 : 1234.5, format, ',', '.', form), each.text);
    }
}

TEST(SummaryFormatTest, ThousandsOfMarksBecomeTdm)
{
    // Positive setting 3 and negative setting 8 both put the symbol last after a space. The K is
    // taken into the symbol, so -12300 becomes "-12.3 TDM", in capitals although the symbol was
    // given as "dm".
    CurrencyForm dm{"dm", 3, 8};
    EXPECT_EQ(ApplyCurrencyFormat("12.3K", false, true, dm), "12.3 TDM");
    EXPECT_EQ(FormatSummaryNumber(-12300.0, SummaryFormatOf(14, true), '.', ',', dm), "-12.3 TDM");
    // Without the thousands flag, or with another symbol, the K stays.
    EXPECT_EQ(ApplyCurrencyFormat("12.3K", false, false, dm), "12.3K dm");
    EXPECT_EQ(ApplyCurrencyFormat("12.3K", false, true, CurrencyForm{"$", 0, 0}), "$12.3K");
}

}  // namespace
