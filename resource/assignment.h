// An assignment: one resource working on one task. It says how the resource's units are given
// (a rate, a fixed effort or a hand-made distribution) and owns the four time-phased
// distributions of the work: remaining, actual, baseline and work performed.
#pragma once

#include "calendar/date_time.h"
#include "core/private_heaps.h"
#include "core/result.h"
#include "model/record_string.h"
#include "model/task_assignment.h"
#include "resource/distribution.h"

#include <cstdint>
#include <functional>

class ByteStream;
class PeriodSet;
class Project;
class RecordReader;
class RecordWriter;
class RemainingWalkDates;
class Resource;
class Task;

// Units modes of an assignment.
namespace UnitsMode {
inline constexpr int16_t Uniform = 0;      // remaining units = rate x remaining working minutes
inline constexpr int16_t Effort = 1;       // a fixed total of remaining units
inline constexpr int16_t Spreadsheet = 2;  // the amounts of the remaining segments
}  // namespace UnitsMode

class Assignment : public TaskAssignment, public DistributionOwner, public RecordHeapObject {
public:
    static constexpr uint16_t kKindNameId = 495;
    static constexpr int16_t kKindCode = 24;
    static constexpr uint16_t kValueBlockBytes = 61;
    static constexpr uint16_t kMaxResourceRefChars = 80;
    static constexpr uint16_t kResourceNeeded = 6121;
    static constexpr uint16_t kCancelledMissingResource = 503;

    // The defaults: Uniform at 1.0 per minute, hours, shown per day, on the resource prototype
    // record (null while the resource prototypes are not built) until the caller sets the real
    // resource.
    explicit Assignment(Task* owningTask);
    Assignment(Resource* assigned, int16_t mode, double unitsRate, double fixed, int16_t unit, Task* owningTask);
    ~Assignment() override;

    bool IsResourceAssignment() const final { return true; }

    int16_t unitsMode = UnitsMode::Uniform;
    double rate = 1.0;
    double fixedAmount = 0.0;
    double number1 = 0.0;
    int16_t workUnit = 1;
    DateTime actualStart = -1;
    DateTime completedThrough = 0;
    DateTime baselineStart = -1;
    DateTime baselineFinish = -1;
    RecordString text1;
    RecordString text2;
    Resource* resource = nullptr;
    int16_t ratePeriodUnit = 2;
    // Set while a delete command gathers the assignments it is about to remove; not stored.
    int16_t deletionMark = 0;
    RemainingDistribution remaining{this};
    ActualDistribution actual{this};
    DatedDistribution baseline{this};
    DatedDistribution workPerformed{this};

    // Makes the target's values those of the source (not its texts); dated calendars are
    // interned in the project's pool. False when a distribution could not be copied.
    static bool CopyValues(const Assignment& source, Assignment& target, ProjectCalendars* project);

    // The record body in the project file: 0, or the first failing part's result (1 short or
    // bad, 2 no memory, 501 damaged counts, 503 the user cancelled a missing resource, or a
    // calendar reference's result). Without ownAssignment the resource is named by its Res ID.
    Result Write(RecordWriter& writer, int16_t version, ProjectCalendars* project,
                                 bool ownAssignment) const;
    Result Read(RecordReader& reader, int16_t version, ProjectCalendars* project, bool ownAssignment);
    Result WriteValueBlock(ByteStream& stream) const;
    Result ReadValueBlock(ByteStream& stream);

    // Prices an amount of work placed on [from, to] (x per working minute, or x in all) limited
    // to the range [rangeStart, |rangeEnd|], and hands it to the sink when one is given (the
    // answer is then 0), cut at the inflation table's entry dates when inflation is on.
    double SpreadAmount(Distribution* sink, bool perMinute, DateTime from, DateTime to, double x, DateTime rangeStart,
                        int32_t rangeEnd);

    // Keeps the work unit in line with a unit-based or time-based resource.
    void FollowResourceUnit();

    // ---- The owner of the distributions ----
    DateTime RemainingStart() const override;
    bool IsSubprojectTask() const override;
    const Calendar* WorkCalendar() const override;
    bool TaskOvertime() const override;
    double ResourceRateAt(bool overtime, DateTime date) const override;
    double FixedAmount() const override { return fixedAmount; }
    void MarkTaskChanged() override;
    ProjectCalendars* OwnerCalendars() const override;

