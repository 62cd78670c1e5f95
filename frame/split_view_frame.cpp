/*
 * Lays out the current view's windows and lets the user drag the divider between two panes.
 * SetView only stores the view and repaints; LayoutView places the panes, using the ratio that
 * RatioCell finds in the preferences. A press of the left button starts the splitter, which calls
 * back into ClampDivider and DropDivider. The drop writes the new ratio through the same cell and
 * lays out again, and a resize reuses it.
 */
#include "frame/split_view_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/pointer_set.h"
#include "draw/frames_3d.h"
#include "draw/window_helpers.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "network/services/network_view_services.h"
#include "platform/classlib/color.h"
#include "platform/classlib/draw_objects.h"

namespace {

// The pointer over the gap between the panes.
constexpr int16_t kSplitPointer = 12;

}  // namespace

SplitViewFrame::SplitViewFrame(::Window* parent) : ChildPane(parent, nullptr, 2), splitter_(*this)
{
    ChangeBackground(Brush(Color(192, 192, 192)));
}

void SplitViewFrame::SetView(FrameView* view, int16_t viewType)
{
    view_ = view;
    viewType_ = view ? viewType : 0;
    RePaint();
}

double* SplitViewFrame::RatioCell(int16_t viewType)
{
    switch (viewType) {
    case view_types::NetworkDiagram:
        return &GetNetworkViewPrefs().chartWidth;
    case view_types::GanttChart:
        // With its graph shown the Gantt chart has no ratio here, so LayoutView does not split it.
        return GetGanttPreferences().showGraph ? nullptr : &GetGanttPreferences().GanttWidth;
    case view_types::OutlineTree:
        return &GetTreeViewPrefs().chartWidth;
    default:
        return nullptr;
    }
}

int16_t SplitViewFrame::LeftPaneWidth(int16_t width, double ratio)
{
    // A ratio read from a settings file may be anything: the chart keeps between none and all.
    const double share = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.5;
    // The chart's width is rounded and the left pane takes the rest, so both add up to the full
    // width: 800 at 0.25 gives 200 and 600.
    const int16_t right = int16_t(std::lround(width * share));
    return int16_t(width - right);
}

void SplitViewFrame::LayoutView(int16_t viewType)
{
    // A request for a type other than the one shown is ignored, so it cannot apply a foreign ratio
    // to the present panes.
    if (!view_ || viewType != viewType_)
        return;
    const std::vector<::Window*> panes = view_->Panes();
    const Rectangle client = CanvasRect();
    const int16_t width = client.Width();
    const int16_t height = client.Height();
    double* ratio = RatioCell(viewType);
    if (panes.size() == 2 && ratio) {
        ::Window* const both[2] = {panes[0], panes[1]};
        const int16_t sizes[2] = {LeftPaneWidth(width, *ratio), 0};
        LayoutPanes(Point(0, height), Point(width, 0), both, sizes, 2, true, true, kPaneGap);
        return;
    }
    if (panes.size() == 1 && panes[0]) {
        MoveChildWindow(panes[0], 0, 0, width, height, true);
        panes[0]->RePaint();
    }
}

long SplitViewFrame::Expose(const ExposeEvt&)
{
    // With no window of a view in it the frame is the empty view: a sunken white field.
    if (view_ && !view_->Panes().empty())
        return 0;
    const Rectangle all = CanvasRect();
    ChangeBrush(Brush(Color(255, 255, 255)));
    PaintRectangle(all);
    ChangeBrush(nullptr);
    DrawSunkenFrame(*this, Point(0, int16_t(all.Height() - 1)), Point(int16_t(all.Width() - 1), 0), 1);
    return 0;
}

long SplitViewFrame::ReSize(const ReSizeEvt& event)
{
    ChildPane::ReSize(event);
    // The share is kept, not the divider's pixel position.
    LayoutView(viewType_);
    return 0;
}

long SplitViewFrame::MouseMove(const MouseEvt&)
{
    // The panes cover the rest of a split frame, so the moves that arrive here come from the gap.
    SetWindowPointer(this, GetMousePointer(kSplitPointer));
    return 0;
}

long SplitViewFrame::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    ChangeNode::UpdateWindows(this);
    const Rectangle client = CanvasRect();
    splitter_.BeginDrag(Point(0, client.Height()), Point(client.Width(), 0), event.Where(), kDragVerticalDivider);
    return 0;
}

void SplitViewFrame::ClampDivider(Point& point) const
{
    const int16_t width = CanvasRect().Width();
    // The upper bound is kept from falling below the lower one, which std::clamp requires: a width
    // of 50 gives 30 and 30, not 30 and 20.
    const int16_t high = std::max<int16_t>(kDividerClearance, int16_t(width - kDividerClearance));
    point = Point(std::clamp<int16_t>(point.X(), kDividerClearance, high), point.Y());
}

void SplitViewFrame::DropDivider(Point point)
{
    // The drop point is the middle of the gap, so half of it is taken off to get the left pane's
    // edge. In a width of 800 a drop at 602 gives 600 and a ratio of 0.25, from which
    // LeftPaneWidth returns 600 again.
    const int16_t x = int16_t(point.X() - kPaneGap / 2);
    const int16_t width = CanvasRect().Width();
    // The width check keeps the division below from dividing by zero.
    if (double* ratio = RatioCell(viewType_); ratio && width > 0) {
        *ratio = double(width - x) / double(width);
        LayoutView(viewType_);
    } else if (viewType_ == view_types::Graphs) {
        LayoutView(viewType_);
    }
}
