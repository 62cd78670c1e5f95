#include "model/scheduler.h"

#include "calendar/calendar.h"
#include "model/kept_schedule.h"
#include "model/link.h"
#include "model/project.h"
#include "model/schedule_network.h"
#include "model/schedule_seams.h"
#include "model/schedule_task_dates.h"
#include "model/sparse_schedule.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "model/working_move.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A run writes a task's record only where a value changes: a full recalculation that moves
// nothing leaves the records as they were, and the memory they stand in clean.
template <class T>
void Put(T& field, T value)
{
    // (Most runs move little: the store is the rare way.)
    if (field != value) [[unlikely]]
        field = value;
}

// The bounds a backward step hands through one link, stored as Put stores a field: the two
// dates compared as one word.
void PutBounds(ScheduleLinkBounds& bounds, ScheduleLinkBounds handed)
{
    uint64_t was, now;
    std::memcpy(&was, &bounds, sizeof was);
    std::memcpy(&now, &handed, sizeof now);
    if (was != now) [[unlikely]]
        bounds = handed;
}

void SetOption(Task& task, uint8_t bit, bool on)
{
    Put(task.options, uint8_t(on ? (task.options | bit) : (task.options & ~bit)));
}

void SetMark(Task& task, uint8_t bit, bool on)
{
    Put(task.marks, uint8_t(on ? (task.marks | bit) : (task.marks & ~bit)));
}

// The needs-schedule mark, or the change a stopped run's forward step found.
bool ChangedForTheRun(const Task& task)
{
    return (task.state & (TaskState::ScheduleChanged | TaskState::ForwardChangeOwed)) != 0;
}

void SetScheduleChanged(Task& task, bool on)
{
    Put(task.state,
        uint8_t(on ? (task.state | TaskState::ScheduleChanged) : (task.state & ~TaskState::ScheduleChanged)));
}

// Task::FixedStart, answered without a call for a task whose start nothing pins (most tasks:
// every forward step asks). Both dates are missing exactly when both sign bits are set.
DateTime FixedStartOf(const Task& task)
{
    return (task.actualStart & task.enteredActualStart) < 0 ? -1 : task.FixedStart();
}

// Task::ResetCaches, for a task whose caches are not all reset already. The five values are
// tested at once: the counts are all -1 exactly when their bits anded are all ones, and an
// amount is -1.0f exactly when its bits are those of -1.0f (a NaN's are not). The two amounts
// stand next to each other in the record (Task keeps them so): they are read as one word.
void ResetCaches(Task& task)
{
    constexpr uint64_t kResetAmounts = uint64_t(std::bit_cast<uint32_t>(-1.0f)) * 0x100000001u;
    uint64_t amounts;
    std::memcpy(&amounts, &task.cachedDoneAmount, sizeof amounts);
    const uint32_t counts =
        uint32_t(task.cachedCompleted) & uint32_t(task.cachedRemaining) & uint32_t(task.cachedTotal);
    if (((amounts ^ kResetAmounts) | ~counts) != 0)
        task.ResetCaches();
}

// (Kept inline in the backward step: out of line, every ask paid for a call.)
[[gnu::always_inline]] inline bool HasWork(ScheduleCalendar* calendar, DateTime from, DateTime to)
{
    if (!IsRealDate(from) || !IsRealDate(to))
        return true;  // an open bound always leaves room
    if (!calendar)
        return from < to;
    return calendar->HasWorkBetween(from, to);
}

// What a backward pass asks of the project once, and the project's totals it sums up from its
// tasks: held by the pass and written to the project at its end (in the project, every store
// into a task's record could change them, and each step would read them again).
struct BackwardState {
    DateTime bound = OpenDate;  // the late finish of terminal tasks under the CPM terminator
    bool cpmTerminator = false;
    bool asksRequiredStarts = false;  // required dates are honoured: tasks ask for the start
    DateTime finish = NoDate;
    DateTime earliestLateStart = OpenDate;
    DateTime latestLateFinish = NoDate;
    DateTime earliestRequiredStart = OpenDate;
};

// One run of the forward and backward passes over a project in one mode: 0 the normal run,
// 1 the pre-run that finds the start the required dates ask for. (The mode is the pass's
// type: every step asks it several times, and each kind of pass is made without the
// other's branches.)
//
// A pass over a kept network (kept) reads again the facts and links of each task marked as
// edited, and in a full recalculation the facts of every task. An incremental pass
// (incremental; kept networks in list order only, normal runs only) passes over each task
// whose step would only restore what the last run left: one that is not marked, is not a
// hammock, subproject or ALAP task, and none of whose predecessors changed the dates it reads
// or its own facts. Such a task's record is not read; what its step hands on to other tasks
// (its terminal marks, the late and free bounds through each of its links, its share of the
// project's totals) comes from its node, where the last run left it.
template <int Mode>
class SchedulePass {
public:
    // thorough: every task's facts are read again (a run that may follow unmarked changes).
    SchedulePass(Project& project, ScheduleTaskDates& dates, bool kept, bool incremental, bool thorough)
        : project_(project), full_((project.scheduleFlags & Project::kNeedsFullRecalculation) != 0), kept_(kept),
          incremental_(incremental && Mode == 0), rereadFacts_(full_ || thorough), dates_(dates)
    {}

    DateTime ForwardPass(ScheduleNetwork& network, DateTime bound)
    {
        // (A pass over a kept network that visits every task and reads every task's facts,
        // as a full recalculation does, is made apart: its loop then tests neither.)
        if (kept_ && rereadFacts_ && !incremental_)
            return ForwardPassOf<true>(network, bound);
        return ForwardPassOf<false>(network, bound);
    }
    void BackwardPass(ScheduleNetwork& network, DateTime bound);
    // Both passes of a run after edits (incremental, normal runs only) over the tasks whose
    // dates the edits can change, with the project's totals from the kept trees: forward from
    // the marked tasks (and those every run visits) through the successors whose predecessors
    // changed what they read, backward from the tasks the forward pass visited and their
    // predecessors through the predecessors whose late or free bounds or terminal mark came out
    // changed. Each task gets the step the pass over every task would give it, and a task that
    // pass would pass over is left as it is. When the bound of the terminal tasks under the CPM
    // terminator moves, the backward pass runs over every task.
    // seeds: the tasks the caller changed since the last run, when it names them all.
    // through (-1: none): the forward steps stop after the task at that index, the
    // rest of the run owed (SparseSchedule::forwardOwed), when no task of the network is one
    // every run visits; a run owed so is taken on by the next one. False when it stopped so.
    bool SparseRun(ScheduleNetwork& network, SparseSchedule& sparse, const std::vector<Task*>* seeds,
                   int32_t through = -1);
    // The forward step of the task at index.
    void ScheduleForward(ScheduleNetwork& network, int32_t index)
    {
        if (full_)
            ScheduleForwardIn<true>(network, index);
        else
            ScheduleForwardIn<false>(network, index);
    }

private:
    // The forward pass; kVisitsAll: over a kept network, visiting every task and reading
    // every task's facts again.
    template <bool kVisitsAll>
    [[gnu::always_inline]] inline DateTime ForwardPassOf(ScheduleNetwork& network, DateTime bound);
    // Whether the passes over the network ask for records ahead (decided once a pass), and
    // whether the forward pass asks for them as read once (ScheduleNetwork::PrefetchForward).
    static bool PrefetchesFor(const ScheduleNetwork& network);
    static bool StreamsRecordsOf(const ScheduleNetwork& network);
    // Task::EffectiveCalendar, the project's calendar found once a pass (projectCalendar).
    const Calendar* EffectiveCalendarOf(const Task& task, const Calendar* projectCalendar) const
    {
        if (task.calendar)
            return task.calendar;
        return task.project == &project_ ? projectCalendar : task.EffectiveCalendar();
    }
    // The forward step in a full recalculation (kFull) or another run: made for each, as a
    // full recalculation takes every step in full, without the tests for a step that restores.
    // (Out of line, as the one step was: inlined into the pass, it cost more.)
    template <bool kFull>
    [[gnu::noinline]] void ScheduleForwardIn(ScheduleNetwork& network, int32_t index);
    bool PredecessorChanged(ScheduleNetwork& network, int32_t index) const;
    void PassOverForward(ScheduleNetwork& network, int32_t index);
    // The step of a task the forward pass visits, from the node's facts as they stand.
    [[gnu::always_inline]] inline void VisitForward(ScheduleNetwork& network, int32_t index);
    // The backward pass of SparseRun; false when it must run over every task.
    bool SparseBackward(ScheduleNetwork& network, SparseSchedule& sparse, DateTime bound);
    // True when the task's backward step would restore its saved results and hand on what it
    // handed on last time; it is then passed over.
    // (Always inline, as the step is: what the pass keeps of its tasks then stays in registers.)
    [[gnu::always_inline]] inline bool PassOverBackward(ScheduleNetwork& network, int32_t index, BackwardState& state,
                                                        bool prefetchPredecessors);
    [[gnu::always_inline]] static inline void AddToProjectTotals(BackwardState& state, const ScheduleNode& node,
                                                                 DateTime finish, DateTime requiredStart);
    // (Always inline: out of line, the walk cost more than the call it spares.)
    [[gnu::always_inline]] inline DateTime EarlyStartFromPredecessors(ScheduleNetwork& network, int32_t index);
    // (The day table of a link's lag is asked for here, only for a link with a lag.)
    [[gnu::always_inline]] inline DateTime LinkEarlyDate(DateTime a, DateTime b, const ScheduleTaskFacts& successor,
                                                         const ScheduleLink& link, const ScheduleNetwork& network);
    // (lag: the day table of the link's lag, asked once for the link's two late dates.)
    [[gnu::always_inline]] inline DateTime LinkLateDate(DateTime a, DateTime b, const ScheduleNode& predecessor,
                                                        const ScheduleLink& link, ScheduleCalendar* lag);
    // Whether work lies on the task's day table between its Early Finish ef and a later finish
    // (not open), and, when start is given, the start its remaining work needs before that
    // finish in *start, startFound then set, and the finish as the task shows it in *shown
    // (ScheduleTaskDates::ShownFinish): asked together, with the finish looked up once, where
    // the table answers both; else the work is asked alone (and neither is set).
    [[gnu::always_inline]] inline bool WorkAfterEarlyFinish(ScheduleCalendar* c, const ScheduleTaskFacts& facts,
                                                            DateTime ef, DateTime finish, DateTime* start,
                                                            bool& startFound, DateTime* shown);
    // The late or free finish a task shows for a finish its successors allow: one that falls
    // at the start of a working period (or in non-working time) is shown at the end of the
    // working time before it, for a task that takes working time; the start the task needs,
    // its float and its critical mark stay. A finish not after Early Finish, an open one and a
    // Required Date that sets it (kept as typed) stay as they are.
    [[gnu::always_inline]] inline DateTime ShownFinishOf(const ScheduleTaskFacts& facts, const Task& task,
                                                         DateTime finish);
    // (Always inline in the backward pass, its one caller: a call a task costs more than the
    // larger pass.)
    // (prefetchPredecessors: the network is large; the step asks for the nodes of predecessors
    // further down, and stores the bounds it hands through its links only where they changed.)
    [[gnu::always_inline]] inline void ScheduleBackward(ScheduleNetwork& network, int32_t index, BackwardState& state,
                                                        bool prefetchPredecessors);
    void HammockSpan(Task& task);

