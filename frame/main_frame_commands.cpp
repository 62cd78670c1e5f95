// The main frame's command routing: the menus brought up to date before they open, every menu
// command and accelerator (MenuCommand), every button and forwarded command id
// (ExecuteCommand), the focused view's first chance at both, and the frame's own actions.
#include <string>

#include "calendar/calendar_library.h"
#include "calendar/dialogs/calendars_dialog.h"
#include "calendar/dialogs/scaling_dialog.h"
#include "core/change_codes.h"
#include "frame/services/menu_routing.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "database/services/database_services.h"
#include "draw/button_window.h"
#include "draw/child_pane.h"
#include "draw/font_selection_dialog.h"
#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "files/dialogs/file_dialog.h"
#include "frame/batch_list.h"
#include "frame/batch_processing_dialog.h"
#include "frame/command_ids.h"
#include "frame/preferences_dialog.h"
#include "frame/frame_view.h"
#include "frame/services/frame_services.h"
#include "frame/main_frame.h"
#include "frame/clipboard_manager.h"
#include "frame/copy_picture_window.h"
#include "frame/split_view_frame.h"
#include "frame/view_table.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_format_services.h"
#include "gantt/services/gantt_services.h"
#include "gantt/services/gantt_preferences.h"
#include "model/code_structure.h"
#include "model/dialogs/outline_convert_dialog.h"
#include "model/dialogs/summarize_tasks_dialog.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/services/network_view_services.h"
#include "platform/classlib/app.h"
#include "platform/classlib/help_display.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_dialog_services.h"
#include "report/services/printer_services.h"
#include "resource/dialogs/leveling_dialogs.h"
#include "resource/resource_table.h"

namespace {

namespace items = menu_items;

// Messages of the frame's commands.
constexpr uint16_t kNoSelectedPrinter = 6826;
constexpr uint16_t kNothingToPrint = 1504;
constexpr uint16_t kNoProjectForOutlineTree = 1358;
constexpr uint16_t kNoSortOrderInOutlineTree = 1359;

// Undo groups the frame opens, with the change code their undo and redo broadcast.
constexpr uint16_t kRearrangeNetworkGroup = 4060;
constexpr uint16_t kRearrangeOutlineTreeGroup = 4061;
constexpr uint16_t kResourceLevelingGroup = 4077;

// The network layout's row and column limits.
constexpr int16_t kLayoutRowLimit = 500;
constexpr int16_t kLayoutColumnLimit = 2000;

Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

void EnableItem(win::HMENU bar, uint16_t item, bool enabled)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
}

void CheckItem(win::HMENU bar, uint16_t item, bool checked)
{
    win::CheckMenuItem(bar, item, win::MF_BYCOMMAND | (checked ? win::MF_CHECKED : win::MF_UNCHECKED));
}

// Every command item of the menu and its popups, each once.
template <class Visit>
void ForEachItem(win::HMENU menu, Visit visit)
{
    const int16_t count = win::GetMenuItemCount(menu);
    for (int16_t i = 0; i < count; ++i) {
        if (const win::HMENU popup = win::GetSubMenu(menu, i)) {
            ForEachItem(popup, visit);
            continue;
        }
        const win::UINT id = win::GetMenuItemID(menu, i);
        if (id != 0 && id != win::UINT(-1))
            visit(uint16_t(id));
    }
}

// The file type of the Open and Save As dialogs in a view: reports, resource tables, graphs or
// projects.
int16_t FileTypeOfView(int16_t viewType)
{
    switch (viewType) {
    case view_types::ReportWriter:
        return 4;
    case view_types::ResourceList:
        return 1;
    case view_types::Graphs:
        return 5;
    default:
        return 0;
    }
}

}  // namespace

MenuTarget* MainFrame::ReleaseMenuTarget(MenuTarget* target)
{
    MenuTarget* before = menuTarget_;
    if (menuTarget_ == target)
        menuTarget_ = nullptr;
    return before;
}

CommandListener* MainFrame::ReleaseCommandTarget(CommandListener* target)
{
    CommandListener* before = commandTarget_;
    if (commandTarget_ == target)
        commandTarget_ = nullptr;
    return before;
}

