/*
 * Edits the shared distribution settings through radio groups, check boxes and two combo boxes.
 * The constructor copies the settings into the controls, ButtonClick keeps each radio group to one
 * choice, and only Accept writes back, so Cancel leaves the settings as they were. Changes to what
 * the Gantt effort measure counts also reset the task caches and are committed as a task data
 * change; the other settings are just stored.
 */
#include "frame/assignment_preferences_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project_list.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "resource/distribution_settings.h"

namespace ids = assignment_preferences_ids;

namespace {

// The Gantt effort measures by radio: by BCWP and use costs.
struct EffortFlags {
    uint8_t byBcwp;
    uint8_t useCosts;
};
// The index is the radio's place in its group, twice byBcwp plus useCosts. EffortRadioOf computes
// the same number, so the two must change together.
constexpr EffortFlags kEffortFlags[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

// The inverse of kEffortFlags: BCWP without costs gives 2, and entry 2 is {1, 0}.
int16_t EffortRadioOf(const DistributionSettings& settings)
{
    return int16_t((settings.ganttEffortByBCWP ? 2 : 0) + (settings.ganttEffortUseCosts ? 1 : 0));
}

// Answers the index of the first checked button, or -1 when none is, so callers must test before
// using it as an index.
template <std::size_t N>
int16_t CheckedIn(const std::array<std::unique_ptr<RadioButton>, N>& group)
{
    for (std::size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return int16_t(i);
    return -1;
}

}  // namespace

// Sets the state of the whole group, which clears the previous choice. A value outside the group,
// such as -1, leaves no button checked.
template <std::size_t N>
void AssignmentPreferencesDialog::ChooseIn(std::array<std::unique_ptr<RadioButton>, N>& group, int16_t chosen)
{
    for (std::size_t i = 0; i < N; ++i)
        group[i]->SetCheck(int16_t(i) == chosen);
}

AssignmentPreferencesDialog::AssignmentPreferencesDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    const DistributionSettings& settings = GetDistributionSettings();
    // Relies on the control ids of the group being consecutive from Uniform in the order of the
    // stored values; the loop for the effort group below needs the same from ActualUnits.
    for (std::size_t i = 0; i < distribution_.size(); ++i)
        distribution_[i] = std::make_unique<RadioButton>(this, uint16_t(ids::Uniform + i));
    for (std::size_t i = 0; i < ganttEffort_.size(); ++i)
        ganttEffort_[i] = std::make_unique<RadioButton>(this, uint16_t(ids::ActualUnits + i));
    lumpSum_[0] = std::make_unique<RadioButton>(this, ids::RecalculatePercent);
    lumpSum_[1] = std::make_unique<RadioButton>(this, ids::SpreadActuals);
    distEntry_[0] = std::make_unique<RadioButton>(this, ids::DistPreserveTotals);
    distEntry_[1] = std::make_unique<RadioButton>(this, ids::DistPreserveRemaining);
    lumpSumPreserveTotals_ = std::make_unique<CheckBox>(this, ids::LumpSumPreserveTotals);
    accrueBcwp_ = std::make_unique<CheckBox>(this, ids::AccrueBcwp);
    laborOnly_ = std::make_unique<CheckBox>(this, ids::LaborOnly);
    uniformAssignments_ = std::make_unique<ComboBox>(this, ids::UniformAssignments);
    effortAssignments_ = std::make_unique<ComboBox>(this, ids::EffortAssignments);

    accrueBcwp_->SetCheck(settings.updateBCWPFromPct ? 1 : 0);
    // The box says the opposite of the setting: checked means non-labor resources are left out.
    // Accept turns it round again.
    laborOnly_->SetCheck(settings.includeNonLabor ? 0 : 1);
    lumpSumPreserveTotals_->SetCheck(settings.lumpSumPreserveTotals ? 1 : 0);
    // A stored distribution other than the three shows no choice.
    ChooseIn(distribution_, settings.defaultDistribution);
    ChooseIn(ganttEffort_, EffortRadioOf(settings));
    ChooseLumpSum(settings.lumpSumEnterVariance != 0);
    ChooseIn(distEntry_, settings.distEntryPreserveTotals ? 0 : 1);
    uniformAssignments_->AddString("Calculate Duration when Total Units is entered");
    uniformAssignments_->AddString("Total Units cannot be entered");
    // The index follows the order of the AddString calls: 0 calculates the duration, 1 makes the
    // field read-only. Accept reads it back the same way.
    uniformAssignments_->ChangeSelection(settings.uniformTotalUnitsReadOnly ? 1 : 0);
    effortAssignments_->AddString("Calculate Duration when Rate is entered");
    effortAssignments_->AddString("Rate cannot be entered");
    effortAssignments_->ChangeSelection(settings.effortRateReadOnly ? 1 : 0);
    EnableHelp(true);
}

// Checks the radio and enables the preserve-totals box only for spreading. Disabling does not
// touch the check, so the box's state survives switching back and forth.
void AssignmentPreferencesDialog::ChooseLumpSum(bool spread)
{
    ChooseIn(lumpSum_, spread ? 1 : 0);
    if (spread)
        lumpSumPreserveTotals_->Enable();
    else
        lumpSumPreserveTotals_->Disable();
}

long AssignmentPreferencesDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    // The id's distance from the first id of the group is the index to choose: Uniform + 1 chooses
    // button 1.
    if (id >= ids::Uniform && id < ids::Uniform + int16_t(distribution_.size()))
        ChooseIn(distribution_, int16_t(id - ids::Uniform));
    else if (id >= ids::ActualUnits && id < ids::ActualUnits + int16_t(ganttEffort_.size()))
        ChooseIn(ganttEffort_, int16_t(id - ids::ActualUnits));
    else if (id == ids::RecalculatePercent || id == ids::SpreadActuals)
        ChooseLumpSum(id == ids::SpreadActuals);
    else if (id == ids::DistPreserveTotals || id == ids::DistPreserveRemaining)
        ChooseIn(distEntry_, id == ids::DistPreserveTotals ? 0 : 1);
    else if (id == win::IDOK)
        Accept();
    else if (id == win::IDCANCEL)
        EndDlg(0);
    else if (id == ids::HelpButton)
        HelpRequest(event);
    return 0;
}

