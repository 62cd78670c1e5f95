/*
 * Carries out the Edit menu on a cell grid: menu items become commands, and copying, cutting,
 * pasting and clearing work on the selection. Copy and Cut share CopyToClipboard, which marks the
 * range and writes its text; they differ only in lastCopyCommand_, which Paste reads later to
 * decide between moving rows, copying rows and tiling text. Pasted cells go through the virtual
 * CommitCell, whose version here drops a copy once one of its cells is edited, except while
 * pasting_ is set. Paste relies on the grid's marquee only while the clipboard manager still holds
 * that copy.
 */
#include "grid/edit_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/res_message.h"
#include "core/window_calls.h"
#include "draw/focus_reset_dialog.h"
#include "frame/clipboard_manager.h"
#include "frame/clipboard_strings.h"
#include "frame/command_ids.h"
#include "frame/services/frame_services.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"

namespace {

namespace items = menu_items;

win::HWND MainWindow() { return GetFrameServices().mainWindow; }

bool Inside(const CopiedRange& range, int32_t row, int32_t column)
{
    return row >= range.rowFrom && row <= range.rowTo && column >= range.columnFrom && column <= range.columnTo;
}

void EnableEntry(win::HMENU bar, uint16_t item, bool enabled)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
}

// The busy pointer while an Edit command runs.
class BusyScope {
public:
    // The earlier state is kept and put back at the end, so an inner scope does not end the busy
    // pointer of an outer one.
    BusyScope() : before_(SetMainWindowBusy(true)) {}
    ~BusyScope() { SetMainWindowBusy(before_); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool before_;
};

// Sets the flag for the scope's life.
class FlagScope {
public:
    explicit FlagScope(uint8_t& flag) : flag_(flag) { flag_ = 1; }
    // The flag goes to 0 whatever it held before, so two scopes on one flag must not nest.
    ~FlagScope() { flag_ = 0; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    uint8_t& flag_;
};

// Wraps a single range in an owned one-element array, the form Clear takes.
SelectionCopy CopyOfRange(const CopiedRange& range)
{
    SelectionCopy copy;
    copy.rangeCount = 1;
    copy.ranges = std::make_unique<CopiedRange[]>(1);
    copy.ranges[0] = range;
    return copy;
}

}  // namespace

EditSheet::EditSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, bool horizontalBar,
                     bool verticalBar, DrawSurface* pageSurface)
    : SheetGrid(parent, ownerNode, editBar, horizontalBar, verticalBar, pageSurface),
      clipboard_(ClipboardManager::Global())
{
    // Made and destroyed at once: the focus goes back to the top of the focus stack.
    FocusResetDialog reset(this, false);
}

EditSheet::~EditSheet() = default;

// ---- The Edit menu ---------------------------------------------------------------------------

void EditSheet::EditMenuInit(win::HMENU bar)
{
    EnableEntry(bar, items::Cut, CanCut());
    EnableEntry(bar, items::Copy, CanCopy());
    EnableEntry(bar, items::Paste, CanPaste());
    EnableEntry(bar, items::Delete, CanDelete());
    EnableEntry(bar, items::SelectAll, true);
}

// True means the item was taken, not that its command succeeded: the result of Command is dropped.
// False leaves the item to other handlers.
bool EditSheet::EditMenuCommand(const MenuCommandEvt& event)
{
    uint16_t command = 0;
    switch (event.GetItemID()) {
    case items::Cut:
        command = buttons::Cut;
        break;
    case items::Copy:
        command = buttons::Copy;
        break;
    case items::Paste:
        command = buttons::Paste;
        break;
    case items::Clear:
        command = kClearCommandId;
        break;
    case items::Delete:
        command = buttons::Delete;
        break;
    case items::InsertBefore:
        command = buttons::InsertBefore;
        break;
    case items::InsertAfter:
        command = buttons::InsertAfter;
        break;
    // Select All has no command of its own and selects directly. The low byte of the flags stands
    // for whole rows and the high byte for whole columns, so 0x0101 sets both.
    case items::SelectAll:
        (void)SelectRange(0x0101, 0, RowCount() - 1, 0, ColumnCount() - 1, true);
        return true;
    default:
        return false;
    }
    (void)Command(int16_t(command));
    return true;
}

// ---- Defaults --------------------------------------------------------------------------------

