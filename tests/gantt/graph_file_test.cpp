// The graph library through real files: the bytes written, what a read adds to the list and
// what a damaged file leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/disk_file.h"
#include "files/services/file_kind_services.h"
#include "filters/services/filter_services.h"
#include "gantt/graph_list.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Stands in for the filter layer's lists while it has none: one list per kind, a filter per
// name, found again by name.
struct NamedFilters {
    // Index 0 holds the task filters and index 1 the resource filters. A map keeps its nodes in
    // place as names are added, so the address of a mapped string can serve as a lasting filter
    // pointer.
    std::map<std::string, std::string> byName[2];
    static NamedFilters& Get()
    {
        static NamedFilters filters;
        return filters;
    }
    // The returned pointer is really the address of one of the two maps. FindOrAdd casts it back,
    // so it is a handle and must not be used as a real FilterList.
    static FilterList* List(int kind) { return reinterpret_cast<FilterList*>(&Get().byName[kind]); }
    static Filter* FindOrAdd(FilterList* list, const char* name)
    {
        auto& names = *reinterpret_cast<std::map<std::string, std::string>*>(list);
        // try_emplace leaves an existing entry alone, so asking twice for "Critical" in one list
        // gives the same address. The round trip test compares filters by that address.
        auto [it, added] = names.try_emplace(name, name);
        return reinterpret_cast<Filter*>(&it->second);
    }
    static const char* Name(const Filter* filter) { return reinterpret_cast<const std::string*>(filter)->c_str(); }
};

class GraphFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("graph_file_test_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        CreateGraphList();
        list = TheGraphList();
    }
    void TearDown() override
    {
        // The list goes before the filter maps are emptied, because its items may point at strings
        // in them. The services are global to the process and are put back so that the next test
        // starts without named filters.
        DestroyGraphList();
        GetFilterServices() = FilterServices{};
        NamedFilters::Get() = NamedFilters{};
        fs::remove_all(folder);
    }

    static void UseNamedFilters()
    {
        FilterServices& services = GetFilterServices();
        services.taskFilters = [] { return NamedFilters::List(0); };
        services.resourceFilters = [] { return NamedFilters::List(1); };
        services.findOrAdd = &NamedFilters::FindOrAdd;
        services.name = &NamedFilters::Name;
    }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // Returns the bytes as they stand on disk, read back after Close. The checks are EXPECT and
    // not ASSERT because a fatal assertion needs a function returning void.
    Bytes WriteList(const std::string& name = "OUT.GRF")
    {
        DiskFile file(PathOf(name).c_str());
        EXPECT_EQ(file.Create(), 0);
        EXPECT_TRUE(list->Write(file));
        EXPECT_EQ(file.Close(), 0);
        return Contents(name);
    }

    Bytes Contents(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        // Stream buffer iterators take the bytes raw, without skipping white space. A file that
        // can't be opened gives an empty string.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    void Put(const std::string& name, const Bytes& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // Open reads them. An existing file of that name is replaced.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    // Opens the file as the graph library's kind does: selection cleared, read, first selected.
    bool Open(const std::string& name)
    {
        StreamLibrary* library = GetFileKindServices().graphs;
        EXPECT_NE(library, nullptr);
        library->BeforeOpen();
        DiskFile file(PathOf(name).c_str());
        EXPECT_EQ(file.Open(), 0);
        const bool read = library->Read(file);
        EXPECT_EQ(file.Close(), 0);
        // After a failed read nothing is selected, so the selection stays as BeforeOpen left it.
        if (read)
            library->AfterRead();
        return read;
    }

    fs::path folder;
    GraphList* list = nullptr;
};

