// The import/export sessions that run a dialog: the Input/Output Fields dialog over the text
// field lists (the file dialog's Options for text files) and the Database menu's commands.
// Each session switches undo recording off for its time, so the history before it is gone.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>

class Window;

// The Database menu's commands.
namespace database_commands {
inline constexpr uint16_t DefineConnection = 770;
inline constexpr uint16_t AccessFields = 771;
inline constexpr uint16_t AccessDatabase = 772;
}  // namespace database_commands

// The Input/Output Fields dialog over the text field lists, modal on the owner; the dialog's
// result (1 OK, 2 Cancel, 0 when it could not work).
int16_t RunTextFieldsDialog(win::HWND owner);
// A Database menu command with its dialog, modal on the owner: 771 the Input/Output Fields
// dialog over the database field lists and the saved data source, 772 the Access Database
// Project dialog over the saved data source's repositories. Answers the dialog's result;
// -1 for a command that has no dialog here.
int16_t RunDatabaseCommand(uint16_t command, ::Window* owner);
// Whether the command has its dialog here.
bool HasDatabaseCommand(uint16_t command);
