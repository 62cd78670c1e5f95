// The Gantt view's print job: rows of pages that start with the row that did not fit whole,
// the sheet and the headings on the pages the settings say, a manual range cutting the last
// page across, the legend band and the legend page, the too-big flag, and the pages printed
// through the PDF printer with a test sheet beside the chart.
#include "report/gantt_print_renderer.h"
#include "report/gantt_graph_print_renderer.h"
#include "report/record_kinds.h"
#include "report/report_band_run.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "draw/child_pane.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/gantt_legend.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "gantt/gantt_print_sheet.h"
#include "gantt/gantt_sheet.h"
#include "grid/default_column_sets.h"
#include "resource/assignment_prototypes.h"
#include "model/task_fields.h"
#include "report/print_job_factory.h"
#include "report/print_renderers.h"
#include "report/print_view.h"
#include "report/services/report_services.h"
#include "frame/services/batch_services.h"
#include "platform/user/message_box.h"
#include "support/kept_pictures.h"
#include "tests/gantt/gantt_chart_fixture.h"
#include "tests/report/renderers/page_bands.h"
#include "tests/report/renderers/renderer_fixture.h"
#include "tests/report/renderers/reviewed_page.h"

namespace renderertest {
namespace {

using axistest::Day;

// A sheet of three 400-unit columns listing the chart's rows from its top row: "S-" and the
// task's name on each row that fits whole, "Task Name" on the title row.
class TestSheet : public GanttPrintSheet {
public:
    // Three columns of this width make 1200 units at most, and the width test subtracts exactly
    // that from the page body to get the chart's width.
    static constexpr int16_t kColumnWidth = 400;

    // The page surface goes to the pane, so the sheet prints on the same surface as the chart
    // beside it. The chart is held by reference and must outlive the sheet, because Paint asks it
    // for rows and heights.
    TestSheet(::Window* parent, GanttChart& chart, DrawSurface* page) : pane_(parent, page, *this), chart_(chart) {}

    ChildPane& Pane() override { return pane_; }
    void HideFocusMarks() override { focusHidden = true; }
    void ShowTitleRow(bool shown) override { titled = shown; }
    // Gives whole columns only, by integer division: 1000 units available hold 2 columns, so 800
    // comes back. Less than 400 or a negative width gives 0, and 1200 or more stays at the three
    // columns there are.
    int16_t FittingColumnsWidth(int16_t available) override
    {
        return int16_t(kColumnWidth * std::clamp(available / kColumnWidth, 0, 3));
    }
    // Only records the position. Paint starts listing at top, and the tests compare top with the
    // chart's own top row to see that both were moved together.
    void ScrollToTopLeft(int32_t row, int32_t column) override
    {
        top = row;
        left = column;
    }
    void Paint() override
    {
        ++painted;
        // Y values fall towards the foot of the page, so each step down is a subtraction and the
        // top edge is the larger number.
        int32_t y = pane_.CanvasRect().Top();
        if (titled) {
            // The title row is given the height of the chart's calendar bar, so the first listed
            // row starts level with the first row of bars. The text is placed after the
            // subtraction, 4 units above the title row's lower edge.
            y -= chart_.AxisHeight();
            pane_.TextPrint("Task Name", Point(20, int16_t(y + 4)));
        }
        // Lists rows from top until one would not fit whole. It works from the chart's row
        // heights, so it should stop at the same row as the chart does.
        for (int32_t r = top; r < chart_.ListedRows(); ++r) {
            const GanttRow row = chart_.RowAt(r);
            const int32_t next = y - chart_.RowHeight(row);
            // The test is strict: a row whose lower edge falls exactly on the canvas bottom still
            // counts as whole and is printed.
            if (next < pane_.CanvasRect().Bottom())
                break;
            // A row without a task prints nothing but still takes its height, which keeps the rows
            // below it level with the chart.
            if (row.task)
                pane_.TextPrint(("S-" + std::string(row.task->taskName.Text())).c_str(), Point(20, int16_t(next + 4)));
            y = next;
        }
    }

    bool focusHidden = false;
    bool titled = true;
    // Both positions start at -1, a value no real row or column has, so a sheet that was never
    // scrolled can be told from one scrolled to row 0.
    int32_t top = -1;
    int32_t left = -1;
    int painted = 0;

private:
    class SheetPane : public ChildPane {
    public:
        SheetPane(::Window* parent, DrawSurface* page, TestSheet&) : ChildPane(parent, nullptr, 1, page) {}
    };
    SheetPane pane_;
    GanttChart& chart_;
};

// A borrowed pointer to the sheet made last. The print job owns the sheet, so this may be read
// only while that job lives, and making another job points it to the newer sheet.
TestSheet* lastSheet = nullptr;

// Has the signature the sheet maker slot expects. SetUp puts it in the slot, and each job made
// after that gets a TestSheet from here.
std::unique_ptr<GanttPrintSheet> MakeTestSheet(::Window* parent, GanttChart& chart, DrawSurface* page)
{
    // The concrete type is kept here so that its address can be stored before ownership passes to
    // the caller as a plain GanttPrintSheet.
    auto sheet = std::make_unique<TestSheet>(parent, chart, page);
    lastSheet = sheet.get();
    return sheet;
}

// A legend band of a fixed height that prints its name and counts its drawings.
class TestLegend : public PrintLegendBand {
public:
    // The fixed height lets a test work out the chart's height as the body less 300, whatever
    // fonts are in use.
    int16_t NaturalHeight(DrawSurface&) override { return 300; }
    // The printed words are what the tests look for in the PDF's text to tell which pages carry
    // the legend.
    void DrawSamples(DrawSurface& surface, const Rectangle& area) override
    {
        ++drawn;
        surface.TextPrint(String("Legend Samples"), Point(int16_t(area.Left() + 40), int16_t(area.Bottom() + 40)));
    }
    // Static because the band is made by a lambda and handed over to the job, so a test has no
    // pointer to it. The count also outlives the band, and SetUp sets it back to 0 for each test.
    static inline int drawn = 0;
};

// Pads to at least two digits, so task 1 is "Task 01" and a search for it does not also hit "Task
// 10". Three-digit numbers are written whole, as in "Task 300".
std::string TaskName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "Task %02d", n);
    return name;
}

