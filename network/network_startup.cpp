#include "network/network_diagram_view.h"
#include "network/node_view_preferences.h"
#include "network/services/install_network_services.h"

void InstallNetworkServices()
{
    NetworkViewServices& services = GetNetworkViewServices();
    services.makeNetworkPreferences = &MakeNetworkPreferences;
    services.destroyNetworkPreferences = &DestroyNetworkPreferences;
    services.makeTreePreferences = &MakeTreePreferences;
    services.destroyTreePreferences = &DestroyTreePreferences;
    RegisterNetworkDiagramView();
}
