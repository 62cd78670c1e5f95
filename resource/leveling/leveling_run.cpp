#include "resource/leveling/leveling_run.h"

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/system_wrappers.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/edit_commit.h"
#include "model/link.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/value_kind.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr uint16_t kHonorReqDatesWarning = 6530;
constexpr DateTime kNoEarliest = std::numeric_limits<int32_t>::max();

void SetTaskMark(Task& task, uint8_t bit, bool on)
{
    task.marks = uint8_t(on ? (task.marks | bit) : (task.marks & ~bit));
}
bool HasTaskMark(const Task& task, uint8_t bit) { return (task.marks & bit) != 0; }

Resource* FirstAvailableResource()
{
    const ResourceTable* table = ResourceTable::Global();
    return table ? table->FirstAvailable() : nullptr;
}

// Switches painting off for its life; every way out of a run switches it back on.
class PaintingOff {
public:
    explicit PaintingOff(LevelingHost* host) : host_(host)
    {
        if (host_)
            host_->SetPainting(false);
    }
    ~PaintingOff()
    {
        if (host_)
            host_->SetPainting(true);
    }
    PaintingOff(const PaintingOff&) = delete;
    PaintingOff& operator=(const PaintingOff&) = delete;

private:
    LevelingHost* host_;
};

// Runs the slices back to back: the run of a program without the status dialog.
void DriveWithoutHost(LevelingRun& run)
{
    while (run.LevelSlice() != 0) {}
}

}  // namespace

LevelingHost*& LevelingHostCell()
{
    static LevelingHost* host = nullptr;
    return host;
}

// ---- The project set ----

std::vector<Project*> LevelingRun::ProjectSet() const
{
    std::vector<Project*> set;
    const ProjectList* list = OpenProjects();
    if (!list)
        return set;
    if (allProjects) {
        for (Project* p = list->first; p; p = p->next)
            set.push_back(p);
    } else if (list->active) {
        set.push_back(list->active);
    }
    return set;
}

// ---- Prepare and Finish ----

bool LevelingRun::Prepare(bool resetDelays, DateTime& earliest)
{
    const std::vector<Project*> projects = ProjectSet();
    for (Project* p : projects) {
        const bool honors = (p->projectFlags & Project::kHonorReqDates) != 0;
        if (honors)
            honorDatesSeen = 1;
        p->scheduleFlags =
            uint8_t(honors ? (p->scheduleFlags | kKeptHonorReqDates) : (p->scheduleFlags & ~kKeptHonorReqDates));
        p->projectFlags = uint8_t(p->projectFlags & ~Project::kHonorReqDates);
    }
    if (honorDatesSeen)
        ShowWarning(kHonorReqDatesWarning);

    earliest = kNoEarliest;
    const int passes = resetDelays ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        for (Project* p : projects) {
            bool reschedule = false;
            for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
                if (pass == 0) {
                    if (task->Is(TaskOption::Alap)) {
                        // The bit is recorded so that Undo of the leveling gives the task back
                        // its ALAP schedule.
                        RecordUndo<DataUndo>(&task->options, uint16_t(sizeof task->options));
                        task->options = uint8_t(task->options & ~TaskOption::Alap);
                        task->MarkChanged();
                        reschedule = true;
                    }
                    if (resetDelays) {
                        task->SetDelayUntil(-1);
                        reschedule = true;
                    }
                }
                if (last) {
                    earliest = std::min(earliest, task->remainingStart);
                    SetTaskMark(*task, LevelMark::Candidate, false);
                }
            }
            if (pass == 0 && reschedule) {
                p->Schedule();
                p->SetSaved(false);
            }
        }
    }
    return earliest != kNoEarliest;
}

void LevelingRun::Finish()
{
    if (!honorDatesSeen)
        return;
    for (Project* p : ProjectSet()) {
        if (p->scheduleFlags & kKeptHonorReqDates)
            p->projectFlags = uint8_t(p->projectFlags | Project::kHonorReqDates);
        p->scheduleFlags = uint8_t(p->scheduleFlags & ~kKeptHonorReqDates);
    }
    if (ProjectList* list = OpenProjects())
        ScheduleAllProjects(*list);
}

