// The node painter by its pixels: each shape with its class's border, the Match Status pens,
// the inverting highlight and drag outline drawn twice, the fill of tiny nodes, and the text
// layout: line widths, wrapping and the notes' line breaks. Also its printer scaling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/metafile_canvas.h"
#include "draw/pen_table.h"
#include "model/task.h"
#include "network/node_painter.h"
#include "network/node_selection.h"
#include "node_fixture.h"
#include "platform/user/clipboard.h"
#include "report/services/page_setup_services.h"

namespace {

using namespace nodetest;

// Draws nodes with NodePainter on a pane of the headless screen and checks the pixels that result.
// MakeKind sets the flags and dates that a task's class is worked out from, SetShapeFor or
// SetShape picks the outline, and SetZoom has to come before the probes are placed, because they
// are measured out by HalfWidth and HalfHeight. DrawNode runs inside the function given to Paint,
// while inverting calls may also go straight to the pane between two readings. Canvas y grows
// upward, so y + HalfHeight is a node's top edge.
enum class Kind { Critical, Noncritical, Completed, Milestone, Subproject, External };

// Turns one task into another kind, so that a test can reuse it. The three option bits, the
// complete mark and the dates are reset first; without that, a case would inherit the flags of the
// one before it.
void MakeKind(Task& task, Kind kind)
{
    task.options = uint8_t(task.options & ~(TaskOption::Critical | TaskOption::Subproject | TaskOption::External));
    task.marks = uint8_t(task.marks & ~TaskMark::Complete);
    task.schedStart = 1000;
    task.schedFinish = 2000;
    switch (kind) {
    case Kind::Critical:
        task.options |= TaskOption::Critical;
        break;
    case Kind::Completed:
        task.options |= TaskOption::Critical;
        task.marks |= TaskMark::Complete;
        break;
    case Kind::Milestone:
        task.options |= TaskOption::Critical;
        // Equal start and finish make the milestone; no flag is set for it here. The critical bit
        // decides which colour Match Status gives, red in this case.
        task.schedFinish = task.schedStart;
        break;
    case Kind::Subproject:
        task.options |= TaskOption::Subproject;
        break;
    case Kind::External:
        task.options |= TaskOption::External;
        break;
    case Kind::Noncritical:
        break;
    }
}

enum Probe { Border, Interior, Outside };
// thick expects at least two of the three pixel rows around the top edge in the border colour;
// doubleBorder expects a second outline ScaledPixels(3) further in.
struct ShapeCase {
    const char* what;
    Kind kind;
    int16_t shape;
    uint32_t colour;
    bool thick;
    bool doubleBorder;
};

class NodePainterTest : public NodeTest {
protected:
    // A format that shows no fields, so that text never meets a probe.
    static NodeFormat BlankFormat()
    {
        NodeFormat format;
        for (NodeFormat::CellRow& row : format.fields)
            row.fill(-1);
        return format;
    }
    Point Centre() const { return Point(300, 200); }
};

TEST_F(NodePainterTest, EachClassDrawsItsShapeWithItsBorder)
{
    const ShapeCase cases[] = {
        {"critical", Kind::Critical, node_shapes::Rectangle, kRed, true, false},
        {"noncritical", Kind::Noncritical, node_shapes::Rectangle, kBlue, false, false},
        {"completed", Kind::Completed, node_shapes::Parallelogram, kGreen, false, true},
        {"milestone", Kind::Milestone, node_shapes::Diamond, kRed, true, false},
        {"subproject", Kind::Subproject, node_shapes::Hexagon, kMagenta, false, false},
        {"external", Kind::External, node_shapes::Ellipse, kBlack, true, false},
    };
    NodeFormat format = BlankFormat();
    ShowPane(600, 400);
    NodePainter painter(*pane, format);
    painter.SetZoom(5);
    const int16_t hw = painter.HalfWidth();
    const int16_t hh = painter.HalfHeight();
    ASSERT_GT(hw, 20);
    ASSERT_GT(hh, 10);
    Task& task = AddTask("Node");
    const Point c = Centre();
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(k.what);
        MakeKind(task, k.kind);
        painter.SetShapeFor(task);
        EXPECT_EQ(painter.Shape(), k.shape);
        Paint([&] { painter.DrawNode(task, c); });
        KeepPicture(std::string("node_shape_") + k.what + ".png");
        const int32_t x = c.X();
        const int32_t y = c.Y();
        EXPECT_EQ(At(x, y), kWhite) << "the interior is white";
        EXPECT_EQ(At(x - hw - 4, y + hh + 4), kGrey) << "the pane shows outside the node";
        switch (k.shape) {
        case node_shapes::Rectangle:
            EXPECT_TRUE(NearHas(x, y + hh, k.colour));
            EXPECT_TRUE(NearHas(x - hw, y, k.colour));
            // The same probe, just inside the top left corner, is white for a rectangle and pane
            // grey for the shapes that leave that corner out.
            EXPECT_EQ(At(x - hw + 3, y + hh - 3), kWhite) << "square corners";
            break;
        case node_shapes::Diamond:
            // The diamond's tips reach a tenth beyond the half width: with hw 50, the left one is
            // at x - 55.
            EXPECT_TRUE(NearHas(x - int32_t(1.1 * hw), y, k.colour));
            EXPECT_EQ(At(x - hw + 3, y + hh - 3), kGrey) << "no corner";
            break;
        case node_shapes::Parallelogram:
            EXPECT_TRUE(NearHas(x, y + hh, k.colour));
            EXPECT_EQ(At(x - hw + 3, y + hh - 3), kGrey) << "slanted left";
            EXPECT_EQ(At(x + hw - 3, y - hh + 3), kGrey) << "slanted right";
            EXPECT_EQ(At(x - hw + 4, y - hh + 2), kWhite);
            break;
        case node_shapes::Hexagon:
            EXPECT_TRUE(NearHas(x - hw, y, k.colour));
            EXPECT_TRUE(NearHas(x, y + hh, k.colour));
            EXPECT_EQ(At(x - hw + 3, y + hh - 3), kGrey);
            break;
        case node_shapes::Ellipse:
            EXPECT_TRUE(NearHas(x, y + hh, k.colour));
            EXPECT_TRUE(NearHas(x - hw, y, k.colour));
            EXPECT_EQ(At(x - hw + 3, y + hh - 3), kGrey);
            break;
        default:
            break;
        }
        if (k.shape == node_shapes::Rectangle || k.shape == node_shapes::Parallelogram) {
            // Thick borders are two pixels deep; a double border has a second outline inside.
            const int32_t top = y + hh;
            // Three probes, one above the other, cross the level top edge; counting them lets the
            // border lie a pixel off in either direction.
            int32_t deep = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                deep += At(x, top + dy) == k.colour ? 1 : 0;
            EXPECT_EQ(deep >= 2, k.thick);
            const int16_t gap = painter.ScaledPixels(3);
            EXPECT_EQ(NearHas(x, top - gap, k.colour), k.doubleBorder);
        }
    }
}

