// Where the sheet grids' default fonts come from: the frame fills it at start-up with the
// general settings' fonts. Unset, a grid draws in its window's font.
#pragma once

class SettingsFonts;

struct SheetGridServices {
    SettingsFonts* settingsFonts = nullptr;
};

inline SheetGridServices& GetSheetGridServices()
{
    static SheetGridServices services;
    return services;
}
