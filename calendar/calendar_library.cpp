/*
 * Owns an ordered list of calendars, finds them by name without regard to letter case, and moves
 * the whole list to and from a tagged binary file. Reading first collects the file's records in a
 * list of their own, then merges them by name into the library, so that a calendar already there
 * keeps its object and its address. Writing runs between the begin and the finish or roll-back of
 * the library's locked file. Removal hands the calendar to the undo record while undo is
 * recording. One library at a time can be registered, and the files services then answer their
 * calendar queries from it.
 */
#include "calendar/calendar_library.h"

#include "calendar/calendar_file_ids.h"
#include "calendar/calendar_string_ids.h"
#include "calendar/calendar_users.h"
#include "core/owned_object.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "files/services/files_services.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Each record starts with one of these as two bytes, low byte first. A file is one header record,
// then the calendar records, then the end tag.
constexpr int16_t kTagEnd = 0;
constexpr int16_t kTagHeader = 1;
constexpr int16_t kTagCalendar = 2;
constexpr uint16_t kWriteBufferBytes = 8192;
constexpr int16_t kNameBytes = 80;

std::string DefaultName()
{
    char buffer[kNameBytes];
    LoadResString(calendar_strings::DefaultCalendarName, buffer, kNameBytes);
    // An empty resource text falls back to the built-in name, so the default calendar can still be
    // looked up.
    return buffer[0] ? buffer : "Default";
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        const char x = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
        const char y = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
    }
    // The loop stops where the shorter text ends, so only texts that end together are equal: "abc"
    // against "abcd" compares the terminating zero with 'd' and fails.
    return *a == *b;
}

// A failed transfer is an input/output failure; a file that just ends too soon is damaged.
Result ShortOrFailed(const DiskFile& file)
{
    return file.LastError() != 0 ? CalendarFileResult::InputOutput : CalendarFileResult::Format;
}

// Reads the whole file into calendars; nothing else is touched.
Result ReadRecords(DiskFile& file, std::vector<std::unique_ptr<Calendar>>& calendars)
{
    bool header = false;
    for (;;) {
        uint8_t tagBytes[2];
        uint16_t done = 0;
        if (file.ReadBytes(tagBytes, 2, done) != 0)
            return CalendarFileResult::InputOutput;
        // The end tag is required: a file that just runs out between records, with 0 or 1 bytes
        // left, is damaged rather than finished.
        if (done != 2)
            return CalendarFileResult::Format;
        // Bytes 02 00 give 2, a calendar record. A value outside the three tags, such as FF FF
        // giving -1, ends in the last branch as a format error.
        const auto tag = int16_t(uint16_t(tagBytes[0] | (tagBytes[1] << 8)));
        if (tag == kTagEnd)
            break;
        if (tag == kTagHeader) {
            String text(16);
            const int16_t result = text.Read(file);
            if (result == kReadOutOfMemory)
                return CalendarFileResult::Format;  // far longer than any header
            if (result != kReadGood)
                return ShortOrFailed(file);
            // A second header is refused just like a wrong one.
            if (header || !EqualNoCase(text.Text(), kCalendarLibraryHeader))
                return CalendarFileResult::Format;
            header = true;
        } else if (tag == kTagCalendar) {
            if (!header)
                return CalendarFileResult::Format;
            std::unique_ptr<Calendar> calendar(new (std::nothrow) Calendar());
            if (!calendar)
                return CalendarFileResult::OutOfMemory;
            // Failed covers both a broken transfer and a short or malformed record, so the file's
            // last error decides which is reported. The other failures mean that the data itself
            // is bad.
            const int16_t result = calendar->Read(file);
            if (result == CalendarStreamResult::Failed)
                return ShortOrFailed(file);
            if (result != CalendarStreamResult::Ok)
                return CalendarFileResult::Format;
            // Counts records, not names: two records of the same name take two places here,
            // although they later merge into one calendar.
            if (calendars.size() >= std::size_t(CalendarLibrary::kMaxCalendars))
                return CalendarFileResult::Format;  // more than any library holds
            calendars.push_back(std::move(calendar));
        } else {
            return CalendarFileResult::Format;
        }
    }
    // A header followed directly by the end tag is refused too, since a library file must hold at
    // least one calendar. Bytes after the end tag are not looked at.
    return header && !calendars.empty() ? CalendarFileResult::Ok : CalendarFileResult::Format;
}

bool WriteTag(DiskFile& file, int16_t tag)
{
    const uint8_t bytes[2] = {uint8_t(uint16_t(tag) & 0xFF), uint8_t(uint16_t(tag) >> 8)};
    return file.WriteExact(bytes, 2);
}

