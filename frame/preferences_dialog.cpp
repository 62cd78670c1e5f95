/*
 * Runs a modal dialog that shows one settings page at a time under a row of buttons chosen by view
 * type. Two constant tables drive it: one gives each view type its caption, first page and
 * buttons, the other ties a page number to its button and help topic. Pages come from factories
 * registered by number, so a factory must be registered before its page is asked for. A click goes
 * first to the page shown, which may stop it, and only then closes the dialog, shows help or swaps
 * the page. The current page number and the last page of each view type live in function-local
 * statics that outlast the dialog.
 */
#include "frame/preferences_dialog.h"

#include <array>

#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = preferences_ids;
namespace views = view_types;

namespace {

// Slot 0 stays unused so that a page number indexes the factory array directly: 16 + 1 = 17 slots.
constexpr std::size_t kPageSlots = std::size_t(ids::LastPage) + 1;

struct ViewPreferences {
    int16_t viewType;
    const char* caption;
    int16_t firstPage;
    // A row that fills all six entries, as the Gantt Chart's does, has no 0 at its end; the
    // array's size ends it instead.
    std::array<uint16_t, 6> buttons;  // 0 ends the list
};

// The view types with preferences: caption, first page, page buttons left to right. The Gantt
// Chart's last button (the graph under the chart) is shown only while the graph is.
constexpr std::array<ViewPreferences, 10> kViews = {{
    {views::ResourceList, "Preferences: Resource List", 1, {2428}},
    {views::TaskList, "Preferences: Task List", 1, {2428}},
    {views::ProjectList, "Preferences: Project List", 1, {2428}},
    {views::NetworkDiagram, "Preferences: Network Diagram", 8, {2434, 2436, 2428}},
    {views::GanttChart, "Preferences: Gantt Chart", 2, {2429, 2430, 2431, 2428, 2432, 2433}},
    {views::OutlineTree, "Preferences: Outline Tree", 9, {2435, 2436, 2428}},
    {views::Graphs, "Preferences: Graph", 11, {2437, 2430}},
    {views::DistributionSpreadsheet, "Preferences: Distribution Spreadsheet", 14, {2440, 2441, 2442}},
    {views::PredecessorsTemplate, "Preferences: Predecessors Template", 1, {2428}},
    {views::AssignmentsTemplate, "Preferences: Assignments Template", 1, {2428}},
}};
constexpr uint16_t kGanttGraphButton = 2433;

struct PageRow {
    int16_t page;
    uint16_t button;
    // Not derivable from the button id: page 2 has 2429 for both, but page 4 has button 2431 and
    // topic 4200.
    uint16_t help;
};
// Page 10's help depends on the view: 2445 for the network diagram, 2446 for the outline tree.
constexpr std::array<PageRow, 13> kPages = {{
    {1, 2428, 1477},
    {2, 2429, 2429},
    {3, 2430, 2430},
    {4, 2431, 4200},
    {5, 2432, 2432},
    {6, 2433, 2433},
    {8, 2434, 2434},
    {9, 2435, 2435},
    {10, 2436, 2445},
    {11, 2437, 2437},
    {14, 2440, 2440},
    {15, 2441, 2441},
    {16, 2442, 2442},
}};
constexpr uint16_t kOutlineTreeNodesHelp = 2446;

const ViewPreferences* FindView(int16_t viewType)
{
    for (const ViewPreferences& view : kViews)
        if (view.viewType == viewType)
            return &view;
    return nullptr;
}

const PageRow* FindPage(int16_t page)
{
    for (const PageRow& row : kPages)
        if (row.page == page)
            return &row;
    return nullptr;
}

bool IsPageNumber(int16_t page) { return page >= ids::FirstPage && page <= ids::LastPage; }

std::array<PreferencePageFactory, kPageSlots>& PageFactories()
{
    // Built on the first call, with every slot null, so registration does not depend on the order
    // in which source files initialise their statics.
    static std::array<PreferencePageFactory, kPageSlots> factories{};
    return factories;
}

int16_t& CurrentPageCell()
{
    static int16_t page = 0;
    return page;
}

std::array<int16_t, kViews.size()>& LastPages()
{
    // Runs parallel to kViews: entry i belongs to kViews[i], so both must be walked with the same
    // index. The lambda fills it once, on first use.
    static std::array<int16_t, kViews.size()> pages = [] {
        std::array<int16_t, kViews.size()> first{};
        for (std::size_t i = 0; i < kViews.size(); ++i)
            first[i] = kViews[i].firstPage;
        return first;
    }();
    return pages;
}

// The pointer leads into the static array, so it stays valid for the run and can be written
// through; null means the view type has no row in kViews.
int16_t* LastPageCell(int16_t viewType)
{
    for (std::size_t i = 0; i < kViews.size(); ++i)
        if (kViews[i].viewType == viewType)
            return &LastPages()[i];
    return nullptr;
}

}  // namespace

