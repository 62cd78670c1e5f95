// The mouse and the keys on a sheet grid, driven through the platform's injected input: hit
// testing, clicks with Ctrl and Shift, column resizing by the title borders, dragged selections
// scrolling on the fake clock, and the moving keys.
#include <gtest/gtest.h>

#include <vector>

#include "core/pointer_set.h"
#include "frame/services/frame_services.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;
namespace inject = win::user::inject;

// The default sample geometry: row titles 10 wide, a title row and rows 17 high, columns 40.
constexpr int32_t kLeft = 10;
constexpr int32_t kTop = 17;

// Drives the sheet with injected input at top-down grid points. The mouse helpers turn a point
// into screen coordinates, inject one event and pump the message queue until it is idle, so a test
// can look at the grid's state on the next line. Press leaves the button down until Release, which
// lets a test check the state in the middle of a drag.
class SheetMouseTest : public SheetTest {
protected:
    // Screen point of a top-down grid point.
    static win::POINT OnScreen(const Window& window, int32_t x, int32_t y)
    {
        win::POINT p{int16_t(x), int16_t(y)};
        win::ClientToScreen(window.Handle(), &p);
        return p;
    }
    void Press(int32_t x, int32_t y)
    {
        const win::POINT p = OnScreen(*sheet, x, y);
        inject::ButtonDown(p.x, p.y);
        win::user::PumpUntilIdle();
    }
    void MoveTo(int32_t x, int32_t y)
    {
        const win::POINT p = OnScreen(*sheet, x, y);
        inject::MoveMouse(p.x, p.y);
        win::user::PumpUntilIdle();
    }
    void Release(int32_t x, int32_t y)
    {
        const win::POINT p = OnScreen(*sheet, x, y);
        inject::ButtonUp(p.x, p.y);
        win::user::PumpUntilIdle();
    }
    void Click(int32_t x, int32_t y)
    {
        Press(x, y);
        Release(x, y);
    }
    // Centres of cells at the default sizes: CellX(2) is 10 + 80 + 20 = 110, CellY(3) is 17 + 51 +
    // 8 = 76. Hidden, resized or scrolled cells are not taken into account, so with column 2
    // hidden the same x of 110 lies in column 3.
    static int32_t CellX(int32_t column) { return kLeft + 40 * column + 20; }
    static int32_t CellY(int32_t row) { return kTop + 17 * row + 8; }
    void ClickCell(int32_t row, int32_t column) { Click(CellX(column), CellY(row)); }
    // The key goes to the window with the focus, so a test calls SetFocus on its grid first.
    static void Key(uint16_t key, uint16_t modifier = 0)
    {
        inject::PressKey(key, modifier);
        win::user::PumpUntilIdle();
    }
    // Needs at least one range: a count of 0 would turn into a huge index. Check rangeCount first
    // where the selection may be empty.
    const SelectionRange& LastRange() const
    {
        return sheet->Selection().ranges[size_t(sheet->Selection().rangeCount - 1)];
    }
};

TEST_F(SheetMouseTest, HitTestFindsCellsTitlesAndBorders)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    grid.widths[2] = 0;
    // Zone 0 is the cells, 1 the titles and -1 outside the sheet. A columnBorder of -99 means no
    // border near the point, -1 the edge between the row titles and column 0, and otherwise the
    // number of the column whose right border it is.
    struct Case {
        int32_t x, y;
        int16_t horizontal, vertical;
        int32_t row, column, columnBorder;
    };
    const Case cases[] = {
        {CellX(0), CellY(0), 0, 0, 0, 0, -99},
        {CellX(1), CellY(3), 0, 0, 3, 1, -99},
        {5, CellY(1), 1, 0, 1, 0, -99},      // the row titles
        {CellX(1), 5, 0, 1, 0, 1, -99},      // the title row
        {3, 3, 1, 1, 0, 0, -99},             // the corner
        {kLeft + 40 - 2, 5, 0, 1, 0, 0, 0},  // the right border of column 0
        {kLeft + 2, 5, 0, 1, 0, 0, -1},      // just right of the row titles
        {kLeft + 80 + 2, 5, 0, 1, 0, 3, 2},  // after a hidden column: it can be dragged open
        {-1, CellY(0), -1, 0, 0, 0, -99},    // before the pane
        {110, 300 - 1, 0, 0, 16, 3, -99},    // column 2 is hidden: 90 to 130 is column 3
    };
    for (const Case& c : cases) {
        const SheetGrid::Hit hit = grid.HitTest(c.x, c.y);
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        EXPECT_EQ(hit.horizontalZone, c.horizontal);
        EXPECT_EQ(hit.verticalZone, c.vertical);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.column, c.column);
        EXPECT_EQ(hit.columnBorder, c.columnBorder);
    }
    // Beyond the last column: outside, answering the last one.
    SampleSheet narrow(frame.get(), 5, 2);
    narrow.MoveChild(0, 0, 300, 200, true);
    const SheetGrid::Hit beyond = narrow.HitTest(200, CellY(1));
    EXPECT_EQ(beyond.horizontalZone, -1);
    EXPECT_EQ(beyond.column, 1);
}

