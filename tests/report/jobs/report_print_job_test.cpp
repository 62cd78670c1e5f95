// The report writer's print job: a report of several page columns and bands printed through
// the page loop on the PDF printer, read back page by page; the page counts and the 500-page
// limit; the body under a header on the top pages only; the printer's units while the job
// lives; and a factory that reports failure when the job's body cannot be made.
#include "report/report_print_job.h"

#include <new>
#include <regex>

#include "core/private_heaps.h"
#include "draw/child_pane.h"
#include "draw/font_pool.h"
#include "platform/freestore/free_store.h"
#include "report/report_page_layout.h"
#include "report/report_run.h"
#include "tests/report/jobs/jobs_fixture.h"
#include "tests/support/command_output.h"

namespace jobstest {
namespace {

// Builds report bodies whose cell texts name their own row and column, then checks the print job's
// page counts, geometry and printed text against them. A tag such as "r60c" found on a page tells
// which band and which page column landed there. Bands, rows and settings are put in place before
// a job is made, since its counts and layout are ready as soon as it exists. Tests go through the
// factory to check what it returns, or construct the job directly to reach its layout, panes and
// rows.
std::string Cell(int row, char column)
{
    char text[8];
    std::snprintf(text, sizeof text, "r%02d%c", row, column);
    return text;
}

class ReportPrintJobTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // Starts with an empty body; a test that adds no rows prints just its bands.
        body.SetRoot(std::make_unique<ReportBlock>(RecordKind::Report));
        printedViewType = view_types::ReportWriter;
    }
    // rows lines of three cells 100 characters wide: three page columns of a 130-character body.
    void ThreeColumnRows(int rows)
    {
        for (int r = 1; r <= rows; ++r)
            AddTextLine(*body.Root(), {Cell(r, 'a'), Cell(r, 'b'), Cell(r, 'c')}, 100);
    }
    // Bypasses the factory to keep the concrete type, whose Layout, BodyRun and BodyPane the
    // base-class pointer from JobOf would not give without a cast.
    std::unique_ptr<ReportPrintJob> MakeJob() { return std::make_unique<ReportPrintJob>(frame.get(), false); }
};

TEST_F(ReportPrintJobTest, BandsPrintAcrossThenDownWithTheirPageNumbersHeadersAndFooters)
{
    SetBand(header, "Page", 1);
    SetBand(footer, "Closing", 6);  // "Total Vert. Pages"
    ThreeColumnRows(60);
    std::unique_ptr<PrintJob> job = JobOf(view_types::ReportWriter);
    ASSERT_NE(job, nullptr);
    ASSERT_NE(dynamic_cast<ReportPrintJob*>(job.get()), nullptr) << "the report writer prints its own job";
    // Two 100-character cells do not fit side by side in 130 characters, so each takes a page
    // column: 3 across by 2 down makes 6 pages.
    EXPECT_EQ(job->PagesAcross(), 3);
    EXPECT_EQ(job->PagesDown(), 2);
    EXPECT_EQ(job->PageCount(), 6);
    // Pages are numbered across before down: page 5 is column (5 - 1) % 3 + 1 = 2 of row (5 - 1) /
    // 3 + 1 = 2.
    ASSERT_TRUE(job->GoToPage(5));
    EXPECT_EQ(job->PageColumn(), 2);
    EXPECT_EQ(job->PageRow(), 2);

    ASSERT_TRUE(Print(*job, "report.pdf"));
    EXPECT_EQ(PageCountOf("report.pdf"), 6);
    const std::vector<std::string> pages = Pages("report.pdf");
    ASSERT_EQ(pages.size(), 6u);
    const char columns[] = {'a', 'b', 'c'};
    for (int n = 1; n <= 6; ++n) {
        const std::string& page = pages[size_t(n - 1)];
        // The column index counts from 0 and the band from 1: page 4 gives index 0, 'a', and band
        // 2.
        const char column = columns[(n - 1) % 3];
        const int band = (n - 1) / 3 + 1;
        EXPECT_TRUE(std::regex_search(page, std::regex("Page +" + std::to_string(n) + "\\b"))) << page;
        // The footer's field is the count of pages down, so it reads 2 on all six pages, unlike
        // the header's running number.
        EXPECT_TRUE(std::regex_search(page, std::regex("Closing +2\\b"))) << page;
        // Rows 1 and 60 mark the bands because they are the first and last; the row where the page
        // breaks is left open.
        EXPECT_NE(page.find(band == 1 ? Cell(1, column) : Cell(60, column)), std::string::npos) << n << page;
        for (char other : columns) {
            if (other != column) {
                EXPECT_EQ(page.find(Cell(band == 1 ? 1 : 60, other)), std::string::npos) << n;
            }
        }
        EXPECT_EQ(page.find(Cell(band == 1 ? 60 : 1, column)), std::string::npos) << "band " << band;
        // The header stands above the body rows, the footer below them.
        EXPECT_LT(page.find("Page"), page.find("r"));
        // "Closing" holds no lower-case a, b or c, so the last such letter on the page belongs to
        // a body cell. Likewise "Page" has no r, so the first r is a row tag.
        EXPECT_GT(page.find("Closing"), page.rfind(column));
    }
}

