/*
 * Checks the pair ScrambleText and UnscrambleText, which rewrite a String in place and return
 * whether they accepted it. Length is kept, and characters below 32 are refused. The carry from
 * one character to the next runs from left to right, so a change at the front alters all that
 * follows.
 */
#include "core/scramble.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Of(const String& s) { return std::string(s.Text(), std::size_t(s.Length())); }

TEST(Scramble, EmptyTextStaysEmpty)
{
    String s("");
    EXPECT_TRUE(ScrambleText(s));
    EXPECT_EQ(s.Length(), 0);
    EXPECT_TRUE(UnscrambleText(s));
    EXPECT_EQ(s.Length(), 0);
    String none(-1);
    EXPECT_TRUE(ScrambleText(none));
}

// Stored files hold this form: it must never change.
TEST(Scramble, KnownStoredForms)
{
    // "AB" starts with the same byte as "A": what follows a character does not affect its
    // scrambled form.
    struct Case {
        const char* clear;
        const char* scrambled;
    } cases[] = {{"A", "\xB2"},
                 {"AB", "\xB2\xD4"},
                 {" ", "\x91"},
                 {"\xFF", "\x90"},
                 {"pw", "\xE1"
                        "X"}};
    for (const Case& c : cases) {
        String s(c.clear);
        ASSERT_TRUE(ScrambleText(s));
        EXPECT_EQ(Of(s), c.scrambled) << c.clear;
        ASSERT_TRUE(UnscrambleText(s));
        EXPECT_EQ(Of(s), c.clear);
    }
}

TEST(Scramble, RoundTripOfEveryAllowedCharacter)
{
    String all;
    // The rising run gives 224 characters and the falling one 75, so values also meet in another
    // order.
    for (int c = 32; c < 256; ++c)
        all += char(c);
    for (int c = 255; c >= 32; c -= 3)
        all += char(c);
    const std::string clear = Of(all);
    ASSERT_TRUE(ScrambleText(all));
    EXPECT_EQ(all.Length(), int16_t(clear.size()));
    EXPECT_NE(Of(all), clear);
    for (char c : Of(all))
        EXPECT_GE(static_cast<unsigned char>(c), 32);
    ASSERT_TRUE(UnscrambleText(all));
    EXPECT_EQ(Of(all), clear);
}

TEST(Scramble, AFirstCharacterChangesEveryCharacter)
{
    String a("Secret password");
    String b("Tecret password");
    ScrambleText(a);
    ScrambleText(b);
    ASSERT_EQ(a.Length(), b.Length());
    for (int16_t i = 0; i < a.Length(); ++i)
        EXPECT_NE(a[i], b[i]) << i;
}

TEST(Scramble, ControlCharactersAreRefusedAndKept)
{
    // The tab comes third, yet "ab" before it must also stay unchanged on refusal.
    String s("ab\tc");
    EXPECT_FALSE(ScrambleText(s));
    EXPECT_EQ(Of(s), "ab\tc");
    EXPECT_FALSE(UnscrambleText(s));
    EXPECT_EQ(Of(s), "ab\tc");
}

}  // namespace
