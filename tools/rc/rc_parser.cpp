/*
 * Builds a ResourceScript from the token list by recursive descent, one statement at a time. Parse
 * reads a name and a type and passes control to the method for that type, which first refuses a
 * duplicate, then reads its body through the shared cursor_ and appends the finished definition to
 * script_. Numbers and styles go through ExpressionEvaluator, with names looked up by
 * BuiltinSymbol. Pictures are found on disk and loaded during parsing. The first fault throws
 * RcError, so a partly filled script_ is never returned.
 */
#include "tools/rc/rc_parser.h"

#include "tools/rc/builtin_symbols.h"
#include "tools/rc/expression_evaluator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>

namespace fs = std::filesystem;

namespace rc {

namespace {

constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
// Includes the WS_BORDER bit: 0x00C00000 is 0x00800000 plus 0x00400000, so a caption always brings
// a border.
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t DS_SETFONT = 0x0040;

// These have the values of the Windows MF_ menu flags and are combined by OR in
// MenuItemDef::flags.
constexpr uint16_t kMenuGrayed = 0x0001;
constexpr uint16_t kMenuDisabled = 0x0002;
constexpr uint16_t kMenuChecked = 0x0008;
constexpr uint16_t kMenuPopup = 0x0010;
constexpr uint16_t kMenuBarBreak = 0x0020;
constexpr uint16_t kMenuBreak = 0x0040;
constexpr uint16_t kMenuSeparator = 0x0800;
constexpr uint16_t kMenuHelp = 0x4000;

// Same values as the Windows accelerator flags FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL and FALT.
constexpr uint8_t kAccelVirtKey = 0x01;
constexpr uint8_t kAccelNoInvert = 0x02;
constexpr uint8_t kAccelShift = 0x04;
constexpr uint8_t kAccelControl = 0x08;
constexpr uint8_t kAccelAlt = 0x10;

// The menu itself is depth 0, so popups may nest eight levels deep. The bound also limits the
// recursion of MenuItems and of CheckMenuCounts.
constexpr int kMaxMenuDepth = 8;
constexpr uintmax_t kMaxFileSize = 8u << 20;

// How each control statement is written and what it makes.
enum class ControlShape { Text, NoText, Icon, Generic };
// style holds the bits that the keyword adds to WS_CHILD and WS_VISIBLE; shape tells Control which
// operands follow. className is null for CONTROL, which names its class in the statement.
struct ControlKind {
    const char* keyword;
    const char* className;
    uint32_t style;
    ControlShape shape;
};

// Control scans the whole table without stopping at a match, which relies on each keyword standing
// here once.
const ControlKind kControls[] = {
    {"LTEXT", "STATIC", 0x00 | WS_GROUP, ControlShape::Text},
    {"CTEXT", "STATIC", 0x01 | WS_GROUP, ControlShape::Text},
    {"RTEXT", "STATIC", 0x02 | WS_GROUP, ControlShape::Text},
    {"PUSHBUTTON", "BUTTON", 0x0 | WS_TABSTOP, ControlShape::Text},
    {"DEFPUSHBUTTON", "BUTTON", 0x1 | WS_TABSTOP, ControlShape::Text},
    {"CHECKBOX", "BUTTON", 0x2 | WS_TABSTOP, ControlShape::Text},
    {"AUTOCHECKBOX", "BUTTON", 0x3 | WS_TABSTOP, ControlShape::Text},
    {"RADIOBUTTON", "BUTTON", 0x4 | WS_TABSTOP, ControlShape::Text},
    {"STATE3", "BUTTON", 0x5 | WS_TABSTOP, ControlShape::Text},
    {"AUTO3STATE", "BUTTON", 0x6 | WS_TABSTOP, ControlShape::Text},
    {"GROUPBOX", "BUTTON", 0x7, ControlShape::Text},
    {"AUTORADIOBUTTON", "BUTTON", 0x9 | WS_TABSTOP, ControlShape::Text},
    {"PUSHBOX", "BUTTON", 0xA | WS_TABSTOP, ControlShape::Text},
    {"EDITTEXT", "EDIT", 0x0000 | WS_BORDER | WS_TABSTOP, ControlShape::NoText},
    {"LISTBOX", "LISTBOX", 0x0001 | WS_BORDER, ControlShape::NoText},
    {"COMBOBOX", "COMBOBOX", 0x0001 | WS_TABSTOP, ControlShape::NoText},
    {"SCROLLBAR", "SCROLLBAR", 0x0000, ControlShape::NoText},
    {"ICON", "STATIC", 0x03, ControlShape::Icon},
    {"CONTROL", nullptr, 0, ControlShape::Generic},
};

// Upper case is required: Control compares the upper-cased bare class word with these exactly, and
// replaces a quoted name that matches in another letter case by this spelling.
const char* const kBuiltinClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"};

const char* const kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                      "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// Known types that get their own message; without this list they would be reported as unknown.
const char* const kUnsupportedTypes[] = {"DIALOGEX",     "MENUEX", "RCDATA",      "VERSIONINFO", "FONT",   "FONTDIR",
                                         "MESSAGETABLE", "HTML",   "TEXTINCLUDE", "DLGINIT",     "TOOLBAR"};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsKeywordIn(const Token& token, const char* const* words, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (token.IsKeyword(words[i]))
            return true;
    }
    return false;
}

template <size_t N>
bool IsKeywordIn(const Token& token, const char* const (&words)[N])
{
    return IsKeywordIn(token, words, N);
}

// The first bytes each picture kind must start with.
bool HasSignature(uint16_t type, const std::vector<uint8_t>& data)
{
    // 14 bytes is the length of the BMP file header, and 6 that of the header of an icon or cursor
    // file, whose third byte is 1 for icons and 2 for cursors. Just the start is checked, not the
    // picture behind it.
    if (type == kTypeBitmap)
        return data.size() >= 14 && data[0] == 'B' && data[1] == 'M';
    const uint8_t kind = type == kTypeIcon ? 1 : 2;
    return data.size() >= 6 && data[0] == 0 && data[1] == 0 && data[2] == kind && data[3] == 0;
}

}  // namespace

