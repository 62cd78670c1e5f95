/*
 * Checks how String is stored in a file and read back, in a binary form and as text lines, through
 * unbuffered DOS handles. The binary form is a two-byte length, low byte first, then the
 * characters and a zero byte. Binary calls return a code, with kReadGood for success, while the
 * line and text calls return nonzero on failure. The fixture holds one handle, which the stream
 * objects use; a test that closes it sets it to HFILE_ERROR so that TearDown does not close it
 * again.
 */
#include "core/dos_file_stream.h"
#include "core/private_heaps.h"
#include "core/string.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Of(const String& s) { return std::string(s.Text(), std::size_t(s.Length())); }

// A real file on drive T: (the test's own directory), opened through the DOS services.
class StringFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
    }
    void TearDown() override
    {
        // A test that stops at a failed check leaves its handle open, so it is closed here, before
        // the drive mapping goes.
        if (handle_ != win::HFILE_ERROR)
            win::DosClose(handle_);
        win::ResetDrives();
    }
    DosFileStream Create()
    {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a stream.
        EXPECT_EQ(win::DosCreate("T:\\data.bin", 0, handle_), 0);
        return DosFileStream(handle_);
    }
    DosFileStream OpenWith(const std::string& bytes)
    {
        // The bytes are put straight into the directory, so reading is tested without relying on
        // String's own writing.
        temp_.Write("data.bin", bytes);
        EXPECT_EQ(win::DosOpen("T:\\data.bin", win::kDosAccessRead | win::kDosShareDenyNone, handle_), 0);
        return DosFileStream(handle_);
    }
    std::string Contents()
    {
        // The handle is closed before the file is read from outside, then marked as closed.
        win::DosClose(handle_);
        handle_ = win::HFILE_ERROR;
        return temp_.Read("data.bin");
    }

    testsupport::TempDir temp_;
    win::HFILE handle_ = win::HFILE_ERROR;
};

TEST_F(StringFileTest, BinaryFormBytes)
{
    DosFileStream file = Create();
    EXPECT_EQ(String("abc").Write(file), kReadGood);
    // A String made with -1 is stored just like an empty one, as a zero length and a terminator,
    // so the two cannot be told apart after reading.
    EXPECT_EQ(String(-1).Write(file), kReadGood);
    EXPECT_EQ(String("").Write(file), kReadGood);
    EXPECT_EQ(Contents(), std::string("\x03\x00"
                                      "abc\x00"
                                      "\x00\x00\x00"
                                      "\x00\x00\x00",
                                      12));
}

TEST_F(StringFileTest, BinaryFormRoundTripOfALongText)
{
    String text;
    ASSERT_TRUE(text.SetLength(kMaxTextLength));
    for (int i = 0; i < kMaxTextLength; ++i)
        text.Buffer()[i] = char('a' + i % 26);
    {
        DosFileStream file = Create();
        EXPECT_EQ(text.Write(file), kReadGood);
        EXPECT_EQ(String("tail").Write(file), kReadGood);
    }
    const std::string bytes = Contents();
    // Two length bytes, 32767 characters with a terminator, and 7 bytes for "tail". The length
    // 32767 is 0x7FFF, hence FF and then 7F at the front.
    ASSERT_EQ(bytes.size(), 2u + 32768u + 7u);
    EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
    EXPECT_EQ(uint8_t(bytes[1]), 0x7F);

    DosFileStream file = OpenWith(bytes);
    // It starts with a short text, so reading has to enlarge the buffer it owns.
    String back("x");
    EXPECT_EQ(back.Read(file), kReadGood);
    EXPECT_EQ(back.Length(), kMaxTextLength);
    EXPECT_EQ(Of(back), Of(text));
    String tail;
    EXPECT_EQ(tail.Read(file), kReadGood);
    EXPECT_EQ(Of(tail), "tail");
}

TEST_F(StringFileTest, BinaryFormReadErrors)
{
    // The length is signed: the bytes 00 80 make 0x8000, which is -32768 and is refused. In the
    // last case an "X" stands where the zero byte belongs; it is skipped and the String ends its
    // text itself.
    struct Case {
        std::string bytes;
        int16_t result;
        const char* what;
    } cases[] = {
        {std::string("\x03", 1), kReadBadRecord, "length cut short"},
        {std::string("\x03\x00"
                     "ab",
                     4),
         kReadBadRecord, "text cut short"},
        {std::string("\x00\x80"
                     "abc",
                     5),
         kReadBadRecord, "negative length"},
        {std::string("", 0), kReadBadRecord, "empty file"},
        {std::string("\x02\x00"
                     "abX",
                     5),
         kReadGood, "the stored terminator is not trusted"},
    };
    for (const Case& c : cases) {
        DosFileStream file = OpenWith(c.bytes);
        String s("previous");
        EXPECT_EQ(s.Read(file), c.result) << c.what;
        if (c.result == kReadGood) {
            EXPECT_EQ(Of(s), "ab");
        }
        win::DosClose(handle_);
        handle_ = win::HFILE_ERROR;
    }
}

