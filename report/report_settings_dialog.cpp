/*
 * Shows one report's settings in a dialog and writes them back. The constructor fills the lists
 * and then loads the controls; while the dialog is open, start_ and finish_ hold the dates, and
 * the other choices stay in their controls until Accept copies them. Button and list events first
 * settle a pending field edit. The name goes into the item at once, so EditReportInSettingsDialog
 * has to restore it after Cancel.
 */
#include "report/report_settings_dialog.h"

#include <string>

#include "calendar/date_text.h"
#include "core/change_node.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/format_samples.h"
#include "report/report_block.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "report/report_settings.h"
#include "report/report_tree.h"

namespace ids = report_settings_ids;

namespace {

// Rejects the -1 that stands for no selection as well as a value past the end; with a count of 5,
// the valid indexes are 0 to 4.
bool ValidIndex(int16_t index, int16_t count) { return index >= 0 && index < count; }

// Whether a report of the library other than the item has the name (in any capitals).
bool NameTakenByOther(const char* name, const ReportLibraryItem* item)
{
    const ReportLibrary* library = TheReportLibrary();
    if (!library)
        return false;
    for (const auto& other : library->Items())
        if (other.get() != item && CompareNoCase(other->Name().Text(), name) == 0)
            return true;
    return false;
}

}  // namespace

ReportSettingsDialog::ReportSettingsDialog(::Window* parent, ChangeNode* parentNode, ReportLibraryItem* item,
                                           uint8_t* cancelled)
    : StandardDialog(parent, ids::kDialog, parentNode), manualRange_(this, ids::kManualDateRange),
      showUnits_(this, ids::kShowUnitsTimeScale), projectFormulas_(this, ids::kProjectFormulas),
      taskFormulas_(this, ids::kTaskFormulas), resourceFormulas_(this, ids::kResourceFormulas),
      assignmentFormulas_(this, ids::kAssignmentFormulas), timeDistributed_(this, ids::kTimeDistributed),
      leftPagesOnly_(this, ids::kLeftPagesOnly), allPages_(this, ids::kAllPages),
      manualStartDate_(this, ids::kManualStartDate), projectStartDate_(this, ids::kProjectStartDate),
      currentProjectOnly_(this, ids::kCurrentProjectOnly), allProjects_(this, ids::kAllProjects),
      activeFiltersOnly_(this, ids::kActiveFiltersOnly), allFilters_(this, ids::kAllFilters),
      activeGraphOnly_(this, ids::kActiveGraphOnly), allGraphs_(this, ids::kAllGraphs),
      units_(this, ids::kUnitsTimeScale), interval_(this, ids::kTimeInterval), name_(this, ids::kName, this),
      startField_(this, ids::kStart, this), finishField_(this, ids::kFinish, this), item_(item), cancelled_(cancelled)
{
    if (cancelled_)
        *cancelled_ = 0;
    // The row number itself is stored as the effort unit, so the texts must go in by ascending
    // value: row 2 is EffortUnitDay.
    for (int16_t i = 0; i < ids::kUnitCount; ++i)
        AddResStringToList(units_, uint16_t(ids::kFirstUnitText + i));
    for (int16_t i = 0; i < ids::kIntervalCount; ++i)
        AddResStringToList(interval_, uint16_t(ids::kFirstIntervalText + i));
    name_.SetTextLimit(ids::kNameLimit);
    startField_.SetTextLimit(ids::kDateTextLimit);
    finishField_.SetTextLimit(ids::kDateTextLimit);
    if (item_) {
        lastGoodName_ = item_->Name();
        nameAtOpening_ = item_->Name();
        name_.SetText(item_->Name().Text());
    }
    ShowSettings();
    EnableHelp(true);
}

