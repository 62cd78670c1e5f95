#include "database/remain_start_list.h"

void RemainStartList::Add(const Task* task, DateTime date)
{
    firstDates_.try_emplace(task, date);
    ++added_;
}

DateTime RemainStartList::Find(const Task* task) const
{
    const auto entry = firstDates_.find(task);
    return entry == firstDates_.end() ? 0 : entry->second;
}
