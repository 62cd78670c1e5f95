// The part of an assignment that tasks work with. A task's work is held by its assignments:
// its own assignment (always first in its list) and the real assignments of resources after
// it. The resource layer derives its assignments from this class; the task's own assignment
// is an OwnAssignment of this folder until the resource layer gives tasks its own kind.
#pragma once

#include "calendar/date_time.h"
#include "model/data_record.h"

#include <cstdint>
#include <memory>

class Calendar;
class PeriodSet;
class Task;

// ---- The export of the distribution table ----
// What an assignment's walk keeps between its stretches beyond its place (the kind of
// assignment that walks decides what).
class DistributionWalkMemo {
public:
    virtual ~DistributionWalkMemo() = default;
};

// Where a walk through one distribution of an assignment stands. Start a walk with a fresh
// cursor; the assignment keeps its place in it from one stretch to the next.
struct DistributionCursor {
    const void* segment = nullptr;  // the segment being walked (the assignment's own kind)
    DateTime from = -1;             // the last stretch given
    DateTime to = -1;
    double unitsSoFar = 0.0;        // the units given so far (work performed is priced by them)
    DateTime segmentEnd = -1;       // the end of the segment being walked, once found
    int16_t step = 0;               // stretches given by an assignment without segments
    std::shared_ptr<DistributionWalkMemo> memo;  // made by the walk when it keeps more
};

// One stretch of work of a distribution: its start and end, units and cost.
struct DistributionStretch {
    DateTime start = -1;
    DateTime end = -1;
    double units = 0.0;
    double cost = 0.0;
};

class TaskAssignment : public DataRecord {
public:
    TaskAssignment* nextAssignment = nullptr;  // list link
    Task* task = nullptr;

    DataRecord* Next(bool) const override;

    // Work in working minutes: actual + remaining is the total.
    virtual int32_t TotalWorkMinutes() const = 0;
    virtual int32_t RemainingWorkMinutes() const = 0;
    int32_t ActualWorkMinutes() const { return TotalWorkMinutes() - RemainingWorkMinutes(); }
    // Sets the remaining work so that actual + remaining = minutes (with undo).
    virtual void SetTotalMinutes(int32_t minutes) = 0;
    // Stretches or shrinks the remaining work (with undo).
    virtual void SetRemainingMinutes(int32_t minutes) = 0;
    // Turns work between remaining and completed so that `completed` minutes are done (with undo).
    virtual void SetCompletedMinutes(int32_t completed) = 0;
    // The task's progress point moves from oldPoint to newPoint (signed dates): the work up to
    // the new point becomes completed work, or the completed work after it turns back into
    // remaining work, split at that date on the assignment's own calendar (with undo). False
    // when the assignment counts its progress in minutes only; the task then uses
    // SetCompletedMinutes.
    virtual bool MoveProgressPoint(DateTime oldPoint, DateTime newPoint)
    {
        static_cast<void>(oldPoint);
        static_cast<void>(newPoint);
        return false;
    }

    // Told after the task's progress point moved (forward: later than before), so that what
    // follows the progress, such as earned value, can follow it. Nothing follows by default.
    virtual void ProgressMoved(bool forward) { static_cast<void>(forward); }

    // Cached progress of the assignment: earliest actual start (-1 none) and signed
    // completed-through date (0 none).
    virtual DateTime ActualStart() const { return -1; }
    virtual DateTime CompletedThrough() const { return 0; }
    virtual DateTime BaselineStart() const { return -1; }
    virtual DateTime BaselineFinish() const { return -1; }
    // Whether the remaining distribution holds spread work.
    virtual bool HasSpreadRemaining() const { return RemainingWorkMinutes() > 0; }
    // Empties the four distributions (with undo).
    virtual void ClearDistributions() = 0;

    // What the task's queries ask of each assignment; the task's own assignment carries no
    // resource and keeps the defaults.
    // Whether its resource is of the labor type.
    virtual bool IsLaborAssignment() const { return false; }
    // Whether it is given as a fixed amount of work (units mode 1) that is not 0.
    virtual bool HasFixedAmountOfWork() const { return false; }
    // Its value of a kind (1 Effort, 2 Baseline, 3 Work Performed, 4 Remaining, 5 Actual, 7
    // and 11 the labor-only effort and actual), as units or as cost; and the same within
    // [from, |signedTo|].
    virtual double ValueOfKind(int16_t, bool) const { return 0.0; }
    virtual double ValueOfKindInRange(int16_t, bool, DateTime, int32_t) const { return 0.0; }
    // Whether it is a resource's assignment of the resource layer's own kind (which answers
    // true): that layer then takes it as one without asking the type system, on the paths
    // that visit every assignment of every task.
    virtual bool IsResourceAssignment() const { return false; }
    // The resource it is of, null for none.
    virtual const DataRecord* AssignedResource() const { return nullptr; }
    // The calendar its work follows; null: the task's own.
    virtual const Calendar* CalendarOfWork() const { return nullptr; }
    // Resets its baseline, respread over the plan when asked (with undo).
    virtual void ResetAssignmentBaseline(bool) {}
    // Whether a delete command has marked it for removal.
    virtual bool IsMarkedForDeletion() const { return false; }
    // Whether its work performed exceeds its effort (againstTotal) or is above 0 at all: the
    // earned value a new baseline would lose.
    virtual bool WorkPerformedExceeds(bool) const { return false; }
    // Adds its baseline work as periods moved onto the calendar given; false when a period
    // could not be held.
    virtual bool AddBaselinePeriods(PeriodSet&, const Calendar&, bool) const { return true; }

