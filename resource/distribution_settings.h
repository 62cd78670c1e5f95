// The one record of the distribution spreadsheet's preferences (which value rows it shows, its
// period interval and label format, its column widths and pane proportions, how it marks
// cells) and of the switches of assignment entry that the assignment model, the task model,
// the Gantt chart and the file readers consult. Its place in the settings files is the
// section "Distribution Spreadsheet", which the list layer reads and writes
// (lists/distribution_settings_section.h). The owner of the run's record registers it at
// start-up; until it does (and in tests) a record with the defaults stands in.
#pragma once

#include <cstdint>

// The value kinds the spreadsheet shows rows of, and the interval of one period column.
namespace dist_scales {
inline constexpr int16_t Hour = 1;
inline constexpr int16_t Day = 2;
inline constexpr int16_t Week = 3;
inline constexpr int16_t Month = 4;
}  // namespace dist_scales

struct DistributionSettings {
    // The kinds with a pair of show flags that are stored: 0 to 9 (only 1 Effort, 2 Baseline and
    // 3 Work Performed are used). The stored block's TaskWidth covers the places of pairs 10
    // and 11, so those never hold flags.
    static constexpr int16_t kShowFlagPairs = 10;
    static constexpr int16_t kScaleFormatCount = 6;
    // The kinds of value rows, and the rows each assignment gets at most.
    static constexpr int16_t kFirstShownKind = 1;
    static constexpr int16_t kLastShownKind = 3;
    static constexpr int16_t kMostShownRows = 6;

    // The number of value rows each assignment gets: the set flags among the six used show
    // flags, at least 1.
    int16_t shownRowCount = 1;
    // Per kind: [0] the cost row's flag, [1] the units row's flag.
    uint8_t showFlags[kShowFlagPairs][2] = {{0, 0}, {0, 1}};
    // The task pane's width and the resource pane's right edge, as fractions of the view's
    // usable width.
    double taskWidth = 0.15;
    double resourceWidth = 0.3;
    // Totals rows at the top of the period pane.
    uint8_t showSummaryLines = 0;
    // The label format of the period titles (a time-scale label code) and the interval:
    // dist_scales::Hour to Month.
    int16_t calendarFormat = 11;
    int16_t calendarScale = dist_scales::Day;
    // The unit of the totals rows' effort: 0 minutes, 1 hours, 2 days, 3 weeks, 4 months, 5 none.
    int16_t totalsUnit = 2;
    // The value-kind column's width and every period column's, in hundredths of an inch.
    int16_t headerWidth = 40;
    int16_t calendarWidth = 40;
    // The label format last chosen per interval, indexed by calendarScale (1 to 4 are used).
    int16_t scaleFormats[kScaleFormatCount] = {26, 20, 11, 26, 37, 26};
    // BCWP accrues from the %complete entered.
    uint8_t updateBCWPFromPct = 1;
    // Work performed units are shown and entered as a share of the baseline units.
    uint8_t bcwpAsPercent = 0;
    // Kept for the files; nothing depends on them.
    uint8_t actCostFromUnits = 1;
    uint8_t baseCostFromUnits = 1;
    uint8_t bcwpCostFromUnits = 1;
    // Effort cells of periods before (after) the task are greyed on the screen.
    uint8_t greyLeftOfPlan = 1;
    uint8_t greyRightOfPlan = 0;
    // Work of the tasks' own assignments counts, and is priced, alongside the resources'.
    uint8_t includeNonResource = 1;
    // Whether the Gantt effort counts non-labor resources too ("Labor Resources Only" when
    // clear); kept only in the binary form.
    uint8_t includeNonLabor = 0;
    // Empty Effort cells of periods without working time show dashes.
    uint8_t dashDuringWeekends = 1;
    // The Gantt chart's effort %complete: actual over total units (both off), actual over total
    // cost (use costs), work performed over baseline units (by BCWP) or BCWP over baseline cost.
    uint8_t ganttEffortByBCWP = 0;
    uint8_t ganttEffortUseCosts = 0;
    // Actual units typed into a period keep the total units (else the remaining units).
    uint8_t distEntryPreserveTotals = 0;
    // Uniform assignments: Total Units cannot be entered.
    uint8_t uniformTotalUnitsReadOnly = 1;
    // Effort assignments: the Rate cannot be entered.
    uint8_t effortRateReadOnly = 1;
    // Actual units typed as a lump sum are spread over the actual work (recording a variance)
    // instead of moving the task's progress; with preserveTotals the total units stay.
    uint8_t lumpSumEnterVariance = 0;
    uint8_t lumpSumPreserveTotals = 0;
    // How new assignments spread their work: 0 Uniform, 1 Effort, 2 Spreadsheet.
    int16_t defaultDistribution = 0;
    // The last Update Progress method: 1 Complete, 0 Split.
    uint8_t updateProgressMethod = 1;
    // Set while values come from a file or an import rather than from the user; never stored.
    // While set, actual units are not cut to the total units.
    uint8_t loadInProgress = 0;

    // Whether the value row of a kind (1 to 3) in units or cost form is shown.
    bool ShowsRow(int16_t kind, bool units) const;
    void SetShowsRow(int16_t kind, bool units, bool shown);
    // Counts the shown rows again; with none left the Effort (Units) row is shown.
    void RecountShownRows();
    // The label format becomes the one last chosen for the interval.
    void RefreshCalendarFormat();

    // Whether a label format code suits an interval (dist_scales::Hour to Month).
    using FormatCheck = bool (*)(int16_t scale, int16_t format);
    // Puts every field a file may have spoilt back in range, each bad one taking its default:
    // the interval 1 to 4, each label format one of its interval, the pane fractions within
    // (0, 1) with the task pane's edge left of the resource pane's (each a ten-thousandth clear
    // of the edges and of the other), the widths positive, the
    // totals unit and the default distribution among their codes; the row count follows the
    // show flags.
    void KeepInRange(FormatCheck formatSuits);
};

DistributionSettings& GetDistributionSettings();
// The owner registers its record at start-up and null at shut-down.
void RegisterDistributionSettings(DistributionSettings* settings);

// The Gantt effort measure the settings choose, and its registration for the task model.
struct GanttEffortMeasure;
GanttEffortMeasure GanttEffortMeasureOfSettings();
void RegisterGanttEffortMeasure();
