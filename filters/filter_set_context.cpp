/*
 * Gathers what the filter dialogs need to work on either the task or the resource filters, so that
 * they can use one set of pointers instead of testing the kind at each step.
 */
#include "filters/filter_set_context.h"

#include "core/change_codes.h"
#include "filters/built_in_filters.h"
#include "filters/services/filter_services.h"

FilterSetContext FilterSetContextOf(int16_t kind)
{
    FilterSetContext context;
    // Any kind other than Resource, even an unknown one, gives the task set.
    context.tasks = kind != filter_kinds::Resource;
    if (context.tasks) {
        context.filters = TaskFilterList();
        context.activeFilter = &ActiveTaskFilter;
        context.setActiveFilter = &SetActiveTaskFilter;
        context.changeCode = change_codes::kTaskFilterChanged;
        context.prototype = TaskPrototypeRecord();
    } else {
        context.filters = ResourceFilterList();
        context.activeFilter = &ActiveResourceFilter;
        context.setActiveFilter = &SetActiveResourceFilter;
        context.changeCode = change_codes::kResourceFilterChanged;
        context.prototype = ResourcePrototypeRecord();
    }
    return context;
}
