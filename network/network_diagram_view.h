// The Network Diagram view of the main frame: the network's task sheet on the left and the
// network chart on the right, the chart's share of the width kept in the network preferences.
#pragma once

#include <memory>

#include "grid/task_list_sheet.h"
#include "network/network_view.h"
#include "network/node_chart_view.h"

using NetworkDiagramFrameView = SheetAndChartFrameView<NetworkTaskSheet, NetworkView>;

// Null while the network preferences are not made.
std::unique_ptr<FrameView> BuildNetworkDiagramView(const ViewBuildContext& context);
// Registers the Network Diagram with the main frame's view factory.
void RegisterNetworkDiagramView();
