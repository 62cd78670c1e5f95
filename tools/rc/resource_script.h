// What the parser makes of one resource script: the resources it defines, before they are
// written out as the constant tables of platform/kernel/resource_tables.h.
#pragma once

#include "tools/rc/rc_error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// An id, or a text name (names written without quotes are folded to upper case).
struct ResName {
    bool isId = true;
    uint16_t id = 0;
    std::string name;

    std::string Text() const { return isId ? std::to_string(id) : "\"" + name + "\""; }
    // Names match without regard to case; an id never matches a name.
    bool Matches(const ResName& other) const;
};

struct StringDef {
    uint16_t id = 0;
    std::string text;
    SourceLocation where;
};

struct MenuItemDef {
    uint16_t flags = 0;  // MenuItemResource::Flag bits
    uint16_t id = 0;
    std::string text;
    std::vector<MenuItemDef> items;  // a popup's items
};

struct MenuDef {
    ResName name;
    std::vector<MenuItemDef> items;
    SourceLocation where;
};

struct AcceleratorDef {
    uint8_t flags = 0;  // AcceleratorResource::Flag bits
    uint16_t key = 0;
    uint16_t command = 0;
};

struct AcceleratorTableDef {
    ResName name;
    std::vector<AcceleratorDef> entries;
    SourceLocation where;
};

struct ControlDef {
    std::string className;
    bool textIsId = false;
    std::string text;
    uint16_t textId = 0;
    uint16_t id = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogDef {
    ResName name;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    bool hasMenu = false;
    ResName menu;
    bool hasClass = false;
    std::string className;
    bool hasFont = false;
    int16_t pointSize = 0;
    std::string faceName;
    std::vector<ControlDef> controls;
    SourceLocation where;
};

// BITMAP, ICON or CURSOR: the named file's bytes.
struct FileDef {
    uint16_t type = 0;  // RT_BITMAP, RT_ICON or RT_CURSOR
    ResName name;
    std::string fileName;  // as written
    std::string path;      // where it was found
    std::vector<uint8_t> data;
    SourceLocation where;
};

struct ResourceScript {
    std::vector<StringDef> strings;  // sorted by id once parsed
    std::vector<MenuDef> menus;
    std::vector<AcceleratorTableDef> accelerators;
    std::vector<DialogDef> dialogs;
    std::vector<FileDef> files;
};

// Resource type numbers (the same as RT_ in platform/kernel/resource_tables.h).
constexpr uint16_t kTypeCursor = 1;
constexpr uint16_t kTypeBitmap = 2;
constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeMenu = 4;
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeString = 6;
constexpr uint16_t kTypeAccelerator = 9;

const char* TypeKeyword(uint16_t type);

}  // namespace rc
