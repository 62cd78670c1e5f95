// The calendar bar: dates to pixels in working time, period starts and boundaries on a
// five-day calendar with holidays, labels of weeks that start on a holiday, multi-week bands
// counted from a fixed base, the scroll range, walks that end on calendars that cannot move
// on, and the bar drawn at every scale with its label fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_chart.h"
#include "gantt/services/gantt_services.h"
#include "gantt/time_axis.h"
#include "gantt/time_axis_scale.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/user/user_types.h"
#include "tests/gantt/time_axis_fixture.h"

namespace axistest {
namespace {

class TimeAxisTest : public AxisTest {
protected:
    // A bar above its chart across the frame's top, shown and painted.
    TimeAxis& ShowBar(int16_t width = 800)
    {
        bar = std::make_unique<TimeAxis>(frame.get(), nullptr, *settings, false, false);
        Place(width);
        return *bar;
    }
    void Place(int16_t width)
    {
        const int16_t height = int16_t(bar->BandCount() * bar->BandHeight());
        bar->MoveChild(0, int16_t(frame->CanvasRect().Height() - height), width, height, true);
        bar->Show();
        bar->RePaint();
        Pump();
    }
    void TearDown() override
    {
        bar.reset();
        AxisTest::TearDown();
    }
    int32_t Expected(int32_t minutes) const { return int32_t(std::trunc(minutes / bar->MinutesPerPixel())); }

    std::unique_ptr<TimeAxis> bar;
};

TEST_F(TimeAxisTest, DatesTakeRoomOnlyForWorkingTimeWithAndWithoutOvertime)
{
    settings->CalScale = TimeUnitDay;
    ShowBar();
    settings->rangeStart = MakeDateTime(1993, 1, 4, 8);  // a Monday
    struct Case {
        DateTime date;
        int32_t regular;   // working minutes from the range start
        int32_t overtime;  // the same with the evening overtime
    };
    const Case cases[] = {
        {MakeDateTime(1993, 1, 4, 8), 0, 0},
        {MakeDateTime(1993, 1, 4, 12, 30), 240, 240},  // lunch takes no room
        {MakeDateTime(1993, 1, 4, 17), 480, 480},
        {MakeDateTime(1993, 1, 4, 19), 480, 540},     // only overtime counts the evening
        {MakeDateTime(1993, 1, 9, 10), 2400, 3000},   // Saturday
        {MakeDateTime(1993, 1, 11, 10), 2400, 3000},  // the holiday Monday
        {MakeDateTime(1993, 1, 12, 10), 2520, 3120},
        {MakeDateTime(1993, 1, 3, 10), 0, 0},  // before the range start, on a Sunday
    };
    for (const bool overtime : {false, true}) {
        settings->useOvertime = overtime ? 1 : 0;
        bar->ApplySettings();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.date);
            EXPECT_EQ(bar->XFromRangeStart(c.date), Expected(overtime ? c.overtime : c.regular));
        }
    }
    // The weekend and the holiday add nothing between Friday evening and Tuesday morning.
    settings->useOvertime = 0;
    bar->ApplySettings();
    EXPECT_EQ(bar->XFromRangeStart(MakeDateTime(1993, 1, 8, 17)), bar->XFromRangeStart(MakeDateTime(1993, 1, 12, 8)));
    EXPECT_EQ(bar->XFromRangeStart(MakeDateTime(1993, 1, 4, 10)), Expected(120));
    EXPECT_EQ(bar->XFromRangeStart(MakeDateTime(1993, 1, 1)), -Expected(8 * 60));  // Friday 1 January before
}

TEST_F(TimeAxisTest, PeriodStartsFollowTheUnitTheWeekStartAndTheFiscalYear)
{
    settings->StartYearOn = 7;
    ShowBar();
    const DateTime date = MakeDateTime(1993, 2, 17, 14, 35);  // a Wednesday
    struct Case {
        BandSpec band;
        DateTime start;
    };
    const Case cases[] = {
        {{3, TimeUnitHour, 1}, MakeDateTime(1993, 2, 17, 14)},
        {{9, TimeUnitDay, 1}, MakeDateTime(1993, 2, 17)},
        {{25, TimeUnitWeek, 1}, MakeDateTime(1993, 2, 15)},  // weeks start on Monday
        {{33, TimeUnitMonth, 1}, MakeDateTime(1993, 2, 1)},
        {{41, TimeUnitQuarter, 1}, MakeDateTime(1993, 1, 1)},  // fiscal quarters from July
        {{46, TimeUnitYear, 1}, MakeDateTime(1993, 1, 1)},     // the calendar year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band.unit);
        bar->SetBand(0, c.band);
        EXPECT_EQ(bar->PeriodStart(date, 0), c.start);
    }
    bar->SetBand(0, {41, TimeUnitQuarter, 1});
    EXPECT_EQ(bar->PeriodStart(MakeDateTime(1993, 8, 2), 0), MakeDateTime(1993, 7, 1));
    EXPECT_EQ(bar->PeriodStart(MakeDateTime(1993, 6, 30), 0), MakeDateTime(1993, 4, 1));
    settings->StartYearOn = 2;
    EXPECT_EQ(bar->PeriodStart(MakeDateTime(1993, 1, 20), 0), MakeDateTime(1992, 11, 1));
}

