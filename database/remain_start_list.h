// RemainStartList: the remaining-work start that the task file gives each task it imports,
// kept from the task pass to the distribution pass, where it becomes the start the task's
// remaining stretches are counted from.
#pragma once

#include "calendar/date_time.h"
#include "model/task_address_table.h"

#include <cstdint>
#include <vector>

class Task;

class RemainStartList {
public:
    // Keeps the pair; a task may be listed more than once (the first entry answers).
    void Add(const Task* task, DateTime date);
    // The date of the task's first entry; 0 when the task is not listed. Only a date above 0
    // is a remaining start.
    DateTime Find(const Task* task) const;
    int16_t Count() const { return int16_t(added_); }

private:
    // The first date of each task listed, in the order the tasks were first listed, and each
    // task's place among them (a distribution pass asks once per task, over as many tasks as
    // the task file had lines, mostly in that order).
    std::vector<DateTime> firstDates_;
    TaskAddressTable<> places_;
    int32_t added_ = 0;
};
