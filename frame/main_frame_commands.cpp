// The main frame's command routing: the menus brought up to date before they open, every menu
// command and accelerator (MenuCommand), every button and forwarded command id
// (ExecuteCommand), the focused view's first chance at both, and the frame's own rows of the
// command table (frame/command_table.h), whose actions are the frame's own operations.
#include <string>

#include "calendar/calendar_library.h"
#include "calendar/dialogs/calendars_dialog.h"
#include "calendar/dialogs/scaling_dialog.h"
#include "core/change_codes.h"
#include "frame/printer_objects.h"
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
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/services/network_view_services.h"
#include "platform/classlib/app.h"
#include "platform/classlib/help_display.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_dialog_services.h"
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
// A message number, although it stands among the undo groups: RearrangeNetwork shows it with the
// count of tasks that got no node.
constexpr uint16_t kTasksBeyondLastColumn = 6437;
constexpr uint16_t kRearrangeOutlineTreeGroup = 4061;
constexpr uint16_t kResourceLevelingGroup = 4077;

// The network layout's row and column limits.
constexpr int16_t kLayoutRowLimit = 500;
// Passed with the row limit to the network layout. Tasks that cannot be placed are counted in its
// result, which the Rearrange Network row reports to the user.
constexpr int16_t kLayoutColumnLimit = 2000;

// The item of the Preferences dialog's page 13, which no menu holds.
constexpr uint16_t kPreferencesPage13Item = 738;

// The file type of company preferences in the Open and Save As dialogs.
constexpr int16_t kCompanyPreferencesFileType = 14;

// Null both when there is no project list and when the list has no active project, so callers need
// a single test for either case.
Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

// The item is found by its command id, and such a search also goes through the popups below the
// given menu. The menu bar's handle is therefore enough for an item in any popup.
void EnableItem(win::HMENU bar, uint16_t item, bool enabled)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
}

// Searches by command id through nested popups, as EnableItem does. The item's enabled state is
// left alone, because checking and graying are separate flags.
void CheckItem(win::HMENU bar, uint16_t item, bool checked)
{
    win::CheckMenuItem(bar, item, win::MF_BYCOMMAND | (checked ? win::MF_CHECKED : win::MF_UNCHECKED));
}

// Every command item of the menu and its popups, each once.
template <class Visit>
void ForEachItem(win::HMENU menu, Visit visit)
{
    // On a bad handle the count is -1, so the loop body does not run and the walk ends quietly.
    const int16_t count = win::GetMenuItemCount(menu);
    for (int16_t i = 0; i < count; ++i) {
        // Only an entry that opens a popup answers a submenu here. The walk descends into it and
        // does not visit the entry itself, which has no command id to enable or check.
        if (const win::HMENU popup = win::GetSubMenu(menu, i)) {
            ForEachItem(popup, visit);
            continue;
        }
        const win::UINT id = win::GetMenuItemID(menu, i);
        // A separator answers 0 and an entry without a command id answers -1. Neither may reach
        // the visitor, since the cast would turn -1 into 65535 and pass it on as an ordinary item.
        if (id != 0 && id != win::UINT(-1))
            visit(uint16_t(id));
    }
}

// The file type of the Open and Save As dialogs in a view: reports, resource tables, graphs or
// projects.
int16_t FileTypeOfView(int16_t viewType)
{
    // Both file dialogs take their starting type from here. With the Graphs view current, Open and
    // Save As get 5; with no view (type 0) or a task view they fall to the default, 0 for
    // projects.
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
    // Focus can move to a new pane before the old one releases its target. If B has registered by
    // the time A releases, the member already holds B, so it stays B and A gets B back. Clearing
    // without the comparison would cut off the pane that now has the focus.
    if (menuTarget_ == target)
        menuTarget_ = nullptr;
    return before;
}

CommandListener* MainFrame::ReleaseCommandTarget(CommandListener* target)
{
    CommandListener* before = commandTarget_;
    // The same guard as for the menu target: a late release by the pane that lost the focus must
    // not remove the target its successor has set.
    if (commandTarget_ == target)
        commandTarget_ = nullptr;
    return before;
}

// Moving the focus to the frame makes the focused control lose it, so that control handles its
// focus loss before the command runs. The focus stack then gives the focus back. Callers read the
// menu and command targets after this call, because the focus changes can replace them.
void MainFrame::RefocusFromFrame()
{
    win::SetFocus(Handle());
    FocusStack::RestoreFocus();
}

// Rewrites the texts and states of both items in the shared Edit popup. It must come after any
// general enabling of the menu, because the rows of Undo and Redo carry no check of their own and
// would leave both items enabled.
void MainFrame::RefreshUndoItems()
{
    UndoManager* manager = UndoManager::Instance();
    std::string undo;
    std::string redo;
    // The call does two jobs: it fills in the menu text and answers whether there is something to
    // undo. Without a manager it is skipped and the string stays empty.
    const bool canUndo = manager && manager->UndoMenuText(undo);
    const bool canRedo = manager && manager->RedoMenuText(redo);
    // Index 1 is Edit in the fixed order File, Edit, Tools, Setup, Window, Help. Reordering the
    // array would send these changes to another popup.
    const win::HMENU edit = sharedPopups_[1];
    // Without a manager there are no texts to show, so the items are only grayed and keep the
    // wording they have.
    if (!manager) {
        EnableItem(edit, items::Undo, false);
        EnableItem(edit, items::Redo, false);
        return;
    }
    // ModifyMenu replaces the text and the state together. The id is given twice, first to find
    // the item and then as its new id. It has to stay the same, or the next refresh and the
    // command table would no longer find the item.
    win::ModifyMenu(edit, items::Undo, win::MF_BYCOMMAND | win::MF_STRING | (canUndo ? 0 : win::MF_GRAYED), items::Undo,
                    undo.c_str());
    win::ModifyMenu(edit, items::Redo, win::MF_BYCOMMAND | win::MF_STRING | (canRedo ? 0 : win::MF_GRAYED), items::Redo,
                    redo.c_str());
}

