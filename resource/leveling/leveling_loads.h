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

#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class Project;
class Task;

class LevelingLoads {
public:
    // The tasks of the projects in the set's order (each project's sheet order), for the
    // period that ends at periodEnd.
    void Build(const std::vector<Project*>& projects, DateTime periodEnd);
    // Reads every task's span again and moves those whose span changed.
    void Refresh();
    // The same for the given tasks alone (the others' spans stand); tasks outside the set are
    // passed over.
    void Refresh(const std::vector<Task*>& tasks);
    // The period now ends at `end`: the waiting tasks whose span begins by then are live.
    void EnterPeriod(DateTime end);

    // Whether a task that is not a hammock finishes at or after the date.
    bool AnyFinishFrom(DateTime date) const { return !finishes_.empty() && *finishes_.rbegin() >= date; }
    // Calls visit(task, its project) for each live task whose span meets [from, to], in the
    // set's order; a live task whose span ends before from is let go (periods only move on).
    template <class Visit>
    void ForEachLive(DateTime from, DateTime to, Visit&& visit)
    {
        for (auto at = live_.begin(); at != live_.end();) {
            const Span& span = spans_[std::size_t(*at)];
            if (span.finish < from) {
                at = live_.erase(at);
                continue;
            }
            if (span.start <= to)
                visit(*tasks_[std::size_t(*at)], projects_[std::size_t(*at)]);
            ++at;
        }
    }

private:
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
    std::set<int32_t> live_;
    std::set<std::pair<DateTime, int32_t>> waiting_;  // (span start, rank)
    std::unordered_map<const Task*, int32_t> ranks_;
    std::multiset<DateTime> finishes_;  // of the tasks that are not hammocks
    DateTime periodEnd_ = 0;
};
