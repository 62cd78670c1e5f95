// Resource leveling: walks the time axis period by period (an hour, a day, a week or a month)
// and, while a resource with Availability above 0 carries more remaining work in a period
// than it can do there, delays one task of a pair that both load it, until the kept task
// finishes or to the next period, and reschedules. The delays are stored in the tasks' Delay
// or resume date through the tasks' own undoable operations, so one Undo of the command's
// group gives every task back.
//
// A run is cut into slices (LevelingRun::LevelSlice) of at most 500 ms each, driven by the
// Resource Leveling Status dialog's timer; the dialog layer installs the host that shows it
// (LevelingHostCell). Without a host the slices follow each other at once.
#pragma once

#include "calendar/date_time.h"
#include "model/task_places.h"
#include "resource/leveling/leveling_loads.h"

#include <cstdint>
#include <vector>

class Project;
class Resource;
class Task;

// Period types of a run.
namespace LevelPeriod {
inline constexpr int16_t Hour = 1;
inline constexpr int16_t Day = 2;
inline constexpr int16_t Week = 3;
inline constexpr int16_t Month = 4;
}  // namespace LevelPeriod

// The transient bits of Task::marks that a run uses. They are recomputed by every load
// computation and mean nothing outside a run; the user's selection (0x02) is left alone.
namespace LevelMark {
inline constexpr uint8_t Candidate = 0x04;
inline constexpr uint8_t Excluded = 0x08;
inline constexpr uint8_t Reach = 0x10;
}  // namespace LevelMark

// The bit of Project::scheduleFlags in which a run keeps the Honor Req Dates switch.
inline constexpr uint8_t kKeptHonorReqDates = 0x01;

class LevelingRun;

// What shows a run and drives its slices (the Resource Leveling Status dialog).
class LevelingHost {
public:
    virtual ~LevelingHost() = default;
    // Runs the slices until LevelSlice answers 0 or the user stops the run; returns then.
    virtual void Drive(LevelingRun& run) = 0;
    // Arms the 10 ms timer of the next slice.
    virtual void RestartTimer() = 0;
    // Shows the run's progress: the earliest start and the latest finish of its projects,
    // and the start of the period being leveled.
    virtual void ShowDates(DateTime start, DateTime finish, DateTime leveledThrough) = 0;
    // Switches the painting of the views off while the slices run, and on again.
    virtual void SetPainting(bool on) = 0;
};

// The host of the next runs; null: no dialog, the slices run back to back.
LevelingHost*& LevelingHostCell();

class LevelingRun {
public:
    static constexpr int kBatchSize = 20;
    static constexpr uint32_t kSliceMilliseconds = 500;
    static constexpr uint32_t kProgressSeconds = 2;

    // The chosen pair: the task that would be delayed and the task kept.
    Task* taskToDelay = nullptr;
    Project* delayedProject = nullptr;
    Task* taskKept = nullptr;
    Project* keptProject = nullptr;
    int16_t candidateCount = 0;
    LevelingHost* host = nullptr;
    Resource* resource = nullptr;
    uint8_t moreWork = 0;
    uint8_t allProjects = 0;
    DateTime periodStart = 0;
    DateTime periodEnd = 0;
    int16_t periodType = LevelPeriod::Day;
    double load = 0.0;
    double capacity = 0.0;
    uint8_t honorDatesSeen = 0;
    // The coarse clock (seconds) at the last progress shown.
    uint32_t progressStamp = 0;
    // How many delays the run has made (for the callers' reports).
    int32_t delaysMade = 0;
    // The millisecond clock that times the slices (tests give their own).
    uint32_t (*clock)() = nullptr;
    // Each slice walks every task for each load and reschedules the whole project after each
    // delay, as the plain form of the run does; by default a slice keeps what it knows of the
    // tasks (LevelingLoads) and reschedules what a delay can move. Both make the same choices
    // in the same order; the plain form is the reference the tests hold the other to.
    bool walkEveryTask = false;

    // Levels periods for up to 500 ms; answers the more-work flag (0: leveling is complete).
    uint8_t LevelSlice();
    // Shows the dates of the run on its host when 2 seconds have passed since the last time.
    void ShowProgress();

    // ---- The steps of a run (public for LevelResources and the tests) ----
    // The projects of the run: every open project, or the active one (none without one).
    std::vector<Project*> ProjectSet() const;
    // Keeps and clears Honor Req Dates, converts ALAP tasks, resets delays when asked;
    // answers whether any task exists and gives the earliest remaining start.
    bool Prepare(bool resetDelays, DateTime& earliest);
    void Finish();
    DateTime NextPeriodStart(DateTime date) const;
    // The start of the period that holds the date.
    DateTime PeriodFloor(DateTime date) const;
    double Capacity(const Resource* of, DateTime from, DateTime to) const;
    double Load(const Resource* of, DateTime from, DateTime to);
    void ChooseTaskToDelay();
    struct Entry {
        Task* task;
        Project* project;
    };
    void ComparePairs(const Entry* batch, int n);
    void ConsiderPair(const Entry& kept, const Entry& delayed);
    bool DependsOn(Task* task) const;

private:
    // The kept knowledge of the tasks, for one slice (nothing else survives a slice).
    void BeginKeeping();
    void EndKeeping();
    double LoadOfLiveTasks(const Resource* of, DateTime from, DateTime to);
    bool DependsOnWalkingEveryTask(Task* task) const;
    void ClearChoice();
    // Chooses a pair whose delayed task does not lead to the kept one; false when none.
    bool ChoosePairToDelay();
    // Delays the chosen task and reschedules its project; false when the task did not move.
    bool DelayChosenTask();
    // The run after the delay of the task, in the delayed project; true when it ran.
    bool Reschedule(Task& delayed);
    // Tasks of the current resource whose delay moved nothing: not chosen again until a delay
    // moves a task or the run goes on to the next resource, so that an overload the delays
    // cannot resolve ends instead of choosing the same pair for ever.
    std::vector<Task*> unmovable_;

    // While a slice keeps what it knows (keeping_): the tasks and their spans; the tasks that
    // carry a candidate or exclusion mark, which the next load clears; the candidates of the
    // last load in the set's order; each task's place in its project's number list, and
    // whether a reach mark may stand on a task that a walk of DependsOn has not passed (then
    // every walk goes to the head of the list, as the plain walk does).
    bool keeping_ = false;
    LevelingLoads loads_;
    std::vector<Task*> marked_;
    std::vector<Entry> candidates_;
    TaskPlaces numberPlace_;
    mutable bool reachMayStandAhead_ = false;
    std::vector<Task*> moved_;  // the tasks whose dates the last reschedule may have moved
    // Whether this slice's runs after a delay are told the tasks the delay marked (from its
    // second delay on), and those tasks.
    bool namesEdits_ = false;
    bool oneProject_ = false;
    std::vector<Task*> named_;
};

// One whole run; returns when it ended or was stopped. Period type 1 to 4; reset delays asks
// that every task's delay is cleared first. The host switches painting off while the slices
// run, and on again at every exit.
void LevelResources(LevelingRun& run, int16_t periodType, bool allProjects, bool resetDelays);
