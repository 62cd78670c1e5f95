/*
 * Joins open projects into one group, splits a group into its members again, and uses both to save
 * a group and to open its member files. A task's originMember is the 1-based position of its
 * member's record (0 for the group's own tasks); taskNumber is its number where it now lives and
 * originNumber its number on the other side, so splitting and regrouping swap the two. Links
 * between members are carried through a split by pairs of external placeholder tasks. Regroup
 * depends on the numbers, the project order and the origin records that SplitGroup leaves behind.
 * The group-member flag picks the open projects that take part.
 */
#include "files/group_project.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "files/file_framing.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/group_records.h"
#include "files/layout_grid.h"
#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "files/project_merge.h"
#include "files/services/files_services.h"
#include "files/task_transfer.h"
#include "frame/services/frame_services.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/kernel/dos_files.h"
#include "resource/resource_table.h"

#include <algorithm>
#include <map>
#include <memory>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

bool IsMarked(const Project& project) { return (project.projectFlags & Project::kGroupMember) != 0; }
void Mark(Project& project) { project.projectFlags |= Project::kGroupMember; }
bool IsExternal(const Task& task) { return task.Is(TaskOption::External); }

// The marked projects other than the group, in open-list order.
std::vector<Project*> MarkedMembers(const ProjectList& list, const Project* group)
{
    // The order matters to the callers: member numbers are handed out by position in this vector
    // and must agree with the order of the group's member records.
    std::vector<Project*> members;
    for (Project* project = list.first; project; project = project->next)
        if (project != group && IsMarked(*project))
            members.push_back(project);
    return members;
}

// The list owns its records. The next node is read before the delete because a node goes away with
// its record, and the head is cleared so that the list can be used or freed again.
void FreeOriginList(SingleList& origins)
{
    for (SingleListNode* node = origins.Head(); node;) {
        SingleListNode* next = node->next;
        delete TaskOrigin::OfNode(node);
        node = next;
    }
    origins.HeadCell() = nullptr;
}

// Ownership moves: what the target held is freed, and the source is left empty so that no record
// is freed twice.
void TakeOriginList(SingleList& to, SingleList& from)
{
    FreeOriginList(to);
    to.HeadCell() = from.Head();
    from.HeadCell() = nullptr;
}

// One origin record per real task that came from a member, with its Task# as it stands and its
// network cell.
void BuildTaskOrigins(Project& group, const std::vector<Project*>& projects)
{
    // Which side the recorded number belongs to depends on the moment of the call: FormGroup and
    // Regroup record the members' own numbers, SplitGroup the numbers in the group, because it has
    // not swapped them yet.
    for (Project* project : projects) {
        for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
            if (task->originMember <= 0 || IsExternal(*task))
                continue;
            auto* origin = new TaskOrigin();
            origin->memberNumber = task->originMember;
            origin->taskNumber = task->taskNumber;
            origin->networkColumn = task->networkColumn;
            origin->networkRow = task->networkRow;
            AppendTaskOrigin(group, origin);
        }
    }
}

// Each origin gives the real task of its member whose member-side number is its Task# the
// recorded network cell, and marks the cell as taken; a task of no member keeps its cell.
void ApplyTaskOrigins(SingleList& origins, const std::vector<Project*>& projects)
{
    // The lookup goes by originNumber, so the records must hold numbers of the side the task is
    // not on now. SplitGroup therefore passes records with member numbers before its swap, and
    // Regroup passes records with group numbers. If two records have the same key, the first one
    // counts.
    std::map<std::pair<int16_t, int16_t>, const TaskOrigin*> byNumber;
    for (SingleListNode* node = origins.Head(); node; node = node->next) {
        const TaskOrigin* origin = TaskOrigin::OfNode(node);
        byNumber.emplace(std::make_pair(origin->memberNumber, origin->taskNumber), origin);
    }
    for (Project* project : projects) {
        for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
            if (IsExternal(*task))
                continue;
            if (task->originMember == 0) {
                task->options |= TaskOption::NetworkMark;
                continue;
            }
            const auto found = byNumber.find({task->originMember, task->originNumber});
            // A task without a record gets no mark, which later tells Regroup to find it a cell.
            if (found == byNumber.end())
                continue;
            task->networkColumn = found->second->networkColumn;
            task->networkRow = found->second->networkRow;
            task->options |= TaskOption::NetworkMark;
        }
    }
}

