// The calendar bar printed on a 300 dpi PDF page, as the print renderers draw it: the plain
// range of the projects, and every period's label drawn with the bar's alignment, the first
// one without the screen's fallbacks. Read back with pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "draw/canvas.h"
#include "draw/pane_surface_factory.h"
#include "gantt/gantt_startup.h"
#include "gantt/time_axis.h"
#include "platform/classlib/printer.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "support/kept_pictures.h"
#include "support/pdf_text.h"
#include "tests/gantt/gantt_run_world.h"

namespace {

class BarPrintJob : public Printer {
public:
    BarPrintJob(const std::string& output, ::Window* parent, TimeAxisSettings& settings)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", output.c_str()), parent_(parent),
          settings_(settings)
    {}
    DateTime rangeStart = -1;
    DateTime rangeEnd = -1;
    int32_t firstBandLabels = -1;

protected:
    bool PrintPage(int16_t) override
    {
        Canvas canvas(*this);
        const Rectangle body = canvas.GetBodyRect();
        TimeAxis bar(parent_, nullptr, settings_, false, false, &canvas);
        bar.RangeFromProjects();
        rangeStart = settings_.rangeStart;
        rangeEnd = settings_.rangeEnd;
        settings_.rangeStart = MakeDateTime(1992, 12, 1);
        settings_.firstVisibleDate = MakeDateTime(1993, 1, 6, 12);  // a Wednesday noon
        const int16_t height = int16_t(bar.BandCount() * bar.BandHeight());
        bar.MoveChild(body.Left(), int16_t(body.Top() - height), body.Width(), height, false);
        bar.PaintBands();
        firstBandLabels = bar.LabelsDrawn(1);
        return false;
    }

private:
    ::Window* parent_;
    TimeAxisSettings& settings_;
};

class TimeAxisPrintTest : public canvastest::CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        InstallPaneSurfaceFactory();
        world = std::make_unique<gantttest::GanttRunWorld>();
        settings = std::make_unique<TimeAxisSettings>();
        TimeAxisSettingsMade(*settings);
        parent = std::make_unique<TopAppWindow>("Print", nullptr, Dimension(200, 200));
    }
    void TearDown() override
    {
        parent.reset();
        TimeAxisSettingsGoing(*settings);
        settings.reset();
        world.reset();
        RemovePaneSurfaceFactory();
        CanvasTest::TearDown();
    }

    std::unique_ptr<gantttest::GanttRunWorld> world;
    std::unique_ptr<TimeAxisSettings> settings;
    std::unique_ptr<TopAppWindow> parent;
};

TEST_F(TimeAxisPrintTest, EveryWeekIsLabelledAndTheRangeIsThePlainOne)
{
    settings->CalScale = TimeUnitDay;
    const std::filesystem::path pdf = temp_.Path() / "bar.pdf";
    BarPrintJob job("T:\\bar.pdf", parent.get(), *settings);
    ASSERT_TRUE(job.isValid());
    RegisterCurrentPrinter(&job);
    EXPECT_TRUE(job.Start());
    RegisterCurrentPrinter(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(pdf, keep / "time_axis_print.pdf",
                                   std::filesystem::copy_options::overwrite_existing);

    // Without a project the printed range is today, not widened by a window's width.
    EXPECT_EQ(job.rangeStart, TodayAsDateMinutes());
    EXPECT_EQ(job.rangeEnd, TodayAsDateMinutes());
    const std::string text = testsupport::PdfText(pdf);
    // The week of Monday 4 January is cut at the page's left edge and is still labelled in
    // its own period (no fallback), and the weeks after it all have their label.
    EXPECT_GT(job.firstBandLabels, 3);
    for (const char* label : {"Jan 4", "Jan 11", "Jan 18", "Jan 25"})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
}

}  // namespace
