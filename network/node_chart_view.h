// What a view built on a node chart offers the main frame: the zoom buttons (506, 510) and the
// six zoom items, checked for the chart's level; Print's "nothing to print"; and scrolling to a
// task made current elsewhere.
#pragma once

#include "frame/frame_view.h"

class NodeChart;

class NodeChartFrameView : public FrameView {
public:
    explicit NodeChartFrameView(NodeChart& chart) : chart_(chart) {}

    bool NothingToPrint() const override;
    bool Zoom(uint16_t buttonId) override;
    bool Offers(uint16_t id) const override;
    bool Command(uint16_t id) override;
    bool Shows(uint16_t id) const override;
    void BringTaskIntoView(Task& task) override;

private:
    NodeChart& chart_;
};
