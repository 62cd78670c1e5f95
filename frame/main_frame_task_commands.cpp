// The rows of the command table whose actions live in the domain and file layers: the commands
// over the selected tasks, the task and resource dialogs, Save, Close and Close All, Open, New
// Project and Set As Of Dates, the Global Preferences dialog and About. Each opens its own undo
// group where it records, so the frame opens none for them.

#include "files/close_commands.h"
#include "files/dialogs/file_dialog.h"
#include "files/dialogs/group_dialogs.h"
#include "files/dialogs/new_project_dialog.h"
#include "files/dialogs/set_as_of_dates_dialog.h"
#include "frame/about_dialog.h"
#include "frame/assign_resources_dialog.h"
#include "frame/assignment_preferences_dialog.h"
#include "frame/change_time_scale_dialog.h"
#include "frame/command_ids.h"
#include "frame/command_table.h"
#include "frame/date_calculator_dialog.h"
#include "frame/global_preferences_dialog.h"
#include "frame/main_frame.h"
#include "frame/set_active_dialogs.h"
#include "frame/view_types.h"
#include "model/dialogs/baseline_dialog.h"
#include "model/dialogs/pert_analysis_dialog.h"
#include "model/dialogs/renumber_dialog.h"
#include "model/dialogs/sort_dialog.h"
#include "model/project_list.h"
#include "model/task_commands.h"
#include "resource/dialogs/inflation_schedule_dialog.h"
#include "resource/dialogs/resource_order_dialogs.h"
#include "resource/dialogs/update_progress_dialog.h"

namespace items = menu_items;

namespace {

// The list can be null, so the actions below test the pointer before they dereference it. With no
// list they skip their work and still return true.
ProjectList* Projects() { return OpenProjects(); }

// An option command over the marked tasks of every open project.
template <TaskOptionCommand Option>
bool RunOption(MainFrame&, uint16_t)
{
    // The option is a template argument, not a parameter, so each instantiation is an ordinary
    // function with the signature the table's action field takes, and one body serves every option
    // row. The frame and the command id go unused. The result of the run is dropped on purpose, so
    // the action returns true whether or not a task changed.
    if (ProjectList* projects = Projects())
        (void)RunTaskOptionCommand(*projects, Option);
    return true;
}

// A dialog run on the frame, as its owner (and its parent change node when it takes one).
template <auto Run>
bool OnFrame(MainFrame& frame, uint16_t)
{
    // The test is made at compile time for each Run. A function that can be called with two
    // pointers gets the frame in both places, and any other gets it once. The branch not chosen is
    // discarded, so a one-argument dialog never has to compile the two-argument call. Whatever Run
    // returns is ignored.
    if constexpr (requires { Run(&frame, &frame); })
        Run(&frame, &frame);
    else
        Run(&frame);
    return true;
}

}  // namespace

