/*
 * Keeps filters in a fixed order and owns them through unique pointers, so a Filter's address
 * stays valid while the list grows or is reordered, until that filter is removed. Lookups scan
 * from the front, so the first match wins. New filters pass through Add, which numbers them, and
 * then AddWithId, which links them to this list and appends them. Moving and removing go by the
 * pointer's position and do nothing for a filter not held here.
 */
#include "filters/filter_list.h"

#include "core/string.h"
#include "filters/filter.h"
#include "model/field_descriptor.h"

#include <algorithm>
#include <cstring>

FilterList::~FilterList() = default;

Filter* FilterList::At(int16_t position) const
{
    return position >= 0 && position < Count() ? filters_[std::size_t(position)].get() : nullptr;
}

Filter* FilterList::FindByName(const char* name) const
{
    // Looked for as a filter of that name would hold it, so that a longer name finds the
    // filter its cut names.
    const std::string stored = Filter::StoredName(name);
    for (const auto& filter : filters_)
        if (CompareNoCase(filter->Name().c_str(), stored.c_str()) == 0)
            return filter.get();
    return nullptr;
}

Filter* FilterList::FindOrAdd(const char* name)
{
    // A filter is named: a blank name would end its block in the library file.
    if (!name || std::all_of(name, name + std::strlen(name), [](char c) { return c == ' ' || c == '\t'; }))
        return nullptr;
    if (Filter* found = FindByName(name))
        return found;
    return Add(std::make_unique<Filter>(name, 0, nullptr));
}

// Gives the largest id in use, not a free one: ids 1, 4 and 2 give 4, and Add then assigns 5. An
// empty list gives 0, so numbering starts at 1.
uint16_t FilterList::NextId() const
{
    uint16_t largest = 0;
    for (const auto& filter : filters_)
        largest = std::max(largest, filter->Id());
    return largest;
}

// An unknown id falls back to the first filter, so a non-null result does not prove that the id
// exists.
Filter* FilterList::ById(uint16_t id) const
{
    for (const auto& filter : filters_)
        if (filter->Id() == id)
            return filter.get();
    return filters_.empty() ? nullptr : filters_.front().get();
}

int16_t FilterList::PositionOfId(uint16_t id) const
{
    for (std::size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i]->Id() == id)
            return int16_t(i);
    // One past the last position means not found; At turns it into null and IdAt into 0.
    return Count();
}

uint16_t FilterList::IdAt(int16_t position) const
{
    const Filter* filter = At(position);
    return filter ? filter->Id() : 0;
}

int16_t FilterList::PositionOf(const Filter* filter) const
{
    for (std::size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i].get() == filter)
            return int16_t(i);
    return -1;
}

void FilterList::FillListBox(FieldChoiceList& list) const
{
    for (const auto& filter : filters_)
        list.AddString(filter->Name().c_str());
}

Filter* FilterList::Add(std::unique_ptr<Filter> filter)
{
    if (!filter)
        return nullptr;
    filter->SetId(uint16_t(NextId() + 1));
    return AddWithId(std::move(filter));
}

Filter* FilterList::AddWithId(std::unique_ptr<Filter> filter)
{
    if (!filter)
        return nullptr;
    // The id stays as the caller set it.
    filter->SetList(this);
    filters_.push_back(std::move(filter));
    return filters_.back().get();
}

void FilterList::MoveToEnd(Filter* filter)
{
    const int16_t position = PositionOf(filter);
    // Moving B in A, B, C, D gives A, C, D, B.
    if (position >= 0)
        std::rotate(filters_.begin() + position, filters_.begin() + position + 1, filters_.end());
}

void FilterList::Remove(Filter* filter)
{
    const int16_t position = PositionOf(filter);
    if (position >= 0)
        filters_.erase(filters_.begin() + position);
}

void FilterList::RemoveUnless(const std::function<bool(const Filter&)>& keep)
{
    // Fixed filters stay without keep being asked.
    std::erase_if(filters_,
                  [&](const std::unique_ptr<Filter>& filter) { return !filter->IsFixed() && !keep(*filter); });
}

bool FilterList::IsReferenced(Filter* filter, DataRecord* record, std::string* text) const
{
    for (const auto& other : filters_)
        if (other.get() != filter && !other->IsFixed() && other->RefersTo(filter, record, text))
            return true;
    return false;
}