// cursor_ is built from tokens_, and members are initialised in the order of their declaration, so
// tokens_ must be declared first.
ScriptParser::ScriptParser(const std::vector<Token>& tokens, std::vector<std::string> includeDirs)
    : tokens_(tokens), cursor_(tokens_), includeDirs_(std::move(includeDirs))
{}

ResourceScript ScriptParser::Parse()
{
    // Each round reads one whole statement, so the cursor stands at the start of a statement here.
    // STRINGTABLE and LANGUAGE are tested first because they have no name in front; as a result
    // neither bare word can name a resource.
    while (!cursor_.AtEnd()) {
        const Token& first = cursor_.Peek();
        const SourceLocation where = first.where;
        if (first.IsKeyword("STRINGTABLE")) {
            cursor_.Next();
            StringTable(where);
            continue;
        }
        if (first.IsKeyword("LANGUAGE")) {
            cursor_.Next();
            Number();
            Comma("between the language and sublanguage");
            Number();
            continue;
        }
        const ResName name = Name("resource name");
        const Token& type = cursor_.Peek();
        if (type.kind != TokenKind::Identifier)
            throw RcError(cursor_.Where(),
                          "expected a resource type after " + name.Text() + ", found " + Describe(type));
        const Token typeToken = cursor_.Next();
        if (typeToken.IsKeyword("MENU"))
            Menu(name, where);
        else if (typeToken.IsKeyword("ACCELERATORS"))
            Accelerators(name, where);
        else if (typeToken.IsKeyword("DIALOG"))
            Dialog(name, where);
        else if (typeToken.IsKeyword("BITMAP"))
            FileResource(kTypeBitmap, name, where);
        else if (typeToken.IsKeyword("ICON"))
            FileResource(kTypeIcon, name, where);
        else if (typeToken.IsKeyword("CURSOR"))
            FileResource(kTypeCursor, name, where);
        else if (IsKeywordIn(typeToken, kUnsupportedTypes))
            throw RcError(typeToken.where, Upper(typeToken.text) + " resources are not supported");
        else
            throw RcError(typeToken.where, "unknown resource type " + typeToken.text);
    }
    // StringTable has refused repeated ids, so the order is unambiguous although std::sort is not
    // stable. The other lists keep the order of the script.
    std::sort(script_.strings.begin(), script_.strings.end(),
              [](const StringDef& a, const StringDef& b) { return a.id < b.id; });
    // Moves the result out, so a parser is good for one Parse call.
    return std::move(script_);
}

