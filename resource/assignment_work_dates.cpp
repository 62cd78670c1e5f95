// Where an assignment's remaining work lies in time: its segments' dates, where the work
// starts and ends for a start or a finish of the task, and the progress points within it.
#include "calendar/calendar.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/segment_time.h"

namespace {

// Returned by CompletedThroughAt for "no point found". It is not a date and must be tested for
// before the value is used as one.
constexpr int32_t kNoPoint = 0x7FFFFFFF;

// The start of a working minute at f itself, else the end of the last working minute before f.
DateTime LatestStartAt(const Calendar* calendar, DateTime f, bool overtime)
{
    if (segtime::NextWorkStart(calendar, f, overtime) == f)
        return f;
    DateTime back = segtime::MoveBy(calendar, f, -1, overtime);
    // Moving back one minute gives the start of the last working minute, and one more is its end.
    // If work stops at 17:00 and f is 20:00, back is 16:59 and the result 17:00. An unmoved date
    // is returned as it is.
    return back == f ? f : back + 1;
}

// Where the remaining work starts for a date: a subproject's segments carry their own
// calendars, and the earliest of them counts; otherwise the first segment on the assignment's
// calendar, and an unspread assignment starts at the working time of the date itself (or
// nowhere when it does not work then). bySegment gives the start that one segment makes.
template <class BySegment>
DateTime EarliestWorkStart(const Assignment& a, DateTime date, bool overtime, BySegment bySegment)
{
    if (a.IsSubprojectTask()) {
        DateTime best = -1;
        for (const DistributionSegment* s = a.remaining.First(); s; s = s->Next()) {
            DateTime d = bySegment(s, a.remaining.SegmentCalendar(s), a.remaining.SegmentOvertime(s));
            if (best < 0 || d < best)
                best = d;
        }
        return best;
    }
    const Calendar* calendar = a.WorkCalendar();
    // Answered before the segment call below, because the callbacks read the segment they are
    // given.
    if (a.remaining.IsUnspread())
        return a.CountsAsWorkingAt(date) ? segtime::WorkStart(calendar, date, overtime) : -1;
    return bySegment(a.remaining.First(), calendar, overtime);
}

}  // namespace

// Actual segments hold dates and are returned as they are. Remaining ones hold an offset and a
// duration in working minutes, which are turned into dates from base. A negative base means the
// remaining start; a subproject uses its task's scheduled start whatever base is passed.
DateTime Assignment::SegmentSpan(bool isRemaining, const DistributionSegment* segment, DateTime& start, DateTime& end,
                                 DateTime base) const
{
    if (!isRemaining && segment) {
        start = segment->start;
        end = segment->end;
        return end;
    }
    if (base < 0 || IsSubprojectTask())
        base = IsSubprojectTask() ? (task ? task->schedStart : 0) : RemainingStart();
    const Calendar* calendar = segment ? remaining.SegmentCalendar(segment) : WorkCalendar();
    bool overtime = segment ? remaining.SegmentOvertime(segment) : TaskOvertime();
    // Unspread work has no length, so both dates are the working time at the base.
    if (!segment) {
        start = end = segtime::WorkStart(calendar, base, overtime);
        return end;
    }
    int32_t offset = segment->start, duration = segment->end;
    if (offset < 1)
        start = duration < 1 ? segtime::WorkStart(calendar, base, overtime) : base;
    else
        start = segtime::MoveBy(calendar, base, offset, overtime);
    // Moving by the offset can land on the end of a working period. Work with a length starts at
    // the next working minute instead, while a point stays where it landed.
    if (duration > 0)
        start = segtime::NextWorkStart(calendar, start, overtime);
    end = duration > 0 ? segtime::MoveBy(calendar, start, duration, overtime) : start;
    return end;
}

DateTime Assignment::RemainingSegmentStart(const DistributionSegment* segment) const
{
    DateTime start, end;
    SegmentSpan(true, segment, start, end, -1);
    return start;
}

