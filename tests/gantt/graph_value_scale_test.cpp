// The graph's vertical scale: the step, the ends, the divisor and the labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gantt/graph_value_scale.h"
#include "tests/core/text/text_test_support.h"

namespace {

// Exercises a GraphValueScale directly, with no pane around it. Each test calls SetRange first,
// since the step, ends, divisor and label values read afterwards all describe the range set last.
// The main test is a table whose label texts are compared as well as the numbers, because a text
// depends on both the step and the divisor. The others cover very small ranges, rounding, the
// decimal separator and a bottom other than zero.
struct ScaleCase {
    double maximum;
    double step;
    double top;
    double divisor;
    std::vector<std::string> labels;
};

class GraphValueScaleTest : public ProgramDirectoryTest {};

TEST_F(GraphValueScaleTest, ChoosesTheStepTopDivisorAndLabelsOfARange)
{
    const ScaleCase cases[] = {
        {0.1, 0.02, 0.1, 1, {"0.00", "0.02", "0.04", "0.06", "0.08", "0.10"}},
        {8, 2, 8, 1, {"0", "2", "4", "6", "8"}},
        {12, 3, 12, 1, {"0", "3", "6", "9", "12"}},
        {1500, 500, 1500, 1, {"0", "500", "1000", "1500"}},
        {37000, 10000, 40000, 1000, {"0", "10", "20", "30", "40"}},
        // Already a whole number of steps: not raised to the next one.
        {6, 1, 6, 1, {"0", "1", "2", "3", "4", "5", "6"}},
        {1, 0.2, 1, 1, {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}},
        {7.3, 2, 8, 1, {"0", "2", "4", "6", "8"}},
        {2.5e6, 500000, 2.5e6, 1000, {"0", "500", "1000", "1500", "2000", "2500"}},
        {1e15, 2e14, 1e15, 1e12, {"0", "200", "400", "600", "800", "1000"}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.maximum);
        GraphValueScale scale;
        EXPECT_DOUBLE_EQ(scale.SetRange(0, c.maximum), c.top);
        EXPECT_DOUBLE_EQ(scale.Step(), c.step);
        EXPECT_DOUBLE_EQ(scale.Divisor(), c.divisor);
        EXPECT_EQ(scale.Bottom(), 0);
        std::vector<std::string> labels;
        for (double v : scale.LabelValues())
            labels.push_back(scale.LabelText(v));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST_F(GraphValueScaleTest, TinyRangesAreSplitWithoutATableAndEndAtTheirTop)
{
    GraphValueScale scale;
    // The tolerances are absolute, so they must lie far below values this small: a usual 1e-9
    // would accept zero as well.
    EXPECT_NEAR(scale.SetRange(0, 1e-14), 1e-14, 1e-28);
    EXPECT_NEAR(scale.Step(), 2e-15, 1e-29);
    EXPECT_EQ(scale.LabelValues().size(), 6u);
    EXPECT_EQ(PowerOfTenOf(1e-14), 1e-14);
    // The result is the power of ten at or below the value, so 9.99e22 gives 1e22. Zero and
    // negative values have no such power and give 1.
    EXPECT_EQ(PowerOfTenOf(3.7e-20), 1e-20);
    EXPECT_EQ(PowerOfTenOf(1e13), 1e13);
    EXPECT_EQ(PowerOfTenOf(9.99e22), 1e22);
    EXPECT_EQ(PowerOfTenOf(0), 1);
    EXPECT_EQ(PowerOfTenOf(-5), 1);
}

TEST_F(GraphValueScaleTest, TheLastLabelIsKeptWhenRoundingCarriesPastTheTop)
{
    // Steps such as 0.2 x 0.1 are not exact: added up they may pass the top by a rounding error,
    // and the top must still get its label.
    int passedTop = 0;
    for (int hundredths = 1; hundredths <= 2000; ++hundredths) {
        const double maximum = hundredths / 100.0;
        SCOPED_TRACE(maximum);
        GraphValueScale scale;
        scale.SetRange(0, maximum);
        const std::vector<double> values = scale.LabelValues();
        // The quotient is rounded because it may land just beside a whole number. A top of 0.1
        // with step 0.02 is 5 steps, hence 6 labels with the one at the bottom.
        ASSERT_EQ(values.size(), size_t(std::lround(scale.Top() / scale.Step())) + 1);
        EXPECT_NEAR(values.back(), scale.Top(), 1e-9);
        passedTop += values.back() > scale.Top() ? 1 : 0;
    }
    // Proves that the loop met at least one range whose last label passes the top; otherwise the
    // checks above would not have covered that case.
    EXPECT_GT(passedTop, 0);
}

TEST_F(GraphValueScaleTest, LabelsUseTheSystemDecimalSeparator)
{
    ReadDecimalSeparatorFrom(",");
    GraphValueScale scale;
    scale.SetRange(0, 0.1);
    EXPECT_EQ(scale.LabelText(0.06), "0,06");
    scale.SetRange(0, 8);
    EXPECT_EQ(scale.LabelText(6), "6");
}

TEST_F(GraphValueScaleTest, ARangeNotStartingAtZeroRoundsTheBottomDown)
{
    GraphValueScale scale;
    // With a step of 2 the bottom goes from 3 down to 2 and the top from 11 up to 12, while the
    // requested ends stay unrounded.
    EXPECT_DOUBLE_EQ(scale.SetRange(3, 11), 12);
    EXPECT_DOUBLE_EQ(scale.Step(), 2);
    EXPECT_DOUBLE_EQ(scale.Bottom(), 2);
    EXPECT_EQ(scale.RequestedMinimum(), 3);
    EXPECT_EQ(scale.RequestedMaximum(), 11);
}

}  // namespace
