// What a sheet grid paints on the screen, read back from the headless screen's pixels: the
// frame, titles, grid lines and the area below the last row of a sheet that overrides nothing;
// fixed rows and columns; hidden columns; title alignment; pictures near the cell border.
#include <gtest/gtest.h>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "draw/child_pane.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/draw_objects.h"
#include "platform/gdi/gdi.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;

// The brush table's very light brush 15 on a display of 256 colours or more, or of fewer.
bool BelowGridShade(uint32_t c) { return c == 0xDFEAEA || c == 0xF4F4F4; }

TEST_F(SheetTest, ASheetThatOverridesNothingShowsThirtyRowsAndTwentyColumnsUnderItsTitles)
{
    SampleSheet& grid = Show(30, 20, 850, 560);
    KeepPicture("sheet_default.png");
    EXPECT_EQ(grid.RowCount(), 30);
    EXPECT_EQ(grid.ColumnCount(), 20);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.CurrentColumn(), 0);

    // The title row: grey under a black top line, closed by a black separator at 17 pixels.
    EXPECT_EQ(At(grid, 100, 0), kBlack);
    EXPECT_EQ(At(grid, 100, 8), kTitleGrey);
    EXPECT_EQ(At(grid, 5, 8), kTitleGrey);
    EXPECT_EQ(At(grid, 100, 17), kBlack);
    EXPECT_EQ(At(grid, 100, 16), kTitleGrey);
    // The 10-pixel row-title column: grey, black separators under each row and at its right.
    EXPECT_EQ(At(grid, 0, 100), kBlack);
    EXPECT_EQ(At(grid, 5, 30), kTitleGrey);
    EXPECT_EQ(At(grid, 10, 30), kBlack);
    EXPECT_EQ(At(grid, 5, 34), kBlack);
    // Columns of 40 and rows of 17 pixels, separated by grey grid lines.
    for (int32_t column = 1; column < 20; ++column)
        EXPECT_EQ(At(grid, 10 + 40 * column, 100), kGridGrey) << "line after column " << column - 1;
    for (int32_t row = 1; row <= 30; ++row)
        EXPECT_EQ(At(grid, 70, 17 + 17 * row), kGridGrey) << "line under row " << row - 1;
    EXPECT_EQ(At(grid, 70, 60), kWhite);
    EXPECT_EQ(At(grid, 795, 520), kWhite);
    // The right border after the last column, nothing right of it.
    EXPECT_EQ(At(grid, 810, 100), kBlack);
    EXPECT_EQ(At(grid, 811, 100), kWhite);
    EXPECT_EQ(At(grid, 830, 8), kWhite);
    // Below the last row: the light shade, with the lines going on every 17 pixels.
    EXPECT_TRUE(BelowGridShade(At(grid, 70, 540))) << std::hex << At(grid, 70, 540);
    EXPECT_EQ(At(grid, 70, 544), kGridGrey);
    EXPECT_EQ(At(grid, 5, 544), kBlack);
    EXPECT_EQ(At(grid, 50, 540), kGridGrey);
}

TEST_F(SheetTest, AnEmptySheetDrawsItsFrameTitlesAndLinesToTheBottomAndHasNoCurrentCell)
{
    SampleSheet& grid = Show(0, 20, 850, 200);
    KeepPicture("sheet_no_rows.png");
    EXPECT_EQ(grid.CurrentRow(), -1);
    EXPECT_EQ(grid.CurrentColumn(), -1);
    EXPECT_EQ(grid.Selection().rangeCount, 0);
    EXPECT_EQ(At(grid, 100, 8), kTitleGrey);
    EXPECT_EQ(At(grid, 100, 17), kBlack);
    for (int32_t line = 34; line < 200; line += 17) {
        EXPECT_EQ(At(grid, 70, line), kGridGrey) << line;
        EXPECT_EQ(At(grid, 5, line), kBlack) << line;
    }
    EXPECT_TRUE(BelowGridShade(At(grid, 70, 25)));
    EXPECT_EQ(At(grid, 50, 100), kGridGrey);
}

