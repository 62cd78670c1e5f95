// What the section's owner reads into: fresh general settings, global preferences and code
// structures, and the owner registered with the settings files.
#pragma once

#include "frame/general_settings_section.h"
#include "frame/services/frame_services.h"
#include "model/code_structure.h"

namespace globalpreferencesfuzz {

class World {
public:
    World()
    {
        GetFrameServices().generalSettings = &settings;
        GetFrameServices().globalPreferences = &preferences;
        CreateCodeStructures();
        RegisterGeneralSettingsSection(&fonts);
    }
    ~World()
    {
        RegisterGeneralSettingsSection(nullptr);
        DestroyCodeStructures();
        GetFrameServices().generalSettings = nullptr;
        GetFrameServices().globalPreferences = nullptr;
    }
    void Reset()
    {
        settings = GeneralSettings{};
        preferences = GlobalPreferences{};
        DestroyCodeStructures();
        CreateCodeStructures();
    }

    GeneralSettings settings;
    GlobalPreferences preferences;
    GeneralSettingsFonts fonts;
};

}  // namespace globalpreferencesfuzz
