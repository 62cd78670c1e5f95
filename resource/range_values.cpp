// The values of an assignment inside a date range or a row of periods, and the pricing of its
// remaining work with the resource's rates and inflation table.
#include "calendar/calendar.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/costing.h"
#include "resource/distribution_settings.h"
#include "resource/inflation_schedule.h"
#include "resource/remaining_walk_dates.h"
#include "resource/resource.h"
#include "resource/segment_time.h"
#include "resource/value_kind.h"

#include <utility>
#include <vector>

namespace {

// The earlier of two signed points in signed order.
int32_t SignedEarlier(int32_t a, int32_t b) { return SignedBefore(b, a) ? b : a; }

// Whether a point in time lies in [from, |to|], the end counting only when given negative.
bool PointInRange(DateTime t, DateTime from, int32_t signedTo)
{
    // The sign of the end says whether the end itself belongs to the range: with from 10, a point
    // at 100 is outside for signedTo 100 but inside for -100. The start counts either way.
    int32_t end = SignedMagnitude(signedTo);
    return t >= from && (t < end || (t == end && signedTo < 0));
}

// The table of a resource's letter when inflation is on; null otherwise.
const InflationTable* InflationTableOf(const Resource* resource)
{
    const InflationSchedule* schedule = InflationSchedule::Global();
    // A null resource, a missing schedule, inflation switched off and the blank letter all give
    // null, so callers need only one test before they price without inflation.
    if (!resource || !schedule || !schedule->UseInflation() || resource->inflationLetter == ' ')
        return nullptr;
    return schedule->Table(resource->inflationLetter);
}

// A piece of remaining work to price: summed when there is no sink, else handed to the sink.
struct PieceSink {
    // Decides how Take answers. With a null sink the cost is returned; with a sink the pieces are
    // stored there and Take returns 0.0, so the sums built by the callers mean something only
    // without a sink.
    Distribution* sink;
    bool addPieces;
    ProjectCalendars* pool;

    double Take(DateTime p, DateTime q, double amount, const Calendar* calendar, bool overtime, double regular,
                double extra) const
    {
        if (!sink)
            return CostOfAmount(p, q, amount, calendar, overtime, regular, extra);
        if (addPieces)
            sink->AddPiece(p, q, amount, calendar, overtime, pool, regular, extra);
        else
            sink->Spread(p, q, amount, calendar, overtime, pool, regular, extra);
        return 0.0;
    }
};

// The walk through an inflation table: a running factor over the entries passed so far.
class InflationWalk {
public:
    // Holds a reference to the table's entries, not a copy, so the table has to outlive the walk.
    explicit InflationWalk(const InflationTable& table) : entries_(table.Entries()) {}

