// The node chart base driven headless by the mouse, the keys and the fake clock through a small
// chart over a real project that keeps places in the tasks' network fields and draws nodes with
// a node painter: editing the field under the pointer, the rubber band, the link, move and
// place drags with their refusals, keys, zoom commands, auto-scroll, and a new task refused
// for want of memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/private_heaps.h"
#include "core/timer_service.h"
#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "frame/edit_bar.h"
#include "frame/services/frame_services.h"
#include "model/field_edit_undo.h"
#include "model/link.h"
#include "model/task_fields.h"
#include "network/node_chart.h"
#include "network/node_chart_view.h"
#include "network/node_painter.h"
#include "network/node_selection.h"
#include "node_fixture.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "support/window_pixels.h"

namespace {

using namespace nodetest;
namespace inject = win::user::inject;

// A node chart of the network kind in its smallest form: places in the network fields, nodes
// drawn by a painter, links made with the project's own link operation.
class TestChart : public NodeChart {
public:
    // The painter is given the same format object that the zoom overrides write to, so chart and
    // painter work from one set of settings.
    TestChart(::Window* owner, ChangeNode* node, EditBar* bar, NodeFormat& format)
        : NodeChart(owner, node, bar), format_(format), painter_(*this, format)
    {}
    // Call this once the chart has its size, since the grid is measured from the canvas. Window
    // size and zoom come before the scroll ranges because together they settle how many cells fit.
    void Start()
    {
        Grid().SetWindowSize(CanvasRect().Width(), CanvasRect().Height());
        SetZoom(format_.zoom);
        ClearSelection();
        SetScrollRanges();
        UpdateScrollThumbs();
    }
    NodePainter& Painter() { return painter_; }
    Point CentreOf(const Task& task) const
    {
        Point centre(-1, -1);
        (void)Grid().CellToPixel(GetTaskCell(task), centre);
        return centre;
    }
    std::vector<Task*> shownInSheet;
    // Pairs of pressed task and target, in the order the chart asked for them. An entry shows that
    // a link was requested, not that the project accepted it.
    std::vector<std::pair<Task*, Task*>> linked;

protected:
    void DrawLinks() override {}
    // There may be no pressed task, and a field may have no cell to frame; in both cases nothing
    // is drawn.
    void FrameEditCell(Point centre, int16_t index) override
    {
        NodeFieldBox box;
        if (pressedTask_ && painter_.FieldCellRect(box, centre, index, *pressedTask_))
            painter_.FrameFieldCell(box.left, box.top, box.right, box.bottom);
    }
    void DrawEditText(Point, int16_t) override {}
    // Needs a pressed task, which is not checked here. The painter keeps the shape it was last
    // given, so it is set for this task before the hit test, as the drawing overrides below do for
    // theirs.
    int16_t FieldIndexAt(Point point) override
    {
        painter_.SetShapeFor(*pressedTask_);
        return painter_.HitTestField(*pressedTask_, pressCentre_, point);
    }
    void SetPainterZoom(int16_t level) override { painter_.SetZoom(level); }
    int16_t HitZone(Point offset) override { return painter_.HitTest(offset.X(), offset.Y()); }
    void InvertNode(Point centre, Task& task) override
    {
        painter_.SetShapeFor(task);
        painter_.InvertNode(centre);
    }
    void DrawDragOutline(Point centre, Task& task) override
    {
        painter_.SetShapeFor(task);
        painter_.DrawDragOutline(centre);
    }
    // Both undo records are made before the fields change, so that they hold the old place. An
    // empty cell passed in takes the task off the chart, and undo puts it back.
    void SetTaskCell(Task& task, GridCell cell) override
    {
        RecordUndo<PutUndo>(&task, task.FieldId(TaskField::NetworkColumn));
        RecordUndo<PutUndo>(&task, task.FieldId(TaskField::NetworkRow));
        task.networkColumn = cell.column;
        task.networkRow = cell.row;
    }
    // One negative coordinate is enough to count as unplaced: column 4 with row -1 gives the empty
    // cell, not a half-valid one.
    GridCell GetTaskCell(const Task& task) const override
    {
        if (task.networkColumn < 0 || task.networkRow < 0)
            return GridCell{};
        return GridCell{task.networkColumn, task.networkRow};
    }
    // The pressed task becomes the predecessor. The request is noted before the project is asked
    // and the answer is dropped, so a test that needs the link itself must look at the model.
    void LinkPressedTaskTo(Task& task) override
    {
        linked.push_back({pressedTask_, &task});
        (void)task.project->AddLink(pressedTask_, &task, FinishToStart);
    }
    Dimension NodeSize() override { return painter_.NodeSize(); }
    void SetZoomLevel(int16_t level) override { format_.zoom = level; }
    int16_t GetZoomLevel() const override { return format_.zoom; }
    // Clearing comes before the band starts, so the band selects from an empty selection.
    void PressOutsideNodes() override
    {
        ClearSelection();
        BeginRubberBand();
    }
    void UnhighlightTaskLinks(Task&) override {}
    void DeleteSelectedLinks() override {}
    void ModifierPressOutsideNodes() override {}
    // Goes through SetTaskCell so that the removal is undoable; the task stays in the project.
    void RemoveNode(Task& task) override { SetTaskCell(task, GridCell{}); }
    void ClipToNodeBorder(Point& point, Point toward, Task& task) override
    {
        painter_.SetShapeFor(task);
        painter_.LinkEndPoint(point, toward);
    }
    int16_t FieldIdAt(int16_t index) override { return painter_.FieldIdAt(index, *pressedTask_); }
    int16_t LinesPerNode() override { return painter_.Lines(); }
    int16_t PressedTaskClass() override { return painter_.StatusClassOf(*pressedTask_, node_aspects::Shape); }
    void ShowTaskInSheet(Task& task) override { shownInSheet.push_back(&task); }
    void DrawNode(Task& task, Point centre) override
    {
        painter_.SetShapeFor(task);
        painter_.DrawNode(task, centre);
    }

private:
    // A reference to the fixture's format, not a copy: tests read the result of a zoom command
    // from it. It must outlive the chart, and it is declared before the painter, whose
    // construction uses the same object.
    NodeFormat& format_;
    NodePainter painter_;
};

// A timer client that only holds slots.
struct SlotHolder : TimerClient {
    void OnTimer(int16_t) override {}
};

// One test chart on the frame, with a real edit bar and real mouse and key input. Points are given
// in chart coordinates, where Y grows upwards, and turned into screen positions only when input is
// injected.
class NodeChartTest : public ChartWorld {
protected:
    // Alpha and Bravo sit in neighbouring cells, so moving Alpha one column right hits Bravo.
    // Charlie is active and unplaced, which makes it the task a click on an empty cell places.
    void SetUp() override
    {
        ChartWorld::SetUp();
        (void)CreateEditBar(frame.get(), Point(600, 560), kEditBarOkId, kEditBarCancelId, kMainEditFieldId, 20, false,
                            kMainFieldListId, bar);
        Place(*a, 1, 499);
        Place(*b, 2, 499);
        project->activeTask = c;
        format.zoom = 3;
    }
    // The chart holds the address of the edit bar and uses the base class's frame, so it must go
    // before either of them.
    void TearDown() override
    {
        chart.reset();
        bar = EditBar{};
        ChartWorld::TearDown();
    }

