// BitSet: a set of bit flags over a caller's bytes (task numbers met while a file is read or
// projects are merged). Bit i lives in byte i / 8 under the mask 128 >> (i % 8), counted from
// the most significant bit of each byte. The set never allocates or frees the bytes, and the
// caller clears them.
#pragma once

#include <cstdint>

class BitSet {
public:
    // bitCount bits over buffer (null for an empty set); the buffer holds bitCount / 8 bytes.
    BitSet(uint8_t* buffer, int32_t bitCount);

    void Set(int32_t i);
    bool Test(int32_t i) const;
    // Clears first..last inclusive, cut to the set's range; nothing when last < first.
    void ClearRange(int32_t first, int32_t last);

    int16_t LastIndex() const { return lastIndex_; }
    int16_t ByteCount() const { return byteCount_; }

private:
    bool Holds(int32_t i) const { return buffer_ && i >= 0 && i <= lastIndex_; }

    uint8_t* buffer_;
    int16_t lastIndex_;
    int16_t byteCount_;
};
