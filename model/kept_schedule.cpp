/*
 * Queues edits of tasks and links for the kept network and tells whether that network can still be
 * used. Project's Note methods pass an edit on only when a schedule is kept, and FollowEdits hands
 * the whole queue to the network in order. After an overflow the queue is empty and tooManyEdits
 * stays set, so Describes must be asked first: FollowEdits alone would report success.
 */
#include "model/kept_schedule.h"

#include "core/undo_manager.h"
#include "model/project.h"

#include <new>

namespace {

// Past this many notes (and a sixteenth of the tasks) making the network again costs less
// than following them.
constexpr std::size_t kMostEdits = 4096;

}  // namespace

uint32_t CurrentUndoWalkCount()
{
    const UndoManager* manager = UndoManager::Instance();
    return manager ? manager->WalkCount() : 0;
}

// Members are built in declaration order, so dates must stay declared after calendars and before
// network, which is given it here.
KeptSchedule::KeptSchedule(const Project& project)
    : network(project, dates), networkSerial(project.networkSerial), undoWalks(CurrentUndoWalkCount())
{}

bool KeptSchedule::Describes(const Project& project) const
{
    return networkSerial == project.networkSerial && undoWalks == CurrentUndoWalkCount() && !tooManyEdits;
}

void KeptSchedule::Note(NetworkEdit::Kind kind, const Task& task)
{
    if (tooManyEdits)
        return;
    // With 1600 tasks the limit is 4096 + 100 = 4196 notes; the next edit drops them all, since a
    // partial list could not be followed.
    if (edits.size() >= kMostEdits + std::size_t(network.TaskCount()) / 16) {
        tooManyEdits = true;
        edits.clear();
        return;
    }
    try {
        edits.push_back({&task, kind});
    } catch (const std::bad_alloc&) {
        // Without room for the note the network is made again by the next run.
        tooManyEdits = true;
        edits.clear();
    }
}

bool KeptSchedule::FollowEdits(const Project& project)
{
    if (edits.empty())
        return true;
    // Dropped before the network is touched, so a failed attempt leaves no sparse data standing
    // either.
    sparse.made = false;
    sparse.edited = true;
    const bool followed = network.FollowEdits(project, dates, edits);
    edits.clear();
    edits.shrink_to_fit();
    if (followed)
        ++editsFollowed;
    return followed;
}

void Project::NoteTaskPlaced(const Task& task)
{
    if (keptSchedule)
        keptSchedule->Note(NetworkEdit::Placed, task);
}

void Project::NoteTaskRemoved(const Task& task)
{
    if (keptSchedule)
        keptSchedule->Note(NetworkEdit::Removed, task);
}

void Project::NoteLinksChanged(const Task& successor)
{
    if (keptSchedule)
        keptSchedule->Note(NetworkEdit::Relinked, successor);
}
