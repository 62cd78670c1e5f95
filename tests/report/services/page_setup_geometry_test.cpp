// The page geometry of the page setup: the scale in force, margins, body size and origin.
#include <gtest/gtest.h>

#include "report/services/page_setup_services.h"

namespace {

TEST(PageSetupGeometryTest, DefaultLetterSheetAtThreeHundredDotsPerInch)
{
    const PageSetupFields setup;
    EXPECT_EQ(setup.GetScale(), 1.0);
    EXPECT_EQ(setup.GetBodySize(), Dimension(1950, 2700));
    EXPECT_EQ(setup.GetScaledPageSize(), Dimension(2550, 3300));
    EXPECT_EQ(setup.GetBodyOrigin(true), Point(300, 300));
    EXPECT_EQ(setup.GetBodyOrigin(false), Point(300, 300));
}

TEST(PageSetupGeometryTest, ScaleIsLoweredToKeepTheSheetInSixteenBits)
{
    struct Case {
        uint8_t fit;
        double fitScale;
        double pageScale;
        double expected;
    } cases[] = {
        {0, 1.0, 2.0, 2.0},
        {1, 0.5, 2.0, 0.5},
        {0, 1.0, 1.0, 1.0},
        // 2550 x 11 = 28050 stays, 3300 x 11 = 36300 does not: 29490 / 3300.
        {0, 1.0, 11.0, 29490.0 / 3300},
        // Both too wide and too high: the smaller of the two limits.
        {0, 1.0, 20.0, 29490.0 / 3300},
    };
    for (const Case& c : cases) {
        PageSetupFields setup;
        setup.fitToPage = c.fit;
        setup.fitScale = c.fitScale;
        setup.pageScale = c.pageScale;
        EXPECT_DOUBLE_EQ(setup.GetScale(), c.expected) << c.pageScale;
        EXPECT_LE(setup.GetScaledPageSize().Height(), 29490);
    }
}

TEST(PageSetupGeometryTest, MarginsLeaveTheUnprintableStripsAndAreAtLeastFour)
{
    PageSetupFields setup;
    setup.pageScale = 2.0;
    setup.printingOffsetX = 30;
    setup.printingOffsetY = 40;
    setup.bottomStrip = 20;
    setup.rightStrip = 10;
    setup.printableWidth = 2510;
    setup.printableHeight = 3240;
    setup.topMargin = 0.0;     // none: 0
    setup.rightMargin = 0.01;  // 3 dots inside a strip of 10: still 4
    EXPECT_EQ(setup.TopMarginDevice(), 0);
    EXPECT_EQ(setup.RightMarginDevice(), 4);
    EXPECT_EQ(setup.LeftMarginDevice(), (300 - 30) * 2);
    EXPECT_EQ(setup.BottomMarginDevice(), (300 - 20) * 2);
    EXPECT_EQ(setup.GetBodySize(), Dimension(2510 * 2 - 4 - 540, 3240 * 2 - 0 - 560));
    EXPECT_EQ(setup.GetBodyOrigin(true), Point(540, 560));
    // A preview shows the whole sheet: the strips come before the margins.
    EXPECT_EQ(setup.GetBodyOrigin(false), Point(60 + 540, 40 + 560));
}

}  // namespace
