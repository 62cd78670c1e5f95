#include "model/scheduler.h"

#include "calendar/calendar.h"
#include "model/link.h"
#include "model/project.h"
#include "model/schedule_seams.h"
#include "model/task.h"
#include "model/undo_store.h"

#include <algorithm>

namespace {

bool IsRealDate(DateTime d) { return d >= 0 && d != OpenDate; }

void SetOption(Task& task, uint8_t bit, bool on)
{
    task.options = uint8_t(on ? (task.options | bit) : (task.options & ~bit));
}

void SetMark(Task& task, uint8_t bit, bool on)
{
    task.marks = uint8_t(on ? (task.marks | bit) : (task.marks & ~bit));
}

void SetScheduleChanged(Task& task, bool on)
{
    task.state = uint8_t(on ? (task.state | TaskState::ScheduleChanged) : (task.state & ~TaskState::ScheduleChanged));
}

bool HasWork(const Calendar* calendar, DateTime from, DateTime to, bool overtime)
{
    if (!IsRealDate(from) || !IsRealDate(to))
        return true;  // an open bound always leaves room
    if (!calendar)
        return from < to;
    return calendar->HasWorkBetween(from, to, overtime);
}

// The start of a task's remaining work so that it ends at finish; an open finish stays open.
DateTime StartForFinish(const Task& task, DateTime finish)
{
    if (!IsRealDate(finish))
        return finish;
    return task.StartFromFinish(finish, false);
}

DateTime FinishForStart(const Task& task, DateTime start)
{
    if (!IsRealDate(start))
        return start;
    return task.FinishFromStart(start, true);
}

DateTime WorkStartFrom(const Task& task, DateTime d)
{
    if (!IsRealDate(d))
        return d;
    return task.WorkStartAtOrAfter(d);
}

// Asks the processor for the parts of the next task that a pass reads, while it works on
// this one: tasks are large records and the passes are bound by memory, not arithmetic.
void PrefetchTask(const NumberListNode* node)
{
    if (!node)
        return;
    const Task* task = node->task;
    __builtin_prefetch(&task->schedStart);
    __builtin_prefetch(&task->options);
    __builtin_prefetch(&task->marks);
    __builtin_prefetch(&task->schedulerResults[8]);
    __builtin_prefetch(&task->predecessors);
    __builtin_prefetch(&task->calendar);
}

// One run of the forward and backward passes over a project in one mode: 0 the normal run,
// 1 the pre-run that finds the start the required dates ask for.
class SchedulePass {
public:
    SchedulePass(Project& project, int mode)
        : project_(project), mode_(mode), full_((project.scheduleFlags & Project::kNeedsFullRecalculation) != 0)
    {
    }

    DateTime ForwardPass(DateTime bound);
    void BackwardPass(DateTime bound);

private:
    void ScheduleForward(Task& task);
    DateTime EarlyStartFromPredecessors(Task& task);
    DateTime LinkEarlyDate(DateTime a, DateTime b, const Task& successor, const Link& link) const;
    DateTime LinkLateDate(DateTime a, DateTime b, const Link& link) const;
    void ScheduleBackward(Task& task, DateTime bound);
    void HammockSpan(Task& task);

    Project& project_;
    int mode_;
    bool full_;
};

DateTime SchedulePass::ForwardPass(DateTime bound)
{
    for (NumberListNode* node = project_.firstNumber; node; node = node->next) {
        Task& task = *node->task;
        PrefetchTask(node->next);
        task.ResetCaches();
        if (task.Is(TaskOption::Hammock))
            SetOption(task, TaskOption::Alap, false);
        task.lateFinish = task.freeFinish = task.requiredDate >= 0 ? task.requiredDate : OpenDate;
        SetOption(task, TaskOption::Critical, false);
        SetOption(task, TaskOption::Terminal, true);
        ScheduleForward(task);
        bound = std::max({bound, task.requiredDate, task.schedFinish});
    }
    return bound;
}

DateTime SchedulePass::EarlyStartFromPredecessors(Task& task)
{
    DateTime e = project_.startDate;
    if (task.dependencyDate >= 0 && task.actualStart < 0)
        e = std::max(e, task.dependencyDate);
    const bool hammock = task.Is(TaskOption::Hammock);
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        Task* p = link->predecessor;
        if (!p)
            continue;
        if (mode_ == 1 || !p->Is(TaskOption::Hammock))
            e = std::max(e, LinkEarlyDate(p->schedStart, p->schedFinish, task, *link));
        if (mode_ == 1 || !hammock)
            SetOption(*p, TaskOption::Terminal, false);
    }
    return std::max(e, SignedDateMagnitude(task.completedThrough));
}

