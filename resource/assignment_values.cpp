// The values of an assignment by kind over its whole work: effort, baseline, work performed
// (with its baseline cost), remaining and actual, and the setters that change them.
#include "calendar/calendar.h"
#include "calendar/duration_text.h"
#include "core/numeric.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_value_sums.h"
#include "resource/assignment.h"
#include "resource/costing.h"
#include "resource/resource.h"
#include "resource/segment_time.h"
#include "resource/value_kind.h"

#include <algorithm>

namespace {

// The largest int32_t, so a range from 0 up to it takes in all the remaining work.
constexpr int32_t kEndOfTime = 0x7FFFFFFF;

bool IsLabour(const Resource* resource) { return resource && resource->type == 'L'; }

}  // namespace

bool Assignment::IsHammockTask() const { return task && task->Is(TaskOption::Hammock); }

DateTime Assignment::TaskFinish() const { return task ? task->schedFinish : 0; }

int32_t Assignment::WorkMinutesBetween(DateTime from, DateTime to) const
{
    // An empty or reversed span counts as no work, so callers need not order the dates.
    if (to <= from)
        return 0;
    return segtime::Minutes(WorkCalendar(), from, to, TaskOvertime());
}

// The tests run from the assignment's own state to its task's. Spread remaining work answers false
// at once, and a nonzero fixed amount in Effort mode answers true. After that only the unassigned
// resource can count, and only while no other real assignment of the task has work.
bool Assignment::CountsAsWorkingAt(DateTime date) const
{
    if (!remaining.IsUnspread())
        return false;
    if (unitsMode == UnitsMode::Effort && fixedAmount != 0.0)
        return true;
    if (resource != UnassignedResource())
        return false;
    if (task) {
        for (const TaskAssignment* other = task->FirstRealAssignment(); other; other = other->nextAssignment)
            if (other != this && other->TotalWorkMinutes() > 0)
                return false;
        if (task->actualStart < 0)
            return true;
        // On a started task only dates past the completed point count: completed through 500, the
        // date 600 gives true and 500 gives false.
        return SignedMagnitude(task->completedThrough) < date;
    }
    return true;
}

// ---- Reading ----

bool Assignment::IsLaborAssignment() const { return IsLabour(resource); }

double Assignment::GetValue(int16_t kind, bool asUnits) const
{
    int16_t base = ValueKind::BaseKind(kind);
    // A labour-only kind reads as zero on other resources, so sums over mixed assignments need no
    // filter of their own.
    if (ValueKind::IsLabourOnly(kind) && !IsLabour(resource))
        return 0.0;
    switch (base) {
    case ValueKind::Effort:
        // Effort is not stored but derived: 40 units actual and 60 remaining give 100.
        return actual.Total(asUnits) + RemainingValue(asUnits);
    case ValueKind::Baseline:
        return baseline.Total(asUnits);
    case ValueKind::WorkPerformed:
        return asUnits ? WorkPerformedUnits() : WorkPerformedCost();
    case ValueKind::Remaining:
        return RemainingValue(asUnits);
    case ValueKind::Actual:
        return actual.Total(asUnits);
    default:
        return 0.0;
    }
}

double Assignment::RemainingValue(bool asUnits) const
{
    if (!asUnits) {
        // While a reading of the project lives, nothing changes: the cost is worked out once.
        EarnedValueReading* reading = task && task->project ? task->project->earnedValueReading : nullptr;
        if (!reading)
            return RemainingInRange(false, 0, kEndOfTime);
        // The cast holds because the reading is handed this very object, which is an Assignment.
        // The range is the same as without a reading, so both paths give one result.
        return reading->RemainingCostOf(*this, [](const TaskAssignment& assignment) {
            return static_cast<const Assignment&>(assignment).RemainingInRange(false, 0, kEndOfTime);
        });
    }
    // The mode is tested before the hammock, so an Effort assignment on a hammock still answers
    // with its fixed amount.
    if (unitsMode == UnitsMode::Effort)
        return fixedAmount;
    // A hammock's work fills the time up to the task's finish, so its units change when either
    // date moves.
    if (IsHammockTask())
        return rate * WorkMinutesBetween(RemainingStart(), TaskFinish());
    if (unitsMode == UnitsMode::Spreadsheet)
        return remaining.Total(true);
    // Uniform units follow from time: 480 working minutes at a rate of 0.5 are 240 units.
    return rate * remaining.TotalMinutes(WorkCalendar(), TaskOvertime());
}

double Assignment::WorkPerformedCost() const
{
    // On a subproject task the cost comes from the work performed segments themselves; elsewhere
    // the units are priced by the baseline.
    if (IsSubprojectTask())
        return workPerformed.Total(false);
    return BaselineCostOfWork(0.0, WorkPerformedUnits());
}

