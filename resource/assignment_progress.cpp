// Progress of an assignment: the remaining work between two progress points becomes actual
// work and back, and the cached actual start and completed-through point follow.
#include "calendar/calendar.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/segment_time.h"

namespace {

// The order is SignedBefore's, since the sign of a point carries meaning and a plain comparison
// would put negated dates first. On a tie the first argument is returned.
int32_t SignedEarlier(int32_t a, int32_t b) { return SignedBefore(b, a) ? b : a; }

// The signed end of a dated segment: a point segment counts as the negative of its date.
int32_t SignedEnd(const DistributionSegment* s) { return s->start == s->end ? -s->end : s->end; }

}  // namespace

// Without actual work the start becomes -1 and the point 0. Normally the first segment's start and
// the last one's end are enough; a subproject's segments need not follow one another, so there the
// least start and the latest signed end are searched for. Returns the new point, or 0 when it did
// not change.
DateTime Assignment::RefreshActualSummary()
{
    DateTime start = -1;
    DateTime point = 0;
    bool all = IsSubprojectTask();
    for (const DistributionSegment* s = actual.First(); s; s = s->Next()) {
        if (start < 0 || (all && s->start < start))
            start = s->start;
        if (!all || point == 0 || SignedBefore(point, SignedEnd(s)))
            point = SignedEnd(s);
    }
    if (actualStart != start)
        Change(actualStart, start);
    if (completedThrough == point)
        return 0;
    Change(completedThrough, point);
    return point;
}

// Remaining offsets count working minutes from the remaining start, so a negative shift makes up
// for that start moving later and a positive one for its moving back.
void Assignment::ShiftRemaining(int32_t minutes)
{
    remaining.ShiftOffsets(minutes);
    MarkTaskChanged();
}

// A span of zero length still goes through, while a reversed one is ignored. Units are worked out
// for Uniform mode; the other modes pass 0.
void Assignment::SpreadRemaining(int32_t fromOffset, int32_t toOffset)
{
    if (toOffset < fromOffset)
        return;
    double units = unitsMode == UnitsMode::Uniform ? UniformUnits(toOffset - fromOffset) : 0.0;
    remaining.Spread(fromOffset, toOffset, units, AllPeriodCalendar, false, OwnerCalendars(), 0.0, 0.0);
}

// Gives work that counts but has no segment yet a zero-length one at offset 0, so that a following
// shift has something to move.
void Assignment::SpreadUnspreadRemaining()
{
    if (!remaining.IsUnspread() || !CountsAsWorkingAt(RemainingStart()))
        return;
    double units = unitsMode == UnitsMode::Effort ? fixedAmount : 0.0;
    remaining.Spread(0, 0, units, WorkCalendar(), TaskOvertime(), OwnerCalendars(), 0.0, 0.0);
}

int32_t Assignment::FirstRemainingOffset() const
{
    if (remaining.IsUnspread())
        return 0;
    int32_t offset = remaining.First()->start;
    // A subproject's segments need not lie in offset order, so the first is just a starting value
    // there.
    if (IsSubprojectTask())
        for (const DistributionSegment* s = remaining.First(); s; s = s->Next())
            if (s->start < offset)
                offset = s->start;
    return offset;
}

// Clips the range to the remaining start and the task finish, copies the covered part of the
// remaining segments to the actual work, then lowers what remains. The copying comes before the
// shift because the segments' dates are worked out from their offsets.
void Assignment::SplitAtProgress(DateTime from, DateTime to)
{
    // An unassigned entry beside real assignments that does not count as working takes no
    // progress, unless the settings include it.
    if (!GetDistributionSettings().includeNonResource && task && resource == UnassignedResource() &&
        task->FirstRealAssignment() && !CountsAsWorkingAt(RemainingStart()))
        return;
    // An empty range stands for a point and is negated, the form SignedEnd gives a point segment.
    int32_t end = from == to ? -to : to;
    DateTime r0 = RemainingStart();
    DateTime s = from > r0 ? from : r0;
    int32_t t = SignedEarlier(end, -TaskFinish());
    if (SignedMagnitude(t) >= s) {
        double moved = RemainingInRange(true, s, t);
        // Each remaining segment hands its part inside [s, t] to the actual work.
        int32_t total = remaining.TotalMinutes(WorkCalendar(), TaskOvertime());
        for (const DistributionSegment* seg = remaining.First(); seg; seg = seg->Next()) {
            DateTime a = remaining.SegmentStart(seg);
            DateTime b = remaining.SegmentEnd(seg);
            switch (unitsMode) {
            case UnitsMode::Uniform:
                SpreadAmount(&actual, true, a, b, rate, s, t);
                break;
            case UnitsMode::Effort:
                // With 480 units over 960 minutes each minute carries 0.5. Without minutes there
                // is nothing to divide by, so the amount is passed as a whole.
                if (total > 0)
                    SpreadAmount(&actual, true, a, b, fixedAmount / total, s, t);
                else
                    SpreadAmount(&actual, false, a, b, fixedAmount, s, t);
                break;
            default:
                SpreadAmount(&actual, false, a, b, seg->Amount(), s, t);
                break;
            }
        }
        if (unitsMode == UnitsMode::Effort) {
            double left = fixedAmount - moved;
            Change(fixedAmount, left > 0.0 ? left : 0.0);
        }
    }
    ShiftRemaining(-WorkMinutesBetween(from, to));
    RefreshActualSummary();
    MarkTaskChanged();
}