// Appends this layer's rows to the caller's table. The shared actions are captureless lambdas
// defined inside the member function, which gives them MainFrame's access rights. Where one action
// serves several rows it tells them apart by the command id, so a new row that reuses an action
// must have an id that action recognises, or it falls into the action's "other" case.
void MainFrame::AddLayerCommandRows(std::vector<CommandRow>& rows)
{
    using Frame = const MainFrame&;
    // In any view but the Project List the check passes at once, even with no project open, and
    // the project list is not consulted. In the Project List it passes only when there is an
    // active project.
    constexpr CommandCheck projectInProjectList = [](Frame f, uint16_t) {
        return f.currentViewType_ != view_types::ProjectList || (Projects() && Projects()->active);
    };
    // The Indent and Undent rows name both a menu item and a button, so both Indent ids are
    // compared. Any other id counts as Undent: without the button comparison, buttons::Indent
    // would give false and undent the tasks.
    constexpr CommandAction indent = [](MainFrame&, uint16_t id) {
        if (ProjectList* projects = Projects())
            (void)RunIndentCommand(*projects, id == items::Indent || id == buttons::Indent);
        return true;
    };
    // Only the menu id is compared, because these two rows have no button. Any id other than
    // Summarize means unsummarize.
    constexpr CommandAction summarize = [](MainFrame&, uint16_t id) {
        if (ProjectList* projects = Projects())
            (void)RunSummarizeCommand(*projects, id == items::Summarize);
        return true;
    };
    // NextTask steps forward and any other id steps back. The cast covers the whole conditional,
    // so the result of either call is dropped.
    constexpr CommandAction stepTask = [](MainFrame&, uint16_t id) {
        if (ProjectList* projects = Projects())
            (void)(id == items::NextTask ? RunSelectNextTask(*projects) : RunSelectPreviousTask(*projects));
        return true;
    };
    // The id is handed on unchanged, since the same dialog function serves the task, project and
    // resource rows and has nothing else to tell them apart.
    constexpr CommandAction setActive = [](MainFrame& f, uint16_t id) {
        RunSetActiveDialog(&f, &f, id);
        return true;
    };
    // Close and Close All share the action, and any id other than Close closes all projects.
    constexpr CommandAction closeAndOffer = [](MainFrame& f, uint16_t id) {
        const bool askName = id == items::Close ? CloseActiveProject(f.Handle(), &f) : CloseAllProjects(f.Handle(), &f);
        // A true result from either close call leads on to the file dialog, and false ends the
        // command here. The leading :: is needed: inside a member function the plain name would
        // find MainFrame::RunFileDialog, which takes different arguments.
        if (askName)
            ::RunFileDialog(&f, &f, false, 0);
        return true;
    };
    // The flag is true for Group Projects and false for Merge Projects.
    constexpr CommandAction mergeProjects = [](MainFrame& f, uint16_t id) {
        RunMergeProjects(&f, &f, id == items::GroupProjects);
        return true;
    };
    // The flag is true to save a baseline and false to remove it.
    constexpr CommandAction baseline = [](MainFrame& f, uint16_t id) {
        RunBaselineCommand(&f, id == items::SaveBaseline);
        return true;
    };
    // Designated initializers must follow the order in which CommandRow declares its members:
    // item, button, enabled, action, route. A field left out takes the struct's default, so a row
    // without .enabled names no check of its own.
    const CommandRow layerRows[] = {
        // File.
        {.item = items::NewProject, .action = &OnFrame<RunNewProjectDialog>},
        {.item = items::Open,
         .button = buttons::Open,
         .action =
             [](MainFrame& f, uint16_t) {
                 // This is the frame's own member, not the global function of the same name that
                 // closeAndOffer calls.
                 f.RunFileDialog(true);
                 return true;
             },
         .route = ItemRoute::Direct},
        {.item = items::Save,
         .enabled = WithActiveProject,
         .action =
             [](MainFrame& f, uint16_t) {
                 // The action returns true without looking at how the save went.
                 SaveCommand(f.Handle(), &f);
                 return true;
             }},
        {.item = items::Close, .enabled = WithActiveProject, .action = closeAndOffer},
        {.item = items::CloseAll, .enabled = WithActiveProject, .action = closeAndOffer},
        // The Project List's commands.
        {.item = items::MergeProjects, .enabled = projectInProjectList, .action = mergeProjects},
        {.item = items::GroupProjects, .enabled = projectInProjectList, .action = mergeProjects},
        {.item = items::UpdateSubprojects, .enabled = projectInProjectList, .action = &OnFrame<RunUpdateSubprojects>},
        {.item = items::SetAsOfDates, .enabled = projectInProjectList, .action = &OnFrame<RunSetAsOfDates>},
        // Tools.
        {.item = items::SetActiveTask, .enabled = WithActiveProject, .action = setActive},
        {.item = items::SetActiveProject, .enabled = WithActiveProject, .action = setActive},
        {.item = items::SetActiveResource, .action = setActive},
        {.item = items::RenumberTasks, .enabled = WithActiveProject, .action = &OnFrame<RunRenumberTasks>},
        {.item = items::RenumberResources, .action = &OnFrame<RunRenumberResources>},
        {.item = items::SortTasks, .enabled = WithActiveProject, .action = &OnFrame<RunSortTasks>},
        {.item = items::SortResources, .action = &OnFrame<RunSortResources>},
        {.item = items::DateCalculator, .action = &OnFrame<RunDateCalculator>},
        {.item = items::SaveBaseline, .enabled = WithActiveProject, .action = baseline},
        {.item = items::RemoveBaseline, .enabled = WithActiveProject, .action = baseline},
        {.item = items::UpdateProgress, .enabled = WithActiveProject, .action = &OnFrame<RunUpdateProgress>},
        {.item = items::PertAnalysis, .action = &OnFrame<RunPertAnalysis>},
        {.item = items::ChangeTimeScale, .enabled = EnabledByTheFocusedView, .action = &OnFrame<RunChangeTimeScale>},
        {.item = items::SetAlap, .enabled = EnabledByTheFocusedView, .action = &RunOption<TaskOptionCommand::SetAlap>},
        {.item = items::SetAsap, .enabled = EnabledByTheFocusedView, .action = &RunOption<TaskOptionCommand::SetAsap>},
        {.item = items::OverrideResourceCal,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::OverrideResourceCal>},
        {.item = items::DoNotOverride,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::DoNotOverrideResourceCal>},
        {.item = items::UseOvertime,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::UseOvertime>},
        {.item = items::DoNotUseOvertime,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::DoNotUseOvertime>},
        {.item = items::CanSplit,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::CanSplit>},
        {.item = items::CannotSplit,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::CannotSplit>},
        {.item = items::RemoveDelays,
         .enabled = EnabledByTheFocusedView,
         .action = &RunOption<TaskOptionCommand::RemoveDelays>},
        // Setup.
        {.item = items::InflationSchedule, .action = &OnFrame<RunInflationSchedule>},
        {.item = items::GlobalPreferences, .action = &OnFrame<RunGlobalPreferencesDialog>},
        {.item = items::AssignmentPreferences, .action = &OnFrame<RunAssignmentPreferencesDialog>},
        // Help.
        {.item = items::About, .action = &OnFrame<RunAboutDialog>},
        // The task views' commands.
        {.item = items::Indent,
         .button = buttons::Indent,
         .enabled = EnabledByTheFocusedView,
         .action = indent,
         .route = ItemRoute::Direct},
        {.item = items::Undent,
         .button = buttons::Undent,
         .enabled = EnabledByTheFocusedView,
         .action = indent,
         .route = ItemRoute::Direct},
        {.item = items::Summarize, .enabled = EnabledByTheFocusedView, .action = summarize},
        {.item = items::Unsummarize, .enabled = EnabledByTheFocusedView, .action = summarize},
        {.item = items::NextTask, .enabled = EnabledByTheFocusedView, .action = stepTask},
        {.item = items::PreviousTask, .enabled = EnabledByTheFocusedView, .action = stepTask},
        {.item = items::AssignResources,
         .button = buttons::AssignResources,
         .action =
             [](MainFrame& f, uint16_t) {
                 (void)RunAssignResources(&f, &f);
                 // The row names no enabled check. What limits the menu item is BuildViewMenu,
                 // which adds it to the Commands popup only for the distribution spreadsheet or
                 // the assignments template.
                 return true;
             },
         .route = ItemRoute::Direct},
    };
    // The rows are copied, because the local array ends with this call. They go after the rows
    // already in the table, whose order is kept. The insert may reallocate the vector, so
    // pointers, references and iterators into it must not be kept across this call.
    rows.insert(rows.end(), std::begin(layerRows), std::end(layerRows));
}
