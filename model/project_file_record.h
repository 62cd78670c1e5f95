// The stored forms of a project with its tasks and links: the project record body, and the
// tagged run of records that carries a whole project (the project record, then each task in
// sheet order with its predecessor links), read back only when every part is sound.
#pragma once

#include "calendar/calendar_pool.h"
#include "core/result.h"
#include "model/record_string.h"

#include <cstdint>

class Calendar;
class Project;
class RecordReader;
class RecordWriter;
class Task;

// Record tags of the project's run of records.
namespace ProjectTag {
inline constexpr uint8_t End = 0;
inline constexpr uint8_t ProjectRecord = 2;
inline constexpr uint8_t TaskRecord = 3;
inline constexpr uint8_t LinkRecord = 4;
}  // namespace ProjectTag

inline constexpr int32_t kMaxProjectTasks = 20000;

// The calendar a stored name refers to: none for the empty name, else what the calendar
// library finds or makes (its result codes pass through); without a library only the default
// calendar can be named, and another name gives none.
Result ResolveCalendarName(const RecordString& name, Calendar*& calendar);

// How the resource layer hands the project's calendar pool the calendars its segments use.
using ProjectSegmentWalker = void (*)(Project& project, const CalendarPool::SegmentVisitor& visit);
void SetProjectSegmentWalker(ProjectSegmentWalker walker);

// 0 when the orders of a project read from its file are sound over its count tasks (sheet
// order), once every stored reference is resolved: the neighbour chains close no circle, both
// outlines keep their level and parent rules, and the task-number list holds every task once
// with each link's predecessor before its successor. Else 501.
Result CheckProjectFileOrders(const Project& project, Task* const* tasks, int32_t count);

// Writes the project record and every task with its links, then the end tag. Each task's
// fileOrdinal is set to its place in the sheet order first. 0, or the failing step's result.
Result WriteProjectRecords(RecordWriter& writer, Project& project);

// Reads what WriteProjectRecords wrote into a new project. On any failure nothing is kept
// and result says why: 1 (or the record's own code) for a short or unreadable record, 2 out
// of memory, 501 for a damaged file (an unknown tag, a link before any task, too many tasks,
// a count, level or reference that does not fit the tasks read, the same link twice).
Project* ReadProjectRecords(RecordReader& reader, uint16_t& result);
