// The menu items and buttons whose actions live in the domain and file layers: the commands
// over the selected tasks, the task and resource dialogs, Save, Close and Close All, Open, New
// Project and Set As Of Dates, the Global Preferences dialog, the views' Preferences dialog and
// About. Each opens its own undo group where it
// records, so the frame opens none for them.
#include <algorithm>
#include <array>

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
#include "frame/date_calculator_dialog.h"
#include "frame/global_preferences_dialog.h"
#include "frame/main_frame.h"
#include "frame/preferences_dialog.h"
#include "frame/set_active_dialogs.h"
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

constexpr std::array kLayerItems = {items::NewProject,
                                    items::Open,
                                    items::Save,
                                    items::Close,
                                    items::CloseAll,
                                    items::MergeProjects,
                                    items::GroupProjects,
                                    items::UpdateSubprojects,
                                    items::GlobalPreferences,
                                    items::RenumberTasks,
                                    items::RenumberResources,
                                    items::SortTasks,
                                    items::SortResources,
                                    items::SaveBaseline,
                                    items::RemoveBaseline,
                                    items::UpdateProgress,
                                    items::PertAnalysis,
                                    items::InflationSchedule,
                                    items::SetAlap,
                                    items::SetAsap,
                                    items::OverrideResourceCal,
                                    items::DoNotOverride,
                                    items::UseOvertime,
                                    items::DoNotUseOvertime,
                                    items::CanSplit,
                                    items::CannotSplit,
                                    items::RemoveDelays,
                                    items::Indent,
                                    items::Undent,
                                    items::Summarize,
                                    items::Unsummarize,
                                    items::NextTask,
                                    items::PreviousTask,
                                    items::SetAsOfDates,
                                    items::About,
                                    items::SetActiveTask,
                                    items::SetActiveProject,
                                    items::SetActiveResource,
                                    items::ChangeTimeScale,
                                    items::DateCalculator,
                                    items::AssignResources,
                                    items::AssignmentPreferences};

bool IsOneOf(const auto& table, uint16_t id) { return std::find(table.begin(), table.end(), id) != table.end(); }

}  // namespace

bool MainFrame::IsLayerItem(uint16_t item) { return IsOneOf(kLayerItems, item); }

bool MainFrame::RunPreferencesItem(uint16_t item)
{
    const int16_t page = PreferencesPageOfItem(item);
    if (page == 0 || !HasPreferencePage(page))
        return false;
    RunPreferencesDialog(this, this, currentViewType_, page);
    return true;
}

bool MainFrame::IsLayerButton(uint16_t id)
{
    return id == buttons::Open || id == buttons::Indent || id == buttons::Undent || id == buttons::AssignResources;
}

bool MainFrame::RunLayerCommand(uint16_t id, bool button)
{
    ProjectList* projects = OpenProjects();
    if (button) {
        switch (id) {
        case buttons::Open:
            RunFileDialog(true);
            return true;
        case buttons::Indent:
            return projects && RunIndentCommand(*projects, true);
        case buttons::Undent:
            return projects && RunIndentCommand(*projects, false);
        case buttons::AssignResources:
            RunAssignResources(this, this);
            return true;
        default:
            return false;
        }
    }
    switch (id) {
    case items::NewProject:
        RunNewProjectDialog(this, this);
        return true;
    case items::SetAsOfDates:
        RunSetAsOfDates(this, this);
        return true;
    case items::Open:
        return RunLayerCommand(buttons::Open, true);
    case items::Save:
        SaveCommand(Handle(), this);
        return true;
    case items::Close:
        if (CloseActiveProject(Handle(), this))
            ::RunFileDialog(this, this, false, 0);
        return true;
    case items::CloseAll:
        if (CloseAllProjects(Handle(), this))
            ::RunFileDialog(this, this, false, 0);
        return true;
    case items::MergeProjects:
    case items::GroupProjects:
        RunMergeProjects(this, this, id == items::GroupProjects);
        return true;
    case items::UpdateSubprojects:
        RunUpdateSubprojects(this, this);
        return true;
    case items::GlobalPreferences:
        RunGlobalPreferencesDialog(this, this);
        return true;
    case items::About:
        RunAboutDialog(this, this);
        return true;
    case items::SetActiveTask:
    case items::SetActiveProject:
    case items::SetActiveResource:
        RunSetActiveDialog(this, this, id);
        return true;
    case items::ChangeTimeScale:
        RunChangeTimeScale(this, this);
        return true;
    case items::DateCalculator:
        RunDateCalculator(this, this);
        return true;
    case items::AssignResources:
        return RunLayerCommand(buttons::AssignResources, true);
    case items::AssignmentPreferences:
        RunAssignmentPreferencesDialog(this, this);
        return true;
    case items::RenumberTasks:
        RunRenumberTasks(this);
        return true;
    case items::RenumberResources:
        RunRenumberResources(this);
        return true;
    case items::SortTasks:
        RunSortTasks(this);
        return true;
    case items::SortResources:
        RunSortResources(this);
        return true;
    case items::SaveBaseline:
    case items::RemoveBaseline:
        RunBaselineCommand(this, id == items::SaveBaseline);
        return true;
    case items::UpdateProgress:
        RunUpdateProgress(this);
        return true;
    case items::PertAnalysis:
        RunPertAnalysis(this);
        return true;
    case items::InflationSchedule:
        RunInflationSchedule(this);
        return true;
    case items::Indent:
    case items::Undent:
        return projects && RunIndentCommand(*projects, id == items::Indent);
    case items::Summarize:
    case items::Unsummarize:
        return projects && RunSummarizeCommand(*projects, id == items::Summarize);
    case items::NextTask:
        return projects && RunSelectNextTask(*projects);
    case items::PreviousTask:
        return projects && RunSelectPreviousTask(*projects);
    default:
        // The option commands over the marked tasks (341-348) and Remove Delays (292).
        return projects && RunTaskOptionCommand(*projects, id);
    }
}