TEST_F(SheetMouseTest, ACtrlClickOnAFiftyFirstBlockBeepsAndChangesNothing)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    ClickCell(0, 0);
    inject::KeyDown(win::VK_CONTROL);
    // The plain click above made the first range; the loop adds a single-cell range per step, ten
    // to a row, up to i = 49 at row 4, column 9. That cell stays current when the next click is
    // refused.
    for (int32_t i = 1; i < kMaxSelectionRanges; ++i)
        ClickCell(i / 10, i % 10);
    EXPECT_EQ(grid.Selection().rangeCount, kMaxSelectionRanges);
    const uint32_t beeps = win::user::MessageBeepCount();
    ClickCell(6, 0);
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(grid.Selection().rangeCount, kMaxSelectionRanges);
    EXPECT_EQ(grid.CurrentRow(), 4);
    EXPECT_EQ(grid.CurrentColumn(), 9);
    // A 51st column title is ignored without a beep.
    Click(CellX(12), 5);
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(grid.Selection().rangeCount, kMaxSelectionRanges);
    inject::KeyUp(win::VK_CONTROL);
    win::user::PumpUntilIdle();
}

TEST_F(SheetMouseTest, AShiftClickAfterWholeRowsMakesACellBlockFromTheCurrentCell)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    Click(5, CellY(2));
    ASSERT_EQ(grid.Selection().rangeCount, 1);
    EXPECT_EQ(LastRange().wholeRows, 1);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.CurrentColumn(), 0);
    EXPECT_EQ(grid.clicks.back(), std::make_pair(2, -1));
    inject::KeyDown(win::VK_SHIFT);
    ClickCell(5, 3);
    inject::KeyUp(win::VK_SHIFT);
    win::user::PumpUntilIdle();
    const SelectionRange& range = LastRange();
    EXPECT_EQ(range.wholeRows, 0);
    EXPECT_EQ(range.wholeColumns, 0);
    // The anchor is the current cell (2, 0) left by the title click, so the block covers rows 2 to
    // 5 and columns 0 to 3, and the whole-row mark is gone.
    EXPECT_EQ(range.anchorRow, 2);
    EXPECT_EQ(range.anchorColumn, 0);
    EXPECT_EQ(range.endRow, 5);
    EXPECT_EQ(range.endColumn, 3);
    EXPECT_TRUE(grid.IsCellSelected(4, 2));
}

TEST_F(SheetMouseTest, ATitleBorderDraggedSizesHidesOrWidensTheColumn)
{
    struct Case {
        int32_t releaseX;
        int16_t width;
    };
    // Column 1 starts at 50; its right border is at 90.
    const Case cases[] = {{50 + 3, 0}, {50 + 7, 10}, {50 + 25, 25}, {90 + 30, 70}};
    for (const Case& c : cases) {
        SampleSheet& grid = Show(30, 20, 500, 300);
        SCOPED_TRACE(c.releaseX);
        Press(90, 5);
        EXPECT_EQ(grid.MouseMode(), 2);
        MoveTo(c.releaseX, 5);
        Release(c.releaseX, 5);
        ASSERT_FALSE(grid.resized.empty());
        EXPECT_EQ(grid.resized.back(), std::make_pair(1, c.width));
        EXPECT_EQ(grid.MouseMode(), 0);
        EXPECT_TRUE(grid.clicks.empty());
    }
}

TEST_F(SheetMouseTest, ABorderDraggedLeftAcrossTwoColumnsHidesThemAndSizesTheOneUnderThePointer)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    // The right border of column 3 (at 170) dragged into column 1 (50 to 90), 20 from its left.
    Press(170, 5);
    MoveTo(70, 5);
    Release(70, 5);
    // Column 1 keeps the 70 - 50 = 20 pixels left of the pointer and columns 2 and 3 go to 0, so
    // the dragged border ends up at 70.
    EXPECT_EQ(grid.widths[3], 0);
    EXPECT_EQ(grid.widths[2], 0);
    EXPECT_EQ(grid.widths[1], 20);
}