// ---- pieces -----------------------------------------------------------------------------

int64_t ScriptParser::Number()
{
    // Checked first so that a missing number is reported together with the token found instead. A
    // name inside the expression must be known to BuiltinSymbol, or the error points at that name.
    if (!ExpressionEvaluator::StartsExpression(cursor_.Peek()))
        throw RcError(cursor_.Where(), "expected a number, found " + Describe(cursor_.Peek()));
    ExpressionEvaluator evaluator(cursor_, [](const Token& symbol) {
        if (auto value = BuiltinSymbol(symbol.text))
            return *value;
        throw RcError(symbol.where, "undefined symbol " + symbol.text);
    });
    return evaluator.Evaluate();
}

int64_t ScriptParser::NumberIn(int64_t low, int64_t high, const char* what)
{
    // Taken before Number moves the cursor, so that a range error points at the start of the
    // expression. Both bounds are allowed values.
    const SourceLocation where = cursor_.Where();
    const int64_t value = Number();
    if (value < low || value > high)
        throw RcError(where, std::string(what) + " " + std::to_string(value) + " is out of range (" +
                                 std::to_string(low) + " to " + std::to_string(high) + ")");
    return value;
}

// Adjacent literals join as in C: "Open" " file" gives Open file. A text therefore runs on until a
// token that is not a string.
std::string ScriptParser::Text(const char* what)
{
    if (cursor_.Peek().kind != TokenKind::String)
        throw RcError(cursor_.Where(),
                      std::string("expected ") + what + " in quotes, found " + Describe(cursor_.Peek()));
    std::string text;
    while (cursor_.Peek().kind == TokenKind::String)
        text += cursor_.Next().text;
    return text;
}

// A string is a name kept as written, a bare word a name in upper case, and anything else a number
// from 0 to 65535, which fits the cast to uint16_t. A bare word is not looked up as a symbol, so
// IDOK here would be a name, not a number.
ResName ScriptParser::Name(const char* what)
{
    ResName name;
    const Token& token = cursor_.Peek();
    if (token.kind == TokenKind::String) {
        name.isId = false;
        name.name = Text(what);
        if (name.name.empty())
            throw RcError(token.where, std::string(what) + " is empty");
        return name;
    }
    if (token.kind == TokenKind::Identifier) {
        name.isId = false;
        name.name = Upper(cursor_.Next().text);
        return name;
    }
    name.id = uint16_t(NumberIn(0, 0xFFFF, what));
    return name;
}

// A style is items joined by '|'; "NOT item" takes the item's bits away from what came before
// (the statement's defaults included), any other item adds its bits.
uint32_t ScriptParser::Style(uint32_t base)
{
    // Items apply from left to right. With base 0x50010000, "NOT 0x10000 | 0x2" first gives
    // 0x50000000 and then 0x50000002; a bit removed and later added again ends up set.
    uint32_t style = base;
    ExpressionEvaluator evaluator(cursor_, [](const Token& symbol) {
        if (auto value = BuiltinSymbol(symbol.text))
            return *value;
        throw RcError(symbol.where, "undefined symbol " + symbol.text);
    });
    do {
        const bool negate = cursor_.TakeKeyword("NOT");
        if (!ExpressionEvaluator::StartsExpression(cursor_.Peek()))
            throw RcError(cursor_.Where(), "expected a style, found " + Describe(cursor_.Peek()));
        // EvaluateWithoutOr leaves the '|' to this loop, which is needed for NOT to cover one item
        // and not the rest of the list. The mask keeps the low 32 bits, so a value of -1 becomes
        // 0xFFFFFFFF.
        const uint32_t bits = uint32_t(uint64_t(evaluator.EvaluateWithoutOr()) & 0xFFFFFFFFu);
        style = negate ? (style & ~bits) : (style | bits);
    } while (cursor_.TakePunct("|"));
    return style;
}

