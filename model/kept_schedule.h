// What the scheduler keeps of a project between runs: the day tables of the calendars a run
// uses and the packed network of the task-number list and the links, with what the last
// normal run left in it. The network is trusted only while the project's network serial
// (raised by every change to the number list or the links that the network does not follow)
// and the undo manager's walk count are those it was made at; otherwise the next run makes it
// again. The edits the commands make (a task placed in or taken out of the number list, a
// task's links changed) are noted instead, and the next run brings the network up to date in
// place.
#pragma once

#include "calendar/date_time.h"
#include "calendar/schedule_calendar.h"
#include "model/schedule_network.h"
#include "model/schedule_task_dates.h"
#include "model/sparse_schedule.h"

#include <cstdint>
#include <vector>

class Project;

// The undo manager's walk count now (0 without a manager).
uint32_t CurrentUndoWalkCount();

struct KeptSchedule {
    explicit KeptSchedule(const Project& project);

    // Whether the network still stands for the project's number list and links, once the
    // noted edits are brought in.
    bool Describes(const Project& project) const;
    // Notes one edit of the number list or of a task's links (Project::NoteTaskPlaced and its
    // kin). Past a limit the notes are dropped and the next run makes the network again.
    // wasListed: of a placement, whether the task stood in the number list then.
    void Note(NetworkEdit::Kind kind, const Task& task, bool wasListed = false);
    // Brings the noted edits into the network; false when it cannot (the network must be made
    // again). The notes are used up either way.
    bool FollowEdits(const Project& project);
    // Whether the edits only put new tasks without links after the network's last task, in
    // the order of the number list: the network and what a run after edits keeps then take
    // them in at their ends (what a run after edits keeps is made for it when the last run
    // ended). A task placed while it stood in the list was moved, and is no new task. (The
    // edits are looked at first: only for new tasks is what a run keeps made.)
    bool AppendsNewTasks(const Project& project);

    ScheduleCalendars calendars;
    ScheduleTaskDates dates{calendars};
    ScheduleNetwork network;
    uint32_t networkSerial = 0;
    uint32_t undoWalks = 0;
    // The edits since the network was made or last brought up to date, in the order made.
    std::vector<NetworkEdit> edits;
    bool tooManyEdits = false;
    // How many times noted edits were brought into this network in place.
    uint32_t editsFollowed = 0;
    // The last run: whether it was a normal run that ended (its results are in the nodes),
    // and the start date it ran from.
    bool resultsKept = false;
    DateTime startDate = 0;
    // What a run that visits only the tasks the edits can move keeps (made by its first such
    // run; dropped by every other run; taken to the nodes' new places by the edits the network
    // follows in place, unless a run was owed the rest of its way).
    SparseSchedule sparse;
};
