// What the scheduler keeps of a project between runs: the day tables of the calendars a run
// uses and the packed network of the task-number list and the links, with what the last
// normal run left in it. The network is trusted only while the project's network serial
// (raised by every change to the number list or the links) and the undo manager's walk count
// are those it was made at; otherwise the next run makes it again.
#pragma once

#include "calendar/date_time.h"
#include "calendar/schedule_calendar.h"
#include "model/schedule_network.h"
#include "model/schedule_task_dates.h"

#include <cstdint>

class Project;

// The undo manager's walk count now (0 without a manager).
uint32_t CurrentUndoWalkCount();

struct KeptSchedule {
    explicit KeptSchedule(const Project& project);

    // Whether the network still stands for the project's number list and links.
    bool Describes(const Project& project) const;

    ScheduleCalendars calendars;
    ScheduleTaskDates dates{calendars};
    ScheduleNetwork network;
    uint32_t networkSerial = 0;
    uint32_t undoWalks = 0;
    // The last run: whether it was a normal run that ended (its results are in the nodes),
    // and the start date it ran from.
    bool resultsKept = false;
    DateTime startDate = 0;
};
