/*
 * Maps the Fs calls onto the platform's DOS services, narrowing arguments where the DOS call takes
 * a smaller type. Directory searches are the part with state: FsFindFirst takes a transfer area,
 * FsFindNext continues in it, and CopyToFindBuffer lays each result out as bytes for the caller.
 * The area stays taken after a failure or the last entry, until FsFindClose gives it back.
 * FsQueryFileMode and FsQueryFSInfo search as well, but in an area of their own.
 */
#include "core/file_system.h"

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/dos_find.h"

#include <array>
#include <cstring>
#include <string>

namespace {

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The layer's 40 transfer areas, handed out in nested order.
class FindAreas {
public:
    // The next area, or kFsNoSearchHandle when all are taken.
    uint16_t Take()
    {
        // top_ is one past the highest area in use, so an area freed below it is not handed out
        // again until those above it are freed too.
        if (top_ >= kFsFindAreaCount)
            return kFsNoSearchHandle;
        inUse_[top_] = true;
        return top_++;
    }
    // Gives the area back; the areas above the last one in use become free again.
    void Give(uint16_t handle)
    {
        // A handle out of range, such as kFsNoSearchHandle, or one already given back is ignored,
        // so closing twice does not disturb other searches.
        if (handle >= kFsFindAreaCount || !inUse_[handle])
            return;
        win::DosFindClose(areas_[handle]);
        inUse_[handle] = false;
        // With 0, 1 and 2 in use, giving back 1 leaves top_ at 3; giving back 2 then drops it past
        // both, to 1.
        while (top_ > 0 && !inUse_[top_ - 1])
            --top_;
    }
    win::DosTransferArea* Area(uint16_t handle)
    {
        // Null for a handle that is not in use; FsFindNext turns that into the invalid-handle
        // error.
        return handle < kFsFindAreaCount && inUse_[handle] ? &areas_[handle] : nullptr;
    }
    uint16_t InUse() const
    {
        uint16_t n = 0;
        for (bool used : inUse_)
            n += used;
        return n;
    }

private:
    std::array<win::DosTransferArea, kFsFindAreaCount> areas_{};
    std::array<bool, kFsFindAreaCount> inUse_{};
    uint16_t top_ = 0;
};

FindAreas& Areas()
{
    static FindAreas areas;
    return areas;
}

// Copies the entry of a transfer area into the find buffer; 111 when the name does not fit.
uint16_t CopyToFindBuffer(const win::DosTransferArea& area, void* findBuffer, uint16_t bufferSize)
{
    const std::size_t nameLength = std::strlen(area.longName);
    // The fixed part, the name and its NUL must all fit: an 8-letter name needs 23 + 8 + 1 = 32
    // bytes. The limit of 255 comes from the one-byte length field. Nothing is written when the
    // check fails.
    if (!findBuffer || bufferSize < FindBufferLayout::kName + nameLength + 1 || nameLength > 255)
        return win::kDosBufferTooSmall;
    auto* out = static_cast<uint8_t*>(findBuffer);
    // The transfer area supplies one date and one time, so access and write stamps are the same.
    Put16(out + FindBufferLayout::kAccessDate, area.Date());
    Put16(out + FindBufferLayout::kAccessTime, area.Time());
    Put16(out + FindBufferLayout::kWriteDate, area.Date());
    Put16(out + FindBufferLayout::kWriteTime, area.Time());
    Put32(out + FindBufferLayout::kFileSize, area.Size());
    Put16(out + FindBufferLayout::kAttributes, area.Attribute());
    out[FindBufferLayout::kNameLength] = uint8_t(nameLength);
    std::memcpy(out + FindBufferLayout::kName, area.longName, nameLength + 1);
    return win::kDosOk;
}

}  // namespace

Result FsOpen(const char* path, win::HFILE* handle, uint16_t* action, uint32_t, uint16_t attributes,
                uint16_t openFlags, uint16_t openMode, uint32_t)
{
    win::HFILE opened = win::HFILE_ERROR;
    uint16_t taken = 0;
    // Only the low byte of openMode is passed on, and the initial size is not used. The caller's
    // handle and action are written only on success.
    uint16_t error = win::DosExtendedOpen(path, uint8_t(openMode & 0xFF), attributes, openFlags, opened, &taken);
    if (error == win::kDosOk) {
        if (handle)
            *handle = opened;
        if (action)
            *action = taken;
    }
    return error;
}

