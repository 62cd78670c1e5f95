// The network of one project as a schedule run walks it: the tasks in task-number order, each
// with what its neighbours read of it during a pass, and each task's predecessor links packed
// one after another by the predecessor's place. Made when a run begins from the project's
// lists (which a run never changes), so that both passes walk arrays: a task's own record is
// read in its own step only, and what a step reads or lowers of other tasks sits in the nodes.
#pragma once

#include "calendar/date_time.h"
#include "model/schedule_task_dates.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Project;
class Task;

struct ScheduleLink {
    int32_t predecessor = 0;  // the predecessor's node
    int32_t lag = 0;
    uint32_t lagCalendar = 0;  // the day table the lag is counted on; 0 when the lag is 0 or there is none
    int16_t type = 0;
};

struct ScheduleNode {
    ScheduleTaskFacts facts;
    // The early dates successors read in the forward pass.
    DateTime earlyStart = 0;
    DateTime earlyFinish = 0;
    // The late and free finish successors lower in the backward pass.
    DateTime lateFinish = 0;
    DateTime freeFinish = 0;
    bool hammock = false;
    bool terminal = false;
    // A node of a predecessor outside the number list: its record is written at once, as no
    // step of the run visits it.
    bool outside = false;
    // The task's cached total duration while the network is made (its place stands there).
    int32_t keptCache = 0;

    Task& TaskOf() const { return const_cast<Task&>(*facts.task); }
};

class ScheduleNetwork {
public:
    ScheduleNetwork(const Project& project, ScheduleTaskDates& dates);
    // The network of one task alone and its predecessors (the forward step of one task).
    ScheduleNetwork(const Task& task, ScheduleTaskDates& dates);

    // The tasks of the number list; the nodes of predecessors outside it follow them.
    int32_t TaskCount() const { return taskCount_; }
    ScheduleNode& NodeAt(int32_t index) { return nodes_[std::size_t(index)]; }
    const ScheduleLink* LinksBegin(int32_t index) const { return links_.data() + firstLink_[std::size_t(index)]; }
    const ScheduleLink* LinksEnd(int32_t index) const { return links_.data() + firstLink_[std::size_t(index) + 1]; }

    // Asks the processor for the parts of the task at index that a step reads, ahead of the
    // step: tasks are large records and the passes are bound by memory.
    void Prefetch(int32_t index) const;

private:
    static void PrefetchFacts(const Task& task);
    void AddNode(const Task& task, ScheduleTaskDates& dates, bool outside);
    // Packs the task's links. In a whole project's network a predecessor that has no node yet
    // is noted in waiting (the place of the link); for one task alone (no waiting) every
    // predecessor gets a node outside the list.
    void PackLinks(const Task& task, ScheduleTaskDates& dates, std::vector<std::pair<std::size_t, const Task*>>* waiting);

    int32_t taskCount_ = 0;
    std::vector<ScheduleNode> nodes_;
    std::vector<int32_t> firstLink_;
    std::vector<ScheduleLink> links_;
};
