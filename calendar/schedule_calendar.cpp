#include "calendar/schedule_calendar.h"

#include "calendar/calendar.h"
#include "calendar/work_day.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Days a table takes at least when it grows: a run's dates lie close together, so one growth
// usually serves the whole run.
constexpr int64_t kGrowthDays = 64;

// Kinds of exception day compared by their content before one more kind is taken on; beyond
// that each exception day may keep its own (a table of unusual calendars stays correct, only
// larger).
constexpr size_t kShapesCompared = 64;

// Kinds of day of one table whose answers are laid out for lookup (up to about 8 KiB each).
constexpr size_t kShapesLookedUp = 32;

// The lookups of the kinds of day laid out last on this thread, by the day they were laid out
// for. A day's lookup follows from the day alone, and the same few kinds (the standard day, a
// short day) recur in every calendar, whose tables are laid out again whenever any calendar
// changes; laying one out walks every minute of the day a few times, a copy is one move.
class LaidOutDays {
public:
    struct Day {
        WorkDay day;
        std::vector<int16_t> lookup;  // from the day's minutesAt on, as MakeShape lays it out
        bool endsAtMidnight = false;
    };
    static LaidOutDays& OfThisThread()
    {
        thread_local LaidOutDays days;
        return days;
    }
    const Day* Find(const WorkDay& day) const
    {
        for (const Day& kept : days_)
            if (kept.day == day)
                return &kept;
        return nullptr;
    }
    // Keeps a day's lookup, in place of the one kept longest once kKept are kept.
    void Keep(const WorkDay& day, const int16_t* lookup, size_t size, bool endsAtMidnight)
    {
        if (days_.size() < kKept) {
            days_.emplace_back();
        } else {
            std::rotate(days_.begin(), days_.begin() + 1, days_.end());
        }
        Day& kept = days_.back();
        kept.day = day;
        kept.lookup.assign(lookup, lookup + size);
        kept.endsAtMidnight = endsAtMidnight;
    }

private:
    static constexpr size_t kKept = 8;
    std::vector<Day> days_;
};

}  // namespace

ScheduleCalendar::ScheduleCalendar(const Calendar& calendar, bool overtime) : calendar_(&calendar), overtime_(overtime)
{}

ScheduleCalendar::ScheduleCalendar(const ScheduleCalendar& other)
    : calendar_(other.calendar_), overtime_(other.overtime_), asksCalendar_(other.asksCalendar_),
      firstDay_(other.firstDay_), dayCount_(other.dayCount_), lookedUpDays_(other.lookedUpDays_),
      workCount_(other.workCount_), total_(other.total_), perLongestDay_(other.perLongestDay_),
      longestDayRoundUp_(other.longestDayRoundUp_), farTimes_(other.farTimes_), days_(other.days_), work_(other.work_),
      shapeOf_(other.shapeOf_), shapes_(other.shapes_), lookup_(other.lookup_), rebuilds_(other.rebuilds_)
{
    std::copy(std::begin(other.weekShape_), std::end(other.weekShape_), std::begin(weekShape_));
    PointRows(0, 0);
}

ScheduleCalendar& ScheduleCalendar::operator=(const ScheduleCalendar& other)
{
    if (this != &other)
        *this = ScheduleCalendar(other);
    return *this;
}

void ScheduleCalendar::PointRows(size_t fromDay, uint32_t fromWork)
{
    const int16_t* lookup = lookup_.data();
    // The kept working days keep their opening, start and end; the rest are worked out.
    workOpens_.resize(workCount_);
    workStarts_.resize(workCount_);
    workEnds_.resize(workCount_);
    uint32_t work = fromWork;
    for (size_t i = fromDay; i < shapeOf_.size(); ++i) {
        const DayShape& shape = shapes_[shapeOf_[i]];
        days_[i].minutes = shape.minutesAt < 0 ? nullptr : lookup + shape.minutesAt;
        if (shape.total > 0) {
            // The last day of the time axis, when it has its own times, reads those.
            const bool farDay = firstDay_ + int64_t(i) == FarDay && !farTimes_.empty();
            const int16_t* times = shape.minutesAt < 0 ? nullptr : farDay ? farTimes_.data() : lookup + shape.timesAt;
            work_[work].times = times;
            // (The day's time at no work done, the start of its first working minute and the
            // time by which its whole work is done; a kind without the lookup leaves the inline
            // steps to the full ones.)
            const DateTime midnight = work_[work].midnight;
            workOpens_[work] = times ? midnight + times[0] : 0;
            workStarts_[work] = times ? midnight + times[1] - 1 : 0;
            workEnds_[work] = times ? midnight + times[shape.total] : 0;
            ++work;
        }
    }
}

