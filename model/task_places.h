// The places of tasks, found by a task's address: a table of open addressing for the checks
// of a file just read, which look up every task several times (a general hash map paid a
// node and a cache miss for each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Task;

class TaskPlaces {
public:
    // Room for count tasks.
    explicit TaskPlaces(int32_t count = 0) { Reset(count); }

    // Forgets every place, with room for count tasks.
    void Reset(int32_t count);

    // Gives the task its place; false when it has one already (which stays), or for no task.
    bool Add(const Task* task, int32_t place);
    // The task's place; -1 when it has none.
    int32_t PlaceOf(const Task* task) const
    {
        for (std::size_t at = Start(task);; at = (at + 1) & mask_) {
            const Entry& entry = entries_[at];
            if (entry.task == task)
                return entry.place;
            if (!entry.task)
                return -1;
        }
    }

private:
    struct Entry {
        const Task* task = nullptr;
        int32_t place = -1;
    };
    std::size_t Start(const Task* task) const
    {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(task)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> 32) & mask_;
    }

    void Grow();

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t filled_ = 0;
};
