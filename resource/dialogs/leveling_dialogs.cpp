/*
 * Collects the settings of a leveling run and drives the run from a timer. On OK,
 * LevelResourcesDialog stores the choices, closes, and then runs the command, records it for a
 * batch, or both. StatusDialogHost answers Drive by creating a ResourceLevelingStatusDialog, which
 * makes itself the run's host while it is shown and then puts the former host back. Each tick
 * stops the timer and works one slice; RestartTimer, called through the host, arms the next tick.
 */
#include "resource/dialogs/leveling_dialogs.h"

#include "draw/child_pane.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

// The time scales in display order: Hour, Day, Week, Month; Day first.
constexpr uint16_t kTimeScales[] = {1, 42, 41, 40, 39, 0};

void ShowHelpTopic(uint16_t topic) { GetFrameServices().showHelp(topic); }

}  // namespace

LevelingChoices& RememberedLevelingChoices()
{
    // Created on the first call and shared by every caller, so changes made through the reference
    // last until the program ends.
    static LevelingChoices choices;
    return choices;
}

LevelingBatchHooks& GetLevelingBatchHooks()
{
    // Both hooks start as null, so callers test each pointer before using it.
    static LevelingBatchHooks hooks;
    return hooks;
}

int16_t PeriodTypeOfIndex(int16_t index)
{
    switch (index) {
    case 0:
        return LevelPeriod::Hour;
    case 2:
        return LevelPeriod::Week;
    case 3:
        return LevelPeriod::Month;
    // Index 1 is Day and has no case of its own; it shares this branch with values outside the
    // list, such as -1 for no selection.
    default:
        return LevelPeriod::Day;
    }
}

// ---- Level Resources ----

LevelResourcesDialog::LevelResourcesDialog(::Window* parent)
    : StandardDialog(parent, LevelingIds::kLevelDialog), currentProject_(this, LevelingIds::kCurrentProjectRadio),
      allProjectsRadio_(this, LevelingIds::kAllProjectsRadio),
      timeScale_(this, LevelingIds::kTimeScaleCombo, kTimeScales), resetDelays_(this, LevelingIds::kResetDelaysBox)
{
    const LevelingChoices& choices = RememberedLevelingChoices();
    allProjects_ = choices.allProjects;
    // Both buttons are set from the one flag, so exactly one of them is checked.
    currentProject_.SetCheck(allProjects_ == 0);
    allProjectsRadio_.SetCheck(allProjects_ != 0);
    resetDelays_.SetCheck(choices.resetDelays ? 1 : 0);
    timeScale_.ChangeSelection(choices.timeScaleIndex);
    EnableHelp(true);
}

long LevelResourcesDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case LevelingIds::kCurrentProjectRadio:
    case LevelingIds::kAllProjectsRadio:
        // The flag, not the buttons, is what the run, the recorder and LevelsAllProjects read, so
        // it has to follow each click.
        allProjects_ = event.GetControlID() == LevelingIds::kAllProjectsRadio ? 1 : 0;
        currentProject_.SetCheck(allProjects_ == 0);
        allProjectsRadio_.SetCheck(allProjects_ != 0);
        break;
    case win::IDOK: {
        LevelingChoices& choices = RememberedLevelingChoices();
        choices.timeScaleIndex = timeScale_.GetSelection();
        choices.allProjects = allProjects_;
        choices.resetDelays = resetDelays_.isChecked() ? 1 : 0;
        // The combo box gives a list position, not a period type: position 2 becomes
        // LevelPeriod::Week.
        const int16_t periodType = PeriodTypeOfIndex(choices.timeScaleIndex);
        EndDlg(win::IDOK);
        // Performing and recording are decided separately: a command can be recorded for a batch
        // without leveling anything now.
        if (BatchShouldPerform()) {
            LevelingRun run;
            LevelResources(run, periodType, allProjects_ != 0, choices.resetDelays != 0);
        }
        const LevelingBatchHooks& batch = GetLevelingBatchHooks();
        if (batch.isRecording && batch.isRecording()) {
            RecordCommand(periodType);
            BroadcastChange(this, LevelingIds::kChangeBatchRecorded);
        }
        break;
    }
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case LevelingIds::kHelpButton:
        ShowHelpTopic(LevelingIds::kLevelDialog);
        break;
    default:
        break;
    }
    return 0;
}

long LevelResourcesDialog::HelpRequest(const Event&)
{
    ShowHelpTopic(LevelingIds::kLevelDialog);
    return 0;
}

