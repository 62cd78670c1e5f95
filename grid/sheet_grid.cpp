// SheetGrid: construction and destruction, the hooks' defaults and their wrappers, the focus
// and activation protocol, and the loading of the shared edit field.
#include "grid/sheet_grid.h"

#include <algorithm>
#include <cstring>

#include "core/change_codes.h"
#include "draw/settings_fonts.h"
#include "frame/services/frame_services.h"
#include "grid/grid_axis.h"
#include "platform/user/user.h"

// Ends with the edit field shown, but nothing is attached here: the edit bar gets this grid as its
// client only when the grid gains the focus. Hooks such as RowCount are left to Initialize,
// because a constructor would reach only the defaults and not a derived class's overrides.
SheetGrid::SheetGrid(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, bool horizontalBar,
                     bool verticalBar, DrawSurface* pageSurface, uint16_t windowId)
    : ChildPane(parent, ownerNode, windowId, pageSurface), ownerNode_(ownerNode), editBar_(editBar)
{
    // A surface other than the screen's makes this an off-screen copy. From then on overrides_
    // decides about fixed rows and columns, the title row, the row titles and the space below the
    // last row.
    offScreen_ = Surface()->SurfaceKind() != kScreenSurface ? 1 : 0;
    if (!offScreen_) {
        overrides_.wholeColumnsOnly = 0;
        overrides_.wholeRowsOnly = 0;
    }
    titleBrush_ = offScreen_ ? 10 : 13;
    // The popup is of use only together with the field: LoadEditField, which shows its drop
    // button, returns at once when there is no field.
    if (!editBar_.field)
        editBar_.popup = nullptr;
    block_.hasHorizontalBar = horizontalBar ? 1 : 0;
    block_.hasVerticalBar = verticalBar ? 1 : 0;
    if (editBar_.field)
        editBar_.field->ShowField();
    (void)TakeTemplateFocusFlag();
}

// Takes this grid out of whatever may still hold a pointer to it: the timer service, the edit bar
// and the menu target host. The edit bar needs this only while active_ is set, since a loss of
// focus has already detached it otherwise.
SheetGrid::~SheetGrid()
{
    if (TimerService* service = TimerService::Existing())
        service->StopAllOf(this);
    marqueeTimer_ = 0;
    autoScrollTimer_ = 0;
    if (active_)
        DetachEditBar();
    if (MenuTargetHost* host = MenuTargetHostCell())
        host->ReleaseMenuTarget(this);
}

void SheetGrid::Initialize()
{
    if (closing_)
        return;
    if (block_.hasHorizontalBar) {
        EnableHScroll(true);
        ResetScrollBar(false);
    }
    if (block_.hasVerticalBar) {
        EnableVScroll(true);
        ResetScrollBar(true);
    }
    block_.rangeCount = 0;
    // A grid with cells starts at row 0, column 0 with one selection range. With no rows or no
    // columns the current cell is -1, -1 and there is no range; FillDropList, CellTextOf,
    // LoadEditField and CancelEdit all test for such negative positions.
    if (ColumnCount() > 0 && RowCount() > 0) {
        block_.reportedRow = block_.reportedColumn = 0;
        block_.currentRow = block_.currentColumn = 0;
        block_.ranges[0] = SelectionRange{0, 0, 0, 0, 0, 0};
        block_.rangeCount = 1;
    } else {
        block_.reportedRow = block_.reportedColumn = -1;
        block_.currentRow = block_.currentColumn = -1;
    }
    marqueeActive_ = 0;
    marqueeDrawn_ = 0;
    // A copy made for printing never takes the focus from the grid on the screen.
    if (!offScreen_)
        SetFocus();
}

// Takes an open edit and closes the grid for good; a second call does nothing. active_ stays set,
// so the edit bar is still attached afterwards and is released by a later loss of focus or by the
// destructor.
void SheetGrid::Shutdown()
{
    if (closing_)
        return;
    // Set before anything else, so that from here on Notify, LoadEditField and the gaining of
    // focus do nothing.
    closing_ = 1;
    if (!active_)
        return;
    Deactivate();
    if (editing_ && editBar_.field) {
        // CommitCell may move the focus, for instance by showing a message. While committing_ is
        // set, FocusChange neither deactivates nor reactivates the grid. The result is not looked
        // at: a refused text is lost, as CancelEdit empties the buffer next.
        committing_ = 1;
        (void)CommitCell(editBuffer_.data(), block_.currentRow, block_.currentColumn);
        committing_ = 0;
    }
    CancelEdit(false, true);
}

