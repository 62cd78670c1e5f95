/*
 * Runs the DOS file calls on real files in a temporary directory and checks the DOS error they
 * return against what is then on the host's disk. Calls reach the files through drive T:, while
 * temp_ and std::filesystem look at the same files by host path, so the two views check each
 * other. The open handles, the handle limit and the injected faults are state of the whole
 * process: tests close what they open, and a fault not used up is cleared before the next test.
 * Sharing is tried both between two handles here and against a forked child that reports its
 * result as its exit status.
 */
#include "platform/kernel/dos_files.h"

#include "kernel_fixture.h"
#include "platform/kernel/dos_error.h"

#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win;

namespace {

class DosFilesTest : public KernelTest {
protected:
    // The count is checked with EXPECT because a failing ASSERT would return from here and skip
    // the base TearDown, which clears the faults and resets the drives for the next test.
    void TearDown() override
    {
        EXPECT_EQ(DosOpenFileCount(), 0) << "a test left a handle open";
        KernelTest::TearDown();
    }

    // ASSERT cannot be used in a function that returns a value, so a failed open is recorded and
    // the test goes on with HFILE_ERROR as its handle.
    HFILE OpenOk(const std::string& path, uint8_t mode)
    {
        HFILE h = HFILE_ERROR;
        EXPECT_EQ(DosOpen(path.c_str(), mode, h), kDosOk) << path;
        return h;
    }
};

TEST_F(DosFilesTest, CreateWriteCloseOpenRead)
{
    HFILE h = HFILE_ERROR;
    // The create is asserted because the rest of the test needs its handle. The string T() returns
    // lives to the end of the full expression, so its c_str() is good for the call but must not be
    // kept.
    ASSERT_EQ(DosCreate(T("plan.txt").c_str(), 0, h), kDosOk);
    EXPECT_GE(h, 5) << "handles 0 to 4 are the standard devices";
    uint16_t done = 0;
    EXPECT_EQ(DosWrite(h, "hello world", 11, done), kDosOk);
    EXPECT_EQ(done, 11);
    EXPECT_EQ(DosClose(h), kDosOk);
    // Read by host path, so the write is proved without leaning on DosRead.
    EXPECT_EQ(temp_.Read("plan.txt"), "hello world");

    // The file was created in small letters; opening it in capitals brings in the lookup without
    // regard to case.
    h = OpenOk(T("PLAN.TXT"), kDosAccessRead | kDosShareDenyNone);
    char buffer[32] = {};
    // The buffer is larger than the file: 32 bytes asked for, 11 given, and that is still kDosOk.
    // The count tells how much of the buffer holds data.
    EXPECT_EQ(DosRead(h, buffer, sizeof buffer, done), kDosOk);
    EXPECT_EQ(done, 11);
    EXPECT_EQ(std::string(buffer, done), "hello world");
    EXPECT_EQ(DosRead(h, buffer, sizeof buffer, done), kDosOk);
    EXPECT_EQ(done, 0) << "end of file reads nothing and is no error";
    EXPECT_EQ(DosClose(h), kDosOk);
    EXPECT_EQ(DosClose(h), kDosInvalidHandle);
}

// The rows run in order on the same files. The third empties old.dat, so the rows that expect
// "12345" stand before it; the fourth needs new.dat to be missing, and the fifth creates it.
TEST_F(DosFilesTest, ExtendedOpenActions)
{
    temp_.Write("old.dat", "12345");
    HFILE h = HFILE_ERROR;
    uint16_t taken = 0;
    struct Case {
        const char* name;
        uint16_t action;
        uint16_t error;
        uint16_t taken;
        // Null skips the content check, for rows after which there is no file to read; an empty
        // string expects an empty file.
        const char* contentsAfter;
    } cases[] = {
        {"old.dat", kDosOpenIfExists, kDosOk, kDosActionOpened, "12345"},
        {"old.dat", kDosFailIfExists | kDosCreateIfMissing, kDosFileExists, 0, "12345"},
        {"old.dat", kDosReplaceIfExists | kDosCreateIfMissing, kDosOk, kDosActionReplaced, ""},
        {"new.dat", kDosOpenIfExists, kDosFileNotFound, 0, nullptr},
        {"new.dat", kDosFailIfExists | kDosCreateIfMissing, kDosOk, kDosActionCreated, ""},
        {"nodir\\x.dat", kDosReplaceIfExists | kDosCreateIfMissing, kDosPathNotFound, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Reset so that an open which does not report its action cannot pass on the value of an
        // earlier row.
        taken = 0;
        uint16_t error =
            DosExtendedOpen(T(c.name).c_str(), kDosAccessReadWrite | kDosShareDenyNone, 0, c.action, h, &taken);
        EXPECT_EQ(error, c.error) << c.name << " " << c.action;
        // After a refused open h still has the number of an earlier row, already closed, so it is
        // closed only on success.
        if (error == kDosOk) {
            EXPECT_EQ(taken, c.taken) << c.name;
            DosClose(h);
        }
        if (c.contentsAfter) {
            EXPECT_EQ(temp_.Read(c.name), c.contentsAfter) << c.name;
        }
    }
}

TEST_F(DosFilesTest, ErrorsOfOpen)
{
    std::filesystem::create_directories(temp_.Path() / "sub");
    temp_.Write("ro.txt", "x");
    ASSERT_EQ(DosSetFileAttributes(T("ro.txt").c_str(), kDosAttrReadOnly), kDosOk);
    // A pipe is refused at once rather than waited on for a writer.
    ASSERT_EQ(::mkfifo((temp_.Path() / "pipe").c_str(), 0600), 0);
    // A missing last name is kDosFileNotFound, a missing folder before it kDosPathNotFound, and a
    // wildcard counts as a name that is not there. The two bad modes are tried on a file that
    // exists, and on a read-only one they still give kDosInvalidAccess: the mode byte is judged
    // before the file's attribute.
    struct Case {
        std::string path;
        uint8_t mode;
        uint16_t error;
    } cases[] = {
        {T("missing.txt"), kDosAccessRead, kDosFileNotFound},
        {T("nodir\\missing.txt"), kDosAccessRead, kDosPathNotFound},
        {T("sub"), kDosAccessRead, kDosAccessDenied},
        {T("ro.txt"), kDosAccessReadWrite, kDosAccessDenied},
        {T("ro.txt"), kDosAccessWrite, kDosAccessDenied},
        {T("RO.TXT"), kDosAccessReadWrite, kDosAccessDenied},  // found without regard to case
        {T("SUB"), kDosAccessRead, kDosAccessDenied},
        {T("pipe"), kDosAccessRead, kDosAccessDenied},
        {T("ro.txt"), 0x03, kDosInvalidAccess},
        {T("ro.txt"), 0x50, kDosInvalidAccess},
        {"Q:\\x.txt", kDosAccessRead, kDosPathNotFound},
        {T("*.txt"), kDosAccessRead, kDosFileNotFound},
        {"", kDosAccessRead, kDosPathNotFound},
    };
    for (const auto& c : cases) {
        // 77 differs from HFILE_ERROR, so a failing open that wrote HFILE_ERROR into the handle
        // would be noticed too.
        HFILE h = 77;
        EXPECT_EQ(DosOpen(c.path.c_str(), c.mode, h), c.error) << c.path;
        EXPECT_EQ(h, 77) << "the handle is set only on success";
    }
    // The same file opens for reading under both spellings, so the refusals above come from the
    // write access asked for.
    HFILE h = OpenOk(T("ro.txt"), kDosAccessRead);
    DosClose(h);
    h = OpenOk(T("RO.TXT"), kDosAccessRead);
    DosClose(h);
    // Nor is a read-only file emptied by a create over it.
    EXPECT_EQ(DosCreate(T("ro.txt").c_str(), 0, h), kDosAccessDenied);
    EXPECT_EQ(std::filesystem::file_size(temp_.Path() / "ro.txt"), 1u);
}

TEST_F(DosFilesTest, HandleAccessIsEnforced)
{
    temp_.Write("a.txt", "abc");
    HFILE h = OpenOk(T("a.txt"), kDosAccessRead | kDosShareDenyNone);
    // Starts at 9 so that the 0 expected below must have been stored by the refused write.
    uint16_t done = 9;
    EXPECT_EQ(DosWrite(h, "x", 1, done), kDosAccessDenied);
    EXPECT_EQ(done, 0);
    DosClose(h);
    h = OpenOk(T("a.txt"), kDosAccessWrite | kDosShareDenyNone);
    char c;
    EXPECT_EQ(DosRead(h, &c, 1, done), kDosAccessDenied);
    DosClose(h);
    // With the handle closed the error changes from denied to invalid: there is no open file left
    // whose access could be checked.
    EXPECT_EQ(DosRead(h, &c, 1, done), kDosInvalidHandle);
}

TEST_F(DosFilesTest, SeekAndSizes)
{
    HFILE h = HFILE_ERROR;
    ASSERT_EQ(DosCreate(T("s.bin").c_str(), 0, h), kDosOk);
    uint16_t done = 0;
    DosWrite(h, "0123456789", 10, done);
    uint32_t pos = 0;
    // The seeks build on one another: 4 from the start, 2 more gives 6, and 1 back from the end of
    // 10 bytes gives 9.
    EXPECT_EQ(DosSeek(h, 4, kDosSeekStart, pos), kDosOk);
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(DosSeek(h, 2, kDosSeekCurrent, pos), kDosOk);
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(DosSeek(h, -1, kDosSeekEnd, pos), kDosOk);
    EXPECT_EQ(pos, 9u);
    // 20 back from 9 would be -11, before the start of the file, and is refused. In the next call
    // 3 is none of the seek origins.
    EXPECT_EQ(DosSeek(h, -20, kDosSeekCurrent, pos), kDosNegativeSeek);
    EXPECT_EQ(DosSeek(h, 0, 3, pos), kDosInvalidFunction);
    uint32_t size = 0;
    EXPECT_EQ(DosGetFileSize(h, size), kDosOk);
    EXPECT_EQ(size, 10u);
    // A write of no bytes sets the size to the position, as DOS does.
    DosSeek(h, 3, kDosSeekStart, pos);
    // With a count of 0 there is no data to read, so a null pointer is accepted. The position is
    // 3, so the ten bytes are cut to "012".
    EXPECT_EQ(DosWrite(h, nullptr, 0, done), kDosOk);
    DosGetFileSize(h, size);
    EXPECT_EQ(size, 3u);
    // Growing from 3 to 6 adds three zero bytes, which the content check at the end looks for.
    EXPECT_EQ(DosSetFileSize(h, 6), kDosOk);
    DosGetFileSize(h, size);
    EXPECT_EQ(size, 6u);
    // A seek of 0 from the current position moves nothing and just reports where the pointer is.
    DosSeek(h, 0, kDosSeekCurrent, pos);
    EXPECT_EQ(pos, 3u) << "setting the size does not move the file pointer";
    EXPECT_EQ(DosCommit(h), kDosOk);
    DosClose(h);
    // The length is given because a string made from the literal alone would stop at the first
    // zero byte and have 3 characters, not 6.
    EXPECT_EQ(temp_.Read("s.bin"), std::string("012\0\0\0", 6));
}

TEST_F(DosFilesTest, TooManyOpenFilesAndSetHandleCount)
{
    temp_.Write("f.txt", "x");
    // The result is the limit now in force, not the one before. It has to be set before the loop
    // below, which ends only when an open fails.
    EXPECT_EQ(SetHandleCount(8), 8);
    std::vector<HFILE> handles;
    HFILE h;
    while (DosOpen(T("f.txt").c_str(), kDosAccessRead | kDosShareDenyNone, h) == kDosOk)
        handles.push_back(h);
    EXPECT_EQ(handles.size(), 3u) << "8 handles less the 5 standard devices";
    // The loop stops at any error, so one more open makes sure that the reason was the handle
    // limit.
    EXPECT_EQ(DosOpen(T("f.txt").c_str(), kDosAccessRead | kDosShareDenyNone, h), kDosTooManyOpenFiles);
    for (HFILE each : handles)
        DosClose(each);
    // A request above the maximum is cut to 255 and does not fail. The last call leaves 20 in
    // force, not the 8 this test worked with.
    EXPECT_EQ(SetHandleCount(1000), 255);
    EXPECT_EQ(SetHandleCount(20), 20);
}

TEST_F(DosFilesTest, ShortWriteOnAFullDisk)
{
    // A file-size limit makes the disk full for real.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    HFILE h = HFILE_ERROR;
    ASSERT_EQ(DosCreate(T("full.bin").c_str(), 0, h), kDosOk);
    struct rlimit limited = old;
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, but could not restore a lowered hard one.
    limited.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    char data[150];
    std::memset(data, 'z', sizeof data);
    uint16_t done = 0;
    // The results are kept and checked after the old limit is back, because it holds for the whole
    // process, including a test log written to a file.
    uint16_t error = DosWrite(h, data, sizeof data, done);
    // The first write filled the file to 100 of its 150 bytes, so this one starts at the limit.
    // There the system raises SIGXFSZ, whose default action ends the process, so the signal must
    // be ignored or handled by then.
    uint16_t error2 = DosWrite(h, data, 10, done);
    // The second call has overwritten the first count; the file size of 100 stands in for it
    // below.
    uint16_t done2 = done;
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(error, kDosOk);
    EXPECT_EQ(error2, kDosOk);
    EXPECT_EQ(done2, 0);
    DosClose(h);
    EXPECT_EQ(std::filesystem::file_size(temp_.Path() / "full.bin"), 100u);
}

TEST_F(DosFilesTest, AttributesRenameDelete)
{
    temp_.Write("a.txt", "abc");
    std::filesystem::create_directories(temp_.Path() / "dir");
    uint16_t attrs = 0;
    EXPECT_EQ(DosGetFileAttributes(T("A.TXT").c_str(), attrs), kDosOk);
    // A plain host file that had no attributes set through DOS shows as archive.
    EXPECT_EQ(attrs, kDosAttrArchive);
    EXPECT_EQ(DosGetFileAttributes(T("dir").c_str(), attrs), kDosOk);
    EXPECT_EQ(attrs, kDosAttrDirectory);
    EXPECT_EQ(DosGetFileAttributes(T("none").c_str(), attrs), kDosFileNotFound);
    // The directory bit tells what an entry is and cannot be given to a file.
    EXPECT_EQ(DosSetFileAttributes(T("a.txt").c_str(), kDosAttrDirectory), kDosAccessDenied);

    EXPECT_EQ(DosSetFileAttributes(T("a.txt").c_str(), kDosAttrReadOnly | kDosAttrArchive), kDosOk);
    EXPECT_EQ(DosGetFileAttributes(T("a.txt").c_str(), attrs), kDosOk);
    EXPECT_EQ(attrs, kDosAttrReadOnly | kDosAttrArchive);
    EXPECT_EQ(DosDelete(T("a.txt").c_str()), kDosAccessDenied) << "read-only files are not deleted";
    // Takes the read-only mark off, so that the refusal of the rename below can only come from
    // b.txt being there.
    EXPECT_EQ(DosSetFileAttributes(T("a.txt").c_str(), 0), kDosOk);

    temp_.Write("b.txt", "b");
    EXPECT_EQ(DosRename(T("a.txt").c_str(), T("b.txt").c_str()), kDosAccessDenied) << "no overwrite";
    EXPECT_EQ(DosRename(T("a.txt").c_str(), T("dir\\c.txt").c_str()), kDosOk);
    EXPECT_EQ(temp_.Read("dir/c.txt"), "abc");
    // The lookup without regard to case finds the file itself under the new name. The rule against
    // overwriting must not count that as another file, or a change of case would be impossible.
    EXPECT_EQ(DosRename(T("dir\\c.txt").c_str(), T("dir\\C.TXT").c_str()), kDosOk) << "a change of case";
    EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "dir/C.TXT"));
    EXPECT_EQ(DosRename(T("missing").c_str(), T("x").c_str()), kDosFileNotFound);
    // T: lies below the host root that C: stands for, yet two drive letters count as two devices.
    EXPECT_EQ(DosRename(T("b.txt").c_str(), "C:\\tmp\\b.txt"), kDosNotSameDevice);

