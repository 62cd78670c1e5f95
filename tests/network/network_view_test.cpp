// The network view over a real project, driven headless by the mouse: links drawn between the
// placed tasks with arrowheads and labels, links found, selected and deleted, nodes removed with
// their links, links drawn by dragging (both directions of the tail-to-head flag, duplicates and
// loops refused), and the scroll origin kept for the next view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "frame/edit_bar.h"
#include "model/link.h"
#include "model/project.h"
#include "network/network_view.h"
#include "network/node_view_preferences.h"
#include "node_fixture.h"
#include "support/screen_mouse.h"
#include "platform/user/message_box.h"

namespace {

using namespace nodetest;

// The view with the node operations a test asks for directly.
class ProbedNetworkView : public NetworkView {
public:
    using NetworkView::NetworkView;
    using NetworkView::RemoveNode;
    // The cell lookup's result is dropped, so a failure goes unreported: pass only a task whose
    // node is in view.
    Point CentreOf(const Task& task) const
    {
        Point centre(-1, -1);
        (void)Grid().CellToPixel(GetTaskCell(task), centre);
        return centre;
    }
};

class NetworkViewTest : public ChartViewWorld<ProbedNetworkView, NetworkPrefs> {
protected:
    // Column 2 stays empty between Alpha and Bravo, so the midpoint of a line joining them lies
    // clear of both nodes. The remembered origin is emptied first, or a scroll made by an earlier
    // test would decide where this view opens.
    void SetUp() override
    {
        ChartViewWorld::SetUp();
        RememberedNetworkOrigin() = GridCell{};
        Place(*a, 1, 499);
        Place(*b, 3, 499);
        prefs.format.zoom = 3;
    }
    // The view goes before the origin is emptied, so nothing it leaves behind on closing reaches
    // the next test, and before the base class takes down the world it stands in.
    void TearDown() override
    {
        view.reset();
        RememberedNetworkOrigin() = GridCell{};
        ChartViewWorld::TearDown();
    }
    // A failed assertion leaves only this helper, so the test itself runs on. Inside the fixture
    // the name hides the model's type, which is why the tests write ::Link for that.
    void Link(Task& predecessor, Task& successor, int16_t type = FinishToStart)
    {
        ASSERT_EQ(successor.AddPredecessor(&predecessor, type), LinkResult::Linked);
    }
    // The pixels of the view's window.
    std::vector<uint32_t> Picture() const
    {
        std::vector<uint32_t> pixels;
        // Pixel (x, y) lands at index y * kChartWidth + x, so two pictures are equal only when
        // every pixel matches.
        for (int16_t y = 0; y < kChartHeight; y += 1)
            for (int16_t x = 0; x < kChartWidth; x += 1)
                pixels.push_back(ViewAt(Point(x, y)));
        return pixels;
    }
    // For Alpha in column 1 and Bravo in column 3 this is the middle of column 2, on the line that
    // joins them.
    Point Between(const Task& from, const Task& to) const
    {
        const Point p = view->CentreOf(from);
        const Point q = view->CentreOf(to);
        return Point(int16_t((p.X() + q.X()) / 2), int16_t((p.Y() + q.Y()) / 2));
    }
};

TEST_F(NetworkViewTest, ALinkIsDrawnAndFoundOnlyBetweenPlacedTasksThatPassTheFilter)
{
    Link(*a, *b);
    Link(*b, *c);  // Charlie has no node: this link has no line
    ShowView();
    const Point middle = Between(*a, *b);
    EXPECT_EQ(ViewAt(middle), kBlack);
    ::Link* found = nullptr;
    Task* successor = nullptr;
    ASSERT_TRUE(view->FindLinkAt(middle, found, successor));
    EXPECT_EQ(found->predecessor, a);
    EXPECT_EQ(successor, b);
    // Twenty pixels off the line is a miss, told by the result alone; the two out parameters are
    // not read after it.
    EXPECT_FALSE(view->FindLinkAt(Point(int16_t(middle.X()), int16_t(middle.Y() + 20)), found, successor));

    // Nothing is unlinked here: hiding one end is enough to take away both the drawn line and the
    // hit on it.
    HideTaskNamed("Bravo");
    Repaint();
    EXPECT_EQ(ViewAt(middle), kWhite);
    EXPECT_FALSE(view->FindLinkAt(middle, found, successor));
}

TEST_F(NetworkViewTest, AnArrowheadOrLabelBetweenEndsThatMeetDrawsNothing)
{
    ShowView();
    const std::vector<uint32_t> before = Picture();
    const Point p = Between(*a, *b);
    // Nodes that touch clip a link to one point: it has no direction to draw along.
    view->DrawArrowhead(p, p);
    view->DrawLinkLabel(p, p, StartToStart);
    // Painting still waiting in the queue has to reach the window before the second picture, or a
    // stray mark could go unseen.
    win::user::PumpUntilIdle();
    EXPECT_EQ(Picture(), before);
}

TEST_F(NetworkViewTest, LabelsShowOnlyAtTheLargestZoomAndNeverOnFinishStartLinks)
{
    struct Case {
        int16_t zoom;
        int16_t type;
        bool labelled;
    };
    const Case cases[] = {
        {5, StartToStart, true},  {5, FinishToFinish, true},  {5, FinishToStart, false},
        {4, StartToStart, false}, {3, FinishToFinish, false},
    };
    Link(*a, *b);
    for (const Case& test : cases) {
        prefs.format.zoom = test.zoom;
        // The plain picture is taken at the same zoom with a finish-to-start link. Only the type
        // changes before the second one, so a difference can come from the label alone: at zoom 5
        // StartToStart must differ, at zoom 4 every pixel must stay.
        b->FirstPredecessor()->type = FinishToStart;
        ShowView();
        const std::vector<uint32_t> plain = Picture();
        b->FirstPredecessor()->type = test.type;
        Repaint();
        EXPECT_EQ(Picture() != plain, test.labelled) << "zoom " << test.zoom << " type " << test.type;
    }
}

TEST_F(NetworkViewTest, AClickOnALineSelectsItAndAPressOnEmptySpaceOnlyClearsTheSelection)
{
    Link(*a, *b);
    ShowView();
    const Point middle = Between(*a, *b);
    const Point beside(middle.X(), int16_t(middle.Y() + 1));
    // One pixel off the line is still white before the click, so black there afterwards can only
    // be the selection band.
    ASSERT_EQ(ViewAt(beside), kWhite);
    Click(middle);
    EXPECT_TRUE(view->LinksSelected());
    EXPECT_TRUE(b->FirstPredecessor()->flags & network_view::kLinkSelectedMark);
    // The selected line shows as a band around it.
    EXPECT_EQ(ViewAt(beside), kBlack);

    const int32_t tasks = project->taskCount;
    // Charlie is still unplaced and the cell is empty, yet the press neither places it nor makes a
    // task nor leaves a drag running.
    Click(Point(400, 100));
    EXPECT_FALSE(view->LinksSelected());
    EXPECT_FALSE(b->FirstPredecessor()->flags & network_view::kLinkSelectedMark);
    EXPECT_EQ(view->DragMode(), node_chart::kNoDrag);
    EXPECT_EQ(project->taskCount, tasks);
    EXPECT_EQ(c->networkColumn, -1);
    EXPECT_EQ(ViewAt(beside), kWhite);
    EXPECT_EQ(ViewAt(middle), kBlack);
}

TEST_F(NetworkViewTest, DeleteRemovesTheSelectedLinkInOneUndoStep)
{
    Link(*a, *b);
    ShowView();
    Click(Between(*a, *b));
    view->DeleteSelection();
    EXPECT_EQ(b->FirstPredecessor(), nullptr);
    EXPECT_EQ(root->Count(change_codes::kLinksChanged), 1);
    ASSERT_FALSE(UndoName().empty());
    // The link is looked up afresh after the undo, because a pointer kept from before the delete
    // might no longer be valid.
    UndoManager::Instance()->Undo();
    ASSERT_NE(b->FirstPredecessor(), nullptr);
    EXPECT_EQ(b->FirstPredecessor()->predecessor, a);
}

TEST_F(NetworkViewTest, RemovingANodeKeepsTheTaskButRemovesItsLinksBothWays)
{
    // Bravo becomes the middle of a chain, Alpha to Bravo to Charlie, so its removal has one link
    // to cut on each side.
    Place(*c, 5, 499);
    Link(*a, *b);
    Link(*b, *c);
    ShowView();
    view->RemoveNode(*b);
    EXPECT_EQ(b->networkColumn, -1);
    EXPECT_EQ(b->networkRow, -1);
    EXPECT_EQ(b->FirstPredecessor(), nullptr);
    EXPECT_EQ(c->FirstPredecessor(), nullptr);
    EXPECT_EQ(b->project, project);
}

TEST_F(NetworkViewTest, TheTailToHeadFlagDecidesWhichEndOfADragBecomesThePredecessor)
{
    // With the flag at 0 the end of the drag is the predecessor: dragging Alpha to Bravo gives
    // Alpha a link from Bravo.
    prefs.format.linkTailToHead = 0;
    ShowView();
    Drag(view->CentreOf(*a), view->CentreOf(*b));
    EXPECT_NE(a->LinkFrom(*b), nullptr);
    EXPECT_EQ(b->LinkFrom(*a), nullptr);

    // With the flag at 1 the start of the drag is the predecessor, and the new link takes its type
    // from the preferences. Bravo to Charlie closes no loop with the link already made.
    prefs.format.linkTailToHead = 1;
    prefs.linkType = StartToStart;
    Place(*c, 5, 499);
    Repaint();
    Drag(view->CentreOf(*b), view->CentreOf(*c));
    ASSERT_NE(c->LinkFrom(*b), nullptr);
    EXPECT_EQ(c->LinkFrom(*b)->type, StartToStart);
}

TEST_F(NetworkViewTest, ADuplicateOrLoopingLinkIsRefusedWithItsMessageAndLeavesNoUndoStep)
{
    Link(*a, *b);
    ShowView();
    Drag(view->CentreOf(*a), view->CentreOf(*b));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "This link already exists.");
    // Alpha already precedes Bravo, so the reverse link would lead from Alpha through Bravo back
    // to Alpha.
    Drag(view->CentreOf(*b), view->CentreOf(*a));
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "Linking these tasks would create a circular link.");
    EXPECT_EQ(a->FirstPredecessor(), nullptr);
    EXPECT_EQ(UndoName(), "");
}

TEST_F(NetworkViewTest, ANewViewOpensAtTheOriginTheLastOneWasScrolledTo)
{
    ShowView();
    EXPECT_EQ(view->Grid().Left(), 0);
    view->ScrollByKey(node_grid::kRight, 40);
    const int16_t left = view->Grid().Left();
    const int16_t top = view->Grid().Top();
    // A left edge still at 0 would make the comparison below pass without anything having been
    // remembered.
    ASSERT_GT(left, 0);
    ShowView();
    EXPECT_EQ(view->Grid().Left(), left);
    EXPECT_EQ(view->Grid().Top(), top);
}

}  // namespace
