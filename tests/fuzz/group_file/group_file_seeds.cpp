// Seeds for the group-file harness: a group saved by the group save, with its two members. It is
// saved in the writer's own fuzz folder and copied into the seed folder (which may hold an
// earlier copy).
#include "fuzz/group_file/group_files.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    testsupport::FilesWorld& world = filesfuzz::World();
    const std::string group = fuzzsupport::FuzzFolder::Dos("GROUP.KWP");
    bool ok = groupfuzz::WriteGroupFiles(world, group);
    // The seed opens as the group of both members.
    ok = ok && OpenProjectFile(0, group.c_str()) == 0 && world.Projects().Count() == 1 &&
         world.Projects().first->taskCount == 4 && world.Projects().first->groupMembers.Count() == 2;
    UndoManager::Instance()->DisableAndClear();
    while (Project* project = world.Projects().first)
        world.Projects().Remove(project);
    world.Table().Clear();
    ok = ok && fuzzsupport::WriteSeed(argv[1], "GROUP.KWP",
                                      fuzzsupport::ReadHostFile(fuzzsupport::FuzzFolder::Get().Host("GROUP.KWP")));
    return ok ? 0 : 1;
}
