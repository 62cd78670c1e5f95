// Moving tasks between open projects without undo (the group and merge operations switch undo
// off first): a task keeps its place in each of the four orders relative to the tasks that
// move with it, and the calendar copies its distributions use move to the new project's pool.
#pragma once

#include <functional>

class Project;
class Task;

// Appends every task of source at the ends of target's orders (the outlines as whole chains,
// levels kept) and empties source's orders.
void AppendAllTasks(Project& target, Project& source);

// Moves the tasks of from that the test picks to the ends of to's orders, each order keeping
// their sequence; in the outlines a moved task's parent becomes its nearest ancestor that moves
// too, and so does a remaining task's among those that stay.
void MoveTasks(Project& from, Project& to, const std::function<bool(const Task&)>& picks);
