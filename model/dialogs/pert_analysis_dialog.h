// The PERT Analysis dialog: PERT mode on or off and the three weights of the pessimistic, most
// likely and optimistic estimates. OK stores them in the active project, applies the weighted
// durations and reschedules, all in one undo group; Cancel changes nothing.
#pragma once

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

#include <cstdint>

class ChangeNode;
class Project;

namespace PertDialogIds {
inline constexpr uint16_t kDialog = 2777;
inline constexpr uint16_t kPessimistic = 2778;
inline constexpr uint16_t kMostLikely = 2779;
inline constexpr uint16_t kOptimistic = 2780;
inline constexpr uint16_t kOn = 2781;
inline constexpr uint16_t kOff = 2782;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kUndoGroup = 4118;  // "PERT Analysis"
inline constexpr uint16_t kNotAnInteger = 6452;
inline constexpr uint16_t kNegative = 6453;
inline constexpr uint16_t kAllZero = 6454;
}  // namespace PertDialogIds

// OK's work on a project: in the group "PERT Analysis" (when undo records), the estimates
// that no longer agree with their task's duration reset to it, the mode and weights
// (optimistic, most likely, pessimistic) stored, the weighted durations applied and the
// project rescheduled. The group is dropped when nothing changed. True when anything changed.
bool ApplyPertAnalysis(Project& project, uint8_t pertOn, const int16_t weights[3]);

class PertAnalysisDialog : public StandardDialog {
public:
    PertAnalysisDialog(::Window* owner, ChangeNode* parentNode = nullptr);

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    uint8_t PertOn() const { return pertOn_; }
    // The working weights in the project's order: optimistic, most likely, pessimistic.
    int16_t Weight(int16_t index) const { return weights_[index]; }
    SingleLineField& Field(uint16_t id);
    RadioButton& On() { return on_; }
    RadioButton& Off() { return off_; }

private:
    // The index of the weight a field shows, -1 for another control.
    static int16_t WeightOfField(int16_t controlId);
    void ShowWeight(int16_t index);
    void ShowMode();

    uint8_t pertOn_ = 0;
    int16_t weights_[3] = {1, 4, 1};
    SingleLineField pessimistic_;
    SingleLineField mostLikely_;
    SingleLineField optimistic_;
    RadioButton on_;
    RadioButton off_;
};

// The PERT Analysis command (294): the dialog, modally, over the owner.
int16_t RunPertAnalysis(::Window* owner);
