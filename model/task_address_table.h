// Small numbers kept for records (tasks, assignments), found by a record's address: a table of
// open addressing, at most half full so that a look-up ends after a few slots (a general hash
// map pays a node, a division and a miss of the caches for each). The slots stand in a vector
// of the caller's kind, so that a table of many tasks may stand on huge pages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Task;

template <class Record>
struct AddressSlot {
    const Record* record = nullptr;
    int32_t value = -1;
};
using TaskAddressSlot = AddressSlot<Task>;

template <class Record, class Slots = std::vector<AddressSlot<Record>>>
class AddressTable {
public:
    using Slot = AddressSlot<Record>;
    // Forgets every record and gives the room back.
    void Clear()
    {
        slots_.clear();
        count_ = 0;
    }
    // Room for count records without growing.
    void Reserve(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        if (size > slots_.size())
            Rehash(size);
    }
    // The record's value from now on, in place of one it had.
    void Set(const Record* record, int32_t value) { SlotFor(record).value = value; }
    // Gives the record its value; false when it has one already (which stays), or for no record.
    bool Add(const Record* record, int32_t value)
    {
        if (!record)
            return false;
        const std::size_t before = count_;
        Slot& slot = SlotFor(record);
        if (count_ == before)
            return false;
        slot.value = value;
        return true;
    }
    // The record's value; -1 when it has none.
    int32_t Find(const Record* record) const
    {
        if (slots_.empty())
            return -1;
        const Slot& slot = slots_[SlotIndexOf(record)];
        return slot.record ? slot.value : -1;
    }
    std::size_t Count() const { return count_; }
    // Asks for the slot where the record's look-up begins (a table made for many records asks some
    // steps ahead: each look-up is a miss of the caches).
    void Prefetch(const Record* record) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[HomeOf(record)]);
    }

private:
    std::size_t HomeOf(const Record* record) const
    {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(record)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> 20) & (slots_.size() - 1);
    }
    // The slot that holds the record, or the empty one where it would go.
    std::size_t SlotIndexOf(const Record* record) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = HomeOf(record);
        while (slots_[at].record && slots_[at].record != record)
            at = (at + 1) & mask;
        return at;
    }
    // The record's slot, taken for it when it had none.
    Slot& SlotFor(const Record* record)
    {
        if (2 * (count_ + 1) > slots_.size())
            Rehash(std::max<std::size_t>(16, 2 * slots_.size()));
        Slot& slot = slots_[SlotIndexOf(record)];
        if (!slot.record) {
            slot.record = record;
            ++count_;
        }
        return slot;
    }
    void Rehash(std::size_t size)
    {
        Slots old(size);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.record)
                slots_[SlotIndexOf(slot.record)] = slot;
    }

    Slots slots_;
    std::size_t count_ = 0;
};

template <class Slots = std::vector<TaskAddressSlot>>
using TaskAddressTable = AddressTable<Task, Slots>;
