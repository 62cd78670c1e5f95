/*
 * Shows the formula names of one record kind in a list box and opens the selected one for editing,
 * then broadcasts what changed. The list is filled in the order of the kind's formula table, so a
 * list position is also the index into the table's entries; whatever changes the list must keep
 * that match. The Edit button and a click reported by the list both end in EditSelected, which
 * edits the table's entry itself. The chosen type decides which table is shown and which change
 * code is broadcast.
 */
#include "filters/formulas_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "filters/edit_formula_dialog.h"
#include "filters/formula_library.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "model/data_record.h"
#include "model/formula_descriptor.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

#include <cstring>

namespace ids = formulas_dialog_ids;

namespace {

// The combo box's items: Task, Resource, Project, Assignment.
constexpr uint16_t kTypeChoices[] = {0, 6160, 6161, 6162, 495, 0};

// Maps explicitly, so that formula_types can follow the combo box's order without depending on the
// values of formula_kinds. A type outside the four counts as Task.
int16_t KindOfType(int16_t type)
{
    switch (type) {
    case formula_types::Resource:
        return formula_kinds::Resource;
    case formula_types::Project:
        return formula_kinds::Project;
    case formula_types::Assignment:
        return formula_kinds::Assignment;
    default:
        return formula_kinds::Task;
    }
}

// What the views of the type are told after an edit, so that they compute formula columns again.
int16_t DataChangedCode(int16_t type)
{
    switch (type) {
    case formula_types::Resource:
        return change_codes::kResourceDataChanged;
    case formula_types::Project:
        return change_codes::kProjectListChanged;
    case formula_types::Assignment:
        return change_codes::kAssignmentsChanged;
    default:
        return change_codes::kTaskDataChanged;
    }
}

}  // namespace

// An unknown type, such as 4, becomes Task before it reaches the combo box. The list box must
// exist and type_ must be set before FillList, which uses both.
FormulasDialog::FormulasDialog(::Window* parent, ChangeNode* parentNode, int16_t type)
    : StandardDialog(parent, ids::Dialog, parentNode),
      type_(type >= formula_types::Task && type <= formula_types::Assignment ? type : formula_types::Task)
{
    types_ = std::make_unique<ChoiceComboBox>(this, ids::TypeCombo, kTypeChoices);
    types_->ChangeSelection(type_);
    formulas_ = std::make_unique<ListBox>(this, ids::FormulaList);
    FillList();
    EnableHelp(true);
}

FormulasDialog::~FormulasDialog() = default;

int16_t FormulasDialog::TypeOfCurrentView()
{
    const MainFrame* frame = MainFrame::Current();
    if (!frame)
        return formula_types::Task;
    // The template is tested before the view type, so its answer wins even when the current view
    // is a Resource List.
    if (frame->TemplateType() == view_types::AssignmentsTemplate)
        return formula_types::Assignment;
    switch (frame->CurrentViewType()) {
    case view_types::ResourceList:
        return formula_types::Resource;
    case view_types::ProjectList:
        return formula_types::Project;
    case view_types::DistributionSpreadsheet:
        return formula_types::Assignment;
    default:
        return formula_types::Task;
    }
}

int16_t FormulasDialog::FormulaKind() const { return KindOfType(type_); }

DataRecord* FormulasDialog::Prototype() const { return FormulaPrototypeOf(FormulaKind()); }

// Puts the selection back to the first entry together with the list, since an old position would
// point at a formula of the former kind. Without a table the list stays empty and EditSelected
// does nothing.
void FormulasDialog::FillList()
{
    formulas_->Clear();
    if (const FormulaTable* table = FormulaTableOf(FormulaKind()))
        for (const FormulaDescriptor& field : table->entries)
            (void)formulas_->AddString(field.formulaName);
    formulas_->ChangeSelection(0);
    selected_ = 0;
}

void FormulasDialog::EditSelected(bool always)
{
    FormulaTable* table = FormulaTableOf(FormulaKind());
    DataRecord* prototype = Prototype();
    if (!table || !prototype || selected_ < 0 || selected_ >= FormulaDescriptor::kFormulasPerTable)
        return;
    TheFormulaLibrary().Attach();
    FormulaDescriptor& field = table->entries[selected_];
    // The name is copied because the dialog receives the table's own entry and can change it in
    // place.
    const std::string before = field.formulaName;
    {
        // Formula fields are numbered after the built-in ones: with 40 built-in fields, the
        // formula at position 2 is field 42.
        EditFormulaDialog dialog(this, this, *prototype, field, int16_t(prototype->BuiltInFieldCount() + selected_));
        dialog.Show();
    }
    if (always || before != field.formulaName) {
        // The entry is replaced at its old position to keep list and table in step. A local copy
        // of the position serves all three calls, whatever happens to selected_ meanwhile.
        const int16_t at = selected_;
        (void)formulas_->DeleteString(at);
        (void)formulas_->InsertString(at, field.formulaName);
        formulas_->ChangeSelection(at);
        // Once set, the flag stays set until the dialog closes, even if a later edit restores the
        // old name.
        if (before != field.formulaName)
            namesChanged_ = true;
    }
}

void FormulasDialog::TellKindChanged() { BroadcastChange(this, DataChangedCode(type_), -1); }

long FormulasDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    if (id == ids::EditButton) {
        // OK and Cancel take the same path: the edits are already in the table, so Cancel does not
        // take them back and the views still have to hear of new names.
        EditSelected(false);
    } else if (id == win::IDOK || id == win::IDCANCEL) {
        EndDlg(id);
        if (namesChanged_)
            BroadcastChange(this, change_codes::kFormulasChanged, -1);
    }
    TellKindChanged();
    return 0;
}

long FormulasDialog::ListBoxClk(const ControlEvt& event)
{
    StandardDialog::ListBoxClk(event);
    if (event.GetControlID() == ids::FormulaList) {
        // The position is read from the list again, so the edit does not depend on a selection
        // event having come first.
        selected_ = formulas_->GetSelection();
        EditSelected(true);
        TellKindChanged();
    }
    return 0;
}

long FormulasDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    const int16_t id = event.GetControlID();
    if (id == ids::TypeCombo) {
        const int16_t type = types_->GetSelection();
        // Choosing the type already shown changes nothing; filling the list again would lose the
        // selected formula.
        if (type >= formula_types::Task && type <= formula_types::Assignment && type != type_) {
            type_ = type;
            FillList();
        }
    } else if (id == ids::FormulaList) {
        selected_ = formulas_->GetSelection();
    }
    return 0;
}

long FormulasDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

void RunFormulasDialog(::Window* owner, ChangeNode* parentNode)
{
    FormulasDialog dialog(owner, parentNode, FormulasDialog::TypeOfCurrentView());
    dialog.Show();
}
