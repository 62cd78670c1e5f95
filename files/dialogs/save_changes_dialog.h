// The Save / Discard / Cancel prompt of closing and exiting (and Save / Close / Cancel for a
// project never saved): the message of the question and three buttons. The caller's answer,
// preset before the prompt runs, receives the button chosen.
#pragma once

#include "draw/standard_dialog.h"

#include <cstdint>

namespace save_changes_ids {
inline constexpr uint16_t Dialog = 6517;
inline constexpr uint16_t SaveButton = 6518;
inline constexpr uint16_t ThirdButton = 6519;  // Discard or Close
inline constexpr uint16_t Message = 6520;
inline constexpr uint16_t CancelButton = 2;
}  // namespace save_changes_ids

class SaveChangesDialog final : public StandardDialog {
public:
    // saveMode: SavePromptMode Discard or Close (files/save_prompts.h).
    SaveChangesDialog(::Window* owner, int16_t saveMode, uint16_t messageId, int16_t& answer);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event&) override { return 0; }

private:
    int16_t& answer_;
    int16_t saveMode_;
};
