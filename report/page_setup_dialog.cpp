/*
 * Edits the page setup shared by all views together with the print settings of one view at a time,
 * picked in a list. The two are stored differently: page scale and margins go into the shared
 * setup as soon as their field passes its check, and Cancel puts back the values saved at opening.
 * Boxes, rows, title, dates and the fit-to-page choice stay in the controls until ApplyEdits
 * writes them, on OK or before another view is loaded. LoadView fills the controls from the layout
 * of the current view, and UpdateEnabling follows every change that can open or close a control.
 */
#include "report/page_setup_dialog.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "calendar/date_text.h"
#include "core/change_codes.h"
#include "core/international_settings.h"
#include "core/numeric.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/font_pool.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_list.h"
#include "report/page_setup_ids.h"
#include "report/report_library.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"
#include "platform/user/message_box.h"
#include "report/services/page_setup_services.h"

namespace ids = page_setup_ids;

namespace {

constexpr int16_t kNumberTextLimit = 20;
constexpr int16_t kDateTextLimit = 40;
// Indexed by margin number. The saved opening values use the same order and MarginValue switches
// on the same numbers, so all three must change together.
constexpr uint16_t kMarginFieldIds[PageSetupDialog::kMarginCount] = {ids::LeftMargin, ids::RightMargin, ids::TopMargin,
                                                                     ids::BottomMargin};

std::string Trimmed(const std::string& text)
{
    String copy(text.c_str());
    copy.Trim();
    return copy.Text();
}

// A number as the margin fields show it: two decimals with the international separator.
std::string TwoDecimals(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    const char separator = GetDecimalSeparator();
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

// The leading number of a text, read with the international decimal separator: an optional
// sign, digits, the separator and more digits; what follows is not read. A text without
// digits reads as 0.
double LeadingNumber(const std::string& text)
{
    const char separator = GetDecimalSeparator();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // The sign is consumed whichever it is, and only a minus makes the number negative.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    double value = 0.0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10.0 + (text[i] - '0');
        digits = true;
    }
    // A plain point is accepted besides the international separator, so "2.5" reads as 2.5 even
    // where the separator is a comma.
    if (i < text.size() && (text[i] == separator || text[i] == '.')) {
        // Each digit weighs a tenth of the one before: "2,54 cm" with a comma separator gives 2 +
        // 0.5 + 0.04, and reading stops at the blank.
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10.0;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    return negative ? -value : value;
}

// A whole text that is an integer (an optional sign and digits, blanks around); false for
// anything else, or a number too long to be a percentage.
bool WholeInteger(const std::string& text, int32_t& value)
{
    const std::string trimmed = Trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
        negative = trimmed[i++] == '-';
    // Refuses an empty text or a lone sign. The limit of six digits keeps the number at 999999 or
    // less, so the sum below cannot overflow.
    if (i == trimmed.size() || trimmed.size() - i > 6)
        return false;
    int32_t number = 0;
    for (; i < trimmed.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(trimmed[i])))
            return false;
        number = number * 10 + (trimmed[i] - '0');
    }
    value = negative ? -number : number;
    return true;
}

// The page scale shown as a percentage, 100 / scale rounded.
int16_t PercentOfScale(double scale) { return scale > 0.0 ? RoundToInt(100.0 / scale) : int16_t(100); }

void SetChecked(CheckBox& box, bool on) { box.SetCheck(on ? 1 : 0); }

void ShowControl(::Window& control, bool shown) { control.Show(shown ? win::SW_SHOW : win::SW_HIDE); }

}  // namespace

