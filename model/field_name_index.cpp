/*
 * Builds a table's name look-up once and answers name searches from it. The constructor loads the
 * name resource of each plain field, sorts the names by folded text and then by field index, and
 * cuts the sorted list into runs of equal folded names. Both searches hash their text to one run,
 * and the order inside the run makes the first hit the lowest index.
 */
#include "model/field_name_index.h"

#include "model/data_record.h"
#include "model/field_table.h"
#include "platform/kernel/resources.h"

#include <algorithm>
#include <tuple>

namespace {

// a-z as A-Z, every other byte as it is: the folding of CompareNoCase.
char Fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string Folded(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = Fold(c);
    return folded;
}

}  // namespace

// Folds each byte just as FoldedEqual does; texts that compare equal must hash equal, or "Name"
// would miss the key "NAME".
std::size_t FieldNameIndex::FoldedHash::operator()(std::string_view text) const
{
    // FNV-1a over the folded bytes.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(Fold(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool FieldNameIndex::FoldedEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

FieldNameIndex::FieldNameIndex(const FieldTable& table) : count_(table.Count())
{
    struct Named {
        std::string folded;
        std::string name;
        int16_t index;
    };
    std::vector<Named> named;
    named.reserve(std::size_t(count_));
    for (int16_t i = 0; i < count_; ++i) {
        const FieldDescriptor& descriptor = table.At(i);
        if (descriptor.IsFormula() || descriptor.IsFilter()) {
            // One such field marks the whole index, but the remaining names are still entered.
            complete_ = false;
            continue;
        }
        char name[kFieldNameBuffer] = {};
        win::LoadString(win::kProgramInstance, descriptor.nameId, name, kFieldNameBuffer);
        named.push_back(Named{Folded(name), name, i});
    }
    std::sort(named.begin(), named.end(),
              [](const Named& a, const Named& b) { return std::tie(a.folded, a.index) < std::tie(b.folded, b.index); });
    entries_.reserve(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        // For folded names A, A, B the runs become [0, 2) and [2, 3). The folded texts stay intact
        // for this comparison, since only name is moved out.
        if (i == 0 || named[i].folded != named[i - 1].folded)
            runs_.emplace(named[i].folded, Run{uint32_t(i), uint32_t(i)});
        runs_.find(named[i].folded)->second.end = uint32_t(i + 1);
        entries_.push_back(Entry{std::move(named[i].name), named[i].index});
    }
}

const FieldNameIndex::Run* FieldNameIndex::RunOf(std::string_view text) const
{
    const auto found = runs_.find(text);
    return found != runs_.end() ? &found->second : nullptr;
}

int16_t FieldNameIndex::FirstExact(std::string_view text, const std::function<bool(int16_t)>& accept) const
{
    // A run mixes spellings, so each entry is compared again byte for byte.
    if (const Run* run = RunOf(text))
        for (uint32_t i = run->begin; i < run->end; ++i)
            if (entries_[i].name == text && (!accept || accept(entries_[i].index)))
                return entries_[i].index;
    return -1;
}

int16_t FieldNameIndex::FirstNoCase(std::string_view text) const
{
    const Run* run = RunOf(text);
    return run ? entries_[run->begin].index : int16_t(-1);
}
