/*
 * Puts resource assignments on a task and takes them off. AddAssignment refuses or builds one,
 * links it into the task's chain, then gives it remaining work, past actual work and the preferred
 * units mode, in that order. FindOrAddAssignment is the raw route, used when a member project's
 * work is added to its subproject task. Registration stores these operations in the task value
 * sums and the subproject copier cell, so the model reaches them through function pointers.
 */
#include "resource/assignment_list_ops.h"

#include "resource/distribution_settings.h"
#include "resource/calendar_registrations.h"
#include "model/schedule_seams.h"

#include "frame/services/frame_services.h"
#include "model/assignment_link.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_value_sums.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/task_assignments.h"

namespace {

// The result is always false, so a caller can store the reason and fail in one return statement; a
// null messageId drops the reason.
bool Refuse(int16_t id, int16_t* messageId)
{
    if (messageId)
        *messageId = id;
    return false;
}

// Where the new assignment goes: the element it follows in the chain (null: the end).
TaskAssignment* PlaceAfter(Task& task, bool append, bool insertBefore, TaskAssignment* neighbour)
{
    if (append)
        return nullptr;
    if (insertBefore) {
        // The own assignment heads the chain, so following it means standing first among the real
        // assignments.
        if (!neighbour || neighbour == &task.ownAssignment)
            return &task.ownAssignment;
        TaskAssignment* before = AssignmentBefore(task, neighbour);
        return before ? before : nullptr;
    }
    return neighbour;
}

const Calendar* SpreadCalendar(const Task& task, const Assignment& assignment)
{
    // The task's calendar is used when the task overrides resource calendars or the resource has
    // none to offer.
    if ((task.displayOptions & TaskDisplay::OverrideResCal) || !assignment.resource || !assignment.resource->calendar)
        return task.EffectiveCalendar();
    return assignment.resource->calendar;
}

}  // namespace

bool AddAssignment(Task& task, Resource* resource, bool append, bool insertBefore, TaskAssignment* neighbour, bool raw,
                   int16_t* messageId)
{
    // No message id is written here, so a caller must not rely on one after this failure.
    if (!resource)
        return false;
    if (task.Is(TaskOption::External))
        return Refuse(kExternalTaskAssignment, messageId);
    if (AssignmentList(task).HasResource(resource))
        return Refuse(kResourceAlreadyAssigned, messageId);
    const int16_t mode = raw ? UnitsMode::Spreadsheet : UnitsMode::Uniform;
    auto* assignment = new Assignment(resource, mode, resource->defaultRate, 0.0, resource->workUnit, &task);
    if (!assignment)
        return Refuse(kNoMemoryForAssignment, messageId);
    // Nothing is linked yet, so deleting the object is all the undoing this refusal needs. Raw
    // adds pass, which lets the subproject copier bring in resources.
    if (task.Is(TaskOption::Subproject) && !raw) {
        delete assignment;
        return Refuse(kNewResourceOnSubproject, messageId);
    }
    // A stray neighbour counts as none: the assignment then goes first with insertBefore and last
    // without it.
    if (neighbour && neighbour != &task.ownAssignment && !AssignmentBefore(task, neighbour))
        neighbour = nullptr;  // not an element of this task's list
    LinkAssignment(task, assignment, PlaceAfter(task, append, insertBefore, neighbour));

    // A hammock gets no minutes, because RemainingValue works out its units from the span up to
    // the task's finish.
    if (!task.Is(TaskOption::Hammock) && !raw) {
        const int32_t work = task.MaxRemainingWork();
        if (work > 0)
            assignment->SetRemainingMinutes(work);
    }
    const GlobalPreferences& preferences = GetGlobalPreferences();
    if (preferences.spreadActualWork && task.actualStart >= 0) {
        // completedThrough can carry a sign, so its magnitude is taken before it is compared with
        // actualStart.
        const DateTime through = SignedDateMagnitude(task.completedThrough);
        const Calendar* calendar = SpreadCalendar(task, *assignment);
        const bool overtime = task.overtime != 0;
        const int32_t minutes = calendar && through > task.actualStart
                                    ? calendar->WorkingMinutesBetween(task.actualStart, through, overtime)
                                    : 0;
        // The work already done, at the assignment's rate.
        if (minutes > 0)
            assignment->actual.Spread(task.actualStart, through, assignment->UniformUnits(minutes), calendar, overtime,
                                      assignment->OwnerCalendars(), 0.0, 0.0);
    }
    if (!raw) {
        // New assignments spread their work as Assignment Preferences say.
        const int16_t defaultMode = GetDistributionSettings().defaultDistribution;
        // A preference outside the range from Uniform to Spreadsheet is ignored, and the
        // assignment stays Uniform.
        if (defaultMode >= UnitsMode::Uniform && defaultMode <= UnitsMode::Spreadsheet &&
            defaultMode != assignment->unitsMode)
            assignment->SetUnitsMode(defaultMode);
        task.ownAssignment.ClearDistributions();
    }
    task.MarkChanged();
    return true;
}

