// Print jobs and the page loop: a test job two pages across and three down printed through
// the printer object onto the PDF printer, read back with pdftotext and pdftoppm; the heights
// of header, footer and legend bands; fitting to one page; and a page drawn through a canvas
// on a screen window against the same page printed.
#include "report/print_job.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/canvas_printer_window.h"
#include "frame/printer_objects.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"
#include "report/services/print_job_services.h"
#include "draw/canvas/canvas_fixture.h"
#include "platform/classlib/app_window.h"
#include "frame/services/frame_services.h"
#include "platform/user/clipboard.h"
#include "platform/user/user.h"
#include "support/command_output.h"

namespace {

using canvastest::Image;

std::string PageName(int16_t row, int16_t column)
{
    return "Row " + std::to_string(row) + " Column " + std::to_string(column);
}

// A view's content of a fixed size in body units, cut into pages of the body: it prints on
// each page its row and column, and a black block whose place along the top edge tells the
// page's column and along the left edge its row.
class GridTestJob : public PrintJob {
public:
    GridTestJob(Window* window, bool copyPicture, int32_t contentWidth, int32_t contentHeight, PrintSettings* settings)
        : PrintJob(window, copyPicture), settings_(settings)
    {
        const Dimension body = GetBodySize();
        if (body.Width() > 0 && body.Height() > 0) {
            across_ = int16_t((contentWidth + body.Width() - 1) / body.Width());
            down_ = int16_t((contentHeight + body.Height() - 1) / body.Height());
        }
    }

    bool FirstPage() override
    {
        row_ = column_ = 1;
        return true;
    }
    bool NextAcross() override
    {
        if (column_ >= across_)
            return false;
        if (column_ + 1 > kMostPages) {
            TooBig = 1;
            return false;
        }
        ++column_;
        return true;
    }
    bool NextDown() override
    {
        if (row_ >= down_)
            return false;
        if (row_ + 1 > kMostPages) {
            TooBig = 1;
            return false;
        }
        ++row_;
        column_ = 1;
        return true;
    }
    int16_t PageRow() override { return row_; }
    int16_t PageColumn() override { return column_; }
    PrintSettings* GetPrintSettings() override { return settings_; }

    void PrintBody() override
    {
        printed.emplace_back(row_, column_);
        bodyHeights.push_back(GetBodyHeight());
        Canvas& canvas = GetCanvas();
        const Dimension body = GetBodySize();
        canvas.ChangeBrushByIndex(kBlackBrush);
        const int16_t top = int16_t(body.Height() - GetHeaderHeight() - 300);
        canvas.PaintRectangle(Rectangle(int16_t(300 * column_), top, 400, 400), Fill);
        canvas.PaintRectangle(Rectangle(0, int16_t(top - 300 * row_), 400, 400), Fill);
        canvas.TextPrint(String(PageName(row_, column_).c_str()), Point(600, int16_t(body.Height() / 2)));
    }
    void PrintLegendPage() override
    {
        ++legendPages;
        GetCanvas().TextPrint(String("Legend Page"), Point(600, 1000));
    }

