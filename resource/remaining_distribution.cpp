/*
 * Keeps remaining work as a linked list of segments placed by working minutes instead of dates: a
 * segment's start is an offset from the owner's remaining start, and its end is a length. Dates,
 * calendars and rates are worked out from the owner when asked for, so moving the remaining start
 * moves the work with it. The editing methods cut, join, add and drop segments by offset or
 * amount. They store changed fields through Change, which lets undo restore them, and pass
 * differences in length to AddToTotals, so the stored minutes keep in step with the list.
 */
#include "calendar/calendar.h"
#include "core/numeric.h"
#include "resource/distribution.h"
#include "resource/segment_time.h"

#include <cmath>

const Calendar* RemainingDistribution::SegmentCalendar(const DistributionSegment* segment) const
{
    // Without an owner the segment's own calendar is all there is. With one, it counts only for a
    // subproject task; any other task uses the owner's calendar whatever the segment holds.
    if (!owner_)
        return segment->calendar;
    return owner_->IsSubprojectTask() ? segment->calendar : owner_->WorkCalendar();
}

bool RemainingDistribution::SegmentOvertime(const DistributionSegment* segment) const
{
    // Follows the same choice as SegmentCalendar. The two must agree, because minutes and dates
    // are reckoned with both together.
    if (!owner_)
        return segment->overtime != 0;
    return owner_->IsSubprojectTask() ? segment->overtime != 0 : owner_->TaskOvertime();
}

DateTime RemainingDistribution::SegmentStart(const DistributionSegment* segment) const
{
    const Calendar* calendar = SegmentCalendar(segment);
    bool overtime = SegmentOvertime(segment);
    // Without an owner the offsets are counted from date 0.
    DateTime base = owner_ ? owner_->RemainingStart() : 0;
    DateTime d = segment->start > 0 ? segtime::MoveBy(calendar, base, segment->start, overtime) : base;
    // A segment with length begins at the next time work can start, so an offset that lands on the
    // close of a day moves on to the next opening. A point keeps the date it reached, except at
    // offset 0, where it takes the work start.
    if (segment->end > 0)
        return segtime::NextWorkStart(calendar, d, overtime);
    if (segment->start <= 0)
        return segtime::WorkStart(calendar, base, overtime);
    return d;
}

DateTime RemainingDistribution::SegmentEnd(const DistributionSegment* segment) const
{
    return SegmentEndFrom(segment, SegmentStart(segment));
}

// Lets a caller that already has the start avoid deriving it twice. The start must be the one
// SegmentStart gives for the same segment.
DateTime RemainingDistribution::SegmentEndFrom(const DistributionSegment* segment, DateTime start) const
{
    return segtime::MoveBy(SegmentCalendar(segment), start, segment->end, SegmentOvertime(segment));
}

double RemainingDistribution::SegmentRate(const DistributionSegment* segment, bool overtime) const
{
    return SegmentRateAt(segment, overtime, SegmentStart(segment));
}

// The rate comes from the owner's resource at the given date, not from the rates kept in the
// segment; without an owner it is 0.0.
double RemainingDistribution::SegmentRateAt(const DistributionSegment*, bool overtime, DateTime date) const
{
    return owner_ ? owner_->ResourceRateAt(overtime, date) : 0.0;
}

// Cuts a segment in two at an offset and shares its amount by minutes. Start 100, length 400 and
// amount 8, cut at 200, leave 100 minutes with 2 and a new segment at 200 of 300 minutes with 6.
// The minutes add up as before, so the totals are not touched. False means only that no segment
// could be made.
bool RemainingDistribution::SplitAt(DistributionSegment* segment, int32_t point)
{
    int32_t o = segment->start, d = segment->end;
    if (d <= 0 || point <= o || point >= o + d)
        return true;  // nothing to split: the point is not inside the segment
    DistributionSegment* second = NewSegment();
    if (!second)
        return false;
    // The amount is read once, before the first half is changed, as both shares are worked out
    // from the whole.
    double amount = segment->Amount();
    // The copy must come first, for the lines after it overwrite the start, length and amount it
    // brought along.
    second->CopyFieldsFrom(*segment);
    second->start = point;
    second->end = o + d - point;
    second->amount = amount * (o + d - point) / d;
    InsertSegmentAfter(segment, second);
    Change(segment->amount, amount * (point - o) / d);
    Change(segment->end, point - o);
    return true;
}