// With no view the answer is true, so RunPrintCommand stops with its message and never starts
// printing without a view.
bool MainFrame::NothingToPrint() const { return !view_ || view_->NothingToPrint(); }

// A row without this check counts as available. The id is passed on because several rows share one
// check, which tells them apart by it.
bool MainFrame::RowAvailable(const CommandRow& row, uint16_t id) const
{
    return !row.available || row.available(*this, id);
}

// Availability is tested first, so an enabled check may rely on it. InitMenus grays items by this
// result, while RunMenuItem and ExecuteCommand test RowAvailable alone. A condition that must keep
// an action from running therefore belongs in the row's available check, not in enabled.
bool MainFrame::RowEnabled(const CommandRow& row, uint16_t id) const
{
    return RowAvailable(row, id) && (!row.enabled || row.enabled(*this, id));
}

namespace {

// The id a row's checks are asked about for one of its menu items: an item that runs as its
// button's click is available and enabled when the button is.
uint16_t CheckedIdOfItem(const CommandRow& row, uint16_t item)
{
    // The view's zoom and layout checks ask the view about a particular id, so the id has to be
    // the one the action will receive. For an item routed through its button that is the button's
    // id; for a row routed directly, or one without a button, it is the item's own.
    return row.button != 0 && row.route == ItemRoute::ThroughButton ? row.button : item;
}

}  // namespace

// Looks at availability and not at the enabled check, so an item that is merely grayed for now
// still counts as having an action. An item without a row has none.
bool MainFrame::ItemHasAction(uint16_t item) const
{
    const CommandRow* row = commands_.ForItem(item);
    return row && RowAvailable(*row, CheckedIdOfItem(*row, item));
}

// Button rows are asked about the button id itself, with no translation, because ExecuteCommand
// hands that same id to the action.
bool MainFrame::ButtonHasAction(uint16_t id) const
{
    const CommandRow* row = commands_.ForButton(id);
    return row && RowAvailable(*row, id);
}