void EditSheet::MoveRows(const CopiedRange&) {}
void EditSheet::CopyRows(const CopiedRange&) {}
void EditSheet::BeginPaste(bool) {}
void EditSheet::EndPaste(bool) {}
void EditSheet::ClearCell(int32_t, int32_t) {}
// An override that removes rows has to call ForgetCopiedRegionIfSelected itself, while the
// selection still covers those rows.
void EditSheet::Delete() { ForgetCopiedRegionIfSelected(); }
void EditSheet::InsertBefore() {}
void EditSheet::InsertAfter() {}
void EditSheet::SetSheetKind(int16_t kind) { sheetKind_ = kind; }
// Compares kinds, not sheets: a copy made in another sheet of the same kind matches too.
bool EditSheet::ClipboardFromSameKind() { return clipboard_ && clipboard_->SourceKind() == sheetKind_; }
int32_t EditSheet::TrailingRows() { return 0; }
int32_t EditSheet::TrailingColumns() { return 0; }
bool EditSheet::CanCopy() { return Selection().rangeCount == 1; }
bool EditSheet::CanCut() { return Selection().rangeCount == 1; }
bool EditSheet::CanPaste() { return !ClipboardLacksText(MainWindow()) && Selection().rangeCount == 1; }

// One whole-row range among several is enough, whereas copy, cut and paste want exactly one range.
bool EditSheet::CanDelete()
{
    const SelectionBlock& selection = Selection();
    for (int16_t i = 0; i < selection.rangeCount; ++i)
        if (selection.ranges[size_t(i)].wholeRows)
            return true;
    return false;
}

// Field 0 passes the >= 0 test of RefreshColumnsWhere; an override returns a negative id for a
// column that must be left out there.
int16_t EditSheet::ColumnFieldId(int32_t) { return 0; }

// ---- Copy and cut ----------------------------------------------------------------------------

bool EditSheet::ClampRange(CopiedRange& range)
{
    // Only flagged ranges are changed; a plain cell range is just checked. With 20 rows, one of
    // them trailing, a whole-column range becomes rows 0 to 18. With no data rows rowTo is -1, and
    // the result is false.
    if (range.wholeColumns) {
        range.rowFrom = 0;
        range.rowTo = RowCount() - TrailingRows() - 1;
    }
    if (range.wholeRows) {
        range.columnFrom = 0;
        range.columnTo = ColumnCount() - TrailingColumns() - 1;
    }
    return range.rowTo >= range.rowFrom && range.columnTo >= range.columnFrom;
}

bool EditSheet::AppendRows(const CopiedRange& range)
{
    // Hidden columns are sorted out first, so that the last shown column is known and gets the row
    // end instead of a TAB.
    std::vector<int32_t> shown;
    for (int32_t column = range.columnFrom; column <= range.columnTo; ++column)
        if (WidthOfColumn(column) != 0)
            shown.push_back(column);
    win::HGLOBAL block = 0;
    uint32_t used = 0;
    for (int32_t row = range.rowFrom; row <= range.rowTo; ++row)
        for (size_t i = 0; i < shown.size(); ++i) {
            // Two rows of columns A, B and C with B hidden give "A1 TAB C1 CR LF A2 TAB C2 CR LF";
            // the last row is ended like the others.
            const std::string cell = CellTextOf(row, shown[i]) + (i + 1 == shown.size() ? "\r\n" : "\t");
            uint32_t length = 0;
            // The block and the used count are carried from call to call, and the returned block
            // replaces the old one, since growing it may move it.
            block = clipboard_->AppendText(block, cell.c_str(), used, length);
            if (!block) {
                ShowError(clipboard_strings::kAppendFailed);
                return false;
            }
        }
    uint32_t length = 0;
    // No block exists yet when every column of the range is hidden; an empty text is then put on
    // the clipboard.
    if (!block && !(block = clipboard_->AppendText(block, "", used, length))) {
        ShowError(clipboard_strings::kAppendFailed);
        return false;
    }
    // The clipboard must be open at this point; CopyToClipboard opens it before the call and
    // closes it afterwards.
    return clipboard_->SetOpenClipboardText(block);
}

