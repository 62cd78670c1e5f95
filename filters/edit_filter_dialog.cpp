/*
 * Runs the dialog that edits the selected filter in place: an accepted name or logic goes straight
 * into the filter, and a copy taken on opening lets Cancel put everything back. Changed entries
 * are checked when a button or list event comes in, and a refused one is reported and replaced by
 * the filter's present value. OK closes the dialog only if the filter does not depend on itself.
 * Events of the cell field and the field list are handed to the edit bar, which the criteria grid
 * shares.
 */
#include "filters/edit_filter_dialog.h"

#include "core/res_message.h"
#include "core/string.h"
#include "draw/window_helpers.h"
#include "files/services/files_services.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_criteria_grid.h"
#include "filters/filter_list.h"
#include "filters/filter_logic_list.h"
#include "filters/filter_set_context.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "model/field_list.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

#include <strings.h>

namespace ids = edit_filter_ids;
namespace messages = edit_filter_messages;

namespace {

// Two field names alike in this many first characters may clash in a database.
constexpr int16_t kDatabaseNameChars = 10;

// Another field than the filter's own whose short name begins with the name's first
// characters.
bool FieldAlikeInDatabases(DataRecord& record, const std::string& name, const Filter& own)
{
    // Positions are turned into field indexes first, as the names and filters are looked up by
    // index. Case is ignored and ten characters count: "TotalHours1" and "TotalHours2" are alike,
    // "Total" and "TotalHours" are not.
    for (int16_t position = 0; position < record.TotalFieldCount(); ++position) {
        const int16_t index = record.FieldIndexAt(position);
        char other[kFieldNameBuffer] = {};
        // Cleared for each field, so that a name left unwritten reads as empty and is skipped.
        record.GetFieldName(index, other);
        if (other[0] && record.FilterOfField(index) != &own &&
            strncasecmp(other, name.c_str(), std::size_t(kDatabaseNameChars)) == 0)
            return true;
    }
    return false;
}

}  // namespace

EditFilterDialog::EditFilterDialog(::Window* parent, ChangeNode* parentNode, FilterSetContext& context, bool isNew)
    : StandardDialog(parent, ids::Dialog, parentNode), context_(context),
      backup_(std::make_unique<Filter>("", uint8_t(0), nullptr))
{
    name_ = std::make_unique<Edit>(this, ids::Name);
    logic_ = std::make_unique<Edit>(this, ids::Logic);
    // Must be taken before anything in the dialog can change the filter, since Cancel restores
    // exactly this state.
    backup_->CopyFrom(Edited());
    name_->SetTextLimit(kTextChars);
    logic_->SetTextLimit(kTextChars);
    name_->SetText(Edited().Name().c_str());
    logic_->SetText(Edited().LogicText().c_str());
    const win::RECT anchor = ControlArea(Handle(), ids::EditBarPlace);
    (void)CreateEditBar(this, Point(anchor.left, anchor.top), uint16_t(kEditBarOkId), uint16_t(kEditBarCancelId),
                        ids::CellField, ids::FieldCharacters, true, ids::FieldList, bar_);
    // The bar must exist by now, because the grid is given its parts. The callback shows the logic
    // text the grid passes on and clears the modified mark, so that ValidateChangedFields does not
    // treat it as typed by the user.
    grid_ = std::make_unique<FilterCriteriaGrid>(*this, context_, bar_.Parts(), ControlArea(Handle(), ids::GridPlace),
                                                 [this](const std::string& text) {
                                                     logic_->SetText(text.c_str());
                                                     logic_->SetModified(false);
                                                 });
    // In the Tab order the grid stands after the name.
    (void)win::SetWindowPos(grid_->Handle(), name_->Handle(), 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
    if (isNew) {
        win::SetFocus(name_->Handle());
        name_->SetSelection(0, -1);
    }
    SetText(LoadResText(context_.tasks ? ids::TaskCaption : ids::ResourceCaption).c_str());
    EnableHelp(true);
}

EditFilterDialog::~EditFilterDialog()
{
    // The grid goes before the bar whose parts it was given.
    grid_.reset();
    bar_ = EditBar{};
}

// Needs a selected filter; Cancel clears the selection, so nothing may call this afterwards.
Filter& EditFilterDialog::Edited() const { return *context_.selected; }

bool EditFilterDialog::IsValidatedField(int16_t controlId) { return controlId == ids::Name || controlId == ids::Logic; }

bool EditFilterDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // A bad entry never blocks Cancel.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    if (fieldId == ids::Name)
        return ValidateName();
    if (fieldId == ids::Logic)
        return ValidateLogic();
    return true;
}

