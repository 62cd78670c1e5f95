// The record-kind masks: their names, the kinds a block loops through and in which order, and
// the blocks that run once or never.
#include "report/record_kinds.h"

#include "platform/kernel/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a mask into its display name by way of the resource id. An id of 0 means that the mask has
// no name and gives an empty string without a lookup.
std::string NameOf(uint32_t mask)
{
    const uint16_t id = RecordKindNameId(mask);
    if (id == 0)
        return "";
    // Filled with zeros, so the result is a terminated string even if nothing is written to it.
    char buffer[80] = {};
    win::LoadString(0, id, buffer, int16_t(sizeof buffer));
    return buffer;
}

TEST(RecordKinds, EveryKindHasTheNameTheDialogsShow)
{
    const struct {
        uint32_t mask;
        const char* name;
    } cases[] = {
        {0x1, ""},
        {0x2, "Report"},
        {0x4, "Project"},
        {0x8, "Task"},
        {0x10, "Resource"},
        {0x20, "Link"},
        {0x40, "Predecessor"},
        {0x80, "Successor"},
        {0x100, "Assignment"},
        {0x200, "Notes"},
        {0x400, ""},
        {0x800, "Calendar"},
        {0x1000, "Standard Day"},
        {0x2000, "Exception Day"},
        {0x4000, "Graph"},
        {0x8000, "Graph Element"},
        {0x10000, "Formula"},
        {0x20000, "Task Filter"},
        {0x40000, "Resource Filter"},
        {0x80000, "Filter Criterion"},
        {0x100000, ""},
        {0x0, ""},
        {0xC, ""},  // two kinds at once is no kind
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(c.mask), c.name) << std::hex << c.mask;
}

TEST(RecordKinds, TheFifteenLoopableKindsStandInTheAssociationListOrder)
{
    // Having a name is not enough to be loopable: 0x20 and 0x100 are named in the test above but
    // are missing here.
    const uint32_t expected[] = {0x4,    0x8,    0x10,   0x40,    0x80,    0x200,   0x800,  0x1000,
                                 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000};
    // The sizes must agree before the loop, which uses one index for both arrays.
    ASSERT_EQ(kLoopableRecordKinds.size(), std::size(expected));
    for (std::size_t i = 0; i < kLoopableRecordKinds.size(); ++i) {
        EXPECT_EQ(kLoopableRecordKinds[i], expected[i]) << i;
        EXPECT_TRUE(IsLoopableRecordKind(expected[i]));
    }
}

TEST(RecordKinds, OnlyAReportBlockRunsOnceAndEveryOtherUnloopableBlockNeverRuns)
{
    // A mask with both flags false is one that loops. 0x6 combines 0x2, which runs once, with 0x4,
    // which loops, and as a combination it never runs. The same goes for no bit at all.
    const struct {
        uint32_t mask;
        bool once;
        bool never;
    } cases[] = {
        {0x2, true, false},  {0x8, false, false},  {0x80000, false, false}, {0x1, false, true},
        {0x20, false, true}, {0x100, false, true}, {0x400, false, true},    {0x100000, false, true},
        {0x0, false, true},  {0x6, false, true},   {0x200000, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockRunsOnce(c.mask), c.once) << std::hex << c.mask;
        EXPECT_EQ(BlockNeverRuns(c.mask), c.never) << std::hex << c.mask;
    }
}

}  // namespace
