/*
 * Checks character set conversions, screen measurements and two system calls wrapped by the core.
 * Conversions are compared byte by byte and screen sizes at the edges of their ranges. The clock
 * and the error mode are shared by the whole process, so the tests that change them restore them.
 */
#include "core/char_sets.h"
#include "core/system_wrappers.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_files.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CharSets, AnsiCaseCoversAccentedLetters)
{
    // Case pairs are not a fixed distance apart: 0xE9 goes to 0xC9, but 0xFF to 0x9F and 0x9A to
    // 0x8A.
    char text[] = "abc XYZ \xE9\xE0\xFF\x9A\xF7\xDF 123";
    AnsiUpperText(text);
    EXPECT_STREQ(text, "ABC XYZ \xC9\xC0\x9F\x8A\xF7\xDF 123") << "the division sign and sharp s stay";
    AnsiLowerText(text);
    EXPECT_STREQ(text, "abc xyz \xE9\xE0\xFF\x9A\xF7\xDF 123");
    // The multiplication sign lies 0x20 below the division sign, and lowering must not turn one
    // into the other.
    char multiply[] = "\xD7";
    AnsiLowerText(multiply);
    EXPECT_STREQ(multiply, "\xD7");
    EXPECT_EQ(AnsiUpperText(nullptr), nullptr);
}

TEST(CharSets, DosAndWindowsSets)
{
    struct Case {
        const char* oem;
        const char* ansi;
    } cases[] = {
        {"plain", "plain"},
        {"\x82t\x82", "\xE9t\xE9"},  // é
        {"\x81"
         "ber",
         "\xFC"
         "ber"},  // ü
        {"\x9C"
         "5",
         "\xA3"
         "5"},                     // £
        {"\x14\x15", "\xB6\xA7"},  // pilcrow and section sign
        {"\xE1", "\xDF"},          // sharp s
    };
    // Each row runs in both directions, so its two sides must map to each other exactly.
    for (const Case& c : cases) {
        char ansi[32];
        OemToAnsiText(c.oem, ansi);
        EXPECT_STREQ(ansi, c.ansi) << c.oem;
        char oem[32];
        AnsiToOemText(c.ansi, oem);
        EXPECT_STREQ(oem, c.oem) << c.ansi;
    }
}

TEST(CharSets, CharactersTheOtherSetLacksBecomePlainOnes)
{
    char box[] = "\xDA\xC4\xBF\xB3\xB0";
    OemToAnsiText(box, box);
    EXPECT_STREQ(box, "+-+|#");
    char accents[] = "\xC3\xF5\x80";
    AnsiToOemText(accents, accents);
    EXPECT_STREQ(accents, "Ao?") << "A tilde and o tilde lose their accents; the euro sign has no match";
}

TEST(ScreenMetrics, ScreenClassAndControlGap)
{
    struct Case {
        int32_t height;
        int16_t screenClass;
    } classes[] = {{350, 0}, {479, 0}, {480, 1}, {599, 1}, {600, 2}, {767, 2}, {768, 3}, {1024, 3}};
    for (const Case& c : classes)
        EXPECT_EQ(ScreenClassForHeight(c.height), c.screenClass) << c.height;
    EXPECT_EQ(ControlGapForWidth(800), 4);
    EXPECT_EQ(ControlGapForWidth(799), 3);
    EXPECT_EQ(ControlGapForWidth(1024), 4);
}

TEST(SystemWrappers, TickTimeFollowsTheClock)
{
    win::clock::UseFakeClock(1000);
    EXPECT_EQ(GetTickTime(), 1000u);
    win::clock::AdvanceFakeClock(250);
    EXPECT_EQ(GetTickTime(), 1250u);
    win::clock::UseRealClock();
}

TEST(SystemWrappers, CriticalErrorModeFailsCriticalErrors)
{
    const win::UINT before = win::SetErrorMode(0);
    SetCriticalErrorMode();
    // SetErrorMode returns the previous mode, so this one call reads the mode under test and
    // restores the original.
    EXPECT_EQ(win::SetErrorMode(before), win::SEM_FAILCRITICALERRORS);
}

}  // namespace
