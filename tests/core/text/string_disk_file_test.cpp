/*
 * Checks that String reads and writes the same through a DiskFile, with and without a buffer. Each
 * test runs once for each buffer size, on a temporary directory mapped as drive T:. Text travels
 * from String through a DiskFileStream to the DiskFile, and the file must be closed before its
 * bytes are examined from outside.
 */
#include "core/disk_file.h"
#include "core/disk_file_stream.h"
#include "core/string.h"
#include "platform/kernel/dos_drives.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Of(const String& s) { return std::string(s.Text(), std::size_t(s.Length())); }

class StringDiskFileTest : public ::testing::TestWithParam<uint16_t> {
protected:
    void SetUp() override
    {
        // Old mappings are dropped first, so T: can only mean this test's directory.
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
    }
    void TearDown() override { win::ResetDrives(); }

    testsupport::TempDir temp_;
};

// The buffer size under test: 0 for an unbuffered file.
TEST_P(StringDiskFileTest, BinaryFormsAndLinesRoundTrip)
{
    {
        DiskFile file("T:\\strings.dat");
        ASSERT_EQ(file.Create(), 0);
        ASSERT_TRUE(file.SetBufferSize(GetParam()));
        DiskFileStream stream(file);
        EXPECT_EQ(String("first").Write(stream), kReadGood);
        EXPECT_EQ(String("").Write(stream), kReadGood);
        EXPECT_FALSE(String("line one").WriteLine(stream));
        EXPECT_FALSE(String("line two").WriteLine(stream));
        EXPECT_EQ(file.Close(), 0);
    }
    // The 31 bytes are 8 for "first" with its length and terminator, 3 for the empty text and 10
    // for each line. The literal is split after \x00 because the "f" of "first" would otherwise be
    // taken as another hex digit.
    EXPECT_EQ(temp_.Read("strings.dat"), std::string("\x05\x00"
                                                     "first\x00"
                                                     "\x00\x00\x00"
                                                     "line one\r\nline two\r\n",
                                                     31));

    DiskFile file("T:\\strings.dat");
    ASSERT_EQ(file.Open(), 0);
    ASSERT_TRUE(file.SetBufferSize(GetParam()));
    DiskFileStream stream(file);
    String text;
    EXPECT_EQ(text.Read(stream), kReadGood);
    EXPECT_EQ(Of(text), "first");
    EXPECT_EQ(text.Read(stream), kReadGood);
    EXPECT_EQ(Of(text), "");
    bool eof = false;
    EXPECT_EQ(text.ReadLine(stream, 255, eof), 0);
    EXPECT_EQ(Of(text), "line one");
    EXPECT_EQ(text.ReadLine(stream, 255, eof), 0);
    EXPECT_EQ(Of(text), "line two");
    // The last line had its own line end, so the end of the file is not noticed until the next
    // read, which returns an empty line.
    EXPECT_FALSE(eof);
    EXPECT_EQ(text.ReadLine(stream, 255, eof), 0);
    EXPECT_TRUE(eof);
    EXPECT_EQ(text.Read(stream), kReadBadRecord) << "nothing more to read";
    EXPECT_EQ(file.Close(), 0);
}

TEST_P(StringDiskFileTest, ALoneCarriageReturnKeepsTheNextByte)
{
    // Only a line feed is swallowed after a carriage return. Here "c" follows the first one and
    // must survive, and the two in a row enclose an empty line.
    temp_.Write("mac.txt", "ab\rcd\r\ref\n\x1Agh");
    DiskFile file("T:\\mac.txt");
    ASSERT_EQ(file.Open(), 0);
    ASSERT_TRUE(file.SetBufferSize(GetParam()));
    DiskFileStream stream(file);
    bool eof = false;
    String line;
    const char* expected[] = {"ab", "cd", "", "ef", ""};
    for (const char* text : expected) {
        EXPECT_EQ(line.ReadLine(stream, 255, eof), 0);
        EXPECT_EQ(Of(line), text);
    }
    EXPECT_TRUE(eof) << "Ctrl-Z ends the text";
    EXPECT_EQ(file.Close(), 0);
}

// Four bytes are fewer than "first" needs, so the buffer has to be refilled in the middle of a
// text.
INSTANTIATE_TEST_SUITE_P(UnbufferedAndBuffered, StringDiskFileTest,
                         ::testing::Values(uint16_t(0), uint16_t(4), uint16_t(8192)));

}  // namespace
