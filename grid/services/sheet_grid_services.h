// What the frame reaches of the sheet grids. The fonts: the frame fills them at start-up with
// the general settings' fonts (unset, a grid draws in its window's font). The default column
// sets: the grid fills the hooks (InstallSheetGridServices) before the start-up table runs, and
// the table calls them at their slot; unset, there are none.
#pragma once

class SettingsFonts;

struct SheetGridServices {
    SettingsFonts* settingsFonts = nullptr;
    bool (*createDefaultColumnSets)() = nullptr;
    void (*destroyDefaultColumnSets)() = nullptr;
};

inline SheetGridServices& GetSheetGridServices()
{
    static SheetGridServices services;
    return services;
}

// Defined by the grid's library: fills the column-set hooks. The program calls it once before
// its start-up table runs.
void InstallSheetGridServices();
