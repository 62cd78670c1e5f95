/*
 * Runs the dialog that edits one formula field. The list boxes and word buttons put field names
 * into the text edit, and nothing typed there reaches the live formula before OK. A name is
 * checked when its field is validated and again on OK, the text on OK alone. TakeFormula goes
 * through length, blank text, name, scratch compile, dependency and trial evaluation in that
 * order, and a refusal leaves the dialog open. ShowSecondarySide settles at opening which
 * sub-record controls remain.
 */
#include "filters/edit_formula_dialog.h"

#include "core/res_message.h"
#include "core/result.h"
#include "core/string.h"
#include "files/services/files_services.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/formula_library.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "model/dialogs/list_box_field_choices.h"
#include "model/field_list.h"
#include "model/formula_descriptor.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <cstring>
#include <strings.h>

namespace ids = edit_formula_ids;
namespace messages = edit_formula_messages;

namespace {

constexpr uint16_t kSumWordId = 6128;      // "SUM", then "AVG", "MIN", "MAX"
constexpr uint16_t kRelatedWordId = 6610;  // "Res"
// Two field names alike in this many first characters may clash in a database.
constexpr int16_t kDatabaseNameChars = 10;

bool FormulasTake(DataRecord& record, int16_t index) { return FieldAcceptsFormulas(record.FieldTypeOf(index)); }

void FillFormulaFields(DataRecord& record, ListBox& list)
{
    ListBoxFieldChoices choices(list);
    FillFieldListBoxIf(record, choices, &FormulasTake);
    list.ChangeSelection(0);
}

// Another field whose short name shares the first characters with the name, -1 when none.
int16_t FieldAlikeInDatabases(DataRecord& record, const std::string& name, int16_t own)
{
    for (int16_t position = 0; position < record.TotalFieldCount(); ++position) {
        const int16_t index = record.FieldIndexAt(position);
        char other[kFieldNameBuffer] = {};
        record.GetFieldName(index, other);
        // Case is ignored and at most ten characters count: TotalCostsA and totalcostsB are alike,
        // while Cost and Cost2 differ at the fifth, where the shorter one ends. Nameless fields
        // and the field itself are passed over.
        if (index != own && other[0] && strncasecmp(other, name.c_str(), std::size_t(kDatabaseNameChars)) == 0)
            return index;
    }
    return -1;
}

// Empty when nothing is selected, which the insert methods take as nothing to do.
std::string SelectedText(ListBox& list)
{
    const int16_t at = list.GetSelection();
    return at >= 0 ? list.GetString(at) : std::string();
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The formula's fields of the record itself (not one inside SUM, AVG, MIN, MAX or Res) lead
// back to the field.
bool ReachesField(const FormulaTokenList& formula, DataRecord& record, int16_t field)
{
    const std::vector<Token>& tokens = formula.Tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool scoped = i + 1 < tokens.size() && tokens[i + 1].type == token_types::Scope;
        // FieldDependsOn holds for a field and itself, so a text that names the edited formula
        // directly is caught as well as one that gets there through another formula or a filter.
        if (tokens[i].type == token_types::FieldRef && !scoped && FieldDependsOn(record, tokens[i].word, field))
            return true;
    }
    return false;
}

}  // namespace

EditFormulaDialog::EditFormulaDialog(::Window* parent, ChangeNode* parentNode, DataRecord& prototype,
                                     FormulaDescriptor& field, int16_t fieldIndex)
    : StandardDialog(parent, ids::Dialog, parentNode), prototype_(prototype), field_(field), fieldIndex_(fieldIndex),
      openingText_(field.Source())
{
    // The controls must exist before ShowSecondarySide runs, since that fills secondaryFields_.
    name_ = std::make_unique<Edit>(this, ids::Name);
    text_ = std::make_unique<Edit>(this, ids::Text);
    mainFields_ = std::make_unique<ListBox>(this, ids::MainFields);
    secondaryFields_ = std::make_unique<ListBox>(this, ids::SecondaryFields);
    name_->SetTextLimit(kNameChars);
    text_->SetTextLimit(kTextChars);
    name_->SetText(field_.formulaName);
    text_->SetText(field_.Source());
    win::SetDlgItemText(Handle(), ids::MainCaption, prototype_.KindName());
    FillFormulaFields(prototype_, *mainFields_);
    ShowSecondarySide();
    EnableHelp(true);
}

