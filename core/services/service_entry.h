// The default of an entry of a services table: a function that does nothing and answers the
// "nothing here" result of its type (false, 0, a null pointer, an empty object), so that every
// entry can be called without testing it first. An entry whose "nothing here" answer is some
// other value gets a named function of its table's header as its default instead.
//
//     struct SomeServices {
//         bool (*findThing)(const char* name) = kNullEntry;
//     };
//
// Whether a real provider has registered an entry (what decides whether a command that needs
// it is available, and what the start-up check reports) is Provided(table, &Table::entry).
#pragma once

#include <type_traits>

namespace service_entry_detail {

template <class Result, class... Arguments>
using Function = Result (*)(Arguments...);

template <class Result, class... Arguments>
Result NothingHere(Arguments...)
{
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

}  // namespace service_entry_detail

// Converts to the null answer of any function-pointer type.
struct NullEntry {
    template <class Result, class... Arguments>
    constexpr operator service_entry_detail::Function<Result, Arguments...>() const
    {
        return &service_entry_detail::NothingHere<Result, Arguments...>;
    }
};

inline constexpr NullEntry kNullEntry{};

// Whether the entry holds what a provider registered rather than the default the table starts
// with (null counts as not provided as well).
template <class Table, class Entry>
bool Provided(const Table& table, Entry Table::*entry)
{
    return table.*entry != nullptr && table.*entry != Table{}.*entry;
}
