// The undo manager: the one application-wide history of model changes.
//
// An undo stack and a redo stack of records, grouped by separator records; each group is one
// user command with a name for the Edit menu. Model code asks IsRecording, gets storage with
// AllocRecord, builds its record there and Pushes it (RecordUndo does all three). A command
// opens its group with OpenGroup before it records anything.
//
// Low memory: a record that cannot be had discards the whole history, and nothing more is
// recorded until the next group is opened, so that no group ever holds part of a command.
// Once the memory reserve has been given up nothing is recorded for the rest of the run.
#pragma once

#include "core/undo_stack.h"

#include <cstdint>
#include <string>
#include <utility>

class UndoManager {
public:
    enum Mode : int16_t { kRecording = 0, kUndoing = 1, kRedoing = 2, kOff = 3 };

    static constexpr int32_t kDefaultUndoLevels = 10;
    static constexpr uint32_t kFirstGroupSerial = 32769;

    // Broadcast of a group's change code after Undo and Redo (argument -1); the main frame
    // registers its change node here.
    using ChangeBroadcast = void (*)(int16_t changeCode, int32_t argument);
    // Shows the busy pointer (true) or takes it away and answers the state before; Clear shows
    // it while a long history is freed. The main frame registers SetMainWindowBusyPointer
    // (core/pointer_set.h); without one nothing is shown.
    using BusyPointerSwitch = bool (*)(bool busy);

    // The level cells live in the general settings; the constructor writes their defaults
    // (10 levels, not unlimited). The manager becomes the application-wide instance.
    UndoManager(int32_t& undoLevels, uint8_t& undoUnlimited);
    // On the level cells of the run's general settings (frame services).
    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // The application-wide manager, or null before it is made and after it is gone.
    static UndoManager* Instance();

    bool IsRecording() const;
    // Storage for a record in the stack of the current mode; null when nothing may be
    // recorded. In recording mode a non-empty redo stack is emptied first.
    void* AllocRecord(std::size_t size);
    // Commits a record built in AllocRecord storage; null is ignored.
    void Push(TUndo* record);

    // Opens a command's group with a SeparatorUndo named by a string id or a text. False when
    // nothing is recorded. A successful open ends a period without recording that low memory
    // began.
    bool OpenGroup(uint16_t nameId, int16_t changeCode);
    bool OpenGroup(const char* name, int16_t changeCode);
    // Opens a command's group that enters the history only with its first record, so that a
    // command cancelled or refused before it changes anything leaves the history as it was:
    // no empty group, the oldest group and the redo stack kept. False when nothing is
    // recorded. A group opened after it (or Undo, Redo) gives up the waiting one.
    // UndoGroupScope (core/undo_group_scope.h) is the way commands use it.
    bool OpenGroupOnFirstRecord(uint16_t nameId, int16_t changeCode);
    // Whether such a group waits for its first record, and the serial of the waiting one.
    bool GroupWaiting() const { return waiting_.waiting; }
    uint32_t WaitingGroupSerial() const { return waiting_.serial; }
    // The waiting group is given up; nothing for none.
    void DropWaitingGroup() { waiting_.waiting = false; }

    void Undo();
    void Redo();
    bool UndoMenuText(std::string& text);
    bool RedoMenuText(std::string& text);
    void DiscardGroup();
    void DiscardThroughPut();
    void Clear();
    void Enable();
    void DisableAndClear();
    void Suspend() { suspended_ = true; }
    void Resume() { suspended_ = false; }
    bool IsSuspended() const { return suspended_; }

    // First stage of the low-memory chain, installed on both heaps.
    static void ClearOnLowMemory();

