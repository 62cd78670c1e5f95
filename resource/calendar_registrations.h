// The resource layer's answers to the calendar and scheduling layers below it: who uses a
// calendar (projects, tasks, links, resources), what a hammock reads of its real assignments,
// which calendars a project's distribution segments use, and each project's calendar pool as
// the distributions see it.
#pragma once

class Project;
class ProjectCalendars;

// The pool adapter of a project (the same object for the same project); null for null.
ProjectCalendars* ProjectPoolCalendars(Project* project);

// Registers all of the above; called from RegisterResourceServices.
void RegisterCalendarSources();
