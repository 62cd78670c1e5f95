// A ByteStream over an open DiskFile, for a String's binary form and text lines. A step back
// over the last byte read is kept in the stream itself (the byte is handed out again by the
// next read), so the file's own position never moves backwards; all reads of the file that
// follow must then go through this stream.
#pragma once

#include "core/byte_stream.h"
#include "core/result.h"

class DiskFile;

class DiskFileStream : public ByteStream {
public:
    explicit DiskFileStream(DiskFile& file) : file_(file) {}

    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override;
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override;
    bool StepBackOneByte() override;

    DiskFile& File() { return file_; }

private:
    DiskFile& file_;
    bool haveLastByte_ = false;
    bool lastBytePending_ = false;
    uint8_t lastByte_ = 0;
};
