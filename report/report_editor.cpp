/*
 * Shows one report definition in two side-by-side panes and turns mouse, key, scroll and command
 * input into changes of its selection, formats and sizes. Both panes forward their input to the
 * editor, which works through one shared model: the model holds the tree and the selection, while
 * the command object, the drag tracker and the format dialogs act on what it has selected. After a
 * change the editor has the model lay out again or repaints the panes, puts the edit bar back on
 * the selected cell, takes the focus back and calls the host's selection handler, as far as each
 * path needs it. The panes must exist before the model, and the model before the commands and the
 * drag, because each is built on references to the earlier ones.
 */
#include "report/report_editor.h"

#include "core/change_codes.h"
#include "core/focus_stack.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "core/pointer_set.h"
#include "platform/user/menus.h"
#include "report/cell_format_dialog.h"
#include "report/loop_through_dialog.h"
#include "report/reports_dialog.h"
#include "report/row_block_format_dialogs.h"
#include "report/report_text_output.h"
#include "report/text_output_file_dialog.h"
#include "files/file_kind.h"
#include "core/res_message.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_clipboard.h"
#include "report/report_edit_commands.h"
#include "report/report_editor_model.h"
#include "report/report_layout_drag.h"
#include "report/report_library.h"
#include "report/report_drawing.h"
#include "report/report_line.h"
#include "report/report_units.h"
#include "report/run_definition.h"

namespace {

// The Delete and F2 keys of the editor.
constexpr uint16_t kDeleteKey = 46;
constexpr uint16_t kF2Key = 113;
// How far one step of a scroll bar's arrows moves the page, in pixels.
constexpr int32_t kHorizontalLine = 25;
constexpr int32_t kVerticalLine = 20;

// The pointers of the shared set the panes show: the arrow, and the vertical and horizontal
// resize pointers over the size handles.
constexpr int16_t kArrowPointer = 0;
// ShowPointerAt uses this one in the margin pane, for a row's height handle and a loop's boundary
// alike.
constexpr int16_t kRowHeightPointer = 4;
constexpr int16_t kCellWidthPointer = 5;

// The pens of the width marker in the shared table.
constexpr int16_t kMarkerPen = 1;
constexpr int16_t kMarkerMiddlePen = 2;

// The brush the panes' backgrounds take from the shared table.
constexpr int16_t kPaneBrush = 9;

// TakeMenuCommand accepts these ids alone and AdjustMenus enables or greys the same ones. An id
// outside the list is refused on the menu route even when RunCommand knows it, as with
// PageBreakItem.
constexpr uint16_t kMenuItems[] = {ReportEditCommand::CutItem,        ReportEditCommand::CopyItem,
                                   ReportEditCommand::PasteItem,      ReportEditCommand::ClearItem,
                                   ReportEditCommand::DeleteItem,     ReportEditCommand::InsertBeforeItem,
                                   ReportEditCommand::InsertAfterItem};

}  // namespace

// ---- Panes ----

ReportEditorPane::ReportEditorPane(ReportEditor& editor, Part part) : ChildPane(&editor), editor_(editor), part_(part)
{
    ChangeBackground(GetBrush(kPaneBrush));
    EnableBorder(false);
}

long ReportEditorPane::Expose(const ExposeEvt&)
{
    // While painting is switched off the request is only noted in the model, so that the repaint
    // is not lost without a trace.
    if (!IsPaintEnabled()) {
        editor_.Model().SetRepaintPending(true);
        return 0;
    }
    if (part_ == Part::Margin) {
        editor_.Model().PaintGutter();
    } else {
        editor_.Model().PaintCells();
        // A report body has no marker; only the page pane of a header or footer draws it, and
        // after the cells, so that it lies on top of them.
        if (editor_.Mode() != kReportBodyKind)
            DrawWidthMarker();
    }
    return 0;
}

