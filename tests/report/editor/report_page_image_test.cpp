// A report page drawn on a pane of the headless screen and read back as pixels: the borders a
// cell asks for stand on its edges, and its text stands where its justification puts it
// (a blank in from the left or right edge, or in the middle).
#include <algorithm>
#include <string>

#include "report/report_cell_output.h"
#include "report/report_run.h"
#include "support/dialog_test_helpers.h"
#include "support/kept_pictures.h"
#include "support/temp_dir.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;

class ReportPageImageTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ReportBlock& root = *body.Root();
        while (root.ChildCount() > 0)
            root.DeleteChild(root.Child(0));
        row = &AddLine(root, {"Left", "Right", "Centre"});
        row->SetHeight20(8);
        const int16_t justifications[] = {kJustifyLeft, kJustifyRight, kJustifyCentre};
        for (size_t i = 0; i < 3; ++i) {
            ReportCell& cell = *row->Cells()[i];
            cell.SetWidth(30);
            cell.SetJustification(justifications[i]);
        }
        // The left cell framed all round, the right one on its left and bottom only.
        row->Cells()[0]->SetAllBorders();
        row->Cells()[1]->SetLeftBorder(1);
        row->Cells()[1]->SetBottomBorder(1);
        cells->MoveChild(0, 0, 500, 200, true);
        cells->ChangeBackground(Brush(Brush::White));
        cells->Show();
        win::user::PumpUntilIdle();
    }

    // The page's area on the pane: clear of its edges all round.
    Rectangle PageArea() const
    {
        const Rectangle canvas = cells->CanvasRect();
        return Rectangle(int16_t(canvas.Left() + kInset), int16_t(canvas.Bottom() + kInset),
                         int16_t(canvas.Width() - 2 * kInset), int16_t(canvas.Height() - 2 * kInset));
    }
    // The cell's box on the pane, as the page drew it: the page's top row of pixels is the
    // topmost one inside its area.
    CellBox BoxOf(const ReportRun& run, const ReportCell& cell) const
    {
        const Rectangle area = PageArea();
        const CursorState& state = *run.Rows().Rows().front();
        CellBox box;
        box.left = area.Left() + cell.PageX();
        box.right = area.Left() + cell.PageRight();
        box.top = area.Top() - 1 - state.RowTop();
        box.bottom = area.Top() - 1 - state.RowBottom();
        return box;
    }
    bool Dark(int32_t x, int32_t y) const
    {
        const uint32_t pixel = PixelAt(*cells, x, y);
        return ((pixel >> 16) & 0xff) < 128 && ((pixel >> 8) & 0xff) < 128 && (pixel & 0xff) < 128;
    }
    // The leftmost and rightmost columns inside the box (its edges left out) holding a dark pixel.
    std::pair<int32_t, int32_t> InkColumns(const CellBox& box) const
    {
        int32_t first = INT32_MAX, last = INT32_MIN;
        for (int32_t x = box.left + 2; x <= box.right - 2; ++x)
            for (int32_t y = box.bottom + 2; y <= box.top - 2; ++y)
                if (Dark(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }

    static constexpr int16_t kInset = 10;
    ReportLine* row = nullptr;
};

TEST_F(ReportPageImageTest, BordersStandOnTheCellsEdgesAndTextWhereItsJustificationPutsIt)
{
    DrawSurface& surface = *cells->Surface();
    ReportRun run(&surface, layout, kReportBodyKind);
    run.Start(0);
    ASSERT_EQ(run.PagesDown(), 1);
    ASSERT_EQ(run.Rows().Rows().size(), 1u);
    cells->CanvasErase();
    const Rectangle area = PageArea();
    run.DrawPage(CellOutputContext{}, nullptr, &area);
    testsupport::TempDir folder;
    const std::filesystem::path picture = testsupport::SaveScreenPicture(folder.Path(), "report_page.png");
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(picture, keep / "report_page.png",
                                   std::filesystem::copy_options::overwrite_existing);

    const CellBox left = BoxOf(run, *row->Cells()[0]);
    const CellBox right = BoxOf(run, *row->Cells()[1]);
    const CellBox centre = BoxOf(run, *row->Cells()[2]);
    ASSERT_GT(left.right - left.left, 60);
    ASSERT_GT(left.top - left.bottom, 10);
    const int32_t middle = (left.top + left.bottom) / 2;
    const int32_t quarter = left.left + (left.right - left.left) / 4;

    // The framed cell: its four edges are drawn, the bottom one a pixel past the right edge.
    EXPECT_TRUE(Dark(left.left, middle));
    EXPECT_TRUE(Dark(left.right, middle));
    EXPECT_TRUE(Dark(quarter, left.top));
    EXPECT_TRUE(Dark(quarter, left.bottom));
    EXPECT_TRUE(Dark(left.right + 1, left.bottom));
    EXPECT_FALSE(Dark(left.left - 1, middle)) << "nothing outside the frame";
    EXPECT_FALSE(Dark(quarter, left.top + 1));
    // The right cell: its left and bottom edges only (its left edge is the framed cell's right).
    const int32_t rightQuarter = right.left + (right.right - right.left) / 4;
    EXPECT_TRUE(Dark(rightQuarter, right.bottom));
    EXPECT_FALSE(Dark(rightQuarter, right.top)) << "no top border";
    EXPECT_FALSE(Dark(right.right, middle)) << "no right border";
    // The centred cell has no borders at all.
    const int32_t centreQuarter = centre.left + (centre.right - centre.left) / 4;
    EXPECT_FALSE(Dark(centreQuarter, centre.bottom));
    EXPECT_FALSE(Dark(centre.right, middle));

    // The texts: a blank's width in from the left edge, from the right edge, and centred.
    const int32_t blank = surface.TextSize(" ").Width();
    ASSERT_GT(blank, 0);
    const auto [leftFirst, leftLast] = InkColumns(left);
    const auto [rightFirst, rightLast] = InkColumns(right);
    const auto [centreFirst, centreLast] = InkColumns(centre);
    ASSERT_LT(leftFirst, leftLast) << "the left cell's text is drawn";
    ASSERT_LT(rightFirst, rightLast) << "the right cell's text is drawn";
    ASSERT_LT(centreFirst, centreLast) << "the centred cell's text is drawn";
    EXPECT_GE(leftFirst - left.left, blank) << "a blank before the text";
    EXPECT_LE(leftFirst - left.left, blank + 3);
    EXPECT_GE(right.right - rightLast, blank) << "a blank after the text";
    EXPECT_LE(right.right - rightLast, blank + 3);
    const int32_t centreMiddle = (centre.left + centre.right) / 2;
    EXPECT_LE(std::abs((centreFirst + centreLast) / 2 - centreMiddle), 2) << "no blank beside a centred text";
}

}  // namespace
