// Time-phased distributions: the units of one quantity of an assignment laid over working
// time as an ordered list of segments. Dated distributions (baseline, work performed and
// actual) hold dates; the remaining distribution holds working-minute offsets from the
// task's remaining start, so that remaining work moves with the task.
//
// Every change records undo when the undo manager records: changed fields as raw bytes,
// insertions and removals of segments through the list's own records (owner code 6).
#pragma once

#include "core/private_heaps.h"
#include "core/result.h"

#include "calendar/date_time.h"
#include "core/single_list.h"
#include "resource/distribution_context.h"
#include "resource/distribution_segment.h"
#include "resource/recorded_change.h"

#include <cstdint>
#include <utility>

class ByteStream;
class Calendar;

class Distribution : public LSingleList, public RecordHeapObject {
public:
    static constexpr ObjectFreer kSegmentFreer = DeleteAs<DistributionSegment>;
    static constexpr uint16_t kSegmentRecordBytes = 38;

    explicit Distribution(DistributionOwner* owner);
    ~Distribution() override;

    DistributionOwner* Owner() const { return owner_; }
    void SetOwner(DistributionOwner* owner);
    DistributionSegment* First() const { return static_cast<DistributionSegment*>(Head()); }
    DistributionSegment* Last() const { return static_cast<DistributionSegment*>(Tail()); }
    int32_t StoredTotalMinutes() const { return totalMinutes_; }
    double StoredTotalAmount() const { return totalAmount_; }

    // Removes every segment (undoable) and sets both totals to 0.
    void Clear();
    // No segment, or one at 0..0 without a positive amount.
    bool IsUnspread() const;
    // The stream form inside the project file: 0, 1 (short or failed), 2 (no memory), 501 (a
    // count that cannot be right), or the calendar reference's result.
    Result Write(ByteStream& stream, ProjectCalendars* project) const;
    Result Read(ByteStream& stream, ProjectCalendars* project);
    // Makes this a copy of the source; dated segments' calendars are interned in the project's
    // pool. False, leaving this empty, when memory runs out.
    bool CopyFrom(const Distribution& source, ProjectCalendars* project);

    // The operations whose bodies differ between dated and remaining distributions.
    virtual bool AffectsSchedule() const = 0;
    virtual bool IsDated() const = 0;
    virtual double Total(bool asUnits) const;
    virtual bool SplitAt(DistributionSegment* segment, int32_t point) = 0;
    virtual bool Spread(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                        ProjectCalendars* project, double rate, double overtimeRate) = 0;
    virtual bool SetCostInRange(DateTime from, DateTime to, double cost) = 0;
    virtual bool AddPiece(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                          ProjectCalendars* project, double rate, double overtimeRate) = 0;
    virtual int32_t DateAtAmount(double amount) const;
    virtual int32_t OffsetAtMinutes(int32_t minutes) const = 0;
    virtual void TruncateToAmount(double amount) = 0;
    virtual int32_t EndBefore(int32_t signedPoint) const;
    virtual int32_t TotalMinutes(const Calendar* calendar, bool overtime) const = 0;
    virtual int32_t MinutesInRange(int32_t from, int32_t to, const Calendar* calendar, bool overtime) const = 0;
    virtual void TruncateAt(int32_t signedPoint) = 0;
    virtual void LimitToAmount(double amount) = 0;
    virtual bool NextWorkStretch(const DistributionSegment* segment, DateTime& from, DateTime& to, double& units,
                                 double& cost) const;
    // The dates of the stretch NextWorkStretch gives next within a segment (not null), without
    // pricing it: for a walk that prices its stretches otherwise. A walk may keep the segment's
    // end in knownEnd between its calls: set at the segment's first stretch (from -1), used at
    // the others. A walk that has dated the segment already gives its start and end in
    // knownSpan, which the first stretch then starts from.
    bool NextWorkSpan(const DistributionSegment* segment, DateTime& from, DateTime& to, DateTime* knownEnd = nullptr,
                      const std::pair<DateTime, DateTime>* knownSpan = nullptr) const;
    virtual int32_t SetSegmentMinutes(DistributionSegment* segment, int32_t minutes) = 0;
    virtual void DeleteSegment(DistributionSegment* segment, DistributionSegment* predecessor, ObjectFreer freer);
    virtual void RemoveSegment(DistributionSegment* segment, ObjectFreer freer);
    virtual DateTime SegmentStart(const DistributionSegment* segment) const = 0;
    virtual int32_t SegmentMinutes(const DistributionSegment* segment) const = 0;
    virtual bool SegmentIsEmpty(const DistributionSegment* segment) const = 0;
    virtual double SegmentAmount(const DistributionSegment* segment) const { return segment->Amount(); }
    virtual const Calendar* SegmentCalendar(const DistributionSegment* segment) const = 0;
    virtual bool SegmentOvertime(const DistributionSegment* segment) const = 0;
    virtual double SegmentRate(const DistributionSegment* segment, bool overtime) const = 0;
    virtual double SegmentRateAt(const DistributionSegment* segment, bool overtime, DateTime date) const = 0;
    virtual DateTime SegmentEnd(const DistributionSegment* segment) const = 0;
    // The same end of a segment whose SegmentStart is start, without finding the start again.
    virtual DateTime SegmentEndFrom(const DistributionSegment* segment, DateTime start) const = 0;
    virtual bool IsActual() const { return false; }

