// The state of an assignment in one period (for the distribution sheet and the chart views),
// values entered for a period, and the work performed rebuilt against a baseline.
#include "calendar/calendar.h"
#include "core/numeric.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/remaining_walk_dates.h"
#include "resource/resource.h"
#include "resource/segment_time.h"
#include "resource/time_phased_totals.h"
#include "resource/value_kind.h"

#include <cmath>
#include <memory>
#include <typeinfo>

// Tells whether remaining work falls in the half-open period [from, to). Four forms are tried in
// order: a hammock's span, the segments, a fixed effort amount at one point, and, when the caller
// asks, the finish of a task with no work.
bool Assignment::RemainingHasValueInRange(DateTime from, DateTime to, bool checkTaskSpan) const
{
    DateTime r0 = RemainingStart();
    DateTime finish = TaskFinish();
    // The earliest point at which remaining work can count, capped at the task's finish. A period
    // that ends before it is refused at once, whatever the segments say.
    DateTime m = SignedMagnitude(CompletedThroughAt(r0));
    if (finish < m)
        m = finish;
    if (to < m)
        return false;
    if (IsHammockTask())
        return finish >= from && r0 < to;
    if (!remaining.IsUnspread()) {
        for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
            DateTime start, end;
            SegmentSpan(true, s, start, end, -1);
            // A segment of no length belongs to the period that holds its start, so a point at 100
            // counts in [100, 200) but not in [0, 100). A segment with length needs a real
            // overlap: one that ends at 100 does not count in [100, 200).
            if (start == end ? (from <= start && start < to) : (start < to && end > from))
                return true;
        }
        return false;
    }
    // An effort amount without segments has no span, so it sits wholly at the capped
    // completed-through point and shows in one period only.
    if (unitsMode == UnitsMode::Effort && fixedAmount > 0.0)
        return from <= m && m < to;
    if (!checkTaskSpan || !task || !task->HasNoWork())
        return false;
    if (!(from <= finish && finish < to))
        return false;
    // Reached when the finish of a task with no work lies in the period. It counts while the task
    // has not started, or while its completed-through date is still before the period.
    return task->actualStart < 0 || SignedMagnitude(task->completedThrough) < from;
}

bool Assignment::HasValueInRange(int16_t kind, DateTime from, DateTime to, bool checkTaskSpan) const
{
    // The task's dates give a quick refusal before any distribution is searched. Without a task
    // the test is skipped and the distributions decide alone.
    if (task && !task->DatesOverlap(ValueKind::BaseKind(kind), false, from, to))
        return false;
    switch (ValueKind::BaseKind(kind)) {
    case ValueKind::Effort:
        return RemainingHasValueInRange(from, to, checkTaskSpan) || actual.HasWorkInRange(from, to, false);
    case ValueKind::Actual:
        return actual.HasWorkInRange(from, to, false);
    case ValueKind::Baseline:
        return baseline.HasWorkInRange(from, to, false);
    case ValueKind::WorkPerformed:
        return workPerformed.HasWorkInRange(from, to, false);
    case ValueKind::Remaining:
        return RemainingHasValueInRange(from, to, checkTaskSpan);
    // Kinds without a distribution test of their own count as present once the task's dates have
    // let the period through.
    default:
        return true;
    }
}

// Answers 1 for actual work only, 2 for actual and remaining, 4 for remaining only and 3 for
// neither. It looks for the presence of segments, not for amounts, so PeriodValueState can fall
// back on it when the units are zero.
int16_t Assignment::PeriodDataState(DateTime from, DateTime to) const
{
    bool a = HasValueInRange(ValueKind::Actual, from, to, false);
    bool r = HasValueInRange(ValueKind::Remaining, from, to, false);
    return a && r ? 2 : a ? 1 : r ? 4 : 3;
}

void Assignment::ActualAndRemainingInPeriod(DateTime from, DateTime to, double& actualUnits,
                                            double& remainingUnits) const
{
    const DateTime bounds[2] = {from, to};
    // One period has two bounds and two entries; its sum is read from entry 1, and entry 0 is
    // ignored.
    double a[2] = {0.0, 0.0}, r[2] = {0.0, 0.0};
    AddAssignmentTimePhased(ValueKind::Actual, true, 1, bounds, a, *this, false);
    AddAssignmentTimePhased(ValueKind::Remaining, true, 1, bounds, r, *this, false);
    actualUnits = a[1];
    remainingUnits = r[1];
}

