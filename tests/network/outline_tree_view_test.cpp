// The outline tree over a real project, driven headless by the mouse: elbow connectors with
// their arrowheads top-down and left-to-right, a connector found by the child's leg and never
// to a hidden parent, selected and deleted into a top-level branch, sub-trees moved under a new
// parent by dragging (loops and trees deeper than ten levels refused, a refused drop leaving no
// undo step), and each tree order's scroll origin kept for the next view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "network/node_view_preferences.h"
#include "network/outline_tree_view.h"
#include "node_fixture.h"
#include "support/screen_mouse.h"

namespace {

using namespace nodetest;

// Runs the outline tree view on its own over the fixture's frame, with real mouse clicks and
// drags, and reads the results from screen pixels, the project's outline and the undo stack.
// ProbedTreeView turns a task into the centre point of its cell, which the tests use as a mouse
// target and as the base for pixel checks. Tasks are added and placed first; ShowView then paints
// them and clears the undo stack, so a later undo step comes from the gesture under test.
// TreeDepthTest adds a chain ten levels deep to the same fixture.
class ProbedTreeView : public OutlineTreeView {
public:
    using OutlineTreeView::OutlineTreeView;
    Point CentreOf(const Task& task) const
    {
        // The point stays at (-1, -1) if CellToPixel does not fill it in. The call's result is
        // dropped, so callers should place a task where the chart shows it.
        Point centre(-1, -1);
        (void)Grid().CellToPixel(GetTaskCell(task), centre);
        return centre;
    }
};

class OutlineTreeViewTest : public ChartViewWorld<ProbedTreeView, OutlineTreePrefs> {
protected:
    void SetUp() override
    {
        ChartViewWorld::SetUp();
        // The tests build on a tree that opens at its default origin, and the remembered ones are
        // shared by every view in the process.
        RememberedTreeOrigin(TreeOutline::Wbs) = GridCell{};
        RememberedTreeOrigin(TreeOutline::Obs) = GridCell{};
        prefs.format.zoom = 2;
    }
    void TearDown() override
    {
        // The view goes first, because closing it can leave its scroll origin behind; clearing the
        // origins before that would let the old one through to the next test. The base class
        // resets the view again, which does nothing on an empty pointer.
        view.reset();
        RememberedTreeOrigin(TreeOutline::Wbs) = GridCell{};
        RememberedTreeOrigin(TreeOutline::Obs) = GridCell{};
        ChartViewWorld::TearDown();
    }
    // Adds a two-day task at an outline level of the caller's choice. It comes after Alpha, Bravo
    // and Charlie, which SetUp has already put in the outline.
    Task& Add(const char* name, uint8_t level) { return model->AddTask(*project, name, 2, level); }
    // Sets the WBS position alone; the task's place in the OBS tree is left as it was. Rows count
    // upward on the canvas, so a child on row 498 is drawn below its parent on row 499.
    static void PlaceInTree(Task& task, int16_t column, int16_t row)
    {
        task.wbsTreeColumn = column;
        task.wbsTreeRow = row;
    }
    // A point on the child's leg of its connector: a quarter cell from its centre toward the
    // parent's side.
    Point OnChildLeg(const Task& child) const
    {
        const Point centre = view->CentreOf(child);
        // For a cell 60 high this is 60 * 3 / 8 + 2 = 24 above the centre: past a node reaching 15
        // from it and short of the cell's edge at 30. It fits a top-down child one row below its
        // parent, whose leg enters from above; a child stacked further down is entered from the
        // side.
        const int16_t quarter = int16_t(view->Grid().CellHeight() * 3 / 8 + 2);
        return Point(centre.X(), int16_t(centre.Y() + quarter));
    }
    // Follows the outline from its head, parents before their children, and writes "name:level",
    // so one comparison covers both order and depth: a child Roof under Frame gives "Frame:1",
    // "Roof:2".
    std::vector<std::string> OutlineNames() const
    {
        std::vector<std::string> names;
        for (OutlineNode* node = project->wbsOutline.head; node; node = node->next)
            names.push_back(std::string(RecordOf<Task>(node)->taskName.Text()) + ":" +
                            std::to_string(int(node->level)));
        return names;
    }
};

TEST(ConnectorShapeTest, TheLegsLeaveAndEnterTheCellsAsTheOrientationAndDistanceSay)
{
    // Cells 100 x 60, nodes 60 x 30: gx = 20, gy = 15; K top-down (30 + 13, 30), left-to-right
    // (50, 15 + 10).
    const Dimension cell(100, 60);
    const Dimension half(30, 15);
    // Offsets count from the centre of their own cell, with y growing upward. In the second case
    // the parent is three rows above in the same column, so the leg enters at the child's side:
    // -43 lies between the node's edge at -30 and the cell's at -50, which keeps it clear of the
    // nodes stacked between.
    struct Case {
        const char* what;
        GridCell parent;
        GridCell child;
        bool topDown;
        Point parentOffset;
        Point childOffset;
        GridCell bend;
        Point bendOffset;
    };
    const Case cases[] = {
        {"child one row below", {5, 500}, {3, 499}, true, {0, -30}, {0, 30}, {3, 500}, {0, -30}},
        {"child stacked three rows below", {5, 500}, {5, 497}, true, {0, -30}, {-43, 0}, {5, 500}, {-43, -30}},
        {"child one row above", {5, 400}, {6, 401}, true, {0, 30}, {0, -30}, {6, 400}, {0, 30}},
        {"child one column right", {0, 500}, {1, 498}, false, {50, 0}, {-50, 0}, {0, 498}, {50, 0}},
        {"child stacked two columns right", {0, 500}, {2, 500}, false, {50, 0}, {0, 25}, {0, 500}, {50, 25}},
        {"child one column left", {4, 500}, {3, 499}, false, {-50, 0}, {50, 0}, {4, 499}, {-50, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const ConnectorShape shape = ShapeConnector(test.parent, test.child, test.topDown, cell, half);
        EXPECT_EQ(shape.parentOffset, test.parentOffset);
        EXPECT_EQ(shape.childOffset, test.childOffset);
        EXPECT_EQ(shape.bendCell, test.bend);
        EXPECT_EQ(shape.bendOffset, test.bendOffset);
    }
}

TEST_F(OutlineTreeViewTest, AConnectorRunsFromTheParentsLowerEdgeToTheTopOfTheChildWithAnArrowhead)
{
    Task& parent = Add("Frame", 1);
    Task& child = Add("Roof", 2);
    PlaceInTree(parent, 2, 499);
    PlaceInTree(child, 1, 498);
    // A larger zoom than the fixture's 2, since the arrowhead must be several pixels long to be
    // told from the stub.
    prefs.format.zoom = 4;
    ShowView();
    const Point p = view->CentreOf(parent);
    const Point c = view->CentreOf(child);
    const int16_t halfRow = int16_t(view->Grid().CellHeight() / 2);
    // The bar along the parent cell's lower edge, above the child, and the child's stub.
    EXPECT_EQ(ViewAt(Point(int16_t((p.X() + c.X()) / 2), int16_t(p.Y() - halfRow))), kBlack);
    EXPECT_EQ(ViewAt(Point(c.X(), int16_t(c.Y() + halfRow - 1))), kBlack);
    // The arrowhead is a filled fan beside the tip, on the node's top; without arrowheads only
    // the stub's own column is black there.
    const int16_t nodeTop = int16_t(c.Y() + view->Painter().HalfHeight());
    // A fifth of the gap between two nodes in a column: a cell 60 high with a half height of 15
    // gives (60 - 30) / 5 = 6 rows. Below 3 rows the fan would have too few pixels for the count
    // to mean much.
    const int16_t length = int16_t((view->Grid().CellHeight() - 2 * view->Painter().HalfHeight()) / 5);
    ASSERT_GE(length, 3);
    // Counts black pixels up to three columns either side of the tip, over the arrowhead's rows
    // just above the node. The stub's own column is left out, so the plain line adds nothing and
    // the count can drop to 0.
    auto blackBesideTip = [&] {
        int count = 0;
        for (int16_t y = int16_t(nodeTop + 1); y <= nodeTop + length; ++y)
            for (int16_t x = int16_t(c.X() - 3); x <= c.X() + 3; ++x)
                count += x != c.X() && ViewAt(Point(x, y)) == kBlack ? 1 : 0;
        return count;
    };
    EXPECT_GT(blackBesideTip(), 2);
    prefs.format.showArrowheads = 0;
    Repaint();
    EXPECT_EQ(blackBesideTip(), 0);
    // The stub must still be there, so that the count of 0 means a missing arrowhead and not a
    // missing connector.
    EXPECT_EQ(ViewAt(Point(c.X(), int16_t(c.Y() + halfRow - 1))), kBlack);
}

TEST_F(OutlineTreeViewTest, LeftToRightTheConnectorLeavesThroughTheParentsRightEdge)
{
    // Clearing the flag turns the WBS tree left-to-right. The arithmetic is done in int, so the
    // result is cast back to the field's type.
    project->projectFlags = uint8_t(project->projectFlags & ~Project::kWbsTreeDrawing);
    Task& parent = Add("Frame", 1);
    Task& child = Add("Roof", 2);
    PlaceInTree(parent, 0, 499);
    PlaceInTree(child, 1, 497);
    ShowView();
    const Point p = view->CentreOf(parent);
    const Point c = view->CentreOf(child);
    const int16_t halfColumn = int16_t(view->Grid().CellWidth() / 2);
    // The bar runs along the right edge of the parent's cell, half a column from its centre, and
    // is read halfway between the two rows. The child's stub is read one pixel inside the left
    // edge of its own cell.
    EXPECT_EQ(ViewAt(Point(int16_t(p.X() + halfColumn), int16_t((p.Y() + c.Y()) / 2))), kBlack);
    EXPECT_EQ(ViewAt(Point(int16_t(c.X() - halfColumn + 1), c.Y())), kBlack);
    KeepPicture("outline-tree-connector-left-to-right.png");
}

TEST_F(OutlineTreeViewTest, AConnectorIsFoundByTheChildsLegAndNotWhenTheParentIsHidden)
{
    Task& parent = Add("Frame", 1);
    Task& child = Add("Roof", 2);
    PlaceInTree(parent, 2, 499);
    PlaceInTree(child, 2, 498);
    ShowView();
    EXPECT_EQ(view->FindConnectorAt(OnChildLeg(child)), &child);
    // A point near the canvas corner, away from the connector, shows that the search can also come
    // back empty.
    EXPECT_EQ(view->FindConnectorAt(Point(5, 5)), nullptr);

    // The filter hides the parent while the child stays. The connector must go from both the hit
    // test and the picture, hence the white pixel at the same point.
    HideTaskNamed("Frame");
    Repaint();
    EXPECT_EQ(view->FindConnectorAt(OnChildLeg(child)), nullptr);
    EXPECT_EQ(ViewAt(OnChildLeg(child)), kWhite);
}

TEST_F(OutlineTreeViewTest, DeletingASelectedConnectorMakesTheChildsBranchTheFirstTopLevelOne)
{
    Task& parent = Add("Frame", 1);
    Task& child = Add("Roof", 2);
    Add("Tiles", 3);
    PlaceInTree(parent, 2, 499);
    PlaceInTree(child, 2, 498);
    ShowView();
    Click(OnChildLeg(child));
    ASSERT_TRUE(view->LinksSelected());
    EXPECT_TRUE(IsConnectorSelected(child));
    view->DeleteSelection();
    // Roof moves to the head of the outline and takes Tiles along, both one level up: 2 becomes 1
    // and 3 becomes 2. Frame keeps its place after Charlie, now without children.
    EXPECT_EQ(OutlineNames(),
              (std::vector<std::string>{"Roof:1", "Tiles:2", "Alpha:1", "Bravo:1", "Charlie:1", "Frame:1"}));
    EXPECT_FALSE(IsConnectorSelected(child));
    EXPECT_EQ(TreePositionOf(child, TreeOutline::Wbs), (GridCell{2, 498})) << "kept until a rearrangement";
    EXPECT_EQ(root->Count(change_codes::kTaskOrderChanged), 1);
    EXPECT_FALSE(project->IsSaved());
    // One Undo must restore order and levels together, since the deletion is the single step made
    // after ShowView.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(OutlineNames(),
              (std::vector<std::string>{"Alpha:1", "Bravo:1", "Charlie:1", "Frame:1", "Roof:2", "Tiles:3"}));
}

TEST_F(OutlineTreeViewTest, AClickOnAConnectorWhileNodesAreSelectedOnlyClearsTheSelection)
{
    Task& parent = Add("Frame", 1);
    Task& child = Add("Roof", 2);
    PlaceInTree(parent, 2, 499);
    PlaceInTree(child, 2, 498);
    ShowView();
    // With nodes selected, the click on the leg is spent on clearing them; the connector is not
    // picked up by the same click.
    view->SelectAll();
    Click(OnChildLeg(child));
    EXPECT_FALSE(view->NodesSelected());
    EXPECT_FALSE(view->LinksSelected());
    EXPECT_FALSE(IsConnectorSelected(child));
}

TEST_F(OutlineTreeViewTest, DroppingAParentOntoItsOwnSubTreeIsRefusedAndLeavesNoUndoStep)
{
    Task& top = Add("Frame", 1);
    Add("Roof", 2);
    Task& grand = Add("Tiles", 3);
    PlaceInTree(top, 1, 499);
    PlaceInTree(grand, 3, 499);
    prefs.format.linkTailToHead = 1;  // Parent To Child: Tiles would become Frame's parent
    ShowView();
    const std::vector<std::string> before = OutlineNames();
    // The drag starts on Tiles, two levels below Frame, so the drop asks for Frame to go under its
    // own descendant. The message, the unchanged outline and the empty undo text together show
    // that nothing was left half done.
    Drag(view->CentreOf(grand), view->CentreOf(top));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Linking these tasks would create a circular link.");
    EXPECT_EQ(OutlineNames(), before);
    EXPECT_EQ(UndoName(), "");
}

TEST_F(OutlineTreeViewTest, TheLinkingDirectionDecidesWhichEndOfTheDragBecomesTheParent)
{
    PlaceInTree(*a, 1, 499);
    PlaceInTree(*b, 3, 499);
    struct Case {
        uint8_t tailToHead;
        std::vector<std::string> outline;
    };
    const Case cases[] = {
        {1, {"Alpha:1", "Bravo:2", "Charlie:1"}},  // Parent To Child: the start is the parent
        {0, {"Bravo:1", "Alpha:2", "Charlie:1"}},  // Child To Parent: the drop is the parent
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.tailToHead));
        prefs.format.linkTailToHead = test.tailToHead;
        // A new view for each case also clears the undo stack, so the undo text below belongs to
        // this drag.
        ShowView();
        Drag(view->CentreOf(*a), view->CentreOf(*b));
        EXPECT_EQ(OutlineNames(), test.outline);
        EXPECT_EQ(UndoName(), "&Undo Link Nodes\tCTRL+Z");
        // Puts the three tasks back on level 1, which the next case needs as its starting outline.
        UndoManager::Instance()->Undo();
        EXPECT_EQ(OutlineNames(), (std::vector<std::string>{"Alpha:1", "Bravo:1", "Charlie:1"}));
    }
}

