/*
 * Keeps the graph definitions in two vectors, one for the listed order and one for ownership, and
 * saves and loads them through an adapter handed to the file services. CreateGraphList must run
 * first, since the accessors return null until then. Loading merges definitions into the list by
 * name, then selects the first one. The list, its adapter, the empty graph and the selection share
 * one function-local static object, which DestroyGraphList clears.
 */
#include "gantt/graph_list.h"

#include <algorithm>

#include "core/disk_file.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "gantt/starter_graphs.h"
#include "platform/classlib/res_string.h"

namespace {

constexpr uint16_t kGraphStringId = 6328;
constexpr uint16_t kGraphLibraryBit = 2;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal takes its length from a alone and would read
    // past the end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The graph list as the graph library's file kind sees it.
class GraphLibrary final : public StreamLibrary {
public:
    explicit GraphLibrary(GraphList& list) : list_(list) {}
    bool Read(DiskFile& file) override { return list_.Read(file); }
    bool Write(DiskFile& file) override { return list_.Write(file); }
    void Reset() override
    {
        // The selection moves to the empty graph as well, because clearing the list leaves the old
        // definition alive and still selected.
        list_.Empty();
        SelectedGraph() = EmptyGraph();
        GetFilesServices().markSetupFileChanged(kGraphLibraryBit);
    }
    void Empty() override
    {
        list_.Empty();
        SelectedGraph() = EmptyGraph();
    }
    void BeforeOpen() override { SelectedGraph() = EmptyGraph(); }
    void AfterRead() override
    {
        // With an empty list the selection stays as it was, so front() is never called on an empty
        // vector.
        if (!list_.IsEmpty())
            SelectedGraph() = list_.Definitions().front();
    }
    void AddFirstRunContent() override
    {
        if (!list_.IsEmpty())
            return;
        AddStarterGraphs(list_);
        AfterRead();
    }

private:
    GraphList& list_;
};

struct GraphObjects {
    std::unique_ptr<GraphDefinition> empty;
    std::unique_ptr<GraphList> list;
    std::unique_ptr<GraphLibrary> library;
    GraphDefinition* selected = nullptr;
};

GraphObjects& Objects()
{
    static GraphObjects objects;
    return objects;
}

}  // namespace

GraphDefinition& GraphList::Append(std::string name)
{
    // kept_ owns the object while list_ holds a plain pointer, so growing either vector never
    // moves a definition.
    kept_.push_back(std::make_unique<GraphDefinition>(std::move(name)));
    list_.push_back(kept_.back().get());
    return *list_.back();
}

void GraphList::Remove(GraphDefinition* definition) { std::erase(list_, definition); }

GraphDefinition* GraphList::FindByName(const std::string& name) const
{
    for (GraphDefinition* definition : list_)
        if (SameNameIgnoringCase(definition->name, name))
            return definition;
    return nullptr;
}

bool GraphList::DescribeFilterUser(const Filter* filter, std::string& text) const
{
    for (const GraphDefinition* definition : list_)
        if (definition->UsesFilter(filter)) {
            text = std::string(ResString(kGraphStringId).Text()) + " " + definition->name;
            return true;
        }
    return false;
}

bool GraphList::Write(DiskFile& file) const
{
    if (!WriteGraphInt16(file, int16_t(list_.size())))
        return false;
    for (const GraphDefinition* definition : list_)
        if (!definition->Write(file))
            return false;
    return true;
}

bool GraphList::Read(DiskFile& file)
{
    int16_t count = 0;
    if (!ReadGraphInt16(file, count) || count < 0)
        return false;
    // Each definition is read here first, so a failed read leaves the held one of that name
    // untouched. If the list holds "Cost" and the file has "COST" and "Work", the first overwrites
    // "Cost", the second is appended, and the list ends with two.
    GraphDefinition scratch;
    for (int16_t i = 0; i < count; ++i) {
        if (!scratch.Read(file))
            return false;
        GraphDefinition* target = FindByName(scratch.name);
        if (!target)
            target = &Append({});
        target->CopyFrom(scratch);
    }
    return true;
}

GraphList* TheGraphList() { return Objects().list.get(); }
GraphDefinition* EmptyGraph() { return Objects().empty.get(); }
GraphDefinition*& SelectedGraph() { return Objects().selected; }

void CreateGraphList()
{
    GraphObjects& objects = Objects();
    objects.empty = std::make_unique<GraphDefinition>();
    objects.selected = objects.empty.get();
    objects.list = std::make_unique<GraphList>();
    objects.library = std::make_unique<GraphLibrary>(*objects.list);
    // Registration comes before the load, which needs the library in place.
    GetFileKindServices().graphs = objects.library.get();
    GetFilesServices().loadSetupFiles(kGraphLibraryBit);
}

void DestroyGraphList()
{
    GraphObjects& objects = Objects();
    if (GetFileKindServices().graphs == objects.library.get())
        GetFileKindServices().graphs = nullptr;
    // The library goes before the list because it holds a reference to it.
    objects.library.reset();
    if (objects.list)
        objects.list->Empty();
    objects.selected = nullptr;
    objects.list.reset();
    objects.empty.reset();
}
