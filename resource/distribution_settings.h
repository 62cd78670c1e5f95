// The switches of assignment entry that the assignment model consults. Their place in the
// settings files is the section "Distribution Spreadsheet", which the distribution
// spreadsheet's preferences own; until that owner registers the section, nothing keeps them
// from one run to the next. The owner of the run's record registers it at start-up; until it
// does (and in tests) a record with the defaults stands in.
#pragma once

#include <cstdint>

struct DistributionSettings {
    // Work of the tasks' own assignments counts, and is priced, alongside the resources'.
    uint8_t includeNonResource = 1;
    // Uniform assignments: Total Units cannot be entered.
    uint8_t uniformTotalUnitsReadOnly = 1;
    // Effort assignments: the Rate cannot be entered.
    uint8_t effortRateReadOnly = 1;
    // Actual units typed as a lump sum are spread over the actual work (recording a variance)
    // instead of moving the task's progress; with preserveTotals the total units stay.
    uint8_t lumpSumEnterVariance = 0;
    uint8_t lumpSumPreserveTotals = 0;
    // The last Update Progress method: 1 Complete, 0 Split.
    uint8_t updateProgressMethod = 1;
    // How new assignments spread their work: 0 Uniform, 1 Effort, 2 Spreadsheet.
    int16_t defaultDistribution = 0;
    // The Gantt chart's effort %complete: actual over total units (both off), actual over total
    // cost (use costs), work performed over baseline units (by BCWP) or BCWP over baseline cost.
    uint8_t ganttEffortByBCWP = 0;
    uint8_t ganttEffortUseCosts = 0;
    // Whether the Gantt effort counts non-labor resources too; kept only in the binary form.
    uint8_t includeNonLabor = 1;
    // Time-distributed actual units keep the total units (else the remaining units).
    uint8_t distEntryPreserveTotals = 1;
    // BCWP accrues from the %complete entered.
    uint8_t updateBCWPFromPct = 0;
    // Set while values come from a file or an import rather than from the user; never stored.
    // While set, actual units are not cut to the total units.
    uint8_t loadInProgress = 0;

    // Reads the keys of the section from a preference file through the profile calls; an
    // absent key, or a value that is neither TRUE nor FALSE, leaves its switch unchanged.
    // False, changing nothing, when the file has no such section.
    bool ReadProfile(const char* fileName);
    // Writes every key of the switches above (not loadInProgress); false when a write failed.
    bool WriteProfile(const char* fileName) const;
};

inline constexpr const char* kDistributionSettingsSection = "Distribution Spreadsheet";

DistributionSettings& GetDistributionSettings();
// The owner registers its record at start-up and null at shut-down.
void RegisterDistributionSettings(DistributionSettings* settings);
