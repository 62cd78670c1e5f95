#include "frame/application_objects.h"

#include <memory>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/calendar_users.h"
#include "calendar/date_text.h"
#include "core/change_node.h"
#include "core/drive_helpers.h"
#include "core/international_settings.h"
#include "core/pointer_set.h"
#include "draw/paste_error_dialog.h"
#include "core/res_message.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "database/services/database_services.h"
#include "files/project_file.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "frame/batch_objects.h"
#include "frame/clipboard_manager.h"
#include "frame/file_layer_objects.h"
#include "frame/general_settings_section.h"
#include "frame/services/frame_services.h"
#include "frame/startup_table.h"
#include "frame/main_frame.h"
#include "frame/view_types.h"
#include "report/services/print_job_services.h"
#include "report/services/printer_services.h"
#include "report/services/report_services.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/gantt_services.h"
#include "gantt/services/graph_view_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "network/services/network_view_services.h"
#include "grid/services/sheet_grid_services.h"
#include "model/code_structure.h"
#include "model/data_record.h"
#include "model/edit_commit.h"
#include "model/field_text.h"
#include "model/dialogs/create_missing_question.h"
#include "model/find_or_create.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "resource/assignment.h"
#include "resource/assignment_prototypes.h"
#include "resource/distribution_settings.h"
#include "resource/inflation_schedule.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
#include "resource/services/resource_services.h"

