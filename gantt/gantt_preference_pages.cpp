/*
 * Turns stored display choices into dialog controls and back. A page's constructor creates its
 * controls and sets them from a record held by reference; clicks afterwards change only the
 * controls. When a button reaches StoringPreferencePage::Commit, the base class decides whether it
 * stores, then calls the page's own Store, which copies the controls into the live record before
 * the change is broadcast. Combo boxes are tied to stored values by item index, so the order in
 * which texts are added matters. The two graph pages leave their common controls to
 * GraphChoicesPage.
 */
#include "gantt/gantt_preference_pages.h"

#include <algorithm>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "model/data_record.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/distribution_settings.h"

namespace ids = gantt_page_ids;

namespace {

// The index is what GanttDisplayPage::Store decodes: 0 clears allProjects, 1 sets it, 2 sets
// fullSummary as well.
constexpr const char* kProjectChoices[] = {"Current", "All", "All (Summarized)"};
// A unit is stored as its index here, so 2 shows as Day; reordering the names would change what
// saved records mean.
constexpr const char* kEffortUnits[] = {"Minute", "Hour", "Day", "Week", "Month"};
// Must equal the length of kEffortUnits; kMostGraphScale in gantt/gantt_preferences_section.cpp is
// the last index, one less.
constexpr int16_t kEffortUnitCount = 5;
constexpr uint16_t kNoneText = 193;

// The pages store item indexes, which follow the order given here only while the dialog's box is
// unsorted.
void AddTexts(ComboBox& box, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        box.AddString(text);
}

void FillEffortUnits(ComboBox& box, int16_t unit)
{
    for (const char* name : kEffortUnits)
        box.AddString(name);
    // A stored unit the list does not hold leaves the list without a choice.
    if (unit >= 0 && unit < kEffortUnitCount)
        box.ChangeSelection(unit);
}

// With nothing chosen the unit keeps its value: a stored 7 shows no choice, and storing the page
// again leaves it 7.
void StoreEffortUnit(const ComboBox& box, int16_t& unit)
{
    if (const int16_t chosen = box.GetSelection(); chosen >= 0 && chosen < kEffortUnitCount)
        unit = chosen;
}

// Any check state other than 1 counts as off, so the result is 0 or 1.
uint8_t Flag(const CheckBox& box) { return box.GetCheck() == 1 ? 1 : 0; }

void ShowFlag(CheckBox& box, uint8_t flag) { box.SetCheck(flag ? 1 : 0); }

void EnableIf(Control& control, bool enable)
{
    if (enable)
        control.Enable();
    else
        control.Disable();
}

// A click on one radio of a pair checks it alone; true when the id was one of them.
bool TakeRadioPair(uint16_t id, RadioButton& first, RadioButton& second)
{
    if (id != first.GetID() && id != second.GetID())
        return false;
    first.SetCheck(id == first.GetID());
    second.SetCheck(id == second.GetID());
    return true;
}

}  // namespace

// ---- StoringPreferencePage -----------------------------------------------------------------------

StoringPreferencePage::StoringPreferencePage(PreferencesDialog& host, uint16_t dialogId,
                                             std::initializer_list<uint16_t> storingPages, int16_t changeCode)
    : PreferencePage(host, dialogId), storingButtons_(storingPages), changeCode_(changeCode)
{
    // OK and Apply are added here for every page, so a derived page passes only the page buttons
    // that should store.
    storingButtons_.push_back(win::IDOK);
    storingButtons_.push_back(preferences_ids::Apply);
}

bool StoringPreferencePage::Commit(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // Cancel leaves before Store can run, so the record stays as it was.
    if (id == win::IDCANCEL) {
        EndDlg(0);
        return true;
    }
    if (std::find(storingButtons_.begin(), storingButtons_.end(), id) == storingButtons_.end())
        return true;
    // Storing comes before the broadcast so that whoever answers it can read the new values.
    // Nothing is compared with the old values, so OK on an untouched page also marks the
    // preferences unsaved and broadcasts.
    Store();
    // Closing does not end the method: the steps below still run and hand this page to
    // BroadcastChange, so the page object must outlive EndDlg.
    if (id == win::IDOK)
        EndDlg(1);
    GetGeneralSettings().preferencesSaved = 0;
    BroadcastChange(this, changeCode_, -1);
    return true;
}

long StoringPreferencePage::HelpRequest(const Event&) { return 0; }

void StoringPreferencePage::ChooseOne(RadioButton& first, RadioButton& second, bool firstOn)
{
    first.SetCheck(firstOn);
    second.SetCheck(!firstOn);
}

// ---- GanttDisplayPage ----------------------------------------------------------------------------

