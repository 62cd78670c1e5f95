// The calendar library: the application-wide list of named calendars from which projects,
// tasks, resources and links choose theirs, with the file it was read from ("*.cal").
//
// File form (little-endian): records of a 16-bit tag and a body. Tag 1: the header, the
// binary String "KW60-CAL"; tag 2: one calendar in its stored form; tag 0: the end.
#pragma once

#include "calendar/calendar.h"
#include "core/list_undo.h"
#include "core/locked_file.h"
#include "core/result.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr const char* kCalendarLibraryHeader = "KW60-CAL";
inline constexpr const char* kCalendarLibraryDefaultFile = "KW6.CAL";
inline constexpr const char* kCalendarLibraryPattern = "*.cal";

class CalendarLibrary final : public ObjectCollection {
public:
    CalendarLibrary();
    CalendarLibrary(const CalendarLibrary&) = delete;
    CalendarLibrary& operator=(const CalendarLibrary&) = delete;

    // The most calendars a library holds: its list boxes show one entry more (the " " of no
    // calendar) and number their entries in 16 bits, as do the calendars' users.
    static constexpr int32_t kMaxCalendars = INT16_MAX - 1;

    int32_t Count() const { return int32_t(calendars_.size()); }
    Calendar* At(int32_t index) const;
    // By name, letters compared in either case; null when none.
    Calendar* Find(const char* name) const;
    int32_t IndexOf(const Calendar* calendar) const;
    // The calendar named with the default calendar's text; null when there is none.
    Calendar* DefaultCalendar() const;

    // Null (and the calendar destroyed) when the library already holds kMaxCalendars.
    Calendar* Append(std::unique_ptr<Calendar> calendar);
    Calendar* Insert(int32_t index, std::unique_ptr<Calendar> calendar);
    // Takes the calendar out of the list and hands it to the caller (null when not there).
    std::unique_ptr<Calendar> Remove(const Calendar* calendar);
    // Removes a calendar for good: while undo records, its removal record owns it until the
    // record is undone or discarded; otherwise it is destroyed at once. The caller deletes only
    // a calendar that nothing uses.
    void DeleteCalendar(Calendar* calendar);

    // The calendar list as the undo records of a removal see it: Add puts a calendar back at
    // the end (taking ownership), Detach takes one out without destroying it.
    void Add(void* calendar) override;
    void Detach(void* calendar) override;

    // What opening a library file does first: every calendar that nothing uses goes; when the
    // default calendar went, a new one named "Default" is made at the front.
    void RemoveUnused();

    // Takes the calendar read from a file: a calendar of the same name keeps its identity and
    // place and gets the week and exception days read; another one is appended.
    void MergeByName(std::unique_ptr<Calendar> calendar);

    LockedFile& File() { return file_; }
    const LockedFile& File() const { return file_; }

private:
    std::vector<std::unique_ptr<Calendar>> calendars_;
    LockedFile file_;
};

// Opens (merge false) or merges (merge true) a calendar library file. The whole file is read
// and checked before the library changes: a file that cannot be read, or is damaged anywhere,
// leaves the library and its file as they were. A file that would leave the library with more
// than kMaxCalendars calendars is refused as damaged (when opening, after the unused
// calendars went). 0, 1 (input/output), 2 (memory), 501 (format), or the locked file's 500.
Result ReadCalendarLibrary(const char* name, CalendarLibrary& library, bool merge);

// Saves the library under name (the ".CA$" backup copy is made first). 0, 1, or the locked
// file's 500, 502, 504 and 506; on a failure the file on disk is as it was.
Result WriteCalendarLibrary(const char* name, CalendarLibrary& library, bool saveAs);

// Makes the library the one the upper layers reach through the files seam (the calendars in
// library order and by name); null withdraws it.
void RegisterCalendarLibrary(CalendarLibrary* library);
// The library registered; null when none is.
CalendarLibrary* RegisteredCalendarLibrary();
