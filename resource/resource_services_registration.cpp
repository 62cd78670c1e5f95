/*
 * Gathers the resource layer's separate registration routines behind one call, so that a caller
 * need not know them singly. The RBS coded outline differs from the rest: its maker,
 * MakeResourceCodedOutline, is handed over as an argument.
 */
#include "resource/resource_services_registration.h"

#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/assignment_sums.h"
#include "resource/baseline_entry.h"
#include "resource/calendar_registrations.h"
#include "resource/distribution_segment.h"
#include "resource/distribution_settings.h"
#include "resource/project_value_totals.h"
#include "resource/resource.h"
#include "resource/resource_coded_outline.h"
#include "resource/services/resource_services.h"

void RegisterResourceServices()
{
    RegisterAssignmentListOperations();
    RegisterTaskValueSums();
    RegisterBaselineEntry();
    RegisterCalendarSources();
    RegisterProjectValueTotals();
    RegisterGanttEffortMeasure();
    RegisterRbsCodedOutline(MakeResourceCodedOutline);
}
