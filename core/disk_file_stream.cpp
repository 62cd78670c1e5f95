/*
 * Passes transfers on to the DiskFile and remembers the last byte read, so that one step back
 * works without moving the file: StepBackOneByte only marks that byte, and the next ReadBytes
 * hands it out before reading on.
 */
#include "core/disk_file_stream.h"

#include "core/disk_file.h"

Result DiskFileStream::ReadBytes(void* buffer, uint16_t count, uint16_t& countRead)
{
    countRead = 0;
    if (count == 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (lastBytePending_) {
        *out++ = lastByte_;
        lastBytePending_ = false;
        countRead = 1;
        if (--count == 0)
            return 0;
    }
    uint32_t done = 0;
    const uint16_t error = file_.Read(out, count, done);
    countRead = uint16_t(countRead + done);
    // A read that gets nothing leaves the remembered byte as it was, so it can still be stepped
    // back over at end of file.
    if (countRead > 0) {
        lastByte_ = static_cast<uint8_t*>(buffer)[countRead - 1];
        haveLastByte_ = true;
    }
    return error;
}

Result DiskFileStream::WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten)
{
    countWritten = 0;
    // A byte stepped back over is given up: writing goes on where the file stands.
    lastBytePending_ = false;
    haveLastByte_ = false;
    if (count == 0)
        return 0;
    uint32_t done = 0;
    const uint16_t error = file_.Write(buffer, count, done);
    countWritten = uint16_t(done);
    return error;
}

bool DiskFileStream::StepBackOneByte()
{
    if (!haveLastByte_ || lastBytePending_)
        return false;
    lastBytePending_ = true;
    return true;
}