// Uses the codes of PeriodDataState and adds 0 for a period that ends at or before the scheduled
// start and 5 for one that begins after the finish. The date tests come first, so that units are
// summed only when the dates cannot decide.
int16_t Assignment::PeriodValueState(DateTime from, DateTime to) const
{
    if (!task)
        return 3;
    DateTime finish = TaskFinish();
    if (finish < from && from != task->schedStart)
        return 5;
    if (task->schedStart >= to)
        return 0;
    if (task->actualStart < 0)
        return 4;
    // Sets the state and answers true only when the period holds units above zero. On false the
    // state is left untouched and the caller must choose another way.
    auto fromUnits = [&](int16_t& state) {
        double a = 0.0, r = 0.0;
        ActualAndRemainingInPeriod(from, to, a, r);
        if (a > 0.0 && r > 0.0)
            state = 2;
        else if (a > 0.0)
            state = 1;
        else if (r > 0.0)
            state = 4;
        else
            return false;
        return true;
    };
    int16_t state = 3;
    if (IsSubprojectTask()) {
        if (fromUnits(state))
            return state;
        return PeriodDataState(from, to);
    }
    DateTime r0 = RemainingStart();
    int32_t p = task->completedThrough;
    // These three tests settle each period that lies on one side of the progress. What passes them
    // begins before the completed-through date, ends after the remaining start and still has
    // remaining work, so it may hold both kinds and its units must be summed.
    if (!SignedBefore(from, p) && r0 < to)
        return 4;
    if (SignedBefore(from, p) && (HasNoRemainingWork() || r0 >= to))
        return 1;
    if (r0 >= to)
        return 1;
    if (fromUnits(state))
        return state;
    // The period itself has no units here. If the assignment has units elsewhere in its span, the
    // period is truly empty (3); if it has none at all, the segments decide. The upper bound is
    // finish + 1 so that work at the finish itself is included.
    if (actual.SumInRange(true, 0, finish + 1) > 0.0 || RemainingInRange(true, 0, finish + 1) > 0.0)
        return 3;
    return PeriodDataState(from, to);
}

// Narrows the range to working time of the assignment's calendar and hands back the calendar and
// overtime mode to use with it. When that calendar is absent or has no work in the range, from and
// to stay as they were and every minute counts, without overtime.
void Assignment::ClampToWork(DateTime& from, DateTime& to, const Calendar*& calendar, bool& overtime) const
{
    const Calendar* own = WorkCalendar();
    bool ot = TaskOvertime();
    if (own && segtime::HasWork(own, from, to, ot)) {
        from = segtime::NextWorkStart(own, from, ot);
        DateTime end = segtime::WorkEnd(own, to, ot);
        // The end is kept at 1 or above.
        to = end < 1 ? 1 : end;
        calendar = own;
        overtime = ot;
        return;
    }
    calendar = AllPeriodCalendar;
    overtime = false;
}

bool Assignment::SetPeriodValue(int16_t kind, DateTime base, DateTime from, DateTime to, double units, double cost)
{
    const Calendar* calendar = AllPeriodCalendar;
    const Calendar* standard = DefaultCalendarCell();
    bool ot = TaskOvertime();
    // The default calendar is used only if it works every minute of the range. With work from
    // 08:00 to 12:00 and 13:00 to 17:00, a range of 08:00 to 12:00 has 240 working minutes of 240
    // and qualifies; 08:00 to 17:00 has 480 of 540 and keeps the all-period calendar.
    if (standard && to > from && segtime::Minutes(standard, from, to, ot) == to - from)
        calendar = standard;
    ProjectCalendars* pool = OwnerCalendars();
    switch (kind) {
    case ValueKind::Baseline:
    case ValueKind::Actual: {
        Distribution& d = kind == ValueKind::Baseline ? static_cast<Distribution&>(baseline) : actual;
        bool spread = d.Spread(from, to, units, calendar, false, pool, 0.0, 0.0);
        // The cost is set after the units are spread and is attempted even if the spread failed;
        // the answer is true only if both succeeded. The work-performed and remaining cases do not
        // use the cost argument.
        bool priced = d.SetCostInRange(from, to, cost);
        return spread && priced;
    }
    case ValueKind::WorkPerformed:
        return workPerformed.Spread(from, to, units, calendar, false, pool, 0.0, 0.0);
    case ValueKind::Remaining: {
        // Remaining work is placed by working minutes counted from the base date, not by dates, so
        // both bounds are converted first. A negative base counts as 0.
        DateTime start = base > 0 ? base : 0;
        int32_t a = WorkMinutesBetween(start, from);
        int32_t z = WorkMinutesBetween(start, to);
        // Outside spreadsheet mode the entered units are replaced by zero before the spread.
        if (unitsMode != UnitsMode::Spreadsheet)
            units = 0.0;
        return remaining.Spread(a, z, units, calendar, false, pool, 0.0, 0.0);
    }
    default:
        return false;
    }
}

