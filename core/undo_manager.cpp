#include "core/undo_manager.h"

#include "core/private_heaps.h"
#include "core/res_message.h"
#include "core/undo_records.h"
#include "frame/services/frame_services.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

UndoManager* theManager = nullptr;

constexpr uint16_t kUndoLabelId = 6722;
constexpr uint16_t kUndoKeyId = 6723;
constexpr uint16_t kRedoLabelId = 6724;
constexpr uint16_t kRedoKeyId = 6725;
constexpr uint16_t kCantUndoId = 6720;
constexpr uint16_t kNothingToRedoId = 6721;

std::string Loaded(uint16_t id)
{
    char text[128];
    LoadResString(id, text, int16_t(sizeof text));
    return text;
}

std::string MenuText(uint16_t labelId, const char* name, uint16_t keyId)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s %s%s", Loaded(labelId).c_str(), name, Loaded(keyId).c_str());
    return text;
}

}  // namespace

UndoManager::UndoManager(int32_t& undoLevels, uint8_t& undoUnlimited)
    : undoLevels_(undoLevels), undoUnlimited_(undoUnlimited)
{
    undoLevels_ = kDefaultUndoLevels;
    undoUnlimited_ = 0;
    theManager = this;
}

UndoManager::UndoManager() : UndoManager(GetGeneralSettings().undoLevels, GetGeneralSettings().undoUnlimited) {}

UndoManager::~UndoManager()
{
    Clear();
    if (theManager == this)
        theManager = nullptr;
}

UndoManager* UndoManager::Instance() { return theManager; }

// A level count below zero keeps no groups, as 0 does.
int32_t UndoManager::LevelLimit() const { return undoUnlimited_ ? INT32_MAX : std::max(undoLevels_, int32_t(0)); }

bool UndoManager::MayRecord() const
{
    return !suspended_ && (LevelLimit() > 0) && mode_ != kOff && !MemoryReserveGivenUp();
}

bool UndoManager::IsRecording() const { return MayRecord() && !groupBroken_; }

void* UndoManager::AllocIn(UndoStack& stack, std::size_t size)
{
    void* storage = stack.Allocate(size);
    if (!storage) {
        // A record that cannot be had: the history it belongs to would be incomplete.
        if (walking_ > 0) {
            pendingClear_ = true;
        } else {
            Clear();
            groupBroken_ = true;
        }
        return nullptr;
    }
    building_ = true;
    return storage;
}

void* UndoManager::AllocRecord(std::size_t size)
{
    if (!IsRecording())
        return nullptr;
    switch (mode_) {
    case kRecording:
        if (!redo_.IsEmpty())
            DestroyAll(redo_);
        if (waiting_.waiting && !PushWaitingSeparator())
            return nullptr;
        return AllocIn(undo_, size);
    case kUndoing:
        return AllocIn(redo_, size);
    case kRedoing:
        return AllocIn(undo_, size);
    default:
        return nullptr;
    }
}

void UndoManager::Push(TUndo* record)
{
    if (!record)
        return;
    building_ = false;
    UndoStack& stack = mode_ == kUndoing ? redo_ : undo_;
    if (!record->IsComplete()) {
        if (stack.Newest() == record)
            stack.PopNewest(true);
        if (walking_ > 0) {
            pendingClear_ = true;
        } else {
            Clear();
            groupBroken_ = true;
        }
        return;
    }
    if (record->IsSeparator() && mode_ == kRecording) {
        const int32_t limit = LevelLimit();
        while (groupCount_ >= limit && !undo_.IsEmpty() && undo_.Oldest() != record)
            DropOldestGroup(record);
        ++groupCount_;
    }
    if (pendingClear_ && walking_ == 0) {
        // Low memory struck while the record was being built: the history went on the list
        // of things to free, and the group cannot be kept whole.
        pendingClear_ = false;
        Clear();
        groupBroken_ = true;
    }
}

