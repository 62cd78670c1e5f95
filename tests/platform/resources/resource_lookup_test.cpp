/*
 * Looks up menus, accelerators, dialogs, strings and bitmaps in a registered module and compares
 * the records found with the values expected of its script. The test class holds the registration
 * as a member, so the module is there before each body runs and goes away after it. The tests of
 * the consistency check and of the generation counter register small modules of their own beside
 * it and take them out again.
 */
#include "platform/kernel/resources.h"

#include "platform/resources/fixture_module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResourceLookupTest : public ::testing::Test {
protected:
    win::ScopedResourceModule fixture{kw6_rc_lookups};
};

TEST_F(ResourceLookupTest, MenuKeepsItsTreeFlagsAndIds)
{
    const win::MenuResource* menu = win::FindMenuResource(win::ResourceNameOf(uint16_t(IDM_MAIN)));
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(2, menu->count);
    const win::MenuItemResource& file = menu->items[0];
    EXPECT_STREQ("&File", file.text);
    EXPECT_TRUE(file.flags & win::MenuItemResource::Popup);
    // A separator counts as an item, but the entries inside a nested popup do not: Open, the
    // recent popup, the separator and Exit make four.
    ASSERT_EQ(4, file.count);
    EXPECT_STREQ("&Open...\tCtrl+O", file.items[0].text);
    EXPECT_EQ(IDM_OPEN, file.items[0].id);
    EXPECT_EQ(0, file.items[0].flags);
    const win::MenuItemResource& recent = file.items[1];
    // These are ASSERTs because the next lines read through recent.items, and an entry that is no
    // popup has a null items pointer, as the Help entry at the end shows.
    ASSERT_TRUE(recent.flags & win::MenuItemResource::Popup);
    ASSERT_EQ(1, recent.count);
    EXPECT_EQ(win::MenuItemResource::Checked, recent.items[0].flags);
    EXPECT_EQ(IDM_RECENT, recent.items[0].id);
    EXPECT_EQ(win::MenuItemResource::Separator, file.items[2].flags);
    EXPECT_EQ(win::MenuItemResource::Grayed, file.items[3].flags);
    EXPECT_EQ(IDM_EXIT, file.items[3].id);
    EXPECT_EQ(win::MenuItemResource::Help, menu->items[1].flags);
    EXPECT_EQ(nullptr, menu->items[1].items);
}

TEST_F(ResourceLookupTest, TextNamesMatchWithoutCaseAndNeverMatchIds)
{
    EXPECT_NE(nullptr, win::FindMenuResource(win::ResourceNameOf("CONTEXTMENU")));
    EXPECT_NE(nullptr, win::FindMenuResource(win::ResourceNameOf("contextmenu")));
    // The text "IDM_MAIN" is a name and not the constant, so it finds nothing although the menu
    // with that id exists.
    EXPECT_EQ(nullptr, win::FindMenuResource(win::ResourceNameOf("IDM_MAIN")));
    EXPECT_EQ(nullptr, win::FindMenuResource(win::ResourceNameOf(uint16_t(2))));
}

TEST_F(ResourceLookupTest, IntegerResourceNamesAsWindowsPassesThem)
{
    EXPECT_TRUE(win::IS_INTRESOURCE(win::MAKEINTRESOURCE(IDM_MAIN)));
    EXPECT_FALSE(win::IS_INTRESOURCE("ContextMenu"));
    // MAKEINTRESOURCE puts the id into the pointer value itself, so ResourceNameOf has to test for
    // this before it reads the argument as text.
    EXPECT_NE(nullptr, win::FindMenuResource(win::ResourceNameOf(win::MAKEINTRESOURCE(IDM_MAIN))));
    // A "#" followed by decimal digits stands for an id. A null name is what marks the result as
    // an id, here 6507.
    const win::ResourceName hashed = win::ResourceNameOf("#6507");
    EXPECT_EQ(nullptr, hashed.name);
    EXPECT_EQ(6507, hashed.id);
    EXPECT_NE(nullptr, win::ResourceNameOf("#65536").name);  // too large for an id: a name
}

TEST_F(ResourceLookupTest, AcceleratorsKeepKeysAndFlags)
{
    const win::AcceleratorTableResource* table = win::FindAcceleratorResource(win::ResourceNameOf(uint16_t(IDA_MAIN)));
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(3, table->count);
    EXPECT_EQ(0, table->entries[0].flags);
    // A control character is stored as its code, 26 for the 26th letter, and without the VirtKey
    // flag.
    EXPECT_EQ(26, table->entries[0].key);  // ^Z
    EXPECT_EQ(228, table->entries[0].command);
    EXPECT_EQ(win::AcceleratorResource::VirtKey, table->entries[1].flags);
    EXPECT_EQ(0x70, table->entries[1].key);  // VK_F1
    // The whole flag set is compared, so a stray Shift or Alt bit would fail as well as a missing
    // one.
    EXPECT_EQ(win::AcceleratorResource::VirtKey | win::AcceleratorResource::Control |
                  win::AcceleratorResource::NoInvert,
              table->entries[2].flags);
    EXPECT_EQ('O', table->entries[2].key);
}