GanttDisplayPage::GanttDisplayPage(PreferencesDialog& host, GanttPreferences& preferences,
                                   DistributionSettings& distribution)
    : StoringPreferencePage(host, ids::DisplayDialog, {2428, 2430, 2431, 2432, 2433},
                            change_codes::kGanttFormatsChanged),
      preferences_(preferences), distribution_(distribution)
{
    projects_ = std::make_unique<ComboBox>(this, ids::Projects);
    AddTexts(*projects_, {kProjectChoices[0], kProjectChoices[1], kProjectChoices[2]});
    // The summary flag counts only when allProjects is set: 1 and 1 select item 2, 1 and 0 select
    // item 1, and allProjects 0 selects item 0 whatever fullSummary holds.
    projects_->ChangeSelection(!preferences.allProjects ? 0 : preferences.fullSummary ? 2 : 1);
    labels_ = std::make_unique<CheckBox>(this, ids::Labels);
    verticalGrid_ = std::make_unique<CheckBox>(this, ids::VerticalGrid);
    horizontalGrid_ = std::make_unique<CheckBox>(this, ids::HorizontalGrid);
    totalFloat_ = std::make_unique<CheckBox>(this, ids::TotalFloat);
    freeFloat_ = std::make_unique<CheckBox>(this, ids::FreeFloat);
    delay_ = std::make_unique<CheckBox>(this, ids::Delay);
    baseline_ = std::make_unique<CheckBox>(this, ids::Baseline);
    links_ = std::make_unique<CheckBox>(this, ids::Links);
    spanBars_ = std::make_unique<RadioButton>(this, ids::SpanBars);
    fragmentedBars_ = std::make_unique<RadioButton>(this, ids::FragmentedBars);
    tailToHead_ = std::make_unique<RadioButton>(this, ids::TailToHead);
    headToTail_ = std::make_unique<RadioButton>(this, ids::HeadToTail);
    resourceFilters_ = std::make_unique<CheckBox>(this, ids::ResourceFilters);
    ShowFlag(*labels_, preferences.showLabels);
    ShowFlag(*verticalGrid_, preferences.showVerticalGrid);
    ShowFlag(*horizontalGrid_, preferences.showHorizontalGrid);
    ShowFlag(*totalFloat_, preferences.showTotalFloat);
    ShowFlag(*freeFloat_, preferences.showFreeFloat);
    ShowFlag(*delay_, preferences.showDelay);
    ShowFlag(*baseline_, preferences.showBaseline);
    ShowFlag(*links_, preferences.showLinks);
    // How bars are drawn lives in the distribution settings, which is why this page holds two
    // records.
    ChooseOne(*spanBars_, *fragmentedBars_, distribution.includeNonResource != 0);
    ChooseOne(*tailToHead_, *headToTail_, preferences.linkTailToHead != 0);
    // The box shows the opposite of the stored flag: inTaskDurationMode 0 is a checked box. Store
    // inverts it again.
    ShowFlag(*resourceFilters_, preferences.inTaskDurationMode ? 0 : 1);
    // Comes last because it reads the bar radios and the filter box set just above.
    ApplyEnabling();
}

// Hands over the shared records themselves, not copies; the page keeps references, so the records
// must outlive it.
std::unique_ptr<PreferencePage> GanttDisplayPage::Make(const PreferencePageContext& context)
{
    return std::make_unique<GanttDisplayPage>(context.host, GetGanttPreferences(), GetDistributionSettings());
}

void GanttDisplayPage::ApplyEnabling()
{
    const bool span = spanBars_->isChecked();
    EnableIf(*resourceFilters_, !span);
    // Span bars win even if the disabled filter box is still checked. With fragmented bars, a
    // checked filter box turns the five options off and an unchecked one leaves them on.
    const bool options = span || resourceFilters_->GetCheck() != 1;
    // Only the enabling changes. Store reads the checks of disabled boxes too, so a choice is kept
    // while its box is disabled.
    for (CheckBox* box : {links_.get(), totalFloat_.get(), freeFloat_.get(), delay_.get(), baseline_.get()})
        EnableIf(*box, options);
}

long GanttDisplayPage::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // TakeRadioPair has to run first, since it moves the check that ApplyEnabling then reads. The
    // link direction pair affects no other control and needs no enabling pass.
    if (TakeRadioPair(id, *spanBars_, *fragmentedBars_) || id == ids::ResourceFilters)
        ApplyEnabling();
    else
        TakeRadioPair(id, *tailToHead_, *headToTail_);
    return 0;
}

