// What a String's stored forms need of an open file: reads and writes of byte runs with DOS
// error codes as results, and one step back over the last byte read (a line reader looks one
// byte past a carriage return). The buffered disk file and DosFileStream implement it.
#pragma once

#include "core/result.h"

#include <cstdint>

class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Reads up to count bytes; countRead says how many came (fewer at the end of the file).
    // Returns 0 or a DOS error code.
    virtual Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) = 0;
    // Writes count bytes; countWritten says how many went (fewer on a full disk).
    // Returns 0 or a DOS error code.
    virtual Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) = 0;
    // Moves back over the one byte read last, so that the next read delivers it again.
    // False when that cannot be done.
    virtual bool StepBackOneByte() = 0;
};
