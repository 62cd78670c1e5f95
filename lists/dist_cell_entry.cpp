/*
 * Takes the text entered in a period cell and stores it as a value of the row's assignment. Commit
 * first rules out cells that cannot be edited, then parses the text, opens an undo group where one
 * is due and passes the value to one of three Enter methods. Between them a negative value means
 * "clear", so it must be told apart from a typed negative amount before anything is stored. The
 * effort state is read once, before any change, and picks both the undo name and the method.
 */
#include "lists/dist_cell_entry.h"

#include <algorithm>
#include <optional>
#include <string>

#include "calendar/duration_text.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "lists/dist_cell_contents.h"
#include "lists/list_strings.h"
#include "model/project.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/value_kind.h"

namespace ids = dist_strings;

namespace {

// The group an entry of the row in a period of that effort state is undone as; 0 for none.
uint16_t GroupOf(const DistRow& row, int16_t state)
{
    switch (row.kind) {
    case ValueKind::Baseline:
        return ids::kBaseData;
    case ValueKind::WorkPerformed:
        return ids::kBcwpData;
    case ValueKind::Effort:
        // These pairs of states must match the branches in Commit, or an entry would be undone
        // under the wrong name.
        if (state == 4 || state == 5)
            return ids::kRemainingData;
        if (state == 0 || state == 1)
            return ids::kActualData;
        return 0;
    default:
        return 0;
    }
}

std::string Trimmed(const char* text)
{
    std::string trimmed = text ? text : "";
    const auto first = trimmed.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    trimmed.erase(0, first);
    // At least one other character is known to be there, so this search finds it and the erase
    // starts just behind it.
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    return trimmed;
}

// Whether the whole text reads as what a parser took of it.
bool ReadWhole(const std::string& text, int16_t used) { return used > 0 && size_t(used) == text.size(); }

}  // namespace

bool DistCellEntry::ParseValue(const DistRow& row, const char* text, double& value)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) {
        // An empty text is valid input, and the -1 asks the Enter methods to clear the period.
        value = -1.0;
        return true;
    }
    // A negative amount is refused without a message: read what follows the sign.
    const bool negative = trimmed[0] == '-';
    const std::string amount = negative ? Trimmed(trimmed.c_str() + 1) : trimmed;
    Assignment* assignment = row.assignment;
    const String typed(amount.c_str());
    if (row.kind == ValueKind::WorkPerformed && row.units && GetDistributionSettings().bcwpAsPercent) {
        double fraction = 0.0;
        if (!ReadWhole(amount, ParsePercent(typed, fraction)) || fraction < 0.0 || fraction > 1.0) {
            ShowError(ids::kPercentFormat);
            return false;
        }
        // The percentage is of the whole baseline, not of the period's part: 25% of a 40 unit
        // baseline stores 10.
        value = (assignment ? assignment->GetValue(ValueKind::Baseline, true) : 0.0) * fraction;
    } else if (row.units) {
        // The parser starts from the unit the cell is shown in, so a row without an assignment
        // starts from hours.
        UnitsValue units{0.0, assignment ? DistCellContents::DisplayUnit(*assignment) : kUnitHour};
        // Text left over after the number makes the entry fail rather than being dropped.
        if (!ReadWhole(amount, ParseUnitsValue(typed, units))) {
            ShowError(ids::kBadEffort);
            return false;
        }
        value = units.value;
    } else {
        double number = 0.0;
        if (!ReadWhole(amount, typed.ToReal(number))) {
            ShowErrorArg(ids::kNotANumber, trimmed.c_str());
            return false;
        }
        value = number;
    }
    if (negative && value > 0.0)
        value = -value;
    // The task's own work holds no units of its own.
    if (value > 0.0 && row.ownAssignment)
        value = 0.0;
    return true;
}

DistEntryResult DistCellEntry::Commit(const DistRow& row, DistPeriods& periods, int32_t periodIndex, const char* text,
                                      bool pasting)
{
    DistEntryResult result{true, 0};
    if (row.totals || !row.task)
        return result;
    const DistSpan period = periods.Bounds(periodIndex);
    if (DistCellContents::IsReadOnly(row, period))
        return result;
    const bool clearing = text && text[0] == kDistClearMark;
    double value = 0.0;
    // The clear mark is swapped for a blank, so clearing takes the same path as an emptied cell
    // and gives -1.
    if (!ParseValue(row, clearing ? " " : text, value))
        return {false, 0};
    // Only a typed negative gets here with text in it: "-5" is refused, while "-0" parses to 0 and
    // goes on.
    if (value < 0.0 && !clearing && !Trimmed(text).empty())
        return {false, 0};
    // The task's own row stands for work that holds no values: nothing to store.
    if (!row.assignment)
        return result;
    const int16_t state = row.kind == ValueKind::Effort ? DistCellContents::EffortState(row, period) : int16_t(0);
    // The group stays open until Commit returns, so all changes made by the Enter method fall into
    // it.
    std::optional<UndoGroupScope> group;
    const uint16_t groupName = GroupOf(row, state);
    if (!pasting && !clearing && groupName != 0)
        group.emplace(groupName, change_codes::kTaskDataChanged);
    switch (row.kind) {
    case ValueKind::Baseline:
    case ValueKind::WorkPerformed:
        if (!EnterBaselineOrPerformed(row, period, value))
            return {false, 0};
        break;
    case ValueKind::Effort:
        if (state == 4 || state == 5) {
            if (!row.units)
                return result;
            if (!EnterRemaining(row, periods, periodIndex, value, pasting))
                return {false, 0};
        } else if (state == 0 || state == 1) {
            EnterActual(row, period, value);
        } else {
            return result;
        }
        break;
    default:
        return result;
    }
    result.changedKind = row.kind;
    return result;
}