// Builds the table in five steps: the fixed rows, the Preferences pages, the zoom scales, the
// views and templates, and last the layer rows. The checks and actions capture nothing, so what
// they know comes from the frame and id they are given or from global objects. Being written
// inside a member function, they may use the frame's private members.
std::vector<CommandRow> MainFrame::OwnCommandRows()
{
    using Frame = const MainFrame&;
    // Checks several rows share.
    constexpr CommandCheck withMenuTarget = [](Frame f, uint16_t) { return f.menuTarget_ != nullptr; };
    // For rows that have no action of their own. The target takes the command in ExecuteCommand
    // before the row is consulted, and this check keeps the item unavailable while there is no
    // target to take it.
    constexpr CommandCheck withCommandTarget = [](Frame f, uint16_t) { return f.commandTarget_ != nullptr; };
    constexpr CommandCheck viewOffers = [](Frame f, uint16_t id) { return f.view_ && f.view_->Offers(id); };
    // The result of the view's Command is passed on, so a view that refuses makes ExecuteCommand
    // beep. Offers is asked again here, which lets the action stand on its own without a prior
    // availability check.
    constexpr CommandAction viewCommand = [](MainFrame& f, uint16_t id) {
        return f.view_ && f.view_->Offers(id) && f.view_->Command(id);
    };
    // A view's own items: in that view they need the active project.
    constexpr CommandCheck projectInNetwork = [](Frame f, uint16_t) {
        // Asks for a project only while the Network Diagram is current. In another view the first
        // half is already true and the check says nothing against the item.
        return f.currentViewType_ != view_types::NetworkDiagram || ActiveProject();
    };
    constexpr CommandCheck projectInGantt = [](Frame f, uint16_t) {
        return f.currentViewType_ != view_types::GanttChart || ActiveProject();
    };
    constexpr CommandCheck projectInDistribution = [](Frame f, uint16_t) {
        return f.currentViewType_ != view_types::DistributionSpreadsheet || ActiveProject();
    };
    constexpr CommandCheck pageSetupDialog = [](Frame, uint16_t) {
        // The row is unavailable until this function has been provided. RunMenuItem and
        // ExecuteCommand both test availability before they run an action, so the action calls the
        // function without a test of its own. The dialog checks below follow the same pattern.
        return Provided(GetPrintDialogServices(), &PrintDialogServices::runPageSetupDialog);
    };
    constexpr CommandCheck printDialog = [](Frame, uint16_t) {
        return Provided(GetPrintDialogServices(), &PrintDialogServices::runPrintDialog);
    };
    constexpr CommandCheck printSetupDialog = [](Frame, uint16_t) {
        return Provided(GetPrintDialogServices(), &PrintDialogServices::runPrintSetupDialog);
    };
    constexpr CommandCheck printPreviewDialog = [](Frame, uint16_t) {
        return Provided(GetPrintDialogServices(), &PrintDialogServices::runPrintPreviewDialog);
    };
    constexpr CommandCheck reportsDialog = [](Frame, uint16_t) {
        return Provided(GetPrintDialogServices(), &PrintDialogServices::runReportsDialog);
    };
    constexpr CommandCheck headerFooterDialog = [](Frame, uint16_t) {
        return Provided(GetPrintDialogServices(), &PrintDialogServices::runHeaderFooterDialog);
    };
    constexpr CommandCheck filtersDialog = [](Frame, uint16_t) {
        return Provided(GetFilterServices(), &FilterServices::runFiltersDialog);
    };
    constexpr CommandCheck saveAsDialog = [](Frame, uint16_t) {
        return Provided(GetFilesServices(), &FilesServices::runSaveAsDialog);
    };
    constexpr CommandCheck graphsDialog = [](Frame, uint16_t) {
        return Provided(GetGanttServices(), &GanttServices::showGraphsDialog);
    };
    constexpr CommandCheck formatDialog = [](Frame, uint16_t) {
        return Provided(GetGanttFormatServices(), &GanttFormatServices::runFormatDialog);
    };
    // The row's availability check stands in front of this call. The kind passed last is the only
    // difference from the resource filters below.
    constexpr CommandAction taskFilters = [](MainFrame& f, uint16_t) {
        GetFilterServices().runFiltersDialog(&f, &f, filter_kinds::Task);
        return true;
    };
    constexpr CommandAction resourceFilters = [](MainFrame& f, uint16_t) {
        GetFilterServices().runFiltersDialog(&f, &f, filter_kinds::Resource);
        return true;
    };
    constexpr CommandAction graphs = [](MainFrame&, uint16_t) {
        GetGanttServices().showGraphsDialog();
        return true;
    };
    // The menu item's id is itself the help topic number, so a new item can use this action only
    // if a topic with the same number exists.
    constexpr CommandAction helpTopic = [](MainFrame& f, uint16_t id) {
        f.ShowHelpTopic(id);
        return true;
    };
    // Answering true counts the command as handled. An edit bar button clicked while no command
    // target takes it then does nothing, instead of reaching the beep at the end of
    // ExecuteCommand.
    constexpr CommandAction nothing = [](MainFrame&, uint16_t) { return true; };
    constexpr CommandAction toggleGraph = [](MainFrame& f, uint16_t) {
        f.ToggleGanttGraph();
        return true;
    };
    // Serves both directions and both kinds of id. A click brings the button's id and a directly
    // run item would bring its own, so Next is recognised by either, and any other id steps back.
    constexpr CommandAction stepResource = [](MainFrame& f, uint16_t id) {
        if (ResourceTable* table = ResourceTable::Global()) {
            const Resource* before = table->CurrentResource();
            id == buttons::NextResource || id == items::NextResource ? table->SelectNext() : table->SelectPrevious();
            // The step may leave the same resource current, for instance when there is none to
            // move to. The change is broadcast only when the current resource really differs,
            // which spares the views a needless update.
            if (table->CurrentResource() != before)
                BroadcastChange(&f, change_codes::kCurrentResourceChanged);
        }
        return true;
    };
    // Marks one of three items by the project's order mode: 0 is the sort order, 1 WBS and 2 OBS.
    // With mode 1 only the WBS item is checked; without an active project all three are unchecked.
    constexpr CommandMarkCheck orderMark = [](Frame, uint16_t id) {
        const Project* active = ActiveProject();
        const int16_t mode = id == items::TaskSortOrder ? 0 : id == items::WbsOrder ? 1 : 2;
        return MarkIf(active && active->orderMode == mode);
    };
    // Order 1 is the RBS order. The two items get opposite marks, and with no resource table the
    // sort order item is the checked one.
    constexpr CommandMarkCheck rbsMark = [](Frame, uint16_t id) {
        const ResourceTable* table = ResourceTable::Global();
        const bool rbs = table && table->Order() == 1;
        return MarkIf(id == items::RbsOrder ? rbs : !rbs);
    };
    constexpr CommandMarkCheck linkMark = [](Frame f, uint16_t id) {
        // Leave makes InitMenus skip the check mark altogether, so outside the Network Diagram
        // these items keep the mark they have.
        if (f.currentViewType_ != view_types::NetworkDiagram)
            return CommandMark::Leave;
        const int16_t linkType = id == items::StartStartLinks    ? link_types::StartStart
                                 : id == items::FinishStartLinks ? link_types::FinishStart
                                                                 : link_types::FinishFinish;
        return MarkIf(GetNetworkViewPrefs().linkType == linkType);
    };
    // Compares with button ids only, so the rows that use it have to run through their buttons. A
    // menu item's id arriving here directly would match neither of the first two and select finish
    // to finish.
    constexpr CommandAction linkType = [](MainFrame& f, uint16_t id) {
        f.SetNetworkLinkType(id == buttons::StartStart    ? link_types::StartStart
                             : id == buttons::FinishStart ? link_types::FinishStart
                                                          : link_types::FinishFinish);
        return true;
    };
    // Both items name the RBS button, since turning to the sort order means turning that button's
    // order off. RbsOrder passes true and ResourceSortOrder passes false.
    constexpr CommandAction resourceOrderItem = [](MainFrame& f, uint16_t id) {
        f.SetResourceOrder(id == items::RbsOrder, buttons::RbsOrder);
        return true;
    };
    // Choosing the item sets the order on even if it is on already. The matching buttons work as
    // toggles instead and use taskOrderButton.
    constexpr CommandAction taskOrderItem = [](MainFrame& f, uint16_t id) {
        f.SetTaskOrder(true, id == items::WbsOrder ? buttons::WbsOrder : buttons::ObsOrder);
        return true;
    };
    constexpr CommandAction taskOrderButton = [](MainFrame& f, uint16_t id) {
        PictureButton* button = f.Button(id);
        // The click has already changed the button, so its state is the order the user asks for
        // and not the one in force. A missing button reads as off.
        const bool on = button && button->GetState();
        // Turning an order on is accepted in every view, and turning it off in every view but the
        // Outline Tree. Clicking the pressed WBS button in the Task List thus goes back to the
        // sort order, while in the Outline Tree it gives the message.
        if (on || f.currentViewType_ != view_types::OutlineTree) {
            f.SetTaskOrder(on, id);
        } else {
            // The Outline Tree shows an outline: it cannot be turned off there.
            ShowError(kNoSortOrderInOutlineTree, f.Handle());
            // The click had released the button, so it is pressed again to match the order that is
            // still in force.
            if (button)
                button->SetState(true);
        }
        return true;
    };
    constexpr CommandAction convertCodes = [](MainFrame& f, uint16_t id) {
        const CodeKind kind = id == items::ConvertWbs   ? CodeKind::Wbs
                              : id == items::ConvertObs ? CodeKind::Obs
                                                        : CodeKind::Rbs;
        // Without a code structure of this kind there is nothing to convert and no dialog opens.
        // The command still counts as handled, so no beep follows.
        if (CodeStructure* structure = GetCodeStructure(kind)) {
            CodeConvertDialog dialog(&f, kind, *structure);
            dialog.Show();
        }
        return true;
    };
    constexpr CommandCheck database = [](Frame, uint16_t id) {
        const DatabaseServices& services = GetDatabaseServices();
        // Asked for each id separately, so one database command can be available while another is
        // not. The first half must stay first: it settles whether database commands are provided
        // before a particular one is asked about.
        return Provided(services, &DatabaseServices::runDatabaseCommand) && services.hasDatabaseCommand(id);
    };
    constexpr CommandAction databaseCommand = [](MainFrame& f, uint16_t id) {
        GetDatabaseServices().runDatabaseCommand(id, &f);
        return true;
    };
    constexpr CommandAction formatCommand = [](MainFrame& f, uint16_t id) {
        return GetGanttFormatServices().runFormatDialog(id, &f, &f);
    };
    // The rows that use this are routed directly, so a menu choice arrives with the item's id and
    // a click with the button's id. One lookup serves both, and an id it does not find is refused.
    constexpr CommandAction switchToRow = [](MainFrame& f, uint16_t id) {
        const ViewTableRow* row = FindViewRow(id);
        if (!row)
            return false;
        // A template type toggles its pane under the view, so choosing the shown one again hides
        // it. A view type replaces the current view, and choosing the shown one again changes
        // nothing.
        view_types::IsTemplate(row->type) ? f.SwitchTemplatePane(row->type) : f.SwitchView(row->type);
        return true;
    };

    // Fields have to be named in the order CommandRow declares them, and a field left out keeps
    // its default. A row without a button is recognised by button 0. A row without an action does
    // nothing by itself: it describes when the item applies and leaves the work to the focused
    // target.
    std::vector<CommandRow> rows = {
        // ---- File ----
        {.item = items::SaveAs,
         .button = buttons::SaveAs,
         .available = saveAsDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 // False selects Save As; the file type follows from the current view.
                 f.RunFileDialog(false);
                 return true;
             }},
        {.item = items::OpenCompanyPreferences,
         .action =
             [](MainFrame& f, uint16_t) {
                 ::RunFileDialog(&f, &f, false, kCompanyPreferencesFileType);
                 return true;
             }},
        {.item = items::SaveCompanyPreferences,
         .available = saveAsDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 GetFilesServices().runSaveAsDialog(kCompanyPreferencesFileType, f.Handle());
                 return true;
             }},
        {.item = items::PageSetup,
         .available = pageSetupDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 GetPrintDialogServices().runPageSetupDialog(&f, &f);
                 return true;
             }},
        {.item = items::PrintPreview,
         .button = buttons::PrintPreview,
         .available = printPreviewDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 f.RunPrintCommand(true);
                 return true;
             }},
        {.item = items::Print,
         .available = printDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 f.RunPrintCommand(false);
                 return true;
             }},
        {.item = items::PrintSetup,
         .available = printSetupDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 GetPrintDialogServices().runPrintSetupDialog(&f, &f);
                 return true;
             }},
        {.item = items::BatchProcessing,
         .available = [](Frame, uint16_t) { return BatchList::Instance() != nullptr; },
         .enabled = [](Frame, uint16_t) { return GetFrameServices().batchProcessingDialog == nullptr; },
         .action =
             [](MainFrame& f, uint16_t) {
                 OpenBatchProcessingDialog(f);
                 return true;
             }},
        {.item = items::ImportDatabase, .available = database, .action = databaseCommand},
        {.item = items::ExportDatabase, .available = database, .action = databaseCommand},
        {.item = items::AccessDatabase, .available = database, .action = databaseCommand},
        {.item = items::Exit,
         .action =
             [](MainFrame& f, uint16_t) {
                 // PrepareToClose may refuse, and then the window stays as it is. Hiding and
                 // quitting come after its consent, so nothing disappears while the program goes
                 // on running.
                 if (f.PrepareToClose()) {
                     f.Hide();
                     if (App* app = App::Current())
                         app->Quit(0);
                 }
                 return true;
             }},
        // ---- Edit: the texts and states of Undo and Redo are RefreshUndoItems'; the other items
        // act through the focused view, which enables those it takes ----
        {.item = items::Undo,
         .action =
             [](MainFrame&, uint16_t) {
                 if (UndoManager* manager = UndoManager::Instance())
                     manager->Undo();
                 return true;
             }},
        {.item = items::Redo,
         .action =
             [](MainFrame&, uint16_t) {
                 if (UndoManager* manager = UndoManager::Instance())
                     manager->Redo();
                 return true;
             }},
        {.item = items::Cut, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::Copy, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::Paste, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::Clear, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::Delete, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::InsertBefore, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::InsertAfter, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::SelectAll, .available = withMenuTarget, .enabled = EnabledByTheFocusedView},
        {.item = items::CopyPicture,
         .action =
             [](MainFrame& f, uint16_t) {
                 // Grids drop their copy marquees, so that none shows in the picture.
                 BroadcastChange(&f, change_codes::kGridLayoutChanged);
                 // The frame owns the window and keeps it after this action returns. It is
                 // released when the window's CopyPictureClosed id arrives; choosing the command
                 // again before that replaces the old window.
                 f.copyPicture_ = std::make_unique<CopyPictureWindow>(&f, ClipboardManager::Global());
                 return true;
             }},
        // ---- Tools ----
        {.item = items::SummarizeTasks,
         .button = buttons::SummarizeToLevel,
         .enabled =
             [](Frame f, uint16_t) {
                 const Project* active = ActiveProject();
                 const int16_t view = f.currentViewType_;
                 // Summarizing needs outline levels, which exist in WBS order (1) and OBS order
                 // (2). A project in sort order (0) grays the item in all views.
                 const bool outlineOrder = active && (active->orderMode == 1 || active->orderMode == 2);
                 return outlineOrder && (view == view_types::TaskList || view == view_types::NetworkDiagram ||
                                         view == view_types::GanttChart || view == view_types::OutlineTree ||
                                         view == view_types::ReportWriter);
             },
         .action =
             [](MainFrame& f, uint16_t) {
                 // Declared before the dialog, so it is destroyed after it. Everything the dialog
                 // changes falls into one group, which a single Undo takes back.
                 UndoGroupScope group(undo_group_names::kSummarizeToLevel, change_codes::kTaskDataChanged);
                 SummarizeTasksDialog dialog(&f, GetGanttPreferences().allProjects != 0);
                 dialog.Show();
                 return true;
             }},
        {.item = items::LevelResources,
         .enabled = WithActiveProject,
         .action =
             [](MainFrame& f, uint16_t) {
                 UndoGroupScope group(kResourceLevelingGroup, change_codes::kTaskDataChanged);
                 StatusDialogHost host(&f);
                 // The cell is a shared slot that leveling reads its host from. The former value
                 // is kept so that it can be put back, whether it was null or another host.
                 LevelingHost* const before = LevelingHostCell();
                 LevelingHostCell() = &host;
                 LevelResourcesDialog dialog(&f);
                 dialog.Show();
                 // Must happen before this block ends: host is a local object, and a pointer to it
                 // left in the cell would dangle.
                 LevelingHostCell() = before;
                 return true;
             }},
        {.item = items::ConvertWbs, .enabled = WithActiveProject, .action = convertCodes},
        {.item = items::ConvertObs, .enabled = WithActiveProject, .action = convertCodes},
        {.item = items::ConvertRbs, .action = convertCodes},
        // ---- Setup ----
        {.item = items::TaskFilters,
         .button = buttons::TaskFilters,
         .available = filtersDialog,
         .enabled = [](Frame f, uint16_t) { return ViewUsesTaskFilter(f.currentViewType_); },
         .action = taskFilters},
        {.item = items::TaskFiltersInView,
         .button = buttons::TaskFilters,
         .available = filtersDialog,
         .action = taskFilters},
        {.item = items::ResourceFilters,
         .button = buttons::ResourceFilters,
         .available = filtersDialog,
         .enabled = [](Frame f, uint16_t) { return ViewUsesResourceFilter(f.currentViewType_); },
         .action = resourceFilters},
        {.item = items::ResourceFiltersInView,
         .button = buttons::ResourceFilters,
         .available = filtersDialog,
         .action = resourceFilters},
        {.item = items::Formulas,
         .available = [](Frame, uint16_t) { return Provided(GetFilterServices(), &FilterServices::runFormulasDialog); },
         .action =
             [](MainFrame& f, uint16_t) {
                 GetFilterServices().runFormulasDialog(&f, &f);
                 return true;
             }},
        {.item = items::Calendars,
         .available = [](Frame, uint16_t) { return RegisteredCalendarLibrary() != nullptr; },
         .action =
             [](MainFrame& f, uint16_t) {
                 // The library pointer is used without a test because the row's available check
                 // has already found it non-null.
                 CalendarsDialog dialog(&f, &f, *RegisteredCalendarLibrary());
                 dialog.Show();
                 return true;
             }},
        {.item = items::Scaling,
         .action =
             [](MainFrame& f, uint16_t) {
                 ScalingDialog dialog(&f, &f);
                 dialog.Show();
                 return true;
             }},
        {.item = items::FontSelection,
         .available = [](Frame f, uint16_t) { return f.fonts_ != nullptr; },
         .action =
             [](MainFrame& f, uint16_t) {
                 // The fonts pointer is used without a test because the available check above
                 // requires it. The two node fonts are passed by address, since they live in the
                 // preferences of the network and tree views and not in the frame's fonts.
                 FontSelectionDialog dialog(
                     &f, &f, RunFontOwners(*f.fonts_, &GetNetworkViewPrefs().nodeFont, &GetTreeViewPrefs().nodeFont));
                 dialog.Show();
                 return true;
             }},
        {.item = items::Reports,
         .button = buttons::Reports,
         .available = reportsDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 GetPrintDialogServices().runReportsDialog(&f, &f);
                 return true;
             }},
        {.item = items::HeadersFooters,
         .available = headerFooterDialog,
         .action =
             [](MainFrame& f, uint16_t) {
                 GetPrintDialogServices().runHeaderFooterDialog(&f, &f);
                 return true;
             }},
        {.item = items::Graphs, .button = buttons::Graphs, .available = graphsDialog, .action = graphs},
        {.item = items::GraphsInView, .button = buttons::Graphs, .available = graphsDialog, .action = graphs},
        // ---- Help ----
        {.item = items::HelpContents, .action = helpTopic},
        {.item = items::TechnicalSupport, .action = helpTopic},
        {.item = items::HowToUseHelp,
         .action =
             [](MainFrame& f, uint16_t) {
                 f.ShowHelpOnHelp();
                 return true;
             }},
        // ---- The view popups ----
        {.item = items::RbsOrder, .action = resourceOrderItem, .mark = rbsMark},
        {.item = items::ResourceSortOrder, .action = resourceOrderItem, .mark = rbsMark},
        {.item = items::WbsOrder, .action = taskOrderItem, .mark = orderMark},
        {.item = items::ObsOrder, .action = taskOrderItem, .mark = orderMark},
        {.item = items::TaskSortOrder,
         .action =
             [](MainFrame& f, uint16_t) {
                 // The Outline Tree cannot be drawn in sort order, so the request is refused with
                 // a message. Elsewhere the order is turned off without naming a button, hence the
                 // 0.
                 if (f.currentViewType_ == view_types::OutlineTree)
                     ShowError(kNoSortOrderInOutlineTree, f.Handle());
                 else
                     f.SetTaskOrder(false, 0);
                 return true;
             },
         .mark = orderMark},
        {.item = items::StartStartLinks, .button = buttons::StartStart, .action = linkType, .mark = linkMark},
        {.item = items::FinishStartLinks, .button = buttons::FinishStart, .action = linkType, .mark = linkMark},
        {.item = items::FinishFinishLinks, .button = buttons::FinishFinish, .action = linkType, .mark = linkMark},
        {.item = items::RearrangeNetwork,
         .available =
             [](Frame, uint16_t) { return Provided(GetNetworkViewServices(), &NetworkViewServices::rearrangeNetwork); },
         .enabled = projectInNetwork,
         .action =
             [](MainFrame& f, uint16_t) {
                 // The earlier state is kept and restored at the end. If the pointer was already
                 // busy when the command began, it stays busy afterwards.
                 const bool wasBusy = SetMainWindowBusyPointer(true);
                 int32_t withoutNode = 0;
                 {
                     // The inner braces end the group before the broadcast below, so the layout
                     // change is complete in the undo history by the time the views react to it.
                     UndoGroupScope group(kRearrangeNetworkGroup, change_codes::kNetworkLayoutChanged);
                     if (Project* active = ActiveProject())
                         active->SetSaved(false);
                     // Returns how many tasks found no place within the limits of 500 rows and
                     // 2000 columns. With 0 no message follows.
                     withoutNode = GetNetworkViewServices().rearrangeNetwork(kLayoutRowLimit, kLayoutColumnLimit);
                 }
                 // Sent after the group has closed and while the pointer is still busy, so that
                 // the views' own updating is covered by it too.
                 BroadcastChange(&f, change_codes::kNetworkLayoutChanged);
                 SetMainWindowBusyPointer(wasBusy);
                 // Chains deeper than the grid leave their last tasks off the diagram: say so.
                 if (withoutNode > 0)
                     ShowErrorArg(kTasksBeyondLastColumn, std::to_string(withoutNode).c_str());
                 return true;
             }},
        {.item = items::RearrangeOutlineTree,
         .available =
             [](Frame, uint16_t) {
                 return Provided(GetNetworkViewServices(), &NetworkViewServices::runRearrangeOutlineTreeDialog);
             },
         .action =
             [](MainFrame& f, uint16_t) {
                 Project* active = ActiveProject();
                 // Nothing to rearrange without a project. True is returned so that the command
                 // counts as handled.
                 if (!active)
                     return true;
                 // The WBS tree's or the OBS tree's rearranging.
                 const int16_t code = active->orderMode == 1 ? change_codes::kDeriveOutlineCodes[0]
                                                             : change_codes::kDeriveOutlineCodes[1];
                 // The dialog's group enters the history only when it lays the tree out, and
                 // only then is the project changed.
                 bool rearranged = false;
                 {
                     // The group carries the same code that FinishEdit announces, so that undoing
                     // and redoing tell the views the same thing as the first run. Mode 1 gives
                     // the first derive code, any other mode the second.
                     UndoGroupScope group(kRearrangeOutlineTreeGroup, code);
                     rearranged = GetNetworkViewServices().runRearrangeOutlineTreeDialog(&f, &f);
                 }
                 // Runs after the inner braces have closed the undo group. A cancelled dialog
                 // skips it, so the project is not treated as edited.
                 if (rearranged)
                     FinishEdit(EditCommit{&f, code, -1, active});
                 return true;
             }},
        // The Distribution Spreadsheet's commands: its sheet, the command target, takes them.
        {.item = items::PlanToBaseline,
         .button = buttons::PlanToBaseline,
         .available = withCommandTarget,
         .enabled = projectInDistribution},
        {.item = items::BaselineToBcwp,
         .button = buttons::BaselineToBcwp,
         .available = withCommandTarget,
         .enabled = projectInDistribution},
        {.item = items::CompleteUpToDate,
         .button = buttons::CompleteUpToDate,
         .available = withCommandTarget,
         .enabled = projectInDistribution},
        {.item = items::ExtendDistribution,
         .button = buttons::ExtendDistribution,
         .available = withCommandTarget,
         .enabled = projectInDistribution},
        {.item = items::DelayDistribution,
         .button = buttons::DelayDistribution,
         .available = withCommandTarget,
         .enabled = projectInDistribution},
        {.item = items::LoopThrough, .button = buttons::LoopThrough, .available = viewOffers, .action = viewCommand},
        {.item = items::InsertPageBreakAfter, .available = viewOffers, .action = viewCommand},
        {.item = items::OutputToTextFile, .available = viewOffers, .action = viewCommand},
        {.item = items::OverallocationSearch,
         .button = buttons::OverallocationSearch,
         .available = viewOffers,
         .action = viewCommand},
        {.item = items::LabelingFormat, .available = formatDialog, .enabled = projectInGantt, .action = formatCommand},
        {.item = items::SummarizationFormat,
         .available = formatDialog,
         .enabled = projectInGantt,
         .action = formatCommand},
        {.item = items::ProjectOverviewFormat,
         .available = formatDialog,
         .enabled = projectInGantt,
         .action = formatCommand},
        {.item = items::ShowGraph, .button = buttons::ShowGraph, .action = toggleGraph},
        {.item = items::HideGraph, .button = buttons::ShowGraph, .action = toggleGraph},
        {.item = items::NextResource, .button = buttons::NextResource, .action = stepResource},
        {.item = items::PreviousResource, .button = buttons::PreviousResource, .action = stepResource},
        // ---- Buttons without an item ----
        // The edit bar's own buttons: only the command target uses them.
        {.button = buttons::EditOk, .action = nothing},
        {.button = buttons::EditCancel, .action = nothing},
        {.button = buttons::EditFieldListButton, .action = nothing},
        // Posted by the windows that close themselves.
        {.button = buttons::CopyPictureClosed,
         .action =
             [](MainFrame& f, uint16_t) {
                 // The id is posted, not sent, so the window has returned from its own message
                 // handling by now. Destroying it from within one of its own methods would pull
                 // the object away while that method still runs.
                 f.copyPicture_.reset();
                 return true;
             }},
        {.button = buttons::BatchDialogClosed,
         .action =
             [](MainFrame&, uint16_t) {
                 // Posted for the same reason as CopyPictureClosed: the dialog must be out of its
                 // own code before it is destroyed.
                 DestroyBatchProcessingDialog();
                 return true;
             }},
        // The focused view's; without one that takes it the frame refuses with a beep.
        {.button = buttons::Cut},
        {.button = buttons::Copy},
        {.button = buttons::Paste},
        {.button = buttons::InsertBefore},
        {.button = buttons::InsertAfter},
        {.button = buttons::Delete},
        {.button = buttons::ZoomOut,
         .available = viewOffers,
         .action = [](MainFrame& f, uint16_t id) { return f.view_ && f.view_->Offers(id) && f.view_->Zoom(id); }},
        {.button = buttons::ZoomIn,
         .available = viewOffers,
         .action = [](MainFrame& f, uint16_t id) { return f.view_ && f.view_->Offers(id) && f.view_->Zoom(id); }},
        {.button = buttons::WbsOrder, .action = taskOrderButton},
        {.button = buttons::ObsOrder, .action = taskOrderButton},
        {.button = buttons::RbsOrder,
         .action =
             [](MainFrame& f, uint16_t id) {
                 // Unlike the WBS and OBS buttons this one may be released in any view. A missing
                 // button counts as released and sets the sort order.
                 PictureButton* button = f.Button(id);
                 f.SetResourceOrder(button && button->GetState(), id);
                 return true;
             }},
        {.button = buttons::ReportLayout3, .available = viewOffers, .action = viewCommand},
        {.button = buttons::ReportLayout5, .available = viewOffers, .action = viewCommand},
        {.button = buttons::ReportLayout4, .available = viewOffers, .action = viewCommand},
        {.button = buttons::ReportLayoutOther, .available = viewOffers, .action = viewCommand},
    };
    // The pages of the current view's Preferences dialog (no view's menu has page 13's item).
    for (uint16_t item = items::FirstPreferences; item <= items::LastPreferences; ++item)
        if (PreferencesPageOfItem(item) && item != kPreferencesPage13Item)
            rows.push_back(
                {.item = item,
                 .available = [](Frame, uint16_t id) { return HasPreferencePage(PreferencesPageOfItem(id)); },
                 .action =
                     [](MainFrame& f, uint16_t id) {
                         // The item id picks the page and the current view picks the dialog. The
                         // available check has confirmed that the page exists.
                         RunPreferencesDialog(&f, &f, f.currentViewType_, PreferencesPageOfItem(id));
                         return true;
                     }});
    // Commands: Zoom 1 to Zoom 6 set the scale of the current view's chart, which checks the
    // item of the scale it shows.
    for (uint16_t item = items::FirstZoom; item <= items::LastZoom; ++item)
        rows.push_back({.item = item,
                        .available = viewOffers,
                        .action = viewCommand,
                        .mark = [](Frame f, uint16_t id) { return MarkIf(f.view_ && f.view_->Shows(id)); }});
    // Window: the views and the templates, by item and by button. The Outline Tree's item runs
    // as its button, which first asks for a project and an outline order.
    for (const ViewTableRow& view : kViewTable) {
        // This row needs an action of its own because the tree cannot simply be shown:
        // ShowOutlineTreeView may have to refuse or ask first, and then release the button again.
        if (view.type == view_types::OutlineTree)
            rows.push_back({.item = view.menuItem, .button = view.button, .action = [](MainFrame& f, uint16_t) {
                                f.ShowOutlineTreeView();
                                return true;
                            }});
        else
            rows.push_back(
                {.item = view.menuItem, .button = view.button, .action = switchToRow, .route = ItemRoute::Direct});
    }
    AddLayerCommandRows(rows);
    return rows;
}

