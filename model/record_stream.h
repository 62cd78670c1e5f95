// The byte streams that stored records are written to and read from, field by field: a file
// of the file layer or a block in memory. Integers are little-endian; a text is its 2-byte
// length, its characters and a terminating zero.
#pragma once

#include "core/result.h"
#include "model/record_string.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Error states of a record read: 0 good, 1 bad or short record, 2 out of memory.
namespace RecordError {
inline constexpr uint16_t Good = 0;
inline constexpr uint16_t BadRecord = 1;
inline constexpr uint16_t OutOfMemory = 2;
}  // namespace RecordError

// The file result of a damaged file.
inline constexpr uint16_t kFileFormatError = 501;

// The longest text a stored record may hold.
inline constexpr uint16_t kMaxStoredTextChars = 32000;

class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // True when all count bytes were written.
    virtual bool WriteExact(const void* bytes, std::size_t count) = 0;

    // 0, or 1 when the text could not be written whole.
    Result WriteString(const RecordString& text);
};

class RecordReader {
public:
    virtual ~RecordReader() = default;
    // True when exactly count bytes were read.
    virtual bool ReadExact(void* bytes, std::size_t count) = 0;

    // 0; 1 for a short read, a length above maxChars or a missing terminator; 2 when the text
    // cannot be held. The text is changed only on success.
    Result ReadString(RecordString& text, uint16_t maxChars = kMaxStoredTextChars);
};

// A record stream held in memory: written at the end, read from a position.
class MemoryRecordStream final : public RecordWriter, public RecordReader {
public:
    MemoryRecordStream() = default;
    explicit MemoryRecordStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool WriteExact(const void* bytes, std::size_t count) override;
    bool ReadExact(void* bytes, std::size_t count) override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }
    void Rewind() { position_ = 0; }

private:
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Little-endian packing of a fixed block.
class BlockWriter {
public:
    BlockWriter(uint8_t* block, std::size_t size) : block_(block), size_(size) {}
    void Put8(uint8_t v);
    void Put16(int16_t v);
    void Put32(int32_t v);
    std::size_t Used() const { return used_; }

private:
    uint8_t* block_;
    std::size_t size_;
    std::size_t used_ = 0;
};

class BlockReader {
public:
    BlockReader(const uint8_t* block, std::size_t size) : block_(block), size_(size) {}
    uint8_t Get8();
    int16_t Get16();
    int32_t Get32();
    std::size_t Used() const { return used_; }

private:
    const uint8_t* block_;
    std::size_t size_;
    std::size_t used_ = 0;
};
