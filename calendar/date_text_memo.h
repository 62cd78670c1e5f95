// DateTextMemo: the texts of date-times made once each. A run that writes many dates in one
// form (an export writes the same few days and hours on many lines) keeps one for as long as
// the preferences of the form cannot change, which is the run's length: a new run makes a new
// memo and so follows a change made between runs.
#pragma once

#include "calendar/date_time.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

class DateTextMemo {
public:
    // The text kept for the value, or null.
    const std::string* Find(DateTime value) const
    {
        const auto found = texts_.find(value);
        return found == texts_.end() ? nullptr : &found->second;
    }
    // Keeps the text of the value (within bounds: a run of dates all different keeps only the
    // latest).
    void Keep(DateTime value, std::string_view text)
    {
        if (texts_.size() >= kKeptTexts)
            texts_.clear();
        texts_.emplace(value, std::string(text));
    }

private:
    static constexpr std::size_t kKeptTexts = 4096;
    std::unordered_map<DateTime, std::string> texts_;
};
