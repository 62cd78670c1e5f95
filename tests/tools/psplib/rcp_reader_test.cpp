// The ".rcp" reader: a well-formed instance read whole, and each kind of damage refused with
// its message and nothing kept.
#include "tools/psplib/rcp_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using psplib::RcpInstance;
using psplib::ReadRcp;

TEST(RcpReader, ReadsActivitiesDemandsAndSuccessors)
{
    // Two counts come first, activities then resources, and then one capacity per resource. Each
    // activity follows as its duration, its demand on each resource, its number of successors and
    // their numbers. So "2 1 1 1 4" is duration 2, demands 1 and 1, and one successor, activity 4.
    const std::string text = "4\t2\n3\t2\n0 0 0 2 2 3\n2 1 1 1 4\n3 2 0 1 4\n0 0 0 0\n";
    RcpInstance instance;
    std::string error;
    ASSERT_TRUE(ReadRcp(text.data(), text.size(), instance, error)) << error;
    ASSERT_EQ(instance.capacities, (std::vector<int32_t>{3, 2}));
    ASSERT_EQ(instance.activities.size(), 4u);
    // The file counts activities from 1 and the instance from 0: successors 2 and 3 are read as 1
    // and 2.
    EXPECT_EQ(instance.activities[0].successors, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(instance.activities[1].duration, 2);
    EXPECT_EQ(instance.activities[1].demands, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(instance.activities[2].demands, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(instance.activities[2].successors, (std::vector<int32_t>{3}));
    EXPECT_TRUE(instance.activities[3].successors.empty());
}

struct DamageCase {
    const char* name;
    const char* text;
    const char* message;
};

// Each text breaks at one point, and the message names the item being read there. In "cut short"
// the second activity has duration 4 and demand 3, then the text ends where its successor count
// belongs. Cases with 0 resources have no capacity line and no demands.
const DamageCase kDamage[] = {
    {"empty", "", "The file ends before the number of activities."},
    {"cut short", "3 1\n2\n0 0 1 2\n4 3", "The file ends before an activity's number of successors."},
    {"a word", "3 1\n2\n0 x 1 2\n", "A number is expected for an activity's demand."},
    {"a negative", "3 1\n-2\n", "A number is expected for a resource capacity."},
    {"too large", "3 1\n99999999\n", "The value of a resource capacity is too large."},
    {"one activity", "1 0\n0 0\n", "The number of activities is out of range."},
    {"many resources", "3 101\n", "The number of resources is out of range."},
    {"successor 0", "3 0\n0 1 0\n", "A successor names no activity."},
    {"successor past the end", "3 0\n0 1 4\n", "A successor names no activity."},
    {"more successors than activities", "2 0\n0 2 1 2\n", "An activity has more successors than there are activities."},
    {"trailing number", "2 0\n0 1 2\n0 0\n7", "The file goes on after its last activity."},
    {"glued word", "2 0\n0 1 2x\n0 0\n", "A number is expected for a successor."},
};

TEST(RcpReader, DamagedFilesAreRefusedWithTheirMessage)
{
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        RcpInstance instance;
        // Filled beforehand so that the check for empty capacities below shows that a refused read
        // clears what the caller's instance held.
        instance.capacities = {1};
        std::string error;
        const std::string text = c.text;
        EXPECT_FALSE(ReadRcp(text.data(), text.size(), instance, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(instance.capacities.empty());
        EXPECT_TRUE(instance.activities.empty());
    }
}

}  // namespace