// ---- Hook defaults ---------------------------------------------------------------------------

int16_t SheetGrid::KindCode() { return -1; }

// The popup knows no cell, so its request is passed on for the current one; with no current cell
// the list is left as it came.
void SheetGrid::FillDropList(ListBox& list)
{
    if (block_.currentRow >= 0 && block_.currentColumn >= 0)
        FillCellDropList(list, block_.currentRow, block_.currentColumn);
}

long SheetGrid::HandleMessage(const Event& event) { return ChildPane::HookMessage(event); }
// Accepts every text and stores it nowhere; a grid that keeps its edits has to override this.
bool SheetGrid::CommitCell(const char*, int32_t, int32_t) { return true; }
// Null selects the cell font of the general settings, through CellFontOrDefault.
FontEntry* SheetGrid::CellFont(int32_t, int32_t) { return nullptr; }
int16_t SheetGrid::CellBrush(int32_t, int32_t) { return 0; }
int16_t SheetGrid::CellTextPen(int32_t, int32_t) { return 0; }
std::string SheetGrid::CellText(int32_t, int32_t) { return {}; }
BitmapObject* SheetGrid::CellPicture(int32_t, int32_t) { return nullptr; }
void SheetGrid::CurrentRowChanged(int32_t, int32_t) {}
void SheetGrid::CellClick(int32_t, int32_t) {}
void SheetGrid::CellDoubleClick(int32_t, int32_t) {}
void SheetGrid::TopRowChanged(int32_t) {}
void SheetGrid::LeftColumnChanged(int32_t) {}
int16_t SheetGrid::TitleRowHeight() { return 17; }
int16_t SheetGrid::RowTitleWidth() { return 10; }
int16_t SheetGrid::RowHeight(int32_t) { return 17; }
bool SheetGrid::ExtendsBelowLastRow() { return true; }
bool SheetGrid::HasFixedColumns() { return true; }
bool SheetGrid::HasFixedRows() { return false; }
bool SheetGrid::IsColumnFixed(int32_t) { return false; }
bool SheetGrid::IsRowFixed(int32_t) { return false; }
bool SheetGrid::AllowsColumnResize() { return true; }
int16_t SheetGrid::ColumnWidth(int32_t) { return 40; }

FontEntry* SheetGrid::ColumnTitle(int32_t, std::string& text)
{
    text.clear();
    return nullptr;
}

int16_t SheetGrid::ColumnAlignment(int32_t, int32_t) { return 0; }
int16_t SheetGrid::CellVerticalAlignment(int32_t, int32_t) { return 1; }
int16_t SheetGrid::CellIndent(int32_t, int32_t) { return 0; }
bool SheetGrid::IsCellReadOnly(int32_t, int32_t) { return false; }
bool SheetGrid::ShowHorizontalGrid() { return true; }
bool SheetGrid::ShowVerticalGrid() { return true; }
bool SheetGrid::SetColumnWidth(int32_t, int16_t) { return true; }
int32_t SheetGrid::RowCount() { return 30; }
int32_t SheetGrid::ColumnCount() { return 20; }
int16_t SheetGrid::TextLimit(int32_t, int32_t) { return 255; }
bool SheetGrid::HasDropList(int32_t, int32_t) { return false; }
void SheetGrid::FillCellDropList(ListBox&, int32_t, int32_t) {}
void SheetGrid::Activate() {}
// DeactivateForFocusLoss and Shutdown call this before they end the edit, so an override still
// finds editing_ and the typed text in place. An override that does not call this default has to
// hide the focus marks itself.
void SheetGrid::Deactivate() { HideFocusMarks(); }
void SheetGrid::AdjustMenus(win::HMENU) {}
bool SheetGrid::TakeMenuCommand(const MenuCommandEvt&) { return false; }

