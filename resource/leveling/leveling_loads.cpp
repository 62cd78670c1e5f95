/*
 * Files every task that is not a hammock under a copy of its span: the finish goes into a
 * multiset, the rank into the live list or the waiting set. Build fills these, EnterPeriod moves
 * ranks from waiting to live, and both Refresh forms refile through Reread. The copy is the key
 * for finding a task's entries, so it may change only between Unplace and Place.
 */
#include "resource/leveling/leveling_loads.h"

#include "model/project.h"
#include "model/task.h"

LevelingLoads::Span LevelingLoads::SpanOf(const Task& task)
{
    // (An assignment's remaining work begins at its task's remaining start, a subproject's at
    // its Sched Start, and ends at the task's Sched Fin.)
    const DateTime start = task.Is(TaskOption::Subproject) ? task.schedStart : task.remainingStart;
    return {start, task.schedFinish, task.Is(TaskOption::Hammock)};
}

void LevelingLoads::Build(const std::vector<Project*>& projects, DateTime periodEnd)
{
    tasks_.clear();
    projects_.clear();
    ranks_.Reset(0);
    finishes_.clear();
    spans_.clear();
    live_.clear();
    waiting_.clear();
    periodEnd_ = periodEnd;
    for (Project* p : projects)
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            ranks_.Add(task, int32_t(tasks_.size()));
            tasks_.push_back(task);
            projects_.push_back(p);
        }
    spans_.resize(tasks_.size());
    // Stamp 0 matches no load, as loadStamp_ starts at 1 and only grows.
    remembered_.assign(tasks_.size(), Remembered{});
    loadResource_ = nullptr;
    for (std::size_t rank = 0; rank < tasks_.size(); ++rank) {
        spans_[rank] = SpanOf(*tasks_[rank]);
        Place(int32_t(rank));
    }
    EnterPeriod(periodEnd);
}

void LevelingLoads::Place(int32_t rank)
{
    const Span& span = spans_[std::size_t(rank)];
    if (span.hammock)
        return;  // a hammock loads no resource
    finishes_.insert(span.finish);
    if (span.start <= periodEnd_)
        MakeLive(rank);
    else
        waiting_.insert({span.start, rank});
}

void LevelingLoads::Unplace(int32_t rank)
{
    const Span& span = spans_[std::size_t(rank)];
    if (span.hammock)
        return;
    // Erasing by iterator drops one entry; erasing by value would also drop other tasks' equal
    // finishes.
    finishes_.erase(finishes_.find(span.finish));
    // The rank may be missing here: the task is still waiting, or ForEachLive let it go.
    if (const auto at = std::lower_bound(live_.begin(), live_.end(), rank); at != live_.end() && *at == rank)
        live_.erase(at);
    waiting_.erase({span.start, rank});
}

void LevelingLoads::Reread(int32_t rank)
{
    const Span now = SpanOf(*tasks_[std::size_t(rank)]);
    if (now == spans_[std::size_t(rank)])
        return;
    Unplace(rank);
    spans_[std::size_t(rank)] = now;
    // Values found for the old span must not be recalled for the new one.
    remembered_[std::size_t(rank)].stamp = 0;
    Place(rank);
}

void LevelingLoads::Refresh()
{
    for (std::size_t rank = 0; rank < tasks_.size(); ++rank)
        Reread(int32_t(rank));
}

void LevelingLoads::Refresh(const std::vector<Task*>& tasks)
{
    for (const Task* task : tasks)
        if (const int32_t rank = ranks_.PlaceOf(task); rank >= 0)
            Reread(rank);
}

void LevelingLoads::EnterPeriod(DateTime end)
{
    periodEnd_ = end;
    while (!waiting_.empty() && waiting_.begin()->first <= end) {
        MakeLive(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
    }
}

void LevelingLoads::MakeLive(int32_t rank)
{
    // (Most ranks come in order: Build places every task by rank.)
    if (live_.empty() || live_.back() < rank) {
        live_.push_back(rank);
        return;
    }
    // The last rank is not below this one, so the search stops on an element: with 2, 5, 9, rank 7
    // goes before 9.
    const auto at = std::lower_bound(live_.begin(), live_.end(), rank);
    if (*at != rank)
        live_.insert(at, rank);
}
