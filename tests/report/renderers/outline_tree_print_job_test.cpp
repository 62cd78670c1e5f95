// The outline tree's print job over a real outline on the PDF printer: one page for a tree
// without placed tasks, the laid-out tree with its nodes on the page, the legend page titled
// "Outline Tree Legend", the job the factory makes for the view, and a print that leaves the
// screen tree's remembered origin, its selected connector and the undo list as they were.
#include "report/outline_tree_print_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "frame/view_types.h"
#include "model/project.h"
#include "model/task.h"
#include "network/outline_tree_layout.h"
#include "network/outline_tree_view.h"
#include "report/print_job_factory.h"
#include "support/kept_pictures.h"
#include "tests/network/node_fixture.h"
#include "tests/report/renderers/page_bands.h"
#include "tests/report/renderers/printing_world.h"
#include "tests/report/renderers/reviewed_page.h"

namespace renderertest {
namespace {

// The chart world supplies the project and frame, and the printing world supplies the print
// settings and the T: drive. Set-up goes from those two worlds to the tree preferences and then
// the bands, and tear-down runs the other way.
class OutlineTreePrintJobTest : public nodetest::ChartWorld, public PrintingWorld {
protected:
    void SetUp() override
    {
        ChartWorld::SetUp();
        StartPrinting(view_types::OutlineTree);
        MakeTreePreferences();
        prefs = RegisteredTreePrefs();
        ASSERT_NE(prefs, nullptr);
        prefs->format.zoom = 3;
        project->orderMode = WbsOrder;
        // The remembered origin lives outside the fixture, so it is reset here and again in
        // tear-down; otherwise one test's value would reach the next.
        RememberedTreeOrigin(TreeOutline::Wbs) = GridCell{};
        bands = std::make_unique<PageBands>("Acme Works", "Sheet");
        print().Title = "Work Breakdown";
        print().Legend = 0;
    }
    void TearDown() override
    {
        // The current page header, footer, settings and layout point into this object, and its
        // destructor resets the report context, so it goes before the rest of the printing world.
        bands.reset();
        RememberedTreeOrigin(TreeOutline::Wbs) = GridCell{};
        DestroyTreePreferences();
        StopPrinting();
        ChartWorld::TearDown();
    }
    // These settings are shared and not held by a job, so a test changes them before it makes its
    // job.
    static NodePrintSettings& print() { return *GetOutlineTreePrintSettings(); }
    // Alpha, Bravo and Charlie stand first at the top level; a branch "House" with two
    // children, one of them with a child, follows and is laid out top-down.
    void LayOutHouse()
    {
        // The last argument is the outline level: House 1, Walls 2, Bricks 3, Roof 2, which makes
        // Bricks a child of Walls and Roof a sibling of Walls.
        model->AddTask(*project, "House", 2, 1);
        model->AddTask(*project, "Walls", 2, 2);
        model->AddTask(*project, "Bricks", 2, 3);
        model->AddTask(*project, "Roof", 2, 2);
        charttest::Schedule(*project);
        ASSERT_TRUE(LayoutOutlineTree(*project, TreeOutline::Wbs, {false, false}));
    }
    void KeepPdf(const std::string& name) const
    {
        if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
            std::filesystem::copy_file(Pdf(name), keep / ("outline_tree_" + name),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Not owned: set-up takes the registered pointer, which is good only until
    // DestroyTreePreferences.
    OutlineTreePrefs* prefs = nullptr;
    std::unique_ptr<PageBands> bands;
};

TEST_F(OutlineTreePrintJobTest, ATreeWithoutPlacedTasksPrintsOnePageOverTheEmptyUsedArea)
{
    OutlineTreePrintJob job(*prefs, frame.get(), false);
    // Rows count downward from 500, so a bottom of 499 lies below the top. Even with no node
    // placed the area has these bounds, and one page comes out.
    const NodeChart::Area used = job.UsedArea();
    EXPECT_EQ(used.left, 0);
    EXPECT_EQ(used.top, 500);
    EXPECT_EQ(used.right, 1);
    EXPECT_EQ(used.bottom, 499);
    ASSERT_TRUE(Print(job, "empty.pdf"));
    const std::vector<std::string> pages = PageTexts(Pdf("empty.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Work Breakdown"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("Alpha"), std::string::npos) << "no node for an unplaced task";
}

TEST_F(OutlineTreePrintJobTest, TheLaidOutTreePrintsItsNodesFromTheUsedAreasCorner)
{
    LayOutHouse();
    OutlineTreePrintJob job(*prefs, frame.get(), false);
    const NodeChart::Area used = job.UsedArea();
    EXPECT_EQ(used.left, 0);
    EXPECT_EQ(used.top, 500);
    EXPECT_EQ(used.right, 1);
    // Three levels fit rows 500, 499 and 498, and columns 0 and 1 fit Walls and Roof side by side.
    EXPECT_EQ(used.bottom, 498);
    ASSERT_TRUE(Print(job, "tree.pdf"));
    const std::vector<std::string> pages = PageTexts(Pdf("tree.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    for (const char* name : {"House", "Walls", "Bricks", "Roof"})
        EXPECT_NE(pages[0].find(name), std::string::npos) << name << "\n" << pages[0];
    EXPECT_EQ(pages[0].find("Alpha"), std::string::npos) << "a lone top-level task is not in the tree";
    KeepPdf("tree.pdf");
    // At 40 dots per inch a Letter sheet is 340 x 440 pixels, or 85 x 110 = 9350 blocks, so up to
    // 93 may differ and 94 fail.
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("tree.pdf"), 1, temp_.Path(), "outline_tree_page"));
}

TEST_F(OutlineTreePrintJobTest, TheLegendPageShowsTheTreesSampleNodesUnderItsTitle)
{
    LayOutHouse();
    print().Legend = 64;  // on a page of its own
    OutlineTreePrintJob job(*prefs, frame.get(), false);
    ASSERT_TRUE(job.LegendOnSeparatePage());
    ASSERT_TRUE(Print(job, "legend.pdf"));
    const std::vector<std::string> pages = PageTexts(Pdf("legend.pdf"));
    // The legend comes first and the tree second, so pages[0] here is page 1 in the picture
    // comparison below.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Outline Tree Legend"), std::string::npos) << pages[0];
    for (const char* label : {"Critical Milestone", "Noncritical Subproject", "Complete", "External"})
        EXPECT_NE(pages[0].find(label), std::string::npos) << label << "\n" << pages[0];
    EXPECT_EQ(pages[0].find("House"), std::string::npos) << "and nothing of the tree";
    EXPECT_NE(pages[1].find("House"), std::string::npos) << pages[1];
    KeepPdf("legend.pdf");
    EXPECT_TRUE(PageMatchesReviewedImage(Pdf("legend.pdf"), 1, temp_.Path(), "outline_tree_legend_page"));
}

TEST_F(OutlineTreePrintJobTest, TheFactoryMakesTheTreeJobForTheOutlineTreeView)
{
    RegisterOutlineTreePrintJob();
    std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
    EXPECT_NE(dynamic_cast<OutlineTreePrintJob*>(job.get()), nullptr);
    EXPECT_EQ(job->GetPrintSettings(), GetOutlineTreePrintSettings());
    // The job is dropped before the preferences are destroyed; the fixture's prefs pointer must
    // not be used after that either.
    job.reset();
    DestroyTreePreferences();
    EXPECT_EQ(CreatePrintJob(frame.get(), false), nullptr) << "no tree preferences, nothing to print";
    // Tear-down does not undo the registration, so the view type's maker is replaced with null
    // here.
    RegisterPrintJob(view_types::OutlineTree, nullptr);
}

TEST_F(OutlineTreePrintJobTest, PrintingLeavesTheRememberedOriginTheConnectorAndTheUndoListAlone)
{
    LayOutHouse();
    // Four steps from Alpha: Bravo, Charlie, House, Walls. The next check catches a change in that
    // order.
    Task* walls = project->firstSheet->nextInSheet->nextInSheet->nextInSheet->nextInSheet;
    ASSERT_EQ(std::string(walls->taskName.Text()), "Walls");
    SetConnectorSelected(*walls, true);
    // A cell that is neither the fixture's default nor inside the tree's used area, so a print
    // that reset or moved the origin would show.
    RememberedTreeOrigin(TreeOutline::Wbs) = GridCell{7, 450};
    UndoManager& undo = *UndoManager::Instance();
    // Cleared and marked saved only after the tree is built and the connector selected, so that
    // whatever the checks find comes from printing.
    undo.Clear();
    project->SetSaved(true);
    print().Legend = 64;
    {
        // The job ends with this block, so the checks also cover what its destructor does.
        OutlineTreePrintJob job(*prefs, frame.get(), false);
        ASSERT_TRUE(Print(job, "quiet.pdf"));
    }
    EXPECT_EQ(RememberedTreeOrigin(TreeOutline::Wbs), (GridCell{7, 450}));
    EXPECT_TRUE(IsConnectorSelected(*walls)) << "the screen's selected connector stays selected";
    EXPECT_EQ(undo.GroupCount(), 0);
    EXPECT_TRUE(project->IsSaved());
}

}  // namespace
}  // namespace renderertest