TEST_F(NodePainterTest, MatchStatusTakesTheColourAndBorderOfTheTasksProgress)
{
    NodeFormat format = BlankFormat();
    ShowPane(600, 400);
    Task& task = AddTask("Milestone");
    {
        NodePainter painter(*pane, format);
        painter.SetZoom(5);
        for (const auto& [kind, colour] : {std::pair{Kind::Critical, kRed}, std::pair{Kind::Noncritical, kBlue}}) {
            MakeKind(task, kind);
            // The equal dates put the task in the Milestone class while its critical bit stays as
            // MakeKind left it, and that bit chooses red or blue.
            task.schedFinish = task.schedStart;
            painter.SetShapeFor(task);
            EXPECT_EQ(painter.Shape(), node_shapes::Diamond);
            Paint([&] { painter.DrawNode(task, Centre()); });
            EXPECT_TRUE(NearHas(Centre().X() - int32_t(1.1 * painter.HalfWidth()), Centre().Y(), colour));
        }
    }
    // Colour by status, but a dotted border of the Milestone class's own.
    format.classes[node_classes::Milestone].border = node_borders::Dotted;
    // A new painter is built after the border changed. Its pens 4, 5 and 6 carry the critical,
    // noncritical and completed status colours, the first checked for the class's dotted style
    // too.
    NodePainter painter(*pane, format);
    const int16_t byCritical = painter.PenIndex(4);
    EXPECT_EQ(GetPenStyle(byCritical), win::PS_DOT);
    EXPECT_EQ(GetPenColor(byCritical), Color(255, 0, 0));
    EXPECT_EQ(GetPenColor(painter.PenIndex(5)), Color(0, 0, 255));
    EXPECT_EQ(GetPenColor(painter.PenIndex(6)), Color(0, 255, 0));
    // A subproject that is also a milestone takes the Subproject class; a completed critical
    // task takes Completed.
    MakeKind(task, Kind::Subproject);
    task.schedFinish = task.schedStart;
    EXPECT_EQ(painter.StatusClassOf(task, node_aspects::Shape), node_classes::Subproject);
    MakeKind(task, Kind::Completed);
    EXPECT_EQ(painter.StatusClassOf(task, node_aspects::Colour), node_classes::Completed);
}

