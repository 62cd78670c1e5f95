// The legend page of a printed node chart: one sample node for each status class, drawn as the
// view's node format draws it with the names of the node's fields in place of their values,
// and the class's name under it, in three columns (critical, noncritical, completed) under an
// optional title. The legend is a node chart window without border, scroll bars or interaction,
// sized to the page body by the print job that makes it. The network diagram's and the outline
// tree's legends differ only in their title.
#pragma once

#include <cstdint>
#include <string>

#include "network/node_chart.h"
#include "network/node_painter.h"

class NodeFormat;

namespace legend_texts {
inline constexpr uint16_t NetworkTitle = 1370;
inline constexpr uint16_t OutlineTreeTitle = 1390;
inline constexpr uint16_t Critical = 1371;
inline constexpr uint16_t Noncritical = 1372;
inline constexpr uint16_t Complete = 1373;
inline constexpr uint16_t CriticalMilestone = 1374;
inline constexpr uint16_t NoncriticalMilestone = 1375;
inline constexpr uint16_t CompleteMilestone = 1376;
inline constexpr uint16_t CriticalSubproject = 1377;
inline constexpr uint16_t NoncriticalSubproject = 1378;
inline constexpr uint16_t CompleteSubproject = 1379;
inline constexpr uint16_t External = 1380;
inline constexpr int16_t kTitleChars = 100;
}  // namespace legend_texts

class NodeChartLegend : public NodeChart {
public:
    NodeChartLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                    DrawSurface* outputDevice);
    ~NodeChartLegend() override;

    const std::string& Title() const { return title_; }
    // The centres the last paint drew the sample nodes at, column by column.
    const std::vector<Point>& SampleCentres() const { return sampleCentres_; }
    // Paints the legend over the window's area; the expose and the print jobs call it.
    void PaintLegend();

protected:
    NodeChartLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                    DrawSurface* outputDevice, uint16_t titleId, bool showTitle);

    long Expose(const ExposeEvt& event) override;
    void Notify(const ChangeRecord&) override {}

    void DrawLinks() override {}
    void DrawNodes() override {}
    void FrameEditCell(Point, int16_t) override {}
    void DrawEditText(Point, int16_t) override {}
    int16_t FieldIndexAt(Point) override { return -1; }
    void SetPainterZoom(int16_t level) override { painter_.SetLegendZoom(level); }
    int16_t HitZone(Point offset) override { return painter_.HitTest(offset.X(), offset.Y()); }
    void InvertNode(Point, Task&) override {}
    void DrawDragOutline(Point, Task&) override {}
    void SetTaskCell(Task&, GridCell) override {}
    GridCell GetTaskCell(const Task&) const override { return GridCell{0, 0}; }
    void LinkPressedTaskTo(Task&) override {}
    Dimension NodeSize() override { return painter_.NodeSize(); }
    void SetZoomLevel(int16_t level) override;
    int16_t GetZoomLevel() const override;
    void PressOutsideNodes() override {}
    void UnhighlightTaskLinks(Task&) override {}
    void DeleteSelectedLinks() override {}
    void ModifierPressOutsideNodes() override {}
    void RemoveNode(Task&) override {}
    void ClipToNodeBorder(Point&, Point, Task&) override {}
    int16_t FieldIdAt(int16_t) override { return -1; }
    int16_t LinesPerNode() override { return painter_.Lines(); }
    int16_t PressedTaskClass() override;
    void ShowTaskInSheet(Task&) override {}
    void DrawNode(Task& task, Point centre) override;

private:
    NodeFormat& format_;
    NodePainter painter_;
    std::string title_;
    bool showTitle_ = false;
    std::vector<Point> sampleCentres_;
};

class NetworkLegend final : public NodeChartLegend {
public:
    NetworkLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar, bool showTitle,
                  DrawSurface* outputDevice);
};

class OutlineTreeLegend final : public NodeChartLegend {
public:
    OutlineTreeLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar, bool showTitle,
                      DrawSurface* outputDevice);
};
