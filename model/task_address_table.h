// Small numbers kept for tasks, found by a task's address: a table of open addressing, at most
// half full so that a look-up ends after a few slots (a general hash map pays a node and a miss
// of the caches for each). The slots stand in a vector of the caller's kind, so that a table of
// many tasks may stand on huge pages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Task;

struct TaskAddressSlot {
    const Task* task = nullptr;
    int32_t value = -1;
};

template <class Slots = std::vector<TaskAddressSlot>>
class TaskAddressTable {
public:
    // Forgets every task and gives the room back.
    void Clear()
    {
        slots_.clear();
        count_ = 0;
    }
    // Room for count tasks without growing.
    void Reserve(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        if (size > slots_.size())
            Rehash(size);
    }
    // The task's value from now on, in place of one it had.
    void Set(const Task* task, int32_t value) { SlotFor(task).value = value; }
    // Gives the task its value; false when it has one already (which stays), or for no task.
    bool Add(const Task* task, int32_t value)
    {
        if (!task)
            return false;
        const std::size_t before = count_;
        TaskAddressSlot& slot = SlotFor(task);
        if (count_ == before)
            return false;
        slot.value = value;
        return true;
    }
    // The task's value; -1 when it has none.
    int32_t Find(const Task* task) const
    {
        if (slots_.empty())
            return -1;
        const TaskAddressSlot& slot = slots_[SlotIndexOf(task)];
        return slot.task ? slot.value : -1;
    }
    std::size_t Count() const { return count_; }
    // Asks for the slot where the task's look-up begins (a table made for many tasks asks some
    // steps ahead: each look-up is a miss of the caches).
    void Prefetch(const Task* task) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[HomeOf(task)]);
    }

private:
    std::size_t HomeOf(const Task* task) const
    {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(task)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> 20) & (slots_.size() - 1);
    }
    // The slot that holds the task, or the empty one where it would go.
    std::size_t SlotIndexOf(const Task* task) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = HomeOf(task);
        while (slots_[at].task && slots_[at].task != task)
            at = (at + 1) & mask;
        return at;
    }
    // The task's slot, taken for it when it had none.
    TaskAddressSlot& SlotFor(const Task* task)
    {
        if (2 * (count_ + 1) > slots_.size())
            Rehash(std::max<std::size_t>(16, 2 * slots_.size()));
        TaskAddressSlot& slot = slots_[SlotIndexOf(task)];
        if (!slot.task) {
            slot.task = task;
            ++count_;
        }
        return slot;
    }
    void Rehash(std::size_t size)
    {
        Slots old(size);
        old.swap(slots_);
        for (const TaskAddressSlot& slot : old)
            if (slot.task)
                slots_[SlotIndexOf(slot.task)] = slot;
    }

    Slots slots_;
    std::size_t count_ = 0;
};