EditFormulaDialog::~EditFormulaDialog() = default;

// Has three outcomes: without a separate sub-record the whole side is hidden; a record with
// related records keeps Sum, Avg, Min and Max; another keeps Res. Field instead. In the first case
// hasSecondary_ stays false, and InsertScopedField then does nothing.
void EditFormulaDialog::ShowSecondarySide()
{
    DataRecord* sub = prototype_.RelatedRecord();
    const auto hide = [&](std::initializer_list<uint16_t> controls) {
        for (uint16_t id : controls)
            win::ShowWindow(ControlHandle(id), win::SW_HIDE);
    };
    const std::initializer_list<uint16_t> aggregates = {ids::Sum, ids::Avg, ids::Min, ids::Max, ids::AggregateFrame};
    if (!sub || sub == &prototype_) {
        // A kind without sub-records (resources): nothing to reach.
        hide({ids::SecondaryCaption, ids::SecondaryFields, ids::RelatedField});
        hide(aggregates);
        return;
    }
    hasSecondary_ = true;
    if (prototype_.HasRelatedRecords())
        hide({ids::RelatedField});
    else
        hide(aggregates);
    win::SetDlgItemText(Handle(), ids::SecondaryCaption, sub->KindName());
    FillFormulaFields(*sub, *secondaryFields_);
}

void EditFormulaDialog::InsertAtCaret(const std::string& text)
{
    // A selection in the text gives way to the inserted words; the focus goes back to the text so
    // that typing can go on after the click.
    text_->ReplaceSelection(text.c_str());
    win::SetFocus(text_->Handle());
}

void EditFormulaDialog::InsertMainField()
{
    const std::string name = SelectedText(*mainFields_);
    if (!name.empty())
        InsertAtCaret(name);
}

// Wraps the selected sub-record field in the word with that string id: Cost and SUM give
// SUM(Cost).
void EditFormulaDialog::InsertScopedField(uint16_t wordId)
{
    const std::string name = SelectedText(*secondaryFields_);
    if (!hasSecondary_ || name.empty())
        return;
    InsertAtCaret(LoadResText(wordId) + "(" + name + ")");
}

uint16_t EditFormulaDialog::ValidateName()
{
    const std::string name = name_->GetText();
    // An unchanged name passes without a search or a warning. An accepted new name is not stored
    // here: field_ keeps the old one, so TakeFormula runs these checks again.
    if (name == field_.formulaName)
        return 0;
    uint16_t refused = 0;
    if (!IsIdentifier(name.c_str())) {
        refused = messages::InvalidName;
    } else {
        const int16_t other = FindFieldByName(prototype_, name.c_str());
        // The search may come upon the edited field itself, which is no clash.
        if (other >= 0 && other != fieldIndex_)
            refused = messages::NameInUse;
    }
    if (refused != 0) {
        ShowError(refused, Handle());
        name_->SetText(field_.formulaName);
        name_->SetModified(false);
        return refused;
    }
    if (FieldAlikeInDatabases(prototype_, name, fieldIndex_) >= 0)
        ShowWarning(messages::SimilarName, Handle());
    name_->SetModified(false);
    return 0;
}

bool EditFormulaDialog::IsValidatedField(int16_t controlId) { return controlId == ids::Name || controlId == ids::Text; }

bool EditFormulaDialog::ValidateField(int16_t fieldId, int16_t, int16_t)
{
    // The text is checked whole when OK is clicked.
    return fieldId != ids::Name || ValidateName() == 0;
}

