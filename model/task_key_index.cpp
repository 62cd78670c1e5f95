#include "model/task_key_index.h"

#include "core/undo_manager.h"
#include "model/project.h"
#include "model/task.h"

#include <climits>

namespace {

constexpr std::size_t kKeptBuckets = 64;

}  // namespace

bool TaskKeyIndex::MadeIdNumber(const char* text, long& number)
{
    if (!text || *text < '1' || *text > '9')
        return false;
    long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || value > (LONG_MAX - (*c - '0')) / 10)
            return false;
        value = value * 10 + (*c - '0');
    }
    number = value;
    return true;
}

void TaskKeyIndex::Forget()
{
    made_ = false;
    counted_.clear();
    unsettled_.clear();
    numbers_.clear();
    idNumbers_.clear();
    idTexts_.clear();
}

void TaskKeyIndex::Added(const Task& task)
{
    if (!made_)
        return;
    if (const auto it = counted_.find(&task); it != counted_.end())
        Uncount(task, it->second);
    unsettled_.insert(&task);
}

void TaskKeyIndex::Removed(const Task& task)
{
    if (!made_ || unsettled_.erase(&task) > 0)
        return;
    const auto it = counted_.find(&task);
    const Counted now = CountedOf(task);
    // A task the index does not know, or one whose values changed without a word: whatever
    // wrote them may have written others, so everything is counted again.
    if (it == counted_.end() || it->second.number != now.number || it->second.idText != now.idText) {
        Forget();
        return;
    }
    Uncount(task, it->second);
}

void TaskKeyIndex::Unsettle(const Task& task)
{
    if (!made_)
        return;
    // Only a counted task is in the project; any other is none of the index's business.
    const auto it = counted_.find(&task);
    if (it == counted_.end())
        return;
    Uncount(task, it->second);
    unsettled_.insert(&task);
}

int16_t TaskKeyIndex::MaxTaskNumber(const Project& project)
{
    MakeCurrent(project);
    if (numbers_.empty())
        return 0;
    const int16_t highest = numbers_.rbegin()->first;
    return highest > 0 ? highest : int16_t(0);
}

bool TaskKeyIndex::HasTaskNumber(const Project& project, int16_t number, const Task* except)
{
    MakeCurrent(project, except);
    const auto it = numbers_.find(number);
    if (it == numbers_.end())
        return false;
    int32_t holders = it->second;
    if (const Counted* own = CountedFor(except); own && own->number == number)
        --holders;
    return holders > 0;
}

long TaskKeyIndex::FirstFreeIdNumber(const Project& project, long start, const Task* except)
{
    MakeCurrent(project, except);
    const Counted* own = CountedFor(except);
    long next = start;
    for (auto it = idNumbers_.lower_bound(next); it != idNumbers_.end() && it->first == next; ++it) {
        const int32_t holders = it->second - (own && own->hasId && own->idNumber == next ? 1 : 0);
        if (holders <= 0 || next == LONG_MAX)
            break;
        ++next;
    }
    return next;
}

bool TaskKeyIndex::HasTaskId(const Project& project, const char* text, const Task* except)
{
    MakeCurrent(project, except);
    const std::string wanted = text ? text : "";
    const auto it = idTexts_.find(wanted);
    if (it == idTexts_.end())
        return false;
    int32_t holders = it->second;
    if (const Counted* own = CountedFor(except); own && own->idText == wanted)
        --holders;
    return holders > 0;
}

TaskKeyIndex::Counted TaskKeyIndex::CountedOf(const Task& task)
{
    Counted counted;
    counted.number = task.taskNumber;
    const char* id = task.taskId.Text();
    counted.idText = id ? id : "";
    counted.hasId = MadeIdNumber(id, counted.idNumber);
    return counted;
}

void TaskKeyIndex::MakeCurrent(const Project& project, const Task* except)
{
    const UndoManager* manager = UndoManager::Instance();
    const uint32_t walks = manager ? manager->WalkCount() : 0;
    const bool walking =
        manager && (manager->GetMode() == UndoManager::kUndoing || manager->GetMode() == UndoManager::kRedoing);
    // The project's task count stands for the orders: a count other than the index's means
    // tasks came or went in a way it was not told of, and none of what it holds is trusted.
    const std::size_t known = counted_.size() + unsettled_.size();
    if (made_ && !walking && manager == manager_ && walks == walkCount_ && int16_t(known) == project.taskCount) {
        CountUnsettled(except);
        return;
    }
    Forget();
    for (const Task* task = project.firstSheet; task; task = task->nextInSheet)
        Count(*task);
    // Counts taken in the middle of an Undo or Redo serve this question only.
    made_ = !walking;
    manager_ = manager;
    walkCount_ = walks;
}

void TaskKeyIndex::CountUnsettled(const Task* except)
{
    // The task asked about is left waiting: a question leaves it out of the answer anyway, and
    // a task whose Task# and Task ID are set one after the other is then counted once, at the
    // first question about another task, rather than once for each value.
    const bool keepExcept = except && unsettled_.count(except) > 0;
    if (unsettled_.size() == (keepExcept ? 1u : 0u))
        return;
    for (const Task* task : unsettled_)
        if (task != except)
            Count(*task);
    // Emptying a set clears all its buckets: one grown by a long run of placements is given
    // up, so that each later question costs no more than its own tasks.
    if (unsettled_.bucket_count() > kKeptBuckets)
        std::unordered_set<const Task*>().swap(unsettled_);
    else
        unsettled_.clear();
    if (keepExcept)
        unsettled_.insert(except);
}

void TaskKeyIndex::Count(const Task& task)
{
    const Counted counted = CountedOf(task);
    counted_[&task] = counted;
    ++numbers_[counted.number];
    if (counted.hasId)
        ++idNumbers_[counted.idNumber];
    ++idTexts_[counted.idText];
}

void TaskKeyIndex::Uncount(const Task& task, const Counted& counted)
{
    if (const auto it = numbers_.find(counted.number); it != numbers_.end() && --it->second <= 0)
        numbers_.erase(it);
    if (counted.hasId) {
        if (const auto it = idNumbers_.find(counted.idNumber); it != idNumbers_.end() && --it->second <= 0)
            idNumbers_.erase(it);
    }
    if (const auto it = idTexts_.find(counted.idText); it != idTexts_.end() && --it->second <= 0)
        idTexts_.erase(it);
    counted_.erase(&task);
}

const TaskKeyIndex::Counted* TaskKeyIndex::CountedFor(const Task* except) const
{
    if (!except)
        return nullptr;
    const auto it = counted_.find(except);
    return it == counted_.end() ? nullptr : &it->second;
}
