// The network of one project as a schedule run walks it: the tasks in task-number order, each
// with what its neighbours read of it during a pass, and each task's predecessor links packed
// one after another by the predecessor's place. Both passes walk these arrays: a task's own
// record is read in its own step only, and what a step reads or lowers of other tasks sits in
// the nodes.
//
// A project's network is made by its first run and kept between runs (see KeptSchedule): it
// also holds what the last normal run left in each node and for each link, so that a run
// after a few edits can pass over the tasks none of whose inputs changed without reading
// their records.
#pragma once

#include "calendar/date_time.h"
#include "model/schedule_facts_reader.h"
#include "model/schedule_task_dates.h"
#include "model/scheduler.h"
#include "model/task.h"
#include "platform/freestore/large_block.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Link;
class Project;
class Task;
struct SparseSchedule;

// The arrays of a network: those of a large project stand on huge pages (see large_block.h).
template <class T>
using NetworkArray = std::vector<T, LargeBlockAllocator<T>>;

// One edit of a project's number list or links that a kept network follows in place. The
// task of a removal may be freed already: it is compared, never read.
struct NetworkEdit {
    enum Kind : uint8_t {
        Placed,    // put into the number list, or moved within it
        Removed,   // taken out of the number list
        Relinked,  // its predecessor links changed
    };
    const Task* task = nullptr;
    Kind kind = Placed;
    // Of a placement: the task stood in the number list when it was noted (it was moved, so
    // the network may hold a node of it).
    bool wasListed = false;
};

// Where the nodes of a network went when it followed edits in place: those before from keep
// their places, those from stop on move by shift, and each of the span between goes where
// spanNew says (-1: dropped); the new span, from from on, holds the old nodes spanOld names
// (-1: a placed task). Also the predecessors, at their new places, that lost links of the
// tasks dropped or relinked (a successor of theirs went).
struct FollowedPlaces {
    int32_t from = 0;
    int32_t stop = 0;
    int32_t shift = 0;
    bool samePlaces = true;  // no node moved
    // The links of the nodes from stop on moved by linkShift; the first of them stood at
    // tailFirstLink.
    int32_t tailFirstLink = 0;
    int32_t linkShift = 0;
    std::vector<int32_t> spanNew;
    std::vector<int32_t> spanOld;
    std::vector<int32_t> lostSuccessors;

    int32_t NewPlace(int32_t old) const
    {
        return old < from ? old : old < stop ? spanNew[std::size_t(old - from)] : old + shift;
    }
    // Of each new place of the span (from on), the old node now there, the node of a moved
    // task included (-1: a new task, or a hole).
    std::vector<int32_t> OldOfSpan() const
    {
        std::vector<int32_t> old(spanOld.size(), -1);
        for (std::size_t i = 0; i < spanNew.size(); ++i)
            if (const int32_t place = spanNew[i]; place >= 0)
                old[std::size_t(place - from)] = from + int32_t(i);
        return old;
    }
};

struct ScheduleLink {
    // The lag calendar of a link without a calendar of its own: its predecessor's, which the
    // predecessor's node holds (it follows the predecessor's edits).
    static constexpr uint32_t kPredecessorCalendar = 0xFFFFFFFFu;

    int32_t predecessor = 0;  // the predecessor's node
    int32_t lag = 0;
    uint32_t lagCalendar = 0;  // the number of the day table the lag is counted on; 0 when the lag is 0
    int16_t type = 0;
};
static_assert(sizeof(ScheduleLink) == 16);

// What the last normal run's backward step of a successor lowered its predecessor's free and
// late finish to through one link (OpenDate: the link lowered nothing).
struct ScheduleLinkBounds {
    DateTime late = 0;
    DateTime free = 0;
};
static_assert(sizeof(ScheduleLinkBounds) == 8);

struct alignas(64) ScheduleNode {
    ScheduleTaskFacts facts;
    // The early dates successors read in the forward pass.
    DateTime earlyStart = 0;
    DateTime earlyFinish = 0;
    // The late and free finish successors lower in the backward pass.
    DateTime lateFinish = 0;
    DateTime freeFinish = 0;

