// The view table: one row per view and template pane with its Window-menu item, its button and
// its type, and the rules that follow from a view's type: the view-specific buttons it shows,
// its Format and Commands popups, and which filters it keeps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/kernel/win_types.h"

struct ViewTableRow {
    uint16_t menuItem;
    uint16_t button;
    int16_t type;
};

inline constexpr std::array<ViewTableRow, 14> kViewTable = {{
    {272, 334, 1},
    {273, 338, 2},
    {274, 330, 3},
    {275, 346, 4},
    {276, 342, 5},
    {278, 350, 7},
    {279, 354, 8},
    {280, 358, 9},
    {281, 362, 10},
    {301, 366, 11},
    {302, 370, 12},
    {303, 374, 13},
    {304, 378, 14},
    {305, 382, 15},
}};

// The row whose menu item, button or type is the id (the three columns never share a value);
// null for an id of no row.
const ViewTableRow* FindViewRow(int32_t id);

// What the view-specific buttons and the view menus depend on besides the view's type.
struct ViewState {
    // The resource table is in RBS order.
    bool rbsOrder = false;
    // The active project is in WBS or OBS order.
    bool outlineOrder = false;
    // The Gantt view carries its graph.
    bool graphShown = false;
};

// The ids of the view-specific buttons (556 to 624) that the view shows.
std::vector<uint16_t> ViewSpecificButtonsOf(int16_t viewType, const ViewState& state);

// The menu resources of a view's Format and Commands popups; 0 for none.
struct ViewPopups {
    uint16_t format = 0;
    uint16_t commands = 0;
};
ViewPopups ViewPopupsOf(int16_t viewType, bool graphShown);

// Whether a view uses (and keeps, while another view is shown) the task filter or the
// resource filter.
bool ViewUsesTaskFilter(int16_t viewType);
bool ViewUsesResourceFilter(int16_t viewType);

// The popup of a menu resource that holds one popup, detached from its bar (the caller owns
// it); 0 when the resource does not load.
win::HMENU TakeMenuPopup(uint16_t resourceId);
