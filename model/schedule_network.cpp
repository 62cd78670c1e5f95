#include "model/schedule_network.h"

#include "model/link.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/task.h"

ScheduleNetwork::ScheduleNetwork(const Project& project, ScheduleTaskDates& dates)
{
    // While the links are packed, each listed task holds its place in its cached total
    // duration, so that a link finds its predecessor's node without a search; the cached
    // values are put back before the run begins.
    std::vector<Task*> listed;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next)
        listed.push_back(node->task);
    const std::size_t count = listed.size();
    std::vector<int32_t> kept(count);
    nodes_.reserve(count);
    links_.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 8 < count)
            PrefetchFacts(*listed[i + 8]);
        Task& task = *listed[i];
        kept[i] = task.cachedTotal;
        task.cachedTotal = int32_t(i);
        AddNode(task, dates, false);
    }
    taskCount_ = int32_t(nodes_.size());
    firstLink_.reserve(std::size_t(taskCount_) + 1);
    firstLink_.push_back(0);
    for (int32_t i = 0; i < taskCount_; ++i) {
        if (i + 4 < taskCount_)
            __builtin_prefetch(&nodes_[std::size_t(i) + 4].facts.task->predecessors);
        PackLinks(*nodes_[std::size_t(i)].facts.task, dates);
        firstLink_.push_back(int32_t(links_.size()));
    }
    for (int32_t i = 0; i < taskCount_; ++i)
        NodeAt(i).TaskOf().cachedTotal = kept[std::size_t(i)];
}

ScheduleNetwork::ScheduleNetwork(const Task& task, ScheduleTaskDates& dates)
{
    AddNode(task, dates, true);
    taskCount_ = 1;
    firstLink_.push_back(0);
    PackLinks(task, dates);
    firstLink_.push_back(int32_t(links_.size()));
}

void ScheduleNetwork::AddNode(const Task& task, ScheduleTaskDates& dates, bool outside)
{
    ScheduleNode node;
    node.facts = dates.FactsOf(task);
    node.earlyStart = task.schedStart;
    node.earlyFinish = task.schedFinish;
    node.lateFinish = task.lateFinish;
    node.freeFinish = task.freeFinish;
    node.hammock = task.Is(TaskOption::Hammock);
    node.terminal = task.Is(TaskOption::Terminal);
    node.outside = outside;
    nodes_.push_back(node);
}

int32_t ScheduleNetwork::NodeOf(const Task& predecessor, ScheduleTaskDates& dates)
{
    const int32_t place = predecessor.cachedTotal;
    if (place >= 0 && place < taskCount_ && nodes_[std::size_t(place)].facts.task == &predecessor)
        return place;
    // A predecessor that is not in the list (or a task that stands for itself alone).
    AddNode(predecessor, dates, true);
    return int32_t(nodes_.size()) - 1;
}

void ScheduleNetwork::PackLinks(const Task& task, ScheduleTaskDates& dates)
{
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        if (!link->predecessor)
            continue;
        ScheduleLink packed;
        packed.predecessor = NodeOf(*link->predecessor, dates);
        packed.lag = link->lag;
        packed.type = link->type;
        // Without a lag no calendar is needed, and the predecessor's calendar is not read.
        packed.lagCalendar = link->lag != 0 ? dates.Calendars().IndexOf(LagCalendar(*link), false) : 0;
        links_.push_back(packed);
    }
}

void ScheduleNetwork::PrefetchFacts(const Task& task)
{
    __builtin_prefetch(&task.schedStart);
    __builtin_prefetch(&task.options);
    __builtin_prefetch(&task.cachedTotal);
    __builtin_prefetch(&task.ownAssignment);
    __builtin_prefetch(&task.calendar);
}

void ScheduleNetwork::Prefetch(int32_t index) const
{
    if (index < 0 || index >= taskCount_)
        return;
    const Task* task = nodes_[std::size_t(index)].facts.task;
    __builtin_prefetch(&task->requiredDate);
    __builtin_prefetch(&task->lateFinish);
    __builtin_prefetch(&task->completedThrough);
    __builtin_prefetch(&task->marks);
    __builtin_prefetch(&task->schedulerResults[4]);
    __builtin_prefetch(&task->schedulerResults[12]);
}