void ReportSettingsDialog::ShowSettings()
{
    const ReportSettings* settings = item_ ? item_->Settings() : nullptr;
    if (!settings)
        return;
    const ReportTimeScale& scale = settings->TimeScale();
    timeScaleOnAtOpening_ = scale.IsOn();
    unitAtOpening_ = scale.Unit();
    Choose(settings->AllProjects() ? allProjects_ : currentProjectOnly_,
           settings->AllProjects() ? currentProjectOnly_ : allProjects_);
    Choose(settings->AllFilters() ? allFilters_ : activeFiltersOnly_,
           settings->AllFilters() ? activeFiltersOnly_ : allFilters_);
    Choose(settings->AllGraphs() ? allGraphs_ : activeGraphOnly_,
           settings->AllGraphs() ? activeGraphOnly_ : allGraphs_);
    manualRange_.SetCheck(settings->ManualDateRange() ? 1 : 0);
    // The setting says hidden and the box says shown, so the value is inverted here and again in
    // Accept.
    showUnits_.SetCheck(settings->UnitsTimeScaleHidden() ? 0 : 1);
    projectFormulas_.SetCheck(settings->ProjectFormulas() ? 1 : 0);
    taskFormulas_.SetCheck(settings->TaskFormulas() ? 1 : 0);
    resourceFormulas_.SetCheck(settings->ResourceFormulas() ? 1 : 0);
    assignmentFormulas_.SetCheck(settings->AssignmentFormulas() ? 1 : 0);
    const int16_t unit = settings->UnitsTimeScale();
    // A stored unit outside the list leaves no row selected, and Accept then keeps that unit
    // unless the user picks a row.
    units_.ChangeSelection(ValidIndex(unit, ids::kUnitCount) ? unit : int16_t(-1));
    start_ = settings->ManualStart();
    finish_ = settings->ManualFinish();
    // RefreshDates reads the manual range box, the project buttons and both date members, so all
    // of them must be set before this call.
    RefreshDates();
    Choose(scale.DescriptionsOnLeftPagesOnly() ? leftPagesOnly_ : allPages_,
           scale.DescriptionsOnLeftPagesOnly() ? allPages_ : leftPagesOnly_);
    Choose(settings->CumulativeFromManualStart() ? manualStartDate_ : projectStartDate_,
           settings->CumulativeFromManualStart() ? projectStartDate_ : manualStartDate_);
    timeDistributed_.SetCheck(scale.IsOn() ? 1 : 0);
    // The time scale counts its units from 1 and the list its rows from 0, so unit 1 selects row
    // 0.
    const int16_t interval = int16_t(scale.Unit() - 1);
    interval_.ChangeSelection(ValidIndex(interval, ids::kIntervalCount) ? interval : int16_t(-1));
}

void ReportSettingsDialog::Choose(RadioButton& on, RadioButton& off)
{
    on.SetCheck(true);
    off.SetCheck(false);
}

void ReportSettingsDialog::RefreshDates()
{
    if (TheOpenLayoutEditor().node)
        if (ReportPageLayout* layout = CurrentPageLayout())
            PrepareReportDates(*layout);
    const bool manual = manualRange_.isChecked();
    const bool all = allProjects_.isChecked();
    start_ = ReportStartDate(manual, all, start_);
    ShowDate(startField_, start_);
    finish_ = ReportFinishDate(manual, all, finish_);
    // A finish before the start is pulled up to it, so the range shown and later stored is not
    // reversed: 500 to 300 becomes 500 to 500.
    if (finish_ < start_)
        finish_ = start_;
    ShowDate(finishField_, finish_);
}

void ReportSettingsDialog::ShowDate(SingleLineField& field, DateTime value)
{
    String text(40);
    FormatDateTime(value, text, false);
    field.SetText(text.Text());
    // Text set by the program must not count as an edit by the user, so the modified mark is
    // cleared.
    field.SetModified(false);
}

bool ReportSettingsDialog::IsValidatedField(int16_t controlId)
{
    return controlId == ids::kStart || controlId == ids::kFinish || controlId == ids::kName;
}

// Takes over the field's text where it can be used. The result is true in every case, as TakeDate
// ignores bad text and TakeName replaces it, and neither reports a failure.
bool ReportSettingsDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // Cancel discards what was typed, so an unfinished date or name is not taken over on the way
    // out.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    switch (fieldId) {
    case ids::kStart:
        TakeDate(true);
        break;
    case ids::kFinish:
        TakeDate(false);
        break;
    case ids::kName:
        TakeName();
        break;
    default:
        break;
    }
    return true;
}

void ReportSettingsDialog::TakeDate(bool start)
{
    SingleLineField& field = start ? startField_ : finishField_;
    char text[ids::kDateTextLimit + 1] = {};
    field.GetText(text, int16_t(sizeof text));
    // The negative start value fails the test below unless the parser puts a date in.
    DateTime value = -1;
    const String typed(text);
    field.SetModified(false);
    // A text that is not a date changes nothing; the next refresh shows the date again.
    if (ParseDateTime(typed, value) <= 0 || value < 0)
        return;
    // The end just typed wins and the other one follows it. With a range of 10 to 20, typing 25 as
    // the start gives 25 to 25, and typing 5 as the finish gives 5 to 5.
    if (start) {
        start_ = value;
        if (finish_ < start_)
            finish_ = start_;
    } else {
        finish_ = value;
        if (start_ > finish_)
            start_ = finish_;
    }
    // Without a manual range, this refresh can replace the typed date with the one computed from
    // the projects.
    RefreshDates();
}

void ReportSettingsDialog::TakeName()
{
    if (!item_)
        return;
    char text[ids::kNameLimit + 2] = {};
    name_.GetText(text, int16_t(sizeof text));
    // The name is set first and tested afterwards, so the checks for an empty or duplicate name
    // see it as the item holds it.
    item_->SetName(text);
    // lastGoodName_ moves on with each accepted name, so a refused one falls back to the latest
    // accepted name and not to the one at opening.
    if (item_->Name().Length() == 0 || NameTakenByOther(item_->Name().Text(), item_))
        item_->SetName(lastGoodName_.Text());
    else
        lastGoodName_ = item_->Name();
    name_.SetText(item_->Name().Text());
    name_.SetModified(false);
}