TEST_F(ResourceLookupTest, DialogAndStringShareAnId)
{
    const win::DialogResource* dialog = win::FindDialogResource(win::ResourceNameOf(uint16_t(IDD_PASTE_ERROR)));
    ASSERT_NE(nullptr, dialog);
    // Each resource type is searched by itself, so a dialog and a string may use the same number
    // without hiding each other.
    EXPECT_NE(nullptr, win::FindStringResource(IDD_PASTE_ERROR));
    // DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, and DS_SETFONT for the FONT statement
    EXPECT_EQ(0x80C800C0u, dialog->style);
    EXPECT_STREQ("Corvelle 6", dialog->caption);
    EXPECT_EQ(8, dialog->pointSize);
    EXPECT_STREQ("Helv", dialog->faceName);
    EXPECT_EQ(nullptr, dialog->className);
    // A dialog without a menu has neither form of name: the text is null and the id is 0.
    EXPECT_EQ(nullptr, dialog->menu.name);
    EXPECT_EQ(0, dialog->menu.id);
    EXPECT_EQ(220, dialog->cx);
    ASSERT_EQ(5, dialog->count);
    const win::DialogItemResource& check = dialog->items[1];
    EXPECT_STREQ("BUTTON", check.className);
    EXPECT_EQ(IDC_SUPPRESS, check.id);
    EXPECT_EQ(0x50010003u, check.style);  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX
    EXPECT_EQ(44, check.y);
    EXPECT_STREQ("&Continue", dialog->items[2].text);
    EXPECT_EQ(1, dialog->items[2].id);
    const win::DialogItemResource& icon = dialog->items[4];
    // The icon control names its picture by number, so text is null and textId holds the 1. Its
    // own id 0xFFFF is -1 in 16 bits.
    EXPECT_EQ(nullptr, icon.text);
    EXPECT_EQ(1, icon.textId);
    EXPECT_EQ(0xFFFF, icon.id);
}

TEST_F(ResourceLookupTest, BitmapKeepsTheWholeFile)
{
    const win::FileResource* bitmap = win::FindFileResource(win::RT_BITMAP, win::ResourceNameOf(uint16_t(1)));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(58u, bitmap->size);
    // The leading "BM" shows that the bitmap file header is kept; the RT_BITMAP data inside a
    // Windows executable leaves it out.
    EXPECT_EQ('B', bitmap->data[0]);
    EXPECT_EQ('M', bitmap->data[1]);
    EXPECT_STREQ("tiny.bmp", bitmap->fileName);
    EXPECT_EQ(nullptr, win::FindFileResource(win::RT_ICON, win::ResourceNameOf(uint16_t(1))));
}

TEST_F(ResourceLookupTest, RegisteredModulesPassTheCheck)
{
    std::string problem;
    EXPECT_TRUE(win::CheckResourceModules(&problem)) << problem;
}

TEST_F(ResourceLookupTest, DamagedModuleFailsTheCheck)
{
    // Id 5 before id 4 breaks the ascending order that the check demands of a string table.
    const win::StringResource outOfOrder[] = {{5, 1, "b"}, {4, 1, "a"}};
    const win::ResourceModule damaged = {"damaged.rc", outOfOrder, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    // A count of 3 with a null table must be reported, not followed.
    const win::ResourceModule missingTable = {"missing.rc", nullptr, 3, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    for (const win::ResourceModule* module : {&damaged, &missingTable}) {
        // Registered for one turn of the loop only, so each damaged module is judged without the
        // other and the final check sees just the fixture again.
        win::ScopedResourceModule registered(*module);
        std::string problem;
        EXPECT_FALSE(win::CheckResourceModules(&problem));
        EXPECT_NE(std::string::npos, problem.find(module->scriptName)) << problem;
    }
    EXPECT_TRUE(win::CheckResourceModules());
}

TEST_F(ResourceLookupTest, TheGenerationMovesWithEveryChangeOfTheModules)
{
    const win::StringResource strings[] = {{7, 1, "g"}};
    const win::ResourceModule extra = {"extra.rc", strings, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    const uint64_t before = win::ResourceModulesGeneration();
    EXPECT_EQ(win::ResourceModulesGeneration(), before) << "lookups change nothing";
    win::RegisterResourceModule(extra);
    const uint64_t registered = win::ResourceModulesGeneration();
    // Only inequality is asked for, so the counter may move by any step.
    EXPECT_NE(registered, before);
    win::UnregisterResourceModule(extra);
    EXPECT_NE(win::ResourceModulesGeneration(), registered);
}

}  // namespace
