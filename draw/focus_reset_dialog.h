// FocusResetDialog: an invisible modal dialog off the screen. Shown, it clicks its own button and
// ends; destroyed, it gives the focus back to the top of the focus stack as every modal dialog
// does. Sheets and panes run it to hand the focus back.
#pragma once

#include <memory>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

inline constexpr uint16_t kFocusResetDialogId = 6692;
inline constexpr uint16_t kFocusResetButtonId = 101;

class FocusResetDialog : public PaneDialog {
public:
    // With show set, the dialog runs its modal loop at once until it ends itself.
    FocusResetDialog(::Window* parent, bool show);

    long Activate(const Event& event) override;
    long ButtonClick(const ControlEvt& event) override;

private:
    void PostClick();

    PushButton button_;
    bool clickPosted_ = false;
};
