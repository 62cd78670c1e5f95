/*
 * Turns numbers into little-endian bytes and back by shifting, so the stored form doesn't depend
 * on the machine's byte order. The writer and reader send their fields through Bytes, where a
 * stream failure or short count sets a result that makes later calls do no stream work. Strings go
 * through their own binary form but set the same result.
 */
#include "resource/stored_bytes.h"

#include "core/byte_stream.h"
#include "core/string.h"

#include <cstring>

void PutI16(uint8_t* at, int16_t value)
{
    // The unsigned copy gives the shifts a defined bit pattern: -2 becomes 0xFFFE and is stored as
    // FE FF.
    uint16_t v = uint16_t(value);
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void PutI32(uint8_t* at, int32_t value)
{
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

void PutF64(uint8_t* at, double value)
{
    uint64_t v;
    // Copies the bit pattern of the double, not its numeric value, so the shifts can work on an
    // integer.
    std::memcpy(&v, &value, sizeof v);
    for (int i = 0; i < 8; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

int16_t GetI16(const uint8_t* at) { return int16_t(uint16_t(at[0] | (at[1] << 8))); }

int32_t GetI32(const uint8_t* at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(at[i]) << (8 * i);
    return int32_t(v);
}

double GetF64(const uint8_t* at)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(at[i]) << (8 * i);
    double value;
    std::memcpy(&value, &v, sizeof value);
    return value;
}

void StoredWriter::Bytes(const void* bytes, uint16_t count)
{
    if (result_ != 0 || count == 0)
        return;
    uint16_t written = 0;
    if (stream_.WriteBytes(bytes, count, written) != 0 || written != count)
        result_ = 1;
}

void StoredWriter::I16(int16_t value)
{
    uint8_t b[2];
    PutI16(b, value);
    Bytes(b, 2);
}

void StoredWriter::I32(int32_t value)
{
    uint8_t b[4];
    PutI32(b, value);
    Bytes(b, 4);
}

void StoredWriter::F64(double value)
{
    uint8_t b[8];
    PutF64(b, value);
    Bytes(b, 8);
}

void StoredWriter::Zeros(uint16_t count)
{
    static const uint8_t zeros[16] = {};
    // Goes out in pieces of at most 16 bytes, so 40 zeros take writes of 16, 16 and 8; a failure
    // ends the loop.
    while (count > 0 && result_ == 0) {
        uint16_t n = count < 16 ? count : 16;
        Bytes(zeros, n);
        count = uint16_t(count - n);
    }
}

void StoredWriter::Text(const String& text)
{
    if (result_ == 0 && text.Write(stream_) != 0)
        result_ = 1;
}

// After a failure the whole buffer is zero, even where part of it was read, so the number readers
// return 0 rather than leftover bytes.
void StoredReader::Bytes(void* bytes, uint16_t count)
{
    if (result_ != 0) {
        std::memset(bytes, 0, count);
        return;
    }
    uint16_t got = 0;
    if (count && (stream_.ReadBytes(bytes, count, got) != 0 || got != count)) {
        result_ = 1;
        std::memset(bytes, 0, count);
    }
}

uint8_t StoredReader::U8()
{
    uint8_t b = 0;
    Bytes(&b, 1);
    return b;
}

int16_t StoredReader::I16()
{
    uint8_t b[2];
    Bytes(b, 2);
    return GetI16(b);
}

int32_t StoredReader::I32()
{
    uint8_t b[4];
    Bytes(b, 4);
    return GetI32(b);
}

double StoredReader::F64()
{
    uint8_t b[8];
    Bytes(b, 8);
    return GetF64(b);
}

void StoredReader::Skip(uint16_t count)
{
    uint8_t b[16];
    while (count > 0 && result_ == 0) {
        uint16_t n = count < 16 ? count : 16;
        Bytes(b, n);
        count = uint16_t(count - n);
    }
}

void StoredReader::Text(String& text, uint16_t maxChars)
{
    if (result_ != 0)
        return;
    // Reads into a local string, so the caller's text changes only when the read succeeds and the
    // length fits.
    String read;
    int16_t result = read.Read(stream_);
    if (result != 0) {
        result_ = uint16_t(result);
        return;
    }
    if (read.Length() > maxChars) {
        result_ = 1;
        return;
    }
    text = read;
}
