/*
 * Builds the table through which an assignment's columns are read, edited, cleared, locked and
 * named. Each row of kAssignmentRows binds a field to handlers that take a DataRecord and treat it
 * as an Assignment. Readers wrap a computed value in a FieldValue; setters take raw bytes, return
 * 0 on success or the string id of a refusal, and turn the entry into a change of distributions,
 * remaining minutes or the task's progress point. Units, rate and duration depend on each other,
 * so unitsMode decides which of them gives way to an entry. AssignmentFieldTable hands out the one
 * shared table.
 */
#include "resource/assignment_field_table.h"

#include "core/numeric.h"
#include "model/field_table.h"
#include "model/field_table_rows.h"
#include "model/task.h"
#include "platform/kernel/resources.h"
#include "resource/assignment.h"
#include "resource/assignment_field_ids.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/value_kind.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace FieldFlag;
namespace F = AssignmentField;
namespace T = AssignmentText;

// The cast is unchecked: these handlers may only be given records that really are assignments.
Assignment& AsAssignment(DataRecord& record) { return static_cast<Assignment&>(record); }

// ---- Reading ----

FieldValue UnitsOf(Assignment& a, int16_t kind)
{
    // Runs before workUnit is read below, so the cell carries the unit as this call leaves it.
    a.FollowResourceUnit();
    UnitsCell units;
    units.amount = a.GetValue(kind, true);
    units.unit = a.workUnit;
    return FieldValue::Of(units);
}

// The second argument of GetValue picks the side of a kind: true for units, as in UnitsOf, false
// for cost.
FieldValue CostOf(Assignment& a, int16_t kind) { return FieldValue::Of(a.GetValue(kind, false)); }

// The units mode's name; the built-in text when the string table has none.
void ModeText(int16_t mode, char* out, int16_t size)
{
    // Both arrays are indexed by the units mode and must keep the same order: 0 Uniform, 1 Effort,
    // 2 Spreadsheet. ChooseDistribution and SetDistribution walk the same numbers.
    static const uint16_t ids[3] = {T::Uniform, T::Effort, T::Spreadsheet};
    static const char* const fallback[3] = {"Uniform", "Effort", "Spreadsheet"};
    out[0] = '\0';
    // A mode outside 0 to 2 leaves the empty string set above, so the caller always gets
    // terminated text.
    if (mode < 0 || mode > 2)
        return;
    // LoadString returns the number of characters copied, so zero means there was no text to load
    // and the built-in name steps in.
    if (win::LoadString(win::kProgramInstance, ids[mode], out, size) <= 0)
        std::snprintf(out, std::size_t(size), "%s", fallback[mode]);
}

int32_t RemainingSpan(const Assignment& a)
{
    // A hammock's span runs up to the finish of its task, so it is measured between two dates; for
    // other assignments the remaining distribution gives its own working minutes.
    if (a.IsHammockTask())
        return a.WorkMinutesBetween(a.RemainingStart(), a.TaskFinish());
    return a.remaining.TotalMinutes(a.WorkCalendar(), a.TaskOvertime());
}

// With no remaining work there is no first offset to report, so the start reads as 0. SetRemDura
// has to allow for this.
int32_t StartValue(const Assignment& a) { return a.HasNoRemainingWork() ? 0 : a.FirstRemainingOffset(); }

// The result is a fraction, not a number out of 100: 30 done of 120 gives 0.25. A total of zero
// gives 0 instead of a division by zero.
double PercentOf(double done, double total) { return total != 0.0 ? done / total : 0.0; }

FieldValue DistributionValue(DataRecord& record)
{
    FieldValue value = FieldValue::EmptyText();
    ModeText(AsAssignment(record).unitsMode, value.TextCell(), 31);
    return value;
}

FieldValue RateFieldValue(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    a.FollowResourceUnit();
    double value = a.rate;
    // In Effort mode the amount is fixed and the rate follows from it: 960 units over 480
    // remaining minutes read as 2 per minute. With no minutes left there is nothing to divide by,
    // so the resource's default rate is shown, or 0 without a resource.
    if (a.unitsMode == UnitsMode::Effort) {
        int32_t m = RemainingSpan(a);
        value = m > 0 ? a.fixedAmount / m : (a.resource ? a.resource->defaultRate : 0.0);
    }
    return FieldValue::Of(ResourceRate{value, a.workUnit, a.ratePeriodUnit});
}