    // The order matters: the chart gets its size before Start measures the canvas, and the undo
    // history is cleared last, so that UndoName tells only of what the test does afterwards. The
    // new chart is built before the assignment destroys an old one.
    TestChart& ShowChart()
    {
        chart = std::make_unique<TestChart>(frame.get(), root.get(), &bar, format);
        chart->EnableBorder(false);
        chart->ChangeSize(Dimension(kChartWidth, kChartHeight));
        chart->ChangePosition(Point(0, 0));
        chart->Show();
        chart->Start();
        chart->RePaint();
        win::user::PumpUntilIdle();
        UndoManager::Instance()->Clear();
        return *chart;
    }

    // Input is injected in screen coordinates, so a chart point goes through the window's
    // coordinates first.
    win::POINT OnScreen(Point p) const
    {
        win::POINT s = chart->ToWindowPoint(p);
        win::ClientToScreen(chart->Handle(), &s);
        return s;
    }
    // The fake clock jumps a second before each press, so that two clicks on the same spot are not
    // joined into a double click. The pointer is moved there first, as a real mouse would be.
    void Press(Point p)
    {
        win::clock::AdvanceFakeClock(1000);
        const win::POINT s = OnScreen(p);
        inject::MoveMouse(s.x, s.y);
        inject::ButtonDown(s.x, s.y);
        win::user::PumpUntilIdle();
    }
    void MoveTo(Point p)
    {
        const win::POINT s = OnScreen(p);
        inject::MoveMouse(s.x, s.y);
        win::user::PumpUntilIdle();
    }
    void Release(Point p)
    {
        const win::POINT s = OnScreen(p);
        inject::ButtonUp(s.x, s.y);
        win::user::PumpUntilIdle();
    }
    // The stop halfway gives the chart a move inside the drag before the one that reaches the
    // target.
    void Drag(Point from, Point to)
    {
        Press(from);
        MoveTo(Point(int16_t((from.X() + to.X()) / 2), int16_t((from.Y() + to.Y()) / 2)));
        MoveTo(to);
        Release(to);
    }
    // Time passes only on the fake clock; pumping afterwards lets the timers that have come due
    // run.
    static void Advance(uint32_t ms)
    {
        win::clock::AdvanceFakeClock(ms);
        win::user::PumpUntilIdle();
    }
    static Point Shift(Point p, int dx, int dy) { return Point(int16_t(p.X() + dx), int16_t(p.Y() + dy)); }
    // A point in the task's cell but outside its node's zones.
    Point BesideNode(const Task& task) const
    {
        return Shift(chart->CentreOf(task), -chart->Painter().HalfWidth() - 6, 0);
    }
    // One pixel inside the node's edge, in the zone where a press starts a move; a press at the
    // centre starts a link drag instead.
    Point BorderOf(const Task& task) const { return Shift(chart->CentreOf(task), chart->Painter().HalfWidth() - 1, 0); }
    // The pixel centre of a cell.
    Point PixelOf(GridCell cell) const
    {
        // The cell must be in view, or the expectation fails and the point is of no use.
        Point p(-1, -1);
        EXPECT_TRUE(chart->Grid().CellToPixel(cell, p));
        return p;
    }