Result FsOpen2(const char* path, win::HFILE* handle, uint16_t* action, uint32_t initialSize, uint16_t attributes,
                 uint16_t openFlags, uint32_t openMode, void*)
{
    // The upper half of openMode is dropped here and the extended attributes are ignored.
    return FsOpen(path, handle, action, initialSize, attributes, openFlags, uint16_t(openMode & 0xFFFF), 0);
}

Result FsClose(win::HFILE handle) { return win::DosClose(handle); }

Result FsRead(win::HFILE handle, void* buffer, uint16_t count, uint16_t* countRead)
{
    uint16_t done = 0;
    uint16_t error = win::DosRead(handle, buffer, count, done);
    // After an error the count is reported as 0, whatever the DOS call left in done.
    if (countRead)
        *countRead = error ? 0 : done;
    return error;
}

Result FsWrite(win::HFILE handle, const void* buffer, uint16_t count, uint16_t* countWritten)
{
    uint16_t done = 0;
    uint16_t error = win::DosWrite(handle, buffer, count, done);
    if (countWritten)
        *countWritten = error ? 0 : done;
    return error;
}

Result FsSeek(win::HFILE handle, int32_t distance, uint16_t method, uint32_t* newPosition)
{
    uint32_t position = 0;
    // Clamped rather than cut to a byte: 0x100 would otherwise become 0, a valid seek from the
    // start, whereas 0xFF stays outside the known methods.
    uint16_t error = win::DosSeek(handle, distance, uint8_t(method > 0xFF ? 0xFF : method), position);
    if (!error && newPosition)
        *newPosition = position;
    return error;
}

Result FsCommit(win::HFILE handle) { return win::DosCommit(handle); }

Result FsNewSize(win::HFILE handle, uint32_t size)
{
    // As DOS sets a size: a write of no bytes at that position; then back to where we were.
    uint32_t here = 0;
    uint32_t ignored = 0;
    // The position is saved first, because setting the size moves the file pointer.
    if (uint16_t error = win::DosSeek(handle, 0, win::kDosSeekCurrent, here))
        return error;
    if (uint16_t error = win::DosSeek(handle, int32_t(size), win::kDosSeekStart, ignored))
        return error;
    uint16_t done = 0;
    uint16_t error = win::DosWrite(handle, nullptr, 0, done);
    // The pointer is put back even when the write failed; the write's error then takes precedence
    // over one from this seek.
    uint16_t back = win::DosSeek(handle, int32_t(here), win::kDosSeekStart, ignored);
    return error ? error : back;
}

Result FsQueryFileInfo(win::HFILE handle, uint16_t, void* buffer, uint16_t size)
{
    // Only the bytes up to the end of the size field are needed, 12 + 4 = 16, not the whole
    // 22-byte record.
    if (!buffer || size < FileStatusLayout::kFileSize + 4)
        return win::kDosBufferTooSmall;
    uint32_t end = 0, start = 0;
    // The distance from start to end is the size, so the position returned by a seek to the end is
    // the answer.
    if (uint16_t error = win::DosSeek(handle, 0, win::kDosSeekEnd, end))
        return error;
    if (uint16_t error = win::DosSeek(handle, 0, win::kDosSeekStart, start))
        return error;
    Put32(static_cast<uint8_t*>(buffer) + FileStatusLayout::kFileSize, end);
    return win::kDosOk;
}

Result FsSetFileInfo(win::HFILE, uint16_t, void*, uint16_t) { return 1; }

Result FsSetMaxHandles(uint16_t count) { return win::SetHandleCount(count) == count ? 0 : 1; }

Result FsFindFirst(const char* pattern, uint16_t* handle, uint16_t attributes, void* findBuffer, uint16_t bufferSize,
                     uint16_t* count, uint32_t)
{
    uint16_t area = Areas().Take();
    // Handed out before the search is tried, so a caller that gets an error from the search still
    // holds an area and must close it. When no area is left the handle is kFsNoSearchHandle and
    // count is not touched.
    if (handle)
        *handle = area;
    if (area == kFsNoSearchHandle)
        return 113;  // no more search handles
    uint16_t error = win::DosFindFirst(pattern, attributes, *Areas().Area(area));
    if (!error)
        error = CopyToFindBuffer(*Areas().Area(area), findBuffer, bufferSize);
    // One entry is returned per call, so the count is 1 or 0 and the value passed in is not read.
    if (count)
        *count = error ? 0 : 1;
    return error;
}

