// The main frame's views: switching, building and destroying the view through its type's
// factory, the template panes under it, the menu bar of each view, the view-specific buttons,
// the order buttons and the filters each view keeps.
#include <algorithm>

#include "core/change_codes.h"
#include "frame/services/menu_routing.h"
#include "core/focus_stack.h"
#include "draw/button_window.h"
#include "draw/child_pane.h"
#include "filters/services/filter_services.h"
#include "frame/command_ids.h"
#include "frame/frame_places.h"
#include "frame/frame_view.h"
#include "frame/main_frame.h"
#include "frame/status_line.h"
#include "frame/resource_ids.h"
#include "frame/split_view_frame.h"
#include "frame/view_table.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "lists/services/list_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/services/network_view_services.h"
#include "platform/classlib/res_string.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "resource/resource_table.h"

namespace {

// The Window popup among the shared popups.
constexpr size_t kWindowPopup = 4;

// Null stands both for no project list and for a list with no active project, so callers need a
// single test.
Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

// Gathers the settings that decide which view-specific buttons ShowViewButtons shows. They are
// read afresh on each call, so a caller that changes an order must do so before asking for the
// buttons.
ViewState CurrentViewState()
{
    ViewState state;
    const ResourceTable* table = ResourceTable::Global();
    state.rbsOrder = table && table->Order() == 1;
    const Project* active = ActiveProject();
    // Modes 1 and 2 are the WBS and OBS orders that SetTaskOrder stores. Mode 0, or no active
    // project, gives false.
    state.outlineOrder = active && (active->orderMode == 1 || active->orderMode == 2);
    state.graphShown = GetGanttPreferences().showGraph != 0;
    return state;
}

// The list's built-in first filter ("All Tasks", "All Resources"), or null without filters.
Filter* FirstFilterOf(FilterList* list)
{
    const FilterServices& filters = GetFilterServices();
    if (!list || filters.count(list) <= 0)
        return nullptr;
    // Filters are looked up by number, not by position, so position 0 is first turned into its
    // number. The count test above keeps an empty list from being asked for its first entry.
    return filters.byNumber(list, filters.numberAt(list, 0));
}

// Whether the filter is still one of the list's: a kept filter may have been deleted since.
bool IsListed(FilterList* list, const Filter* filter)
{
    // The kept pointer is only compared with the list's entries and never dereferenced, so the
    // question can be asked about a filter that has already been deleted.
    const FilterServices& filters = GetFilterServices();
    if (!list || !filter)
        return false;
    for (int16_t i = 0; i < filters.count(list); ++i)
        if (filters.byNumber(list, filters.numberAt(list, i)) == filter)
            return true;
    return false;
}

FilterList* TaskFilters() { return GetFilterServices().taskFilters(); }
FilterList* ResourceFilters() { return GetFilterServices().resourceFilters(); }
Filter* CurrentTaskFilter() { return GetFilterServices().currentTaskFilter(); }
Filter* CurrentResourceFilter() { return GetFilterServices().currentResourceFilter(); }
// Null is ignored and leaves the current filter in place. CreateView relies on this, because
// FirstFilterOf returns null when a list is missing or empty.
void SetCurrentTaskFilter(Filter* filter)
{
    if (filter)
        GetFilterServices().setCurrentTaskFilter(filter);
}
void SetCurrentResourceFilter(Filter* filter)
{
    if (filter)
        GetFilterServices().setCurrentResourceFilter(filter);
}

}  // namespace

void MainFrame::SwitchView(int16_t viewType)
{
    // Asking for the view already shown, or for a type that is not a view, leaves the present view
    // untouched.
    if (viewType == currentViewType_ || !view_types::IsView(viewType))
        return;
    // The old view must go first: DestroyView keeps the filters that are current for it, and
    // CreateView then overwrites them with the built-in first ones. In the other order the user's
    // choice would be lost.
    DestroyView(currentViewType_);
    CreateView(viewType);
}

