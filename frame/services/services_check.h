// The start-up check of the services tables: every table a higher folder fills for the lower
// ones is looked at once, after all providers have registered, so that an entry no provider
// set is reported at start-up instead of being skipped quietly where it is called.
//
// An entry counts as set once it holds something other than the default its table starts with
// (Provided, core/services/service_entry.h). A new entry gets a null-object default where it is
// declared (kNullEntry, or a named function where "nothing here" is not the zero answer), is
// called without testing it, is asked with Provided where that decides whether a command is
// available, and is added to its table's list below (the static_assert counts the entries).
#pragma once

#include "core/services/service_entry.h"
#include "database/services/database_services.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_format_services.h"
#include "gantt/services/gantt_services.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/services/list_services.h"
#include "model/services/model_services.h"
#include "network/services/network_view_services.h"
#include "report/services/print_dialog_services.h"
#include "report/services/print_job_services.h"
#include "report/services/report_services.h"
#include "resource/services/resource_services.h"

#include <string>
#include <vector>

// Adds the entry's name when it still holds the default its table starts with.
template <class Table, class Entry>
void AddIfUnset(std::vector<const char*>& missing, const Table& services, Entry Table::*entry, const char* name)
{
    if (!Provided(services, entry))
        missing.push_back(name);
}

// The entries of each table that no provider has set, by name. The frame's window and dialog
// cells are state, not providers, and are not checked.
inline std::vector<const char*> MissingEntries(const FrameServices& services)
{
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &FrameServices::generalSettings, "FrameServices.generalSettings");
    AddIfUnset(missing, services, &FrameServices::globalPreferences, "FrameServices.globalPreferences");
    AddIfUnset(missing, services, &FrameServices::batchShouldPerform, "FrameServices.batchShouldPerform");
    AddIfUnset(missing, services, &FrameServices::batchIsRecording, "FrameServices.batchIsRecording");
    AddIfUnset(missing, services, &FrameServices::recordSortCommand, "FrameServices.recordSortCommand");
    AddIfUnset(missing, services, &FrameServices::takeTemplateFocusFlag, "FrameServices.takeTemplateFocusFlag");
    AddIfUnset(missing, services, &FrameServices::showHelp, "FrameServices.showHelp");
    AddIfUnset(missing, services, &FrameServices::openViewPreferences, "FrameServices.openViewPreferences");
    AddIfUnset(missing, services, &FrameServices::rebuildCurrentPrinter, "FrameServices.rebuildCurrentPrinter");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ModelServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ModelServices) == 2 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &ModelServices::invalidateAndScheduleAllProjects,
               "ModelServices.invalidateAndScheduleAllProjects");
    AddIfUnset(missing, services, &ModelServices::finishCalendarEdit, "ModelServices.finishCalendarEdit");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ResourceServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ResourceServices) == 3 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &ResourceServices::widenToDistributions, "ResourceServices.widenToDistributions");
    AddIfUnset(missing, services, &ResourceServices::projectValueTotal, "ResourceServices.projectValueTotal");
    AddIfUnset(missing, services, &ResourceServices::ganttEffortMeasure, "ResourceServices.ganttEffortMeasure");
    return missing;
}

inline std::vector<const char*> MissingEntries(const FilesServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(FilesServices) == 17 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &FilesServices::createFormulaFileKind, "FilesServices.createFormulaFileKind");
    AddIfUnset(missing, services, &FilesServices::destroyFormulaFileKind, "FilesServices.destroyFormulaFileKind");
    AddIfUnset(missing, services, &FilesServices::loadSetupFiles, "FilesServices.loadSetupFiles");
    AddIfUnset(missing, services, &FilesServices::markSetupFileChanged, "FilesServices.markSetupFileChanged");
    AddIfUnset(missing, services, &FilesServices::findOrCreateCalendar, "FilesServices.findOrCreateCalendar");
    AddIfUnset(missing, services, &FilesServices::calendarCount, "FilesServices.calendarCount");
    AddIfUnset(missing, services, &FilesServices::calendarAt, "FilesServices.calendarAt");
    AddIfUnset(missing, services, &FilesServices::findCalendar, "FilesServices.findCalendar");
    AddIfUnset(missing, services, &FilesServices::markCalendarUsersChanged, "FilesServices.markCalendarUsersChanged");
    AddIfUnset(missing, services, &FilesServices::clearGroupLists, "FilesServices.clearGroupLists");
    AddIfUnset(missing, services, &FilesServices::askPassword, "FilesServices.askPassword");
    AddIfUnset(missing, services, &FilesServices::askMergeOrReplace, "FilesServices.askMergeOrReplace");
    AddIfUnset(missing, services, &FilesServices::exitWalk, "FilesServices.exitWalk");
    AddIfUnset(missing, services, &FilesServices::saveChangedSetupFiles, "FilesServices.saveChangedSetupFiles");
    AddIfUnset(missing, services, &FilesServices::runSaveAsDialog, "FilesServices.runSaveAsDialog");
    AddIfUnset(missing, services, &FilesServices::confirmOpenGroup, "FilesServices.confirmOpenGroup");
    AddIfUnset(missing, services, &FilesServices::setPaintEnabled, "FilesServices.setPaintEnabled");
    return missing;
}

