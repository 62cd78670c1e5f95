// The sums over a task's resource assignments that the task's labor and earned-value fields
// show, and the task's Work Performed set as a cost: the entries of the task value sums.
#pragma once

#include "calendar/date_time.h"

#include <cstddef>
#include <cstdint>

class Task;
struct TaskValueQuery;

// The sum of one value kind over the task's resource assignments, in cost or in units (a
// labour assignment's units are its working minutes at one unit per minute), over the whole
// work (until < 0) or from time 0 up to the date.
double TaskValueSum(Task& task, int16_t kind, bool asCost, DateTime until);
// The sums of several queries at once, each what TaskValueSum gives for it, the assignments
// walked once.
void SumTaskValues(Task& task, const TaskValueQuery* queries, std::size_t count, double* sums);

// Gives the task's Work Performed the cost: each assignment earns the same share of its own
// baseline cost. False, changing nothing, when the cost is negative or above the task's total
// baseline cost.
bool SetTaskWorkPerformed(Task& task, double cost);

// Removes the work performed of every resource assignment of the task.
void ClearTaskWorkPerformed(Task& task);

// Registers the operations above in the task value sums.
void RegisterTaskValueSums();