    // ---- Task-side work ----
    int32_t TotalWorkMinutes() const override;
    // A hammock's remaining work is its span from the remaining start to its finish.
    int32_t RemainingWorkMinutes() const override;
    void SetTotalMinutes(int32_t minutes) override;
    void SetRemainingMinutes(int32_t minutes) override;
    void SetCompletedMinutes(int32_t completed) override;
    // Splits at the new point (forward) or gives back the work after it (back), counted from
    // the later of the old point and the task's remaining start.
    bool MoveProgressPoint(DateTime oldPoint, DateTime newPoint) override;
    DateTime ActualStart() const override { return actualStart; }
    DateTime CompletedThrough() const override { return completedThrough; }
    DateTime BaselineStart() const override { return baselineStart; }
    DateTime BaselineFinish() const override { return baselineFinish; }
    bool HasSpreadRemaining() const override { return !remaining.IsUnspread(); }
    void ClearDistributions() override;
    // ---- Distributions read from an exchange file (imported_stretches.cpp) ----
    // A dated stretch lies on the assignment's calendar with its cost frozen in as a rate per
    // unit; a remaining one is counted from the task's remaining start.
    bool AddImportedStretch(int16_t kind, DateTime start, DateTime end, double units, double cost) override;
    void RefreshFromDistributions() override { RefreshSummaries(); }

    // ---- What the task's queries ask ----
    bool IsLaborAssignment() const override;
    bool HasFixedAmountOfWork() const override { return unitsMode == UnitsMode::Effort && fixedAmount != 0.0; }
    double ValueOfKind(int16_t kind, bool asUnits) const override { return GetValue(kind, asUnits); }
    double ValueOfKindInRange(int16_t kind, bool asUnits, DateTime from, int32_t signedTo) const override
    {
        return ValueInRange(kind, asUnits, from, signedTo);
    }
    const DataRecord* AssignedResource() const override;
    const Calendar* CalendarOfWork() const override { return WorkCalendar(); }
    void ResetAssignmentBaseline(bool respread) override { ResetBaseline(respread); }
    bool IsMarkedForDeletion() const override { return deletionMark != 0; }

    // ---- The record base ----
    // A field typed; when it names another resource the task is marked, as the work now runs
    // on that resource's calendar.
    Result SetFieldText(int16_t index, const char* text, FieldTextMode mode) override;
    uint16_t KindNameId() const override { return kKindNameId; }
    int16_t KindCode() const override { return kKindCode; }
    // The 23 fields of the assignment field table; Text1, Text2 and Number 1 are stored.
    int16_t BuiltInFieldCount() const override;
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldTable* BuiltInFieldTable() const override;
    // The ten assignment formulas follow the built-in fields.
    FormulaTable* GetFormulaTable() const override;
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
    DataRecord* RelatedRecord() override;
    // The kind's prototype pair (resource/assignment_prototypes.h).
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;
    bool HasRelatedRecords() const override { return false; }
    int16_t* RateUnitCell() override { return &workUnit; }
    int16_t* RatePerUnitCell() override { return &ratePeriodUnit; }

    // ---- Values by kind (units or cost) ----
    // Kinds: 1 Effort, 2 Baseline, 3 Work Performed, 4 Remaining, 5 Actual, 6 Availability (0
    // here), 7 to 11 the kinds 1 to 5 of labour resources only.
    double GetValue(int16_t kind, bool asUnits) const;
    void SetValue(int16_t kind, bool asUnits, double value);
    double RemainingValue(bool asUnits) const;
    bool SetRemainingUnits(double units);
    double WorkPerformedUnits() const { return workPerformed.StoredTotalAmount(); }
    double WorkPerformedCost() const;
    double WorkPerformedUnitsInRange(DateTime from, int32_t signedTo) const;
    double WorkPerformedCostInRange(DateTime from, int32_t signedTo) const;
    // The cost, at the rates frozen into the baseline, of the units of baseline work that
    // follow the first skipUnits units in time order.
    double BaselineCostOfWork(double skipUnits, double units) const;
    bool SetWorkPerformedUnits(double units);
    void RefreshBaselineDates();
    // Both cached summaries after the distributions were filled directly (the import of the
    // distribution table): the actual start and completed-through point, then the baseline dates.
    void RefreshSummaries()
    {
        RefreshActualSummary();
        RefreshBaselineDates();
    }
    // Whether an assignment without remaining segments still counts as working at a date.
    bool CountsAsWorkingAt(DateTime date) const;
    bool IsHammockTask() const;
    // The task's scheduled finish; the end of the remaining work.
    DateTime TaskFinish() const;
    // The working minutes between two dates on the assignment calendar, 0 when reversed.
    int32_t WorkMinutesBetween(DateTime from, DateTime to) const;
    // The date through which remaining work worth the units is done, counted from the task's
    // remaining start; negated when the whole of a hammock task's effort is covered.
    DateTime ProgressDateForAmount(double units) const;