bool Assignment::HasMixedActualRates() const
{
    return HasMixedActualRates(GetDistributionSettings().lumpSumEnterVariance != 0);
}

// Compares each segment's amount per working minute with that of the first. Amounts of 480 over
// 480 minutes and 240 over 240 both give 1.0 and are not mixed; 480 over 240 gives 2.0 and is.
// With the setting off, or with no segments, the answer is false.
bool Assignment::HasMixedActualRates(bool lumpSumVariance) const
{
    const DistributionSegment* first = actual.First();
    if (!lumpSumVariance || !first)
        return false;
    auto perMinute = [this](const DistributionSegment* s, bool& point) {
        int32_t minutes = actual.SegmentMinutes(s);
        point = minutes <= 0;
        // A point segment has no minutes to divide by, so its whole amount stands in for the rate.
        // The point flag is compared too, so a point and a span differ even when the two numbers
        // agree.
        return point ? s->Amount() : s->Amount() / minutes;
    };
    bool firstPoint = false;
    double reference = perMinute(first, firstPoint);
    for (const DistributionSegment* s = first->Next(); s; s = s->Next()) {
        bool point = false;
        double value = perMinute(s, point);
        if (point != firstPoint || !NearlyEqual(value, reference))
            return true;
    }
    return false;
}

namespace {

// Whether the working minute that starts at t (a working minute with overtime) is regular.
bool IsRegularMinute(const Calendar* calendar, DateTime t) { return segtime::NextWorkStart(calendar, t, false) == t; }

// Walks [u, v] in alternating stretches of regular and of overtime work, in time order: each
// stretch [p, q] holds working minutes of one kind only, the first starts at u and each next
// one where the last ended; the last ends at v. visit(p, q, overtime).
template <class Visit>
void ForEachWorkModeStretch(const Calendar* calendar, DateTime u, DateTime v, Visit visit)
{
    DateTime p = u;
    // Without a calendar, or without working time before v, nothing is visited. Idle time goes to
    // the stretch before it: with regular work 08:00 to 12:00 and 13:00 to 17:00 and overtime to
    // 19:00, the range 08:00 to 19:00 gives a regular stretch to 17:00, lunch included, and an
    // overtime stretch from 17:00 to 19:00.
    while (calendar && p < v) {
        const DateTime first = segtime::NextWorkStart(calendar, p, true);
        if (first >= v)
            break;
        const bool regular = IsRegularMinute(calendar, first);
        DateTime q = v;
        if (regular) {
            // On through the regular blocks until a working minute is overtime.
            for (DateTime t = first;;) {
                const DateTime blockEnd = calendar->EndOfWorkStretch(t, false);
                // A block end that does not pass t would repeat the same step for ever, so the
                // search stops there as well as at v; the stretch then runs to v.
                if (blockEnd <= t || blockEnd >= v)
                    break;
                const DateTime next = segtime::NextWorkStart(calendar, blockEnd, true);
                if (next >= v)
                    break;
                if (!IsRegularMinute(calendar, next)) {
                    q = next;
                    break;
                }
                t = next;
            }
        } else {
            const DateTime nextRegular = segtime::NextWorkStart(calendar, first, false);
            if (nextRegular > first && nextRegular < v)
                q = nextRegular;
        }
        visit(p, q, !regular);
        p = q;
    }
}

}  // namespace

void Assignment::RebuildWorkPerformed(const Assignment& source)
{
    // The old pieces must go first, because AddWorkPerformedFrom only adds to what is there.
    workPerformed.Clear();
    AddWorkPerformedFrom(source);
}

