// Reads bytes as a project's run of records. A project read writes again, and what it
// writes reads back into a project that writes the same bytes.
#include "fuzz/model_environment.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> Written(Project& project)
{
    MemoryRecordStream out;
    if (WriteProjectRecords(out, project) != 0)
        std::abort();
    return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::ModelEnvironment::Get();
    MemoryRecordStream in(std::vector<uint8_t>(data, data + size));
    uint16_t result = 0;
    Project* project = ReadProjectRecords(in, result);
    if (!project) {
        if (result == 0)
            std::abort();  // a refusal always says why
        return 0;
    }
    const std::vector<uint8_t> once = Written(*project);
    MemoryRecordStream back(once);
    Project* again = ReadProjectRecords(back, result);
    if (!again)
        std::abort();  // what the writer wrote must read
    if (Written(*again) != once)
        std::abort();
    fuzzsupport::FreeProject(again);
    fuzzsupport::FreeProject(project);
    return 0;
}
