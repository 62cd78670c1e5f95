/*
 * Ties a waiting undo group to a scope's lifetime: the constructor has the manager open one and
 * keeps its serial, and the destructor drops the group if it still waits.
 */
#include "core/undo_group_scope.h"

#include "core/undo_manager.h"

UndoGroupScope::UndoGroupScope(uint16_t nameId, int16_t changeCode)
{
    UndoManager* manager = UndoManager::Instance();
    if (manager && manager->IsRecording() && manager->OpenGroupOnFirstRecord(nameId, changeCode)) {
        open_ = true;
        serial_ = manager->WaitingGroupSerial();
    }
}

UndoGroupScope::~UndoGroupScope()
{
    UndoManager* manager = UndoManager::Instance();
    // A later scope may have replaced the waiting group; its serial differs, so it stays.
    if (open_ && manager && manager->GroupWaiting() && manager->WaitingGroupSerial() == serial_)
        manager->DropWaitingGroup();
}

bool UndoGroupScope::ReceivedRecords() const
{
    const UndoManager* manager = UndoManager::Instance();
    return open_ && manager && !(manager->GroupWaiting() && manager->WaitingGroupSerial() == serial_);
}
