// FieldTable: the built-in field descriptors of one record kind, index 0 to n-1, and beside it
// the kind's locator table, which says where each built-in field's value is stored in a record
// (null for a field that is not stored at a fixed place and is reached through its handlers).
#pragma once

#include "model/field_descriptor.h"
#include "model/field_name_index.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class FieldTable {
public:
    FieldTable() = default;
    // n default descriptors, to be built in place.
    explicit FieldTable(int16_t count) : descriptors_(std::size_t(count)) {}
    // A copy has the descriptors and makes its own name index.
    FieldTable(const FieldTable& other) : descriptors_(other.descriptors_) {}
    FieldTable& operator=(const FieldTable& other);

    int16_t Count() const { return int16_t(descriptors_.size()); }
    const FieldDescriptor& At(int16_t index) const { return descriptors_[std::size_t(index)]; }
    FieldDescriptor& At(int16_t index) { return descriptors_[std::size_t(index)]; }
    void Set(int16_t index, const FieldDescriptor& descriptor)
    {
        descriptors_[std::size_t(index)] = descriptor;
        ForgetNames();
    }

    // The index of the descriptor with that field id, or -1.
    int16_t IndexOfId(uint16_t fieldId) const;

    // The index of the descriptors' names, made on first use and again after Set, an
    // assignment or a change of the registered resource modules. Names are given by name id
    // through Set: an id changed in place through At is not seen.
    std::shared_ptr<const FieldNameIndex> Names() const;

private:
    void ForgetNames();

    std::vector<FieldDescriptor> descriptors_;
    mutable std::mutex namesMutex_;
    mutable std::shared_ptr<const FieldNameIndex> names_;
    mutable uint64_t namesGeneration_ = 0;
};

// Where a stored field lives in a record: a function giving its address.
using FieldLocator = void* (*)(DataRecord& record);

class FieldLocatorTable {
public:
    void Resize(int16_t count) { locators_.assign(std::size_t(count), nullptr); }
    int16_t Count() const { return int16_t(locators_.size()); }
    FieldLocator At(int16_t index) const
    {
        return index >= 0 && index < Count() ? locators_[std::size_t(index)] : nullptr;
    }
    void Set(int16_t index, FieldLocator locator) { locators_[std::size_t(index)] = locator; }

private:
    std::vector<FieldLocator> locators_;
};
