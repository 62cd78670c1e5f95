/*
 * Sets the widths of the three column groups of a time-scaled report to what its definition needs
 * and accepts an overflow when they do not fit. MeasureFittingTimeScale drives the work: it
 * measures, collects the widths, and after an accepted overflow measures and collects once more.
 * The results live in the current report settings, without which no fitting happens.
 */
#include "report/time_scale_fitting.h"

#include <array>

#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"

namespace {

constexpr std::array<ReportColumn, 3> kGroups = {ReportColumn::Description, ReportColumn::Period, ReportColumn::Total};

}  // namespace

bool CollectTimeScaleWidths(TimeScaleWidthSource& root)
{
    ReportSettings* settings = CurrentReportSettings();
    if (!settings)
        return false;
    ReportTimeScale& current = settings->TimeScale();
    std::array<int32_t, 3> before{};
    ReportTimeScale scratch;
    for (size_t i = 0; i < kGroups.size(); ++i) {
        before[i] = current.DeviceWidth(kGroups[i]);
        // Starting from zero lets a group shrink as well as grow, since the rows only raise the
        // scratch widths.
        scratch.SetWidth(kGroups[i], 0);
    }
    root.AddGroupWidths(scratch);
    bool changed = false;
    for (size_t i = 0; i < kGroups.size(); ++i) {
        current.SetWidth(kGroups[i], scratch.Width(kGroups[i]));
        changed = changed || current.DeviceWidth(kGroups[i]) != before[i];
    }
    return changed;
}

bool TimeScaleOverflows() { return TimeScaleNeedsLeftPagesOnly(); }

TimeScaleFit FitTimeScaleGroups(TimeScaleWidthSource& root)
{
    TimeScaleFit fit;
    fit.widthsChanged = CollectTimeScaleWidths(root);
    ReportSettings* settings = CurrentReportSettings();
    if (settings && TimeScaleOverflows()) {
        settings->TimeScale().SetDescriptionsOnLeftPagesOnly(1);
        fit.overflowAccepted = true;
    }
    return fit;
}

bool MeasureFittingTimeScale(TimeScaleWidthSource& root, const std::function<void()>& measure)
{
    measure();
    ReportSettings* settings = CurrentReportSettings();
    if (!settings || !settings->TimeScale().IsOn())
        return false;
    const TimeScaleFit fit = FitTimeScaleGroups(root);
    bool changed = fit.widthsChanged;
    if (fit.overflowAccepted) {
        measure();
        // The call stands first in the expression so that it runs even when changed is already
        // true.
        changed = CollectTimeScaleWidths(root) || changed;
    }
    return changed;
}
