// Rows placed into page-wide columns: each cell's x in the row, x on its page, page column and
// width, as a table against the layout the placement must give, on a 500-unit page at 5 units
// per character.
#include <string>
#include <vector>

#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

// One cell as placed: what it is ("_" a filler, "|" a page marker, "r:" a repeated copy, else
// the user's text), then x, page x, page column and device width.
struct Placed {
    std::string what;
    int32_t x;
    // Page x starts again at 0 in each page column, while x runs on along the row. A second page
    // therefore begins at x 530, after 500 units of page and a 30-unit marker.
    int32_t pageX;
    int16_t page;
    // Negative for the filler that follows a cell wider than the page.
    int32_t width;
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it to print the cells when a
// comparison fails.
void PrintTo(const Placed& p, std::ostream* out)
{
    *out << "{" << p.what << " " << p.x << " " << p.pageX << " p" << p.page << " w" << p.width << "}";
}

std::vector<Placed> Placement(const ReportLine& line)
{
    std::vector<Placed> placed;
    for (const auto& cell : line.Cells()) {
        std::string what = cell->Text().Text();
        // Markers are tested first, and a filler counts as "_" only if it is not a repeated copy.
        // Padding copied along with the descriptions thus shows as "r:" with no text. A period
        // number other than 0 is appended, as in "_1" or "r:p2".
        if (cell->IsPageMarker())
            what = "|";
        else if (cell->IsFiller() && !cell->IsRepeated())
            what = cell->Period() ? "_" + std::to_string(cell->Period()) : "_";
        else if (cell->IsRepeated())
            what = "r:" + what + (cell->Period() ? std::to_string(cell->Period()) : "");
        placed.push_back({what, cell->X(), cell->PageX(), cell->Page(), cell->DeviceWidth()});
    }
    return placed;
}

class RowPlacementTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // The page width leaves out the marker. At 5 units per character, 100 characters fill a
        // page.
        layout.width = 500;
        layout.unitsPerCharacter = 5;
        SetCurrentPageLayout(&layout);
        SetCurrentReportSettings(&settings);
    }

    // A line of text cells, each of the width in characters, under the root.
    ReportLine& LineOf(std::initializer_list<std::pair<const char*, int16_t>> cells)
    {
        // The empty list is needed: without it AddLine would put in its default cell "A".
        ReportLine& line = AddLine(root, {});
        for (const auto& [text, width] : cells) {
            ReportCell& cell = AddCell(line, K::Text);
            cell.SetText(text);
            cell.SetWidth(width);
        }
        return line;
    }

    ReportPageLayout layout;
    ReportSettings settings;
    ReportBlock root{K::Report};
};

struct PlacementCase {
    // Shown by SCOPED_TRACE, so that a failure names its case.
    const char* name;
    // Widths here are in characters, while the expected cells are in device units: 20 here is 100
    // there.
    std::vector<std::pair<const char*, int16_t>> cells;
    std::vector<Placed> expected;
    int16_t columns;
};

TEST_F(RowPlacementTest, CellsGoIntoPageColumnsWithFillersAndMarkers)
{
    // A cell that would pass the page edge moves to the next page: c would end at 600, so a filler
    // takes the last 100 units and c starts at 530. After the 700-unit cell the filler is 500 -
    // 700 = -200, which brings the marker back to 530 + 500 = 1030 and keeps the pages 530 apart.
    // A wide cell that comes first stays on page 1, since moving it would leave an empty page
    // before it.
    const std::vector<PlacementCase> cases = {
        {"fits on one page",
         {{"a", 20}, {"b", 20}},
         {{"a", 0, 0, 1, 100}, {"b", 100, 100, 1, 100}, {"_", 200, 200, 1, 300}, {"|", 500, 500, 1, 30}},
         1},
        {"crosses the page edge",
         {{"a", 40}, {"b", 40}, {"c", 40}},
         {{"a", 0, 0, 1, 200},
          {"b", 200, 200, 1, 200},
          {"_", 400, 400, 1, 100},
          {"|", 500, 500, 1, 30},
          {"c", 530, 0, 2, 200},
          {"_", 730, 200, 2, 300},
          {"|", 1030, 500, 2, 30}},
         2},
        {"wider than the page",
         {{"a", 20}, {"wide", 140}, {"c", 20}},
         {{"a", 0, 0, 1, 100},
          {"_", 100, 100, 1, 400},
          {"|", 500, 500, 1, 30},
          {"wide", 530, 0, 2, 700},
          {"_", 1230, 700, 2, -200},
          {"|", 1030, 500, 2, 30},
          {"c", 1060, 0, 3, 100},
          {"_", 1160, 100, 3, 400},
          {"|", 1560, 500, 3, 30}},
         3},
        {"first cell wider than the page stays on page 1",
         {{"wide", 140}},
         {{"wide", 0, 0, 1, 700}, {"_", 700, 700, 1, -200}, {"|", 500, 500, 1, 30}},
         1},
        {"a line without cells is one empty page column", {}, {{"_", 0, 0, 1, 500}, {"|", 500, 500, 1, 30}}, 1},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportBlock block(K::Report);
        ReportLine& line = AddLine(block, {});
        for (const auto& [text, width] : c.cells) {
            ReportCell& cell = AddCell(line, K::Text);
            cell.SetText(text);
            cell.SetWidth(width);
        }
        line.ArrangeCells(&layout, kReportBodyKind);
        EXPECT_EQ(Placement(line), c.expected);
        EXPECT_EQ(line.GetColumnCount(), c.columns);
    }
}

