/*
 * Runs the dialog that edits the header and footer libraries. Before it opens, HoldActivePageItems
 * takes each active item out of its library, puts a copy in its place and keeps the original as
 * the item that prints. The dialog then works on the libraries directly, using a Group to run the
 * same code for headers and footers, with headerIndex_ and footerIndex_ as the selections.
 * Conclude drops the originals and makes the selected entries active, either on OK or when the
 * dialog is destroyed.
 */
#include "report/header_footer_dialog.h"

#include <tuple>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "files/setup_file_flags.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/report_item.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"

namespace ids = header_footer_dialog_ids;

namespace {

// Headers and footers share one setup bit, so a change to either library marks both.
void MarkHeaderFooterLibraryChanged() { GetFilesServices().markSetupFileChanged(SetupLibraryBit::HeadersFooters); }

void SetCurrentPageItem(int16_t kind, ReportLibraryItem* item)
{
    // Any kind other than the header kind is taken as the footer.
    if (kind == kPageHeaderKind)
        SetActiveHeaderItem(item);
    else
        SetActiveFooterItem(item);
}

// The layout editing of the run: none yet, the item stays as it is.
void KeepLayout(::Window*, int16_t, ReportLibraryItem&) {}

}  // namespace

// Answers false when a library is missing or a copy cannot be made. A library without an active
// item is no failure: its slots in held simply stay as they were.
bool HoldActivePageItems(HeldPageItems& held)
{
    ReportLibrary* headers = TheHeaderLibrary();
    ReportLibrary* footers = TheFooterLibrary();
    if (!headers || !footers)
        return false;
    // Both copies are made before either library is touched, so a failure with the second leaves
    // both libraries unchanged.
    std::unique_ptr<ReportLibraryItem> headerCopy, footerCopy;
    if (headers->Active() && !(headerCopy = CopyLibraryItem(*headers->Active(), kPageHeaderKind)))
        return false;
    if (footers->Active() && !(footerCopy = CopyLibraryItem(*footers->Active(), kPageFooterKind)))
        return false;
    for (auto [library, copy, slot, placed] : {std::tuple{headers, &headerCopy, &held.header, &held.headerCopy},
                                               std::tuple{footers, &footerCopy, &held.footer, &held.footerCopy}}) {
        ReportLibraryItem* active = library->Active();
        if (!active)
            continue;
        // The local pointer is still needed after the library forgets its active item: Unlink uses
        // it to hand the original over to held.
        library->ForgetActive();
        *slot = library->Unlink(active);
        *placed = library->InsertSorted(std::move(*copy));
        // The held item prints as the current one while the dialog is open.
        SetCurrentPageItem(library->Kind(), slot->get());
    }
    return true;
}

// Takes over the held originals, which must live as long as the dialog because they are the
// current items meanwhile. A null runLayout is replaced by KeepLayout, so Edit can call it without
// a test.
HeaderFooterDialog::HeaderFooterDialog(::Window* parent, ChangeNode* parentNode, HeldPageItems held,
                                       HeaderFooterLayoutRunner runLayout)
    : StandardDialog(parent, ids::kDialog, parentNode), held_(std::move(held)),
      runLayout_(runLayout ? runLayout : &KeepLayout), headerNew_(this, ids::kHeaderNew),
      headerCopy_(this, ids::kHeaderCopy), headerDelete_(this, ids::kHeaderDelete), headerEdit_(this, ids::kHeaderEdit),
      footerNew_(this, ids::kFooterNew), footerCopy_(this, ids::kFooterCopy), footerDelete_(this, ids::kFooterDelete),
      footerEdit_(this, ids::kFooterEdit), headerList_(this, ids::kHeaderList), footerList_(this, ids::kFooterList)
{
    for (const Group& group : {HeaderGroup(), FooterGroup()}) {
        const ReportLibrary* library = LibraryOfKind(group.kind);
        // The start selection is the copy's place: a copy at position 3 gives 3, a library with
        // items but no copy gives 0, and an empty or missing one gives -1.
        const ReportLibraryItem* copy = group.kind == kPageHeader ? held_.headerCopy : held_.footerCopy;
        // A library without an active item starts at its first item.
        group.index = !library ? int16_t(-1)
                      : copy   ? int16_t(library->IndexOf(copy))
                               : int16_t(library->Count() ? 0 : -1);
        Fill(group);
    }
    EnableHelp(true);
}

