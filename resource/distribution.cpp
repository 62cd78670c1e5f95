/*
 * Keeps an amount of work as a linked list of segments with running totals of minutes and amount,
 * and answers where the work lies and what it costs. Edits such as MakeWayForPiece and
 * JoinWithNext relink or resize segments through undo-recording helpers, and the totals are
 * adjusted alongside, not derived on demand. Queries walk the list from the front and price each
 * segment through its calendar and rates, with SegmentValueInRange as the shared core. In a dated
 * distribution a segment's end is a date, otherwise it is a length counted from its start. Many
 * points are signed: the magnitude is the position, and a negative sign lets a zero-length piece
 * at that position count.
 */
#include "resource/distribution.h"

#include "calendar/calendar.h"
#include "core/numeric.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "resource/segment_time.h"
#include "resource/services/resource_services.h"

// Clear and CopyFrom call this before they assign the totals directly, since the record has to
// hold the old bytes.
void RecordFieldBytes(void* address, uint16_t size) { RecordUndo<DataUndo>(address, size); }

Distribution::Distribution(DistributionOwner* owner) : owner_(owner) {}

Distribution::~Distribution()
{
    // The owner clears a distribution before it goes; what is left is freed here.
    DistributionSegment* segment = First();
    // Plain deletes: nothing is recorded for undo and no total is adjusted, as the object itself
    // is going away.
    while (segment) {
        DistributionSegment* next = segment->Next();
        delete segment;
        segment = next;
    }
}

void Distribution::SetOwner(DistributionOwner* owner) { Change(owner_, owner); }

DistributionSegment* Distribution::NewSegment() { return new DistributionSegment(); }

void Distribution::SetSegmentAmount(DistributionSegment* segment, double amount)
{
    // The old amount must be read before the change, because the total moves by the difference:
    // 120 changed to 150 adds 30.
    const double old = segment->Amount();
    Change(segment->amount, amount);
    AddToTotals(0, amount - old);
}

void Distribution::AddToTotals(int32_t minutes, double amount)
{
    if (minutes != 0)
        Change(totalMinutes_, totalMinutes_ + minutes);
    if (amount != 0.0)
        Change(totalAmount_, totalAmount_ + amount);
}

// Links the segment only; the caller accounts for its minutes and amount with AddToTotals.
void Distribution::InsertSegmentAfter(DistributionSegment* after, DistributionSegment* segment)
{
    InsertAfter(after, segment, segment, kSegmentFreer);
}

// Unlike DeleteSegment, this leaves the minutes total alone, for cases where the minutes live on
// in another segment.
void Distribution::UnlinkSegment(DistributionSegment* segment, DistributionSegment* predecessor)
{
    Remove(segment, predecessor, segment, kSegmentFreer);
}

// Expects the second segment to follow the first directly, both in the list and in time. The
// totals stay as they are, because the first segment takes over the minutes and amount of the one
// removed.
void Distribution::JoinWithNext(DistributionSegment* first, DistributionSegment* second)
{
    Change(first->amount, first->amount + second->Amount());
    // Undated ends are lengths, so they add up: lengths 60 and 30 give 90. Dated ends are dates,
    // so the later one is taken over.
    Change(first->end, IsDated() ? second->end : first->end + second->end);
    UnlinkSegment(second, first);
}

void Distribution::NoteChanged()
{
    if (AffectsSchedule() && owner_)
        owner_->MarkTaskChanged();
}

double Distribution::AmountPerMinute(const DistributionSegment* segment) const
{
    int32_t minutes = SegmentMinutes(segment);
    return minutes > 0 ? SegmentAmount(segment) / minutes : 0.0;
}

