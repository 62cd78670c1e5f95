// Fitting a time-scaled report's column groups into the page: the widths its rows need, and an
// overflow accepted once with the definition measured exactly once more.
#include "report/time_scale_fitting.h"

#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report_fixtures.h"

namespace {

// A definition whose time-scaled rows need the given group widths (device units); it counts
// how often it was asked.
class FixedWidths : public TimeScaleWidthSource {
public:
    FixedWidths(int32_t descriptions, int32_t periods, int32_t totals) : widths_{descriptions, periods, totals} {}
    void AddGroupWidths(ReportTimeScale& scratch) override
    {
        ++asked;
        scratch.SetDescriptionDeviceWidth(std::max(scratch.DescriptionDeviceWidth(), widths_[0]));
        scratch.SetPeriodDeviceWidth(std::max(scratch.PeriodDeviceWidth(), widths_[1]));
        scratch.SetTotalDeviceWidth(std::max(scratch.TotalDeviceWidth(), widths_[2]));
    }
    int asked = 0;

private:
    int32_t widths_[3];
};

class TimeScaleFittingTest : public reporttest::ReportContextTest {
protected:
    void SetUp() override
    {
        ReportContextTest::SetUp();
        SetCurrentReportSettings(&settings_);
        SetCurrentPageLayout(&layout_);  // 5 device units per character
        settings_.TimeScale().SetOn(1);
    }
    ReportSettings settings_;
    ReportPageLayout layout_;
};

TEST_F(TimeScaleFittingTest, TheWidthsBecomeWhatTheRowsNeedAndAChangeIsReported)
{
    FixedWidths rows(150, 50, 75);
    EXPECT_TRUE(CollectTimeScaleWidths(rows));
    const ReportTimeScale& scale = settings_.TimeScale();
    EXPECT_EQ(scale.DescriptionWidth(), 30);
    EXPECT_EQ(scale.PeriodWidth(), 10);
    EXPECT_EQ(scale.TotalWidth(), 15);
    EXPECT_FALSE(CollectTimeScaleWidths(rows)) << "the same widths again: no change";
    // Widths no row raises fall to 0.
    FixedWidths none(0, 0, 0);
    EXPECT_TRUE(CollectTimeScaleWidths(none));
    EXPECT_EQ(scale.DescriptionWidth(), 0);
    SetCurrentReportSettings(nullptr);
    EXPECT_FALSE(CollectTimeScaleWidths(rows));
}

TEST_F(TimeScaleFittingTest, AnOverflowIsAcceptedOnceAndMeasuringRepeatedOnce)
{
    layout_.width = 200;            // a row of 199 units
    FixedWidths rows(150, 50, 40);  // descriptions and a period: 200
    int measured = 0;
    EXPECT_TRUE(MeasureFittingTimeScale(rows, [&] { ++measured; }));
    EXPECT_EQ(measured, 2);
    EXPECT_EQ(settings_.TimeScale().DescriptionsOnLeftPagesOnly(), 1);
    EXPECT_FALSE(TimeScaleOverflows()) << "accepted";
    // Measured again: the accepted overflow stops a second one.
    measured = 0;
    EXPECT_FALSE(MeasureFittingTimeScale(rows, [&] { ++measured; }));
    EXPECT_EQ(measured, 1);
}

TEST_F(TimeScaleFittingTest, AReportThatFitsOrIsNotTimeScaledIsMeasuredOnce)
{
    layout_.width = 201;
    FixedWidths rows(150, 50, 40);
    int measured = 0;
    MeasureFittingTimeScale(rows, [&] { ++measured; });
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(settings_.TimeScale().DescriptionsOnLeftPagesOnly(), 0);

    settings_.TimeScale().SetOn(0);
    layout_.width = 10;
    measured = 0;
    EXPECT_FALSE(MeasureFittingTimeScale(rows, [&] { ++measured; }));
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(rows.asked, 1) << "the widths of a report that is not time-scaled are not collected";
}

}  // namespace