TEST_F(TimeAxisTest, DayBoundariesSkipTheWeekendAndTheHolidays)
{
    settings->CalScale = TimeUnitDay;
    ShowBar();
    settings->rangeStart = MakeDateTime(1993, 1, 4);
    const DateTime from = MakeDateTime(1993, 1, 8, 10);
    const DateTime to = MakeDateTime(1993, 1, 13, 10);
    DateTime dates[10] = {};
    int32_t xs[10] = {};
    const int32_t last = bar->Boundaries(from, to, 9, dates, xs);
    ASSERT_EQ(last, 4);
    const DateTime expected[] = {MakeDateTime(1993, 1, 8), MakeDateTime(1993, 1, 12), MakeDateTime(1993, 1, 13),
                                 MakeDateTime(1993, 1, 14), MakeDateTime(1993, 1, 18)};
    for (int32_t i = 0; i <= last; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dates[i], expected[i]);
        EXPECT_EQ(xs[i], bar->XFromRangeStart(dates[i]) - bar->XFromRangeStart(from));
    }
    // The holiday Friday has no room: Thursday's boundary and Monday's are one day apart.
    EXPECT_EQ(bar->XFromRangeStart(dates[4]) - bar->XFromRangeStart(dates[3]), Expected(480));
    // Counting only: the same last index, nothing stored.
    EXPECT_EQ(bar->Boundaries(from, to, 0, nullptr, nullptr), last);
    // A cap leaves off the closing boundary.
    EXPECT_EQ(bar->Boundaries(from, to, 2, dates, xs), 2);
}

TEST_F(TimeAxisTest, AWeekStartingOnAHolidayIsLabelledWithItsFirstWorkingDay)
{
    settings->CalScale = TimeUnitWeek;
    ShowBar();
    EXPECT_EQ(bar->LabelDate(kHolidayMonday), MakeDateTime(1993, 1, 12, 8));
    EXPECT_EQ(bar->LabelDate(MakeDateTime(1993, 1, 4)), MakeDateTime(1993, 1, 4, 8));
    // The hour is cut: a boundary in the middle of a working hour labels that hour.
    EXPECT_EQ(bar->LabelDate(MakeDateTime(1993, 1, 4, 9, 30)), MakeDateTime(1993, 1, 4, 9));
}

TEST_F(TimeAxisTest, AWeekBandOfIntervalTwoCountsFromTheWeekOfFirstJanuary1981)
{
    settings->calendar = nullptr;  // the plain five-day Default calendar
    ShowBar();
    bar->SetBand(0, {25, TimeUnitWeek, 2});
    const int32_t baseDay = MakeDateTime(1980, 12, 29) / MinutesPerDay;  // the Monday of that week
    std::vector<DateTime> seen;
    for (const DateTime first : {MakeDateTime(1993, 3, 3), MakeDateTime(1993, 3, 10), MakeDateTime(1993, 3, 17, 9),
                                 MakeDateTime(1981, 1, 1), MakeDateTime(1990, 7, 4)}) {
        SCOPED_TRACE(first);
        settings->firstVisibleDate = first;
        const DateTime boundary = bar->FirstBoundary(0);
        EXPECT_EQ(boundary % MinutesPerDay, 0);
        EXPECT_EQ((boundary / MinutesPerDay - baseDay) % 14, 0);
        EXPECT_LE(boundary, first);
        EXPECT_GT(boundary + 14 * MinutesPerDay, first);
        EXPECT_EQ(bar->NextBoundary(0, boundary), boundary + 14 * MinutesPerDay);
    }
    // Before the base every boundary is the start of the time axis.
    settings->firstVisibleDate = MakeDateTime(1980, 6, 1);
    EXPECT_EQ(bar->FirstBoundary(0), 0);
}

