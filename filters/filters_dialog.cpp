/*
 * Runs the dialog that lists, creates, copies, edits, deletes and activates the filters of one
 * set. The event handlers keep currentIndex_ in step with the list box and resolve it to
 * context_.selected just before an action runs. The box entries and the filter list must stay in
 * the same order, because an index into one is used for the other. The Edit Filter dialog shares
 * the context and reports a cancelled edit by clearing the selected filter. Views are told when
 * the active filter is replaced or edited.
 */
#include "filters/filters_dialog.h"

#include "core/change_node.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/files_services.h"
#include "filters/built_in_filters.h"
#include "filters/edit_filter_dialog.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/formula_library.h"
#include "filters/services/filter_services.h"
#include "frame/main_frame.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "model/dialogs/list_box_field_choices.h"
#include "model/field_list.h"
#include "model/formula_descriptor.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

#include <cstring>

namespace ids = filters_dialog_ids;
namespace messages = filters_dialog_messages;

namespace {

constexpr int kNameBytes = Filter::kNameChars + 2;  // the numbered names keep to 80 characters
constexpr uint16_t kFormulaWordId = 6368;           // "Formula"

std::string NumberedName(const std::string& base, const char* infix, int32_t number, bool blank)
{
    String name(base.c_str(), kNameBytes);
    MakeNumberedName(name, infix, number, kNameBytes, blank);
    return name.Text();
}

}  // namespace

// Stops at the first formula field whose compiled formula refers to the filter, so text names one
// user even if there are several. A kind without a table is skipped.
bool FormulaUsingFilter(Filter* filter, std::string* text)
{
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind) {
        FormulaTable* table = FormulaTableOf(kind);
        if (!table)
            continue;
        for (FormulaDescriptor& field : table->entries)
            if (FormulaRefersTo(CompiledFormulaOf(field), filter)) {
                if (text)
                    *text = LoadResText(kFormulaWordId) + " " + field.formulaName;
                return true;
            }
    }
    return false;
}

FiltersDialog::FiltersDialog(::Window* parent, ChangeNode* parentNode, int16_t kind)
    : StandardDialog(parent, ids::Dialog, parentNode), kind_(kind), context_(FilterSetContextOf(kind))
{
    list_ = std::make_unique<ListBox>(this, ids::FilterList);
    SetText(LoadResText(context_.tasks ? ids::TaskCaption : ids::ResourceCaption).c_str());
    if (context_.filters) {
        ListBoxFieldChoices choices(*list_);
        context_.filters->FillListBox(choices);
        const int16_t active = context_.filters->PositionOf(context_.activeFilter ? context_.activeFilter() : nullptr);
        // PositionOf gives a negative value when the active filter is not in the list, and the
        // first entry is then chosen.
        currentIndex_ = active >= 0 ? active : int16_t(0);
    }
    list_->ChangeSelection(currentIndex_);
    EnableHelp(true);
}

FiltersDialog::~FiltersDialog() = default;

Filter* FiltersDialog::FilterAtCurrent() const
{
    return context_.filters ? context_.filters->At(currentIndex_) : nullptr;
}

void FiltersDialog::SelectEntry(int16_t index)
{
    currentIndex_ = index;
    list_->ChangeSelection(index);
}

void FiltersDialog::RunEditFilter(bool isNew)
{
    {
        // The inner block destroys the edit dialog before this one takes the focus back.
        EditFilterDialog dialog(this, this, context_, isNew);
        dialog.Show();
    }
    SetFocus();
}

std::string FiltersDialog::ProposedNewName() const
{
    const std::string base = LoadResText(ids::UntitledName);
    for (int32_t number = 1;; ++number) {
        // Numbers are tried from 1 until one is free, so a gap left by a deleted filter is filled
        // again.
        const std::string name = NumberedName(base, nullptr, number, true);
        // The user's filters are fields of the kind as well.
        if (FindFieldByName(*context_.prototype, name.c_str()) < 0 && !context_.filters->FindByName(name.c_str()))
            return name;
    }
}

std::string FiltersDialog::ProposedCopyName(const std::string& copied) const
{
    const std::string infix = LoadResText(ids::CopyInfix);
    std::string base = copied;
    // Drops an earlier copy ending, so that a copy of "Late Copy 2" is numbered from "Late"
    // instead of gaining a second ending. The search starts at 1 because a match at 0 would leave
    // an empty base.
    if (const std::size_t at = base.find(infix, 1); at != std::string::npos)
        base.resize(at);
    for (int32_t number = 1;; ++number) {
        const std::string name = NumberedName(base, infix.c_str(), number, false);
        if (!context_.filters->FindByName(name.c_str()))
            return name;
    }
}

void FiltersDialog::NewFilter()
{
    GetFilesServices().markSetupFileChanged(SetupFileBit::Filters);
    auto made = std::make_unique<Filter>("", uint8_t(0), nullptr);
    // The name is proposed before the filter joins the list, so the search for a free name cannot
    // meet the filter itself.
    made->SetName(ProposedNewName().c_str());
    Filter* filter = context_.filters->Add(std::move(made));
    context_.selected = filter;
    RunEditFilter(true);
    // The filter was in the list while it was edited, so a cancelled edit has to take it out
    // again. The list box has no entry for it yet and needs no change.
    if (!context_.selected) {
        context_.filters->Remove(filter);
        return;
    }
    (void)list_->AddString(filter->Name().c_str());
    SelectEntry(int16_t(list_->GetCount() - 1));
}