// The controls are made first because LoadView writes to nearly all of them. The opening values
// are saved before any field check can change the shared setup, as Cancel depends on them.
PageSetupDialog::PageSetupDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    windowList_ = std::make_unique<ComboBox>(this, ids::WindowList);
    layoutGroup_ = std::make_unique<GroupBox>(this, ids::LayoutGroup);
    title_ = std::make_unique<SingleLineField>(this, ids::Title, this);
    title_->SetTextLimit(PrintSettings::kTitleRoom);
    for (int16_t row = 0; row < kPageSetupRowCount; ++row) {
        rowLabels_[std::size_t(row)] = std::make_unique<FixedText>(this, uint16_t(ids::FirstRowLabel + row));
        rowLists_[std::size_t(row)] = std::make_unique<ComboBox>(this, uint16_t(ids::FirstRowList + row));
    }
    aroundPage_ = std::make_unique<CheckBox>(this, ids::AroundPage);
    aroundHeader_ = std::make_unique<CheckBox>(this, ids::AroundHeader);
    aroundFooter_ = std::make_unique<CheckBox>(this, ids::AroundFooter);
    dateGroup_ = std::make_unique<GroupBox>(this, ids::DateRangeGroup);
    useManualRange_ = std::make_unique<CheckBox>(this, ids::UseManualDateRange);
    startLabel_ = std::make_unique<FixedText>(this, ids::StartLabel);
    finishLabel_ = std::make_unique<FixedText>(this, ids::FinishLabel);
    start_ = std::make_unique<SingleLineField>(this, ids::Start, this);
    start_->SetTextLimit(kDateTextLimit);
    finish_ = std::make_unique<SingleLineField>(this, ids::Finish, this);
    finish_->SetTextLimit(kDateTextLimit);
    fitToPage_ = std::make_unique<RadioButton>(this, ids::FitToPage);
    manualScaling_ = std::make_unique<RadioButton>(this, ids::ManualScaling);
    scaling_ = std::make_unique<SingleLineField>(this, ids::Scaling, this);
    scaling_->SetTextLimit(kNumberTextLimit);
    for (int16_t margin = 0; margin < kMarginCount; ++margin) {
        margins_[std::size_t(margin)] = std::make_unique<SingleLineField>(this, kMarginFieldIds[margin], this);
        margins_[std::size_t(margin)]->SetTextLimit(kNumberTextLimit);
    }
    unitLabel_ = std::make_unique<FixedText>(this, ids::UnitLabel);

    // The names are added in the order of the view table, so a list position is also an index into
    // that table; SwitchView relies on this.
    for (const PageSetupView& view : PageSetupViews())
        windowList_->AddString(LoadResText(view.nameId).c_str());

    viewType_ = PrintViewType();
    const PageSetupFields& setup = GetPageSetup();
    openedScale_ = setup.pageScale;
    openedMargins_ = {setup.leftMargin, setup.rightMargin, setup.topMargin, setup.bottomMargin};
    openedFitToPage_ = setup.fitToPage;
    // The unit is settled once at opening; showing, checking and storing margins all convert by
    // it.
    metric_ = IsMetricMeasure() ? 1 : 0;
    unitLabel_->SetText(LoadResText(metric_ ? ids::CmLabel : ids::InchLabel).c_str());
    fitToPage_->SetCheck(setup.fitToPage != 0);
    manualScaling_->SetCheck(setup.fitToPage == 0);
    LoadView();
    EnableHelp(true);
}

// The result is 1 when settings were changed and 0 otherwise; a dialog that could not be made or
// shown also counts as no change.
int16_t RunPageSetupDialog(::Window* owner, ChangeNode* parentNode)
{
    PageSetupDialog dialog(owner, parentNode);
    if (!dialog.isValid())
        return 0;
    const int16_t result = dialog.Show();
    return result < 0 ? int16_t(0) : result;
}

// ---- Showing a view ----

void PageSetupDialog::LoadView()
{
    const int16_t index = PageSetupViewIndex(viewType_);
    windowList_->ChangeSelection(index);
    layoutGroup_->SetText(LoadResText(PageSetupViews()[std::size_t(index)].layoutLabelId).c_str());
    // The layout must be replaced before the calls below, which all read it.
    layout_ = PageSetupLayoutOf(viewType_);
    ShowTitle();
    ShowRows();
    // A view without a settings record shows its three boxes unchecked.
    const int16_t boxes = layout_.record ? layout_.record->Boxes : int16_t(0);
    SetChecked(*aroundPage_, (boxes & page_boxes::AroundPage) != 0);
    SetChecked(*aroundHeader_, (boxes & page_boxes::AroundHeader) != 0);
    SetChecked(*aroundFooter_, (boxes & page_boxes::AroundFooter) != 0);
    ShowScaling();
    ShowDateRange();
    ShowMargins();
    // Comes last because it reads the row selections and check marks just loaded.
    UpdateEnabling();
}

