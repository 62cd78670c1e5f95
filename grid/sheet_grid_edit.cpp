// SheetGrid: the keyboard and the editing of the current cell in the shared edit field. A cell
// opens by F2, by typing over it or by a click into the field; what is typed is echoed into the
// cell; Enter, OK or a move commits it through the CommitCell hook, Esc or Cancel drops it. A
// refused commit keeps the cell open with the field's text selected; a focus lost to another
// window commits or drops the entry and deactivates the grid.
#include <algorithm>
#include <cstring>

#include "grid/grid_axis.h"
#include "grid/sheet_grid.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/user.h"

namespace {

// A position behind any text shorter than 999 characters: given as both ends of a selection it
// puts the caret at the end, with 0 as the start it selects the whole text.
constexpr int16_t kTextEnd = 999;
// The WM_GETDLGCODE answer by which a control in a dialog asks for all keys.
constexpr long kWantsAllKeys = 4;

// Cuts the text at kCellTextSize - 1 bytes, so that the terminating zero always fits; an empty
// text leaves just the zero.
void CopyText(std::array<char, kCellTextSize>& buffer, const std::string& text)
{
    const size_t length = std::min(text.size(), size_t(kCellTextSize - 1));
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

// ---- Keyboard --------------------------------------------------------------------------------

long SheetGrid::KeyDown(const KeyEvt& event)
{
    if (closing_ || event.isSysKey())
        return ChildPane::KeyDown(event);
    const uint16_t key = event.VirtualKey();
    // Shift counts if either source reports it: the flag kept by KeyDown and KeyUp, or the event
    // itself.
    const bool shift = shiftDown_ != 0 || event.isShiftHeld();
    if (NavigationKey(key, shift))
        return 0;
    switch (key) {
    case win::VK_RETURN:
        (void)AcceptEdit();
        return 0;
    case win::VK_ESCAPE:
        ClearCopyMarquee();
        RejectEdit();
        return 0;
    case win::VK_F2:
        OpenCell(false, '\0');
        return 0;
    case win::VK_BACK:
        // The zero character makes the new text empty, so Backspace clears the entry, while F2
        // above keeps what the field holds.
        OpenCell(true, '\0');
        return 0;
    case win::VK_SHIFT:
        shiftDown_ = 1;
        break;
    case win::VK_CONTROL:
        ctrlDown_ = 1;
        break;
    default:
        break;
    }
    return ChildPane::KeyDown(event);
}

long SheetGrid::Character(const KeyEvt& event)
{
    // Unsigned, so that characters above 127 pass the test below: 0xE4 is 228 here but would be
    // -28 as a signed char and be dropped as a control code.
    const auto character = static_cast<unsigned char>(event.ASCII());
    // Enter, Esc, Tab and Backspace were taken as keys.
    if (closing_ || character < 32)
        return 0;
    OpenCell(true, char(character));
    return 0;
}

long SheetGrid::KeyUp(const KeyEvt& event)
{
    if (event.VirtualKey() == win::VK_SHIFT)
        shiftDown_ = 0;
    else if (event.VirtualKey() == win::VK_CONTROL)
        ctrlDown_ = 0;
    return ChildPane::KeyUp(event);
}

// True means that the key is used up, even if nothing moved, as with no current cell or a refused
// commit; KeyDown then does nothing more with it.
bool SheetGrid::NavigationKey(uint16_t virtualKey, bool shift)
{
    if (closing_)
        return false;
    switch (virtualKey) {
    case win::VK_LEFT:
        MoveCurrentCell(0, -1, shift);
        return true;
    case win::VK_RIGHT:
        MoveCurrentCell(0, 1, shift);
        return true;
    case win::VK_UP:
        MoveCurrentCell(-1, 0, shift);
        return true;
    case win::VK_DOWN:
        MoveCurrentCell(1, 0, shift);
        return true;
    case win::VK_PRIOR:
    case win::VK_NEXT: {
        if (block_.currentRow < 0)
            return true;
        const bool forward = virtualKey == win::VK_NEXT;
        // With Shift the page is counted from the moving end of the last range, otherwise from the
        // current cell.
        const int32_t from =
            shift && block_.rangeCount > 0 ? block_.ranges[size_t(block_.rangeCount - 1)].endRow : block_.currentRow;
        // The rows that would scroll out of view were that row the top one.
        const int32_t top = block_.topRow;
        block_.topRow = from;
        const GridAxis rows(*this, true);
        int32_t target = forward ? rows.PageForward() : rows.PageBack();
        // The real top row goes back before MoveCurrentTo, which may scroll and must start from
        // what is on screen.
        block_.topRow = top;
        // A page forward that does not get beyond the starting row falls back to stepping from it.
        if (forward && target <= from)
            target = rows.Step(rows.Count(), from);
        const int32_t column = shift && block_.rangeCount > 0 ? block_.ranges[size_t(block_.rangeCount - 1)].endColumn
                                                              : block_.currentColumn;
        MoveCurrentTo(target, column, shift);
        return true;
    }
    case win::VK_HOME:
        if (block_.currentRow < 0)
            return true;
        // The commit comes before the scrolling, so that a refused entry leaves the view where it
        // was. MoveCurrentTo asks again, but editing_ is 0 by then and nothing is stored twice.
        if (!CommitBeforeMove())
            return true;
        (void)ScrollToTopLeft(0, block_.leftColumn, true);
        MoveCurrentTo(0, block_.currentColumn, false);
        return true;
    case win::VK_END: {
        const int32_t count = RowCount();
        if (block_.currentRow < 0 || count < 2)
            return true;
        if (!CommitBeforeMove())
            return true;
        // The last row is reached in two moves. With 10 rows the current cell goes to row 8, the
        // view scrolls there, and a step of one leads to row 9. With fewer than two rows there is
        // no such row to start from, hence the test above.
        MoveCurrentTo(count - 2, block_.currentColumn, false);
        (void)ScrollToTopLeft(count - 2, block_.leftColumn, true);
        MoveCurrentCell(1, 0, shift);
        return true;
    }
    // In a dialog Tab is left to the caller, and KeyDown passes it to the base class. Elsewhere it
    // steps one column, back with Shift, and never extends the selection.
    case win::VK_TAB:
        if (!inDialog_)
            MoveCurrentCell(0, shift ? -1 : 1, false);
        return !inDialog_;
    default:
        return false;
    }
}

void SheetGrid::MoveCurrentCell(int32_t rows, int32_t columns, bool extend)
{
    if (closing_ || block_.currentRow < 0 || block_.currentColumn < 0)
        return;
    // An extension steps from the end of the last range, not from the current cell, and does not
    // commit an open cell.
    if (extend && block_.rangeCount > 0) {
        const SelectionRange& range = block_.ranges[size_t(block_.rangeCount - 1)];
        MoveCurrentTo(StepRows(rows, range.endRow), StepColumns(columns, range.endColumn), true);
        return;
    }
    // The open cell is committed before the step is counted: a commit in a sheet's entry row
    // adds a row, and the step then goes on to the new entry row instead of stopping at the
    // row just made (where the next text typed would replace what was entered).
    if (!CommitBeforeMove())
        return;
    MoveCurrentTo(StepRows(rows, block_.currentRow), StepColumns(columns, block_.currentColumn), false);
}

// Takes an absolute target; a negative row or column means that there is no such cell and nothing
// changes. Without a range to extend, a Shift move is carried out as a plain one.
void SheetGrid::MoveCurrentTo(int32_t row, int32_t column, bool extend)
{
    if (row < 0 || column < 0)
        return;
    if (extend && block_.rangeCount > 0) {
        const SelectionRange& range = block_.ranges[size_t(block_.rangeCount - 1)];
        if (row == range.endRow && column == range.endColumn)
            return;
        ExtendRange(range.endRow, range.endColumn, row, column, -1, false);
        (void)MakeCellVisible(row, column, false);
        return;
    }
    if (!CommitBeforeMove())
        return;
    // A plain move ends with exactly one range, however many were selected before.
    ClearRangesFrom(1);
    block_.rangeCount = 1;
    PlaceCurrentCell(row, column, true, true);
    ShowNewSelection(row, column, true);
}

// ---- Opening, committing and cancelling ------------------------------------------------------

void SheetGrid::OpenCell(bool byTyping, char character)
{
    CellEditPort* field = editBar_.field;
    const int32_t row = block_.currentRow;
    const int32_t column = block_.currentColumn;
    if (!field || row < 0 || column < 0 || IsCellReadOnly(row, column))
        return;
    // Done only after the checks, so that typing on a read-only cell leaves the marquee standing.
    ClearCopyMarquee();
    if (!byTyping) {
        // typedIntoCell_ is not set here, so the arrow keys move the caret in the field. After an
        // opening by typing they commit and move to the next cell instead (see EditFieldKeyDown).
        field->SelectText(kTextEnd, kTextEnd);
        editing_ = 1;
        win::SetFocus(field->FieldWindow());
        return;
    }
    editBuffer_[0] = character;
    editBuffer_[1] = '\0';
    typedIntoCell_ = 1;
    // Must be set before the field's text changes: EditChange ignores changes while it is 0, and
    // the first character would not be echoed into the cell.
    editing_ = 1;
    field->SelectText(0, kTextEnd);
    field->SetFieldText(editBuffer_.data());
    // What is typed next follows the first character.
    field->SelectText(kTextEnd, kTextEnd);
    win::SetFocus(field->FieldWindow());
}

// Opens the current cell with a given text in place of its own; null counts as empty. False means
// that the cell could not be opened and nothing was changed.
bool SheetGrid::OpenCellWithText(const char* text)
{
    CellEditPort* field = editBar_.field;
    const int32_t row = block_.currentRow;
    const int32_t column = block_.currentColumn;
    if (closing_ || !field || row < 0 || column < 0 || IsCellReadOnly(row, column))
        return false;
    ClearCopyMarquee();
    CopyText(editBuffer_, text ? std::string(text) : std::string());
    typedIntoCell_ = 1;
    editing_ = 1;
    // The buffer already holds the text, so the change caused by the next line need not be read
    // back.
    ignoreNextEditChange_ = 1;
    field->SetFieldText(editBuffer_.data());
    field->SelectText(kTextEnd, kTextEnd);
    win::SetFocus(field->FieldWindow());
    // Set again because focus handlers run inside SetFocus and may have changed it.
    editing_ = 1;
    return true;
}

// Stores editBuffer_, not the field's text, so the buffer must be up to date before the call.
// keepField leaves the field's text and the focus alone, for a focus that is already on its way
// elsewhere. Without a field or a current cell there is nothing to store and the result is true.
bool SheetGrid::CommitEdit(bool keepField)
{
    CellEditPort* field = editBar_.field;
    if (!field)
        return true;
    const int32_t row = block_.currentRow;
    const int32_t column = block_.currentColumn;
    bool accepted = true;
    if (row >= 0 && column >= 0) {
        // While this is set, EditFieldMessage ignores focus changes. A message box opened by the
        // hook would otherwise take the focus and start a second commit from inside the first.
        committing_ = 1;
        accepted = CommitCell(editBuffer_.data(), row, column);
        committing_ = 0;
        entryRefused_ = accepted ? 0 : 1;
        if (accepted && !closing_) {
            typedIntoCell_ = 0;
            CopyText(editBuffer_, CellTextOf(row, column));
            // The sheet may have reformatted the text: the cell shows it in its own alignment.
            const uint8_t open = editing_;
            // Cleared for the repaint only, then restored: the callers decide when the cell is
            // closed.
            editing_ = 0;
            int32_t x = 0, y = 0, w = 0, h = 0;
            if (CellBox(row, column, x, y, w, h))
                RepaintArea(x, y, x + w + 1, y + h + 1, true);
            editing_ = open;
        }
    }
    if (!closing_ && !keepField) {
        ignoreNextEditChange_ = 1;
        field->SetFieldText(editBuffer_.data());
    }
    // This return comes before the buttons are hidden, so OK and Cancel stay visible while the
    // refused entry waits for correction.
    if (!accepted && !closing_ && !keepField) {
        win::SetFocus(field->FieldWindow());
        field->SelectText(0, kTextEnd);
        return false;
    }
    for (EditBarButtonPort* button : {editBar_.okButton, editBar_.cancelButton})
        if (button)
            button->ShowButton(false);
    return accepted;
}

bool SheetGrid::AcceptEdit()
{
    if (closing_)
        return true;
    const bool accepted = CommitEdit(false);
    if (accepted) {
        // The field loses the focus to the grid's own window, which EditFieldMessage counts as
        // ours, so this does not commit again.
        SetFocus();
        editing_ = 0;
        if (editBar_.popup)
            editBar_.popup->CloseList();
    }
    return accepted;
}

void SheetGrid::RejectEdit()
{
    if (closing_)
        return;
    if (editBar_.popup)
        editBar_.popup->CloseList();
    CancelEdit(true, false);
}

// Tells whether the current cell may move: true if no cell is open or its entry was stored, false
// if it was refused. On false the caller must leave the cell and the view as they are.
bool SheetGrid::CommitBeforeMove()
{
    if (closing_ || !active_ || !editing_)
        return true;
    if (!CommitEdit(false))
        return false;
    // The entry is stored: the grid takes the keys again for the next cell.
    SetFocus();
    editing_ = 0;
    return true;
}

// ---- What the edit bar calls -----------------------------------------------------------------

long SheetGrid::EditFieldMessage(const Event& event)
{
    if (closing_ || !editBar_.field)
        return 0;
    switch (event.Message()) {
    case win::WM_SETFOCUS:
        if (committing_)
            return 0;
        editing_ = 1;
        for (EditBarButtonPort* button : {editBar_.okButton, editBar_.cancelButton})
            if (button)
                button->ShowButton(true);
        return 0;
    case win::WM_KILLFOCUS: {
        if (committing_ || !active_)
            return 0;
        const auto receiver = win::HWND(event.WParam());
        if (receiver != 0) {
            // Focus moving between the grid, the field, the list and the buttons leaves the cell
            // open; a click on Cancel must not commit first.
            const bool ours = receiver == Handle() || receiver == editBar_.field->FieldWindow() ||
                              (editBar_.popup && (receiver == editBar_.popup->ListWindow() ||
                                                  receiver == editBar_.popup->DropButtonWindow())) ||
                              (editBar_.okButton && receiver == editBar_.okButton->ButtonWindow()) ||
                              (editBar_.cancelButton && receiver == editBar_.cancelButton->ButtonWindow());
            if (ours)
                return 0;
        }
        // An entry already refused and not changed since is dropped without a second refusal.
        if (win::GetWindowTask(receiver) == win::GetWindowTask(Handle()) && !entryRefused_) {
            const bool accepted = CommitEdit(true);
            CancelEdit(false, true);
            if (!accepted && inDialog_)
                RepostClick(receiver);
        }
        // Focus gone to another program: the entry is dropped unstored.
        DeactivateForFocusLoss();
        editing_ = 0;
        return 0;
    }
    case win::WM_GETDLGCODE:
        // Without this answer the dialog would use Tab, Enter and Esc itself, and they would not
        // reach EditFieldKeyDown.
        return inDialog_ && active_ ? kWantsAllKeys : 0;
    default:
        return 0;
    }
}

// Posts a button press and release to the window that got the focus. Being posted, they are
// handled only after the current focus message is done.
void SheetGrid::RepostClick(win::HWND receiver)
{
    win::POINT pointer{};
    win::GetCursorPos(&pointer);
    win::RECT box{};
    win::GetWindowRect(receiver, &box);
    // Used if the pointer is not over the receiver, for example when the focus was moved by the
    // keyboard.
    win::POINT at{1, 1};
    if (pointer.x >= box.left && pointer.x < box.right && pointer.y >= box.top && pointer.y < box.bottom) {
        at = pointer;
        win::ScreenToClient(receiver, &at);
    }
    // x goes into the low and y into the high 16 bits: (30, 20) gives 20 * 65536 + 30 = 1310750.
    // The uint16_t casts keep a negative x, possible over the window's frame, from spilling into
    // y.
    const win::LPARAM where = win::LPARAM(uint32_t(uint16_t(at.x)) | (uint32_t(uint16_t(at.y)) << 16));
    win::PostMessage(receiver, win::WM_LBUTTONDOWN, win::MK_LBUTTON, where);
    win::PostMessage(receiver, win::WM_LBUTTONUP, 0, where);
}

long SheetGrid::EditChange(const ControlEvt&)
{
    // The flag swallows a single change, so whoever sets it must follow it with one change of the
    // field's text; left over, it would hide the user's next keystroke.
    if (ignoreNextEditChange_) {
        ignoreNextEditChange_ = 0;
        return 0;
    }
    if (closing_ || !editBar_.field || !active_ || !editing_)
        return 0;
    // A changed entry deserves a new attempt, so a later loss of focus commits it again instead of
    // dropping it.
    entryRefused_ = 0;
    editBar_.field->GetFieldText(editBuffer_.data(), kCellTextSize);
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (CellBox(block_.currentRow, block_.currentColumn, x, y, w, h))
        RepaintArea(x, y, x + w + 1, y + h + 1, true);
    return 0;
}

// True means that the grid handled the key and the field must not act on it too.
bool SheetGrid::EditFieldKeyDown(const KeyEvt& event)
{
    if (closing_ || event.isSysKey())
        return false;
    const uint16_t key = event.VirtualKey();
    bool taken = key == win::VK_TAB || key == win::VK_RETURN || key == win::VK_ESCAPE;
    if (typedIntoCell_)
        taken = taken || key == win::VK_LEFT || key == win::VK_RIGHT || key == win::VK_UP || key == win::VK_DOWN;
    if (!taken)
        return false;
    (void)KeyDown(event);
    return true;
}

bool SheetGrid::EditFieldKeyUp(const KeyEvt&) { return false; }

void SheetGrid::AcceptDropListText(const char* text)
{
    if (closing_ || !editBar_.field || !text)
        return;
    // The buffer is filled first, since AcceptEdit commits from it; the field is only brought into
    // line.
    CopyText(editBuffer_, text);
    ignoreNextEditChange_ = 1;
    editBar_.field->SetFieldText(editBuffer_.data());
    (void)AcceptEdit();
}

// True only for the two edit bar ids, and only if the button exists; other commands are left to
// the caller.
bool SheetGrid::Command(int16_t commandId)
{
    if (closing_)
        return false;
    if (editBar_.okButton && commandId == kEditBarOkId) {
        (void)AcceptEdit();
        return true;
    }
    if (editBar_.cancelButton && commandId == kEditBarCancelId) {
        RejectEdit();
        return true;
    }
    return false;
}
