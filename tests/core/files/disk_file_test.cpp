/*
 * Checks DiskFile against real files in a temporary directory that the code under test sees as
 * drive T:. The central rule is that a buffer must not be visible in the results: bytes read ahead
 * or still waiting to be written may not shift the position, the size or the final contents. The
 * tests write or read through a DiskFile, then look at the host file directly, and also cover
 * sharing, full disks, injected faults and String records. After each test the number of open
 * handles must be back at zero.
 */
#include "core/disk_file.h"

#include "core/file_system.h"
#include "core/string.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/kernel_fixture.h"

#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Base of the fixtures in these tests. The leak check belongs here so that tests which provoke
// errors are held to it too.
class DiskFileTest : public KernelTest {
protected:
    void TearDown() override
    {
        // The count is taken before the base class tears its own state down.
        EXPECT_EQ(win::DosOpenFileCount(), 0) << "a file was left open";
        KernelTest::TearDown();
    }
    // Where the host file pointer of an open DiskFile stands.
    static off_t HostPosition(const DiskFile& file)
    {
        // Seeking by 0 from the current place reports the position without moving it. Comparing it
        // with the bytes handed out shows how far DiskFile has read ahead.
        return ::lseek(win::DosHostDescriptor(file.Handle()), 0, SEEK_CUR);
    }
};

// Fields written one by one in little-endian order, as the file formats write them.
struct Fields {
    int8_t flag = -3;
    uint16_t word = 0xBEEF;
    int32_t number = -123456789;
    double real = 2.5;
    // Five letters and the terminating zero, all six of which are written. A record is 1 + 2 + 4 +
    // 8 + 6 = 21 bytes, without the padding the struct has in memory.
    char text[6] = "plans";
};

