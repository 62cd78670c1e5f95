// The layout editor's model on real panes: the scroll ranges of a body and of a page header,
// the keys typed into the edit bar's field, and what each change broadcast makes it do.
#include <algorithm>
#include <string>

#include "report/report_units.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;

// Reads the range back from the window's own scroll bar, so a test can hold it against the model's
// maximum. Both values start at -1, so a call that fills in nothing fails the check on the
// minimum.
int16_t ScrollMaximum(const ::Window& pane, bool vertical)
{
    int16_t minimum = -1;
    int16_t maximum = -1;
    win::GetScrollRange(pane.Handle(), vertical ? win::SB_VERT : win::SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    return maximum;
}

class EditorScrollTest : public EditorTest {};

// The maximum is the layout's height plus the space left free under the last row, less the canvas
// height. That space is 30 in a body and 1 in a header, so a canvas 100 high would give this body
// 160 + 30 - 100 = 90.
TEST_F(EditorScrollTest, ABodyScrolls30UnitsPastItsLastRowAndAHeaderOne)
{
    // Five rows of 25 from 30, each followed by one unit: the layout ends at 160.
    ReportEditorModel& editor = MakeEditor(kReportBodyKind, 400, 116);
    const int16_t height = cells->CanvasRect().Height();
    const int16_t width = cells->CanvasRect().Width();
    EXPECT_EQ(editor.LayoutHeight(), 160);
    EXPECT_EQ(editor.VerticalMaximum(), 160 + 30 - height);
    EXPECT_EQ(ScrollMaximum(*cells, true), 160 + 30 - height);
    EXPECT_EQ(editor.VerticalStep(), height / 5);
    EXPECT_EQ(editor.HorizontalStep(), width / 5);
    // A position far past the end is held to the maximum. Pane coordinates grow upwards and PaneY
    // is a row's lower edge, so at the end of the range the last row stands 31 units up.
    editor.ScrollTo(10000, 0);
    EXPECT_EQ(editor.ScrollTop(), editor.VerticalMaximum());
    const ReportLine& last = *body.Root()->LastLine();
    EXPECT_EQ(last.PaneY(), 30 + 1);  // 30 units below the row's own unit of space
    EXPECT_EQ(last.InView(), 1);

    // The reference editor belongs to the model destroyed here and must not be used below this
    // line.
    model.reset();
    ReportEditorModel& headerEditor = MakeEditor(kPageHeaderKind, 400, 60);
    const int16_t headerHeight = cells->CanvasRect().Height();
    EXPECT_EQ(headerEditor.LayoutHeight(), 1 + 2 * 26);
    EXPECT_EQ(headerEditor.VerticalMaximum(), 53 + 1 - headerHeight);
    headerEditor.ScrollTo(10000, 0);
    EXPECT_EQ(header.Root()->LastLine()->PaneY(), 1 + 1);
}

TEST_F(EditorScrollTest, AShortDefinitionDoesNotScrollAndTheScrollPositionGoesBackToTheTop)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind, 400, 116);
    editor.ScrollTo(50, 0);
    ASSERT_EQ(editor.ScrollTop(), 50);
    ReportBlock& root = *body.Root();
    // Each deletion moves the next child to the front, so Child(0) is asked for anew. One child
    // stays: the definition becomes short, not empty.
    while (root.ChildCount() > 1)
        root.DeleteChild(root.Child(0));
    editor.LayOut();
    EXPECT_EQ(editor.VerticalMaximum(), 0);
    EXPECT_EQ(editor.ScrollTop(), 0);
    EXPECT_EQ(ScrollMaximum(*cells, true), 0);
    // Without page columns the horizontal range still reaches 1.
    EXPECT_EQ(editor.HorizontalMaximum(), 1);
    EXPECT_EQ(ScrollMaximum(*cells, false), 1);
}

TEST_F(EditorScrollTest, PagesStandSideBySideWithAGapOf30)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind, 400, 116);
    layout.pagesAcross = 3;
    layout.width = 850;
    editor.UpdateScrollRanges();
    const int16_t width = cells->CanvasRect().Width();
    // Each page takes its width and a gap, and the gap after the last page is dropped: 3 * 880 -
    // 30 = 2610 units, less what the canvas already shows.
    EXPECT_EQ(editor.HorizontalMaximum(), 3 * (850 + 30) - width - 30);
    // A wide report (a fine printer's units) is kept whole in the model and as far as the
    // 16-bit bar reaches on it.
    layout.pagesAcross = 20;
    layout.width = 2400;
    editor.UpdateScrollRanges();
    // This is 48570 less the canvas width, more than a signed 16-bit number holds, so the model
    // keeps a wider value than the bar.
    EXPECT_EQ(editor.HorizontalMaximum(), 20 * 2430 - width - 30);
    EXPECT_EQ(ScrollMaximum(*cells, false), 32767);
    // 40000 lies past the end of the bar but inside the model's range, so the position is limited
    // by the model and not by the bar.
    editor.ScrollTo(0, 40000);
    EXPECT_EQ(editor.ScrollLeft(), 40000);
}

class EditorKeysTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ReportLine& first = *body.Root()->FirstLine();
        for (const char* text : {"b", "c"})
            AddCell(first, K::Text).SetText(text);
        first.Cells()[0]->SetText("a");
    }
    ReportCell* Cell(size_t index) const { return body.Root()->FirstLine()->Cells()[index].get(); }
    // Plays the part of the field: it takes the focus and offers the key to the model. No text
    // changes here, so a test that needs typed text sets it itself.
    void TypeInTheField()
    {
        win::SetFocus(bar.field->FieldWindow());
        EXPECT_FALSE(model->EditFieldKeyDown(Key('X')));  // a character: the edit bar's buttons show
    }
};

// An answer of true means the model used the key; false leaves it to the field. Shift is left to
// the field, yet the model remembers it from key-down to key-up, and that decides which way Tab
// goes.
TEST_F(EditorKeysTest, TabMovesRightAndShiftTabLeftUntilShiftIsReleased)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    editor.SelectCell(Cell(0));
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kTabKey)));
    EXPECT_EQ(editor.SelectedCell(), Cell(1));
    EXPECT_EQ(Cell(0)->IsSelected(), 0);
    EXPECT_EQ(Cell(1)->IsSelected(), 1);
    EXPECT_EQ(bar.field->GetText(), "b");
    EXPECT_FALSE(editor.EditFieldKeyDown(Key(kShiftKey)));
    EXPECT_TRUE(editor.ShiftHeld());
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kTabKey)));
    EXPECT_EQ(editor.SelectedCell(), Cell(0));
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kTabKey)));  // from the first cell: the row
    EXPECT_EQ(editor.SelectedCell(), nullptr);
    EXPECT_EQ(editor.SelectedRow(), body.Root()->FirstLine());
    EXPECT_FALSE(editor.EditFieldKeyUp(Key(kShiftKey, false)));
    EXPECT_FALSE(editor.ShiftHeld());
    editor.SelectCell(Cell(1));
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kTabKey)));
    EXPECT_EQ(editor.SelectedCell(), Cell(2));
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kTabKey)));  // the last cell stays
    EXPECT_EQ(editor.SelectedCell(), Cell(2));
}

// SelectCell keeps a copy of the cell's text. Enter empties the copy and leaves the cell as typed,
// while Escape writes it back into the cell and the field. Either way the buttons hide and the
// focus returns to the cells' pane.
TEST_F(EditorKeysTest, EnterKeepsTheTypedTextAndEscapeBringsBackTheSavedOne)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    editor.SelectCell(Cell(1));
    EXPECT_STREQ(editor.SavedText().Text(), "b");
    TypeInTheField();
    EXPECT_TRUE(bar.okButton->isVisible());
    EXPECT_TRUE(bar.cancelButton->isVisible());
    Cell(1)->SetText("typed");  // what the field's changes put into the cell
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kEnterKey)));
    EXPECT_STREQ(Cell(1)->Text().Text(), "typed");
    EXPECT_STREQ(editor.SavedText().Text(), "");
    EXPECT_FALSE(bar.okButton->isVisible());
    EXPECT_FALSE(bar.cancelButton->isVisible());
    EXPECT_EQ(win::GetFocus(), cells->Handle());

    editor.SelectCell(Cell(0));
    TypeInTheField();
    Cell(0)->SetText("oops");
    bar.field->SetText("oops");
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kEscapeKey)));
    EXPECT_STREQ(Cell(0)->Text().Text(), "a");
    EXPECT_EQ(bar.field->GetText(), "a");
    EXPECT_FALSE(bar.okButton->isVisible());
    EXPECT_EQ(win::GetFocus(), cells->Handle());
}

TEST_F(EditorKeysTest, SystemKeysAreLeftToTheField)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    editor.SelectCell(Cell(0));
    // The third argument makes this a system key, as with Alt held. A plain Tab would have moved
    // on to the next cell.
    EXPECT_FALSE(editor.EditFieldKeyDown(Key(kTabKey, true, true)));
    EXPECT_EQ(editor.SelectedCell(), Cell(0));
    EXPECT_FALSE(bar.okButton->isVisible());
}

// Neither selecting a header cell nor Escape writes to the edit field. The cell's own text is
// still saved on selection and put back.
TEST_F(EditorKeysTest, AHeaderEditorLeavesTheFieldAloneOnEscape)
{
    ReportEditorModel& editor = MakeEditor(kPageHeaderKind);
    ReportCell& title = *header.Root()->FirstLine()->Cells()[0];
    bar.field->SetText("elsewhere");
    editor.SelectCell(&title);
    EXPECT_EQ(bar.field->GetText(), "elsewhere");
    title.SetText("Changed");
    EXPECT_TRUE(editor.EditFieldKeyDown(Key(kEscapeKey)));
    EXPECT_STREQ(title.Text().Text(), "Page Header");
    EXPECT_EQ(bar.field->GetText(), "elsewhere");
}

class EditorNotifyTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        settings.TimeScale().SetOn(1);
        settings.SetManualDateRange(1);
        settings.SetManualStart(reporttest::At(2024, 1, 8));
        settings.SetManualFinish(reporttest::At(2024, 1, 12));
    }
    size_t FirstLineCells() const { return RealCells(*body.Root()->FirstLine()); }
    // The user's cells of a line, without the fillers and page markers of its placement.
    static size_t RealCells(const ReportLine& line)
    {
        return size_t(
            std::count_if(line.Cells().begin(), line.Cells().end(), [](const auto& cell) { return cell->IsReal(); }));
    }
};

TEST_F(EditorNotifyTest, TheTreeIsLaidOutAgainAtTheScreensUnitsAfterTheCodesThatChangeIt)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    ASSERT_EQ(editor.LayoutHeight(), 160);  // at the start-up 5 units per character
    for (int16_t code : {2, 3, 4, 5, 8, 9, 10, 43, 44, 45, 46, 75}) {
        // Both values are spoiled before every code, so a code that does nothing is caught even
        // when the one before it worked.
        layout.unitsPerCharacter = 5;
        layout.reportStart = -1;
        editor.Notify(code, -1);
        EXPECT_EQ(layout.unitsPerCharacter, 96 / 20) << code;
        // At 4 units per character a row of 5 characters is 20 units high instead of 25, and its
        // unit of space makes 21.
        EXPECT_EQ(editor.LayoutHeight(), 30 + 5 * 21) << code;
        EXPECT_EQ(layout.reportStart, reporttest::At(2024, 1, 8)) << code;
        EXPECT_EQ(FirstLineCells(), 1u) << code;  // without rebuilding the period cells
    }
    layout.unitsPerCharacter = 5;
    // The 5 is set once for all these codes: the first one to lay out again would turn it into 4
    // and be named in the failure.
    for (int16_t code : {0, 1, 6, 41, 84, 99, 100}) {
        editor.Notify(code, -1);
        EXPECT_EQ(layout.unitsPerCharacter, 5) << code;
    }
}

TEST_F(EditorNotifyTest, ALayoutChangeRebuildsThePeriodCellsOfATimeScaledBody)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    editor.Notify(42, -1);
    EXPECT_EQ(FirstLineCells(), 3u);
    EXPECT_EQ(settings.TimeScale().PeriodCount(), 4);  // Monday to Thursday: the finish is Friday's first minute
    // A header is never time-scaled.
    model.reset();
    // Time scaling is still on in the settings, so the single cell comes from the kind of
    // definition.
    MakeEditor(kPageHeaderKind);
    model->Notify(42, -1);
    EXPECT_EQ(RealCells(*header.Root()->FirstLine()), 1u);
}

TEST_F(EditorNotifyTest, TheCurrentReportChangingRebindsTheEditor)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    editor.SelectCell(body.Root()->FirstLine()->Cells()[0].get());
    editor.ScrollTo(0, 1);
    ReportTree other(true, kReportBodyKind);
    SetCurrentReportTree(&other);
    editor.Notify(98, -1);
    EXPECT_EQ(editor.Root(), other.Root());
    EXPECT_EQ(editor.SelectedCell(), nullptr);
    // The old tree outlives the switch, so the mark on its cell has to be taken off too.
    EXPECT_EQ(body.Root()->FirstLine()->Cells()[0]->IsSelected(), 0);
    EXPECT_EQ(editor.ScrollLeft(), 0);
    EXPECT_EQ(RealCells(*other.Root()->FirstLine()), 3u);  // laid out with its period cells
    // other ends with this test while body belongs to the fixture, so the current tree must not
    // stay on other.
    SetCurrentReportTree(&body);
}

TEST_F(EditorNotifyTest, ARepaintPutOffWhilePaintingWasDisabledIsMadeOnCode100)
{
    ReportEditorModel& editor = MakeEditor(kReportBodyKind);
    layout.unitsPerCharacter = 5;
    editor.Notify(100, -1);
    EXPECT_EQ(layout.unitsPerCharacter, 5);  // nothing was put off
    const bool before = IsPaintEnabled();    // SetPaintEnabled answers the new state, not the old
    SetPaintEnabled(false);
    // The paint asked for here finds painting disabled, so the model notes that it is still due.
    cells->RePaint();
    win::user::PumpUntilIdle();
    EXPECT_TRUE(editor.RepaintPending());
    SetPaintEnabled(before);
    editor.Notify(100, -1);
    EXPECT_EQ(layout.unitsPerCharacter, 4);
    EXPECT_FALSE(editor.RepaintPending());
    // Counted after the code and before the messages are handled, so the increase comes from
    // repaints that were still waiting.
    const int exposes = cells->exposes;
    win::user::PumpUntilIdle();
    EXPECT_GT(cells->exposes, exposes);  // both panes repainted
}

}  // namespace