    // The walk only moves forward through the entries. A caller whose next stretch may begin
    // earlier than the last one must restart it, or that stretch would be priced with rates of
    // later dates.
    void Restart()
    {
        next_ = 0;
        factor_ = 1.0;
    }
    // Prices [p, q] at perMinute units per working minute (or the whole amount at a point),
    // cut at each entry date inside it, each part at its own factor.
    double Price(const PieceSink& out, DateTime p, DateTime q, double perMinute, double pointAmount,
                 const Calendar* calendar, bool overtime, double regular, double extra)
    {
        // Entries dated on or before p are already in force there. The factor compounds: after
        // rates of 0.10 and 0.05 it is 1.1 * 1.05 = 1.155.
        while (next_ < entries_.size() && entries_[next_].date <= p)
            factor_ *= 1.0 + entries_[next_++].rate;
        // A stretch without length has no minutes to multiply, so the caller's whole amount is
        // taken at the factor reached so far.
        if (p == q)
            return out.Take(p, q, pointAmount, calendar, overtime, regular * factor_, extra * factor_);
        double cost = 0.0;
        DateTime a = p;
        while (true) {
            // An entry dated exactly q is not taken here; it changes no part of this stretch and
            // is picked up by the next call whose p reaches it.
            bool cut = next_ < entries_.size() && entries_[next_].date < q;
            DateTime b = cut ? entries_[next_].date : q;
            int32_t minutes = segtime::Minutes(calendar, a, b, overtime);
            // A part that holds no working time, such as one between two days off, adds no cost
            // and sends nothing to the sink.
            if (minutes > 0)
                cost += out.Take(a, b, perMinute * minutes, calendar, overtime, regular * factor_, extra * factor_);
            if (!cut)
                break;
            // The rate is applied after the part before its date is priced, so it touches only the
            // work from that date on.
            factor_ *= 1.0 + entries_[next_++].rate;
            a = b;
        }
        return cost;
    }

private:
    const std::vector<InflationEntry>& entries_;
    std::size_t next_ = 0;
    double factor_ = 1.0;
};

// The start and end of a remaining segment at its position: as a walk's dates keep them, else
// dated here.
std::pair<DateTime, DateTime> SegmentSpanOf(const RemainingDistribution& remaining, const DistributionSegment* s,
                                            std::size_t position, RemainingWalkDates* dates)
{
    // The position has to be the segment's index in the whole list, so the loops that call this
    // count the segments they skip as well.
    if (dates)
        return dates->SegmentSpan(position);
    // The start is handed on to SegmentEndFrom, which saves deriving it a second time.
    const DateTime start = remaining.SegmentStart(s);
    return {start, remaining.SegmentEndFrom(s, start)};
}

}  // namespace

int32_t Assignment::RemainingMinutesTo(DateTime date) const { return WorkMinutesBetween(RemainingStart(), date); }

// Turns a signed date into a signed offset from the remaining start, so that the mark for a
// counted end survives the change from dates to minutes.
int32_t Assignment::RemainingOffsetOf(int32_t signedDate) const
{
    int32_t minutes = WorkMinutesBetween(RemainingStart(), SignedMagnitude(signedDate));
    return signedDate < 0 ? -minutes : minutes;
}

// Clips the range to the remaining work, then chooses by the kind of task and the units mode.
// Units come from a share of working minutes or from the segments' sums; costs go to the pricing
// methods with a null sink, so nothing is stored.
double Assignment::RemainingInRange(bool asUnits, DateTime from, int32_t signedTo, RemainingWalkDates* dates) const
{
    DateTime r0 = RemainingStart();
    DateTime finish = TaskFinish();
    DateTime g = from > r0 ? from : r0;
    // The finish goes in negated so that work sitting exactly on it still counts. With a finish of
    // 500, a range to 800 ends at -500, while a range to 300 keeps its own end, 300.
    int32_t e = SignedEarlier(signedTo, -finish);
    // Only a range that ends before it begins is refused here. One shrunk to a single point goes
    // on, because a point amount may sit there.
    if (SignedMagnitude(e) < g)
        return 0.0;
    // A walk keeps the calendar and overtime it dates its stretches with.
    const Calendar* calendar = dates ? dates->WorkCalendar() : WorkCalendar();
    bool overtime = dates ? dates->TaskOvertime() : TaskOvertime();
    // A whole amount that sits at one point of time.
    auto atPoint = [&](DateTime point, double amount) -> double {
        if (!PointInRange(point, g, e))
            return 0.0;
        if (asUnits)
            return amount;
        return const_cast<Assignment*>(this)->SpreadAmount(nullptr, false, point, point, amount, g, e);
    };
    // A hammock task is measured over its whole span from remaining start to finish, without
    // looking at the segments.
    if (IsHammockTask()) {
        int32_t span = WorkMinutesBetween(r0, finish);
        int32_t inside = WorkMinutesBetween(g, SignedMagnitude(e));
        Assignment* self = const_cast<Assignment*>(this);  // pricing without a sink changes nothing
        if (unitsMode == UnitsMode::Effort) {
            // A span without working minutes cannot be divided by, so the whole effort is placed
            // at one point, the work start found from the remaining start.
            if (span < 1)
                return atPoint(segtime::WorkStart(calendar, r0, overtime), fixedAmount);
            // The effort is shared evenly by minutes: 80 units over a span of 480 minutes, with
            // 120 of them inside the range, give 20.
            return asUnits ? fixedAmount * inside / span
                           : self->SpreadAmount(nullptr, false, r0, finish, fixedAmount, g, e);
        }
        return asUnits ? inside * rate : self->SpreadAmount(nullptr, true, r0, finish, rate, g, e);
    }
    int32_t total = remaining.TotalMinutes(calendar, overtime);
    // The working minutes of the range, counted from the remaining start: only units are
    // measured by them (costs are priced over the range's dates).
    const auto minutesInRange = [&] {
        int32_t a = dates ? dates->MinutesTo(g) : RemainingMinutesTo(g);
        int32_t z = dates ? dates->MinutesTo(SignedMagnitude(e)) : SignedMagnitude(RemainingOffsetOf(e));
        return remaining.MinutesInRange(a, z, calendar, overtime);
    };
    switch (unitsMode) {
    case UnitsMode::Effort: {
        // Effort without minutes sits at a point: at the first segment's offset where there is
        // one, otherwise at the work start. It then counts whole or not at all.
        if (total < 1) {
            DateTime point = remaining.IsUnspread() || !remaining.First()
                                 ? segtime::WorkStart(calendar, r0, overtime)
                                 : segtime::MoveBy(calendar, r0, remaining.First()->start, overtime);
            return atPoint(point, fixedAmount);
        }
        // Of 40 units over 2400 remaining minutes, a range that holds 600 of them gets 10. The
        // total is at least 1 here, so the division holds.
        if (asUnits)
            return fixedAmount * minutesInRange() / total;
        return InflatedRemainingCost(nullptr, g, e, fixedAmount / total, false, dates);
    }
    case UnitsMode::Spreadsheet:
        // The -1.0 tells the pricing that there is no common amount per minute and that each
        // segment's own amount is to be used.
        return asUnits ? remaining.SumInRange(true, g, e) : InflatedRemainingCost(nullptr, g, e, -1.0, false, dates);
    default:
        return asUnits ? minutesInRange() * rate : InflatedRemainingCost(nullptr, g, e, rate, false, dates);
    }
}

