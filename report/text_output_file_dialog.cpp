/*
 * Offers one edit field for a file name and stores the outcome in two members, the name and the
 * cancelled flag, which the caller reads after the dialog ends.
 */
#include "report/text_output_file_dialog.h"

#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"

namespace {

constexpr uint16_t kNameField = 6433;

}  // namespace

TextOutputFileDialog::TextOutputFileDialog(::Window* parent)
    : StandardDialog(parent, kTextOutputFileDialogId), field_(this, kNameField)
{
    field_.SetTextLimit(kNameLimit);
    field_.SetText("");
    EnableHelp(true);
}

long TextOutputFileDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDOK:
        // The cut holds the stored name to 79 characters whatever the field returns: a text of 85
        // keeps its first 79.
        name_ = field_.GetText().substr(0, size_t(kNameLimit));
        cancelled_ = false;
        EndDlg(win::IDOK);
        return 0;
    case win::IDCANCEL:
        // A name kept by an earlier OK must not outlive a Cancel.
        name_.clear();
        cancelled_ = true;
        EndDlg(win::IDCANCEL);
        return 0;
    default:
        return StandardDialog::ButtonClick(event);
    }
}

long TextOutputFileDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(kTextOutputFileDialogId);
    return 0;
}