    NodeFormat format;
    EditBar bar;
    // Declared last, so that even without TearDown the chart would be destroyed before the bar and
    // format it refers to.
    std::unique_ptr<TestChart> chart;
};

TEST_F(NodeChartTest, AClickOnANodeEditsTheFieldUnderThePointerAndMakesTheTaskActive)
{
    ShowChart();
    KeepPicture("node_chart.png");
    // Line 2 of the rectangle is the task name, one column wide.
    NodeFieldBox box;
    // The painter works out field cells for its current shape, so Alpha's has to be set before
    // asking for one.
    chart->Painter().SetShapeFor(*a);
    ASSERT_TRUE(chart->Painter().FieldCellRect(box, chart->CentreOf(*a), 3, *a));
    const Point onName(int16_t((box.left + box.right) / 2), int16_t((box.top + box.bottom) / 2));
    Press(onName);
    // The press alone cannot tell a click from a link drag, so it starts the drag; releasing on
    // the same field turns it into an edit.
    EXPECT_EQ(chart->DragMode(), node_chart::kLinkDrag);
    Release(onName);
    EXPECT_TRUE(chart->IsEditing());
    EXPECT_EQ(chart->EditFieldIndex(), 3);
    EXPECT_STREQ(chart->EditText().Text(), "Alpha");
    EXPECT_EQ(project->activeTask, a);
    EXPECT_EQ(root->Count(change_codes::kCurrentTaskChanged), 1);
    EXPECT_EQ(chart->shownInSheet.back(), a);
    // A letter typed on the chart replaces the field's text and goes on in the edit field;
    // the field's text is the task's once accepted, with its own undo step.
    inject::TypeText("A");
    win::user::PumpUntilIdle();
    EXPECT_STREQ(chart->EditText().Text(), "A");
    EXPECT_EQ(win::GetFocus(), bar.field->FieldWindow());
    inject::TypeText("pex");
    // The field's text reaches the chart only through this notice, so it has to arrive before the
    // text is compared and accepted.
    win::user::PumpUntilIdle();
    // What the frame's edit bar passes on of the field's change notice.
    (void)chart->EditChange(ControlEvt(Event(frame->Handle(), win::WM_COMMAND, kMainEditFieldId, 0)));
    EXPECT_STREQ(chart->EditText().Text(), "Apex");
    EXPECT_TRUE(chart->TakeCommand(kEditBarOkId));
    EXPECT_FALSE(chart->IsEditing());
    EXPECT_STREQ(a->taskName.Text(), "Apex");
    EXPECT_FALSE(UndoName().empty());
    EXPECT_GE(root->Count(change_codes::kTaskDataChanged), 1);
    // A release beside the node on its own cell does nothing.
    Press(BesideNode(*a));
    Release(BesideNode(*a));
    EXPECT_FALSE(chart->IsEditing());
}

// The hook installed below captures nothing, so the page number travels through this static. -1
// means that no page was opened.
int16_t& OpenedPage()
{
    static int16_t page = -1;
    return page;
}

TEST_F(NodeChartTest, ADoubleClickOnANodeOpensTheViewsNodeContentsPage)
{
    // The services outlive the test, so the hook is put back at the end. The checks in between are
    // expectations, which do not leave the test early and skip that.
    const auto saved = GetFrameServices().openViewPreferences;
    OpenedPage() = -1;
    GetFrameServices().openViewPreferences = [](int16_t page) { OpenedPage() = page; };
    ShowChart();
    const win::POINT s = OnScreen(chart->CentreOf(*a));
    win::clock::AdvanceFakeClock(1000);
    inject::DoubleClick(s.x, s.y);
    win::user::PumpUntilIdle();
    // The outline tree's page: the network diagram's (8) only while that view is current.
    EXPECT_EQ(OpenedPage(), 9);
    EXPECT_FALSE(chart->IsEditing()) << "the edit the first click began is over";
    // Beside the node nothing opens.
    OpenedPage() = -1;
    const win::POINT beside = OnScreen(BesideNode(*a));
    win::clock::AdvanceFakeClock(1000);
    inject::DoubleClick(beside.x, beside.y);
    win::user::PumpUntilIdle();
    EXPECT_EQ(OpenedPage(), -1);
    GetFrameServices().openViewPreferences = saved;
}

TEST_F(NodeChartTest, ABandOf7PixelsIsAClickAndOneOf8PixelsSelects)
{
    const struct {
        int16_t size;
        bool selects;
    } cases[] = {{7, false}, {8, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.size);
        ShowChart();
        SetNodeSelected(*a, false);
        // The band starts 12 pixels left of the node's edge. One of 8 pixels ends 4 pixels short
        // of it, so a band can select a node without reaching its drawn shape.
        const Point from = Shift(chart->CentreOf(*a), -chart->Painter().HalfWidth() - 12, 12);
        Drag(from, Shift(from, k.size, -k.size));
        EXPECT_EQ(IsNodeSelected(*a), k.selects);
        EXPECT_EQ(chart->NodesSelected(), k.selects);
        // Charlie is active, so a short band counted as a click on an empty cell would have placed
        // it.
        EXPECT_EQ(c->networkColumn, -1) << "a click on a task's cell places nothing";
        // Dropped here because ShowChart builds the next chart before its assignment frees the old
        // one, and two would then share the frame and edit bar for a moment.
        chart.reset();
    }
}

TEST_F(NodeChartTest, AClickOnAnEmptyCellPlacesTheActiveTaskAndMovesToTheNextUnplaced)
{
    // Delta is the second unplaced task: once Charlie has its cell, there is still one for the
    // chart to move on to.
    Task& d = AddTask("Delta");
    ShowChart();
    const Point empty = PixelOf(GridCell{4, 498});
    Press(empty);
    Release(empty);
    EXPECT_EQ(c->networkColumn, 4);
    EXPECT_EQ(c->networkRow, 498);
    EXPECT_EQ(UndoName().find("Place Node") != std::string::npos, true) << UndoName();
    EXPECT_EQ(project->activeTask, &d) << "the next task without a place";
    // A single undo must take back both changes, the cell given to Charlie and the step from
    // Charlie to Delta.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(c->networkColumn, -1);
    EXPECT_EQ(project->activeTask, c) << "one step takes the place and the move on back";
}

TEST_F(NodeChartTest, ALinkDragOntoColumn2000BeepsAndOnto1999Row500MakesATask)
{
    ShowChart();
    Place(*a, 1995, 500);
    chart->Grid().SetOrigin(1995, 500);
    chart->Grid().ScrollBy(10, 0);  // the range ends at 2001: column 2000 shows
    ASSERT_TRUE(chart->Grid().IsVisible({2000, 500}));
    const int32_t tasks = project->taskCount;
    // The beep counter is a running total, so the test compares it with its value before the drag.
    const uint32_t beeps = win::user::MessageBeepCount();
    // Alpha and the grid origin were changed behind the window's back; the repaint brings the
    // screen in line before the mouse acts on it.
    chart->RePaint();
    win::user::PumpUntilIdle();
    Drag(chart->CentreOf(*a), PixelOf(GridCell{2000, 500}));
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(project->taskCount, tasks);
    EXPECT_TRUE(chart->linked.empty());
    Drag(chart->CentreOf(*a), PixelOf(GridCell{1999, 500}));
    ASSERT_EQ(project->taskCount, tasks + 1);
    ASSERT_EQ(chart->linked.size(), 1u);
    Task* made = chart->linked.front().second;
    EXPECT_EQ(chart->linked.front().first, a);
    EXPECT_EQ(made->networkColumn, 1999);
    EXPECT_EQ(made->networkRow, 500);
    EXPECT_EQ(project->activeTask, made);
    // The list only shows that a link was asked for; this checks that the project really holds it.
    EXPECT_NE(made->LinkFrom(*a), nullptr);
    EXPECT_NE(UndoName().find("Connect New Task"), std::string::npos) << UndoName();
}

TEST_F(NodeChartTest, RefusedMovesSayWhyAndPutTheGridBackWhereTheDragBegan)
{
    ShowChart();
    // Onto another task's cell.
    Drag(BorderOf(*a), Shift(BorderOf(*a), chart->Grid().CellWidth(), 0));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), "This would result in two tasks at one location.");
    EXPECT_EQ(a->networkColumn, 1);
    // Off the grid, after the drag scrolled left: the grid goes back.
    Place(*a, 3, 499);
    // Alpha's column becomes the leftmost one shown, leaving three columns, 2 to 0, for the drag
    // to scroll through.
    chart->Grid().SetOrigin(3, 500);
    chart->RePaint();
    win::user::PumpUntilIdle();
    Press(BorderOf(*a));
    EXPECT_EQ(chart->DragMode(), node_chart::kMoveDrag);
    const Point outside(-5, BorderOf(*a).Y());
    MoveTo(outside);
    // At one column a tick, the left edge goes from 3 to 0 in three ticks; the fourth must find
    // nothing left to scroll.
    for (int tick = 0; tick < 4; ++tick)
        Advance(node_chart::kDragScrollMs);
    EXPECT_EQ(chart->Grid().Left(), 0) << "the drag scrolled to the left edge";
    Release(outside);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages().back(), "This would result in nodes off the grid.");
    // The drag itself scrolled the grid to 0, so a refused move has to restore the origin as well
    // as leave the task's cell alone.
    EXPECT_EQ(chart->Grid().Left(), 3);
    EXPECT_EQ(a->networkColumn, 3);
    EXPECT_EQ(chart->DragTimerSlot(), 0);
    // A move that lands well: the selected node moves with one undo step.
    Drag(BorderOf(*a), Shift(BorderOf(*a), 2 * chart->Grid().CellWidth(), -chart->Grid().CellHeight()));
    EXPECT_EQ(a->networkColumn, 5);
    EXPECT_EQ(a->networkRow, 498);
    EXPECT_NE(UndoName().find("Move Nodes"), std::string::npos) << UndoName();
}

