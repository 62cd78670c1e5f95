// The Sort Tasks and Sort Resources dialogs, one design over two record kinds: four keys,
// each a field of the kind's field list and a direction. OK stores the keys and sorts the
// order the views show (in an outline order each group of siblings within its parent), unless
// a batch records without performing; while a batch records, the sort is recorded as a batch
// command. The dialogs record no undo: the command that opens them saves the order first.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

#include <array>
#include <cstdint>
#include <memory>

class ChangeNode;
class DataRecord;
class Project;

namespace SortIds {
inline constexpr uint16_t kTasksDialog = 1677;
inline constexpr uint16_t kTasksFieldBoxes = 1678;      // 1678 to 1681
inline constexpr uint16_t kTasksDirectionBoxes = 1682;  // 1682 to 1685
inline constexpr uint16_t kResourcesDialog = 1727;
inline constexpr uint16_t kResourcesFieldBoxes = 1728;
inline constexpr uint16_t kResourcesDirectionBoxes = 1732;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kAscending = 68;
inline constexpr uint16_t kDescending = 69;
inline constexpr uint16_t kTasksCommandName = 1336;      // "Sort Tasks"
inline constexpr uint16_t kResourcesCommandName = 1337;  // "Sort Res."
inline constexpr int16_t kTasksCommandKind = 15;
inline constexpr int16_t kResourcesCommandKind = 16;
inline constexpr uint16_t kTasksUndoGroup = 4064;      // "Sort Tasks"
inline constexpr uint16_t kResourcesUndoGroup = 4065;  // "Sort Resources"
}  // namespace SortIds

class SortDialog : public StandardDialog {
public:
    static constexpr int kKeys = 4;

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ComboBox& FieldBox(int key) { return *fieldBoxes_[std::size_t(key)]; }
    ComboBox& DirectionBox(int key) { return *directionBoxes_[std::size_t(key)]; }
    // Records the sort command with the keys as they now stand.
    void RecordCommand();

protected:
    // Fills the boxes from the record kind's fields; presets them from the keys when there
    // are keys to show.
    SortDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId, uint16_t fieldBoxes,
               uint16_t directionBoxes, uint16_t commandName, int16_t commandKind, int16_t sortChangeCode);
    void FillAndPreset(DataRecord& prototype, bool preset);

    // False when there is nothing to sort (OK then just closes).
    virtual bool HasTarget() const = 0;
    virtual bool KeyAscending(int key) const = 0;
    virtual int16_t KeyField(int key) const = 0;
    virtual void StoreKey(int key, int16_t field, bool ascending) = 0;
    virtual void SortOrder() = 0;
    // Whether the busy pointer stands over the whole OK or over the sort alone.
    virtual bool BusyOverWholeOk() const = 0;

private:
    DataRecord* prototype_ = nullptr;
    uint16_t dialogId_;
    uint16_t commandName_;
    int16_t commandKind_;
    int16_t sortChangeCode_;
    std::array<std::unique_ptr<ComboBox>, kKeys> fieldBoxes_;
    std::array<std::unique_ptr<ComboBox>, kKeys> directionBoxes_;
};

// Sorts the active project's current order by its keys.
class SortTasksDialog final : public SortDialog {
public:
    explicit SortTasksDialog(::Window* parent, ChangeNode* parentNode = nullptr);

protected:
    bool HasTarget() const override;
    bool KeyAscending(int key) const override;
    int16_t KeyField(int key) const override;
    void StoreKey(int key, int16_t field, bool ascending) override;
    void SortOrder() override;
    bool BusyOverWholeOk() const override { return true; }
};

// Sorts the project's current order (sheet order, or siblings within each parent of the WBS or
// OBS outline) by its sort keys, keeping tasks with equal keys in their order; records no undo.
// The project is marked as not saved.
void SortProjectTasks(Project& project);

// The Sort Tasks command (286): the group "Sort Tasks" opened (change code 13) with the order
// being sorted saved, the dialog run modally, the group dropped unless OK was pressed.
int16_t RunSortTasks(::Window* owner);