TEST_F(NodePainterTest, TheHighlightAndTheDragOutlineDrawnTwiceLeaveThePixelsAsTheyWere)
{
    NodeFormat format;
    ShowPane(600, 400);
    NodePainter painter(*pane, format);
    painter.SetZoom(4);
    Task& task = AddTask("A task with a name");
    const Point c = Centre();
    for (int16_t shape = 0; shape < node_shapes::kDrawn; ++shape) {
        SCOPED_TRACE(shape);
        painter.SetShape(shape);
        Paint([&] { painter.DrawNode(task, c); });
        const std::vector<uint32_t> before = Box(c, painter.HalfWidth(), painter.HalfHeight());
        // Both calls draw straight on the pane, with no repaint between them that could restore
        // the pixels. The second undoes the first because it flips the same pixels; a change of
        // centre, zoom or shape in between would leave a trace.
        painter.InvertNode(c);
        EXPECT_EQ(At(c.X(), c.Y() + painter.HalfHeight() / 2), 0x000000u ^ 0u) << "white became black";
        EXPECT_NE(Box(c, painter.HalfWidth(), painter.HalfHeight()), before);
        painter.InvertNode(c);
        EXPECT_EQ(Box(c, painter.HalfWidth(), painter.HalfHeight()), before);
        painter.DrawDragOutline(Point(int16_t(c.X() + 7), int16_t(c.Y() - 5)));
        EXPECT_NE(Box(c, painter.HalfWidth(), painter.HalfHeight()), before);
        painter.DrawDragOutline(Point(int16_t(c.X() + 7), int16_t(c.Y() - 5)));
        EXPECT_EQ(Box(c, painter.HalfWidth(), painter.HalfHeight()), before);
    }
    // A selected task's node is drawn highlighted.
    SetNodeSelected(task, true);
    painter.SetShape(node_shapes::Rectangle);
    Paint([&] { painter.DrawNode(task, c); });
    EXPECT_EQ(At(c.X() + painter.HalfWidth() - 3, c.Y() - painter.HalfHeight() + 3), kBlack);
}

TEST_F(NodePainterTest, FillBetweenEdgesKeepsAVerticalEdgesXAndDrawsAFlatEdgesRow)
{
    NodeFormat format;
    ShowPane(200, 200);
    NodePainter painter(*pane, format);
    // An empty paint leaves only the pane's background, the grey that the flipped colours below
    // are worked out from: 0xC0C0C0 becomes 0x3F3F3F.
    Paint([] {});
    // A flat pair of edges: one row from the left end to the right end.
    painter.FillBetweenEdges(Point(20, 50), Point(20, 50), Point(40, 50), Point(10, 50), true);
    // The four points share one row, and it is filled from the lowest x, 10, to the highest, 40,
    // although the first two points are at 20.
    EXPECT_EQ(At(10, 50), kGrey ^ 0xFFFFFF);
    EXPECT_EQ(At(30, 50), kGrey ^ 0xFFFFFF);
    EXPECT_EQ(At(10, 51), kGrey);
    EXPECT_EQ(At(45, 50), kGrey);
    // Two vertical edges: every row from x 10 to the right edge.
    painter.FillBetweenEdges(Point(10, 100), Point(30, 100), Point(30, 80), Point(10, 80), true);
    // Both end rows, 80 and 100, belong to the fill. The probes at 29 and 31 leave the pixel on
    // the right edge itself, x 30, open.
    for (const int32_t y : {80, 90, 100}) {
        EXPECT_EQ(At(10, y), kGrey ^ 0xFFFFFF) << y;
        EXPECT_EQ(At(29, y), kGrey ^ 0xFFFFFF) << y;
        EXPECT_EQ(At(31, y), kGrey) << y;
    }
}

