/*
 * Binds the current report tree of one kind, measures it, numbers its rows, places them in the
 * cell pane and repaints. Relayout is the full path: dates and character width, then MeasureAll,
 * LayOut, UpdateScrollRanges and PlaceTree, then the repaint. RemeasureRow is the short path for
 * one changed row and falls back to Relayout when the change reaches further. The selection is one
 * cell, row or block; arrow keys move it, and typing into a text cell goes through the edit bar's
 * field. Notify turns change codes into one of these layout paths.
 */
#include "report/report_editor_model.h"

#include <algorithm>

#include "core/pointer_set.h"
#include "draw/child_pane.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "platform/user/user.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_drawing.h"
#include "report/report_geometry.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report/report_tree.h"
#include "report/report_units.h"
#include "report/run_definition.h"
#include "report/time_scale_fitting.h"

namespace {

// Change codes after which the editor lays its tree out again.
bool RelaysOut(int16_t code)
{
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 43:
    case 44:
    case 45:
    case 46:
    case 75:
        return true;
    default:
        return false;
    }
}

// Notify tests RelaysOut before these three, so a code added to that switch as well would never
// reach its own branch.
constexpr int16_t kLayoutChanged = 42;
constexpr int16_t kCurrentReportChanged = 98;
constexpr int16_t kRepaintPutOff = 100;

// The model keeps 32-bit scroll positions and only the bar gets the shortened value: a scrollTop_
// of 40000 shows as 32767 while the tree is still placed at 40000.
int16_t ScrollBarValue(int32_t value) { return ClampToShort(value); }

}  // namespace

ReportEditorModel::ReportEditorModel(int16_t kind, ::Window& editor, ChildPane& gutterPane, ChildPane& cellPane,
                                     const EditBarParts& bar)
    : kind_(kind), editor_(&editor), gutter_(&gutterPane), cells_(&cellPane), bar_(bar)
{
    cells_->EnableHScroll(true);
    cells_->EnableVScroll(true);
}

int32_t ReportEditorModel::TopMargin() const { return kind_ == kReportBodyKind ? kBodyMargin : kHeaderFooterMargin; }

// ---- Binding and layout ----

void ReportEditorModel::BindAndReset()
{
    // The tree is laid out here but not measured. Emptying measured_ makes the next RemeasureRow
    // differ from PageNow() and compute everything, unless a Relayout has measured the new tree
    // first.
    ClearSelection();
    root_ = RunDefinitionRoot(kind_);
    scrollTop_ = 0;
    scrollLeft_ = 0;
    styleStates_ = {0, 0, 0};
    measured_.reset();
    if (ReportPageLayout* layout = CurrentPageLayout())
        PrepareReportDates(*layout);
    LayOut();
}

void ReportEditorModel::ForgetRemovedSelection()
{
    if (!root_) {
        selectedCell_ = nullptr;
        selectedRow_ = nullptr;
        selectedBlock_ = nullptr;
        return;
    }
    // The root is compared by itself, so a selected root is kept whatever Contains answers for the
    // block it is called on.
    if (selectedBlock_ && selectedBlock_ != root_ && !root_->Contains(selectedBlock_))
        selectedBlock_ = nullptr;
}

void ReportEditorModel::LayOut()
{
    // Positions start at the top margin, so layoutHeight_ already includes the room above the
    // first row. UpdateScrollRanges adds the margin a second time for the room below the last one.
    int32_t running = TopMargin();
    if (root_) {
        // The steps depend on this order: old loop marks go before new ones are set, and the row
        // kinds and positions are worked out on the marked tree. Nothing here measures cells, so a
        // changed row must have been arranged beforehand.
        root_->ResetLoopMarks();
        ForgetRemovedSelection();
        ReportLine* first = nullptr;
        ReportLine* last = nullptr;
        root_->MarkLoopBounds(first, last);
        root_->UpdateRowKind();
        root_->Layout(running);
    }
    layoutHeight_ = running;
    UpdateScrollRanges();
}

void ReportEditorModel::PlaceTree()
{
    // RemeasureRow reads InView and PaneY after this has run, so a change to the scroll positions
    // or row positions has to end here before a row's place in the pane is used.
    if (!root_)
        return;
    root_->PlaceInView(AreaOf(cells_->CanvasRect()), scrollTop_, scrollLeft_);
    root_->UpdateGrips();  // the loops' boundary handles where the rows now stand
}