    std::vector<std::pair<int16_t, int16_t>> printed;
    std::vector<int16_t> bodyHeights;
    int legendPages = 0;

private:
    PrintSettings* settings_;
    int16_t across_ = 1;
    int16_t down_ = 1;
    int16_t row_ = 1;
    int16_t column_ = 1;
};

// A header or footer run that needs a fixed height and prints its kind's name.
class FixedBandRun : public PageBandRun {
public:
    FixedBandRun(int16_t kind, int16_t height) : kind_(kind), height_(height) {}
    int16_t NeededHeight() override { return height_; }
    void Draw(DrawSurface& surface, const Rectangle& area) override
    {
        surface.TextPrint(String(kind_ == kHeader ? "Page Header" : "Page Footer"),
                          Point(int16_t(area.Left() + 700), int16_t(area.Bottom() + 40)));
    }

private:
    int16_t kind_;
    int16_t height_;
};

class FixedLegend : public PrintLegendBand {
public:
    explicit FixedLegend(int16_t height) : height_(height) {}
    int16_t NaturalHeight(DrawSurface&) override { return height_; }
    void DrawSamples(DrawSurface&, const Rectangle&) override { ++drawn; }
    static inline int drawn = 0;

private:
    int16_t height_;
};

// The window of a Printing dialog's Cancel button: its click aborts the print.
constexpr win::UINT kCancelClick = win::WM_USER + 7;
PrintOutput* cancelled = nullptr;

win::LRESULT CancelProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == kCancelClick && cancelled) {
        cancelled->Abort();
        return 1;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

int16_t headerNeeds = 0;
int16_t footerNeeds = 0;
int16_t legendNeeds = 0;
int16_t viewType = view_types::GanttChart;

class PrintJobTest : public canvastest::CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        MakePrintSettings();
        headerNeeds = footerNeeds = legendNeeds = 0;
        viewType = view_types::GanttChart;
        FixedLegend::drawn = 0;
        PrintJobServices& services = GetPrintJobServices();
        services.currentViewType = [] { return viewType; };
        services.makeBandRun = [](int16_t kind, Dimension, double) -> std::unique_ptr<PageBandRun> {
            const int16_t needs = kind == PageBandRun::kHeader ? headerNeeds : footerNeeds;
            return needs > 0 ? std::make_unique<FixedBandRun>(kind, needs) : nullptr;
        };
        services.makeGanttLegend = []() -> std::unique_ptr<PrintLegendBand> {
            return legendNeeds > 0 ? std::make_unique<FixedLegend>(legendNeeds) : nullptr;
        };
    }
    void TearDown() override
    {
        GetPrintJobServices() = PrintJobServices{};
        RegisterPrintJob(view_types::GanttChart, nullptr);
        DestroyPrintSettings();
        CanvasTest::TearDown();
    }

    // The text of each page of the PDF (pdftotext ends every page with a form feed).
    std::vector<std::string> PageTexts(const std::filesystem::path& pdf)
    {
        const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
        std::vector<std::string> pages;
        std::string page;
        for (const char c : text) {
            if (c == '\f') {
                pages.push_back(page);
                page.clear();
            } else {
                page += c;
            }
        }
        return pages;
    }
    // The first page of the PDF, whole, as pixels at the resolution.
    Image RenderFirstPage(const std::filesystem::path& pdf, int dpi, int width, int height)
    {
        return canvastest::RenderPdf(pdf, temp_.Path(), dpi, 0, 0, width, height);
    }
    // Whether any pixel of the small square around (x, y) (top-down) is dark: thin lines may
    // land a dot either side of their place.
    static bool DarkNear(const Image& image, int x, int y, int reach = 2)
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (image.Dark(x + dx, y + dy))
                    return true;
        return false;
    }

    // Prints the job's pages first to last to the PDF; the progress lines come back.
    bool Print(GridTestJob& job, const std::string& name, int16_t first, int16_t last,
               std::vector<std::string>* progress = nullptr)
    {
        PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", ("T:\\" + name).c_str());
        EXPECT_TRUE(output.isValid());
        RegisterCurrentPrinter(&output);
        output.AttachJob(&job);
        output.SetPageRange(first, last);
        if (progress)
            output.SetProgress([progress](const std::string& line) { progress->push_back(line); });
        const bool printed = output.PrintJob();
        output.AttachJob(nullptr);
        RegisterCurrentPrinter(nullptr);
        return printed;
    }

    // Content two bodies wide and three high (the test's sheet: a 1950 x 2700 body).
    std::unique_ptr<GridTestJob> TwoByThree(PrintSettings* settings)
    {
        return std::make_unique<GridTestJob>(nullptr, false, 1950 * 2, 2700 * 3 - 100, settings);
    }
};

