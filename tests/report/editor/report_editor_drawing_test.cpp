// The tree as the layout editor draws it: a small report with a project loop around a task
// loop, rows of mixed formats, a cell whose content is not allowed where it stands and a
// selected cell, drawn on the headless screen and kept as a picture. The gutter shows each
// row's loop levels in their colours and the loop's tag on the first row of each block only;
// the selected cell wears the blue frame.
#include <string>

#include "model/field_text.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "report/report_drawing.h"
#include "report/report_units.h"
#include "support/dialog_test_helpers.h"
#include "support/temp_dir.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
using namespace report_drawing;

// Places a line's cells side by side from the left, as one page column.
void PlaceSideBySide(ReportLine& line)
{
    int32_t x = 0;
    for (const auto& cell : line.Cells()) {
        cell->SetX(x);
        cell->SetPage(1);
        cell->SetPageX(x);
        x += cell->DeviceWidth();
    }
}

class EditorDrawingTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterModelServices();
        ASSERT_TRUE(CreatePrototypeRecords());
        ReportBlock& root = *body.Root();
        while (root.ChildCount() > 0)
            root.DeleteChild(root.Child(0));
        title = &AddLine(root, {"Project report"});
        title->Cells()[0]->SetWidth(40);
        title->Cells()[0]->SetPropertyValue(ReportProperty::Bold, 1);
        title->Cells()[0]->SetAllBorders();
        ReportBlock& projects = AddBlock(root, K::Project);
        ReportBlock& tasks = AddBlock(projects, K::Task);
        taskRow = &AddLine(tasks, {});
        AddCell(*taskRow, K::Task, 1);
        AddCell(*taskRow, K::Task, 2).SetPropertyValue(ReportProperty::Italic, 1);
        AddCell(*taskRow, K::Notes, 1);  // notes outside a notes loop: not allowed
        secondTaskRow = &AddLine(tasks, {"second", "right"});
        secondTaskRow->Cells()[1]->SetPropertyValue(ReportProperty::JustifyRight, 1);
        secondTaskRow->Cells()[1]->SetLeftBorder(1);
        projectRow = &AddLine(projects, {"project total"});
        projectRow->SetAssociation(kFooterRow, K::Project);
        AddLine(root, {"end"});
        for (ReportLine* line = root.FirstLine(); line; line = line->NextLine())
            line->SetHeight20(6);
    }

    void TearDown() override
    {
        DestroyPrototypeRecords();
        GetModelServices() = ModelServices{};
        EditorTest::TearDown();
    }

    ReportLine* title = nullptr;
    ReportLine* taskRow = nullptr;
    ReportLine* secondTaskRow = nullptr;
    ReportLine* projectRow = nullptr;
};

