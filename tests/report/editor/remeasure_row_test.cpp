// Re-measuring one row after an edit of its cells: the layout it leaves is the layout that
// measuring the whole definition afresh gives, whether the row alone was measured or the edit
// reached further (page columns, a time-scaled report's group widths, an overflow, a page
// layout that another run has measured since).
#include <functional>
#include <sstream>
#include <string>

#include "draw/font_pool.h"
#include "report/report_time_scale.h"
#include "report/run_definition.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
using Remeasured = ReportEditorModel::Remeasured;

// Compares two ways to the same layout: RemeasureRow after an edit of one row, and a full Relayout
// straight after it. LayoutOf writes positions, widths, pages and group widths into one string, so
// any difference between the two shows in a single comparison. The tree has to be filled before
// MakeEditor builds the model on it, and Row and RealCell work only once the model exists, because
// they find the tree through its kind.
class RemeasureRowTest : public EditorTest {
protected:
    // Everything measuring and laying out gives the tree, the page layout and the editor.
    std::string LayoutOf() const
    {
        std::ostringstream out;
        out << "extent " << model->LayoutHeight() << " h " << model->HorizontalMaximum() << " v "
            << model->VerticalMaximum() << " pages " << layout.pagesAcross << " width " << layout.width << "\n";
        const ReportTimeScale& scale = settings.TimeScale();
        out << "groups " << scale.DescriptionWidth() << " " << scale.PeriodWidth() << " " << scale.TotalWidth()
            << " left-only " << int(scale.DescriptionsOnLeftPagesOnly()) << "\n";
        // The root is chosen by the model's kind, so the same dump serves body and page header.
        const ReportBlock* root = RunDefinitionRoot(model->Kind());
        // NextLine goes on through the loops, so the row inside the task loop is listed between
        // its neighbours.
        for (const ReportLine* row = root->FirstLine(); row; row = row->NextLine()) {
            out << "row at " << row->GetPosition() << " y " << row->PaneY() << " height " << row->GetHeight()
                << " columns " << row->GetColumnCount() << ":";
            // Takes fillers, page markers and repeated copies too, since a layout that differs
            // only in those must not pass as equal.
            for (const auto& cell : row->Cells())
                out << " [" << cell->Text().Text() << (cell->IsFiller() ? " f" : "")
                    << (cell->IsPageMarker() ? " m" : "") << (cell->IsRepeated() ? " r" : "") << " x" << cell->X()
                    << " px" << cell->PageX() << " p" << cell->Page() << " w" << cell->DeviceWidth() << " v"
                    << cell->ViewLeft() << "-" << cell->ViewRight() << "]";
            out << "\n";
        }
        return out.str();
    }

