#include "report/network_print_job.h"

#include "draw/canvas.h"
#include "frame/view_types.h"
#include "network/network_view.h"
#include "network/node_chart_legend.h"
#include "network/node_view_preferences.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"

NetworkPrintJob::NetworkPrintJob(NetworkPrefs& preferences, Window* deviceWindow, bool copyPicture)
    : NodeChartPrintJob(deviceWindow, copyPicture), preferences_(preferences)
{
    // Without a change node the chart hears no broadcasts: it lives for this print only.
    chart_ = std::make_unique<NetworkView>(PaneParent(), nullptr, preferences_, nullptr, &GetCanvas());
    TakeUsedArea();
}

NetworkPrintJob::~NetworkPrintJob() { chart_.reset(); }

NodeChart& NetworkPrintJob::ChartView() { return *chart_; }

PrintSettings* NetworkPrintJob::GetPrintSettings() { return GetNetworkPrintSettings(); }

std::unique_ptr<NodeChartLegend> NetworkPrintJob::MakeLegend()
{
    return std::make_unique<NetworkLegend>(PaneParent(), nullptr, preferences_.format, nullptr, true, &GetCanvas());
}

void RegisterNetworkPrintJob()
{
    RegisterPrintJob(view_types::NetworkDiagram,
                     [](Window* deviceWindow, bool copyPicture) -> std::unique_ptr<PrintJob> {
                         NetworkPrefs* preferences = RegisteredNetworkPrefs();
                         if (!preferences)
                             return nullptr;
                         return std::make_unique<NetworkPrintJob>(*preferences, deviceWindow, copyPicture);
                     });
}
