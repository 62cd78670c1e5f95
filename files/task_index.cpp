/*
 * Builds the record-number index in a fixed order: the count is announced, the tasks are entered
 * one by one, and a final check demands exactly that many.
 */
#include "files/task_index.h"

#include "files/file_framing.h"

Result TaskIndex::Start(int32_t announcedCount)
{
    tasks_.clear();
    if (announcedCount < 0)
        return FileResult::FormatError;
    announced_ = announcedCount;
    started_ = true;
    tasks_.reserve(std::size_t(announcedCount));
    return FileResult::Ok;
}

Result TaskIndex::Enter(Task* task)
{
    if (!started_ || int32_t(tasks_.size()) >= announced_)
        return FileResult::FormatError;
    tasks_.push_back(task);
    return FileResult::Ok;
}

Result TaskIndex::Finish() const
{
    return started_ && int32_t(tasks_.size()) == announced_ ? FileResult::Ok : FileResult::FormatError;
}

Task* TaskIndex::FindTaskBySequence(int32_t number, bool& failed) const
{
    if (number < 0)
        return nullptr;
    // With three tasks entered, 0 to 2 give a task and 3 sets failed; failed is never cleared
    // here, so it must start out false.
    if (number >= int32_t(tasks_.size())) {
        failed = true;
        return nullptr;
    }
    return tasks_[std::size_t(number)];
}
