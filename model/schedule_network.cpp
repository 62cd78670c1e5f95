#include "model/schedule_network.h"

#include "model/link.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/task.h"

#include <array>
#include <type_traits>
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

// The nodes of a large project are most of what a run reads: one cache line each.
static_assert(sizeof(ScheduleNode) <= 64);

}  // namespace

ScheduleNetwork::ScheduleNetwork(const Project& project, ScheduleTaskDates& dates)
{
    // While the links are packed, each listed task holds its place in its cached total
    // duration, so that a link finds its predecessor's node without a search; the cached
    // values are put back before the run begins. A link whose predecessor stands later in
    // the list waits until every place is known.
    // The arrays are kept between runs: they are made at their size, without the slack of
    // growing.
    std::size_t listedCount = 0;
    std::size_t linkCount = 0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next) {
        ++listedCount;
        for (const SingleListNode* link = node->task->predecessors.Head(); link; link = link->next)
            ++linkCount;
    }
    nodes_.reserve(listedCount);
    firstLink_.reserve(listedCount + 1);
    links_.reserve(linkCount);
    std::vector<int32_t> keptCaches;
    keptCaches.reserve(listedCount);

    std::array<Task*, kWalkAhead> ahead{};  // the tasks walked past but not yet made nodes of
    std::size_t walked = 0;
    int32_t listed = 0;  // the nodes of listed tasks made so far (they come first)
    std::vector<std::pair<std::size_t, const Task*>> waiting;
    const auto putBack = [&] {
        // Backwards, so that a task listed twice ends with what it held before.
        for (int32_t i = listed - 1; i >= 0; --i)
            NodeAt(i).TaskOf().cachedTotal = keptCaches[std::size_t(i)];
    };
    const auto makeNode = [&](Task& task) {
        AddNode(task, dates, false);
        keptCaches.push_back(task.cachedTotal);
        task.cachedTotal = listed++;
        PackLinks(task, dates, &waiting);
        firstLink_.push_back(int32_t(links_.size()));
    };
    try {
        firstLink_.push_back(0);
        for (const NumberListNode* node = project.firstNumber; node; node = node->next, ++walked) {
            Task* task = node->task;
            PrefetchFacts(*task, true);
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
        bounds_.assign(links_.size(), ScheduleLinkBounds{OpenDate, OpenDate});
        NoteRecordReaders();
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
    bounds_.assign(links_.size(), ScheduleLinkBounds{OpenDate, OpenDate});
}

void ScheduleNetwork::ReadFacts(ScheduleNode& node, ScheduleTaskDates& dates)
{
    const Task& task = *node.facts.task;
    node.facts = dates.FactsOf(task);
    node.kind = ScheduleNode::KindOf(task);
}

void ScheduleNetwork::ReadDates(ScheduleNode& node)
{
    const Task& task = *node.facts.task;
    node.earlyStart = task.schedStart;
    node.earlyFinish = task.schedFinish;
    node.lateFinish = task.lateFinish;
    node.freeFinish = task.freeFinish;
    node.terminal = task.Is(TaskOption::Terminal);
}

void ScheduleNetwork::AddNode(const Task& task, ScheduleTaskDates& dates, bool outside)
{
    ScheduleNode node;
    node.facts.task = &task;
    ReadFacts(node, dates);
    ReadDates(node);
    node.outside = outside;
    nodes_.push_back(node);
}

ScheduleLink ScheduleNetwork::PackedLink(const Link& link, ScheduleTaskDates& dates)
{
    ScheduleLink packed;
    packed.lag = link.lag;
    packed.type = link.type;
    // Without a lag no calendar is needed, and the predecessor's calendar is not read.
    if (link.lag == 0)
        packed.lagCalendar = 0;
    else if (link.calendar)
        packed.lagCalendar = dates.Calendars().IndexOf(link.calendar, false);
    else
        packed.lagCalendar = ScheduleLink::kPredecessorCalendar;
    return packed;
}

void ScheduleNetwork::PackLinks(const Task& task, ScheduleTaskDates& dates,
                                std::vector<std::pair<std::size_t, const Task*>>* waiting)
{
    const int32_t made = int32_t(nodes_.size());
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        const Task* predecessor = link->predecessor;
        if (!predecessor)
            continue;
        ScheduleLink packed = PackedLink(*link, dates);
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

void ScheduleNetwork::NoteRecordReaders()
{
    std::vector<bool> noted(nodes_.size(), false);
    for (int32_t i = 0; i < taskCount_; ++i) {
        for (const ScheduleLink* link = LinksBegin(i); link != LinksEnd(i); ++link) {
            if (link->predecessor >= i && !noted[std::size_t(link->predecessor)]) {
                noted[std::size_t(link->predecessor)] = true;
                readsRecords_.push_back(link->predecessor);
            }
        }
    }
}

void ScheduleNetwork::RefreshOutOfOrderNodes(ScheduleTaskDates& dates)
{
    for (const int32_t index : readsRecords_) {
        ScheduleNode& node = NodeAt(index);
        ReadFacts(node, dates);
        ReadDates(node);
    }
}

void ScheduleNetwork::RefreshTask(int32_t index, ScheduleTaskDates& dates, bool links)
{
    ScheduleNode& node = NodeAt(index);
    ReadFacts(node, dates);
    if (!links)
        return;
    ScheduleLink* packed = links_.data() + firstLink_[std::size_t(index)];
    for (const Link* link = node.facts.task->FirstPredecessor(); link; link = link->NextLink()) {
        if (!link->predecessor)
            continue;
        const int32_t predecessor = packed->predecessor;
        *packed = PackedLink(*link, dates);
        packed->predecessor = predecessor;
        ++packed;
    }
}

bool ScheduleNetwork::Matches(const ScheduleNetwork& fresh) const
{
    if (taskCount_ != fresh.taskCount_ || nodes_.size() != fresh.nodes_.size() || firstLink_ != fresh.firstLink_)
        return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const ScheduleNode& a = nodes_[i];
        const ScheduleNode& b = fresh.nodes_[i];
        if (a.facts.task != b.facts.task || a.facts.remaining != b.facts.remaining ||
            a.facts.calendar != b.facts.calendar || a.facts.alone != b.facts.alone ||
            a.facts.hasWork != b.facts.hasWork || a.facts.lagCalendar != b.facts.lagCalendar ||
            (!a.outside && a.kind != b.kind) || a.outside != b.outside)
            return false;
    }
    for (std::size_t k = 0; k < links_.size(); ++k) {
        const ScheduleLink& a = links_[k];
        const ScheduleLink& b = fresh.links_[k];
        if (a.predecessor != b.predecessor || a.lag != b.lag || a.type != b.type || a.lagCalendar != b.lagCalendar)
            return false;
    }
    return true;
}

void ScheduleNetwork::PrefetchFacts(const Task& task, bool withFacts)
{
    // The part of the record a run reads stands together, from the option bytes to the
    // saved results and on to the own assignment: each of its cache lines is asked for.
    const char* first = reinterpret_cast<const char*>(&task.options);
    const char* last = withFacts ? reinterpret_cast<const char*>(&task.ownAssignment + 1) - 1
                                 : reinterpret_cast<const char*>(&task.undoSerial);
    for (const char* at = first; at < last; at += 64)
        __builtin_prefetch(at);
    __builtin_prefetch(last);
}

void ScheduleNetwork::Prefetch(int32_t index, bool withFacts) const
{
    if (index >= 0 && index < taskCount_)
        PrefetchFacts(*nodes_[std::size_t(index)].facts.task, withFacts);
}

void ScheduleNetwork::PrefetchMark(int32_t index) const
{
    if (index >= 0 && index < taskCount_)
        __builtin_prefetch(&nodes_[std::size_t(index)].facts.task->state);
}