// An editable title comes from the view's record. For graphs and reports the field only displays
// the name of the selected graph or active report, and a view with none of these shows an empty
// title.
void PageSetupDialog::ShowTitle()
{
    std::string text;
    if (layout_.titleEditable) {
        if (layout_.record)
            text = layout_.record->Title.Text();
    } else if (viewType_ == view_types::Graphs) {
        const GraphDefinition* graph = SelectedGraph();
        // The empty graph stands for no selection, so its name is not shown.
        if (graph && graph != EmptyGraph())
            text = graph->name;
    } else if (viewType_ == view_types::ReportWriter) {
        // The report prints under its name in the report library.
        if (const ReportLibraryItem* report = ActiveReportItem())
            text = report->Name().Text();
    }
    title_->SetText(text.c_str());
    // Text set by the dialog must not count as the user's edit, or the next click would check it
    // and mark the settings changed.
    title_->SetModified(false);
    if (layout_.titleEditable)
        title_->GetControl()->Enable();
    else
        title_->GetControl()->Disable();
}

void PageSetupDialog::ShowRows()
{
    for (int16_t row = 0; row < kPageSetupRowCount; ++row) {
        const PageSetupRow& rowLayout = layout_.rows[std::size_t(row)];
        FixedText& label = RowLabel(row);
        ComboBox& list = RowList(row);
        // The loaded string is a temporary that lives to the end of this statement; keeping its
        // pointer in a variable would leave it dangling.
        label.SetText(rowLayout.labelId ? LoadResText(rowLayout.labelId).c_str() : "");
        // The same lists serve every view, so the entries of the previous view go first.
        list.Clear();
        const std::vector<PlacementEntry> entries = PlacementEntries(rowLayout.kind);
        for (const PlacementEntry& entry : entries)
            list.AddString(LoadResText(entry.textId).c_str());
        // A row with no choices, or with no setting behind it, is hidden.
        if (entries.empty() || !rowLayout.field) {
            ShowControl(list, false);
            continue;
        }
        // The setting holds a placement code, not a list position; EntryOfCode translates here and
        // CodeOfEntry translates back in ApplyEdits.
        list.ChangeSelection(EntryOfCode(rowLayout.kind, *rowLayout.field));
        ShowControl(list, true);
    }
}

void PageSetupDialog::ShowDateRange()
{
    const bool shown = layout_.dateRange != nullptr;
    for (::Window* control : std::initializer_list<::Window*>{dateGroup_.get(), useManualRange_.get(), startLabel_.get(),
                                                         finishLabel_.get(), start_->GetControl(),
                                                         finish_->GetControl()})
        ShowControl(*control, shown);
    // The dates below belong to the view's range settings, so a view without them stops here.
    if (!shown)
        return;
    SetChecked(*useManualRange_, layout_.dateRange->ManualDateRange != 0);
    // Working copies: CheckDate compares and changes these, and the record receives them only in
    // ApplyEdits.
    manualStart_ = layout_.dateRange->ManualStart;
    manualFinish_ = layout_.dateRange->ManualFinish;
    ShowDate(true);
    ShowDate(false);
}

// Shows the working copy, so after a rejected entry the field returns to the last good date.
void PageSetupDialog::ShowDate(bool start)
{
    String text;
    FormatDateTime(start ? manualStart_ : manualFinish_, text, false);
    SingleLineField& field = start ? *start_ : *finish_;
    field.SetText(text.Text());
    field.SetModified(false);
}

