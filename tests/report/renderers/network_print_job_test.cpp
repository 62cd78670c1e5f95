// The network diagram's print job over a real project on the PDF printer: the pages tiling the
// placed nodes across and down (every node whole on one page), one page for a network without
// nodes, the legend page, the too-big cases, the job the factory makes for the view, and a
// print leaving the project, its undo list and the view's selection as they were.
#include "report/network_print_job.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "frame/view_types.h"
#include "model/link.h"
#include "model/project.h"
#include "model/task.h"
#include "network/network_view.h"
#include "network/node_chart_legend.h"
#include "network/node_selection.h"
#include "network/node_view_preferences.h"
#include "report/print_job_factory.h"
#include "report/print_view.h"
#include "report/services/report_services.h"
#include "support/kept_pictures.h"
#include "tests/network/node_fixture.h"
#include "tests/report/renderers/page_bands.h"
#include "tests/report/renderers/printing_world.h"
#include "tests/report/renderers/reviewed_page.h"

namespace renderertest {
namespace {

// The job on the PDF printer's pages, the current printer, as the printing dialog and the
// preview have it while they count pages: nodes and cells are measured in printer dots.
class OnThePrinter {
public:
    // Registers the output before attaching the job. An object of this class is made after its
    // job, so it is destroyed first and the output lets go of the job while that still exists.
    explicit OnThePrinter(PrintJob& job)
        : output_(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\counted.pdf")
    {
        RegisterCurrentPrinter(&output_);
        output_.AttachJob(&job);
    }
    ~OnThePrinter()
    {
        // Undoes the constructor in reverse: the job is detached, then the printer is unregistered
        // before output_ goes and the registered pointer would dangle.
        output_.AttachJob(nullptr);
        RegisterCurrentPrinter(nullptr);
    }
    // The registered pointer is the address of this object's own output_, and the destructor
    // clears it. A copy would clear the registration while the first object still counted on it.
    OnThePrinter(const OnThePrinter&) = delete;
    OnThePrinter& operator=(const OnThePrinter&) = delete;

private:
    PrintOutput output_;
};

// Joins a project with a node chart to the world that prints to PDF. Both bases are set up and
// torn down by hand here, because neither can do it for the other.
class NetworkPrintJobTest : public nodetest::ChartWorld, public PrintingWorld {
protected:
    void SetUp() override
    {
        ChartWorld::SetUp();
        StartPrinting(view_types::NetworkDiagram);
        MakeNetworkPreferences();
        prefs = RegisteredNetworkPrefs();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use prefs
        // without a check. TearDown still runs.
        ASSERT_NE(prefs, nullptr);
        prefs->format.zoom = 3;
        // The remembered origin outlives a test. It is cleared before and after each one, so that
        // no test starts from a place another left.
        RememberedNetworkOrigin() = GridCell{};
        // Every page carries the header "Acme Works" with the view's title and the footer
        // "Sheet" with the page number.
        bands = std::make_unique<PageBands>("Acme Works", "Sheet");
        print().Title = "Site Plan";
        print().Legend = 0;
    }
    // Takes things down in the reverse order of SetUp, with the page bands going before printing
    // stops.
    void TearDown() override
    {
        bands.reset();
        RememberedNetworkOrigin() = GridCell{};
        DestroyNetworkPreferences();
        StopPrinting();
        ChartWorld::TearDown();
    }
    static NodePrintSettings& print() { return *GetNetworkPrintSettings(); }

