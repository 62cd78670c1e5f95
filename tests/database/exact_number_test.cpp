#include "database/exact_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Two decimals where they give the value back exactly, else the shortest exact text; both
// read back as the value.
TEST(ExactNumber, CentsWhereTheySayTheValueWholeElseEveryDigit)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1440.0, "1440.00"},       {0.1, "0.10"},     {-960.0, "-960.00"}, {1234567.89, "1234567.89"},
        {0.125, "0.125"},          {1e-9, "1e-09"},   {2.675, "2.675"},    {-0.0, "-0.00"},
        {1e22, "10000000000000000000000.00"},         {HUGE_VAL, "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExactNumberTextWithCents(c.value), c.text) << c.value;
        EXPECT_EQ(std::strtod(ExactNumberTextWithCents(c.value).c_str(), nullptr), c.value) << c.text;
    }
    EXPECT_EQ(ExactNumberTextWithCents(std::nan("")), "nan");
    EXPECT_EQ(ExactNumberText(1234567.89), "1234567.89");
    EXPECT_EQ(ExactNumberText(1e-9), "1e-09");
}

// The text as it was made before whole cents were written by their digits: two decimals by
// to_chars, kept when they read back as the value, else the shortest exact text.
std::string TwoDecimalsReadBackOrShortest(double value)
{
    char buffer[400];
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (fixed.ec == std::errc()) {
        double back = 0.0;
        const auto read = std::from_chars(buffer, fixed.ptr, back);
        if (read.ec == std::errc() && back == value)
            return std::string(buffer, fixed.ptr);
    }
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    return shortest.ec == std::errc() ? std::string(buffer, shortest.ptr) : std::string();
}

// Whole cents go out by their digits: every text is the one the two-decimal round trip made,
// for awkward values, for a run of whole cents and for the doubles next to each of them.
TEST(ExactNumber, WholeCentsAreWrittenAsTheRoundTripWroteThem)
{
    std::vector<double> values = {0.0,   -0.0,    1e-9,  0.1,    1234567.89,       -960.0, 0.005,
                                  0.015, 2.675,   1.005, 99.995, 9999999999999.99, 1e13,   1e13 + 0.5,
                                  -1e15, 123.456, 1e300, 5e-324, -0.004,           0.01,   -7160000.0};
    for (int cents = -100000; cents <= 100000; cents += 37) {
        const double value = cents / 100.0;
        values.insert(values.end(), {value, std::nextafter(value, 1e300), std::nextafter(value, -1e300)});
    }
    for (const double value : values)
        EXPECT_EQ(ExactNumberTextWithCents(value), TwoDecimalsReadBackOrShortest(value)) << value;
}

}  // namespace
