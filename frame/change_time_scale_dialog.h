// The Change Time Scale dialog (DIALOG 6332): the duration unit (minute to month) in which the
// selected tasks of every open project express their durations. The command runs it in the
// undo group "Set Time Scale", so that one Undo restores every task it changed.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

class ChangeNode;

namespace change_time_scale_ids {
inline constexpr uint16_t Dialog = 6332;
inline constexpr uint16_t TimeScale = 6333;
inline constexpr uint16_t HelpButton = 8;
inline constexpr uint16_t UndoGroupName = 7562;  // "Set Time Scale"
}  // namespace change_time_scale_ids

class ChangeTimeScaleDialog : public StandardDialog {
public:
    ChangeTimeScaleDialog(::Window* parent, ChangeNode* parentNode);

    ComboBox& TimeScale() { return *timeScale_; }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    void Accept();

    std::unique_ptr<ComboBox> timeScale_;
};

// The Change Time Scale command (748): the dialog in its undo group, kept only when OK
// changed a task. Answers the dialog's result.
int16_t RunChangeTimeScale(::Window* owner, ChangeNode* parentNode);
