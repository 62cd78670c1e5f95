// Panes standing on a page: a time-scaled pane's calendar bar is drawn over the pane wherever
// the pane stands, and a pane is cut at the last date to print.
#include "report/printed_panes.h"

#include <gtest/gtest.h>

#include "draw/canvas.h"
#include "gantt/gantt_chart.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/report/renderers/renderer_fixture.h"

namespace renderertest {
namespace {

using axistest::Day;

class PrintedPanesTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // A sheet of 800 x 300 dots without margins: the body is the memory page.
        setup.physicalWidth = setup.printableWidth = 800;
        setup.physicalHeight = setup.printableHeight = 300;
        setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin = 0.0;
        settings->rangeStart = settings->firstVisibleDate = Day(4);
        settings->rangeEnd = Day(4) + 100 * MinutesPerDay;
    }
    // Marked (not white) pixels of the page in the columns x0..x1, all rows.
    static int Marked(const canvastest::MemoryPage& page, int16_t x0, int16_t x1, int16_t height)
    {
        int marked = 0;
        for (int16_t y = 0; y < height; ++y)
            for (int16_t x = x0; x <= x1; ++x)
                marked += page.At(x, y) != canvastest::kWhite ? 1 : 0;
        return marked;
    }
};

TEST_F(PrintedPanesTest, ACalendarBarIsDrawnOverItsPaneWhereverThePaneStandsOnThePage)
{
    canvastest::MemoryPage page(800, 300);
    Canvas canvas(page.Window(), false);
    GanttChart chart(frame.get(), nullptr, GetGanttPreferences(), &canvas);
    PlaceTimeScaledPane(chart, 400, 0, 400, 300, TimeScaledPane::BarAtTop);
    chart.Bar().PaintBands();
    EXPECT_GT(Marked(page, 400, 799, 300), 0) << "the bands over the pane";
    EXPECT_EQ(Marked(page, 0, 399, 300), 0) << "nothing left of the pane";
}

TEST_F(PrintedPanesTest, APaneIsCutAtTheFinishOnlyWhenItsRightEdgeLiesAfterIt)
{
    canvastest::MemoryPage page(800, 300);
    Canvas canvas(page.Window(), false);
    GanttChart chart(frame.get(), nullptr, GetGanttPreferences(), &canvas);
    PlaceTimeScaledPane(chart, 100, 0, 600, 300, TimeScaledPane::BarAtTop);
    const DateTime edge = chart.RightEdgeDate();
    EXPECT_FALSE(CutAtFinish(chart, 100, 0, 300, edge, TimeScaledPane::BarAtTop));
    EXPECT_EQ(chart.CanvasRect().Width(), 600);
    const DateTime finish = Day(6);
    ASSERT_LT(finish, edge);
    EXPECT_TRUE(CutAtFinish(chart, 100, 0, 300, finish, TimeScaledPane::BarAtTop));
    EXPECT_EQ(chart.CanvasRect().Width(), chart.DateToX(finish));
    EXPECT_LE(chart.RightEdgeDate(), finish + MinutesPerDay);
}

}  // namespace
}  // namespace renderertest