void ScriptParser::OpenBlock(const char* what)
{
    if (!cursor_.TakeKeyword("BEGIN") && !cursor_.TakePunct("{"))
        throw RcError(cursor_.Where(),
                      std::string("expected BEGIN to open ") + what + ", found " + Describe(cursor_.Peek()));
}

// Also consumes the closing token, so it serves as the condition of a block's loop and is called
// once per round. The end-of-input test reports where the block was opened; without it a missing
// END would surface as an unrelated error.
bool ScriptParser::AtBlockEnd(const SourceLocation& opened, const char* what)
{
    if (cursor_.AtEnd())
        throw RcError(opened, std::string(what) + " has no END");
    return cursor_.TakeKeyword("END") || cursor_.TakePunct("}");
}

void ScriptParser::MemoryOptions()
{
    while (IsKeywordIn(cursor_.Peek(), kMemoryOptions))
        cursor_.Next();
}

// ---- STRINGTABLE ------------------------------------------------------------------------

void ScriptParser::StringTable(const SourceLocation& opened)
{
    MemoryOptions();
    while (cursor_.Peek().IsKeyword("LANGUAGE") || cursor_.Peek().IsKeyword("CHARACTERISTICS") ||
           cursor_.Peek().IsKeyword("VERSION")) {
        const bool language = cursor_.Next().IsKeyword("LANGUAGE");
        Number();
        if (language) {
            Comma("between the language and sublanguage");
            Number();
        }
    }
    OpenBlock("the STRINGTABLE");
    while (!AtBlockEnd(opened, "STRINGTABLE")) {
        StringDef entry;
        entry.where = cursor_.Where();
        entry.id = Id("string id");
        // The comma between id and text is optional: both 5 "Open" and 5, "Open" are read.
        cursor_.TakePunct(",");
        if (cursor_.Peek().kind != TokenKind::String)
            throw RcError(cursor_.Where(), "expected the text of string " + std::to_string(entry.id) +
                                               " in quotes, found " + Describe(cursor_.Peek()));
        entry.text = Text("the string's text");
        if (entry.text.size() > 0xFFFE)
            throw RcError(entry.where, "string " + std::to_string(entry.id) + " is too long");
        // script_.strings spans all STRINGTABLE blocks read so far, so an id repeated in another
        // block is found too.
        for (const StringDef& other : script_.strings) {
            if (other.id == entry.id)
                throw RcError(entry.where,
                              "string id " + std::to_string(entry.id) + " is already defined at " + other.where.Text());
        }
        script_.strings.push_back(std::move(entry));
    }
}

// ---- MENU -------------------------------------------------------------------------------

void ScriptParser::Menu(const ResName& name, const SourceLocation& where)
{
    // Done before the body is read, so that a second definition is reported even when its body has
    // an error.
    for (const MenuDef& other : script_.menus) {
        if (other.name.Matches(name))
            throw RcError(where, "menu " + name.Text() + " is already defined at " + other.where.Text());
    }
    MemoryOptions();
    MenuDef menu;
    menu.name = name;
    menu.where = where;
    MenuItems(menu.items, 0);
    script_.menus.push_back(std::move(menu));
}

uint16_t ScriptParser::MenuOptions()
{
    uint16_t flags = 0;
    for (;;) {
        // Options may be separated by commas or just by spaces. After a comma an option has to
        // follow, so a trailing comma is an error; without one, any other token ends the list and
        // is left for the caller.
        const bool comma = cursor_.TakePunct(",");
        const Token& option = cursor_.Peek();
        if (option.IsKeyword("CHECKED"))
            flags |= kMenuChecked;
        else if (option.IsKeyword("GRAYED"))
            flags |= kMenuGrayed;
        else if (option.IsKeyword("INACTIVE"))
            flags |= kMenuDisabled;
        else if (option.IsKeyword("HELP"))
            flags |= kMenuHelp;
        else if (option.IsKeyword("MENUBARBREAK"))
            flags |= kMenuBarBreak;
        else if (option.IsKeyword("MENUBREAK"))
            flags |= kMenuBreak;
        else if (comma)
            throw RcError(option.where, "expected a menu option (CHECKED, GRAYED, HELP, INACTIVE, "
                                        "MENUBARBREAK, MENUBREAK), found " +
                                            Describe(option));
        else
            return flags;
        cursor_.Next();
    }
}