// A page header or footer shows where the printable width ends: three lines over the whole
// canvas, the middle one in the second pen of the shared table.
void ReportEditorPane::DrawWidthMarker()
{
    const Rectangle canvas = CanvasRect();
    // The x is taken from the body's width, whatever definition this editor shows, and moves left
    // by the scroll offset so that the marker stays at the same place on the paper.
    const int32_t x =
        canvas.Left() + CharsToDevice(RunDefinitionWidthChars(kReportBodyKind)) - editor_.Model().ScrollLeft();
    const int16_t pens[] = {kMarkerPen, kMarkerMiddlePen, kMarkerPen};
    for (int32_t i = 0; i < 3; ++i) {
        ChangePenByIndex(pens[i]);
        // The lines stand at x - 3, x - 2 and x - 1, so x = 600 gives 597, 598 and 599: the marker
        // ends just inside the width. The subtraction is done in 64 bits and cannot overflow for
        // an x near the lower limit.
        report_drawing::VerticalLine(*this, int64_t(x) - 3 + i, canvas.Bottom(), canvas.Top());
    }
    // The pane goes back to pen 0, so that later drawing does not take on the marker's pen.
    ChangePenByIndex(0);
}

long ReportEditorPane::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    // The trap that keeps a drag going is set by the editor's press methods, and only when the
    // press hits a size handle; other presses just select.
    if (part_ == Part::Margin)
        editor_.PressInMargin(event.Where());
    else
        editor_.PressInPage(event.Where());
    return 0;
}

long ReportEditorPane::MouseButtonUp(const MouseEvt& event)
{
    if (event.isLeftButton())
        editor_.Release(*this);
    return 0;
}

long ReportEditorPane::MouseDrag(const MouseEvt& event)
{
    editor_.DragTo(*this, event.Where());
    return 0;
}

long ReportEditorPane::MouseMove(const MouseEvt& event)
{
    editor_.ShowPointerAt(*this, event.Where());
    return 0;
}

long ReportEditorPane::MouseButtonDblClk(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    if (part_ == Part::Margin) {
        editor_.DoubleClickInMargin();
    } else {
        SetFocus();
        editor_.DoubleClickInPage(event.Where());
    }
    // The format dialog has closed by now and the layout may have moved under the pointer, so its
    // shape is worked out again.
    editor_.ShowPointerAt(*this, event.Where());
    return 0;
}

// Either pane may hold the focus, so both send their keys to the same editor methods, and typing
// works alike after a press in the margin or in the page.
long ReportEditorPane::KeyDown(const KeyEvt& event) { return editor_.TakeKeyDown(event); }
long ReportEditorPane::KeyUp(const KeyEvt& event) { return editor_.TakeKeyUp(event); }
long ReportEditorPane::Character(const KeyEvt& event) { return editor_.TakeCharacter(event); }

long ReportEditorPane::HorizScroll(const ScrollEvt& event)
{
    editor_.Scroll(false, event);
    return 0;
}

long ReportEditorPane::VertScroll(const ScrollEvt& event)
{
    editor_.Scroll(true, event);
    return 0;
}

long ReportEditorPane::FocusChange(const FocusChangeEvt& event)
{
    editor_.FocusReached(event.gainedFocus());
    return ChildPane::FocusChange(event);
}

// ---- The drag line ----

void DragLine::ShowAt(ChildPane& pane, const Rectangle& area)
{
    // The old line has to go before the new area is stored, since Hide finds it only through pane_
    // and area_.
    Hide();
    InvertArea(pane, area);
    pane_ = &pane;
    area_ = area;
}

void DragLine::Hide()
{
    // Inverting the same area twice restores its pixels, provided nothing was painted there in
    // between. A null pane_ means that no line is shown, so a second Hide does nothing instead of
    // drawing the line again.
    if (pane_)
        InvertArea(*pane_, area_);
    pane_ = nullptr;
}

// ---- The editor ----

