// Fixed little-endian blocks of the settings file's binary form, built and taken apart field
// by field.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

class StoredBlockWriter {
public:
    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Short(int16_t value) { Unsigned(uint16_t(value), 2); }
    void Long(int32_t value) { Unsigned(uint32_t(value), 4); }
    void Double(double value) { Unsigned(std::bit_cast<uint64_t>(value), 8); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void Unsigned(uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes_.push_back(uint8_t(value >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

// Reads a block of known length from its start; the caller made sure it is whole.
class StoredBlockReader {
public:
    explicit StoredBlockReader(const uint8_t* bytes) : bytes_(bytes) {}
    uint8_t Byte() { return bytes_[at_++]; }
    int16_t Short() { return int16_t(uint16_t(Unsigned(2))); }
    int32_t Long() { return int32_t(uint32_t(Unsigned(4))); }
    double Double() { return std::bit_cast<double>(Unsigned(8)); }

private:
    uint64_t Unsigned(int count)
    {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= uint64_t(bytes_[at_++]) << (8 * i);
        return value;
    }
    const uint8_t* bytes_;
    size_t at_ = 0;
};
