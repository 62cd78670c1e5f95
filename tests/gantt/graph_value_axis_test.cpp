// The value axis pane on the headless screen: its line, a tick for every step and the labels,
// the listener told when the top of the scale moves, and the paint held back while painting
// is disabled.
#include <gtest/gtest.h>

#include <string>

#include "core/change_codes.h"
#include "draw/child_pane.h"
#include "gantt/graph_value_axis.h"
#include "tests/gantt/time_axis_fixture.h"

namespace axistest {
namespace {

class GraphValueAxisTest : public AxisTest {
protected:
    static constexpr int16_t kWidth = 60;
    static constexpr int16_t kHeight = 300;

    GraphValueAxis& ShowAxis()
    {
        axis = std::make_unique<GraphValueAxis>(frame.get(), nullptr, false, nullptr);
        axis->MoveChild(0, 0, kWidth, kHeight, true);
        axis->SetPlotEdges(280, 20);
        axis->Show();
        Pump();
        return *axis;
    }
    void TearDown() override
    {
        axis.reset();
        AxisTest::TearDown();
    }
    // The top-down rows of a column of the axis that hold dark pixels, as runs.
    int DarkRuns(int32_t x) const
    {
        int runs = 0;
        bool inRun = false;
        for (int32_t y = 0; y < kHeight; ++y) {
            const bool dark = IsDark(At(*axis, x, y));
            runs += dark && !inRun ? 1 : 0;
            inRun = dark;
        }
        return runs;
    }

    std::unique_ptr<GraphValueAxis> axis;
};

TEST_F(GraphValueAxisTest, PaintsTheLineATickPerStepAndTheLabels)
{
    GraphValueAxis& pane = ShowAxis();
    int changes = 0;
    pane.SetTopChangedListener([&] { ++changes; });
    EXPECT_DOUBLE_EQ(pane.SetRange(0, 37000), 40000);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(pane.SetRange(0, 36000), 40000);
    EXPECT_EQ(changes, 1) << "the same top tells nobody";
    EXPECT_DOUBLE_EQ(pane.Scale().Divisor(), 1000);
    Pump();
    KeepPicture("graph_value_axis.png");

    EXPECT_EQ(pane.ValueToY(0), 20);
    EXPECT_EQ(pane.ValueToY(40000), 280);
    EXPECT_EQ(pane.ValueToY(10000), 85);
    // The axis line runs the plot's height along the right edge.
    EXPECT_EQ(DarkRuns(kWidth - 1), 1);
    EXPECT_TRUE(IsDark(At(pane, kWidth - 1, kHeight - 1 - 150)));
    EXPECT_FALSE(IsDark(At(pane, kWidth - 1, kHeight - 1 - 290)));
    // Five ticks (0, 10, 20, 30, 40 thousands), and labels left of them.
    EXPECT_EQ(DarkRuns(kWidth - 2), 5);
    EXPECT_TRUE(AnyDark(pane, 0, kWidth - 10, 0, kHeight - 1));
    EXPECT_GE(pane.PreferredWidth(), 5);
}

TEST_F(GraphValueAxisTest, APaintWhilePaintingIsDisabledWaitsForTheEnableBroadcast)
{
    GraphValueAxis& pane = ShowAxis();
    SetPaintEnabled(false);
    pane.SetRange(0, 8);
    Pump();
    EXPECT_TRUE(pane.PaintPending());
    EXPECT_EQ(DarkRuns(kWidth - 2), 0);
    SetPaintEnabled(true);
    ChangeRecord record{};
    record.code = change_codes::kPaintEnabled;
    pane.Notify(record);
    Pump();
    EXPECT_FALSE(pane.PaintPending());
    EXPECT_EQ(DarkRuns(kWidth - 2), 5);  // 0, 2, 4, 6, 8
}

}  // namespace
}  // namespace axistest