    Project& project_;
    bool full_;
    bool kept_;
    bool incremental_;
    bool rereadFacts_;
    ScheduleTaskDates& dates_;
};

// How many tasks below the one at work the backward pass asks for the next records. (Measured
// on the full recalculation of 1,000,000 tasks: four below about 1% quicker than three, 3%
// quicker than two, 3-6% quicker than five or six and 18% quicker than seven: its step reads
// many lines besides, and asks further ahead crowd them out.)
constexpr int32_t kPrefetchDistance = 4;
// How many tasks ahead the forward pass asks for them: its step reads fewer lines besides,
// and there asks further ahead come in time (measured at 1,000,000 tasks: nine ahead about 2%
// quicker than four, twelve no quicker).
constexpr int32_t kForwardPrefetchDistance = 9;
// How many tasks ahead a pass that reads only most tasks' marks asks for them (one line each).
constexpr int32_t kMarkPrefetchDistance = 12;
// How many tasks below the one at work the backward pass asks for the node and its links and
// handed bounds, which the asks for its record and its predecessors' nodes read first (the
// processor's own look-ahead lags on a walk down the arrays; measured at 1,000,000 tasks about
// 2% quicker).
constexpr int32_t kNodePrefetchDistance = 16;
// From how many tasks on the passes ask for records ahead: a project of a few megabytes
// stays in the caches from one run to the next, and there the asks only cost. (Larger ones,
// even of 10,000 tasks, are read from memory as soon as other work shares the caches.)
constexpr int32_t kPrefetchFromTasks = 4096;
// From how many tasks on the forward pass asks for the records as read once, kept out of the
// outer cache levels: the records of a smaller project (about 14 MB at 20,000 tasks) stay in
// the third-level cache from one pass to the next, and there the asks as read once cost
// (measured on the full recalculation: at 10,000 tasks 2% slower, at 20,000 as fast, at
// 30,000 4%, 100,000 1% and 1,000,000 2% faster).
constexpr int32_t kStreamRecordsFromTasks = 20000;
// How many tasks ahead the backward pass asks for the nodes of a task's predecessors. (The
// forward pass asks for none: a forward step reads the nodes of predecessors whose steps wrote
// them a little earlier, which the caches still hold; the asks only cost, at 1,000,000 tasks
// about 2%.)
constexpr int32_t kPredecessorPrefetchDistance = 16;
// From how many tasks on the backward pass asks for them. It lowers nodes not touched since
// the forward pass, which stay in the caches only while they take up no more than about a
// second-level cache (2 MiB); below that the asks only cost (measured: the full recalculation
// of 10,000 and 20,000 tasks about 5% faster without them, of 40,000 even, of 60,000 and
// 100,000 15-20% slower).
constexpr int32_t kBackwardPredecessorPrefetchFromTasks = 32768;
// How many links below the task at work's the backward pass asks for their predecessors'
// nodes: at two links a task, kPredecessorPrefetchDistance tasks ahead.
constexpr int32_t kBackwardPredecessorPrefetchLinks = 2 * kPredecessorPrefetchDistance;

template <int Mode>
bool SchedulePass<Mode>::PrefetchesFor(const ScheduleNetwork& network)
{
    return network.TaskCount() >= kPrefetchFromTasks;
}

template <int Mode>
bool SchedulePass<Mode>::StreamsRecordsOf(const ScheduleNetwork& network)
{
    return network.TaskCount() >= kStreamRecordsFromTasks;
}

template <int Mode>
template <bool kVisitsAll>
DateTime SchedulePass<Mode>::ForwardPassOf(ScheduleNetwork& network, DateTime bound)
{
    const bool kept = kVisitsAll || kept_;
    const bool incremental = !kVisitsAll && incremental_;
    const bool rereadFacts = kVisitsAll || rereadFacts_;
    const int32_t count = network.TaskCount();
    const bool prefetch = PrefetchesFor(network);
    const bool streamed = StreamsRecordsOf(network);
    const Calendar* const projectCalendar = project_.EffectiveCalendar();
    // The tasks that ask for the forward part of the one kForwardPrefetchDistance ahead: those
    // below this bound (one compare a task: the task ahead then always stands in the list).
    const int32_t asksAheadBelow = prefetch ? count - kForwardPrefetchDistance : 0;
    for (int32_t i = 0; i < count; ++i) {
        ScheduleNode& node = network.NodeAt(i);
        Task& task = node.TaskOf();
        // (A pass that visits every task asks for each one's forward part, the mark with it.)
        if (prefetch && incremental)
            network.PrefetchMark(i + kMarkPrefetchDistance);
        // A change of the kind or mark bits counts as an edit even when nothing marked the task,
        // and so does a place or links the network has just taken in. (The nodes of a network
        // made for this run hold their tasks' kinds: there only the mark counts.)
        const bool marked = node.KindOrMarkChanged(task) || node.edited;
        if (Mode == 0 && marked)
            node.edited = false;
        node.factsChanged = kept && marked;
        // A task every run visits has its facts read again too: its record is read anyway.
        if (kept && marked)
            network.RefreshTask(i, dates_, true);
        else if (kept && (rereadFacts || node.VisitsAlways()))
            network.RefreshFacts(i, EffectiveCalendarOf(task, projectCalendar), dates_.Calendars());
        if (incremental && !marked && !node.VisitsAlways() && !PredecessorChanged(network, i)) {
            PassOverForward(network, i);
        } else {
            if (i < asksAheadBelow)
                network.PrefetchForward(i + kForwardPrefetchDistance, rereadFacts, streamed);
            VisitForward(network, i);
        }
        bound = std::max({bound, node.required, node.earlyFinish});
    }
    return bound;
}

template <int Mode>
void SchedulePass<Mode>::VisitForward(ScheduleNetwork& network, int32_t index)
{
    ScheduleNode& node = network.NodeAt(index);
    Task& task = node.TaskOf();
    const DateTime readStart = node.earlyStart;
    const DateTime readFinish = node.earlyFinish;
    ResetCaches(task);
    // (The node's kind is the task's here: read again when it changed.)
    if (node.Hammock()) [[unlikely]] {
        SetOption(task, TaskOption::Alap, false);
        node.kind = ScheduleNode::KindOf(task);
    }
    // The late and free finish, the terminal mark and the critical mark the step begins from
    // stand in the node; the backward step writes the record's.
    // (The required date is read once: the mark's write would have it read again.)
    const DateTime required = task.requiredDate;
    node.lateFinish = node.freeFinish = required >= 0 ? required : OpenDate;
    node.required = required;
    node.terminal = true;
    ScheduleForward(network, index);
    node.visited = true;
    node.forwardChanged = ((node.earlyStart ^ readStart) | (node.earlyFinish ^ readFinish)) != 0;
}

