// A group of two member projects linked across each other, saved through the group save: the
// member files ALPHA.KWP and BETA.KWP in the fuzz folder (drive T:) and the group file.
#pragma once

#include "files/group_project.h"
#include "files/group_records.h"
#include "files/services/files_services.h"
#include "fuzz/project_file/files_fuzz_world.h"
#include "model/link.h"
#include "model/task.h"

#include <string>

namespace groupfuzz {

inline Project* AddMember(testsupport::FilesWorld& world, const char* name)
{
    auto* project = new Project();
    project->projectName = name;
    world.Projects().Add(project);
    Task* previous = nullptr;
    for (int16_t number = 1; number <= 2; ++number) {
        auto* task = new Task(project);
        project->AppendTask(task);
        task->taskName = (std::string(name) + std::to_string(number)).c_str();
        task->taskNumber = number;
        task->ownAssignment.SetTotalMinutes(480);
        task->networkColumn = int16_t(number - 1);
        task->networkRow = 500;
        // The first task has no predecessor, so each member gets one link, from task 1 to task 2.
        if (previous && project->AddLink(previous, task, FinishToStart) != LinkResult::Linked)
            return nullptr;
        previous = task;
    }
    project->projectFlags |= Project::kGroupMember;
    return project;
}

// Makes the member files and saves the group under groupPath; the projects are closed again.
inline bool WriteGroupFiles(testsupport::FilesWorld& world, const std::string& groupPath)
{
    if (!AddMember(world, "ALPHA") || !AddMember(world, "BETA"))
        return false;
    Project* group = nullptr;
    SingleList none;
    bool ok = MergeGroupMembers(group_mode::Form, group, none) && group;
    world.Projects().ClearGroupMemberFlags();
    // ALPHA was added first, so its tasks are 1 and 2 in the group and BETA's are 3 and 4; linking
    // 2 to 3 crosses the members.
    if (ok)
        ok =
            group->AddLink(group->FindTaskByNumber(2), group->FindTaskByNumber(3), FinishToStart) == LinkResult::Linked;
    GetFilesServices().runSaveAsDialog = [](int16_t, win::HWND) {
        ProjectList& list = *OpenProjects();
        for (int32_t n = 0; Project* member = NthMemberProject(list, list.active, n); ++n) {
            const std::string path = fuzzsupport::FuzzFolder::Dos(std::string(member->projectName.Text()) + ".KWP");
            // A member's path is recorded only when its save returned 0.
            if (SaveProjectFile(path.c_str(), *member, *ResourceTable::Global(), true) == 0)
                if (GroupMember* record = NthMemberRecord(*list.active, n))
                    record->path = member->FileName();
        }
    };
    if (ok) {
        // Must be set before the save, because the dialog replacement finds the members and their
        // records through the active project.
        world.Projects().active = group;
        ok = SaveGroupProject(0, groupPath.c_str(), *group, true, 50) == 0;
    }
    // Puts back the default of a fresh FilesServices, not whatever was installed before the call.
    GetFilesServices().runSaveAsDialog = FilesServices{}.runSaveAsDialog;
    UndoManager::Instance()->DisableAndClear();
    while (Project* project = world.Projects().first)
        world.Projects().Remove(project);
    world.Projects().active = nullptr;
    return ok;
}

}  // namespace groupfuzz
