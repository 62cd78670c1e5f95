// FieldNameIndex: the short names of a kind's built-in fields, hashed, so that finding a field
// by its name costs one look-up instead of making every field's name again for each name
// looked up. A field's name is its name resource as DataRecord::GetFieldName gives it (cut to
// the name buffer). A descriptor that names a formula or a filter has no resource name: an
// index of a table holding one is not Complete, and its users scan the fields instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FieldTable;

class FieldNameIndex {
public:
    explicit FieldNameIndex(const FieldTable& table);

    bool Complete() const { return complete_; }
    int16_t Count() const { return count_; }

    // The lowest index whose name is the text exactly and that accept takes (any when accept
    // is empty); -1 when there is none.
    int16_t FirstExact(std::string_view text, const std::function<bool(int16_t)>& accept = {}) const;
    // The lowest index whose name is the text with the letters a-z and A-Z taken alike (as
    // CompareNoCase takes them); -1 when there is none.
    int16_t FirstNoCase(std::string_view text) const;

private:
    struct Entry {
        std::string name;
        int16_t index = 0;
    };
    // The entries of one name (letters a-z and A-Z alike): entries_[begin, end).
    struct Run {
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    // Names hashed and compared with a-z and A-Z alike, a text looked up as it stands.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    const Run* RunOf(std::string_view text) const;

    std::vector<Entry> entries_;  // the entries of each name together, lowest index first
    std::unordered_map<std::string, Run, FoldedHash, FoldedEqual> runs_;
    int16_t count_ = 0;
    bool complete_ = true;
};
