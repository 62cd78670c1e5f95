/*
 * Edits a list of dated segments, each with its own calendar, overtime flag, rates and amount,
 * while keeping it in time order. Spread replaces what lies in a range: it clears the range, makes
 * way for the new piece, then either widens a matching neighbour or inserts a segment. AddPiece
 * adds without clearing. Totals of minutes and amount are held beside the list, so an edit has to
 * adjust or recompute them. Fields of segments already in the list are altered through Change,
 * while a new segment is filled directly before it is inserted.
 */
#include "calendar/calendar.h"
#include "core/numeric.h"
#include "resource/distribution.h"
#include "resource/segment_time.h"

namespace {

bool SameCalendar(const Calendar* a, const Calendar* b)
{
    if (a == b)
        return true;
    // Equality by content matters because a calendar passed in may not be interned yet, while the
    // segment it is compared with holds the pool's object.
    return a && b && *a == *b;
}

}  // namespace

int32_t DatedDistribution::SegmentMinutes(const DistributionSegment* segment) const
{
    return segtime::Minutes(segment->calendar, segment->start, segment->end, segment->overtime != 0);
}

double DatedDistribution::Total(bool asUnits) const { return asUnits ? totalAmount_ : Distribution::Total(false); }

// Splits a segment in two at the point and shares the amount by working minutes: 120 units with 60
// minutes before and 180 after become 30 and 90. The totals are not touched, as the two parts add
// up to the old amount. The second part must be filled before the first is shortened, because it
// takes over the old end.
bool DatedDistribution::SplitAt(DistributionSegment* segment, int32_t point)
{
    DistributionSegment* second = NewSegment();
    if (!second)
        return false;
    const Calendar* calendar = segment->calendar;
    bool overtime = segment->overtime != 0;
    int32_t after = segtime::Minutes(calendar, point, segment->end, overtime);
    int32_t before = segtime::Minutes(calendar, segment->start, point, overtime);
    int32_t all = before + after;
    double amount = segment->Amount();
    // A piece without working time on either side keeps the whole amount in the first part.
    double secondAmount = all > 0 ? amount * after / all : 0.0;
    double firstAmount = all > 0 ? amount * before / all : amount;
    second->CopyFieldsFrom(*segment);
    second->end = segment->end;
    second->amount = secondAmount;
    // A point beyond the segment's last working minute would start the second part after its
    // end: it starts at the end at the latest.
    DateTime secondStart = segtime::NextWorkStart(calendar, point, overtime);
    second->start = secondStart > segment->end ? segment->end : secondStart;
    InsertSegmentAfter(segment, second);
    Change(segment->amount, firstAmount);
    DateTime end = segtime::WorkEnd(calendar, point, overtime);
    // The last working minute before the point can lie ahead of the segment's start; the end is
    // held at the start so that the length never turns negative.
    Change(segment->end, end < segment->start ? segment->start : end);
    return true;
}

// Cuts the segments at the edges of the range and deletes what lies inside. It returns false as
// soon as a split fails, with the earlier removals already made.
bool DatedDistribution::RemoveRange(DateTime from, DateTime to)
{
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    while (segment) {
        DistributionSegment* successor = segment->Next();
        if (segment->start != segment->end) {
            bool overtime = segment->overtime != 0;
            // Working time is measured on the segment's own calendar, so a segment that has none
            // between from and to is left whole even if its dates span the range.
            if (segtime::Minutes(segment->calendar, from, to, overtime) > 0 && segment->start < to &&
                from < segment->end) {
                if (segment->start < from) {
                    if (!SplitAt(segment, from))
                        return false;
                    // The part before the range stays and becomes the predecessor that the
                    // deletion below needs.
                    predecessor = segment;
                    segment = segment->Next();
                }
                if (segment->end > to) {
                    if (!SplitAt(segment, to))
                        return false;
                }
                successor = segment->Next();
                DeleteSegment(segment, predecessor, kSegmentFreer);
                segment = successor;
                // The predecessor is not advanced after a deletion, as it now stands directly
                // before the next segment.
                continue;
            }
        } else if (from <= segment->start && segment->start < to) {
            DeleteSegment(segment, predecessor, kSegmentFreer);
            segment = successor;
            continue;
        }
        predecessor = segment;
        segment = successor;
    }
    return true;
}

// Makes a segment that is not yet in the list and whose calendar pointer is the pool's own object.
// If the pool cannot take the calendar, the new segment is freed and null returned; without a pool
// the pointer is kept as given.
DistributionSegment* DatedDistribution::NewSegmentOn(const Calendar* calendar, ProjectCalendars* pool)
{
    DistributionSegment* segment = NewSegment();
    if (segment && pool && calendar) {
        calendar = pool->Intern(*calendar);
        if (!calendar) {
            delete segment;
            return nullptr;
        }
    }
    if (segment)
        segment->calendar = calendar;
    return segment;
}

