/*
 * Compiles small resource scripts written as text in the tests and checks the menus, accelerator
 * tables and dialogs that come out. A script that should compile goes through CompileText with a
 * temporary folder, and the test reads the resulting definitions field by field. A script that
 * should fail goes through ErrorOf, and the test looks for part of the message. Expected flags and
 * styles are numbers given here, so they do not follow a constant that changes in the compiler.
 * The tests share no state and can run in any order.
 */
#include "tools/rc/compile_helpers.h"

#include <gtest/gtest.h>

namespace {

using rctest::CompileText;

// WS_CHILD (0x40000000) and WS_VISIBLE (0x10000000) together, the two bits that every control
// below starts with.
constexpr uint32_t WS_CHILD_VISIBLE = 0x50000000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_BORDER = 0x00800000;

TEST(Menus, PopupsNestAndOptionsBecomeFlags)
{
    testsupport::TempDir dir;
    // One menu holds the variants together: braces for BEGIN and END, options with and without
    // commas between them, a popup inside a popup, and an id at the top of the 16-bit range. The
    // doubled backslash puts the two characters \t into the script, so the tab is decoded by the
    // resource compiler and not by C++.
    const auto script = CompileText(dir, "Main MENU PRELOAD\n"
                                         "{\n"
                                         "  POPUP \"&Edit\", MENUBARBREAK\n"
                                         "  {\n"
                                         "    MENUITEM \"&Undo\\tCTRL+Z\", 228, GRAYED, INACTIVE\n"
                                         "    MENUITEM \"&Redo\", 747 CHECKED MENUBREAK\n"
                                         "    POPUP \"&More\" { MENUITEM \"x\", 1 }\n"
                                         "    MENUITEM SEPARATOR\n"
                                         "  }\n"
                                         "  MENUITEM \"&Help\", 0xFFFF, HELP\n"
                                         "}\n");
    ASSERT_EQ(1u, script.menus.size());
    const rc::MenuDef& menu = script.menus[0];
    EXPECT_FALSE(menu.name.isId);
    // An unquoted name is folded to capitals, so Main in the script is stored as MAIN. The item
    // texts keep their case.
    EXPECT_EQ("MAIN", menu.name.name);
    ASSERT_EQ(2u, menu.items.size());
    const rc::MenuItemDef& edit = menu.items[0];
    EXPECT_EQ(0x0010 | 0x0020, edit.flags);  // popup, menu-bar break
    ASSERT_EQ(4u, edit.items.size());
    EXPECT_EQ("&Undo\tCTRL+Z", edit.items[0].text);
    EXPECT_EQ(228, edit.items[0].id);
    // GRAYED is 0x0001 and INACTIVE is 0x0002. The options add up, so an item with both has
    // 0x0003.
    EXPECT_EQ(0x0001 | 0x0002, edit.items[0].flags);
    EXPECT_EQ(0x0008 | 0x0040, edit.items[1].flags);
    ASSERT_EQ(1u, edit.items[2].items.size());
    // A separator has a flag of its own and no text, and it still takes its place among the items,
    // here as the fourth.
    EXPECT_EQ(0x0800, edit.items[3].flags);
    EXPECT_EQ("", edit.items[3].text);
    EXPECT_EQ(0xFFFF, menu.items[1].id);
    EXPECT_EQ(0x4000, menu.items[1].flags);
}

TEST(Menus, DeepNestingIsRefused)
{
    testsupport::TempDir dir;
    // The script opens 21 blocks, 20 for the menu and its nested popups and one empty innermost,
    // and closes 21. Since it is balanced, the depth is what has to be refused, not a missing END.
    std::string script = "1 MENU\n";
    for (int i = 0; i < 20; ++i)
        script += "BEGIN POPUP \"p\"\n";
    script += "BEGIN END\n";
    for (int i = 0; i < 20; ++i)
        script += "END\n";
    EXPECT_NE(std::string::npos, rctest::ErrorOf(dir, script).Message().find("nest too deeply"));
}

TEST(Accelerators, KeysAndFlags)
{
    struct Case {
        const char* entry;
        uint8_t flags;
        uint16_t key;
    };
    // The flag byte is a sum: VIRTKEY 0x01, NOINVERT 0x02, SHIFT 0x04, CONTROL 0x08, ALT 0x10. So
    // VIRTKEY, CONTROL and ALT give 0x19, and VIRTKEY, SHIFT, CONTROL and NOINVERT give 0x0F. A
    // caret makes a control character: ^c is the third letter, so its key is 3, and the CONTROL
    // flag stays clear. Without VIRTKEY a quoted letter keeps its case.
    const Case cases[] = {
        {"\"a\", 5", 0x00, 'a'},
        {"\"a\", 5, ASCII, ALT", 0x10, 'a'},
        {"\"^c\", 5", 0x00, 3},
        {"\"a\", 5, VIRTKEY", 0x01, 'A'},  // a letter's key is its capital
        {"\"1\", 5, VIRTKEY, SHIFT", 0x05, '1'},
        {"VK_F1, 5, VIRTKEY, CONTROL, ALT", 0x19, 0x70},
        {"VK_DELETE, 5, VIRTKEY, SHIFT, CONTROL, NOINVERT", 0x0F, 0x2E},
        {"65, 5", 0x00, 65},
        {"VK_INSERT, 5, VIRTKEY NOINVERT", 0x03, 0x2D},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const auto script = CompileText(dir, std::string("1 ACCELERATORS BEGIN ") + c.entry + " END\n");
        // The entry is streamed into each message because all cases share these lines. An ASSERT
        // leaves the whole test at the first wrong count, which keeps the indexing below within
        // bounds.
        ASSERT_EQ(1u, script.accelerators.size()) << c.entry;
        ASSERT_EQ(1u, script.accelerators[0].entries.size()) << c.entry;
        const rc::AcceleratorDef& entry = script.accelerators[0].entries[0];
        EXPECT_EQ(c.flags, entry.flags) << c.entry;
        EXPECT_EQ(c.key, entry.key) << c.entry;
        EXPECT_EQ(5, entry.command) << c.entry;
    }
}

TEST(Dialogs, HeaderStatements)
{
    struct Case {
        const char* statements;
        uint32_t style;
    };
    // The default is 0x80000000 + 0x00800000 + 0x00080000 = 0x80880000. WS_CAPTION is 0x00C00000
    // and already contains the WS_BORDER bit, so CAPTION turns the 0x88 byte into 0xC8. In the
    // last case NOT takes away the WS_POPUP set just before it, which leaves DS_MODALFRAME, 0x80.
    const Case cases[] = {
        {"", 0x80880000},                                                 // WS_POPUP | WS_BORDER | WS_SYSMENU
        {"CAPTION \"c\"\n", 0x80C80000},                                  // and WS_CAPTION
        {"STYLE WS_CHILD\n", 0x40000000},                                 // STYLE replaces the default
        {"STYLE WS_POPUP | WS_VISIBLE\nFONT 8, \"Helv\"\n", 0x90000040},  // FONT adds DS_SETFONT
        {"STYLE DS_MODALFRAME | WS_POPUP | NOT WS_POPUP\n", 0x00000080},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const auto script =
            CompileText(dir, std::string("7 DIALOG DISCARDABLE 1, 2, 300, 200\n") + c.statements + "BEGIN\nEND\n");
        ASSERT_EQ(1u, script.dialogs.size());
        EXPECT_EQ(c.style, script.dialogs[0].style) << c.statements;
    }
    testsupport::TempDir dir;
    // Adjacent literals in CAPTION join into one text. The unquoted menu name is folded to
    // capitals, while the quoted class and face names keep their case. The negative x checks that
    // coordinates are signed.
    const auto script = CompileText(dir, "7 DIALOG -5, 2, 300, 200\n"
                                         "CAPTION \"Edit \" \"Calendar\"\n"
                                         "MENU MainMenu\n"
                                         "CLASS \"MyDialogClass\"\n"
                                         "FONT 10, \"MS Sans Serif\"\n"
                                         "BEGIN\nEND\n");
    const rc::DialogDef& dialog = script.dialogs[0];
    EXPECT_EQ(-5, dialog.x);
    EXPECT_EQ(300, dialog.cx);
    EXPECT_EQ("Edit Calendar", dialog.caption);
    ASSERT_TRUE(dialog.hasMenu);
    EXPECT_EQ("MAINMENU", dialog.menu.name);
    EXPECT_EQ("MyDialogClass", dialog.className);
    EXPECT_EQ(10, dialog.pointSize);
    EXPECT_EQ("MS Sans Serif", dialog.faceName);
}

TEST(Dialogs, EachControlStatementGivesItsClassAndDefaultStyle)
{
    struct Case {
        const char* statement;
        const char* className;
        uint32_t style;
    };
    // Each row gives the complete style, so a default bit too many fails just as a missing one
    // does. CONTROL adds only WS_CHILD and WS_VISIBLE to what the script writes, which is why its
    // check box lacks the WS_TABSTOP that CHECKBOX has. A known class name is matched without
    // regard to case and quotes, so "Button" and edit become BUTTON and EDIT, but GanttBar stays
    // as written. LBS_STANDARD brings 0x00A00003: notify, sort, scroll bar and border.
    const Case cases[] = {
        {"LTEXT \"t\", 10, 1, 2, 3, 4", "STATIC", WS_CHILD_VISIBLE | WS_GROUP | 0x0},
        {"CTEXT \"t\", 10, 1, 2, 3, 4", "STATIC", WS_CHILD_VISIBLE | WS_GROUP | 0x1},
        {"RTEXT \"t\", 10, 1, 2, 3, 4", "STATIC", WS_CHILD_VISIBLE | WS_GROUP | 0x2},
        {"PUSHBUTTON \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x0},
        {"DEFPUSHBUTTON \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x1},
        {"CHECKBOX \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x2},
        {"AUTOCHECKBOX \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x3},
        {"RADIOBUTTON \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x4},
        {"STATE3 \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x5},
        {"AUTO3STATE \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x6},
        {"GROUPBOX \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | 0x7},
        {"AUTORADIOBUTTON \"t\", 10, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | WS_TABSTOP | 0x9},
        {"EDITTEXT 10, 1, 2, 3, 4", "EDIT", WS_CHILD_VISIBLE | WS_BORDER | WS_TABSTOP},
        {"LISTBOX 10, 1, 2, 3, 4", "LISTBOX", WS_CHILD_VISIBLE | WS_BORDER | 0x1},
        {"COMBOBOX 10, 1, 2, 3, 4", "COMBOBOX", WS_CHILD_VISIBLE | WS_TABSTOP | 0x1},
        {"SCROLLBAR 10, 1, 2, 3, 4", "SCROLLBAR", WS_CHILD_VISIBLE},
        {"ICON \"t\", 10, 1, 2", "STATIC", WS_CHILD_VISIBLE | 0x3},
        {"CONTROL \"t\", 10, \"Button\", BS_CHECKBOX, 1, 2, 3, 4", "BUTTON", WS_CHILD_VISIBLE | 0x2},
        {"CONTROL \"t\", 10, edit, ES_MULTILINE | WS_VSCROLL, 1, 2, 3, 4", "EDIT", WS_CHILD_VISIBLE | 0x00200004},
        {"CONTROL \"t\", 10, \"GanttBar\", 0, 1, 2, 3, 4", "GanttBar", WS_CHILD_VISIBLE},
        // Styles written after the statement add to its defaults; NOT takes defaults away.
        {"PUSHBUTTON \"t\", 10, 1, 2, 3, 4, NOT WS_TABSTOP | WS_GROUP", "BUTTON", WS_CHILD_VISIBLE | WS_GROUP},
        {"LTEXT \"t\", 10, 1, 2, 3, 4, SS_NOPREFIX | NOT WS_GROUP", "STATIC", WS_CHILD_VISIBLE | 0x80},
        {"EDITTEXT 10, 1, 2, 3, 4, ES_AUTOHSCROLL | NOT WS_BORDER", "EDIT", WS_CHILD_VISIBLE | WS_TABSTOP | 0x80},
        {"LISTBOX 10, 1, 2, 3, 4, LBS_STANDARD", "LISTBOX", WS_CHILD_VISIBLE | 0x00A00003},
        {"ICON \"t\", 10, 1, 2, 3, 4, NOT WS_VISIBLE", "STATIC", 0x40000003},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const auto script = CompileText(dir, std::string("1 DIALOG 0, 0, 100, 100\nBEGIN\n") + c.statement + "\nEND\n");
        ASSERT_EQ(1u, script.dialogs[0].controls.size()) << c.statement;
        const rc::ControlDef& control = script.dialogs[0].controls[0];
        EXPECT_EQ(c.className, control.className) << c.statement;
        // The style is printed again in hexadecimal, since the values gtest prints for a mismatch
        // are decimal and hard to compare bit by bit.
        EXPECT_EQ(c.style, control.style) << c.statement << std::hex << " got 0x" << control.style;
        // Every statement in the table uses id 10 at 1, 2, so these checks also show that the
        // text, where there is one, was not mistaken for a number and shifted the rest.
        EXPECT_EQ(10, control.id) << c.statement;
        EXPECT_EQ(1, control.x) << c.statement;
        EXPECT_EQ(2, control.y) << c.statement;
    }
}

TEST(Dialogs, ControlTextsAndIds)
{
    testsupport::TempDir dir;
    const auto script = CompileText(dir, "#define IDC_NAME 300\n"
                                         "1 DIALOG 0, 0, 100, 100\nBEGIN\n"
                                         "  LTEXT \"&Name:\", IDC_STATIC, 1, 2, 3, 4\n"
                                         "  EDITTEXT IDC_NAME, 1, 2, 3, 4\n"
                                         "  ICON AppIcon, -1, 5, 6\n"
                                         "  ICON 12, -1, 5, 6\n"
                                         "END\n");
    const auto& controls = script.dialogs[0].controls;
    ASSERT_EQ(4u, controls.size());
    EXPECT_EQ("&Name:", controls[0].text);
    // IDC_STATIC is -1, and ids are kept as 16 bits, so it reads back as 0xFFFF. The script does
    // not define the name itself.
    EXPECT_EQ(0xFFFF, controls[0].id);
    EXPECT_EQ(300, controls[1].id);
    EXPECT_FALSE(controls[1].textIsId);
    // EDITTEXT takes no text in its statement, so its first operand is the id and the text stays
    // empty.
    EXPECT_EQ("", controls[1].text);
    // The text of an ICON names an icon resource. Unquoted, it is folded to capitals like other
    // resource names, and a number such as 12 goes to textId with textIsId set.
    EXPECT_EQ("APPICON", controls[2].text);
    EXPECT_FALSE(controls[2].textIsId);
    // ICON may leave out its size, and the missing width is stored as 0.
    EXPECT_EQ(0, controls[2].cx);
    EXPECT_TRUE(controls[3].textIsId);
    EXPECT_EQ(12, controls[3].textId);
}

TEST(Resources, DuplicateNamesAreRefusedPerType)
{
    struct Case {
        const char* script;
        const char* message;  // null: accepted
    };
    // Names are compared after folding, so Box and "BOX" collide. A quoted "1" is a name made of a
    // digit and differs from the id 1, so the two menus can stand side by side.
    const Case cases[] = {
        {"1 DIALOG 0,0,1,1 BEGIN END\n1 DIALOG 0,0,1,1 BEGIN END\n", "dialog 1 is already defined"},
        {"Box DIALOG 0,0,1,1 BEGIN END\n\"BOX\" DIALOG 0,0,1,1 BEGIN END\n", "dialog \"BOX\" is already defined"},
        {"1 ACCELERATORS BEGIN END\n1 ACCELERATORS BEGIN END\n", "accelerator table 1 is already defined"},
        // Different types may share an id; an id is not a name.
        {"1 DIALOG 0,0,1,1 BEGIN END\n1 MENU BEGIN END\n1 ACCELERATORS BEGIN END\nSTRINGTABLE BEGIN 1 \"x\" END\n",
         nullptr},
        {"1 MENU BEGIN END\n\"1\" MENU BEGIN END\n", nullptr},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        // A case without a message must compile, and it has no error to search, so it ends here.
        if (!c.message) {
            EXPECT_NO_THROW(CompileText(dir, c.script)) << c.script;
            continue;
        }
        EXPECT_NE(std::string::npos, rctest::ErrorOf(dir, c.script).Message().find(c.message)) << c.script;
    }
}

}  // namespace