    // Tasks named "N<column>-<row>" on each cell of the columns and rows given.
    std::vector<Task*> PlaceBlock(int16_t firstColumn, int16_t columns, int16_t topRow, int16_t rows)
    {
        std::vector<Task*> placed;
        // Row numbers fall from the top of the chart downwards, so the loop counts down. Eight
        // columns from 5 and fourteen rows from 480 fill columns 5 to 12 and rows 480 to 467,
        // which is 112 tasks.
        for (int16_t row = topRow; row > topRow - rows; --row)
            for (int16_t column = firstColumn; column < firstColumn + columns; ++column) {
                names.push_back("N" + std::to_string(column) + "-" + std::to_string(row));
                Task& task = AddTask(names.back().c_str());
                Place(task, column, row);
                placed.push_back(&task);
            }
        // Scheduled once, after the whole block is placed.
        charttest::Schedule(*project);
        return placed;
    }
    // How many pages show the task's node whole.
    static int WholeOnPages(NetworkPrintJob& job, Task& task)
    {
        // Walks all pages from the first, so it moves the job off the page it was on. The node's
        // edges are its centre plus and minus half its size: a node 100 wide centred at 40 begins
        // at -10, is cut by the page and does not count. Pages where CellToPixel gives no point
        // are passed over.
        int pages = 0;
        bool more = job.FirstPage();
        while (more) {
            NodeChart& chart = job.ChartView();
            Point centre;
            const GridCell cell{task.networkColumn, task.networkRow};
            if (chart.Grid().CellToPixel(cell, centre)) {
                const Dimension node = chart.NodeSize();
                const Rectangle page = chart.CanvasRect();
                pages += centre.X() - node.Width() / 2 >= 0 && centre.X() + node.Width() / 2 <= page.Width() &&
                         centre.Y() - node.Height() / 2 >= 0 && centre.Y() + node.Height() / 2 <= page.Height();
            }
            more = job.NextPage();
        }
        return pages;
    }
    // Copies the PDF only when a folder for kept pictures is set. The prefix keeps names apart:
    // tiles.pdf becomes network_tiles.pdf.
    void KeepPdf(const std::string& name) const
    {
        if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
            std::filesystem::copy_file(Pdf(name), keep / ("network_" + name),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Borrowed from the registered preferences and not to be used after DestroyNetworkPreferences.
    NetworkPrefs* prefs = nullptr;
    // The names PlaceBlock gave, in order of placing; the printed text is searched for them.
    std::vector<std::string> names;
    std::unique_ptr<PageBands> bands;
};

TEST_F(NetworkPrintJobTest, ANetworkWithoutNodesPrintsOnePageWithItsBands)
{
    NetworkPrintJob job(*prefs, frame.get(), false);
    const NodeChart::Area used = job.UsedArea();
    // Without nodes the area is still two columns by two rows at the top left of the grid: columns
    // 0 and 1, rows 500 and 499. It is never empty, so there is a page to print.
    EXPECT_EQ(used.left, 0);
    EXPECT_EQ(used.top, 500);
    EXPECT_EQ(used.right, 1);
    EXPECT_EQ(used.bottom, 499);
    {
        const OnThePrinter counting(job);
        // Even where a page holds one column of nodes only.
        for (const int16_t zoom : {0, 3, 5}) {
            // The zoom changes under a job that already exists, so the count has to be right for
            // the preferences as they stand when it is asked.
            prefs->format.zoom = zoom;
            EXPECT_EQ(job.PageCount(), 1) << "zoom " << zoom;
        }
        EXPECT_FALSE(job.IsTooBig());
    }
    // The loop ended at zoom 5. The printed page is compared with a reviewed image, so the zoom is
    // put back first.
    prefs->format.zoom = 3;
    ASSERT_TRUE(Print(job, "empty.pdf"));
    const std::vector<std::string> pages = PageTexts(Pdf("empty.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Acme Works"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Site Plan"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Sheet"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("Alpha"), std::string::npos) << "no node for an unplaced task";
    KeepPdf("empty.pdf");
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("empty.pdf"), 1, temp_.Path(), "network_no_nodes"));
}

TEST_F(NetworkPrintJobTest, PagesTileTheUsedAreaAndShowEveryNodeWholeOnce)
{
    // More columns and rows than one page holds, starting away from the grid's corner, at a
    // zoom whose cells fill the body's width exactly (a page holds three whole columns).
    prefs->format.zoom = 4;
    const std::vector<Task*> placed = PlaceBlock(5, 8, 480, 14);
    NetworkPrintJob job(*prefs, frame.get(), false);
    // Both ends belong to the area: 5 + 8 - 1 is column 12, and 480 - 14 + 1 is row 467.
    const NodeChart::Area used = job.UsedArea();
    EXPECT_EQ(used.left, 5);
    EXPECT_EQ(used.right, 12);
    EXPECT_EQ(used.top, 480);
    EXPECT_EQ(used.bottom, 467);
    // Held by pointer so that it can be dropped before Print below, while the job lives on.
    std::unique_ptr<OnThePrinter> counting = std::make_unique<OnThePrinter>(job);
    const int16_t across = job.PagesAcross();
    const int16_t down = job.PagesDown();
    ASSERT_GE(across, 2);
    ASSERT_GE(down, 2);
    EXPECT_EQ(job.PageCount(), across * down);
    ASSERT_FALSE(job.IsTooBig());

    ASSERT_TRUE(job.FirstPage());
    EXPECT_EQ(job.ChartView().Grid().Left(), used.left) << "page 1 shows the used area's top-left corner";
    EXPECT_EQ(job.ChartView().Grid().Top(), used.top);
    const int16_t count = job.PageCount();
    for (int16_t page = 1; page <= count; ++page) {
        ASSERT_TRUE(job.GoToPage(page));
        // Pages are numbered along a row, then down. With three across, page 5 gives (5 - 1) / 3 +
        // 1 = row 2 and (5 - 1) % 3 + 1 = column 2.
        EXPECT_EQ(job.PageRow(), (page - 1) / across + 1) << page;
        EXPECT_EQ(job.PageColumn(), (page - 1) % across + 1) << page;
        if (job.PageColumn() == 1) {
            EXPECT_EQ(job.ChartView().Grid().Left(), used.left) << "each row of pages starts at the left";
        }
    }
    // Exactly one is the point: none would mean a page edge cuts the node, two that pages overlap.
    for (Task* task : placed)
        EXPECT_EQ(WholeOnPages(job, *task), 1) << task->taskName.Text();
    counting.reset();

    ASSERT_TRUE(Print(job, "tiles.pdf"));
    const std::vector<std::string> pages = PageTexts(Pdf("tiles.pdf"));
    ASSERT_EQ(pages.size(), size_t(across * down));
    std::map<std::string, int> printed;
    // A name counts only when a space or a line end follows it, so a longer name that begins the
    // same is not taken for it. Each page adds 0 or 1.
    for (const std::string& page : pages)
        for (const std::string& name : names)
            printed[name] += page.find(name + " ") != std::string::npos || page.find(name + "\n") != std::string::npos;
    // At least one page is enough here, as the exact count was checked on the chart above. A name
    // never found has the value 0 and fails.
    for (const std::string& name : names)
        EXPECT_GE(printed[name], 1) << name << " is on no page";
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(pages[i].find("Acme Works"), std::string::npos) << "the header on page " << i + 1;
        EXPECT_NE(pages[i].find("Sheet"), std::string::npos) << "the footer on page " << i + 1;
    }
    KeepPdf("tiles.pdf");
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("tiles.pdf"), 1, temp_.Path(), "network_page_1"));
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("tiles.pdf"), 2, temp_.Path(), "network_page_2"));
    // Page across + 1 is the first of the second row: page 4 when there are three across.
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("tiles.pdf"), across + 1, temp_.Path(), "network_page_below_1"));
}

