/*
 * Loads the string into a temporary buffer and keeps just the number of characters LoadString
 * reports.
 */
#include "platform/classlib/res_string.h"

#include "platform/kernel/resources.h"

#include <vector>

ResString::ResString(uint16_t id, int16_t maxLength) : id_(id)
{
    if (maxLength < 1)
        return;
    std::vector<char> buffer(size_t(maxLength), '\0');
    const int16_t copied = win::LoadString(win::kProgramInstance, id, buffer.data(), maxLength);
    text_.assign(buffer.data(), size_t(copied));
}