void ReportEditorModel::UpdateScrollRanges()
{
    // The sums below are done in 64 bits and clamped afterwards, so a very long or wide definition
    // cannot wrap into a negative range.
    const Rectangle drawable = cells_->CanvasRect();
    const int64_t width = drawable.Width();
    const int64_t height = drawable.Height();
    int64_t pagesAcross = 0;
    int64_t pageWidth = ReportPageLayout{}.width;
    if (const ReportPageLayout* layout = CurrentPageLayout()) {
        pagesAcross = layout->pagesAcross;
        pageWidth = layout->width;
    }
    // Pages stand side by side with a gap of 30 device units.
    const int64_t horizontal = pagesAcross * (pageWidth + 30) - width - 30;
    // Two pages 800 wide in a pane of 600 give 2 * 830 - 600 - 30 = 1030; the last 30 is the gap
    // that does not follow the final page. With no page layout the sum is negative and the maximum
    // becomes 1, never 0.
    horizontalMaximum_ = int32_t(std::clamp<int64_t>(horizontal, 1, INT32_MAX));
    // A body whose layoutHeight_ is 1030, in a pane 400 high, can scroll 1030 + 30 - 400 = 660. A
    // definition that fits gives 0 and goes back to the top.
    const int64_t vertical = int64_t(layoutHeight_) + TopMargin() - height;
    verticalMaximum_ = int32_t(std::clamp<int64_t>(vertical, 0, INT32_MAX));
    if (vertical <= 0)
        scrollTop_ = 0;
    scrollTop_ = std::clamp(scrollTop_, 0, verticalMaximum_);
    scrollLeft_ = std::clamp(scrollLeft_, 0, horizontalMaximum_);
    // One scroll step is a fifth of the pane: 120 units for a pane 600 wide.
    horizontalStep_ = int16_t(width / 5);
    verticalStep_ = int16_t(height / 5);
    // The bars hold 16-bit ranges: a longer definition scrolls to the end of what they hold.
    cells_->SetScrollRange(false, 0, ScrollBarValue(horizontalMaximum_));
    // Ranges go to the bars before positions, because a scroll bar holds a position to the range
    // it has at that moment.
    cells_->SetScrollRange(true, 0, ScrollBarValue(verticalMaximum_));
    cells_->SetScrollPosition(false, ScrollBarValue(scrollLeft_));
    cells_->SetScrollPosition(true, ScrollBarValue(scrollTop_));
    PlaceTree();
}

void ReportEditorModel::ScrollTo(int32_t top, int32_t left)
{
    // The limits are those of the last UpdateScrollRanges, so a changed tree needs LayOut before
    // it is scrolled. No repaint is requested here; that is left to the caller.
    scrollTop_ = std::clamp(top, 0, verticalMaximum_);
    scrollLeft_ = std::clamp(left, 0, horizontalMaximum_);
    cells_->SetScrollPosition(false, ScrollBarValue(scrollLeft_));
    cells_->SetScrollPosition(true, ScrollBarValue(scrollTop_));
    PlaceTree();
}

void ReportEditorModel::Relayout(bool rebuildPeriodCells)
{
    // The earlier pointer state is kept and put back at the end, so a Relayout inside another busy
    // operation does not end the busy pointer early.
    const bool wasBusy = SetBusyPointer(editor_, true);
    ReportPageLayout* layout = CurrentPageLayout();
    if (layout) {
        PrepareReportDates(*layout);
        // A twentieth of an inch per character, in whole units: 96 pixels per inch give 4. It is
        // set before MeasureAll because it is part of what measured_ records.
        layout->unitsPerCharacter = cells_->GetPixelsPerInch().X() / 20;
    }
    const ReportSettings* settings = CurrentReportSettings();
    // Period cells exist to be rebuilt only in a body whose time scale is on. It happens before
    // MeasureAll so that the new cells are measured too.
    if (rebuildPeriodCells && root_ && kind_ == kReportBodyKind && settings && settings->TimeScale().IsOn())
        root_->RebuildPeriodCells();
    MeasureAll();
    LayOut();
    gutter_->RePaint();
    cells_->RePaint();
    editor_->RePaint();
    (void)SetBusyPointer(editor_, wasBusy);  // back to the pointer shown before
}

