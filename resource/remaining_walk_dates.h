// RemainingWalkDates: what a walk of an assignment's remaining work in time order keeps between
// its stretches, so that each stretch is priced without dating the remaining segments again:
// the start and end of every segment, dated once, and the working minutes from the remaining
// start to the last point asked, counted on from there. The prices made with it are the ones
// made without it, to the last bit: the same pieces are priced and summed in the same order.
#pragma once

#include "calendar/date_time.h"
#include "model/task_assignment.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Assignment;

class RemainingWalkDates final : public DistributionWalkMemo {
public:
    // Over the assignment's remaining work as it stands; nothing may change while it is used.
    explicit RemainingWalkDates(const Assignment& owner);

    const Assignment& Owner() const { return owner_; }
    // The start and end of the remaining segment at a position of the list (0 the first).
    std::pair<DateTime, DateTime> SegmentSpan(std::size_t position);
    // The working minutes from the remaining start to a date (RemainingMinutesTo); counted on
    // from the date asked before when the date is not earlier.
    int32_t MinutesTo(DateTime date);

private:
    const Assignment& owner_;
    std::vector<std::pair<DateTime, DateTime>> spans_;
    bool dated_ = false;
    DateTime point_ = -1;
    int32_t minutesToPoint_ = 0;
};