// The members, in open-list order, take the member numbers after the highest one used.
void NumberMemberTasks(const std::vector<Project*>& members, int16_t highestMember)
{
    // With 2 as the highest number used, two new members get 3 and 4. A member without tasks uses
    // up a number too, which keeps the numbers in step with the records.
    int16_t number = highestMember;
    for (Project* member : members) {
        ++number;
        for (Task* task = member->firstSheet; task; task = task->nextInSheet)
            task->originMember = number;
    }
}

// Every task swaps its two numbers; one left without a Task# takes the next above `above`.
// The project's highest number and, when it has tasks, its start follow.
void SwapTaskNumbers(Project& project, int16_t& above)
{
    // A task with the numbers 12 and 3 (Task# and origin) ends up with 3 and 12. One with 5 and 0
    // gets a new Task# and keeps 5 as its origin number, so Regroup can give the 5 back. The
    // counter is passed by reference, so new numbers do not repeat across the projects of one
    // split.
    int16_t highest = 0;
    DateTime earliest = -1;
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        std::swap(task->taskNumber, task->originNumber);
        if (task->taskNumber == 0)
            task->taskNumber = ++above;
        highest = std::max(highest, task->taskNumber);
        // An actual start takes precedence over the scheduled one; a negative value means that
        // there is none.
        const DateTime start = task->actualStart >= 0 ? task->actualStart : task->schedStart;
        if (earliest < 0 || start < earliest)
            earliest = start;
    }
    project.highestTaskNumber = highest;
    project.taskKeys.Forget();
    if (earliest >= 0)
        project.startDate = earliest;
}

int16_t HighestOriginNumber(const std::vector<Project*>& projects)
{
    int16_t highest = 0;
    for (const Project* project : projects)
        for (const Task* task = project->firstSheet; task; task = task->nextInSheet)
            highest = std::max(highest, task->originNumber);
    return highest;
}

void DeleteExternalTasks(Project& project)
{
    (void)project.DeleteTasksWhere([](const Task& task) { return IsExternal(task); });
}

// The links that the split turned into pairs of placeholders become direct links again.
void RelinkExternalTasks(Project& group)
{
    // Works on the numbers after the split's swap. A real task with group number 12 now has it as
    // originNumber, and so does each placeholder that stands for it, so equal origin numbers bring
    // the two together. Placeholders must still exist here, and the numbers must not have been
    // swapped back yet.
    std::unordered_map<int16_t, Task*> realByGroupNumber;
    for (Task* task = group.firstSheet; task; task = task->nextInSheet)
        if (!IsExternal(*task) && task->originNumber > 0)
            realByGroupNumber.emplace(task->originNumber, task);
    // A real task stands for itself. A placeholder whose task has been deleted gives null, and its
    // link is dropped.
    const auto realOf = [&](Task* task) -> Task* {
        if (!task || !IsExternal(*task))
            return task;
        const auto found = realByGroupNumber.find(task->originNumber);
        return found == realByGroupNumber.end() ? nullptr : found->second;
    };
    // A cross link was split into two halves, one ending at a placeholder and one starting at a
    // placeholder. Only the halves that end at a placeholder are followed, so that each link is
    // made once.
    std::vector<Task*> externals;
    for (Task* task = group.firstSheet; task; task = task->nextInSheet)
        if (IsExternal(*task) && task->FirstPredecessor())
            externals.push_back(task);
    for (Task* external : externals) {
        Task* successor = realOf(external);
        if (!successor)
            continue;
        // The new links are attached to real successors, so the predecessor list being walked here
        // does not change under the loop.
        for (Link* link = external->FirstPredecessor(); link; link = link->NextLink()) {
            Task* predecessor = realOf(link->predecessor);
            if (!predecessor || predecessor == successor)
                continue;
            const int16_t result = group.AddLink(predecessor, successor, link->type);
            if (result == LinkResult::Refused) {
                ShowError(group_text::CircularLink);
                continue;
            }
            if (result != LinkResult::Linked)
                continue;
            // AddLink takes only the type, so lag and calendar are copied onto the new link
            // afterwards.
            if (Link* made = successor->LinkFrom(*predecessor)) {
                made->lag = link->lag;
                made->calendar = link->calendar;
            }
        }
    }
}

// The open-list checks of both modes: no read-only project, at most one group among the marked
// ones (it becomes the group). False after the message.
bool FindGroupAmongMarked(const ProjectList& list, Project*& group)
{
    // On entry group may be null or a group already known; a known group may turn up among the
    // marked projects, but a second one is refused. The argument can have been set even when the
    // answer is false, so callers pass a copy.
    for (Project* project = list.first; project; project = project->next) {
        if (!IsMarked(*project))
            continue;
        if (project->file.IsReadOnly()) {
            ShowError(group_text::ReadOnlyMember);
            return false;
        }
        if (project->groupMembers.Count() == 0)
            continue;
        if (group && group != project) {
            ShowError(group_text::GroupOfGroups);
            return false;
        }
        group = project;
    }
    return true;
}

