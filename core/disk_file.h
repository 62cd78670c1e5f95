// DiskFile: a file of the system with its path, open mode, the last error and an optional
// read/write buffer, on the file-system layer's base calls. Every record reader and writer
// of the file formats goes through ReadExact / WriteExact, field by field; with a buffer
// those small transfers become memory copies.
//
// Results are DOS error codes (0 success), plus 112 for a write that wrote fewer bytes than
// asked (a full disk). A DiskFile is the ByteStream on which Strings read and write their
// stored forms.
#pragma once

#include "core/byte_stream.h"
#include "core/result.h"
#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>

class String;

// Open modes: the DOS access and sharing byte.
constexpr uint16_t kFileReadDenyNone = 0x40;
constexpr uint16_t kFileReadWriteDenyAll = 0x12;
constexpr uint16_t kFileReadWriteDenyWrite = 0x22;

constexpr uint16_t kFileErrorDiskFull = 112;
constexpr uint16_t kFileErrorPathTooLong = 206;

class DiskFile : public ByteStream {
public:
    DiskFile();
    explicit DiskFile(const String& path);
    explicit DiskFile(const char* path);
    explicit DiskFile(int capacity);
    ~DiskFile() override;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    bool IsClosed() const { return handle_ == -1; }
    // The path is held whole however long it is.
    void SetPath(const char* path);
    void SetPath(const String& path);
    const char* Path() const { return path_.c_str(); }
    uint16_t Mode() const { return mode_; }
    uint16_t LastError() const { return lastError_; }
    win::HFILE Handle() const { return handle_; }

    // Gives the file a buffer of bytes (0 removes it). Refused while the buffer holds data;
    // FALSE (and no buffer) when memory runs out.
    bool SetBufferSize(uint16_t bytes);
    uint16_t BufferSize() const;

    // Opens an existing file / creates or replaces / creates a file that must not exist.
    // The mode is the DOS access and sharing byte. A file still open is closed first.
    Result Open(uint16_t mode = kFileReadDenyNone);
    Result Create(uint16_t mode = kFileReadWriteDenyAll);
    Result CreateNew(uint16_t mode = kFileReadWriteDenyAll);
    // Writes what the buffer holds and closes; the file is closed afterwards even when
    // closing failed. The first error is returned.
    Result Close();
    // Writes what the buffer holds and commits the file to disk.
    Result Commit();
    // Moves to position from the start (pending writes are written first).
    Result Seek(uint32_t position);
    // Drops pending writes and cuts the file to length 0; the next transfer is at the start.
    Result Truncate();
    // The file's size including pending writes, or 0 on error; the file position is kept.
    uint32_t GetSize();
    Result SetAttributes(uint16_t attributes);
    Result QueryAttributes(uint16_t& attributes);

    Result Read(void* buffer, uint32_t count, uint32_t& countRead);
    Result Write(const void* buffer, uint32_t count, uint32_t& countWritten);
    [[nodiscard]] bool ReadExact(void* buffer, uint32_t count);
    [[nodiscard]] bool WriteExact(const void* buffer, uint32_t count);

    // The stream of a String's stored forms.
    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override;
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override;
    bool StepBackOneByte() override;

private:
    struct IoBuffer {
        uint16_t direction = 0;  // 0 reading, 1 writing
        uint16_t readPosition = 0;
        uint16_t count = 0;
        uint16_t capacity = 0;
        int32_t logicalPosition = -1;
        uint8_t* data = nullptr;
    };
    static constexpr uint16_t kReading = 0;
    static constexpr uint16_t kWriting = 1;

    Result OpenWith(uint16_t mode, uint16_t openFlags);
    void ResetBuffer();
    // Writes pending bytes; 112 when fewer were written. The count is 0 afterwards.
    Result Flush();
    // Before the read-ahead is dropped: moves the file pointer back to the reader's place.
    Result RewindReadAhead();
    // Unbuffered transfers, in pieces that the base calls take.
    Result BaseRead(void* buffer, uint32_t count, uint32_t& done);
    Result BaseWrite(const void* buffer, uint32_t count, uint32_t& done);
    Result Store(uint16_t error)
    {
        lastError_ = error;
        return error;
    }

    win::HFILE handle_ = -1;
    std::string path_;
    uint16_t mode_ = kFileReadDenyNone;
    uint16_t lastError_ = 0;
    IoBuffer* buffer_ = nullptr;
};
