// Reads bytes as a batch file. Every command read must be of a kind with a class and keep its
// texts within what the file form carries and its sort keys on fields of its kind; what was
// read must write, read back and write again as the same bytes, and the file read stays as it
// was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/batch_list.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool ReadFile(BatchList& list, const std::string& path)
{
    list.DeleteAll();
    return fuzzsupport::ReadLibraryFile(list, path);
}

std::string WriteFile(const BatchList& list, const std::string& path)
{
    Check(fuzzsupport::WriteLibraryFile(list, path));
    return fuzzsupport::ReadHostFile(path);
}

void CheckCommand(const BatchCommand& command)
{
    Check(BatchCommand::OfKind(command.Kind()) != nullptr);
    Check(command.Name().size() <= kBatchNameLimit);
    if (auto* open = dynamic_cast<const OpenFileCommand*>(&command))
        Check(open->FileName().size() <= kBatchNameLimit);
    if (auto* select = dynamic_cast<const SelectDefinitionCommand*>(&command))
        Check(select->Definition().size() <= kBatchDefinitionNameLimit);
    if (auto* sort = dynamic_cast<const SortCommand*>(&command))
        for (const BatchSortKey& key : sort->Keys())
            Check(IsSortableField(command.Kind(), key.field) && key.ascending <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    static BatchList list;
    const std::string input = folder.Write("IN.BCH", data, size);
    const bool read = ReadFile(list, input);
    for (int16_t i = 0; i < list.Count(); ++i)
        CheckCommand(*list.CommandAt(i));
    Check(list.ignoreErrors <= 1 && list.performWhileRecording <= 1);
    Check(fuzzsupport::ReadHostFile(input) == std::string(reinterpret_cast<const char*>(data), size));
    if (!read) {
        list.DeleteAll();
        return 0;
    }
    const std::string first = WriteFile(list, folder.Host("ONE.BCH"));
    Check(ReadFile(list, folder.Host("ONE.BCH")));
    Check(WriteFile(list, folder.Host("TWO.BCH")) == first);
    list.DeleteAll();
    return 0;
}
