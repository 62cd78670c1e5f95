/*
 * Turns one row and one period of the distribution spreadsheet into a cell's text, colours and
 * font, and decides whether that cell may be edited. Of sends totals rows to TotalsCell, which
 * sums over the filtered tasks and assignments of the active project; other rows read their single
 * assignment. Effort cells are driven by the period state from EffortState, which IsReadOnly uses
 * too, so appearance and editability rest on the same classification. Nothing is cached here:
 * values, filters and settings are read again on each call.
 */
#include "lists/dist_cell_contents.h"

#include <algorithm>
#include <cstdio>

#include "calendar/duration_text.h"
#include "core/res_message.h"
#include "core/string.h"
#include "filters/services/filter_services.h"
#include "grid/task_filter_tests.h"
#include "lists/list_strings.h"
#include "model/project.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/value_kind.h"

namespace {

constexpr int16_t kUnitsDecimals = 2;

// A value the formatter rejects gives an empty string, so the cell looks blank.
std::string UnitsText(double value, int16_t unit)
{
    String text;
    if (!FormatUnitsValue(value, unit, text, kUnitsDecimals))
        return {};
    return text.Text();
}

std::string CostText(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%12.2f", value);
    std::string trimmed = text;
    // The format pads to twelve characters, so 12.5 arrives with leading spaces and leaves as
    // "12.50".
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    return trimmed;
}

std::string PercentText(double fraction)
{
    String text;
    FormatPercent(fraction, text);
    return text.Text();
}

// The order test comes first, so an empty or reversed period counts as having no working time and
// the assignment isn't asked.
bool HasWorkingTime(Assignment& assignment, DistSpan period)
{
    return period.start < period.end && assignment.WorkMinutesBetween(period.start, period.end) > 0;
}

// With no current resource filter every resource passes.
bool ResourcePasses(Resource* resource)
{
    FilterServices& filters = GetFilterServices();
    Filter* current = filters.currentResourceFilter();
    return !current || filters.matches(current, resource);
}

// The kind's sum over the listed tasks and their listed assignments in the period.
double SumOverListed(int16_t kind, bool units, DistSpan period)
{
    Project* project = DistRowModel::ActiveProject();
    double sum = 0.0;
    if (!project)
        return sum;
    // Follows the project's sheet order and skips filtered tasks together with their assignments.
    // The whole list is walked on each call, so an Effort total costs two walks per cell.
    for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
        if (!TaskPassesFilter(*task))
            continue;
        for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment)
            if (auto* assignment = AsResourceAssignment(each); assignment && ResourcePasses(assignment->resource))
                sum += assignment->ValueInRange(kind, units, period.start, period.end);
    }
    return sum;
}

}  // namespace

int16_t DistCellContents::DisplayUnit(Assignment& assignment)
{
    // Must run before workUnit is read, because it can fill in a missing unit from the resource.
    assignment.FollowResourceUnit();
    return assignment.workUnit;
}

int16_t DistCellContents::EffortState(const DistRow& row, DistSpan period)
{
    // A missing assignment gives 0, the same as a period before the task, so callers that need to
    // tell them apart must test the assignment first, as Of and IsReadOnly do.
    return row.assignment ? row.assignment->PeriodValueState(period.start, period.end) : int16_t(0);
}

std::string DistCellContents::KindName(int16_t kind, bool units, bool percentAllowed)
{
    namespace ids = dist_strings;
    // Both tables are indexed by the value kind itself. Slot 0 is a filler, and the order must
    // stay in step with the ValueKind numbers.
    static constexpr uint16_t kCostNames[] = {0,
                                              ids::kEffortCost,
                                              ids::kBaselineCost,
                                              ids::kBcwp,
                                              ids::kRemainingCost,
                                              ids::kActualCost,
                                              ids::kAvailabilityCost};
    static constexpr uint16_t kUnitNames[] = {0,
                                              ids::kEffortUnits,
                                              ids::kBaselineUnits,
                                              ids::kWorkPerformed,
                                              ids::kRemainingUnits,
                                              ids::kActualUnits,
                                              ids::kAvailabilityUnits};
    // Keeps the index inside the seven-slot tables.
    if (kind < 1 || kind > 6)
        return {};
    uint16_t id = units ? kUnitNames[kind] : kCostNames[kind];
    if (units && kind == ValueKind::WorkPerformed && percentAllowed && GetDistributionSettings().bcwpAsPercent)
        id = ids::kWorkPerformedPercent;
    return LoadResText(id, 41);
}

DistCell DistCellContents::TotalsCell(const DistRow& row, DistSpan period)
{
    DistCell cell;
    const DistributionSettings& settings = GetDistributionSettings();
    // Effort is added up from its actual and remaining parts because the font depends on both:
    // actual 6 with remaining 2 shows 8 in the mixed font, while actual 6 with remaining 0 shows 6
    // in the complete font.
    if (row.kind == ValueKind::Effort) {
        const double actual = SumOverListed(ValueKind::Actual, row.units, period);
        const double remaining = SumOverListed(ValueKind::Remaining, row.units, period);
        const double sum = actual + remaining;
        if (sum > 0.0)
            cell.text = row.units ? UnitsText(sum, settings.totalsUnit) : CostText(sum);
        if (actual > 0.0) {
            cell.green = true;
            cell.font = remaining <= 0.0 ? DistCellFont::Complete : DistCellFont::Mixed;
        }
        return cell;
    }
    const double sum = SumOverListed(row.kind, row.units, period);
    if (sum > 0.0)
        cell.text = row.units ? UnitsText(sum, settings.totalsUnit) : CostText(sum);
    return cell;
}