bool EditSheet::CopyToClipboard()
{
    if (!clipboard_ || Selection().rangeCount != 1)
        return false;
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!selection || selection->rangeCount != 1)
        return false;
    // Works on a local copy of the range, so clamping leaves the selection itself alone. The
    // marquee and the manager's record both get the clamped range.
    CopiedRange range = selection->ranges[0];
    if (!ClampRange(range))
        return false;
    (void)SetCopyMarquee(&range);
    clipboard_->SetOwner(MainWindow());
    clipboard_->SetCopiedRegion(range);
    clipboard_->SetSourceKind(sheetKind_);
    clipboard_->SetWholeRows(range.wholeRows != 0);
    // A range starting at row -1 counts as copied with its marquee and record alone; no text is
    // written.
    if (range.rowFrom == -1)
        return true;
    if (!win::OpenClipboard(MainWindow()))
        return false;
    // EmptyClipboard frees the old contents and makes the window that opened the clipboard its
    // owner, here the main window. Without it the text would be set under the previous owner.
    win::EmptyClipboard();
    win::CloseClipboard();
    if (!win::OpenClipboard(MainWindow()))
        return false;
    const bool copied = AppendRows(range);
    win::CloseClipboard();
    return copied;
}

void EditSheet::Copy()
{
    BusyScope busy;
    // After a failed copy lastCopyCommand_ keeps its earlier value.
    if (CopyToClipboard())
        lastCopyCommand_ = kLastCopyWasCopy;
}

void EditSheet::Cut()
{
    BusyScope busy;
    // Nothing is removed from the sheet yet. The recorded command makes the block a pending cut,
    // and Paste moves the rows or clears the cells.
    if (CopyToClipboard())
        lastCopyCommand_ = kLastCopyWasCut;
}

// ---- Paste -----------------------------------------------------------------------------------

void EditSheet::Paste()
{
    if (!clipboard_)
        return;
    BusyScope busy;
    // Set for the whole paste, so that CommitCell does not empty the clipboard when a pasted cell
    // falls inside the copied range.
    FlagScope pasting(pasting_);
    CopiedRange marquee;
    // Read before the marquee may be cleared below; the values are used only if HasCopyMarquee
    // still holds after that.
    GetCopyMarquee(marquee);
    // A marquee whose copy is no longer what the clipboard holds is no pending cut or copy.
    if (HasCopyMarquee() && !clipboard_->HoldsLastCopy())
        ClearCopyMarquee();
    if (!HasCopyMarquee()) {
        PasteText();
        return;
    }
    // The marquee looks the same for both commands, so only lastCopyCommand_ tells a cut from a
    // copy.
    const bool cut = lastCopyCommand_ == kLastCopyWasCut;
    // Whole rows go through MoveRows or CopyRows as records and not as text.
    if (marquee.wholeRows) {
        BeginPaste(true);
        const std::unique_ptr<SelectionCopy> selection = GetSelection();
        const int32_t target = selection && selection->rangeCount > 0 ? selection->ranges[0].rowFrom : CurrentRow();
        // With rows 3 to 5 marked, a target of 4 lies inside and one of 6 outside. Rows cannot be
        // moved or copied into their own block.
        const bool outside = target < marquee.rowFrom || target > marquee.rowTo;
        if (cut) {
            if (outside)
                MoveRows(marquee);
            // A cut pasted onto itself moves nothing but is still used up. The clipboard is
            // emptied only while the main frame owns it, so another program's data stays.
            ClearCopyMarquee();
            if (clipboard_->OwnedByMainFrame())
                clipboard_->Empty(MainWindow());
        } else if (outside) {
            // The marquee and the clipboard stay, so copied rows can be pasted again elsewhere.
            CopyRows(marquee);
        } else {
            ShowError(clipboard_strings::kSameRegion);
        }
        EndPaste(true);
        return;
    }
    // Copied cells keep their marquee too, and go through the virtual PasteText so that a derived
    // sheet can replace the step.
    if (!cut) {
        PasteText();
        return;
    }
    // The cut cells are cleared only when the paste goes ahead, so that a refused paste leaves
    // them, the clipboard and the marquee as they were.
    if (!PasteClipboardText(&marquee))
        return;
    ClearCopyMarquee();
    if (clipboard_->OwnedByMainFrame())
        clipboard_->Empty(MainWindow());
}

void EditSheet::PasteText() { (void)PasteClipboardText(nullptr); }