// Brings the tool bar and the view's buttons into line with the command table. Rows or services
// that become available later show on the buttons only when this runs again.
void MainFrame::DisableButtonsWithoutAction()
{
    // The filter buttons are enabled by the views that use filters; the others by their action.
    for (const ToolButtonEntry& entry : kToolButtons)
        if (PictureButton* button = Button(entry.id)) {
            // A filter button without an action is disabled here like the others, but with one it
            // is left as it is. Enabling it here would override the view, which decides whether
            // its filter applies.
            const bool filters = entry.id == buttons::TaskFilters || entry.id == buttons::ResourceFilters;
            if (!ButtonHasAction(entry.id))
                button->Disable();
            else if (!filters)
                button->Enable();
        }
    // These buttons get no exception for filters, so each one that exists is set to enabled or
    // disabled on every call.
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons)
        if (PictureButton* button = Button(entry.id))
            ButtonHasAction(entry.id) ? button->Enable() : button->Disable();
}

long MainFrame::MenuInit(const Event&)
{
    InitMenus();
    return 0;
}

// The order of the three steps matters. The rows give each item its general state,
// RefreshUndoItems then corrects Undo and Redo, and the focused view adjusts the result last.
// Moved earlier, either of the later steps would be overwritten by the loop.
void MainFrame::InitMenus()
{
    // Before a menu has been set there is no bar, and there is nothing to update.
    const win::HMENU bar = win::GetMenu(Handle());
    if (!bar)
        return;
    // Each item by its row: enabled when something acts on it and it applies now, with its mark;
    // an item without a row is never left enabled and inert.
    ForEachItem(bar, [&](uint16_t item) {
        // Null for an item that no row describes. The test on the next line then grays it, so a
        // new menu item stays gray until a row is added for it, unless the focused view enables
        // it.
        const CommandRow* row = commands_.ForItem(item);
        EnableItem(bar, item, row && RowEnabled(*row, CheckedIdOfItem(*row, item)));
        if (row && row->mark)
            if (const CommandMark mark = row->mark(*this, item); mark != CommandMark::Leave)
                CheckItem(bar, item, mark == CommandMark::Checked);
    });
    // Undo and Redo carry the undo manager's texts.
    RefreshUndoItems();
    // The focused view has the last word.
    if (menuTarget_)
        menuTarget_->AdjustMenus(bar);
}