TEST_F(ReportPrintJobTest, AReportWithoutRowsPrintsItsHeaderAndFooterOnOnePage)
{
    SetBand(header, "Heading", 0);
    SetBand(footer, "Closing", 1);
    std::unique_ptr<PrintJob> job = JobOf(view_types::ReportWriter);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->PagesAcross(), 1);
    EXPECT_EQ(job->PagesDown(), 1);
    EXPECT_EQ(job->PageCount(), 1);
    ASSERT_TRUE(job->FirstPage());
    // With a single page, both steps are refused at once.
    EXPECT_FALSE(job->NextAcross());
    EXPECT_FALSE(job->NextDown());
    ASSERT_TRUE(Print(*job, "empty.pdf"));
    const std::vector<std::string> pages = Pages("empty.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Heading"), std::string::npos) << pages[0];
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("Closing +1\\b"))) << pages[0];
}

// The height in points of the box pdftotext gives the first word that is the text, 0 when
// none is.
double WordHeight(const std::filesystem::path& pdf, const std::string& word)
{
    const std::string boxes = testsupport::CommandOutput("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
    const std::regex box("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">" + word + "</word>");
    std::smatch found;
    if (!std::regex_search(boxes, found, box))
        return 0.0;
    return std::stod(found[2]) - std::stod(found[1]);
}

// The text lines of a new page header or footer have cells without a font of their own: they
// print in the default font, as a cell given that font does, and keep it. (They once printed in
// whatever font the printer's page had selected last, a few points high.)
TEST_F(ReportPrintJobTest, AHeaderCellWithoutAFontPrintsInTheDefaultFont)
{
    FontPool* pool = TheFontPool();
    ASSERT_NE(pool, nullptr);
    FontEntry* defaultFont = pool->GetDefaultFont();
    ASSERT_NE(defaultFont, nullptr);
    ThreeColumnRows(2);
    double heights[2] = {};
    for (const bool given : {false, true}) {
        SetBand(header, "Heading", 0);
        SetBand(footer, "Closing", 1);
        auto* line = dynamic_cast<ReportLine*>(header.Root()->Child(0));
        ASSERT_NE(line, nullptr);
        ReportCell* text = line->CellAtIndex(0);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->Font(), nullptr);
        if (given)
            text->SetFont(defaultFont);
        std::unique_ptr<PrintJob> job = JobOf(view_types::ReportWriter);
        ASSERT_NE(job, nullptr);
        const std::string name = given ? "given.pdf" : "none.pdf";
        ASSERT_TRUE(Print(*job, name));
        EXPECT_EQ(text->Font(), defaultFont) << name;
        heights[given ? 1 : 0] = WordHeight(Folder() / name, "Heading");
    }
    ASSERT_GT(heights[1], 0.0);
    EXPECT_NEAR(heights[0], heights[1], 0.01);
}

TEST_F(ReportPrintJobTest, SixHundredPageColumnsPrintFiveHundredAndOneAcrossAndThenDoNotFit)
{
    std::vector<std::string> texts;
    for (int c = 0; c < 600; ++c)
        texts.push_back("c" + std::to_string(c + 1));
    AddTextLine(*body.Root(), texts, 100);
    std::unique_ptr<ReportPrintJob> job = MakeJob();
    EXPECT_EQ(job->PagesAcross(), 600) << "the counts come from the layout";
    ASSERT_TRUE(job->FirstPage());
    int across = 1;
    while (job->NextAcross())
        ++across;
    // Counting starts at 1 for the first page, so 500 steps succeed and the next one fails.
    EXPECT_EQ(across, 501) << "page 501 is reached, the step beyond it refused";
    EXPECT_TRUE(job->IsTooBig());
    // Once the job is too big, its counts fall back to 1, although the layout gave 600 before
    // paging began.
    EXPECT_EQ(job->PagesAcross(), 1);
    EXPECT_EQ(job->PagesDown(), 1);
    EXPECT_EQ(job->PageCount(), 1);
    EXPECT_FALSE(job->NextDown()) << "the band ends and there is no other";

    // Exactly 500 page columns: every page is reached and nothing is refused.
    body.SetRoot(std::make_unique<ReportBlock>(RecordKind::Report));
    texts.resize(500);
    AddTextLine(*body.Root(), texts, 100);
    std::unique_ptr<ReportPrintJob> fits = MakeJob();
    ASSERT_TRUE(fits->FirstPage());
    across = 1;
    while (fits->NextAcross())
        ++across;
    // Here paging stops because the columns run out, not at the limit, so the job keeps its real
    // count.
    EXPECT_EQ(across, 500);
    EXPECT_FALSE(fits->IsTooBig());
    EXPECT_EQ(fits->PageCount(), 500);
}

TEST_F(ReportPrintJobTest, UnderAHeaderOnTopPagesOnlyTheFirstBandStartsBelowTheHeaderAndTheBodyIsHigher)
{
    SetBand(header, "Heading", 0);
    ThreeColumnRows(60);
    ReportWriterPrintSettings& settings = *GetReportWriterPrintSettings();
    settings.Header = placement::AllPages;
    // Each job keeps the header placement in force when it was made: both are compared after the
    // setting has changed, and this one still has no first-page offset.
    std::unique_ptr<ReportPrintJob> allPages = MakeJob();
    settings.Header = placement::TopPagesOnly;
    std::unique_ptr<ReportPrintJob> topOnly = MakeJob();
    const int32_t headerHeight = topOnly->HeaderHeight();
    ASSERT_GT(headerHeight, 0);

    EXPECT_EQ(allPages->FirstPageOffset(), 0);
    EXPECT_EQ(topOnly->FirstPageOffset(), headerHeight);
    // Later bands have no header above them, so the body gains the header's height; the first band
    // gives it back by starting that far down.
    EXPECT_EQ(topOnly->Layout().height, allPages->Layout().height + headerHeight);
    EXPECT_EQ(topOnly->BodyPane()->CanvasRect().Height(), allPages->BodyPane()->CanvasRect().Height() + headerHeight);
    const auto& rows = topOnly->BodyRun()->Rows().Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->RowTop(), headerHeight) << "band 1 starts under the header";
    // Finds the first row of the second band, where row positions start again from 0.
    const auto secondBand =
        std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row->PageDown() == 2; });
    ASSERT_NE(secondBand, rows.end());
    EXPECT_EQ((*secondBand)->RowTop(), 0) << "later bands start at the top of the body";
    settings.Header = placement::AllPages;
}