// Expects count + 1 bounds in ascending order and as many sums. Period i runs from bounds[i] to
// bounds[i + 1] and is added to sums[i + 1]; sums[0] is left to the caller.
void Assignment::RemainingPerPeriod(bool asUnits, int16_t count, const DateTime bounds[], double sums[]) const
{
    DateTime r0 = RemainingStart();
    DateTime finish = TaskFinish();
    for (int16_t i = 0; i < count; ++i) {
        // Ending the loop here relies on the ascending order: once a period begins after the
        // finish, the later ones do too. A period beginning exactly at the finish is still looked
        // at.
        if (bounds[i] > finish)
            break;
        if (bounds[i + 1] < r0)
            continue;
        sums[i + 1] += RemainingInRange(asUnits, bounds[i], bounds[i + 1]);
    }
}

double Assignment::ValueInRange(int16_t kind, bool asUnits, DateTime from, int32_t signedTo) const
{
    // A labour-only kind is zero for an assignment without a resource as well as for a resource of
    // another type.
    if (ValueKind::IsLabourOnly(kind) && !(resource && resource->type == 'L'))
        return 0.0;
    switch (ValueKind::BaseKind(kind)) {
    case ValueKind::Effort:
        // Effort is not stored on its own: it is what has been done plus what remains, both over
        // the same range.
        return actual.SumInRange(asUnits, from, signedTo) + RemainingInRange(asUnits, from, signedTo);
    case ValueKind::Baseline:
        return baseline.SumInRange(asUnits, from, signedTo);
    case ValueKind::WorkPerformed:
        return asUnits ? WorkPerformedUnitsInRange(from, signedTo) : WorkPerformedCostInRange(from, signedTo);
    case ValueKind::Remaining:
        return RemainingInRange(asUnits, from, signedTo);
    case ValueKind::Actual:
        return actual.SumInRange(asUnits, from, signedTo);
    default:
        return 0.0;
    }
}

