/*
 * Each record function hands RecordUndo an object and a plain function that raises a mark on it,
 * so no earlier value of the mark is saved. The setters take void* to share one signature, so each
 * must be paired with an object of exactly the type it casts to.
 */
#include "model/changed_mark_undo.h"

#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/project.h"
#include "model/task.h"

namespace {

void SetTaskScheduleMark(void* object)
{
    auto* task = static_cast<Task*>(object);
    task->state |= TaskState::ScheduleChanged;
    // A task without a project gets only its own mark.
    if (task->project)
        task->project->MarkNeedsSchedule(false);
}

void SetProjectScheduleMark(void* object) { static_cast<Project*>(object)->MarkNeedsSchedule(false); }

void SetProjectFullRecalculationMark(void* object) { static_cast<Project*>(object)->MarkNeedsSchedule(true); }

void SetBaselineRangeMark(void* object) { static_cast<Project*>(object)->flags2 |= Project::kBaselineRangeStale; }

}  // namespace

bool RecordTaskScheduleMark(Task& task) { return RecordUndo<DirtyUndo>(&task, SetTaskScheduleMark); }

bool RecordProjectScheduleMark(Project& project, bool fullRecalculation)
{
    return RecordUndo<DirtyUndo>(&project,
                                 fullRecalculation ? SetProjectFullRecalculationMark : SetProjectScheduleMark);
}

bool RecordBaselineRangeMark(Project& project) { return RecordUndo<DirtyUndo>(&project, SetBaselineRangeMark); }