void PageSetupDialog::ShowScaling()
{
    // The stored scale is the inverse of the percentage: 1.25 shows as 80. Rounding means the text
    // may stand for a slightly different scale than the one stored.
    scaling_->SetText(std::to_string(PercentOfScale(GetPageSetup().pageScale)).c_str());
    scaling_->SetModified(false);
}

void PageSetupDialog::ShowMargins()
{
    for (int16_t margin = 0; margin < kMarginCount; ++margin) {
        // Margins are kept in inches whatever the unit shown.
        const double inches = MarginValue(margin);
        MarginField(margin).SetText(TwoDecimals(metric_ ? inches * kCmPerInch : inches).c_str());
        MarginField(margin).SetModified(false);
    }
}

// Tells a row set to "none" from a row the view does not have. Only the first returns true, so a
// missing row does not disable the box that depends on it.
bool PageSetupDialog::RowShowsNone(int16_t row) const
{
    const PageSetupRow& rowLayout = layout_.rows[std::size_t(row)];
    const int16_t entry = rowLists_[std::size_t(row)]->GetSelection();
    return rowLayout.kind != placement_lists::None && CodeOfEntry(rowLayout.kind, entry) == placement::None;
}

void PageSetupDialog::UpdateEnabling()
{
    // Row 0 places the header, while the row that places the footer differs by view and comes from
    // the layout. A box around either makes no sense when it is not printed.
    if (RowShowsNone(0))
        aroundHeader_->Disable();
    else
        aroundHeader_->Enable();
    if (RowShowsNone(layout_.footerRow))
        aroundFooter_->Disable();
    else
        aroundFooter_->Enable();
    if (fitToPage_->isChecked())
        scaling_->GetControl()->Disable();
    else
        scaling_->GetControl()->Enable();
    const bool manual = useManualRange_->isChecked();
    for (SingleLineField* field : {start_.get(), finish_.get()}) {
        if (manual)
            field->GetControl()->Enable();
        else
            field->GetControl()->Disable();
    }
}

// ---- Field checks ----

int16_t PageSetupDialog::MarginOfField(int16_t controlId)
{
    for (int16_t margin = 0; margin < kMarginCount; ++margin)
        if (kMarginFieldIds[margin] == uint16_t(controlId))
            return margin;
    // No margin field; callers test for a negative number before using the result as an index.
    return -1;
}

// Returns a reference into the shared page setup, so assigning to the result takes effect at once.
// A number other than left, right or top means the bottom margin, so pass only valid ones.
double& PageSetupDialog::MarginValue(int16_t margin)
{
    PageSetupFields& setup = GetPageSetup();
    switch (margin) {
    case kLeft:
        return setup.leftMargin;
    case kRight:
        return setup.rightMargin;
    case kTop:
        return setup.topMargin;
    default:
        return setup.bottomMargin;
    }
}

bool PageSetupDialog::IsValidatedField(int16_t controlId)
{
    return controlId == ids::Title || controlId == ids::Start || controlId == ids::Finish ||
           controlId == ids::Scaling || MarginOfField(controlId) >= 0;
}

bool PageSetupDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // A bad entry must not keep the user from cancelling, so nothing is checked or stored then.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    switch (fieldId) {
    case ids::Title:
        // Any title is accepted here; ApplyEdits cuts it to the room of the record.
        changed_ = 1;
        title_->SetModified(false);
        return true;
    case ids::Start:
        return CheckDate(true);
    case ids::Finish:
        return CheckDate(false);
    case ids::Scaling:
        return CheckScaling();
    default:
        break;
    }
    const int16_t margin = MarginOfField(fieldId);
    // A field that is none of these passes unchecked.
    return margin < 0 || CheckMargin(margin);
}

