// The split view frame: a two-pane view laid out by its type's share, the divider dragged with
// its exclusive-or line and kept 30 pixels from the edges, the share kept per view type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "network/services/network_view_services.h"
#include "platform/gdi/gdi.h"
#include "view_world.h"

namespace {

using frametest::TestViewKinds;
using frametest::ViewWorld;

class SplitViewFrameTest : public ViewWorld {
protected:
    void Start()
    {
        StartWorld(1024, 768);
        for (int16_t type : {4, 5, 7})
            UseTestView(type, 2);
        UseTestView(view_types::TaskList, 1);
        MakeFrame();
    }
    SplitViewFrame& Split() { return *frame->ViewFrame(); }
    int16_t Width()
    {
        win::RECT client;
        win::GetClientRect(Split().Handle(), &client);
        return int16_t(client.right);
    }
    win::RECT Pane(size_t i) { return frametest::ClientRectIn(Split(), *TestViewKinds::last->Pane(i)); }
    // The two panes stand side by side 4 pixels apart, the chart taking the share of the width.
    void ExpectSplitAt(double share)
    {
        const int16_t w = Width();
        const int16_t chart = int16_t(std::lround(w * share));
        EXPECT_EQ(Pane(0).left, 0);
        EXPECT_EQ(Pane(0).right, w - chart);
        EXPECT_EQ(Pane(1).left, w - chart + 4);
        EXPECT_EQ(Pane(1).right, w);
    }
    // Presses in the gap between the panes, drags to x (the frame's client coordinates) and
    // lets go there.
    void DragDividerTo(int16_t x)
    {
        const int16_t y = int16_t(Pane(0).bottom / 2);
        win::POINT from{int16_t(Pane(0).right + 2), y};
        win::POINT to{x, y};
        win::ClientToScreen(Split().Handle(), &from);
        win::ClientToScreen(Split().Handle(), &to);
        frametest::inject::MoveMouse(int16_t(from.x), int16_t(from.y));
        frametest::inject::ButtonDown(int16_t(from.x), int16_t(from.y));
        frametest::inject::MoveMouse(int16_t((from.x + to.x) / 2), int16_t(to.y));
        frametest::inject::MoveMouse(int16_t(to.x), int16_t(to.y));
        frametest::inject::ButtonUp(int16_t(to.x), int16_t(to.y));
        win::user::PumpUntilIdle();
    }
};

TEST_F(SplitViewFrameTest, ANewNetworkDiagramOpensAtTheStoredShare)
{
    Start();
    frame->SwitchView(view_types::NetworkDiagram);
    EXPECT_DOUBLE_EQ(GetNetworkViewPrefs().chartWidth, 0.8);
    ExpectSplitAt(0.8);
    // The Gantt chart at its own share, a one-pane view over the whole frame.
    frame->SwitchView(view_types::GanttChart);
    ExpectSplitAt(0.67);
    frame->SwitchView(view_types::TaskList);
    const win::RECT only = Pane(0);
    EXPECT_EQ(only.left, 0);
    EXPECT_EQ(only.top, 0);
    EXPECT_EQ(only.right, Width());
    testsupport::SaveScreenPicture(Folder(), "split_view_frame_task_list.png");
}

TEST_F(SplitViewFrameTest, ADragToTheFarLeftStopsThirtyPixelsFromTheEdgeAndIsKept)
{
    Start();
    frame->SwitchView(view_types::NetworkDiagram);
    DragDividerTo(-200);
    const int16_t w = Width();
    // Dropped at 30: the divider stands at 28, the chart takes the rest.
    EXPECT_DOUBLE_EQ(GetNetworkViewPrefs().chartWidth, double(w - 28) / w);
    EXPECT_EQ(Pane(0).right, 28);
    EXPECT_EQ(Pane(1).left, 32);
    // The next network view opens with that split; the Gantt chart's share is its own.
    frame->SwitchView(view_types::GanttChart);
    ExpectSplitAt(0.67);
    EXPECT_DOUBLE_EQ(GetGanttPreferences().GanttWidth, 0.67);
    frame->SwitchView(view_types::NetworkDiagram);
    EXPECT_EQ(Pane(0).right, 28);
    // The other edge the same way; the outline tree keeps its own share.
    DragDividerTo(int16_t(w + 200));
    EXPECT_EQ(Pane(0).right, w - 30 - 2);
    EXPECT_DOUBLE_EQ(GetTreeViewPrefs().chartWidth, 0.8);
}

TEST_F(SplitViewFrameTest, ResizingKeepsTheShareNotThePixels)
{
    Start();
    frame->SwitchView(view_types::NetworkDiagram);
    DragDividerTo(300);
    const double share = GetNetworkViewPrefs().chartWidth;
    win::MoveWindow(frame->Handle(), 0, 0, 800, 600, true);
    win::user::PumpUntilIdle();
    EXPECT_LT(Width(), 900);
    ExpectSplitAt(share);
    EXPECT_DOUBLE_EQ(GetNetworkViewPrefs().chartWidth, share);
}

TEST_F(SplitViewFrameTest, TheDragLineDrawnTwiceLeavesThePixelsAsTheyWere)
{
    Start();
    frame->SwitchView(view_types::NetworkDiagram);
    win::user::PumpUntilIdle();
    win::RECT frameOnScreen;
    win::GetWindowRect(Split().Handle(), &frameOnScreen);
    const int16_t y = int16_t((frameOnScreen.top + frameOnScreen.bottom) / 2);
    // One screen row across the frame.
    auto row = [&] {
        std::vector<win::COLORREF> pixels;
        const win::HDC dc = win::GetDC(0);
        for (int16_t x = int16_t(frameOnScreen.left); x < frameOnScreen.right; ++x)
            pixels.push_back(win::GetPixel(dc, x, y));
        win::ReleaseDC(0, dc);
        return pixels;
    };
    const std::vector<win::COLORREF> before = row();
    win::POINT press{int16_t(Pane(0).right + 2), int16_t(Pane(0).bottom / 2)};
    win::ClientToScreen(Split().Handle(), &press);
    frametest::inject::MoveMouse(int16_t(press.x), y);
    frametest::inject::ButtonDown(int16_t(press.x), y);
    win::user::PumpUntilIdle();
    const std::vector<win::COLORREF> lineAtPress = row();
    EXPECT_NE(lineAtPress, before) << "the line shows";
    // Moved away, the line there is drawn and the one at the press drawn again: gone.
    frametest::inject::MoveMouse(int16_t(press.x - 150), y);
    win::user::PumpUntilIdle();
    const std::vector<win::COLORREF> moved = row();
    const size_t pressColumn = size_t(press.x - frameOnScreen.left);
    for (size_t x = pressColumn - 1; x <= pressColumn + 1; ++x)
        EXPECT_EQ(moved[x], before[x]) << x;
    // Back at the press: the same pixels as when it was first drawn there.
    frametest::inject::MoveMouse(int16_t(press.x), y);
    win::user::PumpUntilIdle();
    EXPECT_EQ(row(), lineAtPress);
    frametest::inject::ButtonUp(int16_t(press.x), y);
    win::user::PumpUntilIdle();
}

TEST_F(SplitViewFrameTest, AShareReadFromAFileOutsideZeroToOneIsKeptInTheFrame)
{
    struct Case {
        double share;
        int16_t left;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{0.8, 200}, {1.7, 0}, {-3.0, 1000}, {nan, 500}, {1e300, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SplitViewFrame::LeftPaneWidth(1000, c.share), c.left) << c.share;
}

}  // namespace
