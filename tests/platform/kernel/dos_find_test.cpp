/*
 * Searches real folders through DosFindFirst and DosFindNext and checks which entries come back,
 * in which order, and how they are packed into the DosTransferArea. The area ties the calls
 * together: the first call starts a search in it, and later calls go on from there until
 * kDosNoMoreFiles. A search that runs to its end closes itself, while one that is given up early
 * needs DosFindClose; the fixture counts what is left open. The last test checks the packing of
 * dates and times alone, without files.
 */
#include "platform/kernel/dos_find.h"

#include "kernel_fixture.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"

#include <filesystem>
#include <sys/time.h>
#include <vector>

using namespace win;

namespace {

class DosFindTest : public KernelTest {
protected:
    // Counted before the base class tears down, so that a forgotten DosFindClose fails the test
    // that caused it.
    void TearDown() override
    {
        EXPECT_EQ(DosOpenSearchCount(), 0) << "a search was left open";
        KernelTest::TearDown();
    }

    // Sets a file's modification time to a local date and time.
    void Touch(const std::string& name, int year, int month, int day, int hour, int minute, int second)
    {
        struct tm t {};
        t.tm_year = year - 1900;
        // struct tm counts months from 0 and years from 1900.
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // -1 lets mktime work out whether daylight saving time holds on that date; a fixed value
        // could shift the hour.
        t.tm_isdst = -1;
        struct timeval times[2] = {{::mktime(&t), 0}, {::mktime(&t), 0}};
        ASSERT_EQ(::utimes((temp_.Path() / name).c_str(), times), 0);
    }

