// What playing each kind of batch command does. Every broadcast goes from the main frame's
// change node with argument -1.
#include <strings.h>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "draw/child_pane.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "filters/services/filter_services.h"
#include "frame/batch_commands.h"
#include "frame/main_frame.h"
#include "frame/printer_objects.h"
#include "frame/services/frame_services.h"
#include "frame/view_table.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/gantt_services.h"
#include "model/dialogs/sort_dialog.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "report/services/page_setup_services.h"
#include "resource/dialogs/leveling_dialogs.h"
#include "resource/dialogs/resource_order_dialogs.h"
#include "resource/leveling/leveling_run.h"
#include "resource/resource_table.h"

namespace {

namespace codes = change_codes;

constexpr uint16_t kNoSelectedPrinter = 6826;
constexpr uint16_t kNothingToPrint = 1504;
// "The batch cannot print: printing is not available."
constexpr uint16_t kCannotPrintId = 7541;
constexpr uint16_t kResourceLevelingGroup = 4077;

// Every command played ends as an edit does: the schedule brought up to date, then its code.
void Broadcast(int16_t code) { (void)FinishEdit({.sender = ChangeNode::Root(), .code = code}); }

// Null both when no project list exists and when the list has no active project, so a caller needs
// only one test.
Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

// How a recorded open is played: the file kind, the mode and the code broadcast after it
// (0: none).
struct OpenPlay {
    int16_t fileKind;
    uint8_t mode;
    int16_t code;
};

// Kinds without a case of their own end at the default and open as headers and footers. The three
// values are worked out at play time, not stored with the command.
OpenPlay OpenPlayOf(int16_t kind)
{
    using namespace batch_kinds;
    switch (kind) {
    case OpenProject:
        return {FileKindId::Project, 0, codes::kActiveProjectChanged};
    case OpenTable: {
        // Resources already there are merged with the table's.
        const ResourceTable* table = ResourceTable::Global();
        // With 12 resources loaded the mode is 1, with an empty or absent table it is 0. The count
        // is read when the command plays, so an earlier command in the same batch can change the
        // outcome.
        return {FileKindId::Table, uint8_t(table && table->ResourceCount() > 0 ? 1 : 0), codes::kAllDataChanged};
    }
    case OpenUserPreferences:
        return {FileKindId::UserPreferences, 0, 0};
    case OpenCompanyPreferences:
        return {FileKindId::CompanyPreferences, 0, 0};
    case OpenReports:
        return {FileKindId::Reports, 0, codes::kReportsChanged};
    case OpenGraphs:
        // Graphs, filters and calendars take mode 1 whatever is already loaded, unlike the table
        // kind.
        return {FileKindId::Graphs, 1, codes::kGraphsChanged};
    case OpenFormulas:
        return {FileKindId::Formulas, 0, 0};
    case OpenFilters:
        return {FileKindId::Filters, 1, 0};
    case OpenCalendars:
        return {FileKindId::Calendars, 1, 0};
    default:
        return {FileKindId::HeadersFooters, 0, 0};
    }
}

// The filter of a list whose name equals the text, ASCII letters compared without case.
Filter* FindFilter(FilterList* list, const char* name)
{
    const FilterServices& filters = GetFilterServices();
    if (!list)
        return nullptr;
    // The list is walked by position, but a filter is fetched by its number, so each position is
    // first turned into a number.
    const int16_t count = filters.count(list);
    for (int16_t position = 0; position < count; ++position) {
        Filter* filter = filters.byNumber(list, filters.numberAt(list, position));
        const char* filterName = filter ? filters.name(filter) : nullptr;
        // Missing filters and missing names are passed over before the compare, which needs two
        // real strings. The first match wins: with "Late" and "LATE" in the list, the one at the
        // lower position is returned.
        if (filterName && strcasecmp(filterName, name) == 0)
            return filter;
    }
    return nullptr;
}

// The result tells the caller whether to broadcast. When the name is not found, the current filter
// stays as it was.
bool SelectFilter(bool tasks, const char* name)
{
    const FilterServices& filters = GetFilterServices();
    // One flag picks both the list and the setter, so a filter found among the tasks' filters
    // cannot be set as the resource filter.
    FilterList* (*list)() = tasks ? filters.taskFilters : filters.resourceFilters;
    void (*select)(Filter*) = tasks ? filters.setCurrentTaskFilter : filters.setCurrentResourceFilter;
    Filter* filter = FindFilter(list(), name);
    if (filter)
        select(filter);
    return filter != nullptr;
}

// The view types the frame can show and print (types 11 to 15 are template panes).
bool IsPrintableViewType(int16_t viewType) { return viewType >= 1 && viewType <= 10 && FindViewRow(viewType); }

}  // namespace

