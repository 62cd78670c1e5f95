// Reads bytes as a graph library file. Every value a definition holds after a read must be in
// its range; what was read must write, read back and write again as the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/library_file.h"
#include "gantt/graph_list.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The application's graph list, made for each input: a list keeps every definition it ever
// held until it goes, so a list kept over the run would grow with every input.
GraphList& List()
{
    CreateGraphList();
    return *TheGraphList();
}

bool ReadFile(GraphList& list, const std::string& path)
{
    list.Empty();
    return fuzzsupport::ReadLibraryFile(list, path);
}

std::string WriteFile(const GraphList& list, const std::string& path)
{
    Check(fuzzsupport::WriteLibraryFile(list, path));
    return fuzzsupport::ReadHostFile(path);
}

void CheckDefinition(const GraphDefinition& d)
{
    Check(d.name.size() <= GraphDefinition::kNameLength && d.note.size() <= GraphDefinition::kNoteLength);
    Check(d.units <= 1 && d.cumulative <= 1 && InRange(int16_t(d.barStyle), 0, 2));
    for (const GraphItem& item : d.items) {
        Check(item.customName.size() <= GraphItem::kNameLength);
        Check(InRange(item.valueKind, 1, 6) && InRange(int16_t(item.type), 0, 1) && InRange(item.colour, 0, 7));
        Check(item.type == GraphItemType::Bar ? InRange(item.pattern, 4, 7) : InRange(item.pattern, 1, 5));
        Check(item.taskFilter.name.size() <= GraphItem::kFilterNameLength &&
              item.resourceFilter.name.size() <= GraphItem::kFilterNameLength);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    GraphList& list = List();
    const std::string input = folder.Write("IN.GRF", data, size);
    const bool read = ReadFile(list, input);
    for (const GraphDefinition* definition : list.Definitions())
        CheckDefinition(*definition);
    // The file read is left as it was.
    Check(fuzzsupport::ReadHostFile(input) == std::string(reinterpret_cast<const char*>(data), size));
    if (read) {
        const std::string first = WriteFile(list, folder.Host("ONE.GRF"));
        Check(ReadFile(list, folder.Host("ONE.GRF")));
        Check(WriteFile(list, folder.Host("TWO.GRF")) == first);
    }
    DestroyGraphList();
    return 0;
}
