// Task: one task of a project, with its identity and texts, its dates and durations, its
// schedule options, its progress, its predecessor links and its assignments. Every view
// reaches its fields generically through the task field table.
//
// Dates are DateTime minutes, negative for none unless said otherwise. Signed dates
// (CompletedThrough, ProgressDate) keep the date as magnitude and use the sign as a tie-break:
// of two equal magnitudes the negative is the later (the end of that minute); 0 is none.
#pragma once

#include "calendar/date_time.h"
#include "core/private_heaps.h"
#include "core/result.h"
#include "core/single_list.h"
#include "model/data_record.h"
#include "model/outline_node.h"
#include "model/record_list.h"
#include "model/record_string.h"
#include "model/successor_links.h"
#include "model/task_assignment.h"
#include "model/work_start_rule.h"

#include <cstdint>

class Calendar;
class Link;
class PeriodSet;
class Project;
class RecordReader;
class RecordWriter;

// Bits of the options byte.
namespace TaskOption {
inline constexpr uint8_t Alap = 0x01;
inline constexpr uint8_t Hammock = 0x02;
inline constexpr uint8_t Terminal = 0x04;
inline constexpr uint8_t Critical = 0x08;
inline constexpr uint8_t Subproject = 0x10;
inline constexpr uint8_t External = 0x20;
inline constexpr uint8_t NetworkMark = 0x40;
inline constexpr uint8_t OutlineTreeMark = 0x80;
}  // namespace TaskOption

// Bits of the display options byte.
namespace TaskDisplay {
inline constexpr uint8_t LabelInSumBar = 0x01;
inline constexpr uint8_t LabelInOverview = 0x02;
inline constexpr uint8_t ParentSumBarSpan = 0x04;
inline constexpr uint8_t HideGanttBar = 0x08;
inline constexpr uint8_t OutlineExcludeMask = 0x30;  // 0 None, 1 WBS, 2 OBS, 3 Both
inline constexpr uint8_t OutlineExcludeShift = 4;
inline constexpr uint8_t CanSplit = 0x40;
inline constexpr uint8_t OverrideResCal = 0x80;
}  // namespace TaskDisplay

// Bits of the state byte.
namespace TaskState {
inline constexpr uint8_t ProgressOverride = 0x01;
inline constexpr uint8_t ScheduleChanged = 0x02;
// Its forward step in a run stopped part of the way found its dates changed: until its backward
// step, the runs after take the step as one that changed them (the saved results are stale).
inline constexpr uint8_t ForwardChangeOwed = 0x04;
}  // namespace TaskState

// Bits of the marks byte.
namespace TaskMark {
inline constexpr uint8_t TransientMask = 0x3F;
// Set on the tasks a command over the selected tasks works on (Project::MarkTask).
inline constexpr uint8_t MarkedForCommand = 0x02;
// Set by the forward pass while it works out the task's finish; cleared by each assignment
// whose remaining work gives that finish. Left set, the finish came from no remaining work.
inline constexpr uint8_t FinishPending = 0x20;
inline constexpr uint8_t Complete = 0x40;
inline constexpr uint8_t ZeroSpan = 0x80;
}  // namespace TaskMark

// Compares two signed dates: by magnitude, and of two equal magnitudes the negative is the
// later. Answers -1, 0 or 1.
int SignedDateCompare(DateTime a, DateTime b);
inline DateTime SignedDateMagnitude(DateTime d) { return d < 0 ? -d : d; }
// The later and the earlier of two signed dates.
DateTime SignedDateMax(DateTime a, DateTime b);
DateTime SignedDateMin(DateTime a, DateTime b);

class Task : public DataRecord, public RecordHeapObject {
public:
    static constexpr int16_t kFieldCount = 84;
    static constexpr int kSchedulerResults = 13;

    // A task of project (null only for the prototypes), not yet in the project's orders.
    explicit Task(Project* project);
    ~Task() override;

