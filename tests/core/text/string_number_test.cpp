/*
 * Checks the conversions between String and numbers, truth values and base 32 identifiers.
 * Formatting replaces the old text, pads on the left up to a width and cuts only what a borrowed
 * buffer cannot hold. Integer parsing wants the whole text to be a number, while real parsing
 * takes the longest usable start and returns how much it used. Real numbers depend on the decimal
 * separator stored for the program, so those tests load it first.
 */
#include "text_test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Of(const String& s) { return std::string(s.Text(), std::size_t(s.Length())); }

// The expected text written with '.', turned into the separator under test.
std::string WithSeparator(std::string text, char separator)
{
    for (char& c : text) {
        if (c == '.')
            c = separator;
    }
    return text;
}

TEST(StringIntegerTexts, Formatting)
{
    // The width is a minimum, so 32767 in width 3 stays whole. Zeros are put before the finished
    // number, sign included, which turns -5 in width 4 into "00-5".
    struct Case {
        int32_t value;
        int width;
        int base;
        bool zeroPad;
        const char* text;
    } intCases[] = {
        {-5, 4, 10, true, "00-5"},        {12, 5, 10, false, "   12"},    {0, 0, 10, false, "0"},
        {-32768, 0, 10, false, "-32768"}, {32767, 3, 10, false, "32767"}, {255, 4, 16, false, "00FF"},
        {-7, 3, 10, false, " -7"},        {5, 0, 2, false, "101"},
    };
    for (const Case& c : intCases) {
        String s("old text");
        EXPECT_TRUE(s.FormatInt(int16_t(c.value), c.width, c.base, c.zeroPad));
        EXPECT_EQ(Of(s), c.text) << c.value;
    }
    String s;
    // The smallest value has no positive counterpart in 32 bits, so it cannot simply be negated
    // before its digits are taken.
    s.FormatLong(INT32_MIN);
    EXPECT_EQ(Of(s), "-2147483648");
    s.FormatLong(2147483647, 12);
    EXPECT_EQ(Of(s), "  2147483647");
    s.FormatUnsigned(65535);
    EXPECT_EQ(Of(s), "65535");
    s.FormatUnsigned(10, 3, 10, true);
    EXPECT_EQ(Of(s), "010");
}

TEST(StringIntegerTexts, FormattingIntoASmallBufferDropsWhatDoesNotFit)
{
    char local[4];
    String s(3, local);
    s.FormatLong(123456);
    EXPECT_EQ(Of(s), "123");
    // The full text would be three blanks and then "-42". What does not fit is lost at the right,
    // so only the padding remains.
    s.FormatInt(-42, 6);
    EXPECT_EQ(Of(s), "   ");
}

TEST(StringIntegerTexts, AWidthPastTheLongestTextPadsToTheLongestText)
{
    String s;
    // The width is reduced to the longest text before padding, so the number still stands at the
    // end and is not cut off as in a small buffer.
    s.FormatLong(-5, 40000);
    ASSERT_EQ(s.Length(), kMaxTextLength);
    EXPECT_EQ(Of(s).substr(std::size_t(kMaxTextLength - 3)), " -5");
    s.FormatReal(1.5, 40000, 1);
    ASSERT_EQ(s.Length(), kMaxTextLength);
    EXPECT_EQ(Of(s).substr(std::size_t(kMaxTextLength - 4)), " 1.5");
    char local[5];
    String small(4, local);
    small.FormatReal(-12.25, 0, 2);
    EXPECT_EQ(Of(small), "-12.") << "a borrowed buffer keeps what fits";
}

