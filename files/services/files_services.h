// What the model needs of files and setup libraries: the file layer registers these operations
// at start-up. Until it does, every entry is null and the model does without.
#pragma once

#include <cstdint>

class Calendar;
class Project;

// Setup-library bits of the setup-file flags.
namespace SetupFileBit {
inline constexpr uint16_t Formulas = 16;
inline constexpr uint16_t Calendars = 32;
}  // namespace SetupFileBit

// Results of the calendar reference of a stored record.
namespace CalendarRefResult {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t OutOfMemory = 2;  // the missing calendar could not be created
inline constexpr uint16_t Declined = 508;   // the user declined to create the missing calendar
}  // namespace CalendarRefResult

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct FilesServices {
    // Creates the formula library's file kind (kept by the file layer until it is destroyed).
    void (*createFormulaFileKind)() = nullptr;
    void (*destroyFormulaFileKind)() = nullptr;
    // Re-reads every setup library whose bit is in the mask from its current file.
    void (*loadSetupFiles)(uint16_t mask) = nullptr;
    // Records that a setup library changed, so that it is offered for saving.
    void (*markSetupFileChanged)(uint16_t bit) = nullptr;
    // The calendar of a name read from a file: finds it in the calendar library or creates
    // it (asking the user once); answers 0 and the calendar, or 508 or 2 with none.
    uint16_t (*findOrCreateCalendar)(const char* name, Calendar** calendar) = nullptr;
    // The calendars of the calendar library, in library order, and the one of a name (letters
    // compared in either case; null when none).
    int16_t (*calendarCount)() = nullptr;
    Calendar* (*calendarAt)(int16_t index) = nullptr;
    Calendar* (*findCalendar)(const char* name) = nullptr;
    // After a calendar was renamed: the open projects that use it (as their own calendar or
    // through a task) and the resource table when a resource uses it are no longer saved.
    void (*markCalendarUsersChanged)(const Calendar* calendar) = nullptr;
    // When a project is closed: closes the member file of every group member of the project
    // and empties its group-member and task-origin lists, with undo.
    void (*clearGroupLists)(Project& project) = nullptr;
};

inline FilesServices& GetFilesServices()
{
    static FilesServices services;
    return services;
}