TEST_F(TimeAxisTest, SnappingPrefersMidnightOutsideWorkingTime)
{
    settings->CalScale = TimeUnitDay;  // finest band Day: snapped to the hour
    ShowBar();
    struct Case {
        DateTime date;
        DateTime snapped;
    };
    const Case cases[] = {
        {MakeDateTime(1993, 1, 5, 10, 40), MakeDateTime(1993, 1, 5, 10)},
        {MakeDateTime(1993, 1, 5, 7, 40), MakeDateTime(1993, 1, 5)},   // before the day's work
        {MakeDateTime(1993, 1, 5, 21, 10), MakeDateTime(1993, 1, 6)},  // after it
        {MakeDateTime(1993, 1, 9, 11, 15), MakeDateTime(1993, 1, 9)},  // Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(bar->SnapDate(c.date), c.snapped);
    }
}

TEST_F(TimeAxisTest, WithoutAProjectTheRangeRunsFromToday)
{
    settings->CalScale = TimeUnitDay;
    settings->calendar = nullptr;
    ShowBar();
    settings->firstVisibleDate = -1;
    bar->UpdateRange(true);
    const DateTime today = TodayAsDateMinutes();
    const Calendar& calendar = bar->AxisCalendar();
    const double width = bar->GetSize().Width() * bar->MinutesPerPixel();  // no main frame: the bar's
    const DateTime halfBack = calendar.SubtractWorkingMinutes(today, -int32_t(0.5 * width), false);
    EXPECT_EQ(settings->rangeStart, bar->PeriodStart(halfBack, 0));
    EXPECT_EQ(settings->rangeEnd, calendar.SubtractWorkingMinutes(today, -int32_t(0.1 * width), false));
    EXPECT_EQ(settings->firstVisibleDate,
              bar->PeriodStart(calendar.SubtractWorkingMinutes(today, -int32_t(0.1 * width), false), 0));
    EXPECT_LT(settings->rangeStart, settings->rangeEnd);
}

TEST_F(TimeAxisTest, TheFirstVisibleDateNeverPassesOneBarWidthBeforeTheEndOfTheAxis)
{
    settings->CalScale = TimeUnitMonth;
    ShowBar();
    const DateTime latest = bar->LatestLeftEdge();
    EXPECT_LT(latest, FarDate);
    EXPECT_EQ(bar->XFromRangeStart(FarDate) - bar->XFromRangeStart(latest), bar->GetSize().Width());
    bar->SetFirstVisible(FarDate - 10);
    EXPECT_EQ(settings->firstVisibleDate, latest);
    EXPECT_EQ(settings->rangeEnd, latest);
}

TEST_F(TimeAxisTest, MovingTheFirstVisibleDateBroadcastsOnce)
{
    struct Listener : ChangeNode {
        Listener() : ChangeNode(AsRoot{}) {}
        void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
        std::vector<int16_t> codes;
    };
    Listener root;  // the main frame's node
    settings->CalScale = TimeUnitDay;
    ShowBar();
    const DateTime later = settings->rangeEnd + 10 * MinutesPerDay;
    bar->SetFirstVisible(later);
    EXPECT_EQ(settings->firstVisibleDate, later);
    EXPECT_EQ(settings->rangeEnd, later);  // the range end follows a date beyond it
    bar->SetFirstVisible(later);           // unchanged: nothing
    EXPECT_EQ(std::count(root.codes.begin(), root.codes.end(), int16_t(83)), 1);
    bar.reset();
}

// The walks stop where the calendar cannot move on: at the end of the time axis, and on a
// calendar whose days are all holidays.
TEST_F(TimeAxisTest, WalksEndWhereTheCalendarCannotMoveOn)
{
    settings->CalScale = TimeUnitDay;
    ShowBar();
    settings->rangeStart = FarDate - 40 * MinutesPerDay;
    settings->firstVisibleDate = FarDate - 3 * MinutesPerDay;
    const int32_t last = bar->Boundaries(FarDate - 5 * MinutesPerDay, OpenDate - 1, 0, nullptr, nullptr);
    EXPECT_LT(last, 10);
    bar->RePaint();
    Pump();  // painting near the end of the axis comes back
    EXPECT_LE(bar->LabelsDrawn(0), 10);

    Calendar idle("Idle");
    idle.SetDaysNonWorking(0, FarDay);
    settings->calendar = &idle;
    settings->rangeStart = MakeDateTime(1993, 1, 1);
    settings->firstVisibleDate = MakeDateTime(1993, 2, 1);
    bar->ApplySettings();
    EXPECT_LE(bar->Boundaries(MakeDateTime(1993, 2, 1), MakeDateTime(1994, 1, 1), 0, nullptr, nullptr),
              kMostBoundaries);
    bar->RePaint();
    Pump();
    EXPECT_LE(bar->LabelsDrawn(0), kMostBoundaries);
}