TEST_F(SheetTest, FixedRowsAndColumnsStayWhileTheRestScrolls)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20);
    sheet->fixedRows = {0, 1};
    sheet->fixedColumns = {0};
    sheet->brush = [](int32_t row, int32_t column) -> int16_t {
        return column == 3 ? kBlueBrush : row == 5 ? kRedBrush : 0;
    };
    Place(*sheet, 0, 500, 300);
    sheet->ScrollToTopLeft(5, 3, true);
    win::user::PumpUntilIdle();
    KeepPicture("sheet_fixed.png");
    SampleSheet& grid = *sheet;
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(grid.LeftColumn(), 3);
    int32_t y = 0;
    EXPECT_TRUE(grid.RowTop(5, y));
    EXPECT_EQ(y, 17 + 2 * 17);
    EXPECT_FALSE(grid.RowTop(3, y));
    int32_t x = 0;
    EXPECT_TRUE(grid.ColumnLeft(3, x));
    EXPECT_EQ(x, 10 + 40);
    EXPECT_TRUE(grid.ColumnLeft(0, x));
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(grid.CellOrigin(2, 4, x, y));
    EXPECT_EQ(y, -1);
    // Row 5 follows the fixed rows 0 and 1, column 3 the fixed column 0.
    EXPECT_EQ(At(grid, 100, 60), kRed);
    EXPECT_EQ(At(grid, 30, 60), kRed);
    EXPECT_EQ(At(grid, 70, 100), kBlue);
    EXPECT_EQ(At(grid, 70, 25), kBlue);
    EXPECT_EQ(At(grid, 100, 40), kWhite);
}

TEST_F(SheetTest, TwoHiddenColumnsShowAsOneDoubleLineRightOfTheColumnBeforeThem)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20);
    sheet->widths = {{4, 0}, {5, 0}};
    Place(*sheet, 0, 500, 300);
    KeepPicture("sheet_hidden_columns.png");
    // Column 3 ends at 170; column 6 starts there.
    EXPECT_EQ(At(*sheet, 170, 8), kBlack);
    EXPECT_EQ(At(*sheet, 171, 8), kBlack);
    EXPECT_EQ(At(*sheet, 172, 8), kTitleGrey);
    EXPECT_EQ(At(*sheet, 170, 60), kGridGrey);
    EXPECT_EQ(At(*sheet, 171, 60), kWhite);
    int32_t x = 0;
    EXPECT_TRUE(sheet->ColumnLeft(6, x));
    EXPECT_EQ(x, 170);
    // A single column boundary elsewhere stays single.
    EXPECT_EQ(At(*sheet, 131, 8), kTitleGrey);
}

TEST_F(SheetTest, ALongTitleIsLeftAlignedAndClippedAShortOneCentred)
{
    sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20);
    sheet->titles = {{1, "WWWWWWWWWWWWWWWW"}, {2, "I"}};
    Place(*sheet, 0, 500, 300);
    KeepPicture("sheet_titles.png");
    // Column 1 spans 50..90 (text 53..87), column 2 90..130 (text 93..127).
    bool longStartsLeft = false;
    bool longPassesRight = false;
    bool shortNearEdges = false;
    bool shortInMiddle = false;
    for (int32_t y = 3; y <= 14; ++y) {
        const std::string longRow = Dark(*sheet, y, 50, 90);
        const std::string shortRow = Dark(*sheet, y, 90, 130);
        longStartsLeft |= longRow.substr(3, 3).find('#') != std::string::npos;
        longPassesRight |= longRow.substr(38, 2).find('#') != std::string::npos;
        shortNearEdges |= shortRow.substr(3, 10).find('#') != std::string::npos ||
                          shortRow.substr(28, 10).find('#') != std::string::npos;
        shortInMiddle |= shortRow.substr(15, 11).find('#') != std::string::npos;
    }
    EXPECT_TRUE(longStartsLeft);
    EXPECT_FALSE(longPassesRight);
    EXPECT_FALSE(shortNearEdges);
    EXPECT_TRUE(shortInMiddle);
}

// A red square picture of 10 pixels.
Bitmap RedSquare()
{
    Bitmap bitmap(Dimension(10, 10));
    const win::HDC dc = win::CreateCompatibleDC(0);
    const win::HGDIOBJ old = win::SelectObject(dc, bitmap.Handle());
    const win::RECT all{0, 0, 10, 10};
    const win::HBRUSH red = win::CreateSolidBrush(0x0000FF);
    win::FillRect(dc, &all, red);
    win::DeleteObject(red);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    return bitmap;
}

struct PictureCase {
    int16_t dx;
    int16_t dy;
    bool drawn;
    int32_t checkX;  // a pixel inside the picture where it would be
    int32_t checkY;
};

TEST_F(SheetTest, APictureCloserThanTwoPixelsToTheCellBorderIsNotDrawn)
{
    // Cell (1, 1) spans x 50..90 and y 34..51; its picture may take x 53..88 and y 37..49.
    const PictureCase cases[] = {
        {3, 3, true, 58, 42},   {2, 3, false, 57, 42},  {3, 2, false, 58, 41}, {28, 3, true, 83, 42},
        {29, 3, false, 84, 42}, {-1, -1, true, 70, 42}, {3, 6, false, 58, 45},
    };
    for (const PictureCase& c : cases) {
        BitmapObject picture(RedSquare(), Point(c.dx, c.dy));
        sheet = std::make_unique<SampleSheet>(frame.get(), 30, 20);
        sheet->picture = &picture;
        sheet->pictureRow = 1;
        sheet->pictureColumn = 1;
        Place(*sheet, 0, 500, 300);
        EXPECT_EQ(At(*sheet, c.checkX, c.checkY) == kRed, c.drawn) << "offset " << c.dx << "," << c.dy;
        EXPECT_EQ(picture.GetPosition(), Point(c.dx, c.dy)) << "the picture's own place is put back";
        sheet.reset();
    }
}

