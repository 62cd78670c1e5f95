// Seeds for the table-file harness: tables saved by the table file's own writer.
#include "files/table_file.h"
#include "fuzz/project_file/files_fuzz_world.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    filesfuzz::World::Get();
    const std::filesystem::path folder(argv[1]);
    ResourceTable empty;
    bool ok = SaveTableFile((folder / "EMPTY.KWT").string().c_str(), empty, true) == 0;
    ResourceTable crew;
    const char* names[] = {"Ann", "Bob", "Cho"};
    for (int16_t i = 0; i < 3; ++i) {
        Resource* r = new Resource();
        r->name = names[i];
        r->resId = names[i];
        r->number = int16_t(i + 1);
        r->cost = 10.0 * (i + 1);
        crew.Append(r);
    }
    ok = ok && crew.Outline().Indent(&crew.FirstInList()->NextInList()->rbs);
    ok = ok && SaveTableFile((folder / "CREW.KWT").string().c_str(), crew, true) == 0;
    empty.file.Close();
    crew.file.Close();
    return ok ? 0 : 1;
}
