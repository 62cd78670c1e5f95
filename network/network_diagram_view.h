// The Network Diagram view of the main frame: the network's task sheet on the left and the
// network chart on the right, the chart's share of the width kept in the network preferences.
#pragma once

#include <memory>

#include "network/node_chart_view.h"

class NetworkTaskSheet;
class NetworkView;

class NetworkDiagramFrameView final : public NodeChartFrameView {
public:
    NetworkDiagramFrameView(std::unique_ptr<NetworkTaskSheet> sheet, std::unique_ptr<NetworkView> chart);
    ~NetworkDiagramFrameView() override;

    std::vector<Window*> Panes() const override;
    void Shown() override;
    NetworkTaskSheet& Sheet() const { return *sheet_; }
    NetworkView& Chart() const { return *chart_; }

private:
    std::unique_ptr<NetworkTaskSheet> sheet_;
    std::unique_ptr<NetworkView> chart_;
};

// Null while the network preferences are not made.
std::unique_ptr<FrameView> BuildNetworkDiagramView(const ViewBuildContext& context);
// Registers the Network Diagram with the main frame's view factory.
void RegisterNetworkDiagramView();
