// Reads bytes as an MPX file through the MPX import into a new project, which must then be
// the active project with as many tasks as it counts; everything the run added is freed.
#include "database/mpx_import.h"
#include "fuzz/mpx_import/mpx_import_world.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::FilesWorld& world = mpxfuzz::World();
    const std::string path = fuzzsupport::FuzzFolder::Get().Host("FUZZ.MPX");
    if (!fuzzsupport::WriteSeed(fuzzsupport::FuzzFolder::Get().Path().c_str(), "FUZZ.MPX",
                                std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    MpxImporter importer;
    importer.Import(path.c_str());
    Project* project = importer.ImportedProject();
    if (!project || world.Projects().active != project)
        std::abort();  // the import always leaves its project open and active
    int32_t tasks = 0;
    for (Task* t = project->firstSheet; t; t = t->nextInSheet) {
        ++tasks;
        for (int i = 2; i < 5; ++i)
            if (!t->texts[i].IsEmpty())
                std::abort();  // the scratch texts are emptied by the finishing pass
    }
    if (tasks != project->taskCount)
        std::abort();
    mpxfuzz::Clear(world);
    return 0;
}
