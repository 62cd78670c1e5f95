// The operations that keep a task consistent when it is edited: the undo-aware changed mark,
// the cached durations and progress, and the setters of duration, delay, resume date,
// progress and schedule type. Every change of a stored value records a data undo record first.
#include "calendar/calendar.h"
#include "calendar/period_set.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "frame/services/frame_services.h"
#include "model/changed_mark_undo.h"
#include "model/project.h"
#include "model/schedule_seams.h"
#include "model/task.h"
#include "model/task_value_sums.h"
#include "model/undo_store.h"
#include "resource/services/resource_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The assignments that carry the task's work: the real ones, or the own one when there are none.
template <class F>
void ForEachWorkAssignment(Task& task, F&& f)
{
    // The link to the next assignment is read after f returns, so f must not unlink or delete the
    // assignment it is given.
    if (TaskAssignment* real = task.FirstRealAssignment()) {
        for (TaskAssignment* a = real; a; a = a->nextAssignment)
            f(*a);
    } else {
        f(task.ownAssignment);
    }
}

template <class F>
void ForEachWorkAssignment(const Task& task, F&& f)
{
    // The const is cast away only to share the walk above; the callback still sees each assignment
    // as const, so const queries cannot change one through it.
    ForEachWorkAssignment(const_cast<Task&>(task),
                          [&](TaskAssignment& a) { f(static_cast<const TaskAssignment&>(a)); });
}

// What a task has done of its work and the whole of it, in one measure.
struct ProgressAmounts {
    double done = 0.0;
    double total = 0.0;
};

// Nothing is done of a task that has not started.
struct ProgressRules {
    bool started = false;
    bool actualPlusRemaining = false;  // the whole is the done plus the remaining work
};

// Working minutes stand for both measures while no resource layer prices the work.
ProgressAmounts MinutesOfWork(Task& task, ProgressRules rules)
{
    ProgressAmounts amounts;
    double remaining = 0.0;
    double effort = 0.0;
    ForEachWorkAssignment(task, [&](const TaskAssignment& a) {
        // An unstarted task counts nothing as done, even when its assignments hold actual minutes.
        amounts.done += rules.started ? a.ActualWorkMinutes() : 0;
        remaining += a.RemainingWorkMinutes();
        effort += a.TotalWorkMinutes();
    });
    // For a started task both totals agree, since actual minutes are total minus remaining. They
    // differ for an unstarted one: with 60 actual and 120 remaining minutes, done plus remaining
    // gives 120 and the effort gives 180.
    amounts.total = rules.actualPlusRemaining ? amounts.done + remaining : effort;
    return amounts;
}

// The amounts the Gantt effort measure names, over the resource assignments it counts.
ProgressAmounts ValuesOfWork(const Task& task, const GanttEffortMeasure& measure, ProgressRules rules)
{
    const bool units = !measure.inCost;
    ProgressAmounts amounts;
    for (const TaskAssignment* a = task.FirstRealAssignment(); a; a = a->nextAssignment) {
        if (!measure.allResources && !a->IsLaborAssignment())
            continue;
        const double done = !rules.started            ? 0.0
                            : measure.byWorkPerformed ? a->ValueOfKind(kWorkPerformedValues, units)
                                                      : a->ValueOfKind(kActualValues, units);
        amounts.done += done;
        // Work performed is measured against the baseline, so under this measure the remaining
        // work and the actualPlusRemaining rule play no part in the total.
        if (measure.byWorkPerformed)
            amounts.total += a->ValueOfKind(kBaselineValues, units);
        else if (rules.actualPlusRemaining)
            amounts.total += done + a->ValueOfKind(kRemainingValues, units);
        else
            amounts.total += a->ValueOfKind(kEffortValues, units);
    }
    return amounts;
}

}  // namespace

// ---- Change marking ----

void Task::MarkChanged()
{
    // undoSerial holds the undo group in which the mark was last recorded, so many edits in one
    // group record it once. The serial advances only when recording succeeds, which lets the next
    // call try again. The record comes before the state bit is set, while the old state is still
    // there to be kept. The project below follows the same pattern with its own serial.
    UndoManager* manager = UndoManager::Instance();
    const bool recording = manager && manager->IsRecording();
    if (recording && undoSerial != manager->GroupSerial()) {
        if (RecordTaskScheduleMark(*this))
            undoSerial = manager->GroupSerial();
    }
    state |= TaskState::ScheduleChanged;
    if (!project)
        return;
    if (recording && project->undoSerial != manager->GroupSerial()) {
        if (RecordProjectScheduleMark(*project, false))
            project->undoSerial = manager->GroupSerial();
    }
    project->MarkNeedsSchedule(false);
}

void Task::ResetCaches()
{
    // A negative value means stale. RefreshDurations tests only cachedCompleted and
    // ProgressFraction only cachedDoneAmount, so each group has to be reset as a whole.
    cachedCompleted = cachedRemaining = cachedTotal = -1;
    cachedDoneAmount = cachedTotalAmount = -1.0f;
}

// ---- Durations ----

namespace {

// An unknown date (-1), a reversed or empty span and a missing calendar all count as 0 minutes, so
// callers pass the task's dates without checking them first.
int32_t WorkingMinutes(const Task& task, DateTime from, DateTime to)
{
    const Calendar* calendar = task.EffectiveCalendar();
    if (!calendar || from < 0 || to < 0 || to <= from)
        return 0;
    return calendar->WorkingMinutesBetween(from, to, task.overtime != 0);
}

}  // namespace

