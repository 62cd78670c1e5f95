// Changing a field of a model object with undo: its bytes are saved in a raw-byte undo record
// when the undo manager records, then the new value is stored.
#pragma once

#include <cstdint>

// Raw-byte undo of a field, when the undo manager records.
void RecordFieldBytes(void* address, uint16_t size);

template <class T, class V>
void Change(T& field, V value)
{
    RecordFieldBytes(&field, uint16_t(sizeof(T)));
    field = T(value);
}