TEST_F(NodeChartTest, WhileAFilterHidesTasksPlacingIsRefused)
{
    // Only Bravo is hidden; the active task Charlie still passes. An active filter is enough to
    // refuse the placing.
    HideTaskNamed("Bravo");
    ShowChart();
    const Point empty = PixelOf(GridCell{4, 498});
    Press(empty);
    Release(empty);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), "You cannot place a node when using a Task Filter.");
    EXPECT_EQ(c->networkColumn, -1);
    // A link drag dropped on an empty cell is refused the same way.
    Drag(chart->CentreOf(*a), empty);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(chart->linked.empty());
    // The border zone of a node starts no move under a filter.
    Press(BorderOf(*a));
    EXPECT_EQ(chart->DragMode(), node_chart::kNoDrag);
    Release(BorderOf(*a));
}

TEST_F(NodeChartTest, PageDownOverARangeOf38RowsScrolls37AndArrowsScrollOneCell)
{
    format.zoom = 0;
    frame->ChangeSize(Dimension(kFrameWidth, 760));  // room for a chart 37 small cells high
    // The chart's height includes its horizontal scroll bar. What the canvas lacks is added to 37
    // cell heights, so that the canvas itself comes out at exactly 37 cells.
    ShowChart();
    // A window 37 cells high shows a range of 38 rows (the part row counts).
    const int16_t bars = int16_t(kChartHeight - chart->CanvasRect().Height());
    chart->ChangeSize(Dimension(kChartWidth, int16_t(37 * chart->Grid().CellHeight() + bars)));
    win::user::PumpUntilIdle();
    ASSERT_EQ(chart->Grid().Top() - chart->Grid().Bottom(), 38);
    // Keys go to the window with the focus, so without this the chart would see none of the
    // presses below.
    chart->SetFocus();
    inject::PressKey(win::VK_NEXT);
    win::user::PumpUntilIdle();
    // A page is one row less than the range, 38 - 1 = 37, and rows count down from 500, so the new
    // top is 463.
    EXPECT_EQ(chart->Grid().Top(), 500 - 37);
    inject::PressKey(win::VK_PRIOR);
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Top(), 500);
    inject::PressKey(win::VK_DOWN);
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Top(), 499);
    // The first press goes from 499 back to 500; the second is there to meet the limit.
    inject::PressKey(win::VK_UP);
    inject::PressKey(win::VK_UP);
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Top(), 500) << "no further than the top";
    inject::PressKey(win::VK_RIGHT);
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Left(), 1);
    // Keys are ignored while a drag runs.
    Press(chart->CentreOf(*b));
    ASSERT_EQ(chart->DragMode(), node_chart::kLinkDrag);
    // The left edge is at 1, so a key that got through would take it to 0 and be noticed.
    inject::PressKey(win::VK_LEFT);
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Left(), 1);
    Release(chart->CentreOf(*b));
}

