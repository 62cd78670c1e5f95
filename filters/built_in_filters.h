// The filter layer's application-wide objects: the task and resource filter lists with their
// five built-in filters, and the active filter of each kind (the one the views apply, never
// null while the lists exist). Made once at start-up, destroyed at shut-down.
//
// Built-in filters: "All Tasks" and "Current Task" (task list, ids 1 and 2), "All Resources"
// and "Current Resource" (resource list, ids 1 and 2), each fixed and with a test of its own,
// and "Using Current Resource" (task list, id 3): the tasks with a resource that passes
// "Current Resource", fixed but copyable.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>

class DataRecord;
class Filter;
class FilterList;

// Null before CreateBuiltInFilters and after DestroyFilterLists.
FilterList* TaskFilterList();
FilterList* ResourceFilterList();
Filter* ActiveTaskFilter();
Filter* ActiveResourceFilter();
// Makes a filter of the list the active one; a filter of no list of that kind is ignored.
void SetActiveTaskFilter(Filter* filter);
void SetActiveResourceFilter(Filter* filter);

enum class BuiltIn { AllTasks, CurrentTask, AllResources, CurrentResource, UsingCurrentResource };
Filter* BuiltInFilter(BuiltIn which);

// Loads the operator words, makes both lists with the built-in filters and makes "All Tasks"
// and "All Resources" active. False when the lists already exist.
bool CreateBuiltInFilters();
// Destroys both lists with all their filters.
void DestroyFilterLists();
// Empties the filter library: every user filter goes except those a graph uses and those a
// kept filter uses, directly or through others; "All Tasks" and "All Resources" become active.
Result ResetFilterLibrary();

// One of "All Tasks", "Current Task", "All Resources" and "Current Resource".
bool IsBuiltInFilter(const Filter* filter);
// Whether another filter of either list, or a graph, uses the filter; text names the user.
bool IsFilterNameInUse(Filter* filter, std::string* text);

// Whether the filter's result can change when the current task (resource) changes: "Current
// Task" ("Current Resource") itself, or a filter that uses it.
bool TaskFilterFollowsCurrentTask(Filter* filter);
bool ResourceFilterFollowsCurrentResource(Filter* filter);
// The same for a field of the task (resource) kind: true for the field of a filter that
// follows; false for other fields.
bool TaskFieldFollowsCurrentTask(int16_t field);
bool TaskFieldFollowsCurrentResource(int16_t field);
bool ResourceFieldFollowsCurrentTask(int16_t field);
bool ResourceFieldFollowsCurrentResource(int16_t field);

// The prototype records of the two kinds with filters.
DataRecord* TaskPrototypeRecord();
DataRecord* ResourcePrototypeRecord();
