/*
 * Keeps the open projects in one chain linked through Project::next, beside a pointer to the
 * active one, and renumbers them by position after each link or unlink. Add and UnlinkWithoutUndo
 * write the links directly, while Append, InsertAt and InsertAfterNth go through LinkAt, which,
 * like Remove, records old values for undo. TotalRows, TaskAtRow and RowOfTask translate between a
 * view's flat rows and tasks. With all projects shown they must count alike: a project with
 * visible rows takes separatorRows more, one without takes none.
 */
#include "model/project_list.h"

#include "core/numeric.h"
#include "core/owned_object.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "files/services/files_services.h"
#include "model/changed_mark_undo.h"
#include "model/placement_undo.h"
#include "model/project.h"
#include "model/task.h"
#include "model/undo_store.h"

#include <strings.h>

namespace {

// A closed project has no tasks left; one whose opening was undone still has all of them, and
// they go with it.
struct ProjectPlacement {
    using Object = Project;
    static void Free(Project* project)
    {
        Task* task = project->firstSheet;
        while (task) {
            // Read before the task is freed, because the link lives inside the task.
            Task* next = task->nextInSheet;
            FreeOwnedObject(task, DeleteAs<Task>);
            task = next;
        }
        FreeOwnedObject(project, DeleteAs<Project>);
    }
    static constexpr const char* kName = "ProjectPlacementUndo";
};
// After a close it owns the project until the close is undone; after an insertion it owns it
// only while the insertion stands undone (in the redo stack).
using ProjectPlacementUndo = PlacementUndo<ProjectPlacement>;

// Proj# of every open project: its position plus 1, with undo of each change.
void Renumber(Project* first)
{
    int16_t number = 1;
    for (Project* p = first; p; p = p->next)
        StoreWithUndo(p->number, number++);
}

}  // namespace

void ProjectList::Add(Project* project)
{
    if (!project)
        return;
    project->next = nullptr;
    // The cell is the pointer that will hold the project, either first or the last project's next,
    // so an empty list needs no case of its own.
    Project** cell = &first;
    while (*cell)
        cell = &(*cell)->next;
    *cell = project;
    if (!active)
        active = project;
    int16_t number = 1;
    for (Project* p = first; p; p = p->next)
        p->number = number++;
}

void ProjectList::UnlinkWithoutUndo(Project* project)
{
    if (!project)
        return;
    for (Project** cell = &first; *cell; cell = &(*cell)->next) {
        if (*cell == project) {
            *cell = project->next;
            break;
        }
    }
    // Tested after the unlinking, so first is already a remaining project, or null when the list
    // is now empty.
    if (active == project)
        active = first;
    project->next = nullptr;
    int16_t number = 1;
    for (Project* p = first; p; p = p->next)
        p->number = number++;
}

Project* ProjectList::At(int32_t n) const
{
    if (n < 0)
        return nullptr;
    Project* p = first;
    // n counts from 0; a number past the end runs off the chain and gives null.
    while (p && n-- > 0)
        p = p->next;
    return p;
}

int32_t ProjectList::IndexOf(const Project* project) const
{
    int32_t index = 0;
    for (const Project* p = first; p; p = p->next, ++index) {
        if (p == project)
            return index;
    }
    return -1;
}

int32_t ProjectList::Count() const
{
    int32_t count = 0;
    for (const Project* p = first; p; p = p->next)
        ++count;
    return count;
}

int32_t ProjectList::Position(const Project* project) const
{
    const int32_t index = IndexOf(project);
    return index < 0 ? Count() : index;
}

// Returns the address of a link, not a project, so the caller can insert there. With three
// projects, n = 1 gives the first one's next and n = 5 the last one's next, which holds null.
Project** ProjectList::CellOf(int32_t n)
{
    Project** cell = &first;
    while (*cell && n-- > 0)
        cell = &(*cell)->next;
    return cell;
}

