// Draws task nodes for a node chart: the outline of the node's shape with the border pen of its
// status class, a white interior, up to five lines of task fields inside it, the inverting
// selection highlight and drag outline, and the geometry the chart asks of a node (its size at
// a zoom level, hit tests on the node and its field cells, where a link meets its outline).
// Bound to one pane, on whose surface it draws, and to one node format (not owned). All
// coordinates are the pane's, y upward.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "network/node_format.h"
#include "platform/classlib/geometry.h"

class ChildPane;
class Task;

// A field cell's box by its edges (top > bottom).
struct NodeFieldBox {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    bool Contains(Point p) const { return p.X() >= left && p.X() <= right && p.Y() <= top && p.Y() >= bottom; }
};

// The aspects of a node whose status class StatusClassOf answers.
namespace node_aspects {
inline constexpr int16_t Shape = 0;
inline constexpr int16_t Colour = 1;
inline constexpr int16_t Border = 2;
}  // namespace node_aspects

// The text a node shows for a task field: at most kNodeTextLimit characters, the line breaks and
// tabs of the notes as blanks.
inline constexpr int16_t kNodeTextLimit = 45;
std::string NodeFieldText(Task& task, int16_t field);

// The class of the task by its flags alone, without the Match Status rules of a format (5
// external, 4 subproject, 3 milestone, then its progress class); its progress class (2
// completed, 0 critical, 1 noncritical).
int16_t PlainStatusClassOf(const Task& task);
int16_t ProgressClassOf(const Task& task);

class NodePainter {
public:
    static constexpr int16_t kPenCount = 12;
    static constexpr int16_t kMostPoints = 6;

    NodePainter(ChildPane& pane, NodeFormat& format);
    ~NodePainter();
    NodePainter(const NodePainter&) = delete;
    NodePainter& operator=(const NodePainter&) = delete;

    void CreatePens();
    void ReleasePens();
    int16_t PenIndex(int16_t slot) const { return pens_[size_t(slot)]; }

    // Node geometry for a chart, and for a legend's samples.
    void SetZoom(int16_t zoom);
    void SetLegendZoom(int16_t zoom);
    int16_t Zoom() const { return zoom_; }
    int16_t Lines() const { return lines_; }
    int16_t ColumnsPerLine() const { return columns_; }
    int16_t HalfWidth() const { return halfWidth_; }
    int16_t HalfHeight() const { return halfHeight_; }
    Dimension NodeSize() const { return Dimension(int16_t(2 * halfWidth_), int16_t(2 * halfHeight_)); }

    // The class whose shape, colour or border (node_aspects) the task's node takes.
    int16_t StatusClassOf(const Task& task, int16_t aspect) const;
    // The shape of the node being handled; the caller sets it before each node operation.
    void SetShape(int16_t shape) { shape_ = shape; }
    void SetShapeFor(const Task& task);
    int16_t Shape() const { return shape_; }

    // The outline points of the current shape (at most kMostPoints); the count.
    int16_t ShapePolygon(Point* points, Point centre, bool inset) const;
    void DrawNode(Task& task, Point centre);
    void InvertNode(Point centre);
    void DrawDragOutline(Point centre);
    // Horizontal lines from the edge a-d to the edge b-c, for every y from a's down to d's.
    void FillBetweenEdges(Point a, Point b, Point c, Point d, bool invert);

    // 1 in the inner zone, 2 in the border zone, 0 outside, for an offset from the centre.
    int16_t HitTest(int16_t dx, int16_t dy) const;
    // The shown field cell under the point, or -1.
    int16_t HitTestField(const Task& task, Point centre, Point point) const;
    // False for a cell not shown in the current shape.
    bool FieldCellRect(NodeFieldBox& box, Point centre, int16_t cell, const Task& task) const;
    int16_t FieldIdAt(int16_t cell, const Task& task) const;
    bool IsCellShown(int16_t cell) const;
    // Where the line from the node's centre toward a point leaves its outline.
    void LinkEndPoint(Point& point, Point toward) const;
    void FrameFieldCell(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // n pixels on the screen; on a page n times the printer's dots per inch over 100, but
    // never less than n.
    int16_t ScaledPixels(int16_t n) const;

    // The text broken over cells of the given widths: the end of each piece (one per cell
    // that receives text).
    std::vector<int16_t> WrapText(const std::string& text, const std::vector<int16_t>& cellWidths);

    // Whether the task's node has a double border at this zoom.
    bool HasDoubleBorder(const Task& task) const;

private:
    int16_t FieldsOnLine(int16_t line) const;
    int16_t LineWidth(int16_t line) const;
    int16_t SelectBorderPen(const Task& task);
    void DrawNodeText(Task& task, Point centre);
    void DrawOutline(const Point* points, int16_t count, Point centre, int16_t inset, int16_t pen);
    bool OnScreen() const;
    int16_t TextWidth(const std::string& text);

    ChildPane& pane_;
    int16_t shape_ = 0;
    FontEntry* font_ = nullptr;
    int16_t zoom_ = 0;
    int16_t columns_ = 3;
    int16_t halfWidth_ = 0;
    int16_t halfHeight_ = 0;
    std::array<int16_t, kPenCount> pens_{};
    NodeFormat& format_;
    int16_t lines_ = 5;
    bool pensHeld_ = false;
};
