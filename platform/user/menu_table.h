// The menus the window manager keeps, by handle. Only the layer's sources include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

namespace win::user {

struct MenuItem {
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_HELP ...
    UINT id = 0;     // command id; 0 for separators and popups
    HMENU popup = 0;
    std::string text;  // with its '&' and the "\t" before the accelerator text
    bool hilite = false;
    // The bar's layout measures every item whenever a frame is hit-tested or sized: the width of
    // the text last measured is kept with it.
    mutable std::string measuredText;
    mutable int16_t measuredWidth = -1;
};

struct Menu {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);
// The item by command (searching popups, deepest first found) or by position; the menu that
// holds it and its position come back too.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr, size_t* position = nullptr);
// Whether a command id is a disabled or grayed item of the menu (popups searched).
bool IsCommandDisabled(HMENU menu, UINT id);

}  // namespace win::user
