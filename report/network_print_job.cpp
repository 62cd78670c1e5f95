/*
 * Ties the network diagram's view type to its print job and preferences lookup.
 */
#include "report/network_print_job.h"

#include "frame/view_types.h"

void RegisterNetworkPrintJob()
{
    RegisterNodeViewPrintJob<NetworkPrintJob>(view_types::NetworkDiagram, &RegisteredNetworkPrefs);
}