TEST(StringIntegerTexts, ParsingAndOverflowLimits)
{
    // Blanks and tabs may surround the number and may follow the sign, but not part its digits.
    // Values outside 16 bits are refused and not wrapped.
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } intCases[] = {
        {"  -32768  ", true, -32768}, {"32767", true, 32767}, {"+12", true, 12}, {"0", true, 0},    {"12\t", true, 12},
        {"32768", false, 0},          {"-32769", false, 0},   {"12a", false, 0}, {"1 2", false, 0}, {"x1", false, 0},
        {"99999", false, 0},          {"- 5", true, -5},
    };
    for (const Case& c : intCases) {
        int16_t out = 777;
        EXPECT_EQ(String(c.text).ToInt(out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 777) << c.text << ": a failure leaves out alone";
    }
    // The negative side reaches one further than the positive. The first ten digits of 21474836470
    // are the maximum itself, so the overflow comes only with the last digit.
    Case longCases[] = {
        {"-2147483648", true, INT32_MIN}, {"2147483647", true, INT32_MAX}, {"2147483648", false, 0},
        {"-2147483649", false, 0},        {" 40000 ", true, 40000},        {"21474836470", false, 0},
    };
    for (const Case& c : longCases) {
        int32_t out = 777;
        EXPECT_EQ(String(c.text).ToLong(out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 777) << c.text;
    }
}

TEST(StringIntegerTexts, TextsWithoutDigitsGiveZero)
{
    // Unlike a number that is too large or has stray characters, a text without digits sets the
    // result to 0 while still reporting failure.
    for (const char* text : {"", "   ", "+", "-", "+ -"}) {
        int16_t out = 9;
        EXPECT_FALSE(String(text).ToInt(out)) << text;
        EXPECT_EQ(out, 0) << text;
        int32_t longOut = 9;
        EXPECT_FALSE(String(text).ToLong(longOut)) << text;
        EXPECT_EQ(longOut, 0) << text;
    }
}

// The directory fixture is already a test class, so only the parameter interface is added to it.
class StringRealTexts : public ProgramDirectoryTest, public ::testing::WithParamInterface<char> {};

TEST_P(StringRealTexts, FormattingWithTheSeparator)
{
    const char separator = GetParam();
    ReadDecimalSeparatorFrom(std::string(1, separator));
    ASSERT_EQ(DecimalSeparator(), separator);
    // A half goes away from zero, as -12.25 to "-12.3", and a carry may add a digit, as 9.996 to
    // "10.00". With no decimals the separator is still written.
    struct Case {
        double value;
        int width;
        int decimals;
        const char* text;
    } cases[] = {
        {2.345, 0, 2, "2.35"},   {-0.5, 6, 1, "  -0.5"},   {9.996, 0, 2, "10.00"}, {0, 0, 0, "0."},
        {5, 0, 0, "5."},         {1234.5, 0, 1, "1234.5"}, {0.004, 0, 2, "0.00"},  {-12.25, 0, 1, "-12.3"},
        {100, 8, 2, "  100.00"}, {3.14159, 3, 3, "3.142"},
    };
    for (const Case& c : cases) {
        String s("old");
        EXPECT_TRUE(s.FormatReal(c.value, c.width, c.decimals));
        EXPECT_EQ(Of(s), WithSeparator(c.text, separator)) << c.value;
    }
}

TEST_P(StringRealTexts, Parsing)
{
    const char separator = GetParam();
    ReadDecimalSeparatorFrom(std::string(1, separator));
    // count is the number of characters used, leading blanks included: " -1.5%" gives 5. Reading
    // stops at a second separator or at an "e", so "1e5" is just 1.
    struct Case {
        const char* text;
        int16_t count;
        double value;
    } cases[] = {
        {"3.25", 4, 3.25}, {"3.2.5", 3, 3.2}, {"12abc", 2, 12}, {"abc", 0, 0}, {" -1.5%", 5, -1.5},
        {".5", 2, 0.5},    {"+7", 2, 7},      {"", 0, 0},       {".", 1, 0},   {"1e5", 1, 1},
    };
    for (const Case& c : cases) {
        // A value that no case expects shows that the result is written even when nothing could be
        // read.
        double out = -99;
        EXPECT_EQ(String(WithSeparator(c.text, separator).c_str()).ToReal(out), c.count) << c.text;
        EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(PointAndComma, StringRealTexts, ::testing::Values('.', ','));

TEST_F(ProgramDirectoryTest, TheOtherSeparatorIsNotANumberPart)
{
    ReadDecimalSeparatorFrom(",");
    double out = 0;
    // With a comma in force the point ends the number, so one character is used.
    EXPECT_EQ(String("3.25").ToReal(out), 1);
    EXPECT_DOUBLE_EQ(out, 3);
}

TEST(StringBoolTexts, WordsForTrueAndFalse)
{
    String s;
    s.AssignBool(true);
    EXPECT_EQ(Of(s), "TRUE");
    s.AssignBool(false);
    EXPECT_EQ(Of(s), "FALSE");
    // Upper and lower case are alike, but a trailing blank is refused, unlike in the integer
    // texts.
    struct Case {
        const char* text;
        bool ok;
        bool value;
    } cases[] = {{"true", true, true},  {"False", true, false}, {"TRUE", true, true},
                 {"yes", false, false}, {"", false, false},     {"TRUE ", false, false}};
    for (const Case& c : cases) {
        // Starting from the opposite value shows both that success writes the result and that
        // failure leaves it alone.
        bool out = !c.value;
        const bool before = out;
        EXPECT_EQ(String(c.text).ToBool(out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : before) << c.text;
    }
}

TEST(StringIdentifiers, Base32)
{
    String s;
    // Seven places of five bits make 35, so the first place holds only the top two bits of the 32
    // and goes no higher than 3. In 0x80000021 those bits give 2, and 0x21 is 32 + 1, giving "11"
    // at the end.
    s.FormatBase32(0);
    EXPECT_EQ(Of(s), "0000000");
    s.FormatBase32(0xFFFFFFFFu);
    EXPECT_EQ(Of(s), "3VVVVVV");
    s.FormatBase32(0x80000021u);
    EXPECT_EQ(Of(s), "2000011");

    // V is the highest digit and carries to the left; when the carry leaves the front, the text
    // grows by a zero, so "VV" becomes "000". Small letters count as capitals, and a character
    // that is no digit turns into 0 with a carry, so "1-" becomes "20".
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {{"09", "0A"}, {"0V", "10"}, {"", "0"},    {"VV", "000"},
                 {"0v", "10"}, {"0a", "0B"}, {"1-", "20"}, {"AU", "AV"}};
    for (const Case& c : cases) {
        String id(c.before);
        id.IncrementBase32();
        EXPECT_EQ(Of(id), c.after) << c.before;
    }
}

TEST(StringIdentifiers, RandomIdsAreBase32AndDiffer)
{
    String a;
    String b;
    a.MakeRandomId();
    b.MakeRandomId();
    ASSERT_EQ(a.Length(), 7);
    EXPECT_NE(Of(a), Of(b));
    for (char c : Of(a))
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'V')) << c;
    EXPECT_LE(a[0], '3') << "the first place holds the top two bits";
}

}  // namespace