DateTime SchedulePass::LinkEarlyDate(DateTime a, DateTime b, const Task& successor, const Link& link) const
{
    // Without a lag no calendar is needed, and the predecessor's calendar is not read.
    const Calendar* c = link.lag != 0 ? LagCalendar(link) : nullptr;
    switch (link.type) {
    case StartToStart:
        return MoveByWorkingMinutes(c, a, link.lag, false);
    case FinishToFinish:
        return StartForFinish(successor, MoveByWorkingMinutes(c, b, link.lag, false));
    default:
        return MoveByWorkingMinutes(c, b, link.lag, false);
    }
}

DateTime SchedulePass::LinkLateDate(DateTime a, DateTime b, const Link& link) const
{
    const Calendar* c = link.lag != 0 ? LagCalendar(link) : nullptr;
    switch (link.type) {
    case StartToStart:
        return link.predecessor ? FinishForStart(*link.predecessor, MoveByWorkingMinutes(c, a, -link.lag, false))
                                : OpenDate;
    case FinishToFinish:
        return MoveByWorkingMinutes(c, b, -link.lag, false);
    default:
        return MoveByWorkingMinutes(c, a, -link.lag, false);
    }
}

void SchedulePass::ScheduleForward(Task& task)
{
    int32_t* saved = task.schedulerResults;
    const bool force = task.ScheduleChangedMark() || full_;
    const bool subproject = task.Is(TaskOption::Subproject);
    const bool started = task.actualStart >= 0;
    DateTime v = OpenDate;

    const DateTime fixed = task.FixedStart();
    if (fixed != -1) {
        task.remainingStart = task.linkStart = fixed;
        if (subproject)
            v = force ? SignedDateMagnitude(task.SubprojectProgressDate()) : saved[SavedResult::PreviousRemainingStart];
    } else {
        const DateTime e = EarlyStartFromPredecessors(task);
        if (!force && e == task.linkStart) {
            task.remainingStart = v = saved[SavedResult::PreviousRemainingStart];
        } else {
            SetScheduleChanged(task, true);
            task.linkStart = e;
            if (started && subproject) {
                task.remainingStart = task.actualStart;
                v = SignedDateMagnitude(task.SubprojectProgressDate());
            } else if (started) {
                v = std::max(e, task.resumeDate);
                task.remainingStart = WorkStartFrom(task, v);
            } else if (task.delay >= 1) {
                const Calendar* calendar = task.EffectiveCalendar();
                const bool overtime = task.overtime != 0;
                const DateTime d = MoveByWorkingMinutes(calendar, e, task.delay, overtime);
                v = MoveByWorkingMinutes(calendar, d, 1, overtime) - 1;
                task.remainingStart = WorkStartFrom(task, v);
            } else {
                task.remainingStart = WorkStartFrom(task, e);
            }
        }
    }

    if (!started)
        task.schedStart = task.remainingStart;
    else if (!subproject)
        task.schedStart = task.actualStart;

    if (!force && task.remainingStart == saved[SavedResult::PreviousRemainingStart]) {
        task.schedFinish = saved[SavedResult::PreviousEarlyFinish];
    } else {
        SetScheduleChanged(task, true);
        task.schedFinish = FinishForStart(task, task.remainingStart);
        bool complete = SignedDateMagnitude(task.completedThrough) >= task.schedFinish;
        // A subproject is complete only when the progress of its own work reaches the
        // finish too; the signed progress date is compared as signed dates are.
        if (complete && subproject)
            complete = SignedDateCompare(task.SubprojectProgressDate(), task.schedFinish) >= 0;
        SetMark(task, TaskMark::Complete, complete);
        SetMark(task, TaskMark::ZeroSpan, task.schedFinish <= task.schedStart);
    }

    if (started && subproject) {
        if (v == OpenDate)
            v = task.schedFinish;
        task.remainingStart = v;
    }
    saved[SavedResult::PreviousRemainingStart] = task.remainingStart;
    saved[SavedResult::PreviousEarlyFinish] = task.schedFinish;
}

