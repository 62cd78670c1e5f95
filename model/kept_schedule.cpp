#include "model/kept_schedule.h"

#include "core/undo_manager.h"
#include "model/project.h"

uint32_t CurrentUndoWalkCount()
{
    const UndoManager* manager = UndoManager::Instance();
    return manager ? manager->WalkCount() : 0;
}

KeptSchedule::KeptSchedule(const Project& project)
    : network(project, dates), networkSerial(project.networkSerial), undoWalks(CurrentUndoWalkCount())
{}

bool KeptSchedule::Describes(const Project& project) const
{
    return networkSerial == project.networkSerial && undoWalks == CurrentUndoWalkCount();
}
