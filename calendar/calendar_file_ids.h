// Ids of the texts of the calendar files and the where-used test (res/calfiles.rc).
#pragma once

#include <cstdint>

namespace calfile_strings {
constexpr uint16_t TaskLabel = 319;
constexpr uint16_t ResourceLabel = 320;
constexpr uint16_t ProjectLabel = 325;
constexpr uint16_t TimeAxisLabel = 858;
constexpr uint16_t LinkOfTaskLabel = 1692;
constexpr uint16_t CannotDeleteUsedCalendar = 1705;  // "... It is used by "%s"."
constexpr uint16_t LibraryBackupExtension = 1715;    // ".CA$"
}  // namespace calfile_strings

// Results of the calendar library's reader and writer beyond the locked file's own.
namespace CalendarFileResult {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t InputOutput = 1;  // a transfer failed, or a write was short
inline constexpr uint16_t OutOfMemory = 2;
inline constexpr uint16_t Format = 501;  // not a calendar library, or a damaged one
}  // namespace CalendarFileResult