TEST_F(RowPlacementTest, PlacingTwiceGivesTheSameCellsAndRemovingFillersGivesBackTheUsersCells)
{
    ReportLine& line = LineOf({{"a", 40}, {"wide", 140}, {"c", 20}});
    // The addresses are kept, not the texts, so the check at the end proves that the very same
    // cell objects survive.
    std::vector<const ReportCell*> users;
    for (const auto& cell : line.Cells())
        users.push_back(cell.get());
    line.ArrangeCells(&layout, kReportBodyKind);
    const std::vector<Placed> once = Placement(line);
    // The second placement meets the fillers and markers of the first; they must not pile up or be
    // placed as the user's cells.
    line.ArrangeCells(&layout, kReportBodyKind);
    EXPECT_EQ(Placement(line), once);
    line.RemoveFillerCells();
    ASSERT_EQ(line.CellCount(), users.size());
    for (size_t i = 0; i < users.size(); ++i)
        EXPECT_EQ(line.CellAtIndex(i), users[i]) << i;
}

TEST_F(RowPlacementTest, PaddingAddsBlankPageColumnsUpToTheCount)
{
    // With 0 extra columns the line already has the wanted count, and padding must add nothing.
    for (int16_t extra : {0, 2}) {
        SCOPED_TRACE(extra);
        ReportBlock block(K::Report);
        ReportLine& line = AddLine(block, {"a"});
        line.ArrangeCells(&layout, kReportBodyKind);
        const size_t placed = line.CellCount();
        layout.pagesAcross = int16_t(line.GetColumnCount() + extra);
        line.PadToColumns(&layout);
        // Each blank page column is two cells, a page-wide filler and its marker.
        ASSERT_EQ(line.CellCount(), placed + 2 * size_t(extra));
        const std::vector<Placed> all = Placement(line);
        const std::vector<Placed> added(all.begin() + std::ptrdiff_t(placed), all.end());
        std::vector<Placed> expected;
        for (int16_t page = 2; page < 2 + extra; ++page) {
            // Page 2 starts at 530 and page 3 at 1060.
            const int32_t start = 530 * (page - 1);
            expected.push_back({"_", start, 0, page, 500});
            expected.push_back({"|", start + 500, 500, page, 30});
        }
        EXPECT_EQ(added, expected);
    }
    // Without a layout nothing is padded.
    ReportLine& line = LineOf({{"a", 20}});
    line.ArrangeCells(&layout, kReportBodyKind);
    const size_t placed = line.CellCount();
    line.PadToColumns(nullptr);
    EXPECT_EQ(line.CellCount(), placed);
}

class TimeScaledPlacementTest : public RowPlacementTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first: it makes the layout and the settings current, and the time
        // scale changed here is part of those settings.
        RowPlacementTest::SetUp();
        ReportTimeScale& scale = settings.TimeScale();
        scale.SetOn(1);
        scale.SetDescriptionWidth(30);  // 150 units
        scale.SetPeriodWidth(20);       // 100
        scale.SetTotalWidth(20);        // 100
        scale.SetPeriodCount(3);
    }
    ReportLine& TimeScaledLine()
    {
        // The period cell is 16 characters, or 80 units, in a 100-unit period, so every period
        // needs a 20-unit filler. The first cell keeps the role it was made with and is treated as
        // a description.
        ReportLine& line = LineOf({{"d", 20}, {"p", 16}, {"t", 20}});
        line.CellAtIndex(1)->SetColumnRole(kPeriodRole);
        line.CellAtIndex(2)->SetColumnRole(kTotalRole);
        return line;
    }
};