bool EditSheet::PasteClipboardText(const CopiedRange* clearFirst)
{
    if (!clipboard_)
        return false;
    ClipboardManager& clip = *clipboard_;
    if (!clip.BeginPaste()) {
        EndPaste(false);
        clip.EndPaste();
        return false;
    }
    BeginPaste(false);
    const int32_t rows = clip.Rows();
    const int32_t columns = clip.Columns();
    const int32_t pasteable = ColumnCount() - TrailingColumns();
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    CopiedRange target;
    if (selection && selection->rangeCount > 0)
        target = selection->ranges[0];
    int32_t hidden = 0;
    // A single cell is only an anchor and grows to the size of the text: 3 rows by 2 columns
    // pasted at row 4, column 1 gives rows 4 to 6, columns 1 to 2.
    const bool singleCell = !target.wholeRows && !target.wholeColumns && target.rowFrom == target.rowTo &&
                            target.columnFrom == target.columnTo;
    if (singleCell) {
        target.rowTo = target.rowFrom + rows - 1;
        // Text wider than the pasteable columns is refused by the shape check: 8 columns against 5
        // give a width of 5, and 5 % 8 is not 0.
        target.columnTo = target.columnFrom + std::min(pasteable, columns) - 1;
    } else if (ClampRange(target)) {
        // The target's width is counted in shown columns, because hidden ones receive no text.
        for (int32_t column = target.columnFrom; column <= target.columnTo && column < pasteable; ++column)
            if (WidthOfColumn(column) == 0)
                ++hidden;
    }
    const int32_t height = target.rowTo - target.rowFrom + 1;
    const int32_t width = target.columnTo - target.columnFrom + 1 - hidden;
    // A range that ClampRange found empty has no height or no width and is turned away here.
    const bool placed = height > 0 && width > 0 && target.rowFrom >= 0 && target.columnFrom >= 0;
    // Exits from here on must run this, so that the sheet's and the clipboard manager's paste are
    // both ended.
    auto finish = [&] {
        EndPaste(false);
        clip.EndPaste();
    };
    // Empty text has to be caught before the remainders below, which would divide by zero.
    if (!placed || columns <= 0 || rows <= 0) {
        finish();
        return false;
    }
    // The target must be a whole number of tiles each way. Text of 2 by 3 fills 4 by 6 shown cells
    // with four tiles; text of 2 by 4 is refused, as 6 % 4 is 2.
    if (width % columns != 0 || height % rows != 0) {
        ShowError(clipboard_strings::kRegionsDiffer);
        finish();
        return false;
    }
    clip.AskAboutLargePaste();
    // The source is cleared before the writing: where it overlaps the target, clearing afterwards
    // would wipe cells just pasted.
    if (clearFirst) {
        const SelectionCopy source = CopyOfRange(*clearFirst);
        Clear(&source);
    }
    BeginPasteErrors();
    bool stopped = false;
    const int32_t tilesAcross = width / columns;
    for (int32_t r0 = target.rowFrom; r0 <= target.rowTo && !stopped; r0 += rows) {
        // Each tile starts where the one before it ended, so hidden columns are passed over
        // without shifting the tiles after them.
        int32_t c0 = target.columnFrom;
        for (int32_t tile = 0; tile < tilesAcross && !stopped; ++tile) {
            // Each tile reads the text again from its first cell.
            clip.RestartCells();
            int32_t tileEnd = c0;
            for (int32_t i = 0; i < rows && !stopped; ++i) {
                int32_t column = c0;
                for (int32_t j = 0; j < columns; ++j) {
                    // With column 4 hidden, a target of columns 2 to 8 and text 3 wide, the first
                    // tile writes 2, 3 and 5, and the second starts at 6.
                    while (column < pasteable && WidthOfColumn(column) == 0)
                        ++column;
                    // The cell is taken even when the column lies past the pasteable ones;
                    // otherwise the next row would start with this row's leftover text.
                    const std::string cell = clip.NextCell();
                    if (column < pasteable) {
                        (void)CommitCell(cell.c_str(), r0 + i, column);
                        // A refused cell does not end the paste by itself; only a requested stop
                        // does, and it leaves both tile loops as well.
                        if (PasteStopRequested()) {
                            stopped = true;
                            break;
                        }
                    }
                    ++column;
                }
                tileEnd = std::max(tileEnd, column);
            }
            c0 = tileEnd;
        }
    }
    EndPasteErrors();
    // After a stop the old selection stays. Otherwise the target is selected, its two flags packed
    // as low byte rows and high byte columns.
    if (!stopped)
        (void)SelectRange(uint16_t(target.wholeRows | target.wholeColumns << 8), target.rowFrom, target.rowTo,
                          target.columnFrom, target.columnTo, true);
    finish();
    RefreshCells(target.rowFrom, target.columnFrom, target.rowTo, target.columnTo, true);
    // True after a stop too: a cut source is already cleared by then, so Paste still has to drop
    // the marquee.
    return true;
}