void AssignmentPreferencesDialog::Accept()
{
    DistributionSettings& settings = GetDistributionSettings();
    settings.updateBCWPFromPct = accrueBcwp_->isChecked() ? 1 : 0;
    // "Labor Resources Only" chooses which assignments the Gantt effort measure counts.
    const uint8_t includeNonLabor = laborOnly_->isChecked() ? 0 : 1;
    // Compared before the setting is overwritten on the next line; afterwards the difference would
    // be lost.
    bool effortChanged = includeNonLabor != settings.includeNonLabor;
    settings.includeNonLabor = includeNonLabor;
    const int16_t distribution = CheckedIn(distribution_);
    // With no button checked CheckedIn gives -1, which is stored as 2. A stored value that showed
    // no choice therefore becomes 2 on OK unless the user picks another.
    settings.defaultDistribution = distribution == 0 || distribution == 1 ? distribution : int16_t(2);
    // With no button checked the two effort flags stay as they are, and the table is not indexed
    // with -1.
    if (const int16_t effort = CheckedIn(ganttEffort_); effort >= 0) {
        const EffortFlags chosen = kEffortFlags[effort];
        if (chosen.byBcwp != settings.ganttEffortByBCWP || chosen.useCosts != settings.ganttEffortUseCosts) {
            settings.ganttEffortByBCWP = chosen.byBcwp;
            settings.ganttEffortUseCosts = chosen.useCosts;
            effortChanged = true;
        }
    }
    // The caches are reset before FinishEdit below announces the change, so that figures measured
    // under the old settings are not used again.
    if (effortChanged)
        if (ProjectList* projects = OpenProjects())
            projects->ResetTaskCaches();
    settings.lumpSumEnterVariance = lumpSum_[0]->isChecked() ? 0 : 1;
    // Stored even while the box is disabled, so the choice is kept for when spreading is chosen
    // again.
    settings.lumpSumPreserveTotals = lumpSumPreserveTotals_->isChecked() ? 1 : 0;
    settings.distEntryPreserveTotals = distEntry_[0]->isChecked() ? 1 : 0;
    // Only the second entry makes the field read-only; a negative answer for no selection counts
    // as the first.
    settings.uniformTotalUnitsReadOnly = uniformAssignments_->GetSelection() > 0 ? 1 : 0;
    settings.effortRateReadOnly = effortAssignments_->GetSelection() > 0 ? 1 : 0;
    // Marks the preferences as not saved, on each OK and whether or not a value differs.
    GetGeneralSettings().preferencesSaved = 0;
    EndDlg(1);
    // The tasks' effort figures are measured anew; the settings belong to no project.
    if (effortChanged)
        (void)FinishEdit({.sender = this, .code = change_codes::kTaskDataChanged});
}

long AssignmentPreferencesDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

// True only for OK, which ends the dialog with 1; by then Accept has already stored the settings.
bool RunAssignmentPreferencesDialog(::Window* owner, ChangeNode* parentNode)
{
    AssignmentPreferencesDialog dialog(owner, parentNode);
    return dialog.Show() == 1;
}
