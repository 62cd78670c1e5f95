// The start-up check of the services tables: every table a higher folder fills for the lower
// ones is looked at once, after all providers have registered, so that an entry no provider
// set is reported at start-up instead of being skipped quietly where it is called.
#pragma once

#include "database/services/database_services.h"
#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "lists/services/list_services.h"
#include "model/services/model_services.h"
#include "network/services/network_view_services.h"
#include "report/services/print_dialog_services.h"
#include "resource/services/resource_services.h"

#include <string>
#include <vector>

// Adds the entry's name when no provider has set it.
template <class Entry>
void AddIfUnset(std::vector<const char*>& missing, const Entry& entry, const char* name)
{
    if (!entry)
        missing.push_back(name);
}

// The entries of each table that no provider has set, by name. The frame's window and dialog
// cells are state, not providers, and are not checked.
inline std::vector<const char*> MissingEntries(const FrameServices& services)
{
    std::vector<const char*> missing;
    AddIfUnset(missing, services.generalSettings, "FrameServices.generalSettings");
    AddIfUnset(missing, services.globalPreferences, "FrameServices.globalPreferences");
    AddIfUnset(missing, services.batchShouldPerform, "FrameServices.batchShouldPerform");
    AddIfUnset(missing, services.batchIsRecording, "FrameServices.batchIsRecording");
    AddIfUnset(missing, services.recordSortCommand, "FrameServices.recordSortCommand");
    AddIfUnset(missing, services.takeTemplateFocusFlag, "FrameServices.takeTemplateFocusFlag");
    AddIfUnset(missing, services.showHelp, "FrameServices.showHelp");
    AddIfUnset(missing, services.openViewPreferences, "FrameServices.openViewPreferences");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ModelServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ModelServices) == 1 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.invalidateAndScheduleAllProjects, "ModelServices.invalidateAndScheduleAllProjects");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ResourceServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ResourceServices) == 2 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.widenToDistributions, "ResourceServices.widenToDistributions");
    AddIfUnset(missing, services.projectValueTotal, "ResourceServices.projectValueTotal");
    return missing;
}

inline std::vector<const char*> MissingEntries(const FilesServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(FilesServices) == 17 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.createFormulaFileKind, "FilesServices.createFormulaFileKind");
    AddIfUnset(missing, services.destroyFormulaFileKind, "FilesServices.destroyFormulaFileKind");
    AddIfUnset(missing, services.loadSetupFiles, "FilesServices.loadSetupFiles");
    AddIfUnset(missing, services.markSetupFileChanged, "FilesServices.markSetupFileChanged");
    AddIfUnset(missing, services.findOrCreateCalendar, "FilesServices.findOrCreateCalendar");
    AddIfUnset(missing, services.calendarCount, "FilesServices.calendarCount");
    AddIfUnset(missing, services.calendarAt, "FilesServices.calendarAt");
    AddIfUnset(missing, services.findCalendar, "FilesServices.findCalendar");
    AddIfUnset(missing, services.markCalendarUsersChanged, "FilesServices.markCalendarUsersChanged");
    AddIfUnset(missing, services.clearGroupLists, "FilesServices.clearGroupLists");
    AddIfUnset(missing, services.askPassword, "FilesServices.askPassword");
    AddIfUnset(missing, services.askMergeOrReplace, "FilesServices.askMergeOrReplace");
    AddIfUnset(missing, services.exitWalk, "FilesServices.exitWalk");
    AddIfUnset(missing, services.saveChangedSetupFiles, "FilesServices.saveChangedSetupFiles");
    AddIfUnset(missing, services.runSaveAsDialog, "FilesServices.runSaveAsDialog");
    AddIfUnset(missing, services.confirmOpenGroup, "FilesServices.confirmOpenGroup");
    AddIfUnset(missing, services.setPaintEnabled, "FilesServices.setPaintEnabled");
    return missing;
}

