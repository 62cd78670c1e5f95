// Widths in characters and device units: the conversions at the start-up factor and under a
// run's layout, a filler's own width, and widths and positions past the 16-bit range, which
// long reports on fine printers reach.
#include "report/report_units.h"

#include "report/report_page_layout.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;

// Converts between characters and device units, and places cells and rows in a pane, with values
// chosen to go wrong if any step were cut to 16 bits. UseUnitsPerCharacter makes the fixture's own
// layout current, and the conversions take their factor from there; until a test calls it, the
// factor is 5. An ordinary cell's device width follows the factor in force when it is asked for,
// so changing the layout changes cells that already exist.
class ReportUnitsTest : public TreeTest {
protected:
    void UseUnitsPerCharacter(int32_t units)
    {
        layout_.unitsPerCharacter = units;
        SetCurrentPageLayout(&layout_);
    }
    ReportPageLayout layout_;
};

TEST_F(ReportUnitsTest, DeviceUnitsRoundToTheNearestCharacterWithoutWrappingPast32767)
{
    struct Case {
        int32_t units;
        int32_t device;
        int16_t characters;
    };
    // At 5 units, 102 is 20.4 characters and gives 20, while 103 is 20.6 and gives 21; -3, which
    // is -0.6, gives 0. Results outside 16 bits stop at the limit: 200000 / 5 is 40000 and becomes
    // 32767. The last row, 65551 at 30, would wrap to 15 in 16 bits and give 1 instead of 2185.
    const Case cases[] = {
        {5, 102, 20},        {5, 103, 21},           {5, -3, 0},         {5, -7, -1},          {5, 0, 0},
        {5, 40000, 8000},    {5, 163835, 32767},     {5, 200000, 32767}, {5, -200000, -32768}, {30, 36000, 1200},
        {30, 983010, 32767}, {30, 65536 + 15, 2185},
    };
    for (const Case& c : cases) {
        UseUnitsPerCharacter(c.units);
        EXPECT_EQ(DeviceToChars(c.device), c.characters) << c.device << " at " << c.units;
    }
}

TEST_F(ReportUnitsTest, CharactersBecomeDeviceUnitsAtTheLayoutsFactorOrFiveWithoutOne)
{
    EXPECT_EQ(CharsToDevice(20), 100);
    EXPECT_EQ(DefaultCellDeviceWidth(), 100);
    UseUnitsPerCharacter(30);
    EXPECT_EQ(CharsToDevice(20), 600);
    EXPECT_EQ(CharsToDevice(24000), 720000);
    EXPECT_EQ(DefaultCellDeviceWidth(), 600);
    UseUnitsPerCharacter(0);  // a layout without a factor converts as none does
    EXPECT_EQ(CharsToDevice(20), 100);
}

TEST_F(ReportUnitsTest, CellWidthsFollowTheFactorButAFillerKeepsItsOwn)
{
    ReportCell cell(RecordKind::Text, 0);
    ReportCell filler(RecordKind::Text, 0);
    filler.SetFiller(1);
    // 137 is no multiple of the factors below, so a width kept in characters would show: at 5 it
    // would become 27 characters, or 135 units.
    filler.SetDeviceWidth(137);
    struct Row {
        int32_t units;
        int32_t cellWidth;
        int32_t fillerWidth;
    };
    for (const Row& row : {Row{5, 100, 137}, Row{15, 300, 137}, Row{4, 80, 137}}) {
        UseUnitsPerCharacter(row.units);
        EXPECT_EQ(cell.GetWidth(), 20);
        EXPECT_EQ(cell.DeviceWidth(), row.cellWidth) << row.units;
        EXPECT_EQ(filler.DeviceWidth(), row.fillerWidth) << row.units;
    }
    EXPECT_EQ(ReportCell(RecordKind::Task, 3).DeviceWidth(), 80);  // a new cell under a run's layout: 20 u
}

TEST_F(ReportUnitsTest, AWidthBeyond32767DeviceUnitsIsKeptWhole)
{
    ReportCell cell(RecordKind::Text, 0);
    // 40000 units are 8000 characters at 5, so the character count fits 16 bits although the
    // device width does not.
    cell.SetDeviceWidth(40000);
    EXPECT_EQ(cell.GetWidth(), 8000);
    EXPECT_EQ(cell.DeviceWidth(), 40000);
    UseUnitsPerCharacter(30);
    cell.SetDeviceWidth(600000);
    EXPECT_EQ(cell.GetWidth(), 20000);
    EXPECT_EQ(cell.DeviceWidth(), 600000);
    cell.SetX(700000);
    EXPECT_EQ(cell.Right(), 1300000);
}

TEST_F(ReportUnitsTest, CellsFarRightOfTheFirstPageArePlacedInViewWithoutWrapping)
{
    ReportCell cell(RecordKind::Text, 0);
    cell.SetX(40000);
    // The view position is x less the scroll offset: 40000 - 39900 = 100, and the cell's 100 units
    // end at 200, inside the pane's 0 to 500.
    cell.PlaceInView(PaneArea{0, 300, 500, 0}, 39900);
    EXPECT_EQ(cell.ViewLeft(), 100);
    EXPECT_EQ(cell.ViewRight(), 200);
    EXPECT_EQ(cell.InView(), 1);
    cell.PlaceInView(PaneArea{0, 300, 500, 0}, 0);
    EXPECT_EQ(cell.ViewLeft(), 40000);
    EXPECT_EQ(cell.InView(), 0);
    cell.SetX(0);
    cell.PlaceInView(PaneArea{0, 300, 500, 0}, 70000);  // scrolled far past it
    EXPECT_EQ(cell.ViewLeft(), -70000);
    EXPECT_EQ(cell.InView(), 0);
}

TEST_F(ReportUnitsTest, RowsFarDownALongReportArePlacedInViewWithoutWrapping)
{
    ReportBlock root(RecordKind::Report);
    ReportLine& line = AddLine(root);
    line.SetPosition(40000);
    line.PlaceInView(PaneArea{0, 300, 500, 0}, 39900, 0);
    // Pane y falls as the row lies further down: 300, less the 100 units between scroll offset and
    // row, less another 25.
    EXPECT_EQ(line.PaneY(), 300 - 100 - 25);
    EXPECT_EQ(line.InView(), 1);
    // Placing the line places its cells too; AddLine has given it one by default.
    EXPECT_EQ(line.Cells().front()->InView(), 1);
    // 65536 units further down: in 16 bits it would land in view again.
    line.SetPosition(40000 + 65536);
    line.PlaceInView(PaneArea{0, 300, 500, 0}, 39900, 0);
    EXPECT_EQ(line.PaneY(), 300 - 100 - 65536 - 25);
    EXPECT_EQ(line.InView(), 0);
}

}  // namespace
