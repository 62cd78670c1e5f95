// What the model's record base needs of filters and formulas: the filter layer registers these
// operations at start-up. Until it does, every entry is null and the record base does without
// (a kind has no filters and a formula has no value).
#pragma once

#include <cstdint>

class DataRecord;
class Filter;
class FilterList;

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct FilterServices {
    // The filter lists of the two kinds that have them, and the filter applied to the views
    // of each kind (null when none).
    FilterList* (*taskFilters)() = nullptr;
    FilterList* (*resourceFilters)() = nullptr;
    Filter* (*currentTaskFilter)() = nullptr;
    Filter* (*currentResourceFilter)() = nullptr;

    // A list's filters: how many; the stable number at a list position; the list position of a
    // number (-1 when absent); the filter of a number (the list's first when none has it).
    int16_t (*count)(const FilterList* list) = nullptr;
    uint16_t (*numberAt)(const FilterList* list, int16_t position) = nullptr;
    int16_t (*positionOf)(const FilterList* list, uint16_t number) = nullptr;
    Filter* (*byNumber)(FilterList* list, uint16_t number) = nullptr;

    // Whether a record passes; a record excluded from filters never does.
    bool (*matches)(Filter* filter, DataRecord* record) = nullptr;
    const char* (*name)(const Filter* filter) = nullptr;
    // One of the four built-in filters (all tasks, current task, all resources, current resource).
    bool (*isBuiltIn)(const Filter* filter) = nullptr;
    // Whether the filter uses the target filter, directly or through other filters; record is
    // a record of the kind whose fields the filter tests.
    bool (*refersTo)(Filter* filter, Filter* target, DataRecord* record) = nullptr;

    // Compiled formulas: the address of the result for a record (or the unavailable value), and
    // emptying a compiled formula.
    void* (*evaluateFormula)(void* compiled, DataRecord* record) = nullptr;
    void (*emptyFormula)(void* compiled) = nullptr;
    // Whether a compiled formula uses the filter.
    bool (*formulaRefersTo)(void* compiled, Filter* filter) = nullptr;
};

inline FilterServices& GetFilterServices()
{
    static FilterServices services;
    return services;
}

