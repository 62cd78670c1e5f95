/*
 * Exercises the Fs calls, which return 0 or an error code and hand their results back through
 * pointers and packed byte buffers. Tests put files in a temporary host directory through temp_,
 * reach them by DOS path, and read the buffers at offsets taken from the layout structs. Search
 * areas and file handles are plain numbers from shared tables, so a test must close whatever it
 * opened, and a search even when its first call failed. The fixture checks both counts after each
 * test.
 */
#include "core/file_system.h"

#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/kernel_fixture.h"

#include <cstring>
#include <filesystem>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Puts the value together from single bytes, low byte first, so neither the alignment of the field
// nor the byte order of the host matters. Bytes 0x34 0x12 give 0x1234.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// The high word is widened before the shift; left as uint16_t it would become a signed int, and
// 0x8000 or more shifted by 16 would not fit.
uint32_t Get32(const uint8_t* p) { return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16; }

class FileSystemTest : public KernelTest {
protected:
    // Both counts are read before the base teardown. Nothing closes these numbers automatically
    // when a test forgets one.
    void TearDown() override
    {
        EXPECT_EQ(FsOpenSearchCount(), 0);
        EXPECT_EQ(win::DosOpenFileCount(), 0);
        KernelTest::TearDown();
    }
};

TEST_F(FileSystemTest, FindFillsTheFindBuffer)
{
    temp_.Write("d/Alpha.kwp", "123");
    temp_.Write("d/beta.kwp", "");
    struct tm t {};
    t.tm_year = 1996 - 1900;
    // tm_mon counts from 0, so 6 is July and appears as 7 in the packed date below.
    t.tm_mon = 6;
    t.tm_mday = 4;
    t.tm_hour = 8;
    t.tm_min = 15;
    t.tm_sec = 40;
    t.tm_isdst = -1;
    struct timeval times[2] = {{::mktime(&t), 0}, {::mktime(&t), 0}};
    ASSERT_EQ(::utimes((temp_.Path() / "d/Alpha.kwp").c_str(), times), 0);

    uint8_t buffer[FindBufferLayout::kSize];
    // Filling with 0xEE keeps untouched bytes from passing as zeros, such as the null that must
    // follow the name.
    std::memset(buffer, 0xEE, sizeof buffer);
    uint16_t handle = 99, count = 1;
    ASSERT_EQ(FsFindFirst(T("d\\*.kwp").c_str(), &handle, 0, buffer, sizeof buffer, &count, 0), 0);
    EXPECT_EQ(handle, 0) << "the first search takes area 0";
    EXPECT_EQ(count, 1);
    // The year since 1980, the month and the day: 16 * 512 + 7 * 32 + 4 = 8420.
    const uint16_t date = ((1996 - 1980) << 9) | (7 << 5) | 4;
    // Seconds are stored in steps of two, so 40 becomes 20: 8 * 2048 + 15 * 32 + 20 = 16884.
    const uint16_t time = (8 << 11) | (15 << 5) | 20;
    EXPECT_EQ(Get16(buffer + FindBufferLayout::kWriteDate), date);
    EXPECT_EQ(Get16(buffer + FindBufferLayout::kWriteTime), time);
    // utimes was given the same value for access and modification, so both pairs must agree.
    EXPECT_EQ(Get16(buffer + FindBufferLayout::kAccessDate), date);
    EXPECT_EQ(Get16(buffer + FindBufferLayout::kAccessTime), time);
    EXPECT_EQ(Get32(buffer + FindBufferLayout::kFileSize), 3u);
    EXPECT_EQ(Get16(buffer + FindBufferLayout::kAttributes), 0x20);
    // The length leaves out the closing null: Alpha.kwp has 9 characters.
    EXPECT_EQ(buffer[FindBufferLayout::kNameLength], 9);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer + FindBufferLayout::kName), "Alpha.kwp");

    // A nested search takes the next area.
    uint16_t inner = 99;
    uint8_t other[FindBufferLayout::kSize];
    ASSERT_EQ(FsFindFirst(T("d\\b*").c_str(), &inner, 0, other, sizeof other, &count, 0), 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(FsFindClose(inner), 0);

    ASSERT_EQ(FsFindNext(handle, buffer, sizeof buffer, &count), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer + FindBufferLayout::kName), "beta.kwp");
    // Reaching the end does not free the area; the handle still has to be closed.
    EXPECT_EQ(FsFindNext(handle, buffer, sizeof buffer, &count), win::kDosNoMoreFiles);
    EXPECT_EQ(FsFindClose(handle), 0);
}

