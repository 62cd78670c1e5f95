#include "model/schedule_task_dates.h"

#include "calendar/calendar.h"
#include "model/task.h"

#include <algorithm>

namespace {

bool IsRealDate(DateTime d) { return d >= 0 && d != OpenDate; }

// A task whose every minute of work is its own assignment's, on its own calendar.
bool WorksAlone(const Task& task) { return !task.FirstRealAssignment() && !task.Is(TaskOption::Subproject); }

}  // namespace

ScheduleCalendar* ScheduleTaskDates::CalendarOf(const Task& task)
{
    return calendars_.For(task.EffectiveCalendar(), task.overtime != 0);
}

DateTime ScheduleTaskDates::WorkStartAtOrAfter(const Task& task, DateTime d)
{
    if (!IsRealDate(d))
        return d;
    if (!WorksAlone(task))
        return task.WorkStartAtOrAfter(d);
    ScheduleCalendar* calendar = CalendarOf(task);
    if (!calendar || task.ownAssignment.TotalWorkMinutes() <= 0)
        return d;
    // The first working minute at or after d: d itself when the working minute before it ends there.
    const DateTime before = calendar->SubtractWorkingMinutes(d, -1);
    return before + 1 == d ? d : calendar->AddWorkingMinutes(d, 1) - 1;
}

DateTime ScheduleTaskDates::FinishFromStart(const Task& task, DateTime start)
{
    if (!IsRealDate(start))
        return start;
    if (!WorksAlone(task))
        return task.FinishFromStart(start, true);
    const int32_t remaining = task.ownAssignment.RemainingWorkMinutes();
    ScheduleCalendar* calendar = remaining > 0 ? CalendarOf(task) : nullptr;
    return calendar ? std::max(start, calendar->AddWorkingMinutes(start, remaining)) : start;
}

DateTime ScheduleTaskDates::StartFromFinish(const Task& task, DateTime finish)
{
    if (!IsRealDate(finish))
        return finish;
    if (!WorksAlone(task))
        return task.StartFromFinish(finish, false);
    const int32_t remaining = task.ownAssignment.RemainingWorkMinutes();
    ScheduleCalendar* calendar = remaining > 0 ? CalendarOf(task) : nullptr;
    return calendar ? std::min(finish, calendar->SubtractWorkingMinutes(finish, -remaining)) : finish;
}

DateTime ScheduleTaskDates::Move(ScheduleCalendar* calendar, DateTime d, int32_t n)
{
    if (n == 0 || !IsRealDate(d))
        return d;
    DateTime moved;
    if (!calendar)
        moved = DateTime(std::clamp<int64_t>(int64_t(d) + n, 0, FarDate));
    else if (n > 0)
        moved = calendar->AddWorkingMinutes(d, n);
    else
        moved = calendar->SubtractWorkingMinutes(d, n);
    return moved < 0 ? 0 : moved;
}
