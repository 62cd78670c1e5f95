// Focus and activation of a sheet grid: the menu target and the shared edit bar while it is
// active, the edit field keeping it active, another view taking the focus away, another
// pane's focus code dropping the block selection, and another grid's marquee dropping its own.
#include <gtest/gtest.h>

#include "core/change_codes.h"
#include "draw/child_pane.h"
#include "frame/services/frame_services.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;

// Checks what a sheet grid takes over when it gains the focus and what it gives back when it loses
// it, through recorded calls and whole-pane pictures. The fixture adds an edit field and a second
// focusable window to the frame and bundles the field and two buttons into the parts that Show
// hands to the grid. A typical test focuses the grid, pumps messages, keeps a picture, moves the
// focus and compares. Teardown destroys the sheet before the field it may still be attached to,
// and both before the frame.
class SheetFocusTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        field = std::make_unique<TestEditField>(frame.get());
        field->window.ChangeSize(Dimension(100, 20));
        field->window.ChangePosition(Point(600, 10));
        field->window.Show();
        other = std::make_unique<FocusWindow>(frame.get(), 77);
        other->ChangeSize(Dimension(100, 50));
        other->ChangePosition(Point(600, 100));
        other->Show();
        bar = EditBarParts{field.get(), nullptr, &ok, &cancel};
    }
    void TearDown() override
    {
        sheet.reset();
        other.reset();
        field.reset();
        SheetTest::TearDown();
    }

    std::unique_ptr<TestEditField> field;
    std::unique_ptr<FocusWindow> other;
    TestButton ok;
    TestButton cancel;
    EditBarParts bar;
};

TEST_F(SheetFocusTest, AFocusedGridIsTheMenuTargetAndHoldsTheEditBar)
{
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    grid.text = [](int32_t row, int32_t column) { return "r" + std::to_string(row) + "c" + std::to_string(column); };
    // The field is shown before the grid has had the focus; attaching to it is checked after
    // SetFocus.
    EXPECT_TRUE(field->shown);
    grid.SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_TRUE(grid.IsActive());
    EXPECT_EQ(grid.activations, 1);
    EXPECT_EQ(menuHost.CurrentMenuTarget(), static_cast<MenuTarget*>(&grid));
    EXPECT_EQ(field->client, static_cast<EditBarClient*>(&grid));
    EXPECT_EQ(ok.listener, static_cast<CommandListener*>(&grid));
    EXPECT_EQ(cancel.listener, static_cast<CommandListener*>(&grid));
    // Both buttons start out visible, so false here means that the grid hid them.
    EXPECT_FALSE(ok.shown);
    EXPECT_FALSE(cancel.shown);
    // The field shows the current cell's text.
    grid.SetCurrentCell(2, 3, false);
    EXPECT_EQ(field->text, "r2c3");
    EXPECT_EQ(field->limit, 255);
    EXPECT_TRUE(field->enabled);
    // The grid handles no menu command itself.
    EXPECT_FALSE(grid.TakeMenuCommand(MenuCommandEvt(Event(grid.Handle(), win::WM_COMMAND, 486, 0))));
}

TEST_F(SheetFocusTest, TheEditFieldTakesTheCellsLimitWithin0To255AndIsDisabledOnReadOnlyCells)
{
    struct LimitCase {
        int16_t hook;
        int16_t field;
    };
    // Two values lie outside the range and move to its nearer end, 400 to 255 and -3 to 0; 10 and
    // the upper end 255 pass unchanged.
    for (const LimitCase c : {LimitCase{400, 255}, LimitCase{-3, 0}, LimitCase{10, 10}, LimitCase{255, 255}}) {
        SampleSheet& grid = Show(30, 20, 500, 300, bar);
        grid.textLimit = c.hook;
        grid.readOnlyColumn = 4;
        grid.SetFocus();
        win::user::PumpUntilIdle();
        grid.SetCurrentCell(1, 1, false);
        EXPECT_EQ(field->limit, c.field) << c.hook;
        // The field starts disabled, so seeing it enabled on column 1 first makes the later false
        // on column 4 a result of the move.
        EXPECT_TRUE(field->enabled);
        grid.SetCurrentCell(1, 4, false);
        EXPECT_FALSE(field->enabled);
        // Show would build the next grid before destroying this one, and both would then share the
        // field and buttons.
        sheet.reset();
    }
}

