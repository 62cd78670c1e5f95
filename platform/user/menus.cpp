// Menus as data: making, loading, changing and reading menus; accelerator tables.
#include "platform/user/menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/kernel/resources.h"
#include "platform/user/menu_table.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

// The table is made on the first call. A map keeps its nodes in place, so a Menu pointer stays
// good while other menus are added or destroyed, and dies only with its own entry.
std::map<HMENU, Menu>& Menus()
{
    static std::map<HMENU, Menu> menus;
    return menus;
}

// The counter moves on before each test, so the first handle is 0x2001 and 0x2000 comes up only
// after the wrap at 0xFFF0. A destroyed menu's handle is thus not given out again until the
// counter comes round. The tries outnumber the handles in the range, so 0 means that all of them
// are taken.
HMENU NewMenu(bool popup)
{
    static HMENU next = 0x2000;
    auto& menus = Menus();
    for (uint32_t tries = 0; tries < 0xFFFF; ++tries) {
        next = HMENU(next >= 0xFFF0 ? 0x2000 : next + 1);
        if (!menus.count(next)) {
            menus[next].isPopup = popup;
            return next;
        }
    }
    return 0;
}

// Searches depth first in item order: a popup's contents are tried where the popup stands, before
// the items after it, and the first match wins. The depth limit ends the search when menus contain
// one another. holder and position are written only on a match.
MenuItem* FindByCommand(HMENU menu, UINT id, HMENU* holder, size_t* position, int depth)
{
    Menu* m = FindMenu(menu);
    if (!m || depth > 16)
        return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        if (!(item.flags & MF_POPUP) && !(item.flags & MF_SEPARATOR) && item.id == id) {
            if (holder)
                *holder = menu;
            if (position)
                *position = i;
            return &item;
        }
        if (item.flags & MF_POPUP)
            if (MenuItem* inner = FindByCommand(item.popup, id, holder, position, depth + 1))
                return inner;
    }
    return nullptr;
}

void DestroyTree(HMENU menu, int depth)
{
    auto it = Menus().find(menu);
    if (it == Menus().end() || depth > 16)
        return;
    // The popup handles are copied out first because erasing the menu frees its items. Erasing
    // before descending means that a popup leading back here, or one listed twice, is simply not
    // found the second time.
    std::vector<HMENU> popups;
    for (const MenuItem& item : it->second.items)
        if (item.flags & MF_POPUP)
            popups.push_back(item.popup);
    Menus().erase(it);
    for (HMENU p : popups)
        DestroyTree(p, depth + 1);
}

// Turns one level of a resource into a menu and calls itself for each popup, linking the new
// handle into the parent item. A null item list gives an empty menu, whatever the count.
HMENU Build(const MenuItemResource* items, uint16_t count, bool popup, int depth)
{
    const HMENU menu = NewMenu(popup);
    if (!menu)
        return 0;
    for (uint16_t i = 0; i < count && items; ++i) {
        const MenuItemResource& r = items[i];
        MenuItem item;
        // Only state and layout bits are taken over; whether the item is a separator or a popup is
        // decided below from the resource's own flags.
        item.flags = r.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
        item.text = r.text ? r.text : "";
        if (r.flags & MenuItemResource::Separator) {
            item.flags = MF_SEPARATOR;
            item.text.clear();
        } else if (r.flags & MenuItemResource::Popup) {
            // A popup nested too deep is left out with all its contents, which also bounds the
            // recursion.
            if (depth > 16)
                continue;
            item.flags |= MF_POPUP;
            item.popup = Build(r.items, r.count, true, depth + 1);
        } else {
            item.id = r.id;
        }
        FindMenu(menu)->items.push_back(item);
    }
    return menu;
}

// idOrPopup is read as a menu handle with MF_POPUP, is ignored for a separator, and is a command
// id otherwise. Flags that only steer the call, such as MF_BYPOSITION, are masked off and not
// stored.
MenuItem MakeItem(UINT flags, UINT idOrPopup, const char* text)
{
    MenuItem item;
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK |
                          MF_MENUBREAK | MF_HELP | MF_BITMAP | MF_OWNERDRAW);
    if (flags & MF_POPUP)
        item.popup = HMENU(idOrPopup);
    else if (!(flags & MF_SEPARATOR))
        item.id = idOrPopup;
    // For bitmap and owner-drawn items the text argument may carry a handle or application data
    // instead of a string, so it must not be read as one.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        item.text = text;
    return item;
}

}  // namespace

Menu* FindMenu(HMENU menu)
{
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second;
}

// A position counts only within the given menu, while a command is also looked for in its popups,
// so holder may come back as a different menu. The returned pointer is into the holder's item
// vector: inserting or erasing items there makes it stale.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder, size_t* position)
{
    if (flags & MF_BYPOSITION) {
        Menu* m = FindMenu(menu);
        if (!m || item >= m->items.size())
            return nullptr;
        if (holder)
            *holder = menu;
        if (position)
            *position = item;
        return &m->items[item];
    }
    return FindByCommand(menu, item, holder, position, 0);
}