// Calls itself for each POPUP with the popup's own item list, and reads the BEGIN and END of its
// level. An item is appended once its sub-items are complete.
void ScriptParser::MenuItems(std::vector<MenuItemDef>& items, int depth)
{
    const SourceLocation opened = cursor_.Where();
    if (depth > kMaxMenuDepth)
        throw RcError(opened, "popup menus nest too deeply");
    OpenBlock("the menu");
    while (!AtBlockEnd(opened, "menu")) {
        MenuItemDef item;
        if (cursor_.TakeKeyword("MENUITEM")) {
            if (cursor_.TakeKeyword("SEPARATOR")) {
                // A separator takes no text, id or options, and the text and id keep their
                // defaults.
                item.flags = kMenuSeparator;
            } else {
                item.text = Text("the menu item's text");
                Comma("after the menu item's text");
                item.id = Id("menu command id");
                item.flags = MenuOptions();
            }
        } else if (cursor_.TakeKeyword("POPUP")) {
            item.text = Text("the popup menu's text");
            item.flags = uint16_t(MenuOptions() | kMenuPopup);
            MenuItems(item.items, depth + 1);
        } else {
            throw RcError(cursor_.Where(), "expected MENUITEM or POPUP, found " + Describe(cursor_.Peek()));
        }
        items.push_back(std::move(item));
    }
}

// ---- ACCELERATORS -----------------------------------------------------------------------

void ScriptParser::Accelerators(const ResName& name, const SourceLocation& where)
{
    for (const AcceleratorTableDef& other : script_.accelerators) {
        if (other.name.Matches(name))
            throw RcError(where, "accelerator table " + name.Text() + " is already defined at " + other.where.Text());
    }
    MemoryOptions();
    AcceleratorTableDef table;
    table.name = name;
    table.where = where;
    const SourceLocation opened = cursor_.Where();
    OpenBlock("the accelerator table");
    while (!AtBlockEnd(opened, "ACCELERATORS")) {
        const SourceLocation entryWhere = cursor_.Where();
        AcceleratorDef entry;
        // The key is held back here until the options are read, because its meaning depends on
        // VIRTKEY, which follows it: "a" is 97 as ASCII and 65 as a virtual key.
        std::string keyText;
        bool quoted = false;
        int64_t key = 0;
        if (cursor_.Peek().kind == TokenKind::String) {
            quoted = true;
            // Next, not Text, is used so that two adjacent strings are not joined into one key.
            keyText = cursor_.Next().text;
        } else {
            key = Number();
        }
        Comma("after the accelerator's key");
        entry.command = Id("accelerator command id");
        // Refuses a second ASCII or VIRTKEY, even a repeat of the same word. With neither, the key
        // is ASCII, as the flag stays clear.
        bool sawType = false;
        for (;;) {
            const bool comma = cursor_.TakePunct(",");
            const Token& option = cursor_.Peek();
            if (option.IsKeyword("VIRTKEY") || option.IsKeyword("ASCII")) {
                if (sawType)
                    throw RcError(option.where, "an accelerator is either ASCII or VIRTKEY, not both");
                sawType = true;
                if (option.IsKeyword("VIRTKEY"))
                    entry.flags |= kAccelVirtKey;
            } else if (option.IsKeyword("NOINVERT")) {
                entry.flags |= kAccelNoInvert;
            } else if (option.IsKeyword("ALT")) {
                entry.flags |= kAccelAlt;
            } else if (option.IsKeyword("SHIFT")) {
                entry.flags |= kAccelShift;
            } else if (option.IsKeyword("CONTROL")) {
                entry.flags |= kAccelControl;
            } else if (comma) {
                throw RcError(option.where, "expected an accelerator option (ASCII, VIRTKEY, NOINVERT, "
                                            "ALT, SHIFT, CONTROL), found " +
                                                Describe(option));
            } else {
                break;
            }
            cursor_.Next();
        }
        const bool virtKey = entry.flags & kAccelVirtKey;
        if (quoted) {
            // A single ^ has length 1 and is therefore the plain key 94; the caret form needs
            // exactly one more character.
            const bool caret = keyText.size() == 2 && keyText[0] == '^';
            if (keyText.size() != 1 && !caret)
                throw RcError(entryWhere, "an accelerator key in quotes is one character or ^ and a letter");
            if (caret) {
                const char letter = char(std::toupper(static_cast<unsigned char>(keyText[1])));
                if (letter < 'A' || letter > 'Z')
                    throw RcError(entryWhere, "^ in an accelerator key needs a letter");
                if (virtKey)
                    throw RcError(entryWhere, "a ^ key is a control character; VIRTKEY keys use CONTROL");
                // '@' is the code just before 'A', so ^C gives 67 - 64 = 3 and ^Z gives 26, the
                // control codes of ASCII. Lower-case letters were raised above, so ^c is 3 as
                // well.
                key = letter - '@';
            } else {
                const unsigned char c = static_cast<unsigned char>(keyText[0]);
                // A virtual key of a letter is the letter's upper-case code.
                key = virtKey && std::isalpha(c) ? std::toupper(c) : c;
            }
        }
        // ALT is left out of the test and so allowed with an ASCII key.
        if (!virtKey && (entry.flags & (kAccelShift | kAccelControl)))
            throw RcError(entryWhere, "SHIFT and CONTROL apply only to VIRTKEY accelerators");
        if (key < 0 || key > 0xFF)
            throw RcError(entryWhere, "accelerator key " + std::to_string(key) + " is out of range (0 to 255)");
        entry.key = uint16_t(key);
        table.entries.push_back(entry);
    }
    script_.accelerators.push_back(std::move(table));
}

