// The time-scaled pane: its first placement on the project, the keys, the scroll bar's thumb,
// dragging past either edge, content moved by blit with only the strip repainted, scale
// changes that do or do not change the bar's height, and the date line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "frame/services/frame_services.h"
#include "gantt/time_scaled_pane.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/user_types.h"
#include "tests/gantt/time_axis_fixture.h"

namespace axistest {
namespace {

// Paints its content white and draws the date line, keeping what it was asked to paint.
class SamplePane : public TimeScaledPane {
public:
    // Both node and placement go straight to TimeScaledPane, so this class adds only painting and
    // recording.
    SamplePane(::Window* parent, ChangeNode* node, int16_t placement) : TimeScaledPane(parent, node, placement, true) {}
    void PaintContents(const Rectangle& exposed) override
    {
        // Every call is kept in order, so painted.back() is the latest exposed area and clearing
        // the list separates one step's painting from the next.
        painted.push_back(exposed);
        ChangeBrush(Brush(Brush::White));
        // White is laid over the whole content before the line is drawn, so a line from an earlier
        // paint cannot be counted again.
        PaintRectangle(Content(), Fill);
        VisibleDateRange();
        DrawDateLine();
    }
    std::vector<Rectangle> painted;
};

// The main frame's change node: records every code broadcast.
struct RootListener : ChangeNode {
    RootListener() : ChangeNode(AsRoot{}) {}
    // Only the code is kept, and nothing clears the list, so Count covers all broadcasts since
    // SetUp.
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    int Count(int16_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int16_t> codes;
};

// Holds a pane with everything it leans on: the root node it is constructed with, a project in a
// list, and a host window inside the frame. The settings object is shared with the pane, so tests
// both steer the pane and read its results through it.
class TimeScaledPaneTest : public AxisTest {
protected:
    void SetUp() override
    {
        AxisTest::SetUp();
        root = std::make_unique<RootListener>();
        // The first placement measures a tenth of the main window, so the frame has to be
        // registered before a pane is painted.
        GetFrameServices().mainWindow = frame->Handle();
        settings->CalScale = TimeUnitDay;
        // Minus one stands for a date not yet placed, so the first paint has to choose one.
        settings->firstVisibleDate = -1;
    }
    // The order matters: the pane goes before its parent window and before the root node it was
    // given, and the project leaves the list before it is freed.
    void TearDown() override
    {
        pane.reset();
        host.reset();
        OpenProjects() = nullptr;
        // Tests that never call OpenProject have nothing to unlink.
        if (project)
            projects.UnlinkWithoutUndo(project.get());
        project.reset();
        GetFrameServices().mainWindow = 0;
        root.reset();
        AxisTest::TearDown();
    }
    // The early and late dates are set alike, so the project spans the same period whichever pair
    // is read.
    void OpenProject(DateTime start, DateTime finish)
    {
        project = std::make_unique<Project>();
        project->startDate = project->lateStart = start;
        project->finishDate = project->lateFinish = finish;
        projects.Add(project.get());
        OpenProjects() = &projects;
    }
    // A pane filling a 700 x 300 host at the frame's top-left, painted.
    SamplePane& ShowPane(int16_t placement = TimeScaledPane::BarAtTop)
    {
        // Assigning a new host destroys the previous one. A test that calls this twice resets the
        // pane first, so that no pane outlives its parent window.
        host = std::make_unique<ChildAppWindow>(frame.get(), nullptr, 7);
        host->EnableBorder(false);
        host->ChangeSize(Dimension(700, 300));
        // Positions count upwards from the bottom: on a canvas 500 high the host sits at y 200,
        // which puts its top edge at 500.
        host->ChangePosition(Point(0, int16_t(frame->CanvasRect().Height() - 300)));
        host->Show();
        pane = std::make_unique<SamplePane>(host.get(), root.get(), placement);
        pane->Show();
        pane->RePaint();
        // The pending messages are handled here, so the first placement is done and the tests can
        // read dates as soon as this returns.
        Pump();
        return *pane;
    }
    void Key(uint16_t key)
    {
        // The key is sent straight to the pane, so the test does not depend on which window has
        // the focus. The 1 is the repeat count.
        pane->SendEvent(win::WM_KEYDOWN, key, 1);
        Pump();
    }
    // Types follow the Windows scroll codes: 0 and 1 step back and forward, 2 and 3 page back and
    // forward, 5 carries a thumb position and 8 ends the scrolling.
    void Scroll(int16_t type, int16_t position = 0)
    {
        // The type travels alone in the first parameter and the position in the second. The cast
        // to uint16_t keeps a negative position out of the upper bits.
        pane->SendEvent(win::WM_HSCROLL, win::WPARAM(type), win::LPARAM(uint16_t(position)));
        Pump();
    }
    DateTime First() const { return settings->firstVisibleDate; }
    // Expected dates are computed with the bar's own calendar, so they step over the same days as
    // the pane does. A pane must exist when this is called.
    DateTime StepFrom(DateTime date, double amount) const
    {
        return pane->Bar().AxisCalendar().AddTimeUnits(date, amount, TimeUnitDay, 1, false);
    }

