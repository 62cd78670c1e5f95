// Edit Code Format: the dialog that edits one kind's code structure in place, its start
// string in an edit and its ten levels in a grid (CodeFormatGrid). Cancel puts back the
// structure as it was when the dialog opened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/result.h"
#include "draw/standard_dialog.h"
#include "draw/dialog_grid_table.h"
#include "model/code_structure.h"
#include "platform/classlib/control.h"
#include "platform/classlib/edit.h"

inline constexpr uint16_t kCodeFormatDialogId = 2827;
namespace code_format_controls {
constexpr uint16_t GridHeadFrame = 2828;
constexpr uint16_t GridBodyFrame = 2829;
constexpr uint16_t Prefix = 2830;
constexpr uint16_t Mask = 2831;
constexpr uint16_t Grid = 2832;  // the grid made over the two frames
constexpr uint16_t EditBarPlace = 2833;
constexpr uint16_t CellField = 2834;
constexpr uint16_t Help = 8;
}  // namespace code_format_controls

// The ten levels of a structure, one row each, in the columns Level, Start String,
// Alpha/Num, Separator and Vary Length.
class CodeFormatGrid : public DialogGridTable {
public:
    CodeFormatGrid(DialogWindow& dialog, const DialogGridPlace& place, CodeStructure& structure,
                   std::function<void()> changed);

    std::string GetCellText(int16_t row, int16_t column) const override;
    Result SetCellText(int16_t row, int16_t column, const std::string& text) override;
    std::vector<std::string> DropDownItems(int16_t column) const override;
    void CellChanged(int16_t row, int16_t column) override;
    void ReportRefusal(uint16_t stringId) override;

private:
    CodeStructure& structure_;
    std::function<void()> changed_;
};

class CodeFormatDialog : public StandardDialog {
public:
    CodeFormatDialog(::Window* owner, CodeStructure& structure);
    ~CodeFormatDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long EditChange(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;

    CodeFormatGrid& Grid() { return *grid_; }
    SingleLineEdit& PrefixEdit() { return prefix_; }
    FixedText& MaskText() { return mask_; }
    void RefreshMask();

private:
    CodeStructure& structure_;
    CodeStructure saved_;
    SingleLineEdit prefix_;
    FixedText mask_;
    std::unique_ptr<CodeFormatGrid> grid_;
};
