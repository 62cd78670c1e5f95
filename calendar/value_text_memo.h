// ValueTextMemo: the texts of values made once each, by a key that says the value whole (a
// date-time; a duration's minutes with its unit). A run that writes many values in one form (an
// export writes the same few dates and durations on many lines) keeps one for as long as the
// preferences of the form cannot change, which is the run's length: a new run makes a new memo
// and so follows a change made between runs.
//
// The texts are kept in a table of fixed slots, a key's slot found from the key alone: a text
// takes the place of the one in its slot, so the memo stays small and is never searched, and a
// run of values that are all different (the costs of a plan) costs one look each. A text longer
// than a slot holds is not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

class ValueTextMemo {
public:
    // Whether no text was kept since the memo was made.
    bool Empty() const { return slots_.empty(); }
    // The text kept for the key, or none.
    std::optional<std::string_view> Find(int64_t key) const
    {
        if (slots_.empty())
            return std::nullopt;
        const Slot& slot = slots_[SlotOf(key)];
        if (slot.length == kEmpty || slot.key != key)
            return std::nullopt;
        return std::string_view(slot.text, slot.length);
    }
    // Keeps the text of the key's value.
    void Keep(int64_t key, std::string_view text)
    {
        if (text.size() > kSlotChars)
            return;
        if (slots_.empty())
            slots_.resize(kSlots);
        Slot& slot = slots_[SlotOf(key)];
        slot.key = key;
        slot.length = uint8_t(text.size());
        std::memcpy(slot.text, text.data(), text.size());
    }

private:
    static constexpr std::size_t kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
    static constexpr std::size_t kSlotChars = 39;
    static constexpr uint8_t kEmpty = 0xFF;
    struct Slot {
        int64_t key = 0;
        uint8_t length = kEmpty;
        char text[kSlotChars];
    };
    static std::size_t SlotOf(int64_t key)
    {
        // (Fibonacci hashing: keys that differ in their low bits, or only in their high bits as
        // the bits of two doubles do, spread over the slots.)
        return std::size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }
    std::vector<Slot> slots_;  // made at the first text kept
};
