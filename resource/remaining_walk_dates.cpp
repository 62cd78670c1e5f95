#include "resource/remaining_walk_dates.h"

#include "resource/assignment.h"
#include "resource/segment_time.h"

RemainingWalkDates::RemainingWalkDates(const Assignment& owner)
    : owner_(owner), calendar_(owner.WorkCalendar()), overtime_(owner.TaskOvertime()),
      stretchesOnOwnCalendar_(calendar_ && !owner.IsSubprojectTask()), point_(owner.RemainingStart())
{}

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

std::pair<DateTime, DateTime> RemainingWalkDates::SpanOfSegment(const DistributionSegment* segment)
{
    const DistributionSegment* s = owner_.remaining.First();
    std::size_t position = 0;
    if (lastSegment_ && lastSegment_->Next() == segment) {
        s = segment;
        position = lastPosition_ + 1;
    } else {
        while (s && s != segment) {
            s = s->Next();
            ++position;
        }
    }
    if (!s) {
        // Not a segment of the owner's remaining work: dated on its own.
        const DateTime start = owner_.remaining.SegmentStart(segment);
        return {start, owner_.remaining.SegmentEndFrom(segment, start)};
    }
    lastSegment_ = segment;
    lastPosition_ = position;
    return SegmentSpan(position);
}

int32_t RemainingWalkDates::MinutesTo(DateTime date)
{
    // Working minutes add up: those to an earlier point and those from it to the date.
    if (point_ < 0 || date < point_)
        return owner_.RemainingMinutesTo(date);
    if (date > point_)
        minutesToPoint_ += MinutesBetween(point_, date);
    point_ = date;
    return minutesToPoint_;
}

void RemainingWalkDates::TakeStretch(DateTime after, DateTime from, DateTime to)
{
    stretchKept_ = stretchesOnOwnCalendar_ && from >= 0 && from <= to;
    gapStart_ = after >= 0 && after <= from ? after : from;
    stretchStart_ = from;
    stretchEnd_ = to;
}

int32_t RemainingWalkDates::MinutesBetween(DateTime p, DateTime q) const
{
    if (stretchKept_ && gapStart_ <= p && p <= q && q <= stretchEnd_) {
        // Working minutes up to a point of the gap and the stretch: none in the gap, every
        // minute in the stretch.
        const auto workTo = [this](DateTime t) { return t > stretchStart_ ? t - stretchStart_ : 0; };
        return workTo(q) - workTo(p);
    }
    return segtime::Minutes(calendar_, p, q, overtime_);
}
