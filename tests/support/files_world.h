// What the file readers and writers need around them outside a test fixture (the fuzz
// harnesses, their seed writers, the benchmarks): heaps and the memory reserve, an undo
// manager (off), the default calendar and a calendar library, the prototype records, the
// shared resource table with the unassigned resource, an open-project list and the registered
// services. Prompts answer "cancel" and message boxes "No", so a run never waits and never
// hashes a password.
#pragma once

#include "core/core_window_calls.h"
#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "files/project_file.h"
#include "files/services/files_services.h"
#include "model/field_text.h"
#include "model/find_or_create.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"

#include <cstdlib>

namespace testsupport {

class FilesWorld {
public:
    static FilesWorld& Get()
    {
        static FilesWorld world;
        return world;
    }
    ResourceTable& Table() { return table_; }
    // Puts the calendars back as they were made: takes out those a run added to the library, so
    // that runs do not pile them up, and gives the library's own calendar and the default one
    // back the working time a run may have read into them (a reader that names a calendar
    // changes it in place), so that every run starts from the same calendars.
    void PutBackCalendars()
    {
        while (library_.Count() > 1)
            library_.Remove(library_.At(int16_t(library_.Count() - 1)));
        // Only a changed calendar is copied back: a copy counts as a change of the calendars,
        // which empties every schedule's day tables.
        for (Calendar* calendar : {library_.At(0), &calendar_})
            if (!(*calendar == madeCalendar_))
                *calendar = madeCalendar_;
    }
    // Whether the calendars are as made (as PutBackCalendars leaves them).
    bool CalendarsAsMade() const
    {
        return library_.Count() == 1 && *library_.At(0) == madeCalendar_ && calendar_ == madeCalendar_;
    }
    ProjectList& Projects() { return projects_; }

private:
    FilesWorld() : calendar_("Default")
    {
        if (!InitMemoryReserve())
            std::abort();
        undo_.DisableAndClear();
        InstallCoreWindowCalls();
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDNO); });
        DefaultCalendarCell() = &calendar_;
        library_.Append(std::make_unique<Calendar>(madeCalendar_));
        RegisterCalendarLibrary(&library_);
        RegisterModelServices();
        if (!CreatePrototypeRecords() || !CreateUnassignedResource())
            std::abort();
        ResourceTable::SetGlobal(&table_);
        OpenProjects() = &projects_;
        RegisterResourceServices();
        RegisterFilesServices();
        FilesServices& files = GetFilesServices();
        files.askPassword = [](const char*, char*, int16_t) { return false; };
        files.askMergeOrReplace = [](const char*, bool, int16_t) { return MergeAnswer::Cancel; };
    }

    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
    UndoManager undo_{levels_, unlimited_};
    Calendar calendar_;
    // The default calendar as made: what the library's own calendar is put back to.
    const Calendar madeCalendar_{"Default"};
    CalendarLibrary library_;
    ResourceTable table_;
    ProjectList projects_;
};

}  // namespace testsupport
