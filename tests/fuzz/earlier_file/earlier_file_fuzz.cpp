// Reads bytes as a project file of an earlier release: the first byte picks the version, the
// rest follows its signature record, through the project file's reader.
#include "fuzz/project_file/files_fuzz_world.h"

#include "files/project_file_reader.h"
#include "model/record_stream.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::FilesWorld& world = filesfuzz::World();
    if (size == 0)
        return 0;
    static const char* const kVersions[] = {"3.2", "3.3", "3.6", "4.0"};
    std::vector<uint8_t> bytes = {1};
    const std::string signature = std::string("MIRTEX ") + kVersions[data[0] % 4];
    bytes.insert(bytes.end(), signature.begin(), signature.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), data + 1, data + size);
    ResetCreateMissingAnswers();
    MemoryRecordStream in(std::move(bytes));
    Project project;
    (void)ReadProjectFileRecords(0, in, "T:\\FUZZ.KPX", project, world.Table());
    DiscardProjectContents(project);
    world.Table().Clear();
    world.PutBackCalendars();
    return 0;
}
