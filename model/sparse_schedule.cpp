#include "model/sparse_schedule.h"

#include "model/task.h"

void SparseSchedule::Make(ScheduleNetwork& network)
{
    const int32_t count = network.TaskCount();
    const ScheduleLink* const links = network.LinksBegin(0);
    const std::size_t linkCount = std::size_t(network.LinksEnd(count - 1) - links);
    firstSuccessor.assign(std::size_t(count) + 1, 0);
    for (std::size_t k = 0; k < linkCount; ++k)
        ++firstSuccessor[std::size_t(links[k].predecessor) + 1];
    for (std::size_t i = 0; i < std::size_t(count); ++i)
        firstSuccessor[i + 1] += firstSuccessor[i];
    successors.assign(linkCount, Successor{});
    std::vector<int32_t> next(firstSuccessor.begin(), firstSuccessor.end() - 1);
    for (int32_t j = 0; j < count; ++j)
        for (const ScheduleLink* link = network.LinksBegin(j); link != network.LinksEnd(j); ++link)
            successors[std::size_t(next[std::size_t(link->predecessor)]++)] = {int32_t(link - links), j};

    const std::size_t size = std::size_t(count);
    std::vector<DateTime> bounds(size), finishes(size), lateStarts(size), lateFinishes(size);
    for (int32_t i = 0; i < count; ++i) {
        ScheduleNode& node = network.NodeAt(i);
        // (Written only where set: most nodes' lines then stay clean.)
        if (node.visited)
            node.visited = false;
        bounds[std::size_t(i)] = std::max(node.required, node.earlyFinish);
        // The finish the task's backward step added to the project's: its early finish, but
        // for an ALAP task or a hammock, whose backward step moves it (read from the record).
        finishes[std::size_t(i)] = (node.kind & (TaskOption::Alap | TaskOption::Hammock)) != 0
                                       ? node.facts.task->schedFinish
                                       : node.earlyFinish;
        lateStarts[std::size_t(i)] = node.lateStartBound;
        lateFinishes[std::size_t(i)] = node.finalLateFinish;
    }
    bound.Assign(bounds);
    finish.Assign(finishes);
    lateStart.Assign(lateStarts);
    lateFinish.Assign(lateFinishes);
    pending.assign(std::size_t(count), 0);
    queued.assign(std::size_t(count), 0);
    visited.clear();
    appended.clear();
    indexOf.clear();
    alwaysVisited.clear();
    alwaysListed = false;
    made = true;
}

int32_t SparseSchedule::IndexOf(ScheduleNetwork& network, const Task* task)
{
    if (indexOf.empty())
        for (int32_t i = 0; i < network.TaskCount(); ++i)
            indexOf.emplace(network.NodeAt(i).facts.task, i);
    const auto at = indexOf.find(task);
    return at == indexOf.end() ? -1 : at->second;
}

const std::vector<int32_t>& SparseSchedule::AlwaysVisited(ScheduleNetwork& network)
{
    if (!alwaysListed) {
        alwaysVisited.clear();
        alwaysAlapOnly = true;
        for (int32_t i = 0; i < network.TaskCount(); ++i) {
            const ScheduleNode& node = network.NodeAt(i);
            if (node.VisitsAlways()) {
                alwaysVisited.push_back(i);
                alwaysAlapOnly = alwaysAlapOnly && !node.ReadsOtherRecords();
            }
        }
        alwaysListed = true;
    }
    return alwaysVisited;
}

void SparseSchedule::NoteAlwaysVisited(ScheduleNetwork& network)
{
    // (Only a visited task's kind can have changed: the list is made again when one did.)
    for (const int32_t i : visited) {
        const bool listed = std::binary_search(alwaysVisited.begin(), alwaysVisited.end(), i);
        if (listed != network.NodeAt(i).VisitsAlways()) {
            alwaysListed = false;
            return;
        }
    }
}

void SparseSchedule::DropOwedForward()
{
    // (The network may have followed edits since: the indexes no longer hold. Make sets the
    // marks again.)
    waiting.clear();
    visited.clear();
    appended.clear();
    forwardOwed = marksOwed = false;
    made = false;
}

void SparseSchedule::NoteAppended(ScheduleNetwork& network, int32_t index)
{
    const ScheduleNode& node = network.NodeAt(index);
    firstSuccessor.push_back(firstSuccessor.back());
    // (The task's shares are written again by its steps in the next run.)
    bound.Append(std::max(node.required, node.earlyFinish));
    finish.Append(node.earlyFinish);
    lateStart.Append(node.lateStartBound);
    lateFinish.Append(node.finalLateFinish);
    pending.push_back(0);
    queued.push_back(0);
    if (!indexOf.empty())
        indexOf.emplace(node.facts.task, index);
    if (alwaysListed && node.VisitsAlways()) {
        alwaysVisited.push_back(index);
        alwaysAlapOnly = alwaysAlapOnly && !node.ReadsOtherRecords();
    }
    appended.push_back(index);
}
