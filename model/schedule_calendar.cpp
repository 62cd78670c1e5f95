#include "model/schedule_calendar.h"

#include "calendar/calendar.h"
#include "calendar/day_walker.h"
#include "calendar/work_day.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Days a table takes at least when it grows: a run's dates lie close together, so one growth
// usually serves the whole run.
constexpr int64_t kGrowthDays = 512;

// Days looked at one after the other before a search: a duration or a lag of up to two weeks
// ends inside this window.
constexpr uint32_t kWindow = 16;

// Kinds of exception day compared by their content before one more kind is taken on; beyond
// that each exception day may keep its own (a table of unusual calendars stays correct, only
// larger).
constexpr size_t kShapesCompared = 64;

DateTime Saturated(int32_t t) { return t > FarDate ? FarDate : t; }

// Of the kWindow totals from p on, how many lie below target (the totals do not fall).
uint32_t CountBelow(const int32_t* p, int32_t target)
{
    uint32_t count = 0;
    for (uint32_t k = 0; k < kWindow; ++k)
        count += p[k] < target ? 1u : 0u;
    return count;
}

// Of the kWindow totals ending with p[0], how many lie above target.
uint32_t CountAbove(const int32_t* p, int32_t target)
{
    uint32_t count = 0;
    for (uint32_t k = 0; k < kWindow; ++k)
        count += p[-int32_t(k)] > target ? 1u : 0u;
    return count;
}

}  // namespace

ScheduleCalendar::ScheduleCalendar(const Calendar& calendar, bool overtime) : calendar_(&calendar), overtime_(overtime)
{
}

ScheduleCalendar::DayShape ScheduleCalendar::MakeShape(const WorkDay& day)
{
    DayShape shape{};
    const int32_t used = day.UsedCount();
    shape.total = day.count > 0 ? day.totalMinutes : 0;
    shape.source = &day;
    // TimeAtMinute of no minutes is the start of the first period, whatever the day holds.
    shape.offset[0] = day.periods[0].start;
    bool regular = true;
    int32_t done = 0, lastEnd = 0;
    for (int32_t k = 0; k < 4; ++k) {
        if (k >= used) {
            shape.start[k] = shape.end[k] = MinutesPerDay;
            if (k < 3)
                shape.doneAt[k] = std::numeric_limits<int32_t>::max();
            continue;
        }
        const WorkPeriod& period = day.periods[k];
        regular = regular && period.start >= lastEnd && period.start < period.end && period.end <= MinutesPerDay;
        shape.start[k] = period.start;
        shape.end[k] = period.end;
        shape.offset[k] = period.start - done;
        done += period.end - period.start;
        if (k < 3)
            shape.doneAt[k] = done;
        lastEnd = period.end;
    }
    shape.regular = regular && done == shape.total;
    return shape;
}

// Sorted periods that do not overlap: the periods starting after t add nothing, the others
// their part before t; the same sum as the walk over the periods.
int32_t ScheduleCalendar::MinutesBefore(const DayShape& shape, int32_t timeOfDay)
{
    if (!shape.regular)
        return shape.source->count > 0 ? shape.source->MinutesBefore(int16_t(timeOfDay)) : 0;
    int32_t minutes = 0;
    for (int k = 0; k < 4; ++k)
        minutes += std::max(0, std::min(shape.end[k], timeOfDay) - shape.start[k]);
    return minutes;
}

// For 0 <= minutes <= the day's total: the period in which that much work is done (the one it
// ends in when it ends exactly at a period's end), and the time in it.
int32_t ScheduleCalendar::TimeAtMinute(const DayShape& shape, int32_t minutes)
{
    if (!shape.regular)
        return shape.source->TimeAtMinute(int16_t(minutes));
    const int32_t k = (shape.doneAt[0] < minutes) + (shape.doneAt[1] < minutes) + (shape.doneAt[2] < minutes);
    return shape.offset[k] + minutes;
}

// The minute from timeOfDay to timeOfDay + 1 is working time.
bool ScheduleCalendar::WorksAt(const DayShape& shape, int32_t timeOfDay)
{
    return MinutesBefore(shape, timeOfDay + 1) - MinutesBefore(shape, timeOfDay) == 1;
}

