// The start and finish helpers of a task as one schedule run asks them: the same answers as
// Task::WorkStartAtOrAfter, Task::FinishFromStart and Task::StartFromFinish (without the fixed
// start). For a task whose work is all its own (no real assignment, not a subproject) they
// are taken from the facts gathered when the run began and the run's day tables; for other
// tasks from the task itself.
#pragma once

#include "calendar/date_time.h"
#include "calendar/schedule_calendar.h"
#include "model/work_start_rule.h"
#include "model/working_move.h"

#include <algorithm>
#include <climits>
#include <cstdint>

class Task;

// What the helpers read of a task; a run never changes any of it.
struct ScheduleTaskFacts {
    const Task* task = nullptr;
    // The task's day table (its calendar with its overtime flag); null: no calendar. (Held
    // by address: a step finds it with one load. The tables never move while a network that
    // holds them stands; see ScheduleCalendars.)
    ScheduleCalendar* calendar = nullptr;
    int32_t remaining = 0;  // the own assignment's remaining minutes
    bool alone = false;     // all the task's work is its own assignment's
    bool hasWork = false;   // the own assignment holds some work
    // The task counts overtime: the lags of links from it are counted on the same calendar's
    // table without overtime (ScheduleCalendars::WithoutOvertime), else on this one.
    bool overtime = false;
};

class ScheduleTaskDates {
public:
    explicit ScheduleTaskDates(ScheduleCalendars& calendars) : calendars_(calendars) {}

    ScheduleTaskFacts FactsOf(const Task& task);
    static ScheduleCalendar* CalendarOf(const ScheduleTaskFacts& facts) { return facts.calendar; }

    // Open and missing dates come back unchanged from each of these.
    DateTime WorkStartAtOrAfter(const ScheduleTaskFacts& facts, DateTime d,
                                WorkStartRule rule = WorkStartRule::NextWorkingInstant);
    // WorkStartAtOrAfter(facts, d, rule) in start and FinishFromStart(facts, start) in finish,
    // with d's day looked up once, for a task whose work is all its own and whose day table
    // answers both together. False (nothing set) when the separate asks must answer.
    [[gnu::always_inline]] inline bool WorkStartAndFinish(const ScheduleTaskFacts& facts, DateTime d, DateTime& start,
                                                          DateTime& finish,
                                                          WorkStartRule rule = WorkStartRule::NextWorkingInstant);
    // The late or free finish a task shows for a finish its successors allow, f: for a task
    // whose work is all its own and takes working time, the end of the working minute its work
    // can end in (WorkEndAtOrBefore on its day table: the start its work needs is the same for
    // both, and so is the working time to either); f itself for other tasks.
    DateTime ShownFinish(const ScheduleTaskFacts& facts, DateTime f);
    DateTime FinishFromStart(const ScheduleTaskFacts& facts, DateTime start);
    DateTime StartFromFinish(const ScheduleTaskFacts& facts, DateTime finish);

    // The asks a step makes one after the other of one date, with each date's day looked up
    // once where the task's day table answers them together; the separate asks otherwise.
    // For real dates from < to: whether the task's day table holds work between them, and,
    // when start is given, StartFromFinish(facts, to) in *start; when shown is given and work
    // lies between them, ShownFinish(facts, to) in *shown (not set without work). False
    // (nothing set) when the separate asks must answer.
    [[gnu::always_inline]] inline bool WorkBeforeAndStart(const ScheduleTaskFacts& facts, DateTime from, DateTime to,
                                                          bool& work, DateTime* start, DateTime* shown = nullptr);
    // The same for a late and a free finish after one from (real dates, from < free < late):
    // the work between from and each finish, and StartFromFinish of each finish with work
    // after from in lateStart or freeStart (not set for a finish without), and, where given,
    // its ShownFinish in *lateShown or *freeShown (the same), from looked up once.
    [[gnu::always_inline]] inline bool WorkBeforeAndStarts(const ScheduleTaskFacts& facts, DateTime from, DateTime late,
                                                           DateTime free, bool& lateWork, DateTime& lateStart,
                                                           bool& freeWork, DateTime& freeStart,
                                                           DateTime* lateShown = nullptr,
                                                           DateTime* freeShown = nullptr);

    // Moves d by n working minutes on a day table: later for n > 0, earlier for n < 0, never
    // before 1 January 1980 (MoveByWorkingMinutes). Open and missing dates stay; without a
    // table the move is in clock minutes.
    static DateTime Move(ScheduleCalendar* calendar, DateTime d, int32_t n);
    // Moves d back by n working minutes: Move by -n. The most negative amount a file can hold
    // has no negation and moves to the far end of time, as every out-of-range move does.
    static DateTime MoveBack(ScheduleCalendar* calendar, DateTime d, int32_t n);

    ScheduleCalendars& Calendars() { return calendars_; }

private:
    // The answers for a task whose work is not all its own, from the task itself.
    static DateTime TaskWorkStartAtOrAfter(const Task& task, DateTime d, WorkStartRule rule);
    static DateTime TaskFinishFromStart(const Task& task, DateTime start);
    static DateTime TaskStartFromFinish(const Task& task, DateTime finish);