    // Unlike DosRename, this call takes a target that exists. The content moves in, the source
    // name goes, and the target keeps its spelling C.TXT though c.txt was asked for.
    EXPECT_EQ(DosReplaceFile(T("b.txt").c_str(), T("dir\\c.txt").c_str()), kDosOk);
    EXPECT_EQ(temp_.Read("dir/C.TXT"), "b");
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "b.txt"));

    EXPECT_EQ(DosDelete(T("dir").c_str()), kDosAccessDenied);
    EXPECT_EQ(DosDelete(T("dir\\c.txt").c_str()), kDosOk);
    EXPECT_EQ(DosDelete(T("dir\\c.txt").c_str()), kDosFileNotFound);
    EXPECT_EQ(DosMakeDirectory(T("dir\\sub").c_str()), kDosOk);
    EXPECT_EQ(DosMakeDirectory(T("dir\\sub").c_str()), kDosAccessDenied);
    // c.txt is deleted by now; the folder sub alone makes dir not empty.
    EXPECT_EQ(DosRemoveDirectory(T("dir").c_str()), kDosAccessDenied) << "not empty";
    EXPECT_EQ(DosRemoveDirectory(T("dir\\sub").c_str()), kDosOk);
}

// Sharing modes between two opens; the second is refused with 32 when either forbids it.
TEST_F(DosFilesTest, SharingModesInOneProcess)
{
    temp_.Write("p.kwp", "data");
    // The high digit of a mode is the sharing, the low one the access: 0x22 is deny-write with
    // read-write. Both directions are checked. With 0x30 then 0x41 the first denies reading and
    // the second only writes, so it is granted; with 0x42 then 0x22 the second denies writing to a
    // first that already can.
    struct Case {
        uint8_t first;
        uint8_t second;
        uint16_t error;
    } cases[] = {
        {0x22, 0x22, kDosSharingViolation},  // read-write deny-write twice
        {0x22, 0x40, kDosOk},                // a reader may join a deny-write writer
        {0x40, 0x22, kDosOk},
        {0x12, 0x40, kDosSharingViolation},  // deny all
        {0x40, 0x12, kDosSharingViolation},
        {0x42, 0x22, kDosSharingViolation},  // a writer is open: deny-write is refused
        {0x40, 0x40, kDosOk},
        {0x30, 0x40, kDosSharingViolation},  // deny read
        {0x30, 0x41, kDosOk},
    };
    for (const auto& c : cases) {
        HFILE a = OpenOk(T("p.kwp"), c.first);
        HFILE b = HFILE_ERROR;
        EXPECT_EQ(DosOpen(T("p.kwp").c_str(), c.second, b), c.error)
            << std::hex << int(c.first) << " " << int(c.second);
        // A refused open leaves b at HFILE_ERROR. Both handles are closed before the next row,
        // which needs the file free.
        if (b != HFILE_ERROR)
            DosClose(b);
        DosClose(a);
    }
    // Closing gives the file free again.
    HFILE a = OpenOk(T("p.kwp"), 0x12);
    DosClose(a);
    // Deny-all conflicts with another open of the file, so a lock left over from the first open
    // would refuse this one.
    a = OpenOk(T("p.kwp"), 0x12);
    DosClose(a);
}