class TreeDepthTest : public OutlineTreeViewTest {
protected:
    void SetUp() override
    {
        OutlineTreeViewTest::SetUp();
        // A chain of ten levels in row 499 and a sub-tree three levels deep in row 497.
        static const char* const chain[] = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"};
        // The chain runs along one row, so levels[i] is the task on level i + 1 in column i:
        // levels[6] is L7 and levels[9] is L10.
        for (int16_t level = 1; level <= 10; ++level) {
            Task& task = Add(chain[level - 1], uint8_t(level));
            PlaceInTree(task, int16_t(level - 1), 499);
            levels.push_back(&task);
        }
        // S1 has two levels under it, so below a parent on level n its deepest task lands on level
        // n + 3.
        branch = &Add("S1", 1);
        Add("S2", 2);
        Add("S3", 3);
        PlaceInTree(*branch, 0, 497);
        prefs.format.linkTailToHead = 0;  // Child To Parent: drag from the child
        prefs.format.zoom = 0;
    }
    std::vector<Task*> levels;
    Task* branch = nullptr;
};

TEST_F(TreeDepthTest, ASubTreeThreeLevelsDeepGoesUnderLevelSevenButNotUnderLevelEight)
{
    ShowView();
    // levels[7] is L8: S1 would land on level 9 and S3 on 11, one too deep.
    Drag(view->CentreOf(*branch), view->CentreOf(*levels[7]));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "You cannot create an Outline Tree that is more than 10 levels deep.");
    EXPECT_EQ(branch->wbsNode.level, 1);

    // levels[6] is L7: S1 lands on level 8, S2 on 9 and S3 on 10, which is just allowed. The
    // message count stays at 1 because the list still holds the refusal above.
    Drag(view->CentreOf(*branch), view->CentreOf(*levels[6]));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(branch->wbsNode.level, 8);
    EXPECT_EQ(branch->wbsNode.parent, &levels[6]->wbsNode);
    // The outline lists a branch in order, so two steps on from S1 is S3, the deepest task.
    EXPECT_EQ(branch->wbsNode.next->next->level, 10);
}