TEST_F(SheetFocusTest, TheFocusMovingIntoTheEditFieldKeepsTheGridActiveAndItsDoubleFrame)
{
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    grid.SetFocus();
    win::user::PumpUntilIdle();
    const std::vector<uint32_t> active = Pixels(grid);
    // This window belongs to the edit port the grid was given, so the focus moving there does not
    // count as leaving the grid.
    field->window.SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_TRUE(grid.IsActive());
    EXPECT_EQ(grid.deactivations, 0);
    EXPECT_EQ(menuHost.CurrentMenuTarget(), static_cast<MenuTarget*>(&grid));
    EXPECT_EQ(Differences(active, Pixels(grid)), 0);
}

TEST_F(SheetFocusTest, AGridThatLosesTheFocusToAnotherViewShowsNeitherHighlightNorFrame)
{
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    grid.SetFocus();
    win::user::PumpUntilIdle();
    grid.SetCurrentCell(3, 2, false);
    grid.SelectRange(0, 2, 5, 1, 3, true);
    win::user::PumpUntilIdle();
    const std::vector<uint32_t> marked = Pixels(grid);
    other->SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_FALSE(grid.IsActive());
    EXPECT_FALSE(grid.MarksShown());
    EXPECT_EQ(grid.deactivations, 1);
    EXPECT_EQ(menuHost.CurrentMenuTarget(), nullptr);
    EXPECT_EQ(field->client, nullptr);
    EXPECT_EQ(ok.listener, nullptr);
    EXPECT_FALSE(field->enabled);
    const std::vector<uint32_t> inactive = Pixels(grid);
    // A loose lower bound, enough to show that a highlight and not a few stray pixels went away;
    // the repaint comparison below is the exact check.
    EXPECT_GT(Differences(marked, inactive), 100);
    // Nothing of the marks is left: a fresh paint gives the same picture.
    Repaint(grid);
    EXPECT_EQ(Differences(inactive, Pixels(grid)), 0);
    // The focus back: the marks return as they were.
    grid.SetFocus();
    win::user::PumpUntilIdle();
    // Nothing was selected again in between, so equal pictures show that the grid kept its current
    // cell and ranges while inactive.
    EXPECT_EQ(Differences(marked, Pixels(grid)), 0);
    EXPECT_EQ(grid.activations, 2);
}

TEST_F(SheetFocusTest, AGridThatKeepsItsMarksShowsTheSingleFrameOfAnInactiveGrid)
{
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    grid.keepsMarks = true;
    grid.SetFocus();
    win::user::PumpUntilIdle();
    const std::vector<uint32_t> active = Pixels(grid);
    other->SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_FALSE(grid.IsActive());
    EXPECT_TRUE(grid.MarksShown());
    const std::vector<uint32_t> single = Pixels(grid);
    EXPECT_GT(Differences(active, single), 0);
    // What is missing is exactly the inner frame of the active grid.
    grid.DrawCellFrame(grid.CurrentRow(), grid.CurrentColumn(), 0);
    EXPECT_EQ(Differences(active, Pixels(grid)), 0);
}

TEST_F(SheetFocusTest, AnotherPanesFocusCodeDropsTheBlockSelectionButNotItsOwn)
{
    ChangeNode root(ChangeNode::AsRoot{});
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    grid.SelectRange(0, 2, 5, 1, 3, true);
    ASSERT_EQ(grid.Selection().rangeCount, 2);
    // The grid's own code leaves both ranges alone; the codes in the loop belong to other panes.
    BroadcastChange(&grid, change_codes::kGanttTaskSheetActive);
    EXPECT_EQ(grid.Selection().rangeCount, 2);
    for (int16_t code : {change_codes::kGanttChartActive, change_codes::kNetworkTaskSheetActive,
                         change_codes::kTaskListSheetActive, change_codes::kPredecessorSheetActive}) {
        // The previous round cut the selection to one range, so the block is selected anew;
        // otherwise later codes would pass without doing anything.
        grid.SelectRange(0, 2, 5, 1, 3, true);
        BroadcastChange(nullptr, code);
        EXPECT_EQ(grid.Selection().rangeCount, 1) << code;
        EXPECT_EQ(grid.Selection().ranges[0].anchorRow, 0) << code;
    }
    // The root is local to this test while the sheet lives until TearDown, so the sheet has to go
    // before the root does.
    sheet.reset();
}

