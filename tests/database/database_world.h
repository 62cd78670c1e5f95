// The world the import/export tests run in: the files world (calendar library, prototype
// records, resource table), the resource and assignment prototypes, the exchange tables'
// descriptions and, on request, the import/export settings with their section registered, as
// the program's start-up makes them.
#pragma once

#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/services/database_services.h"
#include "database/services/install_database_services.h"
#include "files/setup_file_flags.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "support/files_world.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

inline void EnsureImexWorld()
{
    static bool made = false;
    if (made)
        return;
    FilesWorld::Get();
    if (!CreateResourcePrototypes() || !CreateAssignmentPrototypes())
        std::abort();
    InstallDatabaseServices();
    made = true;
}

// Descriptions built; settings made and registered with the settings file for each test.
class ImexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureImexWorld();
        RegisterSetupFileFlags(&flags_);
        GetDatabaseServices().buildImexTableDescriptors();
        GetDatabaseServices().createImexSettings();
    }
    void TearDown() override
    {
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().freeImexTableDescriptors();
        RegisterSetupFileFlags(nullptr);
        FilesWorld::Get().PutBackCalendars();
    }
    ImexSettings& Settings() { return *GetImexSettings(); }
    ImexRecord& Template(int16_t table) { return *Settings().TableTemplate(table); }

    SetupFileFlags flags_;
};

}  // namespace testsupport
