// The node chart legends painted headless: ten sample nodes under their class names, the title
// taking the top when shown, and painting leaving no trace in the undo list, the project or the
// change tree (the sample belongs to no project).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/undo_manager.h"
#include "model/project.h"
#include "network/node_chart_legend.h"
#include "network/node_format.h"
#include "node_fixture.h"

namespace {

using namespace nodetest;

// The recorder stands at the root of the change tree and collects the codes sent to it, so a test
// can tell whether painting announced a change.
class NodeChartLegendTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        root = std::make_unique<charttest::CodeRecorder>();
        // Recording is switched on and the step left by adding the task is cleared. A step found
        // after painting must then come from the legend, and the final check that recording is on
        // has a known start.
        UndoManager::Instance()->Enable();
        AddTask("Real");
        UndoManager::Instance()->Clear();
        format.zoom = 3;
    }
    void TearDown() override
    {
        // The legend was given the recorder as its parent node, so it is destroyed first.
        legend.reset();
        root.reset();
        NodeTest::TearDown();
    }
    // Replaces any earlier legend, so a reference from a previous call is no longer valid.
    NodeChartLegend& Show(bool title)
    {
        legend = std::make_unique<NetworkLegend>(frame.get(), root.get(), format, nullptr, title, nullptr);
        legend->ChangeSize(Dimension(800, 500));
        legend->ChangePosition(Point(0, 0));
        legend->Show();
        // Building and showing the legend may send codes of their own. They are dropped here so
        // that the list holds what the repaint sends.
        root->codes.clear();
        legend->RePaint();
        win::user::PumpUntilIdle();
        return *legend;
    }
    uint32_t LegendAt(Point p) const
    {
        win::POINT s = legend->ToWindowPoint(p);
        win::ClientToScreen(legend->Handle(), &s);
        return win::user::CurrentScreen().PixelAt(s.x, s.y);
    }

    NodeFormat format;
    std::unique_ptr<charttest::CodeRecorder> root;
    std::unique_ptr<NodeChartLegend> legend;
};

TEST_F(NodeChartLegendTest, PaintingDrawsTenSamplesAndLeavesNoTraceInUndoProjectOrChangeTree)
{
    const int32_t tasks = project->taskCount;
    NodeChartLegend& shown = Show(true);
    EXPECT_EQ(shown.Title(), "Network Diagram Legend");
    ASSERT_EQ(shown.SampleCentres().size(), 10u);
    for (const Point centre : shown.SampleCentres())
        EXPECT_EQ(LegendAt(centre), kWhite) << centre.X() << "," << centre.Y();  // a node's white inside
    std::string undo;
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo)) << undo;
    EXPECT_EQ(project->taskCount, tasks);
    EXPECT_TRUE(root->codes.empty());
    EXPECT_TRUE(UndoManager::Instance()->IsRecording()) << "recording is back on after the paint";
    KeepPicture("network_legend.png");
}

TEST_F(NodeChartLegendTest, WithoutTheTitleTheGridStartsHigher)
{
    // The height is copied out as a number before the second Show destroys the first legend. Y
    // grows upwards in these coordinates, so the larger value is the higher one.
    const int16_t titledTop = Show(true).SampleCentres().front().Y();
    const int16_t plainTop = Show(false).SampleCentres().front().Y();
    EXPECT_GT(plainTop, titledTop);
}

TEST_F(NodeChartLegendTest, TheOutlineTreeLegendHasItsOwnTitle)
{
    // This legend is never shown: its title is known from construction.
    OutlineTreeLegend tree(frame.get(), root.get(), format, nullptr, true, nullptr);
    EXPECT_EQ(tree.Title(), "Outline Tree Legend");
}

}  // namespace
