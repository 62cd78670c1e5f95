// The command table: one row per menu item and per button of the main frame, each naming what
// the command is, when it can act and what it does. It is the one place commands live.
//
// - A row holds the menu item id, the button id that runs the same command (0 for none), an
//   "available" check (does anything act on it; an item or button without an available row is
//   disabled, never silently inert), an "enabled" check (whether it applies in the present
//   state of the model and the view, asked before a menu opens), an optional check mark, and
//   the action.
// - A menu item whose row names a button runs as a click of that button does
//   (MainFrame::ExecuteCommand), so the focused pane's command target sees it first; a row with
//   `route = ItemRoute::Direct` runs its action on the item itself.
// - The focused view's menu target and command target (frame/services/menu_routing.h) keep
//   their first chance: the table is asked only when they leave a command.
// - The frame's own rows (its dialogs, the file layer's and the domain's commands) are built by
//   MainFrame. A view or a later folder adds its rows with RegisterCommand, the way it registers
//   its view factory: a registered row takes the place of the frame's row for the same item (or,
//   for a button-only row, the same button) until it is registered again without an action.
//
// Adding a command is one row and its action: its id in frame/command_ids.h (when it is new),
// then one row, in MainFrame's rows or through RegisterCommand from the folder that owns it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class MainFrame;

// The menu items of the resource script that nothing acts on yet: they have no row, so they
// stay disabled (and unchecked). A view or folder that brings one registers its row and takes
// it off this list. Every item has its row now.
inline constexpr std::array<uint16_t, 0> kItemsNotYetActedOn = {};

// Asked with the item's (or the button's) own id, so one check serves several rows.
using CommandCheck = bool (*)(const MainFrame& frame, uint16_t id);
// Runs the command; true when it was handled (a button whose action answers false beeps).
using CommandAction = bool (*)(MainFrame& frame, uint16_t id);

// The check mark a row gives its item before a menu opens.
enum class CommandMark : uint8_t { Leave, Checked, Unchecked };
using CommandMarkCheck = CommandMark (*)(const MainFrame& frame, uint16_t id);

// How a menu item whose row names a button runs.
enum class ItemRoute : uint8_t {
    ThroughButton,  // as the button's click: the command target first, then the action
    Direct,         // the action on the item; the button's click keeps its own route
};

struct CommandRow {
    uint16_t item = 0;
    uint16_t button = 0;
    // Null: always available.
    CommandCheck available = nullptr;
    // Null: enabled whenever available.
    CommandCheck enabled = nullptr;
    // Null: nothing acts (the row only names an id that exists).
    CommandAction action = nullptr;
    ItemRoute route = ItemRoute::ThroughButton;
    // Null: the mark is left as it is.
    CommandMarkCheck mark = nullptr;
};

// Checks rows of any folder share: enabled only with an active project; left disabled by the
// frame, for the focused view's menu target to enable where it applies.
bool WithActiveProject(const MainFrame& frame, uint16_t id);
bool EnabledByTheFocusedView(const MainFrame& frame, uint16_t id);

// A checked or unchecked mark from a condition.
inline CommandMark MarkIf(bool checked) { return checked ? CommandMark::Checked : CommandMark::Unchecked; }

class CommandTable {
public:
    explicit CommandTable(std::vector<CommandRow> ownRows);

    // The registered row of an item or a button, else the own row; null for an id of no row.
    // By button, the first row that names it (several items may share one button).
    const CommandRow* ForItem(uint16_t item) const;
    const CommandRow* ForButton(uint16_t button) const;

    // Every row in force: the registered ones, then the own rows they do not replace.
    std::vector<CommandRow> Rows() const;

private:
    std::vector<CommandRow> own_;
};

// Registers a row of a view or a folder above the frame (replacing the row of the same item,
// or for a button-only row of the same button); a row without an action removes the
// registered row again, so the frame's own row (if any) is back in force.
void RegisterCommand(const CommandRow& row);
// The registered rows, newest last.
const std::vector<CommandRow>& RegisteredCommands();