void MainFrame::RefocusFromFrame()
{
    win::SetFocus(Handle());
    FocusStack::RestoreFocus();
}

void MainFrame::RefreshUndoItems()
{
    UndoManager* manager = UndoManager::Instance();
    std::string undo;
    std::string redo;
    const bool canUndo = manager && manager->UndoMenuText(undo);
    const bool canRedo = manager && manager->RedoMenuText(redo);
    const win::HMENU edit = sharedPopups_[1];
    if (!manager) {
        EnableItem(edit, items::Undo, false);
        EnableItem(edit, items::Redo, false);
        return;
    }
    win::ModifyMenu(edit, items::Undo, win::MF_BYCOMMAND | win::MF_STRING | (canUndo ? 0 : win::MF_GRAYED), items::Undo,
                    undo.c_str());
    win::ModifyMenu(edit, items::Redo, win::MF_BYCOMMAND | win::MF_STRING | (canRedo ? 0 : win::MF_GRAYED), items::Redo,
                    redo.c_str());
}

bool MainFrame::NothingToPrint() const { return !view_ || view_->NothingToPrint(); }

bool MainFrame::ItemHasAction(uint16_t item) const
{
    if (IsLayerItem(item))
        return true;
    if (const int16_t page = PreferencesPageOfItem(item))
        return HasPreferencePage(page);
    const FilterServices& filters = GetFilterServices();
    const PrintDialogServices& printing = GetPrintDialogServices();
    const NetworkViewServices& network = GetNetworkViewServices();
    switch (item) {
    // File.
    case items::SaveAs:
        return ButtonHasAction(buttons::SaveAs);
    case items::SaveCompanyPreferences:
        return GetFilesServices().runSaveAsDialog != nullptr;
    case items::PageSetup:
        return printing.runPageSetupDialog != nullptr;
    case items::PrintPreview:
        return ButtonHasAction(buttons::PrintPreview);
    case items::Print:
        return printing.runPrintDialog != nullptr;
    case items::PrintSetup:
        return printing.runPrintSetupDialog != nullptr;
    case items::ImportDatabase:
    case items::ExportDatabase:
    case items::AccessDatabase: {
        const DatabaseServices& database = GetDatabaseServices();
        return database.runDatabaseCommand != nullptr &&
               (database.hasDatabaseCommand == nullptr || database.hasDatabaseCommand(item));
    }
    case items::Exit:
    case items::Undo:
    case items::Redo:
    case items::CopyPicture:
        return true;
    case items::BatchProcessing:
        return BatchList::Instance() != nullptr;
    case items::LabelingFormat:
    case items::SummarizationFormat:
    case items::ProjectOverviewFormat:
        return GetGanttFormatServices().runFormatDialog != nullptr;
    case items::Graphs:
    case items::GraphsInView:
        return ButtonHasAction(buttons::Graphs);
    // The Edit items act through the focused view (the menu target enables those it takes).
    case items::Cut:
    case items::Copy:
    case items::Paste:
    case items::Clear:
    case items::Delete:
    case items::InsertBefore:
    case items::InsertAfter:
    case items::SelectAll:
        return menuTarget_ != nullptr;
    // Tools.
    case items::SummarizeTasks:
    case items::LevelResources:
    case items::ConvertWbs:
    case items::ConvertObs:
    case items::ConvertRbs:
        return true;
    // Setup.
    case items::TaskFilters:
    case items::TaskFiltersInView:
    case items::ResourceFilters:
    case items::ResourceFiltersInView:
        return filters.runFiltersDialog != nullptr;
    case items::Formulas:
        return filters.runFormulasDialog != nullptr;
    case items::Calendars:
        return RegisteredCalendarLibrary() != nullptr;
    case items::Scaling:
        return true;
    case items::FontSelection:
        return fonts_ != nullptr;
    case items::Reports:
        return printing.runReportsDialog != nullptr;
    case items::HeadersFooters:
        return printing.runHeaderFooterDialog != nullptr;
    // Window and Help.
    case items::HelpContents:
    case items::HowToUseHelp:
    case items::TechnicalSupport:
        return true;
    // The view popups.
    case items::RbsOrder:
    case items::ResourceSortOrder:
    case items::WbsOrder:
    case items::ObsOrder:
    case items::TaskSortOrder:
    case items::FinishStartLinks:
    case items::StartStartLinks:
    case items::FinishFinishLinks:
    case items::ShowGraph:
    case items::HideGraph:
    case items::NextResource:
    case items::PreviousResource:
        return true;
    case items::RearrangeNetwork:
        return network.rearrangeNetwork != nullptr;
    case items::RearrangeOutlineTree:
        return network.runRearrangeOutlineTreeDialog != nullptr;
    case items::PlanToBaseline:
    case items::BaselineToBcwp:
    case items::CompleteUpToDate:
    case items::ExtendDistribution:
    case items::DelayDistribution:
        return commandTarget_ != nullptr;
    case items::LoopThrough:
        return ButtonHasAction(buttons::LoopThrough);
    case items::InsertPageBreakAfter:
    case items::OutputToTextFile:
    case items::OverallocationSearch:
        return view_ && view_->Offers(item == items::OverallocationSearch ? buttons::OverallocationSearch : item);
    default:
        break;
    }
    // The views and templates of the Window popup.
    if (FindViewRow(item) &&
        (view_types::IsView(FindViewRow(item)->type) || view_types::IsTemplate(FindViewRow(item)->type)))
        return true;
    return false;
}

