// The Paste error dialog: the fault of one pasted value, whether to keep quiet about the rest of
// the paste, and Continue or Stop. The message boxes run it through their paste-error seam once
// InstallPasteErrorDialog has been called.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

inline constexpr uint16_t kPasteErrorDialogId = 6507;

class PasteErrorDialog : public StandardDialog {
public:
    PasteErrorDialog(::Window* parent, const char* caption, const char* text);
    long ButtonClick(const ControlEvt& event) override;
    bool SuppressLater() const { return suppress_.isChecked(); }
    CheckBox& SuppressBox() { return suppress_; }

private:
    FixedText message_;
    CheckBox suppress_;
};

// Answers IDOK (Continue) or IDCANCEL (Stop) and whether later errors are to be suppressed.
int16_t RunPasteErrorDialog(win::HWND owner, const char* caption, const char* text, bool& suppressLater);
void InstallPasteErrorDialog();
