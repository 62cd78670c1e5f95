// The main frame's status line and the print preview's: the pane texts as the model and the
// views change, the spin controls, the double clicks, and a picture of the line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/change_codes.h"
#include "frame/main_frame.h"
#include "frame/status_line.h"
#include "frame/view_world.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/user/user.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/dialog_test_helpers.h"
#include "support/user_script.h"

namespace frametest {
namespace {

// Checks the texts and the mouse handling of the main frame's status line, and the page texts of
// the print preview's line. A typical test changes the model, broadcasts the change or refreshes
// the line, and then reads a pane through Pane. The spin and double-click tests go the other way:
// they send the line a window message and check which object became active or which dialog opened.
// The model change has to come before the broadcast, because the broadcast is what brings the pane
// texts up to date.
class StatusLineTest : public ViewWorld {
protected:
    void SetUp() override
    {
        ViewWorld::SetUp();
        StartWithTestViews();
        // Comes last so that the panes show the state left by the two steps before it.
        RefreshMainStatusLine();
    }
    StatusLine& Line() { return *frame->StatusLine(); }
    std::string Pane(int16_t pane) { return Line().ShownText(pane); }
    // The arrow of a spin control, as the control tells its parent.
    void Arrow(int16_t pane, bool right)
    {
        // In the 16-bit message layout the scroll code travels in wParam and the control's handle
        // in the high word of lParam, which is how the line can tell its spins apart. SB_LINEDOWN
        // means right and SB_LINEUP left.
        Line().SendEvent(win::WM_HSCROLL, right ? win::SB_LINEDOWN : win::SB_LINEUP,
                         win::MAKELPARAM(1, Line().Spin(pane).Handle()));
    }
    void DoubleClick(int16_t pane)
    {
        // PaneRect is in the line's own drawing coordinates while a mouse message carries window
        // coordinates, hence the conversion. The click goes to the middle of the pane, clear of
        // its borders.
        const win::RECT r = Line().ToWindowRect(Line().PaneRect(pane));
        Line().SendEvent(win::WM_LBUTTONDBLCLK, win::MK_LBUTTON,
                         win::MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    Project* NamedProject(const char* name)
    {
        Project* project = OpenProject(0);
        // The name goes straight into the field, so a test broadcasts or refreshes before it reads
        // the project pane.
        project->projectName = name;
        return project;
    }
};

TEST_F(StatusLineTest, WithoutAProjectTheFirstThreePanesShowNone)
{
    EXPECT_EQ(Pane(StatusLine::kProjectPane), " P: <none>");
    EXPECT_EQ(Pane(StatusLine::kTaskPane), " T: <none>");
    EXPECT_EQ(Pane(StatusLine::kResourcePane), " R: <none>");
    EXPECT_EQ(Pane(StatusLine::kTaskFilterPane), "");
    EXPECT_EQ(Pane(StatusLine::kEditModePane), "");
}

TEST_F(StatusLineTest, TheProjectSpinWrapsRoundTheOpenProjects)
{
    Project* first = NamedProject("Plant");
    NamedProject("Office");
    Project* last = NamedProject("Road");
    // Makes the starting point certain, whichever project opening three of them left active. The
    // number in the pane is the place in the list: Plant 1, Office 2, Road 3.
    OpenProjects()->active = first;
    BroadcastChange(frame.get(), change_codes::kActiveProjectChanged);
    EXPECT_EQ(Pane(StatusLine::kProjectPane), " P: 1 Plant");
    Arrow(StatusLine::kProjectPane, false);
    EXPECT_EQ(OpenProjects()->active, last) << "left of the first comes the last";
    EXPECT_EQ(Pane(StatusLine::kProjectPane), " P: 3 Road");
    Arrow(StatusLine::kProjectPane, true);
    EXPECT_EQ(OpenProjects()->active, first) << "after the last comes the first";
    EXPECT_EQ(Pane(StatusLine::kProjectPane), " P: 1 Plant");
}

TEST_F(StatusLineTest, TheTaskSpinStepsThroughTheOrderAndThePaneFollows)
{
    Project* project = NamedProject("Plant");
    for (int16_t n = 1; n <= 2; ++n) {
        auto* task = new Task(project);
        task->taskNumber = n;
        task->taskName = n == 1 ? "Dig" : "Pour";
        project->AppendTask(task);
    }
    // The order starts at firstSheet, which is "Dig" here because it was appended first.
    project->activeTask = project->firstSheet;
    RefreshMainStatusLine();
    EXPECT_EQ(Pane(StatusLine::kTaskPane), " T: 1 Dig");
    Arrow(StatusLine::kTaskPane, true);
    EXPECT_EQ(Pane(StatusLine::kTaskPane), " T: 2 Pour");
    // With two tasks the second step to the right passes the end and comes back to task 1.
    Arrow(StatusLine::kTaskPane, true);
    EXPECT_EQ(Pane(StatusLine::kTaskPane), " T: 1 Dig");
}

TEST_F(StatusLineTest, TheResourceSpinWrapsRoundTheTable)
{
    ResourceTable* table = ResourceTable::Global();
    ASSERT_NE(table, nullptr);
    Resource* resources[2] = {new Resource(), new Resource()};
    // AppendNumbered gives each resource its number, so the expected texts below read the number
    // from the resource instead of fixing it.
    for (Resource* resource : resources)
        ASSERT_TRUE(table->AppendNumbered(resource));
    resources[0]->name = "Crane";
    resources[1]->name = "Mason";
    table->SetCurrentResource(resources[0]);
    BroadcastChange(frame.get(), change_codes::kCurrentResourceChanged);
    EXPECT_EQ(Pane(StatusLine::kResourcePane), " R: " + std::to_string(resources[0]->number) + " Crane");
    Arrow(StatusLine::kResourcePane, false);
    EXPECT_EQ(table->CurrentResource(), resources[1]);
    EXPECT_EQ(Pane(StatusLine::kResourcePane), " R: " + std::to_string(resources[1]->number) + " Mason");
    Arrow(StatusLine::kResourcePane, true);
    EXPECT_EQ(table->CurrentResource(), resources[0]);
}

TEST_F(StatusLineTest, TheEditModePaneFollowsTheEditedField)
{
    BroadcastChange(frame.get(), change_codes::kInsertMode);
    EXPECT_EQ(Pane(StatusLine::kEditModePane), "Insert");
    BroadcastChange(frame.get(), change_codes::kOverstrikeMode);
    EXPECT_EQ(Pane(StatusLine::kEditModePane), "Overstrike");
    BroadcastChange(frame.get(), change_codes::kInsertMode);
    EXPECT_EQ(Pane(StatusLine::kEditModePane), "Insert");
    // The pane holds a mode only while a field is being edited, so leaving the field clears it
    // although the last mode was Insert.
    BroadcastChange(frame.get(), change_codes::kFieldFocusLeft);
    EXPECT_EQ(Pane(StatusLine::kEditModePane), "");
}

TEST_F(StatusLineTest, TheTaskFilterPaneShowsInTheViewsThatUseTheFilter)
{
    Filter* late = TestFilters::Add(0, "Late Tasks");
    GetFilterServices().setCurrentTaskFilter(late);
    BroadcastChange(frame.get(), change_codes::kTaskFilterChanged);
    EXPECT_EQ(Pane(StatusLine::kTaskFilterPane), " T-Filt");
    // No broadcast follows the switches in this test, so SwitchView itself has to bring the filter
    // panes up to date.
    frame->SwitchView(2);
    EXPECT_EQ(Pane(StatusLine::kTaskFilterPane), "") << "the Task List uses no filter";
    frame->SwitchView(5);
    EXPECT_EQ(Pane(StatusLine::kTaskFilterPane), " T-Filt") << "the Gantt chart's filter came back";
    GetFilterServices().setCurrentResourceFilter(TestFilters::Add(1, "Cranes"));
    BroadcastChange(frame.get(), change_codes::kResourceFilterChanged);
    EXPECT_EQ(Pane(StatusLine::kResourceFilterPane), " R-Filt");
}

TEST_F(StatusLineTest, DoubleClicksOpenTheFiltersDialogOnlyWhereTheViewUsesTheFilter)
{
    // Static, so that the lambda below can reach it without a capture. It keeps its contents
    // between runs of the test and is therefore cleared first.
    static std::vector<int16_t> opened;
    opened.clear();
    GetFilterServices().runFiltersDialog = [](Window*, ChangeNode*, int16_t kind) { opened.push_back(kind); };
    DoubleClick(StatusLine::kTaskFilterPane);
    DoubleClick(StatusLine::kResourceFilterPane);
    // The Gantt chart uses both filters, which gives two entries. The network diagram adds only
    // the task filter's, making three, and the Task List adds none.
    EXPECT_EQ(opened, (std::vector<int16_t>{filter_kinds::Task, filter_kinds::Resource}));
    frame->SwitchView(4);
    DoubleClick(StatusLine::kTaskFilterPane);
    DoubleClick(StatusLine::kResourceFilterPane);
    EXPECT_EQ(opened.size(), 3u) << "the network diagram has no resource filter";
    frame->SwitchView(2);
    DoubleClick(StatusLine::kTaskFilterPane);
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(StatusLineTest, DoubleClicksOnTheFirstThreePanesOpenTheSetActiveDialogs)
{
    Project* project = NamedProject("Plan");
    auto* task = new Task(project);
    task->taskNumber = 1;
    task->taskName = "Dig";
    project->AppendTask(task);
    ASSERT_TRUE(ResourceTable::Global()->AppendNumbered(new Resource()));
    static std::vector<std::string> captions;
    captions.clear();
    for (int16_t pane : {StatusLine::kProjectPane, StatusLine::kTaskPane, StatusLine::kResourcePane}) {
        testsupport::UserScript script;
        // The dialog runs inside DoubleClick, so the script has to be started beforehand: its step
        // reads the caption and cancels the dialog, which lets DoubleClick return.
        script.Then([] {
            const win::HWND dialog = win::GetActiveWindow();
            char caption[64] = {};
            win::GetWindowText(dialog, caption, int16_t(sizeof caption));
            captions.push_back(caption);
            win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
        });
        script.Start();
        DoubleClick(pane);
        EXPECT_TRUE(script.Finished()) << pane;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Set Active Project", "Set Active Task", "Set Active Resource"}));
}

TEST_F(StatusLineTest, ThePanesStandInOrderAcrossTheLineWithTheirSpins)
{
    // Strictly greater, because the panes must not touch: the first three need room for their
    // spins in between.
    for (int16_t pane = 1; pane < 6; ++pane)
        EXPECT_GT(Line().PaneRect(pane).Left(), Line().PaneRect(pane - 1).Right()) << pane;
    EXPECT_LE(Line().PaneRect(5).Right(), Line().CanvasRect().Width());
    EXPECT_EQ(Line().PaneRect(0).Width(), Line().PaneRect(1).Width());
    // Each width is rounded to whole pixels, so the ratio of three holds only roughly. At 10.1
    // pixels per unit of weight, 151.5 and 50.5 become 151 and 50, and three times 50 misses 151
    // by one.
    EXPECT_NEAR(Line().PaneRect(0).Width(), 3 * Line().PaneRect(3).Width(), 3) << "weights 15 and 5";
    for (int16_t pane = 0; pane < 3; ++pane) {
        // Both rectangles are brought into the line's window coordinates before their edges are
        // compared.
        const win::RECT spin = ClientRectIn(Line(), Line().Spin(pane));
        const win::RECT box = Line().ToWindowRect(Line().PaneRect(pane));
        EXPECT_EQ(spin.left, box.right + 2) << "each spin stands 2 pixels right of its pane";
    }
}

TEST_F(StatusLineTest, APictureOfTheLine)
{
    Project* project = NamedProject("Harbour Wall");
    auto* task = new Task(project);
    task->taskNumber = 7;
    task->taskName = "Drive piles";
    project->AppendTask(task);
    project->activeTask = task;
    GetFilterServices().setCurrentTaskFilter(TestFilters::Add(0, "Late Tasks"));
    BroadcastChange(frame.get(), change_codes::kActiveProjectChanged);
    BroadcastChange(frame.get(), change_codes::kOverstrikeMode);
    // The picture is for looking at and is compared with nothing; the check below covers the task
    // pane's text only.
    testsupport::SaveScreenPicture(::testing::TempDir(), "status_line.png");
    EXPECT_EQ(Pane(StatusLine::kTaskPane), " T: 7 Drive piles");
}

// A page source whose state the test sets by hand. The preview line asks it again at each
// RefreshAll, so it has to live as long as the line.
struct FixedPages final : PreviewPageSource {
    PreviewPageState state;
    PreviewPageState PageState() const override { return state; }
};

TEST_F(StatusLineTest, ThePreviewLineShowsThePagePosition)
{
    FixedPages pages;
    // Four pages down, three across, 12 in all, with page 5 current. Counted row by row, page 5 is
    // the second of the second row: (5 - 1) % 3 + 1 = 2 across and (5 - 1) / 3 + 1 = 2 down.
    pages.state = {4, 3, 12, 5, 0};
    PreviewStatusLine line(frame.get(), frame.get(), 900, pages);
    line.RefreshAll();
    EXPECT_EQ(line.ShownText(0), " Current Page: 5 of 12");
    EXPECT_EQ(line.ShownText(1), " Horizontal Page: 2 of 3");
    EXPECT_EQ(line.ShownText(2), " Vertical Page: 2 of 4");
    // With all pages on show there is no current position, so the same three panes give totals
    // instead.
    pages.state.mode = PreviewPageState::kAllPages;
    line.RefreshAll();
    EXPECT_EQ(line.ShownText(0), " Total Pages: 12");
    EXPECT_EQ(line.ShownText(1), " Horizontal Pages: 3");
    EXPECT_EQ(line.ShownText(2), " Vertical Pages: 4");
}

}  // namespace
}  // namespace frametest