bool PageSetupDialog::CheckScaling()
{
    int32_t percent = 0;
    const bool valid = WholeInteger(scaling_->GetText(), percent) && percent >= kLeastPercent && percent <= kMostPercent;
    if (valid) {
        // Stored at once as the inverse of the percentage: 80 gives 1.25, and 100 gives 1.
        GetPageSetup().pageScale = 100.0 / double(percent);
        scalingChanged_ = 1;
        changed_ = 1;
    } else {
        ShowError(ids::ScalingOutOfRange, Handle());
    }
    // Rewrites the field either way: a good entry appears in its plain form, and a rejected one
    // gives way to the stored scale.
    ShowScaling();
    return valid;
}

// The entry is compared with a limit in the unit shown and then stored in inches. A text without
// digits reads as 0, so emptying the field sets a margin of zero, while a negative number is
// refused.
bool PageSetupDialog::CheckMargin(int16_t margin)
{
    const double value = LeadingNumber(MarginField(margin).GetText());
    const double most = metric_ ? kMostMarginCm : kMostMarginInches;
    const bool valid = value >= 0.0 && value <= most;
    if (valid) {
        MarginValue(margin) = metric_ ? value / kCmPerInch : value;
        changed_ = 1;
    } else {
        char limit[48];
        std::snprintf(limit, sizeof limit, "%4.2f %s", most, LoadResText(metric_ ? ids::CmUnit : ids::InchUnit).c_str());
        ShowErrorArg(ids::MarginOutOfRange, limit, Handle());
    }
    // Shows the stored values again, which drops a rejected entry and puts an accepted one in two
    // decimals.
    ShowMargins();
    return valid;
}

bool PageSetupDialog::CheckDate(bool start)
{
    SingleLineField& field = start ? *start_ : *finish_;
    const String text(Trimmed(field.GetText()).c_str());
    DateTime value = -1;
    const int16_t used = ParseDateTime(text, value);
    bool valid = false;
    // The parser must use up the whole trimmed text, so a date followed by other characters is
    // refused.
    if (used <= 0 || used != text.Length() || value < 0) {
        ShowError(ids::NotADate, Handle());
    } else if (start ? value >= manualFinish_ : value <= manualStart_) {
        ShowError(ids::RangeEndBeforeStart, Handle());
    } else {
        (start ? manualStart_ : manualFinish_) = value;
        changed_ = 1;
        valid = true;
    }
    ShowDate(start);
    return valid;
}

// ---- Buttons and lists ----

long PageSetupDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // The field being left is checked before the button acts. OK needs it to pass and keeps the
    // dialog open otherwise, Cancel and Help act regardless, and the remaining buttons do nothing
    // after a failure.
    const bool passed = CheckPendingField(kTriggerButton, id);
    switch (id) {
    case win::IDOK:
        if (passed)
            Accept();
        return 0;
    case win::IDCANCEL:
        Cancel();
        return 0;
    case ids::HelpButton:
        HelpRequest(event);
        return 0;
    default:
        break;
    }
    if (!passed)
        return 0;
    switch (id) {
    // The dialog sets the check marks itself, here and for the two scaling buttons below.
    case ids::AroundPage:
        aroundPage_->Toggle();
        changed_ = 1;
        break;
    case ids::AroundHeader:
        aroundHeader_->Toggle();
        changed_ = 1;
        break;
    case ids::AroundFooter:
        aroundFooter_->Toggle();
        changed_ = 1;
        break;
    case ids::UseManualDateRange:
        useManualRange_->Toggle();
        changed_ = 1;
        UpdateEnabling();
        break;
    case ids::FitToPage:
    case ids::ManualScaling:
        fitToPage_->SetCheck(id == ids::FitToPage);
        manualScaling_->SetCheck(id == ids::ManualScaling);
        changed_ = 1;
        // Fit to page affects the scale of the printout too, so Accept must treat it like a new
        // percentage.
        scalingChanged_ = 1;
        UpdateEnabling();
        break;
    default:
        break;
    }
    return 0;
}