ReportEditor::ReportEditor(::Window* parent, ChangeNode* parentNode, const EditBarParts& bar, int16_t mode,
                           const ::Window* dialogReference)
    : ChildPane(parent, parentNode), mode_(mode), bar_(mode == kReportBodyKind ? bar : EditBarParts{}),
      dialogOwner_(parent), dialogReference_(dialogReference)
{
    ChangeBackground(GetBrush(kPaneBrush));
    // Creation order matters: the model takes references to both panes, and the commands and the
    // drag take references to the model. The destructor takes them down in the reverse order.
    margin_ = std::make_unique<ReportEditorPane>(*this, ReportEditorPane::Part::Margin);
    page_ = std::make_unique<ReportEditorPane>(*this, ReportEditorPane::Part::Page);
    clipboard_ = std::make_unique<ReportClipboard>();
    model_ = std::make_unique<ReportEditorModel>(mode_, *this, *margin_, *page_, bar_);
    commands_ = std::make_unique<ReportEditCommands>(*model_, *clipboard_);
    drag_ = std::make_unique<ReportLayoutDrag>(*model_);
    // The Report Writer's editor is the open layout editor that the report library clears the
    // selection of and tells of a new active report.
    if (mode_ == kReportBodyKind)
        TheOpenLayoutEditor() = OpenLayoutEditor{this, model_.get(), clipboard_.get()};
    // The model exists by now, so this call also lays the tree out in the panes' sizes; Reload
    // then binds the definition and selects its first cell.
    ArrangePanes();
    margin_->Show();
    page_->Show();
    Reload();
    AttachEditBar(true);
    // On the focus stack, so that the focus comes back to the editor after a button, a menu
    // command or a dialog.
    SetFocus();
    FocusStack::Push(this);
}

ReportEditor::~ReportEditor()
{
    // The entry is cleared only while it still names this editor's model, so closing a header or
    // footer editor, or one that has been replaced, leaves another editor's entry alone.
    if (TheOpenLayoutEditor().model == model_.get())
        TheOpenLayoutEditor() = OpenLayoutEditor{};
    if (MenuTargetHost* host = MenuTargetHostCell()) {
        host->ReleaseCommandTarget(this);
        host->ReleaseMenuTarget(this);
    }
    AttachEditBar(false);
    (void)FocusStack::Remove(this);  // false when it was never pushed: nothing to take off
    // The selection is dropped while the model, the clipboard and both panes still exist; after
    // the resets below there would be nothing left to drop it from.
    model_->ClearSelection();
    drag_.reset();
    commands_.reset();
    model_.reset();
    clipboard_.reset();
    page_.reset();
    margin_.reset();
}

void ReportEditor::Reload()
{
    // The tree must be bound before it can be measured, and laid out before its first cell is
    // selected and painted.
    model_->BindAndReset();
    model_->Relayout(true);
    SelectFirstCell();
}

// A definition without a first row or without an ordinary cell in it is shown with nothing
// selected: nothing is wrong with it, so it gets no message.
void ReportEditor::SelectFirstCell()
{
    model_->ClearSelection();
    const ReportBlock* root = model_->Root();
    const ReportLine* first = root ? root->FirstLine() : nullptr;
    if (ReportCell* cell = first ? first->FirstRealCell() : nullptr)
        model_->SelectCell(cell);
    RepaintPanes();
}

void ReportEditor::ArrangePanes()
{
    // Moving the panes can bring a further size message and so a nested call; arranging_ makes
    // that call return at once. The null tests cover a size message that comes before both panes
    // are made.
    if (arranging_ || !margin_ || !page_)
        return;
    arranging_ = 1;
    const Rectangle canvas = CanvasRect();
    const int16_t width = canvas.Width();
    const int16_t height = canvas.Height();
    // The page pane takes what the margin leaves, but at least one pixel: an editor 500 wide gives
    // it 405, one 80 wide gives it 1, never a negative width.
    page_->MoveChild(kMarginWidth, 0, int16_t(width > kMarginWidth ? width - kMarginWidth : 1), height, true);
    const int16_t pageCanvas = page_->CanvasRect().Height();
    // Positions count from the bottom edge, and the page pane's horizontal scroll bar takes part
    // of its height. With a height of 400 and a page canvas of 383 the margin pane goes to y = 17
    // with height 383, so the tops line up and a row has the same y in both panes.
    margin_->MoveChild(0, int16_t(height - pageCanvas), kMarginWidth, pageCanvas, true);
    if (model_)
        model_->LayOut();
    arranging_ = 0;
}