bool MainFrame::ButtonHasAction(uint16_t id) const
{
    if (IsLayerButton(id))
        return true;
    const FilesServices& files = GetFilesServices();
    switch (id) {
    case buttons::SaveAs:
        return files.runSaveAsDialog != nullptr;
    case buttons::PrintPreview:
        return GetPrintDialogServices().runPrintPreviewDialog != nullptr;
    case buttons::Cut:
    case buttons::Copy:
    case buttons::Paste:
    case buttons::InsertBefore:
    case buttons::InsertAfter:
    case buttons::Delete:
        // The focused view's; without one that takes it the frame refuses with a beep.
        return true;
    case buttons::ZoomOut:
    case buttons::ZoomIn:
        return view_ && view_->Offers(id);
    case buttons::TaskFilters:
    case buttons::ResourceFilters:
        return GetFilterServices().runFiltersDialog != nullptr;
    case buttons::Reports:
        return GetPrintDialogServices().runReportsDialog != nullptr;
    case buttons::Graphs:
        return GetGanttServices().showGraphsDialog != nullptr;
    case buttons::WbsOrder:
    case buttons::ObsOrder:
    case buttons::RbsOrder:
    case buttons::SummarizeToLevel:
    case buttons::StartStart:
    case buttons::FinishStart:
    case buttons::FinishFinish:
    case buttons::ShowGraph:
        return true;
    case buttons::OverallocationSearch:
    case buttons::LoopThrough:
    case buttons::ReportLayout3:
    case buttons::ReportLayout5:
    case buttons::ReportLayout4:
    case buttons::ReportLayoutOther:
        return view_ && view_->Offers(id);
    default:
        break;
    }
    if (id >= buttons::FirstDistribution && id <= buttons::LastDistribution)
        return commandTarget_ != nullptr;
    return FindViewRow(id) != nullptr;
}

void MainFrame::DisableButtonsWithoutAction()
{
    // The filter buttons are enabled by the views that use filters; the others by their action.
    for (const ToolButtonEntry& entry : kToolButtons)
        if (PictureButton* button = Button(entry.id)) {
            const bool filters = entry.id == buttons::TaskFilters || entry.id == buttons::ResourceFilters;
            if (!ButtonHasAction(entry.id))
                button->Disable();
            else if (!filters)
                button->Enable();
        }
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons)
        if (PictureButton* button = Button(entry.id))
            ButtonHasAction(entry.id) ? button->Enable() : button->Disable();
}

long MainFrame::MenuInit(const Event&)
{
    InitMenus();
    return 0;
}