// Accepts a null neighbour and refuses it. A point is refused too, since it has no amount per
// minute to compare, and both rates must match exactly.
bool RemainingDistribution::MayJoin(const DistributionSegment* neighbour, double rate, double overtimeRate) const
{
    return neighbour && neighbour->end >= 1 && neighbour->rate == rate && neighbour->overtimeRate == overtimeRate;
}

// Puts a piece in place of whatever the range held, where AddPiece adds to it. The points are
// offsets already, so the calendar arguments go unused.
bool RemainingDistribution::Spread(int32_t from, int32_t to, double amount, const Calendar*, bool, ProjectCalendars*,
                                   double rate, double overtimeRate)
{
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* successor = nullptr;
    const bool ok = MakeWayForPiece(from, to, true, predecessor, successor);
    int32_t length = to - from;
    if (length > 0) {
        double perMinute = amount / length;
        bool joinPredecessor = MayJoin(predecessor, rate, overtimeRate) && EndOffset(predecessor) == from &&
                               NearlyEqual(AmountPerMinute(predecessor), perMinute);
        bool joinSuccessor = MayJoin(successor, rate, overtimeRate) && successor->start == to &&
                             NearlyEqual(AmountPerMinute(successor), perMinute);
        // The predecessor grows over the piece. If the successor also touches and matches, all
        // three become one: 0 to 480, a piece from 480 to 960 and a successor at 960, all at the
        // same amount per minute, end as a single segment.
        if (joinPredecessor) {
            Change(predecessor->amount, predecessor->amount + amount);
            Change(predecessor->end, predecessor->end + length);
            AddToTotals(length, 0.0);
            if (joinSuccessor)
                JoinWithNext(predecessor, successor);
            return ok;
        }
        if (joinSuccessor) {
            Change(successor->amount, successor->amount + amount);
            // The successor takes the piece in at its front, so its start moves back to from and
            // its length grows by the same minutes.
            Change(successor->start, from);
            Change(successor->end, successor->end + length);
            AddToTotals(length, 0.0);
            return ok;
        }
    }
    // The range has been cleared by now, and a negative amount asks for no more than that.
    if (!ok || amount < 0.0)
        return ok;
    DistributionSegment* piece = NewSegment();
    if (!piece)
        return false;
    piece->start = from;
    // A range with no length becomes a point: the amount is kept, with zero minutes.
    piece->end = length > 0 ? length : 0;
    piece->amount = amount;
    piece->rate = rate;
    piece->overtimeRate = overtimeRate;
    InsertSegmentAfter(predecessor, piece);
    AddToTotals(piece->end, 0.0);
    return true;
}