inline std::vector<const char*> MissingEntries(const FilterServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(FilterServices) == 24 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &FilterServices::createFilterLists, "FilterServices.createFilterLists");
    AddIfUnset(missing, services, &FilterServices::destroyFilterLists, "FilterServices.destroyFilterLists");
    AddIfUnset(missing, services, &FilterServices::taskFilters, "FilterServices.taskFilters");
    AddIfUnset(missing, services, &FilterServices::resourceFilters, "FilterServices.resourceFilters");
    AddIfUnset(missing, services, &FilterServices::currentTaskFilter, "FilterServices.currentTaskFilter");
    AddIfUnset(missing, services, &FilterServices::currentResourceFilter, "FilterServices.currentResourceFilter");
    AddIfUnset(missing, services, &FilterServices::count, "FilterServices.count");
    AddIfUnset(missing, services, &FilterServices::numberAt, "FilterServices.numberAt");
    AddIfUnset(missing, services, &FilterServices::positionOf, "FilterServices.positionOf");
    AddIfUnset(missing, services, &FilterServices::byNumber, "FilterServices.byNumber");
    AddIfUnset(missing, services, &FilterServices::findOrAdd, "FilterServices.findOrAdd");
    AddIfUnset(missing, services, &FilterServices::openFilterPass, "FilterServices.openFilterPass");
    AddIfUnset(missing, services, &FilterServices::closeFilterPass, "FilterServices.closeFilterPass");
    AddIfUnset(missing, services, &FilterServices::matches, "FilterServices.matches");
    AddIfUnset(missing, services, &FilterServices::name, "FilterServices.name");
    AddIfUnset(missing, services, &FilterServices::isBuiltIn, "FilterServices.isBuiltIn");
    AddIfUnset(missing, services, &FilterServices::refersTo, "FilterServices.refersTo");
    AddIfUnset(missing, services, &FilterServices::evaluateFormula, "FilterServices.evaluateFormula");
    AddIfUnset(missing, services, &FilterServices::emptyFormula, "FilterServices.emptyFormula");
    AddIfUnset(missing, services, &FilterServices::formulaRefersTo, "FilterServices.formulaRefersTo");
    AddIfUnset(missing, services, &FilterServices::setCurrentTaskFilter, "FilterServices.setCurrentTaskFilter");
    AddIfUnset(missing, services, &FilterServices::setCurrentResourceFilter, "FilterServices.setCurrentResourceFilter");
    AddIfUnset(missing, services, &FilterServices::runFiltersDialog, "FilterServices.runFiltersDialog");
    AddIfUnset(missing, services, &FilterServices::runFormulasDialog, "FilterServices.runFormulasDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const NetworkViewServices& services)
{
    // Every entry is one pointer: a new entry is added to the list below as well.
    static_assert(sizeof(NetworkViewServices) == 9 * sizeof(void*));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &NetworkViewServices::networkPreferences, "NetworkViewServices.networkPreferences");
    AddIfUnset(missing, services, &NetworkViewServices::treePreferences, "NetworkViewServices.treePreferences");
    AddIfUnset(missing, services, &NetworkViewServices::runOutlineTreeOrderDialog,
               "NetworkViewServices.runOutlineTreeOrderDialog");
    AddIfUnset(missing, services, &NetworkViewServices::rearrangeNetwork, "NetworkViewServices.rearrangeNetwork");
    AddIfUnset(missing, services, &NetworkViewServices::runRearrangeOutlineTreeDialog,
               "NetworkViewServices.runRearrangeOutlineTreeDialog");
    AddIfUnset(missing, services, &NetworkViewServices::makeNetworkPreferences,
               "NetworkViewServices.makeNetworkPreferences");
    AddIfUnset(missing, services, &NetworkViewServices::destroyNetworkPreferences,
               "NetworkViewServices.destroyNetworkPreferences");
    AddIfUnset(missing, services, &NetworkViewServices::makeTreePreferences, "NetworkViewServices.makeTreePreferences");
    AddIfUnset(missing, services, &NetworkViewServices::destroyTreePreferences,
               "NetworkViewServices.destroyTreePreferences");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ListServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ListServices) == 5 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &ListServices::showTemplatePane, "ListServices.showTemplatePane");
    AddIfUnset(missing, services, &ListServices::hideTemplatePane, "ListServices.hideTemplatePane");
    AddIfUnset(missing, services, &ListServices::goToProject, "ListServices.goToProject");
    AddIfUnset(missing, services, &ListServices::goToResource, "ListServices.goToResource");
    AddIfUnset(missing, services, &ListServices::distValueKindName, "ListServices.distValueKindName");
    return missing;
}