    // A body of three rows, the second in a loop through tasks; cells of 10 characters.
    void PlainBody(ReportTree& tree)
    {
        auto root = std::make_unique<ReportBlock>(K::Report);
        AddWideLine(*root, {"Title"});
        ReportBlock& tasks = AddBlock(*root, K::Task);
        AddWideLine(tasks, {"Name", "Start", "Finish"});
        AddWideLine(*root, {"Total", "Sum"});
        tree.SetRoot(std::move(root));
    }
    // A time-scaled body: a description, a period and a total cell in each of two rows.
    void TimeScaledBody()
    {
        settings.TimeScale().SetOn(1);
        // A manual range fixes the days the period cell is repeated for, 8 to 12 January 2024.
        settings.SetManualDateRange(1);
        settings.SetManualStart(reporttest::At(2024, 1, 8));
        settings.SetManualFinish(reporttest::At(2024, 1, 12));
        auto root = std::make_unique<ReportBlock>(K::Report);
        for (const char* name : {"Name", "Cost"}) {
            ReportLine& line = AddWideLine(*root, {name, "Work", "Total"});
            // Only the period and the total get a role here; the first cell keeps the one it was
            // made with and serves as the description.
            line.CellAtIndex(1)->SetColumnRole(kPeriodRole);
            line.CellAtIndex(2)->SetColumnRole(kTotalRole);
        }
        body.SetRoot(std::move(root));
    }
    static ReportLine& AddWideLine(ReportBlock& block, std::initializer_list<const char*> texts)
    {
        ReportLine& line = AddLine(block, texts);
        for (const auto& cell : line.Cells())
            cell->SetWidth(10);
        return line;
    }
    // Counts rows in reading order through the loops. The index must be below the number of rows,
    // as the walk does not check for the end.
    ReportLine& Row(size_t index) const
    {
        ReportLine* row = RunDefinitionRoot(model->Kind())->FirstLine();
        for (size_t i = 0; i < index; ++i)
            row = row->NextLine();
        return *row;
    }
    // The user's cell of the row (fillers, markers and repeated copies skipped).
    ReportCell& RealCell(size_t rowIndex, size_t index) const
    {
        // The index counts down only on real cells: for index 1 the first real cell lowers it to 0
        // and the second is returned, whatever fillers lie between.
        for (const auto& cell : Row(rowIndex).Cells())
            if (cell->IsReal() && index-- == 0)
                return *cell;
        // Marks the test as failed but goes on, so a valid reference still has to be returned
        // below.
        ADD_FAILURE() << "no such cell";
        return *Row(rowIndex).Cells().front();
    }
    // The characters a body row holds on one page.
    static int16_t PageChars() { return RunDefinitionWidthChars(kReportBodyKind); }
};