void MainFrame::InitMenus()
{
    const win::HMENU bar = win::GetMenu(Handle());
    if (!bar)
        return;
    const Project* active = ActiveProject();
    const bool project = active != nullptr;
    const int16_t view = currentViewType_;
    // Every item with an action starts enabled; the rules below disable what does not apply.
    ForEachItem(bar, [&](uint16_t item) { EnableItem(bar, item, ItemHasAction(item)); });
    // 1. Undo and Redo.
    RefreshUndoItems();
    // 2. File.
    EnableItem(bar, items::SaveAs, true);
    EnableItem(bar, items::AccessDatabase, true);
    for (uint16_t item : {items::Save, items::Close, items::CloseAll})
        EnableItem(bar, item, project);
    EnableItem(bar, items::BatchProcessing, GetFrameServices().batchProcessingDialog == nullptr);
    // 3. Edit: the focused view enables what it takes.
    for (uint16_t item : {items::Cut, items::Copy, items::Paste, items::Clear, items::Delete, items::InsertBefore,
                          items::InsertAfter, items::SelectAll})
        EnableItem(bar, item, false);
    // 4. The order items.
    CheckItem(bar, items::TaskSortOrder, project && active->orderMode == 0);
    CheckItem(bar, items::WbsOrder, project && active->orderMode == 1);
    CheckItem(bar, items::ObsOrder, project && active->orderMode == 2);
    const ResourceTable* table = ResourceTable::Global();
    const bool rbs = table && table->Order() == 1;
    CheckItem(bar, items::RbsOrder, rbs);
    CheckItem(bar, items::ResourceSortOrder, !rbs);
    // 5. The view's commands.
    for (uint16_t item :
         {items::Indent, items::Undent, items::Summarize, items::Unsummarize, items::NextTask, items::PreviousTask})
        EnableItem(bar, item, false);
    for (uint16_t item = items::FirstZoom; item <= items::LastZoom; ++item)
        EnableItem(bar, item, false);
    // 6. By view.
    switch (view) {
    case view_types::ProjectList:
        for (uint16_t item :
             {items::MergeProjects, items::GroupProjects, items::UpdateSubprojects, items::SetAsOfDates})
            EnableItem(bar, item, project);
        break;
    case view_types::NetworkDiagram: {
        const int16_t linkType = GetNetworkViewPrefs().linkType;
        CheckItem(bar, items::FinishStartLinks, linkType == link_types::FinishStart);
        CheckItem(bar, items::StartStartLinks, linkType == link_types::StartStart);
        CheckItem(bar, items::FinishFinishLinks, linkType == link_types::FinishFinish);
        for (uint16_t item = items::FirstZoom; item <= items::LastZoom; ++item)
            CheckItem(bar, item, false);
        EnableItem(bar, items::RearrangeNetwork, project);
        break;
    }
    case view_types::GanttChart:
        // The format dialogs act on the tasks the sheet marks.
        for (uint16_t item : {items::LabelingFormat, items::SummarizationFormat, items::ProjectOverviewFormat})
            EnableItem(bar, item, project && ItemHasAction(item));
        break;
    case view_types::OutlineTree:
        for (uint16_t item = items::FirstZoom; item <= items::LastZoom; ++item)
            CheckItem(bar, item, false);
        break;
    case view_types::DistributionSpreadsheet:
        for (uint16_t item = items::PlanToBaseline; item <= items::DelayDistribution; ++item)
            EnableItem(bar, item, project);
        break;
    default:
        break;
    }
    // 7. Tools.
    const bool outlineOrder = project && (active->orderMode == 1 || active->orderMode == 2);
    const bool summarizingView = view == view_types::TaskList || view == view_types::NetworkDiagram ||
                                 view == view_types::GanttChart || view == view_types::OutlineTree ||
                                 view == view_types::ReportWriter;
    EnableItem(bar, items::SummarizeTasks, outlineOrder && summarizingView);
    for (uint16_t item :
         {items::SetActiveProject, items::SetActiveTask, items::RenumberTasks, items::SortTasks, items::SaveBaseline,
          items::RemoveBaseline, items::LevelResources, items::UpdateProgress, items::ConvertWbs, items::ConvertObs})
        EnableItem(bar, item, project);
    for (uint16_t item = items::SetAlap; item <= items::CannotSplit; ++item)
        EnableItem(bar, item, false);
    EnableItem(bar, items::RemoveDelays, false);
    EnableItem(bar, items::ChangeTimeScale, false);
    // 8. Setup: the filters of the views that use them.
    EnableItem(bar, items::TaskFilters, ViewUsesTaskFilter(view));
    EnableItem(bar, items::ResourceFilters, ViewUsesResourceFilter(view));
    // An item whose action does not exist yet is never left enabled and inert.
    ForEachItem(bar, [&](uint16_t item) {
        if (!ItemHasAction(item))
            EnableItem(bar, item, false);
    });
    // 9. The focused view has the last word.
    if (menuTarget_)
        menuTarget_->AdjustMenus(bar);
}

