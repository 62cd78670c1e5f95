/*
 * Shows the effort of a period as a left and a right pair of units and cost, and in two of its
 * dialogs lets the user change some of them. A constant layout per dialog says which controls hold
 * the values and which are editable. Fill stores the values twice, as initial and current;
 * validation changes only the current ones, and Accept writes what differs between the two. Both
 * actual and remaining writes of one OK share a single undo group. The display dialog uses the
 * same base with no editable cell and differs by the source of its values.
 */
#include "lists/detailed_effort_dialogs.h"

#include <cstdio>
#include <string>

#include "calendar/duration_text.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "lists/dist_cell_contents.h"
#include "model/task.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"
#include "resource/assignment.h"
#include "resource/time_phased_totals.h"
#include "resource/value_kind.h"

namespace ids = detailed_effort_ids;

namespace {

namespace strings {
inline constexpr uint16_t kActual = 6747;
inline constexpr uint16_t kRemaining = 6748;
inline constexpr uint16_t kCompleted = 6749;
inline constexpr uint16_t kUncompleted = 6750;
inline constexpr uint16_t kTotalEffort = 6751;
inline constexpr uint16_t kTotalEffortTotals = 6752;
inline constexpr uint16_t kBaselineEffort = 6753;
inline constexpr uint16_t kDistributionData = 4114;
}  // namespace strings

constexpr int16_t kUnitsDecimals = 2;
// The four value cells of each dialog, in the order of its layout's edit ids.
enum ValueCell : int { kLeftUnits = 0, kLeftCost = 1, kRightUnits = 2, kRightCost = 3 };

// After the dialog and title ids come the cell ids and their editable flags, both in ValueCell
// order. The cell ids are therefore not ascending: 5571 and 5573 are the left units and cost, 5572
// and 5574 the right ones. Here the right cost is display only.
const DetailedEffortDialog::Layout kBothLayout{
    ids::BothDialog, 5575, 5576, {5571, 5573, 5572, 5574}, {true, true, true, false}};
const DetailedEffortDialog::Layout kActualLayout{
    ids::ActualDialog, 5625, 5626, {5621, 5623, 5622, 5624}, {true, true, false, false}};
// With no editable cell the base creates no Edit objects, so values are written straight to the
// dialog's controls and ValidateValue returns at once.
const DetailedEffortDialog::Layout kViewLayout{
    ids::ViewDialog, 5675, 5676, {5671, 5673, 5672, 5674}, {false, false, false, false}};

bool IsUnitsCell(int index) { return index == kLeftUnits || index == kRightUnits; }

std::string LoadedString(uint16_t id)
{
    // Zeroed first, so that the result is an empty string if the load writes nothing.
    char text[128] = {};
    LoadResString(id, text, int16_t(sizeof text));
    return text;
}

std::string ValueText(double value, bool units, int16_t unitsFormat)
{
    if (units) {
        String text;
        return FormatUnitsValue(value, unitsFormat, text, kUnitsDecimals) ? text.Text() : "";
    }
    char text[48];
    // Costs are padded on the left to twelve characters with two decimals: 1234.5 becomes 1234.50
    // after five blanks. A very large value is cut to fit the buffer, not written past it.
    std::snprintf(text, sizeof text, "%12.2f", value);
    return text;
}

// The period's sum of a kind over the listed tasks and their listed assignments.
double ListedTotal(int16_t kind, bool units, DateTime from, DateTime to)
{
    // One period is described by two bounds, its start and its end. The values array has two
    // places as well, and the period's sum is read from the second one.
    const DateTime bounds[2] = {from, to};
    double values[2] = {0.0, 0.0};
    FilterServices& filters = GetFilterServices();
    SumTimePhasedAllTasks(kind, units, 1, bounds, values, filters.currentResourceFilter(), filters.currentTaskFilter(),
                          false, false);
    return values[1];
}

}  // namespace

// ---- The base -------------------------------------------------------------------------------

