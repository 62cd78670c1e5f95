/*
 * Looks up a symbol name in a hash table of fixed names and gives its number, or nothing when the
 * name is unknown. BuiltinSymbol is the way in; Table builds the map at the first lookup and hands
 * out the same one afterwards. The numeric keypad and function keys are added by loops, as their
 * codes are consecutive, and the other names are written out. Once built, the table is only read.
 */
#include "tools/rc/builtin_symbols.h"

#include <string_view>
#include <unordered_map>

namespace rc {

namespace {

// Returns a reference to a function-local static, so lookups share one map and copy nothing. Being
// local, it is also ready for a lookup made while other static objects are still being
// initialised, which a map at namespace scope would not guarantee.
const std::unordered_map<std::string_view, int64_t>& Table()
{
    // The lambda is called on the spot, so loops can fill the map and it still ends up const. C++
    // runs this initialiser once, even when several threads make the first call together.
    static const std::unordered_map<std::string_view, int64_t> table = [] {
        // The keys are views and own no characters, so each must point to text that lasts as long
        // as the program, as string literals do; a key made from a temporary std::string would
        // dangle. With int64_t values 0x80000000 stays positive while IDC_STATIC can be -1. Names
        // may share a number, as WS_GROUP and WS_MINIMIZEBOX do, so a number does not lead back to
        // one name. Combined styles are stored already joined: WS_CAPTION 0x00C00000 is WS_BORDER
        // 0x00800000 | WS_DLGFRAME 0x00400000.
        std::unordered_map<std::string_view, int64_t> t = {
            // Window styles.
            {"WS_OVERLAPPED", 0x00000000},
            {"WS_TILED", 0x00000000},
            {"WS_POPUP", 0x80000000},
            {"WS_CHILD", 0x40000000},
            {"WS_CHILDWINDOW", 0x40000000},
            {"WS_MINIMIZE", 0x20000000},
            {"WS_ICONIC", 0x20000000},
            {"WS_VISIBLE", 0x10000000},
            {"WS_DISABLED", 0x08000000},
            {"WS_CLIPSIBLINGS", 0x04000000},
            {"WS_CLIPCHILDREN", 0x02000000},
            {"WS_MAXIMIZE", 0x01000000},
            {"WS_CAPTION", 0x00C00000},
            {"WS_BORDER", 0x00800000},
            {"WS_DLGFRAME", 0x00400000},
            {"WS_VSCROLL", 0x00200000},
            {"WS_HSCROLL", 0x00100000},
            {"WS_SYSMENU", 0x00080000},
            {"WS_THICKFRAME", 0x00040000},
            {"WS_SIZEBOX", 0x00040000},
            {"WS_GROUP", 0x00020000},
            {"WS_TABSTOP", 0x00010000},
            {"WS_MINIMIZEBOX", 0x00020000},
            {"WS_MAXIMIZEBOX", 0x00010000},
            {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
            {"WS_TILEDWINDOW", 0x00CF0000},
            {"WS_POPUPWINDOW", 0x80880000},
            // Dialog styles.
            {"DS_ABSALIGN", 0x0001},
            {"DS_SYSMODAL", 0x0002},
            {"DS_LOCALEDIT", 0x0020},
            {"DS_SETFONT", 0x0040},
            {"DS_MODALFRAME", 0x0080},
            {"DS_NOIDLEMSG", 0x0100},
            // Buttons.
            {"BS_PUSHBUTTON", 0x0},
            {"BS_DEFPUSHBUTTON", 0x1},
            {"BS_CHECKBOX", 0x2},
            {"BS_AUTOCHECKBOX", 0x3},
            {"BS_RADIOBUTTON", 0x4},
            {"BS_3STATE", 0x5},
            {"BS_AUTO3STATE", 0x6},
            {"BS_GROUPBOX", 0x7},
            {"BS_USERBUTTON", 0x8},
            {"BS_AUTORADIOBUTTON", 0x9},
            {"BS_OWNERDRAW", 0xB},
            {"BS_LEFTTEXT", 0x20},
            // Edit controls.
            {"ES_LEFT", 0x0000},
            {"ES_CENTER", 0x0001},
            {"ES_RIGHT", 0x0002},
            {"ES_MULTILINE", 0x0004},
            {"ES_UPPERCASE", 0x0008},
            {"ES_LOWERCASE", 0x0010},
            {"ES_PASSWORD", 0x0020},
            {"ES_AUTOVSCROLL", 0x0040},
            {"ES_AUTOHSCROLL", 0x0080},
            {"ES_NOHIDESEL", 0x0100},
            {"ES_OEMCONVERT", 0x0400},
            {"ES_READONLY", 0x0800},
            {"ES_WANTRETURN", 0x1000},
            // Statics.
            {"SS_LEFT", 0x00},
            {"SS_CENTER", 0x01},
            {"SS_RIGHT", 0x02},
            {"SS_ICON", 0x03},
            {"SS_BLACKRECT", 0x04},
            {"SS_GRAYRECT", 0x05},
            {"SS_WHITERECT", 0x06},
            {"SS_BLACKFRAME", 0x07},
            {"SS_GRAYFRAME", 0x08},
            {"SS_WHITEFRAME", 0x09},
            {"SS_SIMPLE", 0x0B},
            {"SS_LEFTNOWORDWRAP", 0x0C},
            {"SS_NOPREFIX", 0x80},
            // List boxes.
            {"LBS_NOTIFY", 0x0001},
            {"LBS_SORT", 0x0002},
            {"LBS_NOREDRAW", 0x0004},
            {"LBS_MULTIPLESEL", 0x0008},
            {"LBS_OWNERDRAWFIXED", 0x0010},
            {"LBS_OWNERDRAWVARIABLE", 0x0020},
            {"LBS_HASSTRINGS", 0x0040},
            {"LBS_USETABSTOPS", 0x0080},
            {"LBS_NOINTEGRALHEIGHT", 0x0100},
            {"LBS_MULTICOLUMN", 0x0200},
            {"LBS_WANTKEYBOARDINPUT", 0x0400},
            {"LBS_EXTENDEDSEL", 0x0800},
            {"LBS_DISABLENOSCROLL", 0x1000},
            {"LBS_STANDARD", 0x00A00003},
            // Combo boxes.
            {"CBS_SIMPLE", 0x0001},
            {"CBS_DROPDOWN", 0x0002},
            {"CBS_DROPDOWNLIST", 0x0003},
            {"CBS_OWNERDRAWFIXED", 0x0010},
            {"CBS_OWNERDRAWVARIABLE", 0x0020},
            {"CBS_AUTOHSCROLL", 0x0040},
            {"CBS_OEMCONVERT", 0x0080},
            {"CBS_SORT", 0x0100},
            {"CBS_HASSTRINGS", 0x0200},
            {"CBS_NOINTEGRALHEIGHT", 0x0400},
            {"CBS_DISABLENOSCROLL", 0x0800},
            // Scroll bars.
            {"SBS_HORZ", 0x0000},
            {"SBS_VERT", 0x0001},
            {"SBS_TOPALIGN", 0x0002},
            {"SBS_LEFTALIGN", 0x0002},
            {"SBS_BOTTOMALIGN", 0x0004},
            {"SBS_RIGHTALIGN", 0x0004},
            {"SBS_SIZEBOXTOPLEFTALIGN", 0x0002},
            {"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x0004},
            {"SBS_SIZEBOX", 0x0008},
            // Dialog button ids.
            {"IDOK", 1},
            {"IDCANCEL", 2},
            {"IDABORT", 3},
            {"IDRETRY", 4},
            {"IDIGNORE", 5},
            {"IDYES", 6},
            {"IDNO", 7},
            {"IDC_STATIC", -1},
            // Virtual keys.
            {"VK_LBUTTON", 0x01},
            {"VK_RBUTTON", 0x02},
            {"VK_CANCEL", 0x03},
            {"VK_MBUTTON", 0x04},
            {"VK_BACK", 0x08},
            {"VK_TAB", 0x09},
            {"VK_CLEAR", 0x0C},
            {"VK_RETURN", 0x0D},
            {"VK_SHIFT", 0x10},
            {"VK_CONTROL", 0x11},
            {"VK_MENU", 0x12},
            {"VK_PAUSE", 0x13},
            {"VK_CAPITAL", 0x14},
            {"VK_ESCAPE", 0x1B},
            {"VK_SPACE", 0x20},
            {"VK_PRIOR", 0x21},
            {"VK_NEXT", 0x22},
            {"VK_END", 0x23},
            {"VK_HOME", 0x24},
            {"VK_LEFT", 0x25},
            {"VK_UP", 0x26},
            {"VK_RIGHT", 0x27},
            {"VK_DOWN", 0x28},
            {"VK_SELECT", 0x29},
            {"VK_PRINT", 0x2A},
            {"VK_EXECUTE", 0x2B},
            {"VK_SNAPSHOT", 0x2C},
            {"VK_INSERT", 0x2D},
            {"VK_DELETE", 0x2E},
            {"VK_HELP", 0x2F},
            {"VK_MULTIPLY", 0x6A},
            {"VK_ADD", 0x6B},
            {"VK_SEPARATOR", 0x6C},
            {"VK_SUBTRACT", 0x6D},
            {"VK_DECIMAL", 0x6E},
            {"VK_DIVIDE", 0x6F},
            {"VK_NUMLOCK", 0x90},
            {"VK_SCROLL", 0x91},
        };
        // The position in the array gives the code, so the order must stay 0 to 9.
        static const char* const numpad[] = {"VK_NUMPAD0", "VK_NUMPAD1", "VK_NUMPAD2", "VK_NUMPAD3", "VK_NUMPAD4",
                                             "VK_NUMPAD5", "VK_NUMPAD6", "VK_NUMPAD7", "VK_NUMPAD8", "VK_NUMPAD9"};
        // VK_NUMPAD9 gets 0x60 + 9 = 0x69, just below VK_MULTIPLY at 0x6A. emplace leaves an
        // existing entry alone, so a name also listed above would silently keep the value given
        // there.
        for (int i = 0; i < 10; ++i)
            t.emplace(numpad[i], 0x60 + i);
        // Index 0 holds VK_F1, so the number in a name is one more than its index.
        static const char* const functionKeys[] = {"VK_F1",  "VK_F2",  "VK_F3",  "VK_F4",  "VK_F5",  "VK_F6",
                                                   "VK_F7",  "VK_F8",  "VK_F9",  "VK_F10", "VK_F11", "VK_F12",
                                                   "VK_F13", "VK_F14", "VK_F15", "VK_F16", "VK_F17", "VK_F18",
                                                   "VK_F19", "VK_F20", "VK_F21", "VK_F22", "VK_F23", "VK_F24"};
        // VK_F10, at index 9, gets 0x70 + 9 = 0x79, and VK_F24 gets 0x70 + 23 = 0x87, still below
        // VK_NUMLOCK at 0x90. The bound must follow the length of the array.
        for (int i = 0; i < 24; ++i)
            t.emplace(functionKeys[i], 0x70 + i);
        return t;
    }();
    return table;
}

}  // namespace

// The whole name must match, case included: "ws_child" gives nullopt. Callers must test the
// optional and not the number, because 0 (WS_OVERLAPPED) and -1 (IDC_STATIC) are both real values.
std::optional<int64_t> BuiltinSymbol(const std::string& name)
{
    const auto& table = Table();
    // The string converts to a view for the search without a copy of its text.
    auto found = table.find(name);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

}  // namespace rc
