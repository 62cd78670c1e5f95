/*
 * Assembles the split view from a task sheet and a network chart, and gives the main frame a
 * factory so that the view is built on request.
 */
#include "network/network_diagram_view.h"

#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "network/node_view_preferences.h"

std::unique_ptr<FrameView> BuildNetworkDiagramView(const ViewBuildContext& context)
{
    // Looked up before anything is built, because the chart cannot be made without preferences.
    NetworkPrefs* preferences = RegisteredNetworkPrefs();
    if (!preferences)
        return nullptr;
    auto sheet = std::make_unique<NetworkTaskSheet>(&context.frame, &context.frame,
                                                    context.editBar ? context.editBar->Parts() : EditBarParts{});
    auto chart = std::make_unique<NetworkView>(&context.frame, &context.frame, *preferences, context.editBar);
    return std::make_unique<NetworkDiagramFrameView>(std::move(sheet), std::move(chart));
}

void RegisterNetworkDiagramView() { RegisterViewFactory(view_types::NetworkDiagram, &BuildNetworkDiagramView); }