TEST_F(NetworkPrintJobTest, ANarrowUsedAreaGivesOnePagePerRow)
{
    // Two columns and rows 500 to 471: narrow enough for one page across, too tall for one down.
    PlaceBlock(0, 2, 500, 30);
    NetworkPrintJob job(*prefs, frame.get(), false);
    const OnThePrinter counting(job);
    EXPECT_EQ(job.PagesAcross(), 1);
    const int16_t down = job.PagesDown();
    ASSERT_GE(down, 2);
    EXPECT_EQ(job.PageCount(), down);
    ASSERT_TRUE(job.GoToPage(down));
    // Rows fall downwards, so the last page's top row must be 471 or higher. A smaller number
    // would mean a page wholly below the nodes.
    EXPECT_GE(job.ChartView().Grid().Top(), job.UsedArea().bottom) << "the last page still shows the bottom row";
    EXPECT_FALSE(job.NextPage());
}

TEST_F(NetworkPrintJobTest, TheLegendPageShowsTheSampleNodesUnderTheTitle)
{
    // One row of two nodes fits on a single page, so the two pages expected below are the legend
    // and the network.
    PlaceBlock(0, 2, 500, 1);
    print().Legend = 64;  // on a page of its own
    NetworkPrintJob job(*prefs, frame.get(), false);
    ASSERT_TRUE(job.LegendOnSeparatePage());
    ASSERT_TRUE(Print(job, "legend.pdf"));
    const std::vector<std::string> pages = PageTexts(Pdf("legend.pdf"));
    // The legend comes first and the network follows on the second page.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Network Diagram Legend"), std::string::npos) << pages[0];
    for (const char* label : {"Critical Milestone", "Noncritical Subproject", "Complete", "External"})
        EXPECT_NE(pages[0].find(label), std::string::npos) << label << "\n" << pages[0];
    EXPECT_NE(pages[0].find("Acme Works"), std::string::npos) << "the legend page has its header\n" << pages[0];
    EXPECT_EQ(pages[0].find("N0-500"), std::string::npos) << "and nothing of the network";
    EXPECT_NE(pages[1].find("N0-500"), std::string::npos) << pages[1];
    EXPECT_EQ(pages[1].find("Network Diagram Legend"), std::string::npos);
    KeepPdf("legend.pdf");
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("legend.pdf"), 1, temp_.Path(), "network_legend_page"));
}