template <int Mode>
bool SchedulePass<Mode>::SparseRun(ScheduleNetwork& network, SparseSchedule& sparse, const std::vector<Task*>* seeds,
                                   int32_t through)
{
    const int32_t count = network.TaskCount();
    const bool prefetch = PrefetchesFor(network);
    const Calendar* const projectCalendar = project_.EffectiveCalendar();
    // A run owed the rest of its way goes on from where it stopped: its visited tasks wait for
    // their backward steps.
    const bool continuing = sparse.forwardOwed;
    sparse.forwardOwed = false;
    // A run that stopped reading every task's marks is owed the marks after where it stopped:
    // the rest reads them, whatever it is told. Told the tasks changed since (seeds), it reads
    // no other mark before where it stopped; they wait in seedOf.
    int32_t marksFrom = 0;
    std::vector<uint8_t> seedOf;
    if (continuing && sparse.marksOwed && seeds) {
        marksFrom = sparse.stoppedAt + 1;
        seedOf.assign(std::size_t(count), 0);
        for (const Task* seed : *seeds)
            if (const int32_t at = sparse.IndexOf(network, seed); at >= 0)
                seedOf[std::size_t(at)] = 1;
        seeds = nullptr;
    }
    sparse.marksOwed = false;
    if (!continuing)
        sparse.visited.clear();
    const std::size_t visitedBefore = sparse.visited.size();
    // Forward: a task is visited when it is marked, when every run visits it, or when a
    // predecessor's step changed what it reads. Every task's marks are read (a kind may change
    // without a mark), but when the caller names the tasks it changed (seeds): then only theirs,
    // with those every run visits, and the successors reached. (What the pass over every task
    // does to the others, the backward pass below does where it counts: their bounds and
    // terminal marks are read again there.)
    // (Always inline: out of line, the pass over every task's marks paid a call for each.)
    const auto step = [&](int32_t i) __attribute__((always_inline))
    {
        ScheduleNode& node = network.NodeAt(i);
        if (node.Hole())
            return;
        Task& task = node.TaskOf();
        const bool marked = ((i >= marksFrom || seedOf[std::size_t(i)]) && node.KindOrMarkChanged(task)) || node.edited;
        if (!marked && !sparse.pending[std::size_t(i)]) {
            // (An ALAP task's forward step reads only its predecessors and its own facts: one
            // that a run owed its rest has visited needs no second step unless those changed.)
            if (!node.VisitsAlways() || (continuing && node.visited && !node.ReadsOtherRecords()))
                return;
        }
        sparse.pending[std::size_t(i)] = 0;
        node.edited = false;
        node.factsChanged = marked;
        if (marked)
            network.RefreshTask(i, dates_, true);
        else if (node.VisitsAlways())
            network.RefreshFacts(i, EffectiveCalendarOf(task, projectCalendar), dates_.Calendars());
        VisitForward(network, i);
        sparse.visited.push_back(i);
        sparse.bound.Set(i, std::max(node.required, node.earlyFinish));
        if (node.forwardChanged || node.factsChanged)
            for (const SparseSchedule::Successor* s = sparse.SuccessorsBegin(i); s != sparse.SuccessorsEnd(i); ++s)
                sparse.pending[std::size_t(s->node)] = 1;
    };
    // A run stops only where the forward results read are those of the forward steps alone:
    // not for a task every run visits (an ALAP task's record holds its moved dates), nor in a
    // network with a hammock or a subproject (their steps read other records).
    if (through >= 0 && (!sparse.AlwaysVisitedAreAlap(network) || network.NodeAt(through).VisitsAlways() ||
                         ScheduleNode::KindOf(network.NodeAt(through).TaskOf()) != network.NodeAt(through).kind))
        through = -1;
    // After the forward steps through the task at through: whether the run stops there. It goes
    // on when a task it visited became a hammock or a subproject, or through one every run
    // visits.
    const auto stopsAfterThrough = [&] {
        if (through < 0 || network.NodeAt(through).VisitsAlways())
            return false;
        for (std::size_t k = visitedBefore; k < sparse.visited.size(); ++k)
            if (network.NodeAt(sparse.visited[k]).ReadsOtherRecords())
                return false;
        return true;
    };
    bool stops = false;
    if (!seeds) {
        // (Every task's marks and waiting mark are read: the heap of a run owed is not needed,
        // nor the list of the tasks taken in at the end.)
        for (const int32_t i : sparse.waiting)
            sparse.queued[std::size_t(i)] = 0;
        sparse.waiting.clear();
        sparse.alwaysWaited = 0;
        sparse.appended.clear();
        const auto scan = [&](int32_t from, int32_t to) {
            for (int32_t i = from; i < to; ++i) {
                if (prefetch)
                    network.PrefetchMark(i + kMarkPrefetchDistance);
                step(i);
            }
        };
        scan(0, through >= 0 ? through + 1 : count);
        stops = stopsAfterThrough();
        if (through >= 0 && !stops)
            scan(through + 1, count);
    } else {
        // The tasks wait in a heap, first first: a task's successors stand after it. (A run
        // owed the rest of its way left its waiting tasks in it.)
        std::vector<int32_t>& heap = sparse.waiting;
        const auto wait = [&](int32_t index) {
            if (sparse.queued[std::size_t(index)])
                return;
            sparse.queued[std::size_t(index)] = 1;
            heap.push_back(index);
            std::push_heap(heap.begin(), heap.end(), std::greater<>());
        };
        for (const Task* seed : *seeds)
            if (const int32_t at = sparse.IndexOf(network, seed); at >= 0)
                wait(at);
        // (A task taken in at the end is taken as marked, named or not.)
        for (const int32_t i : sparse.appended)
            wait(i);
        sparse.appended.clear();
        // (A run that goes on from a stopped one waits only the tasks listed since the runs
        // before it waited the list: the others wait still or were visited, and a visited ALAP
        // task needs no second step. Each walk of a large list cost more than the run's steps.)
        const std::vector<int32_t>& always = sparse.AlwaysVisited(network);
        const std::size_t waitedBefore =
            continuing && sparse.alwaysAlapOnly ? std::min(sparse.alwaysWaited, always.size()) : 0;
        for (std::size_t k = waitedBefore; k < always.size(); ++k) {
            const int32_t i = always[k];
            const ScheduleNode& node = network.NodeAt(i);
            if (!(continuing && node.visited && !node.ReadsOtherRecords()))
                wait(i);
        }
        sparse.alwaysWaited = always.size();
        // Forward steps while the first waiting task stands at or before last (-1: to the end).
        const auto drain = [&](int32_t last) {
            while (!heap.empty() && (last < 0 || heap.front() <= last)) {
                std::pop_heap(heap.begin(), heap.end(), std::greater<>());
                const int32_t i = heap.back();
                heap.pop_back();
                sparse.queued[std::size_t(i)] = 0;
                const std::size_t before = sparse.visited.size();
                step(i);
                if (sparse.visited.size() == before)
                    continue;
                for (const SparseSchedule::Successor* s = sparse.SuccessorsBegin(i); s != sparse.SuccessorsEnd(i); ++s)
                    if (sparse.pending[std::size_t(s->node)])
                        wait(s->node);
            }
        };
        drain(through);
        stops = stopsAfterThrough();
        if (through >= 0 && !stops)
            drain(-1);
#ifndef NDEBUG
        // Checked builds hold the caller to its word: no task it did not name is marked (a
        // task named still waits when the run stopped before it; after through, the rest of
        // the run may still reach a task).
        for (int32_t i = 0; i < (stops ? through + 1 : count); ++i) {
            ScheduleNode& node = network.NodeAt(i);
            if (!node.Hole() && !node.visited && !sparse.queued[std::size_t(i)] &&
                (node.KindOrMarkChanged(node.TaskOf()) || node.edited)) {
                std::fprintf(stderr, "a run after named edits met a task changed but not named\n");
                std::abort();
            }
        }
#endif
    }
    if (stops) {
        // The rest is owed. A task whose step took its mark, or found its dates changed, keeps
        // that change for the steps after (ForwardChangeOwed) instead of the mark: a later mark
        // is a new edit, which the next run visits again. The span marks (complete, zero span)
        // the step wrote are the run's own, not a change of kind: the node takes them, as the
        // backward step would, so that a run through the same task after an edit stops again.
        for (std::size_t k = visitedBefore; k < sparse.visited.size(); ++k) {
            ScheduleNode& node = network.NodeAt(sparse.visited[k]);
            Task& task = node.TaskOf();
            if (node.changedMark)
                Put(task.state, uint8_t((task.state & ~TaskState::ScheduleChanged) | TaskState::ForwardChangeOwed));
            node.kind = uint16_t((node.kind & ~ScheduleNode::kKindMarks) |
                                 (ScheduleNode::KindOf(task) & ScheduleNode::kKindMarks));
        }
        sparse.forwardOwed = true;
        sparse.marksOwed = !seeds;
        sparse.stoppedAt = through;
        return false;
    }
    const DateTime bound = std::max(NoDate, sparse.bound.Extreme());
    if (!SparseBackward(network, sparse, bound)) {
        // Every task's bounds and terminal mark as the forward pass over every task leaves
        // them, then the backward pass over every task (the trees are made again next time),
        // over the nodes closed up: the visited tasks are taken to their new places.
        std::vector<int32_t> places;
        network.DropHoles(&places);
        for (int32_t& i : sparse.visited)
            i = places[std::size_t(i)];
        for (int32_t i = 0; i < network.TaskCount(); ++i) {
            ScheduleNode& node = network.NodeAt(i);
            if (!node.visited)
                PassOverForward(network, i);
            else if (node.clearsTerminal)
                for (const ScheduleLink* link = network.LinksBegin(i); link != network.LinksEnd(i); ++link)
                    network.NodeAt(link->predecessor).terminal = false;
        }
        BackwardPass(network, bound);
        sparse.made = sparse.alwaysListed = false;
        sparse.lostSuccessors.clear();
    }
    sparse.lastBound = bound;
    sparse.lastCpmTerminator = UsesCpmTerminator(project_);
    sparse.lastRunSparse = true;
    // (After the backward steps, which write the visited tasks' kinds to their nodes.)
    if (sparse.alwaysListed)
        sparse.NoteAlwaysVisited(network);
    for (const int32_t i : sparse.visited)
        network.NodeAt(i).visited = false;
    return true;
}