double Assignment::WorkPerformedUnitsInRange(DateTime from, int32_t signedTo) const
{
    return workPerformed.SumInRange(true, from, signedTo);
}

double Assignment::WorkPerformedCostInRange(DateTime from, int32_t signedTo) const
{
    if (IsSubprojectTask())
        return workPerformed.SumInRange(false, from, signedTo);
    // Units earned before the range use up the front of the baseline. With 30 earned earlier and
    // 20 in the range, the baseline's units from 30 to 50 are priced.
    double before = from > 0 ? workPerformed.SumInRange(true, 0, from) : 0.0;
    return BaselineCostOfWork(before, WorkPerformedUnitsInRange(from, signedTo));
}

// Prices units in the order the baseline planned them: a counts the units still to skip, b those
// still to price. Units beyond the end of the baseline add no cost.
double Assignment::BaselineCostOfWork(double skipUnits, double units) const
{
    double a = skipUnits > 0.0 ? skipUnits : 0.0;
    double b = units;
    double cost = 0.0;
    for (const DistributionSegment* s = baseline.First(); s && b > 0.0; s = s->Next()) {
        double amount = s->Amount();
        // This also passes over segments with no amount once the skip is used up, which keeps the
        // divisions by amount / m below from dividing by zero.
        if (amount <= a) {
            a -= amount;
            continue;
        }
        const Calendar* calendar = s->calendar;
        bool overtime = s->overtime != 0;
        DateTime start = s->start;
        int32_t m = segtime::Minutes(calendar, s->start, s->end, overtime);
        if (a > 0.0) {
            if (m != 0) {
                // The skipped units become minutes at the segment's own density. With 100 units
                // over 200 minutes, skipping 25 moves the start by 50 minutes and leaves 75 units
                // over 150.
                int32_t skip = RoundToLong(a / (amount / m));
                if (skip < 0)
                    skip = 0;
                // The move can end where a working period stops, so the start goes on to the next
                // working time.
                start = segtime::NextWorkStart(calendar, segtime::MoveBy(calendar, start, skip, overtime), overtime);
                m -= skip;
                if (m < 0)
                    m = 0;
            }
            amount -= a;
            a = 0.0;
        }
        // The last segment is cut to what is asked: 30 of 75 units over 150 minutes keep 60
        // minutes.
        if (b < amount) {
            if (m != 0)
                m = int32_t(b / (amount / m));
            amount = b;
        }
        if (!overtime) {
            cost += s->rate * amount;
        } else if (m != 0) {
            // Overtime minutes are split by counting the same span again on regular time. With 600
            // units over 600 minutes, 480 of them regular, and rates of 1 and 1.5, the cost is 480
            // + 180 = 660.
            DateTime end = segtime::MoveBy(calendar, start, m, true);
            int32_t regular = segtime::Minutes(calendar, start, end, false);
            cost += regular * s->rate * amount / m + (m - regular) * s->overtimeRate * amount / m;
        } else {
            // Without minutes there is no split, so the whole amount takes one rate: the regular
            // one if regular work and overtime work next start at the same moment.
            bool regularMinute =
                segtime::NextWorkStart(calendar, start, false) == segtime::NextWorkStart(calendar, start, true);
            cost += amount * (regularMinute ? s->rate : s->overtimeRate);
        }
        b -= amount;
    }
    return cost;
}

// The inverse of BaselineCostOfWork from the start, each segment's cost shared by its units.
double Assignment::CostToUnits(double cost) const
{
    double units = 0.0;
    for (const DistributionSegment* s = baseline.First(); s && cost > 0.0; s = s->Next()) {
        double amount = s->Amount();
        double segmentCost = baseline.SegmentCost(s);
        // A segment without cost adds no units and must be skipped, since the share below divides
        // by its cost.
        if (segmentCost <= 0.0)
            continue;
        if (segmentCost <= cost) {
            units += amount;
            cost -= segmentCost;
        } else {
            // With segments of 100 units for 500 and 50 units for 500, a cost of 750 gives 100 +
            // 25 = 125 units.
            units += amount * cost / segmentCost;
            cost = 0.0;
        }
    }
    return units;
}

// ---- Setting ----