// Tries the text on a token list of its own, so the live formula's text stays as it is. The
// dependency test stands before the evaluation, which would otherwise run a formula that leads
// back to itself. Returns 0 when the text passes.
uint16_t EditFormulaDialog::CheckScratch(const char* text, ErrorReport& report)
{
    FormulaTokenList scratch;
    if (const ::Result compiled = scratch.Compile(text, &prototype_, report); compiled.failed())
        return compiled.code();
    if (ReachesField(scratch, prototype_, fieldIndex_)) {
        report.Set(messages::DependsOnItself, "");
        return messages::DependsOnItself;
    }
    // probe goes in true; if it comes back false, the expression counts as one that cannot be
    // evaluated.
    bool probe = true;
    (void)scratch.Evaluate(&prototype_, &probe);  // only the type is wanted
    if (!probe) {
        report.Set(messages::CannotEvaluate, "");
        return messages::CannotEvaluate;
    }
    return 0;
}

void EditFormulaDialog::ShowReport(ErrorReport& report)
{
    ShowErrorText(report.Format(), Handle());
    win::SetFocus(text_->Handle());
}

void EditFormulaDialog::TakeFormula()
{
    GetFilesServices().markSetupFileChanged(SetupFileBit::Formulas);
    std::string text = text_->GetText();
    if (text.size() > std::size_t(FormulaDescriptor::kSourceChars)) {
        ShowError(messages::TooLong, Handle());
        win::SetFocus(text_->Handle());
        return;
    }
    // Emptying the text does not refuse OK: the formula becomes 0, shown in the edit as well, and
    // the checks below get that instead of a blank.
    if (IsBlank(text)) {
        text = "0";
        text_->SetText("0");
    }
    if (ValidateName() != 0)
        return;
    // The checks see the new name, so that the text may name the formula by it; the formula
    // keeps its old name and text until every check passed.
    const std::string oldName = field_.formulaName;
    const std::string newName = name_->GetText().substr(0, std::size_t(kNameChars));
    field_.SetFormulaName(newName.c_str());
    ErrorReport report;
    // The name alone has to be put back, since the text was compiled into the scratch list and not
    // into field_.
    if (CheckScratch(text.c_str(), report) != 0) {
        field_.SetFormulaName(oldName.c_str());
        ShowReport(report);
        return;
    }
    ErrorReport ignored;
    (void)CompileFormulaField(field_, text.c_str(), &prototype_, ignored);  // the scratch compiled it
    if (FormulaTokenList* live = CompiledFormulaOf(field_)) {
        bool probe = true;
        (void)live->Evaluate(&prototype_, &probe);  // sets the result type
    }
    // Must follow the evaluation above, which sets the result type.
    TakeResultType(field_);
    EndDlg(1);
}

void EditFormulaDialog::Cancel()
{
    // The formula was never changed: nothing to restore.
    EndDlg(2);
}

long EditFormulaDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // Cancel comes before the pending check, so a name that would be refused cannot keep the
    // dialog from closing.
    if (id == win::IDCANCEL) {
        Cancel();
        return 0;
    }
    if (!CheckPendingField(kTriggerButton, id))
        return 0;
    switch (id) {
    case ids::Use:
        InsertMainField();
        break;
    case ids::Sum:
    case ids::Avg:
    case ids::Min:
    case ids::Max:
        // The words' string ids run in the order of the buttons' ids: for Min, 5527 - 5525 = 2,
        // and 6128 + 2 = 6130 is MIN. Reordering either set breaks the match.
        InsertScopedField(uint16_t(kSumWordId + (id - ids::Sum)));
        break;
    case ids::RelatedField:
        InsertScopedField(kRelatedWordId);
        break;
    case win::IDOK:
        TakeFormula();
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

long EditFormulaDialog::ListBoxClk(const ControlEvt& event)
{
    StandardDialog::ListBoxClk(event);
    // A name from the other list needs SUM or another word around it, so it goes in by a button
    // and not from here.
    if (event.GetControlID() == ids::MainFields)
        InsertMainField();
    return 0;
}

long EditFormulaDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
