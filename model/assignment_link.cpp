#include "model/assignment_link.h"

#include "core/owned_object.h"
#include "core/undo_manager.h"
#include "core/undo_record.h"
#include "model/task.h"

#include <utility>

namespace {

void Relink(TaskAssignment* assignment, TaskAssignment* after)
{
    assignment->nextAssignment = after->nextAssignment;
    after->nextAssignment = assignment;
}

void Unlink(TaskAssignment* assignment, TaskAssignment* before)
{
    before->nextAssignment = assignment->nextAssignment;
    assignment->nextAssignment = nullptr;
}

// One placement of an assignment in a chain: Swap takes it out or puts it back after the
// element it followed. While the assignment is out of the chain the record owns it.
class AssignmentLinkUndo final : public UndoRecord<AssignmentLinkUndo> {
public:
    AssignmentLinkUndo(TaskAssignment* assignment, TaskAssignment* before, bool linked)
        : assignment_(assignment), before_(before), linked_(linked)
    {}
    AssignmentLinkUndo(AssignmentLinkUndo&& other) noexcept
        : UndoRecord<AssignmentLinkUndo>(std::move(other)), assignment_(std::exchange(other.assignment_, nullptr)),
          before_(other.before_), linked_(other.linked_)
    {}
    ~AssignmentLinkUndo() override
    {
        if (assignment_ && !linked_)
            FreeOwnedObject(assignment_, DeleteAs<TaskAssignment>);
    }
    bool Swap() override
    {
        if (!assignment_)
            return false;
        if (linked_)
            Unlink(assignment_, before_);
        else
            Relink(assignment_, before_);
        linked_ = !linked_;
        return true;
    }
    const char* ClassName() const override { return "AssignmentLinkUndo"; }

private:
    TaskAssignment* assignment_;
    TaskAssignment* before_;  // the element the assignment follows in the chain
    bool linked_;             // whether the assignment is in the chain now
};

TaskAssignment* LastInChain(Task& task)
{
    TaskAssignment* last = &task.ownAssignment;
    while (last->nextAssignment)
        last = last->nextAssignment;
    return last;
}

}  // namespace

TaskAssignment* AssignmentBefore(const Task& task, const TaskAssignment* assignment)
{
    if (!assignment || assignment == &task.ownAssignment)
        return nullptr;
    const TaskAssignment* each = &task.ownAssignment;
    while (each->nextAssignment && each->nextAssignment != assignment)
        each = each->nextAssignment;
    return each->nextAssignment ? const_cast<TaskAssignment*>(each) : nullptr;
}

void LinkAssignment(Task& task, TaskAssignment* assignment, TaskAssignment* after)
{
    if (!assignment)
        return;
    if (!after)
        after = LastInChain(task);
    assignment->task = &task;
    Relink(assignment, after);
    // The record is made after the change: undoing it unlinks the assignment again.
    RecordUndo<AssignmentLinkUndo>(assignment, after, true);
}

bool UnlinkAssignment(Task& task, TaskAssignment* assignment)
{
    TaskAssignment* before = AssignmentBefore(task, assignment);
    if (!before)
        return false;
    Unlink(assignment, before);
    if (!RecordUndo<AssignmentLinkUndo>(assignment, before, false))
        FreeOwnedObject(assignment, DeleteAs<TaskAssignment>);
    return true;
}

// ---- The task's removals ----

void Task::RemoveAssignment(TaskAssignment* assignment)
{
    if (!assignment || assignment == &ownAssignment || !AssignmentBefore(*this, assignment))
        return;
    // The last resource going leaves its work with the task.
    if (ownAssignment.nextAssignment == assignment && !assignment->nextAssignment) {
        const int32_t actual = ownAssignment.ActualWorkMinutes() + assignment->ActualWorkMinutes();
        const int32_t remaining = ownAssignment.RemainingWorkMinutes() + assignment->RemainingWorkMinutes();
        ownAssignment.SetTotalMinutes(actual + remaining);
        ownAssignment.SetCompletedMinutes(actual);
    }
    MarkChanged();
    assignment->ClearDistributions();
    UnlinkAssignment(*this, assignment);
}

void Task::RemoveAllAssignments()
{
    MarkChanged();
    ownAssignment.ClearDistributions();
    while (TaskAssignment* first = ownAssignment.nextAssignment) {
        first->ClearDistributions();
        UnlinkAssignment(*this, first);
    }
}