// Walks the source's baseline and work-performed segments side by side, matched by amount rather
// than by date, and cuts a piece wherever either one ends. Dates and calendar come from the work
// performed, prices from the baseline. A subproject task's segments are copied without this
// pricing.
bool Assignment::AddWorkPerformedFrom(const Assignment& source)
{
    ProjectCalendars* pool = OwnerCalendars();
    if (source.IsSubprojectTask())
        return workPerformed.CopySegmentsFrom(source.workPerformed.First());
    bool ok = true;
    // One piece of the work performed: its share of the work-performed segment W, priced at
    // the rates of the baseline segment B it corresponds to.
    auto moveShare = [](const DistributionSegment* s, double consumed, double total) {
        bool ot = s->overtime != 0;
        int32_t minutes = segtime::Minutes(s->calendar, s->start, s->end, ot);
        if (s->start == s->end || total <= 0.0 || consumed <= 0.0)
            return s->start;
        // The share of the amount becomes the same share of the segment's working minutes: 240
        // used of 960 in a segment of 480 minutes moves 120 minutes on from its start.
        return segtime::MoveBy(s->calendar, s->start, RoundToLong(minutes * consumed / total), ot);
    };
    auto addPiece = [&](double x, const DistributionSegment* b, double usedB, const DistributionSegment* w,
                        double usedW, bool endsB, bool endsW) {
        DateTime u = moveShare(b, usedB, b->Amount());
        // A piece that uses up its segment takes the segment's own end instead of a computed one,
        // so rounding cannot leave a gap or an overlap there.
        DateTime v = endsB || b->start == b->end ? b->end : moveShare(b, usedB + x, b->Amount());
        DateTime j = moveShare(w, usedW, w->Amount());
        DateTime k = endsW || w->start == w->end ? w->end : moveShare(w, usedW + x, w->Amount());
        bool bOvertime = b->overtime != 0;
        auto append = [&](DateTime p, DateTime q, double amount, double price) {
            // The call stands before "&& ok" so that later pieces are still added after one has
            // failed.
            ok = workPerformed.AddPiece(p, q, amount, w->calendar, w->overtime != 0, pool, price, price) && ok;
        };
        // The baseline share is a single point, so there are no minutes to split. The overtime
        // rate applies only if the segment allows overtime and the point is not at regular work.
        if (u == v) {
            bool regular =
                segtime::NextWorkStart(b->calendar, u, false) == segtime::NextWorkStart(b->calendar, u, true);
            append(j, k, x, bOvertime && !regular ? b->overtimeRate : b->rate);
            return;
        }
        if (!bOvertime || b->rate == b->overtimeRate) {
            append(j, k, x, b->rate);
            return;
        }
        int32_t regularMinutes = segtime::Minutes(b->calendar, u, v, false);
        int32_t allMinutes = segtime::Minutes(b->calendar, u, v, true);
        if (allMinutes <= 0 || regularMinutes == allMinutes) {
            append(j, k, x, b->rate);
        } else if (regularMinutes == 0) {
            append(j, k, x, b->overtimeRate);
        } else if (j == k) {
            // Both kinds of minute at one point: two pieces by their shares.
            append(j, k, x * regularMinutes / allMinutes, b->rate);
            append(j, k, x * (allMinutes - regularMinutes) / allMinutes, b->overtimeRate);
        } else {
            // Both kinds of minute over a span: each stretch of regular or of overtime work of
            // [u, v], in time order, is laid onto its share of [j, k] at its own rate.
            bool wOvertime = w->overtime != 0;
            int32_t span = segtime::Minutes(w->calendar, j, k, wOvertime);
            DateTime pieceStart = j;
            int32_t through = 0;  // the minutes of [u, q]
            ForEachWorkModeStretch(b->calendar, u, v, [&](DateTime p, DateTime q, bool overtimeStretch) {
                const int32_t minutes = segtime::Minutes(b->calendar, p, q, true);
                through += minutes;
                // Each end is measured from j with the minutes summed so far, so rounding errors
                // do not add up, and the last piece ends exactly at k. With stretches of 480 and
                // 120 minutes laid onto 300, the first ends 300 * 480 / 600 = 240 minutes after j.
                DateTime pieceEnd =
                    q >= v
                        ? k
                        : segtime::MoveBy(w->calendar, j, RoundToLong(double(span) * through / allMinutes), wOvertime);
                append(pieceStart, pieceEnd, x * minutes / allMinutes, overtimeStretch ? b->overtimeRate : b->rate);
                pieceStart = pieceEnd;
            });
        }
    };
    const DistributionSegment* b = source.baseline.First();
    const DistributionSegment* w = source.workPerformed.First();
    double usedB = 0.0, usedW = 0.0;
    // With baseline segments of 480 and 480 and one work-performed segment of 600, the first piece
    // is 480 at the first segment's price and the second 120 at the second's. The walk ends when
    // either list runs out.
    while (b && w) {
        double restB = b->Amount() - usedB;
        double restW = w->Amount() - usedW;
        if (restW > restB) {
            addPiece(restB, b, usedB, w, usedW, true, false);
            usedW += restB;
            b = b->Next();
            usedB = 0.0;
        } else if (restW < restB) {
            addPiece(restW, b, usedB, w, usedW, false, true);
            usedB += restW;
            w = w->Next();
            usedW = 0.0;
        } else {
            addPiece(restW, b, usedB, w, usedW, true, true);
            b = b->Next();
            w = w->Next();
            usedB = usedW = 0.0;
        }
    }
    return ok;
}

