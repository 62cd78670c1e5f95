// The start and finish helpers of a task as one schedule run asks them: the same answers as
// Task::WorkStartAtOrAfter, Task::FinishFromStart and Task::StartFromFinish (without the fixed
// start), taken from the run's day tables for a task whose work is all its own (no real
// assignment, not a subproject), and from the task itself otherwise.
#pragma once

#include "calendar/date_time.h"
#include "model/schedule_calendar.h"

class Task;

class ScheduleTaskDates {
public:
    explicit ScheduleTaskDates(ScheduleCalendars& calendars) : calendars_(calendars) {}

    // The day table of the task's own calendar with its overtime flag; null without a calendar.
    ScheduleCalendar* CalendarOf(const Task& task);

    // Open and missing dates come back unchanged from each of these.
    DateTime WorkStartAtOrAfter(const Task& task, DateTime d);
    DateTime FinishFromStart(const Task& task, DateTime start);
    DateTime StartFromFinish(const Task& task, DateTime finish);

    // Moves d by n working minutes on a day table: later for n > 0, earlier for n < 0, never
    // before 1 January 1980 (MoveByWorkingMinutes). Open and missing dates stay; without a
    // table the move is in clock minutes.
    static DateTime Move(ScheduleCalendar* calendar, DateTime d, int32_t n);

    ScheduleCalendars& Calendars() { return calendars_; }

private:
    ScheduleCalendars& calendars_;
};