// A command passes through up to three hands: the focused view as menu target, then the row of the
// command table, and for items that share a button also the command target inside ExecuteCommand.
long MainFrame::MenuCommand(const MenuCommandEvt& event)
{
    // Has to come before menuTarget_ is read, since restoring the focus can change which view is
    // the target.
    RefocusFromFrame();
    CheckSystemResources();
    if (menuTarget_ && menuTarget_->TakeMenuCommand(event))
        return 0;
    // The result is not used, so an item that nobody handles does nothing and gives no beep. Only
    // those that go on to ExecuteCommand can beep.
    RunMenuItem(event.GetItemID());
    return 0;
}

bool MainFrame::RunMenuItem(uint16_t item)
{
    const CommandRow* row = commands_.ForItem(item);
    // The test uses the same id that InitMenus used, so an item grayed for lack of an action is
    // also refused here, however the command arrives.
    if (!row || !RowAvailable(*row, CheckedIdOfItem(*row, item)))
        return false;
    // Going through ExecuteCommand gives the command target its turn. The distribution items
    // depend on this: Plan to Baseline has no action in its row, so it is passed on as its
    // button's id and the sheet takes it there.
    if (row->button != 0 && row->route == ItemRoute::ThroughButton)
        return ExecuteCommand(row->button);
    // Direct rows receive the item's own id. A row without an action answers false, as for the
    // Edit items when the focused view did not take them.
    return row->action && row->action(*this, item);
}