bool EditFilterDialog::ValidateName()
{
    const std::string text = name_->GetText().substr(0, std::size_t(Filter::kNameChars + 1));
    // Cleared up front, so the entry counts as handled whether it is accepted or refused.
    name_->SetModified(false);
    Filter& filter = Edited();
    // Puts the filter's present name back, returns the focus to the field and gives false, so that
    // a check can end with this call.
    const auto refuse = [&](uint16_t message) {
        ShowError(message, Handle());
        name_->SetText(filter.Name().c_str());
        name_->SetModified(false);
        win::SetFocus(name_->Handle());
        return false;
    };
    if (!IsIdentifier(text.c_str()))
        return refuse(messages::InvalidName);
    // The clash checks are skipped when only the case differs, as the filter's own name would be
    // found: "overdue" can become "Overdue".
    if (strcasecmp(text.c_str(), filter.Name().c_str()) != 0) {
        DataRecord& record = *context_.prototype;
        const Filter* namesake = context_.filters ? context_.filters->FindByName(text.c_str()) : nullptr;
        if (FindFieldByName(record, text.c_str()) >= 0 || namesake)
            return refuse(messages::NameInUse);
        // Likeness in the first characters only warns; the name is still taken.
        if (FieldAlikeInDatabases(record, text, filter))
            ShowWarning(messages::SimilarName, Handle());
    }
    filter.SetName(text.c_str());
    return true;
}

bool EditFilterDialog::ValidateLogic()
{
    const std::string text = logic_->GetText().substr(0, std::size_t(Filter::kNameChars + 1));
    logic_->SetModified(false);
    Filter& filter = Edited();
    // Compiled into a separate list first, so that a bad text leaves the filter's own logic
    // untouched.
    FilterLogicList trial;
    ErrorReport report;
    bool valid = trial.Compile(text.c_str(), filter, report).ok();
    if (valid) {
        // Compiling is not enough: the logic is also tried on the prototype record, and one that
        // cannot be evaluated completely is refused.
        bool complete = true;
        (void)trial.Evaluate(*context_.prototype, true, &complete);
        if (!complete) {
            report.Set(messages::CannotEvaluate, "");
            valid = false;
        }
    }
    if (!valid) {
        ShowErrorText(report.Format(), Handle());
        logic_->SetText(filter.LogicText().c_str());
        logic_->SetModified(false);
        win::SetFocus(logic_->Handle());
        return false;
    }
    ErrorReport ignored;  // the same text compiled above
    (void)filter.CompileLogic(text.c_str(), ignored);
    // Read back from the filter, so the field shows what the filter now holds.
    logic_->SetText(filter.LogicText().c_str());
    logic_->SetModified(false);
    return true;
}

void EditFilterDialog::ValidateChangedFields(int16_t triggerControlId)
{
    (void)CheckPendingField(kTriggerButton, triggerControlId);
    // An entry typed while the focus never left its field is checked as well.
    if (name_->isModified())
        (void)ValidateName();
    // An entry that CheckPendingField has already put through validation has lost its modified
    // mark and is not checked twice.
    if (logic_->isModified())
        (void)ValidateLogic();
}

void EditFilterDialog::TakeFilter()
{
    GetFilesServices().markSetupFileChanged(SetupFileBit::Filters);
    // The dialog stays open with the edits kept, so the user can break the circle or cancel. A
    // circle may run through other filters, as when X uses Y and Y uses X.
    if (Edited().RefersToItself(context_.prototype)) {
        ShowError(messages::DependsOnItself, Handle());
        SetFocus();
        return;
    }
    EndDlg(win::IDOK);
}

void EditFilterDialog::Cancel()
{
    // Restoring has to come before the selection is cleared, since Edited() dereferences it. The
    // null selection left behind goes with the cancelled result.
    Edited().CopyFrom(*backup_);
    context_.selected = nullptr;
    EndDlg(win::IDCANCEL);
}

long EditFilterDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // In a Windows dialog Esc sends the Cancel id while the focus may still be in a field, so the
    // focus is moved to the button.
    if (id == win::IDCANCEL)
        win::SetFocus(ControlHandle(win::IDCANCEL));
    // A refused entry was reported and reverted; the button acts on the filter's value.
    if (id != win::IDCANCEL)
        ValidateChangedFields(id);
    switch (id) {
    case win::IDOK:
        TakeFilter();
        break;
    case win::IDCANCEL:
        Cancel();
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    case ids::Delete:
        // Changed entries have been checked by now, so the rows are deleted from a filter that
        // holds its last accepted logic.
        grid_->DeleteSelectedRows();
        break;
    default:
        break;
    }
    return 0;
}

long EditFilterDialog::EditChange(const ControlEvt& event)
{
    // The bar's parts are null until the constructor makes the bar and again after the destructor
    // drops it, so events arriving then go to the base class.
    if (event.GetControlID() == int16_t(ids::CellField) && bar_.field) {
        bar_.field->ForwardEvent(event);
        return 0;
    }
    return StandardDialog::EditChange(event);
}

long EditFilterDialog::ListBoxSel(const ControlEvt& event)
{
    (void)CheckPendingField(kTriggerListSelect, event.GetControlID());
    // The pending entry is checked before the popup acts on the chosen field.
    if (event.GetControlID() == int16_t(ids::FieldList) && bar_.popup)
        bar_.popup->Select();
    return 0;
}

long EditFilterDialog::ListBoxClk(const ControlEvt& event)
{
    (void)CheckPendingField(kTriggerListClick, event.GetControlID());
    // Takes the item just as ListBoxSel does; only the trigger kind given to the check differs, so
    // the two should be changed together.
    if (event.GetControlID() == int16_t(ids::FieldList) && bar_.popup)
        bar_.popup->Select();
    return 0;
}

long EditFilterDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
