#include "core/app_dialog.h"

#include "core/window_wrappers.h"
#include "frame/services/frame_services.h"
#include "platform/user/user.h"

namespace {

uint16_t modalDialogCount = 0;

// The batch window to switch, unless it is the dialog being counted itself.
Window* OtherThan(Window* window, const AppDialog* dialog)
{
    return window != nullptr && window != dialog ? window : nullptr;
}

}  // namespace

uint16_t ModalDialogCount() { return modalDialogCount; }

AppDialog::AppDialog(Window* parent, uint16_t resourceId, bool modal)
    : DialogWindow(parent, resourceId, modal), modalFlag_(modal ? 1 : 0)
{
    if (!modalFlag_)
        return;
    ++modalDialogCount;
    const FrameServices& frame = GetFrameServices();
    if (modalDialogCount == 1) {
        if (Window* batch = OtherThan(frame.batchProcessingDialog, this))
            batch->Disable();
    } else if (modalDialogCount == 2) {
        if (Window* play = OtherThan(frame.batchPlayWindow, this))
            play->Disable();
    }
}

AppDialog::~AppDialog()
{
    if (!modalFlag_ || modalDialogCount == 0)
        return;
    --modalDialogCount;
    const FrameServices& frame = GetFrameServices();
    if (modalDialogCount == 0) {
        if (Window* batch = OtherThan(frame.batchProcessingDialog, this))
            batch->Enable();
    } else if (modalDialogCount == 1) {
        if (Window* play = OtherThan(frame.batchPlayWindow, this))
            play->Enable();
    }
}

long AppDialog::ControlNotify(const ControlEvt& event)
{
    CheckPendingField(kTriggerControlNotify, event.GetControlID());
    return 0;
}

bool AppDialog::IsValidatedField(int16_t) { return false; }

bool AppDialog::ValidateField(int16_t, int16_t, int16_t) { return true; }

bool AppDialog::CheckPendingField(int16_t triggerKind, int16_t triggerControlId)
{
    if (!RememberedFieldLives()) {
        remembered_ = nullptr;
        rememberedId_ = 0;
        // The edit that had the focus when the dialog opened is not taken up until it loses
        // the focus; Enter or a key-driven button acts without moving it, so the field that
        // has the focus now is the pending one.
        TakeUpFocusedField();
        if (!RememberedFieldLives())
            return true;
    }
    if (!remembered_->isValid() || !remembered_->isModified())
        return true;
    return ValidateField(rememberedId_, triggerKind, triggerControlId);
}

long AppDialog::ButtonClick(const ControlEvt& event)
{
    CheckPendingField(kTriggerButton, event.GetControlID());
    return 0;
}

long AppDialog::EditFocusChg(const ControlEvt& event)
{
    if (event.GetControlID() == 0)
        return 0;
    const int16_t id = event.GetControlID();
    if (!event.isFocusGained()) {
        // The edit that has the focus when the dialog opens got it before the derived dialog
        // and its fields existed: it is taken up when it loses the focus, so that the next
        // check sees it.
        if (!RememberedFieldLives())
            Remember(id, event.GetControl());
        return 0;
    }
    CheckPendingField(kTriggerEditFocus, id);
    Remember(id, event.GetControl());
    return 0;
}

void AppDialog::Remember(int16_t id, win::HWND control)
{
    if (!IsValidatedField(id))
        return;
    Window* window = Window::FromHandle(control);
    if (auto* edit = dynamic_cast<Edit*>(window)) {
        remembered_ = edit;
        rememberedId_ = id;
        rememberedHandle_ = control;
        rememberedWindow_ = window;
    }
}

void AppDialog::TakeUpFocusedField()
{
    const win::HWND focus = win::GetFocus();
    if (focus == 0 || win::GetParent(focus) != Handle())
        return;
    Remember(win::GetDlgCtrlID(focus), focus);
}

bool AppDialog::RememberedFieldLives() const
{
    return remembered_ != nullptr && rememberedWindow_ != nullptr && win::IsWindow(rememberedHandle_) &&
           Window::FromHandle(rememberedHandle_) == rememberedWindow_;
}

long AppDialog::ListBoxClk(const ControlEvt& event)
{
    CheckPendingField(kTriggerListClick, event.GetControlID());
    return 0;
}

long AppDialog::ListBoxSel(const ControlEvt& event)
{
    CheckPendingField(kTriggerListSelect, event.GetControlID());
    return 0;
}

CenteredDialog::CenteredDialog(Window* parent, uint16_t resourceId, bool modal) : AppDialog(parent, resourceId, modal)
{
    if (isValid())
        CenterOnScreen(Handle());
}