ReportEditorModel::MeasuredPage ReportEditorModel::PageNow()
{
    const ReportPageLayout* layout = CurrentPageLayout();
    // Without a layout the default width of -1 is returned, which does not match a real page.
    if (!layout)
        return MeasuredPage{};
    return MeasuredPage{layout->width,
                        layout->unitsPerCharacter,
                        layout->pagesAcross,
                        {layout->topMargin, layout->bottomMargin, layout->leftMargin, layout->rightMargin}};
}

void ReportEditorModel::MeasureAll()
{
    // The page is noted after the measuring, since the measuring itself may change the layout.
    // Noted before, it could differ from PageNow() at once and send each single-row change through
    // Relayout.
    PrepareRunDefinition(kind_);
    measured_ = PageNow();
}

ReportEditorModel::Remeasured ReportEditorModel::RemeasureRow(ReportLine& row)
{
    // The tests below stop at the first one that holds, so the layout's width is read only once
    // the layout is known to exist.
    ReportPageLayout* layout = CurrentPageLayout();
    // A print run or a text output may have measured another definition on the shared page
    // layout since, or the page setup given the body another width.
    bool everything = !layout || !root_ || !root_->Contains(&row) || measured_ != PageNow() ||
                      layout->width != CharsToDevice(RunDefinitionWidthChars(kind_));
    const ReportSettings* settings = CurrentReportSettings();
    if (!everything && kind_ == kReportBodyKind && settings && settings->TimeScale().IsOn()) {
        // The groups' widths place every time-scaled row: when they change, every row moves.
        const TimeScaleFit fit = FitTimeScaleGroups(*root_);
        // Either result affects rows other than the changed one, so arranging this row alone would
        // leave the others at outdated widths.
        everything = fit.widthsChanged || fit.overflowAccepted;
    }
    if (!everything) {
        // The row is arranged first because its new cells decide the tree's column count. If the
        // page layout has 2 pages across and the tree now needs 3, or only 1, the other rows'
        // padding is wrong and everything is measured again.
        row.ArrangeCells(layout, kind_);
        // The other rows are padded to the page columns the definition needed before.
        everything = root_->GetColumnCount() != layout->pagesAcross;
    }
    if (everything) {
        // The period cells are kept: a change to one row does not alter which periods the report
        // shows.
        Relayout(false);
        return Remeasured::Everything;
    }
    // LayOut follows the padding and also places the tree, so the InView and PaneY read below are
    // the new ones.
    row.PadToColumns(layout);
    LayOut();
    if (row.InView()) {
        // The row's band across the cell pane, its frame lines included.
        const Rectangle canvas = cells_->CanvasRect();
        // Pane coordinates grow upwards. A row at 100 with height 20 gives a band from 98 to 122,
        // cut to the canvas. The cut comes before the narrowing to 16 bits, so a row far outside
        // the pane cannot wrap, and an empty band is not repainted.
        const int32_t bottom = std::max<int32_t>(row.PaneY() - 2, canvas.Bottom());
        const int32_t top = std::min<int32_t>(row.PaneY() + row.GetHeight() + 2, canvas.Top());
        if (bottom < top)
            cells_->RePaintRect(Rectangle(canvas.Left(), int16_t(bottom), canvas.Width(), int16_t(top - bottom)));
    }
    return Remeasured::RowOnly;
}

ReportEditorModel::Remeasured ReportEditorModel::RemeasureRowOf(const ReportCell& cell)
{
    if (ReportLine* row = cell.Line())
        return RemeasureRow(*row);
    Relayout(false);
    return Remeasured::Everything;
}

// ---- Selection ----

void ReportEditorModel::ClearSelection()
{
    if (selectedCell_) {
        // The flag changes before the frame is drawn, as in SelectCell, and a cell out of view is
        // not drawn at all. Rows and blocks only have their flag changed here.
        selectedCell_->SetSelected(0);
        if (selectedCell_->InView())
            selectedCell_->DrawSelectionFrame(*cells_);
    }
    if (selectedRow_)
        selectedRow_->SetSelected(0);
    if (selectedBlock_)
        selectedBlock_->SetSelected(0);
    selectedCell_ = nullptr;
    selectedRow_ = nullptr;
    selectedBlock_ = nullptr;
}

