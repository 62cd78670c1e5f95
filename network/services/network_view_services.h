// What the frame needs of the network diagram and the outline tree: their view preferences
// (the link type new links get and the share of the view's width the chart takes), and the
// dialogs and layout the frame's commands open. The network layer registers its records and
// operations at start-up; until it does, default records stand in and every operation does
// nothing (the order dialog answers false), so that the frame's items for them stay disabled.
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class ChangeNode;
class FontEntry;
class Window;

// The link types of the network diagram's link-type buttons.
namespace link_types {
inline constexpr int16_t FinishStart = 0;
inline constexpr int16_t StartStart = 1;
inline constexpr int16_t FinishFinish = 2;
}  // namespace link_types

struct NetworkViewPreferences {
    // The type of the links the diagram draws; one of link_types.
    int16_t linkType = link_types::FinishStart;
    // The share of the view's width the diagram takes, right of the divider.
    double chartWidth = 0.8;
    // The font of the nodes' texts: a slot of the font pool, made on first use.
    FontEntry* nodeFont = nullptr;
};

struct TreeViewPreferences {
    // The share of the view's width the tree takes, right of the divider.
    double chartWidth = 0.8;
    // The font of the nodes' texts: a slot of the font pool, made on first use.
    FontEntry* nodeFont = nullptr;
};

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct NetworkViewServices {
    NetworkViewPreferences* networkPreferences = nullptr;
    TreeViewPreferences* treePreferences = nullptr;
    // The Outline Tree Order dialog: the user chooses WBS or OBS order for the tree; the dialog
    // sets the order and shows the tree through the frame. False when it was cancelled.
    bool (*runOutlineTreeOrderDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    // Lays the active project's network out afresh (the row and column limits of the layout);
    // how many linked tasks got no node because their chains reach past the last column.
    int32_t (*rearrangeNetwork)(int16_t rowLimit, int16_t columnLimit) = kNullEntry;
    // The Rearrange Outline Tree dialog, run modally on the active project: true when the tree
    // was laid out afresh, false when it was cancelled or nothing changed.
    bool (*runRearrangeOutlineTreeDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    // The two preference records with their node formats, made at start-up (the network's at
    // slot 18, the tree's at 19) and registered above while they live.
    void (*makeNetworkPreferences)() = kNullEntry;
    void (*destroyNetworkPreferences)() = kNullEntry;
    void (*makeTreePreferences)() = kNullEntry;
    void (*destroyTreePreferences)() = kNullEntry;
};

inline NetworkViewServices& GetNetworkViewServices()
{
    static NetworkViewServices services;
    return services;
}

inline NetworkViewPreferences& GetNetworkViewPrefs()
{
    static NetworkViewPreferences defaults;
    NetworkViewPreferences* registered = GetNetworkViewServices().networkPreferences;
    return registered ? *registered : defaults;
}

inline TreeViewPreferences& GetTreeViewPrefs()
{
    static TreeViewPreferences defaults;
    TreeViewPreferences* registered = GetNetworkViewServices().treePreferences;
    return registered ? *registered : defaults;
}