TEST_F(StringFileTest, BinaryFormIntoABorrowedBufferThatIsTooSmall)
{
    DosFileStream file = OpenWith(std::string("\x05\x00"
                                              "abcde\x00"
                                              "\x02\x00"
                                              "xy\x00",
                                              13));
    // Four bytes hold three characters and the terminator, but the stored text has five. A
    // borrowed buffer is not exchanged for a larger one, so the read fails and Text still points
    // here.
    char local[4];
    String s(3, local);
    EXPECT_EQ(s.Read(file), kReadOutOfMemory);
    EXPECT_EQ(s.Text(), local);
}

TEST_F(StringFileTest, BinaryFormOfAStringWithoutABuffer)
{
    DosFileStream file = OpenWith(std::string("\x00\x00\x00"
                                              "\x01\x00"
                                              "z\x00",
                                              7));
    String s(-1);
    EXPECT_EQ(s.Read(file), kReadGood);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Read(file), kReadGood) << "an owned String grows for the next text";
    EXPECT_EQ(Of(s), "z");
}

TEST_F(StringFileTest, WriteTextAndLines)
{
    DosFileStream file = Create();
    // False means that nothing went wrong. WriteLine adds CR LF even to an empty text; WriteText
    // adds nothing, so a String without a buffer leaves no trace.
    EXPECT_FALSE(String("one").WriteLine(file));
    EXPECT_FALSE(String("").WriteLine(file));
    EXPECT_FALSE(String("two").WriteText(file));
    EXPECT_FALSE(String(-1).WriteText(file));
    EXPECT_EQ(Contents(), "one\r\n\r\ntwo");
}

// One input with its expected reads; lines and eofAfter are walked with the same index and must
// have equal lengths.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // each line read, in order
    std::vector<bool> eofAfter;      // the eof flag after each read
};

TEST_F(StringFileTest, ReadLineEndings)
{
    // The flag is set by the read that runs into the end, not by the one that takes the last line
    // end. So "ab\ncd\n" needs a third, empty read, while "ab\r\ncd" reports the end together with
    // "cd". Ctrl-Z ends a line and sets the flag too, yet another read carries on behind it.
    const LineCase cases[] = {
        {"CR LF", "ab\r\ncd", {"ab", "cd"}, {false, true}},
        {"lone CR keeps the next byte", "ab\rcd", {"ab", "cd"}, {false, true}},
        {"lone LF", "ab\ncd\n", {"ab", "cd", ""}, {false, false, true}},
        {"CR at the end", "ab\r", {"ab", ""}, {false, true}},
        {"CR CR", "a\r\rb", {"a", "", "b"}, {false, false, true}},
        {"Ctrl-Z",
         "ab\x1A"
         "cd",
         {"ab", "cd"},
         {true, true}},
        {"empty file", "", {""}, {true}},
        {"blank lines", "\r\n\r\nx", {"", "", "x"}, {false, false, true}},
    };
    for (const LineCase& c : cases) {
        DosFileStream file = OpenWith(c.bytes);
        bool eof = false;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // The old text shows that an empty line really clears the String.
            String line("stale");
            EXPECT_EQ(line.ReadLine(file, 100, eof), 0) << c.name;
            EXPECT_EQ(Of(line), c.lines[i]) << c.name << " line " << i;
            EXPECT_EQ(eof, c.eofAfter[i]) << c.name << " line " << i;
        }
        win::DosClose(handle_);
        handle_ = win::HFILE_ERROR;
    }
}

TEST_F(StringFileTest, ReadLineDropsTheRestOfALongLine)
{
    DosFileStream file = OpenWith("abcdefgh\r\nij\r\n");
    bool eof = false;
    String line;
    // Three characters are kept, and "defgh" is read past together with its line end, so that the
    // next call starts at "ij".
    EXPECT_EQ(line.ReadLine(file, 3, eof), 0);
    EXPECT_EQ(Of(line), "abc");
    EXPECT_EQ(line.ReadLine(file, 3, eof), 0);
    EXPECT_EQ(Of(line), "ij");
    EXPECT_FALSE(eof);

    char local[3];
    // The limit of 100 does not matter here, since three bytes have room for just two characters
    // and the terminator.
    String small(2, local);
    DosFileStream other = OpenWith("wxyz\n");
    EXPECT_EQ(small.ReadLine(other, 100, eof), 0);
    EXPECT_EQ(Of(small), "wx") << "a borrowed buffer keeps what fits";
}

