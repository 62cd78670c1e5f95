#include "model/schedule_network.h"

#include "model/link.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/task.h"

#include <array>
#include <cstdint>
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
    NetworkArray<int32_t> keptCaches;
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

void ScheduleNetwork::NoteRecordReaders(int32_t from)
{
    std::vector<bool> noted(nodes_.size(), false);
    for (int32_t i = from; i < taskCount_; ++i) {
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

namespace {

// What FollowEdits knows of one task, found by its address: a small open-addressed table, as
// almost every node's task is looked up and is not in it (the look-up ends at the first empty
// slot).
class EditedTasks {
public:
    enum : uint8_t {
        Drop = 1,       // its node (if any) goes: it was removed or placed
        Place = 2,      // it stands in the number list now and gets a new node there
        Relink = 4,     // its links are packed again
        Anchor = 8,     // placed tasks follow it in the number list
        Wanted = 16,    // the predecessor of a link packed again
        Walked = 32,    // a placed task whose place was looked for
        Relinked = 64,  // a relinked task found in the network
        WasRemoved = 128,
    };
    struct Entry {
        const Task* task = nullptr;
        int32_t index = -1;  // its node in the new network
        uint8_t bits = 0;
    };

    Entry& Add(const Task* task)
    {
        if ((count_ + 1) * 2 > entries_.size())
            Grow();
        Entry& entry = Slot(task);
        if (!entry.task) {
            entry.task = task;
            ++count_;
        }
        return entry;
    }
    Entry* Find(const Task* task)
    {
        if (entries_.empty())
            return nullptr;
        Entry& entry = Slot(task);
        return entry.task ? &entry : nullptr;
    }
    bool Has(const Task* task, uint8_t bits)
    {
        const Entry* entry = Find(task);
        return entry && (entry->bits & bits) != 0;
    }

private:
    Entry& Slot(const Task* task)
    {
        const std::size_t mask = entries_.size() - 1;
        uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(task)) * 0x9E3779B97F4A7C15ull;
        std::size_t at = std::size_t(h ^ (h >> 31)) & mask;
        while (entries_[at].task && entries_[at].task != task)
            at = (at + 1) & mask;
        return entries_[at];
    }
    void Grow()
    {
        std::vector<Entry> old;
        old.swap(entries_);
        entries_.resize(old.empty() ? 64 : old.size() * 2);
        for (const Entry& entry : old) {
            if (entry.task)
                Slot(entry.task) = entry;
        }
    }

    std::vector<Entry> entries_;
    std::size_t count_ = 0;
};

}  // namespace

bool ScheduleNetwork::FollowEdits(const Project& project, ScheduleTaskDates& dates,
                                  const std::vector<NetworkEdit>& edits)
{
    // Predecessors outside the number list have nodes of their own after the listed ones:
    // such a network is made again.
    if (std::size_t(taskCount_) != nodes_.size())
        return false;
    EditedTasks table;
    for (const NetworkEdit& edit : edits) {
        EditedTasks::Entry& entry = table.Add(edit.task);
        switch (edit.kind) {
        case NetworkEdit::Placed:
            entry.bits |= EditedTasks::Drop | EditedTasks::Place;
            break;
        case NetworkEdit::Removed:
            entry.bits = uint8_t((entry.bits | EditedTasks::Drop | EditedTasks::WasRemoved) & ~EditedTasks::Place);
            break;
        case NetworkEdit::Relinked:
            entry.bits |= EditedTasks::Relink;
            break;
        }
    }

    // Where each run of placed tasks stands: after the first task before it that keeps its
    // node, or at the head of the list. Each placed task is walked past once. (A placed task
    // stands in the number list, so it and its neighbours can be read.)
    std::vector<const Task*> placed;
    std::vector<const Task*> anchors;
    bool placedAtHead = false;
    for (const NetworkEdit& edit : edits) {
        EditedTasks::Entry* entry = table.Find(edit.task);
        if (!(entry->bits & EditedTasks::Place) || (entry->bits & EditedTasks::Walked))
            continue;
        entry->bits |= EditedTasks::Walked;
        placed.push_back(edit.task);
        const NumberListNode* before = edit.task->numberLink.prev;
        bool known = false;
        while (before) {
            EditedTasks::Entry* previous = table.Find(before->task);
            if (!previous || !(previous->bits & EditedTasks::Place))
                break;
            if (previous->bits & EditedTasks::Walked) {
                known = true;
                break;
            }
            previous->bits |= EditedTasks::Walked;
            placed.push_back(before->task);
            before = before->prev;
        }
        if (known)
            continue;
        if (before)
            anchors.push_back(before->task);
        else
            placedAtHead = true;
    }
    for (const Task* anchor : anchors)
        table.Add(anchor).bits |= EditedTasks::Anchor;

    // One look at every node: the relinked tasks that keep their nodes (found among the nodes,
    // so they stand in the list), and the first place where anything changes. The nodes
    // before it stay where they are with their links (in a network in list order their
    // predecessors stand before them too).
    std::vector<const Task*> packedAgain = placed;
    int32_t from = placedAtHead || !InOrder() ? 0 : taskCount_;
    for (int32_t i = 0; i < taskCount_; ++i) {
        EditedTasks::Entry* entry = table.Find(nodes_[std::size_t(i)].facts.task);
        if (!entry)
            continue;
        if ((entry->bits & (EditedTasks::Relink | EditedTasks::Drop)) == EditedTasks::Relink) {
            entry->bits |= EditedTasks::Relinked;
            packedAgain.push_back(entry->task);
        }
        if (entry->bits & (EditedTasks::Drop | EditedTasks::Relinked))
            from = std::min(from, i);
        else if (entry->bits & EditedTasks::Anchor)
            from = std::min(from, i + 1);
    }
    bool anyWanted = false;
    for (const Task* task : packedAgain) {
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            if (link->predecessor) {
                table.Add(link->predecessor).bits |= EditedTasks::Wanted;
                anyWanted = true;
            }
        }
    }
    // The places of those predecessors that stand before the first change (the others are
    // found as the nodes from there are placed).
    for (int32_t i = 0; anyWanted && i < from; ++i) {
        if (EditedTasks::Entry* entry = table.Find(nodes_[std::size_t(i)].facts.task))
            entry->index = i;
    }

    // The nodes from there on in their new order: the kept ones as the last run left them,
    // the placed ones read from their records.
    // (Without placed tasks the kept nodes only move towards the front: they are moved where
    // they stand.)
    const std::size_t start = std::size_t(from);
    const std::size_t oldCount = nodes_.size() - start;
    NetworkArray<ScheduleNode> oldNodes;
    if (!placed.empty()) {
        oldNodes.assign(nodes_.begin() + from, nodes_.end());
        nodes_.resize(start);
    }
    std::size_t kept = start;  // where the next kept node goes when they move where they stand
    const NetworkArray<ScheduleLink> oldLinks(links_.begin() + firstLink_[start], links_.end());
    const NetworkArray<ScheduleLinkBounds> oldBounds(bounds_.begin() + firstLink_[start], bounds_.end());
    const NetworkArray<int32_t> oldFirstLink(firstLink_.begin() + from, firstLink_.end());
    firstLink_.resize(start + 1);
    links_.resize(std::size_t(firstLink_[start]));
    bounds_.resize(links_.size());
    NetworkArray<int32_t> oldIndex;                          // of each new node from there; -1 for a placed one
    NetworkArray<int32_t> newIndex(oldCount, -1);            // of each old node from there
    std::vector<std::pair<std::size_t, const Task*>> moved;  // old nodes of moved tasks
    std::size_t made = 0;
    bool twice = false;
    const auto placeRun = [&](const NumberListNode* at) {
        for (; at; at = at->next) {
            EditedTasks::Entry* entry = table.Find(at->task);
            if (!entry || !(entry->bits & EditedTasks::Place))
                return;
            twice = twice || entry->index >= 0;
            entry->index = int32_t(nodes_.size());
            ScheduleNode node;
            node.facts.task = at->task;
            ReadFacts(node, dates);
            ReadDates(node);
            node.edited = true;
            nodes_.push_back(node);
            oldIndex.push_back(-1);
            ++made;
        }
    };
    if (placedAtHead)
        placeRun(project.firstNumber);
    // The anchor just before the first change: its run follows it.
    if (from > 0) {
        const Task* before = nodes_[start - 1].facts.task;
        if (table.Has(before, EditedTasks::Anchor))
            placeRun(before->numberLink.next);
    }
    for (std::size_t i = 0; i < oldCount; ++i) {
        const ScheduleNode node = placed.empty() ? nodes_[start + i] : oldNodes[i];
        EditedTasks::Entry* entry = table.Find(node.facts.task);
        if (entry && (entry->bits & EditedTasks::Drop)) {
            // A moved task's kept successors lead to its new node.
            if ((entry->bits & (EditedTasks::Place | EditedTasks::WasRemoved)) == EditedTasks::Place)
                moved.emplace_back(i, node.facts.task);
            continue;
        }
        if (placed.empty()) {
            newIndex[i] = int32_t(kept);
            nodes_[kept++] = node;
        } else {
            newIndex[i] = int32_t(nodes_.size());
            nodes_.push_back(node);
        }
        oldIndex.push_back(int32_t(i));
        if (!entry)
            continue;
        entry->index = newIndex[i];
        if (entry->bits & EditedTasks::Relinked)
            nodes_[std::size_t(newIndex[i])].edited = true;
        if (entry->bits & EditedTasks::Anchor)
            placeRun(node.facts.task->numberLink.next);
    }
    if (placed.empty())
        nodes_.resize(kept);
    taskCount_ = int32_t(nodes_.size());
    // Every placed task must have found its place once; else the network is made again.
    if (twice || made != placed.size())
        return false;
    for (const auto& [old, task] : moved)
        newIndex[old] = table.Find(task)->index;
    const auto newPlace = [&](int32_t old) { return old < from ? old : newIndex[std::size_t(old - from)]; };
    const auto placeOf = [&](const Task* task) {
        const EditedTasks::Entry* entry = table.Find(task);
        if (entry && entry->index >= 0)
            return entry->index;
        return -1;
    };

    // The links from there on: those of kept nodes with their predecessors' new places, those
    // of placed and relinked tasks packed again from their records.
    for (std::size_t n = start; n < nodes_.size(); ++n) {
        const int32_t old = oldIndex[n - start];
        if (old >= 0 && !nodes_[n].edited) {
            for (int32_t k = oldFirstLink[std::size_t(old)]; k < oldFirstLink[std::size_t(old) + 1]; ++k) {
                const std::size_t at = std::size_t(k - oldFirstLink[0]);
                ScheduleLink link = oldLinks[at];
                link.predecessor = newPlace(link.predecessor);
                if (link.predecessor < 0)
                    return false;  // a link to a task no longer listed
                links_.push_back(link);
                bounds_.push_back(oldBounds[at]);
            }
        } else {
            for (const Link* link = nodes_[n].facts.task->FirstPredecessor(); link; link = link->NextLink()) {
                if (!link->predecessor)
                    continue;
                const int32_t predecessor = placeOf(link->predecessor);
                if (predecessor < 0)
                    return false;  // a predecessor outside the list
                ScheduleLink packed = PackedLink(*link, dates);
                packed.predecessor = predecessor;
                links_.push_back(packed);
                bounds_.push_back({OpenDate, OpenDate});
            }
        }
        firstLink_.push_back(int32_t(links_.size()));
    }
    // The links before the first change were in list order (else it is the first node), and
    // stay so.
    readsRecords_.clear();
    NoteRecordReaders(from);
    return true;
}
