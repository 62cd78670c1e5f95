// The resource layer's answers to the calendar and scheduling layers below it: who uses a
// calendar (projects, tasks, links, resources), what a hammock reads of its real assignments,
// which calendars a project's distribution segments use, and each project's calendar pool as
// the distributions see it.
#pragma once

#include "calendar/calendar_pool.h"

#include <cstddef>

class Project;
class ProjectCalendars;
class Task;

// Every distribution segment of the task's real assignments, in the order the project file
// writes them.
void WalkTaskSegments(Task& task, const CalendarPool::SegmentVisitor& visit);

// The pool adapter of a project (the same object for the same project while it lives); null for
// null. It is freed when the project is destroyed.
ProjectCalendars* ProjectPoolCalendars(Project* project);
// The number of adapters kept (one per live project that asked for its pool).
std::size_t ProjectPoolAdapterCount();

// Registers all of the above; called from RegisterResourceServices.
void RegisterCalendarSources();