// A type that is not a view finds no row and nothing happens, so SwitchView can call this even
// when no view has been built yet. currentViewType_ is not cleared here and goes on naming the old
// view until CreateView sets it.
void MainFrame::DestroyView(int16_t viewType)
{
    const ViewTableRow* row = view_types::IsView(viewType) ? FindViewRow(viewType) : nullptr;
    if (!row)
        return;
    // 1. The view's button can be pressed again.
    if (PictureButton* button = Button(row->button)) {
        button->Enable();
        button->SetState(false);
    }
    // 2. The filters it used are kept for the next view that uses them.
    KeepFilters(viewType);
    // 3. Its windows go; a pane that did not let go of the routing targets loses them here.
    if (menuTarget_) {
        // The target need not be a window, hence the dynamic_cast; one that is not a window, or
        // that lies outside the split frame, is kept. This has to run while the view still exists,
        // since both the cast and the IsChild test need a live object and handle.
        const ::Window* window = dynamic_cast<const ::Window*>(menuTarget_);
        if (window && (window == splitFrame_.get() || win::IsChild(splitFrame_->Handle(), window->Handle())))
            menuTarget_ = nullptr;
    }
    if (commandTarget_) {
        const ::Window* window = dynamic_cast<const ::Window*>(commandTarget_);
        if (window && (window == splitFrame_.get() || win::IsChild(splitFrame_->Handle(), window->Handle())))
            commandTarget_ = nullptr;
    }
    // The split frame lets go of its pointer before view_ destroys the object, so it is never left
    // pointing at a deleted view.
    splitFrame_->SetView(nullptr, 0);
    view_.reset();
    // 4. Its Window item unchecked.
    win::CheckMenuItem(sharedPopups_[kWindowPopup], row->menuItem, win::MF_UNCHECKED);
}

// Expects the previous view to be gone already, as SwitchView arranges. currentViewType_ normally
// changes only after the view has been shown. For Graphs it is set before the build, so code that
// runs during the build and reads it sees the new type.
void MainFrame::CreateView(int16_t viewType)
{
    const ViewTableRow* row = view_types::IsView(viewType) ? FindViewRow(viewType) : nullptr;
    if (!row)
        return;
    // 1. The view's button pressed and disabled.
    if (PictureButton* button = Button(row->button)) {
        // The shown view's button stays pressed and cannot be pressed again until DestroyView
        // reverses both settings.
        button->SetState(true);
        button->Disable();
    }
    // 2. Its menu bar.
    BuildViewMenu(viewType, templateType_);
    // 3. All tasks and all resources unless the view uses the filters kept for it.
    SetCurrentTaskFilter(FirstFilterOf(TaskFilters()));
    SetCurrentResourceFilter(FirstFilterOf(ResourceFilters()));
    // Both filter buttons start disabled, and RestoreFilters enables those whose kind of filter
    // the view uses.
    if (PictureButton* button = Button(buttons::TaskFilters))
        button->Disable();
    if (PictureButton* button = Button(buttons::ResourceFilters))
        button->Disable();
    // 4.
    CheckSystemResources();
    // 5. The view itself, in the split view frame.
    if (viewType == view_types::Graphs)
        currentViewType_ = viewType;
    // The kept filters must be current before BuildView runs, so that the view is built with them
    // and not with the first filters set in step 3.
    RestoreFilters(viewType);
    view_ = BuildView(ViewBuildContext{*splitFrame_, editBar_.get(), viewType});
    // view_ owns the view and the split frame gets a plain pointer to it, which is why DestroyView
    // clears the frame first.
    splitFrame_->SetView(view_.get(), viewType);
    splitFrame_->LayoutView(viewType);
    view_->Shown();
    // 6 and 7.
    currentViewType_ = viewType;
    // These read the state of the models and the view type, and change only the buttons.
    ShowViewButtons(viewType);
    SetOrderButtons();
    win::CheckMenuItem(sharedPopups_[kWindowPopup], row->menuItem, win::MF_CHECKED);
    // 8. The status line alone hears which filters the new view shows.
    if (statusLine_) {
        statusLine_->Notify(ChangeRecord{this, change_codes::kTaskFilterChanged});
        statusLine_->Notify(ChangeRecord{this, change_codes::kResourceFilterChanged});
    }
}