void ReportEditorModel::GetStyleState()
{
    if (const ReportCell* cell = selectedCell_) {
        // The values are inverted: a bold cell that is neither italic nor underlined gives 0, 1,
        // 1. For a row or block, a mixed property counts as not on and gives 1.
        styleStates_ = {uint8_t(cell->Bold() == 0), uint8_t(cell->Italic() == 0), uint8_t(cell->Underline() == 0)};
        return;
    }
    const ReportItem* item = selectedRow_ ? static_cast<const ReportItem*>(selectedRow_) : selectedBlock_;
    if (item)
        styleStates_ = {uint8_t(item->GetBold() != kPropertyOn), uint8_t(item->GetItalic() != kPropertyOn),
                        uint8_t(item->GetUnderline() != kPropertyOn)};
}

std::optional<int16_t> ReportEditorModel::SelectionJustification() const
{
    if (const ReportCell* cell = selectedCell_)
        return cell->Justification();
    if (const ReportLine* row = selectedRow_)
        return row->JustificationMixed() ? std::nullopt : std::optional<int16_t>(row->GetJustification());
    if (const ReportBlock* block = selectedBlock_)
        return block->JustificationMixed() ? std::nullopt : std::optional<int16_t>(block->GetJustification());
    return std::nullopt;
}

void ReportEditorModel::SelectCell(ReportCell* cell)
{
    // Each Select method clears first, so at most one of the three selection pointers is set. A
    // null argument therefore just removes the selection.
    ClearSelection();
    if (!cell)
        return;
    selectedCell_ = cell;
    cell->SetSelected(1);
    if (cell->InView())
        cell->DrawSelectionFrame(*cells_);
    // A cell of another content kind saves and shows an empty text.
    savedText_ = cell->ContentKind() == RecordKind::Text ? cell->Text() : String();
    ShowInField(savedText_);
}

void ReportEditorModel::SelectRow(ReportLine* row)
{
    ClearSelection();
    if (!row)
        return;
    selectedRow_ = row;
    row->SetSelected(1);
}

void ReportEditorModel::SelectBlock(ReportBlock* block)
{
    ClearSelection();
    if (!block)
        return;
    selectedBlock_ = block;
    block->SetSelected(1);
}

void ReportEditorModel::MoveSelection(uint16_t key)
{
    // The edit ends before the selection moves, whatever the key. EndEdit does not read the field;
    // the cell keeps the text it already holds.
    EndEdit();
    if (ReportCell* cell = selectedCell_) {
        switch (key) {
        case kLeftKey:
            // Left climbs outwards: previous cell, then the row, then its block, then the parent
            // blocks. Right goes back in only from a row to its first real cell. Where there is no
            // neighbour the selection stays as it is.
            if (ReportCell* previous = cell->PreviousCell())
                SelectCell(previous);
            else
                SelectRow(cell->Line());
            break;
        case kRightKey:
            if (ReportCell* next = cell->NextCell())
                SelectCell(next);
            break;
        case kUpKey:
            if (ReportCell* above = cell->CellAbove())
                SelectCell(above);
            break;
        case kDownKey:
            if (ReportCell* below = cell->CellBelow())
                SelectCell(below);
            break;
        default:
            break;
        }
    } else if (ReportLine* row = selectedRow_) {
        switch (key) {
        case kLeftKey:
            SelectBlock(row->Parent());
            break;
        case kRightKey:
            if (ReportCell* first = row->FirstRealCell())
                SelectCell(first);
            break;
        case kUpKey:
            if (ReportLine* previous = row->PreviousLine())
                SelectRow(previous);
            break;
        case kDownKey:
            if (ReportLine* next = row->NextLine())
                SelectRow(next);
            break;
        default:
            break;
        }
    } else if (ReportBlock* block = selectedBlock_) {
        if (key == kLeftKey && block->Parent())
            SelectBlock(block->Parent());
        else if (key == kUpKey && block->FirstLine())
            SelectRow(block->FirstLine());
        else if (key == kDownKey && block->LastLine())
            SelectRow(block->LastLine());
    }
}

void ReportEditorModel::ShowEditButtons(bool shown)
{
    // Either button may be absent from the bar, so each is tested separately.
    if (bar_.okButton)
        bar_.okButton->ShowButton(shown);
    if (bar_.cancelButton)
        bar_.cancelButton->ShowButton(shown);
}

void ReportEditorModel::ShowInField(const String& text)
{
    // The field is written for a report body only; selecting in a page header or footer leaves it
    // untouched.
    if (kind_ == kReportBodyKind && bar_.field)
        bar_.field->SetFieldText(text.Text());
}