// ---- DIALOG -----------------------------------------------------------------------------

void ScriptParser::Dialog(const ResName& name, const SourceLocation& where)
{
    for (const DialogDef& other : script_.dialogs) {
        if (other.name.Matches(name))
            throw RcError(where, "dialog " + name.Text() + " is already defined at " + other.where.Text());
    }
    MemoryOptions();
    DialogDef dialog;
    dialog.name = name;
    dialog.where = where;
    dialog.x = Coordinate("dialog x");
    Comma("after the dialog's x");
    dialog.y = Coordinate("dialog y");
    Comma("after the dialog's y");
    dialog.cx = Coordinate("dialog width");
    Comma("after the dialog's width");
    dialog.cy = Coordinate("dialog height");
    bool hasStyle = false;
    bool hasCaption = false;
    // Statements may come in any order, and a repeated one replaces the earlier value. Style bits
    // that depend on other statements are therefore added after the loop.
    for (;;) {
        const Token& statement = cursor_.Peek();
        if (statement.IsKeyword("BEGIN") || statement.IsPunct("{"))
            break;
        if (statement.kind != TokenKind::Identifier)
            throw RcError(statement.where, "expected a dialog statement or BEGIN, found " + Describe(statement));
        const Token word = cursor_.Next();
        if (word.IsKeyword("STYLE")) {
            // Starts from 0, so a written STYLE replaces the default style and does not add to it.
            dialog.style = Style(0);
            hasStyle = true;
        } else if (word.IsKeyword("CAPTION")) {
            dialog.caption = Text("the dialog's caption");
            hasCaption = true;
        } else if (word.IsKeyword("MENU")) {
            dialog.menu = Name("menu name");
            dialog.hasMenu = true;
        } else if (word.IsKeyword("CLASS")) {
            dialog.className = Text("the dialog's class name");
            dialog.hasClass = true;
        } else if (word.IsKeyword("FONT")) {
            dialog.pointSize = int16_t(NumberIn(1, 32767, "font size"));
            Comma("after the font size");
            dialog.faceName = Text("the font's face name");
            dialog.hasFont = true;
        } else if (word.IsKeyword("LANGUAGE")) {
            Number();
            Comma("between the language and sublanguage");
            Number();
        } else if (word.IsKeyword("CHARACTERISTICS") || word.IsKeyword("VERSION")) {
            Number();
        } else if (word.IsKeyword("EXSTYLE")) {
            throw RcError(word.where, "EXSTYLE belongs to DIALOGEX, which is not supported");
        } else {
            throw RcError(word.where, "unknown dialog statement " + word.text);
        }
    }
    // The default is 0x80880000; with a CAPTION it becomes 0x80C80000.
    if (!hasStyle)
        dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    // Had this been done inside the loop, a STYLE after the CAPTION would have wiped the bits.
    if (hasCaption)
        dialog.style |= WS_CAPTION;
    // In a Windows dialog template DS_SETFONT says that font data follows, so it must be set
    // whenever a FONT was given.
    if (dialog.hasFont)
        dialog.style |= DS_SETFONT;
    const SourceLocation opened = cursor_.Where();
    OpenBlock("the dialog's controls");
    while (!AtBlockEnd(opened, "DIALOG"))
        Control(dialog);
    script_.dialogs.push_back(std::move(dialog));
}

