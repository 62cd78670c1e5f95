/*
 * Checks ResString against the string table of a fixture module registered anew for each test:
 * lookup by id, cutting to a maximum, the empty result for an absent id, and text beyond ASCII.
 */
#include "platform/classlib/res_string.h"

#include "platform/kernel/resources.h"
#include "platform/resources/fixture_module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResStringTest : public ::testing::Test {
protected:
    win::ScopedResourceModule fixture{kw6_rc_lookups};
};

TEST_F(ResStringTest, LoadsTheTextById)
{
    const ResString text(IDS_GREETING);
    EXPECT_STREQ("Hello", text.Text());
    EXPECT_STREQ("Hello", static_cast<const char*>(text));
    EXPECT_EQ(5, text.Length());
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(IDS_GREETING, text.Id());
}

TEST_F(ResStringTest, MaximumCutsToOneLess)
{
    // A maximum of 5 leaves four characters, as if it counted the terminating zero; 1 and 0 both
    // leave none.
    EXPECT_STREQ("abcd", ResString(IDS_LONG, 5).Text());
    EXPECT_EQ(4, ResString(IDS_LONG, 5).Length());
    EXPECT_STREQ("abcdefghijklmnopqrst", ResString(IDS_LONG, 21).Text());
    EXPECT_STREQ("", ResString(IDS_LONG, 1).Text());
    EXPECT_STREQ("", ResString(IDS_LONG, 0).Text());
}

TEST_F(ResStringTest, MissingIdGivesAnEmptyText)
{
    const ResString text(IDS_MISSING);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ("", text.Text());
    EXPECT_EQ(0, text.Length());
}

TEST_F(ResStringTest, KeepsWindows1252Bytes)
{
    const ResString text(IDS_ESCAPES);
    // The accented letter must stay one byte, E9, not the two bytes of UTF-8.
    EXPECT_NE(std::string::npos, std::string(text.Text()).find("caf\xE9\n"));
}

}  // namespace
