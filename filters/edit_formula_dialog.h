// The Edit Formula dialog: the name and the text of one formula field, with the fields of the
// record kind (Use inserts the one selected) and of its sub-records (Sum, Avg, Min and Max over
// a task's assignments or a project's tasks; Res. Field for an assignment's resource).
//
// OK checks everything on a scratch copy first: the text's length, that it compiles, that it
// does not depend on the formula itself, and that it can be evaluated. Only a formula that
// passes is installed, name and text together; a refused one leaves the live formula as it was,
// so that views computing it meanwhile never see a formula that reaches itself.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <memory>
#include <string>

class ChangeNode;
class DataRecord;
class ErrorReport;
class FormulaDescriptor;
class Window;

namespace edit_formula_ids {
inline constexpr uint16_t Dialog = 5520;
inline constexpr uint16_t Name = 5521;
inline constexpr uint16_t MainFields = 5522;
inline constexpr uint16_t Text = 5523;
inline constexpr uint16_t Use = 5524;
inline constexpr uint16_t Sum = 5525;
inline constexpr uint16_t Avg = 5526;
inline constexpr uint16_t Min = 5527;
inline constexpr uint16_t Max = 5528;
inline constexpr uint16_t MainCaption = 5529;
inline constexpr uint16_t SecondaryCaption = 5530;
inline constexpr uint16_t SecondaryFields = 5531;
inline constexpr uint16_t AggregateFrame = 5532;
inline constexpr uint16_t RelatedField = 5533;
inline constexpr uint16_t HelpButton = 8;
}  // namespace edit_formula_ids

namespace edit_formula_messages {
inline constexpr uint16_t InvalidName = 123;      // The text is invalid.
inline constexpr uint16_t SimilarName = 343;      // Another field name begins with the same ...
inline constexpr uint16_t DependsOnItself = 485;  // The expression is dependent on itself.
inline constexpr uint16_t CannotEvaluate = 487;   // This expression cannot be evaluated.
inline constexpr uint16_t NameInUse = 490;        // That name is already being used.
inline constexpr uint16_t TooLong = 7022;         // The input is too long.
}  // namespace edit_formula_messages

class EditFormulaDialog : public StandardDialog {
public:
    static constexpr int16_t kNameChars = 19;
    static constexpr int16_t kTextChars = 79;

    EditFormulaDialog(::Window* parent, ChangeNode* parentNode, DataRecord& prototype, FormulaDescriptor& field,
                      int16_t fieldIndex);
    ~EditFormulaDialog() override;

    Edit& NameEdit() { return *name_; }
    Edit& TextEdit() { return *text_; }
    ListBox& MainFields() { return *mainFields_; }
    ListBox& SecondaryFields() { return *secondaryFields_; }

    // The name edit's text as a name of the formula: 0 when it may be, else the message that
    // refuses it (the edit then shows the formula's name again). A name like another field's in
    // its first ten characters is accepted with a warning.
    uint16_t ValidateName();

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    void ShowSecondarySide();
    void InsertAtCaret(const std::string& text);
    void InsertMainField();
    void InsertScopedField(uint16_t wordId);
    // OK: installs the formula and closes when every check passes, else tells why.
    void TakeFormula();
    uint16_t CheckScratch(const char* text, ErrorReport& report);
    void ShowReport(ErrorReport& report);
    void Cancel();

    DataRecord& prototype_;
    FormulaDescriptor& field_;
    int16_t fieldIndex_;
    std::string openingText_;
    std::unique_ptr<Edit> name_;
    std::unique_ptr<Edit> text_;
    std::unique_ptr<ListBox> mainFields_;
    std::unique_ptr<ListBox> secondaryFields_;
    bool hasSecondary_ = false;
};
