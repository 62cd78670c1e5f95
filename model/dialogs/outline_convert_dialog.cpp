/*
 * Keeps the chosen direction in a pair of radio buttons and hands it, with the kind, to
 * RunCodeConversion. The format dialog works on the same structure, so the mask is rebuilt after
 * it closes.
 */
#include "model/dialogs/outline_convert_dialog.h"

#include "core/res_message.h"
#include "frame/services/frame_services.h"
#include "model/dialogs/code_format_dialog.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

CodeConvertDialog::CodeConvertDialog(::Window* owner, CodeKind kind, CodeStructure& structure)
    : StandardDialog(owner, kCodeConvertDialogId), kind_(kind), structure_(structure),
      mask_(this, code_convert_controls::Mask), outlineToCode_(this, code_convert_controls::OutlineToCode),
      codeToOutline_(this, code_convert_controls::CodeToOutline)
{
    // The kind indexes the three captions, so its value must lie between 0 and 2.
    SetText(LoadResText(kCodeConvertCaptions[size_t(kind)]).c_str());
    outlineToCode_.SetCheck(true);
    codeToOutline_.SetCheck(false);
    RefreshMask();
    EnableHelp(true);
}

// Only one button is read, so each change of direction must set both.
ConvertDirection CodeConvertDialog::Direction() const
{
    return codeToOutline_.isChecked() ? ConvertDirection::CodeToOutline : ConvertDirection::OutlineToCode;
}

void CodeConvertDialog::RefreshMask()
{
    String mask;
    structure_.MaskText(mask);
    mask_.SetText(mask.Text());
}

// The result of Show is not needed: on Cancel the format dialog restores the structure itself.
void CodeConvertDialog::RunFormatDialog()
{
    CodeFormatDialog dialog(this, structure_);
    dialog.Show();
}

long CodeConvertDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case code_convert_controls::OutlineToCode:
        outlineToCode_.SetCheck(true);
        codeToOutline_.SetCheck(false);
        return 0;
    case code_convert_controls::CodeToOutline:
        codeToOutline_.SetCheck(true);
        outlineToCode_.SetCheck(false);
        return 0;
    case code_convert_controls::Edit:
        RunFormatDialog();
        RefreshMask();
        return 0;
    case code_convert_controls::Convert:
        // The conversion runs while this dialog is still open to serve as its owner. The dialog
        // ends with IDOK even if nothing was converted; Converted() tells the difference.
        converted_ = RunCodeConversion(kind_, Direction(), this);
        EndDlg(win::IDOK);
        return 0;
    case win::IDCANCEL:
        EndDlg(win::IDCANCEL);
        return 0;
    case code_convert_controls::Help:
        HelpRequest(event);
        return 0;
    default:
        return StandardDialog::ButtonClick(event);
    }
}

long CodeConvertDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(kCodeConvertDialogId);
    return 0;
}
