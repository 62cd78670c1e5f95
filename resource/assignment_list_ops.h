// Assigning resources to tasks: making an assignment of a resource in a task's list, finding
// or making one, with undo. Removal lives with the task (Task::RemoveAssignment) and the list
// (AssignmentList::RemoveResource).
#pragma once

#include <cstdint>

class Assignment;
class Resource;
class Task;
class TaskAssignment;

// Message ids of the refusals of AddAssignment.
inline constexpr int16_t kExternalTaskAssignment = 6537;
inline constexpr int16_t kResourceAlreadyAssigned = 1354;
inline constexpr int16_t kNoMemoryForAssignment = 6539;
inline constexpr int16_t kNewResourceOnSubproject = 6538;

// Makes an assignment of the resource on the task. It is appended at the end; or, with
// insertBefore, put before the neighbour (a neighbour that is the own assignment, or none,
// puts it first); or after the neighbour (after the last entry when none is given). `raw`
// makes a bare Spreadsheet assignment without default work (imports and subprojects). False,
// with the refusal's message id when messageId is given, when the task is external, the
// resource is already assigned, memory runs out, or a subproject would get a new resource.
bool AddAssignment(Task& task, Resource* resource, bool append, bool insertBefore, TaskAssignment* neighbour, bool raw,
                   int16_t* messageId);
// The assignment of that resource on the task, made raw (appended) when there is none; null
// when it could not be made.
Assignment* FindOrAddAssignment(Task& task, Resource* resource);

// Registers the list operations of the task's Resources fields (add by the named resource,
// remove one, remove all).
void RegisterAssignmentListOperations();
