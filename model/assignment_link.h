// Placing assignments in a task's assignment chain with undo. The chain starts at the task's
// own assignment; the real assignments follow through nextAssignment. An assignment taken out
// of the chain belongs to the undo record that can put it back, and is freed with that record
// (or at once when nothing records undo).
#pragma once

class Task;
class TaskAssignment;

// Links the assignment into the task's chain right after `after` (the own assignment puts it
// first among the real ones; null appends it at the end), with undo.
void LinkAssignment(Task& task, TaskAssignment* assignment, TaskAssignment* after);
// Unlinks a real assignment from its task's chain with undo. False when it is not in the chain.
bool UnlinkAssignment(Task& task, TaskAssignment* assignment);
// The element before the assignment in the task's chain (the own assignment for the first real
// one); null when the assignment is not in the chain or is the own assignment.
TaskAssignment* AssignmentBefore(const Task& task, const TaskAssignment* assignment);
