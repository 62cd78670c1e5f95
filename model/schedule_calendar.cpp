#include "model/schedule_calendar.h"

#include "calendar/calendar.h"
#include "calendar/day_walker.h"
#include "calendar/work_day.h"

#include <algorithm>

namespace {

// Days a table takes at least when it grows: a run's dates lie close together, so one growth
// usually serves the whole run.
constexpr int64_t kGrowthDays = 512;

// Working minutes a day counts, as the calendar counts them: switched-off days count none.
int64_t DayMinutes(const WorkDay& day) { return day.count > 0 ? day.totalMinutes : 0; }

DateTime Saturated(int64_t t) { return t > FarDate ? FarDate : DateTime(t < 0 ? 0 : t); }

}  // namespace

ScheduleCalendar::ScheduleCalendar(const Calendar& calendar, bool overtime) : calendar_(&calendar), overtime_(overtime)
{
}

void ScheduleCalendar::Rebuild(int64_t first, int64_t end)
{
    const size_t count = size_t(end - first);
    days_.resize(count);
    before_.resize(count + 1);
    DayWalker walker(*calendar_, overtime_);
    walker.Seek(first);
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const WorkDay& day = walker.Forward(first + int64_t(i));
        days_[i] = &day;
        before_[i] = total;
        total += DayMinutes(day);
    }
    before_[count] = total;
    firstDay_ = int32_t(first);
}

bool ScheduleCalendar::Covers(int64_t d)
{
    if (d < 0 || d > FarDay)
        return false;
    const int64_t first = firstDay_;
    const int64_t end = first + int64_t(days_.size());
    if (!days_.empty() && d >= first && d < end)
        return true;
    int64_t newFirst = d - kGrowthDays, newEnd = d + kGrowthDays;
    if (!days_.empty()) {
        // Grow to at least twice the size, towards the day asked for.
        const int64_t size = std::max<int64_t>(end - first, kGrowthDays);
        newFirst = std::min(first, d < first ? d - size : first);
        newEnd = std::max(end, d >= end ? d + size : end);
    }
    Rebuild(std::max<int64_t>(newFirst, 0), std::min<int64_t>(newEnd, int64_t(FarDay) + 1));
    return true;
}

int64_t ScheduleCalendar::MinutesTo(int64_t index, int16_t timeOfDay) const
{
    const WorkDay& day = *days_[size_t(index)];
    return before_[size_t(index)] + (day.count > 0 ? day.MinutesBefore(timeOfDay) : 0);
}

DateTime ScheduleCalendar::AddWorkingMinutes(DateTime start, int32_t amount)
{
    if (start < 0 || amount <= 0 || !Covers(start / MinutesPerDay))
        return calendar_->AddWorkingMinutes(start, amount, overtime_);
    const int64_t startIndex = start / MinutesPerDay - firstDay_;
    const int64_t target = MinutesTo(startIndex, int16_t(start % MinutesPerDay)) + amount;
    // Grow once towards the future when the table ends too soon; still short, the calendar
    // answers (it also knows when no more work is to be had).
    if (target > before_.back() &&
        (!Covers(int64_t(firstDay_) + int64_t(days_.size())) || target > before_.back()))
        return calendar_->AddWorkingMinutes(start, amount, overtime_);
    // The day on which the amount is used up: the first whose running total reaches it.
    // Lags and durations span a few days: look at the next days first, then search.
    const int64_t end = int64_t(before_.size());
    int64_t next = startIndex + 1;
    for (int steps = 0; steps < 8 && next < end && before_[size_t(next)] < target; ++steps)
        ++next;
    if (next < end && before_[size_t(next)] < target)
        next = std::lower_bound(before_.begin() + next, before_.end(), target) - before_.begin();
    const int64_t index = next - 1;
    const WorkDay& day = *days_[size_t(index)];
    const int64_t t = (int64_t(firstDay_) + index) * MinutesPerDay + day.TimeAtMinute(int16_t(target - before_[size_t(index)]));
    return Saturated(t);
}

DateTime ScheduleCalendar::SubtractWorkingMinutes(DateTime start, int32_t amount)
{
    if (start < 0 || amount >= 0 || !Covers(start / MinutesPerDay))
        return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
    int64_t startIndex = start / MinutesPerDay - firstDay_;
    int64_t target = MinutesTo(startIndex, int16_t(start % MinutesPerDay)) + amount;
    if (target < 0) {
        // Grow once towards the past; when that is still short, the calendar answers.
        if (firstDay_ == 0 || !Covers(int64_t(firstDay_) - 1))
            return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
        startIndex = start / MinutesPerDay - firstDay_;
        target = MinutesTo(startIndex, int16_t(start % MinutesPerDay)) + amount;
        if (target < 0)
            return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
    }
    // The working day that holds the target: the last whose running total does not pass it.
    int64_t index = startIndex;
    for (int steps = 0; steps < 8 && index > 0 && before_[size_t(index)] > target; ++steps)
        --index;
    if (before_[size_t(index)] > target)
        index = (std::upper_bound(before_.begin(), before_.begin() + index, target) - before_.begin()) - 1;
    const WorkDay& day = *days_[size_t(index)];
    const int64_t t = (int64_t(firstDay_) + index) * MinutesPerDay + day.TimeAtMinute(int16_t(target - before_[size_t(index)]));
    return Saturated(t);
}

bool ScheduleCalendar::HasWorkBetween(DateTime a, DateTime b)
{
    if (a < 0 || b < 0)
        return false;
    if (a > b)
        std::swap(a, b);
    if (!Covers(a / MinutesPerDay) || !Covers(b / MinutesPerDay))
        return calendar_->HasWorkBetween(a, b, overtime_);
    const int64_t first = firstDay_;
    return MinutesTo(b / MinutesPerDay - first, int16_t(b % MinutesPerDay)) >
           MinutesTo(a / MinutesPerDay - first, int16_t(a % MinutesPerDay));
}

void ScheduleCalendar::ForgetDays()
{
    days_.clear();
    before_.clear();
    firstDay_ = 0;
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