// ---- Clear and delete ------------------------------------------------------------------------

void EditSheet::Clear(const SelectionCopy* selection)
{
    // Owns the fetched selection until the loops are done, as the pointer below may refer to it.
    std::unique_ptr<SelectionCopy> current;
    if (!selection) {
        current = GetSelection();
        selection = current.get();
    }
    if (!selection)
        return;
    // Hidden columns are skipped as in AppendRows, so a cut never clears cells whose text was not
    // copied. Ranges are taken as they stand, without ClampRange.
    for (int16_t i = 0; i < selection->rangeCount; ++i) {
        const CopiedRange& range = selection->ranges[size_t(i)];
        for (int32_t row = range.rowFrom; row <= range.rowTo; ++row)
            for (int32_t column = range.columnFrom; column <= range.columnTo; ++column)
                if (WidthOfColumn(column) != 0)
                    ClearCell(row, column);
    }
}

void EditSheet::ForgetCopiedRegionIfSelected()
{
    if (!clipboard_ || !HasCopyMarquee() || lastCopyCommand_ == kLastCopyNone)
        return;
    CopiedRange marquee;
    GetCopyMarquee(marquee);
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!selection || selection->rangeCount == 0)
        return;
    const CopiedRange& first = selection->ranges[0];
    const auto within = [&](int32_t row) { return row >= marquee.rowFrom && row <= marquee.rowTo; };
    // Only the first range's end rows are compared, and columns play no part: with rows 3 to 5
    // marked, a selection of rows 5 to 9 empties the clipboard.
    if ((within(first.rowFrom) || within(first.rowTo)) && clipboard_->OwnedByMainFrame())
        clipboard_->Empty(MainWindow());
}

// ---- The clipboard guard ---------------------------------------------------------------------

bool EditSheet::CommitCell(const char*, int32_t row, int32_t column)
{
    // This guard never refuses an edit: it returns true on each path and leaves checking the text
    // to the derived sheet.
    if (pasting_ || !clipboard_ || ClipboardLacksText(MainWindow()))
        return true;
    if (!HasCopyMarquee()) {
        // Only a copy the clipboard still holds is emptied: text another program put there
        // since is not the sheet's to throw away.
        if (ClipboardFromSameKind() && Inside(clipboard_->CopiedRegion(), row, column) && clipboard_->HoldsLastCopy())
            clipboard_->Empty(MainWindow());
        return true;
    }
    CopiedRange marquee;
    GetCopyMarquee(marquee);
    // An edit inside the marked range makes the copied text out of date, so the copy and its
    // marquee go together.
    if (clipboard_->OwnedByMainFrame() && Inside(marquee, row, column)) {
        clipboard_->Empty(MainWindow());
        ClearCopyMarquee();
    }
    return true;
}

// ---- Refreshing columns ----------------------------------------------------------------------

void EditSheet::RefreshColumnsWhere(const std::function<bool(int16_t fieldId)>& predicate)
{
    const int32_t count = ColumnCount();
    // Width left for columns beside the row titles. Fixed columns use it up first, wherever they
    // stand in the column order.
    const int32_t room = CanvasWidth() - RowTitlesWidth();
    int32_t used = 0;
    auto visit = [&](int32_t column) {
        const int16_t field = ColumnFieldId(column);
        if (field >= 0 && predicate(field))
            (void)RefreshCells(-1, column, -1, column, false);
    };
    for (int32_t column = 0; column < count; ++column)
        if (ColumnCountsAsFixed(column)) {
            used += WidthOfColumn(column);
            visit(column);
        }
    // A column that begins inside the room is still visited when only part of it shows: with room
    // for 560 and 500 used, a column 200 wide is the last one. Columns with a negative field id
    // are not repainted but still take up width.
    for (int32_t column = LeftColumn(); column < count && used < room; ++column) {
        if (ColumnCountsAsFixed(column))
            continue;
        visit(column);
        used += WidthOfColumn(column);
    }
}