// Only a kind of filter that the old view used is kept. Suppose a task view leaves filter F kept
// and the next view uses no task filter: that view runs with the first filter, but leaving it does
// not overwrite F, and the next task view gets F back.
void MainFrame::KeepFilters(int16_t viewType)
{
    if (ViewUsesTaskFilter(viewType))
        if (Filter* filter = CurrentTaskFilter())
            savedTaskFilter_ = filter;
    if (ViewUsesResourceFilter(viewType))
        if (Filter* filter = CurrentResourceFilter())
            savedResourceFilter_ = filter;
}

// Drops a kept pointer that matches, so RestoreFilters finds null and leaves the first filter in
// place. The current filter is not changed here.
void MainFrame::ForgetFilter(const Filter* filter)
{
    if (savedTaskFilter_ == filter)
        savedTaskFilter_ = nullptr;
    if (savedResourceFilter_ == filter)
        savedResourceFilter_ = nullptr;
}

void MainFrame::RestoreFilters(int16_t viewType)
{
    if (ViewUsesTaskFilter(viewType)) {
        // If nothing was kept, or the kept filter is no longer listed, the first filter that
        // CreateView has just set stays current. The button is enabled either way.
        if (IsListed(TaskFilters(), savedTaskFilter_))
            SetCurrentTaskFilter(savedTaskFilter_);
        if (PictureButton* button = Button(buttons::TaskFilters))
            button->Enable();
    }
    if (ViewUsesResourceFilter(viewType)) {
        if (IsListed(ResourceFilters(), savedResourceFilter_))
            SetCurrentResourceFilter(savedResourceFilter_);
        if (PictureButton* button = Button(buttons::ResourceFilters))
            button->Enable();
    }
}

// Works as a toggle, with 0 in templateType_ meaning no pane. From 0, choosing A shows A; with A
// shown, choosing B replaces it; with A shown, choosing A again hides it and goes back to 0.
void MainFrame::SwitchTemplatePane(int16_t templateType)
{
    const ViewTableRow* row = view_types::IsTemplate(templateType) ? FindViewRow(templateType) : nullptr;
    if (!row)
        return;
    // The old type is read before templateType_ is overwritten, because the steps below still need
    // it.
    const int16_t old = templateType_;
    const bool hiding = old == templateType;
    const ListServices& lists = GetListServices();
    templateType_ = hiding ? int16_t(0) : templateType;
    // The menu gets the new type, so hiding the pane passes 0 and the Next Task and Previous Task
    // items disappear with it.
    BuildViewMenu(currentViewType_, templateType_);
    const win::HMENU window = sharedPopups_[kWindowPopup];
    // When one template replaces another, the old pane is hidden before the new one is shown in
    // the same host.
    if (!hiding) {
        if (old)
            lists.hideTemplatePane(old);
        win::CheckMenuItem(window, row->menuItem, win::MF_CHECKED);
        lists.showTemplatePane(templateHost_.get(), templateHost_.get(), templateType);
        if (PictureButton* button = Button(row->button))
            button->SetState(true);
    }
    // Clears the check mark and button of the previous template. When hiding, old and templateType
    // are the same, so this clears the pane being closed; when nothing was shown there is no old
    // row.
    if (const ViewTableRow* oldRow = old ? FindViewRow(old) : nullptr) {
        win::CheckMenuItem(window, oldRow->menuItem, win::MF_UNCHECKED);
        if (PictureButton* button = Button(oldRow->button))
            button->SetState(false);
    }
    if (hiding) {
        if (templateType == view_types::TaskTemplate || templateType == view_types::FormatTemplate)
            RaiseTemplateFocusFlag();
        // The focus moves to the host before the pane is hidden, so it is not left inside the
        // pane, and FocusStack restores it once the pane is gone.
        win::SetFocus(templateHost_->Handle());
        SetTemplateShown(false);
        lists.hideTemplatePane(templateType);
        FocusStack::RestoreFocus();
    } else if (old == 0) {
        // Needed only when no pane was shown before. A replacement finds the template area already
        // shown.
        SetTemplateShown(true);
    }
}