inline std::vector<const char*> MissingEntries(const DatabaseServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(DatabaseServices) == 6 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &DatabaseServices::runDatabaseCommand, "DatabaseServices.runDatabaseCommand");
    AddIfUnset(missing, services, &DatabaseServices::hasDatabaseCommand, "DatabaseServices.hasDatabaseCommand");
    AddIfUnset(missing, services, &DatabaseServices::buildImexTableDescriptors,
               "DatabaseServices.buildImexTableDescriptors");
    AddIfUnset(missing, services, &DatabaseServices::freeImexTableDescriptors,
               "DatabaseServices.freeImexTableDescriptors");
    AddIfUnset(missing, services, &DatabaseServices::createImexSettings, "DatabaseServices.createImexSettings");
    AddIfUnset(missing, services, &DatabaseServices::destroyImexSettings, "DatabaseServices.destroyImexSettings");
    return missing;
}

inline std::vector<const char*> MissingEntries(const PrintDialogServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(PrintDialogServices) == 6 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &PrintDialogServices::runPrintDialog, "PrintDialogServices.runPrintDialog");
    AddIfUnset(missing, services, &PrintDialogServices::runPrintPreviewDialog,
               "PrintDialogServices.runPrintPreviewDialog");
    AddIfUnset(missing, services, &PrintDialogServices::runPageSetupDialog, "PrintDialogServices.runPageSetupDialog");
    AddIfUnset(missing, services, &PrintDialogServices::runPrintSetupDialog, "PrintDialogServices.runPrintSetupDialog");
    AddIfUnset(missing, services, &PrintDialogServices::runReportsDialog, "PrintDialogServices.runReportsDialog");
    AddIfUnset(missing, services, &PrintDialogServices::runHeaderFooterDialog,
               "PrintDialogServices.runHeaderFooterDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const BatchServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(BatchServices) == 7 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &BatchServices::recordSetActive, "BatchServices.recordSetActive");
    AddIfUnset(missing, services, &BatchServices::recordPrint, "BatchServices.recordPrint");
    AddIfUnset(missing, services, &BatchServices::recordSelect, "BatchServices.recordSelect");
    AddIfUnset(missing, services, &BatchServices::printCurrentView, "BatchServices.printCurrentView");
    AddIfUnset(missing, services, &BatchServices::selectReport, "BatchServices.selectReport");
    AddIfUnset(missing, services, &BatchServices::selectPageHeader, "BatchServices.selectPageHeader");
    AddIfUnset(missing, services, &BatchServices::selectPageFooter, "BatchServices.selectPageFooter");
    return missing;
}

inline std::vector<const char*> MissingEntries(const FileKindServices& services)
{
    // Every entry is one pointer: a new entry is added to the list below as well.
    static_assert(sizeof(FileKindServices) == 15 * sizeof(void*));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &FileKindServices::filters, "FileKindServices.filters");
    AddIfUnset(missing, services, &FileKindServices::graphs, "FileKindServices.graphs");
    AddIfUnset(missing, services, &FileKindServices::formulas, "FileKindServices.formulas");
    AddIfUnset(missing, services, &FileKindServices::batch, "FileKindServices.batch");
    AddIfUnset(missing, services, &FileKindServices::reports, "FileKindServices.reports");
    AddIfUnset(missing, services, &FileKindServices::headersFooters, "FileKindServices.headersFooters");
    AddIfUnset(missing, services, &FileKindServices::batchRecording, "FileKindServices.batchRecording");
    AddIfUnset(missing, services, &FileKindServices::recordFileCommand, "FileKindServices.recordFileCommand");
    AddIfUnset(missing, services, &FileKindServices::exchangeText, "FileKindServices.exchangeText");
    AddIfUnset(missing, services, &FileKindServices::runTextFieldsDialog, "FileKindServices.runTextFieldsDialog");
    AddIfUnset(missing, services, &FileKindServices::importMpx, "FileKindServices.importMpx");
    AddIfUnset(missing, services, &FileKindServices::saveGroupProject, "FileKindServices.saveGroupProject");
    AddIfUnset(missing, services, &FileKindServices::setLastProject, "FileKindServices.setLastProject");
    AddIfUnset(missing, services, &FileKindServices::notePreferencesSaved, "FileKindServices.notePreferencesSaved");
    AddIfUnset(missing, services, &FileKindServices::preferencesSaved, "FileKindServices.preferencesSaved");
    return missing;
}