void Task::RefreshDurations()
{
    if (cachedCompleted >= 0)
        return;
    // An external task is measured by its dates alone; its assignments are not asked. Its total is
    // therefore exactly completed plus remaining.
    if (Is(TaskOption::External)) {
        const int32_t done =
            actualStart >= 0 ? WorkingMinutes(*this, actualStart, SignedDateMagnitude(completedThrough)) : 0;
        const int32_t remaining = WorkingMinutes(*this, remainingStart, schedFinish);
        cachedCompleted = done;
        cachedRemaining = remaining;
        cachedTotal = done + remaining;
        return;
    }
    int32_t done = 0, remaining = 0, total = 0;
    // Assignments run side by side, so the longest one counts, not the sum: totals of 300 and 480
    // minutes give 480.
    ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
        done = std::max(done, a.ActualWorkMinutes());
        remaining = std::max(remaining, a.RemainingWorkMinutes());
        total = std::max(total, a.TotalWorkMinutes());
    });
    // The completed and remaining parts are the working time of the union of the work periods.
    if (const Calendar* calendar = EffectiveCalendar()) {
        PeriodSet donePeriods;
        PeriodSet remainingPeriods;
        // When the periods cannot be collected, the maxima found above stand. The total is not
        // replaced in either case, so completed plus remaining need not add up to it, for instance
        // when two assignments work at different times.
        if (CollectWorkPeriods(donePeriods, remainingPeriods, *calendar, overtime != 0, false)) {
            done = donePeriods.WorkingTime(*calendar, overtime != 0);
            remaining = remainingPeriods.WorkingTime(*calendar, overtime != 0);
        }
    }
    cachedCompleted = done;
    cachedRemaining = remaining;
    cachedTotal = total;
}

namespace {

// The work periods of one assignment: its completed work from its actual start, then its
// remaining work from where the completed work ended (or the resume date) or, unstarted, from
// the task's remaining start.
bool AddWorkOfAssignment(const Task& task, const TaskAssignment& a, PeriodSet& done, PeriodSet& remaining,
                         const Calendar& calendar, bool overtime)
{
    bool ok = true;
    const int32_t actual = a.ActualWorkMinutes();
    DateTime resume = std::max(task.schedStart, task.remainingStart);
    if (actual > 0) {
        // The start falls back in steps: the assignment's own actual start, then the task's, then
        // the scheduled start.
        const DateTime start =
            a.ActualStart() >= 0 ? a.ActualStart() : (task.actualStart >= 0 ? task.actualStart : task.schedStart);
        const DateTime end = calendar.AddWorkingMinutes(start, actual, overtime);
        ok = done.Add(start, end, calendar, overtime) && ok;
        // A resume date of -1 loses to the end of the completed work. With 120 minutes done from
        // 08:00, 60 left and a resume date of 13:00 on a day without breaks, the done period is
        // 08:00 to 10:00 and the remaining one 13:00 to 14:00.
        resume = std::max(end, task.resumeDate);
    }
    const int32_t rest = a.RemainingWorkMinutes();
    if (rest > 0 && resume >= 0)
        ok = remaining.Add(resume, calendar.AddWorkingMinutes(resume, rest, overtime), calendar, overtime) && ok;
    return ok;
}

}  // namespace

// Adds to the two sets without emptying them, so a caller may pass one set for both, as
// DateAtFraction does to get all the work together. False means that some period could not be
// held; the other periods are still added, because each Add stands before the "&& ok" and runs
// even after a failure.
bool Task::CollectWorkPeriods(PeriodSet& done, PeriodSet& remaining, const Calendar& calendar, bool overtime, bool)
{
    bool ok = true;
    const bool complete = (marks & TaskMark::Complete) != 0;
    // With this preference the scheduled remaining span joins the remaining set in addition to
    // what the branches below add. A complete task has no such span.
    if (GetGlobalPreferences().ganttShowRemaining && !complete && remainingStart >= 0 && schedFinish > remainingStart)
        ok = remaining.Add(remainingStart, schedFinish, calendar, overtime) && ok;
    if (Is(TaskOption::External)) {
        if (actualStart >= 0 && SignedDateMagnitude(completedThrough) > actualStart)
            ok = done.Add(actualStart, SignedDateMagnitude(completedThrough), calendar, overtime) && ok;
        if (!complete && remainingStart >= 0 && schedFinish > remainingStart)
            ok = remaining.Add(remainingStart, schedFinish, calendar, overtime) && ok;
        return ok;
    }
    if (state & TaskState::ProgressOverride) {
        // The work periods split at the progress date instead of the assignments' own split.
        PeriodSet all;
        ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
            ok = AddWorkOfAssignment(*this, a, all, all, calendar, overtime) && ok;
        });
        PeriodSet before;
        PeriodSet after;
        // Truncating cuts a set in place, so each side of the progress date needs its own copy of
        // all the work.
        ok = before.AddSet(all, calendar, overtime) && after.AddSet(all, calendar, overtime) && ok;
        before.TruncateAfter(progressDate);
        after.TruncateBefore(progressDate);
        ok = done.AddSet(before, calendar, overtime) && remaining.AddSet(after, calendar, overtime) && ok;
        return ok;
    }
    ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
        ok = AddWorkOfAssignment(*this, a, done, remaining, calendar, overtime) && ok;
    });
    return ok;
}

int32_t Task::Duration()
{
    RefreshDurations();
    return cachedTotal;
}

int32_t Task::CompletedDuration()
{
    RefreshDurations();
    return cachedCompleted;
}

int32_t Task::RemainingDuration()
{
    RefreshDurations();
    return cachedRemaining;
}

