// The kinds of record a report block loops through, a header or footer line belongs to, or a
// cell shows: one bit each, so that a line can hold a set of them.
#pragma once

#include <array>
#include <cstdint>

namespace RecordKind {
inline constexpr uint32_t Text = 0x1;  // text cell (cells only)
inline constexpr uint32_t Report = 0x2;
inline constexpr uint32_t Project = 0x4;
inline constexpr uint32_t Task = 0x8;
inline constexpr uint32_t Resource = 0x10;
inline constexpr uint32_t Link = 0x20;  // cells only
inline constexpr uint32_t Predecessor = 0x40;
inline constexpr uint32_t Successor = 0x80;
inline constexpr uint32_t Assignment = 0x100;  // cells only
inline constexpr uint32_t Notes = 0x200;
inline constexpr uint32_t Bitmap = 0x400;  // cells only
inline constexpr uint32_t Calendar = 0x800;
inline constexpr uint32_t StandardDay = 0x1000;
inline constexpr uint32_t ExceptionDay = 0x2000;
inline constexpr uint32_t Graph = 0x4000;
inline constexpr uint32_t GraphElement = 0x8000;
inline constexpr uint32_t Formula = 0x10000;
inline constexpr uint32_t TaskFilter = 0x20000;
inline constexpr uint32_t ResourceFilter = 0x40000;
inline constexpr uint32_t FilterCriterion = 0x80000;
inline constexpr uint32_t Metafile = 0x100000;  // cells only
}  // namespace RecordKind

// The kinds a block can loop through, in the order of the Row Format dialog's association list.
inline constexpr std::array<uint32_t, 15> kLoopableRecordKinds = {
    RecordKind::Project,      RecordKind::Task,           RecordKind::Resource,        RecordKind::Predecessor,
    RecordKind::Successor,    RecordKind::Notes,          RecordKind::Calendar,        RecordKind::StandardDay,
    RecordKind::ExceptionDay, RecordKind::Graph,          RecordKind::GraphElement,    RecordKind::Formula,
    RecordKind::TaskFilter,   RecordKind::ResourceFilter, RecordKind::FilterCriterion,
};

// Whether a block of the mask loops through records of its kind.
bool IsLoopableRecordKind(uint32_t mask);
// A "Report" block runs its body once, without records.
inline bool BlockRunsOnce(uint32_t mask) { return mask == RecordKind::Report; }
// A block of any mask that neither loops nor runs once produces no rows.
inline bool BlockNeverRuns(uint32_t mask) { return !BlockRunsOnce(mask) && !IsLoopableRecordKind(mask); }
// The text id of the kind's name as the dialogs show it (the plain "Assignment" for the
// assignment kind); 0 for the cell-only kinds without a name (text and pictures) and for a
// value that is not one record kind.
uint16_t RecordKindNameId(uint32_t mask);
