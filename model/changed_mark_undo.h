// The changed marks of tasks and projects, recorded with their setters: Undo and Redo alike set
// the mark again, so that the undone or redone change is rescheduled.
#pragma once

class Project;
class Task;

// The task's needs-rescheduling mark (and its project's needs-schedule mark). True when recorded.
bool RecordTaskScheduleMark(Task& task);
// The project's needs-rescheduling mark, with fullRecalculation its needs-full-rescheduling
// mark as well. True when recorded.
bool RecordProjectScheduleMark(Project& project, bool fullRecalculation);
// The project's baseline-range-stale mark. True when recorded.
bool RecordBaselineRangeMark(Project& project);