TEST_F(StringFileTest, ReadLineKeepsTheLongestTextOfAVeryLongLine)
{
    // Both the line and the limit asked for exceed the longest text of 32767. The remaining 7233
    // characters are dropped, and the next read still finds "b".
    DosFileStream file = OpenWith(std::string(40000, 'a') + "\r\nb");
    bool eof = false;
    String line;
    EXPECT_EQ(line.ReadLine(file, 100000, eof), 0);
    EXPECT_EQ(line.Length(), kMaxTextLength);
    EXPECT_EQ(Of(line), std::string(std::size_t(kMaxTextLength), 'a'));
    EXPECT_EQ(line.ReadLine(file, 100000, eof), 0);
    EXPECT_EQ(Of(line), "b");
    EXPECT_TRUE(eof);
}

TEST_F(StringFileTest, ReadLineReportsAReadError)
{
    // A handle opened for writing only cannot be read.
    temp_.Write("data.bin", "abc");
    ASSERT_EQ(win::DosOpen("T:\\data.bin", win::kDosAccessWrite | win::kDosShareDenyNone, handle_), 0);
    DosFileStream file(handle_);
    bool eof = false;
    String line;
    // An error gives 1 and leaves the flag false, so a loop that waits for eof alone would not
    // end; the result must be tested too.
    EXPECT_EQ(line.ReadLine(file, 100, eof), 1);
    EXPECT_FALSE(eof);
    String binary;
    EXPECT_EQ(binary.Read(file), kReadBadRecord);
}

TEST_F(StringFileTest, WriteFailuresAreReported)
{
    // skip is the number of writes let through before the fault. Write sends the length first and
    // the text second, so 0 hits the length and 1 the text.
    struct Case {
        uint16_t error;
        int skip;
        const char* what;
    } cases[] = {
        {112, 0, "full disk on the length"},
        {112, 1, "full disk on the text"},
        {win::kDosWriteFault, 0, "write fault on the length"},
        {win::kDosWriteFault, 1, "write fault on the text"},
    };
    for (const Case& c : cases) {
        DosFileStream file = Create();
        win::InjectDosFault(win::DosFault::Write, c.error, c.skip);
        EXPECT_EQ(String("abc").Write(file), kReadBadRecord) << c.what;
        win::ClearDosFaults();
        // The fault is set up afresh so that its count starts again. With a skip of 1, WriteLine
        // fails only because it too makes more than one write.
        win::InjectDosFault(win::DosFault::Write, c.error, c.skip);
        EXPECT_TRUE(String("abc").WriteLine(file)) << c.what;
        win::ClearDosFaults();
        win::DosClose(handle_);
        handle_ = win::HFILE_ERROR;
    }
}

TEST_F(StringFileTest, ReadFaultsAreReported)
{
    // 0 fails the read of the length, 1 the read of the text behind it.
    for (int skip : {0, 1}) {
        DosFileStream file = OpenWith(std::string("\x03\x00"
                                                  "abc\x00",
                                                  6));
        win::InjectDosFault(win::DosFault::Read, win::kDosReadFault, skip);
        String s("kept");
        EXPECT_EQ(s.Read(file), kReadBadRecord) << skip;
        win::ClearDosFaults();
        win::DosClose(handle_);
        handle_ = win::HFILE_ERROR;
    }
}

TEST_F(StringFileTest, BinaryFormWhenMemoryIsShort)
{
    DosFileStream file = OpenWith(std::string("\x0A\x00"
                                              "0123456789\x00",
                                              13));
    String s("old");
    WindowsFS& heap = GeneralHeap();
    const std::size_t oldLimit = heap.ByteLimit();
    // No more memory can be had from now on, and ten characters do not fit where "old" was. The
    // old buffer must therefore not be given up before a new one is obtained.
    heap.SetByteLimit(heap.BytesInUse());
    const int16_t result = s.Read(file);
    // The limit is restored before the checks, so the heap is usable again whatever they find.
    heap.SetByteLimit(oldLimit);
    EXPECT_EQ(result, kReadOutOfMemory);
    EXPECT_EQ(Of(s), "old") << "the text held is not lost";
}

}  // namespace
