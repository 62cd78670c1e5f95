// The node views' two records made at their start-up slots once the network layer is installed:
// they are the services' records, own the "Network Diagram" and "Outline Tree" sections, read
// a preference file's values, and take everything back when they go.
#include <gtest/gtest.h>

#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "frame/application_objects.h"
#include "frame/startup_table.h"
#include "network/node_view_preferences.h"
#include "network/services/install_network_services.h"
#include "support/temp_dir.h"
#include "tests/gantt/settings_files.h"

namespace {

// The tests follow the two preference records from their creation by the start-up table, through
// ReadAllSettings on a temporary settings file, to their destruction. The network services are
// installed before a test registers its objects with the table. While the records live, the
// preference getters return them and the settings owners find them under their sections. The
// services are global, so TearDown destroys the table's objects first and then resets the services
// for the next test.
class NetworkStartupTest : public ::testing::Test {
protected:
    void SetUp() override { InstallNetworkServices(); }
    void TearDown() override
    {
        // The first test has already destroyed its objects by this point, so the call also runs
        // with none left.
        table.DestroyAll();
        GetNetworkViewServices() = NetworkViewServices{};
    }
    StartupTable table;
    testsupport::TempDir temp;
};

TEST_F(NetworkStartupTest, TheRecordsMadeAtSlots18And19OwnTheirSectionsUntilTheyGo)
{
    RegisterApplicationObjects(table);
    // MakeThrough stops at the slot it is given, which is why the network record exists here while
    // the tree's is still null.
    ASSERT_TRUE(table.MakeThrough(startup_slots::NetworkViewPreferences));
    ASSERT_NE(RegisteredNetworkPrefs(), nullptr);
    EXPECT_EQ(RegisteredTreePrefs(), nullptr) << "the tree's record comes at the next slot";
    ASSERT_TRUE(table.MakeThrough(startup_slots::OutlineTreeViewPreferences));
    ASSERT_NE(RegisteredTreePrefs(), nullptr);
    // Comparing addresses shows that the getter hands out the registered record itself, not a
    // default with equal values. The cast makes both sides point to the same type.
    EXPECT_EQ(&GetNetworkViewPrefs(), static_cast<NetworkViewPreferences*>(RegisteredNetworkPrefs()));
    EXPECT_EQ(&GetTreeViewPrefs(), static_cast<TreeViewPreferences*>(RegisteredTreePrefs()));
    EXPECT_NE(GetSettingsOwners().Find(settings_sections::NetworkDiagram), nullptr);
    EXPECT_NE(GetSettingsOwners().Find(settings_sections::OutlineTree), nullptr);

    const std::string path = (temp.Path() / "KW6.INI").string();
    gantttest::WriteText(path,
                         "[Network Diagram]\r\n\"Relationship Mode\" = 2\r\n\"Network Width\" = 0.65\r\nZoom = 1\r\n"
                         "[Outline Tree]\r\n\"Outline Tree Width\" = 0.3\r\nHexagon02 = 36,2\r\n");
    EXPECT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, false, nullptr));
    EXPECT_EQ(GetNetworkViewPrefs().linkType, link_types::FinishFinish);
    EXPECT_DOUBLE_EQ(GetNetworkViewPrefs().chartWidth, 0.65);
    EXPECT_EQ(RegisteredNetworkPrefs()->format.zoom, 1);
    EXPECT_DOUBLE_EQ(GetTreeViewPrefs().chartWidth, 0.3);
    // The pair "Hexagon02 = 36,2" is split at the comma: 36 lands in fields[3][2] and 2 at the
    // same position in justifications.
    EXPECT_EQ(RegisteredTreePrefs()->format.fields[3][2], 36);
    EXPECT_EQ(RegisteredTreePrefs()->format.justifications[3][2], 2);

    // The getter stays usable after the records are gone, but it answers FinishStart instead of
    // the FinishFinish read from the file, so the loaded value went with its record.
    table.DestroyAll();
    EXPECT_EQ(RegisteredNetworkPrefs(), nullptr);
    EXPECT_EQ(GetNetworkViewServices().networkPreferences, nullptr);
    EXPECT_EQ(GetSettingsOwners().Find(settings_sections::NetworkDiagram), nullptr);
    EXPECT_EQ(GetSettingsOwners().Find(settings_sections::OutlineTree), nullptr);
    EXPECT_EQ(GetNetworkViewPrefs().linkType, link_types::FinishStart) << "the defaults stand in again";
}

TEST_F(NetworkStartupTest, OutOfRangeSectionValuesKeepWhatTheRecordsHeld)
{
    RegisterApplicationObjects(table);
    // Making through the later slot creates the network record on the way, so one call is enough
    // for both.
    ASSERT_TRUE(table.MakeThrough(startup_slots::OutlineTreeViewPreferences));
    const std::string path = (temp.Path() / "KW6.INI").string();
    gantttest::WriteText(path, "[Network Diagram]\r\n\"Relationship Mode\" = 7\r\n\"Network Width\" = 3.5\r\n"
                               "[Outline Tree]\r\n\"Outline Tree Width\" = -1\r\n");
    // In range first, so that a value out of range is seen to keep what was there.
    GetNetworkViewPrefs().linkType = link_types::StartStart;
    // The read still reports success: a value out of range is passed over without failing the
    // whole file.
    EXPECT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, false, nullptr));
    EXPECT_EQ(GetNetworkViewPrefs().linkType, link_types::StartStart);
    // Neither width was set in this test, so 0.8 is the value each record started with; 3.5 and -1
    // left it alone.
    EXPECT_DOUBLE_EQ(GetNetworkViewPrefs().chartWidth, 0.8);
    EXPECT_DOUBLE_EQ(GetTreeViewPrefs().chartWidth, 0.8);
}

}  // namespace
