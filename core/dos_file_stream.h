// A ByteStream straight over a DOS file handle, unbuffered. The caller opens and closes the
// handle; the stream only reads and writes through it.
#pragma once

#include "core/byte_stream.h"
#include "core/result.h"
#include "platform/kernel/win_types.h"

class DosFileStream : public ByteStream {
public:
    explicit DosFileStream(win::HFILE handle) : handle_(handle) {}

    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override;
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override;
    bool StepBackOneByte() override;

    win::HFILE Handle() const { return handle_; }

private:
    win::HFILE handle_;
};