    // ---- Stored fields ----
    // The stored forms are written field by field, so the order here is free. A schedule run
    // over a large project is bound by the cache lines of the records it touches, so what the
    // two steps of a run read and write stands together, in this order: what only the forward
    // step reads (the facts of the own assignment first, then the calendar, the cached amounts
    // and the forward-only dates), then what both steps read (the option bytes to the early
    // finish), the saved results (the forward step's two first, then the backward step's), and
    // the late and free dates only the backward step writes. Records start on 16 bytes: the
    // backward step's part (options to freeFinish, 88 bytes from offset 128) then lies in two
    // lines in three of the four places a record can start at, and the forward step's part
    // (ownAssignment's link to the two first saved results, 140 bytes) in three lines in all.
    OwnAssignment ownAssignment;
    Calendar* calendar = nullptr;  // null: the project's calendar
    Project* project = nullptr;
    // Reset by the scheduler in its forward step.
    float cachedDoneAmount = -1.0f;
    float cachedTotalAmount = -1.0f;
    int32_t cachedCompleted = -1;
    int32_t cachedRemaining = -1;
    int32_t cachedTotal = -1;
    int16_t overtime = 0;
    int16_t durationUnit = 2;
    DateTime dependencyDate = -1;
    DateTime requiredDate = -1;
    DateTime enteredActualStart = -1;
    DateTime resumeDate = -1;
    DateTime completedThrough = 0;
    DateTime linkStart = 0;
    DateTime schedStart = 0;
    uint32_t undoSerial = 0;  // the undo group in which the task last recorded its changed mark
    uint8_t options = TaskOption::Critical;
    uint8_t displayOptions = TaskDisplay::ParentSumBarSpan | TaskDisplay::CanSplit;
    uint8_t state = TaskState::ScheduleChanged;
    uint8_t marks = 0;
    DateTime actualStart = -1;
    int32_t delay = 0;
    DateTime remainingStart = 0;
    DateTime schedFinish = 0;
    int32_t schedulerResults[kSchedulerResults] = {0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    DateTime lateStart = 0;
    DateTime lateFinish = 0;
    DateTime freeStart = 0;
    DateTime freeFinish = 0;
    RecordListHead assignments;     // the own assignment first
    SingleList predecessors;        // Link records; owned by the task
    SuccessorLinks successorLinks;  // the links of other tasks that name this one (model/link.h)

    Task* nextInSheet = nullptr;  // the project's sheet order
    NumberListNode numberLink;
    OutlineNode obsNode;
    int16_t obsTreeColumn = -1;
    int16_t obsTreeRow = -1;
    OutlineNode wbsNode;
    int16_t wbsTreeColumn = -1;
    int16_t wbsTreeRow = -1;
    int16_t taskNumber = 0;
    int32_t pertPessimistic = 0;
    int32_t pertMostLikely = 0;
    int32_t pertOptimistic = 0;
    DateTime baseStart = -1;
    DateTime baseFinish = -1;
    int16_t originMember = 0;
    int16_t originNumber = 0;
    int16_t priority = 50;
    int16_t overviewNumber = 0;
    int16_t topGanttLabel = -1;
    int16_t bottomGanttLabel = -1;
    int16_t leftGanttLabel = -1;
    int16_t rightGanttLabel = -1;
    int16_t networkColumn = -1;
    int16_t networkRow = -1;
    DateTime progressDate = 0;
    int16_t fileOrdinal = 0;
    uint8_t reserved[3] = {0, 0, 0};
    // Every text starts empty without a buffer of its own; the first text written to it
    // takes one of its size (the stored form holds only the text).
    RecordString wbsCode{-1};
    RecordString obsCode{-1};
    RecordString taskName{-1};
    RecordString notes{-1};
    RecordString taskId{-1};
    RecordString texts[5] = {RecordString(-1), RecordString(-1), RecordString(-1), RecordString(-1), RecordString(-1)};
    DateTime date1 = -1;
    DateTime date2 = -1;

    // While a file is read, the six references of the outline block are kept as numbers
    // until ResolveFileLinks turns them into pointers.
    struct FileLinks {
        int32_t numberNext = -1;
        int32_t numberPrev = -1;
        int32_t wbsParent = -1;
        int32_t wbsNext = -1;
        int32_t obsParent = -1;
        int32_t obsNext = -1;
    };
    FileLinks fileLinks;

    // ---- Navigation ----
    Task* NextInOrder(int16_t mode) const;
    int16_t OutlineLevel(int16_t mode) const;
    bool HasOutlineChildren(int16_t mode) const;
    Project* ListingProject() const;
    Link* FirstPredecessor() const;
    TaskAssignment* FirstRealAssignment() const { return ownAssignment.nextAssignment; }
    // Removes one real assignment from the list (the own assignment is never removed): the
    // last real one first hands its work to the own assignment; the assignment's values are
    // cleared and it is unlinked, kept by its undo record (freed at once without undo).
    void RemoveAssignment(TaskAssignment* assignment);
    // Clears every assignment of the list, the own one included, and unlinks the real ones.
    void RemoveAllAssignments();
    // The link of which predecessor is the predecessor, or null.
    Link* LinkFrom(const Task& predecessor) const;
    // Links the task after a predecessor (Project::AddLink): a LinkResult; refused also
    // without a project or a predecessor.
    [[nodiscard]] int16_t AddPredecessor(Task* predecessor, int16_t type);

    // ---- The record in the project file ----
    // Writes the record; 0, 1 for a short write, or the result of a string.
    Result WriteToFile(RecordWriter& writer) const;
    // Reads a whole record; on any failure the task is left as it was. 0, 1 (short or damaged
    // record), 2 (out of memory) or the calendar reference's result.
    Result ReadFromFile(RecordReader& reader);
    // Turns the stored neighbour numbers into pointers: table holds the first task of each
    // block of `per` tasks in sheet order. True when a reference was out of range.
    bool ResolveFileLinks(int32_t per, Task* const* table, int32_t blocks, bool* outOfRange);

    // ---- Change marking, caches, durations (task_changes.cpp) ----
    void MarkChanged() override;
    void ResetCaches();
    void RefreshDurations();
    // Adds the task's work periods, the completed part to done and the remaining part to
    // remaining, on calendar. False when a period could not be held.
    bool CollectWorkPeriods(PeriodSet& done, PeriodSet& remaining, const Calendar& calendar, bool overtime, bool flag);
    int32_t Duration();
    int32_t CompletedDuration();
    int32_t RemainingDuration();
    double PercentComplete();
    // Done amount over total amount of the task's work (-1.0 when neither is positive), from
    // the two cached progress amounts.
    double ProgressFraction();
    // The instant at a fraction of the task's working time: -1 for no value, the first work
    // start for 0, the last work end for 1.
    DateTime DateAtFraction(double fraction);
    void SetDuration(int32_t minutes);
    void SetRemainingDuration(int32_t minutes);
    // Moves the end of the remaining work to date (no earlier than the remaining start).
    void SetFinishDate(DateTime date);
    int32_t PertExpected(int32_t optimistic, int32_t mostLikely, int32_t pessimistic) const;
    // Whether the three estimates still give the task's duration.
    bool PertGivesDuration();
    void PertFromDuration();
    void ApplyPert();
    bool CanEditDelay() const;
    void SetDelay(int32_t minutes);
    void SetDelayUntil(DateTime date);
    void SetResumeDate(DateTime date);
    DateTime ProgressDate() const;
    void SetProgressOverride(bool on);
    void SetProgressOverrideDate(DateTime signedDate);
    bool SetCompletedThrough(DateTime signedDate);
    // Makes the task stand for the member project: scheduled first, its start taken, the
    // task's progress cleared and its assignments taken from the member's tasks; then the
    // task's own project is scheduled. Answers true.
    bool MakeSubprojectOf(Project& member);
    void UpdateActualsFromAssignments();
    void UpdateBaselineFromAssignments();
    // After an import: RemainingStart is forgotten and actuals and baseline taken again from
    // the assignments; the refresh also clears the resume date of an unstarted task.
    void RecomputeFromAssignments();
    void RefreshFromAssignments();
    // ---- Distributions read from an exchange file (task_distributions.cpp) ----
    // Adds a stretch of work of a kind to an assignment's distribution (null: the task's own
    // work). A remaining stretch with a remainStart above 0 first makes that date the task's
    // remaining start and resume date; without any remaining start the first remaining
    // stretch gives it. False when the stretch cannot be held.
    bool AddDistributionSegment(int16_t kind, TaskAssignment* assignment, DateTime remainStart, DateTime start,
                                DateTime end, double units, double cost);
    // Empties the four distributions of every assignment, the own one included; the remaining
    // start is forgotten and the actual and baseline dates taken again from the assignments.
    void ClearAssignmentDistributions();
    void ClearProgress();
    // Makes the task stand for a whole member project of a group: its progress and span
    // become the member's totals (with undo).
    void SetFromMergedTotals(DateTime mergedActualStart, DateTime mergedCompletedThrough, DateTime start,
                             DateTime finish, bool hammock);
    bool SetHammock(bool on);
    void SetCanSplit(bool on);
    void ProgressDateFromAssignments();

    // ---- Start and finish helpers of the scheduler (task_changes.cpp) ----
    // The earliest progress date of the assignments (signed); OpenDate when there is none.
    DateTime SubprojectProgressDate() const;
    // A start that progress or an entered actual start pins; -1 when none.
    DateTime FixedStart() const;
    // The first minute at or after d at which the task's work can start. Its own remaining
    // work starts as the rule says; work without remaining minutes, at d when the working
    // minute before d ends there.
    DateTime WorkStartAtOrAfter(DateTime d, WorkStartRule rule = WorkStartRule::NextWorkingInstant) const;
    DateTime FinishFromStart(DateTime start, bool forward) const;
    DateTime StartFromFinish(DateTime finish, bool useFixed) const;

    // ---- Queries ----
    bool Is(uint8_t option) const { return (options & option) != 0; }
    bool IsPlainTask() const;
    bool IsOwnTask() const;
    bool IsSubprojectOrHammock() const;
    bool HasPinnedStart() const;
    bool HasNoPinnedStartYet() const;
    bool HasRemainingWork() const;
    bool ShowsProgress() const;
    bool HasNoWork() const;
    bool IsProgressBefore(DateTime date) const;
    // Whether the task's dates of a kind overlap from..to (kinds 2 and 8 baseline, 3 and 9
    // always, 4 and 10 early dates, 5 and 11 actual progress, others the schedule).
    bool DatesOverlap(int16_t kind, bool openEnded, DateTime from, DateTime to) const;
    // The open project a subproject task names (its name, or the name after a leading "@").
    Project* FindLinkedProject() const;
    int32_t MaxRemainingWork() const;
    int16_t LastAssignmentIndex() const;
    // Queries over the assignments (the own assignment included unless said otherwise).
    bool HasLaborAssignment() const;
    // Every remaining distribution is unspread and none carries a fixed amount of work.
    bool HasNoAssignedWork() const;
    // A real assignment has an actual start.
    bool HasActualStartedAssignment() const;
    // Sums over the real assignments of their value of a kind, as units or cost; the second
    // within [from, |signedTo|].
    double SumAssignmentValue(int16_t kind, bool asUnits) const;
    double SumAssignmentValueInRange(int16_t kind, bool asUnits, DateTime from, int32_t signedTo) const;
    bool HasResourceAssigned(const DataRecord* resource) const;
    // False when there is no completed-through date, or when some assignment's calendar has
    // working time between it and the later of LinkStart and ResumeDate; else true.
    bool NoWorkInCompletionGap() const;
    void ResetAssignmentBaselines(bool respread);
    // Every real assignment carries the deletion mark (also when there is none).
    bool AllAssignmentsFlagged() const;
    // Some assignment, the own one first, has work performed beyond its effort (againstTotal)
    // or any at all: the earned value a new baseline would lose.
    bool HasAssignmentBaselineData(bool againstTotal) const;
    // Adds the baseline work periods of every assignment, the own one first, to the set on the
    // calendar given. False when Base Start..Base Fin lies outside the set's window (nothing
    // is added) or when a period could not be held.
    bool AssignmentsInRange(PeriodSet& set, const Calendar& calendar, bool overtime) const;
    // Adds the work of an assignment (of this or another task) to the task's own assignment,
    // completed and remaining minutes alike (with undo); nothing for a subproject.
    void AddAssignmentPeriods(const TaskAssignment& assignment);
    // ---- The export of the distribution table ----
    // The next stretch of the distribution of a kind (2 baseline, 3 work performed, 4
    // remaining, 5 actual) of an assignment of this task, the task's own for null; false at the
    // end of the walk that the cursor holds.
    bool NextDistributionSegment(int16_t kind, const TaskAssignment* assignment, DistributionStretch& out,
                                 DistributionCursor& cursor) const;
    // For a summary bar: adds the task's done and total progress amounts (those of
    // ProgressFraction) to the running totals, and lowers earliest to RemainingStart when the
    // task's progress lies before the date.
    void AccumulateBarValues(DateTime& earliest, double& done, double& total, DateTime date);
    Calendar* EffectiveCalendar() const;
    bool ScheduleChangedMark() const { return (state & TaskState::ScheduleChanged) != 0; }

    // ---- Record protocol ----
    uint16_t KindNameId() const override { return 6160; }
    int16_t BuiltInFieldCount() const override { return kFieldCount; }
    FormulaTable* GetFormulaTable() const override;
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldTable* BuiltInFieldTable() const override;
    DataRecord* RelatedRecord() override;
    int16_t* DurationUnitCell() override { return &durationUnit; }
    int32_t* ExchangeValueCell() override { return &remainingStart; }
    DataRecord* Next(bool inOutlineOrder) const override;
    DataRecord* First(bool inOutlineOrder) const override;
    DataRecord* LastInRange(int16_t mode) override;
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;
    bool IsExcludedFromFilters() const override;
    DataRecord* CurrentRecord() const override;
    Calendar** CalendarCell() override { return &calendar; }
    Calendar* RecordCalendar() override { return EffectiveCalendar(); }
    int16_t UsesOvertime() const override { return overtime; }
    FilterList* GetFilterList() const override;
    // The Predecessors field lists each link in the short form users type ("12", "12SS").
    void ListMemberText(int16_t index, DataRecord& member, char* out) override;
    DataRecord* EmptyListElementTemplate(int16_t index) const override;
    Filter* SummaryFilter() const override;
    int16_t KindCode() const override { return 9; }
    const char* UniqueSeed() const override;
    void SetUniqueSeed(const char* text) override;
    std::optional<bool> OtherHoldsUniqueText(int16_t index, const char* text) override;
    uint16_t NotFoundMessageId() const override { return 129; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
};

// The task a diagram legend draws as its sample node: in place of each value it shows the
// field's name, so that the node format's layout reads as a key. Everything else, the status
// that decides the node's class and shape included, is the task's.
class LegendSampleTask final : public Task {
public:
    explicit LegendSampleTask(Project* project = nullptr) : Task(project) {}

    void FieldText(int16_t index, char* out, int16_t summaryMode) override;
};

// Builds the task kind's field table, its locator table and the value texts on the template
// prototype.
void BuildTaskFieldTable(Task& templatePrototype);

// The value texts the task field handlers show (loaded by BuildTaskFieldTable).
struct TaskValueTexts {
    char critical[10];
    char noncritical[15];
    char asap[6];
    char alap[6];
    char hamm[6];
    char none[6];
    char wbs[6];
    char obs[6];
    char both[6];
    char span[6];
    char multi[6];
    char yes[6];
    char no[6];
    char overviewNone[10];
};
const TaskValueTexts& GetTaskValueTexts();
