/*
 * Takes two typed texts and, on OK, writes them as one row straight into the caller's list, which
 * must outlive the dialog because only a reference is kept.
 */
#include "database/add_parameter_dialog.h"

#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = add_parameter_ids;

AddConnectionParameterDialog::AddConnectionParameterDialog(::Window* parent, ParameterRows& rows, std::size_t position)
    : StandardDialog(parent, ids::Dialog), rows_(rows), position_(position),
      identifierField_(this, ids::IdentifierField), displayNameField_(this, ids::DisplayNameField)
{
    EnableHelp(true);
    identifierField_.SetFocus();
}

long AddConnectionParameterDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDOK: {
        const std::string identifier = identifierField_.GetText();
        // The dialog assigns to an existing slot and does not grow the list. A position past the
        // end writes nothing, yet the result is still IDOK.
        if (!identifier.empty() && position_ < rows_.size())
            rows_[position_] = {identifier, displayNameField_.GetText(), "?"};
        EndDlg(win::IDOK);
        break;
    }
    case win::IDCANCEL:
        EndDlg(win::IDCANCEL);
        break;
    case ids::HelpButton:
        return HelpRequest(event);
    default:
        break;
    }
    return 0;
}

long AddConnectionParameterDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