template <int Mode>
bool SchedulePass<Mode>::SparseBackward(ScheduleNetwork& network, SparseSchedule& sparse, DateTime bound)
{
    BackwardState state;
    state.bound = bound;
    state.cpmTerminator = UsesCpmTerminator(project_);
    state.asksRequiredStarts = false;  // (a run after edits never honours required dates)
    if (state.cpmTerminator != sparse.lastCpmTerminator || (state.cpmTerminator && bound != sparse.lastBound))
        return false;
    // The tasks wait in a heap, latest first: a task's successors stand after it.
    std::vector<int32_t> heap;
    const auto queue = [&](int32_t index) {
        if (sparse.queued[std::size_t(index)])
            return;
        sparse.queued[std::size_t(index)] = 1;
        heap.push_back(index);
        std::push_heap(heap.begin(), heap.end());
    };
    for (const int32_t i : sparse.visited) {
        queue(i);
        for (const ScheduleLink* link = network.LinksBegin(i); link != network.LinksEnd(i); ++link)
            queue(link->predecessor);
    }
    // (A task whose successor link went may now be terminal, or bounded by less.)
    for (const int32_t i : sparse.lostSuccessors)
        queue(i);
    sparse.lostSuccessors.clear();
    std::vector<ScheduleLinkBounds> before;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const int32_t i = heap.back();
        heap.pop_back();
        sparse.queued[std::size_t(i)] = 0;
        ScheduleNode& node = network.NodeAt(i);
        // The bounds and the terminal mark the pass over every task would hand the step: its
        // required date lowered by what each successor handed it, terminal unless a successor's
        // step clears the mark.
        DateTime late = node.required >= 0 ? node.required : OpenDate;
        DateTime free = late;
        bool terminal = true;
        for (const SparseSchedule::Successor* s = sparse.SuccessorsBegin(i); s != sparse.SuccessorsEnd(i); ++s) {
            const ScheduleLinkBounds& handed = network.BoundsBegin(s->node)[s->rank];
            late = std::min(late, handed.late);
            free = std::min(free, handed.free);
            terminal = terminal && !network.NodeAt(s->node).clearsTerminal;
        }
        node.terminal = terminal;
        node.lateFinish = late;
        node.freeFinish = free;
        if (!node.visited && terminal == node.lastTerminal) {
            // The test of PassOverBackward: a task passed over hands on what it handed.
            DateTime bounded = late;
            if (terminal) {
                if (state.cpmTerminator)
                    bounded = std::min(bounded, state.bound);
                else if (bounded == OpenDate)
                    bounded = node.earlyFinish;
            }
            if (bounded == node.incomingLate && free == node.incomingFree)
                continue;
        }
        const ScheduleLinkBounds* const own = network.BoundsBegin(i);
        const std::ptrdiff_t links = network.LinksEnd(i) - network.LinksBegin(i);
        before.assign(own, own + links);
        ScheduleBackward(network, i, state, false);
        sparse.NoteBackwardShares(i, node);
        const ScheduleLink* link = network.LinksBegin(i);
        for (std::ptrdiff_t k = 0; k < links; ++k, ++link)
            if (own[k].late != before[std::size_t(k)].late || own[k].free != before[std::size_t(k)].free)
                queue(link->predecessor);
    }
    project_.finishDate = std::max(NoDate, sparse.finish.Extreme());
    project_.earliestLateStart = std::min(OpenDate, sparse.lateStart.Extreme());
    project_.latestLateFinish = std::max(NoDate, sparse.lateFinish.Extreme());
    EarliestRequiredStart() = OpenDate;
    return true;
}

template <int Mode>
bool SchedulePass<Mode>::PredecessorChanged(ScheduleNetwork& network, int32_t index) const
{
    for (const ScheduleLink* link = network.LinksBegin(index); link != network.LinksEnd(index); ++link) {
        const ScheduleNode& p = network.NodeAt(link->predecessor);
        if (p.forwardChanged || p.factsChanged)
            return true;
    }
    return false;
}

template <int Mode>
void SchedulePass<Mode>::PassOverForward(ScheduleNetwork& network, int32_t index)
{
    ScheduleNode& node = network.NodeAt(index);
    node.lateFinish = node.freeFinish = node.required >= 0 ? node.required : OpenDate;
    node.terminal = true;
    node.visited = false;
    node.forwardChanged = false;
    if (node.clearsTerminal) {
        for (const ScheduleLink* link = network.LinksBegin(index); link != network.LinksEnd(index); ++link)
            network.NodeAt(link->predecessor).terminal = false;
    }
}

template <int Mode>
DateTime SchedulePass<Mode>::EarlyStartFromPredecessors(ScheduleNetwork& network, int32_t index)
{
    const ScheduleNode& node = network.NodeAt(index);
    const Task& task = *node.facts.task;
    DateTime e = project_.startDate;
    if (task.dependencyDate >= 0 && task.actualStart < 0) [[unlikely]]
        e = std::max(e, task.dependencyDate);
    const bool hammock = node.Hammock();
    network.NodeAt(index).clearsTerminal = Mode == 1 || !hammock;
    // (The end and the nodes are read once: the stores into the nodes and records below would
    // have them read again on every link.)
    ScheduleLink* const last = network.LinksEnd(index);
    ScheduleNode* const nodes = network.Nodes();
    ScheduleLink* const first = network.LinksBegin(index);
    // (A walk for each case: most tasks clear the marks, and their walk tests nothing more.)
    if (Mode == 1 || !hammock) [[likely]] {
        for (ScheduleLink* link = first; link != last; ++link) {
            ScheduleNode& p = nodes[link->predecessor];
            if (Mode == 1 || !p.Hammock())
                e = std::max(e, LinkEarlyDate(p.earlyStart, p.earlyFinish, node.facts, *link, network));
            p.terminal = false;
            if (p.outside) [[unlikely]]
                SetOption(p.TaskOf(), TaskOption::Terminal, false);
        }
    } else {
        for (ScheduleLink* link = first; link != last; ++link) {
            const ScheduleNode& p = nodes[link->predecessor];
            if (!p.Hammock())
                e = std::max(e, LinkEarlyDate(p.earlyStart, p.earlyFinish, node.facts, *link, network));
        }
    }
    return std::max(e, SignedDateMagnitude(task.completedThrough));
}

template <int Mode>
DateTime SchedulePass<Mode>::LinkEarlyDate(DateTime a, DateTime b, const ScheduleTaskFacts& successor,
                                           const ScheduleLink& link, const ScheduleNetwork& network)
{
    // A start-to-start link counts from the predecessor's start, the others from its finish;
    // a finish-to-finish link then gives the successor's finish. (One step serves the three
    // kinds, chosen without a branch where the kinds mix. A link without lag moves nothing, on
    // any calendar: its day table is not looked up, nor asked for.)
    const DateTime from = link.type == StartToStart ? a : b;
    const DateTime moved = link.lag == 0 ? from : ScheduleTaskDates::Move(network.LagTableOf(link), from, link.lag);
    return link.type == FinishToFinish ? dates_.StartFromFinish(successor, moved) : moved;
}

template <int Mode>
DateTime SchedulePass<Mode>::LinkLateDate(DateTime a, DateTime b, const ScheduleNode& predecessor,
                                          const ScheduleLink& link, ScheduleCalendar* lag)
{
    // A finish-to-finish link counts back from the successor's finish, the others from its
    // start; a start-to-start link then gives the predecessor's finish. (The backward step
    // hands back a link without a lag itself, without a day table.)
    const DateTime moved = ScheduleTaskDates::MoveBack(lag, link.type == FinishToFinish ? b : a, link.lag);
    return link.type == StartToStart ? dates_.FinishFromStart(predecessor.facts, moved) : moved;
}

template <int Mode>
DateTime SchedulePass<Mode>::ShownFinishOf(const ScheduleTaskFacts& facts, const Task& task, DateTime finish)
{
    if (finish <= task.schedFinish || finish == OpenDate || finish == task.requiredDate)
        return finish;
    return dates_.ShownFinish(facts, finish);
}

template <int Mode>
bool SchedulePass<Mode>::WorkAfterEarlyFinish(ScheduleCalendar* c, const ScheduleTaskFacts& facts, DateTime ef,
                                              DateTime finish, DateTime* start, bool& startFound, DateTime* shown)
{
    bool work = true;
    if (!IsRealDate(ef) || !dates_.WorkBeforeAndStart(facts, ef, finish, work, start, shown))
        return HasWork(c, ef, finish);
    startFound = work && start;
    return work;
}

