// SplitViewFrame: the child window of the main frame in which every view stands. A view of one
// window fills it; a two-pane view (Network Diagram, Gantt Chart without graph, Outline Tree)
// shows its task sheet left of its chart, with a vertical divider the user drags. The share of
// the width the chart takes is kept per view type in that view's preferences, so it outlives
// the view and is saved with the settings.
#pragma once

#include <cstdint>

#include "draw/child_pane.h"
#include "draw/splitter.h"

class FrameView;

class SplitViewFrame : public ChildPane {
public:
    // The divider stays this far from either edge.
    static constexpr int16_t kDividerClearance = 30;
    // The gap between the two panes.
    static constexpr int16_t kPaneGap = 4;

    explicit SplitViewFrame(::Window* parent);

    // The view shown and its type (null and 0 while none); the frame lays it out.
    void SetView(FrameView* view, int16_t viewType);
    // Places the view's windows: one filling the frame, or two side by side by the type's ratio.
    void LayoutView(int16_t viewType);
    // The share of the frame's width a two-pane view type gives its chart; null for the others.
    static double* RatioCell(int16_t viewType);
    // The width of the left pane of a two-pane view of the ratio in a frame of the width.
    static int16_t LeftPaneWidth(int16_t width, double ratio);

    long Expose(const ExposeEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    // Keeps the dragged x (the frame's canvas coordinates) 30 pixels inside either edge.
    void ClampDivider(Point& point) const;
    // The divider dropped at x: the two-pane types keep the new share and lay out again.
    void DropDivider(Point point);

    Splitter& DividerSplitter() { return splitter_; }

private:
    class FrameSplitter : public Splitter {
    public:
        explicit FrameSplitter(SplitViewFrame& frame) : Splitter(&frame), frame_(frame) {}
        void AdjustVerticalDrag(Point& point) override { frame_.ClampDivider(point); }
        void AdjustHorizontalDrag(Point& point) override { frame_.ClampDivider(point); }
        void Drop(Point point) override { frame_.DropDivider(point); }

    private:
        SplitViewFrame& frame_;
    };

    FrameSplitter splitter_;
    FrameView* view_ = nullptr;
    int16_t viewType_ = 0;
};