void MainFrame::ShowViewButtons(int16_t viewType)
{
    // The set depends on the orders and the graph setting as well as on the view, so SetTaskOrder
    // and SetResourceOrder call this again although the view stays the same.
    const std::vector<uint16_t> shown = ViewSpecificButtonsOf(viewType, CurrentViewState());
    // Only buttons listed in kViewSpecificButtons are shown or hidden; the others keep their
    // state.
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons)
        if (PictureButton* button = Button(entry.id)) {
            const bool show = std::find(shown.begin(), shown.end(), entry.id) != shown.end();
            show ? button->Show() : button->Hide();
        }
    DisableButtonsWithoutAction();
}

// Sets the buttons from the stored settings, so a caller must change those first. With no active
// project both outline buttons come up, and WBS and OBS can never be down together because one
// mode value decides both.
void MainFrame::SetOrderButtons()
{
    const Project* active = ActiveProject();
    if (PictureButton* wbs = Button(buttons::WbsOrder))
        wbs->SetState(active && active->orderMode == 1);
    if (PictureButton* obs = Button(buttons::ObsOrder))
        obs->SetState(active && active->orderMode == 2);
    const ResourceTable* table = ResourceTable::Global();
    if (PictureButton* rbs = Button(buttons::RbsOrder))
        rbs->SetState(table && table->Order() == 1);
    // One stored link type drives all three buttons, so at most one of them is down.
    const int16_t linkType = GetNetworkViewPrefs().linkType;
    if (PictureButton* button = Button(buttons::StartStart))
        button->SetState(linkType == link_types::StartStart);
    if (PictureButton* button = Button(buttons::FinishStart))
        button->SetState(linkType == link_types::FinishStart);
    if (PictureButton* button = Button(buttons::FinishFinish))
        button->SetState(linkType == link_types::FinishFinish);
}

// Turning either button off gives mode 0, whichever it was. Turning one on replaces the other:
// from mode 1, pressing ObsOrder gives 2. Any other id with on set leaves the mode alone, but the
// edit is still finished and announced.
void MainFrame::SetTaskOrder(bool on, uint16_t button)
{
    if (Project* active = ActiveProject()) {
        if (!on)
            active->orderMode = 0;
        else if (button == buttons::WbsOrder)
            active->orderMode = 1;
        else if (button == buttons::ObsOrder)
            active->orderMode = 2;
        (void)FinishEdit({.sender = this, .code = change_codes::kTaskOrderChanged, .edited = active});
    }
    // Runs even without an active project, so a button that was just pressed goes back up when
    // there is nothing to order.
    ShowViewButtons(currentViewType_);
    SetOrderButtons();
}

void MainFrame::SetResourceOrder(bool on, uint16_t button)
{
    if (ResourceTable* table = ResourceTable::Global()) {
        // Only RbsOrder being switched on gives order 1; every other combination gives 0. The
        // order is stored before the broadcast, so a listener that reads the table sees the new
        // value.
        table->SetOrder(on && button == buttons::RbsOrder ? 1 : 0);
        BroadcastChange(this, change_codes::kResourceOrderChanged);
        table->SetSaved(false);
    }
    ShowViewButtons(currentViewType_);
    SetOrderButtons();
}

void MainFrame::ShowOutlineTreeInOrder(bool wbs)
{
    // The order is set first so that the outline tree is built with it. If that view is already
    // showing, SwitchView does nothing and only the order changes.
    SetTaskOrder(true, wbs ? buttons::WbsOrder : buttons::ObsOrder);
    SwitchView(view_types::OutlineTree);
}

