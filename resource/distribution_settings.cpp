/*
 * Holds the rules that keep the spreadsheet's preferences consistent and gives out the record in
 * force. The shown-row count and the current label format are derived from other fields and are
 * brought up to date by separate calls; KeepInRange repairs a loaded record and ends with the row
 * recount. The getter follows one registered pointer and falls back on a built-in record when it
 * is null.
 */
#include "resource/distribution_settings.h"

#include <cmath>

#include "resource/services/resource_services.h"

namespace {

DistributionSettings defaultSettings;
DistributionSettings* registeredSettings = nullptr;

// The pane fractions keep this much room from the edges and from each other, so that the five
// decimals a preference file keeps them with can never put them out of range or cross them.
constexpr double kFractionMargin = 1e-4;

bool IsUsableFraction(double value)
{
    return std::isfinite(value) && value >= kFractionMargin && value <= 1.0 - kFractionMargin;
}

template <class T>
void KeepIf(bool good, T& field, T fallback)
{
    if (!good)
        field = fallback;
}

}  // namespace

bool DistributionSettings::ShowsRow(int16_t kind, bool units) const
{
    if (kind < kFirstShownKind || kind > kLastShownKind)
        return false;
    return showFlags[kind][units ? 1 : 0] != 0;
}

// Leaves shownRowCount as it was until RecountShownRows runs; kinds outside 1 to 3 are ignored.
void DistributionSettings::SetShowsRow(int16_t kind, bool units, bool shown)
{
    if (kind >= kFirstShownKind && kind <= kLastShownKind)
        showFlags[kind][units ? 1 : 0] = shown ? 1 : 0;
}

void DistributionSettings::RecountShownRows()
{
    int16_t count = 0;
    for (int16_t kind = kFirstShownKind; kind <= kLastShownKind; ++kind)
        count = int16_t(count + (ShowsRow(kind, true) ? 1 : 0) + (ShowsRow(kind, false) ? 1 : 0));
    if (count == 0) {
        SetShowsRow(1, true, true);
        count = 1;
    }
    shownRowCount = count;
}

// An interval outside the table leaves calendarFormat unchanged.
void DistributionSettings::RefreshCalendarFormat()
{
    if (calendarScale >= 0 && calendarScale < kScaleFormatCount)
        calendarFormat = scaleFormats[calendarScale];
}

void DistributionSettings::KeepInRange(FormatCheck formatSuits)
{
    const DistributionSettings defaults;
    // The interval is repaired first because it indexes the default formats further down.
    KeepIf(calendarScale >= dist_scales::Hour && calendarScale <= dist_scales::Month, calendarScale,
           defaults.calendarScale);
    for (int16_t scale = dist_scales::Hour; scale <= dist_scales::Month; ++scale)
        KeepIf(formatSuits(scale, scaleFormats[scale]), scaleFormats[scale], defaults.scaleFormats[scale]);
    KeepIf(formatSuits(calendarScale, calendarFormat), calendarFormat, defaults.scaleFormats[calendarScale]);

    KeepIf(IsUsableFraction(taskWidth), taskWidth, defaults.taskWidth);
    KeepIf(IsUsableFraction(resourceWidth), resourceWidth, defaults.resourceWidth);
    // Runs after the single repairs, since replacing one edge can cross the other: a task edge of
    // 0.5 with a non-finite resource edge becomes 0.5 and 0.3, so both return to 0.15 and 0.3.
    if (resourceWidth - taskWidth < kFractionMargin) {
        taskWidth = defaults.taskWidth;
        resourceWidth = defaults.resourceWidth;
    }
    KeepIf(headerWidth > 0, headerWidth, defaults.headerWidth);
    KeepIf(calendarWidth > 0, calendarWidth, defaults.calendarWidth);
    KeepIf(totalsUnit >= 0 && totalsUnit <= 5, totalsUnit, defaults.totalsUnit);
    KeepIf(defaultDistribution >= 0 && defaultDistribution <= 2, defaultDistribution, defaults.defaultDistribution);
    RecountShownRows();
}

// Changes made to the built-in record stay in it when an owner registers its own; they are not
// copied over.
DistributionSettings& GetDistributionSettings() { return registeredSettings ? *registeredSettings : defaultSettings; }

void RegisterDistributionSettings(DistributionSettings* settings) { registeredSettings = settings; }

GanttEffortMeasure GanttEffortMeasureOfSettings()
{
    const DistributionSettings& settings = GetDistributionSettings();
    return {.inCost = settings.ganttEffortUseCosts != 0,
            .byWorkPerformed = settings.ganttEffortByBCWP != 0,
            .allResources = settings.includeNonLabor != 0};
}

// Hands over the function, not its result, so each call reads the settings of that moment.
void RegisterGanttEffortMeasure() { GetResourceServices().ganttEffortMeasure = GanttEffortMeasureOfSettings; }
