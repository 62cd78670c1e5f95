// The Renumber Tasks and Renumber Resources dialogs, one design over two record kinds: a
// starting number and an increment, each an integer from 1 to 32767, and OK renumbering the
// records in the order the views show them when the last number given stays within 32767.
// The dialogs record no undo: the command that opens them saves every number first.
#pragma once

#include "core/field_controls.h"
#include "draw/standard_dialog.h"

#include <cstdint>

class ChangeNode;

namespace RenumberIds {
inline constexpr uint16_t kTasksDialog = 2527;
inline constexpr uint16_t kTasksStart = 2528;
inline constexpr uint16_t kTasksIncrement = 2529;
inline constexpr uint16_t kResourcesDialog = 2577;
inline constexpr uint16_t kResourcesStart = 2578;
inline constexpr uint16_t kResourcesIncrement = 2579;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kStartRefused = 6704;
inline constexpr uint16_t kIncrementRefused = 6705;
inline constexpr uint16_t kTooLarge = 6706;
inline constexpr uint16_t kTasksUndoGroup = 4062;      // "Renumber Tasks"
inline constexpr uint16_t kResourcesUndoGroup = 4063;  // "Renumber Resources"
}  // namespace RenumberIds

// Whether numbering count records from start by increment stays within 32767.
bool RenumberingFits(int16_t start, int16_t increment, int32_t count);

class RenumberDialog : public StandardDialog {
public:
    int16_t Start() const { return start_; }
    int16_t Increment() const { return increment_; }
    SingleLineField& StartField() { return startField_; }
    SingleLineField& IncrementField() { return incrementField_; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

protected:
    RenumberDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId, uint16_t startId, uint16_t incrementId,
                   int16_t changeCode);

    // False when there is nothing to renumber (the dialog then just closes).
    virtual bool HasRecords() const = 0;
    virtual int32_t RecordCount() const = 0;
    virtual void Renumber(int16_t start, int16_t increment) = 0;

private:
    void ShowNumber(SingleLineField& field, int16_t value);

    uint16_t dialogId_;
    int16_t changeCode_;
    int16_t start_ = 1;
    int16_t increment_ = 1;
    SingleLineField startField_;
    SingleLineField incrementField_;
};

// Renumbers the tasks of the active project in its order.
class RenumberTasksDialog final : public RenumberDialog {
public:
    explicit RenumberTasksDialog(::Window* parent, ChangeNode* parentNode = nullptr);

protected:
    bool HasRecords() const override;
    int32_t RecordCount() const override;
    void Renumber(int16_t start, int16_t increment) override;
};

// The Renumber Tasks command (284): the group "Renumber Tasks" opened (change code 11) with
// every task's Task# saved, the dialog run modally, the group dropped unless it renumbered.
int16_t RunRenumberTasks(::Window* owner);