// The piece returned is in no list and counts in no total; the caller inserts it and updates the
// totals.
DistributionSegment* DatedDistribution::NewPiece(DateTime start, DateTime end, double amount, const Calendar* calendar,
                                                 bool overtime, ProjectCalendars* pool, double rate,
                                                 double overtimeRate)
{
    DistributionSegment* piece = NewSegmentOn(calendar, pool);
    if (!piece)
        return nullptr;
    piece->start = start;
    piece->end = end;
    piece->amount = amount;
    piece->rate = rate;
    piece->overtimeRate = overtimeRate;
    piece->overtime = overtime ? 1 : 0;
    return piece;
}

bool DatedDistribution::MayJoin(const DistributionSegment* neighbour, const Calendar* calendar, bool overtime,
                                double rate, double overtimeRate) const
{
    // Rates are compared exactly, because a joined segment can carry just one pair of them. The
    // callers check the distance in time and the amount per minute.
    return neighbour && (neighbour->overtime != 0) == overtime && SameCalendar(neighbour->calendar, calendar) &&
           HoldsWork(neighbour) && neighbour->rate == rate && neighbour->overtimeRate == overtimeRate;
}

bool DatedDistribution::Spread(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                               ProjectCalendars* project, double rate, double overtimeRate)
{
    bool ok = RemoveRange(from, to);
    NoteChanged();
    // Regular time has no use for an overtime rate; clearing it lets pieces that differ in nothing
    // else pass MayJoin.
    if (!overtime)
        overtimeRate = 0.0;
    DateTime t, u;
    if (segtime::Minutes(calendar, from, to, overtime) <= 0) {
        // A range without working time gives a piece of zero length at a working minute, which
        // still carries the whole amount.
        t = u = segtime::WorkStart(calendar, from, overtime);
    } else {
        t = segtime::NextWorkStart(calendar, from, overtime);
        u = segtime::WorkEnd(calendar, to, overtime);
    }

    DistributionSegment* predecessor = nullptr;
    DistributionSegment* successor = nullptr;
    ok = MakeWayForPiece(t, u, ok, predecessor, successor);

    int32_t n = segtime::Minutes(calendar, t, u, overtime);
    if (t < u && n > 0) {
        double perMinute = amount / n;
        // Neighbours join across a gap without working minutes, such as a night or weekend, but
        // not across a free working minute. The amount per minute must agree too, since one
        // segment spreads its amount evenly.
        bool joinPredecessor = MayJoin(predecessor, calendar, overtime, rate, overtimeRate) &&
                               segtime::Minutes(calendar, predecessor->end, t, overtime) == 0 &&
                               predecessor->end <= t && NearlyEqual(AmountPerMinute(predecessor), perMinute);
        bool joinSuccessor = MayJoin(successor, calendar, overtime, rate, overtimeRate) &&
                             segtime::Minutes(calendar, u, successor->start, overtime) == 0 && u <= successor->start &&
                             NearlyEqual(AmountPerMinute(successor), perMinute);
        if (joinPredecessor) {
            Change(predecessor->amount, predecessor->amount + amount);
            Change(predecessor->end, u);
            AddToTotals(n, amount);
            // The piece fills the gap exactly, so predecessor, piece and successor end up as one
            // segment.
            if (joinSuccessor)
                JoinWithNext(predecessor, successor);
            return ok;
        }
        if (joinSuccessor) {
            Change(successor->amount, successor->amount + amount);
            Change(successor->start, t);
            AddToTotals(n, amount);
            return ok;
        }
    }
    // A negative amount means clear the range only: the old work is gone by now and no piece is
    // inserted. An amount of 0 does insert one.
    if (!ok || amount < 0.0)
        return ok;
    DistributionSegment* piece = NewPiece(t, u, amount, calendar, overtime, project, rate, overtimeRate);
    if (!piece)
        return false;
    InsertSegmentAfter(predecessor, piece);
    AddToTotals(n, amount);
    return true;
}