// A member that could not be merged gets its file back and leaves the group's records.
void ReleaseMember(Project& group, Project& member, GroupMember* record, int16_t memberNumber)
{
    // Undoes what FormGroup prepared for this member: the file goes back from the record to the
    // project, the record and the member's origins are deleted, and its tasks again belong to no
    // member.
    if (record) {
        member.file.TakeFrom(record->file);
        group.groupMembers.Detach(&record->node);
        delete record;
    }
    for (SingleListNode* node = group.taskOrigins.Head(); node;) {
        SingleListNode* next = node->next;
        TaskOrigin* origin = TaskOrigin::OfNode(node);
        if (origin->memberNumber == memberNumber) {
            group.taskOrigins.Detach(node);
            delete origin;
        }
        node = next;
    }
    for (Task* task = member.firstSheet; task; task = task->nextInSheet)
        task->originMember = 0;
}

bool FormGroup(ProjectList& list, Project*& group)
{
    // The search works on a copy, so the caller's pointer changes only once the group has been
    // formed.
    Project* existing = group;
    if (!FindGroupAmongMarked(list, existing))
        return false;
    int16_t highestMember = 0;
    int16_t highestTask = 0;
    // For a new group both numbers stay 0, so its first member becomes number 1 and its first task
    // gets Task# 1.
    if (existing)
        ScanGroupNumbers(*existing, highestMember, highestTask);
    const std::vector<Project*> members = MarkedMembers(list, existing);
    NumberMemberTasks(members, highestMember);
    Project* made = nullptr;
    if (!existing) {
        // The new group is marked and put at the front of the open list before the merge, so that
        // it takes part as the target.
        made = new Project();
        Mark(*made);
        if (!members.empty())
            made->startDate = members.front()->startDate;
        list.InsertAt(made, 0);
        existing = made;
    }
    // The records run parallel to the members: members[i], records[i] and the member number
    // highestMember + 1 + i belong together, which the release of unmerged members below relies
    // on.
    std::vector<GroupMember*> records;
    for (Project* member : members) {
        auto* record = new GroupMember();
        TakeMemberFromProject(*record, *member);
        AppendGroupMember(*existing, record);
        records.push_back(record);
    }
    // Must come before the merge, while the tasks can still be reached through their member
    // projects.
    BuildTaskOrigins(*existing, members);

    Project* target = existing;
    bool partial = false;
    // The group and its members are marked above; what did not fit sets partial.
    (void)MergeProjects(merge_mode::Group, target, partial);
    if (partial) {
        ShowError(group_text::NotAllMerged);
        // A member still in the open list was left out of the merge. The others have moved into
        // the group, and their pointers must not be followed any more.
        for (std::size_t i = 0; i < members.size(); ++i)
            if (list.IndexOf(members[i]) >= 0)
                ReleaseMember(*existing, *members[i], records[i], int16_t(highestMember + 1 + int16_t(i)));
    }

    // Placeholders of an earlier split go; the new members' tasks take group numbers after the
    // group's own.
    DeleteExternalTasks(*existing);
    // If the group's highest Task# was 20, a new member's task 5 becomes 21 and keeps 5 as its
    // origin number. Tasks of earlier members keep both numbers. The highest number is counted
    // afresh because the deleted placeholders may have held it.
    int16_t next = highestTask;
    int16_t highest = 0;
    for (Task* task = existing->firstSheet; task; task = task->nextInSheet) {
        if (task->originMember > highestMember) {
            task->originNumber = task->taskNumber;
            task->taskNumber = ++next;
        }
        highest = std::max(highest, task->taskNumber);
    }
    existing->highestTaskNumber = highest;
    existing->taskKeys.Forget();
    existing->projectFlags |= Project::kGroupProject;
    existing->MarkNeedsSchedule(true);
    existing->Schedule();
    group = existing;
    return true;
}

