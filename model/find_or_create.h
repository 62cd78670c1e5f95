// Finding the calendar or resource that a stored record names, and creating a missing one
// after asking the user once per file and kind.
//
// Calendar reference in a file: a binary String of at most 40 characters holding the
// calendar's name, empty for no calendar. The resource half (a Res ID of at most 80
// characters) lives with the resource table and shares the remembered answers kept here.
#pragma once

#include "core/result.h"

#include <cstdint>

class ByteStream;
class Calendar;
class CalendarLibrary;

namespace CreateMissingKind {
inline constexpr int16_t Calendar = 0;
inline constexpr int16_t Resource = 1;
}  // namespace CreateMissingKind

namespace CreateMissingAnswerValue {
inline constexpr int16_t NotAsked = 0;
inline constexpr int16_t Create = 1;
inline constexpr int16_t Cancel = 2;
}  // namespace CreateMissingAnswerValue

inline constexpr uint16_t kCalendarNeededQuestionId = 6120;
inline constexpr uint16_t kResourceNeededQuestionId = 6121;
inline constexpr uint16_t kDeclinedMissingCalendar = 508;
inline constexpr uint16_t kDeclinedMissingResource = 503;
inline constexpr int16_t kCalendarRefChars = 40;
inline constexpr int16_t kResourceRefChars = 80;

// The remembered answers, one per kind: 0 not asked yet, 1 create, 2 cancel. The file readers
// set both to 0 before they read a file. Kinds other than 0 and 1 are ignored (answer 0).
void SetCreateMissingAnswer(int16_t kind, int16_t answer);
int16_t CreateMissingAnswer(int16_t kind);
// Both answers back to "not asked yet".
void ResetCreateMissingAnswers();

// Asks whether to create the missing calendar (kind 0) or resource (kind 1): 1 to create, 2
// not to, and 2 for any other kind. While a batch records without performing its commands, or
// plays with messages hidden, nothing is asked and the answer is 1. The question itself is the
// user interface's (see SetCreateMissingQuestion); without one nothing is created.
int16_t AskCreateMissing(int16_t kind);

// How the user is asked whether to create a missing calendar (kind 0) or resource (kind 1):
// the dialogs layer installs its message box at start-up (model/dialogs/create_missing_question.h).
// The answer is 1 to create and 2 not to.
using CreateMissingQuestion = int16_t (*)(int16_t kind);
void SetCreateMissingQuestion(CreateMissingQuestion question);

// The calendar library in which missing calendars are looked up and created; registering one
// also makes FindOrCreateCalendar the file layer's calendar lookup. Null withdraws both.
void RegisterFindOrCreateCalendar(CalendarLibrary* library);

// The calendar of a name read from a file. An empty or blank name gives no calendar and 0.
// A name found in the library (letters compared in either case) gives that calendar. Else,
// asking once per file: 508 when the user declines, 2 when no calendar can be made, else a
// new calendar of the default week with that name, appended to the library, which is marked
// as changed.
Result FindOrCreateCalendar(const char* name, Calendar*& calendar);

// Writes the calendar's name (the empty text for none) as a binary String: 0 or the String's
// write error.
Result WriteCalendarRef(ByteStream& file, const Calendar* calendar);
Result WriteCalendarRef(ByteStream& file, const char* name);
// Reads a calendar reference and resolves it: 0, the read error (1 also for a name longer
// than 40 characters), 2 out of memory, or 508 when the user chose to cancel.
Result ReadCalendarRef(ByteStream& file, Calendar*& calendar);
