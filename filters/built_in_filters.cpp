/*
 * Keeps one shared layer that holds both filter lists, the built-in filters and the active filter
 * of each kind. CreateBuiltInFilters fills it and must run before the lookups give anything but
 * null; DestroyFilterLists empties it again. Resetting the library follows the uses between
 * filters to find what must stay, then prunes both lists. The questions about following the
 * current record go from a field to its filter, and from there to the built-in filter it may refer
 * to.
 */
#include "filters/built_in_filters.h"

#include "core/res_message.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/filter_library.h"
#include "filters/operator_words.h"
#include "gantt/graph_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/resource.h"

#include <memory>
#include <vector>

namespace {

constexpr uint16_t kAllTasksId = 6237;
constexpr uint16_t kCurrentTaskId = 6238;
constexpr uint16_t kAllResourcesId = 6239;
constexpr uint16_t kCurrentResourceId = 6240;
constexpr uint16_t kUsingCurrentResourceId = 6241;

// The built-ins with a test function get both flags; "Using Current Resource" gets Fixed alone.
constexpr uint8_t kFixedBuiltIn = filter_flags::Fixed | filter_flags::NotCopyable;

struct FilterLayer {
    // The lists own the filters. The plain pointers below only point into them, so they have to be
    // reset whenever their filters can go.
    std::unique_ptr<FilterList> tasks;
    std::unique_ptr<FilterList> resources;
    Filter* activeTask = nullptr;
    Filter* activeResource = nullptr;
    // Indexed by the BuiltIn value, so the size must keep pace with that enum.
    Filter* builtIns[5] = {};
};

FilterLayer& Layer()
{
    // Made on the first call and empty until CreateBuiltInFilters fills it.
    static FilterLayer layer;
    return layer;
}

bool AllRecordsTest(DataRecord&) { return true; }

// Compares addresses: a record passes only when it is the very object that CurrentRecord gives, so
// an equal copy fails.
bool CurrentRecordTest(DataRecord& record) { return record.CurrentRecord() == &record; }

Filter* AddBuiltIn(FilterList& list, uint16_t nameId, uint8_t kind, BuiltInTest test)
{
    return list.Add(std::make_unique<Filter>(LoadResText(nameId).c_str(), kind, test));
}

// The tasks with a resource that passes "Current Resource".
Filter* AddUsingCurrentResource(FilterList& tasks, Filter& currentResource)
{
    // There is no test function here; the filter works through its one criterion and its logic.
    auto filter = std::make_unique<Filter>(LoadResText(kUsingCurrentResourceId).c_str(), filter_flags::Fixed, nullptr);
    FilterCriterion& criterion = filter->AppendCriterion();
    criterion.field = TaskField::Resources;
    criterion.op = criterion_operators::Equal;
    criterion.values.front().kind = CriterionValue::FilterValue;
    // The value points at a filter owned by the resource list, so this task filter depends on the
    // other list.
    criterion.values.front().filter = &currentResource;
    filter->Logic().Append(Token::Criterion(&criterion));
    ErrorReport report;
    // On failure the unfinished filter is destroyed with its unique_ptr and the list stays as it
    // was.
    if (filter->CompileLogic("A", report).failed())
        return nullptr;
    return tasks.Add(std::move(filter));
}

// The filters a filter uses directly: the filters of its criteria's fields and field values
// (in its own kind) and its filter values (of either kind).
void UsedFilters(const Filter& filter, std::vector<Filter*>& used)
{
    // Without a prototype the fields cannot be traced to filters, but filter values are still
    // collected. The same filter may be added more than once; ResetFilterLibrary skips those it
    // already holds.
    DataRecord* record = filter.Prototype();
    for (int16_t i = 0; i < filter.CriterionCount(); ++i) {
        const FilterCriterion& criterion = *filter.CriterionAt(i);
        if (record && criterion.field >= 0)
            if (Filter* own = record->FilterOfField(criterion.field))
                used.push_back(own);
        for (const CriterionValue& value : criterion.values) {
            if (value.kind == CriterionValue::FilterValue && value.filter)
                used.push_back(value.filter);
            else if (record && value.kind == CriterionValue::OtherField && value.field >= 0)
                if (Filter* other = record->FilterOfField(value.field))
                    used.push_back(other);
        }
    }
}

bool UsedByAGraph(const Filter* filter)
{
    std::string user;
    if (const GraphList* graphs = TheGraphList(); graphs && graphs->DescribeFilterUser(filter, user))
        return true;
    // The selected and the empty graph are asked in addition to the list, and either may be null.
    for (const GraphDefinition* graph : {SelectedGraph(), EmptyGraph()})
        if (graph && graph->UsesFilter(filter))
            return true;
    return false;
}

bool Follows(Filter* filter, BuiltIn all, BuiltIn current)
{
    // The "All" filter is ruled out before any search through references, as its test passes every
    // record whichever one is current.
    if (!filter || filter == BuiltInFilter(all))
        return false;
    Filter* target = BuiltInFilter(current);
    return filter == target || filter->RefersTo(target, nullptr, nullptr);
}

Filter* FieldFilter(DataRecord* prototype, int16_t field)
{
    // Only fields past the fixed ones are asked for a filter. With 40 fixed fields, 39 gives null
    // and 40 is looked up; a negative field fails the same comparison.
    return prototype && field >= prototype->FixedFieldCount() ? prototype->FilterOfField(field) : nullptr;
}

}  // namespace

