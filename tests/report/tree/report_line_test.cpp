// The line: a new line, the row kinds and gutter levels its loops give it, the aggregate of
// its cells' formats, the parts of a time-scaled line, its placement and hit tests in the
// editor's pane, copies and its 70-byte record.
#include "report/report_line.h"

#include <string>
#include <vector>

#include "core/rect_list.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "support/memory_stream.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

class ReportLineTest : public TreeTest {};

// The two heights are the same measure in different units, one GetHeight20 step being 5 of
// GetHeight: 5 steps are 25.
TEST_F(ReportLineTest, ANewLineIsAnOrdinaryRowFiveCharactersHigh)
{
    ReportLine line;
    EXPECT_EQ(line.GetHeight20(), 5);
    EXPECT_EQ(line.GetHeight(), 25);
    EXPECT_EQ(line.AssociationKind(), kOrdinaryRow);
    EXPECT_EQ(line.RowKind(), 0);
    for (int16_t level = 0; level < kGutterLevels; ++level)
        EXPECT_EQ(line.LevelMask(level), 0u);
    EXPECT_EQ(line.Parent(), nullptr);
    EXPECT_EQ(line.GetColumnCount(), 0);
    // 103 is no multiple of 5 and becomes 21 steps, so GetHeight answers 105 and not the 103
    // given.
    line.SetHeight(103);
    EXPECT_EQ(line.GetHeight20(), 21);
    EXPECT_EQ(line.GetHeight(), 105);
}

// The nesting of a row's loops names its kind and the four levels of its gutter.
TEST_F(ReportLineTest, TheLoopsAroundARowGiveItsKindAndGutterLevels)
{
    // Expected result for one nesting: the row kind and the mask shown at each of the four gutter
    // levels.
    struct Case {
        std::vector<uint32_t> blocks;  // under the report block, outermost first
        int16_t kind;
        std::vector<uint32_t> levels;
    };
    // Level 0 is the report's mask 0x2, each loop takes the next level, and the innermost mask
    // fills the rest: project alone gives 0x2, 0x4, 0x4, 0x4. Order counts, so task then resource
    // inside a project is kind 4 and resource then task is kind 6. A nesting that is not known,
    // such as a task loop directly under the report, gives kind 0 and four zero masks.
    const Case cases[] = {
        {{}, 1, {0x2, 0x2, 0x2, 0x2}},
        {{K::Project}, 2, {0x2, 0x4, 0x4, 0x4}},
        {{K::Project, K::Task}, 3, {0x2, 0x4, 0x8, 0x8}},
        {{K::Project, K::Task, K::Resource}, 4, {0x2, 0x4, 0x8, 0x10}},
        {{K::Project, K::Resource}, 5, {0x2, 0x4, 0x10, 0x10}},
        {{K::Project, K::Resource, K::Task}, 6, {0x2, 0x4, 0x10, 0x8}},
        {{K::Project, K::Task, K::Predecessor}, 7, {0x2, 0x4, 0x8, 0x40}},
        {{K::Resource}, 10, {0x2, 0x10, 0x10, 0x10}},
        {{K::Resource, K::Project}, 11, {0x2, 0x10, 0x4, 0x4}},
        {{K::Resource, K::Project, K::Task}, 12, {0x2, 0x10, 0x4, 0x8}},
        {{K::Task}, 0, {0, 0, 0, 0}},  // tasks loop within a project
        {{K::FilterCriterion}, 0, {0, 0, 0, 0}},
        {{K::TaskFilter}, 13, {0x2, 0x20000, 0x20000, 0x20000}},
        {{K::TaskFilter, K::FilterCriterion}, 14, {0x2, 0x20000, 0x80000, 0x80000}},
        {{K::ResourceFilter, K::FilterCriterion}, 16, {0x2, 0x40000, 0x80000, 0x80000}},
        {{K::Project, K::FilterCriterion}, 0, {0, 0, 0, 0}},
        {{K::Calendar, K::ExceptionDay}, 19, {0x2, 0x800, 0x2000, 0x2000}},
        {{K::Graph, K::GraphElement}, 21, {0x2, 0x4000, 0x8000, 0x8000}},
        {{K::Formula}, 22, {0x2, 0x10000, 0x10000, 0x10000}},
        {{K::Project, K::Task, K::Notes}, 9, {0x2, 0x4, 0x8, 0x200}},
    };
    for (const Case& c : cases) {
        ReportBlock root(K::Report);
        ReportBlock* block = &root;
        for (uint32_t mask : c.blocks)
            block = &AddBlock(*block, mask);
        ReportLine& line = AddLine(*block);
        // One call on the root, after the nesting is complete, reaches the line through all the
        // blocks below it.
        root.UpdateRowKind();
        EXPECT_EQ(line.RowKind(), c.kind) << c.kind;
        for (int16_t level = 0; level < kGutterLevels; ++level)
            EXPECT_EQ(line.LevelMask(level), c.levels[size_t(level)]) << c.kind << " level " << level;
    }
    EXPECT_EQ(ReportLine().RowKind(), 0);
}