Result FsFindNext(uint16_t handle, void* findBuffer, uint16_t bufferSize, uint16_t* count)
{
    win::DosTransferArea* area = Areas().Area(handle);
    if (!area)
        return win::kDosInvalidHandle;
    uint16_t error = win::DosFindNext(*area);
    if (!error)
        error = CopyToFindBuffer(*area, findBuffer, bufferSize);
    if (count)
        *count = error ? 0 : 1;
    return error;
}

Result FsFindClose(uint16_t handle)
{
    Areas().Give(handle);
    return 0;
}

uint16_t FsOpenSearchCount() { return Areas().InUse(); }

Result FsQueryFileMode(const char* path, uint16_t* attributes, uint32_t)
{
    // A local area keeps this query from using up one of the 40 search handles or disturbing an
    // open search.
    win::DosTransferArea own;
    uint16_t error = win::DosFindFirst(path, 0, own);
    if (!error && attributes)
        *attributes = own.Attribute();
    win::DosFindClose(own);
    return error;
}

Result FsSetFileMode(const char* path, uint16_t attributes, uint32_t)
{
    return win::DosSetFileAttributes(path, attributes);
}

Result FsQueryCurDir(uint16_t drive, char* buffer, uint16_t* length)
{
    char text[4096];
    uint16_t error = win::DosGetCurrentDirectory(uint8_t(drive), text, sizeof text);
    if (error)
        return error;
    const std::size_t needed = std::strlen(text) + 1;
    // The room must be read before *length is overwritten with the size needed. With the text
    // "WORK" and a length of 4, the caller gets 111 and a length of 5. A null length counts as no
    // room.
    const uint16_t room = length ? *length : 0;
    if (length)
        *length = uint16_t(needed);
    if (!buffer || needed > room)
        return win::kDosBufferTooSmall;
    std::memcpy(buffer, text, needed);
    return win::kDosOk;
}

Result FsChDir(const char* path, uint32_t) { return win::DosChangeDirectory(path); }

Result FsQueryCurDisk(uint16_t* drive, uint32_t* driveMap)
{
    // DOS counts drives from 0 here, while the Fs calls count from 1 for A.
    if (drive)
        *drive = uint16_t(win::DosGetCurrentDrive() + 1);
    if (driveMap) {
        uint32_t map = 0;
        for (uint8_t i = 0; i < 32; ++i) {
            uint16_t attributes = 0;
            // A drive gets its bit when the query about it succeeds; whether it is remote does not
            // matter. Drives A and C alone give binary 101, which is 5.
            if (win::DosIoctlIsRemote(uint8_t(i + 1), attributes) == win::kDosOk)
                map |= uint32_t(1) << i;
        }
        *driveMap = map;
    }
    return win::kDosOk;
}

Result FsSelectDisk(uint16_t drive)
{
    // Drive 0 selects nothing and still reports success.
    if (drive >= 1)
        win::DosSelectDrive(uint8_t(drive - 1));
    return 0;
}

Result FsMove(const char* oldPath, const char* newPath, uint32_t) { return win::DosRename(oldPath, newPath); }

Result FsDelete(const char* path, uint32_t) { return win::DosDelete(path); }

Result FsQueryFSInfo(uint16_t drive, uint16_t, void* buffer, uint16_t size)
{
    if (!buffer || size < VolumeLabelLayout::kSize)
        return win::kDosBufferTooSmall;
    if (drive < 1 || drive > 26)
        return 1;
    std::string pattern = "A:\\*.*";
    // Drive 3 gives 'A' + 3 - 1 = 'C', so the pattern becomes "C:\*.*". The range check above
    // keeps the letter within A to Z.
    pattern[0] = char('A' + drive - 1);
    win::DosTransferArea own;
    uint16_t error = win::DosFindFirst(pattern.c_str(), win::kDosAttrVolume, own);
    // Closed ahead of the error check, so that both outcomes end the search.
    win::DosFindClose(own);
    if (error)
        return 1;
    auto* out = static_cast<uint8_t*>(buffer);
    // Zeroing the record also ends the label: 12 characters fill bytes 5 to 16 and byte 17 stays
    // NUL.
    std::memset(out, 0, VolumeLabelLayout::kSize);
    std::size_t n = std::strlen(own.longName);
    if (n > 12)
        n = 12;
    for (std::size_t i = 0; i < n; ++i) {
        char c = own.longName[i];
        // Only the letters a to z are raised, 'a' (97) to 'A' (65); other bytes are copied as they
        // are.
        out[VolumeLabelLayout::kLabel + i] = uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    out[VolumeLabelLayout::kLength] = uint8_t(n);
    return win::kDosOk;
}

Result FsSetFSInfo(uint16_t, uint16_t, void*, uint16_t) { return 1; }
