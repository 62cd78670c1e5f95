/*
 * Copies the distribution settings into the page's controls when the page is built and writes them
 * back along two paths. List selections arrive through ListBoxSel, which changes the interval or
 * the format in the shared settings right away; check boxes and the other lists are only read by
 * Store, which Commit calls for the storing buttons. Because the interval and format are live, the
 * constructor records their values before anything can change them, and Commit restores them on
 * Cancel. The page holds no copy of the settings beyond those two values.
 */
#include "lists/dist_contents_page.h"

#include <algorithm>
#include <iterator>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "frame/services/frame_services.h"
#include "gantt/time_scale_labels.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "resource/distribution_settings.h"

namespace ids = dist_contents_ids;

namespace {

// The buttons that store the page: OK, Apply and the two column pages.
constexpr uint16_t kStoringButtons[] = {win::IDOK, preferences_ids::Apply, 2441, 2442};
// "Units", "Percent".
constexpr uint16_t kPerformedAsNames[] = {330, 331};
// "Minute", "Hour", "Day", "Week", "Month", "None": the totals' units 0 to 5.
constexpr uint16_t kTotalsUnitNames[] = {901, 42, 41, 40, 39, 15};
// "Hour", "Day", "Week", "Month": the intervals 1 to 4.
constexpr uint16_t kIntervalNames[] = {42, 41, 40, 39};

// The callers use an entry's position in ids as the list index they select and store, so the order
// of the id arrays is part of the settings' meaning.
void FillFromStrings(ComboBox& combo, const uint16_t* ids, std::size_t count)
{
    combo.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        char text[64] = {};
        LoadResString(ids[i], text, int16_t(sizeof text));
        (void)combo.AddString(text);
    }
}

// The label-format list of an interval (1 Hour to 4 Month).
int16_t FormatListOf(int16_t scale) { return int16_t(scale - 1); }

void EnableIf(Window& window, bool enabled)
{
    if (enabled)
        window.Enable();
    else
        window.Disable();
}

}  // namespace

DistContentsPage::DistContentsPage(PreferencesDialog& host)
    : PreferencePage(host, ids::Dialog), rows_{{{1, true, nullptr},
                                                {1, false, nullptr},
                                                {2, true, nullptr},
                                                {2, false, nullptr},
                                                {3, true, nullptr},
                                                {3, false, nullptr}}}
{
    // Entry i is the check box of rows_[i], so both lists must keep the same order. FollowChecks
    // also relies on it: index 4 is kind 3 in units, the WorkPerformed box.
    const uint16_t boxes[] = {ids::EffortUnits,  ids::EffortCost,    ids::BaselineUnits,
                              ids::BaselineCost, ids::WorkPerformed, ids::Bcwp};
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].box = std::make_unique<CheckBox>(this, boxes[i]);
    performedAs_ = std::make_unique<ComboBox>(this, ids::PerformedAs);
    showTotals_ = std::make_unique<CheckBox>(this, ids::ShowTotals);
    totalsUnit_ = std::make_unique<ComboBox>(this, ids::TotalsUnit);
    interval_ = std::make_unique<ComboBox>(this, ids::Interval);
    format_ = std::make_unique<ComboBox>(this, ids::Format);
    FillFromStrings(*performedAs_, kPerformedAsNames, std::size(kPerformedAsNames));
    FillFromStrings(*totalsUnit_, kTotalsUnitNames, std::size(kTotalsUnitNames));
    FillFromStrings(*interval_, kIntervalNames, std::size(kIntervalNames));
    const DistributionSettings& settings = GetDistributionSettings();
    // Taken unclamped and before Load, so Cancel puts back exactly what was in the settings.
    foundScale_ = settings.calendarScale;
    foundFormat_ = settings.calendarFormat;
    Load();
    EnableHelp(true);
}

DistContentsPage::~DistContentsPage() = default;

std::unique_ptr<PreferencePage> DistContentsPage::Make(const PreferencePageContext& context)
{
    return std::make_unique<DistContentsPage>(context.host);
}

