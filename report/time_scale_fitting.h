// Fitting a time-scaled report's three column groups (descriptions, periods, totals) into the
// page width. The report definition's rows raise the group widths to what their cells need;
// when the descriptions beside the periods, or beside the totals, are wider than a page row,
// the report accepts the overflow (its descriptions then print on the left pages only) and is
// measured once more.
#pragma once

#include <functional>

class ReportTimeScale;

// What the fitting needs of a report definition: every time-scaled row raises each group
// width of the scratch time scale to the sum of the widths of its ordinary cells in that
// group (device units).
class TimeScaleWidthSource {
public:
    virtual ~TimeScaleWidthSource() = default;
    virtual void AddGroupWidths(ReportTimeScale& scratch) = 0;
};

// The current report's group widths as the definition needs them; true when any changed.
// Nothing, and false, without current report settings.
bool CollectTimeScaleWidths(TimeScaleWidthSource& root);

// Whether the current report's groups overflow the current page layout's row (never once the
// overflow is accepted).
bool TimeScaleOverflows();

// The first step of measuring a time-scaled report: the group widths taken from the
// definition and, when they overflow the row, the overflow accepted (the definition must then
// be measured again from the start).
struct TimeScaleFit {
    bool widthsChanged = false;
    bool overflowAccepted = false;
};
TimeScaleFit FitTimeScaleGroups(TimeScaleWidthSource& root);

// Measures the definition with measure and, for a time-scaled report, fits its groups: an
// overflow is accepted and the definition measured once more. Answers whether the widths
// changed (which, like a change of the column count, means everything is re-measured).
bool MeasureFittingTimeScale(TimeScaleWidthSource& root, const std::function<void()>& measure);
