// Values of an assignment set within a date range, the saving of its baseline from the plan,
// and the work performed kept in step with the baseline and the progress.
#include "calendar/calendar.h"
#include "core/numeric.h"
#include "model/scheduler.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/recorded_change.h"
#include "resource/resource.h"
#include "resource/segment_time.h"
#include "resource/value_kind.h"

// Writes units or costs into an assignment's distributions and keeps what depends on them in step.
// Edits of a date range go through SetValueInRange, which picks the distribution by kind; new
// actual units also refresh the task and reschedule it. The baseline can be rebuilt from the
// actual work at its frozen rates plus the planned remaining work, and work performed is then
// limited to the new baseline. A move of the progress can in turn raise or lower the work
// performed to the same share of the baseline.
void Assignment::SetValueInRange(int16_t kind, bool asUnits, DateTime from, DateTime to, double value,
                                 const Calendar* calendar, bool overtime)
{
    if (!calendar)
        calendar = AllPeriodCalendar;
    ProjectCalendars* pool = OwnerCalendars();
    switch (kind) {
    case ValueKind::Baseline:
        if (!asUnits) {
            baseline.SetCostInRange(from, to, value);
        } else {
            baseline.Spread(from, to, value, calendar, overtime, pool, ResourceRateAt(false, from),
                            ResourceRateAt(true, from));
            RefreshBaselineDates();
        }
        break;
    case ValueKind::WorkPerformed:
        SetWorkPerformedInRange(from, to, asUnits ? value : CostToUnits(value), calendar, overtime);
        break;
    case ValueKind::Remaining:
        if (asUnits)
            SetRemainingInRange(from, to, value);
        break;
    case ValueKind::Actual:
        if (!asUnits) {
            actual.SetCostInRange(from, to, value);
        } else {
            // Read before the spread, because the new actual work and the rescheduling can move
            // the remaining start; the date is put back below as resume date or as delay.
            DateTime start = RemainingStart();
            actual.Spread(from, to, value, calendar, overtime, pool, ResourceRateAt(false, from),
                          ResourceRateAt(true, from));
            RefreshActualSummary();
            if (task) {
                task->UpdateActualsFromAssignments();
                ScheduleTaskForward(*task);
                // The remaining work stays where it was.
                if (task->actualStart >= 0) {
                    RecordFieldBytes(&task->resumeDate, uint16_t(sizeof task->resumeDate));
                    task->SetResumeDate(start);
                } else {
                    task->SetDelayUntil(start);
                }
            }
        }
        break;
    default:
        break;
    }
}

void Assignment::SetRemainingInRange(DateTime from, DateTime to, double units)
{
    if (unitsMode != UnitsMode::Spreadsheet || IsHammockTask())
        return;
    DateTime r0 = RemainingStart();
    if (to < r0)
        return;
    // The remaining work is laid out in minutes counted from the remaining start, so both dates
    // are converted and no calendar is passed.
    int32_t a = RemainingMinutesTo(from);
    int32_t z = RemainingMinutesTo(to);
    remaining.Spread(a, z, units, nullptr, false, OwnerCalendars(), 0.0, 0.0);
}

void Assignment::SetTotalUnitsKeepActual(double totalUnits)
{
    // With 40 units in all and 15 done, 25 are left; at a rate of 0.5 they become 50 minutes. A
    // total below the actual work leaves 0.
    double left = totalUnits - actual.Total(true);
    if (left < 0.0)
        left = 0.0;
    if (unitsMode == UnitsMode::Effort) {
        Change(fixedAmount, left);
        return;
    }
    if (IsHammockTask())
        return;
    if (unitsMode == UnitsMode::Spreadsheet)
        SetRemainingUnits(left);
    else if (rate > 0.0)
        SetRemainingMinutes(RoundToLong(left / rate));
}

void Assignment::SetWorkPerformedInRange(DateTime from, DateTime to, double units, const Calendar* calendar,
                                         bool overtime)
{
    double inRange = WorkPerformedUnitsInRange(from, to);
    double all = WorkPerformedUnits();
    double limit = baseline.Total(true);
    // Work performed may not exceed the baseline. With a baseline of 100, 80 performed, 20 of them
    // in the range, and 60 asked for, the sum would be 120, so units becomes 20 + (100 - 80) = 40.
    // The result is negative when the work outside the range already exceeds the limit, hence the
    // floor of 0.
    if (all - inRange + units > limit)
        units = inRange + (limit - all);
    if (units < 0.0)
        units = 0.0;
    workPerformed.Spread(from, to, units, calendar, overtime, OwnerCalendars(), 0.0, 0.0);
}

