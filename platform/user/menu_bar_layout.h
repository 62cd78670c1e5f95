// Where a menu bar's items stand: left to right in the system font, and onto a further line
// when an item does not fit the width left on the line, so that a narrow window's bar grows
// downwards and its client area shrinks by the extra lines. Only the layer's sources include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"

namespace win::user {

struct WindowRecord;

// An item's text as the menu shows it: up to the tab, and without its '&' marks.
std::string MenuShownText(const std::string& text);
std::string MenuTextWithoutPrefix(const std::string& text);
// The width of a text in the system font, '&' marks left out.
int16_t MenuTextWidth(const std::string& text);

struct MenuBarLayout {
    std::vector<RECT> boxes;  // one per item, from (0, 0): each line SM_CYMENU high less its bottom rule
    int16_t lines = 1;
};

// The bar's items laid out in lines of the width; a menu that does not exist takes one line.
MenuBarLayout LayOutMenuBar(HMENU menu, int32_t width);
// The height of the bar of a top-level window with a menu (its lines of SM_CYMENU), else 0.
int32_t MenuBarHeight(const WindowRecord& w, int32_t border);

}  // namespace win::user
