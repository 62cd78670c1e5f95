// TextIndex: a value for each text, found through an open table of the texts' places. The
// texts stand in one array in the order they were made, so that a lookup reads the table and
// the text's entry (a node-based map spread them over the heap, one allocation each, and a
// lookup missed the caches more than once). A text once made is kept: a value that comes to
// mean "none" (a count of 0, no tasks) stays with it, and the text is found again when it
// comes back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

template <typename Value>
class TextIndex {
public:
    struct Entry {
        std::string text;
        std::size_t hash = 0;
        Value value{};
    };

    // The entry of the text, or null.
    const Entry* Find(std::string_view text) const { return FindAt(text, HashOf(text)); }
    Entry* Find(std::string_view text) { return const_cast<Entry*>(FindAt(text, HashOf(text))); }
    // The value of the text, made (value-initialised) when absent.
    Value& Of(std::string_view text)
    {
        const std::size_t hash = HashOf(text);
        if (const Entry* known = FindAt(text, hash))
            return const_cast<Entry*>(known)->value;
        // (The table is kept at most half full: a lookup then probes a slot or two.)
        if (2 * (entries_.size() + 1) > slots_.size()) {
            slots_.assign(std::max<std::size_t>(64, 2 * slots_.size()), 0);
            for (std::size_t i = 0; i < entries_.size(); ++i)
                Place(uint32_t(i), entries_[i].hash);
        }
        entries_.push_back(Entry{std::string(text), hash, Value{}});
        Place(uint32_t(entries_.size() - 1), hash);
        return entries_.back().value;
    }
    void Clear()
    {
        entries_.clear();
        slots_.clear();
    }

private:
    static std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }
    const Entry* FindAt(std::string_view text, std::size_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint32_t slot = slots_[at];
            if (slot == 0)
                return nullptr;
            const Entry& entry = entries_[slot - 1];
            if (entry.hash == hash && entry.text == text)
                return &entry;
        }
    }
    void Place(uint32_t index, std::size_t hash)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = hash & mask;
        while (slots_[at] != 0)
            at = (at + 1) & mask;
        slots_[at] = index + 1;
    }

    std::vector<Entry> entries_;
    // Each slot: 0 when free, else the text's place in entries_ plus one.
    std::vector<uint32_t> slots_;
};
