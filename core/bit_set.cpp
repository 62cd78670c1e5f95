/*
 * Keeps bit flags in bytes the caller owns, with every access limited to the range fixed at
 * construction. Indexes outside it are ignored when setting and read as clear.
 */
#include "core/bit_set.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kMaxBits = 32767;

uint8_t MaskOf(int32_t i) { return uint8_t(0x80u >> (i % 8)); }

}  // namespace

// A count of zero or less gives a last index of -1, so Holds refuses every index.
BitSet::BitSet(uint8_t* buffer, int32_t bitCount)
    : buffer_(buffer), lastIndex_(int16_t(std::clamp(bitCount, int32_t(0), kMaxBits) - 1)),
      byteCount_(int16_t(std::clamp(bitCount, int32_t(0), kMaxBits) / 8))
{}

void BitSet::Set(int32_t i)
{
    if (Holds(i))
        buffer_[i / 8] |= MaskOf(i);
}

bool BitSet::Test(int32_t i) const { return Holds(i) && (buffer_[i / 8] & MaskOf(i)) != 0; }

void BitSet::ClearRange(int32_t first, int32_t last)
{
    first = std::max(first, int32_t(0));
    last = std::min(last, int32_t(lastIndex_));
    if (!buffer_ || last < first)
        return;
    // Single bits up to the first byte boundary, whole bytes, then single bits again.
    int32_t i = first;
    for (; i <= last && i % 8 != 0; ++i)
        buffer_[i / 8] &= uint8_t(~MaskOf(i));
    // For 5..20, bits 5 to 7 go singly, (21 - 8) / 8 = 1 whole byte is zeroed, and bits 16 to 20
    // follow singly.
    const int32_t wholeBytes = (last + 1 - i) / 8;
    if (wholeBytes > 0) {
        std::memset(buffer_ + i / 8, 0, std::size_t(wholeBytes));
        i += wholeBytes * 8;
    }
    for (; i <= last; ++i)
        buffer_[i / 8] &= uint8_t(~MaskOf(i));
}