TEST_F(FileSystemTest, FailedFindStillHoldsItsArea)
{
    uint8_t buffer[FindBufferLayout::kSize];
    uint16_t handle = 99, count = 1;
    // The handle is written although the call fails, replacing the 99. A caller that returns early
    // on the error without closing it would lose an area.
    EXPECT_EQ(FsFindFirst(T("nothing*").c_str(), &handle, 0, buffer, sizeof buffer, &count, 0), win::kDosNoMoreFiles);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(FsOpenSearchCount(), 1);
    EXPECT_EQ(FsFindClose(handle), 0);
}

TEST_F(FileSystemTest, FindBufferTooSmallForTheNameIsAnError)
{
    temp_.Write("a-rather-long-name.txt", "x");
    // The name has 22 characters, which do not fit into 30 bytes together with the fields before
    // it. This failed search must be closed too.
    uint8_t buffer[30];
    uint16_t handle = 0, count = 1;
    EXPECT_EQ(FsFindFirst(T("a-*").c_str(), &handle, 0, buffer, sizeof buffer, &count, 0), win::kDosBufferTooSmall);
    EXPECT_EQ(FsFindClose(handle), 0);
}

TEST_F(FileSystemTest, QueryFileModeSeesOnlyPlainFiles)
{
    temp_.Write("plain.txt", "x");
    temp_.Write(".hidden", "x");
    std::filesystem::create_directories(temp_.Path() / "dir");
    uint16_t attributes = 0;
    EXPECT_EQ(FsQueryFileMode(T("PLAIN.TXT").c_str(), &attributes, 0), 0);
    EXPECT_EQ(attributes, 0x20);
    EXPECT_NE(FsQueryFileMode(T("dir").c_str(), &attributes, 0), 0);
    EXPECT_NE(FsQueryFileMode(T(".hidden").c_str(), &attributes, 0), 0);
    EXPECT_NE(FsQueryFileMode(T("none").c_str(), &attributes, 0), 0);
    // Setting only 0x01 reads back as 0x21, because the 0x20 a plain file shows is still reported.
    EXPECT_EQ(FsSetFileMode(T("plain.txt").c_str(), 0x01, 0), 0);
    EXPECT_EQ(FsQueryFileMode(T("plain.txt").c_str(), &attributes, 0), 0);
    EXPECT_EQ(attributes, 0x21);
}

TEST_F(FileSystemTest, OpenStoresTheHandleOnlyOnSuccess)
{
    // A recognisable value, to show that a failed open leaves the variable alone. The caller
    // therefore has to go by the return code, not by the handle.
    win::HFILE handle = 1234;
    uint16_t action = 0;
    EXPECT_EQ(FsOpen(T("none").c_str(), &handle, &action, 0, 0, kFsOpenExisting, 0x40, 0), win::kDosFileNotFound);
    EXPECT_EQ(handle, 1234);
    ASSERT_EQ(FsOpen(T("new").c_str(), &handle, &action, 0, 0, kFsCreateNew, 0x12, 0), 0);
    EXPECT_NE(handle, 1234);
    win::HFILE second = 0;
    // kFsCreateNew refuses a file that is already there. Nothing was opened, so second needs no
    // close.
    EXPECT_EQ(FsOpen(T("new").c_str(), &second, &action, 0, 0, kFsCreateNew, 0x12, 0), win::kDosFileExists);
    EXPECT_EQ(FsClose(handle), 0);
}

TEST_F(FileSystemTest, QueryFileInfoLeavesThePositionAtTheStart)
{
    temp_.Write("f.bin", "0123456789");
    win::HFILE h = -1;
    uint16_t action = 0;
    ASSERT_EQ(FsOpen(T("f.bin").c_str(), &h, &action, 0, 0, kFsOpenExisting, 0x40, 0), 0);
    uint32_t position = 0;
    EXPECT_EQ(FsSeek(h, 7, 0, &position), 0);
    uint8_t status[FileStatusLayout::kSize] = {};
    // The query moves the file position from 7 back to the start, so a caller that still needs its
    // place must save it first.
    EXPECT_EQ(FsQueryFileInfo(h, 1, status, sizeof status), 0);
    EXPECT_EQ(Get32(status + FileStatusLayout::kFileSize), 10u);
    // Moving by 0 from the current position, origin 1, is how the position is read.
    EXPECT_EQ(FsSeek(h, 0, 1, &position), 0);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(FsClose(h), 0);
}