// Adds to the sums without clearing them, so a caller can gather several assignments into one row
// and must zero the array first.
void Assignment::ValuesPerPeriod(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double sums[],
                                 bool includeBefore) const
{
    if (count < 1)
        return;
    // This comes before the labour test because ValueInRange makes that test itself.
    if (includeBefore)
        sums[0] += ValueInRange(kind, asUnits, 0, bounds[0]);
    if (ValueKind::IsLabourOnly(kind) && !(resource && resource->type == 'L'))
        return;
    switch (ValueKind::BaseKind(kind)) {
    case ValueKind::Effort:
        actual.SumPerPeriod(asUnits, count, bounds, sums);
        RemainingPerPeriod(asUnits, count, bounds, sums);
        break;
    case ValueKind::Baseline:
        baseline.SumPerPeriod(asUnits, count, bounds, sums);
        break;
    case ValueKind::WorkPerformed:
        // The base kind can be passed because the labour test above has already been met.
        for (int16_t i = 0; i < count; ++i)
            sums[i + 1] += ValueInRange(ValueKind::WorkPerformed, asUnits, bounds[i], bounds[i + 1]);
        break;
    case ValueKind::Remaining:
        RemainingPerPeriod(asUnits, count, bounds, sums);
        break;
    case ValueKind::Actual:
        actual.SumPerPeriod(asUnits, count, bounds, sums);
        break;
    default:
        break;
    }
}

// ---- Pricing of the remaining work ----

double Assignment::RemainingCostInRange(DateTime from, int32_t signedTo, double x) const
{
    return RemainingCostInRange(nullptr, from, signedTo, x, false);
}

double Assignment::InflatedRemainingCost(DateTime from, int32_t signedTo, double x) const
{
    return InflatedRemainingCost(nullptr, from, signedTo, x, false);
}

// A non-negative x is the amount per working minute for every segment; a negative x makes each
// segment bring its own amount. Each segment is clipped to the range and priced at the resource's
// rates, without inflation.
double Assignment::RemainingCostInRange(Distribution* sink, DateTime from, int32_t signedTo, double x, bool addPieces,
                                        RemainingWalkDates* dates) const
{
    const double regular = resource ? resource->cost : 0.0;
    const double extra = resource ? resource->overtimeCost : 0.0;
    // A walk keeps the calendar and overtime it dates its stretches with.
    const Calendar* calendar = dates ? dates->WorkCalendar() : WorkCalendar();
    bool overtime = dates ? dates->TaskOvertime() : TaskOvertime();
    // (Only a sink takes pieces into the project's calendar pool.)
    PieceSink out{sink, addPieces, sink ? OwnerCalendars() : nullptr};
    int32_t end = SignedMagnitude(signedTo);
    if (resource == UnassignedResource() && GetDistributionSettings().includeNonResource) {
        // Work without a resource costs nothing; a sink still gets the span it covers.
        DateTime r0 = RemainingStart();
        DateTime finish = TaskFinish();
        if (sink && SegmentOverlapsRange(r0, finish, from, signedTo))
            out.Take(r0 > from ? r0 : from, finish < end ? finish : end, 0.0, calendar, overtime, regular, extra);
        return 0.0;
    }
    if (remaining.IsUnspread()) {
        DateTime r0 = RemainingStart();
        DateTime finish = TaskFinish();
        // Without segments there are no own amounts to read, so a negative x yields nothing.
        // Otherwise the remaining work is priced as one stretch.
        if (x < 0.0 || !CountsAsWorkingAt(r0) || !SegmentOverlapsRange(r0, finish, from, signedTo))
            return 0.0;
        DateTime p = r0 > from ? r0 : from;
        DateTime q = finish < end ? finish : end;
        return out.Take(p, q, RemainingValue(true), calendar, overtime, regular, extra);
    }
    double cost = 0.0;
    std::size_t position = 0;
    const bool subproject = IsSubprojectTask();
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next(), ++position) {
        const auto [start, stop] = SegmentSpanOf(remaining, s, position, dates);
        if (!SegmentOverlapsRange(start, stop, from, signedTo))
            continue;
        // Segments of a subproject task work on their own calendars, so both values are replaced
        // before the minutes are counted.
        if (subproject) {
            calendar = remaining.SegmentCalendar(s);
            overtime = remaining.SegmentOvertime(s);
        }
        DateTime p = start > from ? start : from;
        DateTime q = stop < end ? stop : end;
        // (A walk's stretch knows its minutes on the owner's calendar.)
        int32_t minutes =
            dates && !subproject ? dates->MinutesBetween(p, q) : segtime::Minutes(calendar, p, q, overtime);
        double amount;
        if (x >= 0.0)
            amount = x * minutes;
        else if (s->end > 0)
            amount = s->Amount() * minutes / s->end;
        else
            amount = s->Amount();  // a point segment: all of it
        cost += out.Take(p, q, amount, calendar, overtime, regular, extra);
    }
    return cost;
}