    // What the last normal run left of the task; a run that passes over the task uses these
    // instead of its record (its Early Finish is then earlyFinish: a task whose backward step
    // moves it is visited by every run).
    DateTime required = -1;     // its Required Date
    DateTime incomingLate = 0;  // the late and free finish its backward step began with
    DateTime incomingFree = 0;
    DateTime lateStartBound = 0;   // its Late Start, or its Actual Start when that is earlier
    DateTime finalLateFinish = 0;  // its Late Finish at the end

    // The option and mark bits as the last run left them: the kinds a step reads, which some
    // changes set without marking the task (the Can Split switch among them), and the marks a
    // run writes, which a typed Status sets. A run passes over the task only while they stand.
    static constexpr uint8_t kKindOptions = TaskOption::Alap | TaskOption::Hammock | TaskOption::Terminal |
                                            TaskOption::Critical | TaskOption::Subproject | TaskOption::External;
    static constexpr uint8_t kKindDisplay = TaskDisplay::CanSplit | TaskDisplay::OverrideResCal;
    static constexpr uint8_t kKindMarks = TaskMark::Complete | TaskMark::ZeroSpan;
    // The four flag bytes of a task (options, display options, state, marks) as one word, low
    // byte first: they stand together in the record, and the compiler reads them in one load.
    [[gnu::always_inline]] static uint32_t FlagBytesOf(const Task& task)
    {
        return uint32_t(task.options) | uint32_t(task.displayOptions) << 8 | uint32_t(task.state) << 16 |
               uint32_t(task.marks) << 24;
    }
    // The kind of a task from its flag bytes: the option bits where they stand, the mark bits
    // above them (the options use none of theirs) and the display bits where they stand.
    [[gnu::always_inline]] static uint16_t KindOfFlagBytes(uint32_t flags)
    {
        const uint32_t kept = flags & (kKindOptions | uint32_t(kKindDisplay) << 8 | uint32_t(kKindMarks) << 24);
        return uint16_t(kept | kept >> 24);
    }
    static uint16_t KindOf(const Task& task) { return KindOfFlagBytes(FlagBytesOf(task)); }
    // Whether the task must be taken as edited: its needs-schedule mark is set, or its kind
    // is not the one the last run left (which some changes make without marking the task).
    [[gnu::always_inline]] bool KindOrMarkChanged(const Task& task) const
    {
        const uint32_t flags = FlagBytesOf(task);
        return ((flags & uint32_t(TaskState::ScheduleChanged) << 16) != 0) | (KindOfFlagBytes(flags) != kind);
    }
    uint16_t kind = 0;

    bool terminal : 1 = false;
    // A node of a predecessor outside the number list: its record is written at once, as no
    // step of the run visits it.
    bool outside : 1 = false;
    bool lastTerminal : 1 = false;    // terminal as the last run left it
    bool clearsTerminal : 1 = false;  // its forward step walks its links and clears their terminal marks
    // Of the run at work:
    bool visited : 1 = false;         // its forward step ran (so its backward step runs too)
    bool forwardChanged : 1 = false;  // its forward step changed the early dates successors read
    bool factsChanged : 1 = false;    // it was marked, and its facts and links were read again
    // Placed or relinked since the last run (FollowEdits): the next run takes it as marked.
    bool edited : 1 = false;
    // The task's needs-schedule mark from its forward step to its backward step, which writes
    // it to the record.
    bool changedMark : 1 = false;

    Task& TaskOf() const { return const_cast<Task&>(*facts.task); }
    // The node of a task taken out of the list while a run after edits keeps its tables: it
    // keeps its place, without a task or links, so that no later node moves (see
    // ScheduleNetwork::DropHoles).
    bool Hole() const { return facts.task == nullptr; }
    bool Hammock() const { return (kind & TaskOption::Hammock) != 0; }
    // A hammock's span and a subproject's progress come from other records, and an ALAP task's
    // record holds its moved dates: every run visits them.
    bool VisitsAlways() const
    {
        return (kind & (TaskOption::Hammock | TaskOption::Subproject | TaskOption::Alap)) != 0;
    }
    // A hammock or a subproject: its steps read other tasks' records.
    bool ReadsOtherRecords() const { return (kind & (TaskOption::Hammock | TaskOption::Subproject)) != 0; }
};

static_assert((ScheduleNode::kKindOptions & ScheduleNode::kKindMarks) == 0,
              "the kind's mark bits stand above its option bits");