DetailedEffortDialog::DetailedEffortDialog(::Window* parent, ChangeNode* parentNode, const Layout& layout)
    : StandardDialog(parent, layout.dialogId, parentNode), layout_(layout)
{
    // Cells that are not editable keep a null entry in edits_. The other methods test for that
    // null to tell typed fields from display-only ones, so the indexes of edits_, the layout's
    // cells and the values must stay in step.
    for (size_t i = 0; i < edits_.size(); ++i)
        if (layout_.editable[i]) {
            edits_[i] = std::make_unique<Edit>(this, layout_.cells[i]);
            // Only what is read counts, so no more may be typed.
            edits_[i]->SetTextLimit(ids::kEntryLength);
        }
    EnableHelp(true);
}

void DetailedEffortDialog::Fill(uint16_t leftTitle, uint16_t rightTitle, uint16_t caption,
                                const DetailedEffortValues& values, int16_t unitsFormat)
{
    win::SetDlgItemText(Handle(), int16_t(layout_.leftTitleId), LoadedString(leftTitle).c_str());
    win::SetDlgItemText(Handle(), int16_t(layout_.rightTitleId), LoadedString(rightTitle).c_str());
    SetText(LoadedString(caption).c_str());
    // Both copies start equal, which is what makes a later difference mean an edit. They and the
    // units format must be set before ShowValues, which formats from them.
    initial_ = values;
    current_ = values;
    unitsFormat_ = unitsFormat;
    ShowValues();
}

// Maps a control id to its place among the four values, or -1 for a control that is no value cell,
// such as a button. Callers must test for -1 before indexing.
int DetailedEffortDialog::CellIndex(int16_t controlId) const
{
    for (size_t i = 0; i < layout_.cells.size(); ++i)
        if (layout_.cells[i] == uint16_t(controlId))
            return int(i);
    return -1;
}

void DetailedEffortDialog::ShowValues()
{
    for (size_t i = 0; i < current_.size(); ++i) {
        const std::string text = ValueText(current_[i], IsUnitsCell(int(i)), unitsFormat_);
        if (edits_[i]) {
            edits_[i]->SetText(text.c_str());
            // Cleared after the text is set, so that text placed by the dialog is not taken for
            // typing by ValidateValue.
            edits_[i]->SetModified(false);
        } else {
            win::SetDlgItemText(Handle(), int16_t(layout_.cells[i]), text.c_str());
        }
    }
}

bool DetailedEffortDialog::IsValidatedField(int16_t controlId)
{
    const int index = CellIndex(controlId);
    return index >= 0 && edits_[size_t(index)] != nullptr;
}

// Leaving a field is not refused: text that does not parse is replaced by the last good value, so
// there is nothing left to object to.
bool DetailedEffortDialog::ValidateField(int16_t fieldId, int16_t, int16_t)
{
    ValidateValue(fieldId);
    return true;
}

void DetailedEffortDialog::ValidateValue(int16_t controlId)
{
    const int index = CellIndex(controlId);
    // An untouched cell is not parsed again, because its text is rounded. A cost of 33.333 is
    // shown as 33.33; reading that back would change the value and make Accept write it.
    if (index < 0 || !edits_[size_t(index)] || !edits_[size_t(index)]->isModified())
        return;
    Edit& edit = *edits_[size_t(index)];
    edit.SetModified(false);
    const String typed(edit.GetText().c_str());
    bool parsed = false;
    double value = 0.0;
    if (IsUnitsCell(index)) {
        // The parse starts from the format the dialog displays in, and only the resulting number
        // is kept; unitsFormat_ itself does not change with what was typed.
        UnitsValue units{0.0, unitsFormat_};
        parsed = ParseUnitsValue(typed, units) > 0;
        value = units.value;
    } else {
        parsed = typed.ToReal(value) > 0;
    }
    // Where the dialog takes no entries, even a well-formed number is dropped here.
    if (parsed && TakesEntries())
        current_[size_t(index)] = value;
    // Redraws from current_ whatever the outcome: an accepted entry appears in the standard
    // format, a rejected one gives way to the previous value.
    ShowValues();
}

long DetailedEffortDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case win::IDOK:
        // Takes over an entry whose field has not been validated yet. It must run before Accept,
        // which looks only at current_ and not at the fields.
        for (const uint16_t cell : layout_.cells)
            ValidateValue(int16_t(cell));
        // Accept's result becomes the dialog's result: 1 when the values were written or nothing
        // had changed, 0 when writing failed. Cancel also ends with 0.
        EndDlg(Accept());
        break;
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

long DetailedEffortDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(HelpTopic());
    return 0;
}

// ---- The editable pair ----------------------------------------------------------------------

DetailedEffortEditDialog::DetailedEffortEditDialog(::Window* parent, ChangeNode* parentNode, const Layout& layout,
                                                   Assignment& assignment, DateTime actualFrom, DateTime actualTo,
                                                   DateTime remainingFrom, DateTime remainingTo)
    : DetailedEffortDialog(parent, parentNode, layout)
{
    // Only the address is kept, and Accept writes through it, so the assignment must outlive the
    // dialog.
    assignment_ = &assignment;
    actualFrom_ = actualFrom;
    actualTo_ = actualTo;
    remainingFrom_ = remainingFrom;
    remainingTo_ = remainingTo;
    const int16_t unitsFormat = DistCellContents::DisplayUnit(assignment);
    // The order must match ValueCell: actual units, actual cost, remaining units, remaining cost.
    // The flag true asks for units and false for cost.
    const DetailedEffortValues values{assignment.ValueInRange(ValueKind::Actual, true, actualFrom, actualTo),
                                      assignment.ValueInRange(ValueKind::Actual, false, actualFrom, actualTo),
                                      assignment.ValueInRange(ValueKind::Remaining, true, remainingFrom, remainingTo),
                                      assignment.ValueInRange(ValueKind::Remaining, false, remainingFrom, remainingTo)};
    Fill(strings::kActual, strings::kRemaining, strings::kTotalEffort, values, unitsFormat);
}

// Replaces the actual values of the period by removing them and writing the new value over the
// same stretch. That stretch ends at remainingFrom_, not at actualTo_, in both steps. When the
// removal fails, nothing is written and false is returned.
bool DetailedEffortEditDialog::WriteActual(bool units, double value)
{
    if (!assignment_->actual.RemoveRange(actualFrom_, remainingFrom_))
        return false;
    // Local copies, so that adjusting them for the write leaves the dialog's own dates intact;
    // Accept may call this twice, once for units and once for cost.
    DateTime from = actualFrom_;
    DateTime to = remainingFrom_;
    const Calendar* calendar = nullptr;
    bool overtime = false;
    assignment_->ClampToWork(from, to, calendar, overtime);
    assignment_->SetValueInRange(ValueKind::Actual, units, from, to, value, calendar, overtime);
    return true;
}

int16_t DetailedEffortEditDialog::Accept()
{
    // Exact comparison of doubles works here because a cell that was not edited still holds the
    // very value Fill stored. The right cost is not compared at all, since it is not editable in
    // either layout.
    const bool unitsChanged = current_[kLeftUnits] != initial_[kLeftUnits];
    const bool costChanged = current_[kLeftCost] != initial_[kLeftCost];
    const bool remainingChanged = WritesRemainingUnits() && current_[kRightUnits] != initial_[kRightUnits];
    // Pressing OK without a change succeeds before a group is opened, so it leaves nothing to
    // undo.
    if (!unitsChanged && !costChanged && !remainingChanged)
        return 1;
    bool written = true;
    {
        UndoGroupScope group(strings::kDistributionData, change_codes::kTaskDataChanged);
        // A removal that fails stops the writing; what was written stays in the group, so that
        // Undo takes it back.
        written = (!unitsChanged || WriteActual(true, current_[kLeftUnits])) &&
                  (!costChanged || WriteActual(false, current_[kLeftCost]));
        // Remaining units are written only after the requested actual writes succeeded.
        if (written && remainingChanged)
            assignment_->SetValueInRange(ValueKind::Remaining, true, remainingFrom_, remainingTo_,
                                         current_[kRightUnits], nullptr, false);
        // Runs after a failed write too, because the first of two writes may already have changed
        // the assignment. Its own summary is refreshed before the task takes its actuals from its
        // assignments, and both steps fall inside the undo group.
        if (unitsChanged || costChanged) {
            (void)assignment_->RefreshActualSummary();
            if (assignment_->task)
                assignment_->task->UpdateActualsFromAssignments();
        }
    }
    // Stands outside the block, so the group is already closed when the message is shown.
    if (!written) {
        ShowOutOfMemory(Handle());
        return 0;
    }
    return 1;
}

