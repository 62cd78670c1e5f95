// What the lower folders need of filters and formulas: the filter layer registers these
// operations at start-up. Until it does, every entry holds its default and the callers call it
// all the same: a kind has no filters and none is applied, every record passes, a formula has
// no value, and the frame's filter and formula items stay disabled (Provided).
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class ChangeNode;
class DataRecord;
class Filter;
class FilterList;
class Window;

// The kinds of the Filters dialog.
namespace filter_kinds {
inline constexpr int16_t Task = 0;
inline constexpr int16_t Resource = 1;
}  // namespace filter_kinds

// The default of positionOf: no list holds a filter of that number.
inline int16_t NoFilterPosition(const FilterList*, uint16_t) { return -1; }
// The default of matches: without a filter layer nothing is filtered out.
inline bool EveryRecordPasses(Filter*, DataRecord*) { return true; }

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct FilterServices {
    // The filter lists with their built-in filters, made after the calendar library is read and
    // before the graph list, and destroyed after it.
    void (*createFilterLists)() = kNullEntry;
    void (*destroyFilterLists)() = kNullEntry;

    // The filter lists of the two kinds that have them, and the filter applied to the views
    // of each kind (null when none).
    FilterList* (*taskFilters)() = kNullEntry;
    FilterList* (*resourceFilters)() = kNullEntry;
    Filter* (*currentTaskFilter)() = kNullEntry;
    Filter* (*currentResourceFilter)() = kNullEntry;

    // A list's filters: how many; the stable number at a list position; the list position of a
    // number (-1 when absent); the filter of a number (the list's first when none has it).
    int16_t (*count)(const FilterList* list) = kNullEntry;
    uint16_t (*numberAt)(const FilterList* list, int16_t position) = kNullEntry;
    int16_t (*positionOf)(const FilterList* list, uint16_t number) = &NoFilterPosition;
    Filter* (*byNumber)(FilterList* list, uint16_t number) = kNullEntry;
    // The filter of that name (ASCII case ignored), or a new empty filter of that name added to
    // the list when none has it; null when the filter cannot be made.
    Filter* (*findOrAdd)(FilterList* list, const char* name) = kNullEntry;

    // A filter pass over many records (a view's walk over its rows): opened before the first
    // record is tested and closed after the last, with nothing edited in between; filters
    // evaluated inside it answer as outside, only sooner. Passes nest.
    void* (*openFilterPass)() = kNullEntry;
    void (*closeFilterPass)(void* pass) = kNullEntry;

    // Whether a record passes the filter (not null); a record excluded from filters never does.
    // Without a filter layer every record passes.
    bool (*matches)(Filter* filter, DataRecord* record) = &EveryRecordPasses;
    // The filter's name; null without a filter layer.
    const char* (*name)(const Filter* filter) = kNullEntry;
    // One of the four built-in filters (all tasks, current task, all resources, current resource).
    bool (*isBuiltIn)(const Filter* filter) = kNullEntry;
    // Whether the filter uses the target filter, directly or through other filters; record is
    // a record of the kind whose fields the filter tests.
    bool (*refersTo)(Filter* filter, Filter* target, DataRecord* record) = kNullEntry;

    // Compiled formulas: the address of the result for a record (or the unavailable value), and
    // emptying a compiled formula.
    void* (*evaluateFormula)(void* compiled, DataRecord* record) = kNullEntry;
    void (*emptyFormula)(void* compiled) = kNullEntry;
    // Whether a compiled formula uses the filter.
    bool (*formulaRefersTo)(void* compiled, Filter* filter) = kNullEntry;

    // Makes a filter of the list the one applied to the views of its kind.
    void (*setCurrentTaskFilter)(Filter* filter) = kNullEntry;
    void (*setCurrentResourceFilter)(Filter* filter) = kNullEntry;
    // The Filters dialog for a kind of filter_kinds, and the Formulas dialog, run modally.
    void (*runFiltersDialog)(Window* owner, ChangeNode* parentNode, int16_t kind) = kNullEntry;
    void (*runFormulasDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
};

inline FilterServices& GetFilterServices()
{
    static FilterServices services;
    return services;
}

// A filter pass for as long as the object lives (see FilterServices::openFilterPass).
class FilterPassScope {
public:
    FilterPassScope() : pass_(GetFilterServices().openFilterPass()) {}
    ~FilterPassScope() { GetFilterServices().closeFilterPass(pass_); }
    FilterPassScope(const FilterPassScope&) = delete;
    FilterPassScope& operator=(const FilterPassScope&) = delete;

private:
    void* pass_;
};
