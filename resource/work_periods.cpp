// An assignment's work as periods for the chart views: its actual work, its remaining work
// and its baseline, each period moved from the calendar it is worked on onto the chart's.
#include "calendar/calendar.h"
#include "calendar/period_set.h"
#include "filters/services/filter_services.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/segment_time.h"
#include "resource/time_phased_totals.h"

namespace {

// Adds periods one after the other, a period joining the one before when no working time
// lies between them.
class PeriodAdder {
public:
    PeriodAdder(const Assignment& a, DateTime& latestEnd, const Calendar& target, bool targetOvertime)
        : a_(a), latestEnd_(latestEnd), target_(target), targetOvertime_(targetOvertime)
    {}

    void Add(PeriodSet& set, DateTime start, DateTime end, const Calendar* calendar, bool overtime, bool mayJoin)
    {
        // Joining pulls the start back to the previous end. With a previous end of 1020 and a
        // start of 1920 with no working time between, the period is added from 1020 and no gap
        // shows. Empty periods are not stretched this way, and those of subproject tasks are not
        // joined.
        if (mayJoin && !a_.IsSubprojectTask() && previousEnd_ >= 0 && end > start && previousEnd_ < start &&
            !segtime::HasWork(a_.WorkCalendar(), previousEnd_, start, a_.TaskOvertime()))
            start = previousEnd_;
        const Calendar& source = calendar ? *calendar : target_;
        // The set is called before ok_ is tested, so later periods are still added after a failure
        // while the failure is kept.
        ok_ = set.AddFromCalendar(start, end, source, overtime, target_, targetOvertime_) && ok_;
        previousEnd_ = end;
        if (end > latestEnd_)
            latestEnd_ = end;
    }
    void RaisePreviousEnd(DateTime d)
    {
        if (d > previousEnd_)
            previousEnd_ = d;
    }
    bool Ok() const { return ok_; }

private:
    const Assignment& a_;
    // Refers to the caller's variable, which is only raised, so one value can collect the latest
    // end over several assignments.
    DateTime& latestEnd_;
    const Calendar& target_;
    bool targetOvertime_;
    // -1 means that no period or date has come before, so there is nothing to join.
    DateTime previousEnd_ = -1;
    bool ok_ = true;
};

}  // namespace

// Adds the actual segments first and then the remaining work through one adder, so that the first
// remaining period can join the last actual one. The result is false when adding any period
// failed.
bool Assignment::AddWorkPeriods(PeriodSet& actualSet, PeriodSet& remainingSet, DateTime& latestEnd,
                                const Calendar& target, bool targetOvertime, bool applyFilter) const
{
    if (applyFilter) {
        Filter* filter = GetFilterServices().currentResourceFilter();
        // An assignment that is filtered out counts as success with no periods, not as a failure.
        if (!resource || resource == UnassignedResource() || !PassesFilter(filter, *resource))
            return true;
    }
    PeriodAdder adder(*this, latestEnd, target, targetOvertime);
    for (const DistributionSegment* s = actual.First(); s; s = s->Next())
        adder.Add(actualSet, s->start, s->end, s->calendar, s->overtime != 0, true);
    DateTime r0 = RemainingStart();
    DateTime finish = TaskFinish();
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    if (IsHammockTask()) {
        // A hammock has one remaining period, from the remaining start to the task's finish,
        // whatever its segments hold.
        if (!HasNoRemainingWork()) {
            bool join = task && (task->actualStart >= 0 || task->delay == 0);
            adder.Add(remainingSet, r0, finish, calendar, overtime, join);
        }
        return adder.Ok();
    }
    if (task)
        adder.RaisePreviousEnd(task->resumeDate > task->schedStart ? task->resumeDate : task->schedStart);
    // Remaining work joins the actual work when nothing could have been worked in between.
    bool noGap = !task || task->actualStart < 0 ||
                 !segtime::HasWork(calendar, SignedMagnitude(task->completedThrough), r0, overtime);
    // Without spread segments there is remaining work only in Effort mode with an amount; it is
    // shown as one period up to the task's finish.
    if (remaining.IsUnspread()) {
        if (unitsMode == UnitsMode::Effort && fixedAmount > 0.0)
            adder.Add(remainingSet, r0, finish, calendar, overtime, noGap);
        return adder.Ok();
    }
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
        DateTime start, end;
        SegmentSpan(true, s, start, end, -1);
        // Segments of a subproject task are read on their own calendar and overtime setting, the
        // others on the assignment's.
        bool own = IsSubprojectTask();
        adder.Add(remainingSet, start, end, own ? remaining.SegmentCalendar(s) : calendar,
                  own ? remaining.SegmentOvertime(s) : overtime, noGap);
    }
    return adder.Ok();
}

// Baseline segments are added as they stand, without joining and without touching a latest end. A
// segment without a calendar is read on the chart's own, and a failure does not stop the segments
// after it.
bool Assignment::AddBaselinePeriods(PeriodSet& set, const Calendar& target, bool targetOvertime) const
{
    bool ok = true;
    for (const DistributionSegment* s = baseline.First(); s; s = s->Next()) {
        const Calendar& source = s->calendar ? *s->calendar : target;
        ok = set.AddFromCalendar(s->start, s->end, source, s->overtime != 0, target, targetOvertime) && ok;
    }
    return ok;
}
