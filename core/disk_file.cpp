/*
 * Keeps one file handle and, when a buffer is set, a block of memory that serves either read-ahead
 * or pending writes, never both at once. Buffered transfers pass through that block and reach the
 * file through BaseRead and BaseWrite; a change of direction first flushes pending bytes or moves
 * the file pointer back to the reader's place. While reading, logicalPosition is the caller's
 * place in the file, with -1 for not known, and the real pointer may be further on. Flush,
 * RewindReadAhead and the base transfers only return their errors; their callers record them
 * through Store.
 */
#include "core/disk_file.h"

#include "core/file_system.h"
#include "core/string.h"
#include "platform/kernel/dos_error.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kLargestBaseTransfer = 0xFFF0;  // the base calls count in 16 bits

}  // namespace

DiskFile::DiskFile() { path_.reserve(255); }

DiskFile::DiskFile(const char* path) : DiskFile() { SetPath(path); }

DiskFile::DiskFile(const String& path) : DiskFile() { SetPath(path); }

DiskFile::DiskFile(int capacity) { path_.reserve(capacity > 0 ? std::size_t(capacity) : 0); }

// Frees memory only. Pending bytes are written and the handle is released by Close, so that has to
// come first.
DiskFile::~DiskFile()
{
    if (buffer_) {
        delete[] buffer_->data;
        delete buffer_;
    }
}

void DiskFile::SetPath(const char* path) { path_ = path ? path : ""; }

void DiskFile::SetPath(const String& path) { path_.assign(path.Text(), std::size_t(path.Length())); }

bool DiskFile::SetBufferSize(uint16_t bytes)
{
    if (buffer_) {
        // Bytes held here are either unwritten or read ahead of the caller, so the block can't be
        // swapped while it has any. Commit or Seek empties it, after which a new size is accepted.
        if (buffer_->readPosition != 0 || buffer_->count != 0)
            return false;
        delete[] buffer_->data;
        buffer_->data = nullptr;
        if (bytes == 0) {
            delete buffer_;
            buffer_ = nullptr;
            return true;
        }
        buffer_->data = new (std::nothrow) uint8_t[bytes];
        if (!buffer_->data) {
            delete buffer_;
            buffer_ = nullptr;
            return false;
        }
        buffer_->capacity = bytes;
        ResetBuffer();
        return true;
    }
    if (bytes == 0)
        return true;
    buffer_ = new (std::nothrow) IoBuffer;
    if (!buffer_)
        return false;
    buffer_->data = new (std::nothrow) uint8_t[bytes];
    if (!buffer_->data) {
        delete buffer_;
        buffer_ = nullptr;
        return false;
    }
    buffer_->capacity = bytes;
    ResetBuffer();
    return true;
}

uint16_t DiskFile::BufferSize() const { return buffer_ ? buffer_->capacity : 0; }

// Drops whatever the buffer holds without writing it; callers that want pending bytes kept call
// Flush first. The cleared logicalPosition makes the next buffered Read ask the system where the
// file stands.
void DiskFile::ResetBuffer()
{
    if (!buffer_)
        return;
    buffer_->direction = kReading;
    buffer_->readPosition = 0;
    buffer_->count = 0;
    buffer_->logicalPosition = -1;
}

Result DiskFile::OpenWith(uint16_t mode, uint16_t openFlags)
{
    if (!IsClosed())
        (void)Close();  // a file still open is let go; its writer asked Close for their fate
    mode_ = mode;
    ResetBuffer();
    if (path_.empty())
        return Store(win::kDosPathNotFound);
    if (path_.size() > 0x7FFF)
        return Store(kFileErrorPathTooLong);
    win::HFILE handle = -1;
    uint16_t action = 0;
    uint16_t error = FsOpen(path_.c_str(), &handle, &action, 0, 0, openFlags, mode, 0);
    // Set only on success, so IsClosed stays true after a failed open.
    if (!error)
        handle_ = handle;
    return Store(error);
}

Result DiskFile::Open(uint16_t mode) { return OpenWith(mode, kFsOpenExisting); }
Result DiskFile::Create(uint16_t mode) { return OpenWith(mode, kFsCreateOrReplace); }
Result DiskFile::CreateNew(uint16_t mode) { return OpenWith(mode, kFsCreateNew); }

Result DiskFile::Flush()
{
    if (!buffer_ || buffer_->direction != kWriting || buffer_->count == 0)
        return 0;
    uint32_t done = 0;
    uint16_t error = BaseWrite(buffer_->data, buffer_->count, done);
    if (!error && done < buffer_->count)
        error = kFileErrorDiskFull;
    // Emptied even after a failure, so a later Flush or Close doesn't write the same bytes again.
    buffer_->count = 0;
    return error;
}

// Read-ahead leaves the system's file pointer past what the caller has consumed. If 100 bytes were
// read from the start through a 512-byte block, the pointer is at 512 and logicalPosition at 100,
// so the seek goes to 100. With nothing unread the two already agree.
Result DiskFile::RewindReadAhead()
{
    if (!buffer_ || buffer_->direction != kReading || buffer_->logicalPosition < 0)
        return 0;
    uint16_t unread = uint16_t(buffer_->count - buffer_->readPosition);
    if (unread == 0)
        return 0;
    uint32_t ignored = 0;
    return FsSeek(handle_, buffer_->logicalPosition, 0, &ignored);
}