TEST_F(RemeasureRowTest, AnEditedRowLeavesTheLayoutThatMeasuringEverythingAfreshGives)
{
    struct Case {
        const char* name;
        int16_t kind;
        bool timeScaled;
        size_t row;
        // Run after the model is built and measured, so it may use Row, RealCell and PageChars.
        std::function<void()> edit;
        Remeasured expected;
        // True demands that the edit alters the dump; false leaves that unchecked.
        bool changesLayout;
    };
    // The expected answers follow the reach of an edit. Widths of 10, 10 and PageChars() - 15 add
    // up to 5 more than a page holds, so the third cell needs a second page column and everything
    // is measured. In the time-scaled body a description of 6 stays within the group, which the
    // other row's 10 still fills, but one of 16 widens the group for both rows.
    const Case cases[] = {
        {"a wider cell", kReportBodyKind, false, 1, [this] { RealCell(1, 1).SetWidth(25); }, Remeasured::RowOnly, true},
        {"another font", kReportBodyKind, false, 1,
         [this] {
             bool exact = false;
             RealCell(1, 0).SetFont(TheFontPool()->LookupFont("Arial", 14, true, false, false, exact));
         },
         Remeasured::RowOnly, false},
        {"a new cell", kReportBodyKind, false, 2, [this] { AddCell(Row(2), K::Text).SetWidth(12); },
         Remeasured::RowOnly, true},
        {"a cut cell", kReportBodyKind, false, 1, [this] { Row(1).DeleteCell(&RealCell(1, 0)); }, Remeasured::RowOnly,
         true},
        {"a cell that moves onto a second page column", kReportBodyKind, false, 1,
         [this] { RealCell(1, 2).SetWidth(int16_t(PageChars() - 15)); }, Remeasured::Everything, true},
        {"a row that no longer needs its second page column", kReportBodyKind, false, 2,
         [this] {
             // 10 and a full page's width do not fit on one page; the Relayout makes the second
             // column real, and going back to 10 then takes it away, which ends in the layout the
             // case began with.
             RealCell(2, 1).SetWidth(PageChars());
             model->Relayout(false);
             RealCell(2, 1).SetWidth(10);
         },
         Remeasured::Everything, false},
        {"a header's wider cell", kPageHeaderKind, false, 1, [this] { RealCell(1, 2).SetWidth(3); },
         Remeasured::RowOnly, true},
        {"a time-scaled row's text", kReportBodyKind, true, 0, [this] { RealCell(0, 0).SetText("Resource"); },
         Remeasured::RowOnly, false},
        {"a time-scaled row's narrower cell within the group", kReportBodyKind, true, 1,
         [this] { RealCell(1, 0).SetWidth(6); }, Remeasured::RowOnly, true},
        {"a time-scaled description wider than its group", kReportBodyKind, true, 0,
         [this] { RealCell(0, 0).SetWidth(16); }, Remeasured::Everything, true},
        {"a time-scaled description too wide for the page", kReportBodyKind, true, 0,
         [this] { RealCell(0, 0).SetWidth(PageChars()); }, Remeasured::Everything, true},
        {"a page layout another run measured at the printer's scale", kReportBodyKind, false, 1,
         [this] {
             RealCell(1, 1).SetWidth(25);
             // The page layout is shared, so a changed scale means that the other rows'
             // measurements no longer fit it, and measuring one row would mix two scales.
             layout.unitsPerCharacter = 15;
         },
         Remeasured::Everything, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model of the case before goes first, because its tree is about to be replaced.
        model.reset();
        // The settings last through all cases: both switches go back to off, or a time-scaled
        // case, or an overflow accepted in one, would carry over into the next.
        settings.TimeScale().SetOn(0);
        settings.TimeScale().SetDescriptionsOnLeftPagesOnly(0);
        if (c.timeScaled)
            TimeScaledBody();
        else
            PlainBody(c.kind == kReportBodyKind ? body : header);
        MakeEditor(c.kind);
        model->Relayout(true);  // measured at the screen's scale, the period cells made
        const std::string before = LayoutOf();
        c.edit();
        // The answer is checked as well as the layout, since measuring everything each time would
        // also give the right layout.
        EXPECT_EQ(model->RemeasureRow(Row(c.row)), c.expected);
        const std::string remeasured = LayoutOf();
        // Measures the edited tree as a whole, to have something to hold the single row's result
        // against.
        model->Relayout(false);
        const std::string fresh = LayoutOf();
        EXPECT_EQ(remeasured, fresh);
        if (c.changesLayout) {
            EXPECT_NE(before, fresh) << "the edit must show in the layout";
        }
    }
}

TEST_F(RemeasureRowTest, AnOverflowIsAcceptedOnceAndTheRowIsMeasuredAloneAfterwards)
{
    TimeScaledBody();
    MakeEditor(kReportBodyKind);
    model->Relayout(true);
    // The overflow must not be accepted beforehand, or the switch found on below would prove
    // nothing.
    ASSERT_EQ(settings.TimeScale().DescriptionsOnLeftPagesOnly(), 0);
    // A description as wide as the page leaves no room beside it for the period and total cells.
    RealCell(0, 0).SetWidth(PageChars());
    EXPECT_EQ(model->RemeasureRow(Row(0)), Remeasured::Everything);
    EXPECT_EQ(settings.TimeScale().DescriptionsOnLeftPagesOnly(), 1);
    // The overflow stays accepted: a change within the groups now reaches the row alone.
    RealCell(1, 0).SetWidth(8);
    EXPECT_EQ(model->RemeasureRow(Row(1)), Remeasured::RowOnly);
    // Taken before the full Relayout, so that it shows what the row alone left behind.
    const std::string remeasured = LayoutOf();
    model->Relayout(false);
    EXPECT_EQ(remeasured, LayoutOf());
}

TEST_F(RemeasureRowTest, ARowOfAnotherTreeIsAnsweredByMeasuringEverything)
{
    PlainBody(body);
    // Both trees get the same rows, so only the tree a row belongs to tells the stranger from the
    // body's own first row.
    PlainBody(header);
    MakeEditor(kReportBodyKind);
    model->Relayout(false);
    ReportLine& stranger = *header.Root()->FirstLine();
    EXPECT_EQ(model->RemeasureRow(stranger), Remeasured::Everything);
}

}  // namespace