// A zoom, margins and column distance, with whether the job should then be too big.
struct TooBigCase {
    const char* what;
    int16_t zoom;
    double sideMargins;  // inches, left and right
    int16_t lastColumn;  // the second node's column
    bool tooBig;
};

TEST_F(NetworkPrintJobTest, ANodeWiderThanTheBodyOrTooManyPagesIsTooBig)
{
    // Each case differs from another in one thing only. The first two differ in the margins, the
    // second and third in the zoom, and the first and last in the distance between the nodes, so a
    // wrong answer points to its cause.
    const TooBigCase cases[] = {
        {"the largest node on a wide body", 5, 1.0, 3, false},
        {"the largest node on a body narrower than it", 5, 3.7, 3, true},
        {"the smallest node on that narrow body", 0, 3.7, 3, false},
        {"nodes 1999 columns apart at the largest zoom", 5, 1.0, 1999, true},
    };
    Place(*a, 0, 500);
    for (const TooBigCase& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->format.zoom = c.zoom;
        // 3.7 inches on each side take 7.4 inches from the page's width.
        setup.leftMargin = setup.rightMargin = c.sideMargins;
        // The first node stays in column 0, so the second one's column alone sets how wide the
        // used area is.
        Place(*b, c.lastColumn, 500);
        NetworkPrintJob job(*prefs, frame.get(), false);
        const OnThePrinter counting(job);
        const int16_t count = job.PageCount();
        EXPECT_EQ(job.IsTooBig(), c.tooBig);
        if (c.tooBig) {
            EXPECT_EQ(count, 1) << "a job too big to print counts one page";
        }
    }
}

TEST_F(NetworkPrintJobTest, PrintingAJobTooBigIsRefusedWithTheMessage)
{
    // PrintCurrentView is handed no job and has to get one for the view, so the maker must be
    // registered first.
    RegisterNetworkPrintJob();
    Place(*a, 0, 500);
    prefs->format.zoom = 5;
    setup.leftMargin = setup.rightMargin = 3.7;
    // Emptied so that the comparison below sees this print's message and no earlier one.
    Messages().clear();
    PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\refused.pdf");
    RegisterCurrentPrinter(&output);
    // Pages 1 to 32767, the largest int16_t, ask for the whole job.
    EXPECT_EQ(PrintCurrentView(output, 1, 32767, frame.get(), 0), PrintOutcome::TooBig);
    // Unregistered before the local output goes out of scope.
    RegisterCurrentPrinter(nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The Print Image is too big for the page size.\nTry reducing the "
                                                   "margins or using smaller fonts."});
    EXPECT_FALSE(std::filesystem::exists(Pdf("refused.pdf"))) << "no page in a PDF";
    RegisterPrintJob(view_types::NetworkDiagram, nullptr);
}