namespace {

namespace slots = startup_slots;
namespace places = shutdown_places;

// An object owned for the run and registered with its access point while it lives.
template <class T>
struct Owned {
    std::unique_ptr<T> object;
};

// An object made with its defaults at its slot and published through its access point, which
// is cleared again before the object goes.
// made and going, when set, are told right after the object is made and before it goes.
template <class T>
void RegisterPublished(StartupTable& table, int16_t slot, int16_t place, const char* name, void (*publish)(T*),
                       void (*GanttServices::*made)(T&) = nullptr, void (*GanttServices::*going)(T&) = nullptr)
{
    static Owned<T> owned;
    table.Register(
        slot, place, name,
        [publish, made] {
            owned.object = std::make_unique<T>();
            if (made)
                (GetGanttServices().*made)(*owned.object);
            publish(owned.object.get());
            return true;
        },
        [publish, going] {
            publish(nullptr);
            if (going)
                (GetGanttServices().*going)(*owned.object);
            owned.object.reset();
        });
}

Owned<GeneralSettings>& TheGeneralSettings()
{
    static Owned<GeneralSettings> owned;
    return owned;
}

Owned<GlobalPreferences>& TheGlobalPreferences()
{
    static Owned<GlobalPreferences> owned;
    return owned;
}

std::unique_ptr<GeneralSettingsFonts>& TheGeneralSettingsFonts()
{
    static std::unique_ptr<GeneralSettingsFonts> fonts;
    return fonts;
}

void RegisterHeaps(StartupTable& table)
{
    // The reserve is held back when it can be had; the handlers are installed either way.
    table.Register(
        slots::HeapsAndReserve, places::HeapsAndReserve, "private heaps and memory reserve",
        [] {
            InitMemoryReserve();
            return true;
        },
        [] { ReleaseMemoryReserve(); });
}

void RegisterGeneralSettings(StartupTable& table)
{
    table.Register(
        slots::GeneralSettings, places::GeneralSettings, "general settings",
        [] {
            TheGeneralSettings().object = std::make_unique<GeneralSettings>();
            TheGlobalPreferences().object = std::make_unique<GlobalPreferences>();
            GetFrameServices().generalSettings = TheGeneralSettings().object.get();
            GetFrameServices().globalPreferences = TheGlobalPreferences().object.get();
            // The settings section "Global Preferences" is read into these and the fonts.
            TheGeneralSettingsFonts() = std::make_unique<GeneralSettingsFonts>();
            RegisterGeneralSettingsSection(TheGeneralSettingsFonts().get());
            // As many file handles as the settings say, asked for as early as possible.
            SetFileHandleCount(uint16_t(TheGeneralSettings().object->openFiles));
            // The file kinds keep the last project and whether the preferences were saved here.
            FileKindServices& kinds = GetFileKindServices();
            kinds.setLastProject = [](const char* name) { GetGeneralSettings().lastProject = name ? name : ""; };
            kinds.notePreferencesSaved = [] { GetGeneralSettings().preferencesSaved = 1; };
            kinds.preferencesSaved = [] { return GetGeneralSettings().preferencesSaved != 0; };
            return true;
        },
        [] {
            FileKindServices& kinds = GetFileKindServices();
            kinds.setLastProject = FileKindServices{}.setLastProject;
            kinds.notePreferencesSaved = FileKindServices{}.notePreferencesSaved;
            kinds.preferencesSaved = FileKindServices{}.preferencesSaved;
            RegisterGeneralSettingsSection(nullptr);
            TheGeneralSettingsFonts().reset();
            GetFrameServices().generalSettings = nullptr;
            GetFrameServices().globalPreferences = nullptr;
            TheGeneralSettings().object.reset();
            TheGlobalPreferences().object.reset();
        });
}

void RegisterUndoManager(StartupTable& table)
{
    static std::unique_ptr<UndoManager> manager;
    table.Register(
        slots::UndoManager, places::UndoManager, "undo manager",
        [] {
            manager = std::make_unique<UndoManager>();
            // Undo and redo end as every edit does (the schedule brought up to date, then the
            // group's change code from the main frame's node); a long history freed shows the
            // busy pointer on the main frame.
            manager->SetChangeBroadcast(&CommitUndoWalk);
            manager->SetBusyPointerSwitch(&SetMainWindowBusyPointer);
            return true;
        },
        [] { manager.reset(); });
    // Errors during a paste go to their own dialog from now on.
    table.Register(
        slots::UndoManager, places::BeforeListed, "paste error dialog",
        [] {
            InstallPasteErrorDialog();
            return true;
        },
        [] { SetPasteErrorDialogRunner(nullptr); });
}

void RegisterCalendarLibrary(StartupTable& table)
{
    static std::unique_ptr<CalendarLibrary> library;
    table.Register(
        slots::CalendarLibrary, places::CalendarLibrary, "calendar library",
        [] {
            library = std::make_unique<CalendarLibrary>();
            // Until a library file is read the library holds the default calendar alone.
            if (!library->DefaultCalendar())
                library->Append(std::make_unique<Calendar>("Default"));
            ::RegisterCalendarLibrary(library.get());
            RegisterFindOrCreateCalendar(library.get());
            // A file that names a missing calendar or resource asks whether to create it.
            RegisterCreateMissingQuestion();
            DefaultCalendarCell() = library->DefaultCalendar();
            return true;
        },
        [] {
            DefaultCalendarCell() = nullptr;
            SetCreateMissingQuestion(nullptr);
            RegisterFindOrCreateCalendar(nullptr);
            ::RegisterCalendarLibrary(nullptr);
            library.reset();
        });
}

// Once the command line has named them, the calendar library and, last of the libraries, the
// batch library are read from their current files; between them the filter lists and the
// graph list are made.
void RegisterCalendarLibraryRead(StartupTable& table)
{
    table.Register(slots::ReadCalendarLibrary, places::BeforeListed, "calendar library read",
                   [] {
                       GetFilesServices().loadSetupFiles(SetupFileBit::Calendars);
                       return true;
                   },
                   {});
    table.Register(
        slots::FilterLists, places::FilterLists, "task and resource filter lists",
        [] {
            GetFilterServices().createFilterLists();
            return true;
        },
        [] { GetFilterServices().destroyFilterLists(); });
    table.Register(
        slots::GraphList, places::GraphList, "graph list",
        [] {
            GetGanttServices().createGraphList();
            return true;
        },
        [] { GetGanttServices().destroyGraphList(); });
    // The formula library was read with the prototype records, before the filter lists and the
    // resource kind existed: its formulas are compiled again now that every field they name is.
    table.Register(slots::FormulaTablesAttached, places::BeforeListed, "formula tables attached",
                   [] {
                       if (StreamLibrary* formulas = GetFileKindServices().formulas)
                           formulas->AfterRead();
                       return true;
                   },
                   {});
    table.Register(slots::ReadBatchLibrary, places::BeforeListed, "batch library read",
                   [] {
                       GetFilesServices().loadSetupFiles(SetupFileBit::Batch);
                       return true;
                   },
                   {});
}

void RegisterPrototypes(StartupTable& table)
{
    table.Register(
        slots::PrototypeRecords, places::PrototypeRecords, "prototype records and formula tables",
        [] {
            // The record layers' operations first: the prototypes are built through them.
            RegisterModelServices();
            RegisterResourceServices();
            RegisterFilesServices();
            // The assignment pair is built on the task and the resource prototypes.
            return CreatePrototypeRecords() && CreateResourcePrototypes() && CreateAssignmentPrototypes();
        },
        [] {
            DestroyAssignmentPrototypes();
            DestroyResourcePrototypes();
            DestroyPrototypeRecords();
            GetResourceServices() = ResourceServices{};
            GetModelServices() = ModelServices{};
            GetFilesServices().markCalendarUsersChanged = FilesServices{}.markCalendarUsersChanged;
            GetFilesServices().clearGroupLists = FilesServices{}.clearGroupLists;
            GetCalendarUserSources() = CalendarUserSources{};
        });
}

// The import/export table descriptions (after the prototype records, whose field tables they
// name) and settings, made by the database layer when it is installed.
void RegisterImexObjects(StartupTable& table)
{
    table.Register(
        slots::ImexTableDescriptions, places::ImexTableDescriptions, "import/export table descriptions",
        [] {
            GetDatabaseServices().buildImexTableDescriptors();
            return true;
        },
        [] { GetDatabaseServices().freeImexTableDescriptors(); });
    table.Register(
        slots::ImexSettings, places::ImexSettings, "import/export settings",
        [] {
            GetDatabaseServices().createImexSettings();
            return true;
        },
        [] { GetDatabaseServices().destroyImexSettings(); });
}

void RegisterTexts(StartupTable& table)
{
    table.Register(slots::DecimalSeparator, places::BeforeListed, "decimal separator",
                   [] {
                       GetDecimalSeparator(true);
                       return true;
                   },
                   {});
    table.Register(slots::DateTimeNames, places::BeforeListed, "month, day and AM/PM names",
                   [] {
                       LoadDateTimeNames();
                       return true;
                   },
                   {});
}

void RegisterResources(StartupTable& table)
{
    // The table and the schedule the run has at the end go, whichever a file put there.
    table.Register(
        slots::ResourceTable, places::ResourceTable, "resource table",
        [] {
            ResourceTable::SetGlobal(new ResourceTable());
            return ResourceTable::Global() != nullptr;
        },
        [] {
            ResourceTable* table = ResourceTable::Global();
            ResourceTable::SetGlobal(nullptr);
            delete table;
        });
    table.Register(
        slots::InflationSchedule, places::InflationSchedule, "inflation schedule",
        [] {
            InflationSchedule::SetGlobal(new InflationSchedule());
            return InflationSchedule::Global() != nullptr;
        },
        [] {
            InflationSchedule* schedule = InflationSchedule::Global();
            InflationSchedule::SetGlobal(nullptr);
            delete schedule;
        });
    table.Register(
        slots::AllPeriodCalendar, places::AllPeriodCalendar, "all-period calendar",
        [] {
            CreateAllPeriodCalendar();
            return AllPeriodCalendar != nullptr;
        },
        [] { DestroyAllPeriodCalendar(); });
    table.Register(
        slots::PlaceholderResource, places::PlaceholderResource, "placeholder resource",
        [] { return CreateUnassignedResource(); }, [] { DestroyUnassignedResource(); });
}

void RegisterPreferences(StartupTable& table)
{
    // The Gantt chart's hooks give the two records their run defaults and settings sections.
    RegisterPublished<TimeAxisSettings>(table, slots::TimeAxisSettings, places::TimeAxisSettings, "time-axis settings",
                                        &RegisterTimeAxisSettings, &GanttServices::timeAxisSettingsMade,
                                        &GanttServices::timeAxisSettingsGoing);
    RegisterPublished<GanttPreferences>(table, slots::GanttPreferences, places::GanttPreferences, "Gantt preferences",
                                        &RegisterGanttPreferences, &GanttServices::ganttPreferencesMade,
                                        &GanttServices::ganttPreferencesGoing);
    // The node views' records, made by the network layer when it is installed (until then the
    // services answer default records).
    table.Register(
        slots::NetworkViewPreferences, places::NodeViewPreferences, "network preferences",
        [] {
            GetNetworkViewServices().makeNetworkPreferences();
            return true;
        },
        [] { GetNetworkViewServices().destroyNetworkPreferences(); });
    table.Register(
        slots::OutlineTreeViewPreferences, places::NodeViewPreferences, "outline tree preferences",
        [] {
            GetNetworkViewServices().makeTreePreferences();
            return true;
        },
        [] { GetNetworkViewServices().destroyTreePreferences(); });
    RegisterPublished<GanttGraphRatios>(table, slots::GanttGraphDividers, places::GanttGraphDividers,
                                        "Gantt-and-graph dividers", &RegisterGanttGraphRatios);
    RegisterPublished<GraphViewPreferences>(table, slots::GraphViewPreferences, places::GraphViewPreferences,
                                            "graph view preferences", &RegisterGraphViewPreferences,
                                            &GanttServices::graphViewPreferencesMade,
                                            &GanttServices::graphViewPreferencesGoing);
    RegisterPublished<DistributionSettings>(table, slots::DistributionSettings, places::DistributionSettings,
                                            "distribution settings", &RegisterDistributionSettings);
    // The reports' current settings and page layout, made by the report layer when it is
    // installed.
    table.Register(
        slots::ReportSettings, places::ReportSettings, "report settings",
        [] {
            GetReportServices().makeReportSettings();
            return true;
        },
        [] { GetReportServices().destroyReportSettings(); });
    table.Register(
        slots::PageSetupAndPrintSettings, places::PageSetup, "page setup and print settings",
        [] {
            GetReportServices().makePageSetupAndPrintSettings();
            // The print jobs are made for the view the main frame shows.
            GetPrintJobServices().currentViewType = [] {
                const MainFrame* frame = MainFrame::Current();
                return frame ? frame->CurrentViewType() : view_types::GanttChart;
            };
            return true;
        },
        [] {
            GetPrintJobServices().currentViewType = PrintJobServices{}.currentViewType;
            GetReportServices().destroyPageSetupAndPrintSettings();
        });
    table.Register(
        slots::PageLayoutRecord, places::PageLayoutRecord, "report page layout",
        [] {
            GetReportServices().makePageLayout();
            return true;
        },
        [] { GetReportServices().destroyPageLayout(); });
    // The grid of pages the print or the preview in progress shows.
    RegisterPublished<PrintPageGrid>(table, slots::PrintPreviewState, places::PrintPreviewState, "print preview state",
                                     &RegisterPrintPageGrid);
    // The libraries go before the report settings they may point the current ones back at.
    table.Register(
        slots::ReportLibraries, places::ReportSettings, "report, page header and page footer libraries",
        [] {
            GetReportServices().makeReportLibraries();
            return true;
        },
        [] { GetReportServices().destroyReportLibraries(); });
}

void RegisterModel(StartupTable& table)
{
    table.Register(
        slots::CodeStructures, places::CodeStructures, "WBS, OBS and RBS code structures",
        [] {
            CreateCodeStructures();
            return true;
        },
        [] { DestroyCodeStructures(); });
    table.Register(
        slots::OpenProjectList, places::OpenProjectList, "open-project list",
        [] {
            OpenProjects() = new ProjectList();
            return OpenProjects() != nullptr;
        },
        [] {
            ProjectList* list = OpenProjects();
            OpenProjects() = nullptr;
            // The projects still open go with the list, their tasks with them.
            while (list && list->first) {
                Project* project = list->first;
                list->UnlinkWithoutUndo(project);
                project->DeleteAllTasks();
                delete project;
            }
            delete list;
        });
}

// The sheets' default column sets (made by the grid when it is installed) and the clipboard
// manager.
void RegisterSheetObjects(StartupTable& table)
{
    table.Register(
        slots::DefaultColumnSets, places::ColumnSets, "default column sets",
        [] { return GetSheetGridServices().createDefaultColumnSets(); },
        [] { GetSheetGridServices().destroyDefaultColumnSets(); });
    static std::unique_ptr<ClipboardManager> clipboard;
    table.Register(
        slots::ClipboardManager, places::ClipboardManager, "clipboard manager",
        [] {
            clipboard = std::make_unique<ClipboardManager>();
            ClipboardManager::SetGlobal(clipboard.get());
            return true;
        },
        [] {
            ClipboardManager::SetGlobal(nullptr);
            clipboard.reset();
        });
}

}  // namespace

void RegisterApplicationObjects(StartupTable& table)
{
    RegisterHeaps(table);
    RegisterBatchObjects(table);
    RegisterGeneralSettings(table);
    RegisterUndoManager(table);
    RegisterCalendarLibrary(table);
    RegisterCalendarLibraryRead(table);
    RegisterPrototypes(table);
    RegisterImexObjects(table);
    RegisterTexts(table);
    RegisterResources(table);
    RegisterPreferences(table);
    RegisterModel(table);
    RegisterFileLayerObjects(table);
    RegisterSheetObjects(table);
}