void SchedulePass::BackwardPass(DateTime bound)
{
    EarliestRequiredStart() = OpenDate;
    project_.earliestLateStart = OpenDate;
    project_.latestLateFinish = NoDate;
    for (NumberListNode* node = project_.lastNumber; node; node = node->prev) {
        PrefetchTask(node->prev);
        ScheduleBackward(*node->task, bound);
    }
}

void SchedulePass::ScheduleBackward(Task& task, DateTime bound)
{
    int32_t* saved = task.schedulerResults;
    const Calendar* c = task.EffectiveCalendar();
    const bool o = task.overtime != 0;
    const bool hammock = task.Is(TaskOption::Hammock);
    const bool cpmTerminator = UsesCpmTerminator(project_);

    if (task.Is(TaskOption::Terminal)) {
        if (cpmTerminator)
            task.lateFinish = std::min(task.lateFinish, bound);
        else if (task.lateFinish == OpenDate)
            task.lateFinish = task.schedFinish;
    }

    // Late and free dates.
    const bool restored = mode_ == 0 && !task.ScheduleChangedMark() &&
                          task.lateFinish == saved[SavedResult::IncomingLateFinish] &&
                          task.freeFinish == saved[SavedResult::IncomingFreeFinish];
    if (restored) {
        task.lateStart = saved[SavedResult::LateStart];
        task.lateFinish = saved[SavedResult::LateFinish];
        task.freeStart = saved[SavedResult::FreeStart];
        task.freeFinish = saved[SavedResult::FreeFinish];
    } else {
        SetScheduleChanged(task, true);
        if (mode_ == 0) {
            saved[SavedResult::IncomingLateFinish] = task.lateFinish;
            saved[SavedResult::IncomingFreeFinish] = task.freeFinish;
        }
        const DateTime ef = task.schedFinish;
        if (task.lateFinish > ef && task.lateFinish != OpenDate && !HasWork(c, ef, task.lateFinish, o))
            task.lateFinish = ef;
        if (task.lateFinish == ef) {
            task.lateStart = task.remainingStart;
        } else {
            task.lateStart = StartForFinish(task, task.lateFinish);
            if (task.lateStart == task.remainingStart)
                task.lateFinish = ef;
        }
        if (task.freeFinish > ef && task.freeFinish != OpenDate && !HasWork(c, ef, task.freeFinish, o))
            task.freeFinish = ef;
        if (task.freeFinish == ef || task.lateFinish <= ef) {
            task.freeFinish = ef;
            task.freeStart = task.remainingStart;
        } else if (task.lateFinish <= task.freeFinish) {
            task.freeFinish = task.lateFinish;
            task.freeStart = task.lateStart;
        } else {
            task.freeStart = StartForFinish(task, task.freeFinish);
            if (task.freeStart == task.remainingStart)
                task.freeFinish = ef;
        }
        if (mode_ == 0) {
            saved[SavedResult::LateStart] = task.lateStart;
            saved[SavedResult::LateFinish] = task.lateFinish;
            saved[SavedResult::FreeStart] = task.freeStart;
            saved[SavedResult::FreeFinish] = task.freeFinish;
        }
    }

    // An ALAP task moves as late as its free float allows. A free finish still open (the
    // pre-run leaves tasks without any bound so) gives it nowhere to move to.
    if (task.Is(TaskOption::Alap) && !(task.marks & TaskMark::Complete) && task.FixedStart() == -1 &&
        task.freeFinish > task.schedFinish && task.freeFinish != OpenDate) {
        task.remainingStart = task.freeStart;
        if (!task.HasPinnedStart())
            task.schedStart = task.remainingStart;
        DateTime finish;
        if (restored) {
            finish = saved[SavedResult::AlapFinish];
        } else {
            finish = FinishForStart(task, task.remainingStart);
            if (mode_ == 0)
                saved[SavedResult::AlapFinish] = finish;
        }
        task.schedFinish = task.freeFinish = finish;
        if (task.lateFinish > task.schedFinish && !HasWork(c, task.schedFinish, task.lateFinish, o)) {
            task.lateFinish = task.schedFinish;
            task.lateStart = task.remainingStart;
        }
    }

    if ((task.lateFinish <= task.schedFinish || !HasWork(c, task.schedFinish, task.lateFinish, o)) && !hammock)
        SetOption(task, TaskOption::Critical, true);

    // The dates this task shows its predecessors: a delay does not use up their float.
    DateTime shownEs, shownEf, shownLs, shownLf;
    if (restored) {
        shownEs = saved[SavedResult::ShownEarlyStart];
        shownEf = saved[SavedResult::ShownEarlyFinish];
        shownLs = saved[SavedResult::ShownLateStart];
        shownLf = saved[SavedResult::ShownLateFinish];
    } else {
        if (task.FixedStart() == -1 && !task.Is(TaskOption::Alap) && task.delay != 0 && task.actualStart < 0) {
            shownEs = WorkStartFrom(task, task.linkStart);
            shownEf = FinishForStart(task, shownEs);
            shownLs = MoveByWorkingMinutes(c, task.lateStart, -task.delay, o);
            shownLf = FinishForStart(task, shownLs);
        } else {
            shownEs = task.remainingStart;
            shownEf = task.schedFinish;
            shownLs = task.lateStart;
            shownLf = task.lateFinish;
        }
        if (mode_ == 0) {
            saved[SavedResult::ShownEarlyStart] = shownEs;
            saved[SavedResult::ShownEarlyFinish] = shownEf;
            saved[SavedResult::ShownLateStart] = shownLs;
            saved[SavedResult::ShownLateFinish] = shownLf;
        }
    }

    bool hasPredecessors = false;
    for (Link* link = task.FirstPredecessor(); link; link = link->NextLink()) {
        Task* p = link->predecessor;
        if (!p)
            continue;
        hasPredecessors = true;
        if (p->Is(TaskOption::Hammock) && mode_ == 0) {
            p->freeFinish = std::min(p->freeFinish, LinkLateDate(task.schedStart, task.schedFinish, *link));
        } else {
            p->freeFinish = std::min(p->freeFinish, LinkLateDate(shownEs, shownEf, *link));
            if ((!hammock && !p->Is(TaskOption::Hammock)) || mode_ == 1)
                p->lateFinish = std::min(p->lateFinish, LinkLateDate(shownLs, shownLf, *link));
        }
    }

    if (hammock && mode_ == 0) {
        task.lateFinish = task.schedFinish;
        task.lateStart = task.remainingStart;
        HammockSpan(task);
    }

    project_.finishDate = std::max(project_.finishDate, task.schedFinish);
    project_.earliestLateStart = std::min(project_.earliestLateStart, task.lateStart);
    if (task.actualStart >= 0)
        project_.earliestLateStart = std::min(project_.earliestLateStart, task.actualStart);
    project_.latestLateFinish = std::max(project_.latestLateFinish, task.lateFinish);

    if (HonorsRequiredDates(project_) && task.actualStart < 0 && task.delay > 0 && !hasPredecessors)
        EarliestRequiredStart() = std::min(EarliestRequiredStart(), MoveByWorkingMinutes(c, task.lateStart, -task.delay, o));

    if (mode_ == 0)
        SetScheduleChanged(task, false);
}