TEST_F(PrintJobTest, AllPagesPrintInRowOrderOnePdfPageEach)
{
    ListPrintSettings& settings = *GetTaskListPrintSettings();
    auto job = TwoByThree(&settings);
    EXPECT_EQ(job->PagesAcross(), 2);
    EXPECT_EQ(job->PagesDown(), 3);
    EXPECT_EQ(job->PageCount(), 6);
    std::vector<std::string> progress;
    ASSERT_TRUE(Print(*job, "all.pdf", 1, 32767, &progress));
    EXPECT_EQ(GetPrintPageGrid().pagesAcross, 2);
    EXPECT_EQ(GetPrintPageGrid().pagesDown, 3);
    const std::vector<std::string> pages = PageTexts(temp_.Path() / "all.pdf");
    ASSERT_EQ(pages.size(), 6u);
    const std::pair<int16_t, int16_t> order[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NE(pages[i].find(PageName(order[i].first, order[i].second)), std::string::npos)
            << "page " << i + 1 << ": " << pages[i];
        EXPECT_EQ(job->printed[i], order[i]);
    }
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress.front(), "Printing Page 1 of 6");
    EXPECT_EQ(progress.back(), "Printing Page 6 of 6");
}

TEST_F(PrintJobTest, PagesThreeToFiveAreTheSecondRowAndTheFirstPageOfTheThird)
{
    auto job = TwoByThree(GetTaskListPrintSettings());
    std::vector<std::string> progress;
    ASSERT_TRUE(Print(*job, "range.pdf", 3, 5, &progress));
    const std::vector<std::string> pages = PageTexts(temp_.Path() / "range.pdf");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find(PageName(2, 1)), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find(PageName(2, 2)), std::string::npos) << pages[1];
    EXPECT_NE(pages[2].find(PageName(3, 1)), std::string::npos) << pages[2];
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "Printing Page 3 of 6") << "counted against the whole grid";
    EXPECT_EQ(progress.back(), "Printing Page 5 of 6");
}

TEST_F(PrintJobTest, ARangeBeyondThePagesPrintsToTheLastAndAFirstPageBeyondPrintsNothing)
{
    auto job = TwoByThree(GetTaskListPrintSettings());
    ASSERT_TRUE(Print(*job, "beyond.pdf", 5, 40));
    EXPECT_EQ(PageTexts(temp_.Path() / "beyond.pdf").size(), 2u);
    auto second = TwoByThree(GetTaskListPrintSettings());
    Print(*second, "none.pdf", 7, 9);
    EXPECT_TRUE(second->printed.empty());
}

TEST_F(PrintJobTest, AFullPageLegendPrintsFirstOnlyWhenEveryPageIsPrinted)
{
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    gantt.Legend = placement::FullPage;
    auto whole = TwoByThree(&gantt);
    std::vector<std::string> progress;
    ASSERT_TRUE(Print(*whole, "legend.pdf", 1, 6, &progress));
    EXPECT_EQ(whole->legendPages, 1);
    const std::vector<std::string> pages = PageTexts(temp_.Path() / "legend.pdf");
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_NE(pages[0].find("Legend Page"), std::string::npos);
    EXPECT_NE(pages[1].find(PageName(1, 1)), std::string::npos);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[0], "Now Printing Legend ");
    EXPECT_EQ(progress[1], "Printing Page 1 of 6");

    for (const auto& [first, last] : {std::pair<int16_t, int16_t>{2, 6}, {1, 5}}) {
        auto part = TwoByThree(&gantt);
        ASSERT_TRUE(Print(*part, "part.pdf", first, last));
        EXPECT_EQ(part->legendPages, 0) << first << " to " << last;
        EXPECT_EQ(PageTexts(temp_.Path() / "part.pdf").size(), size_t(last - first + 1));
    }
}

