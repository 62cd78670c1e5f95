/*
 * Keeps the calls that need Task's full definition out of the inline header, which only
 * forward-declares it.
 */
#include "model/schedule_task_dates.h"

#include "calendar/calendar.h"
#include "model/schedule_facts_reader.h"
#include "model/task.h"

ScheduleTaskFacts ScheduleTaskDates::FactsOf(const Task& task)
{
    return ReadScheduleTaskFacts(task, task.EffectiveCalendar(), calendars_);
}

// The inline caller has already returned open and missing dates, and passes only tasks not alone.
DateTime ScheduleTaskDates::TaskWorkStartAtOrAfter(const Task& task, DateTime d, WorkStartRule rule)
{
    return task.WorkStartAtOrAfter(d, rule);
}

DateTime ScheduleTaskDates::TaskFinishFromStart(const Task& task, DateTime start)
{
    return task.FinishFromStart(start, true);
}

DateTime ScheduleTaskDates::TaskStartFromFinish(const Task& task, DateTime finish)
{
    return task.StartFromFinish(finish, false);
}