TEST_F(SheetMouseTest, AResizeTheSheetRefusesIsAColumnClickUnderTheArrow)
{
    PointerSet pointers;
    SampleSheet& grid = Show(30, 20, 500, 300);
    MoveTo(90, 5);
    const Pointer* resize = GetMousePointer(5);
    ASSERT_NE(resize, nullptr);
    EXPECT_EQ(grid.GetPointer().Handle(), resize->Handle());
    grid.resizable = false;
    MoveTo(91, 5);
    EXPECT_EQ(grid.GetPointer().Handle(), GetMousePointer(0)->Handle());
    Click(90, 5);
    EXPECT_TRUE(grid.resized.empty());
    ASSERT_EQ(grid.clicks.size(), 1u);
    // x = 90 is the first pixel of column 2, so without a resize the press counts for column 2,
    // though the border belongs to column 1. The -1 stands for the title row.
    EXPECT_EQ(grid.clicks[0], std::make_pair(-1, 2));
    EXPECT_EQ(LastRange().wholeColumns, 1);
    EXPECT_EQ(grid.CurrentColumn(), 2);
}

// The main frame's help switched by the grid, as a recording.
std::vector<bool>& HelpSwitches()
{
    // Being static, the record outlives the test that fills it, so a test has to clear it first.
    // It also gives a lambda without captures a place to write to.
    static std::vector<bool> switches;
    return switches;
}

TEST_F(SheetMouseTest, TheMainFramesHelpIsOffWhileTheButtonIsDownAndOnAgainAfter)
{
    HelpSwitches().clear();
    GetFrameServices().enableMainFrameHelp = [](bool on) { HelpSwitches().push_back(on); };
    Show(30, 20, 500, 300);
    Press(CellX(1), CellY(1));
    EXPECT_EQ(HelpSwitches(), std::vector<bool>{false}) << "F1 asks for nothing while the button is held";
    MoveTo(CellX(2), CellY(1));
    Release(CellX(2), CellY(1));
    EXPECT_EQ(HelpSwitches(), (std::vector<bool>{false, true}));
    Press(90, 5);  // a title border: the resize keeps help off too
    Release(120, 5);
    EXPECT_EQ(HelpSwitches(), (std::vector<bool>{false, true, false, true}));
    // The services outlive this test, so the default is put back in place of the recorder. The
    // click after it must leave the four recorded entries as they are.
    GetFrameServices().enableMainFrameHelp = FrameServices{}.enableMainFrameHelp;
    Click(CellX(1), CellY(1));  // without a main frame nothing is switched
    EXPECT_EQ(HelpSwitches().size(), 4u);
}

TEST_F(SheetMouseTest, APressOnOneCellAndAReleaseOnAnotherReportsNoClick)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    Press(CellX(1), CellY(1));
    MoveTo(CellX(3), CellY(2));
    Release(CellX(3), CellY(2));
    // The drag reports no click but does extend the range from (1, 1) to (2, 3). The single entry
    // after the next click shows that nothing was reported late.
    EXPECT_TRUE(grid.clicks.empty());
    EXPECT_EQ(LastRange().anchorRow, 1);
    EXPECT_EQ(LastRange().endRow, 2);
    EXPECT_EQ(LastRange().endColumn, 3);
    ClickCell(4, 4);
    ASSERT_EQ(grid.clicks.size(), 1u);
    EXPECT_EQ(grid.clicks[0], std::make_pair(4, 4));
}

TEST_F(SheetMouseTest, ADragBelowTheBottomScrollsOneRowPerFiftyMilliseconds)
{
    SampleSheet& grid = Show(100, 20, 500, 300);
    // 16 whole rows fit under the title row.
    Press(CellX(1), CellY(2));
    // The title row and 16 rows take 17 + 16 * 17 = 289 of the 300 pixels, and y = 310 is below
    // the pane. The move itself scrolls one row at once; the 50 ms interval counts from there.
    MoveTo(CellX(1), 300 + 10);
    EXPECT_EQ(grid.TopRow(), 1);
    const int32_t firstEnd = LastRange().endRow;
    EXPECT_GE(firstEnd, 16);
    Advance(49);
    EXPECT_EQ(grid.TopRow(), 1);
    Advance(1);
    EXPECT_EQ(grid.TopRow(), 2);
    EXPECT_EQ(LastRange().endRow, firstEnd + 1);
    Advance(50);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(LastRange().endRow, firstEnd + 2);
    Release(CellX(1), 300 + 10);
    // Four intervals pass without a scroll, so the release has ended the repeat. The anchor stays
    // at row 2 even though row 3 is now the top one.
    Advance(200);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(LastRange().anchorRow, 2);
}

