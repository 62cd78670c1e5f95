// The print job of the network diagram: a network chart of its own on the job's canvas; the
// legend page is the network's legend, titled "Network Diagram Legend".
#pragma once

#include "network/network_view.h"
#include "network/node_view_preferences.h"
#include "report/node_view_print_job.h"

using NetworkPrintJob = NodeViewPrintJob<NetworkView, NetworkPrefs, NetworkLegend, &GetNetworkPrintSettings>;

// Registers the network diagram's job with the job factory; the view type has none while the
// network preferences are not made.
void RegisterNetworkPrintJob();
