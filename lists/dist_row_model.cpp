/*
 * Maps the spreadsheet's row numbers to tasks, assignments and value rows, and back. The rows are
 * the optional totals, then one group per accepted assignment, or a single row for a task without
 * one. Advance steps from group to group for both MapRow and FirstRowOf, while RowCount adds up
 * the same groups through RowsOfTask, so a change to what is accepted or to a group's height must
 * be made in both. allResources_ has to be refreshed before any of these walks, since the
 * acceptance tests read it.
 */
#include "lists/dist_row_model.h"

#include <cstring>
#include <limits>

#include "filters/services/filter_services.h"
#include "grid/task_filter_tests.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"

namespace {

Assignment* FirstRealAssignment(const Task& task)
{
    for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment)
        if (auto* assignment = AsResourceAssignment(each))
            return assignment;
    return nullptr;
}

Assignment* NextRealAssignment(const Assignment& after)
{
    for (TaskAssignment* each = after.nextAssignment; each; each = each->nextAssignment)
        if (auto* assignment = AsResourceAssignment(each))
            return assignment;
    return nullptr;
}

bool ResourcePasses(Resource* resource)
{
    FilterServices& filters = GetFilterServices();
    Filter* current = filters.currentResourceFilter();
    return !current || filters.matches(current, resource);
}

}  // namespace

Project* DistRowModel::ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

bool DistRowModel::ResourceFilterIsAllResources()
{
    // No filter counts as all resources. The built-in test keeps a user's filter of the same name
    // from counting, and a filter that merely happens to match each resource does not count
    // either. The answer decides whether tasks without assignments get a row.
    FilterServices& filters = GetFilterServices();
    Filter* current = filters.currentResourceFilter();
    if (!current)
        return true;
    const char* name = filters.name(current);
    return filters.isBuiltIn(current) && name && std::strcmp(name, "All Resources") == 0;
}

int16_t DistRowModel::ShownRows()
{
    const int16_t count = GetDistributionSettings().shownRowCount;
    // At least one row is kept, so an assignment still has a place in the grid when no value row
    // is chosen; KindOfRow then returns its default.
    return count < 1 ? int16_t(1) : count;
}

// n counts from 1 through the shown rows, units before cost within a kind. With units and cost of
// one kind and units of the next shown, n = 2 is the first kind's cost and n = 3 the second kind's
// units. An n past the last shown row gives a default value.
DistValueRow DistRowModel::KindOfRow(int16_t n)
{
    const DistributionSettings& settings = GetDistributionSettings();
    int16_t seen = 0;
    for (int16_t kind = DistributionSettings::kFirstShownKind; kind <= DistributionSettings::kLastShownKind; ++kind)
        for (const bool units : {true, false})
            if (settings.ShowsRow(kind, units) && ++seen == n)
                return {kind, units};
    return {};
}

bool DistRowModel::Accepts(const Group& group) const
{
    // taskPasses_ belongs to the task Advance reached last, so this test is valid only for the
    // group being advanced.
    if (!taskPasses_)
        return false;
    if (allResources_)
        return true;
    return group.assignment && ResourcePasses(group.assignment->resource);
}

// Moves to the next accepted group: the task's next assignment, else the next task in the
// project's order. An empty group starts at the first task, and false leaves the group empty, so
// calling again after false would start over.
bool DistRowModel::Advance(Group& group, Project& project)
{
    // A task whose first assignments the resource filter passes over still begins with the
    // first one it accepts.
    group.newTask = false;
    for (;;) {
        if (group.assignment)
            group.assignment = NextRealAssignment(*group.assignment);
        if (!group.assignment) {
            group.task = group.task ? group.task->NextInOrder(project.orderMode) : project.FirstTask();
            group.newTask = true;
            if (!group.task)
                return false;
            taskPasses_ = TaskPassesFilter(*group.task);
            group.assignment = FirstRealAssignment(*group.task);
        }
        if (Accepts(group))
            return true;
    }
}

int32_t DistRowModel::SpanOf(const Group& group) { return group.assignment ? ShownRows() : 1; }

int32_t DistRowModel::RowsOfTask(Task& task) const
{
    if (!TaskPassesFilter(task))
        return 0;
    Assignment* assignment = FirstRealAssignment(task);
    if (allResources_ && !assignment)
        return 1;
    int32_t count = 0;
    for (; assignment; assignment = NextRealAssignment(*assignment))
        if (allResources_ || ResourcePasses(assignment->resource))
            ++count;
    // Three assignments of which two pass the filter, with two value rows shown, make 4 rows.
    // Under a resource filter a task can come to 0.
    return count * ShownRows();
}