long ReportSettingsDialog::ListBoxSel(const ControlEvt& event)
{
    CheckPendingField(kTriggerListSelect, event.GetControlID());
    return 0;
}

long ReportSettingsDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // This has to come before the switch, or OK would store the dates from before the last edit.
    // The button's id goes along so that ValidateField can recognise Cancel.
    CheckPendingField(kTriggerButton, id);
    switch (id) {
    case win::IDOK:
        Accept();
        break;
    case win::IDCANCEL:
        if (cancelled_)
            *cancelled_ = 1;
        EndDlg(0);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    case ids::kCurrentProjectOnly:
        Choose(currentProjectOnly_, allProjects_);
        // The choice of projects enters the date computation, so the dates are worked out again;
        // the filter, graph and page pairs below do not affect them.
        RefreshDates();
        break;
    case ids::kAllProjects:
        Choose(allProjects_, currentProjectOnly_);
        RefreshDates();
        break;
    case ids::kManualDateRange:
        RefreshDates();
        break;
    case ids::kActiveFiltersOnly:
        Choose(activeFiltersOnly_, allFilters_);
        break;
    case ids::kAllFilters:
        Choose(allFilters_, activeFiltersOnly_);
        break;
    case ids::kActiveGraphOnly:
        Choose(activeGraphOnly_, allGraphs_);
        break;
    case ids::kAllGraphs:
        Choose(allGraphs_, activeGraphOnly_);
        break;
    case ids::kLeftPagesOnly:
        Choose(leftPagesOnly_, allPages_);
        break;
    case ids::kAllPages:
        Choose(allPages_, leftPagesOnly_);
        break;
    case ids::kProjectStartDate:
        Choose(projectStartDate_, manualStartDate_);
        break;
    case ids::kManualStartDate:
        Choose(manualStartDate_, projectStartDate_);
        break;
    default:
        break;
    }
    return 0;
}

long ReportSettingsDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

void ReportSettingsDialog::Accept()
{
    ReportSettings* settings = item_ ? item_->Settings() : nullptr;
    if (settings) {
        settings->SetManualDateRange(manualRange_.isChecked() ? 1 : 0);
        settings->SetUnitsTimeScaleHidden(showUnits_.isChecked() ? 0 : 1);
        settings->SetProjectFormulas(projectFormulas_.isChecked() ? 1 : 0);
        settings->SetTaskFormulas(taskFormulas_.isChecked() ? 1 : 0);
        settings->SetResourceFormulas(resourceFormulas_.isChecked() ? 1 : 0);
        settings->SetAssignmentFormulas(assignmentFormulas_.isChecked() ? 1 : 0);
        settings->SetAllProjects(allProjects_.isChecked() ? 1 : 0);
        settings->SetAllFilters(allFilters_.isChecked() ? 1 : 0);
        settings->SetAllGraphs(allGraphs_.isChecked() ? 1 : 0);
        if (const int16_t unit = units_.GetSelection(); ValidIndex(unit, ids::kUnitCount))
            settings->SetUnitsTimeScale(unit);
        settings->SetManualStart(start_);
        settings->SetManualFinish(finish_);
        ReportTimeScale& scale = settings->TimeScale();
        scale.SetOn(timeDistributed_.isChecked() ? 1 : 0);
        scale.SetDescriptionsOnLeftPagesOnly(leftPagesOnly_.isChecked() ? 1 : 0);
        settings->SetCumulativeFromManualStart(manualStartDate_.isChecked() ? 1 : 0);
        // The reverse of the step in ShowSettings: row 2 is stored as unit 3. With no row
        // selected, the old unit remains.
        if (const int16_t interval = interval_.GetSelection(); ValidIndex(interval, ids::kIntervalCount))
            scale.SetUnit(int16_t(interval + 1));
        // The date cells take the labels of the new interval unless nothing about it changed.
        const bool unchanged = timeScaleOnAtOpening_ && scale.Unit() == unitAtOpening_;
        // A time scale that was off at opening counts as changed even when its unit is the same. A
        // report without a tree or a root is passed over.
        if (!unchanged && item_->Tree() && item_->Tree()->Root())
            item_->Tree()->Root()->SetPeriodCellFormat(scale.Unit());
    }
    EndDlg(1);
}

bool EditReportInSettingsDialog(::Window* parent, ChangeNode* parentNode, ReportLibrary& library,
                                ReportLibraryItem* item)
{
    if (!item)
        return false;
    // A copy is needed because TakeName changes the item's own name while the dialog is open.
    const String nameAtOpening = item->Name();
    uint8_t cancelled = 0;
    {
        // The inner block destroys the dialog before the name is restored and the library sorted;
        // the flag is declared outside it because the dialog keeps a pointer to it.
        ReportSettingsDialog dialog(parent, parentNode, item, &cancelled);
        dialog.Show();
    }
    if (cancelled)
        item->SetName(nameAtOpening.Text());
    // Sorting waits until the name is final, and runs after Cancel too.
    library.Resort(item);
    return cancelled == 0;
}