TEST_F(PrintJobTest, CancelFromTheQueuedInputBetweenPagesEndsTheDocument)
{
    auto job = TwoByThree(GetTaskListPrintSettings());
    PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\cancel.pdf");
    RegisterCurrentPrinter(&output);
    output.AttachJob(job.get());
    output.SetPageRange(1, 6);
    // A Cancel button's click waits in the queue while page 2 prints; the loop lets it through.
    cancelled = &output;
    win::WNDCLASS wc;
    wc.lpfnWndProc = CancelProc;
    wc.lpszClassName = "CancelTarget";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    const win::HWND cancel =
        win::CreateWindow("CancelTarget", "Cancel", win::WS_OVERLAPPEDWINDOW, 0, 0, 50, 20, 0, 0, 0, nullptr);
    output.SetProgress([&](const std::string& line) {
        if (line == "Printing Page 2 of 6")
            win::PostMessage(cancel, kCancelClick, 0, 0);
    });
    EXPECT_FALSE(output.PrintJob());
    win::DestroyWindow(cancel);
    cancelled = nullptr;
    output.AttachJob(nullptr);
    RegisterCurrentPrinter(nullptr);
    EXPECT_EQ(job->printed.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "cancel.pdf")) << "an aborted document leaves no file";
}

TEST_F(PrintJobTest, EachBoxesFrameIsDrawnInPlace)
{
    headerNeeds = 150;
    footerNeeds = 120;
    ListPrintSettings& settings = *GetTaskListPrintSettings();
    // The sheet: 2550 x 3300 dots, margins of 300: the body from (300, 300) to (2250, 3000)
    // top-down; the header's lower edge at 450, the footer's upper edge at 2880.
    struct Case {
        int16_t boxes;
        bool header, footer, page;
    };
    const Case cases[] = {{0, false, false, false},
                          {1, false, true, false},
                          {2, false, false, true},
                          {4, true, false, false},
                          {7, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Boxes " + std::to_string(c.boxes));
        settings.Boxes = c.boxes;
        GridTestJob job(nullptr, false, 1900, 2600, &settings);
        const std::string name = "boxes" + std::to_string(c.boxes) + ".pdf";
        ASSERT_TRUE(Print(job, name, 1, 1));
        const Image page = RenderFirstPage(temp_.Path() / name, 300, 2550, 3300);
        ASSERT_TRUE(page.Valid());
        // Along the middle of the page's width, away from the body's own blocks and texts.
        EXPECT_EQ(DarkNear(page, 1800, 450), c.header) << "header frame";
        EXPECT_EQ(DarkNear(page, 1800, 2880), c.footer) << "footer frame";
        EXPECT_EQ(DarkNear(page, 300, 1700), c.page) << "body frame, left";
        EXPECT_EQ(DarkNear(page, 2250, 1700), c.page) << "body frame, right";
        EXPECT_FALSE(DarkNear(page, 1800, 1700)) << "inside the body";
    }
}

TEST_F(PrintJobTest, TheHeaderAndFooterOfTheRunsPrintOnThePagesTheSettingsSay)
{
    headerNeeds = 150;
    footerNeeds = 120;
    ListPrintSettings& settings = *GetTaskListPrintSettings();
    settings.Header = placement::TopPagesOnly;
    auto job = TwoByThree(&settings);
    ASSERT_TRUE(Print(*job, "bands.pdf", 1, 6));
    const std::vector<std::string> pages = PageTexts(temp_.Path() / "bands.pdf");
    ASSERT_EQ(pages.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pages[i].find("Page Header") != std::string::npos, i < 2) << "page " << i + 1;
        EXPECT_NE(pages[i].find("Page Footer"), std::string::npos) << "page " << i + 1;
    }
    // The body a page is laid out in: less the header on the first row only.
    EXPECT_EQ(job->bodyHeights, (std::vector<int16_t>{2430, 2430, 2580, 2580, 2580, 2580}));
}

// ---- Heights ----

struct HeightCase {
    const char* what;
    int16_t header, footer, legend;  // what the runs and the legend need
    int16_t headerCode, footerCode, legendCode;
    int16_t viewType;
    int16_t row;  // the page's row
    int16_t expectHeader, expectFooter, expectLegend, expectBody;
};

