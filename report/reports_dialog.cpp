/*
 * Drives a dialog over the shared report library, which the handlers fetch through
 * TheReportLibrary and leave alone when it is null. A click in the list makes the chosen item the
 * library's active one, so Edit, Delete and Copy work on the active item and not on a list index.
 * Code that changes the library then flags the setup file, and where items or names may differ
 * FillList rebuilds the list from the library. Finish tells an open layout editor about the
 * changes and records a new choice before it ends the dialog.
 */
#include "report/reports_dialog.h"

#include <memory>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "files/setup_file_flags.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "report/report_settings_dialog.h"

namespace ids = reports_dialog_ids;

namespace {

void MarkReportLibraryChanged() { GetFilesServices().markSetupFileChanged(SetupLibraryBit::Reports); }

}  // namespace

// FillList runs first so that the list shows the active report; the same index is then kept for
// Finish to compare with. Without a library it stays -1.
ReportsDialog::ReportsDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::kDialog, parentNode), new_(this, ids::kNew), copy_(this, ids::kCopy),
      delete_(this, ids::kDelete), edit_(this, ids::kEdit), list_(this, ids::kList)
{
    FillList();
    if (const ReportLibrary* library = TheReportLibrary())
        indexAtOpening_ = int16_t(library->ActiveIndex());
    EnableHelp(true);
}

// Clears before the library test, so a missing library leaves an empty list and not stale names.
// The selection is set again from the library, since clearing the list drops it.
void ReportsDialog::FillList()
{
    const ReportLibrary* library = TheReportLibrary();
    list_.Clear();
    if (!library)
        return;
    library->FillListBox(list_);
    list_.ChangeSelection(int16_t(library->ActiveIndex()));
}

long ReportsDialog::ListBoxSel(const ControlEvt& event)
{
    CheckPendingField(kTriggerListSelect, event.GetControlID());
    ReportLibrary* library = TheReportLibrary();
    if (event.GetControlID() != ids::kList || !library)
        return 0;
    // An index with no item behind it gives null and leaves the active report as it was.
    if (ReportLibraryItem* chosen = library->Nth(list_.GetSelection())) {
        library->SetActive(chosen);
        MarkReportLibraryChanged();
    }
    return 0;
}

long ReportsDialog::ListBoxClk(const ControlEvt& event)
{
    CheckPendingField(kTriggerListClick, event.GetControlID());
    if (event.GetControlID() == ids::kList)
        EditActive();
    return 0;
}

// Refills the list and marks the library whether or not the settings dialog ended with OK, because
// its result is not looked at here.
void ReportsDialog::EditActive()
{
    ReportLibrary* library = TheReportLibrary();
    if (!library || !library->Active())
        return;
    EditReportInSettingsDialog(this, this, *library, library->Active());
    FillList();
    MarkReportLibraryChanged();
}

void ReportsDialog::AddNew()
{
    ReportLibrary* library = TheReportLibrary();
    ReportLibraryItem* made = library ? library->NewItem(false) : nullptr;
    if (!made)
        return;
    // Outside the library while it is edited; it joins the library only with OK.
    std::unique_ptr<ReportLibraryItem> item = library->Unlink(made);
    uint8_t cancelled = 0;
    {
        // The settings dialog works on a raw pointer to the item, so the inner block ends the
        // dialog while the item still exists. On a cancel the unique_ptr then deletes the unlinked
        // item and the library is as before.
        ReportSettingsDialog dialog(this, this, item.get(), &cancelled);
        dialog.Show();
    }
    if (cancelled)
        return;
    // InsertSorted takes ownership and returns the item, which becomes active before FillList so
    // that the list opens on the new report.
    library->SetActive(library->InsertSorted(std::move(item)));
    FillList();
    MarkReportLibraryChanged();
}

long ReportsDialog::ButtonClick(const ControlEvt& event)
{
    CheckPendingField(kTriggerButton, event.GetControlID());
    ReportLibrary* library = TheReportLibrary();
    switch (event.GetControlID()) {
    case win::IDOK:
        Finish();
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    case ids::kNew:
        AddNew();
        break;
    case ids::kEdit:
        EditActive();
        break;
    case ids::kDelete:
        if (library) {
            (void)library->DeleteActive(true);  // the last report stays
            FillList();
            MarkReportLibraryChanged();
        }
        break;
    case ids::kCopy:
        // A copy refreshes the list and marks the library only when CopyActive reports success.
        if (library && library->CopyActive(true)) {
            MarkReportLibraryChanged();
            FillList();
        }
        break;
    default:
        // Cancel and the close box do not end the dialog: its changes are made already.
        break;
    }
    return 0;
}

long ReportsDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

void ReportsDialog::Finish()
{
    if (ChangeNode* editor = TheOpenLayoutEditor().node)
        BroadcastChange(editor, change_codes::kReportLibraryChanged, -1);
    const ReportLibrary* library = TheReportLibrary();
    // Compares list positions: opened at 2 and closed at 4, the active report's name is recorded;
    // closed at 2 again, nothing is.
    if (library && list_.GetSelection() != indexAtOpening_ && library->Active())
        RecordSetActiveReport(library->Active()->Name().Text());
    EndDlg(1);
}

void RunReportsDialog(::Window* owner, ChangeNode* parentNode)
{
    ReportsDialog dialog(owner, parentNode);
    dialog.Show();
}

void ShowNoActiveReportNotice(win::HWND owner) { ShowInfo(ids::kNoActiveReport, owner); }

// Marks the library after the dialog even when it was cancelled; the return value alone tells the
// caller whether OK was chosen. A null owner is allowed for the notice, which then gets a zero
// window handle.
bool EditActiveReportSettings(::Window* owner, ChangeNode* parentNode)
{
    ReportLibrary* library = TheReportLibrary();
    if (!library || !library->Active()) {
        ShowNoActiveReportNotice(owner ? owner->Handle() : win::HWND(0));
        return false;
    }
    const bool accepted = EditReportInSettingsDialog(owner, parentNode, *library, library->Active());
    MarkReportLibraryChanged();
    return accepted;
}
