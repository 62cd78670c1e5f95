/*
 * Builds the node pages of the Preferences dialog on demand and picks the format, opening state
 * and change code they use. Registration hands the dialog one factory per page number. A factory
 * finds the registered network or tree preferences, takes the format inside them and builds a page
 * on it, or returns null when there are none.
 */
#include "network/node_preference_pages.h"

#include <memory>

#include "core/change_codes.h"
#include "frame/preferences_dialog.h"
#include "frame/view_types.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "network/node_contents_page.h"
#include "network/node_painter.h"
#include "network/node_style_page.h"
#include "network/node_view_preferences.h"

namespace {

NodeFormat* NetworkFormat()
{
    NetworkPrefs* preferences = RegisteredNetworkPrefs();
    return preferences ? &preferences->format : nullptr;
}

NodeFormat* TreeFormat()
{
    OutlineTreePrefs* preferences = RegisteredTreePrefs();
    return preferences ? &preferences->format : nullptr;
}

std::unique_ptr<PreferencePage> MakeContentsPage(const PreferencePageContext& context, NodeFormat* format)
{
    if (!format)
        return nullptr;
    // The flag and the change code follow the dialog's view, while the format is the caller's
    // choice.
    const bool tree = context.viewType == view_types::OutlineTree;
    return std::make_unique<NodeContentsPage>(context.host, *format, NodePageChangeCode(context.viewType), tree);
}

std::unique_ptr<PreferencePage> MakeNetworkContents(const PreferencePageContext& context)
{
    return MakeContentsPage(context, NetworkFormat());
}

std::unique_ptr<PreferencePage> MakeTreeContents(const PreferencePageContext& context)
{
    return MakeContentsPage(context, TreeFormat());
}

std::unique_ptr<PreferencePage> MakeCharacteristics(const PreferencePageContext& context)
{
    NodeFormat* format = context.viewType == view_types::OutlineTree ? TreeFormat() : NetworkFormat();
    if (!format)
        return nullptr;
    // The page gets the registered format itself, not a copy, because its Store writes there.
    return std::make_unique<NodeStylePage>(context.host, *format, NodePageChangeCode(context.viewType));
}

}  // namespace

NodePageStart StartOfNodePages(const NodeFormat& format)
{
    ProjectList* list = OpenProjects();
    const Task* task = list && list->active ? list->active->activeTask : nullptr;
    if (!task)
        return NodePageStart{};
    NodePageStart start;
    start.statusClass = PlainStatusClassOf(*task);
    start.shape = format.classes[size_t(start.statusClass)].shape;
    // Only the shape is replaced; the status class stays. A critical milestone opens on class 3,
    // and if that class's shape is Match Status, the shape comes from class 0.
    if (start.shape == node_shapes::MatchStatus)
        start.shape = format.classes[size_t(ProgressClassOf(*task))].shape;
    // A format read from a file is checked, but a shape past the drawn ones is never shown.
    if (start.shape < 0 || start.shape >= node_shapes::kDrawn)
        start.shape = node_shapes::Rectangle;
    return start;
}

int16_t NodePageChangeCode(int16_t viewType)
{
    // The view alone decides, so contents and characteristics pages opened from the same view
    // broadcast the same code.
    return viewType == view_types::OutlineTree ? change_codes::kNodeContentsChanged
                                               : change_codes::kNodeCharacteristicsChanged;
}

void RegisterNodePreferencePages()
{
    // Only function pointers are stored here; the preferences are looked up when a factory runs.
    RegisterPreferencePage(node_pages::NetworkContents, &MakeNetworkContents);
    RegisterPreferencePage(node_pages::TreeContents, &MakeTreeContents);
    RegisterPreferencePage(node_pages::Characteristics, &MakeCharacteristics);
}