TEST_F(ReportLineTest, AClickInTheGutterFindsTheLoopOfItsColumn)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(AddBlock(AddBlock(root, K::Project), K::Task));
    root.UpdateRowKind();
    // The line's levels are 0x2, 0x4, 0x8 and 0x8. Level 0 covers x 0 to 10 and level 1 x 11 to
    // 21. The last two carry the same mask, so the step between them does not show, and at 75 the
    // gutter has ended and the answer is 0.
    const std::pair<int16_t, uint32_t> clicks[] = {{0, 0x2},  {10, 0x2}, {11, 0x4}, {21, 0x4},
                                                   {30, 0x8}, {40, 0x8}, {74, 0x8}, {75, 0}};
    for (const auto& [x, mask] : clicks)
        EXPECT_EQ(line.LevelMaskAt(x), mask) << x;
    ReportLine copy;
    // Blocks have level masks too. The root has no loop around it, so its own 0x2 fills all four
    // levels, while the row in the task loop has 0x8 at level 2.
    root.CopyLevelMasks(&copy);
    EXPECT_EQ(copy.LevelMask(3), 0x2u);
    line.CopyLevelMasks(&copy);
    EXPECT_EQ(copy.LevelMask(2), 0x8u);
}

TEST_F(ReportLineTest, AFillerMakesTheLinesBoldMixedButAPageBreakCellNeverDiffers)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a", "b"});
    line.SetProperty(ReportProperty::Bold, 1);
    // UpdateProperty works the line's value out again from its cells, so it is called after each
    // change to the list of cells below.
    line.UpdateProperty(ReportProperty::Bold);
    EXPECT_EQ(line.GetBold(), kPropertyOn);

    ReportCell& pageBreak = AddCell(line, K::Text);
    // A page-break cell is left out both when the value is worked out and when a property is set
    // on the whole line. Though it is not bold, the line stays on.
    pageBreak.SetPageBreak(1);
    line.UpdateProperty(ReportProperty::Bold);
    EXPECT_EQ(line.GetBold(), kPropertyOn);

    ReportCell& filler = AddCell(line, K::Text);
    // A filler does take part. It is new and not bold, so the line becomes mixed, and the root
    // takes that over.
    filler.SetFiller(1);
    line.UpdateProperty(ReportProperty::Bold);
    EXPECT_EQ(line.GetBold(), kPropertyMixed);
    EXPECT_EQ(root.GetBold(), kPropertyMixed);

    line.SetProperty(ReportProperty::Underline, 1);  // every cell but the page-break cell
    EXPECT_EQ(pageBreak.Underline(), 0);
    EXPECT_EQ(filler.Underline(), 1);
}

TEST_F(ReportLineTest, BoxesAndSideBordersGoOnTheRealCells)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a", "b", "c"});
    line.Cells()[2]->SetFiller(1);
    EXPECT_FALSE(line.HasSideBorders());
    // The left border goes on the first real cell and the right border on the last one. c is a
    // filler, so b closes the row at the right.
    line.SetSideBorders();
    EXPECT_EQ(line.Cells()[0]->LeftBorder(), 1);
    EXPECT_EQ(line.Cells()[1]->RightBorder(), 1);
    EXPECT_EQ(line.Cells()[2]->RightBorder(), 0);
    EXPECT_TRUE(line.HasSideBorders());
    // Side borders alone do not make a box; SetBox has to supply the rest.
    EXPECT_FALSE(line.HasBox());
    line.SetBox();
    EXPECT_TRUE(line.HasBox());
    // A line without cells has no side borders, so an empty row is not taken for a bordered one.
    EXPECT_FALSE(ReportLine().HasSideBorders());
}

