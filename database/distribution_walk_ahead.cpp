/*
 * Collects the stretches of all assignments in one flat list on a background thread, noting for
 * each assignment where its part ends. StretchesOf then hands out those parts one after another.
 * No lock is needed, because the export touches the lists only after joining the thread.
 */
#include "database/distribution_walk_ahead.h"

#include "model/task.h"
#include "resource/assignment.h"

#include <new>
#include <system_error>

DistributionWalkAhead::DistributionWalkAhead(Task* first, std::span<const int16_t> kinds)
    : kinds_(kinds.begin(), kinds.end())
{
    if (!first)
        return;
    // The table of a project's calendars is made when first asked for: made here, the walk
    // and the export only find it.
    static_cast<void>(CalendarsOfProject(first->project));
    try {
        thread_ = std::jthread([this, first](std::stop_token stop) { Walk(first, stop); });
    } catch (const std::system_error&) {
        // No thread: the export walks every assignment itself.
    }
}

// The thread is the last member, so it is destroyed first: it is asked to stop and joined while
// the lists still exist.
DistributionWalkAhead::~DistributionWalkAhead() = default;

void DistributionWalkAhead::Walk(Task* first, std::stop_token stop)
{
    // An exception leaving the thread's function would end the program.
    try {
        for (Task* task = first; task; task = task->NextInOrder(0)) {
            // Leaving here keeps complete_ false, so a partial walk is never handed out.
            if (stop.stop_requested())
                return;
            for (const TaskAssignment* a = &task->ownAssignment; a; a = a->nextAssignment) {
                const TaskAssignment* walked = a == &task->ownAssignment ? nullptr : a;
                for (const int16_t kind : kinds_) {
                    DistributionCursor cursor;
                    DistributionStretch stretch;
                    while (task->NextDistributionSegment(kind, walked, stretch, cursor))
                        stretches_.push_back({kind, stretch});
                }
                walked_.push_back({task, walked, stretches_.size()});
            }
        }
        complete_ = true;
    } catch (const std::bad_alloc&) {
        // Out of memory: what was walked is dropped, and the export walks for itself.
        walked_.clear();
        stretches_.clear();
    }
}

std::optional<std::span<const WalkedStretch>> DistributionWalkAhead::StretchesOf(const Task& task,
                                                                                 const TaskAssignment* assignment)
{
    if (!joined_) {
        if (thread_.joinable())
            thread_.join();
        joined_ = true;
    }
    if (!complete_ || next_ >= walked_.size())
        return std::nullopt;
    const WalkedAssignment& entry = walked_[next_];
    // A mismatch does not advance next_, so the entry still matches a later call.
    if (entry.task != &task || entry.assignment != assignment)
        return std::nullopt;
    // With ends 3 and 5, the second assignment gets the two stretches from index 3.
    const std::size_t begin = next_ == 0 ? 0 : walked_[next_ - 1].end;
    ++next_;
    return std::span<const WalkedStretch>(stretches_.data() + begin, entry.end - begin);
}