// ---- Periods ----

DateTime LevelingRun::PeriodFloor(DateTime date) const
{
    const int32_t day = date / MinutesPerDay;
    switch (periodType) {
    case LevelPeriod::Hour:
        return date - date % 60;
    case LevelPeriod::Week:
        return WeekStartOf(day) * MinutesPerDay;
    case LevelPeriod::Month: {
        const CalendarDate d = DayNumberToDate(day);
        return DateToDayNumber(d.yearIndex, d.month, 1) * MinutesPerDay;
    }
    default:
        return day * MinutesPerDay;
    }
}

DateTime LevelingRun::NextPeriodStart(DateTime date) const
{
    switch (periodType) {
    case LevelPeriod::Hour:
        return date + 60;
    case LevelPeriod::Day:
        return date + MinutesPerDay;
    case LevelPeriod::Week:
        return date + 7 * MinutesPerDay;
    case LevelPeriod::Month: {
        // DateToDayNumber carries month 13 into January of the next year.
        const CalendarDate d = DayNumberToDate(date / MinutesPerDay);
        return DateToDayNumber(d.yearIndex, int16_t(d.month + 1), 1) * MinutesPerDay;
    }
    default:
        return date + MinutesPerDay;
    }
}

// ---- Capacity and load ----

double LevelingRun::Capacity(const Resource* of, DateTime from, DateTime to) const
{
    if (!of || of->availability <= 0.0)
        return 0.0;
    const Calendar* calendar = of->EffectiveCalendar();
    if (!calendar)
        return 0.0;
    return of->availability * double(calendar->WorkingMinutesBetween(from, to, false));
}

double LevelingRun::Load(const Resource* of, DateTime from, DateTime to)
{
    if (keeping_)
        return LoadOfLiveTasks(of, from, to);
    double total = 0.0;
    candidateCount = 0;
    moreWork = 0;
    for (Project* p : ProjectSet()) {
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            SetTaskMark(*task, LevelMark::Candidate, false);
            SetTaskMark(*task, LevelMark::Excluded, false);
            if (task->Is(TaskOption::Hammock))
                continue;
            if (task->schedFinish >= from)
                moreWork = 1;
            for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment) {
                const auto* work = static_cast<const Assignment*>(each);
                if (work->resource != of)
                    continue;
                const double v = work->ValueInRange(ValueKind::Remaining, true, from, to);
                if (v > 0.0) {
                    SetTaskMark(*task, LevelMark::Candidate, true);
                    ++candidateCount;
                    total += v;
                }
            }
        }
    }
    return total;
}

// The load as the walk over every task finds it, from the live tasks alone: a task whose
// span does not meet the period adds nothing and is no candidate, and the others are met in
// the same order, so the same values are added in the same order.
double LevelingRun::LoadOfLiveTasks(const Resource* of, DateTime from, DateTime to)
{
    double total = 0.0;
    candidateCount = 0;
    for (Task* task : marked_) {
        SetTaskMark(*task, LevelMark::Candidate, false);
        SetTaskMark(*task, LevelMark::Excluded, false);
    }
    marked_.clear();
    candidates_.clear();
    moreWork = loads_.AnyFinishFrom(from) ? 1 : 0;
    loads_.BeginLoad(of, from, to);
    loads_.ForEachLive(from, to, [&](Task& task, Project* project, int32_t rank) {
        bool candidate = false;
        // The value of a task with one assignment of the resource, as this load found it
        // before; else each assignment's, remembered when there is one (or none).
        double remembered = 0.0;
        if (loads_.Recall(rank, remembered)) {
            if (remembered > 0.0) {
                candidate = true;
                ++candidateCount;
                total += remembered;
            }
        } else {
            int ofResource = 0;
            double only = 0.0;
            for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
                const auto* work = static_cast<const Assignment*>(each);
                if (work->resource != of)
                    continue;
                const double v = work->ValueInRange(ValueKind::Remaining, true, from, to);
                ++ofResource;
                only = v;
                if (v > 0.0) {
                    candidate = true;
                    ++candidateCount;
                    total += v;
                }
            }
            if (ofResource <= 1)
                loads_.Remember(rank, only);
        }
        if (candidate) {
            SetTaskMark(task, LevelMark::Candidate, true);
            marked_.push_back(&task);
            candidates_.push_back({&task, project});
        }
    });
    return total;
}