TEST_F(SheetMouseTest, MovingKeysAsATableOfCases)
{
    struct Case {
        const char* name;
        int32_t rows;
        int32_t startRow, startColumn;
        uint16_t key, modifier;
        int32_t row, column;
    };
    // A page is the 16 whole rows in view: Page Down from row 0 lands on 16, from 25 it would
    // reach 41 and is held at the last row, 29, and Page Up from 20 lands on 4. Shift+Tab goes
    // backwards without extending the selection, unlike Shift with an arrow.
    const Case cases[] = {
        {"Right", 30, 2, 2, win::VK_RIGHT, 0, 2, 3},
        {"Left at the first column", 30, 2, 0, win::VK_LEFT, 0, 2, 0},
        {"Down", 30, 2, 2, win::VK_DOWN, 0, 3, 2},
        {"Up at the top", 30, 0, 2, win::VK_UP, 0, 0, 2},
        {"Tab", 30, 2, 2, win::VK_TAB, 0, 2, 3},
        {"Shift+Tab", 30, 2, 2, win::VK_TAB, win::VK_SHIFT, 2, 1},
        {"Home", 30, 20, 2, win::VK_HOME, 0, 0, 2},
        {"End", 30, 3, 1, win::VK_END, 0, 29, 1},
        {"End in one row", 1, 0, 1, win::VK_END, 0, 0, 1},
        {"Page Down", 30, 0, 0, win::VK_NEXT, 0, 16, 0},
        {"Page Down near the end", 30, 25, 0, win::VK_NEXT, 0, 29, 0},
        {"Page Down on the last row", 30, 29, 0, win::VK_NEXT, 0, 29, 0},
        {"Page Up", 30, 20, 0, win::VK_PRIOR, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleSheet& grid = Show(c.rows, 20, 500, 300);
        grid.SetFocus();
        grid.SetCurrentCell(c.startRow, c.startColumn, true);
        win::user::PumpUntilIdle();
        Key(c.key, c.modifier);
        EXPECT_EQ(grid.CurrentRow(), c.row);
        EXPECT_EQ(grid.CurrentColumn(), c.column);
        EXPECT_EQ(grid.Selection().rangeCount, 1);
        EXPECT_EQ(LastRange().endRow, c.row);
    }
}

TEST_F(SheetMouseTest, ShiftWithArrowsExtendsTheLastRangeAndHiddenColumnsAreSkipped)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    grid.widths[3] = 0;
    grid.SetFocus();
    grid.SetCurrentCell(1, 2, true);
    win::user::PumpUntilIdle();
    Key(win::VK_DOWN, win::VK_SHIFT);
    Key(win::VK_RIGHT, win::VK_SHIFT);
    // Extending moves the range's end, not the current cell: the end goes down to row 2, then from
    // column 2 over the hidden 3 to 4. The plain Left that follows starts from the current cell,
    // so it lands on column 1, not 2.
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.CurrentColumn(), 2);
    EXPECT_EQ(LastRange().endRow, 2);
    EXPECT_EQ(LastRange().endColumn, 4);
    Key(win::VK_LEFT);
    EXPECT_EQ(grid.CurrentColumn(), 1);
    EXPECT_EQ(LastRange().endColumn, 1);
}

TEST_F(SheetMouseTest, EndInAnEmptySheetDoesNothing)
{
    SampleSheet& grid = Show(0, 20, 500, 300);
    grid.SetFocus();
    win::user::PumpUntilIdle();
    Key(win::VK_END);
    Key(win::VK_NEXT);
    Key(win::VK_DOWN);
    // Without rows there is no current cell, reported as -1, and the keys must create neither one
    // nor a selection.
    EXPECT_EQ(grid.CurrentRow(), -1);
    EXPECT_EQ(grid.Selection().rangeCount, 0);
}

TEST_F(SheetMouseTest, ACornerClickSelectsTheWholeSheetAndADoubleClickIsReported)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    Click(3, 3);
    // The corner makes one range with both whole marks set, reported as a click with neither a row
    // nor a column.
    EXPECT_EQ(grid.Selection().rangeCount, 1);
    EXPECT_EQ(LastRange().wholeRows, 1);
    EXPECT_EQ(LastRange().wholeColumns, 1);
    EXPECT_EQ(grid.clicks.back(), std::make_pair(-1, -1));
    const win::POINT p = OnScreen(grid, CellX(2), CellY(3));
    inject::DoubleClick(p.x, p.y);
    win::user::PumpUntilIdle();
    ASSERT_EQ(grid.doubleClicks.size(), 1u);
    EXPECT_EQ(grid.doubleClicks[0], std::make_pair(3, 2));
}

}  // namespace