TEST_F(NodeChartTest, AShiftClickTogglesTheSelectionOfTheNodeUnderIt)
{
    ShowChart();
    // Shift stays down over all three clicks. Alpha is clicked twice and ends unselected, Bravo
    // once and ends selected.
    inject::KeyDown(win::VK_SHIFT);
    win::user::PumpUntilIdle();
    Press(chart->CentreOf(*a));
    EXPECT_EQ(chart->DragMode(), node_chart::kModifierClick);
    Release(chart->CentreOf(*a));
    Press(chart->CentreOf(*b));
    Release(chart->CentreOf(*b));
    EXPECT_TRUE(IsNodeSelected(*a));
    EXPECT_TRUE(IsNodeSelected(*b));
    Press(chart->CentreOf(*a));
    Release(chart->CentreOf(*a));
    // The key is let go before the checks, so that no later input is taken as a Shift click.
    inject::KeyUp(win::VK_SHIFT);
    win::user::PumpUntilIdle();
    EXPECT_FALSE(IsNodeSelected(*a));
    EXPECT_TRUE(IsNodeSelected(*b));
    KeepPicture("node_chart_shift_click.png");
    // The highlight is on the screen only for the selected node.
    const Point bCentre = chart->CentreOf(*b);
    // A point 4 pixels in from both edges at one corner of Bravo's node, which the selection
    // highlight turns black.
    const win::POINT at =
        OnScreen(Shift(bCentre, chart->Painter().HalfWidth() - 4, -chart->Painter().HalfHeight() + 4));
    EXPECT_EQ(win::user::CurrentScreen().PixelAt(at.x, at.y), kBlack);
}

