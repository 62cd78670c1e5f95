#include "model/kept_schedule.h"

#include "core/undo_manager.h"
#include "model/project.h"

#include <new>

namespace {

// Past this many notes (and a sixteenth of the tasks) making the network again costs less
// than following them.
constexpr std::size_t kMostEdits = 4096;
// Past this many holes (and an eighth of the nodes) among the nodes, they are closed up.
constexpr int32_t kMostHoles = 64;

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

void KeptSchedule::Note(NetworkEdit::Kind kind, const Task& task, bool wasListed)
{
    if (tooManyEdits)
        return;
    if (edits.size() >= kMostEdits + std::size_t(network.TaskCount()) / 16) {
        tooManyEdits = true;
        edits.clear();
        return;
    }
    try {
        edits.push_back({&task, kind, wasListed});
    } catch (const std::bad_alloc&) {
        // Without room for the note the network is made again by the next run.
        tooManyEdits = true;
        edits.clear();
    }
}

bool KeptSchedule::AppendsNewTasks(const Project& project)
{
    const int32_t count = network.TaskCount();
    // (A run stopped part of the way keeps its tasks' places: the new ones come after them.)
    if (count == 0 || network.NodeCount() != count)
        return false;
    // (Only placements of tasks new to the list: the task of a removal, maybe the last node's,
    // may be freed already.)
    for (const NetworkEdit& edit : edits)
        if (edit.kind != NetworkEdit::Placed || edit.wasListed)
            return false;
    const int32_t last = network.LastTaskNode();
    const NumberListNode* at = last >= 0 ? network.NodeAt(last).TaskOf().numberLink.next : project.firstNumber;
    for (const NetworkEdit& edit : edits) {
        if (!at || at->task != edit.task || edit.task->FirstPredecessor())
            return false;
        at = at->next;
    }
    if (at != nullptr)
        return false;
    // (Made from the last run's results, as a run after edits would make it.)
    if (!sparse.made) {
        if (!resultsKept)
            return false;
        sparse.Make(network);
    }
    return true;
}

bool KeptSchedule::FollowEdits(const Project& project)
{
    if (edits.empty())
        return true;
    // New tasks added at the end of the list (as an import adds them, one a line) keep a run
    // after edits one that visits only what they can move.
    if (AppendsNewTasks(project)) {
        for (const NetworkEdit& edit : edits)
            sparse.NoteAppended(network, network.AppendUnlinkedTask(*edit.task, dates));
        edits.clear();
        ++editsFollowed;
        return true;
    }
    // What a run after edits keeps follows the network's nodes to their new places, while it
    // holds the last run's results (a run owed the rest of its way holds tasks waiting at the
    // old places); else the next run passes over every task.
    // (Past a limit the holes the removed tasks leave are closed up, and the next run passes
    // over every task.)
    FollowedPlaces places;
    const bool keepsSparse = sparse.made && !sparse.forwardOwed && network.InOrder() &&
                             network.HoleCount() <= kMostHoles + network.TaskCount() / 8;
    if (!keepsSparse) {
        sparse.made = false;
        sparse.edited = true;
    }
    const bool followed = keepsSparse ? network.FollowEdits(project, dates, edits, &places, &sparse)
                                      : network.FollowEdits(project, dates, edits);
    if (followed && keepsSparse)
        sparse.FollowNetwork(network, places);
    edits.clear();
    edits.shrink_to_fit();
    if (followed)
        ++editsFollowed;
    return followed;
}

void Project::NoteTaskPlaced(const Task& task)
{
    if (keptSchedule)
        keptSchedule->Note(NetworkEdit::Placed, task, task.numberLink.prev || firstNumber == &task.numberLink);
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
