/*
 * Answers questions about a view from an id or a view type. FindViewRow turns a menu item, a
 * button or a type into its table row, and the type in that row is what the view functions below
 * take. None of them keeps state: order and graph come in as arguments, so a caller has to ask
 * again after such a change. TakeMenuPopup is the one function here that loads a resource, and it
 * leaves its caller with a menu to own.
 */
#include "frame/view_table.h"

#include "frame/resource_ids.h"
#include "frame/view_types.h"
#include "platform/classlib/menu.h"
#include "platform/user/menus.h"

const ViewTableRow* FindViewRow(int32_t id)
{
    // One id is compared with all three columns, so 276, 342 and 5 each find the Gantt row. The
    // row lies in the constant table, so the pointer stays valid and nobody frees it.
    for (const ViewTableRow& row : kViewTable)
        if (row.menuItem == id || row.button == id || row.type == id)
            return &row;
    return nullptr;
}

std::vector<uint16_t> ViewSpecificButtonsOf(int16_t viewType, const ViewState& state)
{
    switch (viewType) {
    case view_types::ResourceList:
        return state.rbsOrder ? std::vector<uint16_t>{620, 624} : std::vector<uint16_t>{};
    case view_types::TaskList:
        return state.outlineOrder ? std::vector<uint16_t>{620, 624} : std::vector<uint16_t>{};
    case view_types::NetworkDiagram:
        return {564, 568, 572};
    case view_types::GanttChart:
        // Button 616 is in all four Gantt lists; outline order puts 620, 556 and 624 around it,
        // and the graph adds 560 at the end.
        if (state.graphShown)
            return state.outlineOrder ? std::vector<uint16_t>{620, 556, 624, 616, 560}
                                      : std::vector<uint16_t>{616, 560};
        return state.outlineOrder ? std::vector<uint16_t>{620, 556, 624, 616} : std::vector<uint16_t>{616};
    case view_types::Graphs:
        return {560};
    case view_types::DistributionSpreadsheet:
        return {596, 600, 604, 608, 612};
    case view_types::ReportWriter:
        return {576, 592, 580, 584, 588};
    default:
        return {};
    }
}

ViewPopups ViewPopupsOf(int16_t viewType, bool graphShown)
{
    using namespace menu_ids;
    switch (viewType) {
    case view_types::ResourceList:
        return {ListFormat, ResourceListCommands};
    case view_types::TaskList:
        return {ListFormat, TaskListCommands};
    case view_types::ProjectList:
        return {ListFormat, ProjectListCommands};
    case view_types::NetworkDiagram:
        return {NetworkFormat, NetworkCommands};
    case view_types::GanttChart:
        return graphShown ? ViewPopups{GanttGraphFormat, GanttGraphCommands} : ViewPopups{GanttFormat, GanttCommands};
    case view_types::OutlineTree:
        return {OutlineTreeFormat, OutlineTreeCommands};
    case view_types::Graphs:
        return {GraphsFormat, GraphsCommands};
    case view_types::DistributionSpreadsheet:
        return {DistributionFormat, DistributionCommands};
    case view_types::ReportWriter:
        return {ReportFormat, ReportCommands};
    default:
        return {};
    }
}

bool ViewUsesTaskFilter(int16_t viewType)
{
    switch (viewType) {
    case view_types::NetworkDiagram:
    case view_types::GanttChart:
    case view_types::OutlineTree:
    case view_types::DistributionSpreadsheet:
    case view_types::ReportWriter:
        return true;
    default:
        return false;
    }
}

bool ViewUsesResourceFilter(int16_t viewType)
{
    return viewType == view_types::GanttChart || viewType == view_types::DistributionSpreadsheet ||
           viewType == view_types::ReportWriter;
}

win::HMENU TakeMenuPopup(uint16_t resourceId)
{
    if (resourceId == 0)
        return 0;
    Menu holder(resourceId);
    if (!holder.isValid())
        return 0;
    const win::HMENU popup = holder.PopupAt(0);
    // The handle is read before this, because position 0 is gone once the popup is removed.
    // RemoveMenu detaches a popup without destroying it, whereas destroying a bar also destroys
    // the popups still attached to it.
    win::RemoveMenu(holder.Handle(), 0, win::MF_BYPOSITION);
    return popup;
}