    // ---- Values over ranges and periods ----
    double ValueInRange(int16_t kind, bool asUnits, DateTime from, int32_t signedTo) const;
    // Adds period i's value into sums[i + 1] over bounds[0..count]; with includeBefore sums[0]
    // also receives the value before bounds[0].
    void ValuesPerPeriod(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double sums[],
                         bool includeBefore) const;
    // A walk of the remaining work in time order passes what it keeps in dates (the same value,
    // found without dating every segment again).
    double RemainingInRange(bool asUnits, DateTime from, int32_t signedTo, RemainingWalkDates* dates = nullptr) const;
    void RemainingPerPeriod(bool asUnits, int16_t count, const DateTime bounds[], double sums[]) const;
    int32_t RemainingMinutesTo(DateTime date) const;
    int32_t RemainingOffsetOf(int32_t signedDate) const;
    // The cost of the remaining work inside [from, |to|] at x per working minute (x < 0: each
    // segment's own amount), priced at the resource's uninflated rates; with a sink the priced
    // pieces go to the sink instead and the answer is 0.
    double RemainingCostInRange(Distribution* sink, DateTime from, int32_t signedTo, double x, bool addPieces,
                                RemainingWalkDates* dates = nullptr) const;
    double RemainingCostInRange(DateTime from, int32_t signedTo, double x) const;
    // The same with the resource's inflation table applied step by step from its entry dates.
    double InflatedRemainingCost(Distribution* sink, DateTime from, int32_t signedTo, double x, bool addPieces,
                                 RemainingWalkDates* dates = nullptr) const;
    double InflatedRemainingCost(DateTime from, int32_t signedTo, double x) const;

    // ---- Values set within a range; the baseline and the work performed ----
    // Sets a kind within [from, to]; a null calendar means the all-period calendar.
    void SetValueInRange(int16_t kind, bool asUnits, DateTime from, DateTime to, double value, const Calendar* calendar,
                         bool overtime);
    // Spreadsheet mode only: the remaining units of [from, to] become the units given.
    void SetRemainingInRange(DateTime from, DateTime to, double units);
    // The total becomes the units given, the actual units kept.
    void SetTotalUnitsKeepActual(double totalUnits);
    void SetWorkPerformedInRange(DateTime from, DateTime to, double units, const Calendar* calendar, bool overtime);
    // Saves the plan as the baseline: with respread from the task's dates, else only the dates.
    void ResetBaseline(bool respread);
    // The baseline over [from, to] becomes the actual and remaining work planned there.
    void SetBaselineFromPlan(DateTime from, DateTime to);
    void LimitWorkPerformedToBaseline() { workPerformed.LimitToAmount(baseline.Total(true)); }
    bool WorkPerformedExceeds(bool againstTotal) const override;
    void SetWorkPerformedToBaselineUntil(DateTime date);
    // Keeps the earned share in step with the share of work done: raised only, or lowered only.
    void UpdateWorkPerformedFromProgress(bool raiseOnly);
    // With "Automatically Accrue BCWP from %Complete" the earned share follows a progress move:
    // raised when it went forward, lowered when it went back.
    void ProgressMoved(bool forward) override;
    // The signed date in the baseline at which the earned units are reached.
    int32_t WorkPerformedDate() const { return baseline.DateAtAmount(WorkPerformedUnits()); }
    // The units of baseline work whose baseline cost is the cost given.
    double CostToUnits(double cost) const;

    // ---- Where the work lies in time ----
    // The dates of a segment: a dated one's own, a remaining one's from its offset and duration
    // counted from base (-1: the remaining start). Answers the end.
    DateTime SegmentSpan(bool isRemaining, const DistributionSegment* segment, DateTime& start, DateTime& end,
                         DateTime base) const;
    DateTime RemainingSegmentStart(const DistributionSegment* segment) const;
    DateTime RemainingSegmentEnd(const DistributionSegment* segment, DateTime base) const;
    // Where the remaining work ends when it starts at the date. With clearMark, remaining work
    // that gives that end clears the task's finish-pending mark.
    DateTime RemainingFinish(DateTime remainingStart, bool clearMark = false) const;
    // The latest start at which the remaining work still ends by the finish.
    DateTime StartForFinish(DateTime finish) const;
    // The first working minute of the remaining work when it starts at the date; -1 when the
    // assignment does not work.
    DateTime FirstWorkStart(DateTime start, bool overtime) const;
    DateTime WorkStartAtOrAfter(DateTime date, bool overtime) const;
    // Lengthens or cuts the remaining work so that it ends at the date.
    void SetFinish(DateTime date, bool useTaskFinish);
    // The signed point at which this assignment's remaining work begins when the task's
    // progress date is the date; 0x7FFFFFFF when it has none.
    int32_t CompletedThroughAt(int32_t date) const;
    // The assignment's own progress point for a task progress point.
    int32_t CompletedThroughForDate(int32_t signedDate) const;
    // The earliest actual work not before |p|, or the remaining start when that is earlier.
    DateTime ActualWorkStartAfter(int32_t signedDate) const;