bool Regroup(ProjectList& list, Project& group, SingleList& origins)
{
    // Starting from the known group makes any other marked group an error. All refusals come
    // before the first change, so a false answer leaves the projects as they were.
    Project* found = &group;
    if (!FindGroupAmongMarked(list, found))
        return false;
    if (HasDuplicateGroupNumbers(list)) {
        ShowError(group_text::DuplicateNumbers);
        return false;
    }
    int16_t highestMember = 0;
    int16_t highestTask = 0;
    // After a split the group holds only tasks with member number 0, so numbering starts at 1
    // again and follows the open-list order.
    ScanGroupNumbers(group, highestMember, highestTask);
    const std::vector<Project*> members = MarkedMembers(list, &group);
    NumberMemberTasks(members, highestMember);

    // The group's current records hold group numbers and are kept aside to restore the network
    // cells once the tasks are back. Their place is taken by records with member numbers: those
    // saved by SplitGroup or, when member files have just been opened, new ones built while the
    // tasks are still in their members.
    SingleList kept;
    TakeOriginList(kept, group.taskOrigins);
    if (origins.Head())
        TakeOriginList(group.taskOrigins, origins);
    else
        BuildTaskOrigins(group, members);

    // Each member gives its file back to its record and moves in.
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Record positions count from 0 and member numbers from 1: with highestMember 0, the first
        // member has number 1 and record 0. The file must be handed over before the member's
        // contents move into the group.
        if (GroupMember* record = NthMemberRecord(group, int32_t(highestMember) + int32_t(i)))
            TakeMemberFromProject(*record, *members[i]);
        MergeProjectInto(group, *members[i], true);
    }
    ApplyTaskOrigins(kept, {&group});
    FreeOriginList(kept);

    // The direct links are made first, because they are found through the placeholders that the
    // next call deletes.
    RelinkExternalTasks(group);
    DeleteExternalTasks(group);
    NetworkPlacer placer(group);
    for (Task* task = group.firstSheet; task; task = task->nextInSheet) {
        // The mark lives only from ApplyTaskOrigins to this loop. A marked task already has its
        // recorded cell and just loses the mark; any other task, such as one added to a member,
        // gets a cell from the placer.
        if (task->Is(TaskOption::NetworkMark))
            task->options &= uint8_t(~TaskOption::NetworkMark);
        else
            placer.Place(*task);
    }

    // Reverses the split's swap: a task with 3 and 12 has 12 and 3 again. A task with no group
    // number yet takes the next free one, so 7 and 0 become 41 and 7 when 40 is the highest.
    int16_t above = HighestOriginNumber({&group});
    int16_t highest = 0;
    for (Task* task = group.firstSheet; task; task = task->nextInSheet) {
        if (task->originNumber != 0) {
            std::swap(task->taskNumber, task->originNumber);
        } else {
            task->originNumber = task->taskNumber;
            task->taskNumber = ++above;
        }
        highest = std::max(highest, task->taskNumber);
    }
    group.highestTaskNumber = highest;
    group.taskKeys.Forget();
    group.projectFlags |= Project::kGroupProject;
    group.MarkNeedsSchedule(true);
    group.Schedule();
    return true;
}

// A placeholder in one project for a task of another: the represented task's number, codes,
// name and dates, and the member number of the project it will live in.
Task* MakePlaceholder(Project& group, const Task& represented, int16_t memberNumber, int16_t& nextNumber)
{
    // The project owns the placeholder once it is appended. The Hammock bit is cleared and then
    // copied, so it follows the represented task whatever a new task starts with.
    auto* placeholder = new Task(&group);
    placeholder->options = uint8_t((placeholder->options & ~TaskOption::Hammock) | TaskOption::External |
                                   (represented.options & TaskOption::Hammock));
    placeholder->taskNumber = represented.taskNumber;
    // The numbers are laid out for the coming swap. For a represented task 12, with 40 as the
    // highest origin number, the placeholder gets 12 and 41; the swap turns them into Task# 41 and
    // origin 12, which is the key that RelinkExternalTasks looks up.
    placeholder->originNumber = ++nextNumber;
    // This is the member the placeholder will live in, not that of the represented task, so
    // MoveTasks carries it to the right project.
    placeholder->originMember = memberNumber;
    placeholder->wbsCode = represented.wbsCode;
    placeholder->obsCode = represented.obsCode;
    placeholder->taskName = represented.taskName;
    placeholder->actualStart = represented.actualStart;
    placeholder->completedThrough = represented.completedThrough;
    placeholder->schedStart = represented.schedStart;
    placeholder->schedFinish = represented.schedFinish;
    group.AppendTask(placeholder);
    return placeholder;
}

