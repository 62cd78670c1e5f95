// The network of one project as a schedule run walks it: the tasks in task-number order and
// each task's predecessor links packed one after another, with the day table each lag is
// counted on. Made at the start of a run from the project's lists (which a run never
// changes), so that both passes walk arrays instead of chasing list nodes through records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Project;
class ScheduleCalendar;
class ScheduleCalendars;
class Task;

struct ScheduleLink {
    Task* predecessor = nullptr;
    ScheduleCalendar* lagCalendar = nullptr;  // null when the lag is 0 or there is no calendar
    int32_t lag = 0;
    int16_t type = 0;
};

class ScheduleNetwork {
public:
    ScheduleNetwork(const Project& project, ScheduleCalendars& calendars);

    int32_t TaskCount() const { return int32_t(tasks_.size()); }
    Task& TaskAt(int32_t index) const { return *tasks_[std::size_t(index)]; }
    // The links of which the task at index is the successor, in list order (links without a
    // predecessor left out).
    const ScheduleLink* LinksBegin(int32_t index) const { return links_.data() + firstLink_[std::size_t(index)]; }
    const ScheduleLink* LinksEnd(int32_t index) const { return links_.data() + firstLink_[std::size_t(index) + 1]; }

    // Appends the task's predecessor links, packed, to links.
    static void PackLinks(const Task& task, ScheduleCalendars& calendars, std::vector<ScheduleLink>& links);

    // Asks the processor for the parts of the task at index that the passes read, ahead of the
    // step that needs them: tasks are large records and the passes are bound by memory.
    void Prefetch(int32_t index) const;

private:
    std::vector<Task*> tasks_;
    std::vector<int32_t> firstLink_;
    std::vector<ScheduleLink> links_;
};