// The recorded kind is turned into a file kind, which opens the recorded name with the main window
// as owner. If the file kind is not found, nothing is opened and nothing is broadcast.
void OpenFileCommand::Play() const
{
    const OpenPlay play = OpenPlayOf(Kind());
    FileKind* kind = GetFileKind(play.fileKind);
    if (!kind)
        return;
    (void)kind->Open(fileName_.c_str(), play.mode != 0, GetFrameServices().mainWindow);
    if (play.code)
        Broadcast(play.code);
}

// Every kind other than SetActiveTask is taken as a resource command.
void SetActiveCommand::Play() const
{
    if (Kind() == batch_kinds::SetActiveTask) {
        Project* project = ActiveProject();
        if (!project)
            return;
        // The number is looked up in the project that is active at play time. A command recorded
        // with task 5 in one project therefore picks task 5 of whichever project is active now.
        project->activeTask = project->FindTaskByNumber(number_);
        Broadcast(codes::kCurrentTaskChanged);
        return;
    }
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return;
    table->SetCurrentResource(table->FindByNumber(number_));
    Broadcast(codes::kCurrentResourceChanged);
}

// Puts the recorded view and print options in place of the user's, prints, then puts the user's
// back. Past the frame test there is no early return: each failure only shows its message, so
// control still reaches the restoring lines at the end. A new failure case must keep to this.
void PrintCommand::Play() const
{
    MainFrame* frame = MainFrame::Current();
    if (!frame)
        return;
    const bool wasBusy = SetMainWindowBusyPointer(true);
    GanttPreferences& gantt = GetGanttPreferences();
    PageSetupFields& setup = GetPageSetup();
    const int16_t viewBefore = frame->CurrentViewType();
    // The preferences and the page setup are held by reference, so the settings changed below are
    // the shared ones. These copies are what restores them.
    const uint8_t showGraphBefore = gantt.showGraph;
    const uint8_t gridlinesBefore = setup.printBlackGridlines;
    const uint8_t colorsBefore = setup.mapColorsToBlack;
    // The options are set before SwitchView, so the recorded view is built with them already in
    // force.
    gantt.showGraph = record_.showGraph;
    setup.printBlackGridlines = record_.printBlackGridlines;
    setup.mapColorsToBlack = record_.mapColorsToBlack;
    const bool paintedBefore = IsPaintEnabled();
    // The switch to the recorded view and back happens with painting off. The earlier state is
    // kept rather than taken to be on, so a caller that had turned painting off finds it still
    // off.
    SetPaintEnabled(false);

    // The recorded view is built, so that what is printed is that view's, and tested as the
    // Print command tests it.
    const Printer* printer = CurrentPrinter();
    // Printer and view type are tested before any switch. A recorded view type of 12 stops at the
    // second test, since only 1 to 10 can be printed.
    if (!printer || !printer->isValid()) {
        ShowError(kNoSelectedPrinter, frame->Handle());
    } else if (!IsPrintableViewType(record_.viewType)) {
        ShowError(kNothingToPrint, frame->Handle());
    } else {
        frame->SwitchView(record_.viewType);
        const BatchServices& batch = GetBatchServices();
        // The type is compared again after the switch, because the frame may still show another
        // view. Printing then would put the wrong view on paper.
        if (frame->CurrentViewType() != record_.viewType || frame->NothingToPrint())
            ShowError(kNothingToPrint, frame->Handle());
        else if (!Provided(batch, &BatchServices::printCurrentView))
            ShowError(kCannotPrintId, frame->Handle());
        else
            (void)batch.printCurrentView(frame, frame, record_.firstPage, record_.lastPage);
    }

    // A type of 0 or less means there was no view to go back to.
    if (viewBefore > 0)
        frame->SwitchView(viewBefore);
    gantt.showGraph = showGraphBefore;
    setup.printBlackGridlines = gridlinesBefore;
    setup.mapColorsToBlack = colorsBefore;
    SetPaintEnabled(paintedBefore);
    // Sent after the view, options and paint state are back, so receivers of the code find the
    // user's settings and not the recorded ones.
    Broadcast(codes::kPaintEnabled);
    // Gives back the earlier state instead of plain off, so a busy pointer set by a caller stays.
    SetMainWindowBusyPointer(wasBusy);
}