bool IsCommandDisabled(HMENU menu, UINT id)
{
    // A command with no item in the menu counts as enabled, so an accelerator works without a menu
    // entry of its own.
    const MenuItem* item = FindMenuItem(menu, id, MF_BYCOMMAND);
    return item && (item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace win::user

namespace win {

using namespace user;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

HMENU LoadMenu(HINSTANCE, const char* name)
{
    if (!name)
        return 0;
    const MenuResource* r = FindMenuResource(ResourceNameOf(name));
    // Every call builds a fresh menu with its own handles, so changes to one copy do not show in
    // another.
    return r ? Build(r->items, r->count, false, 0) : HMENU(0);
}

BOOL DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu))
        return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text)
{
    // The position is beyond any item count, so InsertMenu keeps its default place at the end.
    // Forcing MF_BYPOSITION stops it from being looked up as a command id.
    return InsertMenu(menu, UINT(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, const char* text)
{
    Menu* m = FindMenu(menu);
    if (!m)
        return FALSE;
    // A menu inserted directly into itself would make every walk through it circle, so that is
    // refused along with an unknown popup.
    if ((flags & MF_POPUP) && (!FindMenu(HMENU(idOrPopup)) || HMENU(idOrPopup) == menu))
        return FALSE;
    HMENU holder = menu;
    // The end is the default: with three items, position 1 inserts before the second, while
    // position 7 leaves this at 3. By command, the new item goes in front of the one found, inside
    // whichever popup holds it.
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size())
            at = position;
    } else if (!FindMenuItem(menu, position, MF_BYCOMMAND, &holder, &at)) {
        return FALSE;
    }
    Menu* target = FindMenu(holder);
    target->items.insert(target->items.begin() + ptrdiff_t(at), MakeItem(flags, idOrPopup, text));
    return TRUE;
}

// The whole item is replaced, not merged: a checked item modified without MF_CHECKED loses its
// check mark, and its highlight is reset too.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, const char* text)
{
    MenuItem* item = FindMenuItem(menu, position, flags & MF_BYPOSITION);
    if (!item)
        return FALSE;
    // Tested before the assignment, so a failed call leaves the item as it was.
    if ((flags & MF_POPUP) && !FindMenu(HMENU(idOrPopup)))
        return FALSE;
    *item = MakeItem(flags, idOrPopup, text);
    return TRUE;
}

namespace {

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroyPopup)
{
    HMENU holder = 0;
    size_t at = 0;
    MenuItem* item = FindMenuItem(menu, position, flags & MF_BYPOSITION, &holder, &at);
    if (!item)
        return FALSE;
    // Read before the erase, after which item no longer points at this entry. Without destroyPopup
    // the popup stays in the table under its handle, and the caller has to destroy it or insert it
    // again.
    const HMENU popup = (item->flags & MF_POPUP) ? item->popup : HMENU(0);
    Menu* m = FindMenu(holder);
    m->items.erase(m->items.begin() + ptrdiff_t(at));
    if (destroyPopup && popup)
        DestroyMenu(popup);
    return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

int16_t EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = FindMenuItem(menu, item, flags & MF_BYPOSITION);
    if (!it)
        return -1;
    const int16_t old = int16_t(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so MF_ENABLED, which is 0, clears them: enabling a grayed
    // item returns 1 and leaves neither bit set.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = FindMenuItem(menu, item, flags & MF_BYPOSITION);
    if (!it)
        return DWORD(-1);
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    const MenuItem* it = FindMenuItem(menu, item, flags & MF_BYPOSITION);
    if (!it)
        return UINT(-1);
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_HELP | MF_BITMAP | MF_OWNERDRAW);
    // The highlight is kept outside flags, so it has to be merged in here.
    if (it->hilite)
        state |= MF_HILITE;
    if (it->flags & MF_POPUP) {
        const Menu* sub = FindMenu(it->popup);
        // A popup's upper flags give way to its item count, capped at 255: a grayed popup with 5
        // items has 0x11 in the low byte and answers 0x0511.
        state = (state & 0xFF) | (UINT(std::min<size_t>(sub ? sub->items.size() : 0, 0xFF)) << 8);
    }
    return state;
}

