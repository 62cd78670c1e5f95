// The Clear? question asked before the file dialog clears (closes) a file: Save / Discard /
// Cancel when the file has unsaved changes, else Clear / Cancel.
#pragma once

#include "draw/standard_dialog.h"

#include <cstdint>

namespace clear_dialog_ids {
inline constexpr uint16_t Dialog = 6667;
inline constexpr uint16_t SaveButton = 6668;
inline constexpr uint16_t DiscardButton = 6669;
inline constexpr uint16_t CancelButton = 6670;
inline constexpr uint16_t UnsavedText = 6671;
inline constexpr uint16_t NamedText = 6672;
inline constexpr uint16_t UnnamedText = 6673;
inline constexpr uint16_t ClearButton = 6674;
inline constexpr uint16_t DefaultCancelButton = 2;
}  // namespace clear_dialog_ids

class ClearDialog final : public StandardDialog {
public:
    // unsavedBit: the type's bit (FileKindUnsavedBit, files/file_kinds.h); answer receives
    // SavePromptAnswer Save, Discard (for Discard and Clear) or Cancel.
    ClearDialog(::Window* owner, uint16_t unsavedBit, int16_t& answer);
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event&) override { return 0; }

private:
    int16_t& answer_;
};

// Whether the current file of the type of the bit has unsaved changes.
bool CurrentFileUnsaved(uint16_t unsavedBit);