// The common ground of the Gantt print tests: 300 one-day tasks over a fixed range of two months,
// enough to need several pages both across and down. Tests that want a single page across shorten
// the range and the day spacing. The fixtures further down build on this one, so a change to these
// defaults reaches their tests too.
class GanttPrintRendererTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The factory picks the job by this number. Type 5 gives the Gantt job, or the job with
        // the graph when that is switched on, and type 8 gives the graph alone.
        printedViewType = 5;
        model = std::make_unique<charttest::ChartModel>();
        Project& p = model->NewProject();
        for (int n = 1; n <= kTasks; ++n)
            model->AddTask(p, TaskName(n).c_str(), 1);
        charttest::Schedule(p);
        OpenProjects()->active = &p;
        // A wide day makes two months run over more than one page across. Many tests set it to 1
        // to get down to one page.
        settings->gridSpacing[TimeUnitDay] = 40;
        // A manual range fixes the dates printed, so the number of pages across does not hang on
        // the projects' dates or on the labels beside the bars.
        print().ManualDateRange = 1;
        print().ManualStart = MakeDateTime(1993, 1, 4);
        print().ManualFinish = MakeDateTime(1993, 3, 4);
        // Has to be set before a job is made, because the job takes its sheet from this slot.
        // WalkPages and the tests that read lastSheet depend on it.
        GanttPrintSheetMakerSlot() = &MakeTestSheet;
        TestLegend::drawn = 0;
    }
    void TearDown() override
    {
        // The slot is shared by the whole test program, so it is emptied here to keep later tests
        // from getting this sheet.
        GanttPrintSheetMakerSlot() = nullptr;
        lastSheet = nullptr;
        // Takes back the Gantt job that some tests register. Type 8 is not taken back here, so a
        // test that registers all time-scaled jobs has to remove that one itself.
        RegisterPrintJob(5, nullptr);
        model.reset();
        RendererTest::TearDown();
    }
    static GanttPrintSettings& print() { return *GetGanttPrintSettings(); }

    // Every page in order: its row and column, and what it shows.
    struct Page {
        int16_t row, column;
        bool descriptions, headings, barShown, titled;
        int32_t topRow, lastVisible;
    };
    // Steps through the job and copies what each page shows. Copies are needed because the job's
    // chart and sheet are moved on for the next page. It reads lastSheet, so it works only with
    // TestSheet in the maker slot. If the first page is refused, the result is empty.
    static std::vector<Page> WalkPages(GanttPrintRenderer& job)
    {
        std::vector<Page> pages;
        for (bool more = job.FirstPage(); more; more = job.NextPage()) {
            GanttChart& chart = job.Chart();
            pages.push_back({job.PageRow(), job.PageColumn(), job.DescriptionsShown(), job.HeadingsShown(),
                             chart.BarPlacement() != TimeScaledPane::NoBar, lastSheet->titled, chart.TopRow(),
                             chart.LastVisibleRow()});
        }
        return pages;
    }

    // Makes a project of that many one-day tasks the active one.
    Project& UseProjectOf(int tasks)
    {
        Project& p = model->NewProject();
        for (int n = 1; n <= tasks; ++n)
            model->AddTask(p, TaskName(n).c_str(), 1);
        charttest::Schedule(p);
        OpenProjects()->active = &p;
        return p;
    }

    static constexpr int kTasks = 300;
    std::unique_ptr<charttest::ChartModel> model;
};

// LastVisibleRow is the index of the first row that did not fit whole, so it is also the top row
// of the next row of pages. If a page starts at row 0 and its last visible row is 40, rows 0 to 39
// are whole and the pages below start at 40.
TEST_F(GanttPrintRendererTest, EachRowOfPagesStartsWithTheRowThatDidNotFitWhole)
{
    GanttPrintRenderer job(frame.get(), false);
    ASSERT_FALSE(job.IsTooBig());
    ASSERT_NE(job.Sheet(), nullptr);
    EXPECT_TRUE(lastSheet->focusHidden);
    const std::vector<Page> pages = WalkPages(job);
    ASSERT_GE(job.PagesDown(), 2);
    ASSERT_GE(job.PagesAcross(), 2);
    EXPECT_EQ(job.PageCount(), int16_t(pages.size()));
    EXPECT_EQ(int(pages.size()), job.PagesAcross() * job.PagesDown());
    int32_t expectedTop = 0;
    // Pages run across first and then down. With 2 pages across, index 3 is page row 3 / 2 + 1 = 2
    // and page column 3 % 2 + 1 = 2.
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        // The expected top changes only at column 1. The pages to the right show the same tasks at
        // later dates, and the page just before column 1 is the last one of the row of pages
        // above.
        if (page.column == 1 && i > 0)
            expectedTop = pages[i - 1].lastVisible;
        EXPECT_EQ(page.topRow, expectedTop) << "page " << i + 1;
        EXPECT_EQ(page.row, int16_t(i / job.PagesAcross() + 1));
        EXPECT_EQ(page.column, int16_t(i % job.PagesAcross() + 1));
    }
    EXPECT_GE(pages.back().lastVisible, kTasks - 1) << "the last row of pages holds the last task";
    // Going straight to a page must land where the walk did, and the sheet must be scrolled along
    // with the chart, or the names would stand beside other tasks' bars.
    for (int16_t n = 1; n <= job.PageCount(); ++n) {
        ASSERT_TRUE(job.GoToPage(n));
        EXPECT_EQ(job.PageRow(), pages[size_t(n - 1)].row);
        EXPECT_EQ(job.PageColumn(), pages[size_t(n - 1)].column);
        EXPECT_EQ(lastSheet->top, job.Chart().TopRow()) << "the sheet pages down with the chart";
    }
    EXPECT_FALSE(job.GoToPage(int16_t(job.PageCount() + 1)));
}

// Adds up the heights of the rows before LastVisibleRow and expects the chart's print bottom
// exactly there. That edge lies within the content, and one more row would pass below it. The 300
// tasks make sure there is a next row to ask for.
TEST_F(GanttPrintRendererTest, NoRowIsCutAtTheChartsBottom)
{
    GanttPrintRenderer job(frame.get(), false);
    job.FirstPage();
    GanttChart& chart = job.Chart();
    const int32_t last = chart.LastVisibleRow();
    int32_t y = chart.Content().Top();
    for (int32_t r = 0; r < last; ++r)
        y -= chart.RowHeight(chart.RowAt(r));
    EXPECT_EQ(chart.PrintBottom(), y);
    EXPECT_GE(chart.PrintBottom(), chart.Content().Bottom());
    EXPECT_LT(chart.PrintBottom() - chart.RowHeight(chart.RowAt(last)), chart.Content().Bottom())
        << "the next row would not fit whole";
}

// One pair of settings. The checks below give the values their effect: Descriptions 56 puts the
// sheet on every page, 32 on the first column only and 0 on none. Column Headings 7 puts them on
// every page and 4 on the top row of pages.
struct PagingCase {
    int16_t descriptions;
    int16_t headings;
};

TEST_F(GanttPrintRendererTest, TheSheetAndTheHeadingsStandOnThePagesTheSettingsSay)
{
    const PagingCase cases[] = {{32, 4}, {56, 4}, {32, 7}, {56, 7}, {0, 4}};
    for (const PagingCase& c : cases) {
        SCOPED_TRACE("Descriptions " + std::to_string(c.descriptions) + ", Column Headings " +
                     std::to_string(c.headings));
        print().Descriptions = c.descriptions;
        print().ColumnHeadings = c.headings;
        GanttPrintRenderer job(frame.get(), false);
        // Each pass makes a new job after changing the settings, so what a page shows comes from
        // this pair alone.
        const std::vector<Page> pages = WalkPages(job);
        ASSERT_GE(pages.size(), 4u);
        for (const Page& page : pages) {
            SCOPED_TRACE("page row " + std::to_string(page.row) + " column " + std::to_string(page.column));
            const bool descriptions = c.descriptions == 56 || (c.descriptions == 32 && page.column == 1);
            const bool headings = c.headings == 7 || page.row == 1;
            EXPECT_EQ(page.descriptions, descriptions);
            EXPECT_EQ(page.headings, headings);
            EXPECT_EQ(page.barShown, headings) << "the calendar bar";
            // The title flag belongs to the sheet, so it is compared only on pages where the sheet
            // stands. Elsewhere it says nothing about the page.
            if (descriptions) {
                EXPECT_EQ(page.titled, headings) << "the sheet's titles";
            }
        }
    }
}

TEST_F(GanttPrintRendererTest, WithoutTheSheetTheChartTakesTheWholeWidth)
{
    print().Descriptions = 32;
    GanttPrintRenderer job(frame.get(), false);
    const int16_t body = GetPageSetup().GetBodySize().Width();
    ASSERT_TRUE(job.GoToPage(1));
    // The sheet gets whole columns and the chart the rest. With a body of 2000 units, 0.9 of it is
    // 1800, which would hold 4 columns. The sheet has only 3, so it takes 1200 and leaves 800 to
    // the chart.
    EXPECT_EQ(lastSheet->Pane().CanvasRect().Width(), 3 * TestSheet::kColumnWidth)
        << "the whole columns within 0.9 of the body";
    EXPECT_EQ(job.Chart().CanvasRect().Width(), body - 3 * TestSheet::kColumnWidth);
    // Page 2 is in the second column because the range needs at least two pages across. With
    // Descriptions at 32 the sheet is not there, and the chart gets its width back.
    ASSERT_TRUE(job.GoToPage(2));
    EXPECT_EQ(job.Chart().CanvasRect().Width(), body);
}

