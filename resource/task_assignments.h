// The list of a task's assignments as the resource layer reads it: the task's own assignment
// at position 0, then one assignment per resource.
#pragma once

#include <cstdint>

class Assignment;
class Resource;
class Task;
class TaskAssignment;

class AssignmentList {
public:
    explicit AssignmentList(const Task& task) : task_(task) {}

    bool HasResource(const Resource* resource) const { return FindByResource(resource) != nullptr; }
    Assignment* FindByResource(const Resource* resource) const;
    Assignment* FindByResourceNumber(int16_t number) const;
    // The n-th element counting the own assignment as 0; null past the end.
    TaskAssignment* Nth(int16_t n) const;
    // The number of resource assignments (the own assignment not counted).
    int16_t RealCount() const;

    // Removes the assignment of that resource with undo (nothing when there is none) and
    // marks the task's project unsaved.
    void RemoveResource(Resource* resource);

private:
    const Task& task_;
};
