// Seeds: projects built through the model's own calls and written by the project writer: an
// empty one, and one with outlined tasks, links of every type and project fields set.
#include "fuzz/fuzz_support.h"
#include "fuzz/model_environment.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"

#include <string>
#include <vector>

namespace {

bool WriteProjectSeed(const char* folder, const std::string& name, Project& project)
{
    MemoryRecordStream out;
    if (WriteProjectRecords(out, project) != 0)
        return false;
    return fuzzsupport::WriteSeed(folder, name, std::string(out.Bytes().begin(), out.Bytes().end()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::ModelEnvironment::Get();
    Project empty;
    if (!WriteProjectSeed(argv[1], "empty", empty))
        return 1;

    Project project;
    if (!fuzzsupport::BuildSampleProject(project))
        return 1;
    const bool written = WriteProjectSeed(argv[1], "harbour", project);
    testsupport::FreeSheetTasks(project);
    return written ? 0 : 1;
}
