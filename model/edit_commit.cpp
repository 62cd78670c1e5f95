/*
 * Ends an edit by clearing the saved bit, rescheduling what needs it and broadcasting the change,
 * in that order, so that listeners find the schedule current. The calendar and undo endings are
 * FinishEdit with their own arguments, while the two field helpers belong before and after the
 * setting of a single field.
 */
#include "model/edit_commit.h"

#include "core/change_node.h"
#include "model/field_descriptor.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/scheduler.h"
#include "model/task.h"

bool FinishEdit(const EditCommit& edit)
{
    if (edit.edited)
        edit.edited->SetSaved(false);
    bool rescheduled = false;
    ProjectList* projects = OpenProjects();
    // This only marks the projects; the run itself comes from RecalcAllProjectsIfNeeded below.
    if (projects && edit.schedule == EditSchedule::EveryProjectWhole)
        projects->InvalidateSchedules();
    if (edit.edited && edit.schedule == EditSchedule::Whole)
        rescheduled = edit.edited->Schedule();
    // The recalculation stands left of the || so that it runs even when rescheduled is already
    // true.
    if (projects)
        rescheduled = RecalcAllProjectsIfNeeded(*projects) || rescheduled;
    else if (edit.edited)
        rescheduled = edit.edited->RecalcIfNeeded() || rescheduled;
    BroadcastChange(edit.sender, edit.code, edit.argument);
    BroadcastChange(edit.sender, edit.followingCode, edit.argument);
    return rescheduled;
}

void FinishCalendarEdit(ChangeNode* sender, int16_t code, bool workingTimeChanged)
{
    (void)FinishEdit({.sender = sender,
                      .code = code,
                      .schedule = workingTimeChanged ? EditSchedule::EveryProjectWhole : EditSchedule::WhenStale});
}

void CommitUndoWalk(int16_t code, int32_t argument)
{
    (void)FinishEdit({.sender = ChangeNode::Root(), .code = code, .argument = int16_t(argument)});
}

void ScheduleBeforeFieldEdit(Project& project, const FieldDescriptor& descriptor)
{
    if (descriptor.Has(FieldFlag::ScheduleBeforeEdit))
        (void)project.RecalcIfNeeded();
}

void NoteFieldEdited(Task& task, const FieldDescriptor& descriptor)
{
    if (descriptor.Has(FieldFlag::RescheduleAfterEdit))
        task.MarkChanged();
}