void Assignment::ResetBaseline(bool respread)
{
    if (IsSubprojectTask())
        return;
    baseline.Clear();
    if (respread && task)
        SetBaselineFromPlan(task->schedStart, task->schedFinish + 1);
    else
        RefreshBaselineDates();
    // Comes last because the limit is taken from the baseline just rebuilt or emptied.
    LimitWorkPerformedToBaseline();
}

void Assignment::SetBaselineFromPlan(DateTime from, DateTime to)
{
    if (IsSubprojectTask())
        return;
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    ProjectCalendars* pool = OwnerCalendars();
    // The stretch is emptied to one segment without units first.
    baseline.Spread(from, to, -1.0, calendar, overtime, pool, 0.0, 0.0);
    // The actual work inside the stretch, at its own calendar and frozen rates.
    for (const DistributionSegment* s = actual.First(); s; s = s->Next()) {
        bool ownOvertime = s->overtime != 0;
        bool point = s->start == s->end;
        // A segment of zero length counts at both ends of the stretch; one with a duration must
        // really overlap it, so merely touching an end is not enough.
        if (point ? !(s->start >= from && s->start <= to) : !(s->start < to && s->end > from))
            continue;
        DateTime a = s->start > from ? s->start : from;
        DateTime b = s->end < to ? s->end : to;
        double units = s->Amount();
        int32_t all = segtime::Minutes(s->calendar, s->start, s->end, ownOvertime);
        // A segment cut by the stretch gives its share by its own working minutes: 8 units over
        // 480 minutes, 120 of them inside, give 2.
        if (!point && all > 0 && (a != s->start || b != s->end))
            units = units * segtime::Minutes(s->calendar, a, b, ownOvertime) / all;
        baseline.Spread(a, b, units, s->calendar, ownOvertime, pool, s->rate, s->overtimeRate);
    }
    // The remaining work planned inside the stretch, priced at the resource's rates; none while
    // the task's finish is still being worked out.
    DateTime r0 = RemainingStart();
    DateTime g = from > r0 ? from : r0;
    // A negated end follows the convention of SegmentOverlapsRange, where a zero-length piece at
    // the end still counts; SignedMagnitude strips the sign for the comparison below.
    int32_t e = SignedBefore(-TaskFinish(), to) ? -TaskFinish() : to;
    bool finishPending = task && (task->marks & TaskMark::FinishPending) != 0;
    if (!finishPending && SignedMagnitude(e) >= g) {
        double x = rate;
        if (unitsMode == UnitsMode::Spreadsheet) {
            x = -1.0;
        } else if (unitsMode == UnitsMode::Effort) {
            int32_t total = remaining.TotalMinutes(calendar, overtime);
            // A fixed amount is turned into units per minute, 30 units over 600 minutes giving
            // 0.05; without minutes there is no such rate and -1.0 is passed.
            x = total > 0 ? fixedAmount / total : -1.0;
        }
        InflatedRemainingCost(&baseline, g, e, x, true);
    }
    RefreshBaselineDates();
}

bool Assignment::WorkPerformedExceeds(bool againstTotal) const
{
    return WorkPerformedUnits() > (againstTotal ? GetValue(ValueKind::Effort, true) : 0.0);
}

void Assignment::SetWorkPerformedToBaselineUntil(DateTime date)
{
    if (IsSubprojectTask())
        return;
    SetValue(ValueKind::WorkPerformed, true, baseline.SumInRange(true, 0, date));
}

void Assignment::ProgressMoved(bool forward)
{
    if (GetDistributionSettings().updateBCWPFromPct && !IsSubprojectTask())
        UpdateWorkPerformedFromProgress(forward);
}

void Assignment::UpdateWorkPerformedFromProgress(bool raiseOnly)
{
    double total = GetValue(ValueKind::Effort, true);
    double planned = baseline.Total(true);
    if (total == 0.0 || planned == 0.0)
        return;
    // With 20 of 40 units done and 24 of 60 baseline units performed, the shares are 0.5 and 0.4.
    // A forward move raises the work performed to 60 * 0.5 = 30, while a backward move changes
    // nothing.
    double done = GetValue(ValueKind::Actual, true) / total;
    double earned = WorkPerformedUnits() / planned;
    if ((raiseOnly && done > earned) || (!raiseOnly && done < earned))
        SetValue(ValueKind::WorkPerformed, true, planned * done);
}