// ---- Wrapped hooks ---------------------------------------------------------------------------

namespace {

FontEntry* GridSettingsFont(bool header)
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    if (!fonts)
        return nullptr;
    return header ? fonts->GridHeaderFont() : fonts->GridCellFont();
}

}  // namespace

FontEntry* SheetGrid::CellFontOrDefault(int32_t row, int32_t column)
{
    FontEntry* font = CellFont(row, column);
    return font ? font : GridSettingsFont(false);
}

FontEntry* SheetGrid::ColumnTitleOrDefault(int32_t column, std::string& text)
{
    FontEntry* font = ColumnTitle(column, text);
    // One character is kept free for the NUL: a title of exactly kCellTextSize characters loses
    // its last one.
    if (text.size() >= size_t(kCellTextSize))
        text.resize(kCellTextSize - 1);
    return font ? font : GridSettingsFont(true);
}

// The bounded way to a cell's text. The result has at most kCellTextSize - 1 characters, which
// LoadEditField relies on when it copies size() + 1 bytes without a check of its own. A negative
// row or column gives an empty text and the hook is not asked.
std::string SheetGrid::CellTextOf(int32_t row, int32_t column)
{
    if (row < 0 || column < 0)
        return {};
    std::string text = CellText(row, column);
    if (text.size() >= size_t(kCellTextSize))
        text.resize(kCellTextSize - 1);
    return text;
}

int16_t SheetGrid::TextLimitOf(int32_t row, int32_t column)
{
    // A negative limit becomes 0, and one beyond the buffer becomes kCellTextSize - 1, so the
    // field cannot hand back more than the buffer takes.
    return std::clamp<int16_t>(TextLimit(row, column), 0, kCellTextSize - 1);
}

bool SheetGrid::FixedColumnsOn() { return offScreen_ ? overrides_.fixedColumns != 0 : HasFixedColumns(); }
bool SheetGrid::FixedRowsOn() { return offScreen_ ? overrides_.fixedRows != 0 : HasFixedRows(); }

// Two conditions have to hold: fixed columns are on at all, and the hook names this one. Off
// screen the first comes from overrides_ instead of HasFixedColumns, while IsColumnFixed is asked
// in both cases.
bool SheetGrid::ColumnCountsAsFixed(int32_t column)
{
    if (offScreen_)
        return overrides_.fixedColumns && IsColumnFixed(column);
    return HasFixedColumns() && IsColumnFixed(column);
}

bool SheetGrid::RowCountsAsFixed(int32_t row)
{
    if (offScreen_)
        return overrides_.fixedRows && IsRowFixed(row);
    return HasFixedRows() && IsRowFixed(row);
}

bool SheetGrid::ExtendsBelow() { return offScreen_ ? overrides_.extendsBelowLastRow != 0 : ExtendsBelowLastRow(); }

int16_t SheetGrid::TitleHeight()
{
    // Only an off-screen copy can drop its title row. Otherwise a negative height from the hook
    // counts as 0, so -5 gives no title row rather than a shift upwards.
    if (offScreen_ && overrides_.withoutTitleRow)
        return 0;
    return std::max<int16_t>(TitleRowHeight(), 0);
}

int16_t SheetGrid::RowTitlesWidth()
{
    if (offScreen_ && overrides_.withoutRowTitles)
        return 0;
    return std::max<int16_t>(RowTitleWidth(), 0);
}

int16_t SheetGrid::HeightOfRow(int32_t row) { return GridAxis(*this, true).Size(row); }
int16_t SheetGrid::WidthOfColumn(int32_t column) { return GridAxis(*this, false).Size(column); }

// Before the first painting nothing is reported or recorded. After it the reported position is
// stored ahead of the hook, so code run by CurrentRowChanged already finds the new values.
void SheetGrid::ReportCurrentCell()
{
    if (!paintedOnce_)
        return;
    block_.reportedRow = block_.currentRow;
    block_.reportedColumn = block_.currentColumn;
    CurrentRowChanged(block_.currentRow, block_.currentColumn);
}

int32_t SheetGrid::CanvasWidth() const { return CanvasRect().Width(); }
int32_t SheetGrid::CanvasHeight() const { return CanvasRect().Height(); }