// The order is the one ReadRecords insists on: header first, end tag last. As the end tag is
// written only after every calendar has succeeded, a file cut short lacks it and reads as damaged.
Result WriteRecords(DiskFile& file, const CalendarLibrary& library)
{
    if (!WriteTag(file, kTagHeader) || String(kCalendarLibraryHeader).Write(file) != kReadGood)
        return CalendarFileResult::InputOutput;
    int32_t written = 0;
    for (int32_t i = 0; i < library.Count(); ++i, ++written)
        if (!WriteTag(file, kTagCalendar) || library.At(i)->Write(file) != CalendarStreamResult::Ok)
            return CalendarFileResult::InputOutput;
    // A save that holds fewer calendars than the library is no save.
    if (written != library.Count())
        return CalendarFileResult::InputOutput;
    return WriteTag(file, kTagEnd) ? CalendarFileResult::Ok : CalendarFileResult::InputOutput;
}

// The key a calendar's name is found by: letters in lower case, as names compare.
std::string NameKey(const char* name)
{
    // Must fold letters exactly as CalendarNameEquals does, or the map in ReadCalendarLibrary and
    // Find would disagree about which calendars share a name. Null gives the empty key.
    std::string key(name ? name : "");
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

// The week and exception days read replace those of the same-named calendar, which keeps its
// name; the exception days are taken as one list, already in day order.
void MergeInto(Calendar& same, const Calendar& read)
{
    // A copy is needed, because Name() points into the very object that the assignment overwrites.
    const std::string name = same.Name();
    same = read;
    same.SetName(name.c_str());
}

}  // namespace

Calendar* CalendarLibrary::At(int32_t index) const
{
    return index >= 0 && index < Count() ? calendars_[std::size_t(index)].get() : nullptr;
}

Calendar* CalendarLibrary::Find(const char* name) const
{
    for (const auto& calendar : calendars_)
        if (CalendarNameEquals(*calendar, name))
            return calendar.get();
    return nullptr;
}

// Searches by identity, not by name; -1 when the library does not hold this object.
int32_t CalendarLibrary::IndexOf(const Calendar* calendar) const
{
    for (std::size_t i = 0; i < calendars_.size(); ++i)
        if (calendars_[i].get() == calendar)
            return int32_t(i);
    return -1;
}

Calendar* CalendarLibrary::DefaultCalendar() const { return Find(DefaultName().c_str()); }

Calendar* CalendarLibrary::Append(std::unique_ptr<Calendar> calendar) { return Insert(Count(), std::move(calendar)); }

// Takes ownership in every case: when the library is full, the calendar passed in is destroyed on
// return and the result is null. The index is clamped, so with 3 calendars 7 appends and -1 puts
// it first.
Calendar* CalendarLibrary::Insert(int32_t index, std::unique_ptr<Calendar> calendar)
{
    if (!calendar || Count() >= kMaxCalendars)
        return nullptr;
    index = std::clamp<int32_t>(index, 0, Count());
    // Taken before the move, which leaves the unique_ptr empty.
    Calendar* added = calendar.get();
    calendars_.insert(calendars_.begin() + index, std::move(calendar));
    return added;
}

std::unique_ptr<Calendar> CalendarLibrary::Remove(const Calendar* calendar)
{
    const int32_t index = IndexOf(calendar);
    if (index < 0)
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the calendar along with its slot.
    std::unique_ptr<Calendar> taken = std::move(calendars_[std::size_t(index)]);
    calendars_.erase(calendars_.begin() + index);
    return taken;
}

CalendarLibrary::CalendarLibrary() = default;

// The calendar leaves the list first. It is then either handed to an undo record or, when nothing
// records or recording fails, destroyed as the function returns. A calendar the library does not
// hold is left alone.
void CalendarLibrary::DeleteCalendar(Calendar* calendar)
{
    std::unique_ptr<Calendar> taken = Remove(calendar);
    if (!taken)
        return;
    UndoManager* undo = UndoManager::Instance();
    if (undo && undo->IsRecording() && RecordUndo<BI_IListUndo>(this, taken.get(), DeleteAs<Calendar>))
        taken.release();  // the removal record owns it now
}

// Takes ownership and puts the calendar at the end of the list, not back at an earlier position.
// The pointer must be to a Calendar.
void CalendarLibrary::Add(void* calendar) { Append(std::unique_ptr<Calendar>(static_cast<Calendar*>(calendar))); }

// The counterpart of Add: the calendar leaves the list without being destroyed, and whoever called
// owns it from here on.
void CalendarLibrary::Detach(void* calendar) { Remove(static_cast<Calendar*>(calendar)).release(); }

void CalendarLibrary::RemoveUnused()
{
    // The Default calendar keeps its identity, used or not: the model's default-calendar
    // pointer and the prototype records hold it without counting as its users. Unused, it is
    // made a fresh default calendar again in place.
    Calendar* const defaultCalendar = DefaultCalendar();
    const bool defaultUnused = defaultCalendar && !CalendarIsUsed(*defaultCalendar);
    std::vector<std::unique_ptr<Calendar>> kept;
    for (auto& calendar : calendars_)
        if (calendar.get() == defaultCalendar || CalendarIsUsed(*calendar))
            kept.push_back(std::move(calendar));
    // Kept calendars retain their order and addresses; those left behind are destroyed.
    calendars_ = std::move(kept);
    if (defaultUnused) {
        // Only the week and the exception days are reset, so the calendar's name stays as spelled.
        const Calendar fresh(DefaultName().c_str());
        defaultCalendar->SetWeek(fresh.Week());
        defaultCalendar->ClearExceptions();
    }
}