TEST_F(ReportPrintJobTest, WhileTheJobLivesCharactersMeasureInThePrintersUnits)
{
    ThreeColumnRows(1);
    ReportPageLayout& layout = *CurrentPageLayout();
    // The starting value differs from the expected 30, so the check passes only if making the job
    // changes the units.
    layout.unitsPerCharacter = 5;
    GetPageSetup().printerDpiX = GetPageSetup().printerDpiY = 600;
    {
        // The inner scope destroys the job before the current layout is checked again.
        std::unique_ptr<ReportPrintJob> job = MakeJob();
        EXPECT_EQ(layout.unitsPerCharacter, 30);
        EXPECT_EQ(job->Layout().unitsPerCharacter, 30);
    }
    EXPECT_EQ(CurrentPageLayout(), &layout);
}

TEST_F(ReportPrintJobTest, TheFactoryReportsFailureWhenTheBodyCannotBeMade)
{
    ThreeColumnRows(3);
    // Shows that this body makes a job under normal conditions, so the null further down comes
    // from the exhausted heap.
    ASSERT_NE(JobOf(view_types::ReportWriter), nullptr);

    // Windows and panes live on the general heap: with nothing left there the body pane fails.
    WindowsFS& heap = GeneralHeap();
    // A limit equal to the bytes already in use leaves no room for the heap to grow.
    heap.SetByteLimit(heap.BytesInUse());
    // The handler is taken off while memory is short and kept, so that it can be put back.
    const FreeStore::NewHandler handler = heap.SetNewHandler(nullptr);
    std::unique_ptr<PrintJob> job;
    EXPECT_NO_THROW(job = JobOf(view_types::ReportWriter));
    // Handler and limit are restored before the result is checked, so that the check and the
    // teardown run with a working heap.
    heap.SetNewHandler(handler);
    heap.SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_EQ(job, nullptr) << "no job that would print nothing";
}

}  // namespace
}  // namespace jobstest
