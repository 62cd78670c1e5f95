/*
 * Answers questions about the current task filter and about filters attached to fields, going
 * through the filter services for every lookup. Built-in filters are recognised by name, and a
 * filter also counts as using one when it refers to it. Nothing is cached, so each answer reflects
 * the filter in force at the call.
 */
#include "grid/task_filter_tests.h"

#include <cstring>

#include "filters/services/filter_services.h"
#include "model/data_record.h"
#include "model/task.h"

namespace {

// Whether the filter is a built-in one of that name.
bool IsBuiltInNamed(Filter* filter, const char* name)
{
    const FilterServices& filters = GetFilterServices();
    if (!filter || !filters.isBuiltIn(filter))
        return false;
    const char* own = filters.name(filter);
    return own && std::strcmp(own, name) == 0;
}

// The built-in filter of that name in the list, or null.
Filter* BuiltInFilter(FilterList* list, const char* name)
{
    const FilterServices& filters = GetFilterServices();
    if (!list)
        return nullptr;
    // Positions in the list are not filter numbers, so each position is first turned into a
    // number.
    for (int16_t i = 0; i < filters.count(list); ++i) {
        Filter* filter = filters.byNumber(list, filters.numberAt(list, i));
        if (IsBuiltInNamed(filter, name))
            return filter;
    }
    return nullptr;
}

// False if there is no filter or the list lacks the built-in one.
bool UsesBuiltIn(Filter* filter, FilterList* (*listOf)(), const char* name)
{
    Filter* target = BuiltInFilter(listOf(), name);
    if (!filter || !target)
        return false;
    return filter == target || GetFilterServices().refersTo(filter, target, nullptr);
}

Filter* CurrentTaskFilter() { return GetFilterServices().currentTaskFilter(); }

}  // namespace

bool TaskFilterIsAllTasks()
{
    Filter* current = CurrentTaskFilter();
    // Having no filter counts as showing all tasks.
    if (!current)
        return true;
    return IsBuiltInNamed(current, "All Tasks");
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
    // Fixed fields are turned away before their filter is asked for.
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
    // Without a current filter every task passes.
    return !current || GetFilterServices().matches(current, &task);
}
