/*
 * Hashes task addresses by open addressing: a probe runs from Start(task), wrapping with mask_, to
 * the task or an empty entry.
 */
#include "model/task_places.h"

void TaskPlaces::Reset(int32_t count)
{
    // At most half full, so that a look-up ends after a few entries.
    std::size_t size = 16;
    // A count of 8 stays at 16 entries; 9 gives 32.
    while (size < 2 * std::size_t(count > 0 ? count : 0))
        size *= 2;
    entries_.assign(size, Entry{});
    mask_ = size - 1;
    filled_ = 0;
}

bool TaskPlaces::Add(const Task* task, int32_t place)
{
    if (!task)
        return false;
    // Guarantees an empty entry, without which the probe might never end.
    if (2 * (filled_ + 1) > entries_.size())
        Grow();
    for (std::size_t at = Start(task);; at = (at + 1) & mask_) {
        Entry& entry = entries_[at];
        // A duplicate keeps its first place.
        if (entry.task == task)
            return false;
        if (!entry.task) {
            entry = {task, place};
            ++filled_;
            return true;
        }
    }
}

void TaskPlaces::Grow()
{
    std::vector<Entry> old(2 * entries_.size());
    old.swap(entries_);
    mask_ = entries_.size() - 1;
    for (const Entry& entry : old) {
        if (!entry.task)
            continue;
        std::size_t at = Start(entry.task);
        // Old tasks are distinct, so only emptiness is tested.
        while (entries_[at].task)
            at = (at + 1) & mask_;
        entries_[at] = entry;
    }
}
