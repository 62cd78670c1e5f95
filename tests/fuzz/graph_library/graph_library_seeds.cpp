// Seeds: graph libraries written by the graph list's own writer: empty, one definition without
// items, and several definitions with bar and line items of every value kind.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/library_file.h"
#include "gantt/graph_list.h"

namespace {

bool Seed(const char* folder, const std::string& name)
{
    const std::string path = fuzzsupport::FuzzFolder::Get().Host("SEED.GRF");
    if (!fuzzsupport::WriteLibraryFile(*TheGraphList(), path))
        return false;
    return fuzzsupport::WriteSeed(folder, name, fuzzsupport::ReadHostFile(path));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    CreateGraphList();
    GraphList& list = *TheGraphList();
    bool good = Seed(argv[1], "graphs0");
    list.Append("Empty");
    good = good && Seed(argv[1], "graphs1");
    GraphDefinition& work = list.Append("Work");
    work.note = "note";
    work.barStyle = GraphBarStyle::Stacked;
    for (int16_t kind = 1; kind <= 6; ++kind) {
        GraphItem item;
        item.valueKind = kind;
        item.type = kind % 2 ? GraphItemType::Bar : GraphItemType::Line;
        item.pattern = kind % 2 ? 5 : 3;
        item.colour = kind;
        item.customName = "Series " + std::to_string(kind);
        item.taskFilter.name = "Critical";
        work.items.push_back(item);
    }
    GraphDefinition& cost = list.Append("Cost");
    cost.units = 0;
    cost.cumulative = 1;
    cost.items.emplace_back();
    good = good && Seed(argv[1], "graphs2");
    DestroyGraphList();
    return good ? 0 : 1;
}
