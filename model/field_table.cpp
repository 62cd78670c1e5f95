/*
 * Finds descriptors by id and keeps the table's name index, built when first asked for and dropped
 * when the descriptors change.
 */
#include "model/field_table.h"

#include "platform/kernel/resources.h"

int16_t FieldTable::IndexOfId(uint16_t fieldId) const
{
    for (int16_t i = 0; i < Count(); ++i) {
        if (At(i).fieldId == fieldId)
            return i;
    }
    return -1;
}

FieldTable& FieldTable::operator=(const FieldTable& other)
{
    if (this != &other) {
        descriptors_ = other.descriptors_;
        ForgetNames();
    }
    return *this;
}

// The caller shares ownership, so an index already handed out outlives ForgetNames. The lock keeps
// two threads from building at once.
std::shared_ptr<const FieldNameIndex> FieldTable::Names() const
{
    const std::lock_guard<std::mutex> lock(namesMutex_);
    const uint64_t generation = win::ResourceModulesGeneration();
    if (!names_ || namesGeneration_ != generation) {
        names_ = std::make_shared<const FieldNameIndex>(*this);
        namesGeneration_ = generation;
    }
    return names_;
}

void FieldTable::ForgetNames()
{
    const std::lock_guard<std::mutex> lock(namesMutex_);
    names_.reset();
}