TEST_F(NodeChartTest, ScrollBarStepsMoveTheGridAndTheScreenShowsWhatARepaintDraws)
{
    Place(*a, 1, 498);
    ShowChart();
    const int16_t top = chart->Grid().Top();
    chart->SendEvent(win::WM_VSCROLL, 0);  // a line up: at the top nothing moves
    EXPECT_EQ(chart->Grid().Top(), top);
    chart->SendEvent(win::WM_VSCROLL, 1);  // a line down
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Top(), top - 1);
    // The thumb counts from the top while rows count down from 500, so after one step the position
    // is 500 - 499 = 1.
    EXPECT_EQ(chart->GetScrollPosition(true), 500 - chart->Grid().Top());
    // Scrolling reuses pixels already on the screen, so the result is held against a full repaint
    // to catch a strip left stale.
    EXPECT_TRUE(testsupport::ShowsWhatARepaintDraws(chart->Handle()));
    chart->SendEvent(win::WM_HSCROLL, 1);  // a column right
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->Grid().Left(), 1);
    EXPECT_TRUE(testsupport::ShowsWhatARepaintDraws(chart->Handle()));
}

TEST_F(NodeChartTest, ZoomCommandsAtTheLimitsChangeNothingButAreHandled)
{
    ShowChart();
    NodeChartFrameView view(*chart);
    const struct {
        int16_t level;
        uint16_t command;
        int16_t after;
    } cases[] = {{5, 506, 5}, {0, 510, 0}, {3, 506, 4}, {3, 510, 2}};
    // Command 506 raises the level and 510 lowers it. The first two cases start at the limits, 5
    // and 0, and must stay there while still reporting the command as handled.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        chart->ZoomTo(k.level);
        const int16_t cellWidth = chart->Grid().CellWidth();
        EXPECT_TRUE(view.Offers(k.command));
        EXPECT_TRUE(view.Zoom(k.command));
        EXPECT_EQ(format.zoom, k.after);
        // The cell width must change exactly when the level does, so a refused zoom leaves the
        // grid as it was.
        EXPECT_EQ(chart->Grid().CellWidth() == cellWidth, k.after == k.level);
        // Each level has its own command, counted down from 755: level 4 is shown by 751 and level
        // 0 by 755.
        EXPECT_TRUE(view.Shows(uint16_t(755 - k.after)));
    }
    EXPECT_FALSE(chart->TakeCommand(node_chart::kDeleteCommand)) << "502 with nothing selected";
}