TEST_F(TreeDepthTest, ARefusedDropOnAnEmptyCellKeepsTheNewTaskButDiscardsTheDropsGroup)
{
    ShowView();
    // Taken before the drag, because the drop adds a task even though the link is refused.
    const int32_t tasks = project->taskCount;
    // L1 with its nine levels under a new top-level task would be eleven levels deep.
    const Point empty(int16_t(view->CentreOf(*levels[0]).X()),
                      int16_t(view->CentreOf(*levels[0]).Y() - 4 * view->Grid().CellHeight()));
    Drag(view->CentreOf(*levels[0]), empty);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "You cannot create an Outline Tree that is more than 10 levels deep.");
    EXPECT_EQ(project->taskCount, tasks + 1);
    // The new task is appended to the sheet, so it is found as the last one.
    Task* made = project->lastSheet;
    EXPECT_EQ(made->wbsNode.level, 1);
    EXPECT_EQ(made->wbsNode.next, nullptr) << "a top-level task at the end of the outline";
    EXPECT_EQ(levels[0]->wbsNode.level, 1);
    EXPECT_EQ(UndoName(), "") << "the drop's group is discarded";
}

TEST_F(OutlineTreeViewTest, EachTreeOrderReopensAtItsOwnLastScrollOrigin)
{
    ShowView();
    view->ScrollByKey(node_grid::kRight, 30);
    // The origin is read back after scrolling, as the view may stop short of the thirty steps. The
    // assertion makes sure it moved, or the return to it would prove nothing.
    const GridCell wbs{view->Grid().Left(), view->Grid().Top()};
    ASSERT_GT(wbs.column, 0);
    project->orderMode = ObsOrder;
    // ShowView closes the WBS view before making the OBS one, which is when the WBS origin is left
    // for later.
    ShowView();
    EXPECT_EQ(view->Grid().Left(), 0) << "the OBS tree has no origin yet";
    view->ScrollByKey(node_grid::kDown, 12);
    const GridCell obs{view->Grid().Left(), view->Grid().Top()};
    ASSERT_LT(obs.row, 500);

    project->orderMode = WbsOrder;
    ShowView();
    EXPECT_EQ((GridCell{view->Grid().Left(), view->Grid().Top()}), wbs);
    project->orderMode = ObsOrder;
    // This time the view stays open and is told of the new order. It must take up the OBS origin
    // just as a newly made view does.
    view->Notify(ChangeRecord{nullptr, change_codes::kTaskOrderChanged});
    EXPECT_EQ((GridCell{view->Grid().Left(), view->Grid().Top()}), obs);
}

}  // namespace
