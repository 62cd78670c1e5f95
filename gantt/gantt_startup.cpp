/*
 * Connects the Gantt code to the rest of the program by filling service tables with function
 * pointers and registering views and preference pages. InstallGanttServices does this wiring; the
 * Made and Going functions it hands over run later, as the settings records come and go. Made
 * registers a record as reader and writer of its section in the settings file, and Going ends that
 * before it gives back the record's fonts and styles. A record made before the wiring would not be
 * registered through these hooks.
 */
#include "gantt/gantt_startup.h"
#include "gantt/graph_list.h"

#include "calendar/calendar_library.h"
#include "calendar/date_time.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "files/all_settings.h"
#include "gantt/bar_symbol_page.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_format_dialogs.h"
#include "gantt/gantt_legend.h"
#include "gantt/gantt_preference_pages.h"
#include "gantt/gantt_preferences_section.h"
#include "gantt/gantt_print_sheet.h"
#include "gantt/gantt_sheet.h"
#include "gantt/gantt_view.h"
#include "gantt/graph_view_preferences_section.h"
#include "gantt/graph_dialog_openers.h"
#include "gantt/graph_dialogs.h"
#include "gantt/graphs_view.h"
#include "core/change_node.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_format_services.h"
#include "gantt/services/gantt_services.h"
#include "gantt/time_axis.h"
#include "gantt/time_axis_section.h"
#include "gantt/time_scale_page.h"
#include "report/services/print_job_services.h"

namespace {

// Page numbers of the Preferences dialog.
constexpr int16_t kGanttPage = 2;
// This number and the one for the Gantt page are repeated as plain 3 and 2 in the preference
// openers below, so they must change together.
constexpr int16_t kTimeAxisPage = 3;
constexpr int16_t kBarsPage = 4;
constexpr int16_t kOverviewPage = 5;
constexpr int16_t kGanttGraphPage = 6;
constexpr int16_t kGraphPage = 11;

// The record reads and writes the section from now on.
template <class Record>
void OwnSection(uint16_t sectionId, Record& record, bool (*read)(Record&, SettingsFile&, bool),
                bool (*write)(Record&, SettingsFile&, bool))
{
    // The two closures keep this plain pointer, so the record must stay at its address until its
    // section is unregistered.
    Record* owner = &record;
    GetSettingsOwners().Register(
        sectionId, {[owner, read](SettingsFile& file, bool binary) { return read(*owner, file, binary); },
                    [owner, write](SettingsFile& file, bool binary) { return write(*owner, file, binary); }});
}

}  // namespace

void TimeAxisSettingsMade(TimeAxisSettings& settings)
{
    // These starting values are set before the section is registered, so they cannot overwrite
    // anything read from a settings file. Without a calendar library the calendar field stays as
    // it was.
    settings.ReferenceDate = NowAsDateMinutes();
    if (CalendarLibrary* library = RegisteredCalendarLibrary())
        settings.calendar = library->DefaultCalendar();
    OwnSection(kTimeAxisSectionId, settings, &ReadTimeAxisSettings, &WriteTimeAxisSettings);
}

void TimeAxisSettingsGoing(TimeAxisSettings& settings)
{
    // Comes first, so that no read or write of the settings can reach a record that is being taken
    // apart.
    GetSettingsOwners().Unregister(kTimeAxisSectionId);
    // The pool may be gone already; then there is no font use to give back.
    if (FontPool* pool = TheFontPool())
        ForgetTimeAxisFont(*pool, settings);
}

void GanttPreferencesMade(GanttPreferences& preferences)
{
    OwnSection(kGanttChartSectionId, preferences, &ReadGanttPreferences, &WriteGanttPreferences);
}

void GanttPreferencesGoing(GanttPreferences& preferences)
{
    GetSettingsOwners().Unregister(kGanttChartSectionId);
    // The brush uses are given back even without a font pool; only the row fonts depend on it.
    ReleaseGanttStyles(preferences);
    if (FontPool* pool = TheFontPool())
        ForgetGanttFonts(*pool, preferences);
}

void InstallGanttServices()
{
    // Nothing is opened or created through these entries yet. The lambdas capture nothing, so they
    // look up the main window and the graph list at the time of each call.
    GanttServices& services = GetGanttServices();
    services.timeAxisSettingsMade = &TimeAxisSettingsMade;
    services.timeAxisSettingsGoing = &TimeAxisSettingsGoing;
    services.ganttPreferencesMade = &GanttPreferencesMade;
    services.ganttPreferencesGoing = &GanttPreferencesGoing;
    services.graphViewPreferencesMade = &GraphViewPreferencesMade;
    services.graphViewPreferencesGoing = &GraphViewPreferencesGoing;
    services.createGraphList = &CreateGraphList;
    // A view's calendar bar opens the current view's Time Axis page, the Gantt chart its Gantt page.
    TimeAxis::SetPreferencesOpener([] { GetFrameServices().openViewPreferences(3); });
    GanttChart::SetPreferencesOpener([] { GetFrameServices().openViewPreferences(2); });
    services.destroyGraphList = &DestroyGraphList;
    services.selectGraphByName = [](const char* name) {
        GraphList* list = TheGraphList();
        // A missing list, a null name and an unknown name all end in null: the selected graph then
        // stays as it is and the caller gets false.
        GraphDefinition* graph = list && name ? list->FindByName(name) : nullptr;
        if (graph)
            SelectedGraph() = graph;
        return graph != nullptr;
    };
    GetPrintJobServices().makeGanttLegend = &MakeGanttLegendBand;
    GetPrintJobServices().makeGanttFullPageLegend = &MakeGanttFullPageLegend;
    GanttPrintSheetMakerSlot() = &MakeGanttPrintSheet;
    GetGanttFormatServices().runFormatDialog = &RunGanttFormatDialog;
    services.showGraphsDialog = [] {
        // Without a main window no dialog opens. The cast gives null when the window is not a
        // ChangeNode, and the dialog is called all the same.
        if (::Window* frame = ::Window::FromHandle(GetFrameServices().mainWindow))
            ShowGraphsDialog(frame, dynamic_cast<ChangeNode*>(frame));
    };
    GetGraphDialogOpeners().editGraph = [](GraphDefinition& graph) {
        ::Window* frame = ::Window::FromHandle(GetFrameServices().mainWindow);
        // Without a main window the answer is false, and the dialog is not run.
        return frame && RunEditGraphDialog(frame, dynamic_cast<ChangeNode*>(frame), graph);
    };
    GetGraphDialogOpeners().preferences = [](int16_t viewType, int16_t page) {
        if (::Window* frame = ::Window::FromHandle(GetFrameServices().mainWindow))
            RunPreferencesDialog(frame, dynamic_cast<ChangeNode*>(frame), viewType, page);
    };
    RegisterGraphsView();
    RegisterGanttView();
    // What is registered is the function that makes a page, so no page is built here.
    RegisterPreferencePage(kGanttPage, &GanttDisplayPage::Make);
    RegisterPreferencePage(kTimeAxisPage, &TimeScalePage::Make);
    RegisterPreferencePage(kBarsPage, &GanttBarSymbolPage::Make);
    RegisterPreferencePage(kOverviewPage, &GanttOverviewPage::Make);
    RegisterPreferencePage(kGanttGraphPage, &GanttGraphPage::Make);
    RegisterPreferencePage(kGraphPage, &GraphDisplayPage::Make);
}