// A stretch of a task's record: its first and its last byte.
struct TaskRecordPart {
    const char* first = nullptr;
    const char* last = nullptr;
};

class ScheduleNetwork {
public:
    ScheduleNetwork(const Project& project, ScheduleTaskDates& dates);
    // The network of one task alone and its predecessors (the forward step of one task).
    ScheduleNetwork(const Task& task, ScheduleTaskDates& dates);

    // The tasks of the number list; the nodes of predecessors outside it follow them.
    int32_t TaskCount() const { return taskCount_; }
    int32_t NodeCount() const { return int32_t(nodes_.size()); }
    ScheduleNode& NodeAt(int32_t index) { return nodes_[std::size_t(index)]; }
    const ScheduleNode& NodeAt(int32_t index) const { return nodes_[std::size_t(index)]; }
    const ScheduleLink* LinksBegin(int32_t index) const { return links_.data() + firstLink_[std::size_t(index)]; }
    const ScheduleLink* LinksEnd(int32_t index) const { return links_.data() + firstLink_[std::size_t(index) + 1]; }
    ScheduleLink* LinksBegin(int32_t index) { return links_.data() + firstLink_[std::size_t(index)]; }
    ScheduleLink* LinksEnd(int32_t index) { return links_.data() + firstLink_[std::size_t(index) + 1]; }
    // The nodes as one array, and the handed bounds of the task's links from its first link
    // on (one for each link, in the links' order): a step walks them by pointer.
    ScheduleNode* Nodes() { return nodes_.data(); }
    ScheduleLinkBounds* BoundsBegin(int32_t index) { return bounds_.data() + firstLink_[std::size_t(index)]; }
    // The day table a link's lag is counted on (null: none, or no lag): for a link without a
    // calendar of its own the predecessor's, which its node holds (one load, unless the
    // predecessor's table counts overtime).
    [[gnu::always_inline]] ScheduleCalendar* LagTableOf(const ScheduleLink& link) const
    {
        if (link.lagCalendar != ScheduleLink::kPredecessorCalendar) [[unlikely]]
            return calendars_->At(link.lagCalendar);
        const ScheduleTaskFacts& facts = nodes_[std::size_t(link.predecessor)].facts;
        return facts.overtime ? calendars_->WithoutOvertime(facts.calendar) : facts.calendar;
    }
    // The number of that table among the network's day tables (LagTableOf is the quicker ask).
    uint32_t LagCalendarOf(const ScheduleLink& link) const
    {
        return link.lagCalendar == ScheduleLink::kPredecessorCalendar ? calendars_->NumberOf(LagTableOf(link))
                                                                      : link.lagCalendar;
    }

    // True when every link's predecessor stands before its successor in the number list and
    // stands in it: then each node's values are written by its own step before any other
    // step reads them.
    bool InOrder() const { return readsRecords_.empty(); }
    // Reads again what a run begins from for the nodes whose values other steps read before
    // their own step (predecessors standing after a successor, and those outside the list):
    // their early, late and free dates and marks, from their records.
    void RefreshOutOfOrderNodes(ScheduleTaskDates& dates);
    // Clears every node's visited mark (a run that stopped part of the way left some set).
    void ClearVisitedMarks()
    {
        for (ScheduleNode& node : nodes_)
            node.visited = false;
    }
    // Reads the task's facts again (a full recalculation), and with links its links' lags,
    // types and calendars too (after an edit of the task).
    void RefreshTask(int32_t index, ScheduleTaskDates& dates, bool links);
    // Reads the task's facts again, as RefreshTask without links does, its effective calendar
    // given, for a task whose kind the caller found unchanged (inline: a full recalculation
    // asks it of every task).
    void RefreshFacts(int32_t index, const Calendar* calendar, ScheduleCalendars& calendars)
    {
        ScheduleNode& node = NodeAt(index);
        ReadScheduleTaskFactsInto(node.facts, calendar, calendars);
    }
    // Brings the edits of the project's number list and links, in the order made, into the
    // network: the nodes of removed and moved tasks go, placed tasks get nodes at their places
    // in the number list, and the links of relinked and placed tasks are packed again; every
    // other node and link keeps what the last run left in it. False when the edits cannot be
    // followed: the network must then be made again. With places, where the nodes went is
    // written there (for a network in list order). With kept (what a run after edits keeps
    // of this network, its places given too), the edited tasks' nodes are found from its
    // index and the links to moved nodes from its successors, instead of looking at every
    // node and link, and a removed task's node is left a hole in place.
    bool FollowEdits(const Project& project, ScheduleTaskDates& dates, const std::vector<NetworkEdit>& edits,
                     FollowedPlaces* places = nullptr, const SparseSchedule* kept = nullptr);
    // The holes among the nodes (each counts among the tasks until dropped).
    int32_t HoleCount() const { return holes_; }
    // Closes up the holes, every later node moving back, before a pass over every node (only
    // a run after edits steps over them). With places, each old node's new place is written
    // there (-1 for a hole).
    void DropHoles(std::vector<int32_t>* places = nullptr);
    // The last node that is not a hole (-1: none).
    int32_t LastTaskNode() const
    {
        int32_t last = taskCount_ - 1;
        while (last >= 0 && nodes_[std::size_t(last)].Hole())
            --last;
        return last;
    }
    // Takes in a task placed after the last listed one, without links, as placed tasks are
    // (marked as edited); answers its node.
    int32_t AppendUnlinkedTask(const Task& task, ScheduleTaskDates& dates);
    // Whether this network has the nodes and links a network made now from the project would
    // have (the tasks, their order, each link's predecessor, type, lag and calendar); used to
    // check the kept network in checked builds (fresh made on the same day tables).
    bool Matches(const ScheduleNetwork& fresh) const;