uint16_t ScheduleCalendar::ShapeOf(const WorkDay& day, int64_t dayNumber)
{
    // The standard weekdays recur every week: known by their place in the week.
    const int16_t weekday = WeekdayOf(int32_t(dayNumber));
    const bool standard = &day == &calendar_->Week().days[weekday][overtime_];
    if (standard && weekShape_[weekday] >= 0)
        return uint16_t(weekShape_[weekday]);
    size_t found = shapes_.size();
    for (size_t k = 0; k < std::min(shapes_.size(), kShapesCompared); ++k)
        if (*shapes_[k].source == day) {
            found = k;
            break;
        }
    if (found == shapes_.size())
        shapes_.push_back(MakeShape(day));
    if (standard)
        weekShape_[weekday] = int32_t(found);
    return uint16_t(found);
}

void ScheduleCalendar::Rebuild(int64_t first, int64_t end)
{
    const size_t count = size_t(end - first);
    // The kinds are found again for the days now held, so there are never more than days.
    shapes_.clear();
    std::fill(std::begin(weekShape_), std::end(weekShape_), -1);
    shapeOf_.resize(count);
    before_.assign(count + 1 + 2 * kPad, std::numeric_limits<int32_t>::max());
    std::fill(before_.begin(), before_.begin() + kPad, std::numeric_limits<int32_t>::min());
    int32_t* totals = before_.data() + kPad;
    DayWalker walker(*calendar_, overtime_);
    walker.Seek(first);
    int32_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t shape = ShapeOf(walker.Forward(first + int64_t(i)), first + int64_t(i));
        shapeOf_[i] = shape;
        totals[i] = total;
        total += shapes_[shape].total;
    }
    totals[count] = total;
    firstDay_ = int32_t(first);
    dayCount_ = uint32_t(count);
}

bool ScheduleCalendar::Covers(int64_t d)
{
    if (d < 0 || d > FarDay)
        return false;
    const int64_t first = firstDay_;
    const int64_t end = first + int64_t(dayCount_);
    if (dayCount_ > 0 && d >= first && d < end)
        return true;
    int64_t newFirst = d - kGrowthDays, newEnd = d + kGrowthDays;
    if (dayCount_ > 0) {
        // Grow to at least twice the size, towards the day asked for.
        const int64_t size = std::max<int64_t>(end - first, kGrowthDays);
        newFirst = std::min(first, d < first ? d - size : first);
        newEnd = std::max(end, d >= end ? d + size : end);
    }
    Rebuild(std::max<int64_t>(newFirst, 0), std::min<int64_t>(newEnd, int64_t(FarDay) + 1));
    return true;
}

DateTime ScheduleCalendar::ForwardTo(uint32_t from, int32_t target) const
{
    // The day on which the amount is used up: the last whose running total lies below it.
    // Look at the next days first; the sentinels after the totals end the window in time.
    const int32_t* totals = Totals();
    uint32_t next = from + 1;
    const uint32_t below = CountBelow(totals + next, target);
    if (below < kWindow)
        next += below;
    else
        next = uint32_t(std::lower_bound(totals + next + kWindow, totals + dayCount_ + 1, target) - totals);
    const uint32_t index = next - 1;
    const int32_t t = (firstDay_ + int32_t(index)) * MinutesPerDay + TimeAtMinute(Shape(index), target - totals[index]);
    return Saturated(t);
}

DateTime ScheduleCalendar::BackwardTo(uint32_t from, int32_t target) const
{
    // The working day that holds the target: the last whose running total does not pass it.
    const int32_t* totals = Totals();
    uint32_t index = from;
    const uint32_t above = CountAbove(totals + from, target);
    if (above < kWindow)
        index -= above;
    else
        index = uint32_t(std::upper_bound(totals, totals + (from + 1 - kWindow), target) - totals) - 1;
    const int32_t t = (firstDay_ + int32_t(index)) * MinutesPerDay + TimeAtMinute(Shape(index), target - totals[index]);
    return Saturated(t);
}

DateTime ScheduleCalendar::AddWorkingMinutes(DateTime start, int32_t amount)
{
    uint32_t index = 0;
    if (start < 0 || amount <= 0 || !Holds(start / MinutesPerDay, index))
        return calendar_->AddWorkingMinutes(start, amount, overtime_);
    const int32_t timeOfDay = start % MinutesPerDay;
    int32_t reached = MinutesTo(index, timeOfDay);
    if (amount > Totals()[dayCount_] - reached) {
        // Grow once towards the future when the table ends too soon; still short, the calendar
        // answers (it also knows when no more work is to be had).
        if (!Covers(int64_t(firstDay_) + dayCount_))
            return calendar_->AddWorkingMinutes(start, amount, overtime_);
        index = uint32_t(start / MinutesPerDay - firstDay_);
        reached = MinutesTo(index, timeOfDay);
        if (amount > Totals()[dayCount_] - reached)
            return calendar_->AddWorkingMinutes(start, amount, overtime_);
    }
    return ForwardTo(index, reached + amount);
}