void Assignment::SetValue(int16_t kind, bool asUnits, double value)
{
    // The setters below take their span from the task's scheduled dates, so without a task nothing
    // is set.
    if (!task)
        return;
    DateTime start = task->schedStart;
    DateTime finish = task->schedFinish;
    // The kind is matched as given, not through BaseKind as in GetValue. Effort and Remaining
    // accept only units, Actual only a cost; other combinations change nothing.
    switch (kind) {
    case ValueKind::Effort:
        if (asUnits) {
            // Actual work is left alone: setting 100 with 40 done leaves 60 remaining, and setting
            // 30 leaves none.
            double done = actual.Total(true);
            SetRemainingUnits(done < value ? value - done : 0.0);
        }
        break;
    case ValueKind::Remaining:
        if (asUnits)
            SetRemainingUnits(value);
        break;
    case ValueKind::Actual:
        if (!asUnits)
            actual.SetCostInRange(start, finish, value);
        break;
    case ValueKind::Baseline:
        if (asUnits) {
            // Both rates are those at the scheduled start and are stored with the baseline, whose
            // segments BaselineCostOfWork prices later.
            double regular = ResourceRateAt(false, start);
            double extra = ResourceRateAt(true, start);
            // Clearing comes first and stands by itself, so a value of zero leaves an empty
            // baseline.
            baseline.Clear();
            if (value > 0.0)
                baseline.Spread(start, finish, value, WorkCalendar(), TaskOvertime(), OwnerCalendars(), regular, extra);
            RefreshBaselineDates();
        } else {
            baseline.SetCostInRange(start, finish, value);
        }
        break;
    case ValueKind::WorkPerformed:
        SetWorkPerformedUnits(asUnits ? value : CostToUnits(value));
        break;
    default:
        break;
    }
}

bool Assignment::SetRemainingUnits(double units)
{
    if (units < 0.0)
        units = 0.0;
    // The fixed amount is the remaining work in this mode, so it is stored without touching any
    // segments.
    if (unitsMode == UnitsMode::Effort) {
        if (fixedAmount != units)
            Change(fixedAmount, units);
        return true;
    }
    // Nothing is stored for a hammock, whose remaining units are worked out from its span.
    if (IsHammockTask())
        return true;
    double current = RemainingValue(true);
    if (units == current)
        return true;
    if (unitsMode == UnitsMode::Uniform) {
        // Units follow the working minutes at the rate: without a rate they cannot change.
        if (rate <= 0.0)
            return false;
        // Setting 240 units at a rate of 0.5 gives 480 minutes.
        SetRemainingMinutes(RoundToLong(units / rate));
        return true;
    }
    // Spreadsheet mode.
    if (units < current) {
        remaining.TruncateToAmount(units);
        return true;
    }
    // It stays 0 while the work is unspread, so the added units then begin at offset 0.
    int32_t end = 0;
    if (!remaining.IsUnspread())
        for (const DistributionSegment* s = remaining.First(); s; s = s->Next())
            if (s->start + s->end > end)
                end = s->start + s->end;
    // Without a rate the added units have no length of their own: they go on a point at the end.
    // (The work is held, like remaining minutes set directly, to end within the longest duration
    // the program takes.)
    const int32_t room = std::max(kLargestTypedDuration - end, 0);
    // Going from 100 to 160 units at a rate of 0.5 asks for 120 minutes. The room limits only this
    // length; the full 60 units are still added.
    int32_t minutes = rate > 0.0 ? std::min(RoundToLong((units - current) / rate), room) : 0;
    return remaining.Spread(end, end + minutes, units - current, nullptr, false, OwnerCalendars(), 0.0, 0.0);
}

// Work performed is held between zero and the baseline's units. A lower value cuts the existing
// work; a higher one places only the difference, following the actual work after the last work
// performed.
bool Assignment::SetWorkPerformedUnits(double units)
{
    double limit = baseline.Total(true);
    if (units > limit)
        units = limit;
    if (units < 0.0)
        units = 0.0;
    double current = WorkPerformedUnits();
    if (units < current) {
        workPerformed.LimitToAmount(units);
        return true;
    }
    if (units == current)
        return true;
    double added = units - current;
    const DistributionSegment* last = workPerformed.Last();
    DateTime p = last ? last->end : 0;
    // The actual work done after p, which the new work performed follows.
    double after = 0.0;
    // Gives the part of an actual segment that lies after p, by working minutes: 100 units over
    // 200 minutes, with 50 of them after p, give 25.
    auto unitsAfter = [&](const DistributionSegment* s) -> double {
        if (s->start >= p)
            return s->Amount();
        int32_t all = actual.SegmentMinutes(s);
        if (all <= 0)
            return 0.0;  // a span without working time that starts before p has nothing after it
        return s->Amount() * segtime::Minutes(s->calendar, p, s->end, s->overtime != 0) / all;
    };
    for (const DistributionSegment* s = actual.First(); s; s = s->Next())
        if (s->end > p)
            after += unitsAfter(s);
    ProjectCalendars* pool = OwnerCalendars();
    // With no actual work to follow, the added units go on a single point: the end of the work
    // performed, or the scheduled start when there is none.
    if (after <= 0.0) {
        DateTime at = last ? p : (task ? task->schedStart : 0);
        double amount = added;
        // When the last entry is itself a point at p, its units are included: 10 there and 5 added
        // are passed as 15.
        if (last && last->start == last->end && last->end == p)
            amount += last->Amount();
        const Calendar* calendar = WorkCalendar();
        // The segment is given the pool's calendar for this one, as later readers look calendars
        // up in the pool.
        if (pool && calendar)
            calendar = pool->Intern(*calendar);
        return workPerformed.Spread(at, at, amount, calendar, TaskOvertime(), pool, 0.0, 0.0);
    }
    bool ok = true;
    for (const DistributionSegment* s = actual.First(); s; s = s->Next()) {
        if (s->end <= p)
            continue;
        // Adding 30 where actual segments hold 20 and 40 units after p gives them 10 and 20. p and
        // after stay fixed during the loop, so the shares add up to the amount added.
        double share = unitsAfter(s);
        DateTime from = s->start < p ? segtime::NextWorkStart(s->calendar, p, s->overtime != 0) : s->start;
        // Spread stands before ok in the condition, so the remaining segments are still spread
        // after a failure, while the result stays false.
        ok = workPerformed.Spread(from, s->end, added * share / after, s->calendar, s->overtime != 0, pool, 0.0, 0.0) &&
             ok;
    }
    return ok;
}

