// What a run after edits keeps so that it visits only the tasks whose dates the edits can
// change: each task's successors (the links of which it is the predecessor), the project's
// totals as trees over the tasks (the latest early finish or required date, which bounds the
// terminal tasks under the CPM terminator; the latest finish; the earliest late start; the
// latest late finish) with each task's share of them as the last run left it, and the marks of
// the run at work. Made from a kept network whose nodes hold a finished normal run's results;
// made again after a run that does not keep it up to date.
#pragma once

#include "calendar/date_time.h"
#include "model/schedule_network.h"
#include "model/task_address_table.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Where each task's node stands, made with the other tables and brought up to date as nodes
// take new places; on huge pages when large, as the network's arrays. An entry is only a hint:
// the node it names is checked to hold the task (a removed task's entry stays, and the node it
// named may be a hole or hold another task since).
class TaskNodeIndex : public TaskAddressTable<NetworkArray<TaskAddressSlot>> {};

// The latest (kLatest) or the earliest of the values of the tasks, kept while single values
// change: a tree of pairs over the tasks (the values from entry n on, each inner entry the
// extreme of its two below), of 2n entries for n tasks.
template <bool kLatest>
class ExtremeTree {
public:
    void Assign(const std::vector<DateTime>& values)
    {
        count_ = leaves_ = values.size();
        entries_.assign(2 * leaves_, Neutral());
        std::copy(values.begin(), values.end(), entries_.begin() + std::ptrdiff_t(leaves_));
        for (std::size_t at = leaves_ - 1; at >= 1 && at < leaves_; --at)
            entries_[at] = Pick(entries_[2 * at], entries_[2 * at + 1]);
    }
    void Set(int32_t index, DateTime value)
    {
        std::size_t at = leaves_ + std::size_t(index);
        if (entries_[at] == value)
            return;
        entries_[at] = value;
        for (at /= 2; at >= 1; at /= 2) {
            const DateTime picked = Pick(entries_[2 * at], entries_[2 * at + 1]);
            if (entries_[at] == picked)
                break;
            entries_[at] = picked;
        }
    }
    DateTime Value(int32_t index) const { return entries_[leaves_ + std::size_t(index)]; }
    // One more value after the others. (The tree keeps room for twice the values it holds
    // when it must grow, the room holding values that change no extreme.)
    void Append(DateTime value)
    {
        if (count_ == leaves_)
            Grow(count_ + 1);
        Set(int32_t(count_++), value);
    }
    // The values taken to new places, the room kept: those before from stay, those from stop
    // on move to follow the new span, and each of the span's new places (from on, one for
    // each entry of spanOld) takes the value of the old place spanOld names, or valueAt(place)
    // where it names none (-1). The inner entries are made again.
    template <class ValueAt>
    void MoveValues(std::size_t from, std::size_t stop, const std::vector<int32_t>& spanOld, ValueAt valueAt)
    {
        const std::size_t count = count_ + spanOld.size() - (stop - from);
        std::vector<DateTime> span(spanOld.size());
        for (std::size_t n = 0; n < span.size(); ++n)
            span[n] = spanOld[n] >= 0 ? entries_[leaves_ + std::size_t(spanOld[n])] : valueAt(int32_t(from + n));
        if (count > leaves_)
            Grow(count);
        DateTime* const values = entries_.data() + leaves_;
        std::memmove(values + from + span.size(), values + stop, (count_ - stop) * sizeof(DateTime));
        std::copy(span.begin(), span.end(), values + from);
        if (count < count_)
            std::fill(values + count, values + count_, Neutral());
        count_ = count;
        for (std::size_t at = leaves_ - 1; at >= 1 && at < leaves_; --at)
            entries_[at] = Pick(entries_[2 * at], entries_[2 * at + 1]);
    }
    // (The inner entries that cover the values between them, from both ends.)
    DateTime Extreme() const
    {
        DateTime extreme = Neutral();
        for (std::size_t from = leaves_, to = 2 * leaves_; from < to; from /= 2, to /= 2) {
            if (from & 1)
                extreme = Pick(extreme, entries_[from++]);
            if (to & 1)
                extreme = Pick(extreme, entries_[--to]);
        }
        return extreme;
    }

    // The value that changes no extreme (a hole's).
    static constexpr DateTime Neutral() { return kLatest ? INT32_MIN : INT32_MAX; }

private:
    // Room for at least count values, twice the room there was (the values held kept).
    void Grow(std::size_t count)
    {
        const std::size_t held = count_;
        std::vector<DateTime> values(entries_.begin() + std::ptrdiff_t(leaves_), entries_.end());
        values.resize(std::max({2 * leaves_, count, std::size_t(16)}), Neutral());
        Assign(values);
        count_ = held;
    }
    static DateTime Pick(DateTime a, DateTime b) { return kLatest ? std::max(a, b) : std::min(a, b); }

    std::size_t leaves_ = 0;
    std::size_t count_ = 0;  // the values held (the leaves after them hold none)
    std::vector<DateTime> entries_;
};

struct SparseSchedule {
    struct Successor {
        int32_t rank;  // the link's place among its successor's links (and their handed bounds)
        int32_t node;  // the successor's node
    };

