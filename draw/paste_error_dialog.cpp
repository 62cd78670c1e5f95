/*
 * Reports one paste fault in a dialog and turns the way it was closed into continue or stop. The
 * constructor fills in the texts and takes down the busy pointer, and the destructor puts the
 * earlier pointer state back. RunPasteErrorDialog wraps both around one showing of the dialog.
 */
#include "draw/paste_error_dialog.h"

#include "core/pointer_set.h"
#include "core/res_message.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {
constexpr uint16_t kMessageText = 6508;
constexpr uint16_t kSuppressBox = 6509;
}  // namespace

PasteErrorDialog::PasteErrorDialog(::Window* parent, const char* caption, const char* text)
    : StandardDialog(parent, kPasteErrorDialogId, nullptr, true), message_(this, kMessageText),
      suppress_(this, kSuppressBox), pointerWindow_(parent)
{
    if (caption && *caption)
        SetText(caption);
    message_.SetText(text ? text : "");
    // The paste is busy, but the user has to answer: the arrow is shown meanwhile.
    wasBusy_ = SetBusyPointer(pointerWindow_, false);
    EnableHelp(true);
}

PasteErrorDialog::~PasteErrorDialog() { SetBusyPointer(pointerWindow_, wasBusy_); }

long PasteErrorDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(kPasteErrorDialogId);
    return 0;
}

long PasteErrorDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    // Other controls, such as the suppress box, leave the dialog open.
    if (event.GetControlID() == win::IDOK || event.GetControlID() == win::IDCANCEL)
        EndDlg(event.GetControlID());
    return 0;
}

int16_t RunPasteErrorDialog(win::HWND owner, const char* caption, const char* text, bool& suppressLater)
{
    PasteErrorDialog dialog(::Window::FromHandle(owner), caption, text);
    // On this path suppressLater keeps the value the caller gave it.
    if (!dialog.isValid())
        return win::IDCANCEL;
    const int16_t answer = dialog.Show();
    // The check box is read while the dialog object still exists, whatever the answer was.
    suppressLater = dialog.SuppressLater();
    return answer == win::IDOK ? int16_t(win::IDOK) : int16_t(win::IDCANCEL);
}

void InstallPasteErrorDialog() { SetPasteErrorDialogRunner(&RunPasteErrorDialog); }
