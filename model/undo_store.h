// Storing one value of a model object with a data undo record of its old bytes first, and the
// undo group a command opens around its changes.
#pragma once

#include "core/undo_manager.h"
#include "core/undo_records.h"

#include <cstdint>

// Stores value into cell; when it changes and undo records, the old value is recorded first.
// Answers whether the value changed.
template <class T>
bool StoreWithUndo(T& cell, T value)
{
    if (cell == value)
        return false;
    RecordUndo<DataUndo>(&cell, uint16_t(sizeof(T)));
    cell = value;
    return true;
}

// Records the cell's bytes for undo as they now stand (before a change made without undo).
template <class T>
void RecordCellUndo(T& cell)
{
    RecordUndo<DataUndo>(&cell, uint16_t(sizeof(T)));
}

// Opens a command's undo group while undo records: the manager when the group was opened,
// null when nothing is recorded.
inline UndoManager* OpenCommandGroup(uint16_t nameId, int16_t changeCode)
{
    UndoManager* manager = UndoManager::Instance();
    // The group enters the history with the command's first record, so a command that changes
    // nothing never pushes the oldest group out or empties the redo stack.
    return manager && manager->IsRecording() && manager->OpenGroupOnFirstRecord(nameId, changeCode) ? manager : nullptr;
}

// A command's group that ends without a change is dropped, so that Undo offers no empty step.
inline void CloseCommandGroup(UndoManager* opened, bool changed)
{
    if (!opened || changed)
        return;
    if (opened->GroupWaiting())
        opened->DropWaitingGroup();
    else
        opened->DiscardGroup();
}

// A command that opens its group, saves what its dialog may change (record), runs the dialog
// (run, answering the dialog's result) and keeps the group only when the dialog answered 1.
template <class Record, class Run>
int16_t RunInCommandGroup(uint16_t nameId, int16_t changeCode, Record record, Run run)
{
    UndoManager* opened = OpenCommandGroup(nameId, changeCode);
    if (opened)
        record();
    const int16_t result = run();
    CloseCommandGroup(opened, result == 1);
    return result;
}
