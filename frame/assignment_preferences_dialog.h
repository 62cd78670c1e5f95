// The Assignment Preferences dialog (DIALOG 1777): how new assignments spread their work, how
// the Gantt chart measures effort %complete, and how actual units entered as a lump sum or
// over time are taken; every choice is a field of the distribution settings. The radio
// buttons are plain: the dialog switches each group itself. A changed Gantt effort choice
// makes every open task compute its effort again and tells the views (change code 9).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class ChangeNode;

namespace assignment_preferences_ids {
inline constexpr uint16_t Dialog = 1777;
inline constexpr uint16_t Uniform = 1778;      // 1778 to 1780: Uniform, Effort, Spreadsheet
inline constexpr uint16_t ActualUnits = 1781;  // 1781 to 1784: the Gantt effort measures
inline constexpr uint16_t RecalculatePercent = 1785;
inline constexpr uint16_t SpreadActuals = 1786;
inline constexpr uint16_t LumpSumPreserveTotals = 1787;
inline constexpr uint16_t DistPreserveTotals = 1788;
inline constexpr uint16_t DistPreserveRemaining = 1789;
inline constexpr uint16_t UniformAssignments = 1790;
inline constexpr uint16_t EffortAssignments = 1791;
inline constexpr uint16_t AccrueBcwp = 1792;
inline constexpr uint16_t LaborOnly = 1793;
inline constexpr uint16_t HelpButton = 8;
}  // namespace assignment_preferences_ids

class AssignmentPreferencesDialog : public StandardDialog {
public:
    AssignmentPreferencesDialog(::Window* parent, ChangeNode* parentNode);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    template <std::size_t N>
    static void ChooseIn(std::array<std::unique_ptr<RadioButton>, N>& group, int16_t chosen);
    void ChooseLumpSum(bool spread);
    void Accept();

    std::array<std::unique_ptr<RadioButton>, 3> distribution_;
    std::array<std::unique_ptr<RadioButton>, 4> ganttEffort_;
    std::array<std::unique_ptr<RadioButton>, 2> lumpSum_;
    std::array<std::unique_ptr<RadioButton>, 2> distEntry_;
    std::unique_ptr<CheckBox> lumpSumPreserveTotals_;
    std::unique_ptr<CheckBox> accrueBcwp_;
    std::unique_ptr<CheckBox> laborOnly_;
    std::unique_ptr<ComboBox> uniformAssignments_;
    std::unique_ptr<ComboBox> effortAssignments_;
};

// The Assignment Preferences command (300).
bool RunAssignmentPreferencesDialog(::Window* owner, ChangeNode* parentNode);
