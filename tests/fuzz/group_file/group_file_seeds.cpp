// Seeds for the group-file harness: a group saved by the group save, with its two members.
#include "fuzz/group_file/group_files.h"

#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    testsupport::FilesWorld& world = filesfuzz::World();
    const std::string group = (std::filesystem::path(argv[1]) / "GROUP.KWP").string();
    bool ok = groupfuzz::WriteGroupFiles(world, group);
    // The seed opens as the group of both members.
    ok = ok && OpenProjectFile(0, group.c_str()) == 0 && world.Projects().Count() == 1 &&
         world.Projects().first->taskCount == 4 && world.Projects().first->groupMembers.Count() == 2;
    UndoManager::Instance()->DisableAndClear();
    while (Project* project = world.Projects().first)
        world.Projects().Remove(project);
    world.Table().Clear();
    return ok ? 0 : 1;
}
