// The Formulas dialog (Setup > Formulas...): the ten formulas of one record kind, of which the
// one selected is opened in the Edit Formula dialog. The kind is chosen in a combo box (Task,
// Resource, Project, Assignment) and starts as the one the current view shows. After every
// edit the views of the kind are told (the kind's data changed) so that formula columns are
// computed again; OK tells the views once that formula names changed when one did.
#pragma once

#include "draw/choice_combo_box.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <memory>

class ChangeNode;
class DataRecord;
class Window;

namespace formulas_dialog_ids {
inline constexpr uint16_t Dialog = 5470;
inline constexpr uint16_t EditButton = 5471;
inline constexpr uint16_t FormulaList = 5472;
inline constexpr uint16_t TypeCombo = 5473;
}  // namespace formulas_dialog_ids

// The types in the combo box's order.
namespace formula_types {
inline constexpr int16_t Task = 0;
inline constexpr int16_t Resource = 1;
inline constexpr int16_t Project = 2;
inline constexpr int16_t Assignment = 3;
}  // namespace formula_types

class FormulasDialog : public StandardDialog {
public:
    FormulasDialog(::Window* parent, ChangeNode* parentNode, int16_t type);
    ~FormulasDialog() override;

    // The type the current view gives: Assignment while the Assignments template shows, else
    // Resource for the Resource List, Project for the Project List, Assignment for the
    // distribution spreadsheet and Task for any other view.
    static int16_t TypeOfCurrentView();

    int16_t Type() const { return type_; }
    ListBox& Formulas() { return *formulas_; }
    ComboBox& Types() { return *types_; }
    // The short names of the type's formula fields, the first selected.
    void FillList();

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // Runs Edit Formula on the selected formula; the list shows its name afterwards (only when
    // it changed unless always is set).
    void EditSelected(bool always);
    void TellKindChanged();
    DataRecord* Prototype() const;
    int16_t FormulaKind() const;

    std::unique_ptr<ChoiceComboBox> types_;
    std::unique_ptr<ListBox> formulas_;
    int16_t type_ = formula_types::Task;
    int16_t selected_ = 0;
    bool namesChanged_ = false;
};

// The filter services' entry: the dialog on the kind of the current view, run modally.
void RunFormulasDialog(::Window* owner, ChangeNode* parentNode);