// Answers true when the command target or the row's action handled the id. A missing row, an
// unavailable one, one without an action and an action that answers false all end the same way,
// with a beep and false.
bool MainFrame::ExecuteCommand(uint16_t id)
{
    // 1. The edit bar's own buttons leave the focus where it is.
    if (id != buttons::EditOk && id != buttons::EditCancel && id != buttons::EditFieldListButton)
        RefocusFromFrame();
    // 2. The focused pane first.
    if (commandTarget_ && commandTarget_->TakeCommand(id))
        return true;
    // 3. The button's row.
    if (const CommandRow* row = commands_.ForButton(id))
        if (RowAvailable(*row, id) && row->action && row->action(*this, id))
            return true;
    // A button or id without an action here.
    win::MessageBeep(0);
    return false;
}

// Shows the tree only for a project in WBS or OBS order. Each way out that leaves the tree unshown
// releases the button, because the click has pressed it already.
void MainFrame::ShowOutlineTreeView()
{
    PictureButton* button = Button(buttons::OutlineTree);
    const Project* active = ActiveProject();
    if (!active) {
        ShowError(kNoProjectForOutlineTree, Handle());
        // The button stays pressed if the tree is the current view, for then it still tells the
        // truth.
        if (button && currentViewType_ != view_types::OutlineTree)
            button->SetState(false);
        return;
    }
    // Modes 1 and 2 are the WBS and OBS orders. Mode 0, the sort order, goes on to the dialog.
    if (active->orderMode == 1 || active->orderMode == 2) {
        SwitchView(view_types::OutlineTree);
        return;
    }
    // The tree needs an outline: the user chooses which, and the dialog switches.
    const bool chosen = GetNetworkViewServices().runOutlineTreeOrderDialog(this, this);
    // After a choice the switch to the tree has been made and the button is right as it is. After
    // a cancel it is released, unless the tree was shown all along.
    if (!chosen && button && currentViewType_ != view_types::OutlineTree)
        button->SetState(false);
}