// ---- The page registry and the remembered pages --------------------------------------------------

void RegisterPreferencePage(int16_t page, PreferencePageFactory factory)
{
    if (IsPageNumber(page))
        PageFactories()[std::size_t(page)] = factory;
}

// The range test must come first, since it keeps a number such as 0 or 17 from indexing the array.
bool HasPreferencePage(int16_t page) { return IsPageNumber(page) && PageFactories()[std::size_t(page)] != nullptr; }

int16_t CurrentPreferencePage() { return CurrentPageCell(); }

int16_t PreferencesLastPage(int16_t viewType)
{
    const int16_t* cell = LastPageCell(viewType);
    return cell ? *cell : int16_t(0);
}

void ResetPreferencesLastPages()
{
    for (std::size_t i = 0; i < kViews.size(); ++i)
        LastPages()[i] = kViews[i].firstPage;
}

int16_t PreferencesPageOfItem(uint16_t item)
{
    if (item < menu_items::FirstPreferences || item > menu_items::LastPreferences || item == menu_items::FontSelection)
        return 0;
    // The first item gives page 1, so the subtraction uses the id just before it: 726 - 725 = 1,
    // and 741 - 725 = 16.
    return int16_t(item - (menu_items::FirstPreferences - 1));
}

const char* PreferencesCaption(int16_t viewType)
{
    const ViewPreferences* view = FindView(viewType);
    return view ? view->caption : "";
}

std::vector<uint16_t> PreferencePageButtons(int16_t viewType)
{
    std::vector<uint16_t> buttons;
    const ViewPreferences* view = FindView(viewType);
    if (!view)
        return buttons;
    for (uint16_t button : view->buttons) {
        if (button == 0)
            break;
        // The setting is read on each call. With the graph off, the Gantt Chart gets 2429, 2430,
        // 2431, 2428 and 2432.
        if (viewType == views::GanttChart && button == kGanttGraphButton && GetGanttPreferences().showGraph == 0)
            continue;
        buttons.push_back(button);
    }
    return buttons;
}

int16_t PageOfButton(uint16_t buttonId)
{
    for (const PageRow& row : kPages)
        if (row.button == buttonId)
            return row.page;
    return 0;
}

uint16_t PreferencePageHelpTopic(int16_t viewType, int16_t page)
{
    const PageRow* row = FindPage(page);
    if (!row)
        return ids::Dialog;
    // Page 10 is the one page shared by two views with different topics; its table row holds the
    // network diagram's.
    if (page == 10 && viewType == views::OutlineTree)
        return kOutlineTreeNodesHelp;
    return row->help;
}

// ---- PreferencePage ------------------------------------------------------------------------------

PreferencePage::PreferencePage(PreferencesDialog& host, uint16_t dialogId)
    : PaneDialog(&host, dialogId, &host, false), host_(host), dialogId_(dialogId)
{
    EnableHelp(true);
}

// The default applies nothing and lets every click through, so a page with values to store must
// override it.
bool PreferencePage::Commit(const ControlEvt&) { return true; }

long PreferencePage::HelpRequest(const Event&)
{
    ShowDialogHelp(dialogId_);
    return 0;
}

// ---- PreferencesDialog ---------------------------------------------------------------------------