Result DiskFile::Close()
{
    if (IsClosed())
        return Store(win::kDosInvalidHandle);
    // Flush needs the open handle, so it comes before FsClose. Its error is kept apart because the
    // close must go ahead regardless.
    uint16_t flushError = Flush();
    ResetBuffer();
    uint16_t closeError = FsClose(handle_);
    handle_ = -1;
    return Store(flushError ? flushError : closeError);
}

Result DiskFile::Commit()
{
    // Depending on the direction, at least one of these two steps does nothing. Both need the
    // buffer's state, so ResetBuffer comes after them; FsCommit runs even when one of them failed.
    uint16_t flushError = Flush();
    uint16_t rewindError = RewindReadAhead();
    ResetBuffer();
    uint16_t commitError = FsCommit(handle_);
    return Store(flushError ? flushError : rewindError ? rewindError : commitError);
}

Result DiskFile::Seek(uint32_t position)
{
    uint16_t flushError = Flush();
    ResetBuffer();
    uint32_t ignored = 0;
    // After a failed seek, or for a position too large for the signed field, logicalPosition stays
    // -1 and the next buffered Read asks the system instead.
    uint16_t seekError = FsSeek(handle_, int32_t(position), 0, &ignored);
    // The reader's place is known from here on, whatever the position.
    if (buffer_ && !seekError && position <= 0x7FFFFFFF)
        buffer_->logicalPosition = int32_t(position);
    return Store(flushError ? flushError : seekError);
}

Result DiskFile::Truncate()
{
    ResetBuffer();
    uint16_t error = FsNewSize(handle_, 0);
    uint32_t ignored = 0;
    if (!error)
        error = FsSeek(handle_, 0, 0, &ignored);
    return Store(error);
}

uint32_t DiskFile::GetSize()
{
    // Pending writes belong to the size; the position (and with it the read-ahead) is kept.
    uint16_t error = Flush();
    if (buffer_ && buffer_->direction == kWriting)
        ResetBuffer();
    uint32_t here = 0;
    if (!error)
        error = FsSeek(handle_, 0, 1, &here);
    uint8_t status[FileStatusLayout::kSize] = {};
    if (!error)
        error = FsQueryFileInfo(handle_, 1, status, sizeof status);
    uint32_t ignored = 0;
    uint16_t back = FsSeek(handle_, int32_t(here), 0, &ignored);
    (void)Store(error ? error : back);  // kept as the last error, answered as size 0
    // An empty file also gives 0; LastError tells the two apart.
    if (lastError_)
        return 0;
    const uint8_t* p = status + FileStatusLayout::kFileSize;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Result DiskFile::SetAttributes(uint16_t attributes) { return Store(FsSetFileMode(path_.c_str(), attributes, 0)); }

Result DiskFile::QueryAttributes(uint16_t& attributes)
{
    return Store(FsQueryFileMode(path_.c_str(), &attributes, 0));
}

// Splits the transfer because FsRead counts in 16 bits: 100000 bytes go as 65520 and then 34480. A
// piece that comes back short ends the loop without an error, so callers must compare done with
// count.
Result DiskFile::BaseRead(void* buffer, uint32_t count, uint32_t& done)
{
    done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < count) {
        uint16_t piece = uint16_t(count - done > kLargestBaseTransfer ? kLargestBaseTransfer : count - done);
        uint16_t got = 0;
        if (uint16_t error = FsRead(handle_, out + done, piece, &got))
            return error;
        done += got;
        if (got < piece)
            break;
    }
    return 0;
}

// Splits like BaseRead. A short piece still gives result 0; the callers compare the counts and
// turn that into kFileErrorDiskFull.
Result DiskFile::BaseWrite(const void* buffer, uint32_t count, uint32_t& done)
{
    done = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        uint16_t piece = uint16_t(count - done > kLargestBaseTransfer ? kLargestBaseTransfer : count - done);
        uint16_t put = 0;
        if (uint16_t error = FsWrite(handle_, in + done, piece, &put))
            return error;
        done += put;
        if (put < piece)
            break;
    }
    return 0;
}

