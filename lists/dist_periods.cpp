/*
 * Lays the distribution spreadsheet's columns over time, in minutes and whole day numbers, by the
 * interval in the distribution settings. Range finds the span from the active project's dates and
 * assignment segments and rounds it to period edges; Bounds, IndexOfDate and Count all start from
 * that span, so their arithmetic must match the rounding done there. Unless caching is on, each
 * call of Range walks the project's tasks and assignments again.
 */
#include "lists/dist_periods.h"

#include <algorithm>

#include "gantt/services/time_axis_settings.h"
#include "lists/dist_row_model.h"
#include "model/project.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"

namespace {

constexpr int32_t kMinutesPerHour = 60;
constexpr int16_t kDaysPerWeek = 7;

struct Extent {
    DateTime earliest;
    DateTime latest;
};

// A negative date leaves its side of the extent alone. The two ends are tested apart, so a segment
// with just one usable date still widens that side.
void Widen(Extent& extent, DateTime start, DateTime end)
{
    if (start >= 0)
        extent.earliest = std::min(extent.earliest, start);
    if (end >= 0)
        extent.latest = std::max(extent.latest, end);
}

void WidenByDistribution(Extent& extent, const Distribution& distribution)
{
    for (const DistributionSegment* segment = distribution.First(); segment; segment = segment->Next())
        Widen(extent, segment->start, segment->end);
}

// The project's dates widened by the baseline and work performed of its assignments.
Extent ProjectExtent(const Project& project)
{
    // Taking the larger date keeps the extent from running backwards when the finish lies before
    // the start. The walk below applies no filter, so tasks hidden in the spreadsheet widen the
    // span too.
    Extent extent{project.startDate, std::max(project.startDate, project.finishDate)};
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment)
            if (const auto* assignment = AsResourceAssignment(each)) {
                WidenByDistribution(extent, assignment->baseline);
                WidenByDistribution(extent, assignment->workPerformed);
            }
    return extent;
}

int32_t DayOf(const DateAndTime& date) { return DateToDayNumber(date.yearIndex, date.month, date.day); }

}  // namespace

int32_t DistPeriods::WeekStartDay(int32_t dayNumber)
{
    // The setting runs from 1 to 7 and is brought to base 0 to match the weekday; a value out of
    // range is clamped. With setting 2, first is 1: weekday 3 goes back (3 - 1 + 7) % 7 = 2 days
    // and weekday 0 goes back 6. Adding 7 keeps the remainder from going negative.
    const int16_t first = int16_t(std::clamp<int16_t>(GetTimeAxisSettings().StartWeekOn, 1, 7) - 1);
    return dayNumber - (WeekdayOf(dayNumber) - first + kDaysPerWeek) % kDaysPerWeek;
}

void DistPeriods::BeginCaching()
{
    // Drops what an earlier caching stretch kept. While caching is on, nothing checks whether the
    // project or the interval has changed, so a change of either needs a new call here.
    caching_ = true;
    rangeKnown_ = false;
    cachedIndex_ = -1;
}

DistSpan DistPeriods::Range()
{
    if (caching_ && rangeKnown_)
        return range_;
    Extent extent{MakeDateTime(1993, 1, 1), MakeDateTime(1993, 1, 1)};
    if (const Project* project = DistRowModel::ActiveProject())
        extent = ProjectExtent(*project);
    // Negative dates are raised to 0 before they are split into calendar fields.
    const DateAndTime early = MinutesToDateTime(std::max<DateTime>(extent.earliest, 0));
    DateAndTime late = MinutesToDateTime(std::max<DateTime>(extent.latest, 0));
    if (onScreen_)
        ++late.yearIndex;
    DistSpan range;
    switch (GetDistributionSettings().calendarScale) {
    case dist_scales::Hour:
        // Hour columns come in whole days that begin at the project's starting hour. A start at
        // 08:20 gives 08:00, and the range ends at 08:00 on the day after the last one, so the
        // count is a multiple of 24.
        range.start = DayOf(early) * MinutesPerDay + early.hour * kMinutesPerHour;
        range.end = (DayOf(late) + 1) * MinutesPerDay + early.hour * kMinutesPerHour;
        break;
    case dist_scales::Week:
        range.start = WeekStartDay(DayOf(early)) * MinutesPerDay;
        // Seven days are added so that Count's division includes the last, partial week. From week
        // start 700, a last day of 706 gives (713 - 700) / 7 = 1 column, and 707 gives 2.
        range.end = (DayOf(late) + kDaysPerWeek) * MinutesPerDay;
        break;
    case dist_scales::Month:
        range.start = DateToDayNumber(early.yearIndex, early.month, 1) * MinutesPerDay;
        // The end is the first of the month after the last one. In December this passes month 13
        // and counts on DateToDayNumber to carry it into the next year.
        range.end = DateToDayNumber(late.yearIndex, int16_t(late.month + 1), 1) * MinutesPerDay;
        break;
    default:
        range.start = DayOf(early) * MinutesPerDay;
        range.end = (DayOf(late) + 1) * MinutesPerDay;
        break;
    }
    if (caching_) {
        range_ = range;
        rangeKnown_ = true;
    }
    return range;
}