    // Runs a search to its end and gathers the long names in the order found. It needs no
    // DosFindClose, since the last DosFindNext ends the search.
    std::vector<std::string> Names(const std::string& pattern, uint16_t mask)
    {
        std::vector<std::string> names;
        DosTransferArea area;
        for (uint16_t e = DosFindFirst(pattern.c_str(), mask, area); e == kDosOk; e = DosFindNext(area))
            names.push_back(area.longName);
        return names;
    }
};

TEST_F(DosFindTest, FindsNamesSizesDatesAndAttributes)
{
    temp_.Write("dir/b.kwp", "12345");
    temp_.Write("dir/a.kwp", "");
    temp_.Write("dir/notes.txt", "x");
    std::filesystem::create_directories(temp_.Path() / "dir/sub");
    Touch("dir/b.kwp", 1994, 3, 17, 14, 25, 31);

    DosTransferArea area;
    ASSERT_EQ(DosFindFirst(T("DIR\\*.KWP").c_str(), 0, area), kDosOk);
    // a.kwp comes first although b.kwp was written first: entries come sorted by name.
    EXPECT_STREQ(area.longName, "a.kwp");
    EXPECT_EQ(area.Size(), 0u);
    ASSERT_EQ(DosFindNext(area), kDosOk);
    EXPECT_STREQ(area.longName, "b.kwp");
    EXPECT_STREQ(area.ShortName(), "b.kwp");
    EXPECT_EQ(area.Size(), 5u);
    EXPECT_EQ(area.Attribute(), kDosAttrArchive);
    // Years count from 1980: 14 << 9 is 7168, plus 3 << 5 is 96, plus 17 makes 7281.
    EXPECT_EQ(area.Date(), ((1994 - 1980) << 9) | (3 << 5) | 17);
    // Five bits are too few for 60 seconds, so they are stored in steps of two: 31 becomes 15.
    EXPECT_EQ(area.Time(), (14 << 11) | (25 << 5) | 15);
    // The raw bytes are where DOS puts them.
    EXPECT_EQ(area.bytes[21], kDosAttrArchive);
    // The words are stored low byte first, so they are put together by hand and do not depend on
    // the host's byte order.
    EXPECT_EQ(area.bytes[22] | (area.bytes[23] << 8), area.Time());
    EXPECT_EQ(area.bytes[24] | (area.bytes[25] << 8), area.Date());
    EXPECT_EQ(area.bytes[26], 5);
    EXPECT_EQ(DosFindNext(area), kDosNoMoreFiles);
    // Asking again after the end gives the same answer and must not start anew.
    EXPECT_EQ(DosFindNext(area), kDosNoMoreFiles);
}

TEST_F(DosFindTest, AttributeMaskChoosesEntries)
{
    temp_.Write("d/file.txt", "x");
    temp_.Write("d/.hidden", "x");
    std::filesystem::create_directories(temp_.Path() / "d/sub");
    // The mask adds kinds of entries and takes none away: the plain file.txt is in every row,
    // while hidden files and directories come only with their bits.
    struct Case {
        uint16_t mask;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"file.txt"}},
        {kDosAttrDirectory, {".", "..", "file.txt", "sub"}},
        {kDosAttrHidden, {".hidden", "file.txt"}},
        {kDosAttrHidden | kDosAttrDirectory | kDosAttrSystem, {".", "..", ".hidden", "file.txt", "sub"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(T("d\\*.*"), c.mask), c.names) << c.mask;
    // No "." and ".." in a drive's root.
    EXPECT_EQ(Names(T("*.*"), kDosAttrDirectory), std::vector<std::string>{"d"});
}

TEST_F(DosFindTest, WildcardsAndNames)
{
    for (const char* name : {"PLAN", "plan.kwp", "plan.kw", "plan2.kwp", "Report.TXT", "a long name.text"})
        temp_.Write(std::string("w/") + name, "x");
    // A name without a dot counts as having an empty extension, so "PLAN.*" and "plan." both find
    // PLAN. A question mark before the dot needs a character, so "plan?.kwp" skips plan.kwp. The
    // extension is compared whole: "*.txt" does not find ".text".
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.kwp", {"plan.kwp", "plan2.kwp"}},
        {"PLAN.*", {"PLAN", "plan.kw", "plan.kwp"}},
        {"plan?.kwp", {"plan2.kwp"}},
        {"*.txt", {"Report.TXT"}},
        {"plan.kwp", {"plan.kwp"}},
        {"*name*", {"a long name.text"}},
        {"plan.", {"PLAN"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(T("w\\") + c.pattern, 0), c.names) << c.pattern;

    DosTransferArea area;
    ASSERT_EQ(DosFindFirst(T("w\\a long*").c_str(), 0, area), kDosOk);
    EXPECT_STREQ(area.longName, "a long name.text");
    // The alias drops the spaces, keeps six letters before ~1 and cuts the extension to three.
    EXPECT_STREQ(area.ShortName(), "ALONGN~1.TEX") << "the transfer area holds an 8.3 alias";
    // Only one entry was read, so the search is still open and has to be closed by hand.
    DosFindClose(area);
}

TEST_F(DosFindTest, Failures)
{
    temp_.Write("x/a.txt", "x");
    DosTransferArea area;
    EXPECT_EQ(DosFindFirst(T("x\\*.kwp").c_str(), 0, area), kDosNoMoreFiles);
    EXPECT_EQ(DosFindFirst(T("nodir\\*.*").c_str(), 0, area), kDosPathNotFound);
    EXPECT_EQ(DosFindFirst("Q:\\*.*", 0, area), kDosPathNotFound);
    EXPECT_EQ(DosFindNext(area), kDosNoMoreFiles) << "no search in the area";
}

TEST_F(DosFindTest, VolumeLabelOnlyWithItsBit)
{
    // Maps a second drive to the same folder, this time with a label.
    ASSERT_TRUE(MapDrive('V', temp_.Path().string(), false, false, false, "PLANS"));
    temp_.Write("a.txt", "x");
    // The volume bit gives the label alone; a.txt is not listed beside it.
    EXPECT_EQ(Names("V:\\*.*", kDosAttrVolume), std::vector<std::string>{"PLANS"});
    EXPECT_EQ(Names("T:\\*.*", kDosAttrVolume), std::vector<std::string>{}) << "T: has no label";
}

TEST_F(DosFindTest, NewSearchInAnAreaEndsTheOldOne)
{
    temp_.Write("a.txt", "x");
    temp_.Write("b.txt", "x");
    DosTransferArea area;
    ASSERT_EQ(DosFindFirst(T("*.txt").c_str(), 0, area), kDosOk);
    ASSERT_EQ(DosFindFirst(T("*.txt").c_str(), 0, area), kDosOk);
    // The second DosFindFirst used the same area, so it has to release the first search, which
    // nobody could reach any more.
    EXPECT_EQ(DosOpenSearchCount(), 1);
    DosFindClose(area);
}

TEST(DosDateTest, PackedForms)
{
    EXPECT_EQ(PackDosDate(1980, 1, 1), 0x21);
    // Years outside the seven bits are clipped: earlier dates become 1 January 1980, later ones 31
    // December 2107, which is 127 << 9 | 12 << 5 | 31 = 0xFF9F.
    EXPECT_EQ(PackDosDate(1975, 6, 6), 0x21) << "before 1980";
    EXPECT_EQ(PackDosDate(2107, 12, 31), 0xFF9F);
    EXPECT_EQ(PackDosDate(2150, 1, 1), 0xFF9F);
    EXPECT_EQ(PackDosTime(23, 59, 59), (23 << 11) | (59 << 5) | 29);
}

}  // namespace
