// The text of every task's Successors field for an export, made by one walk of the sheet. The
// field itself walks the whole listing for each task it is asked of (which records have a link
// from this one), so a table of all tasks took time growing with the square of the plan; this
// gives the same text: the tasks whose predecessor lists hold a link from the task, in the
// order of the sheet the field walks, each shown as the field shows it, as many as fit.
#pragma once

#include "model/task_address_table.h"

#include <cstddef>
#include <string>
#include <vector>

class Task;

class SuccessorLists {
public:
    // The lists over the sheet the task's field walks (that of the listing project).
    explicit SuccessorLists(const Task& anyTask);

    // The field text of the task's Successors, as Task::FieldText gives it.
    std::string FieldTextOf(Task& task) const;
    // The same text into out (kFieldTextBuffer bytes): its length.
    std::size_t WriteFieldText(Task& task, char* out) const;

private:
    // Each listed task's successors, found by the number the task's address gives.
    TaskAddressTable<> listOf_;
    std::vector<std::vector<Task*>> successors_;
};
