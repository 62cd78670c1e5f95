// The Setup changes dialog: at exit, the setup libraries with unsaved changes and the choice
// to save or discard them (or to go on working); at the end of start-up, the libraries that
// could not be opened for writing, to be acknowledged. The caller's answer, preset before the
// dialog runs, receives the button chosen (SetupChangesAnswer, files/setup_file_flags.h).
#pragma once

#include "draw/standard_dialog.h"
#include "files/setup_file_flags.h"

#include <cstdint>

namespace setup_changes_ids {
inline constexpr uint16_t Dialog = 6637;
inline constexpr uint16_t SaveButton = 6638;
inline constexpr uint16_t DiscardButton = 6639;  // OK in the access-problem mode
inline constexpr uint16_t Heading = 6640;
inline constexpr uint16_t Question = 6655;
inline constexpr uint16_t CancelButton = 2;
}  // namespace setup_changes_ids

class SetupChangesDialog final : public StandardDialog {
public:
    SetupChangesDialog(::Window* owner, const SetupChangesContent& content, int16_t& answer);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event&) override { return 0; }

private:
    int16_t& answer_;
};