DistCell DistCellContents::Of(const DistRow& row, DistSpan period, bool onScreen, bool drawing)
{
    if (row.totals)
        return TotalsCell(row, period);
    DistCell cell;
    Assignment* assignment = row.assignment;
    if (!assignment)
        return cell;
    const DistributionSettings& settings = GetDistributionSettings();
    const int16_t unit = DisplayUnit(*assignment);
    // When painting, the query is skipped and the value alone decides the text. For the editor and
    // clipboard it separates a stored zero from no value at all.
    const bool hasValue = drawing || assignment->HasValueInRange(row.kind, period.start, period.end, true);
    // Negative values are always blank. Zero is shown for Effort, but left blank for Baseline and
    // Work Performed.
    auto valueText = [&](double value, bool shownAtZero) -> std::string {
        if (value < 0.0 || (!shownAtZero && value <= 0.0))
            return {};
        return row.units ? UnitsText(value, unit) : CostText(value);
    };
    switch (row.kind) {
    case ValueKind::Effort: {
        const int16_t state = EffortState(row, period);
        cell.green = state <= 2;
        if (state == 1)
            cell.font = DistCellFont::Complete;
        else if (state == 2)
            cell.font = DistCellFont::Mixed;
        if (onScreen && ((state == 0 && settings.greyLeftOfPlan) || (state == 5 && settings.greyRightOfPlan)))
            cell.grey = true;
        const bool dashes = settings.dashDuringWeekends && !HasWorkingTime(*assignment, period);
        if (state == 3 || state == 5) {
            cell.text = dashes ? kDistDashText : "";
        } else if (state != 0) {
            const double value = assignment->ValueInRange(ValueKind::Effort, row.units, period.start, period.end);
            // A zero in state 4 without working time shows dashes even when the weekend setting is
            // off.
            if (state == 4 && value == 0.0 && !HasWorkingTime(*assignment, period)) {
                cell.text = kDistDashText;
                cell.green = false;
            } else if (hasValue) {
                cell.text = valueText(value, true);
            } else if (dashes) {
                cell.text = kDistDashText;
            }
        }
        return cell;
    }
    case ValueKind::Baseline: {
        const double value = assignment->ValueInRange(ValueKind::Baseline, row.units, period.start, period.end);
        if (hasValue)
            cell.text = valueText(value, false);
        if (!assignment->IsSubprojectTask()) {
            const double performed = assignment->WorkPerformedUnits();
            // Baseline units are consumed in time order, whatever measure the row shows. With 14
            // units performed, 10 before the period and 8 in it, 18 exceeds 14 and the font is
            // mixed; with 20 performed it is complete; with 10 performed the cell isn't green.
            const double before = assignment->ValueInRange(ValueKind::Baseline, true, 0, period.start);
            if (before < performed) {
                const double inPeriod = assignment->ValueInRange(ValueKind::Baseline, true, period.start, period.end);
                cell.green = true;
                cell.font = before + inPeriod > performed ? DistCellFont::Mixed : DistCellFont::Complete;
            }
        }
        return cell;
    }
    case ValueKind::WorkPerformed: {
        const double value = assignment->ValueInRange(ValueKind::WorkPerformed, row.units, period.start, period.end);
        if (!hasValue)
            return cell;
        if (row.units && settings.bcwpAsPercent) {
            const double total = assignment->GetValue(ValueKind::Baseline, true);
            // The share is capped at one and avoids dividing by zero: 4 of 16 gives 0.25, and any
            // positive value against an empty baseline counts as 1.
            const double fraction = total <= 0.0 ? (value > 0.0 ? 1.0 : 0.0) : std::min(1.0, value / total);
            if (fraction > 0.0)
                cell.text = PercentText(fraction);
        } else {
            cell.text = valueText(value, false);
        }
        return cell;
    }
    default:
        return cell;
    }
}

bool DistCellContents::IsReadOnly(const DistRow& row, DistSpan period)
{
    if (row.totals || !row.task)
        return true;
    // Tested before the assignment, so such a row is editable for every kind even when its
    // assignment is null.
    if (row.ownAssignment)
        return false;
    Assignment* assignment = row.assignment;
    if (!assignment || assignment->IsSubprojectTask())
        return true;
    switch (row.kind) {
    case ValueKind::Effort: {
        const Project* project = DistRowModel::ActiveProject();
        // A period ending at or before the project start takes no effort entry.
        if (project && project->startDate >= period.end)
            return true;
        const int16_t state = EffortState(row, period);
        if (state == 0 || state == 1)
            return false;
        // States 4 and 5 are editable only in a units row of a Spreadsheet assignment, on a task
        // that isn't a hammock, in a period with working time. States 2 and 3 fall through to
        // read-only.
        if (state == 4 || state == 5)
            return (row.task->options & TaskOption::Hammock) != 0 || !row.units ||
                   assignment->unitsMode != UnitsMode::Spreadsheet || !HasWorkingTime(*assignment, period);
        return true;
    }
    case ValueKind::Baseline:
        return false;
    case ValueKind::WorkPerformed:
        // Without baseline units the cell is locked, in cost rows as well.
        return assignment->GetValue(ValueKind::Baseline, true) == 0.0;
    default:
        return true;
    }
}