double Task::PercentComplete()
{
    RefreshDurations();
    // The sum is formed in 64 bits so that two large minute counts cannot overflow. 90 completed
    // and 270 remaining minutes give 0.25.
    const int64_t c = cachedCompleted;
    const int64_t r = cachedRemaining;
    if (c + r != 0)
        return std::min(1.0, double(c) / double(c + r));
    // A task without any minutes, such as a milestone, is either wholly done or not at all,
    // depending on whether its progress has reached the finish.
    return completedThrough != 0 && SignedDateCompare(completedThrough, schedFinish) >= 0 ? 1.0 : 0.0;
}

double Task::ProgressFraction()
{
    if (cachedDoneAmount < 0.0f) {
        const ProgressRules rules{actualStart >= 0, GetGlobalPreferences().ganttProgressActualRemaining != 0};
        // The resource layer's measure is used when it provides one; otherwise plain minutes stand
        // in. The amounts stay cached until cachedDoneAmount is negative again, so a changed
        // preference or measure shows only after ResetCaches.
        const ResourceServices& resources = GetResourceServices();
        ProgressAmounts amounts = Provided(resources, &ResourceServices::ganttEffortMeasure)
                                      ? ValuesOfWork(*this, resources.ganttEffortMeasure(), rules)
                                      : MinutesOfWork(*this, rules);
        // A complete task counts as done in full whatever is left in its assignments: 300 done of
        // 400 becomes 300 of 300.
        if (marks & TaskMark::Complete)
            amounts.total = amounts.done;
        cachedDoneAmount = float(amounts.done);
        cachedTotalAmount = float(amounts.total);
    }
    // -1 tells the caller that there is nothing to measure, which differs from 0.0 for work not
    // yet begun. Done work without any total counts as finished.
    if (cachedDoneAmount <= 0.0f && cachedTotalAmount <= 0.0f)
        return -1.0;
    if (cachedTotalAmount <= 0.0f)
        return 1.0;
    return double(cachedDoneAmount) / double(cachedTotalAmount);
}

// Adds this task to running values that the caller keeps over several tasks, so the caller must
// set them to their starting values first. Summing amounts instead of fractions lets larger tasks
// weigh more in a combined bar.
void Task::AccumulateBarValues(DateTime& earliest, double& done, double& total, DateTime date)
{
    ProgressFraction();  // fills the two amounts when stale
    done += double(cachedDoneAmount);
    total += double(cachedTotalAmount);
    if (IsProgressBefore(date) && remainingStart < earliest)
        earliest = remainingStart;
}

DateTime Task::DateAtFraction(double fraction)
{
    if (fraction < 0.0)
        return -1;
    const Calendar* calendar = EffectiveCalendar();
    if (!calendar)
        return -1;
    PeriodSet periods;
    // Both roles go to the same set, which yields the completed and remaining work as one run of
    // periods. No calendar, no work or a failed collection gives -1.
    if (!CollectWorkPeriods(periods, periods, *calendar, overtime != 0, false) || periods.IsEmpty())
        return -1;
    if (fraction <= 0.0)
        return periods.FirstStart();
    if (fraction >= 1.0)
        return periods.LastEnd();
    const int32_t total = periods.WorkingTime(*calendar, overtime != 0);
    // The fraction is taken of working time, not of elapsed time: 0.25 of 480 working minutes is
    // the point 120 working minutes into the periods, with the gaps between them skipped.
    return periods.DateAfterWorkingTime(int32_t(fraction * total), *calendar, overtime != 0);
}

void Task::SetDuration(int32_t minutes)
{
    const int32_t current = Duration();
    if (minutes == current)
        return;
    // The task's work changes: the next run must lay it out again.
    MarkChanged();
    if (!FirstRealAssignment()) {
        ownAssignment.SetTotalMinutes(minutes);
        return;
    }
    // Lengthening gives every assignment the new duration, while shortening cuts only those that
    // are longer. With assignments of 300 and 480 minutes, 600 sets both to 600, but 400 leaves
    // the first at 300 and cuts the second to 400.
    for (TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment) {
        if (minutes > current || a->TotalWorkMinutes() > minutes)
            a->SetTotalMinutes(minutes);
    }
}

void Task::SetRemainingDuration(int32_t minutes)
{
    const int32_t current = RemainingDuration();
    if (minutes == current)
        return;
    if (!FirstRealAssignment()) {
        ownAssignment.SetRemainingMinutes(minutes);
        return;
    }
    // The same rule as in SetDuration, applied to what is left: with 100 and 200 minutes
    // remaining, 150 leaves the first alone and cuts the second to 150.
    for (TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment) {
        if (minutes > current || a->RemainingWorkMinutes() > minutes)
            a->SetRemainingMinutes(minutes);
    }
}

void Task::SetFinishDate(DateTime date)
{
    // A finish before the remaining start is pulled up to it, which leaves 0 remaining minutes.
    // The completed work is not touched, and every working assignment gets the same remaining
    // length.
    date = std::max(date, remainingStart);
    MarkChanged();
    const int32_t remaining = WorkingMinutes(*this, remainingStart, date);
    ForEachWorkAssignment(*this, [&](TaskAssignment& a) { a.SetRemainingMinutes(remaining); });
}

// ---- PERT ----