bool UndoManager::OpenGroup(uint16_t nameId, int16_t changeCode)
{
    waiting_.waiting = false;
    if (!MayRecord() || mode_ != kRecording)
        return false;
    groupBroken_ = false;
    void* storage = AllocRecord(sizeof(SeparatorUndo));
    if (!storage)
        return false;
    Push(::new (storage) SeparatorUndo(nameId, changeCode));
    return IsRecording();
}

bool UndoManager::OpenGroup(const char* name, int16_t changeCode)
{
    waiting_.waiting = false;
    if (!MayRecord() || mode_ != kRecording)
        return false;
    groupBroken_ = false;
    void* storage = AllocRecord(sizeof(SeparatorUndo));
    if (!storage)
        return false;
    Push(::new (storage) SeparatorUndo(name, changeCode));
    return IsRecording();
}

bool UndoManager::OpenGroupOnFirstRecord(uint16_t nameId, int16_t changeCode)
{
    waiting_.waiting = false;
    if (!MayRecord() || mode_ != kRecording)
        return false;
    groupBroken_ = false;
    waiting_ = WaitingGroup{true, nameId, changeCode, ++waitingSerial_};
    return true;
}

bool UndoManager::PushWaitingSeparator()
{
    waiting_.waiting = false;
    void* storage = AllocIn(undo_, sizeof(SeparatorUndo));
    if (!storage)
        return false;
    Push(::new (storage) SeparatorUndo(waiting_.nameId, waiting_.changeCode));
    return IsRecording();
}

void UndoManager::DropOldestGroup(const TUndo* keep)
{
    ++walking_;
    // Records made while no group was open stand below the first separator; they go with the
    // group they precede but are no group of their own, so they do not lower the count.
    const bool realGroup = undo_.Oldest()->IsSeparator();
    undo_.PopOldest(true);
    while (!undo_.IsEmpty() && undo_.Oldest() != keep && !undo_.Oldest()->IsSeparator())
        undo_.PopOldest(true);
    if (realGroup)
        --groupCount_;
    --walking_;
}

void UndoManager::DestroyAll(UndoStack& stack)
{
    ++walking_;
    while (!stack.IsEmpty())
        stack.PopNewest(true);
    --walking_;
}

void UndoManager::MoveRecord(TUndo* record, UndoStack& to)
{
    void* storage = to.Allocate(record->Size());
    if (!storage) {
        pendingClear_ = true;  // the group cannot be brought back whole
        return;
    }
    record->MoveTo(storage);
}

void UndoManager::Broadcast(int16_t changeCode)
{
    if (changeCode != -1 && broadcast_)
        broadcast_(changeCode, -1);
}

void UndoManager::FinishWalk()
{
    mode_ = kRecording;
    if (pendingClear_) {
        pendingClear_ = false;
        Clear();
    }
}

void UndoManager::Undo()
{
    waiting_.waiting = false;
    if (mode_ != kRecording || !undo_.NewestSeparator())
        return;
    mode_ = kUndoing;
    ++walking_;
    ++walkCount_;
    // When nothing can be recorded (levels set to 0, the reserve gone) the group is undone
    // but cannot be redone, and what the redo stack held no longer fits the model.
    const bool keep = IsRecording();
    while (!undo_.Newest()->IsSeparator()) {
        TUndo* record = undo_.Newest();
        if (record->Swap() && keep)
            MoveRecord(record, redo_);
        undo_.PopNewest(true);
    }
    auto* separator = static_cast<SeparatorUndo*>(undo_.Newest());
    const int16_t changeCode = separator->ChangeCode();
    if (keep)
        MoveRecord(separator, redo_);
    undo_.PopNewest(true);
    --groupCount_;
    --walking_;
    if (!keep)
        DestroyAll(redo_);
    FinishWalk();
    Broadcast(changeCode);
}

