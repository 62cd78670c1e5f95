// What a leveling slice keeps of the tasks of its projects so that a period's load is found
// from the tasks whose remaining work can fall in the period, not from every task: each task's
// span (from its remaining start, or a subproject's Sched Start, to its Sched Fin), the tasks
// whose span reaches into the current period (live) in the order of the project set, those
// whose span begins after it (waiting, by start), and the latest Sched Fin of a task that is
// not a hammock. An assignment has remaining work in [from, to] only when its task's span meets
// it, so the live tasks hold every task a period's load and its candidates come from, in the
// order the walk over every task meets them.
//
// After a reschedule Refresh reads the spans of the tasks whose dates may have moved again
// (every task's, or those the run names) and moves the tasks whose span changed; the period
// moves on with EnterPeriod.
#pragma once

#include "calendar/date_time.h"
#include "model/task_places.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class Project;
class Task;

class LevelingLoads {
public:
    // The tasks of the projects in the set's order (each project's sheet order), for the
    // period that ends at periodEnd.
    void Build(const std::vector<Project*>& projects, DateTime periodEnd);
    // The tasks of the set.
    int32_t TaskCount() const { return int32_t(tasks_.size()); }
    // Reads every task's span again and moves those whose span changed.
    void Refresh();
    // The same for the given tasks alone (the others' spans stand); tasks outside the set are
    // passed over.
    void Refresh(const std::vector<Task*>& tasks);
    // The period now ends at `end`: the waiting tasks whose span begins by then are live.
    void EnterPeriod(DateTime end);

    // Whether a task that is not a hammock finishes at or after the date.
    bool AnyFinishFrom(DateTime date) const { return !finishes_.empty() && *finishes_.rbegin() >= date; }
    // Calls visit(task, its project, its rank) for each live task whose span meets [from, to],
    // in the set's order; a live task whose span ends before from is let go (periods only move
    // on).
    template <class Visit>
    void ForEachLive(DateTime from, DateTime to, Visit&& visit)
    {
        live_.erase(std::remove_if(live_.begin(), live_.end(),
                                   [&](int32_t rank) { return spans_[std::size_t(rank)].finish < from; }),
                    live_.end());
        for (const int32_t rank : live_) {
            if (spans_[std::size_t(rank)].start <= to)
                visit(*tasks_[std::size_t(rank)], projects_[std::size_t(rank)], rank);
        }
    }

    // A load of one resource over one period is asked again after each delay: the value a
    // task's assignment of the resource gave it stands while the task's span does (its
    // remaining work lies where it lay). BeginLoad names the resource and the period (another
    // one forgets every value); Recall gives the value remembered for the task at rank.
    void BeginLoad(const void* resource, DateTime from, DateTime to)
    {
        if (resource != loadResource_ || from != loadFrom_ || to != loadTo_) {
            loadResource_ = resource;
            loadFrom_ = from;
            loadTo_ = to;
            ++loadStamp_;
        }
    }
    bool Recall(int32_t rank, double& value) const
    {
        const Remembered& remembered = remembered_[std::size_t(rank)];
        value = remembered.value;
        return remembered.stamp == loadStamp_;
    }
    void Remember(int32_t rank, double value) { remembered_[std::size_t(rank)] = {loadStamp_, value}; }

private:
    struct Remembered {
        uint64_t stamp = 0;  // the load it was found in (0: none)
        double value = 0.0;
    };
    struct Span {
        DateTime start = 0;
        DateTime finish = 0;
        bool hammock = false;
        bool operator==(const Span&) const = default;
    };
    static Span SpanOf(const Task& task);
    void Place(int32_t rank);
    void Unplace(int32_t rank);
    void Reread(int32_t rank);

    std::vector<Task*> tasks_;  // in the set's order: the rank of a task is its place here
    std::vector<Project*> projects_;
    std::vector<Span> spans_;
    // (By rank, ascending: a period's loads walk it for every resource, and a walk over one
    // array costs less than over the nodes of a tree.)
    void MakeLive(int32_t rank);

    std::vector<int32_t> live_;
    std::set<std::pair<DateTime, int32_t>> waiting_;  // (span start, rank)
    TaskPlaces ranks_;
    std::multiset<DateTime> finishes_;  // of the tasks that are not hammocks
    DateTime periodEnd_ = 0;
    std::vector<Remembered> remembered_;  // by rank
    const void* loadResource_ = nullptr;
    DateTime loadFrom_ = 0;
    DateTime loadTo_ = 0;
    uint64_t loadStamp_ = 1;
};