int32_t Task::PertExpected(int32_t optimistic, int32_t mostLikely, int32_t pessimistic) const
{
    int64_t wo = 1, wm = 4, wp = 1;
    if (project) {
        wo = project->pertWeights[0];
        wm = project->pertWeights[1];
        wp = project->pertWeights[2];
    }
    // Weights that do not sum to more than 0 cannot serve as a divisor, so the usual 1, 4, 1 takes
    // their place.
    if (wo + wm + wp <= 0) {
        wo = 1;
        wm = 4;
        wp = 1;
    }
    // The products are formed in 64 bits, and the result is clamped before it is narrowed.
    // Estimates of 60, 120 and 300 minutes with weights 1, 4, 1 give 840 / 6 = 140.
    const int64_t expected =
        (int64_t(optimistic) * wo + int64_t(mostLikely) * wm + int64_t(pessimistic) * wp) / (wo + wm + wp);
    return int32_t(
        std::clamp<int64_t>(expected, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Task::PertGivesDuration() { return PertExpected(pertOptimistic, pertMostLikely, pertPessimistic) == Duration(); }

void Task::PertFromDuration()
{
    // Three equal estimates average to themselves under any usable weights, so the duration comes
    // back unchanged. Estimates that already give the duration are kept, with their spread.
    if (!PertGivesDuration())
        pertOptimistic = pertMostLikely = pertPessimistic = Duration();
}

void Task::ApplyPert()
{
    const int32_t expected = PertExpected(pertOptimistic, pertMostLikely, pertPessimistic);
    if (expected != Duration())
        SetDuration(expected);
}

// ---- Delay and resume date ----

bool Task::CanEditDelay() const
{
    if (Is(TaskOption::External))
        return false;
    // A started task has a delay to edit only as a gap before its remaining work, so it must be
    // allowed to split. An unstarted one loses its delay to an entered actual start, which
    // FixedStart uses to pin it.
    if (actualStart >= 0)
        return (displayOptions & TaskDisplay::CanSplit) && !Is(TaskOption::Subproject);
    return enteredActualStart < 0;
}

void Task::SetDelay(int32_t minutes)
{
    if (!CanEditDelay())
        return;
    if (actualStart >= 0) {
        // A started task that may split keeps no Delay of its own: its remaining work resumes
        // that many working minutes after the work done so far (no delay: at once).
        DateTime resume = -1;
        if (minutes > 0) {
            const Calendar* calendar = EffectiveCalendar();
            const DateTime done = SignedDateMagnitude(completedThrough);
            if (!calendar || done < 0)
                return;
            resume = calendar->AddWorkingMinutes(done, minutes, overtime != 0);
        }
        if (resume == resumeDate)
            return;
        // SetResumeDate writes the field without an undo record of its own, so the old value is
        // recorded here first. The test above keeps an unchanged date from leaving an empty
        // record.
        RecordUndo<DataUndo>(&resumeDate, uint16_t(sizeof resumeDate));
        SetResumeDate(resume);
        return;
    }
    if (StoreWithUndo(delay, minutes))
        MarkChanged();
}

void Task::SetDelayUntil(DateTime date)
{
    MarkChanged();
    if (date >= 0) {
        if (!CanEditDelay())
            return;
        if (actualStart < 0) {
            // The delay counts from where the links would place the task: with a link start of
            // 08:00 and a date of 10:00 it is 120 working minutes, and a date before the link
            // start gives 0.
            StoreWithUndo(delay, std::max<int32_t>(0, WorkingMinutes(*this, linkStart, date)));
        } else if (linkStart < date) {
            RecordUndo<DataUndo>(&resumeDate, uint16_t(sizeof resumeDate));
            SetResumeDate(date);
        }
        return;
    }
    // A negative date takes away both forms of delay, whichever of them the task was using.
    StoreWithUndo(delay, int32_t(0));
    RecordUndo<DataUndo>(&resumeDate, uint16_t(sizeof resumeDate));
    SetResumeDate(-1);
}

void Task::SetResumeDate(DateTime date)
{
    if (date > 0 && actualStart >= 0) {
        const DateTime done = SignedDateMagnitude(completedThrough);
        const Calendar* calendar = EffectiveCalendar();
        // A gap holding no working time is no real split, so the resume date moves back to the end
        // of the completed work. With work done until Friday 17:00 and a free weekend, a resume
        // date of Monday 08:00 becomes Friday 17:00.
        if (done < date && calendar && !calendar->HasWorkBetween(done, date, overtime != 0))
            date = done;
    }
    if (date == resumeDate)
        return;
    // Stored directly: callers record the old resume date for undo before they call.
    resumeDate = date;
    MarkChanged();
}

// ---- Progress ----

DateTime Task::ProgressDate() const
{
    if (state & TaskState::ProgressOverride)
        return progressDate;
    if (actualStart < 0)
        return 0;
    return completedThrough;
}

void Task::SetProgressOverride(bool on)
{
    // Read before the state changes, because ProgressDate chooses its source by the very bit that
    // is switched here. Switching on thus begins from the progress shown so far, but not before
    // the scheduled start.
    const DateTime current = ProgressDate();
    const uint8_t newState =
        on ? uint8_t(state | TaskState::ProgressOverride) : uint8_t(state & ~TaskState::ProgressOverride);
    StoreWithUndo(state, newState);
    if (on)
        StoreWithUndo(progressDate, SignedDateCompare(current, schedStart) < 0 ? schedStart : current);
}

void Task::SetProgressOverrideDate(DateTime signedDate) { StoreWithUndo(progressDate, signedDate); }

bool Task::MakeSubprojectOf(Project& member)
{
    // The member project is scheduled first so that its start, which the copied work is placed by,
    // is up to date.
    member.Schedule();
    const DateTime start = member.StartOf();
    ClearProgress();
    // This must come after ClearProgress, which removes the Subproject bit.
    StoreWithUndo(options, uint8_t(options | TaskOption::Subproject));
    if (Is(TaskOption::Hammock)) {
        // A hammock gives up both its hammock and its ALAP bits; other tasks keep ALAP.
        SetHammock(false);
        StoreWithUndo(options, uint8_t(options & ~TaskOption::Alap));
    }
    StoreWithUndo(displayOptions, uint8_t(displayOptions & ~TaskDisplay::OverrideResCal));
    StoreWithUndo(calendar, member.calendar);
    // Without a registered copier the assignments keep what they hold and no member work is rolled
    // up. External tasks of the member are left out of the sum.
    if (SubprojectAssignmentCopier copy = SubprojectAssignmentCopierCell()) {
        // The members' work is summed afresh: what an earlier roll-up gave is emptied first.
        for (TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment)
            a->ClearDistributions();
        for (NumberListNode* node = member.firstNumber; node; node = node->next)
            if (node->task && !node->task->Is(TaskOption::External))
                copy(*this, *node->task, start);
    }
    MarkChanged();
    // The task's actual and baseline dates are derived from the assignments, so they are renewed
    // only once all members have been copied in.
    UpdateActualsFromAssignments();
    UpdateBaselineFromAssignments();
    StoreWithUndo(schedStart, start);
    if (project)
        project->Schedule();
    return true;
}

bool Task::SetCompletedThrough(DateTime v)
{
    // The date is held within the scheduled span. Past the finish it becomes the negative finish,
    // which includes the finish minute; before the start it becomes the start itself.
    if (SignedDateCompare(v, schedFinish) > 0)
        v = -schedFinish;
    if (SignedDateCompare(v, schedStart) < 0)
        v = schedStart;

    if (SignedDateCompare(v, completedThrough) > 0) {
        // Nothing to move when the work is already done that far.
        const DateTime reached = GetGlobalPreferences().ganttShowRemaining ? remainingStart : SubprojectProgressDate();
        if (v == reached)
            return true;
    }
    if (actualStart < 0 && v == schedStart)
        return true;

    MarkChanged();
    // Each assignment splits its work at the date, on its own calendar and from where its own
    // work lies; work counted in minutes only is done up to the completed-through instant on
    // the task's calendar (a negative date includes its minute).
    const DateTime oldPoint = completedThrough;
    // (A date read from a damaged file can be the last instant there is: it stays there.)
    const DateTime magnitude = SignedDateMagnitude(v);
    const DateTime through = v < 0 ? (magnitude < INT32_MAX ? magnitude + 1 : magnitude) : v;
    const int32_t completed = WorkingMinutes(*this, schedStart, through);
    ForEachWorkAssignment(*this, [&](TaskAssignment& a) {
        // An assignment that counts in minutes only is capped at its own total: 300 completed
        // minutes mark a 240-minute assignment as fully done and leave a 480-minute one with 180.
        if (!a.MoveProgressPoint(oldPoint, v))
            a.SetCompletedMinutes(std::min(completed, a.TotalWorkMinutes()));
    });
    if (!FirstRealAssignment()) {
        // A started task keeps its start when its progress returns to it.
        if (actualStart >= 0)
            ownAssignment.SetProgress(actualStart, v);
        else if (completed > 0 || SignedDateCompare(v, schedStart) > 0)
            ownAssignment.SetProgress(schedStart, v);
        else
            ownAssignment.SetProgress(-1, 0);
    }
    // This must precede SetResumeDate, which tests actualStart and measures the gap from
    // completedThrough.
    UpdateActualsFromAssignments();

    const DateTime splitPoint = SignedDateMagnitude(v);
    RecordUndo<DataUndo>(&resumeDate, uint16_t(sizeof resumeDate));
    SetResumeDate(Is(TaskOption::Alap) ? DateTime(-1) : splitPoint);
    // Progress back at the scheduled start turns the distance from the link start into a delay, so
    // the task holds its place: a link start of 08:00 and a start of 10:00 give 120 working
    // minutes.
    if (v == schedStart)
        StoreWithUndo(delay, std::max<int32_t>(0, WorkingMinutes(*this, linkStart, splitPoint)));
    // Progress moves the rest of the network at once when the user asked for that.
    if (project && GetGlobalPreferences().recalcAfterProgress)
        project->Schedule();
    // What follows the progress (earned value) follows it whether or not the network moved.
    const bool forward = SignedDateCompare(v, oldPoint) > 0;
    for (TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment)
        a->ProgressMoved(forward);
    return true;
}

void Task::UpdateActualsFromAssignments()
{
    DateTime earliest = -1;
    DateTime latest = 0;
    ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
        const DateTime start = a.ActualStart();
        // Assignments without an actual start report -1 and are passed over, so they cannot win as
        // the earliest. If none has started, the task ends up with -1 and 0.
        if (start >= 0 && (earliest < 0 || start < earliest))
            earliest = start;
        latest = SignedDateMax(latest, a.CompletedThrough());
    });
    StoreWithUndo(actualStart, earliest);
    StoreWithUndo(completedThrough, latest);
}

void Task::UpdateBaselineFromAssignments()
{
    DateTime first = -1;
    DateTime last = -1;
    // The walk begins at the own assignment even when there are real ones, unlike the walk for
    // actuals, so a baseline span typed into the task still counts beside theirs.
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment) {
        if (a->BaselineStart() >= 0 && (first < 0 || a->BaselineStart() < first))
            first = a->BaselineStart();
        if (a->BaselineFinish() >= 0 && a->BaselineFinish() > last)
            last = a->BaselineFinish();
    }
    StoreWithUndo(baseStart, first);
    StoreWithUndo(baseFinish, last);
    if (project) {
        // The mark is recorded before the flag is set, so that undo can bring back the earlier
        // flags.
        RecordBaselineRangeMark(*project);
        project->flags2 |= Project::kBaselineRangeStale;
    }
}

