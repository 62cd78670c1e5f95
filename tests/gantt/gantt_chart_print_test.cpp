// The Gantt chart drawn on a printed page: no row cut by the bottom of the chart area, the page
// frame, and the page's next top row. Read back from the PDF with pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "draw/canvas.h"
#include "draw/pane_surface_factory.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_startup.h"
#include "model/task_fields.h"
#include "platform/classlib/printer.h"
#include "support/kept_pictures.h"
#include "support/pdf_text.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/gantt/gantt_chart_fixture.h"
#include "tests/gantt/gantt_run_world.h"

namespace charttest {
namespace {

// One page holding a chart of the open projects, its chart area ending partway down a row.
class ChartPrintJob : public Printer {
public:
    // The preferences are held by reference, so the caller's object must outlive the job. The
    // parent is a borrowed window that the chart is created under.
    ChartPrintJob(const std::string& output, ::Window* parent, GanttPreferences& preferences)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", output.c_str()), parent_(parent),
          preferences_(preferences)
    {}
    // The rows the chart area holds, in rows and a half.
    double rowsOnPage = 4.5;
    // Results copied out of PrintPage, because the chart lives only as long as that call. The -1
    // values show a test that the page was never drawn.
    int32_t lastVisibleRow = -1;
    int16_t printBottom = -1;
    int16_t chartTop = -1;
    int16_t rowHeight = -1;
    bool offScreen = false;

protected:
    // Lays the chart out twice: first over the whole body to learn the axis and row heights, then
    // at a height computed from them. It needs a first row that is a task, since that row's height
    // is measured.
    bool PrintPage(int16_t) override
    {
        Canvas canvas(*this);
        const Rectangle body = canvas.GetBodyRect();
        GanttChart chart(parent_, nullptr, preferences_, &canvas);
        chart.MoveChild(body.Left(), body.Bottom(), body.Width(), body.Height(), false);
        chart.LayoutAxis(TimeScaledPane::BarAtTop);
        rowHeight = chart.TaskRowHeight(*chart.RowAt(0).task);
        // Make the chart area end halfway down a row.
        const int16_t height = int16_t(chart.AxisHeight() + rowsOnPage * rowHeight);
        // The top edge stays at the top of the body and the bottom is moved. With an axis 40 high
        // and rows of 20, the height is 40 + 4.5 * 20 = 130, which ends the area in the middle of
        // the fifth row.
        chart.MoveChild(body.Left(), int16_t(body.Top() - height), body.Width(), height, false);
        chart.LayoutAxis(TimeScaledPane::BarAtTop);
        chart.ReSize(ReSizeEvt(Event(0, 0, 0, 0)));
        TimeAxisSettings& axis = chart.Bar().Settings();
        axis.rangeStart = MakeDateTime(1992, 12, 1);
        axis.rangeEnd = MakeDateTime(1993, 3, 1);
        // The first visible date is a little before the project start of 4 January, so the bars
        // and their labels fall on the page. The fields are set before ApplySettings is called.
        axis.firstVisibleDate = MakeDateTime(1993, 1, 1);
        chart.Bar().ApplySettings();
        chart.PrintContents(chart.Content());
        // Read after printing, while the chart still exists.
        lastVisibleRow = chart.LastVisibleRow();
        printBottom = chart.PrintBottom();
        chartTop = chart.Content().Top();
        offScreen = chart.OffScreen();
        return false;
    }

private:
    ::Window* parent_;
    GanttPreferences& preferences_;
};

class ChartPrintTest : public canvastest::CanvasTest {
protected:
    // The calendar is read after the run world is made, and the time axis settings are registered
    // before a chart is built.
    void SetUp() override
    {
        CanvasTest::SetUp();
        InstallPaneSurfaceFactory();
        world = std::make_unique<gantttest::GanttRunWorld>();
        settings = std::make_unique<TimeAxisSettings>();
        TimeAxisSettingsMade(*settings);
        RegisterTimeAxisSettings(settings.get());
        settings->calendar = DefaultCalendarCell();
        settings->CalScale = TimeUnitDay;
        model = std::make_unique<ChartModel>();
        parent = std::make_unique<TopAppWindow>("Print", nullptr, Dimension(200, 200));
    }
    void TearDown() override
    {
        parent.reset();
        model.reset();
        // The registration holds a plain pointer, so it is cleared before the settings are
        // destroyed.
        RegisterTimeAxisSettings(nullptr);
        TimeAxisSettingsGoing(*settings);
        settings.reset();
        world.reset();
        RemovePaneSurfaceFactory();
        CanvasTest::TearDown();
    }

    // Held by pointer so that TearDown can destroy them in a chosen order, the window before the
    // model and the world after both.
    std::unique_ptr<gantttest::GanttRunWorld> world;
    std::unique_ptr<TimeAxisSettings> settings;
    std::unique_ptr<ChartModel> model;
    std::unique_ptr<TopAppWindow> parent;
    GanttPreferences prefs;
};

TEST_F(ChartPrintTest, APrintedPageShowsNoRowCutByTheBottomOfTheChartArea)
{
    Project& a = model->NewProject();
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"};
    for (const char* name : names) {
        Task& task = model->AddTask(a, name, 2);
        // Puts each name beside its bar as text, which is what the search of the PDF relies on to
        // tell which rows were printed.
        task.rightGanttLabel = TaskField::TaskName;
    }
    Schedule(a);
    const std::filesystem::path pdf = temp_.Path() / "chart.pdf";
    // The job writes to a T: path, while the test reads the same file through the temporary
    // folder.
    ChartPrintJob job("T:\\chart.pdf", parent.get(), prefs);
    ASSERT_TRUE(job.isValid());
    RegisterCurrentPrinter(&job);
    EXPECT_TRUE(job.Start());
    // The global registration is cleared once the job has run, so it does not outlast the local
    // job object.
    RegisterCurrentPrinter(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(pdf, keep / "gantt_chart_print.pdf", std::filesystem::copy_options::overwrite_existing);

    EXPECT_TRUE(job.offScreen);
    // Four whole rows fit; the fifth is cut and becomes the next page's top row.
    EXPECT_EQ(job.lastVisibleRow, 4);
    // With rows of 20 the printing stops 80 below the top of the chart, not at the 90 where the
    // area ends.
    EXPECT_EQ(job.printBottom, job.chartTop - 4 * job.rowHeight);
    const std::string text = testsupport::PdfText(pdf);
    for (const char* shown : {"Alpha", "Bravo", "Charlie", "Delta"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Echo is the row cut in half and Foxtrot lies wholly below the area, so neither name may
    // appear, not even as part of a row.
    for (const char* cut : {"Echo", "Foxtrot"})
        EXPECT_EQ(text.find(cut), std::string::npos) << cut << "\n" << text;
}

}  // namespace
}  // namespace charttest