    // ---- Work in a period ----
    // Whether the assignment has work of a kind in [from, to).
    bool HasValueInRange(int16_t kind, DateTime from, DateTime to, bool checkTaskSpan) const;
    bool RemainingHasValueInRange(DateTime from, DateTime to, bool checkTaskSpan) const;
    // 2 actual and remaining work, 1 actual only, 4 remaining only, 3 neither.
    int16_t PeriodDataState(DateTime from, DateTime to) const;
    // The actual and remaining units in the single period [from, to).
    void ActualAndRemainingInPeriod(DateTime from, DateTime to, double& actualUnits, double& remainingUnits) const;
    // 0 before the task, 1 actual, 2 both, 3 work elsewhere, 4 remaining, 5 after the task.
    int16_t PeriodValueState(DateTime from, DateTime to) const;
    // Narrows [from, to] to the working time in it and hands out the calendar it is on.
    void ClampToWork(DateTime& from, DateTime& to, const Calendar*& calendar, bool& overtime) const;
    // A value entered for one period [from, to], laid into the distribution of its kind.
    bool SetPeriodValue(int16_t kind, DateTime base, DateTime from, DateTime to, double units, double cost);
    // Whether the actual segments differ in their units per minute (only asked while entering
    // lump sums records variances); the first form follows the distribution settings.
    bool HasMixedActualRates() const;
    bool HasMixedActualRates(bool lumpSumVariance) const;
    // Rebuilds the work performed from another assignment's, each part priced at the rates of
    // the baseline segment it matches in amount order.
    void RebuildWorkPerformed(const Assignment& source);
    // Adds the pieces RebuildWorkPerformed makes to the work performed already held; false
    // when a piece cannot be held.
    bool AddWorkPerformedFrom(const Assignment& source);

    // The next stretch of work of a kind (2, 3, 4 or 5) for the export of the distribution
    // table. Start with cursor null and from -1; false when no stretch is left. A walk may keep
    // the end of the segment it is in in segmentEnd between its calls (NextWorkSpan's knownEnd),
    // and the remaining work's dates in dates (made for this assignment, kept for the walk).
    bool NextStretch(int16_t kind, DateTime& from, DateTime& to, double& units, double& cost,
                     const DistributionSegment*& cursor, double& unitsSoFar, DateTime* segmentEnd = nullptr,
                     RemainingWalkDates* dates = nullptr) const;
    // The same as the model's walk of a distribution (Task::NextDistributionSegment).
    bool NextDistributionStretch(int16_t kind, DistributionCursor& cursor, DistributionStretch& out) const override;
    // Rebuilds the four distributions from an assignment of another task, the remaining work
    // counted from the base date.
    void CopyDistributionsFrom(DateTime baseDate, const Assignment& source);
    // Adds the work of an assignment of another task to this one's: its actual, baseline and
    // work performed as they lie, its remaining work counted from the base date (undoable).
    // False when memory runs out; what was added by then stays.
    bool CopyWork(DateTime baseDate, const Assignment& source);
    // The remaining-work step of CopyWork.
    bool AddRemainingFrom(DateTime baseDate, const Assignment& source);

    // ---- Work periods for the charts ----
    // Adds the actual and the remaining work as periods, moved onto the target calendar;
    // latestEnd grows to the last period's end. With applyFilter, the task's own work and the
    // resources that fail the current resource filter add nothing. False when a period could
    // not be held.
    bool AddWorkPeriods(PeriodSet& actualSet, PeriodSet& remainingSet, DateTime& latestEnd, const Calendar& target,
                        bool targetOvertime, bool applyFilter) const;
    bool AddAllWorkPeriods(PeriodSet& set, DateTime& latestEnd, const Calendar& target, bool targetOvertime,
                           bool applyFilter) const
    {
        return AddWorkPeriods(set, set, latestEnd, target, targetOvertime, applyFilter);
    }
    bool AddBaselinePeriods(PeriodSet& set, const Calendar& target, bool targetOvertime) const override;