// Splits the numbers by shifts, so the file does not depend on the byte order of the host: 0xBEEF
// becomes EF BE, and -123456789, which is 0xF8A432EB, becomes EB 32 A4 F8. A failed ASSERT leaves
// only this function, and the calling test goes on.
void WriteFields(DiskFile& file, const Fields& f)
{
    uint8_t word[2] = {uint8_t(f.word), uint8_t(f.word >> 8)};
    uint32_t n = uint32_t(f.number);
    uint8_t number[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    uint64_t bits;
    std::memcpy(&bits, &f.real, 8);
    uint8_t real[8];
    for (int i = 0; i < 8; ++i)
        real[i] = uint8_t(bits >> (8 * i));
    ASSERT_TRUE(file.WriteExact(&f.flag, 1));
    ASSERT_TRUE(file.WriteExact(word, 2));
    ASSERT_TRUE(file.WriteExact(number, 4));
    ASSERT_TRUE(file.WriteExact(real, 8));
    ASSERT_TRUE(file.WriteExact(f.text, 6));
}

// Returns false at the first field that comes up short. The word, the number and the real are
// assigned only after all five reads succeed, but flag and text are read straight into f and may
// have changed by then.
bool ReadFields(DiskFile& file, Fields& f)
{
    uint8_t word[2], number[4], real[8];
    if (!file.ReadExact(&f.flag, 1) || !file.ReadExact(word, 2) || !file.ReadExact(number, 4) ||
        !file.ReadExact(real, 8) || !file.ReadExact(f.text, 6))
        return false;
    f.word = uint16_t(word[0] | word[1] << 8);
    f.number =
        int32_t(uint32_t(number[0]) | uint32_t(number[1]) << 8 | uint32_t(number[2]) << 16 | uint32_t(number[3]) << 24);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(real[i]) << (8 * i);
    std::memcpy(&f.real, &bits, 8);
    return true;
}

TEST_F(DiskFileTest, NewFileIsClosedWithDefaults)
{
    DiskFile file;
    EXPECT_TRUE(file.IsClosed());
    EXPECT_EQ(file.Mode(), 0x40);
    EXPECT_EQ(file.LastError(), 0);
    EXPECT_EQ(file.BufferSize(), 0);
    EXPECT_STREQ(file.Path(), "");
    // Without a path, opening fails as a path not found, and no handle is taken.
    EXPECT_EQ(file.Open(), win::kDosPathNotFound);
}

TEST_F(DiskFileTest, RoundTripOfEveryFieldTypeBufferedAndNot)
{
    // Size 0 has no buffer, and 8192 holds all 1050 bytes until the close. With 5, the 8-byte real
    // and the 6-byte text are larger than the buffer while the other fields fit in it, so direct
    // and buffered transfers have to keep their order.
    for (uint16_t bufferSize : {uint16_t(0), uint16_t(8192), uint16_t(5)}) {
        DiskFile out(T("fields.dat").c_str());
        ASSERT_TRUE(out.SetBufferSize(bufferSize));
        ASSERT_EQ(out.Create(), 0);
        Fields written;
        for (int i = 0; i < 50; ++i)
            WriteFields(out, written);
        EXPECT_EQ(out.Close(), 0);
        EXPECT_EQ(std::filesystem::file_size(temp_.Path() / "fields.dat"), 50u * 21u);

        // The name is given in capitals although the file was created in small letters; paths on
        // T: are matched without regard to case.
        DiskFile in(T("FIELDS.DAT").c_str());
        ASSERT_TRUE(in.SetBufferSize(bufferSize));
        ASSERT_EQ(in.Open(), 0);
        for (int i = 0; i < 50; ++i) {
            // Cleared values replace the defaults, which equal the expected ones and would hide a
            // read that stored nothing.
            Fields read{0, 0, 0, 0.0, {}};
            ASSERT_TRUE(ReadFields(in, read)) << bufferSize << " record " << i;
            EXPECT_EQ(read.flag, -3);
            EXPECT_EQ(read.word, 0xBEEF);
            EXPECT_EQ(read.number, -123456789);
            EXPECT_EQ(read.real, 2.5);
            EXPECT_STREQ(read.text, "plans");
        }
        char extra;
        EXPECT_FALSE(in.ReadExact(&extra, 1)) << "nothing after the last record";
        EXPECT_EQ(in.LastError(), 0) << "the end of the file is no error";
        EXPECT_EQ(in.Close(), 0);
    }
}

TEST_F(DiskFileTest, TruncatedFileReadsShortNotCrash)
{
    temp_.Write("short.dat", std::string("\x01\x02\x03", 3));
    DiskFile in(T("short.dat").c_str());
    in.SetBufferSize(8192);
    ASSERT_EQ(in.Open(), 0);
    Fields f;
    // The three bytes cover the flag and the word, and the number then fails. The plain Read that
    // follows reports success with a count of 0, which is how the end of the file looks to a
    // caller.
    EXPECT_FALSE(ReadFields(in, f));
    uint32_t done = 99;
    uint8_t big[100];
    EXPECT_EQ(in.Read(big, 100, done), 0);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(in.Close(), 0);
}

TEST_F(DiskFileTest, BufferedWritesReachTheFileOnCloseAndTruncateDropsThem)
{
    DiskFile file(T("ten.dat").c_str());
    file.SetBufferSize(8192);
    ASSERT_EQ(file.Create(), 0);
    ASSERT_TRUE(file.WriteExact("0123456789", 10));
    EXPECT_EQ(std::filesystem::file_size(temp_.Path() / "ten.dat"), 0u) << "still in the buffer";
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("ten.dat"), "0123456789");

    ASSERT_EQ(file.Open(0x22), 0);
    ASSERT_TRUE(file.WriteExact("abc", 3));
    // The three waiting bytes are dropped instead of flushed, and the ten already in the file go
    // as well, because nothing was written ahead of the cut.
    EXPECT_EQ(file.Truncate(), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("ten.dat"), "");
}

TEST_F(DiskFileTest, WriteAfterReadGoesAfterTheBytesRead)
{
    temp_.Write("rw.dat", "ABCDEFGHIJ");
    DiskFile file(T("rw.dat").c_str());
    file.SetBufferSize(8192);
    ASSERT_EQ(file.Open(0x22), 0);
    char three[3];
    ASSERT_TRUE(file.ReadExact(three, 3));
    // Filling the buffer took the host pointer to the end of the file. The write has to go back to
    // offset 3, where the caller's reading stopped, or "xy" would be appended.
    ASSERT_TRUE(file.WriteExact("xy", 2));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("rw.dat"), "ABCxyFGHIJ");
}

TEST_F(DiskFileTest, WriteAfterSeekAndReadGoesAfterTheBytesRead)
{
    temp_.Write("rw.dat", "ABCDEFGHIJ");
    DiskFile file(T("rw.dat").c_str());
    file.SetBufferSize(8192);
    ASSERT_EQ(file.Open(0x22), 0);
    ASSERT_EQ(file.Seek(4), 0);
    char two[2];
    ASSERT_TRUE(file.ReadExact(two, 2));
    EXPECT_EQ(std::string(two, 2), "EF");
    // Seek and read together put the logical position at 4 + 2 = 6, so "z" replaces the G.
    ASSERT_TRUE(file.WriteExact("z", 1));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("rw.dat"), "ABCDEFzHIJ");
}

