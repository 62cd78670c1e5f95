#include "model/schedule_network.h"

#include "model/link.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/sparse_schedule.h"
#include "model/task.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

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

// The room a network array is made with, or grows to, for count elements: a sixty-fourth more,
// so that the edits that add a task or a link do not move the whole array each time (pages
// not yet written take no memory).
std::size_t RoomFor(std::size_t count) { return count + count / 64 + 16; }
// The room an array that grows one task at a time at its end grows to: an eighth more. (Tasks
// appended one after another, as an import appends one a line, moved the whole array every
// sixty-fourth of its size: at 10,000 tasks some 400 moves, each writing pages not yet
// written, cost more than the runs' steps.)
std::size_t RoomForAppends(std::size_t count) { return count + count / 8 + 16; }

// The nodes of a large project are most of what a run reads: one cache line each.
static_assert(sizeof(ScheduleNode) <= 64);

}  // namespace

ScheduleNetwork::ScheduleNetwork(const Project& project, ScheduleTaskDates& dates) : calendars_(&dates.Calendars())
{
    // While the links are packed, each listed task holds its place in its cached total
    // duration, so that a link finds its predecessor's node without a search; the cached
    // values are put back before the run begins. A link whose predecessor stands later in
    // the list waits until every place is known.
    // The arrays are kept between runs: they are made at their size, with a little room for
    // the tasks and links later edits add (see RoomFor).
    std::size_t listedCount = 0;
    std::size_t linkCount = 0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next) {
        ++listedCount;
        for (const SingleListNode* link = node->task->predecessors.Head(); link; link = link->next)
            ++linkCount;
    }
    nodes_.reserve(RoomFor(listedCount));
    firstLink_.reserve(RoomFor(listedCount + 1));
    links_.reserve(RoomFor(linkCount));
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
            PrefetchRunPart(*task);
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
        bounds_.reserve(RoomFor(links_.size()));
        bounds_.assign(links_.size(), ScheduleLinkBounds{OpenDate, OpenDate});
        NoteRecordReaders();
    } catch (...) {
        // Out of memory while the network was made: the records keep their caches.
        putBack();
        throw;
    }
    putBack();
}

ScheduleNetwork::ScheduleNetwork(const Task& task, ScheduleTaskDates& dates) : calendars_(&dates.Calendars())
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

ScheduleNode ScheduleNetwork::NodeOf(const Task& task, ScheduleTaskDates& dates)
{
    ScheduleNode node;
    node.facts.task = &task;
    ReadFacts(node, dates);
    ReadDates(node);
    return node;
}

void ScheduleNetwork::AddNode(const Task& task, ScheduleTaskDates& dates, bool outside)
{
    ScheduleNode node = NodeOf(task, dates);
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

void ScheduleNetwork::DropHoles(std::vector<int32_t>* places)
{
    if (holes_ == 0) {
        if (places) {
            places->resize(nodes_.size());
            for (std::size_t i = 0; i < nodes_.size(); ++i)
                (*places)[i] = int32_t(i);
        }
        return;
    }
    // A hole has no links: the links stay where they are and lead to their predecessors' new
    // places; each hole's empty stretch of them goes with it.
    std::vector<int32_t> place(nodes_.size(), -1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].Hole())
            continue;
        place[i] = int32_t(kept);
        nodes_[kept] = nodes_[i];
        firstLink_[kept] = firstLink_[i];
        ++kept;
    }
    firstLink_[kept] = firstLink_[nodes_.size()];
    nodes_.resize(kept);
    firstLink_.resize(kept + 1);
    for (ScheduleLink& link : links_)
        link.predecessor = place[std::size_t(link.predecessor)];
    for (int32_t& index : readsRecords_)
        index = place[std::size_t(index)];
    taskCount_ -= holes_;
    holes_ = 0;
    if (places)
        *places = std::move(place);
}

