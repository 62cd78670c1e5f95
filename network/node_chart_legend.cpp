/*
 * Paints a legend of sample nodes, each with a caption below it, in three columns: critical,
 * noncritical and complete. An expose runs PaintLegend, which measures the captions and a node at
 * the format's zoom, spreads the columns and rows over the canvas, then draws the nodes and after
 * them the captions. One temporary task is reshaped for each sample and goes through DrawNode, so
 * the samples come from the same painter and format the legend was built with. Both passes walk
 * the same table and must skip the same slots, or captions would drift away from their nodes. The
 * concrete legends at the end differ in their title text.
 */
#include "network/node_chart_legend.h"

#include <algorithm>
#include <array>

#include "core/change_node.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "draw/settings_fonts.h"
#include "grid/services/sheet_grid_services.h"
#include "model/task.h"
#include "network/node_format.h"

namespace lt = legend_texts;

namespace {

// A label of 0 marks an empty slot, which gets neither node nor caption.
struct SampleKind {
    uint16_t label;
    bool milestone;
    bool subproject;
    bool external;
};

constexpr int16_t kColumns = 3;
// These two are indexes into kGrid, so reordering its columns means changing them too; ShapeSample
// derives the critical and complete flags from them.
constexpr int16_t kNoncriticalColumn = 1;
constexpr int16_t kCompletedColumn = 2;
constexpr std::array<std::array<SampleKind, 4>, kColumns> kGrid = {{
    {{{lt::Critical, false, false, false},
      {lt::CriticalMilestone, true, false, false},
      {lt::CriticalSubproject, false, true, false},
      {lt::External, false, false, true}}},
    {{{lt::Noncritical, false, false, false},
      {lt::NoncriticalMilestone, true, false, false},
      {lt::NoncriticalSubproject, false, true, false},
      {0, false, false, false}}},
    {{{lt::Complete, false, false, false},
      {lt::CompleteMilestone, true, false, false},
      {lt::CompleteSubproject, false, true, false},
      {0, false, false, false}}},
}};

// Falls back to the format's own font when there are no settings fonts or they hold no full-page
// legend font.
FontEntry* LegendFont(NodeFormat& format)
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    FontEntry* font = fonts ? fonts->FullPageLegendFont() : nullptr;
    return font ? font : format.GetFont();
}

// The same task serves every sample, so options and marks are cleared first, or flags of the
// previous sample would carry over. Samples outside the noncritical column are flagged critical,
// including the completed ones and the external one. A milestone is expressed as finish equal to
// start; other kinds finish one unit after it.
void ShapeSample(Task& sample, const SampleKind& kind, int16_t column)
{
    sample.options = 0;
    sample.marks = 0;
    if (kind.subproject)
        sample.options |= TaskOption::Subproject;
    if (kind.external)
        sample.options |= TaskOption::External;
    if (column != kNoncriticalColumn)
        sample.options |= TaskOption::Critical;
    if (column == kCompletedColumn)
        sample.marks |= TaskMark::Complete;
    sample.schedFinish = kind.milestone ? sample.schedStart : sample.schedStart + 1;
}

// Undo records and change broadcasts stay off while the sample is drawn: it belongs to no
// project and must leave no trace once it is gone.
class QuietDrawing {
public:
    QuietDrawing() : undo_(UndoManager::Instance()), wasSuspended_(undo_ && undo_->IsSuspended())
    {
        if (undo_)
            undo_->Suspend();
    }
    ~QuietDrawing()
    {
        // A suspension that was already in force when drawing began is left for its owner to end.
        if (undo_ && !wasSuspended_)
            undo_->Resume();
    }
    QuietDrawing(const QuietDrawing&) = delete;
    QuietDrawing& operator=(const QuietDrawing&) = delete;

private:
    NotificationsOff notifications_;
    UndoManager* undo_;
    // Must stay declared after undo_, because its initializer reads that pointer.
    bool wasSuspended_;
};

}  // namespace

// For a legend without a title: id 0 loads no text, and no band is reserved at the top.
NodeChartLegend::NodeChartLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                                 DrawSurface* outputDevice)
    : NodeChartLegend(owner, parentNode, format, editBar, outputDevice, 0, false)
{}

NodeChartLegend::NodeChartLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                                 DrawSurface* outputDevice, uint16_t titleId, bool showTitle)
    : NodeChart(owner, parentNode, editBar, outputDevice), format_(format), painter_(*this, format),
      showTitle_(showTitle)
{
    if (titleId != 0)
        title_ = LoadResText(titleId, lt::kTitleChars);
    EnableBorder(false);
    EnableHScroll(false);
    EnableVScroll(false);
}

NodeChartLegend::~NodeChartLegend() = default;

void NodeChartLegend::SetZoomLevel(int16_t level) { format_.zoom = level; }

int16_t NodeChartLegend::GetZoomLevel() const { return format_.zoom; }

// Answers 0 while no task is pressed.
int16_t NodeChartLegend::PressedTaskClass()
{
    return pressedTask_ ? painter_.StatusClassOf(*pressedTask_, node_aspects::Shape) : 0;
}