    // Asks the processor for the part of the task at index that its forward step reads, or
    // its backward step, ahead of the step: tasks are large records, and a pass over a project
    // larger than the caches is bound by memory. With facts, the forward part begins at the
    // own assignment's work, which the facts are read from; without, at the cached amounts.
    // (Always inline: a pass then pays no call for each ask. Left to the later inlining, g++
    // first finds that these functions change nothing, as a prefetch counts as no effect, and
    // drops every call to them.)
    // (The forward ask takes only an index in the list, 0 <= index < TaskCount(): its pass
    // knows where the list ends, and tests no bounds.)
    // streamed: the forward parts are asked for as read once (see kStreamedRecordLocality).
    [[gnu::always_inline]] void PrefetchForward(int32_t index, bool withFacts, bool streamed) const
    {
        const Task& task = *nodes_[std::size_t(index)].facts.task;
        if (streamed)
            PrefetchForwardPart<kStreamedRecordLocality>(task, withFacts);
        else
            PrefetchForwardPart<kKeptRecordLocality>(task, withFacts);
    }
    [[gnu::always_inline]] void PrefetchBackward(int32_t index) const
    {
        if (index >= 0 && index < taskCount_)
            PrefetchBackwardPart(*nodes_[std::size_t(index)].facts.task);
    }
    // The parts of a task's record the steps read stand together (see Task): the forward
    // step's from the own assignment (with facts; without, from the cached amounts) to the two
    // saved results it keeps, the backward step's from the option bytes to the free finish.
    [[gnu::always_inline]] static TaskRecordPart ForwardPartOf(const Task& task, bool withFacts)
    {
        const void* first = withFacts ? static_cast<const void*>(&task.ownAssignment.nextAssignment)
                                      : static_cast<const void*>(&task.cachedDoneAmount);
        return {static_cast<const char*>(first),
                reinterpret_cast<const char*>(&task.schedulerResults[SavedResult::PreviousEarlyFinish] + 1) - 1};
    }
    [[gnu::always_inline]] static TaskRecordPart BackwardPartOf(const Task& task)
    {
        return {reinterpret_cast<const char*>(&task.options), reinterpret_cast<const char*>(&task.freeFinish + 1) - 1};
    }
    // The node at index, its first links and their handed bounds (a pass walking down the
    // arrays reads them next).
    [[gnu::always_inline]] void PrefetchNodeBelow(int32_t index) const
    {
        if (index >= 0) {
            __builtin_prefetch(&nodes_[std::size_t(index)]);
            const int32_t first = firstLink_[std::size_t(index)];
            __builtin_prefetch(links_.data() + first);
            __builtin_prefetch(bounds_.data() + first, 1);
        }
    }
    // Only the part of the record that says whether the task was edited.
    [[gnu::always_inline]] void PrefetchMark(int32_t index) const
    {
        if (index >= 0 && index < taskCount_)
            __builtin_prefetch(&nodes_[std::size_t(index)].facts.task->state);
    }
    // The backward pass's look-ahead for the nodes of predecessors, a fixed number of links
    // (distance) below those of a task (first to last), which its step has read already: no
    // look-up of another task's links, and each link's predecessor asked for once a pass.
    [[gnu::always_inline]] void PrefetchPredecessorNodesBelow(const ScheduleLink* first, const ScheduleLink* last,
                                                              int32_t distance) const
    {
        const ScheduleLink* const links = links_.data();
        const std::ptrdiff_t end = (last - links) - distance;
        for (std::ptrdiff_t at = std::max<std::ptrdiff_t>((first - links) - distance, 0); at < end; ++at)
            __builtin_prefetch(&nodes_[std::size_t(links[at].predecessor)]);
    }

private:
    // The locality hints of the asks for records: kept in every level of the caches, or
    // streamed, read once, without taking room in the outer levels. A forward pass over a
    // project too large for the caches to hold its records from one pass to the next reads
    // each line of a forward part once; asked for as kept, those lines would push out the
    // nodes of the tasks just stepped past, which their successors' steps read a little later.
    // (The backward pass asks for its parts as kept: measured at 100,000 and 1,000,000 tasks,
    // streamed there too, the full recalculation lost what the forward pass gained.)
    static constexpr int kKeptRecordLocality = 3;
    static constexpr int kStreamedRecordLocality = 0;
    // Each cache line of the part is asked for. (The count of asks is the same for every
    // task, so that the loop unrolls to a few asks without a branch; where the part ends in
    // the line of an earlier ask, the processor merges the two.)
    template <int kLocality = kKeptRecordLocality>
    [[gnu::always_inline]] static void PrefetchLines(TaskRecordPart part)
    {
        for (const char* at = part.first; at < part.last; at += 64)
            __builtin_prefetch(at, 0, kLocality);
        __builtin_prefetch(part.last, 0, kLocality);
    }
    // (Each part asked for apart: the count of asks is then fixed, and the loop unrolls.)
    template <int kLocality>
    [[gnu::always_inline]] static void PrefetchForwardPart(const Task& task, bool withFacts)
    {
        if (withFacts)
            PrefetchLines<kLocality>(ForwardPartOf(task, true));
        else
            PrefetchLines<kLocality>(ForwardPartOf(task, false));
    }
    [[gnu::always_inline]] static void PrefetchBackwardPart(const Task& task) { PrefetchLines(BackwardPartOf(task)); }
    // Both parts: what a node is made from.
    [[gnu::always_inline]] static void PrefetchRunPart(const Task& task)
    {
        PrefetchLines({ForwardPartOf(task, true).first, BackwardPartOf(task).last});
    }
    // A node of task with its facts and dates read.
    ScheduleNode NodeOf(const Task& task, ScheduleTaskDates& dates);
    void AddNode(const Task& task, ScheduleTaskDates& dates, bool outside);
    void ReadDates(ScheduleNode& node);
    static void ReadFacts(ScheduleNode& node, ScheduleTaskDates& dates);
    static ScheduleLink PackedLink(const Link& link, ScheduleTaskDates& dates);
    // Packs the task's links. In a whole project's network a predecessor that has no node yet
    // is noted in waiting (the place of the link); for one task alone (no waiting) every
    // predecessor gets a node outside the list.
    void PackLinks(const Task& task, ScheduleTaskDates& dates,
                   std::vector<std::pair<std::size_t, const Task*>>* waiting);
    // Notes the predecessors that stand at or after a successor from the node at from on.
    void NoteRecordReaders(int32_t from = 0);

    // The day tables the nodes and links name, which outlive the network (see KeptSchedule).
    ScheduleCalendars* calendars_ = nullptr;
    int32_t taskCount_ = 0;
    int32_t holes_ = 0;
    NetworkArray<ScheduleNode> nodes_;
    NetworkArray<int32_t> firstLink_;
    NetworkArray<ScheduleLink> links_;
    NetworkArray<ScheduleLinkBounds> bounds_;
    std::vector<int32_t> readsRecords_;  // the nodes RefreshOutOfOrderNodes reads
};