TEST_F(ReportLineTest, ALinesCommonFontIsTheOneItsRealCellsShare)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a", "b", "c"});
    // Made-up addresses used only as identities. No font entry lies behind them, so the code under
    // test may compare and store these pointers but must not read through them.
    auto* first = reinterpret_cast<FontEntry*>(0x1000);
    auto* second = reinterpret_cast<FontEntry*>(0x2000);
    EXPECT_EQ(line.GetCommonFont(), nullptr);
    line.Cells()[1]->SetFont(first);
    EXPECT_EQ(line.GetCommonFont(), first);  // cells without a font are passed over
    line.Cells()[2]->SetFont(second);
    EXPECT_EQ(line.GetCommonFont(), nullptr);
    // Once c is a filler its font no longer counts, and the first font is common again.
    line.Cells()[2]->SetFiller(1);
    EXPECT_EQ(line.GetCommonFont(), first);
    // A page-break line has no common font, whatever its cells hold.
    line.SetPageBreak(1);
    EXPECT_EQ(line.GetCommonFont(), nullptr);
    line.SetFont(nullptr);
}

// Sets up a time scale that is on, with part widths that differ from the widths of the test cells,
// so the expected text shows whether a cell was kept or newly made.
class PeriodCellsTest : public ReportLineTest {
protected:
    void SetUp() override
    {
        ReportLineTest::SetUp();
        settings_.TimeScale().SetOn(1);
        settings_.TimeScale().SetDescriptionWidth(30);
        settings_.TimeScale().SetPeriodWidth(8);
        settings_.TimeScale().SetTotalWidth(1);  // too narrow: the last real cell's width stands in
        SetCurrentReportSettings(&settings_);
    }
    // The line's cells as role and width in characters, e.g. "1:20 2:8".
    static std::string Parts(const ReportLine& line)
    {
        std::string parts;
        for (const auto& cell : line.Cells())
            parts += (parts.empty() ? "" : " ") + std::to_string(cell->ColumnRole()) + ":" +
                     std::to_string(cell->GetWidth());
        return parts;
    }
    // Builds a line with one cell for each role, of width 10 plus the role: 11, 12 or 13. A 30 or
    // 8 in a result is then a width taken from the time scale. All lines go into the shared root_,
    // which matters when a test asks the root about its lines.
    ReportLine& LineOfRoles(std::vector<int16_t> roles)
    {
        ReportLine& line = AddLine(root_, {});
        for (int16_t role : roles) {
            ReportCell& cell = AddCell(line, K::Text);
            cell.SetColumnRole(role);
            cell.SetWidth(int16_t(10 + role));
        }
        return line;
    }
    ReportSettings settings_;
    ReportBlock root_{K::Report};
};

TEST_F(PeriodCellsTest, EveryPartOfATimeScaledLineGetsACell)
{
    struct Case {
        std::vector<int16_t> roles;
        const char* parts;
    };
    // Missing parts are filled in the order description, period, total. For role 1 alone, the
    // period cell gets the scale's 8. The scale's total width of 1 is too narrow, so the total
    // takes 11 from the last cell the row already had, not 8 from the new period cell. Role 2
    // alone gets a description of 30 in front and a total of 12 behind. Parts already present keep
    // their widths, and a line without cells stays empty.
    const Case cases[] = {
        {{1}, "1:11 2:8 3:11"},     {{1, 1}, "1:11 1:11 2:8 3:11"}, {{2, 3}, "1:30 2:12 3:13"},
        {{2}, "1:30 2:12 3:12"},    {{3}, "1:30 2:8 3:13"},         {{1, 3}, "1:11 2:8 3:13"},
        {{1, 2}, "1:11 2:12 3:12"}, {{1, 2, 3}, "1:11 2:12 3:13"},  {{}, ""},
    };
    for (const Case& c : cases) {
        ReportLine& line = LineOfRoles(c.roles);
        line.RebuildPeriodCells();
        EXPECT_EQ(Parts(line), c.parts);
    }
}