template <int Mode>
template <bool kFull>
void SchedulePass<Mode>::ScheduleForwardIn(ScheduleNetwork& network, int32_t index)
{
    ScheduleNode& node = network.NodeAt(index);
    const ScheduleTaskFacts& facts = node.facts;
    Task& task = node.TaskOf();
    int32_t* saved = task.schedulerResults;
    // The record's needs-schedule mark is held in the node until the backward step (kept
    // here, and written to the node once at the end: a bit field's write reads its byte).
    bool changedMark = ChangedForTheRun(task);
    const bool force = kFull || changedMark;
    const bool subproject = task.Is(TaskOption::Subproject);
    const bool started = task.actualStart >= 0;
    DateTime v = OpenDate;
    // The dates the step leaves in the record are kept here as well: each is written once it
    // is known (the helpers asked later may read the record), and read back from here, as a
    // store into a flag byte would have them read from the record again.
    DateTime remainingStart;
    // The finish, when it was found with the start (a step that asks for both in a row).
    DateTime foundFinish = OpenDate;
    bool finishFound = false;

    const DateTime fixed = FixedStartOf(task);
    // (A start that progress pins walks no links: its step clears no terminal marks. The walk
    // of the links sets the mark itself.)
    if (fixed != -1) [[unlikely]] {
        node.clearsTerminal = false;
        remainingStart = fixed;
        Put(task.remainingStart, remainingStart);
        Put(task.linkStart, fixed);
        if (subproject)
            v = force ? SignedDateMagnitude(task.SubprojectProgressDate()) : saved[SavedResult::PreviousRemainingStart];
    } else {
        const DateTime e = EarlyStartFromPredecessors(network, index);
        // A Dependency Date that sets the start is kept as typed, also at the end of a working
        // period; a start the links give begins in the next working minute. (The link start
        // stays the date the links allow: the delay counts from it, and the step compares it
        // with the last run's.)
        const bool typed = !started && task.dependencyDate >= 0 && e == task.dependencyDate;
        if (!force && e == task.linkStart) {
            v = saved[SavedResult::PreviousRemainingStart];
            remainingStart = v;
        } else {
            changedMark = true;
            Put(task.linkStart, e);
            const WorkStartRule rule = typed ? WorkStartRule::KeepsPeriodEnd : WorkStartRule::NextWorkingInstant;
            if (started && subproject) [[unlikely]] {
                remainingStart = task.actualStart;
                Put(task.remainingStart, remainingStart);
                v = SignedDateMagnitude(task.SubprojectProgressDate());
            } else if (started) [[unlikely]] {
                // A Resume Date that sets where the remaining work goes on is kept as typed.
                v = std::max(e, task.resumeDate);
                remainingStart = dates_.WorkStartAtOrAfter(
                    facts, v, v == task.resumeDate ? WorkStartRule::KeepsPeriodEnd : WorkStartRule::NextWorkingInstant);
            } else if (task.delay >= 1) [[unlikely]] {
                ScheduleCalendar* calendar = dates_.CalendarOf(facts);
                const DateTime d = ScheduleTaskDates::Move(calendar, e, task.delay);
                v = ScheduleTaskDates::Move(calendar, d, 1) - 1;
                remainingStart = dates_.WorkStartAtOrAfter(facts, v);
            } else {
                // A forced step asks for the finish from this start next. (Only for a task whose
                // work is all its own: the finish then reads nothing of the record the step
                // writes in between.)
                finishFound = force && dates_.WorkStartAndFinish(facts, e, remainingStart, foundFinish, rule);
                if (!finishFound)
                    remainingStart = dates_.WorkStartAtOrAfter(facts, e, rule);
            }
        }
        Put(task.remainingStart, remainingStart);
    }

    DateTime schedStart;
    if (!started)
        schedStart = remainingStart;
    else if (!subproject)
        schedStart = task.actualStart;
    else
        schedStart = task.schedStart;
    Put(task.schedStart, schedStart);

    DateTime schedFinish;
    if (!force && remainingStart == saved[SavedResult::PreviousRemainingStart]) {
        schedFinish = saved[SavedResult::PreviousEarlyFinish];
        Put(task.schedFinish, schedFinish);
    } else {
        changedMark = true;
        // Set before the finish is asked: each assignment whose remaining work gives the
        // finish clears it. (A finish found with the start read no assignment: the mark
        // goes into the record with the span marks below.)
        const uint8_t pending = uint8_t(task.marks | TaskMark::FinishPending);
        if (finishFound) {
            schedFinish = foundFinish;
        } else {
            Put(task.marks, pending);
            schedFinish = dates_.FinishFromStart(facts, remainingStart);
        }
        Put(task.schedFinish, schedFinish);
        bool complete = SignedDateMagnitude(task.completedThrough) >= schedFinish;
        // A subproject is complete only when the progress of its own work reaches the
        // finish too; the signed progress date is compared as signed dates are.
        if (complete && subproject)
            complete = SignedDateCompare(task.SubprojectProgressDate(), schedFinish) >= 0;
        const uint8_t spanMarks =
            uint8_t((complete ? TaskMark::Complete : 0) | (schedFinish <= schedStart ? TaskMark::ZeroSpan : 0));
        const uint8_t marks = finishFound ? pending : task.marks;
        Put(task.marks, uint8_t((marks & ~(TaskMark::Complete | TaskMark::ZeroSpan)) | spanMarks));
    }

    if (started && subproject) {
        if (v == OpenDate)
            v = schedFinish;
        remainingStart = v;
        Put(task.remainingStart, remainingStart);
    }
    Put(saved[SavedResult::PreviousRemainingStart], remainingStart);
    Put(saved[SavedResult::PreviousEarlyFinish], schedFinish);
    node.earlyStart = schedStart;
    node.earlyFinish = schedFinish;
    node.changedMark = changedMark;
}

template <int Mode>
void SchedulePass<Mode>::BackwardPass(ScheduleNetwork& network, DateTime bound)
{
    BackwardState state;
    state.bound = bound;
    state.cpmTerminator = UsesCpmTerminator(project_);
    state.asksRequiredStarts = HonorsRequiredDates(project_);
    state.finish = project_.finishDate;
    const bool prefetch = PrefetchesFor(network);
    // (The steps ask for the nodes of the predecessors of tasks further down.)
    const bool prefetchPredecessors = network.TaskCount() >= kBackwardPredecessorPrefetchFromTasks;
    for (int32_t i = network.TaskCount() - 1; i >= 0; --i) {
        if (incremental_ && PassOverBackward(network, i, state, prefetchPredecessors))
            continue;
        if (prefetch) {
            network.PrefetchBackward(i - kPrefetchDistance);
            network.PrefetchNodeBelow(i - kNodePrefetchDistance);
        }
        ScheduleBackward(network, i, state, prefetchPredecessors);
    }
    project_.finishDate = state.finish;
    project_.earliestLateStart = state.earliestLateStart;
    project_.latestLateFinish = state.latestLateFinish;
    EarliestRequiredStart() = state.earliestRequiredStart;
}

template <int Mode>
bool SchedulePass<Mode>::PassOverBackward(ScheduleNetwork& network, int32_t index, BackwardState& state,
                                          bool prefetchPredecessors)
{
    ScheduleNode& node = network.NodeAt(index);
    if (node.visited || node.terminal != node.lastTerminal)
        return false;
    // The bounds the step would begin with (its record's Early Finish is the node's, as the
    // forward step passed over it).
    DateTime late = node.lateFinish;
    if (node.terminal) {
        if (state.cpmTerminator)
            late = std::min(late, state.bound);
        else if (late == OpenDate)
            late = node.earlyFinish;
    }
    if (late != node.incomingLate || node.freeFinish != node.incomingFree)
        return false;
    ScheduleNode* const nodes = network.Nodes();
    const ScheduleLinkBounds* handed = network.BoundsBegin(index);
    const ScheduleLink* const first = network.LinksBegin(index);
    const ScheduleLink* const last = network.LinksEnd(index);
    if (prefetchPredecessors)
        network.PrefetchPredecessorNodesBelow(first, last, kBackwardPredecessorPrefetchLinks);
    for (const ScheduleLink* link = first; link != last; ++link, ++handed) {
        ScheduleNode& p = nodes[link->predecessor];
        p.freeFinish = std::min(p.freeFinish, handed->free);
        p.lateFinish = std::min(p.lateFinish, handed->late);
    }
    // Passed over only while required dates are not honoured: it asks nothing of the start.
    AddToProjectTotals(state, node, node.earlyFinish, OpenDate);
    return true;
}

template <int Mode>
void SchedulePass<Mode>::AddToProjectTotals(BackwardState& state, const ScheduleNode& node, DateTime finish,
                                            DateTime requiredStart)
{
    state.finish = std::max(state.finish, finish);
    state.earliestLateStart = std::min(state.earliestLateStart, node.lateStartBound);
    state.latestLateFinish = std::max(state.latestLateFinish, node.finalLateFinish);
    state.earliestRequiredStart = std::min(state.earliestRequiredStart, requiredStart);
}

