// UndoGroupScope: the undo group of one user command that may be cancelled or refused. The
// group is opened when the scope is made and enters the history only when the command records
// its first change; a scope left without one (the dialog cancelled, the command refused)
// leaves the history as it was, so an empty group never takes an undo level, pushes the
// oldest group out or empties the redo stack.
#pragma once

#include <cstdint>

class UndoGroupScope {
public:
    // Opens the group named by the string id, whose undo and redo broadcast the change code,
    // when the application-wide manager records.
    UndoGroupScope(uint16_t nameId, int16_t changeCode);
    ~UndoGroupScope();
    UndoGroupScope(const UndoGroupScope&) = delete;
    UndoGroupScope& operator=(const UndoGroupScope&) = delete;

    // Whether the group was opened (undo recording was on).
    bool IsOpen() const { return open_; }
    // Whether the command has recorded a change in the group.
    bool ReceivedRecords() const;

private:
    bool open_ = false;
    uint32_t serial_ = 0;
};