FieldValue TotalUnitsValue(DataRecord& r) { return UnitsOf(AsAssignment(r), ValueKind::Effort); }
FieldValue TotalCostValue(DataRecord& r) { return CostOf(AsAssignment(r), ValueKind::Effort); }
FieldValue ActualUnitsValue(DataRecord& r) { return UnitsOf(AsAssignment(r), ValueKind::Actual); }
FieldValue ActualCostValue(DataRecord& r) { return CostOf(AsAssignment(r), ValueKind::Actual); }
FieldValue RemainUnitsValue(DataRecord& r) { return UnitsOf(AsAssignment(r), ValueKind::Remaining); }
FieldValue RemainCostValue(DataRecord& r) { return CostOf(AsAssignment(r), ValueKind::Remaining); }
FieldValue BaseUnitsValue(DataRecord& r) { return UnitsOf(AsAssignment(r), ValueKind::Baseline); }
FieldValue BaseCostValue(DataRecord& r) { return CostOf(AsAssignment(r), ValueKind::Baseline); }
FieldValue WorkPerformedValue(DataRecord& r) { return UnitsOf(AsAssignment(r), ValueKind::WorkPerformed); }
FieldValue BcwpValue(DataRecord& r) { return CostOf(AsAssignment(r), ValueKind::WorkPerformed); }

FieldValue PercentCompleteValue(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    return FieldValue::Of(PercentOf(a.GetValue(ValueKind::Actual, true), a.GetValue(ValueKind::Effort, true)));
}

// Work performed as a fraction of the baseline, held at 1 at most: 20 of 80 gives 0.25, and 100 of
// 80 gives 1. Without a baseline the division is avoided, and the result is 1 if any work was
// performed, otherwise 0.
FieldValue BasePercentValue(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    double w = a.GetValue(ValueKind::WorkPerformed, true);
    double b = a.GetValue(ValueKind::Baseline, true);
    return FieldValue::Of(b <= 0.0 ? (w > 0.0 ? 1.0 : 0.0) : (b <= w ? 1.0 : w / b));
}

FieldValue StartFieldValue(DataRecord& record) { return FieldValue::Of(StartValue(AsAssignment(record))); }

FieldValue RemDuraValue(DataRecord& record)
{
    return FieldValue::Of(int32_t(AsAssignment(record).RemainingWorkMinutes()));
}

// ---- Setting ----

UnitsCell ReadUnits(const void* value)
{
    // The value arrives as raw bytes with the amount at offset 0 and the unit at offset 8. Copying
    // the parts means the pointer need not be aligned for a double; whoever supplies the value
    // must keep these offsets.
    UnitsCell cell;
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    std::memcpy(&cell.amount, bytes, sizeof cell.amount);
    std::memcpy(&cell.unit, bytes + 8, sizeof cell.unit);
    return cell;
}

