#include "model/schedule_task_dates.h"

#include "calendar/calendar.h"
#include "model/task.h"
#include "model/working_move.h"

#include <algorithm>

ScheduleTaskFacts ScheduleTaskDates::FactsOf(const Task& task)
{
    ScheduleTaskFacts facts;
    facts.task = &task;
    facts.alone = !task.FirstRealAssignment() && !task.Is(TaskOption::Subproject);
    facts.remaining = task.ownAssignment.RemainingWorkMinutes();
    facts.hasWork = task.ownAssignment.TotalWorkMinutes() > 0;
    const Calendar* calendar = task.EffectiveCalendar();
    facts.calendar = calendars_.IndexOf(calendar, task.overtime != 0);
    facts.lagCalendar = task.overtime != 0 ? calendars_.IndexOf(calendar, false) : facts.calendar;
    return facts;
}

DateTime ScheduleTaskDates::WorkStartAtOrAfter(const ScheduleTaskFacts& facts, DateTime d)
{
    if (!IsRealDate(d))
        return d;
    if (!facts.alone)
        return facts.task->WorkStartAtOrAfter(d);
    ScheduleCalendar* calendar = CalendarOf(facts);
    if (!calendar || !facts.hasWork)
        return d;
    // The first working minute at or after d: d itself when the working minute before it ends there.
    return calendar->FirstWorkAtOrAfter(d);
}

DateTime ScheduleTaskDates::FinishFromStart(const ScheduleTaskFacts& facts, DateTime start)
{
    if (!IsRealDate(start))
        return start;
    if (!facts.alone)
        return facts.task->FinishFromStart(start, true);
    ScheduleCalendar* calendar = facts.remaining > 0 ? CalendarOf(facts) : nullptr;
    return calendar ? std::max(start, calendar->AddWorkingMinutes(start, facts.remaining)) : start;
}

DateTime ScheduleTaskDates::StartFromFinish(const ScheduleTaskFacts& facts, DateTime finish)
{
    if (!IsRealDate(finish))
        return finish;
    if (!facts.alone)
        return facts.task->StartFromFinish(finish, false);
    ScheduleCalendar* calendar = facts.remaining > 0 ? CalendarOf(facts) : nullptr;
    return calendar ? std::min(finish, calendar->SubtractWorkingMinutes(finish, -facts.remaining)) : finish;
}

DateTime ScheduleTaskDates::Move(ScheduleCalendar* calendar, DateTime d, int32_t n)
{
    return MoveWorking(calendar, d, n);
}

DateTime ScheduleTaskDates::MoveBack(ScheduleCalendar* calendar, DateTime d, int32_t n)
{
    return MoveWorking(calendar, d, n == INT32_MIN ? INT32_MAX : -n);
}
