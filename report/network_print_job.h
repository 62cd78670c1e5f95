// The print job of the network diagram: a network chart of its own on the job's canvas, over
// the network preferences the screen view shares, paged as every node chart is; the legend page
// is the network's legend, titled "Network Diagram Legend".
#pragma once

#include <memory>

#include "report/node_chart_print_job.h"

class NetworkView;
struct NetworkPrefs;

class NetworkPrintJob final : public NodeChartPrintJob {
public:
    NetworkPrintJob(NetworkPrefs& preferences, Window* deviceWindow, bool copyPicture);
    ~NetworkPrintJob() override;

    NodeChart& ChartView() override;
    PrintSettings* GetPrintSettings() override;

protected:
    std::unique_ptr<NodeChartLegend> MakeLegend() override;

private:
    NetworkPrefs& preferences_;
    std::unique_ptr<NetworkView> chart_;
};

// Registers the network diagram's job with the job factory; the view type has none while the
// network preferences are not made.
void RegisterNetworkPrintJob();
