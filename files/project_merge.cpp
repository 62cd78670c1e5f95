/*
 * Gathers the marked open projects into one target in a single pass. For each project a free place
 * is sought in every task layout, its cells are shifted there, and only then do its tasks move
 * into the target. The row tables are shared by the whole pass, so space taken by one project is
 * closed to the next and the order of merging decides the positions. Merge mode ends by clearing
 * the group data and settling the task numbers.
 */
#include "files/project_merge.h"

#include "files/group_records.h"
#include "files/layout_grid.h"
#include "files/task_transfer.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

bool IsMarked(const Project& project) { return (project.projectFlags & Project::kGroupMember) != 0; }

bool SharesTaskNumber(const Project& target, const Project& source)
{
    std::unordered_set<int16_t> numbers;
    for (const Task* task = target.firstSheet; task; task = task->nextInSheet)
        numbers.insert(task->taskNumber);
    for (const Task* task = source.firstSheet; task; task = task->nextInSheet)
        if (numbers.contains(task->taskNumber))
            return true;
    return false;
}

// The three blocks of a project, and where each of them fits.
struct Placement {
    std::array<LayoutBox, kTaskLayouts> boxes;
    std::array<int16_t, kTaskLayouts> columns{};
    std::array<int16_t, kTaskLayouts> tops{};
};

// Nothing is shifted here: a project that fits in one layout but not in another must be refused
// before its cells move. On false, place is only partly filled and must not be used.
bool FindPlacement(Project& project, const std::array<RowTable, kTaskLayouts>& rows, Placement& place)
{
    for (int i = 0; i < kTaskLayouts; ++i) {
        place.boxes[std::size_t(i)] = LayoutBoundsOf(project, TaskLayout(i));
        if (!FindFreeBlock(place.boxes[std::size_t(i)], rows[std::size_t(i)], place.columns[std::size_t(i)],
                           place.tops[std::size_t(i)]))
            return false;
    }
    return true;
}

// An ordinary project again: its tasks numbered as the merge needs, nothing left of a group.
void FinishMerge(Project& target, bool renumber)
{
    // With renumber, tasks 4, 9, 4 become 1, 2, 3 and highest is 3; without it, 4, 7, 9 stay and
    // highest is 9.
    int16_t number = 0;
    int16_t highest = 0;
    for (Task* task = target.FirstTask(); task; task = task->NextInOrder(target.orderMode)) {
        if (renumber)
            task->taskNumber = ++number;
        task->originMember = 0;
        task->originNumber = 0;
        highest = std::max(highest, task->taskNumber);
    }
    target.highestTaskNumber = highest;
    target.taskKeys.Forget();
    FreeGroupLists(target);
    target.projectFlags &= uint8_t(~Project::kGroupProject);
}

}  // namespace

void MergeProjectInto(Project& target, Project& source, bool keepSourceFile)
{
    if (&target == &source)
        return;
    if (source.firstSheet) {
        // A task with no calendar follows its project's, so after the move it would silently take
        // the target's. Set it while the tasks are still reached through the source.
        if (source.calendar != target.calendar) {
            for (Task* task = source.firstSheet; task; task = task->nextInSheet)
                if (!task->calendar)
                    task->calendar = source.EffectiveCalendar();
        }
        AppendAllTasks(target, source);
    }
    target.startDate = std::min(target.startDate, source.startDate);
    target.finishDate = std::max(target.finishDate, source.finishDate);
    target.MarkNeedsSchedule(true);
    if (!keepSourceFile)
        source.file.Close();
    if (ProjectList* list = OpenProjects()) {
        // Hand over the active role before the removal, so that active doesn't point to a project
        // off the list.
        if (list->active == &source)
            list->active = &target;
        list->Remove(&source);
    }
}

bool MergeProjects(int16_t mode, Project*& target, bool& partial)
{
    partial = false;
    ProjectList* list = OpenProjects();
    if (!list)
        return false;
    if (target)
        target->projectFlags |= Project::kGroupMember;
    std::array<RowTable, kTaskLayouts> rows;
    for (RowTable& table : rows)
        ClearRowTable(table);
    int32_t total = 0;
    bool anyMarked = false;
    bool clash = false;
    // The target's own blocks go first, to the top-left corner.
    std::vector<Project*> order;
    if (target)
        order.push_back(target);
    // Collected beforehand because merging takes projects off this list, which would break a walk
    // along next.
    for (Project* project = list->first; project; project = project->next)
        if (IsMarked(*project) && project != target)
            order.push_back(project);
    for (Project* project : order) {
        anyMarked = true;
        if (!target)
            target = project;
        Placement place;
        // With 15000 tasks placed, a project of 6000 is skipped, but a later one of 3000 can still
        // join; exactly 20000 is allowed.
        if (total + project->taskCount > kMaxProjectTasks || !FindPlacement(*project, rows, place)) {
            partial = true;
            continue;
        }
        for (int i = 0; i < kTaskLayouts; ++i)
            ShiftLayoutCells(*project, TaskLayout(i), place.boxes[std::size_t(i)], place.columns[std::size_t(i)],
                             place.tops[std::size_t(i)], rows[std::size_t(i)]);
        total += project->taskCount;
        if (project == target)
            continue;
        // Must run before the merge, while the two task lists are still separate. The target
        // already holds the earlier projects, so a clash with one of those is found too.
        if (!clash)
            clash = SharesTaskNumber(*target, *project);
        MergeProjectInto(*target, *project, mode == merge_mode::Group);
    }
    if (mode == merge_mode::Merge && target)
        FinishMerge(*target, clash);
    return anyMarked;
}
