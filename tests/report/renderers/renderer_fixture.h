// The print jobs of the time-scaled views under test: the graph world of the Gantt tests (a
// project with Ann and Bob on the Office calendar, the test's graph selected) with the printing
// world of the print job tests.
#pragma once

#include <gtest/gtest.h>

#include "tests/gantt/graph_fixture.h"
#include "tests/report/renderers/printing_world.h"

namespace renderertest {

class RendererTest : public axistest::GraphTest, public PrintingWorld {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        StartPrinting(8);
    }
    void TearDown() override
    {
        StopPrinting();
        GraphTest::TearDown();
    }

    // A finish halfway through the second page across of a job made now, whose chart's right
    // edge on its first page is the one given.
    template <typename Job, typename ChartOf>
    DateTime HalfwayThroughTheSecondPage(DateTime start, ChartOf chartOf)
    {
        Job measure(frame.get(), false);
        measure.FirstPage();
        const DateTime firstEdge = chartOf(measure).RightEdgeDate();
        return firstEdge + (firstEdge - start) / 2;
    }

    // The time axis settings' range and first visible date are as they were once a job that
    // moved them is gone.
    template <typename Job>
    void ExpectTheRangeBackAfterTheJob()
    {
        TimeAxisSettings& axis = *settings;
        axis.rangeStart = axistest::Day(1);
        axis.rangeEnd = axistest::Day(30);
        axis.firstVisibleDate = axistest::Day(6);
        {
            Job job(frame.get(), false);
            job.GoToPage(2);
            EXPECT_NE(axis.firstVisibleDate, axistest::Day(6));
        }
        EXPECT_EQ(axis.rangeStart, axistest::Day(1));
        EXPECT_EQ(axis.rangeEnd, axistest::Day(30));
        EXPECT_EQ(axis.firstVisibleDate, axistest::Day(6));
    }
};

}  // namespace renderertest