// Offset and duration are moved over in one step from the base, so no start date is needed in
// between. A point ends at its offset, and no segment or one with neither value ends at the
// working time of the base. A subproject's own task start replaces the base.
DateTime Assignment::RemainingSegmentEnd(const DistributionSegment* segment, DateTime base) const
{
    if (IsSubprojectTask() && task)
        base = task->schedStart;
    const Calendar* calendar = segment ? remaining.SegmentCalendar(segment) : WorkCalendar();
    bool overtime = segment ? remaining.SegmentOvertime(segment) : TaskOvertime();
    if (segment && segment->end > 0)
        return segtime::MoveBy(calendar, base, segment->start + segment->end, overtime);
    if (segment && segment->start > 0)
        return segtime::MoveBy(calendar, base, segment->start, overtime);
    return segtime::WorkStart(calendar, base, overtime);
}

// Without segments, and for a hammock, only an Effort amount gives a finish of its own; otherwise
// the start comes back and the pending mark stays. Although the method is const, clearMark changes
// the task's marks.
DateTime Assignment::RemainingFinish(DateTime remainingStart, bool clearMark) const
{
    if (IsHammockTask() || remaining.IsUnspread()) {
        if (!(unitsMode == UnitsMode::Effort && fixedAmount > 0.0))
            return remainingStart;
        if (clearMark && task)
            task->marks = uint8_t(task->marks & ~TaskMark::FinishPending);
        return RemainingSegmentEnd(nullptr, remainingStart);
    }
    if (clearMark && task)
        task->marks = uint8_t(task->marks & ~TaskMark::FinishPending);
    if (!IsSubprojectTask())
        return RemainingSegmentEnd(remaining.Last(), remainingStart);
    // A subproject's last segment need not end last, so the ends are compared. The result is never
    // before the remaining start.
    DateTime latest = remainingStart;
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
        DateTime end = RemainingSegmentEnd(s, remainingStart);
        if (end > latest)
            latest = end;
    }
    return latest;
}

// Works backwards: each segment asks for the start that would put its end on the finish, and the
// earliest is taken so that none ends too late. Segments at offset 0 and 480, each 240 long, ask
// for 240 and 720 minutes back, so 720 decides.
DateTime Assignment::StartForFinish(DateTime finish) const
{
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    if (IsHammockTask() || remaining.IsUnspread()) {
        if (unitsMode == UnitsMode::Effort && fixedAmount > 0.0)
            return LatestStartAt(calendar, finish, overtime);
        return finish;
    }
    DateTime best = -1;
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
        const Calendar* own = IsSubprojectTask() ? remaining.SegmentCalendar(s) : calendar;
        bool ownOvertime = IsSubprojectTask() ? remaining.SegmentOvertime(s) : overtime;
        int32_t span = s->start + s->end;
        DateTime start =
            span == 0 ? LatestStartAt(own, finish, ownOvertime) : segtime::MoveBy(own, finish, -span, ownOvertime);
        if (best < 0 || start < best)
            best = start;
    }
    return best;
}

// Respects the offsets: a segment that begins later moves the answer by that much. At offset 0,
// work with a length needs a coming working minute, while a point takes the working time of the
// date.
DateTime Assignment::FirstWorkStart(DateTime start, bool overtime) const
{
    auto bySegment = [&](const DistributionSegment* s, const Calendar* calendar, bool ot) {
        if (s->start > 0)
            return segtime::MoveBy(calendar, start, s->start, ot);
        if (s->end >= 1)
            return segtime::NextWorkStart(calendar, start, ot);
        return segtime::WorkStart(calendar, start, ot);
    };
    return EarliestWorkStart(*this, start, overtime, bySegment);
}

// Unlike FirstWorkStart this ignores how large an offset is. A segment with an offset or a length
// goes to the next working minute from the date.
DateTime Assignment::WorkStartAtOrAfter(DateTime date, bool overtime) const
{
    auto bySegment = [&](const DistributionSegment* s, const Calendar* calendar, bool ot) {
        if (s->start > 0 || s->end > 0)
            return segtime::NextWorkStart(calendar, date, ot);
        return segtime::WorkStart(calendar, date, ot);
    };
    return EarliestWorkStart(*this, date, overtime, bySegment);
}