    // Common operations.
    void RecomputeTotalAmount();
    // Gives a segment a new amount, the stored total following (a negative old amount counts
    // as 0); both changes are undoable.
    void SetSegmentAmount(DistributionSegment* segment, double amount);
    bool HasWorkInRange(DateTime from, DateTime to, bool requireWork) const;
    double SegmentCost(const DistributionSegment* segment) const;
    // The value of a segment inside [from, |to|]; a null segment stands for a remaining
    // distribution's fixed amount at the remaining start.
    double SegmentValueInRange(const DistributionSegment* segment, bool asUnits, DateTime from, int32_t signedTo) const;
    double SumInRange(bool asUnits, DateTime from, int32_t signedTo) const;
    // Adds each period's value into sums[i + 1]; bounds holds count + 1 dates.
    void SumPerPeriod(bool asUnits, int16_t count, const DateTime bounds[], double sums[]) const;

protected:
    void AddToTotals(int32_t minutes, double amount);
    // A new segment with every field 0; null when memory runs out.
    static DistributionSegment* NewSegment();
    void InsertSegmentAfter(DistributionSegment* after, DistributionSegment* segment);
    // Unlinks a segment (undoable) without touching the totals.
    void UnlinkSegment(DistributionSegment* segment, DistributionSegment* predecessor);
    // Joins a segment into the one before it, which takes its units and reaches to its end;
    // the joined one is unlinked. Undoable; the totals stay as they are.
    void JoinWithNext(DistributionSegment* first, DistributionSegment* second);
    void NoteChanged();
    // Units per working minute; 0 for a segment without minutes.
    double AmountPerMinute(const DistributionSegment* segment) const;
    bool HoldsWork(const DistributionSegment* segment) const { return SegmentMinutes(segment) > 0; }
    // Where a segment ends on the axis its start is counted on: a dated segment's end date, a
    // remaining segment's offset plus duration.
    int32_t EndPosition(const DistributionSegment* segment) const
    {
        return IsDated() ? segment->end : segment->start + segment->end;
    }
    // Makes way for a spread piece over [from, to]: steps past the segments before it,
    // splitting one that crosses from, then (unless ok is already false) deletes the segments
    // the piece covers and the covered part of one that crosses to. predecessor and successor
    // are the segments the piece goes between. False when a step failed or ok was false.
    bool MakeWayForPiece(int32_t from, int32_t to, bool ok, DistributionSegment*& predecessor,
                         DistributionSegment*& successor);
    // The walk of TruncateAt: segments after |signedPoint| go, and so do those starting at it
    // unless the point is negative and they are points; one that crosses it is cut there.
    void DropSegmentsAfter(int32_t signedPoint);
    // Makes a segment that crosses the point end there, its amount and the totals following.
    virtual void CutSegmentAt(DistributionSegment* segment, int32_t point) = 0;

    DistributionOwner* owner_;
    int32_t totalMinutes_ = 0;
    double totalAmount_ = 0.0;
};

class DatedDistribution : public Distribution {
public:
    using Distribution::Distribution;

    bool AffectsSchedule() const override { return false; }
    bool IsDated() const override { return true; }
    double Total(bool asUnits) const override;
    bool SplitAt(DistributionSegment* segment, int32_t point) override;
    bool Spread(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                ProjectCalendars* project, double rate, double overtimeRate) override;
    bool SetCostInRange(DateTime from, DateTime to, double cost) override;
    bool AddPiece(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                  ProjectCalendars* project, double rate, double overtimeRate) override;
    int32_t OffsetAtMinutes(int32_t) const override { return 0; }
    // Never used on dated distributions: keeps the first amount as LimitToAmount does.
    void TruncateToAmount(double amount) override { LimitToAmount(amount); }
    int32_t TotalMinutes(const Calendar* calendar, bool overtime) const override;
    int32_t MinutesInRange(int32_t from, int32_t to, const Calendar* calendar, bool overtime) const override;
    void TruncateAt(int32_t signedPoint) override;
    void LimitToAmount(double amount) override;
    int32_t SetSegmentMinutes(DistributionSegment* segment, int32_t minutes) override;
    void DeleteSegment(DistributionSegment* segment, DistributionSegment* predecessor, ObjectFreer freer) override;
    DateTime SegmentStart(const DistributionSegment* segment) const override { return segment->start; }
    int32_t SegmentMinutes(const DistributionSegment* segment) const override;
    bool SegmentIsEmpty(const DistributionSegment* segment) const override { return SegmentMinutes(segment) <= 0; }
    const Calendar* SegmentCalendar(const DistributionSegment* segment) const override { return segment->calendar; }
    bool SegmentOvertime(const DistributionSegment* segment) const override { return segment->overtime != 0; }
    double SegmentRate(const DistributionSegment* segment, bool overtime) const override
    {
        return overtime ? segment->overtimeRate : segment->rate;
    }
    double SegmentRateAt(const DistributionSegment* segment, bool overtime, DateTime) const override
    {
        return SegmentRate(segment, overtime);
    }
    DateTime SegmentEnd(const DistributionSegment* segment) const override { return segment->end; }
    DateTime SegmentEndFrom(const DistributionSegment* segment, DateTime) const override { return segment->end; }