long MainFrame::MenuCommand(const MenuCommandEvt& event)
{
    RefocusFromFrame();
    CheckSystemResources();
    if (menuTarget_ && menuTarget_->TakeMenuCommand(event))
        return 0;
    RunMenuItem(event.GetItemID());
    return 0;
}

bool MainFrame::RunMenuItem(uint16_t item)
{
    if (!ItemHasAction(item))
        return false;
    if (IsLayerItem(item))
        return RunLayerCommand(item, false);
    if (PreferencesPageOfItem(item))
        return RunPreferencesItem(item);
    switch (item) {
    // File and Edit.
    case items::SaveAs:
        return ExecuteCommand(buttons::SaveAs);
    case items::SaveCompanyPreferences:
        GetFilesServices().runSaveAsDialog(14, Handle());
        return true;
    case items::BatchProcessing:
        OpenBatchProcessingDialog(*this);
        return true;
    case items::LabelingFormat:
    case items::SummarizationFormat:
    case items::ProjectOverviewFormat:
        return GetGanttFormatServices().runFormatDialog(item, this, this);
    case items::Graphs:
    case items::GraphsInView:
        return ExecuteCommand(buttons::Graphs);
    case items::PageSetup:
        GetPrintDialogServices().runPageSetupDialog(this, this);
        return true;
    case items::PrintPreview:
        return ExecuteCommand(buttons::PrintPreview);
    case items::Print:
        RunPrintCommand(false);
        return true;
    case items::PrintSetup:
        GetPrintDialogServices().runPrintSetupDialog(this, this);
        return true;
    case items::Undo:
        if (UndoManager* manager = UndoManager::Instance())
            manager->Undo();
        return true;
    case items::Redo:
        if (UndoManager* manager = UndoManager::Instance())
            manager->Redo();
        return true;
    case items::CopyPicture:
        // Grids drop their copy marquees, so that none shows in the picture.
        BroadcastChange(this, change_codes::kGridLayoutChanged);
        copyPicture_ = std::make_unique<CopyPictureWindow>(this, ClipboardManager::Global());
        return true;
    case items::Exit:
        if (PrepareToClose()) {
            Hide();
            if (App* app = App::Current())
                app->Quit(0);
        }
        return true;
    case items::ImportDatabase:
    case items::ExportDatabase:
    case items::AccessDatabase:
        GetDatabaseServices().runDatabaseCommand(item, this);
        return true;
    // Tools.
    case items::SummarizeTasks:
        return ExecuteCommand(buttons::SummarizeToLevel);
    case items::LevelResources: {
        UndoGroupScope group(kResourceLevelingGroup, change_codes::kTaskDataChanged);
        StatusDialogHost host(this);
        LevelingHost* const before = LevelingHostCell();
        LevelingHostCell() = &host;
        LevelResourcesDialog dialog(this);
        dialog.Show();
        LevelingHostCell() = before;
        return true;
    }
    case items::ConvertWbs:
    case items::ConvertObs:
    case items::ConvertRbs: {
        const CodeKind kind = item == items::ConvertWbs   ? CodeKind::Wbs
                              : item == items::ConvertObs ? CodeKind::Obs
                                                          : CodeKind::Rbs;
        if (CodeStructure* structure = GetCodeStructure(kind)) {
            CodeConvertDialog dialog(this, kind, *structure);
            dialog.Show();
        }
        return true;
    }
    // Setup.
    case items::TaskFilters:
    case items::TaskFiltersInView:
        return ExecuteCommand(buttons::TaskFilters);
    case items::ResourceFilters:
    case items::ResourceFiltersInView:
        return ExecuteCommand(buttons::ResourceFilters);
    case items::Calendars: {
        CalendarsDialog dialog(this, this, *RegisteredCalendarLibrary());
        dialog.Show();
        return true;
    }
    case items::Scaling: {
        ScalingDialog dialog(this, this);
        dialog.Show();
        return true;
    }
    case items::Formulas:
        GetFilterServices().runFormulasDialog(this, this);
        return true;
    case items::Reports:
        return ExecuteCommand(buttons::Reports);
    case items::HeadersFooters:
        GetPrintDialogServices().runHeaderFooterDialog(this, this);
        return true;
    case items::FontSelection: {
        FontSelectionDialog dialog(
            this, this, RunFontOwners(*fonts_, &GetNetworkViewPrefs().nodeFont, &GetTreeViewPrefs().nodeFont));
        dialog.Show();
        return true;
    }
    // Help.
    case items::HelpContents:
    case items::TechnicalSupport:
        ShowHelpTopic(item);
        return true;
    case items::HowToUseHelp:
        ShowHelpOnHelp();
        return true;
    // The view popups.
    case items::RbsOrder:
        SetResourceOrder(true, buttons::RbsOrder);
        return true;
    case items::ResourceSortOrder:
        SetResourceOrder(false, buttons::RbsOrder);
        return true;
    case items::WbsOrder:
        SetTaskOrder(true, buttons::WbsOrder);
        return true;
    case items::ObsOrder:
        SetTaskOrder(true, buttons::ObsOrder);
        return true;
    case items::TaskSortOrder:
        if (currentViewType_ == view_types::OutlineTree)
            ShowError(kNoSortOrderInOutlineTree, Handle());
        else
            SetTaskOrder(false, 0);
        return true;
    case items::StartStartLinks:
        return ExecuteCommand(buttons::StartStart);
    case items::FinishStartLinks:
        return ExecuteCommand(buttons::FinishStart);
    case items::FinishFinishLinks:
        return ExecuteCommand(buttons::FinishFinish);
    case items::RearrangeNetwork: {
        const bool wasBusy = SetMainWindowBusyPointer(true);
        {
            UndoGroupScope group(kRearrangeNetworkGroup, change_codes::kNetworkLayoutChanged);
            if (Project* active = ActiveProject())
                active->SetSaved(false);
            GetNetworkViewServices().rearrangeNetwork(kLayoutRowLimit, kLayoutColumnLimit);
        }
        BroadcastChange(this, change_codes::kNetworkLayoutChanged);
        SetMainWindowBusyPointer(wasBusy);
        return true;
    }
    case items::RearrangeOutlineTree: {
        Project* active = ActiveProject();
        if (!active)
            return true;
        // The WBS tree's or the OBS tree's rearranging.
        const int16_t code =
            active->orderMode == 1 ? change_codes::kDeriveOutlineCodes[0] : change_codes::kDeriveOutlineCodes[1];
        {
            UndoGroupScope group(kRearrangeOutlineTreeGroup, code);
            active->SetSaved(false);
            GetNetworkViewServices().runRearrangeOutlineTreeDialog(this, this);
        }
        BroadcastChange(this, code);
        return true;
    }
    case items::PlanToBaseline:
        return ExecuteCommand(596);
    case items::BaselineToBcwp:
        return ExecuteCommand(600);
    case items::CompleteUpToDate:
        return ExecuteCommand(612);
    case items::ExtendDistribution:
        return ExecuteCommand(608);
    case items::DelayDistribution:
        return ExecuteCommand(604);
    case items::LoopThrough:
        return ExecuteCommand(buttons::LoopThrough);
    case items::InsertPageBreakAfter:
    case items::OutputToTextFile:
        return view_ && view_->Command(item);
    case items::ShowGraph:
    case items::HideGraph:
        return ExecuteCommand(buttons::ShowGraph);
    case items::NextResource:
        return ExecuteCommand(buttons::NextResource);
    case items::PreviousResource:
        return ExecuteCommand(buttons::PreviousResource);
    case items::OverallocationSearch:
        return ExecuteCommand(buttons::OverallocationSearch);
    default:
        break;
    }
    // Window: the views and the templates.
    if (const ViewTableRow* row = FindViewRow(item)) {
        if (row->type == view_types::OutlineTree)
            return ExecuteCommand(buttons::OutlineTree);
        if (view_types::IsTemplate(row->type))
            SwitchTemplatePane(row->type);
        else
            SwitchView(row->type);
        return true;
    }
    return false;
}

