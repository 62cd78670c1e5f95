// What the task sheets ask of the current filters: whether the current task filter is the
// built-in "All Tasks", whether it (or the filter of a user field) depends on the active task
// or the active resource, and whether a task passes it.
#pragma once

#include <cstdint>

class DataRecord;
class Task;

bool TaskFilterIsAllTasks();
// The current task filter uses the built-in "Current Task" ("Current Resource") filter,
// directly or through other filters.
bool TaskFilterFollowsCurrentTask();
bool TaskFilterFollowsCurrentResource();
// The field is a filter field of the record's kind whose filter uses "Current Resource"
// (resource) or "Current Task".
bool UserFieldFollows(DataRecord& record, int16_t field, bool resource);
// Every task passes while no filter is current.
bool TaskPassesFilter(Task& task);