TEST_F(PrintJobTest, HeaderFooterAndLegendHeightsOfAPage)
{
    // The body is 1950 x 2700: half is 1350, a third 900.
    const HeightCase cases[] = {
        {"all pages", 200, 100, 0, 7, 7, 7, 2, 2, 200, 100, 0, 2400},
        {"top pages only, row 1", 200, 100, 0, 4, 7, 7, 2, 1, 200, 100, 0, 2400},
        {"top pages only, row 2", 200, 100, 0, 4, 7, 7, 2, 2, 0, 100, 0, 2600},
        {"none", 200, 100, 0, 0, 0, 7, 2, 1, 0, 0, 0, 2700},
        {"header cut to half the body", 2000, 100, 0, 7, 7, 7, 2, 1, 1350, 100, 0, 1250},
        {"both cut: no body left", 2000, 3000, 0, 7, 7, 7, 2, 1, 1350, 1350, 0, 0},
        {"no runs: no bands", 0, 0, 0, 7, 7, 7, 2, 1, 0, 0, 0, 2700},
        {"Gantt legend on all pages", 0, 0, 400, 7, 7, 7, 5, 1, 0, 0, 400, 2300},
        {"legend at most a third", 0, 0, 1200, 7, 7, 7, 5, 1, 0, 0, 900, 1800},
        {"legend on a page of its own", 0, 0, 400, 7, 7, 64, 5, 1, 0, 0, 0, 2700},
        {"legend none", 0, 0, 400, 7, 7, 0, 5, 1, 0, 0, 0, 2700},
        {"no legend outside the Gantt chart", 0, 0, 400, 7, 7, 7, 4, 1, 0, 0, 0, 2700},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.what);
        headerNeeds = c.header;
        footerNeeds = c.footer;
        legendNeeds = c.legend;
        viewType = c.viewType;
        GanttPrintSettings& settings = *GetGanttPrintSettings();
        settings.Header = c.headerCode;
        settings.Footer = c.footerCode;
        settings.Legend = c.legendCode;
        GridTestJob job(nullptr, false, 1950, 2700 * 3, &settings);
        ASSERT_TRUE(job.GoToPage(c.row == 1 ? 1 : 2));
        ASSERT_EQ(job.PageRow(), c.row);
        EXPECT_EQ(job.GetHeaderHeight(), c.expectHeader);
        EXPECT_EQ(job.GetFooterHeight(), c.expectFooter);
        EXPECT_EQ(job.GetLegendHeight(), c.expectLegend);
        EXPECT_EQ(job.GetBodyHeight(), c.expectBody);
    }
}

TEST_F(PrintJobTest, AnOddBodyHeightLeavesOneUnitWhenBothBandsAreCut)
{
    setup.bottomMargin = 0.0;
    setup.topMargin = 1.0 - 1.0 / 300;  // 299 dots: a body 3001 high
    headerNeeds = footerNeeds = 5000;
    GridTestJob job(nullptr, false, 100, 100, GetTaskListPrintSettings());
    EXPECT_EQ(job.GetBodySize().Height(), 3001);
    EXPECT_EQ(job.HeaderHeight(), 1500);
    EXPECT_EQ(job.FooterHeight(), 1500);
    EXPECT_EQ(job.GetBodyHeight(), 1);
}

TEST_F(PrintJobTest, WhileMeasuringAnyHeaderCountsOnEveryPage)
{
    headerNeeds = 200;
    ListPrintSettings& settings = *GetTaskListPrintSettings();
    settings.Header = placement::TopPagesOnly;
    GridTestJob job(nullptr, false, 1950, 2700 * 3, &settings);
    ASSERT_TRUE(job.GoToPage(2));
    EXPECT_EQ(job.GetHeaderHeight(), 0);
    setup.measuring = 1;
    EXPECT_EQ(job.GetHeaderHeight(), 200);
    setup.measuring = 0;
}

