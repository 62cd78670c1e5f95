// FilterSetContext: one set of filters (the task filters or the resource filters) as the
// Filters dialog and the Edit Filter dialog share it: the list, how its active filter is read
// and set, the change code the views hear when the active filter changes, the record kind's
// prototype, and the filter being edited (null once an edit was cancelled).
#pragma once

#include <cstdint>

class DataRecord;
class Filter;
class FilterList;

struct FilterSetContext {
    FilterList* filters = nullptr;
    Filter* (*activeFilter)() = nullptr;
    void (*setActiveFilter)(Filter* filter) = nullptr;
    int16_t changeCode = 0;
    Filter* selected = nullptr;
    DataRecord* prototype = nullptr;
    bool tasks = true;
};

// The context of a kind of filter_kinds (task or resource), nothing selected.
FilterSetContext FilterSetContextOf(int16_t kind);
