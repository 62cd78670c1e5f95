// What the text import harness and its seed writer share: the import/export world with its
// settings (the default text field lists), a fresh open project for each run, and the
// framing of an input: a first byte of options, then the seven files (project, task, resource,
// link, assignment, distribution, calendar) each ended by a NUL byte.
#pragma once

#include "database/imex_settings.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/imex_settings/imex_settings_world.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/files_world.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"

#include <array>
#include <cstdlib>
#include <string>

namespace textimportfuzz {

// The table codes in the order of the input's files, and their letters.
inline constexpr std::array<int16_t, 7> kTables = {2, 3, 4, 5, 6, 7, 8};
inline constexpr std::array<char, 7> kLetters = {'P', 'T', 'R', 'L', 'A', 'D', 'C'};

// Bits of the options byte.
inline constexpr uint8_t kHeaderLine = 0x01;
inline constexpr uint8_t kAnswerYes = 0x02;  // input errors are answered Yes (else No)
// Bits 2-3: the separator index (3 counts as 1, the tab).

class TextImportWorld {
public:
    static TextImportWorld& Get()
    {
        static TextImportWorld world;
        return world;
    }
    ProjectList& Projects() { return testsupport::FilesWorld::Get().Projects(); }
    ResourceTable& Table() { return testsupport::FilesWorld::Get().Table(); }

    // A fresh empty project, open and active. Stops the process when the world it opens in is
    // not as made: what an earlier run left would steer this one.
    KW6_FUZZ_UNCOUNTED Project& OpenFreshProject()
    {
        if (Projects().first || Table().FirstInList() || Table().IdSeed() != madeIdSeed_ ||
            !testsupport::FilesWorld::Get().CalendarsAsMade())
            std::abort();
        auto* project = new Project();
        Projects().Add(project);
        Projects().active = project;
        return *project;
    }
    // Everything a run made goes: projects with their tasks and assignments, resources, the
    // calendars added to the library and what was read into the library's own. The table's
    // Res ID seed goes back too: emptying the table keeps it, and the IDs given to new
    // resources would otherwise follow from what the runs before made.
    KW6_FUZZ_UNCOUNTED void Reset()
    {
        while (Project* project = Projects().first) {
            testsupport::FreeTaskAssignments(*project);
            testsupport::EmptyProjectOrders(*project);
            Projects().UnlinkWithoutUndo(project);
            delete project;
        }
        Projects().active = nullptr;
        Table().Clear();
        Table().SetIdSeed(madeIdSeed_.c_str());
        testsupport::FilesWorld::Get().PutBackCalendars();
    }
    // The options of the settings: separator and header line.
    KW6_FUZZ_UNCOUNTED void SetOptions(uint8_t options)
    {
        ImexSettings& settings = *GetImexSettings();
        settings.SetHeaderFlag(options & kHeaderLine);
        const int16_t separator = int16_t((options >> 2) & 3);
        settings.SetSeparatorIndex(separator == 3 ? int16_t(1) : separator);
        for (const int16_t code : kTables)
            settings.ModeTableSettings(code, false)->selected = 1;
    }

private:
    // The import/export settings harness's world: the same prototypes, tables and settings.
    TextImportWorld()
    {
        imexfuzz::ImexSettingsWorld::Get();
        madeIdSeed_ = Table().IdSeed();
    }

    // The resource table's Res ID seed as the world made it.
    std::string madeIdSeed_;
};

}  // namespace textimportfuzz