TEST_F(NodeChartTest, ADragOutsideTheWindowScrollsEvery250MsButNotWithoutATimerSlot)
{
    ShowChart();
    Press(chart->CentreOf(*a));
    ASSERT_EQ(chart->DragMode(), node_chart::kLinkDrag);
    ASSERT_NE(chart->DragTimerSlot(), 0);
    MoveTo(Point(int16_t(kChartWidth + 20), chart->CentreOf(*a).Y()));
    // Read once the pointer is outside, so that only the steps made by the timer are counted: 249
    // + 1 ms complete the first interval of 250.
    const int16_t left = chart->Grid().Left();
    Advance(249);
    Advance(1);
    EXPECT_EQ(chart->Grid().Left(), left + 1);
    Advance(node_chart::kDragScrollMs);
    EXPECT_EQ(chart->Grid().Left(), left + 2);
    Release(Point(int16_t(kChartWidth + 20), chart->CentreOf(*a).Y()));
    EXPECT_EQ(chart->DragTimerSlot(), 0);

    // Every slot of the timer service taken: the drag runs without scrolling.
    chart->Grid().SetOrigin(0, 500);
    chart->RePaint();
    win::user::PumpUntilIdle();
    SlotHolder holder;
    std::vector<int16_t> slots;
    // Start answers 0 when no slot is free, which ends the loop. The interval of 100000 ms is far
    // longer than the time the test lets pass, so the holders only take up room.
    for (int16_t slot; (slot = TimerService::Instance().Start(&holder, 100000, false)) != 0;)
        slots.push_back(slot);
    Press(chart->CentreOf(*a));
    EXPECT_EQ(chart->DragTimerSlot(), 0);
    MoveTo(Point(int16_t(kChartWidth + 20), chart->CentreOf(*a).Y()));
    const int16_t still = chart->Grid().Left();
    // One second would be four scroll steps if the drag had a timer.
    Advance(1000);
    EXPECT_EQ(chart->Grid().Left(), still);
    Release(Point(int16_t(kChartWidth + 20), chart->CentreOf(*a).Y()));
    // The timer service is shared and the holder lives on this test's stack, so every slot is
    // given back before the test ends.
    for (const int16_t slot : slots)
        TimerService::Instance().Stop(slot);
}