// Serves the request from the read-ahead first, then refills the block or, when the rest is at
// least a block long, reads straight into the caller's memory. With capacity 512 at position 0, a
// read of 100 loads 512 and leaves 412 unread; a following read of 600 takes those 412, refills
// and copies 188 more, so logicalPosition becomes 700. At end of file the result is still 0 and
// countRead is smaller than asked.
Result DiskFile::Read(void* buffer, uint32_t n, uint32_t& countRead)
{
    countRead = 0;
    if (!buffer_)
        return Store(BaseRead(buffer, n, countRead));
    auto* out = static_cast<uint8_t*>(buffer);
    IoBuffer& b = *buffer_;
    if (b.direction == kWriting) {
        uint16_t error = Flush();
        ResetBuffer();
        if (error)
            return Store(error);
    }
    // Know where the reader stands before reading ahead, so that a later write or commit can
    // put the file pointer back there.
    if (b.logicalPosition < 0) {
        uint32_t here = 0;
        if (uint16_t error = FsSeek(handle_, 0, 1, &here))
            return Store(error);
        b.logicalPosition = int32_t(here - (b.count - b.readPosition));
    }
    uint32_t avail = uint32_t(b.count - b.readPosition);
    if (n >= avail) {
        if (avail > 0) {
            std::memcpy(out, b.data + b.readPosition, avail);
            out += avail;
            n -= avail;
            countRead += avail;
        }
        b.readPosition = 0;
        b.count = 0;
        if (n < b.capacity) {
            uint32_t got = 0;
            uint16_t error = BaseRead(b.data, b.capacity, got);
            b.count = uint16_t(got);
            if (error) {
                // Bytes already copied out still count as read, so the caller's place moves past
                // them although the refill failed.
                b.count = 0;
                b.logicalPosition += int32_t(countRead);
                return Store(error);
            }
            if (b.count < n)
                n = b.count;
        }
    }
    if (n < b.capacity) {
        std::memcpy(out, b.data + b.readPosition, n);
        b.readPosition = uint16_t(b.readPosition + n);
        countRead += n;
    } else {
        uint32_t got = 0;
        uint16_t error = BaseRead(out, n, got);
        countRead += got;
        if (error) {
            b.logicalPosition += int32_t(countRead);
            return Store(error);
        }
    }
    b.logicalPosition += int32_t(countRead);
    return Store(0);
}

// Collects bytes in the block and writes it out when it fills; a remainder of a block or more goes
// straight to the file. With capacity 512 and 500 bytes pending, a write of 100 adds 12, writes
// 512 and leaves 88 pending. countWritten includes bytes that are only buffered, so a full disk
// may show up as late as Close.
Result DiskFile::Write(const void* buffer, uint32_t n, uint32_t& countWritten)
{
    countWritten = 0;
    if (!buffer_) {
        uint16_t error = BaseWrite(buffer, n, countWritten);
        return Store(!error && countWritten < n ? kFileErrorDiskFull : error);
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    IoBuffer& b = *buffer_;
    if (b.direction == kReading) {
        // The file pointer stands after the read-ahead: put it after the last byte read.
        uint16_t error = 0;
        // With -1 no buffered read has moved the pointer since the last reset, so there is nothing
        // to take back.
        if (b.logicalPosition != -1) {
            uint32_t ignored = 0;
            error = FsSeek(handle_, b.logicalPosition, 0, &ignored);
        }
        ResetBuffer();
        b.direction = kWriting;
        if (error)
            return Store(error);
    }
    uint32_t space = uint32_t(b.capacity - b.count);
    if (n >= space) {
        if (space > 0) {
            std::memcpy(b.data + b.count, in, space);
            b.count = uint16_t(b.count + space);
            countWritten += space;
            in += space;
            n -= space;
        }
        uint32_t done = 0;
        uint16_t held = b.count;
        uint16_t error = BaseWrite(b.data, held, done);
        b.count = 0;
        if (error)
            return Store(error);
        if (done < held)
            return Store(kFileErrorDiskFull);
    }
    if (n < b.capacity) {
        std::memcpy(b.data + b.count, in, n);
        b.count = uint16_t(b.count + n);
        countWritten += n;
    } else {
        uint32_t done = 0;
        uint16_t error = BaseWrite(in, n, done);
        countWritten += done;
        if (error)
            return Store(error);
        if (done < n)
            return Store(kFileErrorDiskFull);
    }
    return Store(0);
}

// Reaching the end of the file early gives false with LastError 0, while a failed transfer leaves
// its code there.
bool DiskFile::ReadExact(void* buffer, uint32_t count)
{
    uint32_t done = 0;
    return Read(buffer, count, done) == 0 && done == count;
}

bool DiskFile::WriteExact(const void* buffer, uint32_t count)
{
    uint32_t done = 0;
    return Write(buffer, count, done) == 0 && done == count;
}

Result DiskFile::ReadBytes(void* buffer, uint16_t count, uint16_t& countRead)
{
    uint32_t done = 0;
    uint16_t error = Read(buffer, count, done);
    countRead = uint16_t(done);
    return error;
}

Result DiskFile::WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten)
{
    uint32_t done = 0;
    uint16_t error = Write(buffer, count, done);
    countWritten = uint16_t(done);
    return error;
}

bool DiskFile::StepBackOneByte()
{
    if (IsClosed())
        return false;
    if (!buffer_) {
        uint32_t ignored = 0;
        return FsSeek(handle_, -1, 1, &ignored) == 0;
    }
    IoBuffer& b = *buffer_;
    // The place is known only after a buffered read or a Seek, and at position 0 there is nothing
    // to step back over.
    if (b.direction != kReading || b.logicalPosition <= 0)
        return false;
    if (b.readPosition > 0) {
        --b.readPosition;
        --b.logicalPosition;
        return true;
    }
    // The byte came before what the buffer now holds: go back in the file.
    return Seek(uint32_t(b.logicalPosition - 1)) == 0;
}
