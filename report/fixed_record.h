// The fixed-size records of the report library file: read whole (or not at all) and taken
// apart field by field, or built field by field and written whole. 0, or 1 for a short
// transfer or a file error.
#pragma once

#include "core/byte_stream.h"
#include "core/result.h"
#include "frame/little_endian_fields.h"

#include <cstdint>

template <uint16_t Size, typename TakeFields>
Result ReadFixedRecord(ByteStream& file, TakeFields takeFields)
{
    uint8_t bytes[Size];
    if (!ReadExactBytes(file, bytes, Size))
        return 1;
    LittleEndianReader record(bytes);
    takeFields(record);
    return 0;
}

template <uint16_t Size, typename PutFields>
Result WriteFixedRecord(ByteStream& file, PutFields putFields)
{
    uint8_t bytes[Size];
    LittleEndianWriter record(bytes);
    putFields(record);
    return WriteExactBytes(file, bytes, Size) ? 0 : 1;
}