void SchedulePass::HammockSpan(Task& task)
{
    const bool o = task.overtime != 0;
    // Without a successor or a required date the span reaches the end of the time axis.
    task.schedFinish = std::max(task.schedFinish, task.freeFinish);
    const DateTime s = task.remainingStart;
    const DateTime f = task.schedFinish == OpenDate ? std::max(s, FarDate) : task.schedFinish;
    DateTime lo = f, hi = s;
    const HammockAssignmentReader reader = HammockAssignmentReaderCell();
    const Calendar* taskCalendar = task.EffectiveCalendar();
    if (IsRealDate(s)) {
        for (TaskAssignment* a = task.FirstRealAssignment(); a; a = a->nextAssignment) {
            const HammockAssignmentFacts facts = reader ? reader(*a) : HammockAssignmentFacts{};
            const Calendar* k = (task.displayOptions & TaskDisplay::OverrideResCal) || !facts.resourceCalendar
                                    ? taskCalendar
                                    : facts.resourceCalendar;
            if (!k)
                continue;
            if (s < f && k->HasWorkBetween(s, f, o)) {
                lo = std::min(lo, k->AddWorkingMinutes(s, 1, o) - 1);
                hi = std::max(hi, k->SubtractWorkingMinutes(f, -1, o) + 1);
            } else if (facts.fixedAmountOfWork) {
                const DateTime before = s > 0 ? k->SubtractWorkingMinutes(s, -1, o) + 1 : -1;
                const DateTime candidate = before == s ? s : k->AddWorkingMinutes(s, 1, o) - 1;
                lo = std::min(lo, candidate);
                hi = std::max(hi, candidate);
            }
        }
    }
    if (hi < lo) {
        task.schedFinish = s;
    } else {
        task.remainingStart = lo;
        task.schedFinish = hi;
    }
    task.freeFinish = task.lateFinish = task.schedFinish;
    task.freeStart = task.lateStart = task.remainingStart;
    if (task.actualStart < 0)
        task.schedStart = task.remainingStart;
    SetMark(task, TaskMark::Complete, SignedDateMagnitude(task.completedThrough) == task.schedFinish);
    SetMark(task, TaskMark::ZeroSpan, task.schedStart >= task.schedFinish);
}

}  // namespace