TEST_F(DiskFileTest, BufferGivenAfterUnbufferedReadsKeepsItsPlace)
{
    temp_.Write("rw.dat", "ABCDEFGHIJ");
    DiskFile file(T("rw.dat").c_str());
    ASSERT_EQ(file.Open(0x22), 0);
    char one;
    ASSERT_TRUE(file.ReadExact(&one, 1));
    // The new buffer starts out empty at offset 1, where the unbuffered read ended. Its positions
    // must be counted from there: the next read gives "BC" and the write lands on offset 3.
    file.SetBufferSize(64);
    char two[2];
    ASSERT_TRUE(file.ReadExact(two, 2));
    EXPECT_EQ(std::string(two, 2), "BC");
    ASSERT_TRUE(file.WriteExact("q", 1));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("rw.dat"), "ABCqEFGHIJ");
}

TEST_F(DiskFileTest, ReadsOfTheCapacityOrMoreBypassTheBuffer)
{
    temp_.Write("big.dat", std::string(100, 'r'));
    DiskFile file(T("big.dat").c_str());
    file.SetBufferSize(16);
    ASSERT_EQ(file.Open(), 0);
    char data[40];
    // A read as large as the buffer already goes direct, so 16 is the smallest size that skips it
    // and 15 the largest that fills it.
    ASSERT_TRUE(file.ReadExact(data, 16));
    EXPECT_EQ(HostPosition(file), 16) << "no read-ahead";
    ASSERT_TRUE(file.ReadExact(data, 40));
    EXPECT_EQ(HostPosition(file), 56) << "straight into the caller's memory";
    EXPECT_EQ(file.Close(), 0);

    ASSERT_EQ(file.Open(), 0);
    ASSERT_TRUE(file.ReadExact(data, 15));
    EXPECT_EQ(HostPosition(file), 16) << "a smaller read fills the buffer";
    EXPECT_EQ(file.Close(), 0);
}

TEST_F(DiskFileTest, SetBufferSizeRefusedWhileHoldingData)
{
    temp_.Write("f.dat", "abcdef");
    DiskFile file(T("f.dat").c_str());
    EXPECT_TRUE(file.SetBufferSize(0)) << "no buffer, nothing to do";
    ASSERT_TRUE(file.SetBufferSize(32));
    ASSERT_EQ(file.Open(), 0);
    char c;
    ASSERT_TRUE(file.ReadExact(&c, 1));
    // Of the six bytes read ahead five are still unread, and replacing the buffer would lose them.
    // The seek below gives them up, after which the size can be changed.
    EXPECT_FALSE(file.SetBufferSize(64));
    EXPECT_EQ(file.BufferSize(), 32);
    ASSERT_EQ(file.Seek(0), 0);
    EXPECT_TRUE(file.SetBufferSize(64));
    EXPECT_EQ(file.BufferSize(), 64);
    EXPECT_TRUE(file.SetBufferSize(0));
    EXPECT_EQ(file.BufferSize(), 0);
    EXPECT_EQ(file.Close(), 0);
}

TEST_F(DiskFileTest, GetSizeCountsPendingWritesAndKeepsThePosition)
{
    DiskFile file(T("s.dat").c_str());
    file.SetBufferSize(8192);
    ASSERT_EQ(file.Create(), 0);
    ASSERT_TRUE(file.WriteExact("12345", 5));
    // The five bytes are still only in memory, so the length of the host file alone would be too
    // small. The next write must continue at offset 5.
    EXPECT_EQ(file.GetSize(), 5u);
    ASSERT_TRUE(file.WriteExact("678", 3));
    EXPECT_EQ(file.GetSize(), 8u);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("s.dat"), "12345678");

    ASSERT_EQ(file.Open(), 0);
    char two[2];
    ASSERT_TRUE(file.ReadExact(two, 2));
    EXPECT_EQ(file.GetSize(), 8u);
    ASSERT_TRUE(file.ReadExact(two, 2));
    EXPECT_EQ(std::string(two, 2), "34") << "reading goes on where it was";
    EXPECT_EQ(file.Close(), 0);
    // A size of 0 is also what an empty file gives; only LastError tells that the file was closed.
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.LastError(), win::kDosInvalidHandle);
}