// Empties the stretch [from, to] and reports the neighbours between which a new piece can be
// linked. With segments 0-100 and 100-200 and a piece 50-150, both are split, 50-100 and 100-150
// are deleted, and 0-50 and 150-200 come back as predecessor and successor. When ok arrives false
// or a split fails, the result is false and whatever was already split or deleted stays so.
bool Distribution::MakeWayForPiece(int32_t from, int32_t to, bool ok, DistributionSegment*& predecessor,
                                   DistributionSegment*& successor)
{
    predecessor = nullptr;
    DistributionSegment* segment = First();
    // The strict test on start keeps a zero-length segment lying exactly at from out of the
    // predecessors, so the deletion loop below decides about it.
    while (segment && EndPosition(segment) <= from && segment->start < from) {
        predecessor = segment;
        segment = segment->Next();
    }
    if (segment && segment->start < from) {
        if (SplitAt(segment, from)) {
            predecessor = segment;
            segment = segment->Next();
        } else {
            ok = false;
        }
    }
    if (ok) {
        while (segment) {
            // A segment starting exactly at to stays if the new piece has length or the segment
            // holds work. Only a point piece (from equal to to) replaces a workless point at the
            // same place.
            if (segment->start > to || (segment->start == to && (from < to || HoldsWork(segment))) ||
                EndPosition(segment) > to)
                break;
            DistributionSegment* next = segment->Next();
            DeleteSegment(segment, predecessor, kSegmentFreer);
            segment = next;
        }
        // The segment reaches across to: it is split there, the front part goes and the rest
        // becomes the successor.
        if (segment && segment->start < to) {
            if (SplitAt(segment, to)) {
                DistributionSegment* rest = segment->Next();
                DeleteSegment(segment, predecessor, kSegmentFreer);
                segment = rest;
            } else {
                ok = false;
            }
        }
    }
    successor = segment;
    return ok;
}

// Cuts a segment that spans the point and deletes those after it. The sign decides about a
// zero-length segment exactly there: with 100 it is deleted, with -100 it is kept. A segment with
// length that starts at the point goes in both cases.
void Distribution::DropSegmentsAfter(int32_t signedPoint)
{
    int32_t p = SignedMagnitude(signedPoint);
    NoteChanged();
    DistributionSegment* predecessor = nullptr;
    DistributionSegment* segment = First();
    while (segment) {
        DistributionSegment* next = segment->Next();
        int32_t end = EndPosition(segment);
        if (segment->start < p && p < end) {
            CutSegmentAt(segment, p);
        } else if (segment->start > p || (segment->start == p && (signedPoint >= 0 || end > p))) {
            // The predecessor is not advanced after a deletion, since it is still the one before
            // the next segment.
            DeleteSegment(segment, predecessor, kSegmentFreer);
            segment = next;
            continue;
        }
        predecessor = segment;
        segment = next;
    }
}

void Distribution::Clear()
{
    RecordFieldBytes(&totalMinutes_, uint16_t(sizeof totalMinutes_));
    RecordFieldBytes(&totalAmount_, uint16_t(sizeof totalAmount_));
    bool had = First() != nullptr;
    // Taking the head each time makes the predecessor null. The qualified call uses this class's
    // deletion even where a derived class has its own.
    while (DistributionSegment* segment = First())
        Distribution::DeleteSegment(segment, nullptr, kSegmentFreer);
    // DeleteSegment has only subtracted minutes, so the amount still has to be zeroed here.
    totalMinutes_ = 0;
    totalAmount_ = 0.0;
    if (had)
        NoteChanged();
}

// True for an empty list and for a lone placeholder segment at 0 with length 0 and no positive
// amount.
bool Distribution::IsUnspread() const
{
    const DistributionSegment* segment = First();
    if (!segment)
        return true;
    return !segment->Next() && segment->start == 0 && segment->end == 0 && !(segment->amount > 0.0);
}

// Copying onto itself must return early, or Clear would destroy the source. With a project given,
// each calendar is replaced by that project's interned one; with null the source's calendar
// pointers are kept. On failure the distribution is left empty, not with its former contents.
bool Distribution::CopyFrom(const Distribution& source, ProjectCalendars* project)
{
    if (&source == this)
        return true;
    // A copy replaces what the distribution held, so that its totals are the source's.
    if (First())
        Clear();
    RecordFieldBytes(&totalMinutes_, uint16_t(sizeof totalMinutes_));
    RecordFieldBytes(&totalAmount_, uint16_t(sizeof totalAmount_));
    for (const DistributionSegment* from = source.First(); from; from = from->Next()) {
        DistributionSegment* copy = NewSegment();
        const Calendar* calendar = from->calendar;
        if (copy && project && calendar) {
            calendar = project->Intern(*calendar);
            if (!calendar) {
                delete copy;
                copy = nullptr;
            }
        }
        if (!copy) {
            Clear();
            return false;
        }
        copy->CopyFieldsFrom(*from);
        // Set after the field copy, so that the interned calendar is the one that remains.
        copy->calendar = calendar;
        Append(copy, copy, kSegmentFreer);
    }
    totalMinutes_ = source.totalMinutes_;
    totalAmount_ = source.totalAmount_;
    NoteChanged();
    return true;
}