TEST_F(NodeChartTest, DeleteRemovesTheSelectedNodesInOneUndoStep)
{
    ShowChart();
    EXPECT_FALSE(chart->TakeCommand(node_chart::kDeleteCommand));
    EXPECT_TRUE(UndoName().empty()) << "nothing selected, no group";
    chart->SelectAll();
    EXPECT_TRUE(IsNodeSelected(*a) && IsNodeSelected(*b));
    EXPECT_FALSE(IsNodeSelected(*c)) << "an unplaced task has no node to mark";
    EXPECT_TRUE(chart->TakeCommand(node_chart::kDeleteCommand));
    EXPECT_EQ(a->networkColumn, -1);
    EXPECT_EQ(b->networkColumn, -1);
    EXPECT_NE(UndoName().find("Delete Nodes"), std::string::npos) << UndoName();
    // One undo has to bring back both nodes, which shows that the two removals share a group.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(a->networkColumn, 1);
    EXPECT_EQ(b->networkColumn, 2);
}

TEST_F(NodeChartTest, ANewTaskThatCannotBeMadeChangesNothingAndLeavesNoUndoStep)
{
    // With no active task there is nothing to place, so the click has to make a new task.
    project->activeTask = nullptr;
    ShowChart();
    const int32_t tasks = project->taskCount;
    const Point empty = PixelOf(GridCell{4, 498});
    // The limit equals what is already in use, so the next record asked for fails. It is set after
    // the chart is up, and lifted again before the assertions, which could otherwise leave the
    // test with the heap still limited.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    Press(empty);
    Release(empty);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    // The record heap says it is out of memory first; the chart then says what it could not do.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Insufficient memory to create new task.");
    EXPECT_EQ(project->taskCount, tasks);
    EXPECT_TRUE(UndoName().empty()) << UndoName();
    EXPECT_EQ(project->activeTask, nullptr);
    // With memory (and the reserve the failure used up made again), the same click makes the
    // task on the cell.
    ReleaseMemoryReserve();
    ASSERT_TRUE(InitMemoryReserve());
    Press(empty);
    Release(empty);
    ASSERT_EQ(project->taskCount, tasks + 1);
    ASSERT_NE(project->activeTask, nullptr);
    EXPECT_EQ(project->activeTask->networkColumn, 4);
    // The undo step has the same name as one made by a link drag, though no task was pressed and
    // no link is involved.
    EXPECT_NE(UndoName().find("Connect New Task"), std::string::npos) << UndoName();
}

}  // namespace
