/*
 * Turns calls on command ids and positions into window manager calls on one menu handle. A
 * constructor loads the menu, creates it or takes over a handle. Item operations then look
 * commands up by id, while insertion and the popup queries go by position. Failure values of the
 * window manager come back as false.
 */
#include "platform/classlib/menu.h"

#include "platform/classlib/window.h"
#include "platform/kernel/resources.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"

Menu::Menu(uint16_t resourceId) : handle_(win::LoadMenu(win::HINSTANCE(1), win::MAKEINTRESOURCE(resourceId))) {}

Menu::Menu() : handle_(win::CreateMenu()) {}

Menu Menu::Popup() { return Menu(win::CreatePopupMenu(), true); }

// The source keeps handle 0, so its destructor destroys nothing and the menu has one owner.
Menu::Menu(Menu&& other) noexcept : handle_(other.handle_), owned_(other.owned_) { other.handle_ = 0; }

Menu::~Menu()
{
    // The menu may already have gone with a parent menu, so IsMenu is asked before it is
    // destroyed.
    if (owned_ && handle_ && win::IsMenu(handle_))
        win::DestroyMenu(handle_);
}

bool Menu::EnableItem(uint16_t id)
{
    // The call returns the previous state, or -1 for a missing id, so enabling an enabled item
    // still answers true.
    return win::EnableMenuItem(handle_, id, win::MF_BYCOMMAND | win::MF_ENABLED) != -1;
}

bool Menu::DisableItem(uint16_t id)
{
    return win::EnableMenuItem(handle_, id, win::MF_BYCOMMAND | win::MF_GRAYED) != -1;
}

bool Menu::isItemEnabled(uint16_t id) const
{
    const win::UINT state = win::GetMenuState(handle_, id, win::MF_BYCOMMAND);
    return state != win::UINT(-1) && (state & (win::MF_GRAYED | win::MF_DISABLED)) == 0;
}

bool Menu::CheckItem(uint16_t id)
{
    return win::CheckMenuItem(handle_, id, win::MF_BYCOMMAND | win::MF_CHECKED) != win::DWORD(-1);
}

bool Menu::UnCheckItem(uint16_t id)
{
    return win::CheckMenuItem(handle_, id, win::MF_BYCOMMAND | win::MF_UNCHECKED) != win::DWORD(-1);
}

bool Menu::isItemChecked(uint16_t id) const
{
    const win::UINT state = win::GetMenuState(handle_, id, win::MF_BYCOMMAND);
    // -1 has every bit set: without the first test a missing item would count as checked.
    return state != win::UINT(-1) && (state & win::MF_CHECKED) != 0;
}

std::string Menu::ItemText(uint16_t id) const
{
    char text[256] = {};
    win::GetMenuString(handle_, id, text, int16_t(sizeof(text)), win::MF_BYCOMMAND);
    return text;
}

bool Menu::ChangeItemText(uint16_t id, const char* text)
{
    const win::UINT state = win::GetMenuState(handle_, id, win::MF_BYCOMMAND);
    if (state == win::UINT(-1))
        return false;
    // ModifyMenu replaces the item's flags along with its text, so a greyed, checked item would
    // come back enabled and unchecked without these bits.
    const win::UINT keep = state & (win::MF_GRAYED | win::MF_DISABLED | win::MF_CHECKED);
    return win::ModifyMenu(handle_, id, win::MF_BYCOMMAND | win::MF_STRING | keep, id, text) != 0;
}

bool Menu::AppendItem(uint16_t id, const char* text) { return win::AppendMenu(handle_, win::MF_STRING, id, text) != 0; }

bool Menu::AppendSeparator() { return win::AppendMenu(handle_, win::MF_SEPARATOR, 0, nullptr) != 0; }

bool Menu::InsertItem(int16_t position, uint16_t id, const char* text)
{
    // Any negative position becomes UINT(-1), which appends.
    return win::InsertMenu(handle_, win::UINT(position < 0 ? -1 : position), win::MF_BYPOSITION | win::MF_STRING, id,
                           text) != 0;
}

bool Menu::DeleteItem(uint16_t id) { return win::DeleteMenu(handle_, id, win::MF_BYCOMMAND) != 0; }

int16_t Menu::ItemCount() const { return win::GetMenuItemCount(handle_); }

uint16_t Menu::ItemIdAt(int16_t position) const { return uint16_t(win::GetMenuItemID(handle_, position)); }

win::HMENU Menu::PopupAt(int16_t position) const { return win::GetSubMenu(handle_, position); }

bool Menu::Track(Window& owner, int16_t screenX, int16_t screenY)
{
    return win::TrackPopupMenu(handle_, win::TPM_LEFTALIGN | win::TPM_RIGHTBUTTON, screenX, screenY, 0, owner.Handle(),
                               nullptr) != 0;
}