// ---- Change notifications --------------------------------------------------------------------

void SheetGrid::Notify(const ChangeRecord& record)
{
    // The grid's own records are skipped, so a change it sends out does not come back to it as
    // news.
    if (closing_ || record.sender == this)
        return;
    switch (record.code) {
    case change_codes::kGridLayoutChanged:
        ClearCopyMarquee();
        break;
    case change_codes::kPaintEnabled:
        // Painting is on again: what was to be painted while it was off is painted now.
        if (RepaintPending() && IsPaintEnabled()) {
            // Cleared before the painting; the other way round, a repaint asked for during RePaint
            // would be wiped out.
            SetRepaintPending(false);
            RePaint();
        }
        break;
    case change_codes::kGanttChartActive:
    case change_codes::kGanttTaskSheetActive:
    case change_codes::kNetworkTaskSheetActive:
    case change_codes::kGraphChartActive:
    case change_codes::kTaskListSheetActive:
    case change_codes::kPredecessorSheetActive:
        SelectRange(0, -1, -1, -1, -1, false);
        break;
    default:
        break;
    }
}

// ---- Focus and activation --------------------------------------------------------------------

long SheetGrid::FocusChange(const FocusChangeEvt& event)
{
    // A gain of focus activates the grid, attaches the edit bar and loads the field. A loss undoes
    // this, unless the focus goes to the edit bar's own field, list or drop button.
    if (event.gainedFocus()) {
        ChildPane::FocusChange(event);
        // Focus that returns in the middle of a commit must not run the rest, which would reset
        // editing_ while CommitCell is still at work.
        if (committing_ || closing_)
            return 0;
        // active_ is still set when the focus comes back from the edit field or the popup. Then
        // Activate, the report of the current cell and the loading of the field are all skipped.
        const bool activating = !active_ && !activationHeld_;
        if (activating) {
            // Cleared first so that it tells whether Activate dealt with the focus marks; if it is
            // still 0 afterwards, they are shown here.
            marksHandled_ = 0;
            Activate();
            if (!marksHandled_)
                ShowFocusMarks();
            if (marksShown_)
                DrawCellFrame(block_.currentRow, block_.currentColumn, 0);
            if (!mousePressed_)
                ReportCurrentCell();
            // Posted, not sent, so the message is handled after this focus change has run to its
            // end.
            if (TakeTemplateFocusFlag())
                PostEvent(win::WM_RBUTTONDBLCLK, win::MK_SHIFT | win::MK_CONTROL | win::MK_RBUTTON, 0);
        }
        // Done at every gain, not only when activating, because the edit bar is shared and has to
        // talk to the grid that has the focus.
        if (editBar_.field)
            editBar_.field->Attach(this);
        if (editBar_.popup)
            editBar_.popup->SetListener(this);
        for (EditBarButtonPort* button : {editBar_.okButton, editBar_.cancelButton})
            if (button)
                button->SetCommandListener(this);
        if (MenuTargetHost* host = MenuTargetHostCell())
            host->SetMenuTarget(this);
        // Both have to be set before LoadEditField, which returns without loading while the grid
        // is inactive or an edit is open.
        editing_ = 0;
        active_ = 1;
        if (activating)
            LoadEditField();
        for (EditBarButtonPort* button : {editBar_.cancelButton, editBar_.okButton})
            if (button)
                button->ShowButton(false);
        typedIntoCell_ = shiftDown_ = ctrlDown_ = 0;
        return 0;
    }
    ChildPane::FocusChange(event);
    if (!active_)
        return 0;
    // The release of a held Shift or Ctrl goes to the window that has the focus next, so the keys
    // would otherwise seem to stay down.
    shiftDown_ = ctrlDown_ = 0;
    const win::HWND other = event.OtherWindow();
    if (committing_)
        return 0;
    // Going to the edit field, the list or the drop button is part of working in this grid: it
    // stays active and keeps its edit. Any other window, or none (0), deactivates it.
    if (other != 0) {
        if (editBar_.field && other == editBar_.field->FieldWindow())
            return 0;
        if (editBar_.popup && (other == editBar_.popup->ListWindow() || other == editBar_.popup->DropButtonWindow()))
            return 0;
    }
    DeactivateForFocusLoss();
    return 0;
}