// Every link between tasks of different members becomes two: from a placeholder of the
// predecessor to the successor, and from the predecessor to a placeholder of the successor.
void SplitCrossLinks(Project& group)
{
    // Holds copies of the link's values, because the link itself is removed before its two
    // replacements are made.
    struct CrossLink {
        Task* predecessor;
        Task* successor;
        int16_t type;
        int32_t lag;
        Calendar* calendar;
    };
    // The crossing links are collected first, since the work below adds tasks and changes the
    // lists walked here.
    std::vector<CrossLink> crossing;
    for (Task* task = group.firstSheet; task; task = task->nextInSheet)
        for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
            if (link->predecessor && link->predecessor->originMember != task->originMember)
                crossing.push_back({link->predecessor, task, link->type, link->lag, link->calendar});
    if (crossing.empty())
        return;
    int16_t nextNumber = HighestOriginNumber({&group});
    // One placeholder serves each pair of task and member: a task linked to three tasks of member
    // 2 appears there once and carries all three links.
    std::map<std::pair<const Task*, int16_t>, Task*> placeholders;
    const auto placeholderOf = [&](Task* represented, int16_t memberNumber) {
        Task*& slot = placeholders[{represented, memberNumber}];
        if (!slot)
            slot = MakePlaceholder(group, *represented, memberNumber, nextNumber);
        return slot;
    };
    const auto addPair = [&](Task* from, Task* to, const CrossLink& cross) {
        if (group.AddLink(from, to, cross.type) != LinkResult::Linked) {
            ShowError(group_text::CircularLink);
            return;
        }
        if (Link* made = to->LinkFrom(*from)) {
            made->lag = cross.lag;
            made->calendar = cross.calendar;
        }
    };
    for (const CrossLink& cross : crossing) {
        // A link from A in member 1 to B in member 2 becomes two: a placeholder of A to B, both in
        // member 2, and A to a placeholder of B, both in member 1. Afterwards no link crosses
        // between members, which the move of the tasks by member number needs.
        RemoveLinkTo(*cross.successor, *cross.predecessor);
        addPair(placeholderOf(cross.predecessor, cross.successor->originMember), cross.successor, cross);
        addPair(cross.predecessor, placeholderOf(cross.successor, cross.predecessor->originMember), cross);
    }
    group.taskKeys.Forget();
}

// The project of a member record, with the group's schedule settings.
Project* MakeMemberProject(Project& group, GroupMember& record)
{
    // The open file passes from the record to the new project, and TakeMemberFromProject later
    // passes it back. The caller owns the project until it is put into the open list.
    auto* member = new Project();
    member->file.TakeFrom(record.file);
    member->projectId = record.projectId.Text();
    member->projectName = record.projectName.Text();
    member->manager = record.manager.Text();
    member->readWritePassword = record.readWritePassword.Text();
    member->readOnlyPassword = record.readOnlyPassword.Text();
    member->revision = record.revision;
    member->priority = record.priority;
    member->pertOn = group.pertOn;
    std::copy(std::begin(group.pertWeights), std::end(group.pertWeights), std::begin(member->pertWeights));
    std::copy(std::begin(group.sortKeys), std::end(group.sortKeys), std::begin(member->sortKeys));
    member->orderMode = group.orderMode;
    const uint8_t scheduleOptions = Project::kHonorReqDates | Project::kCpmTerminator;
    // Only the two schedule bits are taken from the group; the other flags stay as a new project
    // has them, plus the member mark.
    member->projectFlags = uint8_t((member->projectFlags & ~scheduleOptions) | (group.projectFlags & scheduleOptions) |
                                   Project::kGroupMember);
    member->asOfDate = group.asOfDate;
    member->calendar = group.calendar;
    // A provisional start: SwapTaskNumbers replaces it with the earliest task start when the
    // member has tasks.
    member->startDate = group.startDate;
    return member;
}

void ScheduleAll(const std::vector<Project*>& projects)
{
    for (Project* project : projects) {
        project->MarkNeedsSchedule(true);
        project->Schedule();
    }
}

// Painting and undo off while the group is split and written, and the active project and
// task as they were afterwards, however the save ends.
class GroupSaveScope {
public:
    // Remembers the active project and task before anything is split. Marks left from earlier work
    // are cleared, so that only the group and the members made by the split are counted as taking
    // part.
    explicit GroupSaveScope(ProjectList& list)
        : list_(list), activeProject_(list.active), activeTask_(list.active ? list.active->activeTask : nullptr)
    {
        SetPainting(false);
        if (UndoManager* undo = UndoManager::Instance())
            undo->DisableAndClear();
        list_.ClearGroupMemberFlags();
    }
    // Runs on every way out of SaveGroupProject, after the regrouping. The saved project is made
    // active again only if it is still open, and the change is broadcast last, when painting is on
    // and the active project is set.
    ~GroupSaveScope()
    {
        list_.ClearGroupMemberFlags();
        if (UndoManager* undo = UndoManager::Instance())
            undo->Enable();
        if (activeProject_ && list_.IndexOf(activeProject_) >= 0) {
            list_.active = activeProject_;
            if (activeTask_ && activeTask_->project == activeProject_)
                activeProject_->activeTask = activeTask_;
        }
        SetPainting(true);
        BroadcastChange(ChangeNode::Root(), change_codes::kPaintEnabled);
    }
    GroupSaveScope(const GroupSaveScope&) = delete;
    GroupSaveScope& operator=(const GroupSaveScope&) = delete;

private:
    static void SetPainting(bool on) { GetFilesServices().setPaintEnabled(on); }