TEST_F(TimeAxisTest, TheBarAtEveryScale)
{
    for (int16_t scale = TimeUnitHour; scale <= TimeUnitYear; ++scale) {
        SCOPED_TRACE(scale);
        settings->CalScale = scale;
        settings->firstVisibleDate = MakeDateTime(1993, 1, 4, 8);
        settings->rangeStart = MakeDateTime(1992, 1, 1);
        ShowBar();
        const int16_t height = int16_t(bar->BandCount() * bar->BandHeight());
        std::array<int16_t, 3> shown{};
        EXPECT_EQ(bar->BandCount(), BandsShown(*settings, scale, shown));
        // Band 0 sits at the bottom, next to the chart, with its edge line across the width.
        EXPECT_EQ(Dark(*bar, height - 1, 0, 799), std::string(800, '#'));
        for (int16_t i = 0; i < bar->BandCount(); ++i)
            EXPECT_GT(bar->LabelsDrawn(shown[size_t(i)]), 0);
        // The finest band's boundaries carry ticks across its row.
        DateTime dates[64] = {};
        int32_t xs[64] = {};
        const int32_t last = bar->Boundaries(settings->firstVisibleDate, FarDate - 1, 60, dates, xs);
        for (int32_t i = 1; i <= last; ++i) {
            if (xs[i] > 0 && xs[i] < 800) {
                EXPECT_TRUE(IsDark(At(*bar, xs[i], height - bar->BandHeight() / 2))) << xs[i];
            }
        }
        KeepPicture("time_axis_scale_" + std::to_string(scale) + ".png");
    }
}

}  // namespace
}  // namespace axistest

namespace axistest {
namespace {

class TimeAxisLabelTest : public AxisTest {
protected:
    void TearDown() override
    {
        bar.reset();
        AxisTest::TearDown();
    }
    // A bar of one band at the scale, 600 pixels wide, painted from the first visible date.
    void ShowOneBand(int16_t scale, BandSpec band, double spacing, DateTime firstVisible)
    {
        settings->CalScale = scale;
        settings->Band(0, scale) = band;
        settings->Band(1, scale) = {kEmptyLabel, TimeUnitNone, 1};
        settings->Band(2, scale) = {kEmptyLabel, TimeUnitNone, 1};
        settings->gridSpacing[size_t(scale)] = spacing;
        settings->rangeStart = MakeDateTime(1992, 6, 1);
        settings->firstVisibleDate = firstVisible;
        bar = std::make_unique<TimeAxis>(frame.get(), nullptr, *settings, false, false);
        bar->MoveChild(0, int16_t(frame->CanvasRect().Height() - bar->BandHeight()), 600, bar->BandHeight(), true);
        bar->Show();
        bar->RePaint();
        Pump();
    }
    // The x of the boundaries after the first visible date, within the bar.
    std::vector<int32_t> Ticks() const
    {
        DateTime dates[40] = {};
        int32_t xs[40] = {};
        const int32_t last = bar->Boundaries(settings->firstVisibleDate, FarDate - 1, 39, dates, xs);
        std::vector<int32_t> ticks;
        for (int32_t i = 1; i <= last; ++i)
            if (xs[i] > 0 && xs[i] < 600)
                ticks.push_back(xs[i]);
        return ticks;
    }
    int32_t MiddleRow() const { return bar->BandHeight() / 2; }