long PageSetupDialog::ListBoxSel(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (!CheckPendingField(kTriggerListSelect, id)) {
        // The list does not act while a field fails its check: it shows what it showed.
        if (id == ids::WindowList)
            windowList_->ChangeSelection(PageSetupViewIndex(viewType_));
        return 0;
    }
    if (id == ids::WindowList) {
        SwitchView();
        return 0;
    }
    // Setting a row to "none", or back, can close or open the header or footer box.
    if (id >= ids::FirstRowList && id < ids::FirstRowList + kPageSetupRowCount) {
        changed_ = 1;
        UpdateEnabling();
    }
    return 0;
}

void PageSetupDialog::SwitchView()
{
    const int16_t index = windowList_->GetSelection();
    // Choosing the view already shown changes nothing, which spares its unsaved edits from being
    // reloaded over.
    if (index < 0 || index >= kPageSetupViewCount || index == PageSetupViewIndex(viewType_))
        return;
    // The edits must be written while the layout still points at the old view's record, since
    // LoadView replaces both the layout and the control contents. Noting that they were applied
    // lets Cancel report a change.
    if (changed_) {
        applied_ = 1;
        ApplyEdits();
    }
    viewType_ = PageSetupViews()[std::size_t(index)].viewType;
    LoadView();
}

void PageSetupDialog::ApplyEdits()
{
    // This choice belongs to the shared setup, so it is stored even for a view without a record.
    GetPageSetup().fitToPage = fitToPage_->isChecked() ? 1 : 0;
    PrintSettings* record = layout_.record;
    if (!record)
        return;
    record->Boxes = int16_t((aroundHeader_->isChecked() ? page_boxes::AroundHeader : 0) |
                            (aroundPage_->isChecked() ? page_boxes::AroundPage : 0) |
                            (aroundFooter_->isChecked() ? page_boxes::AroundFooter : 0));
    for (int16_t row = 0; row < kPageSetupRowCount; ++row) {
        const PageSetupRow& rowLayout = layout_.rows[std::size_t(row)];
        // Rows hidden for want of a setting or a list have no selection to store.
        if (rowLayout.field && rowLayout.kind != placement_lists::None)
            *rowLayout.field = CodeOfEntry(rowLayout.kind, RowList(row).GetSelection());
    }
    // A title that is not editable is a graph's or report's own name and must not be copied into
    // the record.
    if (layout_.titleEditable) {
        std::string title = title_->GetText();
        if (title.size() > std::size_t(PrintSettings::kTitleRoom))
            title.resize(std::size_t(PrintSettings::kTitleRoom));
        record->Title = String(title.c_str());
    }
    if (DateRangePrintSettings* range = layout_.dateRange) {
        range->ManualDateRange = useManualRange_->isChecked() ? 1 : 0;
        range->ManualStart = manualStart_;
        range->ManualFinish = manualFinish_;
    }
}

void PageSetupDialog::Accept()
{
    // Without a change the result is 0 and no broadcast goes out.
    EndDlg(changed_ ? 1 : 0);
    if (!changed_)
        return;
    // The settings are written before the broadcasts, so a listener reading them finds the new
    // values.
    ApplyEdits();
    GetGeneralSettings().preferencesSaved = 0;
    if (scalingChanged_) {
        // The fonts made for the old scale are of no use at the new one.
        if (FontPool* pool = TheFontPool())
            pool->ReleaseAllFonts();
        BroadcastChange(this, change_codes::kPrinterPageLayoutChanged);
    }
    BroadcastChange(this, change_codes::kPageSetupChanged);
}

void PageSetupDialog::Cancel()
{
    // The exact values of the opening, not the scale of the percentage shown: a scale read
    // from a settings file need not be 100 / a whole percentage.
    PageSetupFields& setup = GetPageSetup();
    setup.pageScale = openedScale_;
    for (int16_t margin = 0; margin < kMarginCount; ++margin)
        MarginValue(margin) = openedMargins_[std::size_t(margin)];
    // The setup holds the old choice unless a view switch has stored a new one; restoring it
    // covers both cases.
    setup.fitToPage = openedFitToPage_;
    // A view switch may already have written edits into a view's record; the result is then 1, so
    // the caller learns of them despite the cancel.
    EndDlg(applied_ ? 1 : 0);
}

long PageSetupDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