// Gives one stretch per call and carries its place in the caller's variables. A null cursor with a
// negative from starts the walk. When the segments run out, both are back in that state, so the
// caller must stop at the first false or the walk begins again.
bool Assignment::NextStretch(int16_t kind, DateTime& from, DateTime& to, double& units, double& cost,
                             const DistributionSegment*& cursor, double& unitsSoFar, DateTime* segmentEnd,
                             RemainingWalkDates* dates) const
{
    const Distribution* d = const_cast<Assignment*>(this)->DistributionOf(kind);
    if (!d)
        return false;
    // Remaining work is priced over the whole distribution below, so its stretches are only
    // dated here; the other kinds are priced segment by segment.
    const bool remainingKind = kind == ValueKind::Remaining;
    const auto nextInSegment = [&] {
        if (!remainingKind)
            return d->NextWorkStretch(cursor, from, to, units, cost);
        // A segment's next stretch is found from the end of the one before it; its first from
        // the segment's start, which the walk has dated.
        const DateTime after = from == -1 ? -1 : to;
        std::pair<DateTime, DateTime> span;
        if (dates && from == -1)
            span = dates->SpanOfSegment(cursor);
        if (!d->NextWorkSpan(cursor, from, to, segmentEnd, dates && from == -1 ? &span : nullptr))
            return false;
        if (dates)
            dates->TakeStretch(after, from, to);
        return true;
    };
    bool found = false;
    if (cursor) {
        found = nextInSegment();
        while (!found && cursor) {
            cursor = cursor->Next();
            // Resetting both dates to -1 makes the search begin at the new segment's start;
            // segments that yield no stretch are passed over this way.
            from = to = -1;
            if (cursor)
                found = nextInSegment();
        }
        if (!found)
            return false;
    } else {
        // A null cursor with a date set is what the single point stretch below leaves behind, so
        // that walk is over.
        if (from >= 0)
            return false;
        cursor = d->First();
        from = to = -1;
        unitsSoFar = 0.0;
        if (!cursor) {
            // Remaining work kept without segments is one point stretch at the remaining start.
            if (kind != ValueKind::Remaining || !CountsAsWorkingAt(RemainingStart()))
                return false;
            from = to = segtime::WorkStart(WorkCalendar(), RemainingStart(), TaskOvertime());
            units = fixedAmount;
            cost = RemainingInRange(false, from, -to);
            return true;  // from is no longer negative: the next call ends the walk
        }
        found = nextInSegment();
        while (!found && cursor) {
            cursor = cursor->Next();
            from = to = -1;
            if (cursor)
                found = nextInSegment();
        }
        if (!found)
            return false;
    }
    if (remainingKind) {
        // A point stretch is passed with its end negated, as in the case without segments above;
        // an ordinary stretch passes its end as it is.
        int32_t end = from == to ? -to : to;
        units = RemainingInRange(true, from, end, dates);
        cost = RemainingInRange(false, from, end, dates);
    } else if (kind == ValueKind::WorkPerformed) {
        // The baseline cost depends on how much work came before this stretch, so it is looked up
        // before the running total grows.
        cost = BaselineCostOfWork(unitsSoFar, units);
        unitsSoFar += units;
    }
    return true;
}

