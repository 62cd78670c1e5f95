/*
 * Turns the frame's zoom, print and scroll requests into calls on one node chart; ZoomItemLevel
 * decides for Offers, Command and Shows alike which ids are zoom items.
 */
#include "network/node_chart_view.h"

#include "network/node_chart.h"

bool NodeChartFrameView::NothingToPrint() const { return !chart_.HasPrintableNodes(); }

bool NodeChartFrameView::Zoom(uint16_t buttonId) { return chart_.TakeCommand(buttonId); }

bool NodeChartFrameView::Offers(uint16_t id) const
{
    return id == node_chart::kZoomInCommand || id == node_chart::kZoomOutCommand || NodeChart::ZoomItemLevel(id) >= 0;
}

bool NodeChartFrameView::Command(uint16_t id)
{
    if (id == node_chart::kZoomInCommand || id == node_chart::kZoomOutCommand)
        return chart_.StepZoom(id);
    const int16_t level = NodeChart::ZoomItemLevel(id);
    if (level < 0)
        return false;
    chart_.ZoomTo(level);
    return true;
}

bool NodeChartFrameView::Shows(uint16_t id) const
{
    const int16_t level = NodeChart::ZoomItemLevel(id);
    // A negative level means the id is no zoom item, so it is ruled out before the chart is asked.
    return level >= 0 && chart_.CurrentZoomLevel() == level;
}

void NodeChartFrameView::BringTaskIntoView(Task& task) { chart_.GoToTask(task); }