TEST_F(FileSystemTest, NewSizeHonoursTheSizeAndKeepsThePosition)
{
    temp_.Write("f.bin", "0123456789");
    win::HFILE h = -1;
    uint16_t action = 0;
    ASSERT_EQ(FsOpen(T("f.bin").c_str(), &h, &action, 0, 0, kFsOpenExisting, 0x22, 0), 0);
    uint32_t position = 0;
    EXPECT_EQ(FsSeek(h, 5, 0, &position), 0);
    // The file shrinks to 4 bytes while the position stays at 5, now past the end.
    EXPECT_EQ(FsNewSize(h, 4), 0);
    EXPECT_EQ(FsSeek(h, 0, 1, &position), 0);
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(std::filesystem::file_size(temp_.Path() / "f.bin"), 4u);
    EXPECT_EQ(FsNewSize(h, 0), 0);
    EXPECT_EQ(std::filesystem::file_size(temp_.Path() / "f.bin"), 0u);
    EXPECT_EQ(FsClose(h), 0);
}

TEST_F(FileSystemTest, CurrentDirectoryAndDisk)
{
    std::filesystem::create_directories(temp_.Path() / "Work/Deeper");
    EXPECT_EQ(FsChDir(T("work\\deeper").c_str(), 0), 0);
    char buffer[64];
    uint16_t length = sizeof buffer;
    // Drive 20 is T:. The result has no leading backslash and uses the spelling on disk, not the
    // lower case passed to FsChDir.
    EXPECT_EQ(FsQueryCurDir(20, buffer, &length), 0);
    EXPECT_STREQ(buffer, "Work\\Deeper");
    // The length counts the closing null: 11 characters for Work\Deeper plus 1.
    EXPECT_EQ(length, 12);
    char small[4];
    length = sizeof small;
    EXPECT_EQ(FsQueryCurDir(20, small, &length), win::kDosBufferTooSmall);
    EXPECT_EQ(length, 12) << "the size it needs";
    EXPECT_EQ(FsChDir(T("missing").c_str(), 0), win::kDosPathNotFound);

    uint16_t drive = 0;
    uint32_t map = 0;
    EXPECT_EQ(FsSelectDisk(20), 0);
    EXPECT_EQ(FsQueryCurDisk(&drive, &map), 0);
    EXPECT_EQ(drive, 20);
    // Bit 0 is A:, so bits 2 and 19 are C: and T:. Bit 16 is Q:, which is not mapped.
    EXPECT_EQ(map & ((1u << 2) | (1u << 19)), (1u << 2) | (1u << 19));
    EXPECT_EQ(map & (1u << 16), 0u);
    EXPECT_EQ(FsSelectDisk(3), 0);
}

TEST_F(FileSystemTest, VolumeLabelInUpperCase)
{
    ASSERT_TRUE(win::MapDrive('L', temp_.Path().string(), false, false, false, "plans 96"));
    uint8_t info[VolumeLabelLayout::kSize];
    // Drive 12 is L:, counted from A as 1.
    EXPECT_EQ(FsQueryFSInfo(12, 1, info, sizeof info), 0);
    EXPECT_EQ(info[VolumeLabelLayout::kLength], 8);
    EXPECT_STREQ(reinterpret_cast<char*>(info + VolumeLabelLayout::kLabel), "PLANS 96");
    EXPECT_EQ(FsQueryFSInfo(20, 1, info, sizeof info), 1) << "T: has no label";
}

TEST_F(FileSystemTest, MaxHandlesAndCallsNotProvided)
{
    EXPECT_EQ(FsSetMaxHandles(40), 0);
    EXPECT_EQ(FsSetMaxHandles(300), 1);
    EXPECT_EQ(FsSetMaxHandles(20), 0);
    EXPECT_EQ(FsSetFileInfo(5, 1, nullptr, 0), 1);
    EXPECT_EQ(FsSetFSInfo(3, 1, nullptr, 0), 1);
}

TEST_F(FileSystemTest, MoveAndDelete)
{
    temp_.Write("a.txt", "a");
    EXPECT_EQ(FsMove(T("a.txt").c_str(), T("b.txt").c_str(), 0), 0);
    EXPECT_EQ(temp_.Read("b.txt"), "a");
    EXPECT_EQ(FsDelete(T("b.txt").c_str(), 0), 0);
    EXPECT_EQ(FsDelete(T("b.txt").c_str(), 0), win::kDosFileNotFound);
}

}  // namespace
