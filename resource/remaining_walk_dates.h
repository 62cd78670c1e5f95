// RemainingWalkDates: what a walk of an assignment's remaining work in time order keeps between
// its stretches, so that each stretch is priced without dating the remaining segments again:
// the start and end of every segment, dated once, and the working minutes from the remaining
// start to the last point asked, counted on from there. The prices made with it are the ones
// made without it, to the last bit: the same pieces are priced and summed in the same order.
// The walk tells it each stretch it gives; a stretch is a run of working time of the owner's
// calendar with no working minute between the stretch before it and its start, so the minutes
// of any part of it, and of the gap before it, are its length and no calendar is walked again.
// A walk makes its own (one distribution of one assignment, within one export), so nothing it
// keeps outlives the walk or sees an edit.
#pragma once

#include "calendar/date_time.h"
#include "model/task_assignment.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Assignment;
struct DistributionSegment;

class RemainingWalkDates final : public DistributionWalkMemo {
public:
    // Over the assignment's remaining work as it stands; nothing may change while it is used.
    explicit RemainingWalkDates(const Assignment& owner);

    const Assignment& Owner() const { return owner_; }
    // The owner's work calendar and overtime as they stood when the walk began.
    const Calendar* WorkCalendar() const { return calendar_; }
    bool TaskOvertime() const { return overtime_; }
    // The start and end of the remaining segment at a position of the list (0 the first).
    std::pair<DateTime, DateTime> SegmentSpan(std::size_t position);
    // The same of a segment of the list, found from the one asked before (a walk asks for its
    // segments in their order).
    std::pair<DateTime, DateTime> SpanOfSegment(const DistributionSegment* segment);
    // The working minutes from the remaining start to a date (RemainingMinutesTo); counted on
    // from the date asked before when the date is not earlier.
    int32_t MinutesTo(DateTime date);
    // The stretch the walk gives next, [from, to]: all of it working time of the segment's
    // calendar, and none of [after, from) when after is not -1 (the end of the stretch before
    // it in the same segment, from which the walk found from).
    void TakeStretch(DateTime after, DateTime from, DateTime to);
    // The working minutes of [p, q] on the owner's calendar (segtime::Minutes), counted from
    // the stretch taken last when [p, q] lies within it and the gap before it.
    int32_t MinutesBetween(DateTime p, DateTime q) const;

private:
    const Assignment& owner_;
    // The owner's calendar and overtime as its remaining segments are dated with; a stretch is
    // kept only when the walk dates it on them (not a subproject's segments of their own).
    const Calendar* calendar_;
    bool overtime_;
    bool stretchesOnOwnCalendar_;
    bool stretchKept_ = false;
    DateTime gapStart_ = -1;  // [gapStart_, stretchStart_) holds no working minute
    DateTime stretchStart_ = -1;
    DateTime stretchEnd_ = -1;
    std::vector<std::pair<DateTime, DateTime>> spans_;
    const DistributionSegment* lastSegment_ = nullptr;  // asked of SpanOfSegment last
    std::size_t lastPosition_ = 0;
    bool dated_ = false;
    DateTime point_ = -1;
    int32_t minutesToPoint_ = 0;
};