TEST_F(SheetFocusTest, ShutdownDeactivatesAndDestructionReleasesTheMenuTarget)
{
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    grid.SetFocus();
    win::user::PumpUntilIdle();
    grid.Shutdown();
    EXPECT_TRUE(grid.IsClosing());
    EXPECT_EQ(grid.deactivations, 1);
    // A closing grid answers true but does not move, so the current row stays 0.
    EXPECT_TRUE(grid.SetCurrentCell(4, 4, false));
    EXPECT_EQ(grid.CurrentRow(), 0);
    sheet.reset();
    EXPECT_EQ(menuHost.CurrentMenuTarget(), nullptr);
    EXPECT_EQ(field->client, nullptr);
    EXPECT_EQ(ok.listener, nullptr);
}

TEST_F(SheetFocusTest, AFocusAfterATemplateSwitchAsksForTheFocusResetDoubleClick)
{
    struct ClickSheet : SampleSheet {
        using SampleSheet::SampleSheet;
        long MouseButtonDblClk(const MouseEvt& event) override
        {
            // Hides the base's list of cell clicks and keeps the message's key and button flags
            // instead. The event is not passed on, so the grid does not act on it.
            clicks.push_back(event.WParam());
            return 0;
        }
        std::vector<win::WPARAM> clicks;
    };
    static bool templateFocus = false;
    // Reading the flag also clears it, so one template switch leads to one reset.
    GetFrameServices().takeTemplateFocusFlag = [] {
        const bool was = templateFocus;
        templateFocus = false;
        return was;
    };
    auto grid = std::make_unique<ClickSheet>(frame.get(), 30, 20, bar);
    ClickSheet& clicked = *grid;
    // Show creates plain SampleSheets, so this grid is placed by hand. The test owns it and must
    // destroy it before TearDown destroys the frame.
    Place(clicked, 0, 500, 300);
    other->SetFocus();
    win::user::PumpUntilIdle();
    // Control case: with the flag down no double click has arrived.
    EXPECT_TRUE(clicked.clicks.empty());
    templateFocus = true;
    clicked.SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_FALSE(templateFocus);
    // Comparing the whole vector also proves that exactly one double click came.
    EXPECT_EQ(clicked.clicks, std::vector<win::WPARAM>{win::MK_SHIFT | win::MK_CONTROL | win::MK_RBUTTON});
    grid.reset();
    // The services outlive this test, so the default is put back for later ones. Failed EXPECT
    // checks do not leave the body, so this line is still reached.
    GetFrameServices().takeTemplateFocusFlag = FrameServices{}.takeTemplateFocusFlag;
}

TEST_F(SheetFocusTest, WhilePaintingIsOffAnExposeOnlyMarksTheRepaintPending)
{
    SampleSheet& grid = Show(30, 20, 500, 300, bar);
    // Set after Show has painted, so the first picture has empty cells and a later full paint must
    // differ from it.
    grid.text = [](int32_t, int32_t) { return std::string("x"); };
    const std::vector<uint32_t> before = Pixels(grid);
    SetPaintEnabled(false);
    Repaint(grid);
    EXPECT_TRUE(grid.RepaintPending());
    EXPECT_NE(At(grid, 100, 8), kTitleGrey) << "nothing of the grid was painted";
    // The switch is not tied to this grid, so it must be on again before other tests paint.
    SetPaintEnabled(true);
    Repaint(grid);
    EXPECT_FALSE(grid.RepaintPending());
    EXPECT_GT(Differences(before, Pixels(grid)), 0) << "the texts are there now";
    EXPECT_EQ(At(grid, 100, 8), kTitleGrey);
}

}  // namespace