void Distribution::RecomputeTotalAmount()
{
    double sum = 0.0;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next())
        sum += segment->Amount();
    if (sum != totalAmount_)
        Change(totalAmount_, sum);
}

// Subtracts the segment's minutes but not its amount; callers bring the amount total in line, for
// instance with RecomputeTotalAmount. The minutes are measured first because the segment may not
// be used after Remove.
void Distribution::DeleteSegment(DistributionSegment* segment, DistributionSegment* predecessor, ObjectFreer freer)
{
    int32_t minutes = SegmentMinutes(segment);
    if (minutes != 0)
        Change(totalMinutes_, totalMinutes_ - minutes);
    Remove(segment, predecessor, segment, freer);
}

void Distribution::RemoveSegment(DistributionSegment* segment, ObjectFreer freer)
{
    DeleteSegment(segment, static_cast<DistributionSegment*>(FindPredecessor(segment)), freer);
}

double Distribution::Total(bool asUnits) const
{
    double sum = 0.0;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next())
        sum += asUnits ? SegmentAmount(segment) : SegmentCost(segment);
    return sum;
}

// Finds the point by which the given amount is used up. With two undated segments of 60 minutes
// and 120 units each, an amount of 180 uses up the first, leaves 60, and lands 30 minutes into the
// second, at 90. An amount beyond the total gives the last segment's end, and zero or less gives
// 0. A negative result marks a point reached by a segment without working minutes.
int32_t Distribution::DateAtAmount(double amount) const
{
    int32_t result = 0;
    for (const DistributionSegment* segment = First(); segment && amount > 0.0; segment = segment->Next()) {
        double have = SegmentAmount(segment);
        int32_t minutes = SegmentMinutes(segment);
        bool empty = minutes <= 0;
        // Nearly equal counts as reached, so a rounding remainder does not push the answer into
        // the next segment.
        if (have < amount && !NearlyEqual(have, amount)) {
            amount -= have;
            int32_t end = IsDated() ? segment->end : segment->start + segment->end;
            result = empty ? -end : end;
            continue;
        }
        int32_t k = RoundToLong(amount * minutes / have);
        int32_t at = IsDated() ? segtime::MoveBy(segment->calendar, segment->start, k, segment->overtime != 0)
                               : segment->start + k;
        bool whole = amount >= have || NearlyEqual(have, amount);
        return empty && whole ? -at : at;
    }
    return result;
}

// Finds the latest end among segments starting before the point, limited to the point itself. Ends
// of workless segments are offered as negatives; 0 means that no segment qualified.
int32_t Distribution::EndBefore(int32_t signedPoint) const
{
    int32_t p = SignedMagnitude(signedPoint);
    int32_t best = 0;
    bool any = false;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        bool work = HoldsWork(segment);
        if (!(segment->start < p || (segment->start == p && !work && signedPoint < 0)))
            continue;
        int32_t end = IsDated() ? segment->end : segment->start + segment->end;
        int32_t offer = work ? end : -end;
        if (SignedBefore(signedPoint, offer))
            offer = signedPoint;
        // The flag lets the first offer in without comparing it to the initial 0, which is no real
        // end.
        if (!any || SignedBefore(best, offer))
            best = offer;
        any = true;
    }
    return best;
}