ScheduleCalendar::DayShape ScheduleCalendar::MakeShape(const WorkDay& day)
{
    DayShape shape{};
    const int32_t used = day.UsedCount();
    shape.total = day.count > 0 ? day.totalMinutes : 0;
    shape.source = &day;
    int32_t done = 0, lastEnd = 0;
    bool regular = true;
    for (int32_t k = 0; k < used; ++k) {
        const WorkPeriod& period = day.periods[k];
        regular = regular && period.start >= lastEnd && period.start < period.end && period.end <= MinutesPerDay;
        done += period.end - period.start;
        lastEnd = period.end;
    }
    regular = regular && done == shape.total;
    shape.minutesAt = shape.timesAt = shape.firstWorkAt = -1;
    if (shapes_.size() >= kShapesLookedUp || shape.total < 0 || shape.total > MinutesPerDay)
        return shape;
    // The day's own answers for every time and every amount, so that the steps agree with
    // the calendar on any day it can hold.
    shape.minutesAt = int32_t(lookup_.size());
    shape.timesAt = shape.minutesAt + MinutesPerDay + 1;
    const size_t size = size_t(MinutesPerDay + 1 + shape.total + 1 + (regular ? MinutesPerDay : 0));
    LaidOutDays& laidOut = LaidOutDays::OfThisThread();
    if (const LaidOutDays::Day* kept = laidOut.Find(day); kept && kept->lookup.size() == size) {
        lookup_.insert(lookup_.end(), kept->lookup.begin(), kept->lookup.end());
        if (regular)
            shape.firstWorkAt = shape.timesAt + shape.total + 1;
        shape.endsAtMidnight = kept->endsAtMidnight;
        return shape;
    }
    lookup_.resize(lookup_.size() + size);
    int16_t* minutes = lookup_.data() + shape.minutesAt;
    int16_t* times = lookup_.data() + shape.timesAt;
    if (!regular) {
        for (int32_t t = 0; t <= MinutesPerDay; ++t)
            minutes[t] = int16_t(AskedMinutesBefore(shape, t));
        for (int32_t a = 0; a <= shape.total; ++a)
            times[a] = int16_t(AskedTimeAtMinute(shape, a));
        laidOut.Keep(day, minutes, size, false);
        return shape;
    }
    // Counted along the periods.
    int32_t time = 0, worked = 0;
    times[0] = day.periods[0].start;
    for (int32_t k = 0; k < used; ++k) {
        const WorkPeriod& period = day.periods[k];
        for (; time < period.start; ++time)
            minutes[time] = int16_t(worked);
        for (; time < period.end; ++time) {
            minutes[time] = int16_t(worked++);
            times[worked] = int16_t(time + 1);
        }
    }
    for (; time <= MinutesPerDay; ++time)
        minutes[time] = int16_t(worked);
    // The first working minute at or after each time, as the two steps give it: the time
    // itself in working time, and where the working minute before it ends there and the step
    // back by one minute reaches that minute's start (it stops at a period's end when one ends
    // there, so the end of a one-minute period that follows another does not count); else the
    // start of the next working minute of the day.
    shape.firstWorkAt = shape.timesAt + shape.total + 1;
    int16_t* first = lookup_.data() + shape.firstWorkAt;
    const auto works = [minutes](int32_t t) { return minutes[t + 1] - minutes[t] == 1; };
    for (int32_t t = 0; t < MinutesPerDay; ++t) {
        if (works(t) || (t > 0 && works(t - 1) && times[minutes[t] - 1] == t - 1))
            first[t] = int16_t(t);
        else
            first[t] = int16_t(minutes[t] < shape.total ? times[minutes[t] + 1] - 1 : -1);
    }
    shape.endsAtMidnight = works(MinutesPerDay - 1) && times[shape.total - 1] == MinutesPerDay - 1;
    laidOut.Keep(day, minutes, size, shape.endsAtMidnight);
    return shape;
}