void ReportEditor::RepaintPanes()
{
    margin_->RePaint();
    page_->RePaint();
    ShowStyleState();
}

const std::array<uint8_t, 3>& ReportEditor::GetStyleState()
{
    model_->GetStyleState();
    return model_->StyleStates();
}

void ReportEditor::ShowStyleState()
{
    if (selectionShown_)
        selectionShown_();
}

bool ReportEditor::RemapFonts() { return clipboard_ && clipboard_->RemapFonts(); }

void ReportEditor::AttachEditBar(bool on)
{
    // A header or footer editor has empty bar parts, so this returns at once and callers need not
    // look at the mode.
    CellEditPort* field = bar_.field;
    if (!field)
        return;
    if (on) {
        // This also serves as a refresh: commands and dialogs call it with true again to bring the
        // field up to date with the selected cell.
        field->Attach(this);
        field->EnableField(true);
        field->SetTextLimit(80);
        for (EditBarButtonPort* button : {bar_.okButton, bar_.cancelButton})
            if (button)
                button->SetCommandListener(this);
        const ReportCell* cell = model_->SelectedCell();
        // Only a text cell's own text is put in the field; another kind of cell, or no selected
        // cell, leaves it empty.
        field->SetFieldText(cell && cell->ContentKind() == RecordKind::Text ? cell->Text().Text() : "");
    } else {
        field->Detach(this);
        for (EditBarButtonPort* button : {bar_.okButton, bar_.cancelButton})
            if (button) {
                button->ShowButton(false);
                // The listener is taken off only if it is still this editor, so that another one
                // which has since taken over the button keeps receiving its commands.
                if (button->Listener() == this)
                    button->SetCommandListener(nullptr);
            }
    }
}

void ReportEditor::ShowSelection()
{
    const Rectangle canvas = page_->CanvasRect();
    if (const ReportCell* cell = model_->SelectedCell()) {
        int32_t delta = 0;
        // With the canvas ending at 500 and the cell at 530 the view moves right by 32, leaving 2
        // pixels beside the cell. The right edge is tested first, so a cell wider than the canvas
        // is brought in by its right edge.
        if (canvas.Right() < cell->ViewRight())
            delta = cell->ViewRight() - canvas.Right() + 2;
        else if (cell->ViewLeft() < canvas.Left())
            delta = cell->ViewLeft() - canvas.Left() - 2;
        if (delta != 0)
            model_->ScrollTo(model_->ScrollTop(), model_->ScrollLeft() + delta);
    }
    const ReportCell* cell = model_->SelectedCell();
    if (const ReportLine* row = cell ? cell->Line() : model_->SelectedRow()) {
        // Scrolling down moves the rows up: a row under the canvas needs a larger scroll.
        int32_t delta = 0;
        // PaneY is the row's lower edge and y grows upward. With the canvas from 0 to 400, a row
        // at -30 gives a delta of 32; a row at 390 that is 25 high ends at 415 and gives -17.
        if (row->PaneY() < canvas.Bottom())
            delta = canvas.Bottom() - row->PaneY() + 2;
        else if (canvas.Top() < row->PaneY() + row->GetHeight())
            delta = canvas.Top() - (row->PaneY() + row->GetHeight()) - 2;
        if (delta != 0)
            model_->ScrollTo(model_->ScrollTop() + delta, model_->ScrollLeft());
    }
    RepaintPanes();
}

// ---- Presses ----

void ReportEditor::PressInMargin(Point point)
{
    // An edit under way is ended first, because the press may move the selection away from the
    // cell being typed into.
    model_->EndEdit();
    ReportBlock* root = model_->Root();
    if (!root)
        return;
    // Handles are tried in a fixed order: a row's height, the row itself, a loop's boundary, then
    // a bracket. Where two overlap the earlier one wins. A press that starts a drag leaves the
    // selection as it is.
    if (drag_->StartHeight(point)) {
        margin_->MouseTrap(true);
        MarkLibraryChanged();
        return;
    }
    if (ReportItem* hit = root->HitRowHandle(point); hit && hit->AsLine()) {
        model_->SelectRow(hit->AsLine());
    } else if (drag_->StartBoundary(point)) {
        margin_->MouseTrap(true);
        MarkLibraryChanged();
        return;
    } else if (ReportItem* bracket = root->HitGutter(point); bracket && bracket->AsLine()) {
        ReportLine* row = bracket->AsLine();
        // The old selection goes before the block is looked up, so a bracket without a block at
        // this x leaves nothing selected. A press that hits no handle or bracket at all keeps the
        // selection.
        model_->ClearSelection();
        if (ReportBlock* block = root->FindBlock(row, row->LevelMaskAt(point.X())))
            model_->SelectBlock(block);
    } else {
        return;
    }
    RepaintPanes();
}

