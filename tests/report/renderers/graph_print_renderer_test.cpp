// The Graphs view's print job: pages across time only, the value axis and legend on the pages
// the settings say, a manual range cutting the last page at its finish, the too-big flag, the
// job the factory makes for the view, and the pages printed through the PDF printer.
#include "report/graph_print_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gantt/graph_chart.h"
#include "gantt/graph_legend.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "report/print_job_factory.h"
#include "report/print_renderers.h"
#include "support/kept_pictures.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/report/renderers/page_bands.h"
#include "tests/report/renderers/renderer_fixture.h"

namespace renderertest {
namespace {

using axistest::Day;
using graph_value_kinds::Effort;

// The tests share one red bar item and a manual range of 60 days, and they change settings or
// margins before they build the job. A new test should keep that order, so that the job meets the
// values it is meant to be tested with.
class GraphPrintRendererTest : public RendererTest {
protected:
    // The base fixture goes first and the values here are laid over what it leaves, so a test may
    // override any of them again before it makes its job.
    void SetUp() override
    {
        RendererTest::SetUp();
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
        graph.items.back().customName = "Ann's Work";
        preferences.showLegend = 1;
        // The width of a day decides how many pages the range takes. At 40 the 60 days need more
        // than one page, which several tests below rely on and assert; the test without a manual
        // range raises it to 400 to get the same from a single week.
        settings->gridSpacing[TimeUnitDay] = 40;
        print().ManualDateRange = 1;
        print().ManualStart = Day(4);
        // Dates count in minutes, so the length of the range is days times MinutesPerDay.
        print().ManualFinish = Day(4) + 60 * MinutesPerDay;
    }
    static GraphPrintSettings& print() { return *GetGraphPrintSettings(); }

