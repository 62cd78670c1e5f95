#include "model/schedule_network.h"

#include "model/link.h"
#include "model/project.h"
#include "model/schedule_calendar.h"
#include "model/scheduler.h"
#include "model/task.h"

ScheduleNetwork::ScheduleNetwork(const Project& project, ScheduleCalendars& calendars)
{
    firstLink_.push_back(0);
    for (const NumberListNode* node = project.firstNumber; node; node = node->next) {
        Task* task = node->task;
        tasks_.push_back(task);
        PackLinks(*task, calendars, links_);
        firstLink_.push_back(int32_t(links_.size()));
    }
}

void ScheduleNetwork::PackLinks(const Task& task, ScheduleCalendars& calendars, std::vector<ScheduleLink>& links)
{
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        if (!link->predecessor)
            continue;
        ScheduleLink packed;
        packed.predecessor = link->predecessor;
        packed.lag = link->lag;
        packed.type = link->type;
        // Without a lag no calendar is needed, and the predecessor's calendar is not read.
        packed.lagCalendar = link->lag != 0 ? calendars.For(LagCalendar(*link), false) : nullptr;
        links.push_back(packed);
    }
}

void ScheduleNetwork::Prefetch(int32_t index) const
{
    if (index < 0 || index >= TaskCount())
        return;
    const Task* task = tasks_[size_t(index)];
    __builtin_prefetch(&task->requiredDate);
    __builtin_prefetch(&task->lateFinish);
    __builtin_prefetch(&task->completedThrough);
    __builtin_prefetch(&task->marks);
    __builtin_prefetch(&task->schedulerResults[4]);
    __builtin_prefetch(&task->schedulerResults[12]);
    __builtin_prefetch(&task->ownAssignment);
    __builtin_prefetch(&task->calendar);
}