void Task::RecomputeFromAssignments()
{
    StoreWithUndo(remainingStart, DateTime(-1));
    UpdateActualsFromAssignments();
    UpdateBaselineFromAssignments();
}

void Task::RefreshFromAssignments()
{
    // Each assignment renews its kept dates first, because the recomputation below reads only
    // those.
    for (TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        a->RefreshFromDistributions();
    RecomputeFromAssignments();
    if (actualStart < 0)
        StoreWithUndo(resumeDate, DateTime(-1));
}

void Task::SetFromMergedTotals(DateTime mergedActualStart, DateTime mergedCompletedThrough, DateTime start,
                               DateTime finish, bool hammock)
{
    MarkChanged();
    StoreWithUndo(calendar, static_cast<Calendar*>(nullptr));
    const Calendar* allPeriods = AllPeriodCalendar;
    auto minutes = [&](DateTime from, DateTime to) {
        if (from < 0 || to <= from)
            return int32_t(0);
        // With the task's calendar removed, time is counted on the calendar shared by all periods;
        // if there is none, every elapsed minute counts.
        return allPeriods ? allPeriods->WorkingMinutesBetween(from, to, false) : int32_t(to - from);
    };
    const int32_t actual =
        mergedActualStart >= 0 ? minutes(mergedActualStart, SignedDateMagnitude(mergedCompletedThrough)) : 0;
    const int32_t remaining = minutes(start, finish);
    // The total goes first because SetCompletedMinutes clamps to it. From an empty own assignment,
    // 120 actual and 240 remaining minutes make a total of 360, which is then split back into 120
    // and 240.
    ownAssignment.SetTotalMinutes(actual + remaining);
    ownAssignment.SetCompletedMinutes(actual);
    if (mergedActualStart >= 0) {
        ownAssignment.SetProgress(mergedActualStart, mergedCompletedThrough);
        StoreWithUndo(resumeDate, start);
    }
    const DateTime begin = mergedActualStart >= 0 ? mergedActualStart : start;
    StoreWithUndo(schedStart, begin);
    StoreWithUndo(linkStart, begin);
    StoreWithUndo(remainingStart, start);
    StoreWithUndo(schedFinish, finish);
    StoreWithUndo(options, hammock ? uint8_t(options | TaskOption::Hammock) : uint8_t(options & ~TaskOption::Hammock));
    UpdateActualsFromAssignments();
}

void Task::ClearProgress()
{
    StoreWithUndo(actualStart, DateTime(-1));
    StoreWithUndo(completedThrough, DateTime(0));
    StoreWithUndo(baseStart, DateTime(-1));
    StoreWithUndo(baseFinish, DateTime(-1));
    // More goes than the progress: the own assignment loses its minutes and baseline span, and the
    // task its baseline dates and Subproject bit. Real assignments keep their work;
    // MakeSubprojectOf empties those itself.
    ownAssignment.ClearDistributions();
    StoreWithUndo(options, uint8_t(options & ~TaskOption::Subproject));
    MarkChanged();
}

bool Task::SetHammock(bool on)
{
    if (Is(TaskOption::Hammock) == on)
        return false;
    MarkChanged();
    if (on) {
        // A hammock's length comes from its dates, not from work, so the remaining minutes of all
        // assignments, the own one included, are emptied.
        for (TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
            a->SetRemainingMinutes(0);
        StoreWithUndo(options, uint8_t(options | TaskOption::Hammock));
    } else {
        // The scheduled span turns back into work: a remaining start of 08:00 and a finish of
        // 12:00 give each working assignment 240 remaining minutes, if all that time is working
        // time.
        const int32_t span = WorkingMinutes(*this, remainingStart, schedFinish);
        ForEachWorkAssignment(*this, [&](TaskAssignment& a) { a.SetRemainingMinutes(span); });
        StoreWithUndo(options, uint8_t(options & ~TaskOption::Hammock));
    }
    return true;
}

void Task::SetCanSplit(bool on)
{
    if (on)
        displayOptions |= TaskDisplay::CanSplit;
    else
        displayOptions &= uint8_t(~TaskDisplay::CanSplit);
}

void Task::ProgressDateFromAssignments()
{
    // A progress date already at or past the finish stays; otherwise it follows the furthest
    // assignment, with the scheduled start as the least it can be.
    if (SignedDateCompare(progressDate, schedFinish) >= 0)
        return;
    DateTime latest = schedStart;
    ForEachWorkAssignment(*this,
                          [&](const TaskAssignment& a) { latest = SignedDateMax(latest, a.CompletedThrough()); });
    StoreWithUndo(progressDate, latest);
}

// ---- Start and finish helpers ----

DateTime Task::SubprojectProgressDate() const
{
    DateTime earliest = OpenDate;
    bool any = false;
    ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
        // The first date is taken as it is and later ones can only lower it. The result is the
        // point that all working assignments have reached, where UpdateActualsFromAssignments
        // finds the furthest one.
        earliest = any ? SignedDateMin(earliest, a.CompletedThrough()) : a.CompletedThrough();
        any = true;
    });
    return earliest;
}