void ReportEditor::PressInPage(Point point)
{
    model_->EndEdit();
    ReportBlock* root = model_->Root();
    if (!root)
        return;
    if (drag_->StartWidth(point)) {
        page_->MouseTrap(true);
        MarkLibraryChanged();
        return;
    }
    // Unlike in the margin, a press beside the cells clears the selection. The width handle is
    // tested before this, so resizing a cell does not lose it.
    model_->ClearSelection();
    if (ReportItem* hit = root->HitCell(point); hit && hit->AsLine())
        if (ReportCell* cell = hit->AsLine()->CellAt(point))
            model_->SelectCell(cell);
    RepaintPanes();
}

void ReportEditor::DragTo(ReportEditorPane& pane, Point point)
{
    // Height and boundary drags belong to the margin pane and width drags to the page pane.
    // Movement reported by the other pane, or with no drag running, is ignored.
    const bool ownDrag = pane.Role() == ReportEditorPane::Part::Margin
                             ? drag_->HeightRow() != nullptr || drag_->BoundaryBlock() != nullptr
                             : drag_->WidthCell() != nullptr;
    if (!ownDrag)
        return;
    dragLine_.Hide();  // before anything is painted over it
    if (drag_->MoveTo(point, pane.CanvasRect())) {
        if (const ReportCell* cell = drag_->WidthCell())
            (void)model_->RemeasureRowOf(*cell);  // a cell's width changes its row alone
        else
            model_->Relayout(false);
        margin_->Update();  // the new size shows while the button is still down
        page_->Update();
    }
    // Across the page pane where the pointer is: a row's edge or boundary, or a cell's edge.
    const Rectangle canvas = page_->CanvasRect();
    // The line is drawn in the page pane even when the point comes from the margin pane. Its y can
    // be used unchanged because ArrangePanes gives both canvases the same height and lines up
    // their tops.
    if (drag_->WidthCell())
        dragLine_.ShowAt(*page_, Rectangle(point.X(), canvas.Bottom(), 1, canvas.Height()));
    else
        dragLine_.ShowAt(*page_, Rectangle(canvas.Left(), point.Y(), canvas.Width(), 1));
    ShowPointerAt(pane, point);
}

void ReportEditor::Release(ReportEditorPane& pane)
{
    if (!drag_->Running())
        return;
    // The line is inverted away before the repaint below; taking it away afterwards would draw it
    // onto the fresh picture instead. The scroll ranges wait until here, so that they do not
    // change during the drag.
    dragLine_.Hide();
    drag_->End();
    pane.MouseTrap(false);
    model_->UpdateScrollRanges();
    RepaintPanes();
}

void ReportEditor::ShowPointerAt(ReportEditorPane& pane, Point point)
{
    int16_t pointer = kArrowPointer;
    if (pane.Role() == ReportEditorPane::Part::Margin) {
        // A running drag keeps the resize pointer even when the mouse has left the handle, which
        // happens as soon as the size stops following it.
        if (drag_->HeightRow() || drag_->BoundaryBlock() || drag_->OverHeightHandle(point) ||
            drag_->OverBoundaryHandle(point))
            pointer = kRowHeightPointer;
    } else if (drag_->WidthCell() || drag_->OverWidthHandle(point)) {
        pointer = kCellWidthPointer;
    }
    if (const Pointer* shape = GetMousePointer(pointer))
        pane.ChangePointer(*shape);
}

// ---- Double-clicks and the format dialogs ----