TEST_F(NodePainterTest, TinyNodesOfEveryShapeStayInsideTheirBox)
{
    NodeFormat format;
    ShowPane(200, 200);
    NodePainter painter(*pane, format);
    painter.SetZoom(0);
    EXPECT_EQ(painter.Lines(), 0) << "zoom 0 shows no text";
    Task& task = AddTask("T");
    const Point c(100, 100);
    for (int16_t shape = 0; shape < node_shapes::kDrawn; ++shape) {
        SCOPED_TRACE(shape);
        painter.SetShape(shape);
        Paint([&] {
            painter.DrawNode(task, c);
            painter.InvertNode(c);
            painter.InvertNode(c);
        });
        const int16_t hw = painter.HalfWidth();
        const int16_t hh = painter.HalfHeight();
        for (int32_t y = c.Y() - 3 * hh - 4; y <= c.Y() + 3 * hh + 4; ++y)
            for (int32_t x = c.X() - 2 * hw - 4; x <= c.X() + 2 * hw + 4; ++x) {
                // The box allows for the diamond's 1.1 overhang and two more pixels; past it the
                // pane must be untouched.
                if (std::abs(x - c.X()) > int32_t(1.1 * hw) + 2 || std::abs(y - c.Y()) > int32_t(1.1 * hh) + 2) {
                    EXPECT_EQ(At(x, y), kGrey) << x << "," << y;
                }
            }
    }
}

TEST_F(NodePainterTest, TheDiamondsLinesShrinkTo15_45_80_45_15PercentAtZoom5)
{
    NodeFormat format;
    for (int16_t cell = 0; cell < NodeFormat::kCells; cell += 3)
        format.fields[node_shapes::Diamond][size_t(cell)] = 0;
    ShowPane(600, 400);
    NodePainter painter(*pane, format);
    painter.SetZoom(5);
    painter.SetShape(node_shapes::Diamond);
    Task& task = AddTask("D");
    task.schedFinish = task.schedStart;
    const int32_t width = 2 * painter.HalfWidth();
    const int16_t percents[] = {15, 45, 80, 45, 15};
    for (int16_t line = 0; line < 5; ++line) {
        NodeFieldBox box;
        ASSERT_TRUE(painter.FieldCellRect(box, Centre(), int16_t(3 * line), task));
        // Adding 50 rounds to the nearest pixel. With a half width of 75, 45 percent of 150 is
        // 67.5 and (6750 + 50) / 100 gives 68; the text box is two pixels smaller on each side, 64
        // wide, and runs from 32 left of the centre to 32 right of it.
        const int32_t lineWidth = (width * percents[line] + 50) / 100;
        EXPECT_EQ(box.right - box.left, lineWidth - 4) << "line " << line + 1;
        EXPECT_EQ(box.left - 2, Centre().X() - painter.HalfWidth() + (width - lineWidth) / 2);
    }
}

TEST_F(NodePainterTest, CellsShownFollowTheZoomsLinesAndColumns)
{
    NodeFormat format;
    ShowPane(600, 400);
    NodePainter painter(*pane, format);
    painter.SetShape(node_shapes::Rectangle);
    painter.SetZoom(1);
    // A cell's number is 3 * line + column, both from 0: cell 1 is the second column of the first
    // line, cell 3 the first of the second.
    EXPECT_TRUE(painter.IsCellShown(0));
    EXPECT_FALSE(painter.IsCellShown(1)) << "one column at zoom 1";
    EXPECT_FALSE(painter.IsCellShown(3)) << "one line at zoom 1";
    painter.SetZoom(5);
    EXPECT_TRUE(painter.IsCellShown(1));
    EXPECT_FALSE(painter.IsCellShown(2)) << "an empty cell";
    // A field behind an empty cell of its line has no place in the line.
    format.fields[node_shapes::Rectangle][5] = 9;
    // Cell 5 is the third of the second line, whose cell 4 is empty.
    EXPECT_FALSE(painter.IsCellShown(5));
}

TEST_F(NodePainterTest, WrapTextBreaksAtABlankOrInsideALongWord)
{
    NodeFormat format;
    ShowPane(600, 400);
    NodePainter painter(*pane, format);
    painter.SetZoom(5);
    // The cells are exactly as wide as these two words in the format's own font, so the expected
    // breaks do not rest on a fixed pixel number.
    const int16_t wide = pane->TextSizeInFont(format.GetFont(), "Alpha Beta").Width();
    // Short: all in the first cell.
    EXPECT_EQ(painter.WrapText("Alpha", {wide, wide}), std::vector<int16_t>{5});
    // At a blank: the first piece ends after "Alpha Beta ".
    // At blanks: "Alpha Beta ", "Gamma ", "Delta"; with two cells the rest is not shown.
    EXPECT_EQ(painter.WrapText("Alpha Beta Gamma Delta", {wide, wide, wide}), (std::vector<int16_t>{11, 17, 22}));
    EXPECT_EQ(painter.WrapText("Alpha Beta Gamma Delta", {wide, wide}), (std::vector<int16_t>{11, 17}));
    // One long word breaks where the cell is full.
    const std::string word = "Abcdefghijklmnopqrstuvwxyz";
    const std::vector<int16_t> inside = painter.WrapText(word, {wide, wide});
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_GT(inside[0], 0);
    EXPECT_LT(inside[0], int16_t(word.size()));
    EXPECT_LE(pane->TextSizeInFont(format.GetFont(), word.substr(0, size_t(inside[0])).c_str()).Width(), wide);
    // The two width checks pin the break to the last character that fits: one more would be too
    // wide.
    EXPECT_GT(pane->TextSizeInFont(format.GetFont(), word.substr(0, size_t(inside[0] + 1)).c_str()).Width(), wide);
}