// Lengthens or cuts the remaining work so that it ends at the date. The present end is found both
// as an offset, for the change itself, and as a date, for the comparison.
void Assignment::SetFinish(DateTime date, bool useTaskFinish)
{
    DateTime r0 = RemainingStart();
    int32_t endOffset = 0;
    DateTime endDate = r0;
    if (!remaining.IsUnspread()) {
        bool all = IsSubprojectTask();
        for (const DistributionSegment* s = all ? remaining.First() : remaining.Last(); s; s = s->Next()) {
            if (s->start + s->end > endOffset)
                endOffset = s->start + s->end;
            DateTime start, end;
            SegmentSpan(true, s, start, end, -1);
            if (end > endDate)
                endDate = end;
        }
    }
    int32_t target = WorkMinutesBetween(r0, date);
    // When compared with the task finish, a date after this assignment's own end but not after the
    // task's changes nothing.
    bool later = useTaskFinish ? date > TaskFinish() : date > endDate;
    if (later) {
        // A later date reached over non-working time adds no minutes, and then there is nothing to
        // spread.
        if (target > endOffset) {
            // Spreadsheet work carries its own units: from offset 480 to 720 at 0.5 per minute it
            // gains 120.
            if (unitsMode == UnitsMode::Spreadsheet)
                remaining.Spread(endOffset, target, (target - endOffset) * rate, nullptr, false, OwnerCalendars(), 0.0,
                                 0.0);
            else
                SpreadRemaining(endOffset, target);
        }
    } else if (date < endDate) {
        remaining.TruncateAt(target);
    }
    MarkTaskChanged();
}

// Finds the earliest point, in signed order, from which remaining work is still open at or after
// the date. Work with a length is offered as the negative of its start, a point segment as its
// plain date. The sign of the argument is not used, and kNoPoint means nothing qualifies.
int32_t Assignment::CompletedThroughAt(int32_t date) const
{
    DateTime r0 = RemainingStart();
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    DateTime f =
        IsSubprojectTask() ? (task ? task->schedStart : 0) : (r0 > SignedMagnitude(date) ? r0 : SignedMagnitude(date));
    if (IsHammockTask())
        return segtime::WorkStart(calendar, f, overtime);
    if (remaining.IsUnspread()) {
        // Unspread work has a single possible point, its own start, which is given only when it
        // does not lie before the date.
        if (!CountsAsWorkingAt(r0))
            return kNoPoint;
        DateTime start = segtime::WorkStart(calendar, r0, overtime);
        return SignedBefore(start, f) ? kNoPoint : start;
    }
    int32_t best = kNoPoint;
    auto offer = [&](int32_t candidate) {
        if (best == kNoPoint || SignedBefore(candidate, best))
            best = candidate;
    };
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
        DateTime start, end;
        SegmentSpan(true, s, start, end, -1);
        if (s->end > 0) {
            if (end <= f)
                continue;
            if (!IsSubprojectTask()) {
                // When the date falls inside the segment, the open part begins at the first
                // working minute from there, not at the segment's start.
                DateTime next = segtime::NextWorkStart(calendar, f, overtime);
                if (next > start)
                    start = next;
            }
            offer(-start);
        } else if (start >= f) {
            offer(start);
        }
    }
    return best;
}