// Adds an amount evenly over a range on top of what is there. Spreading 30 over 0 to 300 across a
// segment at 100 of 100 minutes holding 5 gives 10 before it, 15 in it and 10 after it. Segments
// already there keep their own rates; the given rates go to the new pieces.
bool RemainingDistribution::AddPiece(int32_t from, int32_t to, double amount, const Calendar*, bool, ProjectCalendars*,
                                     double rate, double overtimeRate)
{
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    // Passes the segments that end at or before from, but stops at a point lying exactly on from,
    // so that a point amount can be added to it below.
    while (segment && (EndOffset(segment) < from || (EndOffset(segment) == from && segment->start < from))) {
        predecessor = segment;
        segment = segment->Next();
    }
    // Cutting at from means that the loop below meets only segments that begin inside the range.
    if (segment && segment->start < from) {
        if (!SplitAt(segment, from))
            return false;
        predecessor = segment;
        segment = segment->Next();
    }
    // Inserts after the predecessor as it stands at the time of the call but does not move it on;
    // the loop does that itself to keep the list in order.
    auto newPiece = [&](int32_t start, int32_t length, double units) -> DistributionSegment* {
        DistributionSegment* piece = NewSegment();
        if (!piece)
            return nullptr;
        piece->start = start;
        piece->end = length;
        piece->amount = units;
        piece->rate = rate;
        piece->overtimeRate = overtimeRate;
        InsertSegmentAfter(predecessor, piece);
        AddToTotals(length, 0.0);
        return piece;
    };
    if (from >= to) {
        if (segment && segment->start == from && segment->end == 0) {
            Change(segment->amount, segment->amount + amount);
            return true;
        }
        return newPiece(from, 0, amount) != nullptr;
    }
    double perMinute = amount / (to - from);
    // The offset up to which the range has been filled. Space between it and the next segment is a
    // gap that needs a piece of its own.
    int32_t covered = from;
    while (segment && segment->start < to) {
        if (segment->start > covered) {
            DistributionSegment* gap =
                newPiece(covered, segment->start - covered, (segment->start - covered) * perMinute);
            if (!gap)
                return false;
            predecessor = gap;
        }
        // A point inside the range has no minutes and takes no share.
        if (segment->end >= 1) {
            // After the cut, segment is still the front part, which ends at to; the rest begins at
            // to and ends the loop.
            if (EndOffset(segment) > to && !SplitAt(segment, to))
                return false;
            Change(segment->amount, segment->amount + segment->end * perMinute);
        }
        if (EndOffset(segment) > covered)
            covered = EndOffset(segment);
        predecessor = segment;
        segment = segment->Next();
    }
    if (covered < to && !newPiece(covered, to - covered, (to - covered) * perMinute))
        return false;
    MergeFirstTouchingPair();
    return true;
}

// Joins at most one pair per call: the first neighbours that touch, have length and match in both
// rates and in amount per minute.
void RemainingDistribution::MergeFirstTouchingPair()
{
    for (DistributionSegment* first = First(); first && first->Next(); first = first->Next()) {
        DistributionSegment* second = first->Next();
        if (EndOffset(first) == second->start && first->end >= 1 && second->end >= 1 && first->rate == second->rate &&
            first->overtimeRate == second->overtimeRate &&
            NearlyEqual(AmountPerMinute(first), AmountPerMinute(second))) {
            JoinWithNext(first, second);
            return;
        }
    }
}

// Finds the offset by which the given working minutes are used up, skipping gaps. With segments at
// 0 of 100 minutes and at 300 of 200, 150 minutes give 350, while 100 give 100, the end of the
// first and not the start of the next.
int32_t RemainingDistribution::OffsetAtMinutes(int32_t minutes) const
{
    int32_t result = 0;
    for (const DistributionSegment* segment = First(); segment && minutes > 0; segment = segment->Next()) {
        if (segment->end < minutes) {
            // Remembered for when the minutes outlast the segments. A point gives its start
            // negated, the mark for an end that itself counts, so that a range up to it includes
            // it.
            result = segment->end > 0 ? EndOffset(segment) : -segment->start;
            minutes -= segment->end;
            continue;
        }
        return segment->start + minutes;
    }
    return result;
}

// Deletes a segment and all after it. The predecessor stays the same throughout, because each
// deleted segment directly follows it.
void RemainingDistribution::DeleteSegmentsFrom(DistributionSegment* segment, DistributionSegment* predecessor)
{
    while (segment) {
        // Has to be read before the segment is deleted.
        DistributionSegment* next = segment->Next();
        DeleteSegment(segment, predecessor, kSegmentFreer);
        segment = next;
    }
}

