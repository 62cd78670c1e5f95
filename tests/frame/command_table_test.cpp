// The command table against the menus of the resource script and the frame's buttons: every
// menu item has a row or is named as not yet acted on, no row names an id that nothing shows,
// an item that is available acts in the running frame, and a view's registered rows take part
// in the menus behind the focused view's menu target.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "files/dialogs/file_dialog.h"
#include "frame/command_ids.h"
#include "frame/command_table.h"
#include "frame/frame_layout.h"
#include "frame/view_table.h"
#include "frame/view_types.h"
#include "platform/user/window_system.h"
#include "view_world.h"

namespace {

using frametest::ClickDialogButton;
using frametest::TestViewKinds;
using frametest::UserScript;
using frametest::ViewWorld;

// The ids of every MENUITEM of the script's menus (separators have none).
std::set<uint16_t> MenuItemsOfTheScript()
{
    std::ifstream script(KW6_FRAME_RC);
    EXPECT_TRUE(script) << "cannot read " << KW6_FRAME_RC;
    const std::regex item(R"(^\s*MENUITEM\s+"[^"]*"\s*,\s*(\d+))");
    std::set<uint16_t> ids;
    std::string line;
    std::smatch match;
    while (std::getline(script, line))
        if (std::regex_search(line, match, item))
            ids.insert(uint16_t(std::stoi(match[1].str())));
    return ids;
}

// The ids that reach ExecuteCommand without being a button of the frame: the edit bar's own
// buttons, the ids the closing windows post, and the resource views' forwarded steps.
constexpr uint16_t kIdsSentToTheFrame[] = {
    buttons::EditOk,
    buttons::EditCancel,
    buttons::EditFieldListButton,
    buttons::BatchDialogClosed,
    buttons::CopyPictureClosed,
    buttons::NextResource,
    buttons::PreviousResource,
};

// The items the frame appends to a view's Commands popup (by the template shown and the view).
constexpr uint16_t kItemsTheFrameAppends[] = {menu_items::NextTask, menu_items::PreviousTask,
                                              menu_items::AssignResources};

// The items of the menus: the script's and those the frame appends.
std::set<uint16_t> ItemsOfTheMenus()
{
    std::set<uint16_t> ids = MenuItemsOfTheScript();
    ids.insert(std::begin(kItemsTheFrameAppends), std::end(kItemsTheFrameAppends));
    return ids;
}

std::set<uint16_t> ButtonsOfTheFrame()
{
    std::set<uint16_t> ids(std::begin(kIdsSentToTheFrame), std::end(kIdsSentToTheFrame));
    for (const ToolButtonEntry& entry : kToolButtons)
        ids.insert(entry.id);
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons)
        ids.insert(entry.id);
    for (const ViewTableRow& row : kViewTable)
        ids.insert(row.button);
    return ids;
}

bool NotYetActedOn(uint16_t item)
{
    return std::find(kItemsNotYetActedOn.begin(), kItemsNotYetActedOn.end(), item) != kItemsNotYetActedOn.end();
}

class CommandTableTest : public ViewWorld {
protected:
    void TearDown() override
    {
        for (const CommandRow& row : std::vector<CommandRow>(RegisteredCommands()))
            RegisterCommand({.item = row.item, .button = row.button});
        ViewWorld::TearDown();
    }
    // The frame with a Task List whose grid can take the focus, and a Gantt Chart.
    void StartWithAGridView()
    {
        StartWorld(1024, 768);
        UseTestView(view_types::TaskList, 1, true);
        UseTestView(view_types::GanttChart, 2);
        MakeApp();
        MakeFrame();
    }
    // The Task List shown and its grid focused: the menu and command target.
    frametest::TestGrid* FocusTheGrid()
    {
        Choose(menu_items::TaskListView);
        frametest::TestGrid* grid = TestViewKinds::last->Grid();
        if (grid)
            win::SetFocus(grid->Handle());
        return grid;
    }
    static inline std::vector<uint16_t> ran;
};

TEST_F(CommandTableTest, EveryMenuItemOfTheScriptHasARowOrIsNamedAsNotYetActedOn)
{
    StartWithTestViews();
    const std::set<uint16_t> items = MenuItemsOfTheScript();
    ASSERT_GT(items.size(), 100u);
    for (uint16_t item : items) {
        const CommandRow* row = frame->Commands().ForItem(item);
        EXPECT_TRUE(row != nullptr || NotYetActedOn(item)) << "item " << item << " has no row";
        EXPECT_FALSE(row != nullptr && NotYetActedOn(item)) << "item " << item << " has a row: take it off the list";
    }
    // The list names only items the menus have, and nothing acts on them: they stay disabled.
    OpenProject(1);
    for (uint16_t item : kItemsNotYetActedOn) {
        EXPECT_EQ(items.count(item), 1u) << item;
        EXPECT_FALSE(frame->ItemHasAction(item)) << item;
    }
}

TEST_F(CommandTableTest, NoRowNamesAnIdTheMenusAndButtonsLack)
{
    StartWithTestViews();
    const std::set<uint16_t> items = ItemsOfTheMenus();
    const std::set<uint16_t> buttons = ButtonsOfTheFrame();
    const std::vector<CommandRow> rows = frame->Commands().Rows();
    ASSERT_FALSE(rows.empty());
    std::set<uint16_t> seenItems;
    for (const CommandRow& row : rows) {
        EXPECT_TRUE(row.item != 0 || row.button != 0);
        if (row.item != 0) {
            EXPECT_EQ(items.count(row.item), 1u) << "row of item " << row.item << ", which no menu has";
            EXPECT_TRUE(seenItems.insert(row.item).second) << "two rows of item " << row.item;
        }
        if (row.button != 0) {
            EXPECT_EQ(buttons.count(row.button), 1u) << "row of button " << row.button << ", which the frame lacks";
        }
    }
    // Every button of the frame has its row.
    for (uint16_t button : buttons)
        EXPECT_NE(frame->Commands().ForButton(button), nullptr) << "button " << button << " has no row";
}

TEST_F(CommandTableTest, AnAvailableItemActsInTheRunningFrameInEveryView)
{
    StartWithTestViews();
    OpenProject(1);
    win::SetFocus(frame->Handle());
    for (const ViewTableRow& view : kViewTable) {
        if (!view_types::IsView(view.type))
            continue;
        frame->SwitchView(view.type);
        win::SetFocus(frame->Handle());
        SCOPED_TRACE(view.type);
        ASSERT_EQ(frame->CurrentMenuTarget(), nullptr);
        ASSERT_EQ(frame->CurrentCommandTarget(), nullptr);
        frame->InitMenus();
        const win::HMENU bar = win::GetMenu(frame->Handle());
        int enabled = 0;
        for (int16_t popup = 0; popup < win::GetMenuItemCount(bar); ++popup)
            for (uint16_t item : PopupItems(popup)) {
                const win::UINT state = win::GetMenuState(bar, item, win::MF_BYCOMMAND);
                if ((state & (win::MF_GRAYED | win::MF_DISABLED)) != 0)
                    continue;
                ++enabled;
                // Enabled: the frame answers it with an action, its own or its button's.
                const CommandRow* row = frame->Commands().ForItem(item);
                ASSERT_NE(row, nullptr) << item;
                const CommandRow* acting = row->button != 0 && row->route == ItemRoute::ThroughButton
                                               ? frame->Commands().ForButton(row->button)
                                               : row;
                ASSERT_NE(acting, nullptr) << item;
                EXPECT_NE(acting->action, nullptr) << "item " << item << " is enabled and nothing acts on it";
                EXPECT_TRUE(frame->ItemHasAction(item)) << item;
            }
        EXPECT_GT(enabled, 20) << "the view's menus have their live items";
    }
}

TEST_F(CommandTableTest, OpenCompanyPreferencesOpensTheOpenDialogForCompanyPreferences)
{
    StartWithTestViews();
    ASSERT_TRUE(ItemEnabled(menu_items::OpenCompanyPreferences));
    int16_t type = -1;
    std::string okCaption;
    UserScript script;
    script.Then([&] {
        auto* dialog = dynamic_cast<FileDialog*>(::Window::FromHandle(win::GetActiveWindow()));
        ASSERT_NE(dialog, nullptr) << "the file dialog is up";
        type = dialog->Type();
        okCaption = dialog->OkCaption();
        ClickDialogButton(win::IDCANCEL);
    });
    script.Start();
    Choose(menu_items::OpenCompanyPreferences);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(type, 14) << "company preferences";
    EXPECT_FALSE(okCaption.empty());
    EXPECT_EQ(win::GetActiveWindow(), frame->Handle());
}

TEST_F(CommandTableTest, ARegisteredRowActsAndLeavesWhenRegisteredWithoutAnAction)
{
    StartWithTestViews();
    OpenProject(1);
    frame->SwitchView(view_types::NetworkDiagram);
    win::SetFocus(frame->Handle());
    // An item nothing acts on in this view (the test view offers no zoom) is disabled until a
    // row is registered for it.
    const uint16_t zoom = menu_items::FirstZoom;
    EXPECT_FALSE(ItemEnabled(zoom));
    ran.clear();
    RegisterCommand({.item = zoom,
                     .action =
                         [](MainFrame&, uint16_t id) {
                             ran.push_back(id);
                             return true;
                         },
                     .mark = [](const MainFrame&, uint16_t) { return CommandMark::Checked; }});
    EXPECT_TRUE(ItemEnabled(zoom));
    EXPECT_NE(ItemState(zoom) & win::MF_CHECKED, 0u);
    Choose(zoom);
    EXPECT_EQ(ran, std::vector<uint16_t>{zoom});
    // A registered row takes the place of the frame's own one while it stands.
    RegisterCommand({.item = menu_items::Scaling,
                     .enabled = [](const MainFrame&, uint16_t) { return false; },
                     .action =
                         [](MainFrame&, uint16_t id) {
                             ran.push_back(id);
                             return true;
                         }});
    EXPECT_FALSE(ItemEnabled(menu_items::Scaling));
    Choose(menu_items::Scaling);
    EXPECT_EQ(ran, (std::vector<uint16_t>{zoom, menu_items::Scaling})) << "the registered action, not the dialog";
    // Registered again without an action, each row leaves: the frame's row is back.
    RegisterCommand({.item = zoom});
    RegisterCommand({.item = menu_items::Scaling});
    EXPECT_FALSE(ItemEnabled(zoom));
    EXPECT_TRUE(ItemEnabled(menu_items::Scaling));
    EXPECT_TRUE(RegisteredCommands().empty());
}

TEST_F(CommandTableTest, AButtonRowOfAViewRunsBehindTheCommandTarget)
{
    StartWithAGridView();
    ran.clear();
    RegisterCommand({.button = buttons::Copy, .action = [](MainFrame&, uint16_t id) {
                         ran.push_back(id);
                         return true;
                     }});
    // Without a focused grid the registered row takes the button.
    win::SetFocus(frame->Handle());
    EXPECT_TRUE(frame->ExecuteCommand(buttons::Copy));
    EXPECT_EQ(ran, std::vector<uint16_t>{buttons::Copy});
    // With one, the grid has the first chance and keeps it.
    frametest::TestGrid* grid = FocusTheGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(frame->CurrentCommandTarget(), grid);
    frame->ExecuteCommand(buttons::Copy);
    EXPECT_EQ(grid->commands, std::vector<uint16_t>{buttons::Copy});
    EXPECT_EQ(ran, std::vector<uint16_t>{buttons::Copy}) << "the row did not run again";
}

TEST_F(CommandTableTest, AnItemWithAButtonRunsAsTheButtonUnlessItsRouteIsDirect)
{
    StartWithAGridView();
    frametest::TestGrid* grid = FocusTheGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(frame->CurrentCommandTarget(), grid);
    ran.clear();
    const CommandAction record = [](MainFrame&, uint16_t id) {
        ran.push_back(id);
        return true;
    };
    // Through its button: the focused grid, the command target, takes the button's id.
    const uint16_t item = menu_items::FirstZoom;
    RegisterCommand({.item = item, .button = buttons::Copy, .action = record});
    EXPECT_TRUE(frame->RunMenuItem(item));
    EXPECT_EQ(grid->commands, std::vector<uint16_t>{buttons::Copy});
    EXPECT_TRUE(ran.empty());
    // Direct: the row's action on the item itself, the grid not asked.
    RegisterCommand({.item = item, .button = buttons::Copy, .action = record, .route = ItemRoute::Direct});
    EXPECT_TRUE(frame->RunMenuItem(item));
    EXPECT_EQ(ran, std::vector<uint16_t>{item});
    EXPECT_EQ(grid->commands, std::vector<uint16_t>{buttons::Copy});
}

}  // namespace
