// The task's assignment list, and what an assignment does when its units mode changes.
#include "resource/task_assignments.h"

#include "calendar/calendar.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/segment_time.h"

// ---- The list ----

Assignment* AssignmentList::FindByResource(const Resource* resource) const
{
    // A null resource finds nothing; without this test it would match an assignment whose own
    // resource pointer is null.
    if (!resource)
        return nullptr;
    for (TaskAssignment* each = task_.FirstRealAssignment(); each; each = each->nextAssignment) {
        Assignment* assignment = AsResourceAssignment(each);
        if (assignment && assignment->resource == resource)
            return assignment;
    }
    return nullptr;
}

Assignment* AssignmentList::FindByResourceNumber(int16_t number) const
{
    for (TaskAssignment* each = task_.FirstRealAssignment(); each; each = each->nextAssignment) {
        Assignment* assignment = AsResourceAssignment(each);
        // The resource pointer is tested before its number is read. With duplicate numbers the
        // first in list order wins.
        if (assignment && assignment->resource && assignment->resource->number == number)
            return assignment;
    }
    return nullptr;
}

TaskAssignment* AssignmentList::Nth(int16_t n) const
{
    if (n < 0)
        return nullptr;
    // The walk starts at the own assignment inside the task, so 0 gives that one and 1 its
    // successor. The cast is needed because the task is held const while the result is not.
    TaskAssignment* each = const_cast<OwnAssignment*>(&task_.ownAssignment);
    for (int16_t i = 0; each && i < n; ++i)
        each = each->nextAssignment;
    return each;
}

int16_t AssignmentList::RealCount() const
{
    int16_t count = 0;
    for (TaskAssignment* each = task_.FirstRealAssignment(); each; each = each->nextAssignment)
        ++count;
    return count;
}

// ---- Assignment members of the list ----

Distribution* Assignment::DistributionOf(int16_t kind)
{
    // The pointer leads into this assignment and lives no longer than it does. Other kinds answer
    // null, which callers have to test.
    switch (kind) {
    case 2:
        return &baseline;
    case 3:
        return &workPerformed;
    case 4:
        return &remaining;
    case 5:
        return &actual;
    default:
        return nullptr;
    }
}

bool Assignment::HasNoRemainingWork() const
{
    // In Effort mode a positive fixed amount counts as remaining work whatever the segments hold.
    if (unitsMode == UnitsMode::Effort && fixedAmount > 0.0)
        return false;
    if (IsHammockTask())
        return WorkMinutesBetween(RemainingStart(), TaskFinish()) == 0;
    return remaining.IsUnspread();
}

void Assignment::RebaseRemaining(DateTime date)
{
    // Offsets count working minutes, so the shift is the working time from 0 to the date, negated:
    // 960 such minutes give a shift of -960.
    remaining.ShiftOffsets(-segtime::Minutes(WorkCalendar(), 0, date, TaskOvertime()));
}

void Assignment::SetUnitsMode(int16_t mode)
{
    if (mode == unitsMode || mode < UnitsMode::Uniform || mode > UnitsMode::Spreadsheet)
        return;
    const int16_t old = unitsMode;
    // Stands in for the rate wherever the working time is 0 and units cannot be divided by it.
    const double defaultRate = resource ? resource->defaultRate : 1.0;
    auto segmentSum = [this]() {
        double sum = 0.0;
        for (const DistributionSegment* s = remaining.First(); s; s = s->Next())
            sum += s->Amount();
        return sum;
    };
    // Uniform and Effort work keep no units on the segments (the rate or the fixed amount
    // gives them), so the amounts go, with undo.
    auto zeroAmounts = [this]() {
        for (DistributionSegment* s = remaining.First(); s; s = s->Next())
            if (s->amount != 0.0)
                Change(s->amount, 0.0);
        remaining.RecomputeTotalAmount();
    };
    // A hammock's work is measured up to the task's finish, so only moves into or out of Effort
    // convert anything. The value is read before Clear drops the segments.
    if (IsHammockTask()) {
        if (mode == UnitsMode::Effort) {
            Change(fixedAmount, RemainingValue(true));
            remaining.Clear();
        } else if (old == UnitsMode::Effort) {
            int32_t span = WorkMinutesBetween(RemainingStart(), TaskFinish());
            Change(rate, span > 0 ? RemainingValue(true) / span : defaultRate);
            remaining.Clear();
        }
    } else {
        int32_t minutes = remaining.TotalMinutes(WorkCalendar(), TaskOvertime());
        if (mode == UnitsMode::Spreadsheet) {
            double units;
            if (old == UnitsMode::Effort) {
                units = fixedAmount;
                Change(rate, minutes > 0 ? fixedAmount / minutes : defaultRate);
            } else {
                units = minutes * rate;
            }
            // No working time to share the units over: they go on one segment of zero length, at
            // the first segment's old offset or at 0. The offset is read before Clear removes that
            // segment.
            if (minutes == 0) {
                if (remaining.First() == nullptr) {
                    if (units > 0.0)
                        remaining.Spread(0, 0, units, nullptr, false, OwnerCalendars(), 0.0, 0.0);
                } else {
                    int32_t offset = remaining.First()->start;
                    remaining.Clear();
                    remaining.Spread(offset, offset, units, nullptr, false, OwnerCalendars(), 0.0, 0.0);
                }
            } else {
                // Each segment of at least a minute takes its share; shorter ones go.
                DistributionSegment* predecessor = nullptr;
                for (DistributionSegment* s = remaining.First(); s;) {
                    // The successor is fetched first because the segment may be deleted. The
                    // predecessor moves on only past segments that stay, so it remains the true
                    // neighbour for the next deletion.
                    DistributionSegment* next = s->Next();
                    if (s->end < 1) {
                        remaining.DeleteSegment(s, predecessor, Distribution::kSegmentFreer);
                    } else {
                        // Here end serves as the segment's length in minutes: with 20 units over
                        // 600 minutes, a segment of 150 gets 150 * 20 / 600 = 5.
                        s->amount = s->end * units / minutes;
                        predecessor = s;
                    }
                    s = next;
                }
                remaining.RecomputeTotalAmount();
            }
        } else if (mode == UnitsMode::Effort) {
            // The sum has to be taken before the amounts are zeroed, or it would be 0.
            Change(fixedAmount, old == UnitsMode::Spreadsheet ? segmentSum() : minutes * rate);
            zeroAmounts();
        } else {
            // Uneven amounts become one average rate: 30 units over 600 minutes give 0.05 a
            // minute.
            double units = old == UnitsMode::Effort ? fixedAmount : segmentSum();
            Change(rate, minutes > 0 ? units / minutes : defaultRate);
            zeroAmounts();
        }
    }
    MarkTaskChanged();
    // The mode is written last, so that everything called above still sees the old one.
    Change(unitsMode, mode);
}