TEST_F(TimeScaledPlacementTest, DescriptionsRepeatAfterTheMarkerThatTheTotalPartCauses)
{
    ReportLine& line = TimeScaledLine();
    // Descriptions take 150 units and three periods 300, so the row stands at 450. The total part
    // needs 100 more and would end at 550, so a 50-unit filler closes the page. On page 2 the
    // repeated descriptions take 530 to 680, and the total cell follows them.
    line.ArrangeCells(&layout, kReportBodyKind);
    const std::vector<Placed> expected = {
        {"d", 0, 0, 1, 100},       {"_", 100, 100, 1, 50},   // the description part padded to 150
        {"p", 150, 150, 1, 80},    {"_1", 230, 230, 1, 20},  // period 1 padded to 100
        {"r:p2", 250, 250, 1, 80}, {"_2", 330, 330, 1, 20},  // period 2: copies of period 1's cells
        {"r:p3", 350, 350, 1, 80}, {"_3", 430, 430, 1, 20},  //
        {"_", 450, 450, 1, 50},    {"|", 500, 500, 1, 30},   // the total part needs a new page
        {"r:d", 530, 0, 2, 100},   {"r:", 630, 100, 2, 50},  // with the descriptions repeated
        {"t", 680, 150, 2, 100},   {"_", 780, 250, 2, 250},  //
        {"|", 1030, 500, 2, 30},
    };
    EXPECT_EQ(Placement(line), expected);
    EXPECT_EQ(line.GetColumnCount(), 2);
    // The period and description copies go along with the fillers and markers, leaving the three
    // cells the line was built with.
    line.RemoveFillerCells();
    EXPECT_EQ(line.CellCount(), 3u);
}

TEST_F(TimeScaledPlacementTest, DescriptionsOnLeftPagesOnlyAreNotRepeatedAndHeadersAreNotTimeScaled)
{
    settings.TimeScale().SetDescriptionsOnLeftPagesOnly(1);
    ReportLine& line = TimeScaledLine();
    line.ArrangeCells(&layout, kReportBodyKind);
    for (const Placed& placed : Placement(line))
        EXPECT_NE(placed.what.substr(0, 3), "r:d");
    // Ten cells fill page 1 as before, its marker being the tenth, so index 10 is the first cell
    // of page 2. Without repeated descriptions the total cell starts that page at page x 0.
    EXPECT_EQ(Placement(line)[10], (Placed{"t", 530, 0, 2, 100}));

    ReportLine& header = TimeScaledLine();
    // The same cells and roles with the time scale still on: the page header kind alone makes the
    // placement plain, so p follows d at 100 with no padding and no copies.
    header.ArrangeCells(&layout, kPageHeaderKind);
    const std::vector<Placed> plain = {{"d", 0, 0, 1, 100},
                                       {"p", 100, 100, 1, 80},
                                       {"t", 180, 180, 1, 100},
                                       {"_", 280, 280, 1, 220},
                                       {"|", 500, 500, 1, 30}};
    EXPECT_EQ(Placement(header), plain);
}

TEST_F(TimeScaledPlacementTest, ALineWhosePeriodPartEndsTheRowKeepsItsCopiesInOrder)
{
    ReportLine& line = LineOf({{"d", 30}, {"p", 20}});
    line.CellAtIndex(1)->SetColumnRole(kPeriodRole);
    settings.TimeScale().SetPeriodCount(2);
    // The 30-character description fills its 150 units and still gets a filler, of width 0,
    // whereas the 100-unit period cells fill their periods and get none. With no total part, the
    // last filler runs from 350 to the page edge.
    line.ArrangeCells(&layout, kReportBodyKind);
    const std::vector<Placed> expected = {
        {"d", 0, 0, 1, 150},     {"_", 150, 150, 1, 0},  // the description part needs no padding
        {"p", 150, 150, 1, 100}, {"r:p2", 250, 250, 1, 100}, {"_", 350, 350, 1, 150}, {"|", 500, 500, 1, 30}};
    EXPECT_EQ(Placement(line), expected);
}

TEST_F(RowPlacementTest, ATreeIsPaddedToItsWidestRow)
{
    ReportLine& narrow = LineOf({{"a", 20}});
    ReportLine& wide = LineOf({{"a", 90}, {"b", 90}});
    // Placement must come before the count is read, because the page columns result from it. The
    // narrow line needs one column; the wide one needs two, as its two 450-unit cells cannot share
    // a page. The block answers 2, the larger count.
    root.ArrangeCells(&layout, kReportBodyKind);
    layout.pagesAcross = root.GetColumnCount();
    root.PadToColumns(&layout);
    EXPECT_EQ(layout.pagesAcross, 2);
    // The narrow line's last cell is now the marker of the blank column that padding added.
    EXPECT_EQ(narrow.Cells().back()->Page(), 2);
    EXPECT_EQ(wide.Cells().back()->Page(), 2);
}

}  // namespace