void ReportEditorModel::EndEdit()
{
    editor_->SetFocus();
    savedText_.Clear();
    ShowEditButtons(false);
}

void ReportEditorModel::CancelEdit()
{
    if (selectedCell_) {
        // The saved text must still be in place here, so EndEdit, which empties it, cannot come
        // first.
        selectedCell_->SetText(savedText_.Text());
        ShowInField(savedText_);
    }
    ShowEditButtons(false);
    editor_->SetFocus();
}

void ReportEditorModel::StartTyping(const char* typed)
{
    ReportCell* cell = selectedCell_;
    if (kind_ != kReportBodyKind || !bar_.field)
        return;
    if (!cell || cell->ContentKind() != RecordKind::Text) {
        ShowInField(String());
        return;
    }
    // Saved again although SelectCell has done so, because an EndEdit in between empties
    // savedText_ while the cell stays selected.
    savedText_ = cell->Text();
    if (typed)
        cell->SetText(typed);
    ShowInField(cell->Text());
    // 999 lies beyond the 120 bytes TakeFieldText reads, so both ends of the selection land after
    // the last character and only the caret shows.
    bar_.field->SelectText(999, 999);
    ShowEditButtons(true);
    win::SetFocus(bar_.field->FieldWindow());
    GetFilesServices().markSetupFileChanged(SetupLibraryBit::Reports);
}

void ReportEditorModel::TakeFieldText()
{
    if (kind_ != kReportBodyKind || !bar_.field || !selectedCell_)
        return;
    // Room for 119 characters and the terminator; the size is passed along so that the read stays
    // within it.
    char text[120] = {};
    bar_.field->GetFieldText(text, int16_t(sizeof text));
    // Equal text returns early, which spares a remeasure that may recompute and repaint the whole
    // definition.
    if (CompareCase(selectedCell_->Text().Text(), text) == 0)
        return;
    selectedCell_->SetText(text);
    (void)RemeasureRowOf(*selectedCell_);
}

// ---- The edit bar's field and change broadcasts ----

bool ReportEditorModel::EditFieldKeyDown(const KeyEvt& event)
{
    if (event.isSysKey())
        return false;
    switch (event.VirtualKey()) {
    case kTabKey:
        // Tab acts as the right arrow and Shift+Tab as the left one, so Shift+Tab on a row's first
        // cell selects the row.
        MoveSelection(shiftHeld_ ? kLeftKey : kRightKey);
        return true;
    case kEnterKey:
        EndEdit();
        return true;
    case kShiftKey:
        // Shift is only noted and not taken, so the field still receives it for capitals.
        // EditFieldKeyUp clears the note.
        shiftHeld_ = 1;
        return false;
    case kEscapeKey:
        CancelEdit();
        return true;
    default:
        // Every other key shows the buttons, including those that change no text, and is left to
        // the field.
        ShowEditButtons(true);
        return false;
    }
}

bool ReportEditorModel::EditFieldKeyUp(const KeyEvt& event)
{
    if (event.VirtualKey() == kShiftKey)
        shiftHeld_ = 0;
    return false;
}

void ReportEditorModel::Notify(int16_t code, int32_t /*argument*/)
{
    if (RelaysOut(code)) {
        Relayout(false);
    } else if (code == kLayoutChanged) {
        Relayout(true);
    } else if (code == kCurrentReportChanged) {
        // BindAndReset takes the new tree without measuring it, so Relayout has to follow; it also
        // rebuilds the period cells for the new report.
        ClearSelection();
        BindAndReset();
        Relayout(true);
    } else if (code == kRepaintPutOff && repaintPending_) {
        // Cleared before the relayout, so a repaint put off while it runs is kept for the next
        // such code.
        repaintPending_ = 0;
        Relayout(false);
    }
}

// ---- Drawing ----

void ReportEditorModel::PaintGutter()
{
    // The background goes first, as filling it after the tree would cover the rows. Without a tree
    // the pane is plain grey.
    report_drawing::FillArea(*gutter_, report_drawing::kLightGreyBrush, AreaOf(gutter_->CanvasRect()));
    if (root_)
        root_->DrawGutter(*gutter_, kind_, 0);
}

void ReportEditorModel::PaintCells()
{
    report_drawing::FillArea(*cells_, report_drawing::kLightGreyBrush, AreaOf(cells_->CanvasRect()));
    if (root_)
        root_->DrawCells(*cells_, nullptr, kind_);
}