// Sets this one button and leaves its neighbours as they are, so a group of exclusive buttons
// needs one call for each. A button that does not exist is skipped.
void MainFrame::PressOnly(uint16_t id, bool pressed)
{
    if (PictureButton* button = Button(id))
        button->SetState(pressed);
}

// Stores the type and presses the one matching button of three. With FinishStart the three calls
// pass false, true and false, which also undoes whatever the click did to the buttons.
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
    // Any value other than 0 becomes 0, and 0 becomes 1. It is changed before the view is rebuilt,
    // so that the new view finds the new setting.
    preferences.showGraph = preferences.showGraph ? 0 : 1;
    PressOnly(buttons::ShowGraph, preferences.showGraph != 0);
    // The Gantt view is built again, with or without its graph.
    DestroyView(currentViewType_);
    // The type is named outright: whichever view was destroyed, the Gantt chart is the one that
    // comes up.
    CreateView(view_types::GanttChart);
}

void MainFrame::RunFileDialog(bool open)
{
    // The leading colons in the first branch reach the free function, which this member of the
    // same name would otherwise hide.
    if (open)
        ::RunFileDialog(this, this, false, FileTypeOfView(currentViewType_));
    else
        GetFilesServices().runSaveAsDialog(FileTypeOfView(currentViewType_), Handle());
}