TEST_F(GanttPrintRendererTest, AManualRangeEndingMidPageEndsTheLastPageAcrossAtTheFinish)
{
    // Set before the finish is worked out below, because the sheet would narrow the chart on the
    // first page and move the middle of the second page to another date.
    print().Descriptions = 0;
    print().ManualFinish = HalfwayThroughTheSecondPage<GanttPrintRenderer>(
        print().ManualStart, [](GanttPrintRenderer& job) -> GanttChart& { return job.Chart(); });

    GanttPrintRenderer job(frame.get(), false);
    EXPECT_EQ(job.PagesAcross(), 2);
    ASSERT_TRUE(job.GoToPage(2));
    EXPECT_TRUE(job.LastAcross());
    GanttChart& chart = job.Chart();
    // The page is cut at the finish: the finish date falls on the chart's right edge and no empty
    // days follow it. The chart is then about half a page wide, and the limit of three quarters
    // below leaves room for rounding to whole units.
    EXPECT_EQ(chart.DateToX(print().ManualFinish), chart.CanvasRect().Width());
    EXPECT_LT(chart.CanvasRect().Width(), GetPageSetup().GetBodySize().Width() * 3 / 4);
    // NextAcross refuses at the last column and leaves the job on its page, so NextDown can still
    // go on to the next row of pages from there.
    EXPECT_FALSE(job.NextAcross());
    // Row 2 of pages starts at column 1 again.
    ASSERT_TRUE(job.NextDown());
    EXPECT_EQ(job.PageColumn(), 1);
    EXPECT_FALSE(job.LastAcross());
}

TEST_F(GanttPrintRendererTest, WithoutAManualRangeTheProjectsRangeIsWidenedByTheLabels)
{
    print().ManualDateRange = 0;
    // Every task gets its name to the right of its bar, so the last task's name needs room after
    // the project's finish. That room is what must push the print range outwards.
    for (Task* t = OpenProjects()->active->firstSheet; t; t = t->nextInSheet)
        t->rightGanttLabel = TaskField::TaskName;
    GanttPrintRenderer job(frame.get(), false);
    const Project& p = *OpenProjects()->active;
    EXPECT_LE(job.PrintStart(), p.startDate);
    EXPECT_GT(job.PrintFinish(), p.finishDate) << "the last task's name reaches past the finish";
}

// The print preview's job draws on the screen: its pages still start at the projects' start,
// without the room the Gantt view keeps before it for scrolling.
TEST_F(GanttPrintRendererTest, AJobDrawnOnTheScreenStartsAtTheProjectsStartWithoutScrollRoom)
{
    print().ManualDateRange = 0;
    // The main frame's width is what the Gantt view's scroll room is measured by: a whole
    // screen's width of days.
    win::MoveWindow(frame->Handle(), 0, 0, 1000, 700, true);
    // The main window is set only while the job is made and cleared straight after, so the shared
    // services do not keep this frame's handle for later tests.
    GetFrameServices().mainWindow = frame->Handle();
    GanttPrintRenderer job(frame.get(), false);
    GetFrameServices().mainWindow = 0;
    const Project& p = *OpenProjects()->active;
    EXPECT_LE(job.PrintStart(), p.startDate);
    // The room of the start symbol before the Monday start reaches into the weekend, no further.
    EXPECT_GE(job.PrintStart(), p.startDate - 3 * 24 * 60) << "scroll room before the project";
}

TEST_F(GanttPrintRendererTest, TheTimeRangeIsRestoredWhenTheJobGoes)
{
    ExpectTheRangeBackAfterTheJob<GanttPrintRenderer>();
}