bool MainFrame::ExecuteCommand(uint16_t id)
{
    // 1. The edit bar's own buttons leave the focus where it is.
    if (id != buttons::EditOk && id != buttons::EditCancel && id != buttons::EditFieldListButton)
        RefocusFromFrame();
    // 2. The focused pane first.
    if (commandTarget_ && commandTarget_->TakeCommand(id))
        return true;
    if (IsLayerButton(id))
        return RunLayerCommand(id, true);
    // 3. The frame's table.
    switch (id) {
    case buttons::EditOk:
    case buttons::EditCancel:
    case buttons::EditFieldListButton:
        return true;
    case buttons::CopyPictureClosed:
        copyPicture_.reset();
        return true;
    case buttons::BatchDialogClosed:
        DestroyBatchProcessingDialog();
        return true;
    case buttons::OutlineTree:
        ShowOutlineTreeView();
        return true;
    case buttons::SaveAs:
        if (!ButtonHasAction(id))
            break;
        RunFileDialog(false);
        return true;
    case buttons::PrintPreview:
        if (!ButtonHasAction(id))
            break;
        RunPrintCommand(true);
        return true;
    case buttons::ZoomOut:
    case buttons::ZoomIn:
        if (view_ && view_->Offers(id) && view_->Zoom(id))
            return true;
        break;
    case buttons::TaskFilters:
    case buttons::ResourceFilters:
        if (!GetFilterServices().runFiltersDialog)
            break;
        GetFilterServices().runFiltersDialog(this, this,
                                             id == buttons::TaskFilters ? filter_kinds::Task : filter_kinds::Resource);
        return true;
    case buttons::Reports:
        if (!GetPrintDialogServices().runReportsDialog)
            break;
        GetPrintDialogServices().runReportsDialog(this, this);
        return true;
    case buttons::Graphs:
        if (!GetGanttServices().showGraphsDialog)
            break;
        GetGanttServices().showGraphsDialog();
        return true;
    case buttons::WbsOrder:
    case buttons::ObsOrder: {
        PictureButton* button = Button(id);
        const bool on = button && button->GetState();
        if (on || currentViewType_ != view_types::OutlineTree) {
            SetTaskOrder(on, id);
        } else {
            // The Outline Tree shows an outline: it cannot be turned off there.
            ShowError(kNoSortOrderInOutlineTree, Handle());
            if (button)
                button->SetState(true);
        }
        return true;
    }
    case buttons::RbsOrder: {
        PictureButton* button = Button(id);
        SetResourceOrder(button && button->GetState(), id);
        return true;
    }
    case buttons::SummarizeToLevel: {
        UndoGroupScope group(undo_group_names::kSummarizeToLevel, change_codes::kTaskDataChanged);
        SummarizeTasksDialog dialog(this, GetGanttPreferences().allProjects != 0);
        dialog.Show();
        return true;
    }
    case buttons::OverallocationSearch:
    case buttons::LoopThrough:
    case buttons::ReportLayout3:
    case buttons::ReportLayout5:
    case buttons::ReportLayout4:
    case buttons::ReportLayoutOther:
        if (view_ && view_->Offers(id) && view_->Command(id))
            return true;
        break;
    case buttons::StartStart:
        SetNetworkLinkType(link_types::StartStart);
        return true;
    case buttons::FinishStart:
        SetNetworkLinkType(link_types::FinishStart);
        return true;
    case buttons::FinishFinish:
        SetNetworkLinkType(link_types::FinishFinish);
        return true;
    case buttons::ShowGraph:
        ToggleGanttGraph();
        return true;
    case buttons::NextResource:
    case buttons::PreviousResource:
        if (ResourceTable* table = ResourceTable::Global()) {
            const Resource* before = table->CurrentResource();
            id == buttons::NextResource ? table->SelectNext() : table->SelectPrevious();
            if (table->CurrentResource() != before)
                BroadcastChange(this, change_codes::kCurrentResourceChanged);
        }
        return true;
    default:
        if (const ViewTableRow* row = FindViewRow(id); row && row->button == id) {
            view_types::IsTemplate(row->type) ? SwitchTemplatePane(row->type) : SwitchView(row->type);
            return true;
        }
        break;
    }
    // A button or id without an action here.
    win::MessageBeep(0);
    return false;
}