void DistContentsPage::Load()
{
    const DistributionSettings& settings = GetDistributionSettings();
    for (RowBox& row : rows_)
        row.box->SetCheck(settings.ShowsRow(row.kind, row.units) ? 1 : 0);
    performedAs_->ChangeSelection(settings.bcwpAsPercent ? 1 : 0);
    showTotals_->SetCheck(settings.showSummaryLines ? 1 : 0);
    // A stored unit outside 0 to 5 would select no entry; 9 shows as 5, "None", and a negative one
    // as 0.
    totalsUnit_->ChangeSelection(std::clamp<int16_t>(settings.totalsUnit, 0, int16_t(std::size(kTotalsUnitNames) - 1)));
    // Only the local copy is clamped; the setting itself stays as it was. Scale 3 (Week) selects
    // index 2 and also uses label-format list 2.
    const int16_t scale = std::clamp<int16_t>(settings.calendarScale, dist_scales::Hour, dist_scales::Month);
    interval_->ChangeSelection(int16_t(scale - 1));
    FillTimeScaleFormatList(*format_, FormatListOf(scale));
    SelectTimeScaleFormat(*format_, FormatListOf(scale), settings.calendarFormat);
    FollowChecks();
}

void DistContentsPage::FollowChecks()
{
    EnableIf(*performedAs_, rows_[4].box->isChecked());
    EnableIf(*totalsUnit_, showTotals_->isChecked());
}

// Index 3 (Month) becomes scale 4 and format list 3. The scale is assigned before
// RefreshCalendarFormat so that the refresh sees the new one, and the list is refilled before the
// format is selected in it.
void DistContentsPage::ChooseInterval()
{
    const int16_t index = interval_->GetSelection();
    if (index < 0)
        return;
    DistributionSettings& settings = GetDistributionSettings();
    settings.calendarScale = int16_t(index + 1);
    settings.RefreshCalendarFormat();
    FillTimeScaleFormatList(*format_, FormatListOf(settings.calendarScale));
    SelectTimeScaleFormat(*format_, FormatListOf(settings.calendarScale), settings.calendarFormat);
}

void DistContentsPage::ChooseFormat()
{
    const int16_t index = format_->GetSelection();
    if (index < 0)
        return;
    DistributionSettings& settings = GetDistributionSettings();
    // Format positions count from 1 here, list indexes from 0. A code of 0 means there is no
    // format at that position, and the settings stay untouched.
    const int16_t code = TimeScaleFormatCode(FormatListOf(settings.calendarScale), int16_t(index + 1));
    if (code == 0)
        return;
    settings.calendarFormat = code;
    // Each interval has its own slot for its format, so a choice made for weeks does not replace
    // the one for months.
    settings.scaleFormats[settings.calendarScale] = code;
}

void DistContentsPage::Store()
{
    DistributionSettings& settings = GetDistributionSettings();
    for (const RowBox& row : rows_)
        settings.SetShowsRow(row.kind, row.units, row.box->isChecked());
    // Runs after the loop, once all six row flags have their final values.
    settings.RecountShownRows();
    settings.bcwpAsPercent = performedAs_->GetSelection() == 1 ? 1 : 0;
    settings.showSummaryLines = showTotals_->isChecked() ? 1 : 0;
    // A negative index, when nothing is selected, is stored as unit 0.
    settings.totalsUnit = std::max<int16_t>(totalsUnit_->GetSelection(), 0);
    settings.scaleFormats[settings.calendarScale] = settings.calendarFormat;
    GetGeneralSettings().preferencesSaved = 0;
    // Sent last, so whoever handles the change reads settings that are completely written.
    BroadcastChange(this, change_codes::kDistributionSettingsChanged, -1);
}

// Cancel restores the two live values and ends the dialog with 0. Of the storing buttons only OK
// ends it here, with 1; Apply and the column pages store and leave it open. Other buttons return
// true without storing anything.
bool DistContentsPage::Commit(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == win::IDCANCEL) {
        DistributionSettings& settings = GetDistributionSettings();
        settings.calendarScale = foundScale_;
        settings.calendarFormat = foundFormat_;
        EndDlg(0);
        return true;
    }
    if (std::find(std::begin(kStoringButtons), std::end(kStoringButtons), uint16_t(id)) == std::end(kStoringButtons))
        return true;
    Store();
    if (id == win::IDOK)
        EndDlg(1);
    return true;
}

// Only these two boxes govern another control: the units-or-percent list and the totals' unit
// list.
long DistContentsPage::ButtonClick(const ControlEvt& event)
{
    PreferencePage::ButtonClick(event);
    const int16_t id = event.GetControlID();
    if (id == int16_t(ids::WorkPerformed) || id == int16_t(ids::ShowTotals))
        FollowChecks();
    return 0;
}

long DistContentsPage::ListBoxSel(const ControlEvt& event)
{
    PreferencePage::ListBoxSel(event);
    if (event.GetControlID() == int16_t(ids::Interval))
        ChooseInterval();
    else if (event.GetControlID() == int16_t(ids::Format))
        ChooseFormat();
    return 0;
}

void RegisterDistContentsPage() { RegisterPreferencePage(ids::Page, &DistContentsPage::Make); }
