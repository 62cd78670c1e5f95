// The graph legend: bars listed before lines, the unit and divisor lines, the rows' layout in
// tall and short panes, and the double click that edits the selected graph.
#include <gtest/gtest.h>

#include <string>

#include "core/change_codes.h"
#include "platform/user/user_types.h"
#include "tests/gantt/graph_fixture.h"

namespace axistest {
namespace {

using graph_value_kinds::Effort;

TEST(GraphLegendTexts, TheUnitLineNamesTheDisplayUnitOrCosts)
{
    // When units is false the line reads "Costs" whatever the unit. Unit numbers outside the known
    // ones, here 9 and -1, fall back to days.
    struct Case {
        bool units;
        int16_t unit;
        const char* line;
    } cases[] = {
        {true, 0, "Units in Minutes"},      {true, 1, "Units in Hours"},  {true, 2, "Units in Days"},
        {true, 3, "Units in Weeks"},        {true, 4, "Units in Months"}, {true, kGraphPlainUnits, "Units"},
        {true, 9, "Units in Days"},         {true, -1, "Units in Days"},  {false, 1, "Costs"},
        {false, kGraphPlainUnits, "Costs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphUnitLine(c.units, c.unit), c.line) << c.units << " " << c.unit;
}

TEST(GraphLegendTexts, TheDivisorLineNamesPowersOfAThousand)
{
    // Only the exact powers from a thousand to a trillion have a name. Other divisors, 0 included,
    // give an empty line.
    struct Case {
        double divisor;
        const char* line;
    } cases[] = {
        {1, ""}, {1e3, "(Thousands)"}, {1e6, "(Millions)"}, {1e9, "(Billions)"}, {1e12, "(Trillions)"}, {1e15, ""},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphDivisorLine(c.divisor), c.line) << c.divisor;
}

TEST(GraphLegendLayout, RowsKeepAThirdOfTheirHeightApartUntilThePaneIsTooShort)
{
    // "G" 10 x 12, the widest text 60, 4 rows, a top margin of 30.
    const GraphLegendRows tall = LayOutGraphLegend(200, 400, 10, 12, 60, 4, 30);
    // The block is 100 wide: the widest text, 60, plus 40, which is four times the width of "G".
    // Centred in 200 pixels it starts at 50.
    EXPECT_EQ(tall.indent, (200 - 100) / 2);
    EXPECT_EQ(tall.firstRow, 30 + 18);
    // A third of the row height, 12 / 3 = 4, so the pitch is 12 + 4 = 16.
    EXPECT_EQ(tall.gap, 4);
    EXPECT_EQ(tall.pitch, 16);
    // 84 pixels below the plot's top for 7 rows of 12: no room for gaps, the rows touch.
    const GraphLegendRows shortPane = LayOutGraphLegend(200, 120, 10, 12, 60, 4, 30);
    EXPECT_EQ(shortPane.gap, 0);
    EXPECT_EQ(shortPane.pitch, 12);
    // A pane narrower than the block starts it at the edge.
    EXPECT_EQ(LayOutGraphLegend(50, 400, 10, 12, 60, 4, 30).indent, 0);
}

class GraphLegendTest : public GraphTest {};

TEST_F(GraphLegendTest, ABarItemIsListedBeforeALineItemDefinedFirst)
{
    graph.items.push_back(Item(Effort, GraphItemType::Line, kColorBlue));
    graph.items.back().customName = "Trend";
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    GraphLegend& legend = ShowView().Legend();
    ASSERT_EQ(legend.RowItems().size(), 2u);
    // The rows hold pointers into graph.items, so the vector must not grow while the legend is
    // using them.
    EXPECT_EQ(legend.RowItems()[0], &graph.items[1]);
    EXPECT_EQ(legend.RowItems()[1], &graph.items[0]);
    EXPECT_EQ(legend.BarItems(), 1);
    EXPECT_EQ(legend.LineItems(), 1);
    // A custom name takes the place of the value kind's own name; without one the entry reads
    // "Effort".
    EXPECT_EQ(GraphEntryText(graph.items[0], true), "Trend");
    EXPECT_EQ(GraphEntryText(graph.items[1], true), "Effort");
    // The first row's sample is the bar's red fill, the second the line's blue.
    const GraphLegendRows& rows = legend.Rows();
    const Dimension g = legend.TextSize("G");
    // One and a half widths of "G" to the right of the indent lies inside the colour sample, left
    // of the text.
    const int32_t sampleX = rows.indent + g.Width() + g.Width() / 2;
    EXPECT_EQ(Colours(legend, rows.firstRow + g.Height() / 2, sampleX, sampleX), "r");
    const int32_t lineRow = rows.firstRow + rows.pitch + g.Height() / 2;
    // The blue may fall on either of the two pixel rows around the middle, so both are searched.
    EXPECT_NE((Colours(legend, lineRow - 1, sampleX, sampleX) + Colours(legend, lineRow, sampleX, sampleX)).find('b'),
              std::string::npos);
}

TEST_F(GraphLegendTest, AShortLegendLetsItsRowsTouch)
{
    for (int i = 0; i < 6; ++i)
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    EXPECT_GT(ShowView(false, 800, 400).Legend().Rows().gap, 0);
    // The old view has to go first: ShowView builds the new one before the assignment would
    // destroy it, and two views would exist at once.
    view.reset();
    GraphLegend& squeezed = ShowView(false, 800, 110).Legend();
    EXPECT_EQ(squeezed.Rows().gap, 0);
    EXPECT_EQ(squeezed.Rows().pitch, squeezed.TextSize("G").Height());
}

TEST_F(GraphLegendTest, TheHeaderFollowsTheAxissDivisor)
{
    // Ann's costs: 100 a minute, 48000 a day.
    ann->cost = 100;
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    GraphView& shown = ShowView();
    // The definition starts out showing units, and Ann's effort is small enough to need no
    // scaling.
    EXPECT_DOUBLE_EQ(shown.Legend().ShownDivisor(), 1);
    // Switches the graph from units to costs. The view learns of it through the change record sent
    // below, and 48000 a day then makes the axis divide by 1000.
    graph.units = 0;
    ChangeRecord edited{};
    edited.code = change_codes::kGraphsChanged;
    shown.Notify(edited);
    Pump();
    EXPECT_DOUBLE_EQ(shown.ValueAxis().Scale().Divisor(), 1000);
    EXPECT_DOUBLE_EQ(shown.Legend().ShownDivisor(), 1000) << "the header names the thousands";
    KeepPicture("graph_legend_thousands.png");
}

TEST_F(GraphLegendTest, AnEmptyGraphHasAnEmptyLegend)
{
    GraphLegend& legend = ShowView().Legend();
    EXPECT_TRUE(legend.RowItems().empty());
    // The far bounds are one less than the width and height because AnyDark takes the last pixel
    // inclusively.
    EXPECT_FALSE(AnyDark(legend, 0, legend.CanvasRect().Width() - 1, 0, legend.CanvasRect().Height() - 1));
}

TEST_F(GraphLegendTest, ADoubleClickEditsTheSelectedGraphAndRemakesItsColours)
{
    // Static because a lambda without captures can still reach it. It is set to 0 again since it
    // keeps its value when the test is repeated in one process.
    static int edits = 0;
    edits = 0;
    GetGraphDialogOpeners().editGraph = [](GraphDefinition& edited) {
        ++edits;
        edited.items[0].colour = kColorBlue;
        return true;
    };
    graph.barStyle = GraphBarStyle::Stacked;
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    GraphView& shown = ShowView();
    // Ten pixels into the 21-pixel column of Tuesday 5 January, and ten above the bottom of the
    // plot, is a point inside Ann's bar.
    const int32_t x = ChartX(Day(5)) + 10;
    const int32_t y = Row(shown.Chart().PlotBottom() + 10);
    EXPECT_EQ(Colours(shown.Chart(), y, x, x), "r");
    shown.Legend().SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(edits, 1);
    // Reading the chart's pixels, not the item's colour, shows that the chart was repainted with a
    // new brush after the edit.
    EXPECT_EQ(Colours(shown.Chart(), y, x, x), "b") << "the graph's new colour after code 33";

    // The fixture's TearDown restores the earlier selection, so the null does not reach other
    // tests.
    SelectedGraph() = nullptr;
    shown.Legend().SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(edits, 1) << "no graph selected: nothing to edit";
}

}  // namespace
}  // namespace axistest
