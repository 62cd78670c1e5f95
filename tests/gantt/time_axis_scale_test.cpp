// What the calendar bar derives from the time-axis settings: the bands shown and the bar's
// height, the finest band and the minutes per pixel, and the date of the date line.
#include "gantt/time_axis_scale.h"

#include <gtest/gtest.h>

#include "calendar/calendar.h"
#include "calendar/calendar_unit.h"
#include "gantt/time_scale_labels.h"
#include "gantt_fixture.h"
#include "model/project.h"
#include "model/project_list.h"

namespace {

using namespace gantttest;

class TimeAxisScaleTest : public GanttRunTest {
protected:
    const Calendar& Default() const { return *DefaultCalendarCell(); }
};

TEST_F(TimeAxisScaleTest, TheDefaultScalesShowTheirBandsAndTheFinestOfThem)
{
    struct ScaleCase {
        int16_t scale;
        int16_t shown;
        int16_t finest;
    };
    for (const ScaleCase& c :
         {ScaleCase{TimeUnitHour, 3, 0}, ScaleCase{TimeUnitDay, 3, 0}, ScaleCase{TimeUnitWeek, 3, 0},
          ScaleCase{TimeUnitMonth, 3, 0}, ScaleCase{TimeUnitQuarter, 2, 1}, ScaleCase{TimeUnitYear, 1, 2}}) {
        std::array<int16_t, 3> bands{};
        EXPECT_EQ(BandsShown(*axis, c.scale, bands), c.shown) << c.scale;
        EXPECT_EQ(bands[0], c.finest) << c.scale;
        EXPECT_EQ(FinestBand(*axis, c.scale), c.finest) << c.scale;
        EXPECT_EQ(CalendarBarHeight(*axis, c.scale, 13), c.shown * 17) << c.scale;
    }
}

TEST_F(TimeAxisScaleTest, OneGridCellOfTheFinestBandIsTheGridSpacingInWidthsOfM)
{
    // The Day scale: a working day of the default calendar over 3 widths of an 8-pixel "M".
    const double perDay = Default().MinutesPerUnit(UnitDay, false);
    EXPECT_DOUBLE_EQ(MinutesPerPixel(*axis, TimeUnitDay, Default(), 8), perDay / 24.0);
    // Two weeks a cell on the Week scale, with the spacing changed.
    axis->Band(0, TimeUnitWeek).interval = 2;
    axis->gridSpacing[TimeUnitWeek] = 5.0;
    EXPECT_DOUBLE_EQ(MinutesPerPixel(*axis, TimeUnitWeek, Default(), 8),
                     2.0 * Default().MinutesPerUnit(UnitWeek, false) / 40.0);
}

TEST_F(TimeAxisScaleTest, AScaleOfThreeNoneBandsHasNoRowsAndTheHundredYearCell)
{
    for (int16_t band = 0; band < 3; ++band)
        axis->Band(band, TimeUnitMonth) = {kEmptyLabelFormat, TimeUnitNone, 1};
    std::array<int16_t, 3> bands{};
    EXPECT_EQ(BandsShown(*axis, TimeUnitMonth, bands), 0);
    EXPECT_EQ(CalendarBarHeight(*axis, TimeUnitMonth, 13), 0);
    EXPECT_EQ(FinestBand(*axis, TimeUnitMonth), -1);
    EXPECT_DOUBLE_EQ(MinutesPerPixel(*axis, TimeUnitMonth, Default(), 8),
                     Default().MinutesPerUnit(UnitYear, false) * 100.0 / (4.0 * 8));
}

TEST_F(TimeAxisScaleTest, OfTwoBandsOfEqualLengthTheEarlierIsTheFinest)
{
    // Eight hours are one working day of 480 minutes.
    axis->Band(0, TimeUnitDay) = {12, TimeUnitDay, 1};
    axis->Band(1, TimeUnitDay) = {3, TimeUnitHour, 8};
    EXPECT_EQ(FinestBand(*axis, TimeUnitDay), 0);
    axis->Band(0, TimeUnitDay) = {3, TimeUnitHour, 8};
    axis->Band(1, TimeUnitDay) = {12, TimeUnitDay, 1};
    EXPECT_EQ(FinestBand(*axis, TimeUnitDay), 0);
    axis->Band(2, TimeUnitDay) = {3, TimeUnitHour, 7};
    EXPECT_EQ(FinestBand(*axis, TimeUnitDay), 2) << "strictly shorter";
    // The global work lengths decide: with 7-hour days the day is shorter than 8 hours.
    GetGlobalPreferences().workPerDay = 420;
    axis->Band(2, TimeUnitDay) = {35, TimeUnitMonth, 1};
    EXPECT_EQ(FinestBand(*axis, TimeUnitDay), 1);
}

TEST_F(TimeAxisScaleTest, TheDateLineFollowsItsMode)
{
    axis->dateLineDate = MakeDateTime(1995, 2, 3, 10);
    axis->dateLineMode = DateLineNone;
    EXPECT_EQ(DateLineDate(*axis), -1);
    axis->dateLineMode = DateLineSpecified;
    EXPECT_EQ(DateLineDate(*axis), MakeDateTime(1995, 2, 3, 10));
    axis->dateLineMode = DateLineToday;
    EXPECT_EQ(DateLineDate(*axis), TodayAsDateMinutes());
    EXPECT_EQ(DateLineDate(*axis) % MinutesPerDay, 0);
    axis->dateLineMode = DateLineAsOfDate;
    EXPECT_EQ(DateLineDate(*axis), -1) << "no project open";
}

}  // namespace