TEST_F(PrintJobTest, ABodyUnderOneHundredUnitsMakesEveryJobTooBig)
{
    // 3300 - 2 x 1620 leaves 60 dots high; 2550 - 2 x 1260 leaves 30 wide.
    const std::pair<double, double> margins[] = {{5.4, 0.5}, {0.5, 4.2}};  // top and bottom, sides
    for (const auto& [vertical, horizontal] : margins) {
        setup.topMargin = setup.bottomMargin = vertical;
        setup.leftMargin = setup.rightMargin = horizontal;
        GridTestJob job(nullptr, false, 5000, 5000, GetTaskListPrintSettings());
        EXPECT_TRUE(job.IsTooBig()) << vertical << " " << horizontal;
        EXPECT_EQ(job.PageCount(), 1);
        EXPECT_EQ(job.PagesAcross(), 1);
    }
    setup.topMargin = setup.bottomMargin = 1.0;
    setup.leftMargin = setup.rightMargin = 1.0;
    setup.pageScale = 0.03;  // a scale too small: the body shrinks under 100
    GridTestJob small(nullptr, false, 10, 10, GetTaskListPrintSettings());
    EXPECT_TRUE(small.IsTooBig());
    setup.pageScale = 1.0;
    GridTestJob fits(nullptr, false, 10, 10, GetTaskListPrintSettings());
    EXPECT_FALSE(fits.IsTooBig());
}

TEST_F(PrintJobTest, PagingPast500PagesInEitherDirectionIsTooBig)
{
    GridTestJob wide(nullptr, false, 1950 * 501, 100, GetTaskListPrintSettings());
    EXPECT_EQ(wide.PagesAcross(), 1);
    EXPECT_TRUE(wide.IsTooBig());
    GridTestJob fits(nullptr, false, 1950 * 500, 100, GetTaskListPrintSettings());
    EXPECT_EQ(fits.PagesAcross(), 500);
    EXPECT_FALSE(fits.IsTooBig());
}

// ---- The factory and fitting ----

TEST_F(PrintJobTest, TheFactoryMakesTheCurrentViewsJobAndNoneForAViewWithoutOne)
{
    int madeFor = 0;
    RegisterPrintJob(view_types::TaskList, [&](Window* w, bool picture) -> std::unique_ptr<PrintJob> {
        madeFor = view_types::TaskList;
        return std::make_unique<GridTestJob>(w, picture, 100, 100, GetTaskListPrintSettings());
    });
    RegisterPrintJob(view_types::GanttChart, [&](Window* w, bool picture) -> std::unique_ptr<PrintJob> {
        madeFor = view_types::GanttChart;
        return std::make_unique<GridTestJob>(w, picture, 100, 100, GetGanttPrintSettings());
    });
    viewType = view_types::TaskList;
    EXPECT_NE(CreatePrintJob(nullptr, false), nullptr);
    EXPECT_EQ(madeFor, view_types::TaskList);
    ASSERT_TRUE(Provided(GetPrintJobServices(), &PrintJobServices::viewHasPrintJob)) << "the views ask through the seam";
    EXPECT_TRUE(GetPrintJobServices().viewHasPrintJob(view_types::TaskList));
    viewType = view_types::GanttChart;
    EXPECT_NE(CreatePrintJob(nullptr, false), nullptr);
    EXPECT_EQ(madeFor, view_types::GanttChart);
    // A view without a job of its own is not printed as another view.
    madeFor = 0;
    for (const int16_t other : {int16_t(view_types::ResourceList), int16_t(view_types::ProjectList), int16_t(6)}) {
        viewType = other;
        EXPECT_EQ(CreatePrintJob(nullptr, false), nullptr) << other;
        EXPECT_FALSE(GetPrintJobServices().viewHasPrintJob(other)) << other;
    }
    EXPECT_EQ(madeFor, 0);
    viewType = view_types::TaskList;
    RegisterPrintJob(view_types::TaskList, nullptr);
    EXPECT_FALSE(GetPrintJobServices().viewHasPrintJob(view_types::TaskList));
    RegisterPrintJob(view_types::GanttChart, nullptr);
    EXPECT_EQ(CreatePrintJob(nullptr, false), nullptr);
}

struct FitCase {
    const char* what;
    int32_t width, height;  // the content in body units at 100 %
    double bestZoom;        // the largest zoom at which it fits one page (or 0.2)
    bool fits;
};

