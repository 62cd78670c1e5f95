// Menu: a menu bar or popup menu, loaded from a MENU resource or built in code, with the item
// operations the program uses (enabling, checking, inserting, deleting, texts). The menu made
// or loaded here is destroyed with the object unless a window holds it as its menu bar.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/win_types.h"

class Window;

class Menu {
public:
    explicit Menu(uint16_t resourceId);
    static Menu Popup();  // an empty popup menu
    Menu();               // an empty menu bar
    ~Menu();
    Menu(Menu&& other) noexcept;
    Menu& operator=(Menu&&) = delete;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    win::HMENU Handle() const { return handle_; }
    bool isValid() const { return handle_ != 0; }

    // Items by command id (found in the popups too).
    bool EnableItem(uint16_t id);
    bool DisableItem(uint16_t id);  // greyed
    bool isItemEnabled(uint16_t id) const;
    bool CheckItem(uint16_t id);
    bool UnCheckItem(uint16_t id);
    bool isItemChecked(uint16_t id) const;
    std::string ItemText(uint16_t id) const;
    bool ChangeItemText(uint16_t id, const char* text);

    bool AppendItem(uint16_t id, const char* text);
    bool AppendSeparator();
    // Inserts before the item at the position (-1: at the end).
    bool InsertItem(int16_t position, uint16_t id, const char* text);
    bool DeleteItem(uint16_t id);
    int16_t ItemCount() const;
    uint16_t ItemIdAt(int16_t position) const;
    // The popup at a position of this menu (not owned by the result's caller).
    win::HMENU PopupAt(int16_t position) const;

    // Popups: shown at a screen point; the window gets the chosen command.
    bool Track(Window& owner, int16_t screenX, int16_t screenY);

    // A window took the menu as its menu bar: the window destroys it from now on.
    void GivenToWindow() { owned_ = false; }

private:
    Menu(win::HMENU handle, bool owned) : handle_(handle), owned_(owned) {}
    win::HMENU handle_ = 0;
    bool owned_ = true;
};
