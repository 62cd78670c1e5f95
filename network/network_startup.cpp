#include "model/project.h"
#include "model/project_list.h"
#include "network/network_diagram_view.h"
#include "network/network_layout.h"
#include "network/node_view_preferences.h"
#include "network/services/install_network_services.h"

namespace {

void RearrangeActiveNetwork(int16_t rowLimit, int16_t columnLimit)
{
    ProjectList* list = OpenProjects();
    if (list && list->active)
        (void)RearrangeNetwork(*list->active, rowLimit, columnLimit);
}

}  // namespace

void InstallNetworkServices()
{
    NetworkViewServices& services = GetNetworkViewServices();
    services.makeNetworkPreferences = &MakeNetworkPreferences;
    services.destroyNetworkPreferences = &DestroyNetworkPreferences;
    services.makeTreePreferences = &MakeTreePreferences;
    services.destroyTreePreferences = &DestroyTreePreferences;
    services.rearrangeNetwork = &RearrangeActiveNetwork;
    RegisterNetworkDiagramView();
}
