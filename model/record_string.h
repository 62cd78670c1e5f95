// The text of a LongText field of a record (Task Name, Notes, codes, texts): the program's
// own String, so that generic code (the undo of whole kinds, the stored forms) can reach it.
#pragma once

#include "core/string.h"

#include <cstring>

using RecordString = String;

// Whether a record text equals a plain text, case counting.
inline bool TextEquals(const RecordString& text, const char* other)
{
    return std::strcmp(text.Text(), other ? other : "") == 0;
}