    Mode GetMode() const { return mode_; }
    // Serial of the group the next record goes into: the newest group's or, while a group waits
    // for its first record, the serial that group takes when it enters the history. A model
    // object records its changed mark again whenever the serial it kept differs from this one.
    uint32_t GroupSerial() const { return waiting_.waiting ? groupSerial_ + 1 : groupSerial_; }
    uint32_t NextGroupSerial() { return ++groupSerial_; }
    int32_t GroupCount() const { return groupCount_; }
    // Runs of Undo and Redo so far. A walk puts bytes back without the code that first changed
    // them, so a cache built from model lists (the scheduler's packed network) is trusted only
    // while this count is the one it was built at.
    uint32_t WalkCount() const { return walkCount_; }
    int32_t LevelLimit() const;
    bool FreesOwnedObjects() const { return freeOwnedObjects_; }
    int32_t& UndoLevelsSetting() { return undoLevels_; }
    uint8_t& UndoUnlimitedSetting() { return undoUnlimited_; }

    const UndoStack& UndoRecords() const { return undo_; }
    const UndoStack& RedoRecords() const { return redo_; }

    void SetChangeBroadcast(ChangeBroadcast broadcast) { broadcast_ = broadcast; }
    void SetBusyPointerSwitch(BusyPointerSwitch busySwitch) { busyPointer_ = busySwitch; }

private:
    bool MayRecord() const;
    void* AllocIn(UndoStack& stack, std::size_t size);
    void MoveRecord(TUndo* record, UndoStack& to);
    void DropOldestGroup(const TUndo* keep);
    void DestroyAll(UndoStack& stack);
    void FinishWalk();
    void Broadcast(int16_t changeCode);
    // Pushes the waiting group's separator; false when it could not be had.
    bool PushWaitingSeparator();

    Mode mode_ = kRecording;
    uint32_t groupSerial_ = kFirstGroupSerial;
    UndoStack undo_;
    UndoStack redo_;
    int32_t groupCount_ = 0;
    bool freeOwnedObjects_ = true;
    bool suspended_ = false;

    int32_t& undoLevels_;
    uint8_t& undoUnlimited_;
    ChangeBroadcast broadcast_ = nullptr;
    BusyPointerSwitch busyPointer_ = nullptr;

    // Low-memory state: the group being recorded lost its history (nothing more until the
    // next group); a record's storage was handed out but the record is not yet pushed; the
    // stacks are being walked; the history must be cleared as soon as it is safe.
    bool groupBroken_ = false;
    bool building_ = false;
    int32_t walking_ = 0;
    uint32_t walkCount_ = 0;
    bool pendingClear_ = false;

    // The group opened by OpenGroupOnFirstRecord while no record has come yet.
    struct WaitingGroup {
        bool waiting = false;
        uint16_t nameId = 0;
        int16_t changeCode = -1;
        uint32_t serial = 0;
    };
    WaitingGroup waiting_;
    uint32_t waitingSerial_ = 0;
};

// The Preferences dialog's access to the level cells of the application-wide manager.
int32_t& GetUndoLevelsSetting();
uint8_t& GetUndoUnlimitedSetting();

// The recording protocol in one call: when recording, builds a record R from the arguments
// in the manager's storage and pushes it. False when no record was built.
template <class R, class... Args>
bool RecordUndo(Args&&... args)
{
    UndoManager* manager = UndoManager::Instance();
    if (!manager || !manager->IsRecording())
        return false;
    void* storage = manager->AllocRecord(sizeof(R));
    if (!storage)
        return false;
    R* record = ::new (storage) R(std::forward<Args>(args)...);
    manager->Push(record);
    return true;
}

// True when the application-wide manager exists and records.
bool UndoIsRecording();

// Undo recording switched off (when active) while the object lives, then back as it was.
class UndoSuspension {
public:
    explicit UndoSuspension(bool active)
    {
        UndoManager* manager = UndoManager::Instance();
        if (active && manager && !manager->IsSuspended()) {
            manager_ = manager;
            manager->Suspend();
        }
    }
    ~UndoSuspension()
    {
        if (manager_)
            manager_->Resume();
    }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;

private:
    UndoManager* manager_ = nullptr;
};
