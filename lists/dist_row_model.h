// The rows the three panes of the distribution spreadsheet share: optional totals rows, then
// for every listed task of the active project (in the project's current order) one row per
// shown value row of each of its listed assignments, or a single row for a task without
// assignments. A task is listed when it passes the current task filter; under "All Resources"
// every assignment is listed, under another resource filter only those whose resource passes
// it, and a task left without one is not listed at all.
//
// Finding a row walks the tasks from the start; between BeginRowCache and EndRowCache lookups
// in ascending order continue from the last one, so a burst of them (painting a page) is
// linear. The row count is kept until MarkStale.
#pragma once

#include <cstdint>

class Assignment;
class Project;
class Resource;
class Task;

// What one row stands for.
struct DistRow {
    Task* task = nullptr;
    // The row's assignment; null on a task row.
    Assignment* assignment = nullptr;
    // A task row standing for the task's own assignment (Effort (Units) under "All Resources").
    bool ownAssignment = false;
    // 1 Effort, 2 Baseline, 3 Work Performed; 0 for an empty task row.
    int16_t kind = 0;
    bool units = true;
    bool firstOfTask = false;
    bool firstOfResourceAssignment = false;
    bool totals = false;
};

// A value row of the settings: its kind and form.
struct DistValueRow {
    int16_t kind = 1;
    bool units = true;
};

class DistRowModel {
public:
    // The number of rows; 0 without an active project.
    int32_t RowCount();
    DistRow MapRow(int32_t row);
    // The n-th (from 1) shown value row, in kind order, units before cost.
    static DistValueRow KindOfRow(int16_t n);
    // The value rows each assignment gets (at least 1).
    static int16_t ShownRows();
    // The first row of the task, or of its assignment to the resource when given and found;
    // totals rows counted. 0 when the task is not listed.
    int32_t FirstRowOf(const Task* task, const Resource* resource);

    void BeginRowCache();
    void EndRowCache() { cacheOn_ = false; }
    bool RowCacheOn() const { return cacheOn_; }
    // The rows must be counted again (the data, the filters or the settings changed).
    void MarkStale() { rowCount_ = -1; }

    // Whether the current resource filter is the built-in "All Resources" (or none is set).
    static bool ResourceFilterIsAllResources();
    static Project* ActiveProject();

private:
    // A listed task and, unless it is a task row, one of its listed assignments.
    struct Group {
        Task* task = nullptr;
        Assignment* assignment = nullptr;
        bool newTask = false;
    };
    // Steps to the next listed group; false at the end of the list.
    bool Advance(Group& group, Project& project);
    bool Accepts(const Group& group) const;
    int32_t RowsOfTask(Task& task) const;
    static int32_t SpanOf(const Group& group);

    int32_t rowCount_ = -1;
    bool cacheOn_ = false;
    Group cachedGroup_;
    int32_t cachedFirstRow_ = 0;
    // While a walk runs: the task filter's answer for the current task and the resource
    // filter in force.
    bool taskPasses_ = false;
    bool allResources_ = true;
};