TEST_F(PeriodCellsTest, NewPartCellsTakeTheFirstRealCellsLook)
{
    ReportLine& line = LineOfRoles({1});
    ReportCell& first = *line.Cells()[0];
    first.SetUnderline(1);
    first.SetTopBorder(1);
    first.SetJustification(kJustifyRight);
    first.SetPropertyValue(ReportProperty::Bold, 1);
    line.RebuildPeriodCells();
    ASSERT_EQ(line.CellCount(), 3u);
    // Cell 0 is the original; cells 1 and 2 are the new period and total. They take over
    // underline, border and justification, but neither bold nor content.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(line.Cells()[i]->Underline(), 1);
        EXPECT_EQ(line.Cells()[i]->TopBorder(), 1);
        EXPECT_EQ(line.Cells()[i]->Justification(), kJustifyRight);
        EXPECT_EQ(line.Cells()[i]->Bold(), 0);
        EXPECT_EQ(line.Cells()[i]->ContentKind(), K::Text);
    }
}

TEST_F(PeriodCellsTest, HeaderRowsAndPageBreakRowsKeepTheirCells)
{
    // This row has only a description cell, which would give an ordinary row two more; the
    // association as a header row prevents it.
    ReportLine& header = LineOfRoles({1});
    header.SetAssociation(kHeaderRow, K::Task);
    header.RebuildPeriodCells();
    EXPECT_EQ(Parts(header), "1:11");
    ReportLine& pageBreak = LineOfRoles({1});
    pageBreak.SetPageBreak(1);
    pageBreak.RebuildPeriodCells();
    EXPECT_EQ(Parts(pageBreak), "1:11");
}

TEST_F(PeriodCellsTest, EachPartOfTheTimeScaleGrowsToItsWidestRow)
{
    // Adds up to 22 for the description (11 + 11), 12 for the period and 13 for the total.
    LineOfRoles({1, 1, 2, 3});
    ReportLine& wide = LineOfRoles({1, 2, 2});
    // The widths within one part are added per row, so this row's period part is 30 + 12 = 42, the
    // widest of all.
    wide.Cells()[1]->SetWidth(30);
    ReportLine& header = LineOfRoles({1, 1, 1, 1});
    // Four description cells would make 44, but a header row does not count, so the description
    // stays at 22.
    header.SetAssociation(kHeaderRow, K::Project);
    ReportLine& withCopies = LineOfRoles({3, 3, 3});
    // With the copy and the filler the total would be 39. Only the real cell counts, which leaves
    // 13.
    withCopies.Cells()[1]->SetRepeated(1);
    withCopies.Cells()[2]->SetFiller(1);
    ReportTimeScale scratch;
    // The widths only grow, so they start from 0; a width already in the scratch scale could
    // otherwise hide the result.
    for (ReportColumn part : {ReportColumn::Description, ReportColumn::Period, ReportColumn::Total})
        scratch.SetWidth(part, 0);
    root_.AddGroupWidths(scratch);
    EXPECT_EQ(scratch.DescriptionWidth(), 22);
    EXPECT_EQ(scratch.PeriodWidth(), 42);
    EXPECT_EQ(scratch.TotalWidth(), 13);
}

TEST_F(ReportLineTest, ARowOutOfSightClearsOnlyItsInViewFlag)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a"});
    int32_t running = 30;
    root.Layout(running);
    line.PlaceInView(PaneArea{0, 200, 300, 0}, 0, 0);
    // The row must first be in view, or the checks below would prove nothing.
    ASSERT_EQ(line.InView(), 1);
    ReportCell& cell = *line.Cells()[0];
    EXPECT_EQ(cell.InView(), 1);
    const int32_t left = cell.ViewLeft();
    // Out of sight, the line returns before touching its cells, which keep the flag and place of
    // the last visible pass. A reader must therefore ask the line's flag before trusting a cell's.
    // The last argument is now 50 instead of 0, and still ViewLeft must not change.
    for (int32_t scrollTop : {-200, 230}) {  // below, then above the visible part
        line.PlaceInView(PaneArea{0, 200, 300, 0}, scrollTop, 50);
        EXPECT_EQ(line.InView(), 0) << scrollTop;
        EXPECT_EQ(cell.InView(), 1);
        EXPECT_EQ(cell.ViewLeft(), left);
    }
}