void ReportEditor::DoubleClickInMargin()
{
    if (model_->SelectedRow() || model_->SelectedBlock())
        FormatSelection();
    else
        EditReportSettings();
}

void ReportEditor::DoubleClickInPage(Point point)
{
    ReportBlock* root = model_->Root();
    if (!root)
        return;
    // The cell under the pointer is looked up afresh, so the dialog opens for what was
    // double-clicked and not for an earlier selection; a miss leads to the report's settings.
    model_->ClearSelection();
    ReportItem* hit = root->HitCell(point);
    ReportCell* cell = hit && hit->AsLine() ? hit->AsLine()->CellAt(point) : nullptr;
    if (!cell) {
        RepaintPanes();
        EditReportSettings();
        return;
    }
    model_->SelectCell(cell);
    RepaintPanes();
    FormatSelection();
}

long ReportEditor::MouseButtonDblClk(const MouseEvt& event)
{
    if (event.isLeftButton())
        EditReportSettings();
    return 0;
}

void ReportEditor::FormatSelection()
{
    // Typing is ended before a dialog opens on the cell, so that the edit field and the dialog do
    // not work on it at the same time.
    model_->EndEdit();
    if (ReportCell* cell = model_->SelectedCell()) {
        CellFormatDialog dialog(dialogOwner_, *cell, mode_, dialogReference_);
        (void)dialog.Show();  // its changes are on the cell already
    } else if (ReportLine* row = model_->SelectedRow()) {
        RowFormatDialog dialog(dialogOwner_, *row, mode_, dialogReference_);
        (void)dialog.Show();
    } else if (ReportBlock* block = model_->SelectedBlock()) {
        BlockFormatDialog dialog(dialogOwner_, *block, mode_, dialogReference_);
        (void)dialog.Show();
    } else {
        return;
    }
    ShowFormatted();
}

void ReportEditor::ShowFormatted()
{
    MarkLibraryChanged();
    AttachEditBar(true);  // the field shows the selected cell's text as the dialog left it
    SetFocus();
    // A cell's format reaches its row alone; a row's or a loop's the whole definition.
    if (const ReportCell* cell = model_->SelectedCell())
        (void)model_->RemeasureRowOf(*cell);
    else
        model_->Relayout(false);
    ShowStyleState();
}

void ReportEditor::EditReportSettings()
{
    if (mode_ != kReportBodyKind)
        return;
    model_->EndEdit();
    const bool accepted = EditActiveReportSettings(dialogOwner_, this);
    // The dialog may have taken the focus and the edit bar, so both are restored whether or not it
    // was accepted; the change is broadcast only on acceptance.
    AttachEditBar(true);
    SetFocus();
    if (accepted)
        BroadcastChange(this, change_codes::kReportsChanged, -1);
}

void ReportEditor::MarkLibraryChanged() const
{
    GetFilesServices().markSetupFileChanged(mode_ == kReportBodyKind ? SetupLibraryBit::Reports
                                                                     : SetupLibraryBit::HeadersFooters);
}

// ---- Scrolling ----

void ReportEditor::Scroll(bool vertical, const ScrollEvt& event)
{
    const int32_t old = vertical ? model_->ScrollTop() : model_->ScrollLeft();
    const int32_t line = vertical ? kVerticalLine : kHorizontalLine;
    const int32_t page = vertical ? model_->VerticalStep() : model_->HorizontalStep();
    int32_t position = old;
    // From 100, a line down gives 120 vertically and 125 horizontally; a page uses the model's own
    // step. No limit is applied here: a line up from 10 hands -10 to ScrollTo.
    if (event.isLineUp())
        position -= line;
    else if (event.isLineDown())
        position += line;
    else if (event.isPageUp())
        position -= page;
    else if (event.isPageDown())
        position += page;
    else if (event.isThumbPosition())
        position = event.Position();
    else
        return;  // the thumb being dragged, or the end of a scroll: the view moves on release
    if (position == old)
        return;
    if (vertical)
        model_->ScrollTo(position, model_->ScrollLeft());
    else
        model_->ScrollTo(model_->ScrollTop(), position);
    RepaintPanes();
    SetFocus();
}

