// Reads the preprocessed tokens of a resource script into a ResourceScript.
//
// Statements: STRINGTABLE, MENU, ACCELERATORS, DIALOG (the Windows 3.1 form with STYLE,
// CAPTION, MENU, CLASS and FONT, and the controls CONTROL, LTEXT, RTEXT, CTEXT, PUSHBUTTON,
// DEFPUSHBUTTON, PUSHBOX, CHECKBOX, AUTOCHECKBOX, STATE3, AUTO3STATE, RADIOBUTTON,
// AUTORADIOBUTTON, GROUPBOX, EDITTEXT, LISTBOX, COMBOBOX, SCROLLBAR, ICON), BITMAP, ICON and
// CURSOR naming a file, and LANGUAGE (accepted, without effect). Blocks are BEGIN/END or { }.
// Memory options (PRELOAD, DISCARDABLE ...) are accepted and have no effect.
#pragma once

#include "tools/rc/resource_script.h"
#include "tools/rc/token_cursor.h"

#include <string>
#include <vector>

namespace rc {

class ScriptParser {
public:
    // includeDirs are searched, after the script's own folder, for the files that BITMAP,
    // ICON and CURSOR name.
    ScriptParser(const std::vector<Token>& tokens, std::vector<std::string> includeDirs = {});

    // Throws RcError at the first fault.
    ResourceScript Parse();

private:
    void StringTable(const SourceLocation& opened);
    void Menu(const ResName& name, const SourceLocation& where);
    void MenuItems(std::vector<MenuItemDef>& items, int depth);
    uint16_t MenuOptions();
    void Accelerators(const ResName& name, const SourceLocation& where);
    void Dialog(const ResName& name, const SourceLocation& where);
    void Control(DialogDef& dialog);
    void FileResource(uint16_t type, const ResName& name, const SourceLocation& where);

    ResName Name(const char* what);
    int64_t Number();
    int64_t NumberIn(int64_t low, int64_t high, const char* what);
    uint16_t Id(const char* what) { return uint16_t(NumberIn(0, 0xFFFF, what)); }
    uint16_t ControlId() { return uint16_t(NumberIn(-1, 0xFFFF, "control id") & 0xFFFF); }
    int16_t Coordinate(const char* what) { return int16_t(NumberIn(-32768, 32767, what)); }
    std::string Text(const char* what);
    uint32_t Style(uint32_t base);
    void OpenBlock(const char* what);
    bool AtBlockEnd(const SourceLocation& opened, const char* what);
    void MemoryOptions();
    void Comma(const char* context) { cursor_.ExpectPunct(",", context); }
    std::string FindFile(const std::string& name, const std::string& scriptFile) const;

    const std::vector<Token>& tokens_;
    TokenCursor cursor_;
    std::vector<std::string> includeDirs_;
    ResourceScript script_;
};

}  // namespace rc
