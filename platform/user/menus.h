// Menus: menu bars and popup menus as the window manager keeps them, made in code or loaded
// from compiled MENU resources; the menu bar drawn in the frame of its window and operated by
// mouse and keyboard (Alt or F10, mnemonics, arrows, Enter, Escape); popups tracked anywhere.
// Accelerator tables from compiled ACCELERATORS resources turn keys into WM_COMMAND.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"

namespace win {

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// WM_ENTERIDLE: what the modal loop that went idle is showing (wParam).
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// A MENU resource by name or MAKEINTRESOURCE id; 0 when there is none.
HMENU LoadMenu(HINSTANCE instance, const char* name);
BOOL DestroyMenu(HMENU menu);  // with its popups
BOOL IsMenu(HMENU menu);

// idOrPopup is the command id, or with MF_POPUP the popup menu's handle.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, const char* text);  // position -1: the end
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, const char* text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps the popup for the caller

// By command (searching popups too) or by position; the previous state, or -1 for no such item.
int16_t EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // UINT(-1) for none; a popup's count in the high byte
int16_t GetMenuString(HMENU menu, UINT item, char* buffer, int16_t size, UINT flags);
int16_t GetMenuItemCount(HMENU menu);              // -1 for no menu
UINT GetMenuItemID(HMENU menu, int16_t position);  // UINT(-1) for a popup or no item
HMENU GetSubMenu(HMENU menu, int16_t position);
BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags);

void DrawMenuBar(HWND window);
// The window's system menu (Restore, Minimize, Maximize, Close), made on first use; its choices
// reach the window as WM_SYSCOMMAND. revert TRUE throws the window's copy away and returns 0.
// A press on the system-menu box or Alt+Space opens it; a double click on the box closes the window.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Shows the popup at the screen point and tracks it until an item is chosen (WM_COMMAND is
// posted to the owner) or the menu is left. FALSE for no such menu.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int16_t x, int16_t y, int16_t reserved, HWND owner, const RECT* rect);

HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
BOOL DestroyAccelerators(HACCEL table);
// A key message matching an entry of the table sends WM_COMMAND (id, MAKELONG(0, 1)) to the
// window and answers nonzero; a command of a disabled menu item is not sent, but the key is used.
int16_t TranslateAccelerator(HWND window, HACCEL table, MSG* msg);

}  // namespace win

namespace win::user {

// Drawn into the frame by the frame painter, after the strip it leaves for the bar.
void PaintMenuBar(HWND window);
// What DefWindowProc does for a window's menu: Alt alone or F10 opens the bar, Alt with a letter
// opens the popup of that mnemonic, a press on the bar tracks it. True when it handled the message.
bool MenuDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The menu bar item boxes of a window, in window coordinates (tests and the mouse use them).
bool MenuBarItemRect(HWND window, int16_t position, RECT* rect);

}  // namespace win::user