    ProjectList& list_;
    Project* activeProject_;
    Task* activeTask_;
};

// An empty path, a failed query and a directory all count as no file.
bool FileExists(const std::string& path)
{
    constexpr uint16_t kDirectoryAttribute = 0x10;
    uint16_t attributes = 0;
    return !path.empty() && win::DosGetFileAttributes(path.c_str(), attributes) == 0 &&
           (attributes & kDirectoryAttribute) == 0;
}

}  // namespace

// Fills the record from the project and moves the open file into it, so the project no longer
// holds the file afterwards. A project without a file name leaves the record's path and file as
// they were.
void TakeMemberFromProject(GroupMember& member, Project& project)
{
    member.revision = project.revision;
    member.priority = project.priority;
    member.projectId = project.projectId.Text();
    member.projectName = project.projectName.Text();
    member.manager = project.manager.Text();
    member.readWritePassword = project.readWritePassword.Text();
    member.readOnlyPassword = project.readOnlyPassword.Text();
    if (project.FileName()[0] != '\0') {
        member.path = project.FileName();
        member.file.TakeFrom(project.file);
    }
}

// Both results are 0 for a project without tasks. Placeholders are counted too, so new numbers are
// also kept clear of theirs.
void ScanGroupNumbers(const Project& project, int16_t& highestMember, int16_t& highestTask)
{
    highestMember = 0;
    highestTask = 0;
    for (const Task* task = project.firstSheet; task; task = task->nextInSheet) {
        highestMember = std::max(highestMember, task->originMember);
        highestTask = std::max(highestTask, task->taskNumber);
    }
}

bool HasDuplicateGroupNumbers(const ProjectList& list)
{
    // The numbers are 16-bit: one bit per positive value.
    std::vector<bool> seen(32768, false);
    for (const Project* project = list.first; project; project = project->next) {
        if (!IsMarked(*project))
            continue;
        for (const Task* task = project->firstSheet; task; task = task->nextInSheet) {
            // Placeholders are skipped because after a split they repeat the group number of the
            // task they stand for. A task not yet numbered by a group has 0, which may occur many
            // times.
            if (IsExternal(*task) || task->originNumber <= 0)
                continue;
            if (seen[std::size_t(task->originNumber)])
                return true;
            seen[std::size_t(task->originNumber)] = true;
        }
    }
    return false;
}

bool AllMembersSaved(const ProjectList& list, const Project& group)
{
    // A member that has no file name counts as unsaved, even if nothing in it has changed. The
    // group itself is not tested.
    for (const Project* member : MarkedMembers(list, &group))
        if (!member->IsSaved() || member->FileName()[0] == '\0')
            return false;
    return true;
}

bool MemberNamesUnique(const char* target, const ProjectList& list, const Project& group)
{
    // The target name is compared too, so that a member and the group cannot be written to the
    // same file. Case is ignored, and two empty names would count as equal; SaveGroupProject rules
    // out unnamed members beforehand.
    std::vector<std::string> names{target ? target : ""};
    for (const Project* member : MarkedMembers(list, &group))
        names.emplace_back(member->FileName());
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (strcasecmp(names[i].c_str(), names[j].c_str()) == 0)
                return false;
    return true;
}

bool LocateMemberFile(const std::string& groupPath, std::string& memberPath)
{
    // The recorded path is tried first, then the same file name in the group's own directory. With
    // the group at "D:\NEW\G.KWP", a missing "C:\OLD\A.KWP" is looked for as "D:\NEW\A.KWP".
    // memberPath changes only when that second place has the file.
    if (FileExists(memberPath))
        return true;
    const std::size_t nameAt = memberPath.find_last_of("\\/:");
    const std::string name = nameAt == std::string::npos ? memberPath : memberPath.substr(nameAt + 1);
    const std::size_t dirEnd = groupPath.find_last_of("\\/:");
    const std::string beside = dirEnd == std::string::npos ? name : groupPath.substr(0, dirEnd + 1) + name;
    if (name.empty() || !FileExists(beside))
        return false;
    memberPath = beside;
    return true;
}

