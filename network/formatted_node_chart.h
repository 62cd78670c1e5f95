// A node chart whose nodes are drawn by a node painter in one node format: the network diagram
// and the outline tree. It answers every node operation of the chart base through the painter
// (the node's shape taken from its task first), keeps the zoom level in the format, frames and
// draws the field being edited, and draws the filled arrowhead both charts put at a line's
// end. What the links are and where a task's node lies the derived chart says.
#pragma once

#include <cstdint>

#include "network/node_chart.h"
#include "network/node_painter.h"

class NodeFormat;

// The length of the line between two points; 0 when they meet.
double LineLength(Point from, Point to);

class FormattedNodeChart : public NodeChart {
public:
    FormattedNodeChart(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                       DrawSurface* outputDevice);
    ~FormattedNodeChart() override;

    NodePainter& Painter() { return painter_; }
    NodeFormat& Format() { return format_; }
    // Whether the chart draws on a page rather than on the screen.
    bool OnPage() const { return onPage_; }
    // A filled arrowhead from the direction of from with its point at tip; nothing when the
    // two meet.
    void DrawArrowhead(Point from, Point tip);

protected:
    // Gives the sizes the chart's window and format call for: the grid's window size, the
    // format's zoom level, and on the screen no selection.
    void ApplyWindowAndZoom();
    // The pens again, after the format's colours or borders changed.
    void RebuildPens();

    void DrawNode(Task& task, Point centre) override;
    void InvertNode(Point centre, Task& task) override;
    void DrawDragOutline(Point centre, Task& task) override;
    void ClipToNodeBorder(Point& point, Point toward, Task& task) override;
    int16_t FieldIndexAt(Point point) override;
    void FrameEditCell(Point centre, int16_t fieldIndex) override;
    void DrawEditText(Point centre, int16_t fieldIndex) override;
    int16_t FieldIdAt(int16_t fieldIndex) override;
    int16_t LinesPerNode() override;
    int16_t PressedTaskClass() override;
    void SetNodeShape(int16_t shape) override;
    void SetPainterZoom(int16_t level) override;
    Dimension NodeSize() override;
    int16_t HitZone(Point offset) override;
    void SetZoomLevel(int16_t level) override;
    int16_t GetZoomLevel() const override;

private:
    bool FieldCell(NodeFieldBox& box, Point centre, int16_t fieldIndex);

    NodeFormat& format_;
    NodePainter painter_;
    bool onPage_;
};