    // The task's overtime word, the overtime flag of all the assignment's calendar arithmetic.
    int16_t TaskOvertimeMode() const { return TaskOvertime() ? 1 : 0; }
    // Lays actual work without units over [from, to] on a calendar.
    void SpreadActual(DateTime from, DateTime to, const Calendar* calendar, bool overtime)
    {
        actual.Spread(from, to, 0.0, calendar, overtime, OwnerCalendars(), 0.0, 0.0);
    }
    // The units of a remaining segment: by the units mode when byMode is set, else its amount.
    double RemainingSegmentUnits(bool byMode, const DistributionSegment* segment) const;
    // A remaining segment's units inside [from, to): rate x its working minutes there, or
    // (rate < 0) its own amount prorated.
    double RemainingSegmentUnitsInRange(const DistributionSegment* segment, DateTime segStart, DateTime segEnd,
                                        DateTime from, DateTime to, double rate) const;

    // ---- Progress: work moving between remaining and actual ----
    // Stores the actual start and completed-through point found in the actual segments (with
    // undo); answers the new point, or 0 when it did not change.
    DateTime RefreshActualSummary();
    // Moves the remaining segments by a signed number of working minutes.
    void ShiftRemaining(int32_t minutes);
    // Lays remaining work over offsets [from, to] (Uniform work carries its units at the rate).
    void SpreadRemaining(int32_t fromOffset, int32_t toOffset);
    // Gives an assignment that keeps its work without segments one point segment at offset 0.
    void SpreadUnspreadRemaining();
    // The offset of the first remaining segment; 0 when the work is unspread.
    int32_t FirstRemainingOffset() const;
    // The progress point moves forward from a to the signed point b: the remaining work in
    // between becomes actual work, priced at the rates of its dates.
    void SplitAtProgress(DateTime from, int32_t signedTo);
    // The progress point moves back from a to the date c (b the new signed point): the actual
    // work after c becomes remaining work again.
    void RestoreBeforeProgress(DateTime oldPoint, int32_t newSignedPoint, DateTime newDate);
    // The date reached after the given working minutes of the actual work, each segment on its
    // own calendar; the end of the actual work when it holds fewer.
    DateTime ActualDateAfterMinutes(int32_t minutes) const;
    // The first minutes of a hammock's remaining span become actual work.
    void CompleteHammockWork(int32_t minutes);

    // ---- The task's list and units modes ----
    // The distribution of a value kind: 2 baseline, 3 work performed, 4 remaining, 5 actual.
    Distribution* DistributionOf(int16_t kind);
    bool HasNoRemainingWork() const;
    bool HasRemainingWork() const { return !HasNoRemainingWork(); }
    // Converts the remaining work to another units mode (0 Uniform, 1 Effort, 2 Spreadsheet).
    void SetUnitsMode(int16_t mode);
    // Moves the remaining offsets so that they count from the date instead of time 0.
    void RebaseRemaining(DateTime date);

    // The units of remaining work in Uniform mode over minutes, guarded for a rate of 0.
    double UniformUnits(int32_t minutes) const { return rate > 0.0 ? rate * minutes : 0.0; }
};

// A task's assignment as a resource's assignment, or null for its own work (or another kind).
inline Assignment* AsResourceAssignment(TaskAssignment* each)
{
    return each && each->IsResourceAssignment() ? static_cast<Assignment*>(each) : nullptr;
}
inline const Assignment* AsResourceAssignment(const TaskAssignment* each)
{
    return each && each->IsResourceAssignment() ? static_cast<const Assignment*>(each) : nullptr;
}

// The resource of the tasks' own assignments: a material, unit-based, without a calendar.
Resource* UnassignedResource();
// The same resource under the name the task layer knows it by.
inline Resource* PlaceholderResource() { return UnassignedResource(); }
bool CreateUnassignedResource();
void DestroyUnassignedResource();

// The calendar pool of a project as the distributions see it; registered by the project
// layer. Without it dated calendars are kept as they are.
void SetProjectCalendarsProvider(ProjectCalendars* (*provider)(Project* project));
ProjectCalendars* CalendarsOfProject(Project* project);

// The answer remembered during one load to the question whether to create missing
// resources: 0 not asked yet, 1 create, 2 cancel. Loads reset it to 0 before they read.
void SetCreateMissingResourceAnswer(int16_t answer);
int16_t CreateMissingResourceAnswer();
// The resource of a Res ID read from a file: found in the shared table, or created with the
// next free Res# after asking once per load. 0, 2 (no memory) or 503 (cancelled).
Result FindOrCreateResource(const char* resId, Resource*& resource);
// Reads a resource reference (a binary String of at most 80 characters holding the Res ID) and
// resolves it: 0, the read error (1 also for a longer text), or FindOrCreateResource's result.
Result ReadResourceRef(ByteStream& file, Resource*& resource);
