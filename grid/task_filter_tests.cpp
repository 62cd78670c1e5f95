#include "grid/task_filter_tests.h"

#include <cstring>

#include "filters/services/filter_services.h"
#include "model/data_record.h"
#include "model/task.h"

namespace {

// The built-in filter of that name in the list, or null.
Filter* BuiltInFilter(FilterList* list, const char* name)
{
    const FilterServices& filters = GetFilterServices();
    if (!list || !filters.count || !filters.numberAt || !filters.byNumber || !filters.isBuiltIn || !filters.name)
        return nullptr;
    for (int16_t i = 0; i < filters.count(list); ++i) {
        Filter* filter = filters.byNumber(list, filters.numberAt(list, i));
        if (filter && filters.isBuiltIn(filter) && std::strcmp(filters.name(filter), name) == 0)
            return filter;
    }
    return nullptr;
}

bool UsesBuiltIn(Filter* filter, FilterList* (*listOf)(), const char* name)
{
    const FilterServices& filters = GetFilterServices();
    Filter* target = BuiltInFilter(listOf ? listOf() : nullptr, name);
    if (!filter || !target)
        return false;
    return filter == target || (filters.refersTo && filters.refersTo(filter, target, nullptr));
}

Filter* CurrentTaskFilter()
{
    const FilterServices& filters = GetFilterServices();
    return filters.currentTaskFilter ? filters.currentTaskFilter() : nullptr;
}

}  // namespace

bool TaskFilterIsAllTasks()
{
    Filter* current = CurrentTaskFilter();
    if (!current)
        return true;
    const FilterServices& filters = GetFilterServices();
    return filters.isBuiltIn && filters.name && filters.isBuiltIn(current) &&
           std::strcmp(filters.name(current), "All Tasks") == 0;
}

bool TaskFilterFollowsCurrentTask()
{
    return UsesBuiltIn(CurrentTaskFilter(), GetFilterServices().taskFilters, "Current Task");
}

bool TaskFilterFollowsCurrentResource()
{
    return UsesBuiltIn(CurrentTaskFilter(), GetFilterServices().resourceFilters, "Current Resource");
}

bool UserFieldFollows(DataRecord& record, int16_t field, bool resource)
{
    if (field < record.FixedFieldCount())
        return false;
    Filter* filter = record.FilterOfField(field);
    const FilterServices& filters = GetFilterServices();
    return resource ? UsesBuiltIn(filter, filters.resourceFilters, "Current Resource")
                    : UsesBuiltIn(filter, filters.taskFilters, "Current Task");
}

bool TaskPassesFilter(Task& task)
{
    Filter* current = CurrentTaskFilter();
    const FilterServices& filters = GetFilterServices();
    return !current || !filters.matches || filters.matches(current, &task);
}