// A date beyond the remaining start is looked up in the remaining work, where the last end before
// it becomes the point. An earlier one, or one with no such end, is looked up in the actual work,
// with completedThrough as the upper limit.
int32_t Assignment::CompletedThroughForDate(int32_t signedDate) const
{
    DateTime r0 = RemainingStart();
    if (SignedBefore(r0, signedDate)) {
        if (IsHammockTask())
            return signedDate;
        // Without segments there is no end in between, so passing the start completes the work up
        // to the task finish.
        if (remaining.IsUnspread())
            return -TaskFinish();
        int32_t minutes = WorkMinutesBetween(r0, SignedMagnitude(signedDate));
        // The search runs on offsets, so the date becomes minutes from the remaining start and
        // keeps its sign. The offset found is turned back into a date with its own sign, and 0
        // means no end was found.
        int32_t o = remaining.EndBefore(signedDate < 0 ? -minutes : minutes);
        if (o != 0) {
            DateTime at = segtime::MoveBy(WorkCalendar(), r0, SignedMagnitude(o), TaskOvertime());
            return o < 0 ? -at : at;
        }
    }
    if (!SignedBefore(signedDate, completedThrough))
        return completedThrough;
    // The result is 1 before the actual start and also when no actual segment ends before the
    // date, so callers must not take 1 for a date found in the list.
    if (SignedBefore(signedDate, actualStart))
        return 1;
    int32_t inActual = actual.EndBefore(signedDate);
    return inActual != 0 ? inActual : 1;
}

// Begins with the remaining start and lowers it to the earliest actual work not yet passed at the
// date. The result is therefore never later than the remaining start.
DateTime Assignment::ActualWorkStartAfter(int32_t signedDate) const
{
    DateTime best = RemainingStart();
    DateTime p = SignedMagnitude(signedDate);
    for (const DistributionSegment* s = actual.First(); s; s = s->Next()) {
        bool ot = s->overtime != 0;
        // A segment without working time counts as a whole by its start. One with working time
        // counts from its next working minute after the date, but not before its own start.
        if (!segtime::HasWork(s->calendar, s->start, s->end, ot)) {
            if (!SignedBefore(s->start, signedDate) && s->start < best)
                best = s->start;
        } else if (p < s->end) {
            DateTime next = segtime::NextWorkStart(s->calendar, p, ot);
            DateTime d = next > s->start ? next : s->start;
            if (d < best)
                best = d;
        }
    }
    return best;
}

// No segment means unspread work, which holds the fixed amount. With byMode the units are worked
// out from the mode, otherwise the segment's stored amount is returned.
double Assignment::RemainingSegmentUnits(bool byMode, const DistributionSegment* segment) const
{
    if (!segment)
        return fixedAmount;
    if (byMode && unitsMode == UnitsMode::Uniform)
        return segment->end * rate;
    if (byMode && unitsMode == UnitsMode::Effort) {
        int32_t total = remaining.TotalMinutes(WorkCalendar(), TaskOvertime());
        // Without minutes to share by, the first segment takes it all, so the sum over the
        // segments is still the fixed amount.
        if (total == 0)
            return segment == remaining.First() ? fixedAmount : 0.0;
        // Of 480 units over 960 minutes, a segment of 240 minutes gets 120.
        return fixedAmount * segment->end / total;
    }
    return segment->Amount();
}

// The parameter rate hides the member of the same name. A value of 0 or more is units per minute
// for the overlap; a negative one asks for a share of the segment's amount instead.
double Assignment::RemainingSegmentUnitsInRange(const DistributionSegment* segment, DateTime segStart, DateTime segEnd,
                                                DateTime from, DateTime to, double rate) const
{
    const Calendar* calendar = segment ? remaining.SegmentCalendar(segment) : WorkCalendar();
    bool overtime = segment ? remaining.SegmentOvertime(segment) : TaskOvertime();
    DateTime a = segStart > from ? segStart : from;
    DateTime b = segEnd < to ? segEnd : to;
    int32_t minutes = b > a ? segtime::Minutes(calendar, a, b, overtime) : 0;
    if (rate >= 0.0)
        return rate * minutes;
    double amount = segment ? segment->Amount() : fixedAmount;
    // A point counts whole or not at all. The range includes its start and leaves out its end, so
    // adjoining ranges do not count the point twice.
    if (segStart == segEnd)
        return segStart >= from && segStart < to ? amount : 0.0;
    int32_t duration = segment ? segment->end : 0;
    // 240 units over 480 minutes with 120 inside the range give 60. Without a duration the result
    // is 0, which avoids dividing by it.
    return duration > 0 ? amount * minutes / duration : 0.0;
}
