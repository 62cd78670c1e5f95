/*
 * Works on copies of the active project's PERT mode and weights, which ValidateField and the radio
 * buttons change. The project is touched only on OK, when ApplyPertAnalysis stores the copies with
 * undo, applies the durations and reschedules.
 */
#include "model/dialogs/pert_analysis_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

namespace ids = PertDialogIds;

namespace {

constexpr int16_t kWeightTextLimit = 5;
// These are the positions of the weights in both weights_ and the project's pertWeights.
constexpr int16_t kOptimistic = 0;
constexpr int16_t kMostLikely = 1;
constexpr int16_t kPessimistic = 2;

}  // namespace

bool ApplyPertAnalysis(Project& project, uint8_t pertOn, const int16_t weights[3])
{
    UndoManager* opened = OpenCommandGroup(ids::kUndoGroup, change_codes::kTaskDataChanged);
    // Estimates that no longer agree with their task's duration (the duration was typed) are
    // first made to agree, under the weights they were made with, so that the new weights
    // leave such a task's duration as it is.
    bool changed = project.ResetPertEstimates();
    // The |= operator evaluates its right side even when changed is already true, so the mode and
    // each weight are stored regardless of earlier results.
    changed |= StoreWithUndo(project.pertOn, pertOn);
    for (int16_t i = 0; i < 3; ++i)
        changed |= StoreWithUndo(project.pertWeights[i], weights[i]);
    // The durations come from the stored mode and weights, so this step has to follow the stores.
    changed |= project.ApplyPertDurations();
    CloseCommandGroup(opened, changed);
    // Without a change the project is neither rescheduled nor marked as unsaved.
    if (!changed)
        return false;
    project.Schedule();
    project.SetSaved(false);
    return true;
}

PertAnalysisDialog::PertAnalysisDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::kDialog, parentNode), pessimistic_(this, ids::kPessimistic, this),
      mostLikely_(this, ids::kMostLikely, this), optimistic_(this, ids::kOptimistic, this), on_(this, ids::kOn),
      off_(this, ids::kOff)
{
    // Without an active project the dialog keeps its defaults: PERT off and the weights 1, 4, 1.
    ProjectList* projects = OpenProjects();
    if (Project* project = projects ? projects->active : nullptr) {
        pertOn_ = project->pertOn;
        for (int16_t i = 0; i < 3; ++i)
            weights_[i] = project->pertWeights[i];
    }
    for (uint16_t id : {ids::kPessimistic, ids::kMostLikely, ids::kOptimistic})
        Field(id).SetTextLimit(kWeightTextLimit);
    for (int16_t i = 0; i < 3; ++i)
        ShowWeight(i);
    ShowMode();
    EnableHelp(true);
}

// An id other than the first two yields the optimistic field, so callers pass only the ids of
// weight fields.
SingleLineField& PertAnalysisDialog::Field(uint16_t id)
{
    if (id == ids::kPessimistic)
        return pessimistic_;
    if (id == ids::kMostLikely)
        return mostLikely_;
    return optimistic_;
}

int16_t PertAnalysisDialog::WeightOfField(int16_t controlId)
{
    switch (uint16_t(controlId)) {
    case ids::kPessimistic:
        return kPessimistic;
    case ids::kMostLikely:
        return kMostLikely;
    case ids::kOptimistic:
        return kOptimistic;
    default:
        return -1;
    }
}

void PertAnalysisDialog::ShowWeight(int16_t index)
{
    // The table follows the order of the weights, which is the reverse of the order of the control
    // ids.
    constexpr uint16_t fieldOf[3] = {ids::kOptimistic, ids::kMostLikely, ids::kPessimistic};
    String text;
    text.FormatInt(weights_[index]);
    SingleLineField& field = Field(fieldOf[index]);
    field.SetText(text.Text());
    field.SetModified(false);
}

void PertAnalysisDialog::ShowMode()
{
    on_.SetCheck(pertOn_ != 0);
    off_.SetCheck(pertOn_ == 0);
}

bool PertAnalysisDialog::IsValidatedField(int16_t controlId) { return WeightOfField(controlId) >= 0; }

// Checks one weight and takes it into weights_, or reports why it is refused. Cancel passes
// unchecked, so a bad entry cannot hold the dialog open, and an unmodified field passes as it is.
bool PertAnalysisDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    const int16_t index = WeightOfField(fieldId);
    if (index < 0)
        return true;
    SingleLineField& field = Field(uint16_t(fieldId));
    if (!field.IsModified())
        return true;
    char buffer[kWeightTextLimit + 1] = {};
    field.GetText(buffer, int16_t(sizeof buffer));
    String text(buffer);
    int16_t value = 0;
    uint16_t refusal = 0;
    // The weights may not all be zero, so a zero is tested against the other two, found by
    // stepping round the array. With weights 0, 4, 0, a zero for index 1 looks at indexes 2 and 0
    // and is refused; with 1, 4, 1 it is accepted.
    if (!text.ToInt(value))
        refusal = ids::kNotAnInteger;
    else if (value < 0)
        refusal = ids::kNegative;
    else if (value == 0 && weights_[(index + 1) % 3] == 0 && weights_[(index + 2) % 3] == 0)
        refusal = ids::kAllZero;
    if (refusal != 0)
        ShowError(refusal, Handle());
    else
        weights_[index] = value;
    // After a refusal this puts the last accepted weight back and clears the modified flag, so a
    // second OK goes through with that weight.
    ShowWeight(index);
    return refusal == 0;
}

long PertAnalysisDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // The pending field is checked for every button, but only OK depends on the result; the mode
    // still switches after a refused weight.
    const bool passed = CheckPendingField(kTriggerButton, id);
    switch (uint16_t(id)) {
    case ids::kOn:
    case ids::kOff:
        pertOn_ = id == ids::kOn ? 1 : 0;
        ShowMode();
        break;
    case win::IDOK: {
        if (!passed)
            break;
        // The project is looked up again here, and without one the dialog closes with nothing
        // stored.
        ProjectList* projects = OpenProjects();
        if (Project* project = projects ? projects->active : nullptr)
            ApplyPertAnalysis(*project, pertOn_, weights_);
        EndDlg(win::IDOK);
        (void)FinishEdit({.sender = this, .code = change_codes::kPertSettingsChanged});
        break;
    }
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    default:
        break;
    }
    return 0;
}

long PertAnalysisDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

int16_t RunPertAnalysis(::Window* owner)
{
    PertAnalysisDialog dialog(owner);
    return dialog.Show();
}