TEST_F(DosFilesTest, ProtectedFileIsNotEmptiedDeletedOrRenamed)
{
    temp_.Write("p.kwp", "precious");
    HFILE a = OpenOk(T("p.kwp"), 0x22);
    HFILE b = HFILE_ERROR;
    // The sharing check has to come before the file is emptied. An open that truncated first and
    // then found the conflict would return the same error, but the content read at the end would
    // be gone.
    EXPECT_EQ(DosCreate(T("p.kwp").c_str(), 0, b), kDosSharingViolation);
    EXPECT_EQ(DosDelete(T("p.kwp").c_str()), kDosSharingViolation);
    EXPECT_EQ(DosRename(T("p.kwp").c_str(), T("q.kwp").c_str()), kDosSharingViolation);
    DosClose(a);
    EXPECT_EQ(temp_.Read("p.kwp"), "precious");
}

// The child process tries the open and reports the DOS result as its exit status.
int OpenInChild(const std::string& path, uint8_t mode)
{
    // The child is a copy of this process, open handles included, and opens the file once more by
    // its path.
    pid_t pid = ::fork();
    if (pid == 0) {
        HFILE h = HFILE_ERROR;
        // The child leaves with _exit, so it runs no exit handlers and does not write out test
        // output buffered before the fork. An exit status keeps 8 bits, enough for a sharing
        // violation, which is 32.
        uint16_t error = DosOpen(path.c_str(), mode, h);
        ::_exit(error);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no DOS result can equal, so a crash is not taken
    // for an error code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DosFilesTest, DenyWriteHoldsAgainstAnotherProcess)
{
    temp_.Write("shared.kwp", "data");
    HFILE a = OpenOk(T("shared.kwp"), 0x22);
    EXPECT_EQ(OpenInChild(T("shared.kwp"), 0x22), kDosSharingViolation);
    // The handle the child gets goes away with the child, so this process has nothing more to
    // close.
    EXPECT_EQ(OpenInChild(T("shared.kwp"), 0x40), kDosOk) << "read-only, deny none is still allowed";
    DosClose(a);
    EXPECT_EQ(OpenInChild(T("shared.kwp"), 0x22), kDosOk);
}

}  // namespace

namespace {

// Derived from KernelTest directly, so there is no check for open handles at the end; the test
// looks at the count itself after the failed close.
class DosFaultTest : public KernelTest {};

TEST_F(DosFaultTest, InjectedFaultsFailTheNamedCallOnce)
{
    temp_.Write("a.txt", "abc");
    // The fault takes the place of the call's work, not just of its result: a.txt keeps its name,
    // and the second, equal rename goes through.
    InjectDosFault(DosFault::Rename, kDosAccessDenied);
    EXPECT_EQ(DosRename(T("a.txt").c_str(), T("b.txt").c_str()), kDosAccessDenied);
    EXPECT_EQ(temp_.Read("a.txt"), "abc") << "nothing happened";
    EXPECT_EQ(DosRename(T("a.txt").c_str(), T("b.txt").c_str()), kDosOk) << "only once";

    // The last argument is the number of calls let through first: with 1, the first open succeeds
    // and the second gets the error.
    InjectDosFault(DosFault::Open, kDosSharingViolation, 1);
    HFILE h = HFILE_ERROR;
    ASSERT_EQ(DosOpen(T("b.txt").c_str(), 0x40, h), kDosOk) << "one call skipped";
    DosClose(h);
    EXPECT_EQ(DosOpen(T("b.txt").c_str(), 0x40, h), kDosSharingViolation);

    ASSERT_EQ(DosOpen(T("b.txt").c_str(), 0x42, h), kDosOk);
    // This fault does not come back as an error. DosWrite turns a full disk into success with a
    // count of 0, so a caller has to compare the count with what it asked for.
    InjectDosFault(DosFault::Write, kDosDiskFull);
    uint16_t done = 7;
    EXPECT_EQ(DosWrite(h, "xyz", 3, done), kDosOk) << "a full disk is a short write";
    EXPECT_EQ(done, 0);
    InjectDosFault(DosFault::Commit, kDosWriteFault);
    EXPECT_EQ(DosCommit(h), kDosWriteFault);
    // The handle is freed even when the close reports a failure, so it must not be closed a second
    // time.
    InjectDosFault(DosFault::Close, kDosGeneralFailure);
    EXPECT_EQ(DosClose(h), kDosGeneralFailure);
    EXPECT_EQ(DosOpenFileCount(), 0) << "the handle is gone all the same";

    InjectDosFault(DosFault::Delete, kDosAccessDenied);
    // The delete fault has not been used yet; without this call it would hit the delete below.
    ClearDosFaults();
    EXPECT_EQ(DosDelete(T("b.txt").c_str()), kDosOk);
}

}  // namespace

namespace {

TEST_F(DosFilesTest, AReplaceSyncsTheFolderOfTheNewName)
{
    temp_.Write("new.dat", "new");
    // The count runs on through the process, so the test compares with its value beforehand and
    // not with a fixed number.
    const uint32_t before = DosFolderSyncCount();
    ASSERT_EQ(DosReplaceFile(T("new.dat").c_str(), T("old.dat").c_str()), kDosOk);
    EXPECT_EQ(DosFolderSyncCount(), before + 1);
    EXPECT_EQ(temp_.Read("old.dat"), "new");
}

TEST_F(DosFilesTest, AReplaceWithALinkGivesTheFileASecondNameAndLeavesNoScratch)
{
    temp_.Write("plan.dat", "plan");
    temp_.Write("plan.bak", "older");
    temp_.Write("taken.tmp", "someone's");
    const uint32_t syncs = DosFolderSyncCount();
    // The count of syncs was taken before this refused call, so the rise of exactly one checked
    // below also shows that a refusal syncs nothing.
    EXPECT_EQ(DosReplaceWithLink(T("plan.dat").c_str(), T("taken.tmp").c_str(), T("plan.bak").c_str()), kDosFileExists);
    EXPECT_EQ(temp_.Read("taken.tmp"), "someone's") << "a scratch name in use is never taken";
    ASSERT_EQ(DosReplaceWithLink(T("plan.dat").c_str(), T("link.tmp").c_str(), T("plan.bak").c_str()), kDosOk);
    EXPECT_EQ(DosFolderSyncCount(), syncs + 1);
    EXPECT_TRUE(DosSameFile(T("plan.dat").c_str(), T("plan.bak").c_str()));
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "link.tmp"));
    // The first name can be replaced; the second keeps the file.
    temp_.Write("new.dat", "new");
    // The name plan.dat now leads to the new file. The old one lives on under plan.bak, since the
    // two were names of one file and not copies.
    ASSERT_EQ(DosReplaceFile(T("new.dat").c_str(), T("plan.dat").c_str()), kDosOk);
    EXPECT_EQ(temp_.Read("plan.bak"), "plan");

    EXPECT_EQ(DosReplaceWithLink(T("missing.dat").c_str(), T("x.tmp").c_str(), T("x.bak").c_str()), kDosFileNotFound);
    EXPECT_EQ(DosReplaceWithLink(T("plan.dat").c_str(), T("x.tmp").c_str(), "C:\\tmp\\x.bak"), kDosNotSameDevice);
    // A failed rename leaves the target as it was and takes its scratch name away.
    InjectDosFault(DosFault::Replace, 5);
    EXPECT_EQ(DosReplaceWithLink(T("plan.dat").c_str(), T("x.tmp").c_str(), T("plan.bak").c_str()), 5);
    ClearDosFaults();
    // plan.dat holds "new" by now and plan.bak still "plan", so a replacement that went through in
    // spite of the fault would show here.
    EXPECT_EQ(temp_.Read("plan.bak"), "plan");
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "x.tmp"));
}

