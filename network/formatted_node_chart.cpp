/*
 * Draws and hit-tests the nodes of a network chart by handing the work to one painter. The painter
 * keeps a current shape, so the methods that take a task set its shape before they draw or clip.
 * The field and edit-cell methods work on the pressed task and answer -1 or false, or draw
 * nothing, without one. The zoom level is kept in the format and reaches the chart through
 * ApplyWindowAndZoom.
 */
#include "network/formatted_node_chart.h"

#include <cmath>

#include "model/task.h"
#include "network/node_format.h"

namespace {

constexpr int16_t kLinePen = 1;
constexpr int16_t kEditCellBrush = 2;

}  // namespace

double LineLength(Point from, Point to)
{
    // Widened to double before subtracting, so that neither the differences nor their squares
    // overflow an integer.
    const double dx = double(to.X()) - from.X();
    const double dy = double(to.Y()) - from.Y();
    return std::sqrt(dx * dx + dy * dy);
}

// The format is kept by reference, so it must outlive the chart, and zoom changes made here are
// written into it.
FormattedNodeChart::FormattedNodeChart(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                                       DrawSurface* outputDevice)
    : NodeChart(owner, parentNode, editBar, outputDevice), format_(format), painter_(*this, format),
      onPage_(outputDevice != nullptr)
{}

FormattedNodeChart::~FormattedNodeChart() = default;

void FormattedNodeChart::ApplyWindowAndZoom()
{
    const Rectangle canvas = CanvasRect();
    Grid().SetWindowSize(canvas.Width(), canvas.Height());
    SetZoom(format_.zoom);
    // A chart on a page (a print job's) shares the marks of the screen's: it leaves them be.
    if (!onPage_)
        ClearSelection();
}

void FormattedNodeChart::RebuildPens()
{
    painter_.ReleasePens();
    painter_.CreatePens();
}

// ---- Nodes ----

void FormattedNodeChart::DrawNode(Task& task, Point centre)
{
    painter_.SetShapeFor(task);
    painter_.DrawNode(task, centre);
}

void FormattedNodeChart::InvertNode(Point centre, Task& task)
{
    painter_.SetShapeFor(task);
    painter_.InvertNode(centre);
}

void FormattedNodeChart::DrawDragOutline(Point centre, Task& task)
{
    painter_.SetShapeFor(task);
    painter_.DrawDragOutline(centre);
}

void FormattedNodeChart::ClipToNodeBorder(Point& point, Point toward, Task& task)
{
    painter_.SetShapeFor(task);
    painter_.LinkEndPoint(point, toward);
}

int16_t FormattedNodeChart::FieldIndexAt(Point point)
{
    if (!pressedTask_)
        return -1;
    painter_.SetShapeFor(*pressedTask_);
    return painter_.HitTestField(*pressedTask_, pressCentre_, point);
}

bool FormattedNodeChart::FieldCell(NodeFieldBox& box, Point centre, int16_t fieldIndex)
{
    if (!pressedTask_)
        return false;
    painter_.SetShapeFor(*pressedTask_);
    return painter_.FieldCellRect(box, centre, fieldIndex, *pressedTask_);
}

void FormattedNodeChart::FrameEditCell(Point centre, int16_t fieldIndex)
{
    NodeFieldBox box;
    if (FieldCell(box, centre, fieldIndex))
        painter_.FrameFieldCell(box.left, box.top, box.right, box.bottom);
}

void FormattedNodeChart::DrawEditText(Point centre, int16_t fieldIndex)
{
    NodeFieldBox box;
    // FieldCell also sets the painter to the pressed task's shape, which the justification lookup
    // below relies on.
    if (FieldIdAt(fieldIndex) == -1 || !FieldCell(box, centre, fieldIndex))
        return;
    ChangeBrushByIndex(kEditCellBrush);
    ChangePenByIndex(kLinePen);
    painter_.FrameFieldCell(box.left, box.top, box.right, box.bottom);
    const int16_t left = int16_t(box.left + painter_.ScaledPixels(2));
    const int16_t right = int16_t(box.right + painter_.ScaledPixels(1));
    SelectFont(format_.GetFont());
    const int16_t justification = format_.justifications[size_t(painter_.Shape())][size_t(fieldIndex)];
    // The rectangle starts at the bottom edge and its height is top minus bottom, so top is the
    // greater y here.
    TextPrintInRect(EditText(), Rectangle(left, box.bottom, int16_t(right - left), int16_t(box.top - box.bottom)),
                    justification, 0, true);
    SelectFont(nullptr);
}

int16_t FormattedNodeChart::FieldIdAt(int16_t fieldIndex)
{
    return pressedTask_ ? painter_.FieldIdAt(fieldIndex, *pressedTask_) : -1;
}

int16_t FormattedNodeChart::LinesPerNode() { return painter_.Lines(); }

int16_t FormattedNodeChart::PressedTaskClass()
{
    return pressedTask_ ? painter_.StatusClassOf(*pressedTask_, node_aspects::Shape) : 0;
}

void FormattedNodeChart::SetNodeShape(int16_t shape) { painter_.SetShape(shape); }

void FormattedNodeChart::SetPainterZoom(int16_t level) { painter_.SetZoom(level); }

Dimension FormattedNodeChart::NodeSize() { return painter_.NodeSize(); }

// Unlike InvertNode, this sets no shape: the painter is used as the last call left it, through
// SetNodeShape or a method that works on a task.
int16_t FormattedNodeChart::HitZone(Point offset) { return painter_.HitTest(offset.X(), offset.Y()); }

// Only the format changes here; the chart takes the level over at the next ApplyWindowAndZoom.
// SetPainterZoom reaches the painter alone.
void FormattedNodeChart::SetZoomLevel(int16_t level) { format_.zoom = level; }

int16_t FormattedNodeChart::GetZoomLevel() const { return format_.zoom; }

// ---- Lines ----

void FormattedNodeChart::DrawArrowhead(Point from, Point tip)
{
    // Ends clipped to two nodes that touch or overlap meet: the line has no direction.
    const double length = LineLength(from, tip);
    // Also keeps the divisions by length below from dividing by zero.
    if (length == 0.0)
        return;
    // A fifth of the height left between cell and node: a cell of 100 and a node of 60 give a head
    // 8 long. A node taller than its cell by five or more makes this negative, and the loop below
    // then draws nothing.
    const int16_t arrowLength = int16_t((Grid().CellHeight() - NodeSize().Height()) / 5);
    const double half = arrowLength / 2.0;
    const double dx = double(tip.X()) - from.X();
    const double dy = double(tip.Y()) - from.Y();
    // The middle of the head's base, arrowLength back from the tip: for a line from (0,0) to
    // (100,0) and a head of 8 it is (92,0).
    const double bx = tip.X() - dx * arrowLength / length;
    const double by = tip.Y() - dy * arrowLength / length;
    ChangePenByIndex(kLinePen);
    // Fills the head with lines to the tip, moving outward on both sides along the perpendicular
    // (-dy, dx) / length. In the same example half is 4, so the base spans (92,-4) to (92,4) in 17
    // quarter steps a side.
    for (double t = 0.0; t <= half; t += 0.25) {
        MoveTo(Point(int16_t(bx - dy * t / length), int16_t(by + dx * t / length)));
        LineTo(tip);
        MoveTo(Point(int16_t(bx + dy * t / length), int16_t(by - dx * t / length)));
        LineTo(tip);
    }
}