TEST_F(NodePainterTest, NotesShowTheirLineBreaksAsBlanksAndTextsStopAt45Characters)
{
    Task& task = AddTask("Noted");
    task.notes = "first\r\nsecond\tthird";
    // The carriage return and the line feed each become a blank, hence two after "first", and the
    // tab becomes one.
    EXPECT_EQ(NodeFieldText(task, 5), "first  second third");
    task.taskName = std::string(60, 'x').c_str();
    EXPECT_EQ(NodeFieldText(task, 4), std::string(45, 'x'));
}

TEST_F(NodePainterTest, ScaledPixelsOnAPageFollowThePrintersResolution)
{
    {
        MetafileCanvas page;
        ShowPane(200, 200, &page);
        {
            NodeFormat format;
            NodePainter painter(*pane, format);
            // The page setup is shared, so the resolution is put back after the loop; the EXPECT
            // macros do not leave the test on a failure, so that line is still reached.
            const int16_t saved = GetPageSetup().printerDpiY;
            // One pixel becomes 3 at 300 dpi and 6 at 600. At 72 it becomes 1, not 0, and three
            // pixels are three times that figure.
            const struct {
                int16_t dpi;
                int16_t one;
                int16_t three;
            } cases[] = {{300, 3, 9}, {600, 6, 18}, {72, 1, 3}};
            for (const auto& c : cases) {
                // The painter is built before the loop, so ScaledPixels has to look the resolution
                // up on each call.
                GetPageSetup().printerDpiY = c.dpi;
                EXPECT_EQ(painter.ScaledPixels(1), c.one) << c.dpi;
                EXPECT_EQ(painter.ScaledPixels(3), c.three) << c.dpi;
            }
            GetPageSetup().printerDpiY = saved;
        }
        // The pane draws on the page: it goes first.
        pane.reset();
    }
    // The finished picture went to the clipboard.
    if (win::OpenClipboard(frame->Handle())) {
        win::EmptyClipboard();
        win::CloseClipboard();
    }
}

TEST_F(NodePainterTest, LinksMeetTheOutlineOrStartAtTheCentre)
{
    NodeFormat format;
    ShowPane(600, 400);
    NodePainter painter(*pane, format);
    painter.SetZoom(5);
    const Point c = Centre();
    painter.SetShape(node_shapes::Rectangle);
    // LinkEndPoint takes the centre in and overwrites it with the meeting point, so point is set
    // back to the centre before each new call.
    Point point = c;
    painter.LinkEndPoint(point, Point(int16_t(c.X() + 3), int16_t(c.Y() + 2)));
    EXPECT_EQ(point, c) << "toward a point inside the node";
    point = c;
    painter.LinkEndPoint(point, Point(int16_t(c.X() + 500), c.Y()));
    EXPECT_EQ(point, Point(int16_t(c.X() + painter.HalfWidth()), c.Y()));
    painter.SetShape(node_shapes::Diamond);
    point = c;
    painter.LinkEndPoint(point, Point(c.X(), int16_t(c.Y() + 300)));
    EXPECT_NEAR(point.Y(), c.Y() + 1.1 * painter.HalfHeight(), 1.0);
    // HitTest takes a distance from the node's centre. The answers are 1 in the middle, 2 at the
    // half width and 0 one pixel further, although the diamond is drawn out to 1.1 times the half
    // width.
    EXPECT_EQ(painter.HitTest(0, 0), 1);
    EXPECT_EQ(painter.HitTest(painter.HalfWidth(), 0), 2);
    EXPECT_EQ(painter.HitTest(int16_t(painter.HalfWidth() + 1), 0), 0);
}

}  // namespace
