// The open-project list: every open project in the order the views show them, the active
// project, the mapping between the rows of the multi-project task views and tasks, and a few
// walks over all open projects.
#pragma once

#include "core/private_heaps.h"
#include "platform/kernel/win_types.h"

#include <cstdint>

class Project;
class Task;
// The option commands over marked tasks (model/task_commands.h).
enum class TaskOptionCommand : uint8_t;

// Kept by the caller of ProjectList::TaskAtRow between consecutive lookups.
struct RowCache {
    int32_t row = -1;  // the row last mapped; -1 none
    Task* task = nullptr;
    Project* project = nullptr;
};

class ProjectList : public RecordHeapObject {
public:
    ProjectList() = default;
    ProjectList(const ProjectList&) = delete;
    ProjectList& operator=(const ProjectList&) = delete;

    Project* first = nullptr;
    Project* active = nullptr;

    // Appends without undo; the project becomes active when none is (start-up and tests).
    void Add(Project* project);
    // Unlinks without undo and without touching the project's tasks, file or group lists (the
    // caller keeps the project); a removed active project gives way to the first one left, and
    // the projects after it move up in Proj#. Nothing for null.
    void UnlinkWithoutUndo(Project* project);

    Project* At(int32_t n) const;
    int32_t IndexOf(const Project* project) const;
    // The number of projects before it (all of them when it is not in the list).
    int32_t Position(const Project* project) const;
    int32_t Count() const;
    // With undo of the active project and of the list: at the end, before or after the n-th.
    void Append(Project* project);
    void InsertAt(Project* project, int32_t n);
    void InsertAfterNth(Project* project, int32_t n);
    Project* FindByName(const char* name) const;
    // Closes a project: its tasks deleted, its group lists cleared (by the file layer, which
    // also closes the member files), its file closed and the project taken out of the list
    // with undo (the undo record keeps it alive). Nothing for null or a project not in the
    // list. Choosing the next active project is the caller's task.
    void Remove(Project* project);

    void ClearGroupMemberFlags();
    void ClearAllSelections();

    // ---- Commands over the marked tasks of every open project (model/task_commands.cpp) ----
    // One option command on every marked task; the marks are cleared. True when some project
    // had marked tasks.
    bool ApplyTaskCommand(TaskOptionCommand command);
    // Indents or undents each run of marked tasks in the projects shown in an outline order,
    // in the group "Indent" or "Undent"; the marks are cleared. True when an outline changed.
    bool IndentMarkedTasks(bool indent);
    // Collapses (summarize) or expands the marked tasks' outline nodes, in the group
    // "Summarize" or "Unsummarize"; the marks are cleared. True when a flag changed.
    bool SummarizeMarkedTasks(bool summarize);
    // The outline of every open project (or the active one) collapsed to the level; the marks
    // stay. True when a flag changed.
    bool CollapseToLevel(int16_t level, bool allProjects);
    // The duration time-scale unit of every marked task; the marks stay. True when any changed.
    bool SetDurationTimeScale(int16_t unit);
    // Saves or removes the baselines of the marked tasks (selectedOnly) or of every task of the
    // projects that have marks, after asking when a baseline would be overwritten or lost; the
    // marks are cleared. True when the baselines were set.
    bool SetBaselines(bool save, bool selectedOnly, win::HWND parent);
    // Moves the active project's active task to the next (previous) task of its order, round
    // from the last to the first (the first to the last). True when the active task changed.
    bool SelectNextTask();
    bool SelectPreviousTask();
    // Marks every open project but `except` (none: every one) for a full run.
    void InvalidateSchedules(const Project* except = nullptr);
    // Whether a task of an open project has an assignment besides its own: the resource
    // table may be closed only while none has.
    bool AnyTaskHasAssignments() const;
    void ResetTaskCaches();

    int32_t TotalRows(int16_t separatorRows, bool allProjects, bool showParents, bool expandAll,
                      bool collapsedProjects) const;
    Task* TaskAtRow(Project*& project, Task*& task, int16_t& headerRow, int32_t row, int16_t separatorRows,
                    bool allProjects, bool showParents, bool expandAll, bool collapsedProjects, RowCache* cache) const;
    int32_t RowOfTask(Project* project, const Task* task, int32_t rowInProject, int16_t separatorRows, bool allProjects,
                      bool showParents, bool expandAll, bool collapsedProjects) const;

private:
    // The cell that points to the n-th project (the end cell when there is none).
    Project** CellOf(int32_t n);
    void LinkAt(Project** cell, Project* project);
};

// The application-wide open-project list (null while there is none).
ProjectList*& OpenProjects();
