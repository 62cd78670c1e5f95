// Menu commands, accelerators and buttons routed by the main frame: the focused view first,
// the menus brought up to date before they open, refusals, messages, help, and undo groups
// that a cancelled command leaves out of the history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "database/services/database_services.h"
#include "draw/button_window.h"
#include "frame/command_ids.h"
#include "frame/printer_objects.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_format_services.h"
#include "gantt/services/gantt_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/services/network_view_services.h"
#include "platform/user/window_system.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_dialog_services.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "view_world.h"

namespace {

using frametest::ClickDialogButton;
using frametest::TestViewKinds;
using frametest::UserScript;
using frametest::ViewWorld;

// Each test builds a frame, sends it commands through Choose, ExecuteCommand or injected keys and
// clicks, and then reads what came of them in item and button states, message boxes, the undo
// history or the models. Dialogs of other layers are stood in for by lambdas put into shared
// service records; these capture nothing, so they report through variables that outlive the call.
// Test views have to be registered before the frame or a menu choice creates them. Injected input
// needs pumping before its effect can be checked. TearDown empties three of the service records,
// and tests that change others put them back themselves.
class CommandRoutingTest : public ViewWorld {
protected:
    void Start() { StartWithTestViews(); }
    void TearDown() override
    {
        // The records are shared by the whole process, so a provider left here would still be
        // there for the next test. Tests that begin by expecting a disabled item, such as Print or
        // the Gantt format items, would then depend on the order in which the tests run.
        GetPrintDialogServices() = PrintDialogServices{};
        GetGanttFormatServices() = GanttFormatServices{};
        GetNetworkViewServices() = NetworkViewServices{};
        ViewWorld::TearDown();
    }
    std::string UndoText()
    {
        std::string text;
        UndoManager::Instance()->UndoMenuText(text);
        return text;
    }
    // Static so that a lambda without captures can count in it. The value carries over from one
    // test to the next, so a test sets it to 0 before the first command it counts.
    static inline int printDialogs = 0;
};

// The grid keeps two lists: menuCommands for what arrives as a menu item and commands for what
// arrives as a button id. Ctrl+C must land in the first and the tool bar's Copy in the second. The
// application object is made as well as the frame because the key is pumped through it.
TEST_F(CommandRoutingTest, WithTheFocusInAGridCtrlCReachesTheGridFirst)
{
    StartWorld(1024, 768);
    UseTestView(view_types::TaskList, 1, true);
    UseTestView(view_types::GanttChart, 2);
    MakeApp();
    MakeFrame();
    Choose(menu_items::TaskListView);
    frametest::TestGrid* grid = TestViewKinds::last->Grid();
    ASSERT_NE(grid, nullptr);
    win::SetFocus(grid->Handle());
    ASSERT_EQ(frame->CurrentMenuTarget(), grid);
    frametest::inject::PressKey('C', win::VK_CONTROL);
    PumpThroughTheApp();
    EXPECT_EQ(grid->menuCommands, std::vector<uint16_t>{menu_items::Copy});
    // The tool bar's Copy goes to the same grid as the command target.
    frame->ExecuteCommand(buttons::Copy);
    EXPECT_EQ(grid->commands, std::vector<uint16_t>{buttons::Copy});
}

TEST_F(CommandRoutingTest, WithTheFocusNowhereTheEditItemsAreDisabled)
{
    StartWorld(1024, 768);
    UseTestView(view_types::GanttChart, 2);
    MakeApp();
    MakeFrame();
    // The focus goes to the frame window itself, which is no menu target, so CurrentMenuTarget is
    // null and there is nobody to take the edit commands.
    win::SetFocus(frame->Handle());
    ASSERT_EQ(frame->CurrentMenuTarget(), nullptr);
    for (uint16_t item : {menu_items::Cut, menu_items::Copy, menu_items::Paste, menu_items::Clear, menu_items::Delete,
                          menu_items::InsertBefore, menu_items::InsertAfter, menu_items::SelectAll})
        EXPECT_FALSE(ItemEnabled(item)) << item;
    // Their keys do nothing then: no beep, no command.
    const uint32_t beeps = win::user::MessageBeepCount();
    frametest::inject::PressKey('C', win::VK_CONTROL);
    PumpThroughTheApp();
    EXPECT_EQ(win::user::MessageBeepCount(), beeps);
    // Nor does Ctrl+K (Delete).
    frametest::inject::PressKey('K', win::VK_CONTROL);
    PumpThroughTheApp();
    EXPECT_EQ(win::user::MessageBeepCount(), beeps);
}

TEST_F(CommandRoutingTest, AGridThatGoesTakesItsRoutingWithIt)
{
    StartWorld(1024, 768);
    UseTestView(view_types::TaskList, 1, true);
    UseTestView(view_types::GanttChart, 2);
    MakeFrame();
    Choose(menu_items::TaskListView);
    win::SetFocus(TestViewKinds::last->Grid()->Handle());
    ASSERT_NE(frame->CurrentMenuTarget(), nullptr);
    // The view is switched while the focus is still in its grid. The frame has to let go of both
    // the menu target and the command target at that moment; one that was kept would refer to a
    // grid whose view has been replaced.
    Choose(menu_items::GanttChartView);
    EXPECT_EQ(frame->CurrentMenuTarget(), nullptr);
    EXPECT_EQ(frame->CurrentCommandTarget(), nullptr);
    EXPECT_FALSE(ItemEnabled(menu_items::Copy));
}

TEST_F(CommandRoutingTest, AnUnknownButtonIdBeeps)
{
    Start();
    const uint32_t beeps = win::user::MessageBeepCount();
    // An unknown id is reported in two ways, by the false result and by exactly one beep. The
    // known command further down is checked against the same baseline, so beeps + 1 there means
    // that it added none.
    EXPECT_FALSE(frame->ExecuteCommand(9999));
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
    // A known one does not.
    EXPECT_TRUE(frame->ExecuteCommand(buttons::ResourceList));
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
}

TEST_F(CommandRoutingTest, EveryItemWithoutAnActionIsDisabled)
{
    Start();
    OpenProject(1);
    struct Case {
        uint16_t item;
        bool enabled;
    };
    // The domain's and the file layer's commands are live; the dialogs no provider registered
    // are not.
    const Case cases[] = {
        {menu_items::Save, true},
        {menu_items::RenumberTasks, true},
        {menu_items::PertAnalysis, true},
        {menu_items::GlobalPreferences, true},
        {menu_items::Print, false},
        {menu_items::Formulas, false},
        {menu_items::ImportDatabase, false},
        {menu_items::Calendars, true},
        {menu_items::Scaling, true},
        {menu_items::LevelResources, true},
        {menu_items::ConvertWbs, true},
        {menu_items::HelpContents, true},
        {menu_items::WbsOrder, true},
        {menu_items::ProjectListView, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemEnabled(c.item), c.enabled) << c.item;
    // A provider's dialog makes its item live.
    GetPrintDialogServices().runPrintDialog = [](Window*, ChangeNode*) {};
    // The same item was disabled a few lines earlier and the frame has not been rebuilt, so the
    // item's state must follow the provider that is registered at the time of asking, not the one
    // found when the frame was made.
    EXPECT_TRUE(ItemEnabled(menu_items::Print));
    // Of the database items only those whose command has its dialog.
    DatabaseServices& database = GetDatabaseServices();
    // The whole record is copied because TearDown does not reset this one. Between the change and
    // the restoring assignment there are EXPECT checks and no ASSERT, so a failed check cannot
    // leave the test early with the fake provider still in place.
    const DatabaseServices databaseBefore = database;
    database.runDatabaseCommand = [](uint16_t, Window*) {};
    // Having a runner is not enough to enable a database item: the frame also asks about each item
    // by its id. Here the answer is yes for ExportDatabase, so ImportDatabase and AccessDatabase
    // stay disabled although runDatabaseCommand is set.
    database.hasDatabaseCommand = [](uint16_t item) { return item == menu_items::ExportDatabase; };
    EXPECT_TRUE(ItemEnabled(menu_items::ExportDatabase));
    EXPECT_FALSE(ItemEnabled(menu_items::ImportDatabase));
    EXPECT_FALSE(ItemEnabled(menu_items::AccessDatabase));
    database = databaseBefore;
    // The buttons whose actions are still to come are disabled too.
    for (uint16_t id : {buttons::Graphs})
        EXPECT_FALSE(frame->Button(id)->IsButtonEnabled()) << id;
    for (uint16_t id : {buttons::Open, buttons::Undent, buttons::Indent, buttons::AssignResources})
        EXPECT_TRUE(frame->Button(id)->IsButtonEnabled()) << id;
}

// Filled by the provider lambda below, which cannot capture a local. The test clears it before
// use.
std::vector<uint16_t> formatCommands;

TEST_F(CommandRoutingTest, TheGanttFormatItemsOpenTheirDialogsOnceAProviderIsThere)
{
    Start();
    OpenProject(1);
    const uint16_t items[] = {menu_items::LabelingFormat, menu_items::SummarizationFormat,
                              menu_items::ProjectOverviewFormat};
    for (uint16_t item : items)
        EXPECT_FALSE(ItemEnabled(item)) << item;
    formatCommands.clear();
    // One provider serves all three items and tells them apart by the command it is given. It must
    // also receive an owner window and a change node, and both are checked on each call.
    GetGanttFormatServices().runFormatDialog = [](uint16_t command, Window* owner, ChangeNode* node) {
        EXPECT_NE(owner, nullptr);
        EXPECT_NE(node, nullptr);
        formatCommands.push_back(command);
        return true;
    };
    for (uint16_t item : items) {
        EXPECT_TRUE(ItemEnabled(item)) << item;
        Choose(item);
    }
    // Choosing in the order of the items array gives 264 for LabelingFormat, 265 for
    // SummarizationFormat and 266 for ProjectOverviewFormat. Comparing the whole list also catches
    // a dialog that opens twice or not at all.
    EXPECT_EQ(formatCommands, (std::vector<uint16_t>{264, 265, 266}));
}

// Both library dialogs write to this one list, so it shows the order of the calls as well as their
// number.
std::vector<std::string> libraryDialogs;

TEST_F(CommandRoutingTest, TheReportsAndHeadersFootersItemsOpenTheirDialogsWhenAProviderIsThere)
{
    libraryDialogs.clear();
    GetPrintDialogServices().runReportsDialog = [](Window* owner, ChangeNode* node) {
        EXPECT_EQ(owner, MainFrame::Current());
        EXPECT_NE(node, nullptr);
        libraryDialogs.push_back("reports");
    };
    GetPrintDialogServices().runHeaderFooterDialog = [](Window* owner, ChangeNode* node) {
        EXPECT_EQ(owner, MainFrame::Current());
        EXPECT_NE(node, nullptr);
        libraryDialogs.push_back("headers and footers");
    };
    Start();
    EXPECT_TRUE(ItemEnabled(menu_items::Reports));
    EXPECT_TRUE(ItemEnabled(menu_items::HeadersFooters));
    EXPECT_TRUE(frame->Button(buttons::Reports)->IsButtonEnabled());
    Choose(menu_items::Reports);
    Choose(menu_items::HeadersFooters);
    frame->ExecuteCommand(buttons::Reports);
    // The first two entries come from the menu and the third from the tool bar button, which shows
    // that both routes end in the same provider.
    EXPECT_EQ(libraryDialogs, (std::vector<std::string>{"reports", "headers and footers", "reports"}));
    // Without the report layer's dialogs the items go grey.
    GetPrintDialogServices() = PrintDialogServices{};
    EXPECT_FALSE(ItemEnabled(menu_items::Reports));
    EXPECT_FALSE(ItemEnabled(menu_items::HeadersFooters));
}

int graphsDialogs = 0;

TEST_F(CommandRoutingTest, TheGraphsItemsOpenTheGraphsDialogOnceAProviderIsThere)
{
    Start();
    // The default is taken from a fresh record and set after Start, so the first check does not
    // depend on what was registered before. The same assignment at the end is needed because
    // TearDown leaves the Gantt services alone.
    GetGanttServices().showGraphsDialog = GanttServices{}.showGraphsDialog;
    EXPECT_FALSE(ItemEnabled(menu_items::Graphs));
    graphsDialogs = 0;
    GetGanttServices().showGraphsDialog = [] { ++graphsDialogs; };
    EXPECT_TRUE(ItemEnabled(menu_items::Graphs));
    Choose(menu_items::Graphs);
    EXPECT_EQ(graphsDialogs, 1);
    GetGanttServices().showGraphsDialog = GanttServices{}.showGraphsDialog;
}

TEST_F(CommandRoutingTest, AMissingPrinterAndAnEmptyViewGiveTheirMessages)
{
    Start();
    printDialogs = 0;
    // The provider counts its calls, so a refusal can be told from a dialog that opened: the two
    // refused attempts must show a message and leave the count where it was.
    GetPrintDialogServices().runPrintDialog = [](Window*, ChangeNode*) { ++printDialogs; };
    // The Gantt view has nothing to print.
    boxes.clear();
    Choose(menu_items::Print);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is nothing to print.");
    EXPECT_EQ(printDialogs, 0);
    // A view with something in it goes to the Print dialog.
    UseTestView(view_types::TaskList, 1, false, true);
    Choose(menu_items::TaskListView);
    boxes.clear();
    Choose(menu_items::Print);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(printDialogs, 1);
    // Without a printer nothing is printed and the user is told so.
    DestroyCurrentPrinter();
    Choose(menu_items::Print);
    // The boxes were last cleared before the successful print, which added none, so the single box
    // here belongs to the attempt without a printer. The dialog count staying at 1 shows that the
    // printer is checked before the dialog is opened.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No Selected Printer.\nUse Print Setup to select a current printer.");
    EXPECT_EQ(printDialogs, 1);
}

TEST_F(CommandRoutingTest, PrintPreviewComesBackToTheSameViewAndTemplate)
{
    Start();
    // The checks inside the lambda run while the preview is open, the one moment at which the view
    // and the template pane are gone. After ExecuteCommand returns, the frame has put them back
    // and that state can no longer be seen.
    GetPrintDialogServices().runPrintPreviewDialog = [](Window*, ChangeNode*) {
        // The preview stands alone: no view and no template pane under it.
        EXPECT_EQ(MainFrame::Current()->CurrentView(), nullptr);
        EXPECT_FALSE(MainFrame::Current()->TemplateShown());
        ++printDialogs;
    };
    printDialogs = 0;
    UseTestView(view_types::TaskList, 1, false, true);
    Choose(menu_items::TaskListView);
    Choose(menu_items::NotesTemplate);
    frame->ExecuteCommand(buttons::PrintPreview);
    EXPECT_EQ(printDialogs, 1);
    // What must come back is the type of view and template, with a view present. The test does not
    // ask for the same view object, as the frame has none while the preview is open.
    EXPECT_EQ(frame->CurrentViewType(), view_types::TaskList);
    EXPECT_NE(frame->CurrentView(), nullptr);
    EXPECT_EQ(frame->TemplateType(), view_types::NotesTemplate);
    EXPECT_TRUE(frame->TemplateShown());
}

TEST_F(CommandRoutingTest, EveryCancellableCommandCancelledLeavesNoUndoEntry)
{
    Start();
    OpenProject(1);
    // The Outline Tree's rearranging asks in a dialog of the network layer.
    GetNetworkViewServices().runRearrangeOutlineTreeDialog = [](Window*, ChangeNode*) { return false; };
    frame->SwitchView(view_types::OutlineTree);
    struct Case {
        const char* name;
        uint16_t item;
        bool dialog;  // a dialog of the frame's that the user cancels
    };
    const Case cases[] = {
        {"Level Resources", menu_items::LevelResources, true},
        {"Summarize Tasks", menu_items::SummarizeTasks, true},
        {"Rearrange Outline Tree", menu_items::RearrangeOutlineTree, false},
        {"Renumber Tasks", menu_items::RenumberTasks, true},
        {"Renumber Resources", menu_items::RenumberResources, true},
        {"Sort Tasks", menu_items::SortTasks, true},
        {"Sort Resources", menu_items::SortResources, true},
        {"PERT Analysis", menu_items::PertAnalysis, true},
        {"Update Progress", menu_items::UpdateProgress, true},
        {"Save Baseline", menu_items::SaveBaseline, true},
        {"Inflation Schedule", menu_items::InflationSchedule, true},
        {"Global Preferences", menu_items::GlobalPreferences, true},
        {"New Project", menu_items::NewProject, true},
    };
    // All rows share one frame and one history. A group left behind by one command would therefore
    // also fail the rows after it, so the first failing trace name is the one to look at.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ItemEnabled(c.item));
        UserScript script;
        if (c.dialog)
            script.Then([] { ClickDialogButton(win::IDCANCEL); });
        // The script has to be started before the command is chosen: a modal dialog keeps Choose
        // from returning until something closes it, and the click on Cancel comes from the script.
        script.Start();
        Choose(c.item);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
        EXPECT_EQ(UndoText(), "Can't Undo");
        EXPECT_FALSE(ItemEnabled(menu_items::Undo));
    }
}

TEST_F(CommandRoutingTest, SetAsOfDatesOfTheProjectListCancelledLeavesNoUndoEntry)
{
    Start();
    OpenProject(1);
    // This command is tried in the Project List, so it stands apart from the table above, whose
    // items are chosen with the Outline Tree showing.
    frame->SwitchView(view_types::ProjectList);
    ASSERT_TRUE(ItemEnabled(menu_items::SetAsOfDates));
    UserScript script;
    script.Then([] { ClickDialogButton(win::IDCANCEL); });
    script.Start();
    Choose(menu_items::SetAsOfDates);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
}

TEST_F(CommandRoutingTest, TheProjectListsMergeGroupAndSubprojectCommandsOpenTheirDialogs)
{
    Start();
    OpenProject(1);
    frame->SwitchView(view_types::ProjectList);
    const struct {
        uint16_t item;
        const char* caption;
    } cases[] = {{menu_items::MergeProjects, "Merge Projects"},
                 {menu_items::GroupProjects, "Group Projects"},
                 {menu_items::UpdateSubprojects, "Update Subprojects"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(ItemEnabled(c.item));
        std::string caption;
        UserScript script;
        // The caption is copied before Cancel is clicked, because afterwards the dialog is no
        // longer the active window. Capturing locals by reference works here since Choose returns
        // after the step has run.
        script.Then([&] {
            char text[80] = {};
            win::GetWindowText(win::GetActiveWindow(), text, int16_t(sizeof text));
            caption = text;
            ClickDialogButton(win::IDCANCEL);
        });
        script.Start();
        Choose(c.item);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(OpenProjects()->Count(), 1);
    }
}

TEST_F(CommandRoutingTest, TheWbsButtonPressedOffInTheOutlineTreeIsRefusedAndStaysPressed)
{
    Start();
    Project* project = OpenProject(1);
    frame->ExecuteCommand(buttons::OutlineTree);
    ASSERT_EQ(frame->CurrentViewType(), view_types::OutlineTree);
    PictureButton* wbs = frame->Button(buttons::WbsOrder);
    ASSERT_TRUE(wbs->GetState());
    boxes.clear();
    win::RECT r;
    win::GetWindowRect(wbs->Handle(), &r);
    // A click at the middle of the button's screen rectangle makes the button change its own latch
    // before the frame hears of it. ExecuteCommand alone would skip that, and the test would not
    // show that the frame presses the button back in when it refuses.
    frametest::inject::Click(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2));
    win::user::PumpUntilIdle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You cannot switch to Sort order on the Outline Tree window.");
    EXPECT_TRUE(wbs->GetState());
    EXPECT_EQ(project->orderMode, 1);
    // Task Sort Order from the menu is refused the same way; OBS order is taken.
    Choose(menu_items::TaskSortOrder);
    // The boxes are not cleared after the click, so the count of 2 is the earlier refusal plus
    // this one.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(project->orderMode, 1);
    // Order mode 2 is an outline order as well, so the Outline Tree accepts it where it refuses
    // sort order, mode 0. The buttons and menu marks must move together from WBS to OBS.
    Choose(menu_items::ObsOrder);
    EXPECT_EQ(project->orderMode, 2);
    EXPECT_FALSE(wbs->GetState());
    EXPECT_TRUE(frame->Button(buttons::ObsOrder)->GetState());
    EXPECT_TRUE(ItemState(menu_items::ObsOrder) & win::MF_CHECKED);
    EXPECT_FALSE(ItemState(menu_items::WbsOrder) & win::MF_CHECKED);
}

TEST_F(CommandRoutingTest, TheOutlineTreeNeedsAProjectAndAnOutlineOrder)
{
    Start();
    boxes.clear();
    frame->ExecuteCommand(buttons::OutlineTree);
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match at index 0 and nowhere else, so this tests for
    // a prefix: the result is 0 if the message starts with the sentence and npos otherwise. The
    // rest of the message is left open.
    EXPECT_EQ(boxes[0].text.rfind("There is no project currently in memory.", 0), 0u);
    EXPECT_EQ(frame->CurrentViewType(), view_types::GanttChart);
    EXPECT_FALSE(frame->Button(buttons::OutlineTree)->GetState());
    // In sort order the Outline Tree Order dialog chooses; cancelled, nothing changes.
    OpenProject(0);
    // Static because the provider lambda captures nothing. It selects between the cancelled and
    // the accepted run of the same provider.
    static bool chooseWbs = false;
    GetNetworkViewServices().runOutlineTreeOrderDialog = [](Window*, ChangeNode*) {
        // The dialog itself switches the frame to the tree when the user accepts, and its result
        // says whether that happened. On false the frame must stay on the Gantt chart and release
        // the Outline Tree button.
        if (chooseWbs)
            MainFrame::Current()->ShowOutlineTreeInOrder(true);
        return chooseWbs;
    };
    chooseWbs = false;
    frame->ExecuteCommand(buttons::OutlineTree);
    EXPECT_EQ(frame->CurrentViewType(), view_types::GanttChart);
    EXPECT_FALSE(frame->Button(buttons::OutlineTree)->GetState());
    chooseWbs = true;
    frame->ExecuteCommand(buttons::OutlineTree);
    EXPECT_EQ(frame->CurrentViewType(), view_types::OutlineTree);
    EXPECT_EQ(OpenProjects()->active->orderMode, 1);
    EXPECT_TRUE(frame->Button(buttons::WbsOrder)->GetState());
}

TEST_F(CommandRoutingTest, HelpItemsContentsAndTechnicalSupportOpenThoseTopics)
{
    Start();
    Choose(menu_items::HelpContents);
    EXPECT_EQ(frame->LastHelpTopic(), 306u);
    Choose(menu_items::TechnicalSupport);
    EXPECT_EQ(frame->LastHelpTopic(), 309u);
    Choose(menu_items::HowToUseHelp);
    EXPECT_EQ(frame->LastHelpKeyword(), "HelpOnHelp");
}

TEST_F(CommandRoutingTest, TheUndoItemNamesTheLastCommandAndUndoesIt)
{
    Start();
    Project* project = OpenProject(0);
    Choose(menu_items::GanttChartView);
    ASSERT_TRUE(UndoManager::Instance()->OpenGroup("Set Name", 9));
    int32_t cell = 1;
    // The bytes are recorded before they change. The history then holds 1, undo writes it back
    // over 2, and redo brings 2 again; recorded after the assignment, undo would have nothing
    // different to restore. The record refers to a local variable, so undo and redo must both run
    // before the test body ends.
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    cell = 2;
    ASSERT_TRUE(ItemEnabled(menu_items::Undo));
    char text[64] = {};
    win::GetMenuString(win::GetMenu(frame->Handle()), menu_items::Undo, text, sizeof text, win::MF_BYCOMMAND);
    // The ampersand marks the item's mnemonic and the tab separates the key text, so both belong
    // to the string that is read back. The group's name is set between them.
    EXPECT_STREQ(text, "&Undo Set Name\tCTRL+Z");
    Choose(menu_items::Undo);
    EXPECT_EQ(cell, 1);
    EXPECT_FALSE(ItemEnabled(menu_items::Undo));
    EXPECT_TRUE(ItemEnabled(menu_items::Redo));
    Choose(menu_items::Redo);
    EXPECT_EQ(cell, 2);
    (void)project;
}

TEST_F(CommandRoutingTest, TheSetupDialogsOnHandOpenFromTheirItems)
{
    Start();
    // Each dialog stands as the active window until the user leaves it.
    struct Case {
        uint16_t item;
        const char* caption;
    };
    const Case cases[] = {
        {menu_items::FontSelection, "Font Selection"},
        {menu_items::Scaling, "Scaling"},
        {menu_items::Calendars, "Calendars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(ItemEnabled(c.item));
        std::string caption;
        UserScript script;
        script.Then([&caption] {
            char text[80] = {};
            win::GetWindowText(win::GetActiveWindow(), text, sizeof text);
            caption = text;
            frametest::inject::PressKey(win::VK_ESCAPE);
        });
        script.Start();
        Choose(c.item);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(caption, c.caption);
        // Once Escape has closed the dialog, the frame must be the active window again; otherwise
        // the next row would start from the wrong window.
        EXPECT_EQ(win::GetActiveWindow(), frame->Handle());
    }
}

TEST_F(CommandRoutingTest, TheZoomButtonsActOnAViewWithAChartAndAreDisabledElsewhere)
{
    StartWorld(1024, 768);
    UseTestView(view_types::GanttChart, 2);
    UseTestView(view_types::TaskList, 1);
    // Set before the frame is made, because the frame opens with the Gantt chart and works out the
    // zoom buttons for it at once.
    TestViewKinds::zoom[view_types::GanttChart] = true;
    MakeFrame();
    EXPECT_TRUE(frame->Button(buttons::ZoomIn)->IsButtonEnabled());
    EXPECT_TRUE(frame->ExecuteCommand(buttons::ZoomIn));
    EXPECT_TRUE(frame->ExecuteCommand(buttons::ZoomOut));
    // This has to be read before the Task List is chosen, since last then stands for the newly
    // made view.
    EXPECT_EQ(TestViewKinds::last->zooms, (std::vector<uint16_t>{buttons::ZoomIn, buttons::ZoomOut}));
    Choose(menu_items::TaskListView);
    EXPECT_FALSE(frame->Button(buttons::ZoomIn)->IsButtonEnabled());
    EXPECT_FALSE(frame->Button(buttons::ZoomOut)->IsButtonEnabled());
    Choose(menu_items::GanttChartView);
    EXPECT_TRUE(frame->Button(buttons::ZoomOut)->IsButtonEnabled());
}

TEST_F(CommandRoutingTest, TheOrderButtonsSetTheOrdersWithTheirButtonsAndMarks)
{
    Start();
    Project* project = OpenProject(0);
    // Marked as saved first, so that the later false from IsSaved can be put down to the change of
    // order.
    project->SetSaved(true);
    // WBS pressed in the Gantt chart: the project in WBS order, changed, its outline buttons.
    PictureButton* wbs = frame->Button(buttons::WbsOrder);
    // The command reads the button's latch to decide which way to go: pressed gives WBS order,
    // mode 1, and released gives sort order, mode 0. ExecuteCommand does not press the button, so
    // the test sets the latch before each call.
    wbs->SetState(true);  // as a click latches it
    frame->ExecuteCommand(buttons::WbsOrder);
    EXPECT_EQ(project->orderMode, 1);
    EXPECT_FALSE(project->IsSaved());
    for (uint16_t id : {620, 556, 624, 616})
        EXPECT_TRUE(frame->Button(id)->isVisible()) << id;
    // Released again: task sort order.
    wbs->SetState(false);
    frame->ExecuteCommand(buttons::WbsOrder);
    EXPECT_EQ(project->orderMode, 0);
    EXPECT_FALSE(frame->Button(620)->isVisible());
    // RBS order from the Resource List's Format menu.
    ResourceTable& table = *ResourceTable::Global();
    table.SetSaved(true);
    Choose(menu_items::ResourceListView);
    Choose(menu_items::RbsOrder);
    EXPECT_EQ(table.Order(), 1);
    EXPECT_FALSE(table.IsSaved());
    EXPECT_TRUE(frame->Button(buttons::RbsOrder)->GetState());
    // Button 620 was hidden when the project went back to sort order; it must appear again for the
    // resource table's outline order, so it follows the order of the view being shown.
    EXPECT_TRUE(frame->Button(620)->isVisible());
    EXPECT_TRUE(ItemState(menu_items::RbsOrder) & win::MF_CHECKED);
    Choose(menu_items::ResourceSortOrder);
    EXPECT_EQ(table.Order(), 0);
    EXPECT_FALSE(frame->Button(buttons::RbsOrder)->GetState());
    EXPECT_TRUE(ItemState(menu_items::ResourceSortOrder) & win::MF_CHECKED);
}

// A change node under the frame that counts one change code.
class CodeCounter : public ChangeNode {
public:
    // The node hangs itself under the current frame, so the frame must exist first. Kept as a
    // local of the test body, it is gone before TearDown runs.
    explicit CodeCounter(int16_t code) : ChangeNode(MainFrame::Current()), code_(code) {}
    void Notify(const ChangeRecord& record) override { count += record.code == code_ ? 1 : 0; }
    int count = 0;

private:
    int16_t code_;
};

TEST_F(CommandRoutingTest, F6AndF5StepTheCurrentResourceAndSayWhenItChanged)
{
    StartWorld(1024, 768);
    UseTestView(view_types::GanttChart, 2);
    MakeApp();
    MakeFrame();
    ResourceTable& table = *ResourceTable::Global();
    ASSERT_TRUE(table.CreateWithName("Ann"));
    ASSERT_TRUE(table.CreateWithName("Bob"));
    Resource* ann = table.First();
    table.SetCurrentResource(ann);
    // Created after Ann was made current, so that setting up the table is not counted.
    CodeCounter changes(change_codes::kCurrentResourceChanged);
    win::SetFocus(frame->Handle());
    frametest::inject::PressKey(win::VK_F6);
    PumpThroughTheApp();
    EXPECT_NE(table.CurrentResource(), ann);
    EXPECT_EQ(changes.count, 1);
    frametest::inject::PressKey(win::VK_F5);
    PumpThroughTheApp();
    EXPECT_EQ(table.CurrentResource(), ann);
    EXPECT_EQ(changes.count, 2);
    // With one resource nothing moves, and nothing is said.
    table.Remove(ann->Next(table.Order()));
    table.SetCurrentResource(ann);
    frame->ExecuteCommand(buttons::NextResource);
    EXPECT_EQ(changes.count, 2);
}

TEST_F(CommandRoutingTest, TheLinkTypeButtonsPressOnlyTheChosenOne)
{
    Start();
    frame->SwitchView(view_types::NetworkDiagram);
    struct Case {
        uint16_t item;
        int16_t linkType;
        uint16_t pressed;
    };
    const Case cases[] = {
        {menu_items::StartStartLinks, 1, buttons::StartStart},
        {menu_items::FinishFinishLinks, 2, buttons::FinishFinish},
        {menu_items::FinishStartLinks, 0, buttons::FinishStart},
    };
    for (const Case& c : cases) {
        Choose(c.item);
        EXPECT_EQ(GetNetworkViewPrefs().linkType, c.linkType);
        // All three buttons are compared in each round, so the check covers releasing the previous
        // one as well as pressing the new one. After FinishFinishLinks, for example, FinishFinish
        // must be down and StartStart, pressed in the round before, up again.
        for (uint16_t id : {buttons::StartStart, buttons::FinishStart, buttons::FinishFinish})
            EXPECT_EQ(frame->Button(id)->GetState(), id == c.pressed) << c.item << " " << id;
        EXPECT_TRUE(ItemState(c.item) & win::MF_CHECKED);
    }
}

}  // namespace