void UndoManager::Redo()
{
    waiting_.waiting = false;
    if (mode_ != kRecording)
        return;
    TUndo* top = redo_.Newest();
    if (!top || !top->IsSeparator())
        return;
    mode_ = kRedoing;
    ++walking_;
    ++walkCount_;
    const bool keep = IsRecording();
    const int16_t changeCode = static_cast<SeparatorUndo*>(top)->ChangeCode();
    if (keep)
        MoveRecord(top, undo_);
    redo_.PopNewest(true);
    while (!redo_.IsEmpty() && !redo_.Newest()->IsSeparator()) {
        TUndo* record = redo_.Newest();
        if (record->Swap() && keep)
            MoveRecord(record, undo_);
        redo_.PopNewest(true);
    }
    if (keep) {
        ++groupCount_;
    } else {
        // The older groups no longer fit the model once this one cannot be undone.
        DestroyAll(undo_);
        groupCount_ = 0;
    }
    --walking_;
    FinishWalk();
    Broadcast(changeCode);
}

bool UndoManager::UndoMenuText(std::string& text)
{
    while (!undo_.IsEmpty() && undo_.Newest()->IsSeparator()) {
        undo_.PopNewest(true);
        --groupCount_;
    }
    if (auto* separator = static_cast<const SeparatorUndo*>(undo_.NewestSeparator())) {
        text = MenuText(kUndoLabelId, separator->Name(), kUndoKeyId);
        return true;
    }
    text = Loaded(kCantUndoId);
    return false;
}

bool UndoManager::RedoMenuText(std::string& text)
{
    TUndo* top = redo_.Newest();
    if (top && top->IsSeparator()) {
        text = MenuText(kRedoLabelId, static_cast<SeparatorUndo*>(top)->Name(), kRedoKeyId);
        return true;
    }
    text = Loaded(kNothingToRedoId);
    return false;
}

void UndoManager::DiscardGroup()
{
    // A group still waiting for its first record holds nothing: the older group stays.
    if (waiting_.waiting) {
        waiting_.waiting = false;
        return;
    }
    if (!undo_.NewestSeparator())
        return;
    ++walking_;
    while (!undo_.Newest()->IsSeparator())
        undo_.PopNewest(true);
    undo_.PopNewest(true);
    --groupCount_;
    --walking_;
}

void UndoManager::DiscardThroughPut()
{
    // The open group has received nothing yet: the records below belong to older groups.
    if (waiting_.waiting)
        return;
    ++walking_;
    // The refused edit's records stand in the open group: its separator, and every older
    // group, stay even when the group holds no field edit.
    while (!undo_.IsEmpty() && !undo_.Newest()->IsSeparator()) {
        const bool wasPut = undo_.Newest()->IsPut();
        undo_.PopNewest(true);
        if (wasPut)
            break;
    }
    --walking_;
}

void UndoManager::Clear()
{
    // A long history takes a while to free: the busy pointer shows meanwhile.
    const bool wasBusy = busyPointer_ && busyPointer_(true);
    // Objects owned by records of either stack are freed: nothing else owns them.
    DestroyAll(undo_);
    DestroyAll(redo_);
    groupCount_ = 0;
    if (busyPointer_)
        busyPointer_(wasBusy);
}

void UndoManager::Enable() { mode_ = kRecording; }

void UndoManager::DisableAndClear()
{
    Clear();
    groupCount_ = 0;
    mode_ = kOff;
}

void UndoManager::ClearOnLowMemory()
{
    UndoManager* manager = theManager;
    if (manager && (!manager->undo_.IsEmpty() || !manager->redo_.IsEmpty())) {
        if (manager->walking_ == 0 && !manager->building_) {
            manager->Clear();
            manager->groupBroken_ = true;
            return;  // memory was freed: the allocation is retried
        }
        // The stacks are in use (a walk, or a record half built in its page): they are
        // cleared as soon as that is over; for now the next stage has to help.
        manager->pendingClear_ = true;
    }
    SetNewHandlers(&ReserveHandler);
}

int32_t& GetUndoLevelsSetting()
{
    UndoManager* manager = UndoManager::Instance();
    return manager ? manager->UndoLevelsSetting() : GetGeneralSettings().undoLevels;
}

uint8_t& GetUndoUnlimitedSetting()
{
    UndoManager* manager = UndoManager::Instance();
    return manager ? manager->UndoUnlimitedSetting() : GetGeneralSettings().undoUnlimited;
}

bool UndoIsRecording()
{
    UndoManager* manager = UndoManager::Instance();
    return manager && manager->IsRecording();
}