    // ---- Distributions read from an exchange file ----
    // Adds one stretch of work of a kind (2 Baseline, 3 Work Performed, 4 Remaining, 5
    // Actual) from start to end with its units and cost; false when it cannot be held.
    virtual bool AddImportedStretch(int16_t kind, DateTime start, DateTime end, double units, double cost)
    {
        static_cast<void>(kind);
        static_cast<void>(start);
        static_cast<void>(end);
        static_cast<void>(units);
        static_cast<void>(cost);
        return false;
    }
    // Recomputes what the assignment keeps of its distributions (its progress and baseline
    // dates) after stretches were added.
    virtual void RefreshFromDistributions() {}

    // ---- The export of the distribution table ----
    // The next stretch of work of a distribution kind (2 baseline, 3 work performed, 4
    // remaining, 5 actual); false when the walk is at its end. By default there is none.
    virtual bool NextDistributionStretch(int16_t kind, DistributionCursor& cursor, DistributionStretch& out) const
    {
        static_cast<void>(kind);
        static_cast<void>(cursor);
        static_cast<void>(out);
        return false;
    }
};

// The work of a task that has no resource assigned: actual and remaining minutes, kept in the
// task itself. Every change records undo.
class OwnAssignment final : public TaskAssignment {
public:
    OwnAssignment() = default;

    uint16_t KindNameId() const override { return 495; }
    int16_t KindCode() const override { return 24; }
    int16_t BuiltInFieldCount() const override { return 0; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t) const override { return nullptr; }

    int32_t TotalWorkMinutes() const override { return actualMinutes_ + remainingMinutes_; }
    int32_t RemainingWorkMinutes() const override { return remainingMinutes_; }
    void SetTotalMinutes(int32_t minutes) override;
    void SetRemainingMinutes(int32_t minutes) override;
    void SetCompletedMinutes(int32_t completed) override;
    void ClearDistributions() override;
    // The own work holds no amounts: remaining and actual stretches add their working minutes
    // (an actual one widens the progress span), a baseline stretch widens the baseline span;
    // work performed has nothing to hold.
    bool AddImportedStretch(int16_t kind, DateTime start, DateTime end, double units, double cost) override;

    DateTime ActualStart() const override { return actualStart_; }
    DateTime CompletedThrough() const override { return completedThrough_; }
    void SetProgress(DateTime actualStart, DateTime completedThrough);

    // The baseline of the task's own work: it holds no amounts, only the span typed into the
    // task's baseline dates (start -1: no baseline; a single date when both are equal).
    DateTime BaselineStart() const override { return baselineStart_; }
    DateTime BaselineFinish() const override { return baselineFinish_; }
    // Sets the span with undo; a negative start or a finish before the start leaves a single
    // date at the start (or no baseline at all).
    void SetBaselineSpan(DateTime start, DateTime finish);
    // The same without undo, for a task read from its file: the span its stored dates hold.
    void LoadBaselineSpan(DateTime start, DateTime finish);

    // Copies another own assignment's values without undo (prototype wiring).
    void CopyValuesFrom(const OwnAssignment& other);

    // ---- The export of the distribution table ----
    // The task's own work as one stretch per kind, units in working minutes (as the
    // distributions of assignments count them) and no cost: the actual work
    // from the actual start to the completed-through date, the remaining work from the task's
    // remaining start to its finish, the baseline span (without units); no work performed.
    bool NextDistributionStretch(int16_t kind, DistributionCursor& cursor, DistributionStretch& out) const override;

private:
    int32_t actualMinutes_ = 0;
    int32_t remainingMinutes_ = 0;
    DateTime actualStart_ = -1;
    DateTime completedThrough_ = 0;
    DateTime baselineStart_ = -1;
    DateTime baselineFinish_ = -1;
};