DateTime Task::FixedStart() const
{
    // -1 means that the start is not fixed and the caller works it out. A started task that may
    // split gets -1, since its remaining work can still move; one that may not split continues
    // from the later of its resume date and its completed work.
    if (actualStart >= 0) {
        if (Is(TaskOption::Subproject))
            return actualStart;
        if (!(displayOptions & TaskDisplay::CanSplit))
            return std::max(resumeDate, SignedDateMagnitude(completedThrough));
        return -1;
    }
    if (enteredActualStart >= 0) {
        const DateTime projectStart = project ? project->startDate : 0;
        return WorkStartAtOrAfter(std::max(projectStart, enteredActualStart), WorkStartRule::KeepsPeriodEnd);
    }
    return -1;
}

DateTime Task::WorkStartAtOrAfter(DateTime d, WorkStartRule rule) const
{
    const Calendar* calendar = EffectiveCalendar();
    if (!calendar || d < 0)
        return d;
    const AssignmentWorkDates& dates = AssignmentWorkDatesCell();
    // The first working minute at or after d on the task's calendar: d itself when the working
    // minute before it ends there.
    const auto firstOnTaskCalendar = [&] {
        const DateTime first = calendar->AddWorkingMinutes(d, 1, overtime != 0) - 1;
        // The count is passed as a negative number. For 17:00 at the end of a working day, the
        // minute before begins at 16:59 and ends at 17:00, so 17:00 is kept; in the middle of the
        // night the next morning's start is given instead.
        const DateTime before = calendar->SubtractWorkingMinutes(d, -1, overtime != 0);
        return before + 1 == d ? d : first;
    };
    // Remaining work begins in the next working minute, not at the end of the period before it.
    const bool nextMinute = rule == WorkStartRule::NextWorkingInstant;
    bool found = false;
    DateTime earliest = 0;
    ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
        DateTime start = -1;
        // A real assignment starts on its own calendar; the own assignment on the task's.
        if (&a == &ownAssignment || !dates.workStartAtOrAfter || !dates.workStartAtOrAfter(a, d, start))
            start = a.TotalWorkMinutes() <= 0                    ? -1
                    : nextMinute && a.RemainingWorkMinutes() > 0 ? calendar->AddWorkingMinutes(d, 1, overtime != 0) - 1
                                                                 : firstOnTaskCalendar();
        if (start >= 0 && (!found || start < earliest)) {
            earliest = start;
            found = true;
        }
    });
    return found ? earliest : d;
}