// A file-size limit makes the disk full for real.
class FullDisk {
public:
    // Lowers the limit for the whole process, so an object of this class has to stay in a narrow
    // scope.
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit limited = old_;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    struct rlimit old_ {};
};

TEST_F(DiskFileTest, ShortWriteIsDiskFull)
{
    {
        DiskFile file(T("full.dat").c_str());
        file.SetBufferSize(64);
        ASSERT_EQ(file.Create(), 0);
        // Of the first 90 bytes 64 reach the disk and 26 wait; 30 more make 56. At the close only
        // 100 - 64 = 36 of those fit under the limit, so the error appears there, and the handle
        // must still be released.
        FullDisk full(100);
        std::string data(90, 'd');
        EXPECT_TRUE(file.WriteExact(data.data(), 90)) << "fits the buffer and the first 64 bytes the disk";
        EXPECT_TRUE(file.WriteExact(data.data(), 30)) << "still only in the buffer";
        EXPECT_EQ(file.Close(), kFileErrorDiskFull) << "the flush at the close wrote too little";
        EXPECT_TRUE(file.IsClosed());
    }
    {
        DiskFile file(T("full2.dat").c_str());
        ASSERT_EQ(file.Create(), 0);
        FullDisk full(10);
        uint32_t done = 0;
        // Without a buffer the caller learns at once how much was written: 10 of 16 bytes. Nothing
        // is left waiting, so the close succeeds.
        EXPECT_EQ(file.Write("0123456789abcdef", 16, done), kFileErrorDiskFull);
        EXPECT_EQ(done, 10u);
        EXPECT_FALSE(file.WriteExact("x", 1));
        EXPECT_EQ(file.LastError(), kFileErrorDiskFull);
        EXPECT_EQ(file.Close(), 0);
    }
}

TEST_F(DiskFileTest, CreateNewRefusesAnExistingFile)
{
    temp_.Write("exists.dat", "keep");
    DiskFile file(T("exists.dat").c_str());
    // The refusal must come before anything is emptied, and no handle may remain.
    EXPECT_EQ(file.CreateNew(), win::kDosFileExists);
    EXPECT_TRUE(file.IsClosed());
    EXPECT_EQ(temp_.Read("exists.dat"), "keep");
}