bool Distribution::HasWorkInRange(DateTime from, DateTime to, bool requireWork) const
{
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        DateTime s = SegmentStart(segment), e = SegmentEndFrom(segment, s);
        // A zero-length segment counts by position alone, even when work is required, and one
        // exactly at to does not count.
        if (s == e) {
            if (from <= s && s < to)
                return true;
            continue;
        }
        if (!(s < to && from < e))
            continue;
        if (!IsDated() && !requireWork)
            return true;
        // Overlap is not enough here: a segment spanning a weekend may have no working minute on
        // the Saturday asked about.
        DateTime a = s > from ? s : from, b = e < to ? e : to;
        if (segtime::Minutes(SegmentCalendar(segment), a, b, SegmentOvertime(segment)) > 0)
            return true;
    }
    return false;
}

namespace {

// Whether a moment is not a regular working moment of the calendar.
bool IsOvertimeMoment(const Calendar* calendar, DateTime t) { return segtime::WorkStart(calendar, t, false) != t; }

}  // namespace

double Distribution::SegmentCost(const DistributionSegment* segment) const
{
    double amount = SegmentAmount(segment);
    if (!SegmentOvertime(segment))
        return amount * SegmentRate(segment, false);
    DateTime start = SegmentStart(segment);
    int32_t all = SegmentMinutes(segment);
    if (all <= 0) {
        bool overtime = IsOvertimeMoment(SegmentCalendar(segment), start);
        return amount * SegmentRateAt(segment, overtime, start);
    }
    // The amount is shared out by minutes: 10 units over 600 minutes, 480 of them regular, price 8
    // units at the regular rate and 2 at the overtime rate. Both rates are those in force at the
    // segment's start.
    int32_t regular = segtime::Minutes(SegmentCalendar(segment), start, SegmentEndFrom(segment, start), false);
    return amount * SegmentRateAt(segment, false, start) * regular / all +
           amount * SegmentRateAt(segment, true, start) * (all - regular) / all;
}

// Gives the units or cost of the part of a segment inside the range. A null segment stands for the
// owner's fixed amount, placed as a point at the remaining start.
double Distribution::SegmentValueInRange(const DistributionSegment* segment, bool asUnits, DateTime from,
                                         int32_t signedTo) const
{
    int32_t p = SignedMagnitude(signedTo);
    if (segment && HoldsWork(segment)) {
        DateTime s = SegmentStart(segment), e = SegmentEndFrom(segment, s);
        if (!(s <= p && e > from))
            return 0.0;
        const Calendar* calendar = SegmentCalendar(segment);
        bool overtime = SegmentOvertime(segment);
        int32_t minutes = SegmentMinutes(segment);
        DateTime cs = s > from ? s : from, ce = e < p ? e : p;
        // Minutes are counted again only when the range clips the segment. If 120 of 480 minutes
        // remain, an amount of 8 yields 2.
        int32_t k = (s < from || e > p) ? segtime::Minutes(calendar, cs, ce, overtime) : minutes;
        double amount = SegmentAmount(segment);
        if (asUnits)
            return amount * k / minutes;
        if (!overtime)
            return amount * k / minutes * SegmentRateAt(segment, false, cs);
        int32_t regular = segtime::Minutes(calendar, cs, ce, false);
        int32_t all = segtime::Minutes(calendar, cs, ce, true);
        // The divisor is the whole segment's minutes, so the clipped share and the overtime split
        // come out in one step. Rates are taken at the clipped start, not at the segment's own.
        return amount * SegmentRateAt(segment, false, cs) * regular / minutes +
               amount * SegmentRateAt(segment, true, cs) * (all - regular) / minutes;
    }
    // A point: a segment without working time, or a remaining distribution's fixed amount.
    DateTime t;
    double amount;
    bool overtime;
    if (segment) {
        t = SegmentStart(segment);
        amount = SegmentAmount(segment);
        overtime = SegmentOvertime(segment) && IsOvertimeMoment(SegmentCalendar(segment), t);
    } else {
        if (IsDated() || !owner_)
            return 0.0;
        t = owner_->RemainingStart();
        amount = owner_->FixedAmount();
        if (amount < 0.0)
            amount = 0.0;
        overtime = owner_->TaskOvertime() && IsOvertimeMoment(owner_->WorkCalendar(), t);
    }
    // The range is half open for points, so adjoining ranges do not count one twice: a point at
    // 100 is outside [50, 100] but inside when the end is given as -100.
    if (!(t >= from && (t < p || (t == p && signedTo < 0))))
        return 0.0;
    if (asUnits)
        return amount;
    if (segment)
        return amount * SegmentRateAt(segment, overtime, t);
    return amount * owner_->ResourceRateAt(overtime, t);
}

