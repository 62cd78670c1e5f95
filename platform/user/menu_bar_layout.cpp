#include "platform/user/menu_bar_layout.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/menu_table.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

constexpr int16_t kBarPad = 8;  // space left and right of a bar item's text

}  // namespace

std::string MenuShownText(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string MenuTextWithoutPrefix(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

namespace {

// The width in the system font; false (and a guess) while there is no screen to measure on.
bool MeasureText(const std::string& text, int16_t* width)
{
    const HDC dc = GetDC(0);
    if (!dc) {
        *width = int16_t(text.size() * 8);
        return false;
    }
    const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE size{};
    const std::string plain = MenuTextWithoutPrefix(text);
    GetTextExtentPoint(dc, plain.c_str(), int16_t(plain.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    *width = size.cx;
    return true;
}

int16_t BarItemWidth(const MenuItem& item)
{
    if (item.measuredWidth >= 0 && item.measuredText == item.text)
        return item.measuredWidth;
    int16_t width = 0;
    if (MeasureText(MenuShownText(item.text), &width)) {
        item.measuredText = item.text;
        item.measuredWidth = width;
    }
    return width;
}

}  // namespace

int16_t MenuTextWidth(const std::string& text)
{
    int16_t width = 0;
    MeasureText(text, &width);
    return width;
}

MenuBarLayout LayOutMenuBar(HMENU menu, int32_t width)
{
    MenuBarLayout layout;
    const Menu* m = FindMenu(menu);
    if (!m)
        return layout;
    const int16_t lineHeight = GetSystemMetrics(SM_CYMENU);
    std::vector<int16_t> lineOf;
    int32_t x = 0;
    int16_t line = 0;
    for (const MenuItem& item : m->items) {
        const int32_t itemWidth = BarItemWidth(item) + 2 * kBarPad;
        // An item that does not fit the rest of the line starts the next one, unless it is the
        // line's first: an item wider than the whole bar stands alone on its line.
        const bool breakHere = x > 0 && (x + itemWidth > width || (item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)));
        if (breakHere) {
            ++line;
            x = 0;
        }
        const int16_t top = int16_t(line * lineHeight);
        layout.boxes.push_back(RECT{int16_t(x), top, int16_t(x + itemWidth), int16_t(top + lineHeight - 1)});
        lineOf.push_back(line);
        x += itemWidth;
    }
    layout.lines = int16_t(line + 1);
    // A help item and the ones after it on its line sit at the line's right end.
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (!(m->items[i].flags & MF_HELP))
            continue;
        size_t last = i;
        while (last + 1 < layout.boxes.size() && lineOf[last + 1] == lineOf[i])
            ++last;
        const int32_t shift = width - layout.boxes[last].right;
        if (shift > 0)
            for (size_t j = i; j <= last; ++j)
                OffsetRect(&layout.boxes[j], int16_t(shift), 0);
        break;
    }
    return layout;
}

int32_t MenuBarHeight(const WindowRecord& w, int32_t border)
{
    if ((w.style & WS_CHILD) || w.idOrMenu == 0)
        return 0;
    const int32_t width = w.rect.Width() - 2 * border;
    const int16_t lines = width > 0 ? LayOutMenuBar(HMENU(w.idOrMenu), width).lines : int16_t(1);
    return lines * GetSystemMetrics(SM_CYMENU);
}

}  // namespace win::user