bool ScheduleNetwork::Matches(const ScheduleNetwork& fresh) const
{
    if (holes_ > 0) {
        ScheduleNetwork closed = *this;
        closed.DropHoles();
        return closed.Matches(fresh);
    }
    if (taskCount_ != fresh.taskCount_ || nodes_.size() != fresh.nodes_.size() || firstLink_ != fresh.firstLink_)
        return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const ScheduleNode& a = nodes_[i];
        const ScheduleNode& b = fresh.nodes_[i];
        if (a.facts.task != b.facts.task || a.facts.remaining != b.facts.remaining ||
            a.facts.calendar != b.facts.calendar || a.facts.alone != b.facts.alone ||
            a.facts.hasWork != b.facts.hasWork || a.facts.overtime != b.facts.overtime ||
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
    enum : uint16_t {
        Drop = 1,       // its node (if any) goes: it was removed or placed
        Place = 2,      // it stands in the number list now and gets a new node there
        Relink = 4,     // its links are packed again
        Anchor = 8,     // placed tasks follow it in the number list
        Wanted = 16,    // the predecessor of a link packed again
        Walked = 32,    // a placed task whose place was looked for
        Relinked = 64,  // a relinked task found in the network
        WasRemoved = 128,
        Sought = 256,  // a wanted predecessor whose node is looked for outside the changed span
    };
    struct Entry {
        const Task* task = nullptr;
        int32_t old = -1;    // its node in the network as it stood (-1: none found)
        int32_t index = -1;  // its node in the changed span of the new network
        uint16_t bits = 0;
    };

    Entry& Add(const Task* task)
    {
        if ((count_ + 1) * 2 > entries_.size())
            Grow();
        Entry& entry = Slot(task);
        if (!entry.task) {
            entry.task = task;
            ++count_;
            filter_ |= FilterBit(task);
        }
        return entry;
    }
    // False when the task is surely not in the table: one bit of a word per task (the look
    // at every node asks this first).
    bool MayHold(const Task* task) const { return (filter_ & FilterBit(task)) != 0; }
    Entry* Find(const Task* task)
    {
        if (entries_.empty())
            return nullptr;
        Entry& entry = Slot(task);
        return entry.task ? &entry : nullptr;
    }
    bool Has(const Task* task, uint16_t bits)
    {
        const Entry* entry = Find(task);
        return entry && (entry->bits & bits) != 0;
    }

private:
    static uint64_t Hash(const Task* task) { return uint64_t(reinterpret_cast<uintptr_t>(task)) * 0x9E3779B97F4A7C15ull; }
    static uint64_t FilterBit(const Task* task) { return uint64_t(1) << (Hash(task) >> 58); }
    Entry& Slot(const Task* task)
    {
        const std::size_t mask = entries_.size() - 1;
        const uint64_t h = Hash(task);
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
    uint64_t filter_ = 0;
};

// How far the look at every node asks ahead for the nodes it reads (one cache line each).
constexpr int32_t kScanAhead = 16;

// Makes room in a network array for count elements: by a little more than it needs, not by
// doubling as push_back would (the arrays of a large project are most of its memory).
template <class T>
void MakeRoom(NetworkArray<T>& array, std::size_t count)
{
    if (count > array.capacity())
        array.reserve(RoomFor(count));
}

template <class T>
void MakeRoomToAppend(NetworkArray<T>& array)
{
    if (array.size() + 1 > array.capacity())
        array.reserve(RoomForAppends(array.size() + 1));
}

// Moves the elements of array from at on by shift places (either way), resizing it, each
// as change gives it back; the places opened by a move up keep what they held until written.
template <class T, class Change>
void ShiftTail(NetworkArray<T>& array, std::size_t at, std::ptrdiff_t shift, Change&& change)
{
    const std::size_t count = array.size();
    if (shift > 0) {
        array.resize(count + std::size_t(shift));
        T* data = array.data();
        for (std::size_t k = count; k-- > at;)
            data[k + std::size_t(shift)] = change(data[k]);
    } else {
        T* data = array.data();
        for (std::size_t k = at; k < count; ++k)
            data[std::ptrdiff_t(k) + shift] = change(data[k]);
        array.resize(count - std::size_t(-shift));
    }
}

// The same, each element as it stands.
template <class T>
void ShiftTail(NetworkArray<T>& array, std::size_t at, std::ptrdiff_t shift)
{
    const std::size_t count = array.size();
    if (shift > 0) {
        array.resize(count + std::size_t(shift));
        std::move_backward(array.begin() + std::ptrdiff_t(at), array.begin() + std::ptrdiff_t(count), array.end());
    } else if (shift < 0) {
        std::move(array.begin() + std::ptrdiff_t(at), array.end(), array.begin() + (std::ptrdiff_t(at) + shift));
        array.resize(count - std::size_t(-shift));
    }
}

}  // namespace

bool ScheduleNetwork::FollowEdits(const Project& project, ScheduleTaskDates& dates,
                                  const std::vector<NetworkEdit>& edits, FollowedPlaces* places,
                                  const SparseSchedule* kept)
{
    // Predecessors outside the number list have nodes of their own after the listed ones:
    // such a network is made again.
    if (std::size_t(taskCount_) != nodes_.size())
        return false;
    // (Holes are left only with what a run after edits keeps, which finds nodes and links.)
    if (!kept || !places || !InOrder())
        kept = nullptr;
    if (!kept)
        DropHoles();
    EditedTasks table;
    for (const NetworkEdit& edit : edits) {
        EditedTasks::Entry& entry = table.Add(edit.task);
        switch (edit.kind) {
        case NetworkEdit::Placed:
            entry.bits |= EditedTasks::Drop | EditedTasks::Place;
            break;
        case NetworkEdit::Removed:
            entry.bits = uint16_t((entry.bits | EditedTasks::Drop | EditedTasks::WasRemoved) & ~EditedTasks::Place);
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

    // One look at every node: where each edited task's node stands, the relinked tasks that
    // keep their nodes (found among the nodes, so they stand in the list), and the span the
    // edits change, from the first node dropped, relinked or followed by placed tasks to the
    // last. The nodes before the span stay as they are with their links; those after it keep
    // their order and their links, and move by as many places as the span grows or shrinks.
    // (In a network in list order every predecessor stands before its successor; else the
    // whole network is the span.)
    // (With kept, each edited task's node is looked up instead.)
    const bool wasInOrder = InOrder();
    const int32_t count = taskCount_;
    int32_t from = placedAtHead || !wasInOrder ? 0 : count;
    int32_t stop = wasInOrder ? 0 : count;
    std::vector<const Task*> packedAgain = placed;
    const auto found = [&](EditedTasks::Entry* entry, int32_t i) {
        entry->old = i;
        if ((entry->bits & (EditedTasks::Relink | EditedTasks::Drop)) == EditedTasks::Relink) {
            entry->bits |= EditedTasks::Relinked;
            packedAgain.push_back(entry->task);
        }
        if (entry->bits & (EditedTasks::Drop | EditedTasks::Relinked)) {
            from = std::min(from, i);
            stop = std::max(stop, i + 1);
        } else if (entry->bits & EditedTasks::Anchor) {
            from = std::min(from, i + 1);
            stop = std::max(stop, i + 1);
        }
    };
    if (kept) {
        const auto lookUp = [&](const Task* task) {
            EditedTasks::Entry* entry = table.Find(task);
            if (entry->old >= 0)
                return;
            if (const int32_t at = kept->IndexOf(*this, task); at >= 0)
                found(entry, at);
        };
        for (const NetworkEdit& edit : edits)
            lookUp(edit.task);
        for (const Task* anchor : anchors)
            lookUp(anchor);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            if (i + kScanAhead < count)
                __builtin_prefetch(&nodes_[std::size_t(i + kScanAhead)].facts.task);
            const Task* task = nodes_[std::size_t(i)].facts.task;
            if (!table.MayHold(task))
                continue;
            if (EditedTasks::Entry* entry = table.Find(task))
                found(entry, i);
        }
    }
    stop = std::max(stop, from);
    for (const Task* task : packedAgain) {
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            if (link->predecessor)
                table.Add(link->predecessor).bits |= EditedTasks::Wanted;
        }
    }

    // The span's nodes in their new order, made apart: the kept ones as the last run left
    // them, the placed ones read from their records.
    const std::size_t spanFrom = std::size_t(from);
    std::vector<ScheduleNode> spanNodes;
    std::vector<int32_t> spanOld;                             // of each new node of the span; -1 for a placed one
    std::vector<int32_t> spanNew(std::size_t(stop - from), -1);  // of each old node of the span
    std::vector<std::pair<int32_t, const Task*>> moved;       // old nodes of moved tasks
    spanNodes.reserve(spanNew.size() + placed.size());
    spanOld.reserve(spanNew.size() + placed.size());
    std::size_t made = 0;
    bool twice = false;
    const auto placeRun = [&](const NumberListNode* at) {
        for (; at; at = at->next) {
            EditedTasks::Entry* entry = table.Find(at->task);
            if (!entry || !(entry->bits & EditedTasks::Place))
                return;
            twice = twice || entry->index >= 0;
            entry->index = int32_t(spanFrom + spanNodes.size());
            ScheduleNode node;
            node.facts.task = at->task;
            ReadFacts(node, dates);
            ReadDates(node);
            node.edited = true;
            spanNodes.push_back(node);
            spanOld.push_back(-1);
            ++made;
        }
    };
    if (placedAtHead)
        placeRun(project.firstNumber);
    // The anchor just before the span: its run follows it.
    if (from > 0) {
        const Task* before = nodes_[spanFrom - 1].facts.task;
        if (table.Has(before, EditedTasks::Anchor))
            placeRun(before->numberLink.next);
    }
    // (The old predecessors of the span's dropped and relinked nodes, at their old places.)
    std::vector<int32_t> lostFrom;
    int32_t holesMade = 0;
    for (int32_t i = from; i < stop; ++i) {
        const ScheduleNode& node = nodes_[std::size_t(i)];
        EditedTasks::Entry* entry = node.Hole() ? nullptr : table.Find(node.facts.task);
        if (places && entry && (entry->bits & (EditedTasks::Drop | EditedTasks::Relinked)))
            for (int32_t k = firstLink_[std::size_t(i)]; k < firstLink_[std::size_t(i) + 1]; ++k)
                lostFrom.push_back(links_[std::size_t(k)].predecessor);
        if (entry && (entry->bits & EditedTasks::Drop)) {
            // A moved task's kept successors lead to its new node.
            if ((entry->bits & (EditedTasks::Place | EditedTasks::WasRemoved)) == EditedTasks::Place) {
                moved.emplace_back(i, node.facts.task);
            } else if (kept && !(entry->bits & EditedTasks::Place)) {
                // A removed task leaves a hole, so that no later node moves.
                spanNodes.push_back(ScheduleNode{});
                spanOld.push_back(-1);
                ++holesMade;
            }
            continue;
        }
        const int32_t place = int32_t(spanFrom + spanNodes.size());
        spanNew[std::size_t(i - from)] = place;
        spanNodes.push_back(node);
        spanOld.push_back(i);
        if (!entry)
            continue;
        entry->index = place;
        if (entry->bits & EditedTasks::Relinked)
            spanNodes.back().edited = true;
        if (entry->bits & EditedTasks::Anchor)
            placeRun(node.facts.task->numberLink.next);
    }
    // Every placed task must have found its place once; else the network is made again.
    if (twice || made != placed.size())
        return false;
    for (const auto& [old, task] : moved)
        spanNew[std::size_t(old - from)] = table.Find(task)->index;
    const int32_t shift = int32_t(spanNodes.size()) - (stop - from);
    const auto newPlace = [&](int32_t old) {
        return old < from ? old : old < stop ? spanNew[std::size_t(old - from)] : old + shift;
    };

    // The wanted predecessors that stand neither in the span nor among the edited tasks:
    // looked for outwards from the span, as a predecessor mostly stands a little before its
    // successor.
    int32_t sought = 0;
    for (const Task* task : packedAgain) {
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            if (!link->predecessor)
                continue;
            EditedTasks::Entry* entry = table.Find(link->predecessor);
            if (entry->old < 0 && entry->index < 0 && !(entry->bits & (EditedTasks::Drop | EditedTasks::Sought))) {
                entry->bits |= EditedTasks::Sought;
                ++sought;
            }
        }
    }
    const auto seek = [&](int32_t i) {
        const Task* task = nodes_[std::size_t(i)].facts.task;
        EditedTasks::Entry* entry = table.MayHold(task) ? table.Find(task) : nullptr;
        if (entry && entry->old < 0 && (entry->bits & EditedTasks::Sought)) {
            entry->old = i;
            --sought;
        }
    };
    if (kept) {
        for (const Task* task : packedAgain) {
            for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                EditedTasks::Entry* entry = link->predecessor ? table.Find(link->predecessor) : nullptr;
                if (entry && entry->old < 0 && (entry->bits & EditedTasks::Sought)) {
                    entry->old = kept->IndexOf(*this, link->predecessor);
                    entry->bits &= uint16_t(~EditedTasks::Sought);
                }
            }
        }
        sought = 0;
    }
    for (int32_t i = from - 1; sought > 0 && i >= 0; --i)
        seek(i);
    for (int32_t i = stop; sought > 0 && i < count; ++i)
        seek(i);
    const auto placeOf = [&](const Task* task) {
        const EditedTasks::Entry* entry = table.Find(task);
        if (!entry)
            return -1;
        if (entry->index >= 0)
            return entry->index;
        if (entry->old >= 0 && !(entry->bits & EditedTasks::Drop))
            return newPlace(entry->old);
        return -1;
    };

    // The span's links: those of kept nodes with their predecessors' new places, those of
    // placed and relinked tasks packed again from their records.
    std::vector<ScheduleLink> spanLinks;
    std::vector<ScheduleLinkBounds> spanBounds;
    std::vector<int32_t> spanEnds;  // where each span node's links end, from the span's first link
    spanEnds.reserve(spanNodes.size());
    for (std::size_t n = 0; n < spanNodes.size(); ++n) {
        const int32_t old = spanOld[n];
        if (spanNodes[n].Hole()) {
            // (A hole has no links; one kept from before had none either.)
        } else if (old >= 0 && !spanNodes[n].edited) {
            for (int32_t k = firstLink_[std::size_t(old)]; k < firstLink_[std::size_t(old) + 1]; ++k) {
                ScheduleLink link = links_[std::size_t(k)];
                link.predecessor = newPlace(link.predecessor);
                if (link.predecessor < 0)
                    return false;  // a link to a task no longer listed
                spanLinks.push_back(link);
                spanBounds.push_back(bounds_[std::size_t(k)]);
            }
        } else {
            for (const Link* link = spanNodes[n].facts.task->FirstPredecessor(); link; link = link->NextLink()) {
                if (!link->predecessor)
                    continue;
                const int32_t predecessor = placeOf(link->predecessor);
                if (predecessor < 0)
                    return false;  // a predecessor outside the list
                ScheduleLink packed = PackedLink(*link, dates);
                packed.predecessor = predecessor;
                spanLinks.push_back(packed);
                spanBounds.push_back({OpenDate, OpenDate});
            }
        }
        spanEnds.push_back(int32_t(spanLinks.size()));
    }

    // Room first: should it fail, the network stands as it was.
    const int32_t spanFirstLink = firstLink_[spanFrom];
    const std::ptrdiff_t linkShift =
        std::ptrdiff_t(spanLinks.size()) - std::ptrdiff_t(firstLink_[std::size_t(stop)] - spanFirstLink);
    const std::size_t newCount = std::size_t(count + shift);
    const std::size_t newLinkCount = std::size_t(std::ptrdiff_t(links_.size()) + linkShift);
    MakeRoom(nodes_, newCount);
    MakeRoom(firstLink_, newCount + 1);
    MakeRoom(links_, newLinkCount);
    MakeRoom(bounds_, newLinkCount);

    // The nodes after the span move by the span's growth, their links by its links' growth;
    // the links lead to their predecessors' new places (unless none moved).
    bool samePlaces = shift == 0;
    for (std::size_t j = 0; samePlaces && j < spanNew.size(); ++j)
        samePlaces = spanNew[j] == from + int32_t(j);
    const std::size_t tailFirstLink = std::size_t(firstLink_[std::size_t(stop)]);
    bool lost = false;  // a link to a task no longer listed
    ShiftTail(nodes_, std::size_t(stop), shift);
    ShiftTail(bounds_, tailFirstLink, linkShift);
    if (linkShift != 0 || shift != 0) {
        ShiftTail(firstLink_, std::size_t(stop), shift, [&](int32_t first) { return int32_t(first + linkShift); });
    }
    if (kept && shift == 0 && !samePlaces) {
        // The links after the span to its nodes that moved are found among those nodes'
        // successors as they stood: each by its successor's node and its place among that
        // node's links.
        ShiftTail(links_, tailFirstLink, linkShift);
        for (int32_t i = from; i < stop; ++i) {
            const int32_t place = spanNew[std::size_t(i - from)];
            if (place == i)
                continue;
            for (const auto* s = kept->SuccessorsBegin(i); s != kept->SuccessorsEnd(i); ++s) {
                if (s->node < stop)
                    continue;
                links_[std::size_t(firstLink_[std::size_t(s->node)] + s->rank)].predecessor = place;
                lost = lost || place < 0;
            }
        }
    } else if (linkShift == 0 && shift == 0 && !samePlaces) {
        // Only the links to the span's nodes change (and are written).
        for (std::size_t k = tailFirstLink; k < links_.size(); ++k) {
            int32_t& predecessor = links_[k].predecessor;
            if (predecessor >= from && predecessor < stop) {
                predecessor = newPlace(predecessor);
                lost = lost || predecessor < 0;
            }
        }
    } else if (samePlaces) {
        ShiftTail(links_, tailFirstLink, linkShift);
    } else {
        ShiftTail(links_, tailFirstLink, linkShift, [&](ScheduleLink link) {
            if (link.predecessor >= from) {
                link.predecessor = newPlace(link.predecessor);
                lost = lost || link.predecessor < 0;
            }
            return link;
        });
    }
    std::copy(spanNodes.begin(), spanNodes.end(), nodes_.begin() + from);
    std::copy(spanLinks.begin(), spanLinks.end(), links_.begin() + spanFirstLink);
    std::copy(spanBounds.begin(), spanBounds.end(), bounds_.begin() + spanFirstLink);
    for (std::size_t n = 0; n < spanEnds.size(); ++n)
        firstLink_[spanFrom + n + 1] = spanFirstLink + spanEnds[n];
    taskCount_ = int32_t(newCount);
    holes_ += holesMade;
    if (lost)
        return false;
    if (places) {
        places->lostSuccessors.clear();
        for (const int32_t old : lostFrom)
            if (const int32_t place = newPlace(old); place >= 0)
                places->lostSuccessors.push_back(place);
        places->from = from;
        places->stop = stop;
        places->shift = shift;
        places->samePlaces = samePlaces;
        places->tailFirstLink = int32_t(tailFirstLink);
        places->linkShift = int32_t(linkShift);
        places->spanNew = std::move(spanNew);
        places->spanOld = std::move(spanOld);
    }

    // A network in list order stays so outside the span (see above); within it a new link
    // may lead to a later node.
    if (!wasInOrder) {
        readsRecords_.clear();
        NoteRecordReaders(0);
        return true;
    }
    for (std::size_t n = spanFrom; n < spanFrom + spanNodes.size(); ++n) {
        for (const ScheduleLink* link = LinksBegin(int32_t(n)); link != LinksEnd(int32_t(n)); ++link) {
            if (link->predecessor >= int32_t(n))
                readsRecords_.push_back(link->predecessor);
        }
    }
    std::sort(readsRecords_.begin(), readsRecords_.end());
    readsRecords_.erase(std::unique(readsRecords_.begin(), readsRecords_.end()), readsRecords_.end());
    return true;
}

int32_t ScheduleNetwork::AppendUnlinkedTask(const Task& task, ScheduleTaskDates& dates)
{
    MakeRoomToAppend(nodes_);
    MakeRoomToAppend(firstLink_);
    ScheduleNode node = NodeOf(task, dates);
    node.edited = true;
    nodes_.push_back(node);
    firstLink_.push_back(int32_t(links_.size()));
    return taskCount_++;
}
