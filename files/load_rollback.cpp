/*
 * Notes which resources and calendars exist when it is constructed and, on Undo, removes the ones
 * that were not there then. It must be constructed before the load begins, because everything
 * found at that moment counts as old. Undo compares pointers with the noted sets and restores the
 * flags and numbers only of a list it took something from.
 */
#include "files/load_rollback.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/undo_manager.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <vector>

LoadRollback::LoadRollback(ResourceTable& table)
    : table_(table), highestNumber_(table.HighestNumber()), tableSaved_(table.IsSaved()),
      currentResource_(table.CurrentResource()), calendars_(RegisteredCalendarLibrary())
{
    for (const Resource* resource = table.FirstInList(); resource; resource = resource->NextInList())
        resources_.insert(resource);
    if (calendars_) {
        for (int32_t i = 0; i < calendars_->Count(); ++i)
            calendarsBefore_.insert(calendars_->At(i));
    }
    if (const SetupFileFlags* flags = RegisteredSetupFileFlags())
        changedBefore_ = flags->Changed();
}

void LoadRollback::Undo()
{
    // What goes is freed at once: it never was part of anything that undo could bring back.
    UndoManager* undo = UndoManager::Instance();
    if (undo)
        undo->Suspend();
    UndoResources();
    // Resources go before calendars, since a resource can point to a calendar.
    UndoCalendars();
    if (undo)
        undo->Resume();
}

void LoadRollback::UndoResources()
{
    // The new resources are collected first, because removing one during the walk would break the
    // NextInList chain being followed.
    std::vector<Resource*> added;
    for (Resource* resource = table_.FirstInList(); resource; resource = resource->NextInList()) {
        if (!resources_.contains(resource))
            added.push_back(resource);
    }
    if (added.empty())
        return;
    for (Resource* resource : added)
        table_.Remove(resource);
    table_.SetHighestNumber(highestNumber_);
    table_.SetSaved(tableSaved_);
    if (resources_.contains(currentResource_))
        table_.SetCurrentResource(currentResource_);
}

void LoadRollback::UndoCalendars()
{
    if (!calendars_)
        return;
    std::vector<const Calendar*> added;
    for (int32_t i = 0; i < calendars_->Count(); ++i) {
        if (!calendarsBefore_.contains(calendars_->At(i)))
            added.push_back(calendars_->At(i));
    }
    if (added.empty())
        return;
    for (const Calendar* calendar : added)
        calendars_->Remove(calendar);
    SetupFileFlags* flags = RegisteredSetupFileFlags();
    // The changed bit is cleared only if this load set it; changes the user had not saved before
    // the load keep theirs. The access-problem bit is read before ClearChanged and marked again
    // afterwards, so it outlasts the clearing.
    if (flags && (changedBefore_ & SetupFileBit::Calendars) == 0 && (flags->Changed() & SetupFileBit::Calendars) != 0) {
        const bool problem = (flags->AccessProblems() & SetupFileBit::Calendars) != 0;
        flags->ClearChanged(SetupFileBit::Calendars);
        if (problem)
            flags->MarkAccessProblem(SetupFileBit::Calendars);
    }
}