inline std::vector<const char*> MissingEntries(const GanttServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(GanttServices) == 10 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &GanttServices::timeAxisSettingsMade, "GanttServices.timeAxisSettingsMade");
    AddIfUnset(missing, services, &GanttServices::timeAxisSettingsGoing, "GanttServices.timeAxisSettingsGoing");
    AddIfUnset(missing, services, &GanttServices::ganttPreferencesMade, "GanttServices.ganttPreferencesMade");
    AddIfUnset(missing, services, &GanttServices::ganttPreferencesGoing, "GanttServices.ganttPreferencesGoing");
    AddIfUnset(missing, services, &GanttServices::graphViewPreferencesMade, "GanttServices.graphViewPreferencesMade");
    AddIfUnset(missing, services, &GanttServices::graphViewPreferencesGoing, "GanttServices.graphViewPreferencesGoing");
    AddIfUnset(missing, services, &GanttServices::createGraphList, "GanttServices.createGraphList");
    AddIfUnset(missing, services, &GanttServices::destroyGraphList, "GanttServices.destroyGraphList");
    AddIfUnset(missing, services, &GanttServices::selectGraphByName, "GanttServices.selectGraphByName");
    AddIfUnset(missing, services, &GanttServices::showGraphsDialog, "GanttServices.showGraphsDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const GanttFormatServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(GanttFormatServices) == 1 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &GanttFormatServices::runFormatDialog, "GanttFormatServices.runFormatDialog");
    return missing;
}

inline std::vector<const char*> MissingEntries(const SheetGridServices& services)
{
    // Every entry is one pointer: a new entry is added to the list below as well.
    static_assert(sizeof(SheetGridServices) == 4 * sizeof(void*));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &SheetGridServices::settingsFonts, "SheetGridServices.settingsFonts");
    AddIfUnset(missing, services, &SheetGridServices::createDefaultColumnSets,
               "SheetGridServices.createDefaultColumnSets");
    AddIfUnset(missing, services, &SheetGridServices::destroyDefaultColumnSets,
               "SheetGridServices.destroyDefaultColumnSets");
    AddIfUnset(missing, services, &SheetGridServices::createDialogGrid, "SheetGridServices.createDialogGrid");
    return missing;
}

inline std::vector<const char*> MissingEntries(const PrintJobServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(PrintJobServices) == 5 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &PrintJobServices::currentViewType, "PrintJobServices.currentViewType");
    AddIfUnset(missing, services, &PrintJobServices::makeBandRun, "PrintJobServices.makeBandRun");
    AddIfUnset(missing, services, &PrintJobServices::makeGanttLegend, "PrintJobServices.makeGanttLegend");
    AddIfUnset(missing, services, &PrintJobServices::makeGanttFullPageLegend,
               "PrintJobServices.makeGanttFullPageLegend");
    AddIfUnset(missing, services, &PrintJobServices::viewHasPrintJob, "PrintJobServices.viewHasPrintJob");
    return missing;
}

inline std::vector<const char*> MissingEntries(const ReportServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ReportServices) == 10 * sizeof(void (*)()));
    std::vector<const char*> missing;
    AddIfUnset(missing, services, &ReportServices::makeReportSettings, "ReportServices.makeReportSettings");
    AddIfUnset(missing, services, &ReportServices::destroyReportSettings, "ReportServices.destroyReportSettings");
    AddIfUnset(missing, services, &ReportServices::makePageLayout, "ReportServices.makePageLayout");
    AddIfUnset(missing, services, &ReportServices::destroyPageLayout, "ReportServices.destroyPageLayout");
    AddIfUnset(missing, services, &ReportServices::makePageSetupAndPrintSettings,
               "ReportServices.makePageSetupAndPrintSettings");
    AddIfUnset(missing, services, &ReportServices::destroyPageSetupAndPrintSettings,
               "ReportServices.destroyPageSetupAndPrintSettings");
    AddIfUnset(missing, services, &ReportServices::makeReportLibraries, "ReportServices.makeReportLibraries");
    AddIfUnset(missing, services, &ReportServices::destroyReportLibraries, "ReportServices.destroyReportLibraries");
    AddIfUnset(missing, services, &ReportServices::startReportLibraries, "ReportServices.startReportLibraries");
    AddIfUnset(missing, services, &ReportServices::remapReportFonts, "ReportServices.remapReportFonts");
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
    add(MissingEntries(GetFileKindServices()));
    add(MissingEntries(GetGanttServices()));
    add(MissingEntries(GetGanttFormatServices()));
    add(MissingEntries(GetSheetGridServices()));
    add(MissingEntries(GetPrintJobServices()));
    add(MissingEntries(GetReportServices()));
    return missing;
}