double ReadReal(const void* value)
{
    double v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The checks every units setter makes first; the unit taken over when they pass.
Result CheckUnits(Assignment& a, const UnitsCell& cell)
{
    // An assignment without a resource counts as time based, so the kUnitBased unit is refused for
    // it.
    bool unitBased = a.resource && a.resource->IsUnitBased();
    if (unitBased && cell.unit != kUnitBased)
        return T::TimeScaleOnUnitCost;
    if (!unitBased && cell.unit == kUnitBased)
        return T::UnitsOnTimeCost;
    if (cell.amount < 0.0)
        return T::NegativeEffort;
    // This overwrites workUnit, so a setter that needs to know whether the unit changed must save
    // the old one before calling CheckUnits.
    if (cell.unit != a.workUnit)
        Change(a.workUnit, cell.unit);
    return 0;
}

// Only the task is marked; an assignment without a task has nothing to mark.
void MarkChanged(Assignment& a)
{
    if (a.task)
        a.task->MarkChanged();
}

// A setter marks the task only when it changed something: a value set again as it stands
// leaves the schedule nothing to do, and no run is owed for it.
void MarkChangedIf(Assignment& a, bool changed)
{
    if (changed)
        MarkChanged(a);
}

// Only the first letter of the entry counts, with a to z raised to capitals: with the built-in
// names, "effort" and "E" both choose mode 1. Modes are tried in ascending order and the first
// match wins. Null or empty text matches nothing and is refused.
Result SetDistribution(DataRecord& record, const void* value)
{
    const char* text = static_cast<const char*>(value);
    char first = text ? text[0] : '\0';
    if (first >= 'a' && first <= 'z')
        first = char(first - 'a' + 'A');
    for (int16_t mode = 0; mode < 3; ++mode) {
        char name[32];
        ModeText(mode, name, int16_t(sizeof name));
        if (first != '\0' && name[0] == first) {
            Assignment& a = AsAssignment(record);
            // Saved first because the change is judged by the mode that SetUnitsMode actually
            // leaves behind, not by the mode asked for.
            const int16_t before = a.unitsMode;
            a.SetUnitsMode(mode);
            // (The mode decides how the work is spread.)
            MarkChangedIf(a, a.unitsMode != before);
            return 0;
        }
    }
    return T::BadDistribution;
}

Result SetRate(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    ResourceRate v;
    // Raw layout of a rate: value at offset 0, work unit at offset 8, period unit at offset 10.
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    std::memcpy(&v.value, bytes, sizeof v.value);
    std::memcpy(&v.unit, bytes + 8, sizeof v.unit);
    std::memcpy(&v.perUnit, bytes + 10, sizeof v.perUnit);
    bool unitBased = a.resource && a.resource->IsUnitBased();
    // The unit must match the kind of resource in both directions: kUnitBased for a unit-based
    // resource, some other unit for the rest or when there is no resource.
    if ((v.unit == kUnitBased) != unitBased)
        return T::BadRateFormat;
    // The period is a time even for a unit-based resource, so kUnitBased is accepted as the work
    // unit but not here.
    if (v.perUnit == kUnitBased)
        return T::RateNotPerTime;
    if (v.value < 0.0)
        return T::NegativeRate;
    bool changed = false;
    if (a.workUnit != v.unit) {
        Change(a.workUnit, v.unit);
        changed = true;
    }
    if (a.ratePeriodUnit != v.perUnit) {
        Change(a.ratePeriodUnit, v.perUnit);
        changed = true;
    }
    // With the amount fixed, a new rate changes the remaining duration instead of being stored:
    // 960 units at 2 per minute become 480 minutes. Zero cannot be accepted here because it is the
    // divisor. RateFieldValue computes the rate back from the same two quantities.
    if (a.unitsMode == UnitsMode::Effort) {
        if (v.value == 0.0)
            return T::NegativeRate;
        a.SetRemainingMinutes(RoundToLong(a.fixedAmount / v.value));
        changed = true;
    } else if (a.rate != v.value) {
        Change(a.rate, v.value);
        changed = true;
    }
    MarkChangedIf(a, changed);
    return 0;
}

Result SetTotalUnits(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    UnitsCell cell = ReadUnits(value);
    const int16_t unitBefore = a.workUnit;
    // Any nonzero result is the string id of a refusal and goes straight back to the caller.
    if (uint16_t refusal = CheckUnits(a, cell))
        return refusal;
    double current = a.GetValue(ValueKind::Effort, true);
    // At a zero rate no duration could bring in more units, so a higher total is refused. Effort
    // mode is exempt because its rate is derived from the amount.
    if (cell.amount > current && a.unitsMode != UnitsMode::Effort && a.rate == 0.0)
        return T::ZeroRateTotal;
    bool changed = a.workUnit != unitBefore;
    // Uniform mode keeps the rate and lets the duration give way: a total of 600 with 120 already
    // done at 2 per minute leaves 240 minutes. The rate is the divisor, so zero is refused here
    // even when the total is not being raised.
    if (a.unitsMode == UnitsMode::Uniform) {
        if (a.rate == 0.0)
            return T::ZeroRateTotal;
        int32_t minutes = RoundToLong((cell.amount - a.GetValue(ValueKind::Actual, true)) / a.rate);
        // A total below the actual units would give negative minutes; the remaining work then
        // becomes 0 and the actual work stays.
        const int32_t target = minutes > 0 ? minutes : 0;
        // (The remaining work stands as it is when it already takes those minutes.)
        changed = changed || target != a.RemainingWorkMinutes();
        a.SetRemainingMinutes(target);
    } else if (cell.amount != current) {
        a.SetValue(ValueKind::Effort, true, cell.amount);
        changed = true;
    }
    MarkChangedIf(a, changed);
    return 0;
}

// Moves the task's progress point so that the assignment's actual units become the target:
// false when they already are (nothing moved).
bool ProgressToUnits(Assignment& a, double target)
{
    // The comparison is exact, so entering the current amount again moves nothing. An assignment
    // without a task has no progress point to move and also returns false.
    double done = a.GetValue(ValueKind::Actual, true);
    if (!a.task || done == target)
        return false;
    // Going back, the date is looked up within the recorded actual work; going forward, only the
    // extra amount is asked for. With 100 done, a target of 40 takes the date at which 40 was
    // reached, while a target of 130 asks for the date 30 further on.
    DateTime point = done > target ? a.actual.DateAtAmount(target) : a.ProgressDateForAmount(target - done);
    a.task->SetCompletedThrough(point);
    return true;
}

Result SetPercentComplete(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    double v = ReadReal(value);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too. The
    // accepted value is a fraction: 0.25 of a total of 400 becomes a target of 100 actual units.
    if (!(v >= 0.0 && v <= 1.0))
        return T::BadPercent;
    MarkChangedIf(a, ProgressToUnits(a, a.GetValue(ValueKind::Effort, true) * v));
    return 0;
}

// A lump sum of actual units laid over the actual work already recorded, each segment taking
// its share by working minutes (or an equal share when none has working time): the progress
// point stays and the difference from the plan shows as a variance. With preserveTotals the
// remaining work changes so that the total units stay. False when there is no actual work to
// lay it over.
bool SpreadLumpSum(Assignment& a, double amount, bool preserveTotals)
{
    // The first pass only gathers the segment count and their minutes, as each share depends on
    // the sum over them all.
    int32_t count = 0;
    int64_t minutes = 0;
    for (DistributionSegment* s = a.actual.First(); s; s = s->Next()) {
        ++count;
        minutes += a.actual.SegmentMinutes(s);
    }
    // Nothing has been altered at this point, so SetActualUnits can fall back to moving the
    // progress point.
    if (count == 0)
        return false;
    // Read before the segments are rewritten, because this is the earlier total that
    // preserveTotals has to restore.
    const double total = a.GetValue(ValueKind::Effort, true);
    for (DistributionSegment* s = a.actual.First(); s; s = s->Next()) {
        // Segments of 120 and 360 minutes share an amount of 80 as 20 and 60. If both had zero
        // minutes, each would get 40, and the division by the minutes is avoided.
        const double share =
            minutes > 0 ? amount * double(a.actual.SegmentMinutes(s)) / double(minutes) : amount / double(count);
        a.actual.SetSegmentAmount(s, share);
    }
    if (preserveTotals)
        a.SetTotalUnitsKeepActual(total);
    return true;
}

Result SetActualUnits(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    UnitsCell cell = ReadUnits(value);
    const int16_t unitBefore = a.workUnit;
    if (uint16_t refusal = CheckUnits(a, cell))
        return refusal;
    const DistributionSettings& settings = GetDistributionSettings();
    const double done = a.GetValue(ValueKind::Actual, true);
    bool changed = a.workUnit != unitBefore;
    // The setting chooses between two meanings of the entry: a sum laid over the recorded actual
    // work, or progress along the plan. The first falls back to the second while no actual work is
    // recorded.
    if (settings.lumpSumEnterVariance) {
        if (cell.amount != done) {
            changed = true;
            if (!SpreadLumpSum(a, cell.amount, settings.lumpSumPreserveTotals != 0))
                ProgressToUnits(a, cell.amount);
        }
    } else {
        const double total = a.GetValue(ValueKind::Effort, true);
        // Unless loadInProgress is set, progress stops at the total: an entry of 250 against a
        // total of 200 aims for 200. ProgressToUnits must stay the left operand; after the ||, it
        // would be skipped whenever the unit had already changed.
        changed = ProgressToUnits(a, cell.amount > total && !settings.loadInProgress ? total : cell.amount) || changed;
    }
    MarkChangedIf(a, changed);
    return 0;
}

Result SetActualCost(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    double v = ReadReal(value);
    if (v < 0.0)
        return T::NegativeCost;
    // An unchanged cost is not written again, and the task is not marked either way.
    if (v != a.GetValue(ValueKind::Actual, false))
        a.SetValue(ValueKind::Actual, false, v);
    return 0;
}

Result SetRemainUnits(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    UnitsCell cell = ReadUnits(value);
    const int16_t unitBefore = a.workUnit;
    if (uint16_t refusal = CheckUnits(a, cell))
        return refusal;
    bool changed = a.workUnit != unitBefore;
    if (cell.amount != a.GetValue(ValueKind::Remaining, true)) {
        // Remaining units are entered by way of the total: 50 remaining on top of 30 actual sets a
        // total of 80.
        a.SetValue(ValueKind::Effort, true, cell.amount + a.GetValue(ValueKind::Actual, true));
        changed = true;
    }
    MarkChangedIf(a, changed);
    return 0;
}

Result SetBaseUnits(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    UnitsCell cell = ReadUnits(value);
    if (uint16_t refusal = CheckUnits(a, cell))
        return refusal;
    a.SetValue(ValueKind::Baseline, true, cell.amount);
    // Must follow the new baseline, whose total it reads. If the baseline drops from 100 to 60
    // while 80 was performed, the work performed is cut back to 60.
    a.workPerformed.LimitToAmount(a.baseline.Total(true));
    return 0;
}

Result SetBaseCost(DataRecord& record, const void* value)
{
    double v = ReadReal(value);
    if (v < 0.0)
        return T::NegativeCost;
    AsAssignment(record).SetValue(ValueKind::Baseline, false, v);
    return 0;
}

Result SetBasePercent(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    double v = ReadReal(value);
    if (!(v >= 0.0 && v <= 1.0))
        return T::BadPercent;
    // The percentage is not stored; it becomes an amount of work performed. With a baseline of 80,
    // 0.5 stores 40, and BasePercentValue divides the two again when reading. SetBaseUnits later
    // changes the percentage read, since the baseline is the divisor.
    a.SetValue(ValueKind::WorkPerformed, true, a.baseline.Total(true) * v);
    return 0;
}

Result SetWorkPerformed(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    UnitsCell cell = ReadUnits(value);
    if (uint16_t refusal = CheckUnits(a, cell))
        return refusal;
    a.SetValue(ValueKind::WorkPerformed, true, cell.amount);
    return 0;
}

Result SetBcwp(DataRecord& record, const void* value)
{
    double v = ReadReal(value);
    if (v < 0.0)
        return T::NegativeCost;
    AsAssignment(record).SetValue(ValueKind::WorkPerformed, false, v);
    return 0;
}

void MoveStart(Assignment& a, int32_t start)
{
    int32_t current = StartValue(a);
    // Asking for the present start returns before anything is spread, shifted or marked.
    if (start == current)
        return;
    // Remaining work that is still unspread is laid out before it is shifted. Only Effort mode
    // passes its fixed amount; the other modes pass 0.
    if (a.remaining.IsUnspread())
        a.remaining.Spread(0, 0, a.unitsMode == UnitsMode::Effort ? a.fixedAmount : 0.0, a.WorkCalendar(),
                           a.TaskOvertime(), a.OwnerCalendars(), 0.0, 0.0);
    // The shift is relative: from a start of 60 to 240 it is 180, and a move to an earlier start
    // is negative.
    a.ShiftRemaining(start - current);
    MarkChanged(a);
}

Result SetStart(DataRecord& record, const void* value)
{
    int32_t v;
    std::memcpy(&v, value, sizeof v);
    if (v < 0)
        return T::NegativeDuration;
    MoveStart(AsAssignment(record), v);
    return 0;
}

Result SetRemDura(DataRecord& record, const void* value)
{
    Assignment& a = AsAssignment(record);
    int32_t v;
    std::memcpy(&v, value, sizeof v);
    if (v < 0)
        return T::NegativeDuration;
    // Must be read before the minutes change: once no work remains, StartValue reports 0 and the
    // old offset could no longer be found.
    int32_t start = StartValue(a);
    a.SetRemainingMinutes(v);
    MarkChanged(a);
    // Puts the start back after the duration was set to zero. With an old start of 120, StartValue
    // now gives 0, so MoveStart sees a difference and shifts by 120.
    if (v == 0 && start > 0)
        MoveStart(a, start);
    return 0;
}

// ---- Clearing and read-only ----

void ClearRate(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    // Without a resource to supply a default, the rate goes back to 1.
    Change(a.rate, a.resource ? a.resource->defaultRate : 1.0);
}
void ClearRemainUnits(DataRecord& record)
{
    Task* task = AsAssignment(record).task;
    if (task)
        task->SetCompletedThrough(-task->schedFinish);
}
// Serves as the reset of both the baseline units and the baseline cost rows, so a change here
// affects both.
void ClearBaseline(DataRecord& record) { AsAssignment(record).SetValue(ValueKind::Baseline, true, 0.0); }
// Shared by the rows for baseline percent complete, work performed units and Bcwp, which all rest
// on the same work performed.
void ClearWorkPerformed(DataRecord& record) { AsAssignment(record).SetValue(ValueKind::WorkPerformed, true, 0.0); }
void ClearStart(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    // Tests the same two cases as SubprojectOrHammock, so clearing leaves the start alone wherever
    // the field is read-only.
    if (!a.IsSubprojectTask() && !a.IsHammockTask())
        MoveStart(a, 0);
}
void ClearRemDura(DataRecord& record) { AsAssignment(record).SetRemainingMinutes(0); }

bool Subproject(DataRecord& record) { return AsAssignment(record).IsSubprojectTask(); }
// In Effort mode the rate is a derived value, and a setting decides whether it may still be
// edited. TotalUnitsReadOnly is the counterpart for Uniform mode, where an edited total changes
// the duration.
bool RateReadOnly(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    return a.IsSubprojectTask() || (a.unitsMode == UnitsMode::Effort && GetDistributionSettings().effortRateReadOnly);
}
bool TotalUnitsReadOnly(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    return a.IsSubprojectTask() ||
           (a.unitsMode == UnitsMode::Uniform && GetDistributionSettings().uniformTotalUnitsReadOnly);
}
bool SubprojectOrHammock(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    return a.IsSubprojectTask() || a.IsHammockTask();
}
bool ActualCostReadOnly(DataRecord& record)
{
    Assignment& a = AsAssignment(record);
    // Actual cost can be edited only once there are actual units above zero.
    return a.IsSubprojectTask() || !(a.GetValue(ValueKind::Actual, true) > 0.0);
}
bool AlwaysReadOnly(DataRecord&) { return true; }

// Offers the names that ModeText also gives SetDistribution, so a chosen entry is recognised by
// its first letter on the way back.
void ChooseDistribution(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    for (int16_t mode : {int16_t(0), int16_t(1), int16_t(2)}) {
        char name[32];
        ModeText(mode, name, int16_t(sizeof name));
        list.AddString(name);
    }
}

constexpr int16_t R = AlignRight, L = AlignLeft, D = AlignOfType;

// One field per row, in index order: type, flags, second flag word, column width,
// characters, alignment, then the handlers. The four resource fields show the field of the
// same index of the assignment's resource.
constexpr NamedFieldRow kAssignmentRows[] = {
    {F::ResNumber, {RecordRef, 0x0008, 1, 40, 6, R, {.refField = F::ResNumber}}},
    {F::ResId, {RecordRef, 0x0008, 128, 56, 10, D, {.refField = F::ResId}}},
    {F::RbsCode, {RecordRef, 0x0008, 129, 72, 10, D, {.refField = F::RbsCode}}},
    {F::ResourceName, {RecordRef, 0x0008, 129, 128, 30, D, {.refField = F::ResourceName}}},
    {F::Distribution,
     {Text,
      0x0001,
      64,
      80,
      10,
      L,
      {.value = DistributionValue, .set = SetDistribution, .readOnly = Subproject, .choice = ChooseDistribution}}},
    {F::Rate,
     {Rate,
      0x1001,
      4,
      72,
      15,
      R,
      {.value = RateFieldValue, .set = SetRate, .reset = ClearRate, .readOnly = RateReadOnly}}},
    {F::TotalUnits,
     {Units, 0x1001, 68, 64, 15, R, {.value = TotalUnitsValue, .set = SetTotalUnits, .readOnly = TotalUnitsReadOnly}}},
    {F::TotalCost, {Decimal, 0x4004, 0, 64, 15, R, {.value = TotalCostValue, .readOnly = AlwaysReadOnly}}},
    {F::PercentComplete,
     {Decimal,
      0xD801,
      65,
      72,
      15,
      R,
      {.value = PercentCompleteValue, .set = SetPercentComplete, .readOnly = Subproject}}},
    {F::ActualUnits,
     {Units, 0x1801, 4, 64, 15, R, {.value = ActualUnitsValue, .set = SetActualUnits, .readOnly = Subproject}}},
    {F::ActualCost,
     {Decimal, 0x1801, 0, 64, 15, R, {.value = ActualCostValue, .set = SetActualCost, .readOnly = ActualCostReadOnly}}},
    {F::RemainUnits,
     {Units,
      0x5801,
      68,
      64,
      15,
      R,
      {.value = RemainUnitsValue, .set = SetRemainUnits, .reset = ClearRemainUnits, .readOnly = Subproject}}},
    {F::RemainCost, {Decimal, 0x4004, 0, 64, 15, R, {.value = RemainCostValue, .readOnly = AlwaysReadOnly}}},
    {F::BaseUnits,
     {Units,
      0x0001,
      4,
      64,
      15,
      R,
      {.value = BaseUnitsValue, .set = SetBaseUnits, .reset = ClearBaseline, .readOnly = Subproject}}},
    {F::BaseCost,
     {Decimal,
      0x0001,
      0,
      64,
      15,
      R,
      {.value = BaseCostValue, .set = SetBaseCost, .reset = ClearBaseline, .readOnly = Subproject}}},
    {F::BasePercentComplete,
     {Decimal,
      0x8001,
      1,
      64,
      15,
      R,
      {.value = BasePercentValue, .set = SetBasePercent, .reset = ClearWorkPerformed, .readOnly = Subproject}}},
    {F::WorkPerformedUnits,
     {Units,
      0x0001,
      4,
      64,
      15,
      R,
      {.value = WorkPerformedValue, .set = SetWorkPerformed, .reset = ClearWorkPerformed, .readOnly = Subproject}}},
    {F::Bcwp,
     {Decimal,
      0x0001,
      1,
      64,
      15,
      R,
      {.value = BcwpValue, .set = SetBcwp, .reset = ClearWorkPerformed, .readOnly = Subproject}}},
    {F::Text1, {LongText, 0, 136, 136, 15, D}},
    {F::Text2, {LongText, 0, 136, 136, 15, D}},
    {F::Number1, {Decimal, 0, 0, 80, 15, R}},
    {F::Start,
     {Duration,
      0x1001,
      4,
      72,
      15,
      R,
      {.value = StartFieldValue, .set = SetStart, .reset = ClearStart, .readOnly = SubprojectOrHammock}}},
    {F::RemDura,
     {Duration,
      0x1001,
      4,
      72,
      15,
      R,
      {.value = RemDuraValue, .set = SetRemDura, .reset = ClearRemDura, .readOnly = SubprojectOrHammock}}},
};
// Checked at compile time because names are assigned by index: a row out of place would appear
// under another field's name. A new field needs its row at the matching position.
static_assert(RowsInIndexOrder(kAssignmentRows, F::Count), "the assignment rows stand in field index order");
constexpr auto kRows = PlainRows(kAssignmentRows);

FieldTable BuildTable()
{
    // Both names of a field follow from its index: field 5 takes string 705 as its short name and
    // 1205 as its long one.
    return BuildFieldTable(kRows, FieldTableNaming::ByIndex(T::FirstShortName, T::FirstLongName));
}

}  // namespace

const FieldTable& AssignmentFieldTable()
{
    // Built on the first call and only once, even if several threads arrive together. Later calls
    // return the same table, so callers may keep the reference while the program runs.
    static const FieldTable table = BuildTable();
    return table;
}