// Covers the ways out that do not pass through OK; after OK the call does nothing.
HeaderFooterDialog::~HeaderFooterDialog() { Conclude(); }

// Rebuilds the whole list from the library and then selects group.index, so callers must update
// the index first.
void HeaderFooterDialog::Fill(const Group& group)
{
    group.list.Clear();
    if (const ReportLibrary* library = LibraryOfKind(group.kind))
        library->FillListBox(group.list);
    group.list.ChangeSelection(group.index);
}

long HeaderFooterDialog::ListBoxSel(const ControlEvt& event)
{
    CheckPendingField(kTriggerListSelect, event.GetControlID());
    const int16_t id = event.GetControlID();
    if (id == ids::kHeaderList || id == ids::kFooterList) {
        const Group group = id == ids::kHeaderList ? HeaderGroup() : FooterGroup();
        group.index = group.list.GetSelection();
        // Choosing another entry is a change in itself, because Conclude makes the selected one
        // active.
        MarkHeaderFooterLibraryChanged();
    }
    return 0;
}

// Opens the entry at the stored index, which ListBoxSel keeps in step with the list, instead of
// asking the list box again.
long HeaderFooterDialog::ListBoxClk(const ControlEvt& event)
{
    CheckPendingField(kTriggerListClick, event.GetControlID());
    const int16_t id = event.GetControlID();
    if (id == ids::kHeaderList || id == ids::kFooterList) {
        const Group group = id == ids::kHeaderList ? HeaderGroup() : FooterGroup();
        if (const ReportLibrary* library = LibraryOfKind(group.kind))
            Edit(group, library->Nth(group.index));
    }
    return 0;
}

// The item leaves the library while it is edited and is then inserted again, so that it lands in
// the right sorted place. A null item, or one the library does not give up, ends the call with
// nothing changed.
void HeaderFooterDialog::Edit(const Group& group, ReportLibraryItem* item)
{
    ReportLibrary* library = LibraryOfKind(group.kind);
    std::unique_ptr<ReportLibraryItem> taken = library && item ? library->Unlink(item) : nullptr;
    if (!taken)
        return;
    // The edited item is the current one while the layout runs, and an open layout editor is
    // notified before the held original takes that place again.
    SetCurrentPageItem(group.kind, taken.get());
    runLayout_(this, group.kind, *taken);
    if (ChangeNode* editor = TheOpenLayoutEditor().node)
        BroadcastChange(editor, change_codes::kReportsChanged, -1);
    // Without a held original this sets the current item to null.
    SetCurrentPageItem(group.kind, (group.kind == kPageHeader ? held_.header : held_.footer).get());
    // The item may come back elsewhere: one edited at index 4 that now sorts first returns at
    // index 0, and the selection follows it there.
    group.index = int16_t(library->IndexOf(library->InsertSorted(std::move(taken))));
    Fill(group);
}

void HeaderFooterDialog::AddNew(const Group& group)
{
    ReportLibrary* library = LibraryOfKind(group.kind);
    ReportLibraryItem* made = library ? library->NewItem(false) : nullptr;
    if (!made)
        return;
    // Edit takes the new item out of the library, inserts it in order, selects it and refills the
    // list, so none of that is repeated here.
    Edit(group, made);
    MarkHeaderFooterLibraryChanged();
}

void HeaderFooterDialog::Delete(const Group& group)
{
    ReportLibrary* library = LibraryOfKind(group.kind);
    if (!library)
        return;
    (void)library->Delete(library->Nth(group.index), false);  // the last item stays
    // When the entry at the end was removed, the selection moves up: with three items and index 2,
    // Nth(2) is now null and the index becomes 1. Otherwise the same index selects the entry that
    // moved up, or the one that was kept.
    if (!library->Nth(group.index) && group.index > 0)
        --group.index;
    Fill(group);
    MarkHeaderFooterLibraryChanged();
}