DateTime Task::FinishFromStart(DateTime start, bool) const
{
    DateTime finish = start;
    // A started subproject cannot finish before the work already done.
    if (Is(TaskOption::Subproject) && actualStart >= 0)
        finish = std::max(finish, SignedDateMagnitude(completedThrough));
    const Calendar* calendar = EffectiveCalendar();
    if (!calendar || start < 0)
        return finish;
    const AssignmentWorkDates& dates = AssignmentWorkDatesCell();
    ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
        DateTime end = start;
        // The latest end wins. On the task's calendar, 240 and 480 remaining minutes from the same
        // start finish where the 480 minutes end.
        if (&a != &ownAssignment && dates.finishFromStart && dates.finishFromStart(a, start, end))
            finish = std::max(finish, end);
        else if (a.RemainingWorkMinutes() > 0)
            finish = std::max(finish, calendar->AddWorkingMinutes(start, a.RemainingWorkMinutes(), overtime != 0));
    });
    return finish;
}

DateTime Task::StartFromFinish(DateTime finish, bool useFixed) const
{
    if (useFixed) {
        const DateTime fixed = FixedStart();
        if (fixed >= 0)
            return fixed;
    }
    DateTime start = finish;
    const Calendar* calendar = EffectiveCalendar();
    if (calendar && finish >= 0) {
        const AssignmentWorkDates& dates = AssignmentWorkDatesCell();
        ForEachWorkAssignment(*this, [&](const TaskAssignment& a) {
            DateTime begin = -1;
            if (&a != &ownAssignment && dates.startFromFinish && dates.startFromFinish(a, finish, begin)) {
                if (begin >= 0)
                    start = std::min(start, begin);
            } else if (a.RemainingWorkMinutes() > 0) {
                // The earliest start wins, so that the longest remaining work still ends by the
                // finish. The minutes are negated because SubtractWorkingMinutes takes a negative
                // count.
                start =
                    std::min(start, calendar->SubtractWorkingMinutes(finish, -a.RemainingWorkMinutes(), overtime != 0));
            }
        });
    }
    // The start computed backwards is held to what is possible: not before the dependency date
    // while unstarted, nor before the completed work once started. Without useFixed neither limit
    // applies.
    if (useFixed) {
        if (actualStart < 0 && dependencyDate >= 0)
            start = std::max(start, dependencyDate);
        else if (actualStart >= 0)
            start = std::max(start, SignedDateMagnitude(completedThrough));
    }
    return start;
}

// ---- Queries ----

bool Task::HasRemainingWork() const
{
    if (marks & (TaskMark::ZeroSpan | TaskMark::Complete))
        return false;
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment) {
        if (a->HasSpreadRemaining())
            return true;
    }
    return false;
}

bool Task::ShowsProgress() const
{
    if (marks & TaskMark::Complete)
        return true;
    return !Is(TaskOption::Subproject) && actualStart >= 0 && !(displayOptions & TaskDisplay::CanSplit);
}

bool Task::HasNoWork() const
{
    // Not the plain opposite of HasRemainingWork, which also looks at the marks: a complete task
    // whose assignment still holds spread work gets false from both.
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment) {
        if (a->HasSpreadRemaining())
            return false;
    }
    return true;
}

bool Task::HasLaborAssignment() const
{
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        if (a->IsLaborAssignment())
            return true;
    return false;
}

bool Task::HasNoAssignedWork() const
{
    // A fixed amount of work counts too, even when no spread work remains.
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        if (a->HasSpreadRemaining() || a->HasFixedAmountOfWork())
            return false;
    return true;
}