TEST_F(DiskFileTest, DenyWriteRefusedToASecondOpenHereAndInAnotherProcess)
{
    temp_.Write("project.kwp", "KW60-PRJ");
    DiskFile first(T("project.kwp").c_str());
    ASSERT_EQ(first.Open(kFileReadWriteDenyWrite), 0);

    DiskFile second(T("PROJECT.KWP").c_str());
    // The lock holds between two DiskFile objects of one process too, and the different case of
    // the path does not get round it.
    EXPECT_EQ(second.Open(kFileReadWriteDenyWrite), win::kDosSharingViolation);
    EXPECT_EQ(second.LastError(), win::kDosSharingViolation);
    EXPECT_TRUE(second.IsClosed());
    EXPECT_EQ(second.Open(kFileReadDenyNone), 0) << "read-only falls back, as loading does";
    EXPECT_EQ(second.Close(), 0);

    pid_t pid = ::fork();
    // A failed EXPECT in the child would not reach the parent's results, so the child reports
    // through its exit status. Leaving with _exit skips destructors and the rest of the test run,
    // which would otherwise happen twice.
    if (pid == 0) {
        DiskFile other(T("project.kwp").c_str());
        uint16_t deny = other.Open(kFileReadWriteDenyWrite);
        // Creating would empty the file, so the sharing check has to come first; the contents are
        // compared at the end.
        uint16_t create = other.Create(kFileReadWriteDenyAll);
        ::_exit(deny == win::kDosSharingViolation && create == win::kDosSharingViolation ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(first.Close(), 0);
    EXPECT_EQ(temp_.Read("project.kwp"), "KW60-PRJ") << "the refused create emptied nothing";
}

TEST_F(DiskFileTest, LongPathIsHeldWhole)
{
    std::string dos = "T:";
    std::string host = temp_.Path().string();
    // The DOS and host spellings grow together and name the same directory. Twelve parts give a
    // path of 361 characters, longer than the usual 260 for DOS-style paths.
    for (int i = 0; i < 12; ++i) {
        std::string part = "directory-with-a-long-name-" + std::to_string(i);
        dos += "\\" + part;
        host += "/" + part;
    }
    std::filesystem::create_directories(host);
    dos += "\\file.dat";
    ASSERT_GT(dos.size(), 300u);
    DiskFile file(dos.c_str());
    EXPECT_EQ(std::string(file.Path()), dos);
    ASSERT_EQ(file.Create(), 0);
    ASSERT_TRUE(file.WriteExact("x", 1));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_TRUE(std::filesystem::exists(host + "/file.dat"));
}

TEST_F(DiskFileTest, AttributesThroughThePath)
{
    temp_.Write("a.dat", "x");
    DiskFile file(T("a.dat").c_str());
    uint16_t attributes = 0;
    EXPECT_EQ(file.QueryAttributes(attributes), 0);
    EXPECT_EQ(attributes, 0x20);
    // Only the read-only bit 0x01 is set, yet the query gives 0x21: the archive bit 0x20 stays.
    // These calls work by path while the file is closed.
    EXPECT_EQ(file.SetAttributes(0x01), 0);
    EXPECT_EQ(file.QueryAttributes(attributes), 0);
    EXPECT_EQ(attributes, 0x21);
    EXPECT_EQ(file.Open(kFileReadWriteDenyWrite), win::kDosAccessDenied) << "a read-only file";
    EXPECT_EQ(file.SetAttributes(0), 0);
}

TEST_F(DiskFileTest, CommitWritesPendingBytesAndKeepsTheReadersPlace)
{
    temp_.Write("c.dat", "0123456789");
    DiskFile file(T("c.dat").c_str());
    file.SetBufferSize(64);
    ASSERT_EQ(file.Open(kFileReadWriteDenyWrite), 0);
    char two[2];
    ASSERT_TRUE(file.ReadExact(two, 2));
    // With nothing to write, Commit must not disturb the read position, although the buffer has
    // read past it.
    EXPECT_EQ(file.Commit(), 0);
    ASSERT_TRUE(file.ReadExact(two, 2));
    EXPECT_EQ(std::string(two, 2), "23");
    ASSERT_TRUE(file.WriteExact("ab", 2));
    // The bytes "ab" belong at offset 4, after the four read, and must be in the host file while
    // it is still open.
    EXPECT_EQ(file.Commit(), 0);
    EXPECT_EQ(temp_.Read("c.dat"), "0123ab6789");
    EXPECT_EQ(file.Close(), 0);
}

}  // namespace

namespace {

class DiskFileStringTest : public DiskFileTest {};

TEST_F(DiskFileStringTest, StringFormsThroughADiskFile)
{
    DiskFile out(String("T:\\strings.dat"));
    out.SetBufferSize(8192);
    ASSERT_EQ(out.Create(), 0);
    EXPECT_EQ(String("abc").Write(out), 0);
    EXPECT_FALSE(String("line one").WriteLine(out));
    EXPECT_FALSE(String("two").WriteLine(out));
    ASSERT_EQ(out.Close(), 0);
    // Write gives a two-byte length, the characters and a zero, while WriteLine adds only CR LF: 6
    // + 10 + 5 = 21 bytes. The size is passed because the text contains zeros, and the literal is
    // split because "abc" would otherwise be taken as further hex digits of the escape.
    EXPECT_EQ(temp_.Read("strings.dat"), std::string("\x03\x00"
                                                     "abc\x00"
                                                     "line one\r\ntwo\r\n",
                                                     21));

    DiskFile in(String("T:\\strings.dat"));
    in.SetBufferSize(8192);
    ASSERT_EQ(in.Open(), 0);
    String text;
    EXPECT_EQ(text.Read(in), 0);
    EXPECT_STREQ(text.Text(), "abc");
    bool eof = false;
    EXPECT_EQ(text.ReadLine(in, 100, eof), 0);
    EXPECT_STREQ(text.Text(), "line one");
    EXPECT_EQ(text.ReadLine(in, 100, eof), 0);
    EXPECT_STREQ(text.Text(), "two");
    // Reading the last line does not yet report the end. Only the next call, which finds nothing,
    // sets eof, and it still returns 0.
    EXPECT_FALSE(eof);
    EXPECT_EQ(text.ReadLine(in, 100, eof), 0);
    EXPECT_TRUE(eof);
    EXPECT_EQ(in.Close(), 0);
}

TEST_F(DiskFileStringTest, LoneCarriageReturnKeepsTheNextByte)
{
    temp_.Write("cr.txt", "ab\rcd");
    // The byte after a CR must be looked at to tell a lone CR from CR LF, and here it belongs to
    // the next line. With size 3 the buffer ends exactly after "ab" and the CR, so the "c" comes
    // from the next fill; with 0 there is no buffer to keep it in.
    for (uint16_t bufferSize : {uint16_t(0), uint16_t(3), uint16_t(8192)}) {
        DiskFile in(String("T:\\cr.txt"));
        in.SetBufferSize(bufferSize);
        ASSERT_EQ(in.Open(), 0);
        String line;
        bool eof = false;
        EXPECT_EQ(line.ReadLine(in, 100, eof), 0);
        EXPECT_STREQ(line.Text(), "ab") << bufferSize;
        EXPECT_EQ(line.ReadLine(in, 100, eof), 0);
        EXPECT_STREQ(line.Text(), "cd") << bufferSize;
        EXPECT_EQ(in.Close(), 0);
    }
}

}  // namespace

namespace {

class DiskFileFaultTest : public DiskFileTest {};

TEST_F(DiskFileFaultTest, FlushFailureIsReturnedAndTheCloseStillHappens)
{
    DiskFile file(T("f.dat").c_str());
    file.SetBufferSize(64);
    ASSERT_EQ(file.Create(), 0);
    ASSERT_TRUE(file.WriteExact("pending", 7));
    win::InjectDosFault(win::DosFault::Write, win::kDosWriteFault);
    // Both steps of the close are made to fail. The first error is the one that tells of lost
    // data, and the handle is released regardless, which TearDown also checks.
    win::InjectDosFault(win::DosFault::Close, win::kDosGeneralFailure);
    EXPECT_EQ(file.Close(), win::kDosWriteFault) << "the flush error comes first";
    EXPECT_TRUE(file.IsClosed());
}

TEST_F(DiskFileFaultTest, SeekAfterAFailedFlushStillMoves)
{
    temp_.Write("f.dat", "0123456789");
    DiskFile file(T("f.dat").c_str());
    file.SetBufferSize(64);
    ASSERT_EQ(file.Open(kFileReadWriteDenyWrite), 0);
    ASSERT_TRUE(file.WriteExact("ab", 2));
    win::InjectDosFault(win::DosFault::Write, win::kDosDiskFull);
    // The seek has to flush "ab" first and reports that failure, but still moves to 8. The bytes
    // are discarded, as a later flush would write them at the wrong place or fail the close.
    EXPECT_EQ(file.Seek(8), kFileErrorDiskFull);
    char two[2];
    ASSERT_TRUE(file.ReadExact(two, 2));
    EXPECT_EQ(std::string(two, 2), "89");
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(temp_.Read("f.dat"), "0123456789") << "the failed bytes were dropped";
}

}  // namespace

namespace {

class DiskFileRecordTest : public DiskFileTest {};

TEST_F(DiskFileRecordTest, TruncatedStringRecordIsErrorStateOne)
{
    // A String whose length says 10 characters, but the file ends after 4.
    temp_.Write("cut.dat", std::string("\x0A\x00"
                                       "abcd",
                                       6));
    for (uint16_t bufferSize : {uint16_t(0), uint16_t(8192)}) {
        DiskFile in(T("cut.dat").c_str());
        in.SetBufferSize(bufferSize);
        ASSERT_EQ(in.Open(), 0);
        String text;
        // The end of the file is no error to DiskFile itself, so String must turn the short count
        // into its own error code.
        EXPECT_EQ(text.Read(in), kReadBadRecord) << bufferSize;
        EXPECT_EQ(in.Close(), 0);
    }
    temp_.Write("half.dat", std::string("\x05", 1));
    DiskFile in(T("half.dat").c_str());
    ASSERT_EQ(in.Open(), 0);
    String text;
    EXPECT_EQ(text.Read(in), kReadBadRecord) << "not even the length";
    EXPECT_EQ(in.Close(), 0);
}

}  // namespace

namespace {

class DiskFileReopenTest : public DiskFileTest {};

TEST_F(DiskFileReopenTest, OpeningAnOpenFileClosesItFirst)
{
    temp_.Write("p.kwp", "data");
    DiskFile file(T("p.kwp").c_str());
    ASSERT_EQ(file.Open(kFileReadWriteDenyWrite), 0);
    // Had the first handle stayed open, its own deny-write mode would refuse this second open.
    EXPECT_EQ(file.Open(kFileReadWriteDenyWrite), 0) << "its own earlier open does not stand in the way";
    EXPECT_EQ(win::DosOpenFileCount(), 1) << "no handle left behind";
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), win::kDosInvalidHandle) << "closing a closed file";
}

}  // namespace
