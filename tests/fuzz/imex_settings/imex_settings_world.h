// What the import/export settings harness and its seed writer share: the file layer's world
// with the resource and assignment prototypes, the exchange tables' descriptions, and the
// settings made as the program makes them, owning their sections.
#pragma once

#include "database/imex_settings.h"
#include "database/services/database_services.h"
#include "database/services/install_database_services.h"
#include "fuzz/fuzz_support.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "support/files_world.h"

#include <cstdlib>

namespace imexfuzz {

inline constexpr uint16_t kSections[] = {2400};
inline constexpr int16_t kSectionCount = 1;

class ImexSettingsWorld {
public:
    static ImexSettingsWorld& Get()
    {
        static ImexSettingsWorld world;
        return world;
    }
    // The settings back to their defaults.
    void Reset()
    {
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().createImexSettings();
    }

private:
    ImexSettingsWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        testsupport::FilesWorld::Get();
        if (!CreateResourcePrototypes() || !CreateAssignmentPrototypes())
            std::abort();
        InstallDatabaseServices();
        GetDatabaseServices().buildImexTableDescriptors();
        GetDatabaseServices().createImexSettings();
    }
};

}  // namespace imexfuzz