void RemoveMemberTasks(Project& project, int16_t memberNumber)
{
    (void)project.DeleteTasksWhere([memberNumber](const Task& task) { return task.originMember == memberNumber; });
}

bool RemoveGroupMember(Project& group, int32_t n)
{
    if (!RemoveMemberRecord(group, n))
        return false;
    // The record position counts from 0, the member number from 1. Removing n = 1 deletes the
    // tasks of member 2 and turns member 3 into 2, in the tasks and in the origin records alike,
    // because a member number must stay the position of its record.
    const int16_t removed = int16_t(n + 1);
    RemoveMemberTasks(group, removed);
    for (Task* task = group.firstSheet; task; task = task->nextInSheet)
        if (task->originMember > removed)
            --task->originMember;
    for (SingleListNode* node = group.taskOrigins.Head(); node;) {
        SingleListNode* next = node->next;
        TaskOrigin* origin = TaskOrigin::OfNode(node);
        if (origin->memberNumber == removed) {
            group.taskOrigins.Detach(node);
            delete origin;
        } else if (origin->memberNumber > removed) {
            --origin->memberNumber;
        }
        node = next;
    }
    return true;
}

// Forming accepts a null group and sets it to the one found or made; regrouping needs an existing
// one. Only regrouping uses the origins: when they are not empty and it succeeds, they move into
// the group and the caller's list is empty.
bool MergeGroupMembers(int16_t mode, Project*& group, SingleList& origins)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return false;
    if (mode == group_mode::Form)
        return FormGroup(*list, group);
    return group && Regroup(*list, *group, origins);
}

bool SplitGroup(Project& group, SingleList& origins)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return false;
    // The group must carry the mark as well, because the checks made when regrouping look only at
    // marked projects.
    Mark(group);
    // The caller receives the records with member numbers and must free them or pass them to
    // Regroup. The new ones built here remember each task's group number and network cell, so they
    // must be made before the swap below.
    TakeOriginList(origins, group.taskOrigins);
    BuildTaskOrigins(group, {&group});

    // One project per record and in record order, so that members[i] stands for member number i +
    // 1.
    std::vector<Project*> members;
    for (SingleListNode* node = group.groupMembers.Head(); node; node = node->next)
        members.push_back(MakeMemberProject(group, *GroupMember::OfNode(node)));

    // Comes before the tasks move, while every task is still in the group and can be linked to the
    // new placeholders.
    SplitCrossLinks(group);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const int16_t number = int16_t(i + 1);
        // Tasks with member number 0 match no member and stay in the group.
        MoveTasks(group, *members[i], [number](const Task& task) { return task.originMember == number; });
    }

    const int32_t at = list->IndexOf(&group);
    // Keeps the members behind the group in record order: with the group at 2 they land at 3, 4
    // and so on. Regroup numbers them by this order, so another order would join members to the
    // wrong records.
    for (std::size_t i = 0; i < members.size(); ++i)
        list->InsertAfterNth(members[i], at + int32_t(i));
    std::vector<Project*> all{&group};
    all.insert(all.end(), members.begin(), members.end());
    // Needs the member numbers still in originNumber, so it runs before the swap.
    ApplyTaskOrigins(origins, all);
    for (Project* project : all) {
        NetworkPlacer placer(*project);
        for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
            // Placeholders have no recorded cell, so each gets one from the placer of the project
            // it now lives in.
            if (IsExternal(*task))
                placer.Place(*task);
            task->options &= uint8_t(~TaskOption::NetworkMark);
        }
    }
    // Scheduled before the swap because SwapTaskNumbers sets each project's start from its tasks'
    // dates, and again after it because that start may have changed.
    ScheduleAll(all);
    // The counter starts above the highest origin number of all the projects, placeholders
    // included, so a task that needs a new Task# does not clash with one that gets its old number
    // back.
    int16_t above = HighestOriginNumber(all);
    for (Project* project : all)
        SwapTaskNumbers(*project, above);
    ScheduleAll(all);
    return true;
}

