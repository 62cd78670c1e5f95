#include "database/exact_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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

}  // namespace