void GanttDisplayPage::Store()
{
    // Without a choice both flags keep their values. Otherwise they are written together: item 2
    // gives 1 and 1, item 1 gives 1 and 0, item 0 gives 0 and 0.
    if (const int16_t choice = projects_->GetSelection(); choice >= 0) {
        preferences_.allProjects = choice >= 1 ? 1 : 0;
        preferences_.fullSummary = choice == 2 ? 1 : 0;
    }
    preferences_.showLabels = Flag(*labels_);
    preferences_.showVerticalGrid = Flag(*verticalGrid_);
    preferences_.showHorizontalGrid = Flag(*horizontalGrid_);
    preferences_.showTotalFloat = Flag(*totalFloat_);
    preferences_.showFreeFloat = Flag(*freeFloat_);
    preferences_.showDelay = Flag(*delay_);
    preferences_.showBaseline = Flag(*baseline_);
    preferences_.showLinks = Flag(*links_);
    distribution_.includeNonResource = spanBars_->isChecked() ? 1 : 0;
    preferences_.linkTailToHead = tailToHead_->isChecked() ? 1 : 0;
    preferences_.inTaskDurationMode = resourceFilters_->GetCheck() == 1 ? 0 : 1;
}

// ---- GanttOverviewPage ---------------------------------------------------------------------------

GanttOverviewPage::GanttOverviewPage(PreferencesDialog& host, GanttPreferences& preferences)
    : StoringPreferencePage(host, ids::OverviewDialog, {2428, 2429, 2430, 2431, 2433},
                            change_codes::kGanttFormatsChanged),
      preferences_(preferences)
{
    lines_ = std::make_unique<ComboBox>(this, ids::OverviewLines);
    // The upper bound is included and counting starts at 0, so an item's index is its number of
    // lines and Store can save the selection as it is.
    for (int16_t lines = 0; lines <= GanttPreferences::kMostOverviewLines; ++lines) {
        String text;
        text.FormatInt(lines, 2);
        lines_->AddString(text.Text());
    }
    lines_->ChangeSelection(preferences.overviewLines);

    // The fields of the template of new tasks; before the model has one, "None" alone.
    DataRecord* task = GetPrototypes().taskTemplate;
    const String none(ResID(kNoneText), 40);
    // Both arrays run left, top, right, bottom, in step with each other and with the fields array
    // in Store; changing one order alone would swap labels.
    const uint16_t labelIds[4] = {ids::LabelLeft, ids::LabelTop, ids::LabelRight, ids::LabelBottom};
    const int16_t stored[4] = {preferences.overviewLabelLeft, preferences.overviewLabelTop,
                               preferences.overviewLabelRight, preferences.overviewLabelBottom};
    // Without a template the count is 0, so the loop that uses task is never entered.
    const int16_t fieldCount = task ? task->TotalFieldCount() : int16_t(0);
    for (std::size_t i = 0; i < 4; ++i) {
        labels_[i] = std::make_unique<ComboBox>(this, labelIds[i]);
        labels_[i]->AddString(none.Text());
        // A label is stored as a position in the template's field order; FieldIndexAt turns it
        // into a field index just to get the name.
        for (int16_t position = 0; position < fieldCount; ++position)
            labels_[i]->AddString(task->FieldNameText(task->FieldIndexAt(position)));
        // Item 0 is "None", so positions shift up by one: a stored -1 selects item 0 and a stored
        // 3 selects item 4. A value below -1 or past the last field selects "None".
        labels_[i]->ChangeSelection(stored[i] >= -1 && stored[i] < fieldCount ? int16_t(stored[i] + 1) : int16_t(0));
    }
}

std::unique_ptr<PreferencePage> GanttOverviewPage::Make(const PreferencePageContext& context)
{
    return std::make_unique<GanttOverviewPage>(context.host, GetGanttPreferences());
}

void GanttOverviewPage::Store()
{
    if (const int16_t lines = lines_->GetSelection(); lines >= 0)
        preferences_.overviewLines = lines;
    int16_t* const fields[4] = {&preferences_.overviewLabelLeft, &preferences_.overviewLabelTop,
                                &preferences_.overviewLabelRight, &preferences_.overviewLabelBottom};
    // Undoes the shift of the constructor: item 0 stores -1 and item 4 stores 3. A box without a
    // choice leaves its field alone.
    for (std::size_t i = 0; i < 4; ++i)
        if (const int16_t item = labels_[i]->GetSelection(); item >= 0)
            *fields[i] = int16_t(item - 1);
}

// ---- GraphChoicesPage ----------------------------------------------------------------------------