template <int Mode>
void SchedulePass<Mode>::ScheduleBackward(ScheduleNetwork& network, int32_t index, BackwardState& state,
                                          bool prefetchPredecessors)
{
    ScheduleNode& node = network.NodeAt(index);
    const ScheduleTaskFacts& facts = node.facts;
    Task& task = node.TaskOf();
    int32_t* saved = task.schedulerResults;
    ScheduleCalendar* c = dates_.CalendarOf(facts);
    const bool hammock = task.Is(TaskOption::Hammock);
    // The needs-schedule mark: held in the node since the forward step, or the record's for a
    // task the forward pass passed over.
    bool changed = node.visited ? node.changedMark : ChangedForTheRun(task);
    SetOption(task, TaskOption::Terminal, node.terminal);
    // What the successors left in the node. The late and free dates are worked out here and
    // written to the record once.
    DateTime lateFinish = node.lateFinish;
    DateTime freeFinish = node.freeFinish;
    DateTime lateStart = NoDate, freeStart = NoDate;  // (each set below on every path)
    // Work was found between Early Finish and the late finish as they stand (set only when
    // they no longer move, but for the late finish falling back to Early Finish): the
    // critical mark below does not ask the calendar again.
    bool lateWorked = false;
    // The late finish the step hands its predecessors: the one its successors allow, before
    // it is shown at the end of the working time before it (no working time of the task lies
    // between the two, but the calendar of a link's lag may work there).
    DateTime handedLateFinish = NoDate;
    if (node.terminal) {
        if (state.cpmTerminator)
            lateFinish = std::min(lateFinish, state.bound);
        else if (lateFinish == OpenDate)
            lateFinish = task.schedFinish;
    }

    node.incomingLate = lateFinish;
    node.incomingFree = freeFinish;
    // Late and free dates.
    const bool restored = Mode == 0 && !changed && lateFinish == saved[SavedResult::IncomingLateFinish] &&
                          freeFinish == saved[SavedResult::IncomingFreeFinish];
    if (restored) {
        lateStart = saved[SavedResult::LateStart];
        lateFinish = saved[SavedResult::LateFinish];
        freeStart = saved[SavedResult::FreeStart];
        freeFinish = saved[SavedResult::FreeFinish];
    } else {
        changed = true;
        if (Mode == 0) {
            Put(saved[SavedResult::IncomingLateFinish], lateFinish);
            Put(saved[SavedResult::IncomingFreeFinish], freeFinish);
        }
        const DateTime ef = task.schedFinish;
        bool workedLate = false, workedFree = false;
        // The late and the free finish as the task shows them (ShownFinishOf, but for a
        // Required Date that sets one), kept with each change of the finish: found with the
        // start a finish needs where one lookup answers both, Early Finish for a finish that
        // falls back to it, else asked apart.
        DateTime lateShown = NoDate, freeShown = NoDate;
        if (lateFinish > ef && lateFinish != OpenDate && freeFinish > ef && freeFinish < lateFinish && IsRealDate(ef) &&
            dates_.WorkBeforeAndStarts(facts, ef, lateFinish, freeFinish, workedLate, lateStart, workedFree, freeStart,
                                       &lateShown, &freeShown)) {
            // A free finish between Early Finish and the late finish: the work before each
            // and the starts they need are asked at once, Early Finish looked up once.
            lateWorked = workedLate;
            if (!workedLate || lateStart == task.remainingStart) {
                lateFinish = freeFinish = lateShown = freeShown = ef;
                lateStart = freeStart = task.remainingStart;
            } else if (!workedFree || freeStart == task.remainingStart) {
                freeFinish = freeShown = ef;
                freeStart = task.remainingStart;
            }
        } else {
            // Whether work lies between Early Finish and a later finish, and the start the
            // remaining work needs before that finish, are asked together: the finish is looked
            // up once.
            bool lateStartFound = false;
            if (lateFinish > ef && lateFinish != OpenDate) {
                if (!WorkAfterEarlyFinish(c, facts, ef, lateFinish, &lateStart, lateStartFound, &lateShown)) {
                    lateFinish = lateShown = ef;
                } else {
                    lateWorked = true;
                }
            }
            if (lateFinish == ef) {
                lateStart = task.remainingStart;
                lateShown = ef;
            } else {
                if (!lateStartFound) {
                    lateStart = dates_.StartFromFinish(facts, lateFinish);
                    lateShown = ShownFinishOf(facts, task, lateFinish);
                }
                if (lateStart == task.remainingStart)
                    lateFinish = lateShown = ef;
            }
            // The free finish is asked about only when it comes before the late finish: at or
            // after it, work before the late finish is work before the free one, and without
            // that the late finish is Early Finish; either way the free dates below are the
            // late ones or Early Finish's, whatever the ask would answer.
            bool freeStartFound = false;
            if (freeFinish > ef && freeFinish < lateFinish) {
                // (The late finish lies after the free one: it is neither Early Finish nor
                // open, and the free start is asked with the work.)
                if (!WorkAfterEarlyFinish(c, facts, ef, freeFinish, &freeStart, freeStartFound, &freeShown))
                    freeFinish = ef;
            }
            if (freeFinish == ef || lateFinish <= ef) {
                freeFinish = freeShown = ef;
                freeStart = task.remainingStart;
            } else if (lateFinish <= freeFinish) {
                freeFinish = lateFinish;
                freeStart = lateStart;
                freeShown = lateShown;
            } else {
                if (!freeStartFound) {
                    freeStart = dates_.StartFromFinish(facts, freeFinish);
                    freeShown = ShownFinishOf(facts, task, freeFinish);
                }
                if (freeStart == task.remainingStart)
                    freeFinish = freeShown = ef;
            }
        }
        // The late and free finish as the task shows them (the late one the successors allow
        // is handed on); a Required Date that sets one is kept as typed. (A missing one sets
        // none: a finish not after Early Finish is shown as it is, and a negative one never
        // lies after a real Early Finish.)
        handedLateFinish = lateFinish;
        const DateTime required = task.requiredDate;
        if (required >= 0) [[unlikely]] {
            lateShown = lateFinish == required ? lateFinish : lateShown;
            freeShown = freeFinish == required ? freeFinish : freeShown;
        }
        lateFinish = lateShown;
        freeFinish = freeShown;
        if (Mode == 0) {
            Put(saved[SavedResult::LateStart], lateStart);
            Put(saved[SavedResult::LateFinish], lateFinish);
            Put(saved[SavedResult::FreeStart], freeStart);
            Put(saved[SavedResult::FreeFinish], freeFinish);
        }
    }
    Put(task.lateStart, lateStart);
    Put(task.lateFinish, lateFinish);
    Put(task.freeStart, freeStart);
    Put(task.freeFinish, freeFinish);

    // An ALAP task moves as late as its free float allows. A free finish still open (the
    // pre-run leaves tasks without any bound so) gives it nowhere to move to.
    if (task.Is(TaskOption::Alap) && !(task.marks & TaskMark::Complete) && task.FixedStart() == -1 &&
        task.freeFinish > task.schedFinish && task.freeFinish != OpenDate) {
        // (The move asks the work to the late finish again.)
        lateWorked = false;
        Put(task.remainingStart, task.freeStart);
        if (!task.HasPinnedStart())
            Put(task.schedStart, task.remainingStart);
        DateTime finish;
        if (restored) {
            finish = saved[SavedResult::AlapFinish];
        } else {
            finish = dates_.FinishFromStart(facts, task.remainingStart);
            if (Mode == 0)
                Put(saved[SavedResult::AlapFinish], finish);
        }
        Put(task.schedFinish, finish);
        Put(task.freeFinish, finish);
        if (task.lateFinish > task.schedFinish && !HasWork(c, task.schedFinish, task.lateFinish)) {
            Put(task.lateFinish, task.schedFinish);
            Put(task.lateStart, task.remainingStart);
            handedLateFinish = task.schedFinish;
        }
    }

    const bool worksToLateFinish =
        task.lateFinish > task.schedFinish && (lateWorked || HasWork(c, task.schedFinish, task.lateFinish));
    SetOption(task, TaskOption::Critical, !worksToLateFinish && !hammock);

    // The dates this task shows its predecessors: a delay does not use up their float.
    DateTime shownEs, shownEf, shownLs, shownLf;
    if (restored) {
        shownEs = saved[SavedResult::ShownEarlyStart];
        shownEf = saved[SavedResult::ShownEarlyFinish];
        shownLs = saved[SavedResult::ShownLateStart];
        shownLf = saved[SavedResult::ShownLateFinish];
    } else {
        // (The fixed start, which may step over the calendar, is asked last.)
        if (task.delay != 0 && task.actualStart < 0 && !task.Is(TaskOption::Alap) && task.FixedStart() == -1) {
            // (A link start the Dependency Date set is kept as typed, as the forward step kept it.)
            const bool typed = task.dependencyDate >= 0 && task.linkStart == task.dependencyDate;
            shownEs = dates_.WorkStartAtOrAfter(
                facts, task.linkStart, typed ? WorkStartRule::KeepsPeriodEnd : WorkStartRule::NextWorkingInstant);
            shownEf = dates_.FinishFromStart(facts, shownEs);
            shownLs = ScheduleTaskDates::MoveBack(c, task.lateStart, task.delay);
            shownLf = dates_.FinishFromStart(facts, shownLs);
        } else {
            shownEs = task.remainingStart;
            shownEf = task.schedFinish;
            shownLs = task.lateStart;
            shownLf = handedLateFinish;
        }
        if (Mode == 0) {
            Put(saved[SavedResult::ShownEarlyStart], shownEs);
            Put(saved[SavedResult::ShownEarlyFinish], shownEf);
            Put(saved[SavedResult::ShownLateStart], shownLs);
            Put(saved[SavedResult::ShownLateFinish], shownLf);
        }
    }

    const ScheduleLink* const first = network.LinksBegin(index);
    const ScheduleLink* const last = network.LinksEnd(index);
    if (prefetchPredecessors)
        network.PrefetchPredecessorNodesBelow(first, last, kBackwardPredecessorPrefetchLinks);
    ScheduleNode* const nodes = network.Nodes();
    ScheduleLinkBounds* bounds = network.BoundsBegin(index);
    // A hammock successor hands its predecessors no late finish (nor does it to a hammock).
    const bool handsLate = Mode == 1 || !hammock;
    for (const ScheduleLink* link = first; link != last; ++link, ++bounds) {
        const int32_t at = link->predecessor;
        ScheduleNode& p = nodes[at];
        ScheduleLinkBounds handed{OpenDate, OpenDate};
        if (link->lag == 0) {
            // Without a lag no calendar is asked: the successor's date itself, or for a
            // start-to-start link the finish the predecessor's work needs from it.
            const bool predecessorHammock = Mode == 0 && p.Hammock();
            const bool fromFinish = link->type == FinishToFinish;
            if (predecessorHammock) {
                handed.free = fromFinish ? task.schedFinish : task.schedStart;
            } else {
                handed.free = fromFinish ? shownEf : shownEs;
                if (handsLate)
                    handed.late = fromFinish ? shownLf : shownLs;
            }
            if (link->type == StartToStart) {
                handed.free = dates_.FinishFromStart(p.facts, handed.free);
                handed.late = dates_.FinishFromStart(p.facts, handed.late);
            }
        } else {
            // (In a large network the predecessor's node was asked for
            // kBackwardPredecessorPrefetchLinks links ahead: its kind and calendar are read
            // from it.)
            const bool predecessorHammock = Mode == 0 && p.Hammock();
            ScheduleCalendar* lag = network.LagTableOf(*link);
            if (predecessorHammock) {
                handed.free = LinkLateDate(task.schedStart, task.schedFinish, p, *link, lag);
            } else {
                handed.free = LinkLateDate(shownEs, shownEf, p, *link, lag);
                if (handsLate)
                    handed.late = LinkLateDate(shownLs, shownLf, p, *link, lag);
            }
        }
        p.freeFinish = std::min(p.freeFinish, handed.free);
        p.lateFinish = std::min(p.lateFinish, handed.late);
        // (In a large network stored only where it changed: a full recalculation that moves
        // nothing leaves the bounds' lines clean, and memory is spared writing them back. A
        // small network's bounds stay in the caches, where the compare only costs.)
        if (Mode == 0 && prefetchPredecessors)
            PutBounds(*bounds, handed);
        else if (Mode == 0)
            *bounds = handed;
        // A predecessor whose step is done (it stands after this task, or outside the list)
        // keeps the lowered dates in its record at once.
        // (Nodes outside the list stand after every listed one. The nodes are compared by
        // address, in the one array: the index is not kept in a register through the loop.)
        if (&p >= &node) {
            Task& predecessor = p.TaskOf();
            Put(predecessor.freeFinish, ShownFinishOf(p.facts, predecessor, p.freeFinish));
            Put(predecessor.lateFinish, ShownFinishOf(p.facts, predecessor, p.lateFinish));
        }
    }

    if (hammock && Mode == 0) {
        task.lateFinish = task.schedFinish;
        task.lateStart = task.remainingStart;
        HammockSpan(task);
    }

    // The task's share of the project's totals, kept for the runs that pass over it.
    node.lateStartBound = task.actualStart >= 0 ? std::min(task.lateStart, task.actualStart) : task.lateStart;
    node.finalLateFinish = task.lateFinish;
    // (Written whether it changes or not: the step writes the node's line anyway, and the
    // compare costs more than the masked store.)
    node.lastTerminal = node.terminal;
    // (Whether the task has predecessors is asked again here, where it matters: not kept
    // through the link loop.)
    const bool asksStart = state.asksRequiredStarts && task.actualStart < 0 && task.delay > 0 &&
                           network.LinksBegin(index) == network.LinksEnd(index);
    // (A task that asks for no start adds nothing to the earliest one.)
    AddToProjectTotals(state, node, task.schedFinish, OpenDate);
    if (asksStart) [[unlikely]]
        state.earliestRequiredStart =
            std::min(state.earliestRequiredStart, ScheduleTaskDates::MoveBack(c, task.lateStart, task.delay));

    // A normal run leaves the task unmarked, and owes it no forward change; the pre-run leaves
    // the mark for it. (The normal run's two bits are cleared in one store.)
    if (Mode == 0)
        Put(task.state, uint8_t(task.state & ~(TaskState::ScheduleChanged | TaskState::ForwardChangeOwed)));
    else
        SetScheduleChanged(task, changed);
    node.kind = ScheduleNode::KindOf(task);
    // A successor standing before this task may still lower its late and free finish.
    node.lateFinish = task.lateFinish;
    node.freeFinish = task.freeFinish;
}

