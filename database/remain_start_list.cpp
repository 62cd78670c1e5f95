/*
 * Keeps tasks' first dates, found by place number.
 */
#include "database/remain_start_list.h"

void RemainStartList::Add(const Task* task, DateTime date)
{
    // The size before the push is the new date's index.
    if (places_.Add(task, int32_t(firstDates_.size())))
        firstDates_.push_back(date);
    // Repeats count too.
    ++added_;
}

DateTime RemainStartList::Find(const Task* task) const
{
    const int32_t place = places_.Find(task);
    return place < 0 ? 0 : firstDates_[std::size_t(place)];
}