// Low byte first: 129 becomes 81 00 in hex, and -1 becomes FF FF.
Bytes Int16(int value) { return Bytes{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

// Cuts longer text and fills shorter text with zeros. Text that is exactly size long leaves no
// room for a closing zero.
Bytes Field(const std::string& text, size_t size)
{
    Bytes field = text.substr(0, size);
    field.resize(size, '\0');
    return field;
}

// The count leaves out the closing zero: "All Tasks" gives a count of 9 and takes 2 + 9 + 1 = 12
// bytes.
Bytes Counted(const std::string& text) { return Int16(int(text.size())) + text + '\0'; }

// The parts add up to 40 + 80 + 3 + 1 + 1 + 2 + 2 = 129 bytes, the size the tests below count
// with. The default arguments are the values a newly appended definition writes.
Bytes DefinitionHead(const std::string& name, int items, int style = 1, char units = 1, char cumulative = 0)
{
    return Field(name, 40) + Field("", 80) + Bytes(3, '\0') + units + cumulative + Int16(style) + Int16(items);
}

// A fixed part of 40 + 4 * 2 = 48 bytes comes before the two counted names. With the default
// names, which take 12 and 16 bytes, a record is 76 bytes long.
Bytes ItemRecord(int kind, int type, int colour, int pattern, const std::string& task = "All Tasks",
                 const std::string& resource = "All Resources", const std::string& custom = "")
{
    return Field(custom, 40) + Int16(kind) + Int16(type) + Int16(colour) + Int16(pattern) + Counted(task) +
           Counted(resource);
}

TEST_F(GraphFileTest, EmptyListWritesTwoZeroBytesAndReadsBackWithEmptyGraphSelected)
{
    EXPECT_EQ(WriteList(), Bytes(2, '\0'));
    EXPECT_TRUE(Open("OUT.GRF"));
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(SelectedGraph(), EmptyGraph());
}

TEST_F(GraphFileTest, DefinitionWithoutItemsWritesItsHeadAndAZeroCount)
{
    list->Append("Work");
    const Bytes bytes = WriteList();
    ASSERT_EQ(bytes.size(), 2u + 129u);
    EXPECT_EQ(bytes, Int16(1) + DefinitionHead("Work", 0));
}

TEST_F(GraphFileTest, ItemWritesItsHeadThenTheTaskAndResourceFilterNames)
{
    list->Append("Work").items.emplace_back();
    const Bytes bytes = WriteList();
    // The size is asserted first because substr throws when its start lies beyond the end of the
    // string.
    ASSERT_EQ(bytes.size(), 2u + 129u + 48u + (2 + 9 + 1) + (2 + 13 + 1));
    // A default item has kind 1, type 0, colour 2 and pattern 7, and its filters carry the names
    // for all tasks and all resources.
    EXPECT_EQ(bytes.substr(2 + 129), ItemRecord(1, 0, 2, 7));
}

TEST_F(GraphFileTest, EveryStoredFieldSurvivesARoundTripAndTheFirstGraphIsSelected)
{
    UseNamedFilters();
    GraphDefinition& cost = list->Append("Cost");
    cost.note = "kept note";
    // A value other than zero shows that the reserved bytes are carried through and not simply
    // written as zeros.
    cost.reserved[1] = 9;
    cost.units = 0;
    cost.cumulative = 1;
    cost.barStyle = GraphBarStyle::Stacked;
    GraphItem item;
    item.customName = "Design effort";
    item.valueKind = graph_value_kinds::Remaining;
    item.type = GraphItemType::Line;
    item.colour = 6;
    item.pattern = 3;
    // The filter pointer is null, so the name in the file has to come from the text stored beside
    // it.
    item.taskFilter = {nullptr, "Critical"};
    item.resourceFilter = {nullptr, "Designers"};
    cost.items.push_back(item);
    // With a second definition in the file, the check on SelectedGraph below can tell the first
    // graph from the last.
    list->Append("Second");
    const Bytes written = WriteList();

    DestroyGraphList();
    CreateGraphList();
    // The old list is gone, so the fixture's pointer has to be fetched again before Open and the
    // checks use it.
    list = TheGraphList();
    ASSERT_TRUE(Open("OUT.GRF"));
    ASSERT_EQ(list->Definitions().size(), 2u);
    const GraphDefinition& read = *list->Definitions()[0];
    EXPECT_EQ(SelectedGraph(), &read);
    EXPECT_EQ(read.name, "Cost");
    EXPECT_EQ(read.note, "kept note");
    EXPECT_EQ(read.reserved[1], 9);
    EXPECT_EQ(read.units, 0);
    EXPECT_EQ(read.cumulative, 1);
    EXPECT_EQ(read.barStyle, GraphBarStyle::Stacked);
    ASSERT_EQ(read.items.size(), 1u);
    const GraphItem& r = read.items[0];
    EXPECT_EQ(r.customName, "Design effort");
    EXPECT_EQ(r.valueKind, graph_value_kinds::Remaining);
    EXPECT_EQ(r.type, GraphItemType::Line);
    EXPECT_EQ(r.colour, 6);
    EXPECT_EQ(r.pattern, 3);
    // The names were found or added in the filter lists.
    EXPECT_EQ(r.taskFilter.filter, NamedFilters::FindOrAdd(NamedFilters::List(0), "Critical"));
    // Looking the name up again gives the address the read should have stored. A resource name put
    // in the task list would have a different address and fail here.
    EXPECT_EQ(r.resourceFilter.filter, NamedFilters::FindOrAdd(NamedFilters::List(1), "Designers"));
    EXPECT_EQ(WriteList("AGAIN.GRF"), written);

    std::string user;
    EXPECT_TRUE(list->DescribeFilterUser(r.taskFilter.filter, user));
    EXPECT_EQ(user, "Graph Cost");
    // The lookup itself adds "Unused" to the task list, so this is a real filter that no graph
    // item uses.
    EXPECT_FALSE(list->DescribeFilterUser(NamedFilters::FindOrAdd(NamedFilters::List(0), "Unused"), user));
}

TEST_F(GraphFileTest, ASameNamedDefinitionIsReplacedInPlaceAndTakesTheFileSpelling)
{
    list->Append("First");
    GraphDefinition& held = list->Append("LOAD");
    // Three items are held beforehand, so finding one afterwards shows that the file's items
    // replace the old ones and are not added to them.
    held.items.resize(3);
    list->Append("Last");
    Put("IN.GRF", Int16(1) + DefinitionHead("Load", 1, 0) + ItemRecord(6, 1, 3, 2));
    ASSERT_TRUE(Open("IN.GRF"));
    ASSERT_EQ(list->Definitions().size(), 3u);
    // The same object is refilled at the same position, so a pointer to the definition stays good
    // across the read.
    EXPECT_EQ(list->Definitions()[1], &held);
    EXPECT_EQ(held.name, "Load");
    EXPECT_EQ(held.barStyle, GraphBarStyle::Stacked);
    ASSERT_EQ(held.items.size(), 1u);
    EXPECT_EQ(held.items[0].valueKind, graph_value_kinds::Availability);
    // Lookup ignores case but needs the whole name: "lOaD" matches and "Loa" does not.
    EXPECT_EQ(list->FindByName("lOaD"), &held);
    EXPECT_EQ(list->FindByName("Loa"), nullptr);
}

TEST_F(GraphFileTest, TheSecondOfTwoSameNamedDefinitionsInOneFileWins)
{
    // The second head has no items and style 2, so the merged definition must lose the first one's
    // item and end up Overlapped.
    Put("IN.GRF", Int16(2) + DefinitionHead("Twin", 1) + ItemRecord(1, 0, 2, 7) + DefinitionHead("TWIN", 0, 2));
    ASSERT_TRUE(Open("IN.GRF"));
    ASSERT_EQ(list->Definitions().size(), 1u);
    EXPECT_EQ(list->Definitions()[0]->name, "TWIN");
    EXPECT_TRUE(list->Definitions()[0]->items.empty());
    EXPECT_EQ(list->Definitions()[0]->barStyle, GraphBarStyle::Overlapped);
}

TEST_F(GraphFileTest, OutOfRangeValuesTakeTheirDefaults)
{
    struct Case {
        const char* what;
        int kind, type, colour, pattern, style;
        int16_t wantKind;
        GraphItemType wantType;
        int16_t wantColour, wantPattern;
        GraphBarStyle wantStyle;
    };
    // Kinds 1 to 6 are kept and others become 1; colours 0 to 7 are kept and others become 2;
    // styles 0 to 2 are kept and others become 1, SideBySide. Type 1 is a line and the other
    // values tried become bars. The pattern's default depends on the type: a bar's 3 becomes 7,
    // while a line's 0 or 6 becomes 1.
    const Case cases[] = {
        {"all in range", 6, 1, 7, 5, 2, 6, GraphItemType::Line, 7, 5, GraphBarStyle::Overlapped},
        {"kind 0, bar pattern 3", 0, 0, 0, 3, 0, 1, GraphItemType::Bar, 0, 7, GraphBarStyle::Stacked},
        {"kind 7, colour 8, style 3", 7, 0, 8, 4, 3, 1, GraphItemType::Bar, 2, 4, GraphBarStyle::SideBySide},
        {"negative values", -1, -1, -1, -1, -1, 1, GraphItemType::Bar, 2, 7, GraphBarStyle::SideBySide},
        {"type 2", 2, 2, 1, 6, 1, 2, GraphItemType::Bar, 1, 6, GraphBarStyle::SideBySide},
        {"line style 6", 3, 1, 4, 6, 1, 3, GraphItemType::Line, 4, 1, GraphBarStyle::SideBySide},
        {"line style 0", 3, 1, 4, 0, 1, 3, GraphItemType::Line, 4, 1, GraphBarStyle::SideBySide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reuses the name "G". Emptying the list makes the read build a new definition,
        // so values from the previous case can't pass for defaults.
        list->Empty();
        Put("IN.GRF", Int16(1) + DefinitionHead("G", 1, c.style) + ItemRecord(c.kind, c.type, c.colour, c.pattern));
        ASSERT_TRUE(Open("IN.GRF"));
        ASSERT_EQ(list->Definitions().size(), 1u);
        const GraphDefinition& d = *list->Definitions()[0];
        ASSERT_EQ(d.items.size(), 1u);
        EXPECT_EQ(d.items[0].valueKind, c.wantKind);
        EXPECT_EQ(d.items[0].type, c.wantType);
        EXPECT_EQ(d.items[0].colour, c.wantColour);
        EXPECT_EQ(d.items[0].pattern, c.wantPattern);
        EXPECT_EQ(d.barStyle, c.wantStyle);
    }
}

TEST_F(GraphFileTest, NamesAreCutAtTheirFieldsAndLongFilterNamesAreRefused)
{
    const Bytes fullName(40, 'N');
    Put("IN.GRF", Int16(1) + fullName + Field("", 80) + Bytes(3, '\0') + Bytes{1, 0} + Int16(1) + Int16(0));
    ASSERT_TRUE(Open("IN.GRF"));
    // The name fills all 40 bytes without a closing zero, and the last byte gives way to one,
    // leaving 39 letters.
    EXPECT_EQ(list->Definitions()[0]->name, std::string(39, 'N'));

    list->Empty();
    // A filter name of 80 letters fails the whole read, and "G" is not added because its item was
    // not complete. With 79 letters the file is accepted.
    Put("LONG.GRF", Int16(1) + DefinitionHead("G", 1) + ItemRecord(1, 0, 2, 7, std::string(80, 'T')));
    EXPECT_FALSE(Open("LONG.GRF"));
    EXPECT_TRUE(list->IsEmpty());
    Put("MOST.GRF", Int16(1) + DefinitionHead("G", 1) + ItemRecord(1, 0, 2, 7, std::string(79, 'T')));
    EXPECT_TRUE(Open("MOST.GRF"));
}

TEST_F(GraphFileTest, ATruncatedFileKeepsOnlyTheCompletedDefinitionsAndIsLeftUntouched)
{
    const Bytes whole = Int16(2) + DefinitionHead("Kept", 0) + DefinitionHead("Cut", 2) + ItemRecord(1, 0, 2, 7) +
                        ItemRecord(2, 1, 3, 2);
    // "Kept" has no items, so it is complete after the 2-byte count and its 129-byte head, at byte
    // 131. From that length on it must stay in the list although the read fails.
    const size_t firstEnd = 2 + 129;
    // Tries each proper prefix of the 2 + 129 + 129 + 76 + 76 = 412 bytes, so a cut falls at every
    // position inside every field.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        list->Empty();
        Put("CUT.GRF", whole.substr(0, length));
        EXPECT_FALSE(Open("CUT.GRF"));
        EXPECT_EQ(SelectedGraph(), EmptyGraph());
        if (length < firstEnd) {
            EXPECT_TRUE(list->IsEmpty());
        } else {
            ASSERT_EQ(list->Definitions().size(), 1u);
            EXPECT_EQ(list->Definitions()[0]->name, "Kept");
        }
        EXPECT_EQ(Contents("CUT.GRF"), whole.substr(0, length));
    }
    list->Empty();
    // Negative counts are refused as well, both for the definitions and for the items of one
    // definition.
    Put("BAD.GRF", Int16(-1));
    EXPECT_FALSE(Open("BAD.GRF"));
    Put("BAD.GRF", Int16(1) + DefinitionHead("G", -2));
    EXPECT_FALSE(Open("BAD.GRF"));
    EXPECT_TRUE(list->IsEmpty());
}

TEST_F(GraphFileTest, CopyFromTakesTheSettingsAndItemsButNoPensOrRunState)
{
    GraphDefinition source("Source");
    source.note = "n";
    source.units = 0;
    source.items.resize(2);
    source.items[1].pen = 4;
    source.items[1].brush = 5;
    source.items[1].colour = 3;
    GraphDefinition target("Target");
    target.items.resize(5);
    // Stale run state in the target must go back to 0 and not survive the copy.
    target.run.maximum = 40;
    target.CopyFrom(source);
    EXPECT_EQ(target.name, "Source");
    EXPECT_EQ(target.note, "n");
    EXPECT_EQ(target.units, 0);
    ASSERT_EQ(target.items.size(), 2u);
    EXPECT_EQ(target.items[1].colour, 3);
    // The source's pen 4 and brush 5 stay with the source; the copied item starts with 0 for both.
    EXPECT_EQ(target.items[1].pen, 0);
    EXPECT_EQ(target.items[1].brush, 0);
    EXPECT_EQ(target.run.maximum, 0);
    EXPECT_TRUE(target.UsesColour(3));
    // The number 5 occurs in the source only as a brush, which must not count as a colour.
    EXPECT_FALSE(target.UsesColour(5));
}

TEST_F(GraphFileTest, AnUnlinkedDefinitionStaysValidAndResetSelectsEmptyGraph)
{
    GraphDefinition& shown = list->Append("Shown");
    SelectedGraph() = &shown;
    GetFileKindServices().graphs->Reset();
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(SelectedGraph(), EmptyGraph());
    // The reference is read after the list was emptied, which works only if unlinking leaves the
    // definition alive.
    EXPECT_EQ(shown.name, "Shown");
}

}  // namespace