TEST_F(DosFilesTest, TheFinalPathFollowsSymbolicLinksOnly)
{
    namespace fs = std::filesystem;
    temp_.Write("real/plan.dat", "plan");
    // A relative target counts from the folder the link is in. chain.dat leads to link.dat and
    // from there to the file, so following one link is not enough.
    fs::create_symlink("real/plan.dat", temp_.Path() / "link.dat");
    fs::create_symlink("link.dat", temp_.Path() / "chain.dat");
    fs::create_symlink("real/gone.dat", temp_.Path() / "dangling.dat");
    std::string final;
    ASSERT_EQ(DosFinalPath(T("link.dat").c_str(), final), kDosOk);
    EXPECT_EQ(final, T("real\\plan.dat"));
    ASSERT_EQ(DosFinalPath(T("chain.dat").c_str(), final), kDosOk);
    EXPECT_EQ(final, T("real\\plan.dat"));
    ASSERT_EQ(DosFinalPath(T("dangling.dat").c_str(), final), kDosOk);
    EXPECT_EQ(final, T("real\\gone.dat")) << "a link to a missing file names that file";
    ASSERT_EQ(DosFinalPath(T("real\\plan.dat").c_str(), final), kDosOk);
    EXPECT_EQ(final, T("real\\plan.dat")) << "a plain file is given back as it is";
    // A name that does not exist is no error here; the path comes back as given.
    ASSERT_EQ(DosFinalPath(T("missing.dat").c_str(), final), kDosOk);
    EXPECT_EQ(final, T("missing.dat"));
}