// ---- Keys ----

long ReportEditor::TakeKeyDown(const KeyEvt& event)
{
    if (event.isSysKey())
        return ChildPane::KeyDown(event);
    switch (event.VirtualKey()) {
    case kTabKey:
        (void)model_->EditFieldKeyDown(event);  // a move left or right by the Shift key
        ShowSelection();
        return 0;
    // The model has to see Shift go down and, in TakeKeyUp, come up again, since Tab's direction
    // depends on it. The key still goes on to the base class.
    case kShiftKey:
        (void)model_->EditFieldKeyDown(event);
        return ChildPane::KeyDown(event);
    case kLeftKey:
    case kUpKey:
    case kRightKey:
    case kDownKey:
        model_->MoveSelection(event.VirtualKey());
        ShowSelection();
        return 0;
    case kDeleteKey:
        if (ReportCell* cell = model_->SelectedCell()) {
            model_->EndEdit();  // nothing saved: the cancel below empties the cell
            model_->CancelEdit();
            MarkLibraryChanged();
            (void)model_->RemeasureRowOf(*cell);
        }
        return 0;
    case kF2Key:
        // F2 starts typing without a first character; TakeCharacter starts it with the one that
        // was typed.
        model_->StartTyping(nullptr);
        return ChildPane::KeyDown(event);
    case kEnterKey:
        FormatSelection();
        return 0;
    default:
        return ChildPane::KeyDown(event);
    }
}

long ReportEditor::TakeKeyUp(const KeyEvt& event)
{
    (void)model_->EditFieldKeyUp(event);
    return ChildPane::KeyUp(event);
}

long ReportEditor::TakeCharacter(const KeyEvt& event)
{
    const char c = event.ASCII();
    // The cast keeps accented letters: where char is signed, code 233 reads as -23 and would count
    // as below the space. Real control codes, such as 8 for Backspace, go to the base class.
    if (event.isSysKey() || static_cast<unsigned char>(c) < ' ')
        return ChildPane::Character(event);
    const char typed[2] = {c, '\0'};
    model_->StartTyping(typed);
    page_->RePaint();
    return 0;
}

void ReportEditor::FocusReached(bool gained)
{
    MenuTargetHost* host = MenuTargetHostCell();
    if (!host)
        return;
    // Only a report body becomes the frame's target, while any loss of focus releases it. When the
    // focus passes from one pane to the other, Windows reports the loss before the gain, so the
    // editor ends up as the target again.
    if (gained && mode_ == kReportBodyKind) {
        host->SetCommandTarget(this);
        host->SetMenuTarget(this);
    } else if (!gained) {
        host->ReleaseCommandTarget(this);
        host->ReleaseMenuTarget(this);
    }
}

long ReportEditor::FocusChange(const FocusChangeEvt& event)
{
    FocusReached(event.gainedFocus());
    return ChildPane::FocusChange(event);
}

// ---- Painting and size ----

// The two panes cover the editor: it has nothing of its own to paint.
long ReportEditor::Expose(const ExposeEvt&) { return 0; }

long ReportEditor::ReSize(const ReSizeEvt&)
{
    ArrangePanes();
    return 0;
}

// ---- The edit field ----

long ReportEditor::EditChange(const ControlEvt&)
{
    model_->TakeFieldText();
    return 0;
}

bool ReportEditor::EditFieldKeyDown(const KeyEvt& event)
{
    const bool taken = model_->EditFieldKeyDown(event);
    // The selection is scrolled into view only when the model took the key; any other key is left
    // to the field.
    if (taken)
        ShowSelection();
    return taken;
}

bool ReportEditor::EditFieldKeyUp(const KeyEvt& event) { return model_->EditFieldKeyUp(event); }

// ---- Commands ----