DateTime& EarliestRequiredStart()
{
    static DateTime earliest = OpenDate;
    return earliest;
}

DateTime MoveByWorkingMinutes(const Calendar* calendar, DateTime d, int32_t n, bool overtime)
{
    if (n == 0 || !IsRealDate(d))
        return d;
    DateTime moved;
    if (!calendar)
        moved = DateTime(std::clamp<int64_t>(int64_t(d) + n, 0, FarDate));
    else if (n > 0)
        moved = calendar->AddWorkingMinutes(d, n, overtime);
    else
        moved = calendar->SubtractWorkingMinutes(d, n, overtime);
    return moved < 0 ? 0 : moved;
}

const Calendar* LagCalendar(const Link& link)
{
    if (link.calendar)
        return link.calendar;
    return link.predecessor ? link.predecessor->EffectiveCalendar() : nullptr;
}

bool ScheduleProject(Project& project)
{
    if (!project.firstNumber) {
        project.finishDate = project.earliestLateStart = project.latestLateFinish = project.startDate;
    } else {
        project.finishDate = NoDate;
        DateTime bound = NoDate;
        if (HonorsRequiredDates(project)) {
            bool anyRequired = false;
            for (NumberListNode* node = project.firstNumber; node && !anyRequired; node = node->next)
                anyRequired = node->task->requiredDate >= 0;
            if (anyRequired) {
                const bool cpmTerminator = UsesCpmTerminator(project);
                SetScheduleSwitch(project, Project::kCpmTerminator, true);
                SchedulePass preRun(project, 1);
                preRun.ForwardPass(bound);
                preRun.BackwardPass(OpenDate);
                SetScheduleSwitch(project, Project::kCpmTerminator, cpmTerminator);
                const DateTime newStart = std::min(project.earliestLateStart, EarliestRequiredStart());
                if (IsRealDate(newStart) && newStart != project.startDate)
                    StoreWithUndo(project.startDate, newStart);
                project.finishDate = NoDate;
                bound = NoDate;
            }
        }
        SchedulePass run(project, 0);
        bound = run.ForwardPass(bound);
        run.BackwardPass(bound);
    }
    project.scheduleFlags = uint8_t(project.scheduleFlags & ~(Project::kNeedsSchedule | Project::kNeedsFullRecalculation));
    ResetEarnedValueTotals(project);
    return true;
}

void SetNeedsRecalc(Project& project, bool needed)
{
    if (needed)
        project.scheduleFlags |= Project::kNeedsSchedule;
}

bool RecalcIfNeeded(Project& project)
{
    if (!(project.scheduleFlags & Project::kNeedsSchedule))
        return false;
    ScheduleProject(project);
    return true;
}

void ScheduleAllProjects(ProjectList& projects)
{
    for (Project* project = projects.first; project; project = project->nextOpen)
        ScheduleProject(*project);
}

bool RecalcAllProjectsIfNeeded(ProjectList& projects)
{
    bool any = false;
    for (Project* project = projects.first; project; project = project->nextOpen)
        any = RecalcIfNeeded(*project) || any;
    return any;
}

namespace {

int32_t FloatTo(const Task& task, DateTime later)
{
    if (later == task.schedFinish)
        return 0;
    const Calendar* calendar = task.EffectiveCalendar();
    const DateTime to = later == OpenDate ? FarDate : later;
    if (!calendar)
        return int32_t(std::clamp<int64_t>(int64_t(to) - task.schedFinish, INT32_MIN, INT32_MAX));
    return calendar->WorkingMinutesBetween(task.schedFinish, to, task.overtime != 0);
}

}  // namespace

int32_t FreeFloat(const Task& task) { return FloatTo(task, task.freeFinish); }
int32_t TotalFloat(const Task& task) { return FloatTo(task, task.lateFinish); }