TEST_F(DosFilesTest, SameFileSeesThroughLinksCaseAndFolders)
{
    namespace fs = std::filesystem;
    temp_.Write("dir/plan.dat", "plan");
    // Has the same content as plan.dat on purpose, so a comparison by content would wrongly call
    // them the same.
    temp_.Write("other.dat", "plan");
    fs::create_symlink("dir/plan.dat", temp_.Path() / "soft.dat");
    fs::create_hard_link(temp_.Path() / "dir" / "plan.dat", temp_.Path() / "hard.dat");
    for (const char* same : {"dir\\plan.dat", "DIR\\PLAN.DAT", "soft.dat", "hard.dat", "dir\\..\\dir\\plan.dat"})
        EXPECT_TRUE(DosSameFile(T("dir\\plan.dat").c_str(), T(same).c_str())) << same;
    EXPECT_FALSE(DosSameFile(T("dir\\plan.dat").c_str(), T("other.dat").c_str()))
        << "the same content is not the same file";
    // A missing file gives false; the call has no separate error for it.
    EXPECT_FALSE(DosSameFile(T("dir\\plan.dat").c_str(), T("missing.dat").c_str()));
}

TEST_F(DosFilesTest, CopiedPermissionsAreTheModeOfTheOtherFile)
{
    namespace fs = std::filesystem;
    temp_.Write("private.dat", "secret");
    // Owner-only access differs from what a new file gets under a usual umask, so the match at the
    // end comes from the copy.
    fs::permissions(temp_.Path() / "private.dat", fs::perms::owner_read | fs::perms::owner_write);
    HFILE h = HFILE_ERROR;
    ASSERT_EQ(DosCreate(T("new.dat").c_str(), 0, h), kDosOk);
    EXPECT_EQ(DosCopyPermissions(T("private.dat").c_str(), h), kDosOk);
    // The failed copy must leave the mode set by the call before it, which the check after the
    // close confirms.
    EXPECT_EQ(DosCopyPermissions(T("missing.dat").c_str(), h), kDosFileNotFound);
    EXPECT_EQ(DosClose(h), kDosOk);
    EXPECT_EQ(fs::status(temp_.Path() / "new.dat").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(DosCopyPermissions(T("private.dat").c_str(), h), kDosInvalidHandle);
}

}  // namespace
