// FilterList: the filters of one record kind in the order they were added, owner of its
// filters. Two exist for the whole run, the task filters and the resource filters; each is
// also its kind's list of filter fields. A filter's id is its number in the list: the largest
// id plus 1 when it is added, or the one the filter library gives it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DataRecord;
class FieldChoiceList;
class Filter;

class FilterList {
public:
    // The record kind the list's filters test, by the prototype record it gives.
    using PrototypeOf = DataRecord* (*)();

    FilterList(PrototypeOf prototype, bool tasks) : prototype_(prototype), tasks_(tasks) {}
    FilterList(const FilterList&) = delete;
    FilterList& operator=(const FilterList&) = delete;
    ~FilterList();

    DataRecord* Prototype() const { return prototype_ ? prototype_() : nullptr; }
    bool IsTaskList() const { return tasks_; }

    int16_t Count() const { return int16_t(filters_.size()); }
    Filter* At(int16_t position) const;
    // The filter of the name, letter case ignored; null when none.
    Filter* FindByName(const char* name) const;
    // The filter of the name, or a new empty user filter of that name added to the list; null
    // for a blank name.
    Filter* FindOrAdd(const char* name);
    // The largest id of the list, 0 when it is empty.
    uint16_t NextId() const;
    // The filter with the id; the first filter when none has it (a stale id selects a valid
    // filter), null only for an empty list.
    Filter* ById(uint16_t id) const;
    // The position of the filter with the id; Count() when none has it.
    int16_t PositionOfId(uint16_t id) const;
    uint16_t IdAt(int16_t position) const;
    int16_t PositionOf(const Filter* filter) const;
    bool Contains(const Filter* filter) const { return PositionOf(filter) >= 0; }
    void FillListBox(FieldChoiceList& list) const;

    // Adds the filter with the next id.
    Filter* Add(std::unique_ptr<Filter> filter);
    // Adds the filter with the id it has.
    Filter* AddWithId(std::unique_ptr<Filter> filter);
    // Puts the filter after all others.
    void MoveToEnd(Filter* filter);
    // Removes and destroys the filter.
    void Remove(Filter* filter);
    // Removes and destroys every filter that is not fixed and that keep does not name.
    void RemoveUnless(const std::function<bool(const Filter&)>& keep);

    // Whether a filter of the list other than the filter itself, and not fixed, uses it; text
    // names the first such user.
    bool IsReferenced(Filter* filter, DataRecord* record, std::string* text) const;

private:
    PrototypeOf prototype_ = nullptr;
    bool tasks_ = false;
    std::vector<std::unique_ptr<Filter>> filters_;
};