int32_t ScheduleCalendar::AskedMinutesBefore(const DayShape& shape, int32_t timeOfDay)
{
    return shape.source->count > 0 ? shape.source->MinutesBefore(int16_t(timeOfDay)) : 0;
}

int32_t ScheduleCalendar::AskedTimeAtMinute(const DayShape& shape, int32_t minutes)
{
    return shape.source->TimeAtMinute(int16_t(minutes));
}

uint16_t ScheduleCalendar::ShapeOf(const WorkDay& day, int16_t weekday)
{
    // The standard weekdays recur every week: known by their place in the week.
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
    // A table that grows keeps the kinds it has found, with their lookup (its calendar has not
    // changed while it holds days: the tables are emptied when any calendar changes), so that
    // growing does not lay them out again. One that grows at its end keeps its days as well:
    // the new days follow on from its totals. Otherwise it keeps only the kinds ShapeOf
    // compares by content, which are found again rather than added again, so kinds never
    // outnumber the days held by more than that many.
    const bool extends = dayCount_ > 0 && first == firstDay_ && end > int64_t(firstDay_) + dayCount_;
    const size_t keptDays = extends ? dayCount_ : 0;
    const uint32_t keptWork = extends ? workCount_ : 0;
    if (!extends && shapes_.size() > kShapesCompared)
        shapes_.resize(kShapesCompared);
    for (int32_t& kind : weekShape_)
        if (kind >= int32_t(shapes_.size()))
            kind = -1;
    const int16_t* const lookupBefore = lookup_.data();
    // The kept days stay; the sentinels behind them go, and the new days are added.
    shapeOf_.resize(keptDays);
    shapeOf_.reserve(count);
    days_.resize(keptDays);
    days_.reserve(count + 1);
    work_.resize(keptWork);
    work_.reserve(count + 1);
    // The exception days in order beside the days; between them each weekday is of its
    // week's kind, found once.
    const ExceptionDayList& exceptions = calendar_->ExceptionDays();
    const int64_t from = first + int64_t(keptDays);
    auto exception = std::lower_bound(exceptions.begin(), exceptions.end(), from,
                                      [](const CalendarExceptionDay& entry, int64_t d) { return entry.day < d; });
    const CalendarWeek& week = calendar_->Week();
    int32_t total = extends ? total_ : 0;
    int16_t weekday = WeekdayOf(int32_t(from));
    for (size_t i = keptDays; i < count; ++i) {
        const int64_t day = first + int64_t(i);
        uint16_t shape;
        if (exception != exceptions.end() && exception->day == day) {
            shape = ShapeOf(exception->pair[overtime_], weekday);
            ++exception;
        } else if (weekShape_[weekday] >= 0) {
            shape = uint16_t(weekShape_[weekday]);
        } else {
            shape = ShapeOf(week.days[weekday][overtime_], weekday);
        }
        const int32_t minutes = shapes_[shape].total;
        shapeOf_.push_back(shape);
        days_.push_back(DayEntry{total, int32_t(work_.size()), nullptr});
        if (minutes > 0)
            work_.push_back(WorkEntry{total, int32_t(day) * MinutesPerDay, nullptr});
        total += minutes;
        weekday = weekday == 6 ? int16_t(0) : int16_t(weekday + 1);
    }
    // Every kind the table keeps is that of some day it holds.
    int32_t longest = 1;
    bool sound = true;
    for (const DayShape& kind : shapes_) {
        sound = sound && kind.total >= 0 && kind.total <= MinutesPerDay;
        longest = std::max(longest, kind.total);
    }
    days_.push_back(DayEntry{total, int32_t(work_.size()), nullptr});
    work_.push_back(WorkEntry{total, int32_t(end) * MinutesPerDay, nullptr});
    firstDay_ = int32_t(first);
    dayCount_ = uint32_t(count);
    workCount_ = uint32_t(work_.size() - 1);
    total_ = total;
    const int32_t longestDay = std::min(longest, MinutesPerDay);
    longestDayRoundUp_ = longestDay - 1;
    perLongestDay_ = (uint64_t(1) << 37) / uint64_t(longestDay) + 1;
    // A kind that counts minutes a day cannot hold (only a damaged calendar has one) leaves
    // every step to the calendar.
    asksCalendar_ = !sound;
    const bool lookedUp =
        std::all_of(shapes_.begin(), shapes_.end(), [](const DayShape& shape) { return shape.minutesAt >= 0; });
    lookedUpDays_ = lookedUp && sound ? dayCount_ : 0;
    // The last day of the time axis ends the axis: its times at each amount stop there.
    farTimes_.clear();
    if (end == int64_t(FarDay) + 1 && count > 0) {
        const DayShape& far = shapes_[shapeOf_[count - 1]];
        if (far.minutesAt >= 0 && far.total > 0) {
            farTimes_.resize(size_t(far.total + 1));
            for (int32_t a = 0; a <= far.total; ++a)
                farTimes_[size_t(a)] =
                    int16_t(std::min<int32_t>(lookup_[size_t(far.timesAt + a)], FarDate - FarDay * MinutesPerDay));
        }
    }
    // The kept days' rows still point into the lookup unless it moved.
    if (extends && lookup_.data() == lookupBefore)
        PointRows(keptDays, keptWork);
    else
        PointRows(0, 0);
    ++rebuilds_;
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

uint32_t ScheduleCalendar::SearchForward(uint32_t work, int32_t target) const
{
    // The working day after work lies below the target; the table's total does not.
    const WorkEntry* entries = work_.data();
    for (uint32_t k = 0; k < kLook; ++k) {
        ++work;
        if (entries[work + 1].before >= target)
            return work;
    }
    const WorkEntry* found = std::partition_point(entries + work + 1, entries + workCount_ + 1,
                                                  [target](const WorkEntry& e) { return e.before < target; });
    return uint32_t(found - entries) - 1;
}

uint32_t ScheduleCalendar::SearchBackward(uint32_t work, int32_t target) const
{
    // Working day work passes the target; the first working day (its total 0) does not.
    const WorkEntry* entries = work_.data();
    for (uint32_t k = 0; k < kLook; ++k) {
        --work;
        if (entries[work].before <= target)
            return work;
    }
    const WorkEntry* found =
        std::partition_point(entries, entries + work, [target](const WorkEntry& e) { return e.before <= target; });
    return uint32_t(found - entries) - 1;
}

DateTime ScheduleCalendar::MoveSlowly(DateTime d, int32_t n)
{
    if (n == 0 || d < 0 || d == OpenDate)
        return d;
    const DateTime moved = n > 0 ? AddWorkingMinutes(d, n) : SubtractWorkingMinutes(d, n);
    return moved < 0 ? 0 : moved;
}

DateTime ScheduleCalendar::AddSlowly(DateTime start, int32_t amount)
{
    uint32_t index = 0;
    if (start < 0 || amount <= 0 || !Holds(start / MinutesPerDay, index) || asksCalendar_)
        return calendar_->AddWorkingMinutes(start, amount, overtime_);
    const int32_t timeOfDay = start % MinutesPerDay;
    int32_t reached = MinutesTo<true>(index, timeOfDay);
    if (amount > total_ - reached) {
        // Grow once towards the future when the table ends too soon; still short, the calendar
        // answers (it also knows when no more work is to be had).
        if (!Covers(int64_t(firstDay_) + dayCount_))
            return calendar_->AddWorkingMinutes(start, amount, overtime_);
        index = uint32_t(start / MinutesPerDay - firstDay_);
        reached = MinutesTo<true>(index, timeOfDay);
        if (amount > total_ - reached || asksCalendar_)
            return calendar_->AddWorkingMinutes(start, amount, overtime_);
    }
    return ForwardTo<true>(index, reached + amount);
}

DateTime ScheduleCalendar::SubtractSlowly(DateTime start, int32_t amount)
{
    uint32_t index = 0;
    if (start < 0 || amount >= 0 || !Holds(start / MinutesPerDay, index) || asksCalendar_)
        return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
    const int32_t timeOfDay = start % MinutesPerDay;
    int32_t reached = MinutesTo<true>(index, timeOfDay);
    if (amount < -reached) {
        // Grow once towards the past; when that is still short, the calendar answers.
        if (firstDay_ == 0 || !Covers(int64_t(firstDay_) - 1))
            return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
        index = uint32_t(start / MinutesPerDay - firstDay_);
        reached = MinutesTo<true>(index, timeOfDay);
        if (amount < -reached || asksCalendar_)
            return calendar_->SubtractWorkingMinutes(start, amount, overtime_);
    }
    return BackwardTo<true>(index, reached + amount);
}

bool ScheduleCalendar::HasWorkSlowly(DateTime a, DateTime b)
{
    if (a < 0 || b < 0)
        return false;
    if (a > b)
        std::swap(a, b);
    // a's day comes first: growing the table towards b's day keeps a's place.
    uint32_t first = 0, last = 0;
    if (!Holds(a / MinutesPerDay, first) || !Holds(b / MinutesPerDay, last) || asksCalendar_)
        return calendar_->HasWorkBetween(a, b, overtime_);
    return MinutesTo<true>(last, b % MinutesPerDay) > MinutesTo<true>(first, a % MinutesPerDay);
}

DateTime ScheduleCalendar::FirstWorkByTwoMoves(DateTime d)
{
    const DateTime before = SubtractWorkingMinutes(d, -1);
    return before + 1 == d ? d : AddWorkingMinutes(d, 1) - 1;
}

DateTime ScheduleCalendar::FirstWorkSlowly(DateTime d)
{
    if (d < 0)
        return d;
    uint32_t index = 0;
    if (d > 1 && d < FarDate && Holds(d / MinutesPerDay, index) && index > 0 && !asksCalendar_) {
        int32_t reached;
        const DateTime found = FirstWorkOnHeldDay<true>(index, d, reached);
        if (found >= 0)
            return found;
    }
    return FirstWorkByTwoMoves(d);
}

DateTime ScheduleCalendar::WorkEndSlowly(DateTime d)
{
    // One working minute back and one forward again ends that minute; with no work before d
    // the step forward passes d, and d stays.
    const DateTime end = AddWorkingMinutes(SubtractWorkingMinutes(d, -1), 1);
    return end <= d ? end : d;
}

void ScheduleCalendar::ForgetDays()
{
    firstDay_ = 0;
    dayCount_ = 0;
    lookedUpDays_ = 0;
    workCount_ = 0;
    total_ = 0;
    asksCalendar_ = false;
    farTimes_.clear();
    days_.clear();
    work_.clear();
    workOpens_.clear();
    workStarts_.clear();
    workEnds_.clear();
    shapeOf_.clear();
    shapes_.clear();
    lookup_.clear();
    std::fill(std::begin(weekShape_), std::end(weekShape_), -1);
}

ScheduleCalendars::ScheduleCalendars() : madeAt_(Calendar::ChangeCount()) {}

void ScheduleCalendars::ForgetDays()
{
    for (const auto& table : tables_)
        table->ForgetDays();
    madeAt_ = Calendar::ChangeCount();
}

bool ScheduleCalendars::ForgetDaysIfCalendarsChanged()
{
    if (Calendar::ChangeCount() == madeAt_)
        return false;
    ForgetDays();
    return true;
}

uint32_t ScheduleCalendars::FindOrMake(const Calendar* calendar, bool overtime)
{
    for (uint32_t index = 1; index <= tables_.size(); ++index) {
        const ScheduleCalendar& table = *tables_[index - 1u];
        if (table.SourceAddress() == calendar && table.Overtime() == overtime)
            return index;
    }
    // Room for the number first, so that a failure leaves both lists as they were.
    byIndex_.reserve(byIndex_.size() + 1);
    tables_.push_back(std::make_unique<ScheduleCalendar>(*calendar, overtime));
    byIndex_.push_back(tables_.back().get());
    return uint32_t(tables_.size());
}

uint32_t ScheduleCalendars::Find(const Calendar* calendar, bool overtime)
{
    uint32_t found = 0;
    if (calendar) {
        // The partner without overtime first: a table with overtime never stands without it.
        if (overtime)
            FindOrMake(calendar, false);
        found = FindOrMake(calendar, overtime);
    }
    lastKey_ = KeyOf(calendar, overtime);
    lastTable_ = byIndex_[found];
    return last_ = found;
}

uint32_t ScheduleCalendars::NumberOf(const ScheduleCalendar* table) const
{
    for (uint32_t index = 1; index <= tables_.size(); ++index) {
        if (tables_[index - 1u].get() == table)
            return index;
    }
    return 0;
}

ScheduleCalendar* ScheduleCalendars::WithoutOvertime(ScheduleCalendar* table) const
{
    if (!table || !table->Overtime())
        return table;
    for (const auto& other : tables_) {
        if (!other->Overtime() && other->SourceAddress() == table->SourceAddress())
            return other.get();
    }
    return table;  // never reached: the partner is made first
}