// The band's 300 units come off the chart's height on each page, so fewer rows fit. Printing pages
// 1 to 3 must draw the band three times.
TEST_F(GanttPrintRendererTest, ALegendOnAllPagesTakesItsBandAboveTheFooterOfEveryPage)
{
    // The job asks this service for its band, so the maker has to be in place before the job is
    // made.
    GetPrintJobServices().makeGanttLegend = []() -> std::unique_ptr<PrintLegendBand> {
        return std::make_unique<TestLegend>();
    };
    print().Legend = 7;
    GanttPrintRenderer job(frame.get(), false);
    ASSERT_TRUE(job.HasLegend());
    job.FirstPage();
    EXPECT_EQ(job.Chart().CanvasRect().Height(), GetPageSetup().GetBodySize().Height() - 300);
    ASSERT_TRUE(Print(job, "legend.pdf", 1, 3));
    // Exactly 3 also shows that FirstPage above drew no band: moving to a page lays it out, and
    // drawing happens when it is printed.
    EXPECT_EQ(TestLegend::drawn, 3);
    const std::vector<std::string> pages = PageTexts(Pdf("legend.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    for (const std::string& page : pages)
        EXPECT_NE(page.find("Legend Samples"), std::string::npos) << page;
}

TEST_F(GanttPrintRendererTest, AFullPageLegendComesBeforePageOneOnlyWhenEveryPageIsPrinted)
{
    GetPrintJobServices().makeGanttLegend = []() -> std::unique_ptr<PrintLegendBand> {
        return std::make_unique<TestLegend>();
    };
    // With 64 the legend gets a page of its own, where 7 gives a band on the pages.
    print().Legend = 64;
    settings->gridSpacing[TimeUnitDay] = 1;
    print().ManualFinish = MakeDateTime(1993, 1, 12);
    {
        GanttPrintRenderer job(frame.get(), false);
        ASSERT_TRUE(Print(job, "whole.pdf"));
        // The page grid counts only the chart's pages. The legend page comes on top of them, so
        // the PDF has one page more and the chart starts at index 1.
        const int16_t count = int16_t(GetPrintPageGrid().pagesAcross * GetPrintPageGrid().pagesDown);
        const std::vector<std::string> pages = PageTexts(Pdf("whole.pdf"));
        ASSERT_EQ(pages.size(), size_t(count + 1));
        EXPECT_NE(pages[0].find("Legend Samples"), std::string::npos) << pages[0];
        EXPECT_EQ(pages[0].find("S-Task 01"), std::string::npos);
        EXPECT_NE(pages[1].find("S-Task 01"), std::string::npos) << pages[1];
        EXPECT_EQ(pages[1].find("Legend Samples"), std::string::npos) << "no band with a legend page";
    }
    {
        GanttPrintRenderer job(frame.get(), false);
        // Printing only pages 2 to 3 leaves the legend page out, and the numbers still mean chart
        // pages: two pages come out, neither with the legend.
        ASSERT_TRUE(Print(job, "part.pdf", 2, 3));
        const std::vector<std::string> pages = PageTexts(Pdf("part.pdf"));
        ASSERT_EQ(pages.size(), 2u);
        for (const std::string& page : pages)
            EXPECT_EQ(page.find("Legend Samples"), std::string::npos);
    }
}

TEST_F(GanttPrintRendererTest, PrintedPagesShowTheRowsThatFitAndTheNextRowOfPagesGoesOnFromThere)
{
    settings->gridSpacing[TimeUnitDay] = 1;
    print().ManualFinish = MakeDateTime(1993, 1, 12);  // one page across
    GanttPrintRenderer job(frame.get(), false);
    ASSERT_TRUE(Print(job, "gantt.pdf"));
    ASSERT_EQ(GetPrintPageGrid().pagesAcross, 1);
    ASSERT_GE(GetPrintPageGrid().pagesDown, 2);
    // Copies the PDF for looking at only when a folder for kept pictures is given. Overwriting is
    // needed because copy_file would otherwise throw on the copy left by an earlier run.
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(Pdf("gantt.pdf"), keep / "gantt_print.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> pages = PageTexts(Pdf("gantt.pdf"));
    ASSERT_EQ(pages.size(), size_t(GetPrintPageGrid().pagesDown));
    // Every task is listed once, in order, each page going on where the one before stopped.
    int next = 1;
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(pages[i].find("S-" + TaskName(next)), std::string::npos) << "page " << i + 1;
        // Moves on past each task found on this page and stops at the first one missing. If page 1
        // lists tasks 1 to 40, next is 41 and the check above expects that name on page 2.
        while (next <= kTasks && pages[i].find("S-" + TaskName(next)) != std::string::npos)
            ++next;
        EXPECT_EQ(pages[i].find("Task Name") != std::string::npos, i == 0) << "titles on the top pages only";
    }
    // The counter ends one past the last task, 301 for 300 tasks, only if no name was missing on
    // the way.
    EXPECT_EQ(next, kTasks + 1);
    for (size_t i = 0; i + 1 < pages.size(); ++i)
        EXPECT_GT(pages[i].size(), 0u);
}

// The body is high enough for the job's general least height, so the refusal can only come from
// the rule that the calendar bar and one row must fit. A refused job prints no file and reports a
// grid of one page, not zero.
TEST_F(GanttPrintRendererTest, ABodyTooLowForTheCalendarBarAndARowIsTooBigAndCountsOnePage)
{
    setup.topMargin = 1.0;
    setup.bottomMargin = 9.666;  // a body of 101 dots
    GanttPrintRenderer job(frame.get(), false);
    ASSERT_GE(GetPageSetup().GetBodySize().Height(), PrintJob::kLeastBody);
    EXPECT_FALSE(Print(job, "small.pdf"));
    EXPECT_TRUE(job.IsTooBig());
    EXPECT_FALSE(std::filesystem::exists(Pdf("small.pdf"))) << "nothing printed";
    EXPECT_EQ(job.PageCount(), 1);
    EXPECT_EQ(job.PagesAcross(), 1);
    EXPECT_EQ(job.PagesDown(), 1);
}

TEST_F(GanttPrintRendererTest, MoreThanFiveHundredPagesAcrossIsTooBig)
{
    // Without the sheet the whole body width goes to the chart, which needs the fewest pages, and
    // two years of days 200 wide still pass the limit.
    print().Descriptions = 0;
    settings->gridSpacing[TimeUnitDay] = 200;
    print().ManualFinish = MakeDateTime(1995, 1, 4);
    GanttPrintRenderer job(frame.get(), false);
    // The flag and the single page are already there after construction, without a walk or a
    // print.
    EXPECT_EQ(job.PagesAcross(), 1);
    EXPECT_TRUE(job.IsTooBig());
    EXPECT_EQ(job.PageCount(), 1);
}

// ---- With the graph ----

class GanttGraphPrintRendererTest : public GanttPrintRendererTest {
protected:
    // Adds one graph item to the Gantt set-up and switches the graph on. The item's custom name
    // stands in the graph's legend, so a test can find the graph in the PDF's text.
    void SetUp() override
    {
        GanttPrintRendererTest::SetUp();
        graph.items.push_back(Item(graph_value_kinds::Effort, GraphItemType::Bar, kColorRed));
        graph.items.back().customName = "Ann's Work";
        // With the calendar bar on each row of pages, the chart's area is the same on all of them,
        // so the size MeasurePage takes on page 1 also holds further down.
        print().ColumnHeadings = 7;  // every page alike
        GetGanttPreferences().showGraph = 1;
    }
    // The rows a page of the Gantt chart holds whole, and the room they take.
    void MeasurePage(int32_t& rows, int16_t& rowHeight, int16_t& area)
    {
        // Measures with a job of its own that is gone when the function returns. Call it while the
        // active project has more tasks than a page holds, so before UseProjectOf makes a smaller
        // one.
        GanttGraphPrintRenderer job(frame.get(), false);
        job.FirstPage();
        // The first page starts at row 0, so the index of the first row that does not fit is also
        // the number of whole rows.
        rows = job.Chart().LastVisibleRow();
        rowHeight = job.Chart().RowHeight(job.Chart().RowAt(0));
        area = job.Chart().Content().Height();
    }
    struct GraphPage {
        int16_t row, column;
        bool graph, gantt, headings;
        int16_t graphHeight, graphChartWidth, ganttChartWidth, axisWidth;
    };
    // As with the Gantt walk, the sizes are copied page by page because the same views are laid
    // out again for the next page. The graph's sizes matter only where its flag is set.
    static std::vector<GraphPage> WalkGraphPages(GanttGraphPrintRenderer& job)
    {
        std::vector<GraphPage> pages;
        for (bool more = job.FirstPage(); more; more = job.NextPage()) {
            GraphView& graphView = job.View().Graph();
            pages.push_back({job.PageRow(), job.PageColumn(), job.GraphShown(), job.GanttShown(), job.HeadingsShown(),
                             graphView.CanvasRect().Height(), graphView.Chart().CanvasRect().Width(),
                             job.Chart().CanvasRect().Width(), graphView.ValueAxis().CanvasRect().Width()});
        }
        return pages;
    }
};

// Two tasks more than a page holds leave two rows on the second row of pages, with nearly all of
// the page free. The graph goes there, and no further row of pages is added.
TEST_F(GanttGraphPrintRendererTest, MoreThanAFifthOfTheBodyFreeUnderTheLastRowsTakesTheGraph)
{
    int32_t rows = 0;
    int16_t rowHeight = 0, area = 0;
    MeasurePage(rows, rowHeight, area);
    // With more than ten rows to a page, two rows take less than a fifth of the chart's area, so
    // the free part is sure to be over the limit.
    ASSERT_GT(rows, 10);
    UseProjectOf(rows + 2);
    GanttGraphPrintRenderer job(frame.get(), false);
    const std::vector<GraphPage> pages = WalkGraphPages(job);
    EXPECT_EQ(job.PagesDown(), 2);
    EXPECT_FALSE(job.IsTooBig()) << "the two rows' chart is lower than the bar, the page is not";
    for (const GraphPage& page : pages) {
        SCOPED_TRACE("page row " + std::to_string(page.row) + " column " + std::to_string(page.column));
        EXPECT_TRUE(page.gantt);
        EXPECT_EQ(page.graph, page.row == 2);
        if (page.row == 2) {
            // Under the two rows, less the gap.
            EXPECT_EQ(page.graphHeight, area - 2 * rowHeight - GanttGraphPrintRenderer::kGraphGap);
        }
    }
}

TEST_F(GanttGraphPrintRendererTest, AFifthOrLessFreeAddsARowOfPagesWhereTheGraphFillsTheBody)
{
    int32_t rows = 0;
    int16_t rowHeight = 0, area = 0;
    MeasurePage(rows, rowHeight, area);
    // Leaves room for a single row on the second row of pages. With 30 rows to a page these are 59
    // tasks: 30 on the first, 29 on the second, and one row free is a thirtieth, well under a
    // fifth.
    UseProjectOf(2 * rows - 1);
    GanttGraphPrintRenderer job(frame.get(), false);
    const std::vector<GraphPage> pages = WalkGraphPages(job);
    ASSERT_EQ(job.PagesDown(), 3);
    const int16_t body = GetPageSetup().GetBodySize().Height();
    for (const GraphPage& page : pages) {
        SCOPED_TRACE("page row " + std::to_string(page.row) + " column " + std::to_string(page.column));
        EXPECT_EQ(page.graph, page.row == 3);
        EXPECT_EQ(page.gantt, page.row < 3) << "no chart on the graph's own row";
        // Holds although Column Headings asks for them on every page: without a chart on the page
        // there is nothing for the calendar bar or the titles to head.
        EXPECT_EQ(page.headings, page.row < 3) << "no calendar bar or titles there";
        if (page.row == 3) {
            // Neither rows nor a calendar bar stand above the graph here, so only the gap comes
            // off the body's height.
            EXPECT_EQ(page.graphHeight, body - GanttGraphPrintRenderer::kGraphGap);
        }
    }
}

TEST_F(GanttGraphPrintRendererTest, EveryPrintedPageCarriesTheCurrentHeaderAndFooter)
{
    // Chart pages with the graph under the rows, and a row of pages the graph fills.
    const PageBands bands("Acme Works", "Sheet");
    print().Title = "Site Plan";
    int32_t rows = 0;
    int16_t rowHeight = 0, area = 0;
    MeasurePage(rows, rowHeight, area);
    // The same number of tasks as in the test before, so that the print has both kinds of pages:
    // those with rows and those with the graph alone.
    UseProjectOf(2 * rows - 1);
    {
        GanttGraphPrintRenderer job(frame.get(), false);
        ASSERT_EQ(job.PagesDown(), 3);
        ASSERT_TRUE(Print(job, "gantt_graph_bands.pdf"));
    }
    const std::vector<std::string> pages = PageTexts(Pdf("gantt_graph_bands.pdf"));
    ASSERT_GE(pages.size(), 3u);
    bands.ExpectOnEveryPage(pages, "Site Plan");
}

TEST_F(GanttGraphPrintRendererTest, LaterColumnsWithLeftPagesOnlyPrintTheGraphWithoutLegendAndAxis)
{
    int32_t rows = 0;
    int16_t rowHeight = 0, area = 0;
    MeasurePage(rows, rowHeight, area);
    // Three tasks leave most of the first row of pages free, so the graph stands on every page and
    // all columns can be compared.
    UseProjectOf(3);
    print().Descriptions = 32;
    GanttGraphPrintRenderer job(frame.get(), false);
    const std::vector<GraphPage> pages = WalkGraphPages(job);
    ASSERT_GE(pages.size(), 2u);
    for (const GraphPage& page : pages) {
        SCOPED_TRACE("page column " + std::to_string(page.column));
        ASSERT_TRUE(page.graph);
        // The value axis has a width only in the first column. Later columns must give that room
        // to the graph's chart, or its days would no longer stand under those of the Gantt chart.
        EXPECT_EQ(page.axisWidth > 0, page.column == 1);
        EXPECT_EQ(page.graphChartWidth, page.ganttChartWidth) << "the graph stands under the chart";
    }
    // The second page has neither the sheet nor the axis beside the chart, so the chart takes the
    // whole body width.
    EXPECT_EQ(pages[1].graphChartWidth, GetPageSetup().GetBodySize().Width());
}

TEST_F(GanttGraphPrintRendererTest, AManualRangeEndingMidPageCutsBothChartsAtTheSameX)
{
    UseProjectOf(3);
    print().Descriptions = 0;
    // The halfway date is measured with the graph's job, the same kind the test then makes, so
    // both lay out their pages alike.
    print().ManualFinish = HalfwayThroughTheSecondPage<GanttGraphPrintRenderer>(
        print().ManualStart, [](GanttGraphPrintRenderer& job) -> GanttChart& { return job.Chart(); });
    GanttGraphPrintRenderer job(frame.get(), false);
    ASSERT_EQ(job.PagesAcross(), 2);
    ASSERT_TRUE(job.GoToPage(2));
    ASSERT_TRUE(job.LastAcross());
    GraphChart& graphChart = job.View().Graph().Chart();
    EXPECT_EQ(job.Chart().CanvasRect().Width(), job.Chart().DateToX(print().ManualFinish));
    EXPECT_EQ(graphChart.CanvasRect().Width(), job.Chart().CanvasRect().Width());
    // The same date must give the same X in both charts, so that a bar and the graph values for
    // its days stand one above the other up to the cut.
    EXPECT_EQ(graphChart.DateToX(print().ManualFinish), job.Chart().DateToX(print().ManualFinish));
}

TEST_F(GanttGraphPrintRendererTest, PrintedPagesShowTheGraphsLegendUnderTheLastRows)
{
    UseProjectOf(5);
    settings->gridSpacing[TimeUnitDay] = 1;
    print().ManualFinish = MakeDateTime(1993, 1, 12);
    GanttGraphPrintRenderer job(frame.get(), false);
    ASSERT_TRUE(Print(job, "gantt_graph.pdf"));
    EXPECT_EQ(GetPrintPageGrid().pagesAcross, 1);
    EXPECT_EQ(GetPrintPageGrid().pagesDown, 1);
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(Pdf("gantt_graph.pdf"), keep / "gantt_graph_print.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> pages = PageTexts(Pdf("gantt_graph.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    const size_t lastRow = pages[0].find("S-Task 05");
    const size_t legend = pages[0].find("Ann's Work");
    ASSERT_NE(lastRow, std::string::npos) << pages[0];
    ASSERT_NE(legend, std::string::npos) << pages[0];
    // Compares positions in the page's extracted text, where what stands higher on the page is
    // expected first.
    EXPECT_LT(lastRow, legend) << "the graph's legend under the rows";
}

// One view with its settings and a project size. The view type and the graph switch decide which
// job the factory makes, and the number of tasks decides how many rows of pages it has.
struct CountCase {
    const char* name;
    int16_t viewType;
    uint8_t showGraph;
    int16_t descriptions;
    int16_t headings;
    int tasks;
};

// Checks through the factory, for each kind of job, that the counts, the walk with NextPage and
// the direct GoToPage all agree on the same pages.
TEST_F(GanttGraphPrintRendererTest, PageCountsAgreeWithGoToPageForEveryPage)
{
    // The factory has no jobs to offer until they are registered, so this comes before the first
    // CreatePrintJob.
    RegisterTimeScaledPrintJobs();
    int32_t rows = 0;
    int16_t rowHeight = 0, area = 0;
    MeasurePage(rows, rowHeight, area);
    const int fillsThePage = int(2 * rows - 1);  // the graph takes a row of pages of its own
    GraphPrintSettings& graphPrint = *GetGraphPrintSettings();
    // The graph view has print settings of its own. They get the same range as the Gantt, so the
    // case of the graph alone also needs at least two pages across.
    graphPrint.ManualDateRange = 1;
    graphPrint.ManualStart = print().ManualStart;
    graphPrint.ManualFinish = print().ManualFinish;
    const CountCase cases[] = {
        {"Gantt, sheet on the left pages, headings on top", 5, 0, 32, 4, kTasks},
        {"Gantt, sheet and headings everywhere", 5, 0, 56, 7, kTasks},
        {"Gantt and graph under the last rows", 5, 1, 32, 4, int(rows + 2)},
        {"Gantt and graph on a row of its own", 5, 1, 56, 7, fillsThePage},
        {"Graph", 8, 0, 32, 4, 3},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        printedViewType = c.viewType;
        GetGanttPreferences().showGraph = c.showGraph;
        print().Descriptions = c.descriptions;
        print().ColumnHeadings = c.headings;
        UseProjectOf(c.tasks);
        // Made only after the view, the settings and the project of this case are in place, and
        // destroyed at the end of the pass before the next case changes them.
        std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
        ASSERT_NE(job, nullptr);
        const int16_t across = job->PagesAcross();
        const int16_t down = job->PagesDown();
        const int16_t count = job->PageCount();
        ASSERT_FALSE(job->IsTooBig());
        EXPECT_GE(across, 2);
        EXPECT_EQ(count, across * down);
        // The graph alone is one page high whatever the tasks, while the Gantt cases are chosen to
        // need at least two rows of pages.
        if (c.viewType == 8) {
            EXPECT_EQ(down, 1);
        } else {
            EXPECT_GE(down, 2);
        }
        // Walking page by page meets the same pages as going to each of them.
        std::vector<std::pair<int16_t, int16_t>> walked;
        for (bool more = job->FirstPage(); more; more = job->NextPage())
            walked.emplace_back(job->PageRow(), job->PageColumn());
        ASSERT_EQ(walked.size(), size_t(count));
        for (int16_t n = 1; n <= count; ++n) {
            ASSERT_TRUE(job->GoToPage(n)) << "page " << n;
            // With 3 pages across, page 5 is row 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2. Page
            // numbers start at 1, hence the n - 1.
            EXPECT_EQ(job->PageRow(), int16_t((n - 1) / across + 1)) << "page " << n;
            EXPECT_EQ(job->PageColumn(), int16_t((n - 1) % across + 1)) << "page " << n;
            EXPECT_EQ(std::make_pair(job->PageRow(), job->PageColumn()), walked[size_t(n - 1)]);
        }
        EXPECT_FALSE(job->GoToPage(int16_t(count + 1)));
        // Pages are numbered from 1 to the count, and a number on either side of that range must
        // be refused.
        EXPECT_FALSE(job->GoToPage(0));
        EXPECT_EQ(job->PageCount(), count) << "counting again after the walk";
    }
    // The fixture's TearDown takes back only type 5, so the graph's job is removed here.
    RegisterPrintJob(8, nullptr);
}

TEST_F(GanttGraphPrintRendererTest, BothChartsLeaveTheTimeRangeAsTheyFoundIt)
{
    ExpectTheRangeBackAfterTheJob<GanttGraphPrintRenderer>();
}

TEST_F(GanttGraphPrintRendererTest, ABodyTooLowForTheCalendarBarIsTooBig)
{
    UseProjectOf(3);
    setup.topMargin = 1.0;
    setup.bottomMargin = 9.666;  // a body of 101 dots
    GanttGraphPrintRenderer job(frame.get(), false);
    EXPECT_FALSE(Print(job, "small.pdf"));
    EXPECT_TRUE(job.IsTooBig());
    EXPECT_FALSE(std::filesystem::exists(Pdf("small.pdf"))) << "nothing printed";
    EXPECT_EQ(job.PageCount(), 1);
}

TEST_F(GanttGraphPrintRendererTest, TheFactoryMakesTheGraphJobWhenTheGanttViewShowsTheGraph)
{
    RegisterTimeScaledPrintJobs();
    std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
    EXPECT_NE(dynamic_cast<GanttGraphPrintRenderer*>(job.get()), nullptr);
    // The first job is let go before the setting changes, so only one job exists at a time.
    job.reset();
    GetGanttPreferences().showGraph = 0;
    job = CreatePrintJob(frame.get(), false);
    // Both checks are needed: with the graph off the job must be the Gantt one and must not be the
    // one with the graph.
    EXPECT_EQ(dynamic_cast<GanttGraphPrintRenderer*>(job.get()), nullptr);
    EXPECT_NE(dynamic_cast<GanttPrintRenderer*>(job.get()), nullptr);
    job.reset();
    RegisterPrintJob(8, nullptr);
}

TEST_F(GanttPrintRendererTest, TheFactoryMakesTheGanttJobForTheGanttView)
{
    RegisterTimeScaledPrintJobs();
    std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
    EXPECT_NE(dynamic_cast<GanttPrintRenderer*>(job.get()), nullptr);
    job.reset();
    printedViewType = 3;  // a view without a job of its own is not printed as the Gantt chart
    job = CreatePrintJob(frame.get(), false);
    EXPECT_EQ(job, nullptr);
    job.reset();
    RegisterPrintJob(8, nullptr);
}

// ---- Printing the current view ----

class PrintViewTest : public GanttPrintRendererTest {
protected:
    // Sets up printing through the view's own entry point instead of a job made by hand. The real
    // job makers are registered, message boxes are caught, and the chart is one page across.
    void SetUp() override
    {
        GanttPrintRendererTest::SetUp();
        RegisterTimeScaledPrintJobs();
        // The hook collects each message's text and answers OK, so no box opens and waits for a
        // click. The hook that was there before is kept for TearDown.
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            // A box without text is stored as an empty string, because a std::string may not be
            // made from a null pointer.
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        settings->gridSpacing[TimeUnitDay] = 1;
        print().ManualFinish = MakeDateTime(1993, 1, 12);  // one page across
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        win::SetMessageBoxHook(previousHook_);
        RegisterPrintJob(8, nullptr);
        GanttPrintRendererTest::TearDown();
    }
    // The current view printed to T:\name through the page loop.
    PrintOutcome PrintView(const std::string& name, int16_t first = 1, int16_t last = 32767)
    {
        PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", ("T:\\" + name).c_str());
        EXPECT_TRUE(output.isValid());
        // Registers the address of a local object. It has to be unregistered before the function
        // returns, or the global pointer would be left pointing to a dead printer.
        RegisterCurrentPrinter(&output);
        const PrintOutcome outcome = PrintCurrentView(output, first, last, frame.get(), 0);
        // The job is made inside PrintCurrentView and is gone afterwards, so the output must not
        // go on pointing to it.
        EXPECT_EQ(output.Job(), nullptr) << "the job is let go of";
        RegisterCurrentPrinter(nullptr);
        return outcome;
    }
    void MakeTheBodyTooLowForTheCalendarBar()
    {
        setup.topMargin = 1.0;
        setup.bottomMargin = 9.666;               // a body of 101 dots: above the least body, below bar and row
        // SetUp narrowed the days to 1. The wider days bring back the two bands, and with them the
        // height that no longer fits the body.
        settings->gridSpacing[TimeUnitDay] = 40;  // the calendar bar's two bands
    }

    std::vector<std::string> boxes;
    // Compared word for word with what the hook collected, so a change to the message has to be
    // made here as well.
    static constexpr const char* kTooBig =
        "The Print Image is too big for the page size.\nTry reducing the margins or using smaller fonts.";

private:
    win::MessageBoxHook previousHook_;
};

TEST_F(PrintViewTest, APageSetupTooSmallForTheCalendarBarShowsTheMessageAndPrintsNothing)
{
    struct Case {
        const char* name;
        uint8_t showGraph;
        int16_t viewType;
    };
    const Case cases[] = {{"Gantt", 0, 5}, {"Gantt and graph", 1, 5}, {"Graphs", 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the check below means exactly one message for this view and
        // not the sum of all so far.
        boxes.clear();
        GetGanttPreferences().showGraph = c.showGraph;
        printedViewType = c.viewType;
        MakeTheBodyTooLowForTheCalendarBar();
        ASSERT_GE(GetPageSetup().GetBodySize().Height(), PrintJob::kLeastBody) << "the job itself pages it out";
        EXPECT_EQ(PrintView("small.pdf"), PrintOutcome::TooBig);
        EXPECT_EQ(boxes, std::vector<std::string>{kTooBig});
        EXPECT_FALSE(std::filesystem::exists(Pdf("small.pdf"))) << "no page in a PDF";
    }
}

TEST_F(PrintViewTest, AJobTooBigAcrossIsRefusedTheSameWay)
{
    // Undoes the one-page-across set-up of the fixture with the same values as the job's own test
    // of the page limit. Here the refusal has to reach the user as the message.
    print().Descriptions = 0;
    settings->gridSpacing[TimeUnitDay] = 200;
    print().ManualFinish = MakeDateTime(1995, 1, 4);  // more than 500 pages across
    EXPECT_EQ(PrintView("wide.pdf"), PrintOutcome::TooBig);
    EXPECT_EQ(boxes, std::vector<std::string>{kTooBig});
    EXPECT_FALSE(std::filesystem::exists(Pdf("wide.pdf")));
}

TEST_F(PrintViewTest, APageThatFitsPrintsEveryPageOfTheViewsJobWithoutAMessage)
{
    EXPECT_EQ(PrintView("view.pdf"), PrintOutcome::Printed);
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> pages = PageTexts(Pdf("view.pdf"));
    EXPECT_EQ(pages.size(), size_t(GetPrintPageGrid().pagesAcross * GetPrintPageGrid().pagesDown));
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(pages[0].find("S-Task 01"), std::string::npos) << pages[0];

    // The first and last page are passed on to the job, so this PDF has one page, and the first
    // task is not on it.
    EXPECT_EQ(PrintView("second.pdf", 2, 2), PrintOutcome::Printed);
    const std::vector<std::string> second = PageTexts(Pdf("second.pdf"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].find("S-Task 01"), std::string::npos) << "page 2 only";
}

// Prints each project twice, first at full size and then fitted. Of the two, 100 tasks come down
// to one page, while 300 still need two at the smallest zoom of 20 percent.
TEST_F(PrintViewTest, FitToPagePrintsATallGanttOnOnePageOrAsFewAsTwentyPercentAllows)
{
    struct Case {
        const char* what;
        int tasks;
        int16_t down;  // pages down once fitted
    };
    const Case cases[] = {{"fits at a smaller zoom", 100, 1}, {"too tall even at 20 %", 300, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseProjectOf(c.tasks);
        // Has to be switched off again for the second case, because the first one leaves it on.
        setup.fitToPage = 0;
        ASSERT_EQ(PrintView("unfitted.pdf"), PrintOutcome::Printed);
        ASSERT_EQ(GetPrintPageGrid().pagesAcross, 1);
        // Taken before the fitted print, which writes its own numbers into the same shared page
        // grid.
        const int16_t unfitted = GetPrintPageGrid().pagesDown;
        ASSERT_GT(unfitted, c.down) << "at 100 % the Gantt is taller than its fitted pages";
        EXPECT_EQ(PageTexts(Pdf("unfitted.pdf")).size(), size_t(unfitted));

        setup.fitToPage = 1;
        const std::string name = "fitted_" + std::to_string(c.tasks) + ".pdf";
        ASSERT_EQ(PrintView(name), PrintOutcome::Printed);
        EXPECT_EQ(GetPrintPageGrid().pagesAcross, 1);
        EXPECT_EQ(GetPrintPageGrid().pagesDown, c.down);
        const std::vector<std::string> pages = PageTexts(Pdf(name));
        ASSERT_EQ(pages.size(), size_t(c.down)) << "the PDF has as many pages as the fitted grid";
        // Small print comes out of pdftotext with spaces between letters.
        const auto squeezed = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        // The blanks are taken out of the text and of the name sought, so "S - T a s k 0 1" still
        // matches. The first page must hold the first task and the last page the last one, so
        // nothing is lost by fitting.
        EXPECT_NE(squeezed(pages.front()).find("S-Task01"), std::string::npos) << pages.front();
        EXPECT_NE(squeezed(pages.back()).find(squeezed("S-" + TaskName(c.tasks))), std::string::npos) << pages.back();
        // fitScale is the inverse of the zoom: a scale of 5 is a zoom of 0.2. The small allowance
        // below keeps a zoom of exactly 20 percent from failing by rounding.
        const double zoom = 1.0 / setup.fitScale;
        EXPECT_LT(zoom, 1.0);
        EXPECT_GE(zoom, 0.2 - 1e-9);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(PrintViewTest, AJobMadeOffThePrinterMeasuresItsCalendarBarAgainOnThePrintersPages)
{
    PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\bar.pdf");
    RegisterCurrentPrinter(&output);
    struct Made {
        int16_t before, after;
    };
    // Makes a job on the given window and reads the calendar bar's height twice: as measured for
    // that window, and again once the job is attached to the printer output.
    auto measure = [&](::Window* window) {
        GanttPrintRenderer job(window, false);
        job.FirstPage();
        const int16_t before = job.Chart().AxisHeight();
        output.AttachJob(&job);
        // The page is laid out again after attaching, since that is where the bar is measured anew
        // with the printer's fonts.
        job.FirstPage();
        const int16_t after = job.Chart().AxisHeight();
        // The output holds a pointer to the job, so it is detached before the job goes out of
        // scope.
        output.AttachJob(nullptr);
        return Made{before, after};
    };
    const Made onItsOwnWindow = measure(nullptr);
    const Made onTheFrame = measure(frame.get());
    RegisterCurrentPrinter(nullptr);
    // A precondition of the test: if the two heights were the same to begin with, a job that kept
    // its old measure could not be told from one that measured again.
    ASSERT_NE(onItsOwnWindow.before, onTheFrame.after) << "the hidden window's fonts are not the printer's";
    EXPECT_EQ(onItsOwnWindow.after, onTheFrame.after);
    EXPECT_GT(onItsOwnWindow.after, onItsOwnWindow.before);
}

TEST_F(PrintViewTest, TheBatchPrintsTheCurrentViewOnTheCurrentPrinter)
{
    InstallReportServices();
    // The result is stored first and both service tables are emptied before it is asserted,
    // because a failing ASSERT leaves the test at once and would leave the services installed for
    // the tests that follow.
    const bool installed = GetBatchServices().printCurrentView == &PrintCurrentViewOnCurrentPrinter;
    GetBatchServices() = BatchServices{};
    GetReportServices() = ReportServices{};
    ASSERT_TRUE(installed) << "the start-up of the printing layer gives the batch its print";
    EXPECT_FALSE(PrintCurrentViewOnCurrentPrinter(nullptr, nullptr, 1, 1)) << "without a printer nothing prints";

    PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\batch.pdf");
    RegisterCurrentPrinter(&output);
    EXPECT_TRUE(PrintCurrentViewOnCurrentPrinter(nullptr, nullptr, 1, 1));
    EXPECT_EQ(PageTexts(Pdf("batch.pdf")).size(), 1u);
    // A successful print gives up the registered printer, which is why a second output is
    // registered for the refused print below.
    EXPECT_EQ(CurrentPrinter(), nullptr) << "the printed-on printer object is let go of; no device makes another";
    PrintOutput next(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\refused.pdf");
    RegisterCurrentPrinter(&next);
    MakeTheBodyTooLowForTheCalendarBar();
    EXPECT_FALSE(PrintCurrentViewOnCurrentPrinter(nullptr, nullptr, 1, 1));
    // One message in all: the first print added none, and the refused one also reports failure to
    // the batch by returning false.
    EXPECT_EQ(boxes, std::vector<std::string>{kTooBig});
    // The output is a local object, so the registration is cleared before it goes out of scope.
    RegisterCurrentPrinter(nullptr);
}

// ---- With the Gantt task sheet ----

class GanttSheetPrintTest : public GanttPrintRendererTest {
protected:
    // Swaps the test sheet for the real task sheet. Its columns need the prototypes, so these are
    // made first, then the column sets, and the sheet maker goes into the slot last. As no
    // TestSheet is made here, lastSheet stays null and WalkPages cannot be used.
    void SetUp() override
    {
        GanttPrintRendererTest::SetUp();
        // The sheet's columns, which are built on every record kind's prototype.
        ASSERT_TRUE(CreateResourcePrototypes());
        ASSERT_TRUE(CreateAssignmentPrototypes());
        ASSERT_TRUE(CreateDefaultColumnSets());
        GanttPrintSheetMakerSlot() = &MakeGanttPrintSheet;
        // The sheet stands in the first column of pages and the titles on the top row. The tests
        // below read the PDF's text on that assumption.
        print().Descriptions = 32;
        print().ColumnHeadings = 4;
    }
    void TearDown() override
    {
        // The project goes first and the prototypes after it, with the column sets ahead of the
        // prototypes they were built on.
        GanttPrintRendererTest::TearDown();
        DestroyDefaultColumnSets();
        DestroyAssignmentPrototypes();
        DestroyResourcePrototypes();
    }
    // The pages of the PDF with the page row and column of each.
    struct PrintedPage {
        int16_t row, column;
        std::string text;
    };
    // Prints the whole job and gives each PDF page its place in the grid, which has to be read
    // after Print has filled it in. With 2 pages across, index 3 is row 2, column 2. This holds
    // only without a legend page, which would shift all pages by one.
    std::vector<PrintedPage> PrintAll(const std::string& name)
    {
        GanttPrintRenderer job(frame.get(), false);
        EXPECT_TRUE(Print(job, name));
        const int16_t across = GetPrintPageGrid().pagesAcross;
        std::vector<PrintedPage> pages;
        int16_t n = 0;
        for (std::string& text : PageTexts(Pdf(name))) {
            pages.push_back({int16_t(n / across + 1), int16_t(n % across + 1), std::move(text)});
            ++n;
        }
        EXPECT_EQ(n, across * GetPrintPageGrid().pagesDown);
        return pages;
    }
    static bool Lists(const std::string& text, int task) { return text.find(TaskName(task)) != std::string::npos; }
};

TEST_F(GanttSheetPrintTest, TheSheetStandsOnTheLeftPagesAndItsTitlesOnTheTopPages)
{
    // Ending the range in the middle of the second page gives a second column to check, without
    // the many pages the fixture's two months would print.
    print().ManualFinish = HalfwayThroughTheSecondPage<GanttPrintRenderer>(
        print().ManualStart, [](GanttPrintRenderer& job) -> GanttChart& { return job.Chart(); });
    const std::vector<PrintedPage> pages = PrintAll("sheet.pdf");
    ASSERT_GE(GetPrintPageGrid().pagesAcross, 2);
    ASSERT_GE(GetPrintPageGrid().pagesDown, 2);
    int next = 1;
    for (const PrintedPage& page : pages) {
        SCOPED_TRACE("page row " + std::to_string(page.row) + " column " + std::to_string(page.column));
        const bool titled = page.text.find("Task Name") != std::string::npos;
        if (page.column == 1) {
            EXPECT_TRUE(Lists(page.text, next)) << "the row of pages goes on where the one above stopped\n"
                                                << page.text;
            while (next <= kTasks && Lists(page.text, next))
                ++next;
            EXPECT_EQ(titled, page.row == 1) << page.text;
        } else {
            // Right of column 1 the test looks for the first task of all and for the last one
            // listed so far, next - 1, which stands on the row of pages being checked. Neither
            // name may be there.
            EXPECT_FALSE(Lists(page.text, 1) || Lists(page.text, next - 1)) << "no sheet right of column 1\n"
                                                                            << page.text;
            EXPECT_FALSE(titled);
        }
    }
    EXPECT_EQ(next, kTasks + 1) << "every task once";
}

TEST_F(GanttSheetPrintTest, APrintedSheetHasNoTrailingEmptyRow)
{
    GanttPrintRenderer job(frame.get(), false);
    auto* printed = dynamic_cast<GanttPrintedSheet*>(job.Sheet());
    ASSERT_NE(printed, nullptr);
    // The sheet must list exactly the chart's rows. An extra blank row, such as one for typing a
    // new task, would be printed below the last task.
    EXPECT_EQ(printed->Sheet().RowCount(), job.Chart().ListedRows());
    // The last row of pages ends with the last task, and nothing is listed below it.
    ASSERT_TRUE(job.GoToPage(int16_t((job.PagesDown() - 1) * job.PagesAcross() + 1)));
    // The last visible row is one past the last whole row, so it equals the number of rows when
    // the last task fits whole.
    EXPECT_EQ(job.Chart().LastVisibleRow(), job.Chart().ListedRows()) << "no row of the sheet's beyond the chart's";
    EXPECT_FALSE(job.NextDown());
}

TEST_F(GanttSheetPrintTest, TheFirstTwoPagesDownLookAsReviewed)
{
    settings->gridSpacing[TimeUnitDay] = 1;
    print().ManualFinish = MakeDateTime(1993, 1, 12);  // one page across
    GanttPrintRenderer job(frame.get(), false);
    // Only the first two pages are printed, because only they are compared: one with the titles
    // and one that goes on without them.
    ASSERT_TRUE(Print(job, "reviewed.pdf", 1, 2));
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(Pdf("reviewed.pdf"), keep / "gantt_sheet_pages.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("reviewed.pdf"), 1, temp_.Path(), "gantt_sheet_page_1"));
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("reviewed.pdf"), 2, temp_.Path(), "gantt_sheet_page_2"));
}

TEST_F(GanttSheetPrintTest, TheLegendStripAndTheFullPageLegendLookAsReviewed)
{
    // The strip and the legend page come from two separate makers, and the Legend setting decides
    // which of them is used. Both are set here so that the two jobs below can share them.
    GetPrintJobServices().makeGanttLegend = &MakeGanttLegendBand;
    GetPrintJobServices().makeGanttFullPageLegend = &MakeGanttFullPageLegend;
    settings->gridSpacing[TimeUnitDay] = 1;
    print().ManualFinish = MakeDateTime(1993, 1, 12);  // one page across
    print().Legend = 7;
    {
        GanttPrintRenderer job(frame.get(), false);
        ASSERT_TRUE(job.HasLegend());
        ASSERT_TRUE(Print(job, "strip.pdf", 1, 1));
    }
    // The setting is changed only after the first job is gone, and a new job is made to take it
    // up.
    print().Legend = 64;
    {
        GanttPrintRenderer job(frame.get(), false);
        ASSERT_TRUE(Print(job, "legend_page.pdf"));
    }
    const std::vector<std::string> strip = PageTexts(Pdf("strip.pdf"));
    const std::vector<std::string> withPage = PageTexts(Pdf("legend_page.pdf"));
    ASSERT_EQ(strip.size(), 1u);
    ASSERT_GE(withPage.size(), 2u);
    EXPECT_NE(strip[0].find("Critical"), std::string::npos) << "the strip under the rows\n" << strip[0];
    EXPECT_NE(withPage[0].find("Critical"), std::string::npos) << "the legend page first\n" << withPage[0];
    EXPECT_EQ(withPage[0].find("Task 01"), std::string::npos) << "and nothing of the chart on it";
    EXPECT_EQ(withPage[1].find("Critical"), std::string::npos) << "no strip with a legend page\n" << withPage[1];
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        for (const char* pdf : {"strip.pdf", "legend_page.pdf"})
            std::filesystem::copy_file(Pdf(pdf), keep / (std::string("gantt_") + pdf),
                                       std::filesystem::copy_options::overwrite_existing);
    // The full-page layout has a title; the strip has none.
    EXPECT_NE(withPage[0].find("Gantt Chart Legend"), std::string::npos) << withPage[0];
    EXPECT_EQ(strip[0].find("Gantt Chart Legend"), std::string::npos) << strip[0];
    // The legend's small print is compared at 100 dots per inch, and only where the legend stands
    // (on a page that is mostly white, a hundredth of its blocks would hide a whole layout): the
    // strip between the last row and the footer, the left part of the legend page.
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("strip.pdf"), 1, temp_.Path(), "gantt_legend_strip", 100,
                                         PagePart{100, 940, 650, 65}));
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("legend_page.pdf"), 1, temp_.Path(), "gantt_legend_full_page", 100,
                                         PagePart{100, 95, 300, 810}));
}

}  // namespace
}  // namespace renderertest

namespace renderertest {
namespace {

TEST_F(GanttPrintRendererTest, EveryPrintedPageCarriesTheCurrentHeaderAndFooter)
{
    const PageBands bands("Acme Works", "Sheet");
    print().Title = "Site Plan";
    settings->gridSpacing[TimeUnitDay] = 1;
    print().ManualFinish = MakeDateTime(1993, 1, 12);  // one page across
    {
        GanttPrintRenderer job(frame.get(), false);
        // Both bands must have a height, or the layout would keep no room for them and the text
        // checks below would fail without saying why.
        EXPECT_GT(job.HeaderHeight(), 0);
        EXPECT_GT(job.FooterHeight(), 0);
        ASSERT_TRUE(Print(job, "bands.pdf"));
    }
    const std::vector<std::string> pages = PageTexts(Pdf("bands.pdf"));
    // At least two pages are needed, because a header or footer on the first page alone would pass
    // with a single one.
    ASSERT_GE(pages.size(), 2u);
    bands.ExpectOnEveryPage(pages, "Site Plan");
}

}  // namespace
}  // namespace renderertest