// Keeps the first segments up to an amount and deletes the rest. Of two segments with 10 over 600
// minutes each, an amount of 15 leaves the first whole and the second with 5 over 300.
void RemainingDistribution::TruncateToAmount(double amount)
{
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    while (segment && segment->Amount() < amount) {
        amount -= segment->Amount();
        predecessor = segment;
        segment = segment->Next();
    }
    if (segment && amount > 0.0) {
        if (segment->end > 0) {
            int32_t kept = int32_t(std::trunc(amount * segment->end / segment->Amount()));
            // The difference needs the old length, so the totals are adjusted before the length is
            // changed.
            AddToTotals(kept - segment->end, 0.0);
            Change(segment->end, kept);
        }
        Change(segment->amount, amount);
        predecessor = segment;
        segment = segment->Next();
    }
    DeleteSegmentsFrom(segment, predecessor);
}

// Adds up the overlap of each segment with the range. From 50 to 250, segments at 0 and 200 of 100
// minutes each give 50 + 50 = 100. Gaps count for nothing.
int32_t RemainingDistribution::MinutesInRange(int32_t from, int32_t to, const Calendar*, bool) const
{
    int32_t sum = 0;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        int32_t a = segment->start > from ? segment->start : from;
        int32_t b = EndOffset(segment) < to ? EndOffset(segment) : to;
        if (a < b)
            sum += b - a;
    }
    return sum;
}

void RemainingDistribution::TruncateAt(int32_t signedPoint) { DropSegmentsAfter(signedPoint); }

// Shortens a segment to end at the point, which must lie inside it; a zero length would be divided
// by. Unlike SplitAt, it rounds the kept amount to a whole number: 10 over 400 minutes, cut after
// 150, is 3.75 before rounding.
void RemainingDistribution::CutSegmentAt(DistributionSegment* segment, int32_t point)
{
    int32_t kept = point - segment->start;
    Change(segment->amount, double(RoundToLong(segment->amount * kept / segment->end)));
    AddToTotals(kept - segment->end, 0.0);
    Change(segment->end, kept);
}

void RemainingDistribution::LimitToAmount(double amount)
{
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    while (segment) {
        DistributionSegment* next = segment->Next();
        // Once the amount is used up, every later segment goes, including points and those with no
        // amount.
        if (!(amount > 0.0)) {
            DeleteSegment(segment, predecessor, kSegmentFreer);
            segment = next;
            continue;
        }
        double have = segment->Amount();
        // A segment that matches the amount exactly stays whole. With 5, 8 over 480 minutes and 4,
        // a limit of 9 keeps the 5, cuts the second to 4 over 240 and deletes the third.
        if (have > amount) {
            if (segment->end > 0) {
                int32_t kept = int32_t(std::trunc(amount * segment->end / have));
                AddToTotals(kept - segment->end, 0.0);
                Change(segment->end, kept);
            }
            Change(segment->amount, amount);
            amount = 0.0;
        } else {
            amount -= have;
        }
        predecessor = segment;
        segment = next;
    }
}

// Keeps the first working minutes of the list. Only lengths are changed; the amount of the
// shortened segment is left as it is.
void RemainingDistribution::LimitToMinutes(int32_t minutes)
{
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    while (segment && segment->end < minutes) {
        minutes -= segment->end;
        predecessor = segment;
        segment = segment->Next();
    }
    // The loop stopped at a segment at least as long as the minutes left, so this can shorten it
    // but not lengthen it. With no minutes left, it is deleted with the rest.
    if (segment && minutes > 0) {
        AddToTotals(minutes - segment->end, 0.0);
        Change(segment->end, minutes);
        predecessor = segment;
        segment = segment->Next();
    }
    DeleteSegmentsFrom(segment, predecessor);
}