void HeaderFooterDialog::Copy(const Group& group)
{
    ReportLibrary* library = LibraryOfKind(group.kind);
    const ReportLibraryItem* source = library ? library->Nth(group.index) : nullptr;
    std::unique_ptr<ReportLibraryItem> copy = source ? CopyLibraryItem(*source, group.kind) : nullptr;
    // Reached with no library, no selected entry or a failed copy; the list and the change mark
    // stay as they are.
    if (!copy)
        return;
    // Named before it is inserted, so the sorting sees the final name.
    library->NameCopy(*copy);
    group.index = int16_t(library->IndexOf(library->InsertSorted(std::move(copy))));
    Fill(group);
    MarkHeaderFooterLibraryChanged();
}

long HeaderFooterDialog::ButtonClick(const ControlEvt& event)
{
    CheckPendingField(kTriggerButton, event.GetControlID());
    const ReportLibrary* headers = TheHeaderLibrary();
    const ReportLibrary* footers = TheFooterLibrary();
    switch (event.GetControlID()) {
    case win::IDOK:
        // The selections become active before the dialog ends, so whoever started it finds them in
        // place.
        Conclude();
        EndDlg(1);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    case ids::kHeaderNew:
        AddNew(HeaderGroup());
        break;
    case ids::kHeaderEdit:
        if (headers)
            Edit(HeaderGroup(), headers->Nth(headerIndex_));
        MarkHeaderFooterLibraryChanged();
        break;
    case ids::kHeaderDelete:
        Delete(HeaderGroup());
        break;
    case ids::kHeaderCopy:
        Copy(HeaderGroup());
        break;
    case ids::kFooterNew:
        AddNew(FooterGroup());
        break;
    case ids::kFooterEdit:
        if (footers)
            Edit(FooterGroup(), footers->Nth(footerIndex_));
        MarkHeaderFooterLibraryChanged();
        break;
    case ids::kFooterDelete:
        Delete(FooterGroup());
        break;
    case ids::kFooterCopy:
        Copy(FooterGroup());
        break;
    default:
        // Cancel and the close box do not end the dialog: its changes are made already.
        break;
    }
    return 0;
}

long HeaderFooterDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

// May be called more than once: OK calls it and the destructor calls it again, but only the first
// call has an effect.
void HeaderFooterDialog::Conclude()
{
    if (concluded_)
        return;
    concluded_ = 1;
    // The copies carry every change made in the dialog.
    SetActiveHeaderItem(nullptr);
    SetActiveFooterItem(nullptr);
    // The current items were set to null first because they may point to these originals, which
    // are destroyed here.
    held_.header.reset();
    held_.footer.reset();
    // From here on the chosen entry of each library is its active item, replacing the one held
    // since the dialog was opened.
    if (ReportLibrary* headers = TheHeaderLibrary())
        headers->SetActive(headers->Nth(headerIndex_));
    if (ReportLibrary* footers = TheFooterLibrary())
        footers->SetActive(footers->Nth(footerIndex_));
}

void RunHeaderFooterDialogWith(::Window* owner, ChangeNode* parentNode, HeaderFooterLayoutRunner runLayout)
{
    HeldPageItems held;
    // If the items cannot be held, the user gets the error message and no dialog is created, so
    // there is nothing to conclude.
    if (!HoldActivePageItems(held)) {
        ShowError(ids::kOutOfMemory, owner ? owner->Handle() : win::HWND(0));
        return;
    }
    // A local object, so its destructor concludes the changes before this function returns,
    // however Show came to an end.
    HeaderFooterDialog dialog(owner, parentNode, std::move(held), runLayout);
    dialog.Show();
}

void RunHeaderFooterDialog(::Window* owner, ChangeNode* parentNode)
{
    // The plain form uses the runner that leaves the layout alone; Edit still takes the item out
    // and inserts it again.
    RunHeaderFooterDialogWith(owner, parentNode, &KeepLayout);
}
