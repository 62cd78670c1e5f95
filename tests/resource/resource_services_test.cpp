// The resource layer's entries in the core library's services.
#include "core/owned_object.h"
#include "frame/services/services_check.h"
#include "model/field_text.h"
#include "resource/assignment.h"
#include "resource/distribution.h"
#include "resource/distribution_segment.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
#include "resource/services/resource_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(ResourceServicesTest, UndoRecordsFreeTheResourceLayersObjects)
{
    // Emptying the table first means that whatever it holds afterwards was put there by the
    // registration call.
    GetResourceServices() = ResourceServices{};
    RegisterResourceServices();
    // Freed by the freers their owners hand to undo records; the sanitizer reports a leak
    // should any of them stay.
    FreeOwnedObject(new DistributionSegment(), Distribution::kSegmentFreer);
    FreeOwnedObject(new Assignment(nullptr), DeleteAs<TaskAssignment>);
    FreeOwnedObject(new Resource(), ResourceTable::kResourceFreer);
}

TEST(ServicesCheck, AnUnsetTableReportsEveryEntryByName)
{
    const ModelServices unset;
    const std::vector<const char*> missing = MissingEntries(unset);
    // The assertion ends the test on a wrong size, because front() and back() on an empty vector
    // are undefined. With exactly two entries, the two calls check both names and their order.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_STREQ(missing.front(), "ModelServices.invalidateAndScheduleAllProjects");
    EXPECT_STREQ(missing.back(), "ModelServices.finishCalendarEdit");
    // A fresh table has nothing set, so these counts follow the number of entries in each table
    // and must change when an entry is added or removed.
    EXPECT_EQ(MissingEntries(FilterServices{}).size(), 24u);
    EXPECT_EQ(MissingEntries(FilesServices{}).size(), 17u);
    EXPECT_EQ(MissingEntries(FrameServices{}).size(), 9u);
    EXPECT_EQ(MissingEntries(NetworkViewServices{}).size(), 9u);
    EXPECT_EQ(MissingEntries(ListServices{}).size(), 5u);
    EXPECT_EQ(MissingEntries(DatabaseServices{}).size(), 6u);
    EXPECT_EQ(MissingEntries(PrintDialogServices{}).size(), 6u);
}

TEST(ServicesCheck, TheModelAndResourceLayersSetEveryEntryTheyProvide)
{
    // The getters return references to shared tables, so copies are kept for the restore at the
    // end.
    const ModelServices savedModel = GetModelServices();
    const ResourceServices savedResources = GetResourceServices();
    // Cleared so that entries left by an earlier registration cannot hide one that these calls
    // fail to set.
    GetModelServices() = ModelServices{};
    GetResourceServices() = ResourceServices{};
    RegisterModelServices();
    RegisterResourceServices();
    EXPECT_TRUE(MissingEntries(GetModelServices()).empty());
    EXPECT_TRUE(MissingEntries(GetResourceServices()).empty());
    // This list takes no table and may name other providers, so only the two prefixes are counted.
    const std::vector<std::string> all = MissingServiceProviders();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const std::string& name) {
                                return name.starts_with("ModelServices.") || name.starts_with("ResourceServices.");
                            }),
              0);
    // Reached even after a failed check, since EXPECT macros do not return.
    GetModelServices() = savedModel;
    GetResourceServices() = savedResources;
}

}  // namespace
