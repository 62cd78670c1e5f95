/*
 * Tests string lookup by id over registered resource modules. LoadStringTest registers the fixture
 * module for the length of one test and checks copying, cutting and the length returned. The
 * LoadStringRegistration tests then change which modules are registered, by scope, by linking and
 * by repeated calls, and see which text a lookup finds.
 */
#include "platform/kernel/resources.h"

#include "platform/resources/fixture_module.h"
#include "res/program_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LoadStringTest : public ::testing::Test {
protected:
    win::ScopedResourceModule fixture{kw6_rc_lookups};
};

TEST_F(LoadStringTest, ReturnsTheCompiledTextAndItsLength)
{
    char buffer[64];
    EXPECT_EQ(5, win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, sizeof buffer));
    EXPECT_STREQ("Hello", buffer);
}

TEST_F(LoadStringTest, EscapesAndWindows1252BytesArriveDecoded)
{
    char buffer[128];
    const int16_t length = win::LoadString(win::kProgramInstance, IDS_ESCAPES, buffer, sizeof buffer);
    // The accented letter is the single byte 0xE9: text arrives in Windows-1252, not in UTF-8.
    const std::string expected = "Tab\there, quote \" and \"q\", back\\slash, caf\xE9\n";
    EXPECT_EQ(int16_t(expected.size()), length);
    EXPECT_EQ(expected, std::string(buffer, size_t(length)));
}

TEST_F(LoadStringTest, CutsALongTextToTheBufferLessOne)
{
    struct Case {
        int16_t size;
        const char* expected;
    };
    const Case cases[] = {
        {5, "abcd"},                   // a 20-character text in a 5-byte buffer
        {20, "abcdefghijklmnopqrs"},   // one short of the text
        {21, "abcdefghijklmnopqrst"},  // exactly enough
        {1, ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Filled with x so that the byte just after the given size shows an overrun. The 32 bytes
        // leave room for that check even at size 21.
        std::memset(buffer, 'x', sizeof buffer);
        // The limit under test is c.size, not the real size of the buffer. A size of 5 gives 4
        // characters and the NUL.
        const int16_t length = win::LoadString(win::kProgramInstance, IDS_LONG, buffer, c.size);
        EXPECT_EQ(int16_t(std::strlen(c.expected)), length) << "size " << c.size;
        EXPECT_STREQ(c.expected, buffer) << "size " << c.size;
        EXPECT_EQ('x', buffer[c.size]) << "wrote past the buffer of size " << c.size;
    }
}

TEST_F(LoadStringTest, MissingIdGivesZeroAndAnEmptyBuffer)
{
    char buffer[16] = "leftover";
    EXPECT_EQ(0, win::LoadString(win::kProgramInstance, IDS_MISSING, buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

TEST_F(LoadStringTest, EmptyTextGivesZero)
{
    char buffer[16] = "leftover";
    EXPECT_EQ(0, win::LoadString(win::kProgramInstance, IDS_EMPTY, buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

TEST_F(LoadStringTest, NoBufferOrNoRoomCopiesNothing)
{
    char buffer[4] = "abc";
    // With a size of 0 or less not even a NUL is written, unlike the missing id above, which
    // empties the buffer.
    EXPECT_EQ(0, win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, 0));
    EXPECT_STREQ("abc", buffer);
    EXPECT_EQ(0, win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, -3));
    EXPECT_STREQ("abc", buffer);
    EXPECT_EQ(0, win::LoadString(win::kProgramInstance, IDS_GREETING, nullptr, 10));
}

TEST_F(LoadStringTest, AnEscapedNulIsPartOfTheText)
{
    char buffer[16];
    EXPECT_EQ(5, win::LoadString(win::kProgramInstance, IDS_WITH_NUL, buffer, sizeof buffer));
    // Six bytes cover a, b, the inner NUL, c, d and the closing NUL. strlen would stop at 2, so
    // only the returned 5 tells where the text ends.
    EXPECT_EQ(0, std::memcmp("ab\0cd", buffer, 6));
}

TEST(LoadStringRegistration, UnregisteredModuleIsNoLongerSearched)
{
    char buffer[16];
    {
        // The inner block ends this registration before the checks that follow it.
        win::ScopedResourceModule fixture(kw6_rc_lookups);
        EXPECT_TRUE(win::IsResourceModuleRegistered(kw6_rc_lookups));
        EXPECT_EQ(5, win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, sizeof buffer));
    }
    EXPECT_FALSE(win::IsResourceModuleRegistered(kw6_rc_lookups));
    EXPECT_EQ(0, win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, sizeof buffer));
}

TEST(LoadStringRegistration, LinkedLibraryRegistersItselfBeforeMain)
{
    // resources_test_autoregistered is linked but nothing in the tests refers to it, as a
    // program links kw6_resources.
    char buffer[64];
    EXPECT_EQ(22, win::LoadString(win::kProgramInstance, 64000, buffer, sizeof buffer));
    EXPECT_STREQ("registered when linked", buffer);
}

TEST(LoadStringRegistration, ProgramResourcesRegisterAgainWithoutHarm)
{
    // kw6_resources is linked: its modules are registered already and whole.
    std::string problem;
    ASSERT_TRUE(win::CheckResourceModules(&problem)) << problem;
    // The pointer itself is compared: another module now found first for this id would give a
    // different one.
    const win::StringResource* before = win::FindStringResource(64000);
    RegisterProgramResources();
    RegisterProgramResources();
    EXPECT_EQ(before, win::FindStringResource(64000));
    EXPECT_TRUE(win::CheckResourceModules(&problem)) << problem;
}

TEST(LoadStringRegistration, LaterModuleShadowsEarlierOnes)
{
    // The array and the module stand outside the inner block, so they outlive the registration
    // that refers to them.
    const win::StringResource mine[] = {{IDS_GREETING, 3, "Hi!"}};
    const win::ResourceModule shadow = {"shadow.rc", mine, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    win::ScopedResourceModule fixture(kw6_rc_lookups);
    char buffer[16];
    {
        // Registered later, so it is searched first: the same id gives "Hi!" until the block ends.
        win::ScopedResourceModule shadowing(shadow);
        EXPECT_EQ(3, win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, sizeof buffer));
        EXPECT_STREQ("Hi!", buffer);
        // Registering again keeps one registration.
        win::RegisterResourceModule(shadow);
    }
    // The comma calls LoadString first and then passes buffer on. "Hello" returns only if the
    // repeated registration went away together with the first.
    EXPECT_STREQ("Hello", (win::LoadString(win::kProgramInstance, IDS_GREETING, buffer, sizeof buffer), buffer));
}

}  // namespace
