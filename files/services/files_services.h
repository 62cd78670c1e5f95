// What the model needs of files and setup libraries: the file layer registers these operations
// at start-up. Until it does, every entry holds its default and is called all the same: there is
// no calendar library and no setup library to load or mark, a load that needs a prompt is
// cancelled, and closing the program has nothing to ask and nothing to save.
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

#include "core/result.h"
#include "platform/kernel/win_types.h"

class Calendar;
class Project;

// Setup-library bits of the setup-file flags.
namespace SetupFileBit {
inline constexpr uint16_t Filters = 4;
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

// The defaults of the entries whose "nothing here" is not the zero answer.
// Without the file dialogs a table load that would ask is cancelled.
inline int16_t CancelTheMerge(const char*, bool, int16_t) { return MergeAnswer::Cancel; }
// Without open files there is nothing to ask before the program closes...
inline int16_t NothingToAskAtExit(win::HWND) { return ExitWalkResult::Done; }
// ...and without setup libraries nothing to save.
inline bool NoSetupFileToSave(win::HWND) { return true; }
// Without the group dialog the members of a group are opened unasked.
inline bool OpenGroupUnasked(win::HWND, const Project&) { return true; }
// Without a program-wide paint switch the views always repaint.
inline bool PaintingStaysEnabled(bool) { return true; }

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct FilesServices {
    // Creates the formula library's file kind (kept by the file layer until it is destroyed).
    void (*createFormulaFileKind)() = kNullEntry;
    void (*destroyFormulaFileKind)() = kNullEntry;
    // Re-reads every setup library whose bit is in the mask from its current file.
    void (*loadSetupFiles)(uint16_t mask) = kNullEntry;
    // Records that a setup library changed, so that it is offered for saving.
    void (*markSetupFileChanged)(uint16_t bit) = kNullEntry;
    // The calendar of a name read from a file: finds it in the calendar library or creates
    // it (asking the user once); answers 0 and the calendar, or 508 or 2 with none. Without a
    // calendar library: 0, and the calendar is left as it is.
    Result (*findOrCreateCalendar)(const char* name, Calendar** calendar) = kNullEntry;
    // The calendars of the calendar library, in library order, and the one of a name (letters
    // compared in either case; null when none). Without a calendar library there are none.
    int16_t (*calendarCount)() = kNullEntry;
    Calendar* (*calendarAt)(int16_t index) = kNullEntry;
    Calendar* (*findCalendar)(const char* name) = kNullEntry;
    // After a calendar was renamed: the open projects that use it (as their own calendar or
    // through a task) and the resource table when a resource uses it are no longer saved.
    void (*markCalendarUsersChanged)(const Calendar* calendar) = kNullEntry;
    // When a project is closed: closes the member file of every group member of the project
    // and empties its group-member and task-origin lists, with undo.
    void (*clearGroupLists)(Project& project) = kNullEntry;

    // The prompts of loading a file, which the file dialogs answer; until they are registered
    // a load that needs one is cancelled.
    // The password of a protected file (path names it): true with the text typed (at most
    // size - 1 characters), false when cancelled.
    bool (*askPassword)(const char* path, char* text, int16_t size) = kNullEntry;
    // Whether a table file is merged into the shared table or replaces it (mayReplace says
    // whether replacing is allowed; fileType 1 is a resource table): one of MergeAnswer.
    int16_t (*askMergeOrReplace)(const char* path, bool mayReplace, int16_t fileType) = &CancelTheMerge;

    // ---- Closing the program ----
    // The exit walk over the open projects and the resource table, asking to save what changed:
    // ExitWalkResult above. Without it there is nothing to ask and the program may close.
    int16_t (*exitWalk)(win::HWND owner) = &NothingToAskAtExit;
    // Saves every changed setup library; false when one of them could not be saved. Without it
    // there is nothing to save.
    bool (*saveChangedSetupFiles)(win::HWND owner) = &NoSetupFileToSave;
    // The Save As file dialog for a file type (0 projects, 1 resource tables); whether there is
    // one is asked with Provided.
    void (*runSaveAsDialog)(int16_t fileType, win::HWND owner) = kNullEntry;

    // ---- Group projects ----
    // The Open Group Project dialog listing the member files of a group being opened: true to
    // go on. Without it the members are opened unasked.
    bool (*confirmOpenGroup)(win::HWND owner, const Project& group) = &OpenGroupUnasked;
    // The program-wide switch that lets the views repaint (off while a group is split and
    // saved); answers the state before. Without it the views are never stopped.
    bool (*setPaintEnabled)(bool enabled) = &PaintingStaysEnabled;
};

inline FilesServices& GetFilesServices()
{
    static FilesServices services;
    return services;
}

