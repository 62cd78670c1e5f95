/*
 * Keeps the pairs in the order added and searches them linearly, comparing tasks by address.
 */
#include "database/remain_start_list.h"

void RemainStartList::Add(const Task* task, DateTime date) { entries_.push_back(Entry{task, date}); }

DateTime RemainStartList::Find(const Task* task) const
{
    for (const Entry& entry : entries_)
        if (entry.task == task)
            return entry.date;
    return 0;
}
