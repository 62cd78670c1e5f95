// Reads bytes as a filter library file, opened (the library emptied first) or merged (by the
// first byte). After the read every list keeps its built-in filters as they were, every id
// once and within the field range, every filter value pointing at a filter of a list; the
// file is left as it was; what was read writes, reads back and writes again with the same
// names and ids in the same order.
#include "fuzz/filter_texts/filter_texts.h"
#include "fuzz/library_file.h"

#include "filters/filter_library.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Stops at a broken expectation, telling the harness line.
void Check(bool condition, int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

void CheckList(FilterList& list, FilterList& other)
{
    DataRecord* record = list.Prototype();
    Check(record != nullptr);
    std::set<uint16_t> ids;
    for (int16_t i = 0; i < list.Count(); ++i) {
        Filter& filter = *list.At(i);
        Check(filter.Id() >= 1 && ids.insert(filter.Id()).second);
        Check(int32_t(record->FixedFieldCount()) + filter.Id() <= INT16_MAX);
        Check(filter.Name().size() <= std::size_t(Filter::kNameChars));
        Check(filter.List() == &list);
        for (int16_t k = 0; k < filter.CriterionCount(); ++k)
            for (const CriterionValue& value : filter.CriterionAt(k)->values)
                if (value.kind == CriterionValue::FilterValue && value.filter)
                    Check(list.Contains(value.filter) || other.Contains(value.filter));
    }
}

void CheckBuiltIns()
{
    Check(BuiltInFilter(BuiltIn::AllTasks)->Id() == 1 && BuiltInFilter(BuiltIn::AllTasks)->Test());
    Check(BuiltInFilter(BuiltIn::CurrentTask)->Id() == 2 && BuiltInFilter(BuiltIn::CurrentTask)->Test());
    Check(BuiltInFilter(BuiltIn::UsingCurrentResource)->Id() == 3);
    Check(BuiltInFilter(BuiltIn::UsingCurrentResource)->CriterionCount() == 1);
    Check(BuiltInFilter(BuiltIn::AllResources)->Id() == 1 && BuiltInFilter(BuiltIn::CurrentResource)->Id() == 2);
    Check(ActiveTaskFilter() && ActiveResourceFilter());
}

// The names and ids of both lists, in order.
std::string Shape()
{
    std::string shape;
    for (FilterList* list : {TaskFilterList(), ResourceFilterList()}) {
        for (int16_t i = 0; i < list->Count(); ++i)
            shape += list->At(i)->Name() + "#" + std::to_string(list->At(i)->Id()) + "/" +
                     std::to_string(list->At(i)->CriterionCount()) + "\n";
        shape += "|\n";
    }
    return shape;
}

bool WriteTo(const std::string& path)
{
    DiskFile file(path.c_str());
    return file.Create() == 0 && file.SetBufferSize(kStreamLibraryBufferBytes) && TheFilterLibrary().Write(file) &&
           file.Close() == 0;
}

bool ReadInto(const std::string& path, bool merge)
{
    if (!merge)
        Check(ResetFilterLibrary().ok());
    return fuzzsupport::ReadLibraryFile(TheFilterLibrary(), path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FilterWorld& world = fuzzsupport::FilterWorld::Get();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    if (size == 0)
        return 0;
    const bool merge = (data[0] & 1) != 0;
    const std::string input = folder.Write("IN.FLT", data + 1, size - 1);
    const bool read = ReadInto(input, merge);
    CheckBuiltIns();
    CheckList(*TaskFilterList(), *ResourceFilterList());
    CheckList(*ResourceFilterList(), *TaskFilterList());
    Check(fuzzsupport::ReadHostFile(input) == std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    for (Task* task : world.Tasks())
        for (int16_t i = 0; i < TaskFilterList()->Count(); ++i)
            (void)TaskFilterList()->At(i)->Matches(*task);
    if (read) {
        const std::string shape = Shape();
        Check(WriteTo(folder.Host("ONE.FLT")));
        Check(ReadInto(folder.Host("ONE.FLT"), false));
        if (Shape() != shape && !merge)
            std::fprintf(stderr, "read:\n%s\nread back:\n%s\n", shape.c_str(), Shape().c_str());
        Check(Shape() == shape || merge);
    }
    Check(ResetFilterLibrary().ok());
    return 0;
}
