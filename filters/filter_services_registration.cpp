/*
 * Fills the filter services table with the function pointers through which callers reach filter
 * lists, filters, passes, formulas and dialogs. Small adapters check for a null list or filter and
 * give a neutral answer before a member is called; many entries point straight at the functions
 * that do the work. InstallFilterServices has to run before the entries it sets are called.
 */
#include "filters/services/install_filter_services.h"

#include "filters/built_in_filters.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/filter_pass.h"
#include "filters/formula_library.h"
#include "filters/filters_dialog.h"
#include "filters/formulas_dialog.h"
#include "files/services/file_kind_services.h"
#include "filters/services/filter_services.h"

namespace {

int16_t CountOf(const FilterList* list) { return list ? list->Count() : int16_t(0); }

uint16_t NumberAt(const FilterList* list, int16_t position) { return list ? list->IdAt(position) : uint16_t(0); }

// The service answers -1 for a number no filter has.
int16_t PositionOfNumber(const FilterList* list, uint16_t number)
{
    if (!list)
        return -1;
    // A position at or past Count means the number was not found: in a list of 5 filters, 0 to 4
    // are passed on and 5 becomes -1.
    const int16_t position = list->PositionOfId(number);
    return position < list->Count() ? position : int16_t(-1);
}

Filter* ByNumber(FilterList* list, uint16_t number) { return list ? list->ById(number) : nullptr; }

Filter* FindOrAdd(FilterList* list, const char* name) { return list && name ? list->FindOrAdd(name) : nullptr; }

// The caller owns the pass and gives it back to CloseFilterPass once, before records or filters
// change, since an open pass reuses the answers it keeps.
void* OpenFilterPass() { return new FilterPass(); }

// The cast gives delete the type it needs to run the destructor, which clears the current pass;
// null does nothing.
void CloseFilterPass(void* pass) { delete static_cast<FilterPass*>(pass); }

bool Matches(Filter* filter, DataRecord* record) { return filter && record && filter->Matches(*record); }

const char* NameOf(const Filter* filter) { return filter ? filter->Name().c_str() : ""; }

bool RefersTo(Filter* filter, Filter* target, DataRecord* record)
{
    // The record is passed on even when null; only a missing filter or target is answered here.
    return filter && target && filter->RefersTo(target, record, nullptr);
}

void CreateFilterLists() { (void)CreateBuiltInFilters(); }  // made once; a second call keeps the lists

}  // namespace

void InstallFilterServices()
{
    FilterServices& services = GetFilterServices();
    services.createFilterLists = &CreateFilterLists;
    services.destroyFilterLists = &DestroyFilterLists;
    services.taskFilters = &TaskFilterList;
    services.resourceFilters = &ResourceFilterList;
    services.currentTaskFilter = &ActiveTaskFilter;
    services.currentResourceFilter = &ActiveResourceFilter;
    services.count = &CountOf;
    services.numberAt = &NumberAt;
    services.positionOf = &PositionOfNumber;
    services.byNumber = &ByNumber;
    services.findOrAdd = &FindOrAdd;
    services.openFilterPass = &OpenFilterPass;
    services.closeFilterPass = &CloseFilterPass;
    services.matches = &Matches;
    services.name = &NameOf;
    services.isBuiltIn = &IsBuiltInFilter;
    services.refersTo = &RefersTo;
    services.setCurrentTaskFilter = &SetActiveTaskFilter;
    services.setCurrentResourceFilter = &SetActiveResourceFilter;
    services.evaluateFormula = &EvaluateFormula;
    services.emptyFormula = &EmptyFormula;
    services.formulaRefersTo = &FormulaRefersTo;
    services.runFiltersDialog = &RunFiltersDialog;
    services.runFormulasDialog = &RunFormulasDialog;
    // Read while the prototype records are made, before the table reaches the filter lists.
    GetFileKindServices().formulas = &TheFormulaLibrary();
}