bool Assignment::NextDistributionStretch(int16_t kind, DistributionCursor& cursor, DistributionStretch& out) const
{
    const auto* segment = static_cast<const DistributionSegment*>(cursor.segment);
    double units = 0.0;
    double cost = 0.0;
    // The remaining work's stretches come in time order: the walk keeps its segments' dates.
    RemainingWalkDates* dates = nullptr;
    if (kind == ValueKind::Remaining) {
        // (The memo's class is final: its exact type tells it, without a search of the bases.)
        DistributionWalkMemo* memo = cursor.memo.get();
        auto* kept =
            memo && typeid(*memo) == typeid(RemainingWalkDates) ? static_cast<RemainingWalkDates*>(memo) : nullptr;
        // Dates kept for another assignment would be wrong here, so a memo is reused only if this
        // assignment owns it; otherwise a new one replaces it in the cursor and serves the
        // following calls.
        if (!kept || &kept->Owner() != this) {
            cursor.memo = std::make_shared<RemainingWalkDates>(*this);
            kept = static_cast<RemainingWalkDates*>(cursor.memo.get());
        }
        dates = kept;
    }
    const bool found =
        NextStretch(kind, cursor.from, cursor.to, units, cost, segment, cursor.unitsSoFar, &cursor.segmentEnd, dates);
    // The segment is stored back even when nothing was found, so that the cursor reflects the end
    // of the walk; out is written only on success.
    cursor.segment = segment;
    if (!found)
        return false;
    out = {cursor.from, cursor.to, units, cost};
    return true;
}

void Assignment::CopyDistributionsFrom(DateTime baseDate, const Assignment& source)
{
    actual.Clear();
    baseline.Clear();
    remaining.Clear();
    workPerformed.Clear();
    CopyWork(baseDate, source);
}

bool Assignment::CopyWork(DateTime baseDate, const Assignment& source)
{
    // Each part is copied even if an earlier one failed, and the summary and baseline dates are
    // refreshed in either case, so they match whatever was copied.
    bool ok = actual.CopySegmentsFrom(source.actual.First());
    ok = baseline.CopySegmentsFrom(source.baseline.First()) && ok;
    ok = AddWorkPerformedFrom(source) && ok;
    ok = AddRemainingFrom(baseDate, source) && ok;
    RefreshActualSummary();
    RefreshBaselineDates();
    return ok;
}

// Adds the source's remaining work with its offsets counted from baseDate. Ordinary work is
// rebased segment by segment; an external task, a hammock or a fixed amount becomes one segment
// that carries its own calendar. A source without a task adds nothing and counts as success.
bool Assignment::AddRemainingFrom(DateTime baseDate, const Assignment& source)
{
    const Task* other = source.task;
    if (!other)
        return true;
    const bool otherOvertime = source.TaskOvertime();
    if (other->Is(TaskOption::External)) {
        // An external task stands for its span, worked on every minute of it.
        const Calendar* all = AllPeriodCalendar;
        int32_t offset = segtime::Minutes(all, baseDate, other->remainingStart, otherOvertime);
        int32_t duration = segtime::Minutes(all, other->remainingStart, other->schedFinish, otherOvertime);
        return remaining.AppendOwnCalendarSegment(offset, duration, 0.0, all, otherOvertime, 0.0, 0.0);
    }
    if (!source.IsHammockTask() && !source.CountsAsWorkingAt(source.RemainingStart()))
        return remaining.RebaseFrom(source.remaining, source, baseDate, source.unitsMode, source.rate,
                                    source.fixedAmount);
    // Work kept without segments: a hammock's span, or a fixed amount at the remaining start,
    // becomes one segment of its own.
    const bool hammock = source.IsHammockTask();
    const DateTime start = source.RemainingStart();
    const int32_t duration = hammock ? source.WorkMinutesBetween(start, source.TaskFinish()) : 0;
    const bool effort = source.unitsMode == UnitsMode::Effort;
    // Nothing is added for a hammock with neither duration nor effort amount, or when this is the
    // unassigned resource's assignment on a task that already has a real one.
    const bool empty = (hammock && duration == 0 && !(effort && source.fixedAmount != 0.0)) ||
                       (resource == UnassignedResource() && task && task->FirstRealAssignment());
    if (empty)
        return true;
    const Calendar* sourceCalendar = source.WorkCalendar();
    int32_t offset = segtime::Minutes(sourceCalendar, baseDate, start, otherOvertime);
    // An effort assignment keeps its fixed amount whatever its duration. Any other hammock earns
    // its rate over the span, so 2400 minutes at a rate of 0.5 give 1200; the remaining case adds
    // a segment with amount 0.
    double amount = effort ? source.fixedAmount : hammock ? duration * source.rate : 0.0;
    return remaining.AppendOwnCalendarSegment(offset, duration, amount, sourceCalendar, otherOvertime, 0.0, 0.0);
}