Assignment* FindOrAddAssignment(Task& task, Resource* resource)
{
    if (!resource)
        return nullptr;
    if (Assignment* found = AssignmentList(task).FindByResource(resource))
        return found;
    // The null message id discards the reason of a refusal; the caller sees only null.
    if (!AddAssignment(task, resource, true, false, nullptr, true, nullptr))
        return nullptr;
    // AddAssignment returns only a bool, so the new assignment is looked up by its resource.
    return AssignmentList(task).FindByResource(resource);
}

void AssignmentList::RemoveResource(Resource* resource)
{
    Assignment* assignment = FindByResource(resource);
    if (!assignment)
        return;
    // The list holds its task as const, while removal changes it.
    Task& task = const_cast<Task&>(task_);
    task.RemoveAssignment(assignment);
    if (task.project)
        task.project->SetSaved(false);
}

namespace {

// A subproject task takes each real assignment of the member project's task: the resource's
// assignment found or added on the subproject task, then the member's work added to it. The
// summed work keeps its units on the segments, so the assignment is in Spreadsheet mode.
void CopySubprojectAssignments(Task& subproject, const Task& memberTask, DateTime start)
{
    for (TaskAssignment* a = memberTask.FirstRealAssignment(); a; a = a->nextAssignment) {
        const auto* source = AsResourceAssignment(a);
        if (!source || !source->resource)
            continue;
        // Two source assignments of one resource end in one target: the first may create it, the
        // next finds it and adds its work.
        Assignment* target = FindOrAddAssignment(subproject, source->resource);
        if (!target)
            continue;
        if (target->unitsMode != UnitsMode::Spreadsheet)
            Change(target->unitsMode, int16_t(UnitsMode::Spreadsheet));
        target->CopyWork(start, *source);
    }
}

}  // namespace

void RegisterAssignmentListOperations()
{
    SubprojectAssignmentCopierCell() = &CopySubprojectAssignments;
    TaskValueSums& sums = GetTaskValueSums();
    // Accepts a resource, or an assignment standing for its resource; other records, null
    // included, do nothing.
    sums.addAssignment = [](Task& task, DataRecord* named) {
        Resource* resource = dynamic_cast<Resource*>(named);
        if (!resource)
            if (auto* assignment = dynamic_cast<Assignment*>(named))
                resource = assignment->resource;
        if (resource)
            AddAssignment(task, resource, true, false, nullptr, false, nullptr);
    };
    sums.removeAssignment = [](Task& task, DataRecord* assignment) {
        if (auto* real = dynamic_cast<TaskAssignment*>(assignment))
            task.RemoveAssignment(real);
    };
    sums.clearAssignments = [](Task& task) { task.RemoveAllAssignments(); };
}