bool Task::HasActualStartedAssignment() const
{
    for (const TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment)
        if (a->ActualStart() >= 0)
            return true;
    return false;
}

double Task::SumAssignmentValue(int16_t kind, bool asUnits) const
{
    double sum = 0.0;
    for (const TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment)
        sum += a->ValueOfKind(kind, asUnits);
    return sum;
}

double Task::SumAssignmentValueInRange(int16_t kind, bool asUnits, DateTime from, int32_t signedTo) const
{
    double sum = 0.0;
    for (const TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment)
        sum += a->ValueOfKindInRange(kind, asUnits, from, signedTo);
    return sum;
}

bool Task::HasResourceAssigned(const DataRecord* resource) const
{
    // Needed because the own assignment reports a null resource; without this test a null argument
    // would match it and give true for every task.
    if (!resource)
        return false;
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        if (a->AssignedResource() == resource)
            return true;
    return false;
}

bool Task::NoWorkInCompletionGap() const
{
    if (completedThrough == 0)
        return false;
    const DateTime done = SignedDateMagnitude(completedThrough);
    const DateTime resume = std::max(linkStart, resumeDate);
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment) {
        const Calendar* calendar = a->CalendarOfWork();
        if (!calendar)
            calendar = EffectiveCalendar();
        // Only a gap with working time in it counts, on each assignment's own calendar where it
        // has one. With no work at weekends, Friday 17:00 to Monday 08:00 is no gap, while Friday
        // 17:00 to Tuesday 08:00 is one.
        if (calendar && done < resume && calendar->HasWorkBetween(done, resume, overtime != 0))
            return false;
    }
    return true;
}

void Task::ResetAssignmentBaselines(bool respread)
{
    for (TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        a->ResetAssignmentBaseline(respread);
}

bool Task::AllAssignmentsFlagged() const
{
    // A task without real assignments gives true, as there is none that is unmarked.
    for (const TaskAssignment* a = FirstRealAssignment(); a; a = a->nextAssignment)
        if (!a->IsMarkedForDeletion())
            return false;
    return true;
}

bool Task::HasAssignmentBaselineData(bool againstTotal) const
{
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        if (a->WorkPerformedExceeds(againstTotal))
            return true;
    return false;
}

bool Task::AssignmentsInRange(PeriodSet& set, const Calendar& calendar, bool overtime) const
{
    // False stands for a missing baseline or one outside the set's window as well as for a period
    // that could not be held, so a caller cannot tell these apart.
    if (baseStart < 0 || baseFinish < set.WindowStart() || baseStart > set.WindowEnd())
        return false;
    bool ok = true;
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        ok = a->AddBaselinePeriods(set, calendar, overtime) && ok;
    return ok;
}

void Task::AddAssignmentPeriods(const TaskAssignment& assignment)
{
    // Adding the own assignment to itself would double its work.
    if (Is(TaskOption::Subproject) || &assignment == &ownAssignment)
        return;
    const int32_t actual = assignment.ActualWorkMinutes();
    const int32_t total = assignment.TotalWorkMinutes();
    if (actual <= 0 && total <= 0)
        return;
    const int32_t ownActual = ownAssignment.ActualWorkMinutes();
    // The total has to grow first, since SetCompletedMinutes clamps to it. With 60 of 100 own
    // minutes done, an assignment with 30 of 200 done gives a total of 300, then 90 done and 210
    // remaining.
    ownAssignment.SetTotalMinutes(ownAssignment.TotalWorkMinutes() + total);
    ownAssignment.SetCompletedMinutes(ownActual + actual);
    MarkChanged();
}

bool Task::IsProgressBefore(DateTime date) const
{
    // With an override in force the date asked for plays no part; what counts is whether the
    // override stops short of the finish.
    if (state & TaskState::ProgressOverride)
        return SignedDateCompare(progressDate, schedFinish) < 0;
    if ((marks & TaskMark::Complete) && actualStart >= 0) {
        for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment) {
            if (SignedDateCompare(a->CompletedThrough(), date) < 0)
                return true;
        }
        return false;
    }
    return true;
}

bool Task::DatesOverlap(int16_t kind, bool openEnded, DateTime from, DateTime to) const
{
    DateTime start = schedStart;
    DateTime finish = schedFinish;
    switch (kind) {
    case 2:
    case 8:
        start = baseStart;
        finish = baseFinish;
        break;
    case 3:
    case 9:
        // These kinds are not tied to any date the task keeps, so they are not ruled out here.
        return true;
    case 5:
    case 11:
        start = actualStart;
        finish = SignedDateMagnitude(completedThrough);
        break;
    default:
        break;
    }
    if (start < 0)
        return false;
    // This happens when a start is known but no end, as for a started task with a
    // completed-through date of 0. An open-ended query then lets the span run to OpenDate.
    if (finish < start) {
        if (!openEnded)
            return false;
        finish = OpenDate;
    }
    // Both ends are inclusive, so spans that merely touch overlap: one finishing at minute 600
    // matches a range starting at 600.
    return start <= to && finish >= from;
}

Project* Task::FindLinkedProject() const
{
    ProjectList* list = OpenProjects();
    if (!list)
        return nullptr;
    const char* name = taskName.Text();
    // One leading '@' is not part of the project's name and is skipped before comparing. The first
    // open project with that name is returned, or null when none matches.
    if (name[0] == '@')
        ++name;
    for (Project* p = list->first; p; p = p->nextOpen) {
        if (TextEquals(p->name, name))
            return p;
    }
    return nullptr;
}