DetailedEffortBothDialog::DetailedEffortBothDialog(::Window* parent, ChangeNode* parentNode, Assignment& assignment,
                                                   DateTime actualFrom, DateTime actualTo, DateTime remainingFrom,
                                                   DateTime remainingTo)
    : DetailedEffortEditDialog(parent, parentNode, kBothLayout, assignment, actualFrom, actualTo, remainingFrom,
                               remainingTo)
{}

// For an assignment to the placeholder resource the fields can be typed in, but ValidateValue
// drops the number and shows the old value again. Accept then finds no difference.
bool DetailedEffortBothDialog::TakesEntries() const { return assignment_->resource != PlaceholderResource(); }

DetailedEffortActualDialog::DetailedEffortActualDialog(::Window* parent, ChangeNode* parentNode, Assignment& assignment,
                                                       DateTime actualFrom, DateTime actualTo, DateTime remainingFrom,
                                                       DateTime remainingTo)
    : DetailedEffortEditDialog(parent, parentNode, kActualLayout, assignment, actualFrom, actualTo, remainingFrom,
                               remainingTo)
{}

// ---- The display dialog ---------------------------------------------------------------------

DetailedEffortViewDialog::DetailedEffortViewDialog(::Window* parent, ChangeNode* parentNode,
                                                   const DetailedEffortValues& values, int16_t unitsFormat)
    : DetailedEffortDialog(parent, parentNode, kViewLayout)
{
    Fill(strings::kActual, strings::kRemaining, strings::kTotalEffort, values, unitsFormat);
}

DetailedEffortViewDialog::DetailedEffortViewDialog(::Window* parent, ChangeNode* parentNode, Assignment& assignment,
                                                   const DetailedEffortValues& values)
    : DetailedEffortDialog(parent, parentNode, kViewLayout), shown_(Shown::BaselineSplit)
{
    assignment_ = &assignment;
    // The values come ready from the caller; the assignment supplies only the unit in which they
    // are shown.
    Fill(strings::kCompleted, strings::kUncompleted, strings::kBaselineEffort, values,
         DistCellContents::DisplayUnit(assignment));
}

DetailedEffortViewDialog::DetailedEffortViewDialog(::Window* parent, ChangeNode* parentNode, DateTime periodStart,
                                                   DateTime periodEnd, int16_t unitsFormat)
    : DetailedEffortDialog(parent, parentNode, kViewLayout), shown_(Shown::Totals)
{
    // Both pairs cover the same period here, unlike the editing dialogs, which take separate
    // actual and remaining ranges.
    actualFrom_ = remainingFrom_ = periodStart;
    actualTo_ = remainingTo_ = periodEnd;
    // Each value is a separate summation under the current resource and task filters, so the
    // totals follow what those filters let through when the dialog is built.
    const DetailedEffortValues values{ListedTotal(ValueKind::Actual, true, periodStart, periodEnd),
                                      ListedTotal(ValueKind::Actual, false, periodStart, periodEnd),
                                      ListedTotal(ValueKind::Remaining, true, periodStart, periodEnd),
                                      ListedTotal(ValueKind::Remaining, false, periodStart, periodEnd)};
    Fill(strings::kActual, strings::kRemaining, strings::kTotalEffortTotals, values, unitsFormat);
}

// The window is the same in each case, so the topic depends on what it shows. Dialog ids serve as
// topics: totals use the view dialog's own, a baseline split uses the actual dialog's, and the
// plain display shares that of the dialog with both pairs.
uint16_t DetailedEffortViewDialog::HelpTopic() const
{
    switch (shown_) {
    case Shown::Totals:
        return ids::ViewDialog;
    case Shown::BaselineSplit:
        return ids::ActualDialog;
    default:
        return ids::BothDialog;
    }
}