DataRecord* TaskPrototypeRecord() { return GetPrototypes().taskTemplate; }
DataRecord* ResourcePrototypeRecord() { return GetResourcePrototypes().templateRecord; }

FilterList* TaskFilterList() { return Layer().tasks.get(); }
FilterList* ResourceFilterList() { return Layer().resources.get(); }
Filter* ActiveTaskFilter() { return Layer().activeTask; }
Filter* ActiveResourceFilter() { return Layer().activeResource; }

void SetActiveTaskFilter(Filter* filter)
{
    // Null is ignored too, so the active filter can be replaced through this call but not cleared.
    if (filter && Layer().tasks && Layer().tasks->Contains(filter))
        Layer().activeTask = filter;
}

void SetActiveResourceFilter(Filter* filter)
{
    if (filter && Layer().resources && Layer().resources->Contains(filter))
        Layer().activeResource = filter;
}

Filter* BuiltInFilter(BuiltIn which) { return Layer().builtIns[int(which)]; }

bool CreateBuiltInFilters()
{
    FilterLayer& layer = Layer();
    // One existing list is enough to refuse, so a second call cannot replace lists whose filters
    // are in use.
    if (layer.tasks || layer.resources)
        return false;
    LoadOperatorWords();
    layer.tasks = std::make_unique<FilterList>(&TaskPrototypeRecord, true);
    layer.resources = std::make_unique<FilterList>(&ResourcePrototypeRecord, false);
    Filter** builtIns = layer.builtIns;
    builtIns[int(BuiltIn::AllTasks)] = AddBuiltIn(*layer.tasks, kAllTasksId, kFixedBuiltIn, &AllRecordsTest);
    builtIns[int(BuiltIn::CurrentTask)] = AddBuiltIn(*layer.tasks, kCurrentTaskId, kFixedBuiltIn, &CurrentRecordTest);
    builtIns[int(BuiltIn::AllResources)] =
        AddBuiltIn(*layer.resources, kAllResourcesId, kFixedBuiltIn, &AllRecordsTest);
    builtIns[int(BuiltIn::CurrentResource)] =
        AddBuiltIn(*layer.resources, kCurrentResourceId, kFixedBuiltIn, &CurrentRecordTest);
    // Has to come after "Current Resource" is added, since that filter is dereferenced for the
    // criterion value.
    builtIns[int(BuiltIn::UsingCurrentResource)] =
        AddUsingCurrentResource(*layer.tasks, *builtIns[int(BuiltIn::CurrentResource)]);
    layer.activeTask = builtIns[int(BuiltIn::AllTasks)];
    layer.activeResource = builtIns[int(BuiltIn::AllResources)];
    // The user's filters come from the library's current file.
    GetFileKindServices().filters = &TheFilterLibrary();
    // Asked for last, when both lists, the built-ins and the active filters are in place.
    GetFilesServices().loadSetupFiles(SetupFileBit::Filters);
    return true;
}

void DestroyFilterLists()
{
    FilterLayer& layer = Layer();
    // Clears the registration only while it is still this library's; one set by other code is left
    // alone.
    if (GetFileKindServices().filters == &TheFilterLibrary())
        GetFileKindServices().filters = nullptr;
    // The plain pointers are cleared before the lists destroy their filters, so the lookups never
    // give a dangling pointer.
    layer.activeTask = nullptr;
    layer.activeResource = nullptr;
    for (Filter*& builtIn : layer.builtIns)
        builtIn = nullptr;
    // The task list goes first: its "Using Current Resource" points at a filter that the resource
    // list owns.
    layer.tasks.reset();
    layer.resources.reset();
}