TEST_F(NetworkPrintJobTest, TheFactoryMakesTheNetworkJobForTheNetworkView)
{
    RegisterNetworkPrintJob();
    std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
    EXPECT_NE(dynamic_cast<NetworkPrintJob*>(job.get()), nullptr);
    // Compares pointers: the job must use the very settings object the view has, not one with
    // equal values.
    EXPECT_EQ(job->GetPrintSettings(), GetNetworkPrintSettings());
    // The job was made from the preferences, so it goes before they are destroyed.
    job.reset();
    // TearDown calls this again, so a second call has to be harmless.
    DestroyNetworkPreferences();
    EXPECT_EQ(CreatePrintJob(frame.get(), false), nullptr) << "no network preferences, nothing to print";
    RegisterPrintJob(view_types::NetworkDiagram, nullptr);
}

TEST_F(NetworkPrintJobTest, PrintingLeavesTheProjectTheUndoListAndTheSelectionAsTheyWere)
{
    PlaceBlock(0, 10, 500, 8);
    // Far below the block, so the used area runs from row 500 to row 400, which is 101 rows, and
    // the linked pair is printed too.
    Place(*a, 0, 400);
    Place(*b, 1, 400);
    ASSERT_EQ(b->AddPredecessor(a, FinishToStart), LinkResult::Linked);
    charttest::Schedule(*project);
    UndoManager& undo = *UndoManager::Instance();
    // Placing, linking and scheduling were changes of their own. Clearing the list and marking the
    // project saved comes after them, so that whatever shows up later comes from the print.
    undo.Clear();
    project->SetSaved(true);
    // The screen view's selection: a node and a link.
    SetNodeSelected(*a, true);
    // Sets the mark with an OR, which keeps the link's other flags.
    b->FirstPredecessor()->flags |= network_view::kLinkSelectedMark;

    // The defaulted comparison takes in every member, so a field added here is compared without
    // more code.
    struct Snapshot {
        int32_t groups, tasks;
        bool saved, needsSchedule;
        uint32_t links, network;
        uint8_t marksA, linkFlags;
        bool operator==(const Snapshot&) const = default;
    };
    // Captures by reference, so each call reads the state of that moment.
    auto snapshot = [&] {
        return Snapshot{undo.GroupCount(),   project->taskCount,     project->IsSaved(), project->NeedsSchedule(),
                        project->linkSerial, project->networkSerial, a->marks,           b->FirstPredecessor()->flags};
    };
    const Snapshot before = snapshot();
    // Brings the legend page into the print, so its drawing is covered as well.
    print().Legend = 64;
    // Drops the codes noted while the test was set up, leaving only what the print sends.
    root->codes.clear();
    {
        // The job is made and destroyed inside the block, so the second snapshot also covers what
        // its destructor does.
        NetworkPrintJob job(*prefs, frame.get(), false);
        ASSERT_TRUE(Print(job, "quiet.pdf"));
    }
    EXPECT_TRUE(snapshot() == before);
    // Repeats part of the snapshot because the comparison above reports only that something
    // differs, not what.
    EXPECT_EQ(undo.GroupCount(), before.groups);
    EXPECT_TRUE(project->IsSaved()) << "a print marks nothing changed";
    EXPECT_TRUE(IsNodeSelected(*a)) << "the screen's selected node stays selected";
    EXPECT_NE(b->FirstPredecessor()->flags & network_view::kLinkSelectedMark, 0) << "and so does its link";
    std::string undoText;
    EXPECT_FALSE(undo.UndoMenuText(undoText)) << undoText;
    EXPECT_TRUE(root->codes.empty()) << "no change broadcast";
}

}  // namespace
}  // namespace renderertest