    // Made from the network's links and nodes and the tasks' finishes, after a normal run on
    // the same network; clears the visited marks that run left.
    void Make(ScheduleNetwork& network);
    // Brought up to date after the network followed edits in place (places: where its nodes
    // went), between runs: the successors follow the links (only the lists the edits changed
    // when no node after them moved), each task keeps its shares of the totals at its new
    // place, a placed task takes its node's, a hole none, and the tasks the edits touched wait
    // for the next run (touched, lostSuccessors).
    void FollowNetwork(ScheduleNetwork& network, const FollowedPlaces& places);
    const Successor* SuccessorsBegin(int32_t index) const
    {
        return successors.data() + firstSuccessor[std::size_t(index)];
    }
    const Successor* SuccessorsEnd(int32_t index) const
    {
        return successors.data() + firstSuccessor[std::size_t(index) + 1];
    }
    // Whether the successors and the index still stand for the network: each node's list
    // holds the links that name it, and each task is found at its node (checked builds ask
    // it after every run).
    bool Describes(ScheduleNetwork& network) const;
    // The node of a task (-1: none), from the index.
    int32_t IndexOf(const ScheduleNetwork& network, const Task* task) const
    {
        const int32_t at = taskNodes.Find(task);
        return at >= 0 && at < network.TaskCount() && network.NodeAt(at).facts.task == task ? at : -1;
    }
    // The nodes every run visits (hammocks, subprojects, ALAP tasks), from a list made at the
    // first ask; NoteAlwaysVisited brings it up to date after a run whose visited tasks may
    // have changed kind.
    const std::vector<int32_t>& AlwaysVisited(ScheduleNetwork& network);
    void NoteAlwaysVisited(ScheduleNetwork& network);
    // Whether each of those is an ALAP task (none a hammock or a subproject).
    bool AlwaysVisitedAreAlap(ScheduleNetwork& network)
    {
        (void)AlwaysVisited(network);
        return alwaysAlapOnly;
    }
    // The task's shares of the totals after its backward step.
    void NoteBackwardShares(int32_t index, const ScheduleNode& node)
    {
        finish.Set(index, node.facts.task->schedFinish);
        lateStart.Set(index, node.lateStartBound);
        lateFinish.Set(index, node.finalLateFinish);
    }

    bool made = false;
    // The last run was one of these: visited holds the tasks whose forward step it took.
    bool lastRunSparse = false;
    // Edits of the number list or the links were brought into the network while this could
    // not follow them (FollowNetwork): the next run passes over every task, and the one after
    // makes this again.
    bool edited = false;
    std::vector<int32_t> firstSuccessor;
    std::vector<Successor> successors;
    ExtremeTree<true> bound;  // max(required date, early finish)
    ExtremeTree<true> finish;
    ExtremeTree<false> lateStart;
    ExtremeTree<true> lateFinish;
    // The bound of the last normal run and whether it ran under the CPM terminator (kept by
    // every run): when either moves, every terminal task's late finish may move.
    DateTime lastBound = 0;
    bool lastCpmTerminator = false;
    // Of the run at work: a predecessor changed what the task reads (forward), the task waits
    // for its backward step, and the tasks whose forward step ran.
    std::vector<uint8_t> pending;
    // Where each task's node stands: made with the other tables, and kept up to date while
    // the network follows edits in place.
    TaskNodeIndex taskNodes;
    void MakeIndex(const ScheduleNetwork& network);
    std::vector<int32_t> alwaysVisited;
    bool alwaysListed = false;
    // Every task of the list is an ALAP task (none a hammock or a subproject, whose steps read
    // other records): set with the list.
    bool alwaysAlapOnly = true;
    std::vector<uint8_t> queued;
    std::vector<int32_t> visited;
    // A run taken only part of the way forward (RecalcNamedEditsThrough) is owed the rest: the
    // tasks still waiting for their forward step (a heap, first first, each marked queued),
    // with the visited tasks and their nodes' visited marks kept for the backward steps.
    bool forwardOwed = false;
    bool marksOwed = false;  // it stopped reading every task's marks: the rest reads them too
    int32_t stoppedAt = -1;  // the task it stopped after
    std::vector<int32_t> waiting;
    // Of a run owed its rest: how many of the first tasks of alwaysVisited its runs have
    // waited so far. Each of them is waiting since, or was visited (a step takes one from
    // waiting and visits it), so the run that goes on waits only the ones listed after them
    // (a task taken in at the end is listed last); any other change to the list, or to what
    // waits, counts none.
    std::size_t alwaysWaited = 0;
    // Takes in a task the network took in after its last one, without links (its node at
    // index): it waits for the next run's steps.
    void NoteAppended(ScheduleNetwork& network, int32_t index);
    // The tasks taken in so, or placed or relinked by edits the network followed, since the
    // last run, which the next run visits.
    std::vector<int32_t> appended;
    // The tasks that lost a successor link in edits the network followed since the last run:
    // the next run's backward pass takes them up.
    std::vector<int32_t> lostSuccessors;
    // Drops what a run taken part of the way left, once the network's visited marks are
    // cleared (the next run then goes over every task, and this is made again).
    void DropOwedForward();
};