PreferencesDialog::PreferencesDialog(::Window* parent, ChangeNode* parentNode, int16_t viewType, int16_t page)
    : PaneDialog(parent, ids::Dialog, parentNode, true), viewType_(viewType)
{
    SetText(PreferencesCaption(viewType));
    EnableHelp(true);
    // A view type without a row in kViews yields 0 here, which leaves the dialog with no page.
    const int16_t first = page != 0 ? page : PreferencesLastPage(viewType);

    // The view's buttons in a row from the anchor, each as wide as the resource makes it.
    win::RECT anchor{};
    win::GetWindowRect(ControlHandle(ids::Anchor), &anchor);
    win::POINT at{anchor.left, anchor.top};
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    win::ScreenToClient(Handle(), &at);
    for (uint16_t id : PreferencePageButtons(viewType)) {
        const win::HWND button = ControlHandle(id);
        if (!button)
            continue;
        win::RECT rect{};
        win::GetWindowRect(button, &rect);
        const int16_t width = int16_t(rect.right - rect.left);
        win::MoveWindow(button, int16_t(at.x), int16_t(at.y), width, int16_t(rect.bottom - rect.top), win::TRUE);
        win::EnableWindow(button, win::TRUE);
        win::ShowWindow(button, win::SW_SHOW);
        pageButtons_.push_back(std::make_unique<PushButton>(this, id));
        // Only a button that exists moves the position on, so a missing one leaves no gap: from x
        // = 10, widths 80 and 60 put buttons at 10 and 90, the next at 150.
        at.x += width;
    }
    CreatePage(first, false);
}

PreferencesDialog::~PreferencesDialog()
{
    pageButtons_.clear();
    // The page goes while the host is still whole and the current page number still names it; that
    // number is then stored, whether the dialog ended by OK or Cancel, before it is cleared.
    DeletePage();
    if (int16_t* cell = LastPageCell(viewType_))
        *cell = CurrentPageCell();
    CurrentPageCell() = 0;
}

void PreferencesDialog::CreatePage(int16_t page, bool openedByButton)
{
    // Set before the factory runs, so code building the page already sees its number. It also
    // changes when no factory is registered, and help and the remembered page then follow that
    // number.
    CurrentPageCell() = page;
    if (!HasPreferencePage(page))
        return;
    page_ = PageFactories()[std::size_t(page)](PreferencePageContext{*this, viewType_, page, openedByButton});
    if (page_)
        page_->Show();
}

void PreferencesDialog::DeletePage() { page_.reset(); }

void PreferencesDialog::ShowPageHelp() { ShowDialogHelp(PreferencePageHelpTopic(viewType_, CurrentPageCell())); }

long PreferencesDialog::ButtonClick(const ControlEvt& event)
{
    // With no page shown there is nothing to ask and the click goes straight on.
    if (page_ && !page_->Commit(event))
        return 0;
    const uint16_t id = uint16_t(event.GetControlID());
    switch (id) {
    case win::IDOK:
        EndDlg(1);
        break;
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::HelpButton:
        ShowPageHelp();
        break;
    case ids::Apply:
        // Nothing is left to do: the page had its chance to apply its values in Commit above, and
        // the dialog stays open.
        break;
    default:
        if (const int16_t page = PageOfButton(id); page != 0 && page != CurrentPageCell()) {
            // The old page must go first: page_ is assigned only after the factory returns, so
            // both pages would otherwise exist at once, and a number without a factory would leave
            // the old page showing.
            DeletePage();
            CreatePage(page, true);
        }
        break;
    }
    return 0;
}

long PreferencesDialog::HelpRequest(const Event&)
{
    ShowPageHelp();
    return 0;
}

bool RunPreferencesDialog(::Window* owner, ChangeNode* parentNode, int16_t viewType, int16_t page)
{
    PreferencesDialog dialog(owner, parentNode, viewType, page);
    // 1 is what ButtonClick passes to EndDlg for OK; Cancel passes 0.
    return dialog.Show() == 1;
}

bool OpenPreferencesOfCurrentView(int16_t page)
{
    MainFrame* frame = MainFrame::Current();
    if (!frame)
        return false;
    // The result is dropped, so true means that the dialog was run, even if the user cancelled it.
    RunPreferencesDialog(frame, frame, frame->CurrentViewType(), page);
    return true;
}
