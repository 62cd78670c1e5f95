// Little-endian stored forms, field by field: a small writer and reader over a byte stream
// that remember the first failure, so that a record is written or read as a sequence of
// calls and checked once.
#pragma once

#include <cstdint>

class ByteStream;
class String;

class StoredWriter {
public:
    explicit StoredWriter(ByteStream& stream) : stream_(stream) {}

    void Bytes(const void* bytes, uint16_t count);
    void I8(uint8_t value) { Bytes(&value, 1); }
    void I16(int16_t value);
    void I32(int32_t value);
    void F64(double value);
    void Zeros(uint16_t count);
    void Text(const String& text);
    // 0, or 1 once a write failed.
    uint16_t Result() const { return result_; }
    bool Ok() const { return result_ == 0; }

private:
    ByteStream& stream_;
    uint16_t result_ = 0;
};

class StoredReader {
public:
    explicit StoredReader(ByteStream& stream) : stream_(stream) {}

    void Bytes(void* bytes, uint16_t count);
    uint8_t U8();
    int16_t I16();
    int32_t I32();
    double F64();
    void Skip(uint16_t count);
    // A String in its binary form; a longer text than maxChars is a bad record.
    void Text(String& text, uint16_t maxChars = 32000);
    // 0, 1 (short read or bad record) or 2 (no memory), the first failure's.
    uint16_t Result() const { return result_; }
    bool Ok() const { return result_ == 0; }
    void Fail(uint16_t result)
    {
        if (result_ == 0)
            result_ = result;
    }

private:
    ByteStream& stream_;
    uint16_t result_ = 0;
};

// The same encodings on a memory buffer.
void PutI16(uint8_t* at, int16_t value);
void PutI32(uint8_t* at, int32_t value);
void PutF64(uint8_t* at, double value);
int16_t GetI16(const uint8_t* at);
int32_t GetI32(const uint8_t* at);
double GetF64(const uint8_t* at);
