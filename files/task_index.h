// The tasks of a project file by record number (their place in sheet order, from 0), as the
// records that follow refer to them. The count the project record announces bounds the index:
// a task beyond it, a count that the tasks read do not fill, and a number that names no task
// read are all a damaged file.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <vector>

class Task;

class TaskIndex {
public:
    // 0, or 501 for a negative count.
    Result Start(int32_t announcedCount);
    // The next task read; 501 when the announced count is already reached.
    Result Enter(Task* task);
    // 0 when exactly the announced count was read, else 501.
    Result Finish() const;

    // The task of a record number; null for a negative number (no task). A number at or past
    // the tasks read sets failed and gives null.
    Task* FindTaskBySequence(int32_t number, bool& failed) const;

    int32_t Count() const { return int32_t(tasks_.size()); }
    Task* const* Tasks() const { return tasks_.data(); }
    bool Started() const { return started_; }

private:
    std::vector<Task*> tasks_;
    int32_t announced_ = 0;
    bool started_ = false;
};