// The shape is chosen anew for each task, since neighbouring samples differ in status class.
void NodeChartLegend::DrawNode(Task& task, Point centre)
{
    painter_.SetShapeFor(task);
    painter_.DrawNode(task, centre);
}

// Repaints the whole legend whatever part was exposed.
long NodeChartLegend::Expose(const ExposeEvt& /*event*/)
{
    PaintLegend();
    return 0;
}

void NodeChartLegend::PaintLegend()
{
    const Rectangle canvas = CanvasRect();
    const int32_t width = canvas.Width();
    const int32_t height = canvas.Height();
    FontEntry* font = LegendFont(format_);
    const Dimension letter = TextSizeInFont(font, "G");
    const int32_t w = letter.Width();
    const int32_t h = letter.Height();

    // The zoom has to be set before NodeSize is asked, as the whole layout rests on that size.
    painter_.SetLegendZoom(format_.zoom);
    const Dimension node = painter_.NodeSize();
    // Leaves a tenth of spare room around a node, cut to whole pixels: a width of 55 gives a cell
    // of 60.
    const int32_t cellWidth = int32_t(1.1 * node.Width());
    const int32_t rowHeight = int32_t(1.1 * node.Height());

    std::array<int32_t, kColumns> columnWidths{};
    for (int16_t column = 0; column < kColumns; ++column) {
        columnWidths[size_t(column)] = cellWidth;
        // A column is as wide as its widest caption, but never narrower than a node cell.
        for (const SampleKind& kind : kGrid[size_t(column)])
            if (kind.label != 0)
                columnWidths[size_t(column)] = std::max<int32_t>(
                    columnWidths[size_t(column)], TextSizeInFont(font, LoadResText(kind.label).c_str()).Width());
    }
    // y grows upward here, so top is the upper edge of the sample area. With height 400 and letter
    // height 10, a title is printed at y 385 and top drops to 380.
    int32_t top = height;
    if (showTitle_) {
        SelectFont(font);
        TextPrint(title_.c_str(), Point(int16_t(2 * w), int16_t(height - h - h / 2)));
        top = height - 2 * h;
    }
    // Three columns leave four gaps and four rows leave five; the minimums keep gaps from
    // vanishing or going negative on a small canvas. With top 380, row height 60 and letter height
    // 10, gapY is (380 - 4 * 70) / 5 = 20.
    const int32_t gapX = std::max<int32_t>(2 * w, (width - columnWidths[0] - columnWidths[1] - columnWidths[2]) / 4);
    const int32_t gapY = std::max<int32_t>(h, (top - 4 * (rowHeight + h)) / 5);
    std::array<int32_t, kColumns> lefts = {gapX, 2 * gapX + columnWidths[0],
                                           3 * gapX + columnWidths[0] + columnWidths[1]};

    // Refilled at each paint, column by column from the top down, so the centres match the latest
    // layout.
    sampleCentres_.clear();
    {
        // Declared before the sample so that it is destroyed after it: the sample's destruction is
        // covered too.
        const QuietDrawing quiet;
        LegendSampleTask sample(nullptr);
        for (int16_t column = 0; column < kColumns; ++column) {
            const int32_t x = lefts[size_t(column)] + columnWidths[size_t(column)] / 2;
            int32_t y = top - (gapY + rowHeight / 2);
            for (const SampleKind& kind : kGrid[size_t(column)]) {
                if (kind.label == 0)
                    continue;
                ShapeSample(sample, kind, column);
                const Point centre{int16_t(x), int16_t(y)};
                DrawNode(sample, centre);
                sampleCentres_.push_back(centre);
                // One step covers the node cell, its caption line and a gap. With the numbers
                // above, the first centre is at 330 and the next at 240.
                y -= rowHeight + h + gapY;
            }
        }
    }

    SelectFont(font);
    for (int16_t column = 0; column < kColumns; ++column) {
        int32_t row = 1;
        for (const SampleKind& kind : kGrid[size_t(column)]) {
            if (kind.label == 0)
                continue;
            const std::string label = LoadResText(kind.label);
            const int32_t labelWidth = TextSizeInFont(font, label.c_str()).Width();
            const int32_t x = (columnWidths[size_t(column)] - labelWidth) / 2 + lefts[size_t(column)];
            // Row 1 lands at 380 - 90 = 290, one letter height below the node cell, which spans
            // 300 to 360. Row counts from 1 and advances only for filled slots, as y does in the
            // first pass.
            TextPrint(label.c_str(), Point(int16_t(x), int16_t(top - (rowHeight + h + gapY) * row)));
            ++row;
        }
    }
    SelectFont(nullptr);
}

// The title text is loaded even if showTitle is false; the flag only decides whether it is drawn
// and given room.
NetworkLegend::NetworkLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                             bool showTitle, DrawSurface* outputDevice)
    : NodeChartLegend(owner, parentNode, format, editBar, outputDevice, lt::NetworkTitle, showTitle)
{}

OutlineTreeLegend::OutlineTreeLegend(::Window* owner, ChangeNode* parentNode, NodeFormat& format, EditBar* editBar,
                                     bool showTitle, DrawSurface* outputDevice)
    : NodeChartLegend(owner, parentNode, format, editBar, outputDevice, lt::OutlineTreeTitle, showTitle)
{}