int16_t GetMenuString(HMENU menu, UINT item, char* buffer, int16_t size, UINT flags)
{
    // Emptied before the lookup, so the caller has a valid string even when there is no such item.
    if (buffer && size > 0)
        buffer[0] = '\0';
    const MenuItem* it = FindMenuItem(menu, item, flags & MF_BYPOSITION);
    if (!it || !buffer || size <= 0)
        return 0;
    // One byte is held back for the terminator, which the result does not count: with size 5,
    // "Options" is cut to "Opti" and the answer is 4.
    const size_t n = std::min(it->text.size(), size_t(size - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = '\0';
    return int16_t(n);
}

int16_t GetMenuItemCount(HMENU menu)
{
    const Menu* m = FindMenu(menu);
    return m ? int16_t(m->items.size()) : int16_t(-1);
}

UINT GetMenuItemID(HMENU menu, int16_t position)
{
    const Menu* m = FindMenu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return UINT(-1);
    const MenuItem& item = m->items[size_t(position)];
    return (item.flags & MF_POPUP) ? UINT(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int16_t position)
{
    const Menu* m = FindMenu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return 0;
    const MenuItem& item = m->items[size_t(position)];
    return (item.flags & MF_POPUP) ? item.popup : HMENU(0);
}

BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = FindMenuItem(menu, item, flags & MF_BYPOSITION);
    if (!it)
        return FALSE;
    it->hilite = (flags & MF_HILITE) != 0;
    // Redrawn only when the menu passed is the window's own bar; for another menu just the state
    // changes.
    if (GetMenu(window) == menu)
        DrawMenuBar(window);
    return TRUE;
}

// ---- Accelerators -------------------------------------------------------------------------------

namespace {

struct AcceleratorTable {
    // Borrowed from the compiled resources: destroying the handle drops this entry and leaves the
    // resource alone.
    const AcceleratorTableResource* resource = nullptr;
};

std::map<HACCEL, AcceleratorTable>& Accelerators()
{
    static std::map<HACCEL, AcceleratorTable> tables;
    return tables;
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, const char* name)
{
    if (!name)
        return 0;
    const AcceleratorTableResource* r = FindAcceleratorResource(ResourceNameOf(name));
    if (!r)
        return 0;
    // One handle per table: loading it again gives the same one, as Windows shares resources.
    for (const auto& [handle, table] : Accelerators())
        if (table.resource == r)
            return handle;
    // The count gives only a first guess. With 0x7001 to 0x7003 loaded and 0x7001 destroyed, the
    // size is 2 and the guess 0x7003 is still in use, so the loop moves on to 0x7004.
    HACCEL handle = HACCEL(0x7000 + Accelerators().size() + 1);
    while (Accelerators().count(handle))
        handle = HACCEL(handle + 1);
    Accelerators()[handle].resource = r;
    return handle;
}

BOOL DestroyAccelerators(HACCEL table) { return Accelerators().erase(table) ? TRUE : FALSE; }

// Takes the first entry that fits the message kind, the key and the modifiers. A nonzero answer
// means the key is used up and the caller should not translate or dispatch the message as well.
int16_t TranslateAccelerator(HWND window, HACCEL table, MSG* msg)
{
    if (!msg || !window || !IsWindow(window))
        return 0;
    auto it = Accelerators().find(table);
    if (it == Accelerators().end() || !it->second.resource)
        return 0;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR)
        return 0;
    const bool keyMessage = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // In the WM_SYS messages bit 29 of lParam tells that Alt was down when the key was pressed, so
    // it counts even if Alt has been released since.
    const bool alt = (m == WM_SYSKEYDOWN || m == WM_SYSCHAR)
                         ? (DWORD(msg->lParam) & 0x20000000) != 0 || GetKeyState(VK_MENU) < 0
                         : GetKeyState(VK_MENU) < 0;
    const AcceleratorTableResource& r = *it->second.resource;
    for (uint16_t i = 0; i < r.count; ++i) {
        const AcceleratorResource& e = r.entries[i];
        const bool virtKey = (e.flags & AcceleratorResource::VirtKey) != 0;
        // Virtual-key entries match only key-down messages and character entries only character
        // messages, so one key press is not tested against both kinds in the same message.
        if (virtKey != keyMessage)
            continue;
        if (msg->wParam != e.key)
            continue;
        // Shift and Control must match exactly: an entry for Ctrl+S does not take Ctrl+Shift+S. A
        // character entry skips this test because the character already reflects those keys; Alt
        // is compared for both kinds.
        if (virtKey) {
            if (shift != ((e.flags & AcceleratorResource::Shift) != 0))
                continue;
            if (control != ((e.flags & AcceleratorResource::Control) != 0))
                continue;
        }
        if (alt != ((e.flags & AcceleratorResource::Alt) != 0))
            continue;
        // The menu gets its chance to bring its items up to date; a disabled item's key does nothing.
        const HWND top = TopLevelOf(window);
        const HMENU menu = GetMenu(top);
        if (menu)
            SendMessage(top, WM_INITMENU, WPARAM(menu), 0);
        if (menu && IsCommandDisabled(menu, e.command))
            return 1;
        // The command goes to the window passed in, although the menu consulted is that of its
        // top-level window. The 1 in the high word marks it as coming from an accelerator.
        SendMessage(window, WM_COMMAND, WPARAM(e.command), MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}

}  // namespace win
