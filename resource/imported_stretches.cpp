// The stretches of work an exchange file gives an assignment, added to the distribution of
// their kind. The file's cost of a dated stretch is kept as the rate per unit frozen into its
// segment, so that the stretch prices as it was written; remaining work is priced at the
// resource's rates, as all remaining work is.
#include "resource/assignment.h"

#include "resource/segment_time.h"
#include "resource/value_kind.h"

bool Assignment::AddImportedStretch(int16_t kind, DateTime start, DateTime end, double units, double cost)
{
    if (start < 0 || end < start || units < 0.0)
        return false;
    const Calendar* calendar = WorkCalendar();
    const bool overtime = TaskOvertime();
    ProjectCalendars* pool = OwnerCalendars();
    const double perUnit = units > 0.0 ? cost / units : 0.0;
    switch (kind) {
    case ValueKind::Baseline:
        return baseline.AddPiece(start, end, units, calendar, overtime, pool, perUnit, perUnit);
    case ValueKind::Actual:
        return actual.AddPiece(start, end, units, calendar, overtime, pool, perUnit, perUnit);
    case ValueKind::WorkPerformed:
        // Its cost is the baseline cost of the work, worked out from the baseline.
        return workPerformed.AddPiece(start, end, units, calendar, overtime, pool, 0.0, 0.0);
    case ValueKind::Remaining: {
        const DateTime base = RemainingStart() > 0 ? RemainingStart() : 0;
        if (start < base)
            return false;
        const int32_t from = WorkMinutesBetween(base, start);
        const int32_t to = WorkMinutesBetween(base, end);
        return remaining.AddPiece(from, to, units, calendar, overtime, pool, 0.0, 0.0);
    }
    default:
        return false;
    }
}