void MainFrame::RunPrintCommand(bool preview)
{
    const Printer* printer = CurrentPrinter();
    // The printer is checked before the view's content, so with both missing the user hears about
    // the printer. A printer object can exist and still be invalid, hence the two tests.
    if (!printer || !printer->isValid()) {
        ShowError(kNoSelectedPrinter, Handle());
        return;
    }
    if (NothingToPrint()) {
        ShowError(kNothingToPrint, Handle());
        return;
    }
    const PrintDialogServices& printing = GetPrintDialogServices();
    // Plain printing leaves the view in place. Only the preview goes on to the teardown and
    // rebuilding below.
    if (!preview) {
        printing.runPrintDialog(this, this);
        return;
    }
    // The preview takes the view's place; the same view and template come back after it.
    const int16_t viewType = currentViewType_;
    // Copied before the pane is hidden, because hiding it changes the member and the type would be
    // lost for the restoring step.
    const int16_t templateType = templateType_;
    // Switching to the type already shown hides it. With pane 12 open, this call closes it and the
    // same call at the end, when no pane is shown, opens 12 again. With 0 there is no pane and
    // both calls are skipped.
    if (templateType)
        SwitchTemplatePane(templateType);
    // The pane goes first and the view second; they return in the opposite order, since the pane
    // belongs under an existing view.
    DestroyView(viewType);
    printing.runPrintPreviewDialog(this, this);
    // Uses the copied type, not the member, so the same view returns whatever happened to the
    // member in between. The filters it used were kept when it was destroyed.
    CreateView(viewType);
    if (templateType)
        SwitchTemplatePane(templateType);
}
