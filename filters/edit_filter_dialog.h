// The Edit Filter dialog: the name, the criteria (in the criteria grid) and the logic of one
// filter, the selected filter of a filter set. The filter changes in place while the dialog is
// open; a copy taken when it opens puts it back on Cancel, which also clears the set's
// selected filter to tell the caller that nothing was kept. OK keeps the filter unless it
// would depend on itself.
#pragma once

#include "draw/standard_dialog.h"
#include "frame/edit_bar.h"
#include "platform/classlib/edit.h"

#include <cstdint>
#include <memory>

class ChangeNode;
class Filter;
class FilterCriteriaGrid;
struct FilterSetContext;
class Window;

namespace edit_filter_ids {
inline constexpr uint16_t Dialog = 5270;
inline constexpr uint16_t Name = 5271;
inline constexpr uint16_t GridPlace = 5272;
inline constexpr uint16_t EditBarPlace = 5273;
inline constexpr uint16_t CellField = 5274;
inline constexpr uint16_t Logic = 5275;
inline constexpr uint16_t Delete = 5276;
inline constexpr uint16_t FieldList = 465;
inline constexpr uint16_t HelpButton = 8;
inline constexpr int16_t FieldCharacters = 24;
inline constexpr uint16_t TaskCaption = 1362;      // Edit Task Filter
inline constexpr uint16_t ResourceCaption = 1363;  // Edit Resource Filter
}  // namespace edit_filter_ids

namespace edit_filter_messages {
inline constexpr uint16_t InvalidName = 123;      // The text is invalid.
inline constexpr uint16_t SimilarName = 343;      // Another field name begins with the same ...
inline constexpr uint16_t DependsOnItself = 477;  // This would make the filter dependent on itself.
inline constexpr uint16_t CannotEvaluate = 487;   // This expression cannot be evaluated.
inline constexpr uint16_t NameInUse = 490;        // That name is already being used.
}  // namespace edit_filter_messages

class EditFilterDialog : public StandardDialog {
public:
    static constexpr int16_t kTextChars = 79;

    // Edits context.selected; isNew selects the whole name, ready to be typed over.
    EditFilterDialog(::Window* parent, ChangeNode* parentNode, FilterSetContext& context, bool isNew);
    ~EditFilterDialog() override;

    Edit& NameEdit() { return *name_; }
    Edit& LogicEdit() { return *logic_; }
    FilterCriteriaGrid& Grid() { return *grid_; }
    const EditBar& Bar() const { return bar_; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long EditChange(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    Filter& Edited() const;
    bool ValidateName();
    bool ValidateLogic();
    // The pending entry, and any name or logic entry still marked changed.
    void ValidateChangedFields(int16_t triggerControlId);
    void TakeFilter();
    void Cancel();

    FilterSetContext& context_;
    std::unique_ptr<Filter> backup_;
    std::unique_ptr<Edit> name_;
    std::unique_ptr<Edit> logic_;
    EditBar bar_;
    std::unique_ptr<FilterCriteriaGrid> grid_;
};
