// The database layer's application-wide objects: the exchange tables' descriptions and the
// import/export settings, with the settings file's reader and writer of their sections; the
// database commands and the text files' fields dialog; the text exchange of the text file kind;
// and the MPX file kind's import.
#include "database/imex_dialog_commands.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/mpx_import.h"
#include "database/odbc_forwarding.h"
#include "database/services/database_services.h"
#include "database/services/install_database_services.h"
#include "files/all_settings.h"
#include "files/services/file_kind_services.h"
#include "files/services/settings_section_ids.h"

#include <memory>

namespace {

std::unique_ptr<ImexSettings>& OwnedSettings()
{
    static std::unique_ptr<ImexSettings> settings;
    return settings;
}

void CreateImexSettings()
{
    OwnedSettings() = std::make_unique<ImexSettings>();
    ImexSettings* settings = OwnedSettings().get();
    GetSettingsOwners().Register(
        settings_sections::ImexMisc,
        {[settings](SettingsFile& file, bool binary) { return ReadImexSettings(*settings, file, binary); },
         [settings](SettingsFile& file, bool binary) { return WriteImexSettings(*settings, file, binary); }});
}

// At shut-down the ODBC session goes with the settings it connects by: an open connection is
// rolled back and closed, and the driver manager's handles are freed.
void DestroyImexSettings()
{
    CloseOdbcSession();
    GetSettingsOwners().Unregister(settings_sections::ImexMisc);
    OwnedSettings().reset();
}

}  // namespace

void InstallDatabaseServices()
{
    DatabaseServices& services = GetDatabaseServices();
    services.buildImexTableDescriptors = &BuildImexTableDescriptors;
    services.freeImexTableDescriptors = &FreeImexTableDescriptors;
    services.createImexSettings = &CreateImexSettings;
    services.destroyImexSettings = &DestroyImexSettings;
    services.runDatabaseCommand = [](uint16_t menuItem, Window* owner) { (void)RunDatabaseCommand(menuItem, owner); };
    services.hasDatabaseCommand = &HasDatabaseCommand;
    GetFileKindServices().runTextFieldsDialog = [](win::HWND owner) { (void)RunTextFieldsDialog(owner); };
    // The text file kind's Save and Open run a text session on the chosen name.
    GetFileKindServices().exchangeText = &ExchangeTextFiles;
    GetFileKindServices().importMpx = &ImportMpxFile;
}