    // The first visible date of each page across, and whether the job shows legend and axis.
    struct Walk {
        std::vector<DateTime> firsts;
        std::vector<bool> legends;
        // Zero on a page where the value axis is not shown.
        std::vector<int16_t> axisWidths;
    };
    // Notes each page while it is the current one, since the view shows a single page at a time.
    // The three vectors grow together, so one index means the same page in all of them. They stay
    // empty when FirstPage fails, so a caller checks the size before it indexes.
    static Walk WalkPages(GraphPrintRenderer& job)
    {
        Walk walk;
        bool more = job.FirstPage();
        while (more) {
            walk.firsts.push_back(job.View().Chart().Bar().Settings().firstVisibleDate);
            walk.legends.push_back(job.LegendAndAxisShown());
            walk.axisWidths.push_back(job.View().ValueAxis().CanvasRect().Width());
            more = job.NextPage();
        }
        return walk;
    }
};

TEST_F(GraphPrintRendererTest, PagesRunAcrossTimeFromEachPagesRightEdgeAndNeverDown)
{
    GraphPrintRenderer job(frame.get(), false);
    ASSERT_FALSE(job.IsTooBig());
    ASSERT_TRUE(job.FirstPage());
    const DateTime firstEdge = job.View().Chart().RightEdgeDate();
    ASSERT_GT(firstEdge, Day(4));
    // With a first page that already reached the finish, the loop below would never compare one
    // page with the next.
    ASSERT_LT(firstEdge, print().ManualFinish) << "the range needs more than one page";
    EXPECT_EQ(job.PrintStart(), Day(4));
    EXPECT_EQ(job.PrintFinish(), print().ManualFinish);

    std::vector<DateTime> edges;
    // Goes back to page 1 with no edges noted, so the number of edges is the number of pages
    // already passed.
    job.FirstPage();
    do {
        EXPECT_EQ(job.PageRow(), 1);
        // Columns count from 1: with two edges noted, the current page is column 3.
        EXPECT_EQ(job.PageColumn(), int16_t(edges.size() + 1));
        if (!edges.empty()) {
            EXPECT_EQ(job.View().Chart().Bar().Settings().firstVisibleDate, edges.back())
                << "a page starts where the one before ended";
        }
        edges.push_back(job.View().Chart().RightEdgeDate());
        // The refused step down must also leave the job on its page, because NextAcross goes on
        // from there and the column check of the next round would show a drift.
        EXPECT_FALSE(job.NextDown()) << "a graph is one row of pages";
    } while (job.NextAcross());
    EXPECT_GE(edges.size(), 2u);
    EXPECT_EQ(job.PagesAcross(), int16_t(edges.size()));
    EXPECT_EQ(job.PagesDown(), 1);
    EXPECT_EQ(job.PageCount(), int16_t(edges.size()));
    // Page numbers run from 1 to PageCount inclusive. With three pages, 1 to 3 are found and 4 is
    // refused.
    for (int16_t page = 1; page <= job.PageCount(); ++page)
        EXPECT_TRUE(job.GoToPage(page)) << page;
    EXPECT_FALSE(job.GoToPage(int16_t(job.PageCount() + 1)));
}

// One value of the setting with what it should give on page 1 and on the pages after it.
struct LegendCase {
    int16_t code;
    bool onFirst;
    bool onLater;
};

TEST_F(GraphPrintRendererTest, TheValueAxisAndLegendStandOnThePagesTheSettingSays)
{
    // 32 shows them on the first page only, 56 on each page and 0 on none.
    const LegendCase cases[] = {{32, true, false}, {56, true, true}, {0, false, false}};
    for (const LegendCase& c : cases) {
        SCOPED_TRACE("Y Axis + Legend " + std::to_string(c.code));
        print().YAxisAndLegend = c.code;
        GraphPrintRenderer job(frame.get(), false);
        const Walk walk = WalkPages(job);
        // A single page would leave the onLater column of the table untested.
        ASSERT_GE(walk.firsts.size(), 2u);
        for (size_t i = 0; i < walk.firsts.size(); ++i) {
            const bool shown = i == 0 ? c.onFirst : c.onLater;
            EXPECT_EQ(walk.legends[i], shown) << "page " << i + 1;
            // Without them the chart takes the whole width from the body's left edge.
            EXPECT_EQ(walk.axisWidths[i] > 0, shown) << "page " << i + 1;
        }
    }
}

TEST_F(GraphPrintRendererTest, AManualRangeEndingMidPageCutsTheLastPageAtTheFinish)
{
    // The finish is worked out from real pages and not written as a date, so the test holds when
    // the page width changes. The lambda names GraphChart& as its result because a deduced type
    // would drop the reference.
    print().ManualFinish = HalfwayThroughTheSecondPage<GraphPrintRenderer>(
        Day(4), [](GraphPrintRenderer& job) -> GraphChart& { return job.View().Chart(); });
    const int16_t fullWidth = GetPageSetup().GetBodySize().Width();

    GraphPrintRenderer job(frame.get(), false);
    EXPECT_EQ(job.PagesAcross(), 2);
    ASSERT_TRUE(job.GoToPage(2));
    EXPECT_TRUE(job.LastAcross());
    GraphChart& chart = job.View().Chart();
    // A chart that ends near the middle of its page stays well below three quarters of the body:
    // for a body 800 wide the limit is 600. The product is worked out as int, so a wide int16_t
    // body does not overflow.
    EXPECT_LT(chart.CanvasRect().Width(), fullWidth * 3 / 4) << "the chart ends at the finish";
    // The finish lies exactly on the chart's right edge, so nothing after it is drawn and nothing
    // before it is lost.
    EXPECT_EQ(chart.DateToX(print().ManualFinish), chart.CanvasRect().Width());
    EXPECT_FALSE(job.NextAcross()) << "no page after the last across";
}

TEST_F(GraphPrintRendererTest, WithoutAManualRangeThePagesCoverTheProjectsAndTheLastIsNotCut)
{
    print().ManualDateRange = 0;
    settings->gridSpacing[TimeUnitDay] = 400;
    GraphPrintRenderer job(frame.get(), false);
    EXPECT_LE(job.PrintStart(), project.startDate);
    EXPECT_GE(job.PrintFinish(), project.finishDate);
    const int16_t pages = job.PagesAcross();
    ASSERT_GE(pages, 2) << "wide days need more than one page for the week";
    ASSERT_TRUE(job.GoToPage(pages));
    // LastAcross stays false even on the last page here, because it tells of a page cut at a
    // manual finish. The page keeps its full width and may run past the finish.
    EXPECT_FALSE(job.LastAcross());
    EXPECT_GE(job.View().Chart().RightEdgeDate(), job.PrintFinish());
    EXPECT_EQ(job.View().Chart().CanvasRect().Width(), GetPageSetup().GetBodySize().Width())
        << "legend and axis are on the first page only";
}

TEST_F(GraphPrintRendererTest, ThePrintedRangeCoversTheProjectsTheGraphCounts)
{
    // A second open project, later than the first: the graph view's "All Projects" decides
    // both what the chart sums and which dates are printed, whatever the Gantt chart's own
    // graph preference says.
    print().ManualDateRange = 0;
    Project later;
    later.startDate = Day(40, 8);
    later.finishDate = Day(60, 17);
    projects.Add(&later);
    // Set by hand so that the case counting one project means the first, whatever adding the
    // second did to the active one.
    projects.active = &project;
    GraphViewPreferences& graphPreferences = GetGraphViewPreferences();
    // A copy, not a reference: the loop writes to the shared preferences, and this is what puts
    // them back.
    const GraphViewPreferences keptGraph = graphPreferences;
    const uint8_t keptGantt = GetGanttPreferences().graphAllProjects;
    // The two preferences disagree in both cases, so a job that read the Gantt chart's one would
    // fail each time.
    const struct {
        uint8_t graphAll;
        uint8_t ganttAll;
    } cases[] = {{1, 0}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("graph view all projects " + std::to_string(c.graphAll));
        graphPreferences.allProjects = c.graphAll;
        GetGanttPreferences().graphAllProjects = c.ganttAll;
        GraphPrintRenderer job(frame.get(), false);
        EXPECT_EQ(job.View().Chart().AllProjects(), c.graphAll != 0);
        EXPECT_LE(job.PrintStart(), project.startDate);
        if (c.graphAll) {
            EXPECT_GE(job.PrintFinish(), later.finishDate) << "the second project's values are printed";
        } else {
            EXPECT_EQ(job.PrintFinish(), project.finishDate) << "no dates the chart does not count";
        }
    }
    // The loop uses EXPECT only, so a failed check still gets here. An ASSERT would return early
    // and leave changed preferences to later tests.
    graphPreferences = keptGraph;
    GetGanttPreferences().graphAllProjects = keptGantt;
    // The second project is a local variable, so the list must let go of it before the test
    // returns.
    projects.UnlinkWithoutUndo(&later);
}

TEST_F(GraphPrintRendererTest, TheRangeFoundInTheTimeAxisSettingsIsBackWhenTheJobGoes)
{
    ExpectTheRangeBackAfterTheJob<GraphPrintRenderer>();
}

TEST_F(GraphPrintRendererTest, ABodyTooLowForTheCalendarBarIsTooBigAndCountsOnePage)
{
    // A body of 120 dots: above the least body, below the bar's bands at printer resolution.
    setup.topMargin = 1.0;
    setup.bottomMargin = 9.6;
    GraphPrintRenderer job(frame.get(), false);
    // Shows that the refusal below comes from the calendar bar and not from the limit on the body
    // itself.
    ASSERT_GT(GetPageSetup().GetBodySize().Height(), PrintJob::kLeastBody);
    EXPECT_FALSE(Print(job, "small.pdf"));
    EXPECT_TRUE(job.IsTooBig());
    EXPECT_FALSE(std::filesystem::exists(Pdf("small.pdf"))) << "nothing printed";
    // A refused job still leaves a grid of one page by one, so code that reads the grid finds no
    // zero.
    EXPECT_EQ(GetPrintPageGrid().pagesAcross, 1);
    EXPECT_EQ(GetPrintPageGrid().pagesDown, 1);
    EXPECT_EQ(job.PageCount(), 1);
}

TEST_F(GraphPrintRendererTest, TheFactoryMakesTheGraphJobForTheGraphsView)
{
    RegisterTimeScaledPrintJobs();
    std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
    EXPECT_NE(dynamic_cast<GraphPrintRenderer*>(job.get()), nullptr);
    EXPECT_FALSE(job->HasLegend()) << "no Gantt legend band on a graph's pages";
    job.reset();
    // The registration outlives the test, so the entry is set to null once the job is gone.
    RegisterPrintJob(8, nullptr);
}

TEST_F(GraphPrintRendererTest, PrintedPagesShowTheLegendOnTheFirstAndTheBarsOnEvery)
{
    graph.items.back().customName = "Ann's Work";
    // Ann works every day of the range: bars on every page.
    week->schedFinish = Day(4) + 59 * MinutesPerDay;
    // 480 * 40 is 19,200 minutes, or forty days of eight hours.
    week->ownAssignment.nextAssignment->SetRemainingMinutes(480 * 40);
    GraphPrintRenderer job(frame.get(), false);
    ASSERT_TRUE(Print(job, "graph.pdf"));
    // Counted on the printer's pages, at its resolution.
    const int16_t pages = GetPrintPageGrid().pagesAcross;
    EXPECT_EQ(GetPrintPageGrid().pagesDown, 1);
    ASSERT_GE(pages, 2);
    const std::vector<std::string> texts = PageTexts(Pdf("graph.pdf"));
    ASSERT_EQ(texts.size(), size_t(pages));
    EXPECT_NE(texts[0].find("Ann's Work"), std::string::npos) << texts[0];
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].find("Ann's Work"), std::string::npos) << "page " << i + 1;
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(Pdf("graph.pdf"), keep / "graph_print.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    // The first page at 50 dpi: the body from (50, 50) to (375, 500); red bars in it.
    const canvastest::Image page = canvastest::RenderPdf(Pdf("graph.pdf"), temp_.Path(), 50, 0, 0, 425, 550);
    ASSERT_TRUE(page.Valid());
    // The item is drawn in kColorRed, so reddish dots stand for its bars. The limit of 100 is low
    // against the 325 by 450 dots looked at, which leaves room for thin or smoothed bars.
    int red = 0;
    for (int y = 50; y < 500; ++y)
        for (int x = 50; x < 375; ++x)
            red += page.Reddish(x, y) ? 1 : 0;
    EXPECT_GT(red, 100) << "the bars of Ann's work";
}

TEST_F(GraphPrintRendererTest, EveryPrintedPageCarriesTheCurrentHeaderAndFooter)
{
    const PageBands bands("Acme Works", "Sheet");
    {
        // The job ends with this block, before the PDF is read.
        GraphPrintRenderer job(frame.get(), false);
        EXPECT_GT(job.HeaderHeight(), 0);
        EXPECT_GT(job.FooterHeight(), 0);
        ASSERT_TRUE(Print(job, "graph_bands.pdf"));
    }
    const std::vector<std::string> pages = PageTexts(Pdf("graph_bands.pdf"));
    ASSERT_GE(pages.size(), 2u) << "the range runs over several pages across";
    // The graph's name is the title a graph prints with.
    bands.ExpectOnEveryPage(pages, "Load");
}

}  // namespace
}  // namespace renderertest
