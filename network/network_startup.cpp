/*
 * Connects the network views to the rest of the program by filling the service table with function
 * pointers and registering the views and preference pages.
 */
#include "model/project.h"
#include "model/project_list.h"
#include "network/network_diagram_view.h"
#include "network/network_layout.h"
#include "network/node_preference_pages.h"
#include "network/node_view_preferences.h"
#include "network/outline_tree_dialogs.h"
#include "network/outline_tree_frame_view.h"
#include "network/services/install_network_services.h"

namespace {

// rowLimit goes on as maxRow, the highest row number and not a count of rows. Without an active
// project nothing is laid out and the answer is 0.
int32_t RearrangeActiveNetwork(int16_t rowLimit, int16_t columnLimit)
{
    ProjectList* list = OpenProjects();
    return list && list->active ? RearrangeNetwork(*list->active, rowLimit, columnLimit) : 0;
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
    services.runRearrangeOutlineTreeDialog = &RunRearrangeOutlineTreeDialog;
    services.runOutlineTreeOrderDialog = &RunOutlineTreeOrderDialog;
    // The preferences need not exist yet: the factory looks them up when a view is built.
    RegisterNetworkDiagramView();
    RegisterOutlineTreeView();
    RegisterNodePreferencePages();
}