    static constexpr int16_t kEmptyLabel = 158;
    std::unique_ptr<TimeAxis> bar;
};

TEST_F(TimeAxisLabelTest, AFirstPeriodPartlyOffTheBarIsLabelledFromTheVisibleEdge)
{
    ShowOneBand(TimeUnitMonth, {33, TimeUnitMonth, 1}, 8, MakeDateTime(1993, 1, 12));
    const std::vector<int32_t> ticks = Ticks();
    ASSERT_GE(ticks.size(), 3u);
    // "Jan" starts at the bar's left edge plus the margin; centred it would start left of it.
    EXPECT_TRUE(AnyDark(*bar, 2, 5, 1, bar->BandHeight() - 2));
    // Later periods are centred: nothing just right of their starting tick.
    EXPECT_FALSE(AnyDark(*bar, ticks[0] + 1, ticks[0] + 5, 1, bar->BandHeight() - 2));
    EXPECT_TRUE(AnyDark(*bar, (ticks[0] + ticks[1]) / 2 - 3, (ticks[0] + ticks[1]) / 2 + 3, 1, bar->BandHeight() - 2));
    KeepPicture("time_axis_first_period.png");
}

TEST_F(TimeAxisLabelTest, PeriodsTooNarrowForTheirLabelShowItClippedToThePeriod)
{
    // "January 4, 1993" in a day two letters wide.
    ShowOneBand(TimeUnitDay, {23, TimeUnitDay, 1}, 2, MakeDateTime(1993, 1, 4, 12));
    const std::vector<int32_t> ticks = Ticks();
    ASSERT_GE(ticks.size(), 5u);
    // Every period shows its label: the first through its fallback, the rest clipped.
    EXPECT_EQ(bar->LabelsDrawn(0), int32_t(ticks.size()) + 1);
    // The first period is shown by its end, right-aligned up to the margin before its tick.
    EXPECT_TRUE(AnyDark(*bar, ticks[0] - 6, ticks[0] - 2, 1, bar->BandHeight() - 2));
    // The text of no later period crosses into the margins beside its ticks.
    for (size_t i = 0; i + 1 < ticks.size(); ++i) {
        SCOPED_TRACE(ticks[i]);
        EXPECT_FALSE(AnyDark(*bar, ticks[i] + 1, ticks[i] + 1, 1, bar->BandHeight() - 2));
        EXPECT_FALSE(AnyDark(*bar, ticks[i + 1] - 1, ticks[i + 1] - 1, 1, bar->BandHeight() - 2));
        EXPECT_TRUE(AnyDark(*bar, ticks[i] + 2, ticks[i + 1] - 2, 1, bar->BandHeight() - 2));
    }
    KeepPicture("time_axis_narrow_periods.png");
}

}  // namespace
}  // namespace axistest

namespace axistest {
namespace {

// Counts its paints.
class CountingBar : public TimeAxis {
public:
    CountingBar(::Window* parent, TimeAxisSettings& settings, bool downward)
        : TimeAxis(parent, nullptr, settings, downward, false)
    {}
    long Expose(const ExposeEvt& event) override
    {
        ++paints;
        return TimeAxis::Expose(event);
    }
    int paints = 0;
};

class TimeAxisChangeTest : public AxisTest {
protected:
    void SetUp() override
    {
        AxisTest::SetUp();
        root = std::make_unique<ChangeNode>(ChangeNode::AsRoot{});
    }
    void TearDown() override
    {
        bar.reset();
        root.reset();
        AxisTest::TearDown();
    }
    CountingBar& ShowBar(bool downward = false)
    {
        bar = std::make_unique<CountingBar>(frame.get(), *settings, downward);
        const int16_t height = int16_t(bar->BandCount() * bar->BandHeight());
        bar->MoveChild(0, int16_t(frame->CanvasRect().Height() - height), 600, height, true);
        bar->Show();
        bar->RePaint();
        Pump();
        bar->paints = 0;
        return *bar;
    }
    int PaintsAfter(int16_t code)
    {
        bar->paints = 0;
        BroadcastChange(nullptr, code);
        Pump();
        return bar->paints;
    }