template <int Mode>
void SchedulePass<Mode>::HammockSpan(Task& task)
{
    const bool o = task.overtime != 0;
    // Without a successor or a required date the span reaches the end of the time axis.
    task.schedFinish = std::max(task.schedFinish, task.freeFinish);
    const DateTime s = task.remainingStart;
    const DateTime f = task.schedFinish == OpenDate ? std::max(s, FarDate) : task.schedFinish;
    DateTime lo = f, hi = s;
    const HammockAssignmentReader reader = HammockAssignmentReaderCell();
    const Calendar* taskCalendar = task.EffectiveCalendar();
    if (IsRealDate(s)) {
        for (TaskAssignment* a = task.FirstRealAssignment(); a; a = a->nextAssignment) {
            const HammockAssignmentFacts facts = reader ? reader(*a) : HammockAssignmentFacts{};
            const Calendar* k = (task.displayOptions & TaskDisplay::OverrideResCal) || !facts.resourceCalendar
                                    ? taskCalendar
                                    : facts.resourceCalendar;
            if (!k)
                continue;
            if (s < f && k->HasWorkBetween(s, f, o)) {
                lo = std::min(lo, k->AddWorkingMinutes(s, 1, o) - 1);
                hi = std::max(hi, k->SubtractWorkingMinutes(f, -1, o) + 1);
            } else if (facts.fixedAmountOfWork) {
                const DateTime before = s > 0 ? k->SubtractWorkingMinutes(s, -1, o) + 1 : -1;
                const DateTime candidate = before == s ? s : k->AddWorkingMinutes(s, 1, o) - 1;
                lo = std::min(lo, candidate);
                hi = std::max(hi, candidate);
            }
        }
    }
    if (hi < lo) {
        task.schedFinish = s;
    } else {
        task.remainingStart = lo;
        task.schedFinish = hi;
    }
    task.freeFinish = task.lateFinish = task.schedFinish;
    task.freeStart = task.lateStart = task.remainingStart;
    if (task.actualStart < 0)
        task.schedStart = task.remainingStart;
    SetMark(task, TaskMark::Complete, SignedDateMagnitude(task.completedThrough) == task.schedFinish);
    SetMark(task, TaskMark::ZeroSpan, task.schedStart >= task.schedFinish);
}

}  // namespace

DateTime& EarliestRequiredStart()
{
    static DateTime earliest = OpenDate;
    return earliest;
}

DateTime MoveByWorkingMinutes(const Calendar* calendar, DateTime d, int32_t n, bool overtime)
{
    return MoveWorking(calendar, d, n, overtime);
}

namespace {

// The project's kept schedule, brought up to date with the edits noted since the last run, or
// made again when the number list or the links changed otherwise (or the edits cannot be
// followed); made tells which.
KeptSchedule& KeptScheduleOf(Project& project, bool& made)
{
    made = !project.keptSchedule || !project.keptSchedule->Describes(project) ||
           !project.keptSchedule->FollowEdits(project);
    if (made) {
        project.keptSchedule.reset();
        project.keptSchedule = std::make_unique<KeptSchedule>(project);
    }
    return *project.keptSchedule;
}

bool AnyRequiredDate(const Project& project)
{
    for (NumberListNode* node = project.firstNumber; node; node = node->next) {
        if (node->task->requiredDate >= 0)
            return true;
    }
    return false;
}

#ifndef NDEBUG
// Checked builds compare the kept network with one made from the project as it stands after
// each run: a change to the number list or the links that did not raise the network serial
// shows here, in every test that schedules.
void CheckKeptNetwork(Project& project, KeptSchedule& kept)
{
    const ScheduleNetwork fresh(project, kept.dates);
    if (!kept.network.Matches(fresh)) {
        std::fprintf(stderr, "the scheduler's kept network no longer matches the project's tasks and links\n");
        std::abort();
    }
    if (kept.sparse.made && !kept.sparse.Describes(kept.network)) {
        std::fprintf(stderr, "the successors or the index a run after edits keeps no longer match the network\n");
        std::abort();
    }
}
#endif

}  // namespace

