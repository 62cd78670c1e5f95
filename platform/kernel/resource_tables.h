// The compiled form of the executable's resources.
//
// The resource compiler (tools/rc, program kw6rc) turns each resource script res/<name>.rc into
// one generated C++ file that defines a `ResourceModule` named `kw6_rc_<name>` made only of the
// constant tables below. Every table is plain constant data: no constructors run, nothing is
// allocated, and the texts are NUL-ended byte strings in the program's Windows-1252 character
// set, exactly the bytes of the script after its escapes are decoded.
//
// Lookups (platform/kernel/resources.h) search the registered modules; resources are keyed by
// (type, name), so a STRING and a DIALOG may share an id. Within one module and one type, the
// compiler refuses duplicate names, and it refuses duplicates across the scripts of one program.
//
// Numbers keep the widths Windows 3.1 gives them: ids 16-bit, dialog units 16-bit signed,
// window styles 32-bit. Style, flag and key values are those of Windows 3.1 (WS_, DS_, BS_, ES_,
// SS_, LBS_, CBS_, SBS_, VK_, MF_, FVIRTKEY ...); the compiler knows them by name, so scripts
// use them without including any header.
#pragma once

#include <cstdint>

namespace win {

// Resource type numbers, as Windows numbers them.
constexpr uint16_t RT_CURSOR = 1;
constexpr uint16_t RT_BITMAP = 2;
constexpr uint16_t RT_ICON = 3;
constexpr uint16_t RT_MENU = 4;
constexpr uint16_t RT_DIALOG = 5;
constexpr uint16_t RT_STRING = 6;
constexpr uint16_t RT_ACCELERATOR = 9;

// The name of a resource: a 16-bit id, or a text name (upper case, as the compiler folds names
// written without quotes). `name` is null for an id.
struct ResourceName {
    uint16_t id;
    const char* name;
};

// STRINGTABLE entry. `text` holds `length` bytes followed by a NUL (a "\0" escape may put
// further NULs inside). Each module's strings are sorted by ascending id.
struct StringResource {
    uint16_t id;
    uint16_t length;
    const char* text;
};

// MENU item. A popup has `Popup` set and its items in `items`/`count`; a command item has its
// command id; a separator has `Separator` set, no text (empty) and id 0. Flag bits are the
// values of the MF_ flags of the same names.
struct MenuItemResource {
    enum Flag : uint16_t {
        Grayed = 0x0001,        // MF_GRAYED   (GRAYED)
        Disabled = 0x0002,      // MF_DISABLED (INACTIVE)
        Checked = 0x0008,       // MF_CHECKED  (CHECKED)
        Popup = 0x0010,         // MF_POPUP    (POPUP)
        MenuBarBreak = 0x0020,  // MF_MENUBARBREAK
        MenuBreak = 0x0040,     // MF_MENUBREAK
        Separator = 0x0800,     // MF_SEPARATOR (MENUITEM SEPARATOR)
        Help = 0x4000,          // MF_HELP     (HELP: right-aligned on the menu bar)
    };
    uint16_t flags;
    uint16_t id;
    const char* text;               // with its '&' mnemonic marks and "\t" before the accelerator text
    const MenuItemResource* items;  // a popup's items, else null
    uint16_t count;
};

// MENU resource: the items of the menu bar (or of a popup menu loaded on its own).
struct MenuResource {
    ResourceName name;
    const MenuItemResource* items;
    uint16_t count;
};

// ACCELERATORS entry. With `VirtKey` the key is a virtual-key code (VK_...; a quoted letter
// is its upper-case code); without it the key is a character code ("^C" gives 3). Flag bits
// are the values of FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL and FALT.
struct AcceleratorResource {
    enum Flag : uint8_t {
        VirtKey = 0x01,
        NoInvert = 0x02,
        Shift = 0x04,
        Control = 0x08,
        Alt = 0x10,
    };
    uint8_t flags;
    uint16_t key;
    uint16_t command;
};

struct AcceleratorTableResource {
    ResourceName name;
    const AcceleratorResource* entries;
    uint16_t count;
};

// One control of a DIALOG, in dialog units of the dialog's font, in the order of the script
// (which is the tab and creation order). `className` is the upper-case name of a built-in
// class ("BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR") or the class text of
// a CONTROL statement as written. `style` already holds WS_CHILD | WS_VISIBLE and the defaults
// of the statement (LTEXT gives SS_LEFT | WS_GROUP, PUSHBUTTON BS_PUSHBUTTON | WS_TABSTOP ...),
// with the script's own style bits added and its NOT bits removed.
// `text` is the control's text; for ICON (and any control whose text is written as a number)
// `text` is null and `textId` names the resource instead.
struct DialogItemResource {
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    uint16_t id;
    uint32_t style;
    const char* className;
    const char* text;
    uint16_t textId;
};

// DIALOG resource (the Windows 3.1 form, no DIALOGEX). `style` is the STYLE statement's value
// (WS_POPUP | WS_BORDER | WS_SYSMENU when there is none), with WS_CAPTION added by CAPTION and
// DS_SETFONT by FONT. `menu` (MENU statement) names a menu resource, `menu.name` null and
// `menu.id` 0 when there is none. `className` is the CLASS statement's text, else null.
// `pointSize` and `faceName` are the FONT statement's (0 and null without one).
struct DialogResource {
    ResourceName name;
    uint32_t style;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    const char* caption;  // "" without CAPTION
    ResourceName menu;
    const char* className;
    int16_t pointSize;
    const char* faceName;
    const DialogItemResource* items;
    uint16_t count;
};

// BITMAP, ICON and CURSOR resources: the whole file that the script names, byte for byte
// (a ".BMP" keeps its BITMAPFILEHEADER; ".ICO" and ".CUR" files keep their directory).
// `type` is RT_BITMAP, RT_ICON or RT_CURSOR; `fileName` is the name written in the script.
struct FileResource {
    uint16_t type;
    ResourceName name;
    const char* fileName;
    const uint8_t* data;
    uint32_t size;
};

// Everything one resource script compiled to. A table with no entries has a null pointer.
struct ResourceModule {
    const char* scriptName;  // "core.rc"
    const StringResource* strings;
    uint16_t stringCount;
    const MenuResource* menus;
    uint16_t menuCount;
    const AcceleratorTableResource* accelerators;
    uint16_t acceleratorCount;
    const DialogResource* dialogs;
    uint16_t dialogCount;
    const FileResource* files;
    uint16_t fileCount;
};

}  // namespace win
