// The print jobs of the Task List, Resource List and Project List views: each view type gets
// its own job, whose off-screen sheet prints on the PDF printer; the column headings on the
// top pages only; a column wider than the page; and the 500-band limit.
#include "report/sheet_print_job.h"

#include <algorithm>

#include "grid/sheet_grid.h"
#include "lists/project_list_sheet.h"
#include "lists/resource_list_sheet.h"
#include "tests/report/jobs/jobs_fixture.h"
#include "tests/report/renderers/page_bands.h"

namespace jobstest {
namespace {

// Builds print jobs for the list views through JobOf and checks them from two sides: the page
// counts, sizes and flags the job reports, and the text read back from the PDF it prints. A test
// first sets up tasks, resources, print settings and body size, then makes the job, so the layout
// is worked out from them. Where a limit depends on a row's height, a short-lived probe job
// measures it first. Bands are walked with FirstPage and then NextDown, and the job's off-screen
// sheet shows the state of the band reached.
class SheetPrintJobTest : public JobsTest {
protected:
    static std::string TitleOf(SheetGrid& sheet, int32_t column)
    {
        std::string text;
        (void)sheet.ColumnTitleOrDefault(column, text);
        return text;
    }
    // A void function because ASSERT_NE returns without a value. A null pointer ends this helper
    // but not the calling test, which runs on with the failure recorded.
    static void HeadingsOf(ListPrintSettings* settings, int16_t placement)
    {
        ASSERT_NE(settings, nullptr);
        settings->ColumnHeadings = placement;
    }
};

TEST_F(SheetPrintJobTest, EachListViewPrintsItsOwnSheetNeverAGanttChart)
{
    AddTasks(3);
    Resource& ann = AddResource("Ann");
    (void)AddResource("Bob");
    Assign(*project->firstSheet, ann);
    struct Case {
        int16_t viewType;
        std::vector<const char*> texts;
    };
    for (const Case& c : {Case{view_types::TaskList, {"T1", "T2", "T3"}},
                          Case{view_types::ResourceList, {"Ann", "Bob"}}, Case{view_types::ProjectList, {"House"}}}) {
        std::unique_ptr<PrintJob> job = JobOf(c.viewType);
        ASSERT_NE(job, nullptr) << c.viewType;
        auto* sheetJob = dynamic_cast<SheetPrintJob*>(job.get());
        ASSERT_NE(sheetJob, nullptr) << c.viewType;
        EXPECT_TRUE(sheetJob->GetSheet().IsOffScreen());
        // The rows fit one row of pages; the columns take as many pages across as they need.
        const int16_t across = job->PagesAcross();
        EXPECT_EQ(job->PagesDown(), 1) << c.viewType;
        // With one page down, the page count is across times 1, so it must equal the pages across.
        EXPECT_EQ(job->PageCount(), across) << c.viewType;
        const std::string heading = TitleOf(sheetJob->GetSheet(), 0);
        const std::string name = "list" + std::to_string(c.viewType) + ".pdf";
        ASSERT_TRUE(Print(*job, name));
        const std::vector<std::string> pages = Pages(name);
        ASSERT_EQ(pages.size(), size_t(across)) << c.viewType;
        // The names are looked for on the first page only, the leftmost one; further pages across
        // carry the later columns.
        for (const char* text : c.texts)
            EXPECT_NE(pages[0].find(text), std::string::npos) << c.viewType << pages[0];
        EXPECT_NE(pages[0].find(heading), std::string::npos) << heading << pages[0];
    }
}

TEST_F(SheetPrintJobTest, EveryPrintedPageOfAListCarriesTheCurrentHeaderAndFooter)
{
    AddTasks(3);
    (void)AddResource("Ann");
    const renderertest::PageBands bands("Acme Works", "Sheet");
    struct Case {
        int16_t viewType;
        const char* title;
    };
    for (const auto& [viewType, title] :
         {Case{view_types::TaskList, "Task List"}, Case{view_types::ResourceList, "Resource List"},
          Case{view_types::ProjectList, "Project List"}}) {
        std::unique_ptr<PrintJob> job = JobOf(viewType);
        ASSERT_NE(job, nullptr) << viewType;
        EXPECT_GT(job->HeaderHeight(), 0) << viewType;
        EXPECT_GT(job->FooterHeight(), 0) << viewType;
        const std::string name = "bands" + std::to_string(viewType) + ".pdf";
        ASSERT_TRUE(Print(*job, name));
        const std::vector<std::string> pages = Pages(name);
        // Without this, a PDF of no pages would leave the band check with nothing to look at.
        ASSERT_GE(pages.size(), 1u) << viewType;
        // A list prints with its view's name as the title.
        bands.ExpectOnEveryPage(pages, title);
    }
}

TEST_F(SheetPrintJobTest, HeadingsOnTopPagesOnlyStandOnTheFirstBandAndLaterBandsHoldMoreRows)
{
    AddTasks(160);
    HeadingsOf(GetTaskListPrintSettings(), placement::TopPagesOnly);
    std::unique_ptr<PrintJob> job = JobOf(view_types::TaskList);
    auto& sheetJob = dynamic_cast<SheetPrintJob&>(*job);
    SheetGrid& sheet = sheetJob.GetSheet();
    const std::string heading = TitleOf(sheet, 1);
    // An empty heading would be found on each page, and the comparison by band further down would
    // fail for the wrong reason.
    ASSERT_FALSE(heading.empty());

    // The top row of each band. The difference of two neighbours is the number of rows in the
    // earlier band: tops 0, 40 and 81 mean 40 rows, then 41.
    std::vector<int32_t> bandTops;
    ASSERT_TRUE(job->FirstPage());
    // FirstPage already stands on band 0, so its top is taken before the first step down.
    do
        bandTops.push_back(sheet.TopRow());
    while (job->NextDown());
    // Two row counts need three tops. The last band has no top after it, so its count is not known
    // and is not compared.
    ASSERT_GE(bandTops.size(), 3u);
    EXPECT_GT(bandTops[2] - bandTops[1], bandTops[1] - bandTops[0]) << "no title row after the first band";

    const size_t across = size_t(job->PagesAcross());
    ASSERT_TRUE(Print(*job, "top.pdf"));
    const std::vector<std::string> pages = Pages("top.pdf");
    ASSERT_EQ(pages.size(), bandTops.size() * across);
    for (size_t band = 0; band < bandTops.size(); ++band) {
        // Pages come out band by band, left to right, so with 2 pages across the left pages of
        // bands 0, 1 and 2 are pages 0, 2 and 4.
        const std::string& left = pages[band * across];
        // Comparing two truth values checks both sides at once: the heading is there on band 0 and
        // absent on the later ones.
        EXPECT_EQ(left.find(heading) != std::string::npos, band == 0) << band << left;
        // Row numbers start at 0 and task names at T1, so top row 40 must show T41. The space
        // after the number keeps T4 from matching T41.
        EXPECT_NE(left.find("T" + std::to_string(bandTops[band] + 1) + " "), std::string::npos) << band << left;
    }
}

TEST_F(SheetPrintJobTest, UnderAHeaderOnTopPagesOnlyLaterBandsGetTheHeadersRoomToo)
{
    AddTasks(160);
    SetBand(header, "Heading", 0);
    ListPrintSettings& settings = *GetTaskListPrintSettings();
    settings.Header = placement::TopPagesOnly;
    std::unique_ptr<PrintJob> job = JobOf(view_types::TaskList);
    SheetGrid& sheet = dynamic_cast<SheetPrintJob&>(*job).GetSheet();
    // With a header of no height, the sum below would hold even if the canvas did not change.
    ASSERT_GT(job->HeaderHeight(), 0);
    ASSERT_TRUE(job->FirstPage());
    const int32_t firstBand = sheet.CanvasHeight();
    ASSERT_TRUE(job->NextDown());
    EXPECT_EQ(sheet.CanvasHeight(), firstBand + job->HeaderHeight()) << "the layout is made for every page";
    // Going back to the first page must shrink the canvas again; the height follows the band and
    // is not left over from the last step.
    ASSERT_TRUE(job->FirstPage());
    EXPECT_EQ(sheet.CanvasHeight(), firstBand);
}

TEST_F(SheetPrintJobTest, AColumnWiderThanThePageDoesNotFit)
{
    AddTasks(2);
    BodyWidthOf(120);
    std::unique_ptr<PrintJob> job = JobOf(view_types::TaskList);
    // The count is still 1 for a job that cannot print, so it is TooBigToPrint, not the count,
    // that tells the two apart.
    EXPECT_EQ(job->PageCount(), 1);
    EXPECT_TRUE(job->TooBigToPrint());
    EXPECT_FALSE(Print(*job, "wide.pdf")) << "a print too big is refused";
}

TEST_F(SheetPrintJobTest, ARowThatCannotStandUnderTheTitleRowDoesNotFitAtTheNextBand)
{
    AddTasks(3);
    int32_t need = 0;
    {
        std::unique_ptr<PrintJob> probe = JobOf(view_types::ProjectList);
        SheetGrid& sheet = dynamic_cast<SheetPrintJob&>(*probe).GetSheet();
        // The least body that holds the title row and row 0 together. The probe job is gone at the
        // end of this block, before the body height changes.
        need = sheet.HeightOfRow(0) + sheet.TitleHeight();
    }
    ASSERT_GE(need - 2, PrintJob::kLeastBody) << "a body the base itself accepts";
    // Two units short of the need: a row of 20 under a title of 22 needs 42, and the body gets 40.
    BodyHeightOf(int16_t(need - 2));
    std::unique_ptr<PrintJob> job = JobOf(view_types::ProjectList);
    ASSERT_TRUE(job->FirstPage());
    EXPECT_FALSE(job->TooBigToPrint());
    // False from NextDown can mean the last band or a row that does not fit. The flag, clear
    // before this call and set after it, shows it was the latter.
    EXPECT_FALSE(job->NextDown());
    EXPECT_TRUE(job->TooBigToPrint());
    EXPECT_EQ(job->PageCount(), 1);
}

TEST_F(SheetPrintJobTest, ExactlyFiveHundredBandsAreRefusedAndFourHundredNinetyNineAccepted)
{
    HeadingsOf(GetResourceListPrintSettings(), placement::None);
    (void)AddResource("R1");
    int16_t rowHeight = 0;
    {
        std::unique_ptr<PrintJob> probe = JobOf(view_types::ResourceList);
        rowHeight = dynamic_cast<SheetPrintJob&>(*probe).GetSheet().HeightOfRow(0);
    }
    ASSERT_GT(rowHeight, 0);
    // The fewest rows that are together higher than 110: for a row height of 20, 110 / 20 + 1 = 6
    // rows, 120 high. The check above keeps the divisor from being zero.
    const int perBand = std::max(1, 110 / rowHeight + 1);
    // The extra half row leaves room for perBand whole rows but not one more: 6 rows of 20 get a
    // body of 130.
    BodyHeightOf(int16_t(perBand * rowHeight + rowHeight / 2));
    // Drops the probe's R1, so that the rows added next fill the 499 bands exactly; with 6 rows a
    // band that is 2994 resources.
    ResourceTable::Global()->Clear();
    for (int i = 1; i <= 499 * perBand; ++i)
        (void)AddResource("R" + std::to_string(i));
    {
        std::unique_ptr<PrintJob> job = JobOf(view_types::ResourceList);
        EXPECT_EQ(job->PagesDown(), 499);
        EXPECT_FALSE(job->TooBigToPrint());
    }
    // One more full band, the 500th: 3000 rows at 6 a band.
    for (int i = 0; i < perBand; ++i)
        (void)AddResource("Extra" + std::to_string(i));
    std::unique_ptr<PrintJob> job = JobOf(view_types::ResourceList);
    EXPECT_EQ(job->PagesDown(), 1);
    EXPECT_TRUE(job->TooBigToPrint()) << "the test after the last band refuses band 500";
}

}  // namespace
}  // namespace jobstest
