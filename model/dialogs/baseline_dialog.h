// The Save Baseline and Remove Baseline dialogs: one class, which asks whether the baseline
// is saved (or removed) for the selected tasks or for all tasks of the projects that have
// marks, and runs the baseline command on the choice.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

#include <cstdint>

class ChangeNode;

namespace BaselineDialogIds {
inline constexpr uint16_t kSaveDialog = 6682;
inline constexpr uint16_t kSaveSelected = 6683;
inline constexpr uint16_t kSaveAll = 6684;
inline constexpr uint16_t kRemoveDialog = 6687;
inline constexpr uint16_t kRemoveSelected = 6688;
inline constexpr uint16_t kRemoveAll = 6689;
}  // namespace BaselineDialogIds

class BaselineDialog : public StandardDialog {
public:
    // Opening marks the active project's active task when no view marked any task, so that
    // "Selected Tasks" saves that one task; without an active project neither choice is open.
    BaselineDialog(::Window* owner, ChangeNode* parentNode, bool save);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    PushButton& SelectedTasks() { return selected_; }
    PushButton& AllTasks() { return all_; }
    bool Saves() const { return save_ != 0; }

private:
    uint8_t save_;
    uint16_t helpTopic_;
    PushButton selected_;
    PushButton all_;
};

// The Save Baseline (289) and Remove Baseline (290) commands: the group "Baseline Save" or
// "Baseline Remove" opened (refresh code 9), the dialog run modally, the group dropped when it
// changed nothing, change code 9 broadcast. Answers the dialog's result (1 changed, 0 not).
int16_t RunBaselineCommand(::Window* owner, bool save);