// A positive value moves all segments later. A negative one drops the work before the cut and
// moves the rest earlier: for -100, a segment at 50 of 200 minutes with 8 becomes one at 0 of 150
// with 6, and one at 300 moves to 200.
void RemainingDistribution::ShiftOffsets(int32_t minutes, bool keepPointsAtCut)
{
    if (minutes == 0)
        return;
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    int32_t cut = -minutes;
    while (segment) {
        DistributionSegment* next = segment->Next();
        if (minutes > 0) {
            Change(segment->start, segment->start + minutes);
        } else if (EndOffset(segment) < cut || (EndOffset(segment) == cut && !(keepPointsAtCut && segment->end == 0))) {
            // Work ending exactly at the cut goes too, unless it is a point there and
            // keepPointsAtCut is set; that point then moves to offset 0.
            DeleteSegment(segment, predecessor, kSegmentFreer);
            segment = next;
            continue;
        } else if (segment->start < cut) {
            int32_t kept = EndOffset(segment) - cut;
            // The amount is worked out before the length changes, as it divides by the old one.
            // That is above zero here, since the segment lies across the cut.
            Change(segment->amount, segment->amount * kept / segment->end);
            AddToTotals(kept - segment->end, 0.0);
            Change(segment->end, kept);
            Change(segment->start, 0);
        } else {
            Change(segment->start, segment->start - cut);
        }
        predecessor = segment;
        segment = next;
    }
}

// Sets the length alone. The amount and the segments after it are left as they are, so the caller
// must see that the new length does not run into the next one.
int32_t RemainingDistribution::SetSegmentMinutes(DistributionSegment* segment, int32_t minutes)
{
    AddToTotals(minutes - segment->end, 0.0);
    Change(segment->end, minutes);
    NoteChanged();
    return minutes;
}

// Appends at the end without looking for a place, so callers have to add segments in list order.
// The calendar and overtime kept here are what SegmentCalendar and SegmentOvertime read for a
// subproject task or without an owner.
bool RemainingDistribution::AppendOwnCalendarSegment(int32_t offset, int32_t duration, double amount,
                                                     const Calendar* calendar, bool overtime, double rate,
                                                     double overtimeRate)
{
    DistributionSegment* segment = NewSegment();
    if (!segment)
        return false;
    segment->start = offset;
    segment->end = duration;
    segment->amount = amount;
    segment->calendar = calendar;
    segment->overtime = overtime ? 1 : 0;
    segment->rate = rate;
    segment->overtimeRate = overtimeRate;
    InsertSegmentAfter(Last(), segment);
    AddToTotals(duration, 0.0);
    NoteChanged();
    return true;
}

// Appends the segments of another distribution as offsets from a base date, so a dated source can
// become one counted in working minutes. Segments already in the list stay.
bool RemainingDistribution::RebaseFrom(const Distribution& source, const DistributionOwner& sourceOwner,
                                       DateTime baseDate, int16_t unitsMode, double rate, double fixedAmount)
{
    // A subproject task's remaining segments each work on their own calendar.
    const bool ownCalendars = !source.IsDated() && sourceOwner.IsSubprojectTask();
    int32_t sourceMinutes = source.StoredTotalMinutes();
    bool first = true;
    for (const DistributionSegment* from = source.First(); from; from = from->Next()) {
        const Calendar* calendar = ownCalendars ? source.SegmentCalendar(from) : sourceOwner.WorkCalendar();
        bool overtime = ownCalendars ? source.SegmentOvertime(from) : sourceOwner.TaskOvertime();
        int32_t duration = source.SegmentMinutes(from);
        double amount;
        // Amounts are set anew by the units mode: minutes times rate for 0, a share of the fixed
        // amount for 1 (100 over 480 minutes gives 25 to a segment of 120), and the segment's own
        // amount otherwise.
        switch (unitsMode) {
        case 0:
            amount = duration * rate;
            break;
        case 1:
            // An effort shared by minutes; without minutes the first segment takes it all.
            amount = sourceMinutes < 1 ? (first ? fixedAmount : 0.0) : fixedAmount * duration / sourceMinutes;
            break;
        default:
            amount = from->Amount();
            break;
        }
        // The offset is measured on the same calendar and overtime that are stored with the
        // segment, so that counting it forward from the base leads back to the source's start.
        int32_t offset = segtime::Minutes(calendar, baseDate, source.SegmentStart(from), overtime);
        if (!AppendOwnCalendarSegment(offset, duration, amount, calendar, overtime, from->rate, from->overtimeRate))
            return false;
        first = false;
    }
    NoteChanged();
    return true;
}