void LevelingRun::BeginKeeping()
{
    const std::vector<Project*> projects = ProjectSet();
    loads_.Build(projects, periodEnd);
    marked_.clear();
    candidates_.clear();
    numberPlace_.Reset(loads_.TaskCount());
    reachMayStandAhead_ = false;
    for (Project* p : projects) {
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            if (HasTaskMark(*task, LevelMark::Candidate) || HasTaskMark(*task, LevelMark::Excluded))
                marked_.push_back(task);
            if (HasTaskMark(*task, LevelMark::Candidate))
                candidates_.push_back({task, p});
        }
        int32_t place = 0;
        for (NumberListNode* node = p->firstNumber; node; node = node->next) {
            if (!node->task)
                continue;
            numberPlace_.Add(node->task, place++);
            reachMayStandAhead_ = reachMayStandAhead_ || HasTaskMark(*node->task, LevelMark::Reach);
        }
    }
    oneProject_ = projects.size() == 1;
    keeping_ = true;
}

void LevelingRun::EndKeeping()
{
    keeping_ = false;
    namesEdits_ = false;
    marked_.clear();
    candidates_.clear();
    numberPlace_.Reset(0);
}

// ---- The choice of a pair ----

void LevelingRun::ClearChoice()
{
    taskToDelay = taskKept = nullptr;
    delayedProject = keptProject = nullptr;
}

void LevelingRun::ChooseTaskToDelay()
{
    Entry batch[kBatchSize];
    int n = 0;
    if (keeping_) {
        // The candidates of the last load, as the walk over every task meets them.
        for (const Entry& entry : candidates_) {
            if (n == kBatchSize) {
                ComparePairs(batch, n);
                n = 0;
            }
            batch[n++] = entry;
        }
        if (n > 0)
            ComparePairs(batch, n);
        return;
    }
    for (Project* p : ProjectSet()) {
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            if (!HasTaskMark(*task, LevelMark::Candidate))
                continue;
            if (n == kBatchSize) {
                ComparePairs(batch, n);
                n = 0;
            }
            batch[n++] = {task, p};
        }
    }
    if (n > 0)
        ComparePairs(batch, n);
}

void LevelingRun::ComparePairs(const Entry* batch, int n)
{
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            ConsiderPair(batch[i], batch[j]);
            ConsiderPair(batch[j], batch[i]);
        }
    }
}

namespace {

// The slack the delayed task keeps when it starts where the kept task finishes.
int64_t SlackAfterMove(const Task& kept, const Task& delayed)
{
    return int64_t(delayed.lateFinish) -
           (int64_t(kept.schedFinish) + int64_t(delayed.schedFinish) - int64_t(delayed.remainingStart));
}
int64_t Overlap(const Task& kept, const Task& delayed)
{
    return int64_t(kept.schedFinish) - int64_t(delayed.remainingStart);
}

}  // namespace

void LevelingRun::ConsiderPair(const Entry& kept, const Entry& delayed)
{
    Task& k = *kept.task;
    Task& d = *delayed.task;
    if (HasTaskMark(k, LevelMark::Excluded) || !d.CanEditDelay())
        return;
    if (std::find(unmovable_.begin(), unmovable_.end(), &d) != unmovable_.end())
        return;
    const auto take = [&] {
        taskKept = &k;
        keptProject = kept.project;
        taskToDelay = &d;
        delayedProject = delayed.project;
    };
    if (!taskKept || !taskToDelay) {
        take();
        return;
    }
    const Task& k0 = *taskKept;
    const Task& d0 = *taskToDelay;
    const int32_t projectNew = int32_t(delayed.project->priority) - int32_t(kept.project->priority);
    const int32_t projectOld = int32_t(delayedProject->priority) - int32_t(keptProject->priority);
    if (projectNew != projectOld) {
        if (projectNew > projectOld)
            take();
        return;
    }
    const int32_t taskNew = int32_t(d.priority) - int32_t(k.priority);
    const int32_t taskOld = int32_t(d0.priority) - int32_t(k0.priority);
    if (taskNew != taskOld) {
        if (taskNew > taskOld)
            take();
        return;
    }
    const int64_t slackNew = SlackAfterMove(k, d);
    const int64_t slackOld = SlackAfterMove(k0, d0);
    if (slackNew != slackOld) {
        if (slackNew > slackOld)
            take();
        return;
    }
    if (Overlap(k, d) < Overlap(k0, d0))
        take();
}