bool DatedDistribution::AddPiece(int32_t from, int32_t to, double amount, const Calendar* calendar, bool overtime,
                                 ProjectCalendars* project, double rate, double overtimeRate)
{
    NoteChanged();
    int32_t n = segtime::Minutes(calendar, from, to, overtime);
    if (n <= 0) {
        for (DistributionSegment* segment = First(); segment; segment = segment->Next()) {
            // An amount without working time is added to a zero-length segment at the same instant
            // if there is one, instead of placing a second beside it.
            if (segment->start == from && segment->end == from) {
                Change(segment->amount, segment->amount + amount);
                RecomputeTotalAmount();
                return true;
            }
        }
    } else {
        DistributionSegment* previous = nullptr;
        for (DistributionSegment* segment = First(); segment; previous = segment, segment = segment->Next()) {
            if (!MayJoin(segment, calendar, overtime, rate, overtimeRate))
                continue;
            // A segment grows over the piece only when no other segment lies in between, so
            // that the segments stay in time order.
            DistributionSegment* next = segment->Next();
            if (segment->end <= from && segtime::Minutes(calendar, segment->end, from, overtime) == 0 &&
                (!next || next->start >= to)) {
                Change(segment->end, to);
            } else if (to <= segment->start && segtime::Minutes(calendar, to, segment->start, overtime) == 0 &&
                       (!previous || previous->end <= from)) {
                Change(segment->start, from);
            } else {
                continue;
            }
            Change(segment->amount, segment->amount + amount);
            // Just the minutes are added here, because the total amount is worked out anew on the
            // next line.
            AddToTotals(n, 0.0);
            RecomputeTotalAmount();
            return true;
        }
    }
    DistributionSegment* piece = NewPiece(from, to, amount, calendar, overtime, project, rate, overtimeRate);
    if (!piece)
        return false;
    // After the last segment that starts at or before the piece: the end of the list when the
    // pieces come in time order, as they do.
    DistributionSegment* after = nullptr;
    for (DistributionSegment* segment = First(); segment && segment->start <= from; segment = segment->Next())
        after = segment;
    InsertSegmentAfter(after, piece);
    AddToTotals(n > 0 ? n : 0, 0.0);
    RecomputeTotalAmount();
    return true;
}

bool DatedDistribution::SetCostInRange(DateTime from, DateTime to, double cost)
{
    // Splitting at both ends first leaves each segment either wholly inside the range or wholly
    // outside, so that the rate can be changed without affecting work beyond it.
    for (DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        if (segment->start < from && from < segment->end && !SplitAt(segment, from))
            return false;
    }
    for (DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        if (segment->start < to && to < segment->end && !SplitAt(segment, to))
            return false;
    }
    auto inRange = [&](const DistributionSegment* s) { return s->start >= from && s->end <= to; };
    double units = 0.0;
    for (DistributionSegment* segment = First(); segment; segment = segment->Next())
        if (inRange(segment))
            units += segment->Amount();
    // A cost is held as a rate per unit, so without units in the range there is nothing to carry
    // it, and the call succeeds with no rate changed.
    if (units == 0.0)
        return true;
    // A cost of 500 over 40 units gives 12.5, used for regular and overtime alike so that the mix
    // of minutes does not alter the sum. A negative cost counts as 0.
    double rate = (cost > 0.0 ? cost : 0.0) / units;
    DistributionSegment* before = nullptr;  // the segment before the range
    for (DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        if (inRange(segment)) {
            Change(segment->rate, rate);
            Change(segment->overtimeRate, rate);
        } else if (segment->end <= from) {
            before = segment;
        }
    }
    // The new common rate can make neighbours equal, so they are joined again, beginning with the
    // last segment before the range.
    DistributionSegment* previous = before;
    DistributionSegment* segment = before ? before->Next() : First();
    while (segment && inRange(segment)) {
        DistributionSegment* next = segment->Next();
        if (previous && previous->overtime == segment->overtime &&
            SameCalendar(previous->calendar, segment->calendar) && HoldsWork(previous) && HoldsWork(segment) &&
            segtime::Minutes(segment->calendar, previous->end, segment->start, segment->overtime != 0) == 0 &&
            previous->rate == segment->rate && previous->overtimeRate == segment->overtimeRate &&
            NearlyEqual(AmountPerMinute(previous), AmountPerMinute(segment))) {
            // The joined segment is absorbed by the previous one, which stays the candidate for
            // the next; the successor was read beforehand for this reason.
            JoinWithNext(previous, segment);
        } else {
            previous = segment;
        }
        segment = next;
    }
    return true;
}

int32_t DatedDistribution::TotalMinutes(const Calendar* calendar, bool overtime) const
{
    // Measured on the calendar passed in, not on each segment's own, so the result can differ from
    // the sum of SegmentMinutes.
    int32_t sum = 0;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next())
        sum += segtime::Minutes(calendar, segment->start, segment->end, overtime);
    return sum;
}

