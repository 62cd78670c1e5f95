// The start-up check of the services tables: every table of the program is in it, each entry
// by name, and an entry is told while it still holds the default its table starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/services/service_entry.h"
#include "frame/services/services_check.h"

namespace {

// Every table with the number of its entries the check must name.
const std::map<std::string, size_t> kTables = {
    {"FrameServices", 9},       {"ModelServices", 2},       {"ResourceServices", 3},  {"FilesServices", 17},
    {"FilterServices", 24},     {"NetworkViewServices", 9}, {"ListServices", 5},      {"DatabaseServices", 6},
    {"PrintDialogServices", 6}, {"BatchServices", 7},       {"FileKindServices", 15}, {"GanttServices", 10},
    {"GanttFormatServices", 1}, {"SheetGridServices", 4},   {"PrintJobServices", 5},  {"ReportServices", 10},
};

// Every table of the program, by reference.
auto AllTables()
{
    return std::tie(GetFrameServices(), GetModelServices(), GetResourceServices(), GetFilesServices(),
                    GetFilterServices(), GetNetworkViewServices(), GetListServices(), GetDatabaseServices(),
                    GetPrintDialogServices(), GetBatchServices(), GetFileKindServices(), GetGanttServices(),
                    GetGanttFormatServices(), GetSheetGridServices(), GetPrintJobServices(), GetReportServices());
}

// Copies of the tables (a tuple of the referred types).
template <class... Table>
std::tuple<Table...> CopiesOf(std::tuple<Table&...>);

// Every table at the defaults it starts with while the test runs, as it stood again afterwards.
class AllTablesUnset {
public:
    AllTablesUnset() : saved_(AllTables())
    {
        std::apply([](auto&... table) { ((table = std::remove_reference_t<decltype(table)>{}), ...); }, AllTables());
    }
    ~AllTablesUnset() { AllTables() = saved_; }

private:
    decltype(CopiesOf(AllTables())) saved_;
};

TEST(ServicesCheck, EveryTableIsCheckedWithEveryEntryByName)
{
    const AllTablesUnset unset;
    const std::vector<std::string> missing = MissingServiceProviders();
    std::map<std::string, size_t> told;
    for (const std::string& name : missing)
        ++told[name.substr(0, name.find('.'))];
    EXPECT_EQ(told, kTables);
    // No entry is named twice.
    std::vector<std::string> sorted = missing;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(ServicesCheck, AnEntryIsProvidedOnlyOnceSomethingOtherThanItsDefaultIsRegistered)
{
    GanttFormatServices services;
    EXPECT_FALSE(Provided(services, &GanttFormatServices::runFormatDialog));
    services.runFormatDialog = [](uint16_t, ::Window*, ChangeNode*) { return true; };
    EXPECT_TRUE(Provided(services, &GanttFormatServices::runFormatDialog));
    EXPECT_TRUE(MissingEntries(services).empty());
    services.runFormatDialog = nullptr;
    EXPECT_FALSE(Provided(services, &GanttFormatServices::runFormatDialog));
    const std::vector<const char*> missing = MissingEntries(services);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_STREQ(missing.front(), "GanttFormatServices.runFormatDialog");
}

// A table whose entries start as null answers, as the program's tables do.
struct SampleServices {
    bool (*find)(const char* name) = kNullEntry;
    int16_t (*count)() = kNullEntry;
    void (*change)(int16_t& value) = kNullEntry;
    const char* (*caption)(int16_t kind, bool units) = kNullEntry;
    std::vector<int> (*list)() = kNullEntry;
};

TEST(ServicesCheck, ACallThroughAnUnprovidedEntryAnswersNothingHere)
{
    const SampleServices services;
    EXPECT_FALSE(services.find("Critical"));
    EXPECT_EQ(services.count(), 0);
    int16_t value = 7;
    services.change(value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(services.caption(1, true), nullptr);
    EXPECT_TRUE(services.list().empty());
    EXPECT_FALSE(Provided(services, &SampleServices::find));
    EXPECT_FALSE(Provided(services, &SampleServices::list));
}

}  // namespace
