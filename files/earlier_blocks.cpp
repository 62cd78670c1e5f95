/*
 * Takes fixed binary blocks apart by offset, independently of the machine's byte order. Read fills
 * the buffer; the number readers all go through U8, which answers 0 past the end, and the text
 * readers cut their room to the bytes present.
 */
#include "files/earlier_blocks.h"

#include "core/char_sets.h"
#include "model/record_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

String FromOem(const uint8_t* chars, std::size_t count)
{
    // The converter needs a NUL-ended source, which the counted characters lack.
    std::vector<char> oem(chars, chars + count);
    oem.push_back('\0');
    std::vector<char> ansi(oem.size() + 1, '\0');
    OemToAnsiText(oem.data(), ansi.data());
    return String(ansi.data());
}

}  // namespace

Result EarlierBlock::Read(RecordReader& reader, std::size_t size)
{
    bytes_.assign(size, 0);
    return reader.ReadExact(bytes_.data(), size) ? uint16_t(0) : uint16_t(501);
}

uint8_t EarlierBlock::U8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

// Low byte first: 0x34, 0x12 gives 0x1234.
int16_t EarlierBlock::I16(std::size_t at) const { return int16_t(U8(at) | (U8(at + 1) << 8)); }

int32_t EarlierBlock::I32(std::size_t at) const
{
    // Widened to unsigned before shifting, so a top byte of 0x80 or more does not overflow int.
    return int32_t(uint32_t(U8(at)) | (uint32_t(U8(at + 1)) << 8) | (uint32_t(U8(at + 2)) << 16) |
                   (uint32_t(U8(at + 3)) << 24));
}

float EarlierBlock::F32(std::size_t at) const
{
    const uint32_t bits = uint32_t(I32(at));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double EarlierBlock::F64(std::size_t at) const
{
    // The low half comes first; the uint32_t casts keep its sign from spreading into the high
    // half.
    const uint64_t bits = uint64_t(uint32_t(I32(at))) | (uint64_t(uint32_t(I32(at + 4))) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

String EarlierBlock::PascalText(std::size_t at, std::size_t room) const
{
    if (room == 0 || at >= bytes_.size())
        return String();
    room = std::min(room, bytes_.size() - at);
    // The length byte is part of the room: a room of 12 holds at most 11 characters.
    const std::size_t length = std::min<std::size_t>(U8(at), room - 1);
    return FromOem(bytes_.data() + at + 1, length);
}

String EarlierBlock::CText(std::size_t at, std::size_t room, bool oem) const
{
    if (at >= bytes_.size())
        return String();
    room = std::min(room, bytes_.size() - at);
    const uint8_t* start = bytes_.data() + at;
    // Without a NUL the text fills its whole room.
    const std::size_t length = std::find(start, start + room, uint8_t(0)) - start;
    if (oem)
        return FromOem(start, length);
    return String(std::string(reinterpret_cast<const char*>(start), length).c_str());
}