DistSpan DistPeriods::Bounds(int32_t index)
{
    // Index -1, which the value-kind column yields, is never answered from the cache, because -1
    // in cachedIndex_ also means that nothing is kept.
    if (caching_ && index == cachedIndex_ && index >= 0)
        return cachedBounds_;
    const DistSpan range = Range();
    const int32_t firstDay = range.start / MinutesPerDay;
    DistSpan bounds;
    switch (GetDistributionSettings().calendarScale) {
    case dist_scales::Hour:
        bounds.start = range.start + index * kMinutesPerHour;
        bounds.end = bounds.start + kMinutesPerHour;
        break;
    case dist_scales::Day:
        bounds.start = (firstDay + index) * MinutesPerDay;
        bounds.end = bounds.start + MinutesPerDay;
        break;
    case dist_scales::Month: {
        const CalendarDate first = DayNumberToDate(firstDay);
        bounds.start = DateToDayNumber(first.yearIndex, int16_t(first.month + index), 1) * MinutesPerDay;
        bounds.end = DateToDayNumber(first.yearIndex, int16_t(first.month + index + 1), 1) * MinutesPerDay;
        break;
    }
    default:
        bounds.start = (WeekStartDay(firstDay) + kDaysPerWeek * index) * MinutesPerDay;
        bounds.end = bounds.start + kDaysPerWeek * MinutesPerDay;
        break;
    }
    if (caching_) {
        cachedIndex_ = index;
        cachedBounds_ = bounds;
    }
    return bounds;
}

int32_t DistPeriods::IndexOfDate(DateTime date)
{
    const DistSpan range = Range();
    int32_t index = 0;
    switch (GetDistributionSettings().calendarScale) {
    case dist_scales::Hour:
        index = date / kMinutesPerHour - range.start / kMinutesPerHour;
        break;
    case dist_scales::Day:
        index = date / MinutesPerDay - range.start / MinutesPerDay;
        break;
    case dist_scales::Month: {
        const DateAndTime at = MinutesToDateTime(std::max<DateTime>(date, 0));
        const DateAndTime first = MinutesToDateTime(range.start);
        // From November to February of the next year this gives 12 + 2 - 11 = 3.
        index = (at.yearIndex - first.yearIndex) * 12 + at.month - first.month;
        break;
    }
    default:
        index = (date / MinutesPerDay - range.start / MinutesPerDay) / kDaysPerWeek;
        break;
    }
    // Only the low side is limited: a date past the range gives an index at or beyond Count.
    return std::max(index, 0);
}

int32_t DistPeriods::Count()
{
    const DistSpan range = Range();
    switch (GetDistributionSettings().calendarScale) {
    case dist_scales::Hour:
        return (range.end - range.start) / kMinutesPerHour;
    case dist_scales::Day:
        return range.end / MinutesPerDay - range.start / MinutesPerDay;
    case dist_scales::Month: {
        const DateAndTime first = MinutesToDateTime(range.start);
        const DateAndTime last = MinutesToDateTime(range.end);
        return (last.yearIndex - first.yearIndex) * 12 + last.month - first.month;
    }
    default:
        return (range.end / MinutesPerDay - range.start / MinutesPerDay) / kDaysPerWeek;
    }
}
