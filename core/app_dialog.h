// AppDialog: the root of the program's dialogs. It counts the modal dialogs that are open (the
// Batch Processing dialog and the batch play window are switched off beneath them) and runs the
// field-validation protocol: the last validated edit that got the focus is checked when the
// focus moves to another edit, a button is clicked, a list box is clicked or changes, or a
// derived dialog reports a further control notification.
#pragma once

#include <cstdint>

#include "platform/classlib/dialog_window.h"
#include "platform/classlib/edit.h"

// What made a pending field be checked.
enum FieldTrigger : int16_t {
    kTriggerEditFocus = 0,
    kTriggerButton = 1,
    kTriggerControlNotify = 2,
    kTriggerListClick = 3,
    kTriggerListSelect = 4,
};

// Modal dialogs open now; 0 whenever none is.
uint16_t ModalDialogCount();

class AppDialog : public DialogWindow {
public:
    AppDialog(Window* parent, uint16_t resourceId, bool modal);
    ~AppDialog() override;

    // A further control notification for derived dialogs; checks the pending field.
    virtual long ControlNotify(const ControlEvt& event);
    // Whether the edit with this id takes part in validation.
    virtual bool IsValidatedField(int16_t controlId);
    // Checks the text of the changed field; a refusing dialog reports the fault itself.
    virtual bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId);

    // True when no remembered edit is pending or it is unmodified, else ValidateField's answer.
    bool CheckPendingField(int16_t triggerKind, int16_t triggerControlId);

    long ButtonClick(const ControlEvt& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;

    bool IsModalDialog() const { return modalFlag_ != 0; }
    // Null once the remembered edit has been destroyed.
    Edit* RememberedField() const { return RememberedFieldLives() ? remembered_ : nullptr; }
    int16_t RememberedFieldId() const { return rememberedId_; }

private:
    // Makes a validated edit the remembered one.
    void Remember(int16_t id, win::HWND control);
    // Makes the validated edit of this dialog that has the focus the remembered one.
    void TakeUpFocusedField();
    // A dialog may destroy one of its fields while it stays open: the remembered edit counts
    // only while its window still belongs to it.
    bool RememberedFieldLives() const;

    Edit* remembered_ = nullptr;
    int16_t rememberedId_ = 0;
    uint8_t modalFlag_ = 0;
    // The remembered edit's window and the class-library object it belonged to when taken up.
    win::HWND rememberedHandle_ = 0;
    const Window* rememberedWindow_ = nullptr;
};

// A dialog centred on the screen as soon as it exists.
class CenteredDialog : public AppDialog {
public:
    CenteredDialog(Window* parent, uint16_t resourceId, bool modal);
};

// The centred modeless form; only the Batch Processing dialog derives from it.
class CenteredModelessDialog : public CenteredDialog {
public:
    CenteredModelessDialog(Window* parent, uint16_t resourceId) : CenteredDialog(parent, resourceId, false) {}
};
