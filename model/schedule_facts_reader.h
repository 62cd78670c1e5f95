// Reading what a schedule run's start and finish helpers need of a task (ScheduleTaskFacts),
// inline, with the task's calendar found by the caller: a full recalculation reads every
// task's facts again, and most tasks take the project's calendar, which a run finds once.
#pragma once

#include "calendar/schedule_calendar.h"
#include "model/schedule_task_dates.h"
#include "model/task.h"

// Reads again every fact but the task of facts (its task's, whose effective calendar
// (Task::EffectiveCalendar) is calendar) in place: the task is the one field a fact never
// changes, and is not written again.
inline void ReadScheduleTaskFactsInto(ScheduleTaskFacts& facts, const Calendar* calendar, ScheduleCalendars& calendars)
{
    // (The tests are combined without branches: a full recalculation asks them of every task.
    // The table is found first: what is read after it need not be kept across the call that
    // makes a table.)
    const Task& task = *facts.task;
    const bool overtime = task.overtime != 0;
    facts.calendar = calendars.TableOf(calendar, overtime);
    facts.overtime = overtime;
    facts.alone = bool(int(task.FirstRealAssignment() == nullptr) & int(!task.Is(TaskOption::Subproject)));
    facts.remaining = task.ownAssignment.RemainingWorkMinutes();
    facts.hasWork = task.ownAssignment.TotalWorkMinutes() > 0;
}

// The facts of task, whose effective calendar (Task::EffectiveCalendar) is calendar.
inline ScheduleTaskFacts ReadScheduleTaskFacts(const Task& task, const Calendar* calendar, ScheduleCalendars& calendars)
{
    ScheduleTaskFacts facts;
    facts.task = &task;
    ReadScheduleTaskFactsInto(facts, calendar, calendars);
    return facts;
}