namespace {

// One run over a project. A run that follows edits (afterEdits) passes over the tasks whose
// step would only restore the last run's results; every other run (Project::Schedule, which
// loading, importing, leveling, PERT, progress and outline commands call, and which may follow
// changes that mark no task) visits every task and reads every task's facts again.
// through: the task whose forward results the caller reads next; the run may
// stop after its forward step (see RecalcNamedEditsThrough).
bool RunSchedule(Project& project, bool afterEdits, const std::vector<Task*>* seeds = nullptr,
                 const Task* through = nullptr)
{
    bool finished = true;
    if (!project.firstNumber) {
        project.finishDate = project.earliestLateStart = project.latestLateFinish = project.startDate;
        project.keptSchedule.reset();
    } else {
        const DateTime finishBefore = project.finishDate;
        project.finishDate = NoDate;
        DateTime bound = NoDate;
        bool made = false;
        KeptSchedule& kept = KeptScheduleOf(project, made);
        SparseSchedule& sparse = kept.sparse;
        // The day tables are kept from the last run while no calendar has changed since; after
        // any change they are made again as the run needs them.
        kept.calendars.ForgetDaysIfCalendarsChanged();
        ScheduleNetwork& network = kept.network;
        const bool full = (project.scheduleFlags & Project::kNeedsFullRecalculation) != 0;
        const bool preRunNeeded = HonorsRequiredDates(project) && AnyRequiredDate(project);
        // Only a run that follows a finished normal run on the same network, from the same
        // start, passes over unchanged tasks.
        // (With required dates honoured every task's step is run: each may ask for the start.)
        // A run owed the rest of its way (its nodes hold no finished run's results) is taken on
        // only by a run after edits of task data alone; any other run goes over every task.
        bool incremental = afterEdits && !made && (kept.resultsKept || sparse.forwardOwed) && !full &&
                           !HonorsRequiredDates(project) && network.InOrder() && kept.startDate == project.startDate;
        if (sparse.forwardOwed && !(incremental && sparse.made && !sparse.edited)) {
            network.ClearVisitedMarks();
            sparse.DropOwedForward();
            incremental = false;
        }
        // Only a run after edits steps over the holes removed tasks left: any other closes
        // them up first (what the run after edits kept is made again after it).
        const bool sparseRun = incremental && !sparse.edited;
        if (!sparseRun)
            network.DropHoles();
        kept.resultsKept = false;
        if (preRunNeeded) {
            const bool cpmTerminator = UsesCpmTerminator(project);
            SetScheduleSwitch(project, Project::kCpmTerminator, true);
            network.RefreshOutOfOrderNodes(kept.dates);
            SchedulePass<1> preRun(project, kept.dates, !made, false, !afterEdits);
            preRun.ForwardPass(network, bound);
            preRun.BackwardPass(network, OpenDate);
            SetScheduleSwitch(project, Project::kCpmTerminator, cpmTerminator);
            // A start that falls at the end of a working period (a delay counted back from a
            // late start ends there) is kept as the next working minute of the project's
            // calendar, where its tasks' work begins: the next run then finds the same start.
            DateTime newStart = std::min(project.earliestLateStart, EarliestRequiredStart());
            if (ScheduleCalendar* table = kept.calendars.TableOf(project.EffectiveCalendar(), false);
                table && IsRealDate(newStart))
                newStart = table->NextWorkStart(newStart);
            if (IsRealDate(newStart) && newStart != project.startDate)
                StoreWithUndo(project.startDate, newStart);
            project.finishDate = NoDate;
            bound = NoDate;
        }
        network.RefreshOutOfOrderNodes(kept.dates);
        SchedulePass<0> run(project, kept.dates, !made, incremental, !afterEdits);
        if (sparseRun) {
            // A run after edits of task data alone visits only the tasks they can move.
            if (!sparse.made)
                sparse.Make(network);
            const int32_t stopAfter = through ? sparse.IndexOf(network, through) : -1;
            finished = run.SparseRun(network, sparse, seeds, stopAfter);
        } else {
            bound = run.ForwardPass(network, bound);
            run.BackwardPass(network, bound);
            sparse.made = sparse.edited = sparse.lastRunSparse = false;
            sparse.lastBound = bound;
            sparse.lastCpmTerminator = UsesCpmTerminator(project);
        }
        kept.resultsKept = finished;
        kept.startDate = project.startDate;
        // (A run stopped part of the way has not summed the project's finish up: it stands.)
        if (!finished)
            project.finishDate = finishBefore;
#ifndef NDEBUG
        // (A run stopped part of the way has not read the facts of the tasks still waiting: the
        // run that finishes it is checked.)
        if (finished)
            CheckKeptNetwork(project, kept);
#endif
    }
    // A run stopped part of the way leaves the project marked: the rest is owed.
    if (finished)
        project.scheduleFlags =
            uint8_t(project.scheduleFlags & ~(Project::kNeedsSchedule | Project::kNeedsFullRecalculation));
    ResetEarnedValueTotals(project);
    return true;
}

}  // namespace

bool ScheduleProject(Project& project) { return RunSchedule(project, false); }

void ScheduleTaskForward(Task& task)
{
    if (!task.project)
        return;
    task.ResetCaches();
    // The day tables the project's runs keep, where it has them (a leveling run asks this of
    // every delay it makes, and tables made anew for each would cost more than the step):
    // forgotten first when a calendar changed, as a run does.
    std::unique_ptr<ScheduleCalendars> ownCalendars;
    std::unique_ptr<ScheduleTaskDates> ownDates;
    ScheduleTaskDates* dates = nullptr;
    if (KeptSchedule* kept = task.project->keptSchedule.get()) {
        kept->calendars.ForgetDaysIfCalendarsChanged();
        dates = &kept->dates;
    } else {
        ownCalendars = std::make_unique<ScheduleCalendars>();
        ownDates = std::make_unique<ScheduleTaskDates>(*ownCalendars);
        dates = ownDates.get();
    }
    ScheduleNetwork network(task, *dates);
    std::vector<bool> wasTerminal;
    for (int32_t i = 1; i < network.NodeCount(); ++i)
        wasTerminal.push_back(network.NodeAt(i).terminal);
    SchedulePass<0> pass(*task.project, *dates, false, false, false);
    pass.ScheduleForward(network, 0);
    // The step wrote the task's dates outside a run, and may have cleared the terminal mark
    // of a predecessor: they are marked (with undo, so that the run after an Undo visits them
    // too).
    task.MarkChanged();
    for (int32_t i = 1; i < network.NodeCount(); ++i) {
        if (wasTerminal[std::size_t(i - 1)] && !network.NodeAt(i).terminal)
            network.NodeAt(i).TaskOf().MarkChanged();
    }
}

bool RecalcNamedEdits(Project& project, const std::vector<Task*>& changed)
{
    if (!(project.scheduleFlags & Project::kNeedsSchedule))
        return false;
    RunSchedule(project, true, &changed);
    return true;
}

bool OwesRestOfStoppedRun(const Project& project)
{
    return project.keptSchedule && project.keptSchedule->sparse.forwardOwed;
}

bool RecalcIfNeededThrough(Project& project, const Task& through)
{
    if (!(project.scheduleFlags & Project::kNeedsSchedule))
        return false;
    RunSchedule(project, true, nullptr, &through);
    return true;
}

bool RecalcNamedEditsThrough(Project& project, const std::vector<Task*>& changed, const Task& through)
{
    if (!(project.scheduleFlags & Project::kNeedsSchedule))
        return false;
    RunSchedule(project, true, &changed, &through);
    return true;
}

bool TasksOfLastSparseRun(const Project& project, std::vector<Task*>& tasks)
{
    tasks.clear();
    if (!project.firstNumber || !project.keptSchedule || !project.keptSchedule->sparse.lastRunSparse)
        return false;
    KeptSchedule& kept = *project.keptSchedule;
    for (const int32_t i : kept.sparse.visited)
        tasks.push_back(&kept.network.NodeAt(i).TaskOf());
    return true;
}

void SetNeedsRecalc(Project& project, bool needed)
{
    if (needed)
        project.scheduleFlags |= Project::kNeedsSchedule;
}

bool RecalcIfNeeded(Project& project)
{
    if (!(project.scheduleFlags & Project::kNeedsSchedule))
        return false;
    RunSchedule(project, true);
    return true;
}

void ScheduleAllProjects(ProjectList& projects)
{
    for (Project* project = projects.first; project; project = project->nextOpen)
        ScheduleProject(*project);
}

bool RecalcAllProjectsIfNeeded(ProjectList& projects)
{
    bool any = false;
    for (Project* project = projects.first; project; project = project->nextOpen)
        any = RecalcIfNeeded(*project) || any;
    return any;
}

namespace {

int32_t FloatTo(const Task& task, DateTime later)
{
    if (later == task.schedFinish)
        return 0;
    const Calendar* calendar = task.EffectiveCalendar();
    const DateTime to = later == OpenDate ? FarDate : later;
    if (!calendar)
        return int32_t(std::clamp<int64_t>(int64_t(to) - task.schedFinish, INT32_MIN, INT32_MAX));
    return calendar->WorkingMinutesBetween(task.schedFinish, to, task.overtime != 0);
}

}  // namespace

int32_t FreeFloat(const Task& task) { return FloatTo(task, task.freeFinish); }
int32_t TotalFloat(const Task& task) { return FloatTo(task, task.lateFinish); }