    std::unique_ptr<ChangeNode> root;
    std::unique_ptr<CountingBar> bar;
};

TEST_F(TimeAxisChangeTest, ScaleFontAndProjectChangesRepaintTheBar)
{
    settings->CalScale = TimeUnitDay;
    ShowBar();
    EXPECT_EQ(PaintsAfter(change_codes::kDisplayMetricsChanged), 1);
    EXPECT_EQ(PaintsAfter(change_codes::kCalendarBarScaleChanged), 1);
    // A settings file read: the bar takes the new scale.
    settings->CalScale = TimeUnitYear;
    EXPECT_EQ(PaintsAfter(change_codes::kPreferenceFileLoaded), 1);
    EXPECT_EQ(bar->BandCount(), 1);
    // A larger font makes taller rows.
    const int16_t before = bar->BandHeight();
    SetTimeAxisFont(*TheFontPool(), *settings, TheFontPool()->FindDefaultFaceFont(12, true, false));
    EXPECT_EQ(PaintsAfter(change_codes::kTimeAxisFontsChanged), 1);
    EXPECT_GT(bar->BandHeight(), before);
    // Another change repaints only when a "From Start" band sees the project move.
    EXPECT_EQ(PaintsAfter(change_codes::kTaskRowsPasted), 0);
    ProjectList projects;
    Project project;
    project.startDate = MakeDateTime(1993, 1, 4, 8);
    project.finishDate = MakeDateTime(1993, 2, 4, 17);
    projects.Add(&project);
    OpenProjects() = &projects;
    EXPECT_EQ(PaintsAfter(change_codes::kTaskRowsPasted), 0);  // no band counts from the start
    bar->SetBand(2, {48, TimeUnitYear, 1});
    EXPECT_EQ(PaintsAfter(change_codes::kTaskRowsPasted), 1);
    EXPECT_EQ(PaintsAfter(change_codes::kTaskRowsPasted), 0);  // the same dates again
    project.startDate = MakeDateTime(1993, 1, 5, 8);
    EXPECT_EQ(PaintsAfter(change_codes::kTaskRowsPasted), 1);
    OpenProjects() = nullptr;
    projects.UnlinkWithoutUndo(&project);
}

TEST_F(TimeAxisChangeTest, ABarBelowItsChartHasBandZeroOnTop)
{
    settings->CalScale = TimeUnitDay;
    ShowBar(true);
    // The edge line next to the chart runs along the top row.
    EXPECT_EQ(Dark(*bar, 0, 0, 599), std::string(600, '#'));
    KeepPicture("time_axis_downward.png");
}

TEST_F(TimeAxisChangeTest, ADoubleClickOnAViewBarOpensThePreferences)
{
    static int opened = 0;
    opened = 0;
    TimeAxis::SetPreferencesOpener([] { ++opened; });
    ShowBar();
    bar->SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(opened, 1);
    TimeAxis preview(frame.get(), nullptr, *settings, false, false, nullptr, false);
    preview.SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(opened, 1);
    TimeAxis::SetPreferencesOpener(nullptr);
}

TEST_F(TimeAxisChangeTest, OnceTheGanttServicesAreInstalledAViewBarOpensTheTimeAxisPage)
{
    static std::vector<int16_t> pages;
    pages.clear();
    InstallGanttServices();
    GetFrameServices().openViewPreferences = [](int16_t page) { pages.push_back(page); };
    ShowBar();
    bar->SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(pages, std::vector<int16_t>{3});
    GetFrameServices().openViewPreferences = FrameServices{}.openViewPreferences;
    bar->SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(pages.size(), 1u) << "without a main frame nothing opens";
    TimeAxis::SetPreferencesOpener(nullptr);
    GanttChart::SetPreferencesOpener(nullptr);
}

TEST_F(TimeAxisChangeTest, TheSuggestedSpacingGrowsWithTheLabelAndTheScaleIsStoredWhole)
{
    settings->CalScale = TimeUnitDay;
    ShowBar();
    bar->SetBand(0, {12, TimeUnitDay, 1});  // "W"
    const double narrow = bar->SuggestSpacing();
    bar->SetBand(0, {23, TimeUnitDay, 1});  // "September 23, 1992"
    const double wide = bar->SuggestSpacing();
    EXPECT_GE(narrow, 2);
    EXPECT_GT(wide, narrow + 8);
    // The page keeps the preview's bands: the smallest unit becomes the scale.
    bar->SetBand(0, {158, TimeUnitNone, 1});
    bar->SetBand(1, {33, TimeUnitMonth, 1});
    bar->SetBand(2, {21, TimeUnitWeek, 2});
    bar->SetGridSpacing(5);
    EXPECT_EQ(bar->SmallestUnitBand(), TimeUnitWeek);
    bar->SetScale(bar->SmallestUnitBand());
    bar->StoreScale(settings->CalScale);
    EXPECT_EQ(settings->CalScale, TimeUnitWeek);
    EXPECT_EQ(settings->Band(2, TimeUnitWeek), (BandSpec{21, TimeUnitWeek, 2}));
    EXPECT_EQ(settings->gridSpacing[TimeUnitWeek], 5);
    for (int16_t band = 0; band < 3; ++band)
        bar->SetBand(band, {158, TimeUnitNone, 1});
    EXPECT_EQ(bar->SmallestUnitBand(), TimeUnitYear);
}

}  // namespace
}  // namespace axistest
