// The places of tasks, found by a task's address: the table for the checks of a file just read,
// which look up every task several times.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/task_address_table.h"

class TaskPlaces : public TaskAddressTable<> {
public:
    // Room for count tasks.
    explicit TaskPlaces(int32_t count = 0) { Reset(count); }

    // Forgets every place, with room for count tasks.
    void Reset(int32_t count)
    {
        Clear();
        Reserve(count > 0 ? std::size_t(count) : 0);
    }
    // The task's place; -1 when it has none.
    int32_t PlaceOf(const Task* task) const { return Find(task); }
};
