#include "network/network_diagram_view.h"

#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "grid/task_list_sheet.h"
#include "network/network_view.h"
#include "network/node_view_preferences.h"

NetworkDiagramFrameView::NetworkDiagramFrameView(std::unique_ptr<NetworkTaskSheet> sheet,
                                                 std::unique_ptr<NetworkView> chart)
    : NodeChartFrameView(*chart), sheet_(std::move(sheet)), chart_(std::move(chart))
{
    chart_->SetTaskSheet(sheet_.get());
}

NetworkDiagramFrameView::~NetworkDiagramFrameView()
{
    chart_->SetTaskSheet(nullptr);
    chart_.reset();
    sheet_.reset();
}

std::vector<Window*> NetworkDiagramFrameView::Panes() const { return {sheet_.get(), chart_.get()}; }

void NetworkDiagramFrameView::Shown()
{
    chart_->Show();
    sheet_->ShowSheet();
    chart_->SetFocus();
}

std::unique_ptr<FrameView> BuildNetworkDiagramView(const ViewBuildContext& context)
{
    NetworkPrefs* preferences = RegisteredNetworkPrefs();
    if (!preferences)
        return nullptr;
    auto sheet = std::make_unique<NetworkTaskSheet>(&context.frame, &context.frame,
                                                    context.editBar ? context.editBar->Parts() : EditBarParts{});
    auto chart = std::make_unique<NetworkView>(&context.frame, &context.frame, *preferences, context.editBar);
    return std::make_unique<NetworkDiagramFrameView>(std::move(sheet), std::move(chart));
}

void RegisterNetworkDiagramView() { RegisterViewFactory(view_types::NetworkDiagram, &BuildNetworkDiagramView); }