void MainFrame::ShowOutlineTreeView()
{
    PictureButton* button = Button(buttons::OutlineTree);
    const Project* active = ActiveProject();
    if (!active) {
        ShowError(kNoProjectForOutlineTree, Handle());
        if (button && currentViewType_ != view_types::OutlineTree)
            button->SetState(false);
        return;
    }
    if (active->orderMode == 1 || active->orderMode == 2) {
        SwitchView(view_types::OutlineTree);
        return;
    }
    // The tree needs an outline: the user chooses which, and the dialog switches.
    const NetworkViewServices& network = GetNetworkViewServices();
    const bool chosen = network.runOutlineTreeOrderDialog && network.runOutlineTreeOrderDialog(this, this);
    if (!chosen && button && currentViewType_ != view_types::OutlineTree)
        button->SetState(false);
}

void MainFrame::PressOnly(uint16_t id, bool pressed)
{
    if (PictureButton* button = Button(id))
        button->SetState(pressed);
}

void MainFrame::SetNetworkLinkType(int16_t linkType)
{
    GetNetworkViewPrefs().linkType = linkType;
    PressOnly(buttons::StartStart, linkType == link_types::StartStart);
    PressOnly(buttons::FinishStart, linkType == link_types::FinishStart);
    PressOnly(buttons::FinishFinish, linkType == link_types::FinishFinish);
}