double Distribution::SumInRange(bool asUnits, DateTime from, int32_t signedTo) const
{
    if (!First())
        return IsDated() ? 0.0 : SegmentValueInRange(nullptr, asUnits, from, signedTo);
    int32_t p = SignedMagnitude(signedTo);
    bool subproject = owner_ && owner_->IsSubprojectTask();
    double sum = 0.0;
    for (const DistributionSegment* segment = First(); segment; segment = segment->Next()) {
        // Stopping early relies on segments being in order of start; for a subproject task that is
        // not assumed and the whole list is walked.
        if (!subproject && SegmentStart(segment) > p)
            break;
        sum += SegmentValueInRange(segment, asUnits, from, signedTo);
    }
    return sum;
}

void Distribution::SumPerPeriod(bool asUnits, int16_t count, const DateTime bounds[], double sums[]) const
{
    // Adds to sums[1] through sums[count] and leaves sums[0] alone, so both arrays need count + 1
    // entries and the caller sets the starting values.
    for (int16_t i = 0; i < count; ++i)
        sums[i + 1] += SumInRange(asUnits, bounds[i], bounds[i + 1]);
}

// Works as an iterator: the caller starts with from at -1 and passes from and to back unchanged
// until the result is false. The null-segment case yields one point, after which from is no longer
// -1 and the walk ends.
bool Distribution::NextWorkStretch(const DistributionSegment* segment, DateTime& from, DateTime& to, double& units,
                                   double& cost) const
{
    if (!segment) {
        // A remaining distribution that keeps its work without segments: one point.
        if (IsDated() || !owner_ || from != -1)
            return false;
        DateTime t = segtime::WorkStart(owner_->WorkCalendar(), owner_->RemainingStart(), owner_->TaskOvertime());
        from = to = t;
        units = SegmentValueInRange(nullptr, true, t, -t);
        cost = SegmentValueInRange(nullptr, false, t, -t);
        return true;
    }
    if (!NextWorkSpan(segment, from, to))
        return false;
    // A stretch without length needs the negative end, or SegmentValueInRange would leave its
    // amount out.
    int32_t signedEnd = to > from ? to : -to;
    units = SegmentValueInRange(segment, true, from, signedEnd);
    cost = SegmentValueInRange(segment, false, from, signedEnd);
    return true;
}

// Steps through the working spans of a segment, resuming after the previous to. The optional
// arguments save repeated work: knownSpan supplies start and end for the first call, and knownEnd
// keeps the end for later ones.
bool Distribution::NextWorkSpan(const DistributionSegment* segment, DateTime& from, DateTime& to, DateTime* knownEnd,
                                const std::pair<DateTime, DateTime>* knownSpan) const
{
    const Calendar* calendar = SegmentCalendar(segment);
    bool overtime = SegmentOvertime(segment);
    DateTime segmentEnd;
    DateTime start;
    if (from == -1) {
        start = knownSpan ? knownSpan->first : SegmentStart(segment);
        segmentEnd = knownSpan ? knownSpan->second : SegmentEndFrom(segment, start);
        if (knownEnd)
            *knownEnd = segmentEnd;
    } else {
        segmentEnd = knownEnd && *knownEnd >= 0 ? *knownEnd : SegmentEnd(segment);
        if (to >= segmentEnd)
            return false;
        start = segtime::NextWorkStart(calendar, to, overtime);
    }
    DateTime end = calendar ? calendar->EndOfWorkStretch(start, overtime) : start;
    if (end > segmentEnd)
        end = segmentEnd;
    // The next working start can lie beyond the segment's end: with an end of 100 and a start of
    // 120, the span becomes the empty 120-120, and the following call returns false.
    if (end < start)
        end = start;
    from = start;
    to = end;
    return true;
}