Result SaveGroupProject(win::HWND owner, const char* name, Project& group, bool saveAs, int16_t format)
{
    ProjectList* list = OpenProjects();
    ResourceTable* table = ResourceTable::Global();
    if (!list || !table)
        return FileResult::OutOfMemory;
    // Declared first so that it is destroyed last: painting and undo come back only after the
    // regrouping, and also on an early return.
    GroupSaveScope scope(*list);
    SingleList origins;
    if (!SplitGroup(group, origins)) {
        FreeOriginList(origins);
        return kGroupFailed;
    }
    group.projectFlags |= Project::kGroupProject;
    list->active = &group;
    // Lets the user save the separated members. Its outcome is not relied on: the checks below
    // look at the projects themselves.
    GetFilesServices().runSaveAsDialog(15, owner);

    // Stays Cancelled when a check fails, as the user has then already seen the message.
    uint16_t result = LockedFileResult::Cancelled;
    if (!AllMembersSaved(*list, group))
        ShowError(group_text::MembersNotSaved, owner);
    else if (!MemberNamesUnique(name, *list, group))
        ShowError(group_text::NamesNotUnique, owner);
    else
        result = SaveProjectFile(name, group, *table, saveAs, format);

    // Regrouping runs whether or not the file was written, because by now the group has been taken
    // apart.
    Project* regrouped = &group;
    const bool saved = result == 0;
    // A regroup that failed has shown its message and left the members open as they were; the
    // file holds the whole group either way.
    (void)MergeGroupMembers(group_mode::Regroup, regrouped, origins);
    // Empty after a successful regrouping, which took the records over; after a failed one they
    // are still owned here.
    FreeOriginList(origins);
    // Grouping again changes nothing that the file holds.
    if (saved)
        group.SetSaved(true);
    return result;
}

Result OpenGroupMembers(win::HWND owner, Project& group)
{
    ProjectList* list = OpenProjects();
    ResourceTable* table = ResourceTable::Global();
    if (!list || !table)
        return FileResult::OutOfMemory;
    if (group.file.IsReadOnly())
        return kGroupReadOnly;
    if (group.groupMembers.Count() == 0)
        return 0;
    // A batch recorded without being performed, or played with messages off, asks nothing.
    if (!MessageBoxesSilenced() && !GetFilesServices().confirmOpenGroup(owner, group))
        return LockedFileResult::Cancelled;

    list->ClearGroupMemberFlags();
    Mark(group);
    // The loaded projects are held here until every member has been read, so a failure halfway
    // adds nothing to the open list.
    std::vector<std::unique_ptr<Project>> loaded;
    uint16_t result = 0;
    for (SingleListNode* node = group.groupMembers.Head(); node && result == 0; node = node->next) {
        GroupMember& record = *GroupMember::OfNode(node);
        std::string path = record.path.Text();
        // Works on a copy of the recorded path, which may be changed to a file found beside the
        // group.
        if (!LocateMemberFile(group.FileName(), path)) {
            result = FileResult::ReadError;
            break;
        }
        auto member = std::make_unique<Project>();
        // Set before loading, so that it already applies when the file is opened.
        member->file.SetKeepOpen(GetGlobalPreferences().lockProjects != 0);
        result = LoadProjectFile(owner, path.c_str(), *member, *table);
        // A single member that opens read-only stops the whole group from being opened.
        if (result == 0 && member->file.IsReadOnly())
            result = kGroupReadOnly;
        if (result != 0) {
            DiscardProjectContents(*member);
            member->file.Close();
            break;
        }
        Mark(*member);
        // From here on the open file belongs to the member record; Regroup takes the data from the
        // project once more.
        TakeMemberFromProject(record, *member);
        if (member->file.KeepOpen())
            if (const FileKind* projectKind = GetFileKind(FileKindId::Project))
                projectKind->WarnRemovableMedia(path.c_str(), false);
        loaded.push_back(std::move(member));
    }
    if (result != 0) {
        for (std::unique_ptr<Project>& member : loaded)
            DiscardProjectContents(*member);
        list->ClearGroupMemberFlags();
        return result;
    }
    const int32_t at = list->IndexOf(&group);
    // Ownership passes to the open list. As in SplitGroup, the members follow the group in record
    // order, which the numbering depends on.
    for (std::size_t i = 0; i < loaded.size(); ++i)
        list->InsertAfterNth(loaded[i].release(), at + int32_t(i));
    Project* regrouped = &group;
    // There are no records from a split, so Regroup builds them from the numbers the tasks have in
    // their own files.
    SingleList none;
    if (MergeGroupMembers(group_mode::Regroup, regrouped, none)) {
        // The group was only put together from what its files hold, so it does not count as
        // changed.
        group.SetSaved(true);
    } else {
        // MarkedMembers returns its own vector, so removing projects from the open list does not
        // disturb the loop.
        for (Project* member : MarkedMembers(*list, &group))
            list->Remove(member);
        result = kGroupFailed;
    }
    list->ClearGroupMemberFlags();
    return result;
}