// Takes progress back to newDate. The remaining work first moves later to make room, then the
// actual segments are walked: those past the date return whole, one across it is split.
void Assignment::RestoreBeforeProgress(DateTime oldPoint, int32_t newSignedPoint, DateTime newDate)
{
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    ProjectCalendars* pool = OwnerCalendars();
    bool hammock = IsHammockTask();
    bool onlyAssignment =
        !task || !task->FirstRealAssignment() || (task->FirstRealAssignment() == this && !nextAssignment);
    bool realResource = resource && resource != UnassignedResource();
    SpreadUnspreadRemaining();
    ShiftRemaining(WorkMinutesBetween(newDate, oldPoint));
    auto giveBack = [&](int32_t fromOffset, int32_t toOffset, double units) {
        // A hammock's remaining work follows from its span up to the task finish, so nothing is
        // spread back.
        if (hammock)
            return;
        if (unitsMode == UnitsMode::Spreadsheet && realResource)
            remaining.Spread(fromOffset, toOffset, units, nullptr, false, pool, 0.0, 0.0);
        else if (realResource || onlyAssignment)
            SpreadRemaining(fromOffset, toOffset);
    };
    DistributionSegment* predecessor = nullptr;
    for (DistributionSegment* seg = actual.First(); seg;) {
        DistributionSegment* next = seg->Next();
        DateTime s = seg->start, e = seg->end;
        double q = seg->Amount();
        const Calendar* own = seg->calendar;
        bool ownOvertime = seg->overtime != 0;
        bool holdsWork = segtime::HasWork(own, s, e, ownOvertime);
        // A segment starting exactly on the date goes back whole unless the new point is negative
        // and the segment holds working time; that one goes on to the split below.
        if (newDate < s || (newDate == s && (newSignedPoint >= 0 || !holdsWork))) {
            giveBack(segtime::Minutes(calendar, newDate, s, overtime), segtime::Minutes(calendar, newDate, e, overtime),
                     q);
            if (unitsMode == UnitsMode::Effort)
                Change(fixedAmount, fixedAmount + q);
            actual.DeleteSegment(seg, predecessor, Distribution::kSegmentFreer);
            seg = next;
            continue;
        }
        if (SignedMagnitude(newSignedPoint) < e) {
            // The segment straddles the new date: its share after it goes back. A segment
            // without working time has no share to measure and stays whole.
            int32_t all = segtime::Minutes(own, s, e, ownOvertime);
            int32_t after = segtime::Minutes(own, newDate, e, ownOvertime);
            // For 240 units over 480 minutes with 120 of them after the date, 60 units go back and
            // 180 stay.
            double u = all > 0 ? q * after / all : 0.0;
            if (u > 0.0) {
                // The new date is where the remaining work now begins, hence offset 0. The length
                // is measured on the assignment's calendar, the share on the segment's own.
                giveBack(0, segtime::Minutes(calendar, newDate, e, overtime), u);
                if (unitsMode == UnitsMode::Effort)
                    Change(fixedAmount, fixedAmount + u);
                Change(seg->amount, q - u);
                actual.SetSegmentMinutes(seg, segtime::Minutes(own, s, newDate, ownOvertime));
                // The amount was written straight into the segment, so the list's total has to be
                // worked out again.
                actual.RecomputeTotalAmount();
            }
        }
        predecessor = seg;
        seg = next;
    }
    RefreshActualSummary();
    MarkTaskChanged();
}