void ProjectList::LinkAt(Project** cell, Project* project)
{
    // The active project does not change here; recording it lets undo restore it if the caller
    // then activates the new project.
    RecordUndo<DataUndo>(&active, uint16_t(sizeof active));
    RecordUndo<ProjectPlacementUndo>(project, false);
    // The project takes over its successor before the cell is overwritten, since the cell holds
    // the only link to the rest of the chain.
    StoreWithUndo(project->next, *cell);
    StoreWithUndo(*cell, project);
    Renumber(first);
}

void ProjectList::Append(Project* project)
{
    if (project)
        LinkAt(CellOf(INT32_MAX), project);
}

void ProjectList::InsertAt(Project* project, int32_t n)
{
    if (!project)
        return;
    // Before the n-th, or at the end when there is none.
    LinkAt(n >= 0 ? CellOf(n) : CellOf(INT32_MAX), project);
}

void ProjectList::InsertAfterNth(Project* project, int32_t n)
{
    if (!project)
        return;
    // A missing n-th puts the project at the front, where InsertAt would append. With A, B in the
    // list, n = 0 gives A, X, B, while n = -1 or 7 gives X, A, B.
    Project* nth = At(n);
    LinkAt(nth ? &nth->next : &first, project);
}

Project* ProjectList::FindByName(const char* name) const
{
    // Case is ignored, and among equal names the first in list order wins.
    for (Project* p = first; p; p = p->next) {
        if (strcasecmp(p->projectName.Text(), name ? name : "") == 0)
            return p;
    }
    return nullptr;
}

void ProjectList::Remove(Project* project)
{
    if (!project)
        return;
    Project** cell = &first;
    while (*cell && *cell != project)
        cell = &(*cell)->next;
    // Leaves before anything is recorded or deleted when the project is not in this list.
    if (!*cell)
        return;
    RecordUndo<DataUndo>(&active, uint16_t(sizeof active));
    project->DeleteAllTasks();
    // The member files of a group project are closed and its group lists emptied by the file
    // layer, which owns their records.
    GetFilesServices().clearGroupLists(*project);
    // The closed project no longer holds its file against other writers; undoing the close
    // brings the project back with its name, to be opened again by the next save.
    project->file.Close();
    // The cell must take the successor before the next statement clears project->next.
    StoreWithUndo(*cell, project->next);
    StoreWithUndo(project->next, static_cast<Project*>(nullptr));
    Renumber(first);
    // Without an undo record nothing else owns the project, so it is deleted here, and active is
    // cleared first lest it point to freed memory. With a record, active may still name the closed
    // project.
    if (!RecordUndo<ProjectPlacementUndo>(project, true)) {
        if (active == project)
            active = nullptr;
        delete project;
    }
}

void ProjectList::ClearGroupMemberFlags()
{
    for (Project* p = first; p; p = p->next)
        p->projectFlags &= uint8_t(~Project::kGroupMember);
}

void ProjectList::ClearAllSelections()
{
    for (Project* p = first; p; p = p->next)
        p->ClearTaskSelection();
}

void ProjectList::InvalidateSchedules(const Project* except)
{
    for (Project* p = first; p; p = p->next) {
        if (p == except)
            continue;
        // Recorded while the flags still hold their old values.
        RecordProjectScheduleMark(*p, true);
        p->scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
    }
}

bool ProjectList::AnyTaskHasAssignments() const
{
    for (const Project* p = first; p; p = p->next) {
        for (const Task* task = p->firstSheet; task; task = task->nextInSheet) {
            if (task->FirstRealAssignment())
                return true;
        }
    }
    return false;
}

void ProjectList::ResetTaskCaches()
{
    for (Project* p = first; p; p = p->next) {
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            task->cachedDoneAmount = -1.0f;
            task->cachedTotalAmount = -1.0f;
        }
    }
}

int32_t ProjectList::TotalRows(int16_t separatorRows, bool allProjects, bool showParents, bool expandAll,
                               bool collapsedProjects) const
{
    if (!allProjects) {
        if (!active)
            return 0;
        // The separator rows count here even when the active project shows no task.
        return separatorRows + active->VisibleRowCount(showParents, expandAll, false);
    }
    int32_t total = 0;
    for (Project* p = first; p; p = p->next) {
        // With one separator row and visible counts of 3, 0 and 5, the total is 4 + 0 + 6 = 10.
        const int16_t n = p->VisibleRowCount(showParents, expandAll, collapsedProjects);
        if (n > 0)
            total += separatorRows + n;
    }
    return total;
}

