/*
 * Runs a directory search one entry at a time: First opens it, Next continues it, and both fill
 * the caller's DirEntry from the single find buffer inside the FileObject. An entry takes name,
 * date and time when it is filled but reads attributes and size through a pointer to that buffer,
 * so after a further step an older entry reports the newer file's attributes and size.
 */
#include "core/file_object.h"

#include "core/dos_path.h"

namespace {

constexpr uint16_t kDirectoryBit = 0x10;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

DirEntry::DirEntry() : name_(255), directory_(255), fullPath_(255) {}

void DirEntry::SetDirectory(const String& dir)
{
    directory_ = dir;
    RebuildFullPath();
}

void DirEntry::SetName(const String& name)
{
    name_ = name;
    RebuildFullPath();
}

void DirEntry::RebuildFullPath()
{
    // A path that cannot be joined leaves the full path empty, so no stale path from an earlier
    // name remains.
    if (!JoinPath(fullPath_, directory_, name_))
        fullPath_.Clear();
}

uint16_t DirEntry::Attributes() const { return findBuffer_ ? uint16_t(findBuffer_[FindBufferLayout::kAttributes]) : 0; }

uint32_t DirEntry::Size() const
{
    if (!findBuffer_)
        return 0;
    const uint8_t* p = findBuffer_ + FindBufferLayout::kFileSize;
    // Lowest byte first: the bytes 00 10 00 00 give 0x1000, which is 4096.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void DirEntry::Fill(const uint8_t* findBuffer)
{
    findBuffer_ = findBuffer;
    date_ = Get16(findBuffer + FindBufferLayout::kWriteDate);
    time_ = Get16(findBuffer + FindBufferLayout::kWriteTime);
    SetName(String(reinterpret_cast<const char*>(findBuffer + FindBufferLayout::kName)));
}

FileObject::FileObject(const String& pattern, uint16_t attributeMask) : attributeMask_(attributeMask), pattern_(pattern)
{}

FileObject::~FileObject() { CloseSearch(); }

void FileObject::CloseSearch()
{
    if (findHandle_ != kFsNoSearchHandle)
        (void)FsFindClose(findHandle_);  // the search is over either way
    findHandle_ = kFsNoSearchHandle;
}

bool FileObject::First(DirEntry& entry, bool wholeDirectory)
{
    // One search at a time: a search still open goes first, so that no area stays taken.
    CloseSearch();
    String dir, name;
    if (SplitDirAndName(pattern_, dir, name) & kPathPartTooLong)
        return false;
    // Set before Fill, because Fill sets only the name and the full path is rebuilt from both.
    entry.SetDirectory(dir);
    String search;
    uint16_t mask = attributeMask_;
    if (wholeDirectory) {
        if (!JoinPath(search, dir, String("*.*")))
            return false;
    } else {
        search = pattern_;
        // Clears just the directory bit: a mask of 0x37 becomes 0x27.
        mask = uint16_t(mask & ~kDirectoryBit);
    }
    searchCount_ = 1;
    uint16_t handle = kFsNoSearchHandle;
    uint16_t error = FsFindFirst(search.Text(), &handle, mask, findBuffer_, sizeof findBuffer_, &searchCount_, 0);
    // Stored before the error check: FsFindFirst hands out an area even when nothing matches, and
    // CloseSearch can give it back only through findHandle_.
    findHandle_ = handle;
    if (error) {
        CloseSearch();
        return false;
    }
    entry.Fill(findBuffer_);
    return true;
}

bool FileObject::Next(DirEntry& entry)
{
    if (findHandle_ == kFsNoSearchHandle)
        return false;
    searchCount_ = 1;
    if (FsFindNext(findHandle_, findBuffer_, sizeof findBuffer_, &searchCount_) != 0) {
        CloseSearch();
        return false;
    }
    entry.Fill(findBuffer_);
    return true;
}