    ScheduleCalendars& calendars_;
};

// The helpers are inline: a run asks them about a dozen times per task.

inline DateTime ScheduleTaskDates::WorkStartAtOrAfter(const ScheduleTaskFacts& facts, DateTime d, WorkStartRule rule)
{
    if (!IsRealDate(d))
        return d;
    if (!facts.alone) [[unlikely]]
        return TaskWorkStartAtOrAfter(*facts.task, d, rule);
    ScheduleCalendar* calendar = CalendarOf(facts);
    if (!calendar || !facts.hasWork)
        return d;
    // Remaining work starts in the next working minute (unless the rule keeps a period's end);
    // other work at d when the working minute before it ends there.
    if (facts.remaining > 0 && rule == WorkStartRule::NextWorkingInstant)
        return calendar->NextWorkStart(d);
    return calendar->FirstWorkAtOrAfter(d);
}

inline bool ScheduleTaskDates::WorkStartAndFinish(const ScheduleTaskFacts& facts, DateTime d, DateTime& start,
                                                  DateTime& finish, WorkStartRule rule)
{
    // (Without work of its own, or without remaining work, the task starts at d or finishes
    // at its start: the separate asks answer those without a look at the table. The table
    // answers no open or missing date, and no amount below a minute.)
    ScheduleCalendar* calendar = CalendarOf(facts);
    if (!facts.alone || !facts.hasWork || !calendar) [[unlikely]]
        return false;
    const bool answered = rule == WorkStartRule::NextWorkingInstant
                              ? calendar->NextWorkAndAdd(d, facts.remaining, start, finish)
                              : calendar->FirstWorkAndAdd(d, facts.remaining, start, finish);
    if (!answered) [[unlikely]]
        return false;
    finish = std::max(start, finish);
    return true;
}

inline DateTime ScheduleTaskDates::ShownFinish(const ScheduleTaskFacts& facts, DateTime f)
{
    ScheduleCalendar* calendar = CalendarOf(facts);
    if (!facts.alone || facts.remaining <= 0 || !calendar || !IsRealDate(f))
        return f;
    return calendar->WorkEndAtOrBefore(f);
}

inline DateTime ScheduleTaskDates::FinishFromStart(const ScheduleTaskFacts& facts, DateTime start)
{
    if (!IsRealDate(start))
        return start;
    if (!facts.alone) [[unlikely]]
        return TaskFinishFromStart(*facts.task, start);
    ScheduleCalendar* calendar = facts.remaining > 0 ? CalendarOf(facts) : nullptr;
    return calendar ? std::max(start, calendar->AddWorkingMinutes(start, facts.remaining)) : start;
}

inline DateTime ScheduleTaskDates::StartFromFinish(const ScheduleTaskFacts& facts, DateTime finish)
{
    if (!IsRealDate(finish))
        return finish;
    if (!facts.alone) [[unlikely]]
        return TaskStartFromFinish(*facts.task, finish);
    ScheduleCalendar* calendar = facts.remaining > 0 ? CalendarOf(facts) : nullptr;
    return calendar ? std::min(finish, calendar->SubtractWorkingMinutes(finish, -facts.remaining)) : finish;
}

inline bool ScheduleTaskDates::WorkBeforeAndStart(const ScheduleTaskFacts& facts, DateTime from, DateTime to,
                                                  bool& work, DateTime* start, DateTime* shown)
{
    // (The task's work is all its own and takes working time, and to is real: where work lies
    // before to, the finish it shows is the table's end of work at or before to.)
    ScheduleCalendar* calendar = CalendarOf(facts);
    if (!facts.alone || facts.remaining <= 0 || !calendar || to == OpenDate ||
        !calendar->WorkBetweenAndSubtract(from, to, facts.remaining, work, start, shown)) [[unlikely]]
        return false;
    if (start)
        *start = std::min(to, *start);
    return true;
}

inline bool ScheduleTaskDates::WorkBeforeAndStarts(const ScheduleTaskFacts& facts, DateTime from, DateTime late,
                                                   DateTime free, bool& lateWork, DateTime& lateStart, bool& freeWork,
                                                   DateTime& freeStart, DateTime* lateShown, DateTime* freeShown)
{
    ScheduleCalendar* calendar = CalendarOf(facts);
    if (!facts.alone || facts.remaining <= 0 || !calendar || late == OpenDate ||
        !calendar->WorkBetweenAndSubtractForTwo(from, late, free, facts.remaining, lateWork, lateStart, freeWork,
                                                freeStart, lateShown, freeShown)) [[unlikely]]
        return false;
    if (lateWork)
        lateStart = std::min(late, lateStart);
    if (freeWork)
        freeStart = std::min(free, freeStart);
    return true;
}

inline DateTime ScheduleTaskDates::Move(ScheduleCalendar* calendar, DateTime d, int32_t n)
{
    return calendar ? calendar->Move(d, n) : MoveClockMinutes(d, n);
}

inline DateTime ScheduleTaskDates::MoveBack(ScheduleCalendar* calendar, DateTime d, int32_t n)
{
    return calendar ? calendar->MoveBack(d, n) : MoveClockMinutes(d, n == INT32_MIN ? INT32_MAX : -n);
}