double Assignment::InflatedRemainingCost(Distribution* sink, DateTime from, int32_t signedTo, double x, bool addPieces,
                                         RemainingWalkDates* dates) const
{
    ProjectCalendars* pool = sink ? OwnerCalendars() : nullptr;
    // Clears the range in the sink first: RemainingDistribution::Spread, given a negative amount,
    // makes way and inserts no piece. Pieces that are to be added on top must find the old ones in
    // place, so addPieces skips this.
    if (sink && !addPieces)
        sink->Spread(from, SignedMagnitude(signedTo), -1.0, WorkCalendar(), TaskOvertime(), pool, 0.0, 0.0);
    const InflationTable* table = InflationTableOf(resource);
    if (!table)
        return RemainingCostInRange(sink, from, signedTo, x, addPieces, dates);
    // The resource cannot be null from here on, since InflationTableOf gives no table without one.
    const double regular = resource->cost;
    const double extra = resource->overtimeCost;
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    PieceSink out{sink, addPieces, pool};
    int32_t end = SignedMagnitude(signedTo);
    if (remaining.IsUnspread()) {
        DateTime r0 = RemainingStart();
        DateTime finish = TaskFinish();
        if (x < 0.0 || !CountsAsWorkingAt(r0) || !SegmentOverlapsRange(r0, finish, from, signedTo))
            return 0.0;
        DateTime p = r0 > from ? r0 : from;
        DateTime q = finish < end ? finish : end;
        // One factor, taken at the start of the stretch, serves all of it; entries dated inside it
        // do not cut it as they do in the walk below.
        double factor = table->CompoundFactor(p);
        return out.Take(p, q, RemainingValue(true), calendar, overtime, regular * factor, extra * factor);
    }
    // One walk serves all the segments, which lets the factor build up from segment to segment
    // instead of starting over.
    InflationWalk walk(*table);
    double cost = 0.0;
    std::size_t position = 0;
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next(), ++position) {
        const auto [start, stop] = SegmentSpanOf(remaining, s, position, dates);
        if (!SegmentOverlapsRange(start, stop, from, signedTo))
            continue;
        if (IsSubprojectTask()) {
            calendar = remaining.SegmentCalendar(s);
            overtime = remaining.SegmentOvertime(s);
            // Offsets on different calendars need not give ascending dates, so the factor is
            // counted afresh from the first entry for each such segment.
            walk.Restart();
        }
        DateTime p = start > from ? start : from;
        DateTime q = stop < end ? stop : end;
        // A point segment has no length to divide by and gets 0.0 here; its amount travels in
        // pointAmount instead.
        double perMinute = x >= 0.0 ? x : (s->end > 0 ? s->Amount() / s->end : 0.0);
        // With a common amount per minute, a point has no minutes and so costs nothing, just as x
        // * minutes does in RemainingCostInRange.
        double pointAmount = x >= 0.0 ? 0.0 : s->Amount();
        cost += walk.Price(out, p, q, perMinute, pointAmount, calendar, overtime, regular, extra);
    }
    return cost;
}
