#include "resource/leveling/leveling_loads.h"

#include "model/project.h"
#include "model/task.h"

#include <algorithm>
#include <limits>

namespace {

constexpr DateTime kNoFinish = std::numeric_limits<int32_t>::min();

}  // namespace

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
    spans_.clear();
    live_.clear();
    waiting_.clear();
    periodEnd_ = periodEnd;
    for (Project* p : projects)
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            tasks_.push_back(task);
            projects_.push_back(p);
        }
    spans_.resize(tasks_.size());
    latestFinish_ = kNoFinish;
    for (std::size_t rank = 0; rank < tasks_.size(); ++rank) {
        spans_[rank] = SpanOf(*tasks_[rank]);
        if (!spans_[rank].hammock)
            latestFinish_ = std::max(latestFinish_, spans_[rank].finish);
        Place(int32_t(rank));
    }
    EnterPeriod(periodEnd);
}

void LevelingLoads::Place(int32_t rank)
{
    const Span& span = spans_[std::size_t(rank)];
    if (span.hammock)
        return;  // a hammock loads no resource
    if (span.start <= periodEnd_)
        live_.insert(rank);
    else
        waiting_.insert({span.start, rank});
}

void LevelingLoads::Unplace(int32_t rank)
{
    const Span& span = spans_[std::size_t(rank)];
    live_.erase(rank);
    waiting_.erase({span.start, rank});
}

void LevelingLoads::Refresh()
{
    latestFinish_ = kNoFinish;
    for (std::size_t rank = 0; rank < tasks_.size(); ++rank) {
        const Span now = SpanOf(*tasks_[rank]);
        if (!now.hammock)
            latestFinish_ = std::max(latestFinish_, now.finish);
        if (now == spans_[rank])
            continue;
        Unplace(int32_t(rank));
        spans_[rank] = now;
        Place(int32_t(rank));
    }
}

void LevelingLoads::EnterPeriod(DateTime end)
{
    periodEnd_ = end;
    while (!waiting_.empty() && waiting_.begin()->first <= end) {
        live_.insert(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
    }
}
