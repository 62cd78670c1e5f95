// ValueTextMemo: the texts of values made once each, by a key that says the value whole (a
// date-time; a duration's minutes with its unit). A run that writes many values in one form (an
// export writes the same few dates and durations on many lines) keeps one for as long as the
// preferences of the form cannot change, which is the run's length: a new run makes a new memo
// and so follows a change made between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class ValueTextMemo {
public:
    // The text kept for the key, or null.
    const std::string* Find(int64_t key) const
    {
        const auto found = texts_.find(key);
        return found == texts_.end() ? nullptr : &found->second;
    }
    // Keeps the text of the key's value (within bounds: a run of values all different keeps
    // only the latest).
    void Keep(int64_t key, std::string_view text)
    {
        if (texts_.size() >= kKeptTexts)
            texts_.clear();
        texts_.emplace(key, std::string(text));
    }

private:
    static constexpr std::size_t kKeptTexts = 4096;
    std::unordered_map<int64_t, std::string> texts_;
};
