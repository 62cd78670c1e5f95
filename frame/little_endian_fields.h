// Fixed little-endian fields of the settings records: a reader and a writer over a byte
// block, and whole-block transfers through a ByteStream.
#pragma once

#include <cstdint>

#include "core/byte_stream.h"

// Each call moves at_ past the bytes it took, so calls must follow the record's field order. No
// length is kept: the caller's block must cover every field read and outlive the reader.
class LittleEndianReader {
public:
    explicit LittleEndianReader(const uint8_t* bytes) : bytes_(bytes) {}
    uint8_t Byte() { return bytes_[at_++]; }
    int16_t Short()
    {
        const uint16_t low = Byte();
        const uint16_t high = Byte();
        // Bytes FE FF give 0xFFFE, which is -2.
        return int16_t(uint16_t(low | high << 8));
    }
    int32_t Long()
    {
        // The cast to uint16_t stops sign extension: a low half of 0x8000 would otherwise fill the
        // high half with ones.
        const uint32_t low = uint16_t(Short());
        const uint32_t high = uint16_t(Short());
        return int32_t(low | high << 16);
    }

private:
    const uint8_t* bytes_;
    int at_ = 0;
};

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(uint8_t* bytes) : bytes_(bytes) {}
    void Byte(uint8_t value) { bytes_[at_++] = value; }
    void Short(int16_t value)
    {
        Byte(uint8_t(uint16_t(value) & 0xFF));
        Byte(uint8_t(uint16_t(value) >> 8));
    }
    void Long(int32_t value)
    {
        Short(int16_t(uint16_t(uint32_t(value) & 0xFFFF)));
        Short(int16_t(uint16_t(uint32_t(value) >> 16)));
    }

private:
    uint8_t* bytes_;
    int at_ = 0;
};

// A short transfer fails too: 10 bytes of 12 give false although the stream reports no error.
[[nodiscard]] inline bool ReadExactBytes(ByteStream& file, void* bytes, uint16_t count)
{
    uint16_t done = 0;
    return file.ReadBytes(bytes, count, done) == 0 && done == count;
}

[[nodiscard]] inline bool WriteExactBytes(ByteStream& file, const void* bytes, uint16_t count)
{
    uint16_t done = 0;
    return file.WriteBytes(bytes, count, done) == 0 && done == count;
}