// Unlike Shutdown, this does not call CommitCell: CancelEdit drops a text still open. CancelEdit
// also writes to the shared field, so it has to run before DetachEditBar gives the field up.
void SheetGrid::DeactivateForFocusLoss()
{
    Deactivate();
    active_ = 0;
    CancelEdit(false, true);
    if (marksShown_)
        DrawCellFrame(block_.currentRow, block_.currentColumn, 0);
    DetachEditBar();
    if (MenuTargetHost* host = MenuTargetHostCell())
        host->ReleaseMenuTarget(this);
}

void SheetGrid::DetachEditBar()
{
    if (editBar_.field)
        editBar_.field->Detach(this);
    if (editBar_.popup) {
        editBar_.popup->Hide();
        editBar_.popup->Detach(this);
    }
    // The buttons have no detach of their own that checks the owner, so it is checked here; a grid
    // that has meanwhile become their listener is left in place.
    for (EditBarButtonPort* button : {editBar_.okButton, editBar_.cancelButton})
        if (button && button->Listener() == static_cast<CommandListener*>(this))
            button->SetCommandListener(nullptr);
}

// ---- The shared edit field -------------------------------------------------------------------

void SheetGrid::LoadEditField()
{
    // Shows the current cell in the shared field. An open edit is left alone, since loading would
    // overwrite what the user has typed.
    CellEditPort* field = editBar_.field;
    if (closing_ || !active_ || editing_ || !field)
        return;
    const int32_t row = block_.currentRow;
    const int32_t column = block_.currentColumn;
    if (row < 0 || column < 0) {
        editBuffer_[0] = '\0';
        // Set ahead of each SetFieldText, so that the change the grid makes itself is not taken
        // for typing.
        ignoreNextEditChange_ = 1;
        field->SetFieldText("");
        if (editBar_.popup)
            editBar_.popup->Hide();
        return;
    }
    field->SetTextLimit(TextLimitOf(row, column));
    const std::string text = CellTextOf(row, column);
    std::memcpy(editBuffer_.data(), text.c_str(), text.size() + 1);
    ignoreNextEditChange_ = 1;
    field->SetFieldText(editBuffer_.data());
    // A read-only cell still shows its text in the field, but the field is disabled and no drop
    // button is offered, even if HasDropList would say yes.
    if (IsCellReadOnly(row, column)) {
        field->EnableField(false);
        if (editBar_.popup)
            editBar_.popup->Hide();
        return;
    }
    field->EnableField(true);
    if (editBar_.popup) {
        if (HasDropList(row, column))
            editBar_.popup->ShowDropButton();
        else
            editBar_.popup->Hide();
    }
}

// Drops the edit without asking CommitCell. The buffer gets the cell's own text again, or stays
// empty when there is no current cell or the grid is closing. With clearField the field is emptied
// and disabled, though the buffer keeps the cell's text; without it the field shows that text.
void SheetGrid::CancelEdit(bool refocusGrid, bool clearField)
{
    editing_ = 0;
    typedIntoCell_ = 0;
    entryRefused_ = 0;
    editBuffer_[0] = '\0';
    const int32_t row = block_.currentRow;
    const int32_t column = block_.currentColumn;
    if (row >= 0 && column >= 0 && !closing_) {
        const std::string text = CellTextOf(row, column);
        const size_t length = std::min(text.size(), size_t(kCellTextSize - 1));
        std::memcpy(editBuffer_.data(), text.data(), length);
        editBuffer_[length] = '\0';
        RefreshCells(row, column, row, column, false);
    }
    for (EditBarButtonPort* button : {editBar_.okButton, editBar_.cancelButton})
        if (button)
            button->ShowButton(false);
    if (editBar_.field) {
        ignoreNextEditChange_ = 1;
        editBar_.field->SetFieldText(clearField ? "" : editBuffer_.data());
        if (clearField)
            editBar_.field->EnableField(false);
    }
    // Comes last. The grid is normally still active here, so FocusChange does not load the field
    // again, and what was written to it above is what remains.
    if (refocusGrid)
        SetFocus();
}