TEST_F(SheetTest, CellTextsFollowTheirAlignmentAndAnIndentWiderThanTheCellDrawsNothing)
{
    struct AlignedSheet : SampleSheet {
        using SampleSheet::SampleSheet;
        int16_t ColumnAlignment(int32_t, int32_t column) override { return column == 1 ? 2 : column == 2 ? 1 : 0; }
        int16_t CellIndent(int32_t, int32_t column) override { return column == 3 ? 40 : 0; }
    };
    auto grid = std::make_unique<AlignedSheet>(frame.get(), 30, 20);
    grid->text = [](int32_t row, int32_t) { return row == 1 ? std::string("l") : std::string(); };
    SampleSheet& shown = *grid;
    sheet = std::move(grid);
    Place(shown, 0, 500, 300);
    // Row 1 (y 34..51): "l" at the left of column 0, the right of column 1, the middle of 2.
    auto darkIn = [&](int32_t x0, int32_t x1) {
        for (int32_t y = 37; y <= 49; ++y)
            if (Dark(shown, y, x0, x1).find('#') != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(darkIn(13, 20));
    EXPECT_FALSE(darkIn(30, 49));
    EXPECT_TRUE(darkIn(78, 87));
    EXPECT_FALSE(darkIn(51, 65));
    EXPECT_TRUE(darkIn(104, 116));
    EXPECT_FALSE(darkIn(91, 100));
    EXPECT_FALSE(darkIn(131, 169));
}

TEST_F(SheetTest, RefreshingCellsRepaintsTheirBlockOnly)
{
    struct RefreshCase {
        int32_t rowFrom, columnFrom, rowTo, columnTo;
        int16_t left, top, width, height;  // top-down; width 0: nothing repainted
    };
    const RefreshCase cases[] = {
        {2, 1, 2, 1, 50, 51, 41, 18},     // one cell, with its right and bottom lines
        {2, 1, 3, 2, 50, 51, 81, 35},     // a block
        {-1, 3, -1, 3, 130, 0, 41, 300},  // a whole column, its title too
        {4, -1, 4, -1, 0, 85, 500, 18},   // a whole row
        {15, 0, 40, 0, 10, 272, 41, 28},  // rows beyond the count, and the canvas, cut
        {28, 0, 29, 0, 0, 0, 0, 0},       // rows below the canvas: nothing
        {5, 0, 3, 0, 0, 0, 0, 0},         // an empty block
    };
    SampleSheet& grid = Show(30, 20, 500, 300);
    for (const RefreshCase& c : cases) {
        grid.exposed.clear();
        EXPECT_TRUE(grid.RefreshCells(c.rowFrom, c.columnFrom, c.rowTo, c.columnTo, true));
        const std::string name = std::to_string(c.rowFrom) + "," + std::to_string(c.columnFrom) + " to " +
                                 std::to_string(c.rowTo) + "," + std::to_string(c.columnTo);
        if (c.width == 0) {
            EXPECT_TRUE(grid.exposed.empty()) << name;
            continue;
        }
        ASSERT_EQ(grid.exposed.size(), 1u) << name;
        const Rectangle area = grid.exposed.front();
        EXPECT_EQ(area.Left(), c.left) << name;
        EXPECT_EQ(300 - area.Top(), c.top) << name;
        EXPECT_EQ(area.Width(), c.width) << name;
        EXPECT_EQ(area.Height(), c.height) << name;
    }
}

TEST_F(SheetTest, APaintMissedWhilePaintingWasOffIsMadeUpWhenItIsOnAgain)
{
    ChangeNode root(ChangeNode::AsRoot{});
    SampleSheet& grid = Show(30, 20, 500, 300);
    grid.stored[{2, 2}] = "WWWWW";
    Repaint(grid);
    const std::vector<uint32_t> painted = Pixels(grid);
    // The sheet asked to paint while painting is off (a print runs): the paint is missed.
    const bool wasEnabled = IsPaintEnabled();
    (void)SetPaintEnabled(false);
    Repaint(grid);
    (void)SetPaintEnabled(wasEnabled);
    EXPECT_GT(Differences(painted, Pixels(grid)), 0);
    // Code 100 tells that painting is on again: the sheet paints what it missed.
    BroadcastChange(&root, change_codes::kPaintEnabled);
    win::user::PumpUntilIdle();
    EXPECT_EQ(Differences(painted, Pixels(grid)), 0);
    // Without a missed paint, code 100 paints nothing.
    EXPECT_FALSE(grid.RepaintPending());
    sheet.reset();
}

}  // namespace

