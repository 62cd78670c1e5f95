// The selection mark a node chart keeps on a task: a bit of the task's marks byte that only
// the node charts use.
#pragma once

#include <cstdint>

#include "model/task.h"

inline constexpr uint8_t kNodeSelectedMark = 0x04;

inline bool IsNodeSelected(const Task& task) { return (task.marks & kNodeSelectedMark) != 0; }
inline void SetNodeSelected(Task& task, bool selected)
{
    task.marks = selected ? uint8_t(task.marks | kNodeSelectedMark) : uint8_t(task.marks & ~kNodeSelectedMark);
}