void CalendarLibrary::MergeByName(std::unique_ptr<Calendar> calendar)
{
    if (!calendar)
        return;
    Calendar* same = Find(calendar->Name());
    if (!same) {
        Append(std::move(calendar));
        return;
    }
    MergeInto(*same, *calendar);
}

Result ReadCalendarLibrary(const char* name, CalendarLibrary& library, bool merge)
{
    // On the heap because a load that does not merge hands the open file over to the library at
    // the end.
    auto file = std::make_unique<DiskFile>();
    bool readOnly = false;
    if (const uint16_t error = library.File().OpenForRead(name, *file, readOnly); error != 0)
        return error;

    // Records go to a separate list first, so an unreadable or damaged file leaves the library's
    // calendars untouched.
    std::vector<std::unique_ptr<Calendar>> calendars;
    const uint16_t result = ReadRecords(*file, calendars);
    if (result != CalendarFileResult::Ok) {
        (void)file->Close();  // only read: nothing is pending
        return result;
    }
    // Must come before the map is built, which holds plain pointers to the library's calendars,
    // and before the count is checked.
    if (!merge)
        library.RemoveUnused();
    // The library's calendars by name, so that merging a large file takes one look-up each.
    std::unordered_map<std::string, Calendar*> byName;
    // emplace keeps the first entry of a key, so where two calendars share a name the map picks
    // the same one as Find.
    for (int32_t i = 0; i < library.Count(); ++i)
        byName.emplace(NameKey(library.At(i)->Name()), library.At(i));
    // Distinct new names only: if the library holds "b" and the file "A", "a" and "B", one
    // calendar is added.
    std::unordered_set<std::string> added;
    for (const auto& calendar : calendars) {
        const std::string key = NameKey(calendar->Name());
        if (!byName.count(key))
            added.insert(key);
    }
    if (library.Count() + int32_t(added.size()) > CalendarLibrary::kMaxCalendars) {
        (void)file->Close();  // only read: nothing is pending
        return CalendarFileResult::Format;  // more calendars than the library may hold
    }
    // Each appended calendar enters the map at once, so a later record of the same name merges
    // into it: the first spelling stays and the last record's times win. The check above leaves
    // room for every Append.
    for (auto& calendar : calendars) {
        const std::string key = NameKey(calendar->Name());
        if (const auto same = byName.find(key); same != byName.end())
            MergeInto(*same->second, *calendar);
        else
            byName.emplace(key, library.Append(std::move(calendar)));
    }
    if (merge)
        (void)file->Close();  // only read: nothing is pending
    else
        library.File().TakeOver(name, std::move(file), readOnly);
    return CalendarFileResult::Ok;
}

Result WriteCalendarLibrary(const char* name, CalendarLibrary& library, bool saveAs)
{
    LockedFile& locked = library.File();
    char extension[16];
    LoadResString(calfile_strings::LibraryBackupExtension, extension, sizeof extension);
    DiskFile file;
    bool backup = true;
    if (const uint16_t error = locked.BeginSave(name, file, saveAs, backup, extension[0] ? extension : ".CA$");
        error != 0)
        return error;
    file.SetBufferSize(kWriteBufferBytes);
    // The outcome decides which one of FinishSave and RollBackSave runs. Finishing can fail as
    // well, so its result is the one returned.
    uint16_t result = WriteRecords(file, library);
    if (result == CalendarFileResult::Ok)
        result = locked.FinishSave(file);
    else
        locked.RollBackSave(file);
    // The saved file is now the library's own, held again when it is kept open.
    return result;
}

namespace {

// Returns a reference so that registering can assign through it. The pointer does not own the
// library.
CalendarLibrary*& RegisteredLibrary()
{
    static CalendarLibrary* library = nullptr;
    return library;
}

}  // namespace

CalendarLibrary* RegisteredCalendarLibrary() { return RegisteredLibrary(); }

void RegisterCalendarLibrary(CalendarLibrary* library)
{
    // The callbacks below look the pointer up on each call, so the library must stay alive until
    // another one, or null, is registered.
    RegisteredLibrary() = library;
    FilesServices& services = GetFilesServices();
    if (!library) {
        // Without a library, the three entries go back to what a newly made FilesServices holds.
        services.calendarCount = FilesServices{}.calendarCount;
        services.calendarAt = FilesServices{}.calendarAt;
        services.findCalendar = FilesServices{}.findCalendar;
        return;
    }
    // The library never holds more calendars than a 16-bit count.
    services.calendarCount = [] { return RegisteredLibrary() ? int16_t(RegisteredLibrary()->Count()) : int16_t(0); };
    services.calendarAt = [](int16_t index) { return RegisteredLibrary() ? RegisteredLibrary()->At(index) : nullptr; };
    services.findCalendar = [](const char* name) {
        return RegisteredLibrary() ? RegisteredLibrary()->Find(name) : nullptr;
    };
}