bool LevelingRun::DependsOn(Task* task) const
{
    if (!taskKept || !task)
        return false;
    const int32_t keptPlace = numberPlace_.PlaceOf(taskKept);
    if (!keeping_ || reachMayStandAhead_ || keptPlace < 0)
        return DependsOnWalkingEveryTask(task);
    // The walk of DependsOnWalkingEveryTask, ended once no task ahead of it carries a reach
    // mark: the rest of the walk would find none, so it would change nothing and answer the
    // same. A mark set on a task the walk has passed, or outside the list, stays (as in the
    // walk to the head); from then on every walk goes to the head.
    bool found = false;
    int32_t marksAhead = 1;
    SetTaskMark(*taskKept, LevelMark::Reach, true);
    int32_t place = keptPlace;
    for (NumberListNode* node = &taskKept->numberLink; node && marksAhead > 0; node = node->prev) {
        Task* each = node->task;
        if (!each || !HasTaskMark(*each, LevelMark::Reach))
            continue;
        --marksAhead;
        place = numberPlace_.PlaceOf(each);
        SetTaskMark(*each, LevelMark::Reach, false);
        if (found)
            continue;
        if (each == task) {
            found = true;
            continue;
        }
        for (Link* link = each->FirstPredecessor(); link; link = link->NextLink()) {
            Task* predecessor = link->predecessor;
            if (!predecessor || HasTaskMark(*predecessor, LevelMark::Reach))
                continue;
            SetTaskMark(*predecessor, LevelMark::Reach, true);
            const int32_t at = numberPlace_.PlaceOf(predecessor);
            if (at >= 0 && at < place && predecessor->project == taskKept->project)
                ++marksAhead;
            else
                reachMayStandAhead_ = true;
        }
    }
    return found;
}

bool LevelingRun::DependsOnWalkingEveryTask(Task* task) const
{
    bool found = false;
    SetTaskMark(*taskKept, LevelMark::Reach, true);
    for (NumberListNode* node = &taskKept->numberLink; node; node = node->prev) {
        Task* each = node->task;
        if (!each || !HasTaskMark(*each, LevelMark::Reach))
            continue;
        SetTaskMark(*each, LevelMark::Reach, false);
        if (found)
            continue;
        if (each == task) {
            found = true;
            continue;
        }
        for (Link* link = each->FirstPredecessor(); link; link = link->NextLink())
            if (link->predecessor)
                SetTaskMark(*link->predecessor, LevelMark::Reach, true);
    }
    return found;
}

// ---- Slices ----

bool LevelingRun::DelayChosenTask()
{
    Task& task = *taskToDelay;
    const DateTime before = task.remainingStart;
    const DateTime until = task.remainingStart < taskKept->schedFinish ? taskKept->schedFinish : periodEnd;
    task.SetDelayUntil(until);
    ScheduleTaskForward(task);
    if (delayedProject) {
        // The delay and the forward step mark what they changed: the run after edits
        // reschedules what they can move. The plain form runs over every task.
        // (Only the early dates of the tasks a run after edits visits move: the spans of the
        // others stand. The delayed task's own step ran before the run.)
        if (!keeping_) {
            delayedProject->Schedule();
        } else if (Reschedule(task) && TasksOfLastSparseRun(*delayedProject, moved_)) {
            moved_.push_back(&task);
            loads_.Refresh(moved_);
        } else {
            loads_.Refresh();
        }
        delayedProject->SetSaved(false);
    } else if (keeping_) {
        loads_.Refresh();
    }
    moreWork = 1;
    ++delaysMade;
    return task.remainingStart > before;
}

