// The application-wide file kinds, one per kind of user file, in the order the file dialog
// prepares them. The calendar kind is made with the calendar library, the formula kind with
// the formula tables, and the others together once the application's objects exist; each
// setup-library kind registers itself with the setup-file flags registered when it is made.
#pragma once

#include <cstdint>

class FileKind;

namespace FileKindId {
inline constexpr int16_t Project = 0;
inline constexpr int16_t Text = 1;
inline constexpr int16_t Mpx = 2;
inline constexpr int16_t Table = 3;
inline constexpr int16_t Reports = 4;
inline constexpr int16_t Graphs = 5;
inline constexpr int16_t Filters = 6;
inline constexpr int16_t HeadersFooters = 7;
inline constexpr int16_t Formulas = 8;
inline constexpr int16_t Calendars = 9;
inline constexpr int16_t UserPreferences = 10;
inline constexpr int16_t CompanyPreferences = 11;
inline constexpr int16_t Batch = 12;
inline constexpr int16_t Count = 13;
}  // namespace FileKindId

// The kind of an id; null for an id out of range or a kind not made (or already destroyed).
FileKind* GetFileKind(int16_t id);

void CreateCalendarFileKind();
void DestroyCalendarFileKind();
void CreateFormulaFileKind();
void DestroyFormulaFileKind();
// Every kind but the calendar and formula kinds.
void CreateFileKinds();
void DestroyFileKinds();

// The bit that marks the current file of a file-dialog type (0-15) as changed: a setup-library
// bit, 128 for the project types (0, 11, 15), 256 for the table types (1, 12), 0 for the rest.
uint16_t FileKindUnsavedBit(int16_t fileType);

// Calls BeforeFileDialog on every kind made, in the order of the ids.
void PrepareFileKindsForDialog();