bool DistCellEntry::EnterBaselineOrPerformed(const DistRow& row, DistSpan period, double value)
{
    Assignment& assignment = *row.assignment;
    bool rebuildPerformed = false;
    if (row.kind == ValueKind::Baseline && row.units) {
        const double total = assignment.GetValue(ValueKind::Baseline, true);
        const double inPeriod = assignment.ValueInRange(ValueKind::Baseline, true, period.start, period.end);
        const double performed = assignment.WorkPerformedUnits();
        // The check compares the performed units with the baseline total as it would be after the
        // entry. With a total of 40, 8 of it in this period and 36 performed, a new value of 2
        // leaves 34 and asks; a value of 4 leaves 36 and does not.
        if (performed > total - inPeriod + std::max(value, 0.0)) {
            if (AskQuestion(ids::kBaselineLosesBcwp, win::MB_YESNO) != win::IDYES)
                return false;
            rebuildPerformed = true;
        }
    }
    // Zero and empty are stored alike here: for units the old range is removed and nothing is put
    // back, while a cost passes the -1 on.
    if (value == 0.0)
        value = -1.0;
    if (row.units) {
        // The removal covers the whole period and so comes before the bounds go through
        // ClampToWork; otherwise old values at the edges could remain.
        DatedDistribution& dated = row.kind == ValueKind::Baseline ? assignment.baseline : assignment.workPerformed;
        (void)dated.RemoveRange(period.start, period.end);
    }
    DateTime from = period.start;
    DateTime to = period.end;
    const Calendar* calendar = nullptr;
    bool overtime = false;
    assignment.ClampToWork(from, to, calendar, overtime);
    if (!row.units || value >= 0.0)
        assignment.SetValueInRange(row.kind, row.units, from, to, value, calendar, overtime);
    // Performed work can be limited only once the new baseline is in place.
    if (rebuildPerformed)
        assignment.LimitWorkPerformedToBaseline();
    return true;
}

bool DistCellEntry::EnterRemaining(const DistRow& row, DistPeriods& periods, int32_t periodIndex, double value,
                                   bool pasting)
{
    Assignment& assignment = *row.assignment;
    Task& task = *row.task;
    // A paste tests these task and project settings for itself; a typed entry does not.
    if (pasting) {
        if (task.options & TaskOption::Alap) {
            ShowError(ids::kNoRemainingPasteAlap);
            return false;
        }
        if (task.project && (task.project->projectFlags & Project::kHonorReqDates)) {
            ShowError(ids::kNoRemainingPasteHonor);
            return false;
        }
    }
    DistSpan period = periods.Bounds(periodIndex);
    if (assignment.unitsMode == UnitsMode::Spreadsheet && task.remainingStart > period.start) {
        // The work goes into the first period from the remaining start on that holds working
        // time; none left within the periods shown refuses the entry.
        const int32_t count = periods.Count();
        DateTime from = std::max(task.remainingStart, period.start);
        // With daily periods, an entry on Monday for work that remains from Wednesday noon skips
        // Monday and Tuesday, then tries Wednesday from noon on. If no working time is left there,
        // Thursday is next.
        while (from >= period.end || assignment.WorkMinutesBetween(from, period.end) <= 0) {
            if (++periodIndex >= count)
                return false;
            period = periods.Bounds(periodIndex);
            from = std::max(task.remainingStart, period.start);
        }
    }
    DateTime from = period.start;
    DateTime to = period.end;
    const Calendar* calendar = nullptr;
    bool overtime = false;
    assignment.ClampToWork(from, to, calendar, overtime);
    // Remaining work has no cleared form here, so the -1 of an empty text becomes a plain zero.
    assignment.SetValueInRange(ValueKind::Remaining, true, from, to, std::max(value, 0.0), calendar, overtime);
    return true;
}

void DistCellEntry::EnterActual(const DistRow& row, DistSpan period, double value)
{
    Assignment& assignment = *row.assignment;
    Task& task = *row.task;
    const bool preserveTotals = GetDistributionSettings().distEntryPreserveTotals != 0;
    // The total must be read before the actual work changes, since it is handed back at the end.
    const double total = assignment.GetValue(ValueKind::Effort, true);
    DateTime from = period.start;
    DateTime to = period.end;
    if (const Project* project = task.project) {
        // Both ends are pulled up to the project start, so a period wholly before it shrinks to an
        // empty range and the removal below is skipped.
        from = std::max(from, project->startDate);
        to = std::max(to, project->startDate);
    }
    // For a task with an actual start, actual work may not reach past the point where remaining
    // work begins.
    if (task.actualStart >= 0)
        to = std::min(to, task.remainingStart);
    if (row.units && from < to)
        (void)assignment.actual.RemoveRange(from, to);
    const Calendar* calendar = nullptr;
    bool overtime = false;
    assignment.ClampToWork(from, to, calendar, overtime);
    // A cleared units cell is done once its range is removed; a cost is always written, including
    // the -1.
    if (value >= 0.0 || !row.units)
        assignment.SetValueInRange(ValueKind::Actual, row.units, from, to, value, calendar, overtime);
    (void)assignment.RefreshActualSummary();
    // The task's own actuals are derived from its assignments, so this has to follow the change
    // above.
    task.UpdateActualsFromAssignments();
    // If the total was 40 before the entry, 40 is set again with the new actual work kept.
    if (preserveTotals && row.units)
        assignment.SetTotalUnitsKeepActual(total);
}