GraphChoicesPage::GraphChoicesPage(PreferencesDialog& host, uint16_t dialogId,
                                   std::initializer_list<uint16_t> storingPages, const Ids& ids)
    : StoringPreferencePage(host, dialogId, storingPages, change_codes::kGraphsChanged)
{
    // The ids come from the derived page, whose dialog numbers these five controls its own way.
    // Values are set later through ShowChoices, because the record belongs to the derived class.
    current_ = std::make_unique<RadioButton>(this, ids.current);
    all_ = std::make_unique<RadioButton>(this, ids.all);
    scale_ = std::make_unique<ComboBox>(this, ids.scale);
    fit_ = std::make_unique<RadioButton>(this, ids.fit);
    overall_ = std::make_unique<RadioButton>(this, ids.overall);
}

// Meant to be called once per page, from the derived constructor: a second call would append the
// unit names again.
void GraphChoicesPage::ShowChoices(bool allProjects, int16_t unit, bool fitToWindow)
{
    ChooseOne(*current_, *all_, !allProjects);
    FillEffortUnits(*scale_, unit);
    ChooseOne(*fit_, *overall_, fitToWindow);
}

// Takes references to single fields because the two pages keep them in different record types.
// Only the unit can stay unchanged, when its list has no choice.
void GraphChoicesPage::StoreChoices(uint8_t& allProjects, int16_t& unit, uint8_t& fitToWindow) const
{
    allProjects = all_->isChecked() ? 1 : 0;
    StoreEffortUnit(*scale_, unit);
    fitToWindow = fit_->isChecked() ? 1 : 0;
}

long GraphChoicesPage::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // The second pair is tried only when the first refuses the id; a click on a control in neither
    // pair changes nothing.
    if (!TakeRadioPair(id, *current_, *all_))
        TakeRadioPair(id, *fit_, *overall_);
    return 0;
}

// ---- GanttGraphPage ------------------------------------------------------------------------------

GanttGraphPage::GanttGraphPage(PreferencesDialog& host, GanttPreferences& preferences)
    : GraphChoicesPage(host, ids::GanttGraphDialog, {2428, 2429, 2430, 2431, 2432},
                       {ids::GanttGraphCurrent, ids::GanttGraphAll, ids::GanttGraphScale, ids::GanttGraphFit,
                        ids::GanttGraphOverall}),
      preferences_(preferences)
{
    ShowChoices(preferences.graphAllProjects != 0, preferences.graphScale, preferences.graphFitToWindow != 0);
}

std::unique_ptr<PreferencePage> GanttGraphPage::Make(const PreferencePageContext& context)
{
    return std::make_unique<GanttGraphPage>(context.host, GetGanttPreferences());
}

void GanttGraphPage::Store()
{
    // These are the record's own graph fields, apart from the allProjects that GanttDisplayPage
    // stores, so the two pages choose projects independently.
    StoreChoices(preferences_.graphAllProjects, preferences_.graphScale, preferences_.graphFitToWindow);
}

// ---- GraphDisplayPage ----------------------------------------------------------------------------

GraphDisplayPage::GraphDisplayPage(PreferencesDialog& host, GraphViewPreferences& preferences)
    : GraphChoicesPage(host, ids::GraphDialog, {2430},
                       {ids::GraphCurrent, ids::GraphAll, ids::GraphScale, ids::GraphFit, ids::GraphOverall}),
      preferences_(preferences)
{
    // These boxes need no click handling: ButtonClick of the base ignores their ids, and Store
    // reads them when the page is saved.
    verticalGrid_ = std::make_unique<CheckBox>(this, ids::GraphVerticalGrid);
    horizontalGrid_ = std::make_unique<CheckBox>(this, ids::GraphHorizontalGrid);
    legend_ = std::make_unique<CheckBox>(this, ids::GraphLegend);
    ShowChoices(preferences.allProjects != 0, preferences.displayUnit, preferences.fitToWindow != 0);
    ShowFlag(*verticalGrid_, preferences.showVerticalGrid);
    ShowFlag(*horizontalGrid_, preferences.showHorizontalGrid);
    ShowFlag(*legend_, preferences.showLegend);
}

std::unique_ptr<PreferencePage> GraphDisplayPage::Make(const PreferencePageContext& context)
{
    return std::make_unique<GraphDisplayPage>(context.host, GetGraphViewPreferences());
}

void GraphDisplayPage::Store()
{
    StoreChoices(preferences_.allProjects, preferences_.displayUnit, preferences_.fitToWindow);
    preferences_.showVerticalGrid = Flag(*verticalGrid_);
    preferences_.showHorizontalGrid = Flag(*horizontalGrid_);
    preferences_.showLegend = Flag(*legend_);
}
