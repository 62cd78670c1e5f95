/*
 * Maps the Database menu's commands, and the text files' field options, to their modal dialogs and
 * hands back the dialog's result. Both ways into the fields dialog meet in one helper, which
 * differs only in the database flag given to the session.
 */
#include "database/imex_dialog_commands.h"

#include "database/access_database_dialog.h"
#include "database/connection_dialog.h"
#include "database/imex_fields_dialog.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "platform/classlib/window.h"

namespace {

int16_t RunFieldsDialog(::Window* owner, bool database)
{
    ImexSettings* settings = GetImexSettings();
    if (!settings)
        return 0;
    // Undo recording is off, and the history before it gone, while the session lives.
    ImexSession session(database);
    // Declared after the session, so the dialog is destroyed first and the session ends last.
    ImexFieldsDialog dialog(owner, *settings);
    return dialog.Show();
}

}  // namespace

int16_t RunTextFieldsDialog(win::HWND owner) { return RunFieldsDialog(::Window::FromHandle(owner), false); }

bool HasDatabaseCommand(uint16_t command)
{
    return command == database_commands::AccessFields || command == database_commands::DefineConnection ||
           command == database_commands::AccessDatabase;
}

int16_t RunDatabaseCommand(uint16_t command, ::Window* owner)
{
    if (!HasDatabaseCommand(command))
        return -1;
    if (command == database_commands::DefineConnection)
        return RunConnectionDialog(owner);
    if (command == database_commands::AccessDatabase)
        return RunAccessDatabaseDialog(owner);
    // The check at the top leaves only AccessFields for this line.
    return RunFieldsDialog(owner, true);
}