TEST_F(ReportLineTest, HitTestsFindTheRowsHandlesGripsAndCells)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a", "b"});
    // Puts b to the right of a, so the two cells meet at x 100. Places are set before the layout
    // because the hit tests use what PlaceInView works out from them.
    line.Cells()[1]->SetX(100);
    int32_t running = 30;
    root.Layout(running);
    line.PlaceInView(PaneArea{0, 200, 400, 0}, 0, 0);  // pane y 145, cells 0-100 and 100-200
    // The points below are chosen around this value, which agrees with 200 - 30 - 25, the pane's
    // 200 less the starting offset and the row's height.
    ASSERT_EQ(line.PaneY(), 145);
    EXPECT_EQ(line.CellAt(Point(50, 160)), line.Cells()[0].get());
    EXPECT_EQ(line.CellAt(Point(150, 160)), line.Cells()[1].get());
    EXPECT_EQ(line.CellAt(Point(101, 160)), nullptr);  // between the inner areas
    // The grip lies at the right edge of a cell: 99 belongs to a, 199 to b. CellAt leaves the
    // edges out, so a point near 100 does not select a cell.
    EXPECT_EQ(line.CellWidthGripAt(Point(99, 160)), line.Cells()[0].get());
    EXPECT_EQ(root.HitCell(Point(50, 160)), &line);
    EXPECT_EQ(root.HitCellWidthGrip(Point(199, 160)), &line);
    // The point (80, 160) also lies within the span of cell a. The hit methods do not exclude each
    // other, so the caller has to choose the one that suits where the click fell.
    EXPECT_EQ(root.HitRowHandle(Point(80, 160)), &line);
    // The height grip starts above the row: 143 is two less than the row's 145.
    EXPECT_EQ(root.HitHeightGrip(Point(80, 143)), &line);
    EXPECT_EQ(root.HitGutter(Point(5, 150)), &line);
    EXPECT_EQ(root.HitGutter(Point(5, 300)), nullptr);
    line.Cells()[0]->SetRepeated(1);  // copies are no cells of their own, but their grips count
    EXPECT_EQ(line.CellAt(Point(50, 160)), nullptr);
    EXPECT_EQ(line.CellWidthGripAt(Point(99, 160)), line.Cells()[0].get());
    // The line itself still finds the copy's grip, but the search from the block passes over it,
    // as does the grip list built below.
    EXPECT_EQ(root.HitCellWidthGrip(Point(99, 160)), nullptr);

    RectList grips;
    root.AddCellWidthGrips(&grips, 0);
    EXPECT_TRUE(grips.Contains(Point(199, 160)));
    EXPECT_FALSE(grips.Contains(Point(99, 160)));
    RectList handles;
    root.AddRowHandles(&handles);
    root.AddHeightGrips(&handles);
    EXPECT_TRUE(handles.Contains(Point(80, 160)));
    EXPECT_TRUE(handles.Contains(Point(80, 143)));
}

TEST_F(ReportLineTest, ACloneCopiesEveryCellAndKeepsTheParent)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a", "b"});
    line.SetHeight20(7);
    line.SetAssociation(kFooterRow, K::Task);
    line.SetPosition(77);
    line.Cells()[1]->SetPictureFile("X.BMP");
    // Clone hands the copy to the caller as a unique_ptr. Its cells are new and point back to the
    // copy; if they still pointed to the original, later changes would refresh the wrong line. The
    // parent is kept as the same pointer.
    std::unique_ptr<ReportLine> copy = line.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), &root);
    EXPECT_EQ(copy->GetPosition(), 77);
    EXPECT_EQ(copy->GetHeight20(), 7);
    EXPECT_EQ(copy->AssociationKind(), kFooterRow);
    ASSERT_EQ(copy->CellCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->Cells()[i].get(), line.Cells()[i].get());
        EXPECT_EQ(copy->Cells()[i]->Line(), copy.get());
        EXPECT_STREQ(copy->Cells()[i]->Text().Text(), line.Cells()[i]->Text().Text());
    }
    EXPECT_STREQ(copy->Cells()[1]->PictureFile().Text(), "X.BMP");
}

