// Opens bytes as a group file whose member files (two members linked across each other) lie
// beside it: the group's records are merged with the members as opening a group does. Every
// project opened is closed again.
#include "fuzz/group_file/group_files.h"

#include "files/file_framing.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::FilesWorld& world = filesfuzz::World();
    static const bool members = groupfuzz::WriteGroupFiles(world, fuzzsupport::FuzzFolder::Dos("SEED.KWP"));
    if (!members)
        std::abort();
    ResetCreateMissingAnswers();
    fuzzsupport::FuzzFolder::Get().Write("GROUP.KWP", data, size);
    const uint16_t result = OpenProjectFile(0, fuzzsupport::FuzzFolder::Dos("GROUP.KWP").c_str());
    ProjectList& open = world.Projects();
    if (result != 0 && open.first)
        std::abort();  // a group that could not be opened leaves nothing open
    UndoManager::Instance()->DisableAndClear();
    while (Project* project = open.first)
        open.Remove(project);
    open.active = nullptr;
    world.Table().Clear();
    world.PutBackCalendars();
    return 0;
}