int32_t DatedDistribution::MinutesInRange(int32_t from, int32_t to, const Calendar* calendar, bool overtime) const
{
    int32_t sum = 0;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        DateTime a = segment->start > from ? segment->start : from;
        DateTime b = segment->end < to ? segment->end : to;
        // Segments outside the range give a >= b after clipping and add nothing, and neither do
        // those of zero length.
        if (a < b)
            sum += segtime::Minutes(calendar, a, b, overtime);
    }
    return sum;
}

void DatedDistribution::TruncateAt(int32_t signedPoint)
{
    DropSegmentsAfter(signedPoint);
    RecomputeTotalAmount();
}

// Shortens a segment to the point and keeps its amount per minute: 8 units over 480 minutes cut to
// 120 leave 2. The old minutes must be read before the end moves. The total amount is left to the
// caller, as TruncateAt recomputes it after its cuts.
void DatedDistribution::CutSegmentAt(DistributionSegment* segment, int32_t point)
{
    bool overtime = segment->overtime != 0;
    int32_t old = SegmentMinutes(segment);
    int32_t kept = segtime::Minutes(segment->calendar, segment->start, point, overtime);
    if (old > 0)
        Change(segment->amount, segment->amount * kept / old);
    AddToTotals(kept - old, 0.0);
    DateTime end = segtime::WorkEnd(segment->calendar, point, overtime);
    Change(segment->end, end < segment->start ? segment->start : end);
}

// Keeps work from the start of the list until the amount is used up. For a limit of 10 and
// segments of 6, 8 and 5 units, the first stays, the second is cut to 4 and the third is deleted.
void DatedDistribution::LimitToAmount(double amount)
{
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    while (segment) {
        DistributionSegment* next = segment->Next();
        // The small threshold makes a rounding remainder count as used up, so it does not leave a
        // segment with next to no work.
        if (!(amount > 1e-10)) {
            DeleteSegment(segment, predecessor, kSegmentFreer);
            segment = next;
            continue;
        }
        double have = segment->Amount();
        if (have > amount) {
            int32_t old = SegmentMinutes(segment);
            if (old > 0) {
                // In that example, 8 units over 480 minutes cut to 4 keep 4 * 480 / 8 = 240
                // minutes. A segment without minutes keeps its dates and loses just the excess
                // amount.
                int32_t kept = RoundToLong(amount * old / have);
                AddToTotals(kept - old, 0.0);
                Change(segment->end, segtime::MoveBy(segment->calendar, segment->start, kept, segment->overtime != 0));
            }
            Change(segment->amount, amount);
            amount = 0.0;
        } else {
            amount -= have;
        }
        predecessor = segment;
        segment = next;
    }
    RecomputeTotalAmount();
}

int32_t DatedDistribution::SetSegmentMinutes(DistributionSegment* segment, int32_t minutes)
{
    // The difference must be taken before the end moves, since SegmentMinutes reads the current
    // end. The amount stays as it is, so the amount per minute changes.
    AddToTotals(minutes - SegmentMinutes(segment), 0.0);
    Change(segment->end, segtime::MoveBy(segment->calendar, segment->start, minutes, segment->overtime != 0));
    NoteChanged();
    return segment->end;
}

void DatedDistribution::DeleteSegment(DistributionSegment* segment, DistributionSegment* predecessor, ObjectFreer freer)
{
    Distribution::DeleteSegment(segment, predecessor, freer);
    // Has to follow the deletion, so that the removed segment no longer counts in the new total.
    RecomputeTotalAmount();
}

bool DatedDistribution::CopySegmentsFrom(const DistributionSegment* sourceHead)
{
    ProjectCalendars* pool = owner_ ? owner_->OwnerCalendars() : nullptr;
    // Each copy goes after the last segment that starts at or before it, so that the segments
    // stay in time order when copies join segments already held. The source is in time order,
    // so the search goes on from the copy before.
    DistributionSegment* after = nullptr;
    for (const DistributionSegment* from = sourceHead; from; from = from->Next()) {
        DistributionSegment* copy = NewSegmentOn(from->calendar, pool);
        if (!copy)
            return false;
        // CopyFieldsFrom overwrites the calendar with the source's pointer, so the pool's own is
        // saved first and put back afterwards.
        const Calendar* calendar = copy->calendar;
        copy->CopyFieldsFrom(*from);
        copy->calendar = calendar;
        // If the source steps back in time, the search starts again from the head of the list.
        if (after && after->start > copy->start)
            after = nullptr;
        for (DistributionSegment* next = after ? after->Next() : First(); next && next->start <= copy->start;
             next = next->Next())
            after = next;
        InsertSegmentAfter(after, copy);
        after = copy;
        AddToTotals(SegmentMinutes(copy), copy->Amount());
    }
    return true;
}
