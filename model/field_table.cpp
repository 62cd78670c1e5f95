#include "model/field_table.h"

int16_t FieldTable::IndexOfId(uint16_t fieldId) const
{
    for (int16_t i = 0; i < Count(); ++i) {
        if (At(i).fieldId == fieldId)
            return i;
    }
    return -1;
}