void MainFrame::ToggleGanttGraph()
{
    GanttPreferences& preferences = GetGanttPreferences();
    preferences.showGraph = preferences.showGraph ? 0 : 1;
    PressOnly(buttons::ShowGraph, preferences.showGraph != 0);
    // The Gantt view is built again, with or without its graph.
    DestroyView(currentViewType_);
    CreateView(view_types::GanttChart);
}

void MainFrame::RunFileDialog(bool open)
{
    if (open)
        ::RunFileDialog(this, this, false, FileTypeOfView(currentViewType_));
    else if (GetFilesServices().runSaveAsDialog)
        GetFilesServices().runSaveAsDialog(FileTypeOfView(currentViewType_), Handle());
}

void MainFrame::RunPrintCommand(bool preview)
{
    const Printer* printer = CurrentPrinter();
    if (!printer || !printer->isValid()) {
        ShowError(kNoSelectedPrinter, Handle());
        return;
    }
    if (NothingToPrint()) {
        ShowError(kNothingToPrint, Handle());
        return;
    }
    const PrintDialogServices& printing = GetPrintDialogServices();
    if (!preview) {
        printing.runPrintDialog(this, this);
        return;
    }
    // The preview takes the view's place; the same view and template come back after it.
    const int16_t viewType = currentViewType_;
    const int16_t templateType = templateType_;
    if (templateType)
        SwitchTemplatePane(templateType);
    DestroyView(viewType);
    printing.runPrintPreviewDialog(this, this);
    CreateView(viewType);
    if (templateType)
        SwitchTemplatePane(templateType);
}
