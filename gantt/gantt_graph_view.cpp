/*
 * Splits a window between a graph along the bottom and two panes above it, and lets the mouse move
 * the two gaps. No divider position is kept in the view: Layout derives the rectangles from two
 * stored shares, and a finished drag writes a share and calls Layout again. A left press picks the
 * divider and starts the splitter, which calls back into ClampDrag while dragging and DropDivider
 * at the end.
 */
#include "gantt/gantt_graph_view.h"

#include <algorithm>
#include <cmath>

#include "core/pointer_set.h"
#include "draw/window_helpers.h"
#include "gantt/graph_view.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"

namespace {

constexpr int16_t kBackgroundBrush = 13;
constexpr int16_t kStartSize = 500;
constexpr int16_t kSideBySidePointer = 12;
constexpr int16_t kStackedPointer = 11;

// A share that is NaN or infinite becomes one half, because clamp alone would let NaN through to
// the pixel arithmetic.
double Share(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.5; }
}  // namespace

// Y runs upward, so the graph starts at 0 and the upper panes start above it and one gap. With a
// height of 403 and a graph of 100 pixels, they start at 103 and are 300 high. The max calls keep
// sizes from going negative in a tiny view.
GanttGraphPlacement PlaceGanttGraphPanes(int16_t width, int16_t height, double ganttWidth, double graphShare)
{
    const int32_t w = std::max(0, width - GanttGraphView::kDividerWidth);
    const int32_t h = std::max(0, height - GanttGraphView::kDividerWidth);
    const int16_t sheet = PixelsOfShare(w, 1.0 - Share(ganttWidth));
    const int16_t graph = PixelsOfShare(h, graphShare);
    const auto upperBottom = int16_t(graph + GanttGraphView::kDividerWidth);
    const auto upperHeight = int16_t(std::max(0, height - upperBottom));
    const auto chartLeft = int16_t(sheet + GanttGraphView::kDividerWidth);
    GanttGraphPlacement placement;
    placement.sheet = Rectangle(0, upperBottom, sheet, upperHeight);
    placement.chart = Rectangle(chartLeft, upperBottom, int16_t(std::max(0, width - chartLeft)), upperHeight);
    placement.graph = Rectangle(0, 0, width, graph);
    return placement;
}

GanttGraphView::GanttGraphView(::Window* parent, ChangeNode* parentNode, FontEntry* graphFont,
                               DrawSurface* ownerSurface)
    : ChildPane(parent, parentNode, 1, ownerSurface), splitter_(*this)
{
    EnableBorder(false);
    // Layout uses graph_ without a null check, so the graph must exist before a resize can reach
    // this view; the upper panes may still be missing then.
    graph_ = std::make_unique<GraphView>(this, this, GetGraphViewPreferences(), true, graphFont,
                                         ownerSurface ? Surface() : nullptr);
    ChangeBackground(GetBrush(kBackgroundBrush));
    MoveChild(0, 0, kStartSize, kStartSize, false);
    graph_->Show();
}

GanttGraphView::~GanttGraphView()
{
    sheet_.reset();
    chart_.reset();
    graph_.reset();
}

void GanttGraphView::SetUpperPanes(std::unique_ptr<::Window> sheet, std::unique_ptr<::Window> chart)
{
    sheet_ = std::move(sheet);
    chart_ = std::move(chart);
    // Placed before they are shown, so the panes first appear at their final rectangles. Either
    // pane may be null.
    Layout();
    if (sheet_)
        sheet_->Show();
    if (chart_)
        chart_->Show();
}

void GanttGraphView::Layout()
{
    const Rectangle canvas = CanvasRect();
    const GanttGraphPlacement placement = PlaceGanttGraphPanes(
        canvas.Width(), canvas.Height(), GetGanttPreferences().GanttWidth, GetGanttGraphRatios().graphShare);
    if (sheet_)
        MoveChildWindowToRect(sheet_.get(), placement.sheet, true);
    if (chart_)
        MoveChildWindowToRect(chart_.get(), placement.chart, true);
    graph_->MoveChildToRect(placement.graph, true);
}

int16_t GanttGraphView::DividerLineY() const
{
    // Same arithmetic as PlaceGanttGraphPanes, so the result equals the bottom of the upper panes;
    // the two must change together.
    const int32_t h = std::max(0, CanvasRect().Height() - kDividerWidth);
    return int16_t(PixelsOfShare(h, GetGanttGraphRatios().graphShare) + kDividerWidth);
}

void GanttGraphView::ClampDrag(Point& point, int16_t kind) const
{
    const Rectangle canvas = CanvasRect();
    if (kind == kDragVerticalDivider) {
        // In a view narrower than 60 pixels the upper limit would fall below the lower one, which
        // std::clamp does not allow; both then become 30.
        const int16_t high = std::max<int16_t>(kDividerClearance, int16_t(canvas.Width() - kDividerClearance));
        point = Point(std::clamp<int16_t>(point.X(), kDividerClearance, high), point.Y());
    } else {
        const int16_t high = std::max<int16_t>(kDividerClearance, int16_t(canvas.Height() - kDividerClearance));
        point = Point(point.X(), std::clamp<int16_t>(point.Y(), kDividerClearance, high));
    }
}

void GanttGraphView::DropDivider(Point point, int16_t kind)
{
    const Rectangle canvas = CanvasRect();
    const int32_t w = canvas.Width() - kDividerWidth;
    const int32_t h = canvas.Height() - kDividerWidth;
    if (kind == kDragHorizontalDivider && h > 0) {
        // Shares are taken of the size without the gap, as in the placement. With a width of 603,
        // a drop at x 150 gives the chart 1 - 150 / 600 = 0.75. The tests for h and w above zero
        // prevent a division by zero.
        GetGanttGraphRatios().graphShare = Share(double(point.Y()) / h);
    } else if (kind == kDragVerticalDivider && w > 0) {
        GetGanttPreferences().GanttWidth = Share(1.0 - double(point.X()) / w);
    }
    Layout();
    if (kind == kDragVerticalDivider) {
        // The graph's chart follows the Gantt chart's left edge.
        graph_->Layout();
        graph_->RepaintAll();
    }
    dragKind_ = kDragNone;
}

long GanttGraphView::MouseMove(const MouseEvt& event)
{
    const bool between = event.Where().Y() > DividerLineY();
    SetWindowPointer(this, GetMousePointer(between ? kSideBySidePointer : kStackedPointer));
    return 0;
}

long GanttGraphView::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    // Set before BeginDrag because the splitter's drop callback reads it back through DragKind.
    dragKind_ = event.Where().Y() > DividerLineY() ? kDragVerticalDivider : kDragHorizontalDivider;
    ChangeNode::UpdateWindows(this);
    const Rectangle canvas = CanvasRect();
    splitter_.BeginDrag(Point(0, canvas.Height()), Point(canvas.Width(), 0), event.Where(), dragKind_);
    return 0;
}

long GanttGraphView::ReSize(const ReSizeEvt&)
{
    Layout();
    return 0;
}

long GanttGraphView::Expose(const ExposeEvt&) { return 0; }