void FiltersDialog::CopyFilter()
{
    Filter* original = context_.selected;
    if (!original->IsCopyable()) {
        ShowError(messages::CannotCopy, Handle());
        SetFocus();
        return;
    }
    GetFilesServices().markSetupFileChanged(SetupFileBit::Filters);
    auto copy = std::make_unique<Filter>("", uint8_t(0), nullptr);
    copy->CopyFrom(*original);
    // Named after CopyFrom, so that the copy ends up with its own name whatever CopyFrom brought
    // along.
    copy->SetName(ProposedCopyName(original->Name()).c_str());
    Filter* added = context_.filters->Add(std::move(copy));
    (void)list_->AddString(added->Name().c_str());
    SelectEntry(int16_t(list_->GetCount() - 1));
}

void FiltersDialog::EditFilter()
{
    Filter* filter = context_.selected;
    if (filter->IsFixed()) {
        ShowError(messages::CannotEdit, Handle());
        SetFocus();
        return;
    }
    RunEditFilter(false);
    // A cancelled edit leaves the list box, the setup file mark and the views alone.
    if (!context_.selected)
        return;
    GetFilesServices().markSetupFileChanged(SetupFileBit::Filters);
    // The edit may have renamed the filter, so its entry is replaced at the same index, which
    // keeps the box in step with the filter list.
    const int16_t at = currentIndex_;
    (void)list_->DeleteString(at);
    (void)list_->InsertString(at, filter->Name().c_str());
    SelectEntry(at);
    // Editing changes which records the filter passes without changing which filter is active, so
    // the views have to be told even though the active filter is the same one.
    if (context_.activeFilter && context_.activeFilter() == filter)
        BroadcastChange(this, context_.changeCode, -1);
}

void FiltersDialog::DeleteFilter()
{
    Filter* filter = context_.selected;
    if (filter->IsFixed()) {
        ShowError(messages::CannotDelete, Handle());
        SetFocus();
        return;
    }
    std::string user;
    // The second check runs only if the first finds no user, so user holds the name from whichever
    // check succeeded.
    if (IsFilterNameInUse(filter, &user) || FormulaUsingFilter(filter, &user)) {
        ShowErrorArgs2(messages::InUse, filter->Name().c_str(), user.c_str(), Handle());
        SetFocus();
        return;
    }
    GetFilesServices().markSetupFileChanged(SetupFileBit::Filters);
    // Asked before the removal, because the filter pointer is no longer valid after it.
    const bool wasActive = context_.activeFilter && context_.activeFilter() == filter;
    // The frame lets go of the filter while it still exists. Remove destroys it, so this call and
    // the clearing of selected must come first.
    if (MainFrame* frame = MainFrame::Current())
        frame->ForgetFilter(filter);
    context_.selected = nullptr;
    context_.filters->Remove(filter);
    if (wasActive) {
        // The list's first filter is "All Tasks" or "All Resources".
        context_.setActiveFilter(context_.filters->At(0));
        BroadcastChange(this, context_.changeCode, -1);
    }
    (void)list_->DeleteString(currentIndex_);
    // Deleting the last entry would leave the index past the end: with five entries and index 4,
    // four remain and the index becomes 3.
    if (currentIndex_ >= list_->GetCount())
        currentIndex_ = int16_t(list_->GetCount() - 1);
    // The filter made active stays the choice, so that OK does not replace it at once.
    if (wasActive)
        currentIndex_ = 0;
    SelectEntry(currentIndex_);
}

void FiltersDialog::TakeSelection()
{
    Filter* chosen = context_.selected;
    // Compared before the new filter is set, since afterwards the two would be equal and the views
    // would never be told.
    const bool changed = context_.activeFilter() != chosen;
    context_.setActiveFilter(chosen);
    EndDlg(win::IDOK);
    if (changed)
        BroadcastChange(this, context_.changeCode, -1);
    if (BatchIsRecording())
        (void)GetBatchServices().recordSelect(
            context_.tasks ? batch_kinds::SelectTaskFilter : batch_kinds::SelectResourceFilter, chosen->Name().c_str());
}

long FiltersDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    lastButton_ = uint16_t(event.GetControlID());
    // Resolved anew for each click, since an earlier action may have cleared it or left it on
    // another filter. The handlers below use it without a null test, which the early return
    // allows.
    context_.selected = FilterAtCurrent();
    if (!context_.selected)
        return 0;
    switch (lastButton_) {
    case win::IDOK:
        TakeSelection();
        break;
    case ids::New:
        NewFilter();
        break;
    case ids::Copy:
        CopyFilter();
        break;
    case ids::Edit:
        EditFilter();
        break;
    case ids::Delete:
        DeleteFilter();
        break;
    default:
        break;
    }
    return 0;
}

long FiltersDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    // Moving the selection only records the index. The filter is looked up when a button or list
    // box click acts on it.
    context_.selected = nullptr;
    if (event.GetControlID() == ids::FilterList)
        currentIndex_ = list_->GetSelection();
    return 0;
}

long FiltersDialog::ListBoxClk(const ControlEvt& event)
{
    StandardDialog::ListBoxClk(event);
    lastButton_ = uint16_t(event.GetControlID());
    if (event.GetControlID() != ids::FilterList)
        return 0;
    currentIndex_ = list_->GetSelection();
    context_.selected = FilterAtCurrent();
    // Takes the same path as the Edit button, including the refusal of fixed filters.
    if (context_.selected)
        EditFilter();
    return 0;
}

long FiltersDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(context_.tasks ? ids::TaskHelp : ids::ResourceHelp);
    return 0;
}

void RunFiltersDialog(::Window* owner, ChangeNode* parentNode, int16_t kind)
{
    FiltersDialog dialog(owner, parentNode, kind);
    dialog.Show();
}