TEST_F(EditorDrawingTest, TheGutterShowsTheLoopsTheirTagsAndTheSelectedCellItsFrame)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    for (ReportLine* line = body.Root()->FirstLine(); line; line = line->NextLine())
        PlaceSideBySide(*line);
    editor.LayOut();
    editor.SelectCell(secondTaskRow->Cells()[0].get());
    gutter->RePaint();
    cells->RePaint();
    testsupport::TempDir folder;
    testsupport::SaveScreenPicture(folder.Path(), "report_layout_editor.png");

    // The levels of the gutter, left to right: the report, the project loop, the task loop.
    const int32_t y = taskRow->PaneY() + taskRow->GetHeight() / 2;
    EXPECT_EQ(PixelAt(*gutter, 5, y), BrushPixel(*gutter, kWhiteBrush));
    EXPECT_EQ(PixelAt(*gutter, 16, y), BrushPixel(*gutter, kCyanBrush));
    EXPECT_EQ(PixelAt(*gutter, 27, y), BrushPixel(*gutter, kGreenBrush));
    EXPECT_EQ(PixelAt(*gutter, 70, y), BrushPixel(*gutter, kGreenBrush));
    const int32_t projectY = projectRow->PaneY() + projectRow->GetHeight() / 2;
    EXPECT_EQ(PixelAt(*gutter, 27, projectY), BrushPixel(*gutter, kCyanBrush));
    EXPECT_EQ(PixelAt(*gutter, 70, projectY), BrushPixel(*gutter, kCyanBrush));
    // The row handle of the task row in its innermost loop's colour.
    EXPECT_EQ(PixelAt(*gutter, 84, y), BrushPixel(*gutter, kGreenBrush));

    // Where the task and project loops begin a black mark crosses their columns; the report's
    // own column is marked on the title row.
    const int32_t top = taskRow->PaneY() + taskRow->GetHeight();
    EXPECT_EQ(PixelAt(*gutter, 16, top), 0u);
    EXPECT_EQ(PixelAt(*gutter, 27, top), 0u);
    EXPECT_NE(PixelAt(*gutter, 5, top), 0u);

    // The tag "Task" on the first row of the task loop only; the project loop's first row is
    // the same row, so the project row carries none.
    // The part of the innermost column the tag's text reaches.
    auto tagPixels = [&](const ReportLine& line, int16_t brush) {
        int count = 0;
        for (int32_t x = 36; x < 72; ++x)
            for (int32_t py = line.PaneY() + 1; py < line.PaneY() + line.GetHeight() - 1; ++py)
                count += PixelAt(*gutter, x, py) != BrushPixel(*gutter, brush) ? 1 : 0;
        return count;
    };
    EXPECT_GT(tagPixels(*taskRow, kGreenBrush), 10);
    EXPECT_EQ(tagPixels(*secondTaskRow, kGreenBrush), 0);
    EXPECT_EQ(tagPixels(*projectRow, kCyanBrush), 0);

    // The project row is the project loop's footer: an "F" on the project's colour in its handle.
    int letterPixels = 0;
    for (int32_t x = 76; x < 92; ++x)
        for (int32_t py = projectRow->PaneY(); py < projectRow->PaneY() + projectRow->GetHeight() - 1; ++py) {
            const uint32_t pixel = PixelAt(*gutter, x, py);
            EXPECT_TRUE(pixel == 0u || pixel == BrushPixel(*gutter, kCyanBrush)) << x << ", " << py;
            letterPixels += pixel == 0u ? 1 : 0;
        }
    EXPECT_GT(letterPixels, 5);
    EXPECT_EQ(PixelAt(*gutter, 84, taskRow->PaneY() + 2), BrushPixel(*gutter, kGreenBrush));  // no letter

    // The selected cell's frame is blue, the frame of the cell beside it white, and that
    // cell's left border black inside it.
    const ReportCell& selected = *secondTaskRow->Cells()[0];
    const ReportCell& beside = *secondTaskRow->Cells()[1];
    const int32_t rowMiddle = secondTaskRow->PaneY() + secondTaskRow->GetHeight() / 2;
    EXPECT_EQ(PixelAt(*cells, selected.ViewLeft() + 1, rowMiddle), BrushPixel(*cells, kBlueBrush));
    EXPECT_EQ(PixelAt(*cells, selected.ViewRight() - 2, rowMiddle), BrushPixel(*cells, kBlueBrush));
    EXPECT_EQ(PixelAt(*cells, beside.ViewLeft() + 1, rowMiddle), 0u);
    EXPECT_EQ(PixelAt(*cells, beside.ViewLeft() + 2, rowMiddle), BrushPixel(*cells, kWhiteBrush));
    EXPECT_EQ(PixelAt(*cells, beside.ViewRight() - 2, rowMiddle), BrushPixel(*cells, kWhiteBrush));

    // The notes cell is not allowed in a task loop: its label stands on blue.
    const ReportCell& notes = *taskRow->Cells()[2];
    EXPECT_EQ(notes.IsAllowed(), 0);
    EXPECT_EQ(PixelAt(*cells, notes.ViewRight() - 4, taskRow->PaneY() + 2), BrushPixel(*cells, kBlueBrush));
    EXPECT_EQ(taskRow->Cells()[0]->IsAllowed(), 1);
    // Right of the last cell the row is cleared to light grey.
    EXPECT_EQ(PixelAt(*cells, notes.ViewRight() + 20, y), BrushPixel(*cells, kLightGreyBrush));

    // Removing the selection leaves the frame white again.
    editor.ClearSelection();
    EXPECT_EQ(PixelAt(*cells, selected.ViewLeft() + 1, rowMiddle), BrushPixel(*cells, kWhiteBrush));
}

TEST_F(EditorDrawingTest, DrawingFromALineRedrawsThatRowAndTheRowsAfterIt)
{
    MakeEditor(kReportBodyKind);
    for (ReportLine* line = body.Root()->FirstLine(); line; line = line->NextLine())
        PlaceSideBySide(*line);
    model->LayOut();
    cells->RePaint();
    win::user::PumpUntilIdle();
    // Paint every row's cells over in grey, then redraw from the second task row on.
    for (ReportLine* line = body.Root()->FirstLine(); line; line = line->NextLine())
        FillArea(*cells, kGreyBrush, PaneArea{0, line->PaneY() + line->GetHeight(), 400, line->PaneY()});
    ReportPosition from;
    from.SetLine(secondTaskRow);
    body.Root()->DrawCells(*cells, &from, kReportBodyKind);
    auto inside = [&](const ReportLine& line) {
        const ReportCell& cell = *line.Cells()[0];
        return PixelAt(*cells, cell.ViewLeft() + 10, line.PaneY() + 2);
    };
    EXPECT_EQ(inside(*title), BrushPixel(*cells, kGreyBrush));
    EXPECT_EQ(inside(*taskRow), BrushPixel(*cells, kGreyBrush));
    EXPECT_EQ(inside(*secondTaskRow), BrushPixel(*cells, kWhiteBrush));
    EXPECT_EQ(inside(*projectRow), BrushPixel(*cells, kWhiteBrush));
    // A record naming a cell redraws every row.
    ReportPosition cell;
    cell.SetCell(taskRow->Cells()[0].get());
    body.Root()->DrawCells(*cells, &cell, kReportBodyKind);
    EXPECT_EQ(inside(*title), BrushPixel(*cells, kWhiteBrush));
}

}  // namespace
