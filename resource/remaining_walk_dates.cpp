#include "resource/remaining_walk_dates.h"

#include "resource/assignment.h"

RemainingWalkDates::RemainingWalkDates(const Assignment& owner) : owner_(owner), point_(owner.RemainingStart()) {}

std::pair<DateTime, DateTime> RemainingWalkDates::SegmentSpan(std::size_t position)
{
    if (!dated_) {
        dated_ = true;
        for (const DistributionSegment* s = owner_.remaining.First(); s; s = s->Next()) {
            const DateTime start = owner_.remaining.SegmentStart(s);
            spans_.emplace_back(start, owner_.remaining.SegmentEndFrom(s, start));
        }
    }
    return spans_[position];
}

int32_t RemainingWalkDates::MinutesTo(DateTime date)
{
    // Working minutes add up: those to an earlier point and those from it to the date.
    if (point_ < 0 || date < point_)
        return owner_.RemainingMinutesTo(date);
    minutesToPoint_ += owner_.WorkMinutesBetween(point_, date);
    point_ = date;
    return minutesToPoint_;
}