bool ReportEditor::RunCommand(uint16_t id)
{
    namespace cmd = ReportEditCommand;
    // A menu item and its button have different ids but share one case, so both run the same
    // command and get the same clean-up after the switch.
    switch (id) {
    case cmd::CutItem:
    case cmd::CutButton:
        commands_->CutSelection();
        break;
    case cmd::CopyItem:
    case cmd::CopyButton:
        commands_->CopySelection();
        break;
    case cmd::PasteItem:
    case cmd::PasteButton:
        commands_->PasteSelection();
        break;
    case cmd::ClearItem:
        commands_->ClearSelection();
        break;
    case cmd::DeleteItem:
    case cmd::DeleteButton:
        commands_->DeleteSelection();
        break;
    case cmd::InsertBeforeItem:
    case cmd::InsertBeforeButton:
        commands_->InsertRow(true);
        break;
    case cmd::InsertAfterItem:
    case cmd::InsertAfterButton:
        commands_->InsertRow(false);
        break;
    case cmd::PageBreakItem:
        commands_->InsertPageBreak();
        break;
    case cmd::JustifyLeftButton:
        commands_->ApplyToSelection(ReportProperty::JustifyLeft, 1);
        break;
    case cmd::JustifyCentreButton:
        commands_->ApplyToSelection(ReportProperty::JustifyCentre, 1);
        break;
    case cmd::JustifyRightButton:
        commands_->ApplyToSelection(ReportProperty::JustifyRight, 1);
        break;
    case cmd::BordersButton:
        commands_->ToggleBorders();
        break;
    case cmd::TextFileItem:
        OutputToTextFile();
        break;
    case cmd::LoopThroughButton:
        // LoopThrough calls this back with the row's block, so the dialog opens only once the
        // command has found a row to work on.
        commands_->LoopThrough([this](ReportBlock& block) {
            LoopThroughDialog dialog(this, block);
            (void)dialog.Show();  // the chosen kind tells OK from Cancel
            return dialog.ChosenKind();
        });
        break;
    default:
        // An unknown id returns before the clean-up below, so the focus and the edit field stay
        // untouched for whoever handles it.
        return false;
    }
    AttachEditBar(true);
    SetFocus();
    ShowStyleState();
    return true;
}

// The name is asked first: an empty one is refused with its message, a cancel shows nothing.
// The output lays the body out for an unbroken page and puts the page layout back; the editor
// then shows its report at the screen's scale again.
void ReportEditor::OutputToTextFile()
{
    TextOutputFileDialog dialog(this);
    (void)dialog.Show();  // the name and the cancelled flag tell how it ended
    SetFocus();
    AttachEditBar(true);
    if (!dialog.FileName().empty())
        (void)OutputReportToTextFile(dialog.FileName().c_str(), this, this);  // failures shown there
    else if (!dialog.Cancelled())
        ShowError(file_kind_text::NoFileName);
    // This runs after a cancel or a refused name too, so the layout is brought back to the
    // screen's on each path.
    model_->Relayout(false);
}

bool ReportEditor::TakeCommand(uint16_t id)
{
    switch (id) {
    case kEditBarOkId:
        // The edit bar's OK and Cancel end an edit and are answered here; they do not reach
        // RunCommand, and so do not attach the field again.
        model_->EndEdit();
        return true;
    case kEditBarCancelId:
        model_->CancelEdit();
        RepaintPanes();
        return true;
    default:
        return RunCommand(id);
    }
}

bool ReportEditor::TakeMenuCommand(const MenuCommandEvt& event)
{
    const uint16_t item = event.GetItemID();
    for (uint16_t own : kMenuItems)
        if (own == item)
            return RunCommand(item);
    return false;
}

void ReportEditor::AdjustMenus(win::HMENU bar)
{
    // The items are found by id, in submenus as well. EnableMenuItem reports an id missing from
    // this menu bar through its result alone, so ignoring that result is harmless.
    for (uint16_t item : kMenuItems)
        (void)win::EnableMenuItem(
            bar, item, win::MF_BYCOMMAND | (commands_->ItemEnabled(item) ? win::MF_ENABLED : win::MF_GRAYED));
}

void ReportEditor::Notify(const ChangeRecord& record)
{
    // The model handles the record first, so that SelectFirstCell looks at the tree as the model
    // has left it; the base class gets the record last.
    model_->Notify(record.code, record.argument);
    if (record.code == 98)
        SelectFirstCell();
    ChildPane::Notify(record);
}