void SortCommand::Play() const
{
    if (Kind() == batch_kinds::SortTasks) {
        Project* project = ActiveProject();
        if (!project)
            return;
        // The recorded keys replace the project's own, and SortProjectTasks gets only the project,
        // so they must be stored before it runs. They stay there as the project's keys afterwards.
        // The loop runs over the recorded keys, so sortKeys must have at least as many places.
        for (std::size_t i = 0; i < keys_.size(); ++i)
            project->sortKeys[i] = SortKey{keys_[i].field, keys_[i].ascending};
        SortProjectTasks(*project);
        Broadcast(codes::kCurrentTaskChanged);
        return;
    }
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        table->sortKeys[i] = ResourceSortKey{keys_[i].field, keys_[i].ascending};
    SortResourceTable(*table);
    // The new order of the resources counts as an unsaved change of the table.
    table->SetSaved(false);
    Broadcast(codes::kCurrentResourceChanged);
}

void LevelCommand::Play() const
{
    // A unit the file gave outside hour to month levels by days, as the list shows it.
    const int16_t unit = record_.timeUnit >= 1 && record_.timeUnit <= 4 ? record_.timeUnit : int16_t(2);
    // Opened before the run so that what leveling records falls within one undo group. Being
    // declared first, it is also destroyed last, after the run and the status host.
    UndoGroupScope group(kResourceLevelingGroup, codes::kTaskDataChanged);
    MainFrame* frame = MainFrame::Current();
    StatusDialogHost host(frame);
    // The host lives on this stack frame while the cell outlives it. The earlier pointer is
    // therefore saved and put back at the end, or the cell would point at a dead object. Without a
    // frame the cell is left alone.
    LevelingHost* const before = LevelingHostCell();
    if (frame)
        LevelingHostCell() = &host;
    LevelingRun run;
    LevelResources(run, unit, record_.allProjects != 0, record_.resetDelays != 0);
    LevelingHostCell() = before;
}

// The definition is found by its name at play time. Filters, graphs and reports broadcast only
// when the selection succeeded, so an unknown name sends no code. Page headers and footers send
// none in either case.
void SelectDefinitionCommand::Play() const
{
    using namespace batch_kinds;
    const char* name = definition_.c_str();
    const BatchServices& batch = GetBatchServices();
    switch (Kind()) {
    case SelectTaskFilter:
        if (SelectFilter(true, name))
            Broadcast(codes::kTaskFilterChanged);
        break;
    case SelectResourceFilter:
        if (SelectFilter(false, name))
            Broadcast(codes::kResourceFilterChanged);
        break;
    case SelectGraph:
        if (GetGanttServices().selectGraphByName(name))
            Broadcast(codes::kGraphsChanged);
        break;
    case SelectReport:
        if (batch.selectReport(name))
            Broadcast(codes::kReportsChanged);
        break;
    case SelectPageHeader:
        (void)batch.selectPageHeader(name);
        break;
    default:
        (void)batch.selectPageFooter(name);
        break;
    }
}
