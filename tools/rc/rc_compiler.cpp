/*
 * Turns one resource script into a CompiledScript by running the preprocessor, the parser and a
 * set of size checks in that order. The preprocessor's tokens feed the parser, whose
 * ResourceScript has to pass CheckCounts before it is handed back. Errors leave as exceptions, so
 * a caller gets a full result or none.
 */
#include "tools/rc/rc_compiler.h"

#include "tools/rc/rc_parser.h"
#include "tools/rc/rc_preprocessor.h"

#include <cctype>
#include <filesystem>

namespace rc {

namespace {

constexpr size_t kMaxTableEntries = 0xFFFF;

void CheckCount(size_t count, const char* what, const SourceLocation& where)
{
    if (count > kMaxTableEntries)
        throw RcError(where, std::string("too many ") + what + " (at most 65535)");
}

// The limit holds for each popup level by itself, not for their sum; nested items are reported at
// the top menu's location.
void CheckMenuCounts(const std::vector<MenuItemDef>& items, const SourceLocation& where)
{
    CheckCount(items.size(), "menu items in one menu", where);
    for (const MenuItemDef& item : items)
        CheckMenuCounts(item.items, where);
}

void CheckCounts(const ResourceScript& script, const std::string& file)
{
    const SourceLocation top{file, 1};
    CheckCount(script.strings.size(), "strings", top);
    CheckCount(script.menus.size(), "menus", top);
    CheckCount(script.accelerators.size(), "accelerator tables", top);
    CheckCount(script.dialogs.size(), "dialogs", top);
    CheckCount(script.files.size(), "pictures", top);
    for (const MenuDef& menu : script.menus)
        CheckMenuCounts(menu.items, menu.where);
    for (const AcceleratorTableDef& table : script.accelerators)
        CheckCount(table.entries.size(), "accelerators in one table", table.where);
    for (const DialogDef& dialog : script.dialogs)
        CheckCount(dialog.controls.size(), "controls in one dialog", dialog.where);
}

}  // namespace

std::string DefaultModuleSymbol(const std::string& scriptPath)
{
    // For example res/main-menu.rc gives kw6_rc_main_menu; the prefix also keeps a stem that
    // starts with a digit a valid name.
    std::string stem = std::filesystem::path(scriptPath).stem().string();
    for (char& c : stem) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return "kw6_rc_" + stem;
}

CompiledScript CompileScript(const CompileOptions& options)
{
    Preprocessor preprocessor(options.includeDirs);
    for (const auto& [name, value] : options.defines)
        preprocessor.Define(name, value);
    const std::vector<Token> tokens = preprocessor.Run(options.script);
    ScriptParser parser(tokens, options.includeDirs);
    CompiledScript compiled;
    compiled.script = parser.Parse();
    CheckCounts(compiled.script, options.script);
    compiled.moduleSymbol = options.moduleSymbol.empty() ? DefaultModuleSymbol(options.script) : options.moduleSymbol;
    compiled.scriptName = std::filesystem::path(options.script).filename().string();
    compiled.filesRead = preprocessor.FilesRead();
    compiled.warnings = preprocessor.Warnings();
    // The parser, not the preprocessor, opens the pictures, so their resolved paths are added here
    // for the dependency list.
    for (const FileDef& file : compiled.script.files)
        compiled.filesRead.push_back(file.path);
    return compiled;
}

}  // namespace rc