// Builds a complete new bar for the view and template: File, Edit, Format, Commands, Tools, Setup,
// Window, Help. The shared popups move from bar to bar, while the Format and Commands popups
// belong to this bar and are destroyed with it.
void MainFrame::BuildViewMenu(int16_t viewType, int16_t templateType)
{
    const win::HMENU bar = win::CreateMenu();
    // A null popup adds nothing, so a view without a Format popup simply has no such menu.
    auto append = [bar](win::HMENU popup, uint16_t titleId) {
        if (!popup)
            return;
        const ResString title(titleId);
        win::AppendMenu(bar, win::MF_POPUP, win::UINT(popup), title.Text());
    };
    append(sharedPopups_[0], string_ids::FileMenu);
    append(sharedPopups_[1], string_ids::EditMenu);
    const ViewPopups popups = ViewPopupsOf(viewType, GetGanttPreferences().showGraph != 0);
    const win::HMENU format = TakeMenuPopup(popups.format);
    if (format && viewType == view_types::ReportWriter)
        win::EnableMenuItem(format, menu_items::PreferencesReportWriter, win::MF_BYCOMMAND | win::MF_GRAYED);
    append(format, string_ids::FormatMenu);
    if (const win::HMENU commands = TakeMenuPopup(popups.commands)) {
        // The three items are removed and then added again only where they apply, so none can
        // appear twice. With the assignments template all three return; the distribution
        // spreadsheet with no template gets only Assign Resources.
        win::DeleteMenu(commands, menu_items::NextTask, win::MF_BYCOMMAND);
        win::DeleteMenu(commands, menu_items::PreviousTask, win::MF_BYCOMMAND);
        win::DeleteMenu(commands, menu_items::AssignResources, win::MF_BYCOMMAND);
        if (templateType != 0) {
            win::AppendMenu(commands, win::MF_STRING, menu_items::NextTask, ResString(string_ids::NextTask).Text());
            win::AppendMenu(commands, win::MF_STRING, menu_items::PreviousTask,
                            ResString(string_ids::PreviousTask).Text());
        }
        if (viewType == view_types::DistributionSpreadsheet || templateType == view_types::AssignmentsTemplate)
            win::AppendMenu(commands, win::MF_STRING, menu_items::AssignResources,
                            ResString(string_ids::AssignResources).Text());
        append(commands, string_ids::CommandsMenu);
    }
    append(sharedPopups_[2], string_ids::ToolsMenu);
    append(sharedPopups_[3], string_ids::SetupMenu);
    append(sharedPopups_[4], string_ids::WindowMenu);
    append(sharedPopups_[5], string_ids::HelpMenu);
    RefreshUndoItems();

    // The new bar goes up; the old one loses the shared popups and goes with its view popups.
    const win::HMENU old = win::GetMenu(Handle());
    // SetMenu does not destroy the bar it replaces, so the old handle is fetched before this call
    // and destroyed below.
    win::SetMenu(Handle(), bar);
    if (old) {
        // Goes from the last position to the first, because removing an item moves the later ones
        // down. In a bar of eight popups, positions 7 to 4 and then 1 and 0 are detached, leaving
        // Format and Commands at 2 and 3. RemoveMenu detaches a popup without destroying it,
        // whereas DestroyMenu destroys the submenus still attached, so a shared popup left in
        // place would be lost to the new bar too.
        for (int16_t i = int16_t(win::GetMenuItemCount(old)) - 1; i >= 0; --i) {
            const win::HMENU popup = win::GetSubMenu(old, i);
            if (std::find(sharedPopups_.begin(), sharedPopups_.end(), popup) != sharedPopups_.end())
                win::RemoveMenu(old, win::UINT(i), win::MF_BYPOSITION);
        }
        win::DestroyMenu(old);
    }
    win::DrawMenuBar(Handle());
}
