// Storing one value of a model object with a data undo record of its old bytes first.
#pragma once

#include "core/undo_manager.h"
#include "core/undo_records.h"

#include <cstdint>

// Stores value into cell; when it changes and undo records, the old value is recorded first.
// Answers whether the value changed.
template <class T>
bool StoreWithUndo(T& cell, T value)
{
    if (cell == value)
        return false;
    RecordUndo<DataUndo>(&cell, uint16_t(sizeof(T)));
    cell = value;
    return true;
}
