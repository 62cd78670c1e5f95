// What the frame needs of import, export and the ODBC database: the three database commands
// of the File menu, and the exchange tables' descriptions and settings that start-up builds.
// The database layer registers these operations at start-up; until it does, every entry does
// nothing (hasDatabaseCommand answers false) and the frame's database items stay disabled.
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class Window;

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct DatabaseServices {
    // Runs the database command of a File-menu item with its dialog: 770 the connection
    // parameters, 771 the fields of the exchange tables, 772 the database's projects.
    void (*runDatabaseCommand)(uint16_t menuItem, Window* owner) = kNullEntry;
    // Whether a menu item's command has its dialog, so that the items without one stay
    // disabled.
    bool (*hasDatabaseCommand)(uint16_t menuItem) = kNullEntry;
    // The static descriptions of the seven exchange tables: built once at start-up, freed at exit.
    void (*buildImexTableDescriptors)() = kNullEntry;
    void (*freeImexTableDescriptors)() = kNullEntry;
    // The application-wide import/export settings: made after the filter and graph lists.
    void (*createImexSettings)() = kNullEntry;
    void (*destroyImexSettings)() = kNullEntry;
};

inline DatabaseServices& GetDatabaseServices()
{
    static DatabaseServices services;
    return services;
}