DateTime ScheduleCalendar::SubtractWorkingMinutes(DateTime start, int32_t amount)
{
    uint32_t index = 0;
    if (start < 0 || amount >= 0 || !Holds(start / MinutesPerDay, index))
        return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
    const int32_t timeOfDay = start % MinutesPerDay;
    int32_t reached = MinutesTo(index, timeOfDay);
    if (amount < -reached) {
        // Grow once towards the past; when that is still short, the calendar answers.
        if (firstDay_ == 0 || !Covers(int64_t(firstDay_) - 1))
            return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
        index = uint32_t(start / MinutesPerDay - firstDay_);
        reached = MinutesTo(index, timeOfDay);
        if (amount < -reached)
            return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
    }
    return BackwardTo(index, reached + amount);
}

bool ScheduleCalendar::HasWorkBetween(DateTime a, DateTime b)
{
    if (a < 0 || b < 0)
        return false;
    if (a > b)
        std::swap(a, b);
    // a's day comes first: growing the table towards b's day keeps a's place.
    uint32_t first = 0, last = 0;
    if (!Holds(a / MinutesPerDay, first) || !Holds(b / MinutesPerDay, last))
        return calendar_->HasWorkBetween(a, b, overtime_);
    return MinutesTo(last, b % MinutesPerDay) > MinutesTo(first, a % MinutesPerDay);
}

DateTime ScheduleCalendar::FirstWorkAtOrAfter(DateTime d)
{
    if (d < 0)
        return d;
    const auto byTwoMoves = [this, d] {
        const DateTime before = SubtractWorkingMinutes(d, -1);
        return before + 1 == d ? d : AddWorkingMinutes(d, 1) - 1;
    };
    // At the ends of the time axis the two moves stop at 0 and at the far date: they answer.
    uint32_t index = 0;
    if (d <= 1 || d > FarDate || !Holds(d / MinutesPerDay, index))
        return byTwoMoves();
    const DayShape& shape = Shape(index);
    if (!shape.regular)
        return byTwoMoves();
    const int32_t timeOfDay = d % MinutesPerDay;
    if (WorksAt(shape, timeOfDay))
        return d;
    // Off working time: d itself when it ends the working minute just before it, which the
    // step back by one minute reaches (it stops at a period's end when one ends there, so a
    // one-minute period after another period of the day does not count).
    const int32_t dayStart = d - timeOfDay;
    const int32_t minutesBefore = MinutesBefore(shape, timeOfDay);
    if (timeOfDay > 0) {
        if (WorksAt(shape, timeOfDay - 1) && dayStart + TimeAtMinute(shape, minutesBefore - 1) == d - 1)
            return d;
    } else if (index == 0) {
        return byTwoMoves();
    } else {
        const DayShape& previous = Shape(index - 1);
        if (!previous.regular)
            return byTwoMoves();
        if (WorksAt(previous, MinutesPerDay - 1) &&
            dayStart - MinutesPerDay + TimeAtMinute(previous, previous.total - 1) == d - 1)
            return d;
    }
    const int32_t target = Totals()[index] + minutesBefore + 1;
    if (target > Totals()[dayCount_])
        return AddWorkingMinutes(d, 1) - 1;
    return ForwardTo(index, target) - 1;
}

void ScheduleCalendar::ForgetDays()
{
    firstDay_ = 0;
    dayCount_ = 0;
    before_.clear();
    shapeOf_.clear();
    shapes_.clear();
    std::fill(std::begin(weekShape_), std::end(weekShape_), -1);
}

void ScheduleCalendars::ForgetDays()
{
    for (const auto& table : tables_)
        table->ForgetDays();
}

uint32_t ScheduleCalendars::IndexOf(const Calendar* calendar, bool overtime)
{
    if (!calendar)
        return 0;
    const auto matches = [&](uint32_t index) {
        const ScheduleCalendar& table = *tables_[index - 1u];
        return &table.Source() == calendar && table.Overtime() == overtime;
    };
    if (last_ && matches(last_))
        return last_;
    for (uint32_t index = 1; index <= tables_.size(); ++index) {
        if (matches(index))
            return last_ = index;
    }
    tables_.push_back(std::make_unique<ScheduleCalendar>(*calendar, overtime));
    return last_ = uint32_t(tables_.size());
}