// An empty baseline gives -1 for both dates. Ordinary tasks take the first segment's start and the
// last one's end, which relies on segment order; subproject tasks take the earliest start and
// latest end.
void Assignment::RefreshBaselineDates()
{
    DateTime start = -1, finish = -1;
    bool all = IsSubprojectTask();
    for (const DistributionSegment* s = baseline.First(); s; s = s->Next()) {
        if (start < 0 || (all && s->start < start))
            start = s->start;
        if (!all || s->end > finish)
            finish = s->end;
    }
    if (baselineStart != start)
        Change(baselineStart, start);
    if (baselineFinish != finish)
        Change(baselineFinish, finish);
    // The task is refreshed even when both dates here stayed the same.
    if (task)
        task->UpdateBaselineFromAssignments();
}

// Finds how many working minutes from the remaining start the given units take, by a rule for each
// units mode, and moves that far on the work calendar.
DateTime Assignment::ProgressDateForAmount(double units) const
{
    DateTime start = RemainingStart();
    int32_t minutes = 0;
    int32_t span = task ? WorkMinutesBetween(task->schedStart, task->schedFinish) : 0;
    // The lambda reads span when called, so the hammock branch can replace it first. Shares above
    // 1 are held at the whole span.
    auto effortMinutes = [&]() {
        double share = fixedAmount != 0.0 ? units / fixedAmount : 0.0;
        if (share > 1.0)
            share = 1.0;
        return RoundToLong(share * span);
    };
    // In Effort mode an amount of at least the whole fixed amount completes the task: the
    // answer is its finish, negated as a completed point is.
    if (unitsMode == UnitsMode::Effort && fixedAmount != 0.0 && fixedAmount <= units)
        return -TaskFinish();
    if (IsHammockTask()) {
        if (unitsMode == UnitsMode::Effort) {
            // The fixed amount is what remains, over the span still to work.
            span = WorkMinutesBetween(start, TaskFinish());
            minutes = effortMinutes();
        } else {
            // Without a rate no units are done at any length of work: the date stays at the start.
            minutes = rate > 0.0 ? RoundToLong(units / rate) : 0;
        }
    } else if (unitsMode == UnitsMode::Spreadsheet) {
        minutes = SignedMagnitude(remaining.DateAtAmount(units));
    } else if (unitsMode == UnitsMode::Uniform) {
        // With 480 minutes at a rate of 0.5, 60 units are a quarter of 240, so 120 minutes.
        // OffsetAtMinutes then turns these into an offset within the remaining segments.
        int32_t total = remaining.TotalMinutes(WorkCalendar(), TaskOvertime());
        double share = total != 0 && rate != 0.0 ? units / (total * rate) : 0.0;
        if (share > 1.0)
            share = 1.0;
        minutes = SignedMagnitude(remaining.OffsetAtMinutes(RoundToLong(total * share)));
    } else {
        // The fixed amount is what remains: its share lies over the remaining work's minutes,
        // not over the whole task, once part of the task is done.
        int32_t total = remaining.TotalMinutes(WorkCalendar(), TaskOvertime());
        if (total > 0) {
            double share = fixedAmount != 0.0 ? units / fixedAmount : 0.0;
            if (share > 1.0)
                share = 1.0;
            // With a fixed amount of 40 over 400 remaining minutes, 10 units reach 100 minutes.
            minutes = SignedMagnitude(remaining.OffsetAtMinutes(RoundToLong(total * share)));
        } else {
            minutes = effortMinutes();
        }
    }
    if (minutes < 0)
        minutes = 0;
    return segtime::MoveBy(WorkCalendar(), start, minutes, TaskOvertime());
}