TEST_F(ReportLineTest, CellsGoWhereTheyAreAskedAndANullCellIsIgnored)
{
    ReportLine line;
    // A null anchor is allowed; the line is empty, so this cell simply becomes the first.
    ReportCell* b = line.AddNewCell(nullptr, 1);
    b->SetText("b");
    // A flag of 1 puts the new cell before the anchor and 0 after it: b, then ab, then abc.
    // Without an anchor, 1 puts it at the front of the line, which gives 0abc at the end.
    line.AddNewCell(b, 1)->SetText("a");
    line.AddNewCell(b, 0)->SetText("c");
    line.AddCell(nullptr, 0);
    line.InsertCellBefore(nullptr, b);
    auto front = std::make_unique<ReportCell>(K::Text, 0);
    front->SetText("0");
    line.AddCell(std::move(front), 1);
    std::string order;
    for (const auto& cell : line.Cells()) {
        order += cell->Text().Text();
        // Whichever way a cell came in, it must point back to its line.
        EXPECT_EQ(cell->Line(), &line);
    }
    EXPECT_EQ(order, "0abc");
    // Takes b out by its pointer, which is not used again after this.
    line.DeleteCell(b);
    line.DeleteCell(nullptr);
    EXPECT_EQ(line.CellCount(), 3u);
    // The cells leave the line in the returned list and their line pointers are cleared, so none
    // refers to a line it no longer belongs to.
    ReportLine::CellList detached = line.DetachAllCells();
    EXPECT_EQ(line.CellCount(), 0u);
    EXPECT_EQ(detached.size(), 3u);
    EXPECT_EQ(detached[0]->Line(), nullptr);
}

TEST_F(ReportLineTest, TheRecordHoldsTheLinesStoredFieldsInTheirOrder)
{
    ReportLine line;
    line.SetHeight(40);  // height given 40, 8 characters
    line.SetProperty(ReportProperty::Italic, 1);
    line.SetProperty(ReportProperty::JustifyCentre, 1);
    line.SetPageBreak(1);
    // The masks and kinds get different values, so a field written at the wrong offset would show
    // in the byte checks.
    line.AddLoopBegin(0x6);
    line.AddLoopEnd(0x80000);
    line.SetLevelMasks({0x2, 0x4, 0x8, 0x10});
    line.SetAssociation(kHeaderRow, 0x8);
    line.SetColumnCount(3);
    testsupport::MemoryStream out;
    ASSERT_EQ(line.WriteRecord(out), 0);
    ASSERT_EQ(out.bytes.size(), 70u);
    // The height is stored twice, first as 8 steps and then as the 40 given, each with the low
    // byte first.
    const std::vector<uint8_t> head = {8, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(out.bytes.begin(), out.bytes.begin() + 18), head);
    EXPECT_EQ(out.bytes[20], 1);     // italic
    EXPECT_EQ(out.bytes[32], 2);     // justification
    EXPECT_EQ(out.bytes[37], 1);     // page break
    EXPECT_EQ(out.bytes[38], 6);     // loop-begin mask
    // Masks take four bytes, low byte first. Loop begin is at 38 and loop end at 42, so 0x80000
    // shows as 8 in byte 44. The four levels follow from 46, which puts the innermost at 46 + 12 =
    // 58, and the association mask at 62. The column count and the kind, two bytes each, end the
    // record at 70.
    EXPECT_EQ(out.bytes[44], 8);     // loop-end mask, third byte
    EXPECT_EQ(out.bytes[58], 0x10);  // innermost level
    EXPECT_EQ(out.bytes[62], 8);     // association mask
    EXPECT_EQ(out.bytes[66], 3);     // column count
    EXPECT_EQ(out.bytes[68], 2);     // association kind

    // Writing the line read back must give the same 70 bytes, which also covers the fields not
    // checked one by one.
    ReportLine read;
    testsupport::MemoryStream in(out.bytes);
    ASSERT_EQ(read.ReadRecord(in), 0);
    testsupport::MemoryStream again;
    ASSERT_EQ(read.WriteRecord(again), 0);
    EXPECT_EQ(again.bytes, out.bytes);

    // One byte is missing at the very end. The height and the low byte of the association kind are
    // there, yet the line must keep the values of a new one and ReadRecord must answer 1.
    testsupport::MemoryStream shortRecord(std::vector<uint8_t>(out.bytes.begin(), out.bytes.begin() + 69));
    ReportLine untouched;
    EXPECT_EQ(untouched.ReadRecord(shortRecord), 1);
    EXPECT_EQ(untouched.GetHeight20(), 5);
    EXPECT_EQ(untouched.AssociationKind(), kOrdinaryRow);
}

}  // namespace