void ScriptParser::Control(DialogDef& dialog)
{
    const Token& word = cursor_.Peek();
    const ControlKind* kind = nullptr;
    for (const ControlKind& candidate : kControls) {
        if (word.IsKeyword(candidate.keyword))
            kind = &candidate;
    }
    if (!kind)
        throw RcError(word.where, "expected a control statement (CONTROL, LTEXT, PUSHBUTTON, EDITTEXT ...), found " +
                                      Describe(word));
    cursor_.Next();
    ControlDef control;
    // allowName is set for ICON: a bare word unknown to BuiltinSymbol is then the name of the
    // icon. Otherwise anything but a string is read as a numeric id, which textIsId records.
    auto readText = [&](bool allowName) {
        const Token& token = cursor_.Peek();
        if (token.kind == TokenKind::String) {
            control.text = Text("the control's text");
        } else if (allowName && token.kind == TokenKind::Identifier && !BuiltinSymbol(token.text)) {
            control.text = Upper(cursor_.Next().text);
        } else {
            control.textIsId = true;
            control.textId = Id("control text id");
        }
        Comma("after the control's text");
    };
    // Returns whether width and height were read. With sizeOptional, leaving out the comma after y
    // ends the statement, and cx and cy keep their defaults; once the comma is there, both must
    // follow.
    auto readRectangle = [&](bool sizeOptional) {
        control.x = Coordinate("control x");
        Comma("after the control's x");
        control.y = Coordinate("control y");
        if (sizeOptional && !cursor_.Peek().IsPunct(","))
            return false;
        Comma("after the control's y");
        if (sizeOptional && !ExpressionEvaluator::StartsExpression(cursor_.Peek()))
            throw RcError(cursor_.Where(), "expected the control's width, found " + Describe(cursor_.Peek()));
        control.cx = Coordinate("control width");
        Comma("after the control's width");
        control.cy = Coordinate("control height");
        return true;
    };
    // For PUSHBUTTON this is 0x40000000 | 0x10000000 | 0x00010000 = 0x50010000.
    const uint32_t base = WS_CHILD | WS_VISIBLE | kind->style;
    control.style = base;
    bool mayHaveStyle = true;
    switch (kind->shape) {
    case ControlShape::Text:
        control.className = kind->className;
        readText(false);
        control.id = ControlId();
        Comma("after the control's id");
        readRectangle(false);
        break;
    case ControlShape::NoText:
        control.className = kind->className;
        control.id = ControlId();
        Comma("after the control's id");
        readRectangle(false);
        break;
    case ControlShape::Icon:
        control.className = kind->className;
        readText(true);
        control.id = ControlId();
        Comma("after the control's id");
        // A style can be given just after a size, as without one there is no comma left to
        // introduce it.
        mayHaveStyle = readRectangle(true);
        break;
    // CONTROL writes out what the other statements imply: class and style are required here and
    // stand before the rectangle, so no optional style may follow it.
    case ControlShape::Generic: {
        readText(false);
        control.id = ControlId();
        Comma("after the control's id");
        const Token& cls = cursor_.Peek();
        if (cls.kind == TokenKind::String) {
            control.className = Text("the control's class");
            // A quoted name that matches in any letter case is changed to the list's spelling, so
            // "Button" becomes BUTTON; a name not in the list stays as written.
            for (const char* builtin : kBuiltinClasses) {
                if (::strcasecmp(control.className.c_str(), builtin) == 0)
                    control.className = builtin;
            }
        } else if (cls.kind == TokenKind::Identifier) {
            const std::string upper = Upper(cls.text);
            if (std::find_if(std::begin(kBuiltinClasses), std::end(kBuiltinClasses),
                             [&](const char* b) { return upper == b; }) == std::end(kBuiltinClasses))
                throw RcError(cls.where, "unknown control class " + cls.text + " (write other classes in quotes)");
            control.className = upper;
            cursor_.Next();
        } else {
            throw RcError(cls.where, "expected the control's class, found " + Describe(cls));
        }
        Comma("after the control's class");
        control.style = Style(WS_CHILD | WS_VISIBLE);
        Comma("after the control's style");
        readRectangle(false);
        mayHaveStyle = false;
        break;
    }
    }
    // Starts again from base, so the written style adds to the defaults and NOT can take one away:
    // NOT 0x10000 on a PUSHBUTTON leaves 0x50000000.
    if (mayHaveStyle && cursor_.TakePunct(","))
        control.style = Style(base);
    if (cursor_.Peek().IsPunct(","))
        throw RcError(cursor_.Where(), "extended control styles belong to DIALOGEX, which is not supported");
    dialog.controls.push_back(std::move(control));
}