bool LevelingRun::Reschedule(Task& delayed)
{
    // Within a slice nothing but the delays changes a task: after the first delay of a slice
    // the run is told the tasks each delay marked (the task, and the predecessors whose
    // terminal mark its forward step cleared), and reads no other task's marks. (With more
    // than one project a delay may mark a predecessor in another: there every run reads all.)
    if (!namesEdits_ || !oneProject_) {
        namesEdits_ = true;
        return RecalcIfNeeded(*delayedProject);
    }
    named_.clear();
    named_.push_back(&delayed);
    for (Link* link = delayed.FirstPredecessor(); link; link = link->NextLink())
        if (link->predecessor)
            named_.push_back(link->predecessor);
    return RecalcNamedEdits(*delayedProject, named_);
}

bool LevelingRun::ChoosePairToDelay()
{
    for (;;) {
        ClearChoice();
        ChooseTaskToDelay();
        if (!taskToDelay || !taskKept)
            return false;
        if (!DependsOn(taskToDelay))
            return true;
        // The task to delay leads to the kept task: delaying it would delay both.
        SetTaskMark(*taskKept, LevelMark::Excluded, true);
    }
}

uint8_t LevelingRun::LevelSlice()
{
    uint32_t (*const now)() = clock ? clock : GetTickTime;
    const uint32_t t0 = now();
    if (!walkEveryTask)
        BeginKeeping();
    for (;;) {
        resource = FirstAvailableResource();
        capacity = Capacity(resource, periodStart, periodEnd);
        unmovable_.clear();
        while (resource) {
            if (capacity > 0.0) {
                load = Load(resource, periodStart, periodEnd);
                if (candidateCount > 1 && load > capacity && ChoosePairToDelay()) {
                    Task* task = taskToDelay;
                    if (DelayChosenTask())
                        unmovable_.clear();
                    else
                        unmovable_.push_back(task);
                    continue;  // the same resource again, with the capacity it had
                }
            }
            unmovable_.clear();
            resource = resource->NextAvailable();
            capacity = Capacity(resource, periodStart, periodEnd);
        }
        periodStart = periodEnd;
        periodEnd = NextPeriodStart(periodStart);
        if (keeping_)
            loads_.EnterPeriod(periodEnd);
        if (!moreWork || now() - t0 >= kSliceMilliseconds)
            break;
    }
    EndKeeping();
    if (host)
        host->RestartTimer();
    return moreWork;
}

void LevelingRun::ShowProgress()
{
    const uint32_t now = GetTickTime() / 1000;
    if (now - progressStamp < kProgressSeconds)
        return;
    DateTime start = kNoEarliest;
    DateTime finish = -1;
    for (const Project* p : ProjectSet()) {
        start = std::min(start, p->startDate);
        finish = std::max(finish, p->finishDate);
    }
    if (start == kNoEarliest)
        start = -1;
    if (host)
        host->ShowDates(start, finish, periodStart);
    progressStamp = now;
}

// ---- One whole run ----

void LevelResources(LevelingRun& run, int16_t periodType, bool allProjects, bool resetDelays)
{
    run.allProjects = allProjects ? 1 : 0;
    run.periodType = periodType;
    DateTime earliest = 0;
    const bool anyTask = run.Prepare(resetDelays, earliest);
    if (anyTask && FirstAvailableResource()) {
        run.periodStart = earliest;
        run.periodEnd = run.NextPeriodStart(run.PeriodFloor(earliest));
        run.moreWork = 1;
        {
            run.host = LevelingHostCell();
            PaintingOff painting(run.host);
            // The first progress is shown at once.
            run.progressStamp = GetTickTime() / 1000 - LevelingRun::kProgressSeconds;
            // Running out of memory ends the run as Stop does: what was leveled stays, and
            // the run is finished as any other.
            try {
                if (run.host)
                    run.host->Drive(run);
                else
                    DriveWithoutHost(run);
            } catch (const std::bad_alloc&) {}
            run.host = nullptr;
            run.Finish();
        }
        BroadcastFromRoot(change_codes::kPaintEnabled, -1);
    } else {
        run.Finish();
    }
    (void)FinishEdit({.sender = ChangeNode::Root(), .code = change_codes::kTaskDataChanged});
}
