#include "model/schedule_task_dates.h"

#include "calendar/calendar.h"
#include "model/task.h"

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

DateTime ScheduleTaskDates::TaskWorkStartAtOrAfter(const Task& task, DateTime d) { return task.WorkStartAtOrAfter(d); }

DateTime ScheduleTaskDates::TaskFinishFromStart(const Task& task, DateTime start)
{
    return task.FinishFromStart(start, true);
}

DateTime ScheduleTaskDates::TaskStartFromFinish(const Task& task, DateTime finish)
{
    return task.StartFromFinish(finish, false);
}