    std::unique_ptr<RootListener> root;
    ProjectList projects;
    std::unique_ptr<Project> project;
    std::unique_ptr<ChildAppWindow> host;
    std::unique_ptr<SamplePane> pane;
};

TEST_F(TimeScaledPaneTest, NeverPaintedItPutsTheProjectStartATenthOfTheMainWindowFromTheLeft)
{
    const DateTime start = MakeDateTime(1993, 1, 6, 8);
    OpenProject(start, MakeDateTime(1993, 3, 1, 17));
    SamplePane& p = ShowPane();
    EXPECT_NE(p.LastFirstDate(), -1);
    const double tenth = 0.1 * frame->CanvasRect().Width();
    // DateToX counts from the pane's edge, so the content's left edge is taken off before
    // comparing with a tenth of the window.
    const int32_t x = p.DateToX(start) - p.Content().Left();
    // A day is taken as 480 minutes of the axis: at 24 minutes to the pixel it is 20 pixels wide.
    const double dayPixels = 480 / p.Bar().MinutesPerPixel();
    // Cut to the start of the finest period: at most one day further right than a tenth.
    EXPECT_GE(x, int32_t(tenth) - 1);
    EXPECT_LE(x, tenth + dayPixels);
    // The first date is cut back to midnight, which is what pushes the project start to the right
    // of the exact tenth.
    EXPECT_EQ(First() % MinutesPerDay, 0);
    // The range begins before the first visible date, so there is room to scroll back from the
    // first placement.
    EXPECT_LT(settings->rangeStart, First());
    EXPECT_LT(settings->rangeEnd, project->finishDate);
}

TEST_F(TimeScaledPaneTest, WithoutAProjectTheRangeEndsBeforeToday)
{
    ShowPane();
    // Today is read after the pane is shown. If midnight passes in between, today only grows and
    // both upper bounds still hold.
    const DateTime today = TodayAsDateMinutes();
    EXPECT_LT(settings->rangeStart, settings->rangeEnd);
    EXPECT_LT(settings->rangeEnd, today);
    EXPECT_LE(First(), today);
}

TEST_F(TimeScaledPaneTest, HomeEndAndTheArrowKeys)
{
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    ShowPane();
    Key(win::VK_END);
    // End brings the range end to the left edge of the pane, not to its right edge.
    EXPECT_EQ(First(), settings->rangeEnd);
    Key(win::VK_HOME);
    EXPECT_EQ(First(), settings->rangeStart);
    const DateTime home = First();
    Key(win::VK_RIGHT);
    EXPECT_EQ(First(), StepFrom(home, 1));
    Key(win::VK_RIGHT);
    // Two steps right and one left must come out one step from home, so a left step exactly undoes
    // a right one.
    Key(win::VK_LEFT);
    EXPECT_EQ(First(), StepFrom(home, 1));
    // A pane without a bar leaves the keys alone.
    pane.reset();
    ShowPane(TimeScaledPane::NoBar);
    // The date is read after the new pane has been painted, so only the key could account for a
    // difference.
    const DateTime before = First();
    Key(win::VK_END);
    EXPECT_EQ(First(), before);
}

TEST_F(TimeScaledPaneTest, AThumbAtTheMaximumLandsOnTheRangeEndCutToWholeSteps)
{
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    ShowPane();
    const Calendar& calendar = pane->Bar().AxisCalendar();
    // The range need not be a whole number of days: if it spans 40.6 of them, the scroll bar gets
    // 40 steps and the last 0.6 cannot be reached by the thumb.
    const double steps =
        std::trunc(calendar.TimeUnitsBetween(settings->rangeStart, settings->rangeEnd, TimeUnitDay, 1, false));
    ASSERT_GT(pane->ScrollMaximum(), 0);
    EXPECT_EQ(pane->ScrollMaximum(), int16_t(steps));
    Scroll(5, pane->ScrollMaximum());
    EXPECT_EQ(First(), StepFrom(settings->rangeStart, steps));
    EXPECT_LE(First(), settings->rangeEnd);
    // Together with the check before it this pins the date to the last whole step: one day more
    // would pass the range end.
    EXPECT_GT(StepFrom(First(), 1), settings->rangeEnd);
    EXPECT_EQ(pane->ScrollThumb(), pane->ScrollMaximum());
    // Lines step by one finest period; the end of scrolling does nothing.
    const DateTime before = First();
    Scroll(0);
    EXPECT_EQ(First(), StepFrom(before, -1));
    Scroll(8);
    EXPECT_EQ(First(), StepFrom(before, -1));
}

TEST_F(TimeScaledPaneTest, PagingMovesByTheVisibleWidthWithinTheRange)
{
    // The project runs on to June so that a full page fits between the range start and the range
    // end.
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 6, 1, 17));
    ShowPane();
    Key(win::VK_HOME);
    // Paging changes the right edge, so it is read beforehand.
    const DateTime rightEdge = pane->RightEdgeDate();
    Scroll(3);
    // The new page starts with the period that held the old right edge, so a day cut off there is
    // shown from its beginning.
    EXPECT_EQ(First(), pane->Bar().PeriodStart(rightEdge, 0));
    Scroll(2);
    EXPECT_EQ(First(), settings->rangeStart);  // back, but no further than the range start
    Key(win::VK_END);
    Scroll(3);
    EXPECT_EQ(First(), settings->rangeEnd);
}

TEST_F(TimeScaledPaneTest, DraggingPastTheRightEdgeMovesTheRangeEndPastTheLeftStopsAtTheStart)
{
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    ShowPane();
    Key(win::VK_END);
    // Dragging moves the range end itself, so the old value is saved to measure the step from.
    const DateTime end = settings->rangeEnd;
    pane->AutoScroll(pane->Content().Right() + 5);
    EXPECT_EQ(First(), StepFrom(end, 1));
    // The range end follows the first visible date, so dragging can go on past the former end.
    EXPECT_EQ(settings->rangeEnd, First());
    Key(win::VK_HOME);
    pane->AutoScroll(pane->Content().Left() - 5);
    EXPECT_EQ(First(), settings->rangeStart);
    const DateTime before = First();
    pane->AutoScroll(pane->Content().Left() + 5);  // inside: nothing
    EXPECT_EQ(First(), before);
}

TEST_F(TimeScaledPaneTest, AStepRepaintsOnlyTheUncoveredStrip)
{
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    SamplePane& p = ShowPane();
    const DateTime before = First();
    p.painted.clear();
    Key(win::VK_RIGHT);
    // Both dates are measured after the scroll. Their distance is the width of one step, wherever
    // the content now stands.
    const int32_t shift = p.DateToX(StepFrom(before, 1)) - p.DateToX(before);
    ASSERT_EQ(First(), StepFrom(before, 1));
    ASSERT_FALSE(p.painted.empty());
    const Rectangle strip = p.painted.back();
    // Two pixels are allowed on top of the step for rounding.
    EXPECT_LE(strip.Width(), std::abs(shift) + 2);
    // A step forward moves the content left, so the uncovered strip lies at the right edge.
    EXPECT_EQ(strip.Right(), p.Content().Right());
    // Without blit scrolling the whole pane is painted again.
    p.SetBlitScrolling(false);
    p.painted.clear();
    Key(win::VK_RIGHT);
    ASSERT_FALSE(p.painted.empty());
    EXPECT_EQ(p.painted.back().Width(), p.CanvasRect().Width());
}

TEST_F(TimeScaledPaneTest, AScaleChangeOfTheBandCountReLaysThePaneOut)
{
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    SamplePane& p = ShowPane();
    const int16_t threeBands = p.AxisHeight();
    const int16_t top = p.Content().Top();
    settings->CalScale = TimeUnitHour;  // three bands as well
    BroadcastChange(nullptr, change_codes::kDisplayMetricsChanged);
    Pump();
    // With the number of bands unchanged the height stays, so the root hears nothing of a moved
    // axis.
    EXPECT_EQ(root->Count(change_codes::kChartTimeAxisMoved), 0);
    EXPECT_EQ(p.AxisHeight(), threeBands);
    settings->CalScale = TimeUnitQuarter;  // two bands
    BroadcastChange(nullptr, change_codes::kDisplayMetricsChanged);
    Pump();
    EXPECT_EQ(root->Count(change_codes::kChartTimeAxisMoved), 1);
    // For example, a bar of 48 falls to 32, and the 16 it gives up go to the content, whose top
    // rises by that much.
    EXPECT_EQ(p.AxisHeight(), threeBands / 3 * 2);
    EXPECT_EQ(p.Content().Top(), top + threeBands / 3);
    EXPECT_EQ(p.Bar().GetSize().Height(), p.AxisHeight());
    EXPECT_EQ(p.Bar().GetPosition().Y(), p.Content().Top());
}

TEST_F(TimeScaledPaneTest, ANewSizeLaysTheBarAndTheContentOut)
{
    for (const int16_t placement : {TimeScaledPane::BarAtTop, TimeScaledPane::BarAtBottom}) {
        SCOPED_TRACE(placement);
        // The pane of the previous round must go before ShowPane replaces its host.
        pane.reset();
        SamplePane& p = ShowPane(placement);
        p.ChangeSize(Dimension(500, 200));
        Pump();
        const int16_t height = p.CanvasRect().Height();  // less the scroll bar
        EXPECT_EQ(p.Bar().GetSize().Width(), p.CanvasRect().Width());
        EXPECT_EQ(p.Content().Height(), height - p.AxisHeight());
        // With a canvas 184 high and an axis of 48, a bar at the top starts at y 136 and the
        // content fills 0 to 136. A bar at the bottom starts at 0 and the content fills 48 to 184.
        EXPECT_EQ(p.Bar().GetPosition().Y(), placement == TimeScaledPane::BarAtTop ? height - p.AxisHeight() : 0);
        EXPECT_EQ(p.Content().Bottom(), placement == TimeScaledPane::BarAtTop ? 0 : p.AxisHeight());
    }
}

// Steps and pages end where the calendar cannot move on: on a calendar of holidays only, and
// at the end of the time axis.
TEST_F(TimeScaledPaneTest, StepsAndPagesEndWhereTheCalendarCannotMoveOn)
{
    Calendar idle("Idle");
    // With every day a holiday there is no working time to step to, so a search for the next
    // working moment has to give up by itself.
    idle.SetDaysNonWorking(0, FarDay);
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    ShowPane();
    settings->calendar = &idle;
    BroadcastChange(nullptr, change_codes::kPreferenceFileLoaded);
    Pump();
    for (const int16_t type : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(type);
        Scroll(type, 3);
        EXPECT_GE(First(), 0);
        EXPECT_LE(First(), FarDate);
    }
    // No date is checked after the keys; the test asks only that both calls return.
    Key(win::VK_RIGHT);
    Key(win::VK_LEFT);

    // The settings hold a pointer to the local calendar, so it is replaced before that calendar
    // goes out of scope.
    settings->calendar = world->Office();
    BroadcastChange(nullptr, change_codes::kPreferenceFileLoaded);
    Pump();
    // This is the furthest left edge the bar allows. The page, key and drag that follow all push
    // forward from it and must not pass it.
    const DateTime latest = pane->Bar().LatestLeftEdge();
    pane->SetFirstVisible(latest);
    Pump();
    for (int i = 0; i < 3; ++i) {
        Scroll(3);
        Key(win::VK_RIGHT);
        pane->AutoScroll(pane->Content().Right() + 5);
    }
    EXPECT_LE(First(), latest);
    EXPECT_LE(pane->RightEdgeDate(), FarDate);
}

TEST_F(TimeScaledPaneTest, TheDateLineShowsOnlyWithinTheVisibleDates)
{
    OpenProject(MakeDateTime(1993, 1, 6, 8), MakeDateTime(1993, 3, 1, 17));
    SamplePane& p = ShowPane();
    // With a canvas 284 high and the content's bottom at 0 this gives row 264, 20 pixels above the
    // bottom.
    const int32_t row = p.CanvasRect().Height() - p.Content().Bottom() - 20;  // top-down, inside the content
    const DateTime inside = StepFrom(First(), 5);
    struct Case {
        int16_t mode;
        DateTime date;
        bool drawn;
    };
    const Case cases[] = {
        {DateLineSpecified, inside, true},
        {DateLineNone, inside, false},
        {DateLineSpecified, StepFrom(First(), -3), false},
        {DateLineSpecified, StepFrom(p.RightEdgeDate(), 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        settings->dateLineMode = c.mode;
        settings->dateLineDate = c.date;
        p.RePaint();
        Pump();
        const std::string dark = Dark(p, row, 0, p.CanvasRect().Width() - 1);
        // The row has one character for each pixel, and the line is two pixels wide, so a drawn
        // line gives two marks and a hidden one none.
        EXPECT_EQ(std::count(dark.begin(), dark.end(), '#'), c.drawn ? 2 : 0) << dark;
        if (c.drawn) {
            const int32_t x = p.DateToX(c.date);
            // The date may fall on either of the two pixels, so its own column or the one to its
            // left is accepted.
            EXPECT_TRUE(IsDark(At(p, x, row)) || IsDark(At(p, x - 1, row)));
        }
    }
}

}  // namespace
}  // namespace axistest
