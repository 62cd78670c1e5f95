// The baseline typed into a task's Base Start and Base Fin, reaching the task's resource
// assignments: the entry of the task value sums that the task's baseline date fields call.
#pragma once

#include "calendar/date_time.h"

class Task;

// Empties the baseline of every resource assignment of the task (not re-spread from the
// plan), gives the task's own assignment the baseline span [start, finish] (start < 0: no
// baseline) and refreshes the task's baseline dates from the assignments, all with undo.
void SetTaskTypedBaseline(Task& task, DateTime start, DateTime finish);

// Registers SetTaskTypedBaseline in the task value sums.
void RegisterBaselineEntry();