// ---- BITMAP, ICON, CURSOR ---------------------------------------------------------------

std::string ScriptParser::FindFile(const std::string& name, const std::string& scriptFile) const
{
    std::string normal = name;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    std::error_code error;
    if (fs::path(normal).is_absolute())
        return fs::is_regular_file(normal, error) ? normal : std::string();
    // The folder of the script that names the file comes first, then the -I folders in their
    // order; the first regular file wins. A script given without a folder yields an empty string,
    // which stands for the current one.
    std::vector<std::string> dirs{fs::path(scriptFile).parent_path().string()};
    dirs.insert(dirs.end(), includeDirs_.begin(), includeDirs_.end());
    for (const std::string& dir : dirs) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / normal;
        if (fs::is_regular_file(candidate, error))
            return candidate.lexically_normal().string();
    }
    return std::string();
}

void ScriptParser::FileResource(uint16_t type, const ResName& name, const SourceLocation& where)
{
    const char* keyword = TypeKeyword(type);
    // Names are compared within one type, so an icon and a bitmap may share a name.
    for (const FileDef& other : script_.files) {
        if (other.type == type && other.name.Matches(name))
            throw RcError(where,
                          std::string(keyword) + " " + name.Text() + " is already defined at " + other.where.Text());
    }
    MemoryOptions();
    FileDef file;
    file.type = type;
    file.name = name;
    file.where = where;
    // The file name's own location supplies the folder for the search as well as the place for the
    // errors below.
    const SourceLocation fileWhere = cursor_.Where();
    file.fileName = Text("the file name");
    file.path = FindFile(file.fileName, fileWhere.file);
    if (file.path.empty())
        throw RcError(fileWhere, "cannot find " + std::string(keyword) + " file " + file.fileName);
    std::error_code error;
    // With the error_code overload a failure sets error instead of throwing a filesystem_error, so
    // it is reported with the script's location.
    const uintmax_t size = fs::file_size(file.path, error);
    if (error || size > kMaxFileSize)
        throw RcError(fileWhere, std::string(keyword) + " file " + file.fileName + " is too large or unreadable");
    // Read whole at once; a file that is not the size it had a moment ago is not read.
    std::ifstream in(file.path, std::ios::binary);
    file.data.resize(std::size_t(size));
    in.read(reinterpret_cast<char*>(file.data.data()), std::streamsize(size));
    // A file that has shrunk makes read fail, and one that has grown still has a byte for peek to
    // return.
    if (!in || in.gcount() != std::streamsize(size) || in.peek() != std::ifstream::traits_type::eof())
        throw RcError(fileWhere, "cannot read " + std::string(keyword) + " file " + file.fileName);
    // Also turns away an empty file, which passes the read above.
    if (!HasSignature(type, file.data)) {
        const char* kind = type == kTypeBitmap ? ".BMP" : type == kTypeIcon ? ".ICO" : ".CUR";
        throw RcError(fileWhere, file.fileName + " is not a " + kind + " file");
    }
    script_.files.push_back(std::move(file));
}

}  // namespace rc