inline std::vector<const char*> MissingEntries(const FilterServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(FilterServices) == 20 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.taskFilters, "FilterServices.taskFilters");
    AddIfUnset(missing, services.resourceFilters, "FilterServices.resourceFilters");
    AddIfUnset(missing, services.currentTaskFilter, "FilterServices.currentTaskFilter");
    AddIfUnset(missing, services.currentResourceFilter, "FilterServices.currentResourceFilter");
    AddIfUnset(missing, services.count, "FilterServices.count");
    AddIfUnset(missing, services.numberAt, "FilterServices.numberAt");
    AddIfUnset(missing, services.positionOf, "FilterServices.positionOf");
    AddIfUnset(missing, services.byNumber, "FilterServices.byNumber");
    AddIfUnset(missing, services.findOrAdd, "FilterServices.findOrAdd");
    AddIfUnset(missing, services.matches, "FilterServices.matches");
    AddIfUnset(missing, services.name, "FilterServices.name");
    AddIfUnset(missing, services.isBuiltIn, "FilterServices.isBuiltIn");
    AddIfUnset(missing, services.refersTo, "FilterServices.refersTo");
    AddIfUnset(missing, services.evaluateFormula, "FilterServices.evaluateFormula");
    AddIfUnset(missing, services.emptyFormula, "FilterServices.emptyFormula");
    AddIfUnset(missing, services.formulaRefersTo, "FilterServices.formulaRefersTo");
    AddIfUnset(missing, services.setCurrentTaskFilter, "FilterServices.setCurrentTaskFilter");
    AddIfUnset(missing, services.setCurrentResourceFilter, "FilterServices.setCurrentResourceFilter");
    AddIfUnset(missing, services.runFiltersDialog, "FilterServices.runFiltersDialog");
    AddIfUnset(missing, services.runFormulasDialog, "FilterServices.runFormulasDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const NetworkViewServices& services)
{
    // Every entry is one pointer: a new entry is added to the list below as well.
    static_assert(sizeof(NetworkViewServices) == 5 * sizeof(void*));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.networkPreferences, "NetworkViewServices.networkPreferences");
    AddIfUnset(missing, services.treePreferences, "NetworkViewServices.treePreferences");
    AddIfUnset(missing, services.runOutlineTreeOrderDialog, "NetworkViewServices.runOutlineTreeOrderDialog");
    AddIfUnset(missing, services.rearrangeNetwork, "NetworkViewServices.rearrangeNetwork");
    AddIfUnset(missing, services.runRearrangeOutlineTreeDialog, "NetworkViewServices.runRearrangeOutlineTreeDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ListServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ListServices) == 5 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.showTemplatePane, "ListServices.showTemplatePane");
    AddIfUnset(missing, services.hideTemplatePane, "ListServices.hideTemplatePane");
    AddIfUnset(missing, services.goToProject, "ListServices.goToProject");
    AddIfUnset(missing, services.goToResource, "ListServices.goToResource");
    AddIfUnset(missing, services.distValueKindName, "ListServices.distValueKindName");
    return missing;
}

inline std::vector<const char*> MissingEntries(const DatabaseServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(DatabaseServices) == 6 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.runDatabaseCommand, "DatabaseServices.runDatabaseCommand");
    AddIfUnset(missing, services.hasDatabaseCommand, "DatabaseServices.hasDatabaseCommand");
    AddIfUnset(missing, services.buildImexTableDescriptors, "DatabaseServices.buildImexTableDescriptors");
    AddIfUnset(missing, services.freeImexTableDescriptors, "DatabaseServices.freeImexTableDescriptors");
    AddIfUnset(missing, services.createImexSettings, "DatabaseServices.createImexSettings");
    AddIfUnset(missing, services.destroyImexSettings, "DatabaseServices.destroyImexSettings");
    return missing;
}

inline std::vector<const char*> MissingEntries(const PrintDialogServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(PrintDialogServices) == 6 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.runPrintDialog, "PrintDialogServices.runPrintDialog");
    AddIfUnset(missing, services.runPrintPreviewDialog, "PrintDialogServices.runPrintPreviewDialog");
    AddIfUnset(missing, services.runPageSetupDialog, "PrintDialogServices.runPageSetupDialog");
    AddIfUnset(missing, services.runPrintSetupDialog, "PrintDialogServices.runPrintSetupDialog");
    AddIfUnset(missing, services.runReportsDialog, "PrintDialogServices.runReportsDialog");
    AddIfUnset(missing, services.runHeaderFooterDialog, "PrintDialogServices.runHeaderFooterDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const BatchServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(BatchServices) == 7 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services.recordSetActive, "BatchServices.recordSetActive");
    AddIfUnset(missing, services.recordPrint, "BatchServices.recordPrint");
    AddIfUnset(missing, services.recordSelect, "BatchServices.recordSelect");
    AddIfUnset(missing, services.printCurrentView, "BatchServices.printCurrentView");
    AddIfUnset(missing, services.selectReport, "BatchServices.selectReport");
    AddIfUnset(missing, services.selectPageHeader, "BatchServices.selectPageHeader");
    AddIfUnset(missing, services.selectPageFooter, "BatchServices.selectPageFooter");
    return missing;
}

// The names ("Table.entry") of every entry the program needs that no provider has set; empty
// when all are in place.
inline std::vector<std::string> MissingServiceProviders()
{
    std::vector<std::string> missing;
    auto add = [&missing](const std::vector<const char*>& names) {
        missing.insert(missing.end(), names.begin(), names.end());
    };
    add(MissingEntries(GetFrameServices()));
    add(MissingEntries(GetModelServices()));
    add(MissingEntries(GetResourceServices()));
    add(MissingEntries(GetFilesServices()));
    add(MissingEntries(GetFilterServices()));
    add(MissingEntries(GetNetworkViewServices()));
    add(MissingEntries(GetListServices()));
    add(MissingEntries(GetDatabaseServices()));
    add(MissingEntries(GetPrintDialogServices()));
    add(MissingEntries(GetBatchServices()));
    return missing;
}
