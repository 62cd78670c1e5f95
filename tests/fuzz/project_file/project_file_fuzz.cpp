// Reads bytes as a project file through the project file's reader, into a new project that is
// then freed; the shared table is emptied again after a run that replaced it.
#include "fuzz/project_file/files_fuzz_world.h"

#include "files/project_file_reader.h"
#include "model/record_stream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::FilesWorld& world = filesfuzz::World();
    ResetCreateMissingAnswers();
    MemoryRecordStream in(std::vector<uint8_t>(data, data + size));
    Project project;
    const ProjectFileReadResult read =
        ReadProjectFileRecords(0, in, fuzzsupport::FuzzFolder::Dos("FUZZ.KWP").c_str(), project, world.Table());
    if (read.result == 0 && project.taskCount > 0 && !project.firstSheet)
        std::abort();  // a project that says it holds tasks holds them
    DiscardProjectContents(project);
    world.Table().Clear();
    world.PutBackCalendars();
    return 0;
}