    // Removes the work inside [from, to], splitting segments that cross its ends.
    bool RemoveRange(DateTime from, DateTime to);
    // Adds copies of a chain of segments in time order to those held (undoable), calendars
    // interned in the owner's pool. False when a copy cannot be made; the earlier ones stay.
    bool CopySegmentsFrom(const DistributionSegment* sourceHead);

protected:
    void CutSegmentAt(DistributionSegment* segment, int32_t point) override;

private:
    bool MayJoin(const DistributionSegment* neighbour, const Calendar* calendar, bool overtime, double rate,
                 double overtimeRate) const;
    // A new segment with every field 0 but its calendar: a copy interned in the pool (the
    // calendar itself without a pool). Null when memory runs out.
    static DistributionSegment* NewSegmentOn(const Calendar* calendar, ProjectCalendars* pool);
    // A new segment over [start, end] with those units, rates and working time.
    static DistributionSegment* NewPiece(DateTime start, DateTime end, double amount, const Calendar* calendar,
                                         bool overtime, ProjectCalendars* pool, double rate, double overtimeRate);
};

class ActualDistribution : public DatedDistribution {
public:
    using DatedDistribution::DatedDistribution;

    bool AffectsSchedule() const override { return true; }
    bool IsActual() const override { return true; }
};

class RemainingDistribution : public Distribution {
public:
    using Distribution::Distribution;

    bool AffectsSchedule() const override { return true; }
    bool IsDated() const override { return false; }
    bool SplitAt(DistributionSegment* segment, int32_t point) override;
    bool Spread(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                ProjectCalendars* project, double rate, double overtimeRate) override;
    bool SetCostInRange(DateTime, DateTime, double) override { return true; }
    bool AddPiece(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                  ProjectCalendars* project, double rate, double overtimeRate) override;
    int32_t OffsetAtMinutes(int32_t minutes) const override;
    void TruncateToAmount(double amount) override;
    int32_t TotalMinutes(const Calendar*, bool) const override { return totalMinutes_; }
    int32_t MinutesInRange(int32_t from, int32_t to, const Calendar* calendar, bool overtime) const override;
    void TruncateAt(int32_t signedPoint) override;
    void LimitToAmount(double amount) override;
    int32_t SetSegmentMinutes(DistributionSegment* segment, int32_t minutes) override;
    DateTime SegmentStart(const DistributionSegment* segment) const override;
    int32_t SegmentMinutes(const DistributionSegment* segment) const override { return segment->end; }
    bool SegmentIsEmpty(const DistributionSegment* segment) const override { return segment->end == 0; }
    const Calendar* SegmentCalendar(const DistributionSegment* segment) const override;
    bool SegmentOvertime(const DistributionSegment* segment) const override;
    double SegmentRate(const DistributionSegment* segment, bool overtime) const override;
    double SegmentRateAt(const DistributionSegment* segment, bool overtime, DateTime date) const override;
    DateTime SegmentEnd(const DistributionSegment* segment) const override;
    DateTime SegmentEndFrom(const DistributionSegment* segment, DateTime start) const override;

    // Keeps the first given number of working minutes.
    void LimitToMinutes(int32_t minutes);
    // Moves every segment by a signed number of working minutes, cutting what falls before 0;
    // with keepPointsAtCut a point segment at the cut itself stays, at offset 0.
    void ShiftOffsets(int32_t minutes, bool keepPointsAtCut = false);
    // Adds another assignment's distribution to this one, each segment's offset counted from
    // a base date on the calendar it works on (that assignment's calendar; a subproject task's
    // remaining segments keep their own), the amounts by units mode (0 Uniform: duration x
    // rate; 1 Effort: the fixed amount shared by duration; 2 Spreadsheet: the source amounts).
    // Undoable; false when memory runs out.
    bool RebaseFrom(const Distribution& source, const DistributionOwner& sourceOwner, DateTime baseDate,
                    int16_t unitsMode, double rate, double fixedAmount);
    // Adds one segment at the end that works on a calendar of its own, as a subproject task's
    // segments do (undoable); false when memory runs out.
    bool AppendOwnCalendarSegment(int32_t offset, int32_t duration, double amount, const Calendar* calendar,
                                  bool overtime, double rate, double overtimeRate);

protected:
    void CutSegmentAt(DistributionSegment* segment, int32_t point) override;

private:
    static int32_t EndOffset(const DistributionSegment* segment) { return segment->start + segment->end; }
    bool MayJoin(const DistributionSegment* neighbour, double rate, double overtimeRate) const;
    void MergeFirstTouchingPair();
    // Deletes a segment and every one after it; predecessor is the segment before it.
    void DeleteSegmentsFrom(DistributionSegment* segment, DistributionSegment* predecessor);
};
