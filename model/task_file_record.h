// The checks of a project's tasks once all their file records are read and their stored
// neighbour numbers resolved.
#pragma once

#include "core/result.h"

#include <cstdint>

class Project;
class RecordReader;
class Task;

// Reads one task record into a new task of project. On any failure no task is kept, the
// project is left as it was and result says why (the answers of Task::ReadFromFile, 2 when
// the task could not be allocated).
Task* ReadNewTask(Project* project, RecordReader& reader, uint16_t& result);

// 0 when the resolved orders of the tasks are sound; 501 (format error) when a chain of
// neighbours (task-number list, WBS or OBS order, WBS or OBS parents) closes a circle, or when
// the task-number list's two directions disagree. tasks holds every task in sheet order.
Result CheckTaskFileLinks(Task* const* tasks, int32_t count);
