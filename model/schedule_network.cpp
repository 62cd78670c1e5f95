#include "model/schedule_network.h"

#include "model/link.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/task.h"

#include <array>
#include <utility>

namespace {

// How far the walk along the number list runs ahead of the task whose node is being made:
// the records ahead are asked for while earlier ones are read.
constexpr std::size_t kWalkAhead = 8;

// The first link record of the task (asked for some steps before its node is made).
void PrefetchFirstLink(const Task& task)
{
    if (const SingleListNode* head = task.predecessors.Head()) {
        __builtin_prefetch(head);
        __builtin_prefetch(&Link::FromNode(const_cast<SingleListNode*>(head))->predecessor);
    }
}

// Once the first link has come in: the second link, and the first predecessor's place.
void PrefetchNextLinks(const Task& task)
{
    if (const SingleListNode* head = task.predecessors.Head()) {
        const Link* first = Link::FromNode(const_cast<SingleListNode*>(head));
        if (first->predecessor)
            __builtin_prefetch(&first->predecessor->cachedTotal);
        if (const SingleListNode* next = head->next) {
            __builtin_prefetch(next);
            __builtin_prefetch(&Link::FromNode(const_cast<SingleListNode*>(next))->predecessor);
        }
    }
}

}  // namespace

ScheduleNetwork::ScheduleNetwork(const Project& project, ScheduleTaskDates& dates)
{
    // While the links are packed, each listed task holds its place in its cached total
    // duration, so that a link finds its predecessor's node without a search; the cached
    // values are put back before the run begins. A link whose predecessor stands later in
    // the list waits until every place is known.
    std::array<Task*, kWalkAhead> ahead{};  // the tasks walked past but not yet made nodes of
    std::size_t walked = 0;
    int32_t listed = 0;  // the nodes of listed tasks made so far (they come first)
    std::vector<std::pair<std::size_t, const Task*>> waiting;
    const auto putBack = [&] {
        // Backwards, so that a task listed twice ends with what it held before.
        for (int32_t i = listed - 1; i >= 0; --i)
            NodeAt(i).TaskOf().cachedTotal = NodeAt(i).keptCache;
    };
    const auto makeNode = [&](Task& task) {
        AddNode(task, dates, false);
        nodes_.back().keptCache = task.cachedTotal;
        task.cachedTotal = listed++;
        PackLinks(task, dates, &waiting);
        firstLink_.push_back(int32_t(links_.size()));
    };
    try {
        firstLink_.push_back(0);
        for (const NumberListNode* node = project.firstNumber; node; node = node->next, ++walked) {
            Task* task = node->task;
            PrefetchFacts(*task);
            if (walked >= kWalkAhead / 2)
                PrefetchFirstLink(*ahead[(walked - kWalkAhead / 2) % kWalkAhead]);
            if (walked >= kWalkAhead - 2)
                PrefetchNextLinks(*ahead[(walked - (kWalkAhead - 2)) % kWalkAhead]);
            if (walked >= kWalkAhead)
                makeNode(*ahead[walked % kWalkAhead]);
            ahead[walked % kWalkAhead] = task;
        }
        for (std::size_t i = walked > kWalkAhead ? walked - kWalkAhead : 0; i < walked; ++i)
            makeNode(*ahead[i % kWalkAhead]);
        taskCount_ = listed;
        for (const auto& [position, predecessor] : waiting) {
            const int32_t place = predecessor->cachedTotal;
            if (place >= 0 && place < taskCount_ && nodes_[std::size_t(place)].facts.task == predecessor) {
                links_[position].predecessor = place;
            } else {
                AddNode(*predecessor, dates, true);
                links_[position].predecessor = int32_t(nodes_.size()) - 1;
            }
        }
    } catch (...) {
        // Out of memory while the network was made: the records keep their caches.
        putBack();
        throw;
    }
    putBack();
}

ScheduleNetwork::ScheduleNetwork(const Task& task, ScheduleTaskDates& dates)
{
    AddNode(task, dates, true);
    taskCount_ = 1;
    firstLink_.push_back(0);
    PackLinks(task, dates, nullptr);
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

void ScheduleNetwork::PackLinks(const Task& task, ScheduleTaskDates& dates,
                                std::vector<std::pair<std::size_t, const Task*>>* waiting)
{
    const int32_t made = int32_t(nodes_.size());
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        const Task* predecessor = link->predecessor;
        if (!predecessor)
            continue;
        ScheduleLink packed;
        packed.lag = link->lag;
        packed.type = link->type;
        // Without a lag no calendar is needed, and the predecessor's calendar is not read.
        packed.lagCalendar = link->lag != 0 ? dates.Calendars().IndexOf(LagCalendar(*link), false) : 0;
        const int32_t place = predecessor->cachedTotal;
        if (waiting && place >= 0 && place < made && nodes_[std::size_t(place)].facts.task == predecessor) {
            packed.predecessor = place;
        } else if (waiting) {
            waiting->emplace_back(links_.size(), predecessor);
        } else {
            // One task alone: every predecessor is outside.
            AddNode(*predecessor, dates, true);
            packed.predecessor = int32_t(nodes_.size()) - 1;
        }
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
