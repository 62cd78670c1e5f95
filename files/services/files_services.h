// What the model needs of files and setup libraries: the file layer registers these operations
// at start-up. Until it does, every entry is null and the model does without.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "platform/kernel/win_types.h"

class Calendar;
class Project;

// Setup-library bits of the setup-file flags.
namespace SetupFileBit {
inline constexpr uint16_t Formulas = 16;
inline constexpr uint16_t Calendars = 32;
inline constexpr uint16_t Batch = 64;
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
    Result (*findOrCreateCalendar)(const char* name, Calendar** calendar) = nullptr;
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

    // The prompts of loading a file, which the file dialogs answer; until they are registered
    // a load that needs one is cancelled.
    // The password of a protected file (path names it): true with the text typed (at most
    // size - 1 characters), false when cancelled.
    bool (*askPassword)(const char* path, char* text, int16_t size) = nullptr;
    // Whether a table file is merged into the shared table or replaces it (mayReplace says
    // whether replacing is allowed; fileType 1 is a resource table): one of MergeAnswer.
    int16_t (*askMergeOrReplace)(const char* path, bool mayReplace, int16_t fileType) = nullptr;

    // ---- Closing the program ----
    // The exit walk over the open projects and the resource table, asking to save what changed:
    // ExitWalkResult below. Without it there is nothing to ask and the program may close.
    int16_t (*exitWalk)(win::HWND owner) = nullptr;
    // Saves every changed setup library; false when one of them could not be saved. Without it
    // there is nothing to save.
    bool (*saveChangedSetupFiles)(win::HWND owner) = nullptr;
    // The Save As file dialog for a file type (0 projects, 1 resource tables).
    void (*runSaveAsDialog)(int16_t fileType, win::HWND owner) = nullptr;

    // ---- Group projects ----
    // The Open Group Project dialog listing the member files of a group being opened: true to
    // go on. Without it the members are opened unasked.
    bool (*confirmOpenGroup)(win::HWND owner, const Project& group) = nullptr;
    // The program-wide switch that lets the views repaint (off while a group is split and
    // saved); answers the state before.
    bool (*setPaintEnabled)(bool enabled) = nullptr;
};

namespace MergeAnswer {
inline constexpr int16_t Cancel = 0;
inline constexpr int16_t Merge = 1;
inline constexpr int16_t Replace = 2;
}  // namespace MergeAnswer

// Answers of the exit walk.
namespace ExitWalkResult {
inline constexpr int16_t Done = 2;              // nothing left to ask
inline constexpr int16_t Cancelled = 3;         // the user cancelled
inline constexpr int16_t ProjectNeedsName = 4;  // a project needs a file name
inline constexpr int16_t TableNeedsName = 5;    // the resource table needs a file name
}  // namespace ExitWalkResult

inline FilesServices& GetFilesServices()
{
    static FilesServices services;
    return services;
}