TEST_F(PrintJobTest, FittingToThePageFindsAZoomJustBelowTheLargestThatFits)
{
    int32_t width = 0;
    int32_t height = 0;
    RegisterPrintJob(view_types::GanttChart, [&](Window* w, bool picture) -> std::unique_ptr<PrintJob> {
        return std::make_unique<GridTestJob>(w, picture, width, height, GetGanttPrintSettings());
    });
    setup.fitToPage = 1;
    // At zoom q the scale is 1 / q; the margins (300 dots each) scale with it: the body is
    // 1950 / q wide and 2700 / q high.
    const FitCase cases[] = {
        {"fits at 100 %", 1500, 2000, 1.0, true},
        {"two pages across", 3000, 2000, 1950.0 / 3000, true},
        {"three pages down", 1000, 7000, 2700.0 / 7000, true},
        {"nothing fits at 20 %", 60000, 2000, 0.2, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        width = c.width;
        height = c.height;
        int16_t across = 0;
        int16_t down = 0;
        std::unique_ptr<PrintJob> job = CreateFittedPrintJob(nullptr, across, down, false);
        ASSERT_NE(job, nullptr);
        const double zoom = 1.0 / setup.fitScale;
        // Never above 100 % nor below 20 %, and within the search's last bracket of the best.
        EXPECT_LE(zoom, c.bestZoom + 1e-9);
        EXPECT_GE(zoom, c.bestZoom - 0.035);
        EXPECT_GE(zoom, 0.2 - 1e-9);
        EXPECT_EQ(across, job->PagesAcross()) << "the pages of the job returned";
        EXPECT_EQ(down, job->PagesDown());
        EXPECT_EQ(across == 1 && down == 1, c.fits);
        EXPECT_EQ(setup.measuring, 0);
    }
}

TEST_F(PrintJobTest, ThePageSetupsMeasuringFlagIsOnForTheFirstJobOnly)
{
    std::vector<uint8_t> measuring;
    RegisterPrintJob(view_types::GanttChart, [&](Window* w, bool picture) -> std::unique_ptr<PrintJob> {
        measuring.push_back(setup.measuring);
        return std::make_unique<GridTestJob>(w, picture, 3000, 2000, GetGanttPrintSettings());
    });
    setup.fitToPage = 1;
    int16_t across = 0;
    int16_t down = 0;
    ASSERT_NE(CreateFittedPrintJob(nullptr, across, down, false), nullptr);
    ASSERT_GE(measuring.size(), 3u);
    EXPECT_EQ(measuring.front(), 1);
    EXPECT_EQ(std::count(measuring.begin(), measuring.end(), 1), 1);
}

TEST_F(PrintJobTest, AfterPrintingTheCanvasGoesBackToTheWindowItHad)
{
    canvastest::MemoryPage preview(200, 260);
    GridTestJob job(preview.Window(), false, 100, 100, GetTaskListPrintSettings());
    ASSERT_EQ(job.GetCanvas().GetWindow(), preview.Window());
    EXPECT_FALSE(job.GetCanvas().IsPrinter());
    PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\back.pdf");
    RegisterCurrentPrinter(&output);
    output.AttachJob(&job);
    EXPECT_NE(job.GetCanvas().GetWindow(), preview.Window());
    EXPECT_TRUE(job.GetCanvas().IsPrinter());
    output.SetPageRange(1, 1);
    EXPECT_TRUE(output.PrintJob());
    output.AttachJob(nullptr);
    RegisterCurrentPrinter(nullptr);
    EXPECT_EQ(job.GetCanvas().GetWindow(), preview.Window());
    EXPECT_FALSE(job.GetCanvas().IsPrinter());
    // And it previews again: its page is drawn on the window.
    job.GetCanvas().SetScale(0.05);
    ASSERT_TRUE(job.GoToPage(1));
    job.PrintPage();
    int dark = 0;
    for (int16_t y = 0; y < 260; ++y)
        for (int16_t x = 0; x < 200; ++x)
            dark += preview.AtDevice(x, y) == canvastest::kBlack ? 1 : 0;
    EXPECT_GT(dark, 100);
}

// ---- Copy Picture ----

TEST_F(PrintJobTest, ACopyPictureJobPutsItsPageOnTheClipboardWhenItGoes)
{
    UseSheet(640, 480);  // no margins: the body is the sheet
    drawtest::PaintedFrame frame;
    GetFrameServices().mainWindow = frame.Handle();
    {
        GridTestJob job(nullptr, true, 600, 400, GetTaskListPrintSettings());
        EXPECT_TRUE(job.GetCanvas().IsMetafile());
        ASSERT_TRUE(job.GoToPage(1));
        job.PrintPage();
    }
    canvastest::MemoryPage page(640, 480);
    canvastest::PlayClipboardMetafile(frame.Handle(), page);
    // The column mark from (300, 180) up, the row mark from (0, -120) up, both 400 wide.
    canvastest::ExpectPixels(page, {{350, 300, canvastest::kBlack, "the column mark"},
                                    {100, 200, canvastest::kBlack, "the row mark"},
                                    {500, 100, canvastest::kWhite, "beside both"}});
    if (win::OpenClipboard(frame.Handle())) {
        win::EmptyClipboard();
        win::CloseClipboard();
    }
    GetFrameServices().mainWindow = 0;
}

// ---- Screen and paper ----

TEST_F(PrintJobTest, APageDrawnOnAScreenWindowMatchesItsPrintedImage)
{
    headerNeeds = 150;
    ListPrintSettings& settings = *GetTaskListPrintSettings();
    settings.Boxes = page_boxes::All;
    // On paper, rendered at 30 dpi: the 2550 x 3300 sheet is 255 x 330 pixels.
    GridTestJob printed(nullptr, false, 1900, 2600, &settings);
    ASSERT_TRUE(Print(printed, "screen.pdf", 1, 1));
    const Image paper = RenderFirstPage(temp_.Path() / "screen.pdf", 30, 255, 330);
    ASSERT_TRUE(paper.Valid());
    ASSERT_EQ(paper.width, 255);
    ASSERT_EQ(paper.height, 330);

    // On the screen, the whole sheet at a tenth of its size.
    TopAppWindow window("Preview", nullptr, Dimension(300, 400));
    window.Show();
    win::user::PumpUntilIdle();
    GridTestJob shown(&window, false, 1900, 2600, &settings);
    shown.GetCanvas().SetScale(0.1);
    ASSERT_TRUE(shown.GoToPage(1));
    shown.PrintPage();
    // The canvas's y grows upward from the window's bottom edge: the sheet's top lies that
    // far below the client area's top.
    win::RECT client{};
    win::GetClientRect(window.Handle(), &client);
    const int top = client.bottom - 330;
    ASSERT_GE(top, 0);
    // Blocks of 15 x 15 pixels: dark on paper where dark on the screen, at a coarse tolerance.
    int blocks = 0;
    int differing = 0;
    int solid = 0;  // blocks that are mostly dark on paper: the page's two marks
    int solidOnScreen = 0;
    for (int by = 0; by + 15 <= 330; by += 15) {
        for (int bx = 0; bx + 15 <= 255; bx += 15) {
            int paperDark = 0;
            int screenDark = 0;
            for (int y = by; y < by + 15; ++y)
                for (int x = bx; x < bx + 15; ++x) {
                    paperDark += paper.Dark(x, y) ? 1 : 0;
                    const uint32_t pixel = DevicePixel(window, int16_t(x), int16_t(top + y));
                    screenDark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128 ? 1 : 0;
                }
            ++blocks;
            if (std::abs(paperDark - screenDark) > 60)
                ++differing;
            if (paperDark > 150) {
                ++solid;
                solidOnScreen += screenDark > 150 ? 1 : 0;
            }
        }
    }
    EXPECT_GE(solid, 2);
    EXPECT_EQ(solidOnScreen, solid) << "each mark in the same place";
    // The texts are drawn without a pooled font, in each device's own default font: they
    // differ in size, and only they.
    EXPECT_LE(differing, blocks / 10) << differing << " of " << blocks << " blocks differ";
}

}  // namespace
