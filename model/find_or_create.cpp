/*
 * Turns a calendar name read from a file into a Calendar, making one when the library lacks it and
 * the answer allows it. ReadCalendarRef reads and bounds the name, then FindOrCreateCalendar
 * searches the library, consults the remembered answer, asks if there is none yet, and appends the
 * new calendar. The answers, the library and the question callback are shared state: library and
 * question have to be registered beforehand, and the answers reset between files, or one file's
 * reply decides for the next.
 */
#include "model/find_or_create.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/byte_stream.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"

#include <memory>
#include <new>

namespace {

// Indexed by the kind itself, so the kinds must stay 0 and 1, and KnownKind has to guard an index
// that comes from a caller.
int16_t createMissingAnswers[2] = {CreateMissingAnswerValue::NotAsked, CreateMissingAnswerValue::NotAsked};
CalendarLibrary* findOrCreateLibrary = nullptr;
CreateMissingQuestion createMissingQuestion = nullptr;

bool KnownKind(int16_t kind) { return kind == CreateMissingKind::Calendar || kind == CreateMissingKind::Resource; }

// Adapts the lookup to the service's pointer form; a caller that wants only the result may pass
// null for calendar.
Result FindOrCreateCalendarService(const char* name, Calendar** calendar)
{
    Calendar* found = nullptr;
    const uint16_t result = FindOrCreateCalendar(name, found);
    if (calendar)
        *calendar = found;
    return result;
}

}  // namespace

void SetCreateMissingAnswer(int16_t kind, int16_t answer)
{
    if (KnownKind(kind))
        createMissingAnswers[kind] = answer;
}

int16_t CreateMissingAnswer(int16_t kind)
{
    return KnownKind(kind) ? createMissingAnswers[kind] : CreateMissingAnswerValue::NotAsked;
}

void ResetCreateMissingAnswers()
{
    createMissingAnswers[0] = CreateMissingAnswerValue::NotAsked;
    createMissingAnswers[1] = CreateMissingAnswerValue::NotAsked;
}

int16_t AskCreateMissing(int16_t kind)
{
    if (!KnownKind(kind))
        return CreateMissingAnswerValue::Cancel;
    // Tested before the callback, so silenced boxes answer Create even when no question is
    // installed.
    if (MessageBoxesSilenced())
        return CreateMissingAnswerValue::Create;
    if (!createMissingQuestion)
        return CreateMissingAnswerValue::Cancel;
    // Any reply but Create becomes Cancel. NotAsked is thus never remembered as a reply, which
    // would make the next missing name ask again.
    return createMissingQuestion(kind) == CreateMissingAnswerValue::Create ? CreateMissingAnswerValue::Create
                                                                           : CreateMissingAnswerValue::Cancel;
}

void SetCreateMissingQuestion(CreateMissingQuestion question) { createMissingQuestion = question; }

void RegisterFindOrCreateCalendar(CalendarLibrary* library)
{
    findOrCreateLibrary = library;
    // Withdrawing puts back the function that a freshly built FilesServices holds, so the slot
    // does not keep pointing at this lookup.
    GetFilesServices().findOrCreateCalendar =
        library ? FindOrCreateCalendarService : FilesServices{}.findOrCreateCalendar;
}

Result FindOrCreateCalendar(const char* name, Calendar*& calendar)
{
    calendar = nullptr;
    const String text(name);
    if (text.IsEmpty() || text.IsBlank())
        return 0;
    // The search comes before the remembered answer, so calendars that exist are still found after
    // the user has declined.
    CalendarLibrary* library = findOrCreateLibrary;
    if (library) {
        if (Calendar* found = library->Find(text.Text())) {
            calendar = found;
            return 0;
        }
    }
    // The reply is stored before it is tested: if the first missing name is declined, 2 is kept,
    // and a second one returns 508 without a question.
    if (CreateMissingAnswer(CreateMissingKind::Calendar) == CreateMissingAnswerValue::NotAsked)
        SetCreateMissingAnswer(CreateMissingKind::Calendar, AskCreateMissing(CreateMissingKind::Calendar));
    if (CreateMissingAnswer(CreateMissingKind::Calendar) != CreateMissingAnswerValue::Create)
        return kDeclinedMissingCalendar;
    // Without a library there is nowhere to keep a new calendar.
    if (!library)
        return kReadOutOfMemory;
    std::unique_ptr<Calendar> created(new (std::nothrow) Calendar(text.Text()));
    if (!created)
        return kReadOutOfMemory;
    calendar = library->Append(std::move(created));
    if (!calendar)
        return kReadOutOfMemory;
    // Reached only once the library has taken the calendar, so a failed creation does not mark the
    // setup file as changed.
    GetFilesServices().markSetupFileChanged(SetupFileBit::Calendars);
    return 0;
}

Result WriteCalendarRef(ByteStream& file, const char* name)
{
    String text(name ? name : "", kCalendarRefChars);
    return uint16_t(text.Write(file));
}

Result WriteCalendarRef(ByteStream& file, const Calendar* calendar)
{
    return WriteCalendarRef(file, calendar ? calendar->Name() : "");
}

Result ReadCalendarRef(ByteStream& file, Calendar*& calendar)
{
    calendar = nullptr;
    String name(kCalendarRefChars);
    if (const int16_t result = name.Read(file))
        return uint16_t(result);
    // Checked before the lookup, so a name of 41 characters fails without a question or a new
    // calendar.
    if (name.Length() > kCalendarRefChars)
        return kReadBadRecord;
    return FindOrCreateCalendar(name.Text(), calendar);
}
