// The fixed blocks of the files of earlier releases: read whole, then taken apart by offset.
// Their texts are length-byte texts (versions 32 to 36) or NUL-ended texts (version 40) in
// a fixed room, in the OEM character set; a length larger than its room is cut to the room.
#pragma once

#include "core/result.h"
#include "core/string.h"

#include <cstdint>
#include <span>
#include <vector>

class RecordReader;

class EarlierBlock {
public:
    // 0, or 501 when the file holds fewer than size bytes.
    Result Read(RecordReader& reader, std::size_t size);

    uint8_t U8(std::size_t at) const;
    // The whole block as read.
    std::span<const uint8_t> Bytes() const { return bytes_; }
    int16_t I16(std::size_t at) const;
    int32_t I32(std::size_t at) const;
    float F32(std::size_t at) const;
    double F64(std::size_t at) const;
    // A length-byte text whose room is room bytes, converted to ANSI.
    String PascalText(std::size_t at, std::size_t room) const;
    // A NUL-ended text within its room, converted to ANSI unless oem is false.
    String CText(std::size_t at, std::size_t room, bool oem = true) const;
    // A text of either kind as the version keeps it.
    String Text(int16_t version, std::size_t at, std::size_t room) const
    {
        return version >= 40 ? CText(at, room) : PascalText(at, room);
    }

private:
    std::vector<uint8_t> bytes_;
};