Result ResetFilterLibrary()
{
    FilterLayer& layer = Layer();
    // Without the lists there is nothing to empty, which counts as success.
    if (!layer.tasks || !layer.resources)
        return 0;
    // What a graph uses stays, and so does everything a kept filter uses: a kept filter never
    // refers to one that is gone.
    std::vector<Filter*> kept;
    // The starting set: fixed filters and those a graph uses, from both lists.
    for (FilterList* list : {layer.tasks.get(), layer.resources.get()})
        for (int16_t i = 0; i < list->Count(); ++i)
            if (list->At(i)->IsFixed() || UsedByAGraph(list->At(i)))
                kept.push_back(list->At(i));
    // The vector grows while it is walked, hence the index: push_back may move the storage and
    // would break an iterator. If a graph uses X, X uses Y and Y uses Z, the set grows from X to
    // X, Y and then X, Y, Z. Filters already held are not added again, so the loop ends even when
    // uses form a circle.
    for (std::size_t next = 0; next < kept.size(); ++next) {
        std::vector<Filter*> used;
        UsedFilters(*kept[next], used);
        for (Filter* filter : used)
            if (std::find(kept.begin(), kept.end(), filter) == kept.end())
                kept.push_back(filter);
    }
    const auto isKept = [&](const Filter& filter) {
        return std::find(kept.begin(), kept.end(), &filter) != kept.end();
    };
    // Both lists are pruned only once the set is complete, because a filter of one list may be
    // used by a filter of the other.
    layer.tasks->RemoveUnless(isKept);
    layer.resources->RemoveUnless(isKept);
    // The active filters may just have been removed; the two set here are fixed and so were kept.
    layer.activeTask = BuiltInFilter(BuiltIn::AllTasks);
    layer.activeResource = BuiltInFilter(BuiltIn::AllResources);
    return 0;
}

bool IsBuiltInFilter(const Filter* filter)
{
    if (!filter)
        return false;
    // "Using Current Resource" is left out on purpose of the test, so it gives false although it
    // is one of the five.
    for (BuiltIn which : {BuiltIn::AllTasks, BuiltIn::CurrentTask, BuiltIn::AllResources, BuiltIn::CurrentResource})
        if (filter == BuiltInFilter(which))
            return true;
    return false;
}

bool IsFilterNameInUse(Filter* filter, std::string* text)
{
    FilterLayer& layer = Layer();
    // Filters are asked before graphs, so when both use the filter, text names the filter that
    // does.
    for (FilterList* list : {layer.tasks.get(), layer.resources.get()})
        if (list && list->IsReferenced(filter, nullptr, text))
            return true;
    std::string user;
    if (const GraphList* graphs = TheGraphList(); graphs && graphs->DescribeFilterUser(filter, user)) {
        if (text)
            *text = user;
        return true;
    }
    return false;
}

bool TaskFilterFollowsCurrentTask(Filter* filter) { return Follows(filter, BuiltIn::AllTasks, BuiltIn::CurrentTask); }

bool ResourceFilterFollowsCurrentResource(Filter* filter)
{
    return Follows(filter, BuiltIn::AllResources, BuiltIn::CurrentResource);
}

bool TaskFieldFollowsCurrentTask(int16_t field)
{
    return TaskFilterFollowsCurrentTask(FieldFilter(TaskPrototypeRecord(), field));
}

bool TaskFieldFollowsCurrentResource(int16_t field)
{
    // A task filter can depend on the current resource, as "Using Current Resource" does through
    // its criterion value, so the resource question is put to a task field's filter.
    return ResourceFilterFollowsCurrentResource(FieldFilter(TaskPrototypeRecord(), field));
}

bool ResourceFieldFollowsCurrentTask(int16_t field)
{
    return TaskFilterFollowsCurrentTask(FieldFilter(ResourcePrototypeRecord(), field));
}

bool ResourceFieldFollowsCurrentResource(int16_t field)
{
    return ResourceFilterFollowsCurrentResource(FieldFilter(ResourcePrototypeRecord(), field));
}
