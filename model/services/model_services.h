// What the folders below the model need of it: the model registers these operations at
// start-up. Until it does, every entry does nothing and is called all the same.
//
// The undo records the model makes (field edits, changed marks, whole-kind fields) are built
// by the model itself and handed to the core's undo stack, so the core calls nothing here.
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class ChangeNode;

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct ModelServices {
    // After a calendar changed: marks every open project for full rescheduling (with undo) and
    // schedules them all. Without a model there is no project to schedule.
    void (*invalidateAndScheduleAllProjects)() = kNullEntry;
    // The end of an edit of the calendar library (FinishCalendarEdit, model/edit_commit.h):
    // with workingTimeChanged every open project is run whole; code is broadcast from sender.
    void (*finishCalendarEdit)(ChangeNode* sender, int16_t code, bool workingTimeChanged) = kNullEntry;
};

// The application-wide registration point.
inline ModelServices& GetModelServices()
{
    static ModelServices services;
    return services;
}