int32_t DistRowModel::RowCount()
{
    Project* project = ActiveProject();
    if (!project)
        return 0;
    // The total is kept until rowCount_ is negative again; filter or settings changes are not
    // noticed here.
    if (rowCount_ >= 0)
        return rowCount_;
    allResources_ = ResourceFilterIsAllResources();
    int32_t count = GetDistributionSettings().showSummaryLines ? ShownRows() : 0;
    for (Task* task = project->FirstTask(); task; task = task->NextInOrder(project->orderMode))
        count += RowsOfTask(*task);
    rowCount_ = count;
    return count;
}

void DistRowModel::BeginRowCache()
{
    cacheOn_ = true;
    // No row reaches this value, so the first MapRow starts from the top rather than from a group
    // left by earlier caching.
    cachedFirstRow_ = std::numeric_limits<int32_t>::max();
}

// With totals on and two value rows, row 5 becomes 3 once the totals are taken off. If the first
// task has no assignment and the second has two, their groups begin at 0, 1 and 3, so the answer
// is the second assignment's first value row. A row past the end comes back without a task.
DistRow DistRowModel::MapRow(int32_t row)
{
    DistRow answer;
    Project* project = ActiveProject();
    if (!project || row < 0)
        return answer;
    const DistributionSettings& settings = GetDistributionSettings();
    const int16_t shown = ShownRows();
    if (settings.showSummaryLines) {
        if (row < shown) {
            const DistValueRow value = KindOfRow(int16_t(row + 1));
            answer.kind = value.kind;
            answer.units = value.units;
            answer.totals = true;
            return answer;
        }
        row -= shown;
    }
    allResources_ = ResourceFilterIsAllResources();
    Group group;
    int32_t first = 0;
    // The cache only helps going down: a row above the cached group walks from the first task
    // again, so rows are cheapest asked for in ascending order.
    if (cacheOn_ && row >= cachedFirstRow_ && cachedGroup_.task) {
        group = cachedGroup_;
        first = cachedFirstRow_;
        // Advance retests the filter only on reaching a new task, and another walk, such as
        // FirstRowOf's, may have left the flag at a different task's result.
        taskPasses_ = true;  // a cached group was accepted
    } else if (!Advance(group, *project)) {
        return answer;
    }
    while (row >= first + SpanOf(group)) {
        first += SpanOf(group);
        if (!Advance(group, *project))
            return answer;
    }
    if (cacheOn_) {
        cachedGroup_ = group;
        cachedFirstRow_ = first;
    }
    answer.task = group.task;
    answer.assignment = group.assignment;
    const bool firstRow = row == first;
    answer.firstOfTask = firstRow && group.newTask;
    if (group.assignment) {
        const DistValueRow value = KindOfRow(int16_t(row - first + 1));
        answer.kind = value.kind;
        answer.units = value.units;
        // The placeholder's rows do not count as the start of a resource assignment.
        answer.firstOfResourceAssignment = firstRow && group.assignment->resource != PlaceholderResource();
    } else if (settings.ShowsRow(1, true) && allResources_) {
        answer.kind = 1;
        answer.units = true;
        answer.ownAssignment = true;
        answer.firstOfTask = true;
    }
    return answer;
}

// The reverse of MapRow: in the example there, the second assignment's resource gives 3 + 2 = 5. A
// resource not found among the task's accepted assignments falls back to the task's first row. A
// null or filtered-out task gives 0, which is also a real row, so callers cannot tell the two
// apart.
int32_t DistRowModel::FirstRowOf(const Task* task, const Resource* resource)
{
    Project* project = ActiveProject();
    if (!project || !task)
        return 0;
    allResources_ = ResourceFilterIsAllResources();
    const int32_t totals = GetDistributionSettings().showSummaryLines ? ShownRows() : 0;
    Group group;
    int32_t first = 0;
    if (!Advance(group, *project))
        return 0;
    while (group.task != task) {
        first += SpanOf(group);
        if (!Advance(group, *project))
            return 0;
    }
    const int32_t taskFirst = first;
    if (resource)
        while (group.task == task) {
            if (group.assignment && group.assignment->resource == resource)
                return first + totals;
            first += SpanOf(group);
            if (!Advance(group, *project))
                break;
        }
    return taskFirst + totals;
}
