// Seeds for the project-file harness: projects saved by the project file's own writer.
#include "files/group_records.h"
#include "files/project_file_reader.h"
#include "fuzz/project_file/files_fuzz_world.h"
#include "model/link.h"
#include "model/task.h"
#include "resource/assignment_list_ops.h"

#include <filesystem>
#include <string>

namespace {

// Builds two projects in memory, one empty and one with tasks, links, an assignment, a group
// member and a task origin, and saves each into the folder given as the first argument. Both saves
// use the world's resource table, which gets its single resource before either. From the first
// save on, results gather in ok through &&, so after a failure the later joined steps are skipped
// and the program answers 1.
Task* AddTask(Project& project, const char* name, int16_t number, int32_t minutes)
{
    Task* task = new Task(&project);
    project.AppendTask(task);
    task->taskName = name;
    task->taskNumber = number;
    task->ownAssignment.SetTotalMinutes(minutes);
    return task;
}

bool Save(Project& project, ResourceTable& table, const std::string& path)
{
    const bool saved = SaveProjectFile(path.c_str(), project, table, true) == 0;
    // Closed whether or not the save succeeded, and after its result has been taken.
    project.file.Close();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    testsupport::FilesWorld& world = filesfuzz::World();
    const std::filesystem::path folder(argv[1]);
    Resource* crew = new Resource();
    crew->name = "Crew";
    crew->resId = "CREW";
    crew->number = 1;
    world.Table().Append(crew);

    Project empty;
    bool ok = Save(empty, world.Table(), fuzzsupport::FreshSeedPath(folder, "EMPTY.KWP"));

    Project plan;
    world.Projects().Add(&plan);
    Task* a = AddTask(plan, "Survey", 1, 960);
    Task* b = AddTask(plan, "Build", 2, 2400);
    Task* c = AddTask(plan, "Hand over", 3, 0);
    ok = ok && plan.wbsOutline.Indent(&b->wbsNode);
    ok = ok && plan.AddLink(a, b, FinishToStart) == 0 && plan.AddLink(b, c, FinishToFinish) == 0;
    // The link from a is the one that leads into b, so the lag goes on the finish-to-start link;
    // there is none when an earlier step failed.
    if (Link* link = b->FirstPredecessor())
        link->lag = 120;
    ok = ok && FindOrAddAssignment(*b, crew) != nullptr;
    plan.Schedule();
    auto* member = new GroupMember();
    member->path = "T:\\MEMBER.KWP";
    member->projectName = "Member";
    AppendGroupMember(plan, member);
    auto* origin = new TaskOrigin();
    origin->memberNumber = 1;
    origin->taskNumber = 2;
    AppendTaskOrigin(plan, origin);
    ok = ok && Save(plan, world.Table(), fuzzsupport::FreshSeedPath(folder, "PLAN.KWP"));
    DiscardProjectContents(plan);
    // plan is a local that the world's list was given by address, so it must leave the list before
    // main returns.
    world.Projects().UnlinkWithoutUndo(&plan);
    return ok ? 0 : 1;
}
