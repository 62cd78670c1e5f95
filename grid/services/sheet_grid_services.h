// What the frame reaches of the sheet grids. The fonts: the frame fills them at start-up with
// the general settings' fonts (unset, a grid draws in its window's font). The default column
// sets: the grid fills the hooks (InstallSheetGridServices) before the start-up table runs, and
// the table calls them at their slot; unset, there are none. The dialog grids of the lower
// folders' tables: the grid fills the factory with the same call; unset, their dialogs work
// without their grids.
#pragma once

#include "core/services/service_entry.h"

#include "grid/services/dialog_grid_table.h"

class SettingsFonts;

// The default of createDefaultColumnSets: without the grid there are no column sets to make, and
// making none succeeds.
inline bool NoDefaultColumnSets() { return true; }

struct SheetGridServices {
    SettingsFonts* settingsFonts = nullptr;
    bool (*createDefaultColumnSets)() = &NoDefaultColumnSets;
    void (*destroyDefaultColumnSets)() = kNullEntry;
    DialogGridFactory createDialogGrid = kNullEntry;
};

inline SheetGridServices& GetSheetGridServices()
{
    static SheetGridServices services;
    return services;
}

// Defined by the grid's library: fills the column-set hooks and the dialog-grid factory. The program calls it once before
// its start-up table runs.
void InstallSheetGridServices();