Task* ProjectList::TaskAtRow(Project*& project, Task*& task, int16_t& headerRow, int32_t row, int16_t separatorRows,
                             bool allProjects, bool showParents, bool expandAll, bool collapsedProjects,
                             RowCache* cache) const
{
    task = nullptr;
    headerRow = -1;
    // A cache that has mapped nothing counts as none, which also makes the row counts below be
    // taken afresh.
    if (cache && cache->row == -1)
        cache = nullptr;
    if (!allProjects) {
        project = active;
        if (!project)
            return nullptr;
        if (row < separatorRows) {
            task = project->NthTask(0, showParents, expandAll);
            if (task)
                headerRow = int16_t(row);
            return task;
        }
        // The hint is the cached row as an index within this project, or -1 when the cache belongs
        // to another.
        const int32_t hint = cache && cache->project == project ? cache->row - separatorRows : -1;
        task = project->NthTaskInOrder(ClampTo16(row - separatorRows), project->orderMode, showParents, expandAll, hint,
                                       cache ? cache->task : nullptr);
        return task;
    }
    project = first;
    int32_t consumed = 0;  // rows taken by the projects before this one
    // With one separator row and counts of 3 and 5, row 4 is the second project's header and row 6
    // its task at index 1.
    while (project && row >= 0) {
        if (row < separatorRows) {
            if (Task* firstTask = project->NthTask(0, showParents, expandAll)) {
                task = firstTask;
                headerRow = int16_t(row);
                return task;
            }
        } else {
            // The kept count does not remember the display options it was made with, so lookups
            // with a live cache rely on these being unchanged since.
            if (!cache || project->cachedRowCount == -1)
                project->cachedRowCount = project->VisibleRowCount(showParents, expandAll, collapsedProjects);
            const int16_t count = project->cachedRowCount;
            if (count > 0) {
                // Row and consumed move by equal amounts, so their sum stays the row asked for,
                // and subtracting consumed from the cached row gives an index in this project.
                row -= separatorRows;
                consumed += separatorRows;
                if (row < count) {
                    const int32_t hint = cache && cache->project == project ? cache->row - consumed : -1;
                    task = project->NthTaskInOrder(ClampTo16(row), project->orderMode, showParents, expandAll, hint,
                                                   cache ? cache->task : nullptr);
                    return task;
                }
                row -= count;
                consumed += count;
            }
        }
        project = project->next;
    }
    // No task was found: project is null after the last row, but still the first project for a
    // negative row.
    return task;
}

int32_t ProjectList::RowOfTask(Project* project, const Task* task, int32_t rowInProject, int16_t separatorRows,
                               bool allProjects, bool showParents, bool expandAll, bool collapsedProjects) const
{
    if (!allProjects) {
        if (!project)
            return -1;
        if (rowInProject >= 0)
            return rowInProject;
        const int16_t i = project->VisibleRowOf(task, showParents, expandAll, false);
        return i < 0 ? -1 : separatorRows + i;
    }
    int32_t total = 0;
    Project* p = first;
    for (; p && p != project; p = p->next) {
        const int16_t n = p->VisibleRowCount(showParents, expandAll, collapsedProjects);
        if (n > 0)
            total += separatorRows + n;
    }
    // A null project also ends here, as the walk then runs to the end.
    if (!p)
        return -1;
    // rowInProject already counts from the project's first separator row, so separatorRows is not
    // added again.
    if (rowInProject >= 0)
        return p->NthTask(0, showParents, expandAll) ? total + rowInProject : -1;
    const int16_t i = p->VisibleRowOf(task, showParents, expandAll, collapsedProjects);
    return i < 0 ? -1 : total + separatorRows + i;
}

// Returns a reference to the pointer, so callers can set or clear the list through it.
ProjectList*& OpenProjects()
{
    static ProjectList* list = nullptr;
    return list;
}