void LevelResourcesDialog::RecordCommand(int16_t periodType)
{
    // For weekly leveling of all projects with delays reset, the hook gets kind 17,
    // LevelPeriod::Week, 1 and 1.
    const LevelingBatchHooks& batch = GetLevelingBatchHooks();
    if (batch.record)
        batch.record(LevelingIds::kCommandName, LevelingIds::kLevelCommandKind, periodType, allProjects_,
                     resetDelays_.isChecked() ? 1 : 0);
}

// ---- Resource Leveling Status ----

ResourceLevelingStatusDialog::ResourceLevelingStatusDialog(::Window* parent, ChangeNode* node, LevelingRun& run)
    : StandardDialog(parent, LevelingIds::kStatusDialog, node), run_(run)
{
    EnableHelp(true);
}

void ResourceLevelingStatusDialog::Run(uint32_t stamp)
{
    // The stamp and the timer must be set before Show, which is modal and returns only when the
    // run has ended or been stopped.
    run_.progressStamp = stamp;
    StartTimer(LevelingIds::kStatusTimer, 10);
    Show();
}

void ResourceLevelingStatusDialog::OnTimer(const Event&)
{
    // A tick that arrives while a slice is still working is dropped, so LevelSlice is not entered
    // a second time from here.
    if (busy_)
        return;
    // A slice may take longer than 10 ms, so the timer rests meanwhile. No further tick comes
    // until RestartTimer is called.
    StopTimer(LevelingIds::kStatusTimer);
    busy_ = 1;
    run_.ShowProgress();
    Update();
    // A stop takes effect here, between slices, so a slice already begun is completed first.
    if (stopAsked_) {
        EndDlg(0);
    } else {
        ++slices_;
        // An answer of 0 means no more slices are wanted and ends the dialog; any other keeps it
        // open for the next tick.
        if (run_.LevelSlice() == 0)
            EndDlg(0);
    }
    busy_ = 0;
}

long ResourceLevelingStatusDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    // Every button except Help asks for a stop. Only the flag is set here, and the next tick ends
    // the dialog.
    if (event.GetControlID() == LevelingIds::kHelpButton)
        ShowHelpTopic(LevelingIds::kStatusDialog);
    else
        stopAsked_ = 1;
    return 0;
}

long ResourceLevelingStatusDialog::HelpRequest(const Event&)
{
    ShowHelpTopic(LevelingIds::kStatusDialog);
    return 0;
}

void ResourceLevelingStatusDialog::PutDate(uint16_t id, DateTime date)
{
    String text;
    FormatDateTime(date, text, false);
    if (const win::HWND control = ControlHandle(id))
        win::SetWindowText(control, text.Text());
}

void ResourceLevelingStatusDialog::ShowStartDate(DateTime date)
{
    // An unchanged date is not written again, which saves repainting the text. The last shown
    // value starts at -1, so the first real date gets through.
    if (date == lastStartShown_)
        return;
    lastStartShown_ = date;
    PutDate(LevelingIds::kStartDateText, date);
}

void ResourceLevelingStatusDialog::ShowFinishDate(DateTime date)
{
    if (date == lastFinishShown_)
        return;
    lastFinishShown_ = date;
    PutDate(LevelingIds::kFinishDateText, date);
}

void ResourceLevelingStatusDialog::ShowLeveledThrough(DateTime date)
{
    PutDate(LevelingIds::kLeveledThroughText, date);
}

void ResourceLevelingStatusDialog::Drive(LevelingRun& run)
{
    // The run passed in must be the one given to the constructor, because the ticks work on run_.
    // The former host is put back since this dialog may be destroyed right after, which would
    // leave run.host dangling.
    LevelingHost* before = run.host;
    run.host = this;
    Run(run.progressStamp);
    run.host = before;
}

void ResourceLevelingStatusDialog::RestartTimer() { StartTimer(LevelingIds::kStatusTimer, 10); }

void ResourceLevelingStatusDialog::ShowDates(DateTime start, DateTime finish, DateTime leveledThrough)
{
    ShowStartDate(start);
    ShowFinishDate(finish);
    ShowLeveledThrough(leveledThrough);
}

void ResourceLevelingStatusDialog::SetPainting(bool on) { SetPaintEnabled(on); }

void StatusDialogHost::SetPainting(bool on) { SetPaintEnabled(on); }

void StatusDialogHost::Drive(LevelingRun& run)
{
    // The dialog lives only for this call. It replaces this object as the run's host, which is why
    // RestartTimer and ShowDates can be empty here.
    ResourceLevelingStatusDialog dialog(owner_, nullptr, run);
    dialog.Drive(run);
}
