// SheetGrid: the mouse. Hit testing and the pointer shape, clicks on the cells, the titles and
// the corner with Shift and Ctrl, dragged selections with their automatic scrolling, column
// resizing by the title borders, and double-clicks.
#include <algorithm>
#include <memory>

#include "core/pointer_set.h"
#include "core/window_wrappers.h"
#include "draw/focus_reset_dialog.h"
#include "frame/services/frame_services.h"
#include "grid/grid_axis.h"
#include "grid/sheet_grid.h"
#include "platform/user/user.h"

namespace {

// In pixels, on either side of an edge. With an edge at 100 and no other edge near it, HitAxis
// reports that border for positions 96 to 104.
constexpr int32_t kBorderReach = 4;
// Differs from -1, which HitAxis gives for the border between the title and the first index. Both
// are negative, so both fail the columnBorder >= 0 tests that guard resizing.
constexpr int32_t kNoBorder = -99;
constexpr int16_t kResizePointer = 5;
constexpr int16_t kArrowPointer = 0;
constexpr uint32_t kAutoScrollMs = 50;

constexpr int16_t kNoMouseMode = 0;
constexpr int16_t kSelectingCells = 1;
constexpr int16_t kResizingColumn = 2;
constexpr int16_t kSelectingColumns = 4;
constexpr int16_t kSelectingRows = 5;
// DragStep has no branch for this mode, so dragging after a click on the corner leaves the whole
// sheet selected.
constexpr int16_t kSelectingAll = 6;

// Window coordinates of a mouse message: x from the left, y from the top.
void TopDownPoint(const MouseEvt& event, int32_t& x, int32_t& y)
{
    // The cast restores the sign of the 16-bit half: while the mouse is captured, a pointer left
    // of or above the window arrives as, say, 0xFFFB and must become -5. DragStep relies on this
    // to scroll backwards.
    x = int16_t(event.LParamLo());
    y = int16_t(event.LParamHi());
}

}  // namespace

// Walks one axis from the first displayed index, adding up sizes until the position is passed.
// Returns 1 on the title, 0 on a row or column, and -1 before the window or past the last one. The
// index is filled even when the result is not 0, so callers must check the zone before treating it
// as a real hit.
int16_t SheetGrid::HitAxis(bool rows, int32_t position, int32_t& index, int32_t& border, int32_t& borderAt)
{
    const GridAxis axis(*this, rows);
    const int32_t origin = axis.Origin();
    const int32_t extent = axis.Extent();
    const int32_t first = axis.First();
    border = kNoBorder;
    borderAt = 0;
    index = -1;
    // Preset for the returns that come before the walk: on the title, the index is the first
    // displayed one that is not hidden.
    for (int32_t i = axis.FirstDisplayed(); i >= 0; i = axis.NextDisplayed(i))
        if (axis.Size(i) > 0) {
            index = i;
            break;
        }
    if (position < 0)
        return -1;
    if (position < origin) {
        if (origin - position <= kBorderReach) {
            border = -1;
            borderAt = origin;
        }
        return 1;
    }
    int32_t edge = origin;
    int32_t previous = -1;  // the displayed one of non-zero size before, -1 for the title
    int32_t last = -1;
    int32_t walked = -1;  // the last index walked, of any size
    for (int32_t i = axis.FirstDisplayed(); i >= 0 && edge < extent; i = axis.NextDisplayed(i)) {
        walked = i;
        const int32_t size = axis.Size(i);
        if (size == 0)
            continue;
        // The position is never before the edge here, since an earlier step would have returned.
        // When narrow columns put several edges within reach, later steps overwrite the border, so
        // the edge furthest along wins.
        if (position - edge <= kBorderReach) {
            // A hidden one just before can be dragged open again.
            const bool hiddenBefore = i - 1 >= first && axis.Size(i - 1) == 0;
            // Example: origin 30, widths 50, 0 and 60. The edge at 80 is shared by columns 0, 1
            // and 2. Position 82 gives border 1, the hidden column, while position 78 gives border
            // 0 through the test further down.
            border = hiddenBefore ? i - 1 : previous;
            borderAt = edge;
        }
        edge += size;
        if (position < edge) {
            index = i;
            if (edge - position <= kBorderReach) {
                border = i;
                borderAt = edge;
            }
            return index < axis.Count() ? 0 : -1;
        }
        previous = i;
        last = i;
    }
    // Past the end the index still names the last visible one, so a drag into the empty area
    // extends the selection up to it although the zone is -1.
    index = last;
    if (position - edge <= kBorderReach && last >= 0) {
        const bool hiddenAfter = walked > last && axis.Size(walked) == 0;
        border = hiddenAfter ? walked : last;
        borderAt = edge;
    }
    return -1;
}

SheetGrid::Hit SheetGrid::HitTest(int32_t x, int32_t y)
{
    Hit hit;
    hit.horizontalZone = HitAxis(false, x, hit.column, hit.columnBorder, hit.borderX);
    hit.verticalZone = HitAxis(true, y, hit.row, hit.rowBorder, hit.borderY);
    if (hit.column >= ColumnCount())
        hit.column = -1;
    if (hit.row >= RowCount())
        hit.row = -1;
    return hit;
}

// Changes nothing but the pointer shape. While a press is in progress the shape is left alone, so
// the resize pointer stays during a column drag.
long SheetGrid::MouseMove(const MouseEvt& event)
{
    if (closing_ || mouseMode_ != kNoMouseMode)
        return 0;
    int32_t x = 0, y = 0;
    TopDownPoint(event, x, y);
    const Hit hit = HitTest(x, y);
    const bool onBorder = AllowsColumnResize() && hit.columnBorder >= 0 && hit.verticalZone == 1;
    SetWindowPointer(this, GetMousePointer(onBorder ? kResizePointer : kArrowPointer));
    return 0;
}

// Takes the focus and drops the old blocks before a click sets its own. The argument is the number
// of blocks the selection will have afterwards, counting the new one, so a value above 1 means
// that Ctrl adds to existing blocks.
void SheetGrid::BeginModalClick(int16_t keep)
{
    if (marksShown_ || active_ || keep > 1) {
        SetFocus();
        ClearRangesFrom(keep);
        return;
    }
    // A plain click into an inactive grid without marks: no old highlight is drawn.
    activationHeld_ = 1;
    SetFocus();
    activationHeld_ = 0;
    ClearRangesFrom(keep);
    marksHeld_ = 1;
    // Zeroed before Activate and read after it: if the flag is still zero then, the marks are
    // switched on here.
    marksHandled_ = 0;
    Activate();
    marksHeld_ = 0;
    if (!marksHandled_)
        marksShown_ = 1;
}

long SheetGrid::MouseButtonDn(const MouseEvt& event)
{
    if (closing_ || !event.isLeftButton())
        return 0;
    Update();
    GetFrameServices().enableMainFrameHelp(false);
    // Must be read before the press handlers run, because they may activate the grid. The
    // comparison at the end then reports the current cell just for the click that did so.
    wasActiveAtPress_ = active_;
    mousePressed_ = 1;
    int32_t x = 0, y = 0;
    TopDownPoint(event, x, y);
    lastPointerX_ = x;
    lastPointerY_ = y;
    Hit hit = HitTest(x, y);
    // Where resizing is not allowed, dropping the border makes a press close to an edge count as
    // an ordinary click on the title.
    if (!AllowsColumnResize() || (hit.columnBorder == -1 && hit.verticalZone == 1))
        hit.columnBorder = kNoBorder;
    // MouseButtonUp compares the release with these four values to decide whether press and
    // release make a click.
    pressHorizontalZone_ = hit.horizontalZone;
    pressVerticalZone_ = hit.verticalZone;
    pressRow_ = hit.row;
    pressColumn_ = hit.column;
    // A held key sets its flag; a key that is not held leaves the flag as it was.
    shiftDown_ = event.isShiftHeld() ? 1 : shiftDown_;
    ctrlDown_ = event.isCtrlHeld() ? 1 : ctrlDown_;
    // Has to come before the title case, which would also match a press on a border inside the
    // title band.
    if (hit.verticalZone == 1 && hit.horizontalZone == 0 && hit.columnBorder >= 0)
        BeginResize(hit, x);
    else if (hit.horizontalZone == 0 && hit.verticalZone == 0)
        PressCells(hit);
    else if (hit.horizontalZone == 0 && hit.verticalZone == 1)
        PressTitle(hit, true);
    else if (hit.horizontalZone == 1 && hit.verticalZone == 0)
        PressTitle(hit, false);
    else if (hit.horizontalZone == 1 && hit.verticalZone == 1)
        PressCorner();
    if (!wasActiveAtPress_ && active_)
        ReportCurrentCell();
    return 0;
}

bool SheetGrid::CaptureForClick()
{
    // Captured before the commit, so that callers can later test GetCapture() to see whether the
    // commit or the focus change took the mouse away. If the commit refuses, capture and mode are
    // both undone and the caller must stop.
    win::SetCapture(Handle());
    if (CommitBeforeMove())
        return true;
    mouseMode_ = kNoMouseMode;
    win::ReleaseCapture();
    return false;
}

int16_t SheetGrid::RangesToKeep(bool beepWhenFull)
{
    // With 2 blocks present this gives 3, and the new block goes to index 2. A negative result
    // means the list is full and the click must be dropped.
    const auto keep = int16_t(block_.rangeCount + 1);
    if (keep <= kMaxSelectionRanges)
        return keep;
    if (beepWhenFull)
        Beep(500, 75);
    mouseMode_ = kNoMouseMode;
    return -1;
}

void SheetGrid::PressCells(const Hit& hit)
{
    int16_t keep = 1;
    if (shiftDown_ && !ctrlDown_ && block_.rangeCount > 0) {
        SelectionRange& range = block_.ranges[size_t(block_.rangeCount - 1)];
        if (range.wholeRows || range.wholeColumns) {
            // Shift on a whole row or column block first shrinks it to its anchor, then replaces
            // it with the single current cell. DragStep below can then extend it cell by cell to
            // the pointer.
            ExtendRange(range.endRow, range.endColumn, range.anchorRow, range.anchorColumn, -1, false);
            range =
                SelectionRange{0, 0, block_.currentRow, block_.currentColumn, block_.currentRow, block_.currentColumn};
            RefreshCells(-1, -1, -1, -1, false);
        }
        // The mode must be set before DragStep, which returns at once when no selecting mode is
        // on.
        mouseMode_ = kSelectingCells;
        win::SetCapture(Handle());
        DragStep(lastPointerX_, lastPointerY_);
        return;
    }
    if (ctrlDown_ && (keep = RangesToKeep(true)) < 0)
        return;
    if (!CaptureForClick())
        return;
    BeginModalClick(keep);
    block_.rangeCount = keep;
    PlaceCurrentCell(hit.row, hit.column, true, true);
    LoadEditField();
    // If the capture was lost on the way, the click still counts but no drag begins.
    if (win::GetCapture() == Handle()) {
        mouseMode_ = kSelectingCells;
    } else {
        mouseMode_ = kNoMouseMode;
        win::ReleaseCapture();
    }
}

void SheetGrid::PressTitle(const Hit& hit, bool columns)
{
    const int16_t mode = columns ? kSelectingColumns : kSelectingRows;
    if (shiftDown_ && !ctrlDown_ && block_.rangeCount > 0) {
        SelectionRange& range = block_.ranges[size_t(block_.rangeCount - 1)];
        const bool already =
            columns ? (range.wholeColumns && !range.wholeRows) : (range.wholeRows && !range.wholeColumns);
        // A last block of another kind is turned into the whole row or column of the current cell.
        // Example: current cell in column 2, Shift-click on the title of column 4: the block
        // becomes column 2 alone, and DragStep then moves its end to column 4.
        if (!already && block_.currentRow >= 0) {
            ExtendRange(range.endRow, range.endColumn, range.anchorRow, range.anchorColumn, -1, false);
            if (columns)
                range = SelectionRange{0, 1, 0, block_.currentColumn, RowCount() - 1, block_.currentColumn};
            else
                range = SelectionRange{1, 0, block_.currentRow, 0, block_.currentRow, ColumnCount() - 1};
            RefreshCells(-1, -1, -1, -1, false);
        }
        mouseMode_ = mode;
        win::SetCapture(Handle());
        DragStep(lastPointerX_, lastPointerY_);
        return;
    }
    int16_t keep = 1;
    // A 51st column or row block is ignored without a beep.
    if (ctrlDown_ && (keep = RangesToKeep(false)) < 0)
        return;
    if (!CaptureForClick())
        return;
    BeginModalClick(keep);
    block_.rangeCount = keep;
    mouseMode_ = win::GetCapture() == Handle() ? mode : kNoMouseMode;
    // The current cell stands on the first shown one across the clicked title.
    const GridAxis across(*this, columns);
    int32_t standOn = -1;
    for (int32_t i = across.FirstDisplayed(); i >= 0; i = across.NextDisplayed(i))
        if (across.Size(i) > 0) {
            standOn = i;
            break;
        }
    const int32_t clicked = columns ? hit.column : hit.row;
    // With nothing visible to stand on, or a title beyond the data, the selection is emptied. The
    // mode set above and the capture must be taken back too.
    if (standOn < 0 || clicked < 0) {
        block_.rangeCount = 0;
        PlaceCurrentCell(-1, -1, false, false);
        mouseMode_ = kNoMouseMode;
        win::ReleaseCapture();
        LoadEditField();
        return;
    }
    const int32_t row = columns ? standOn : clicked;
    const int32_t column = columns ? clicked : standOn;
    PlaceCurrentCell(row, column, false, false);
    block_.ranges[size_t(keep - 1)] = columns ? SelectionRange{0, 1, 0, column, RowCount() - 1, column}
                                              : SelectionRange{1, 0, row, 0, row, ColumnCount() - 1};
    RefreshCells(-1, -1, -1, -1, false);
    LoadEditField();
}

// Selects everything as one block, whatever Shift and Ctrl say, so earlier blocks are dropped. An
// empty sheet ends with no block and no current cell.
void SheetGrid::PressCorner()
{
    if (!CaptureForClick())
        return;
    BeginModalClick(1);
    const int32_t rows = RowCount();
    const int32_t columns = ColumnCount();
    if (rows <= 0 || columns <= 0) {
        block_.rangeCount = 0;
        PlaceCurrentCell(-1, -1, false, false);
        mouseMode_ = kNoMouseMode;
        win::ReleaseCapture();
        LoadEditField();
        return;
    }
    mouseMode_ = win::GetCapture() == Handle() ? kSelectingAll : kNoMouseMode;
    const GridAxis down(*this, true);
    const GridAxis across(*this, false);
    int32_t row = down.FirstDisplayed();
    int32_t column = across.FirstDisplayed();
    row = row < 0 ? 0 : row;
    column = column < 0 ? 0 : column;
    block_.rangeCount = 1;
    PlaceCurrentCell(row, column, false, false);
    block_.ranges[0] = SelectionRange{1, 1, 0, 0, rows - 1, columns - 1};
    RefreshCells(-1, -1, -1, -1, false);
    LoadEditField();
}

void SheetGrid::BeginResize(const Hit& hit, int32_t x)
{
    resizeColumn_ = hit.columnBorder;
    // The true edge, which may lie up to 4 pixels from the pointer. EndResize compares the release
    // with it to tell narrowing from widening.
    resizeBorderX_ = hit.borderX;
    win::SetCapture(Handle());
    mouseMode_ = kResizingColumn;
    const int32_t canvasHeight = CanvasHeight();
    if (ExtendsBelow()) {
        resizeLineLength_ = canvasHeight;
    } else {
        int32_t length = TitleHeight();
        const int32_t rows = RowCount();
        // Stops once the canvas is filled, so a long sheet is not walked to its end. A title of 20
        // and three rows of 18 give a line of 74 on a taller canvas.
        for (int32_t row = block_.topRow; row < rows && length <= canvasHeight; ++row)
            length += HeightOfRow(row);
        resizeLineLength_ = std::min(length, canvasHeight);
    }
    resizeLineX_ = x;
    DrawResizeLine(x);
}

void SheetGrid::DrawResizeLine(int32_t x)
{
    // Inverting draws the line and inverting again erases it.
    InvertArea(x, 0, x + 1, resizeLineLength_);
}

long SheetGrid::MouseDrag(const MouseEvt& event)
{
    if (closing_ || !event.isLeftHeld())
        return 0;
    // Kept in members because OnTimer repeats the step with them while the pointer rests outside
    // the grid.
    TopDownPoint(event, lastPointerX_, lastPointerY_);
    DragStep(lastPointerX_, lastPointerY_);
    return 0;
}

// Moves the resize line or the end of the last block to the given point. It runs from mouse drags,
// from the auto-scroll timer and from Shift-clicks.
void SheetGrid::DragStep(int32_t x, int32_t y)
{
    const int32_t left = RowTitlesWidth();
    const int32_t top = TitleHeight();
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    if (mouseMode_ == kResizingColumn) {
        const int32_t at = std::clamp(x, left, std::max(left, width));
        if (at != resizeLineX_) {
            // The old line has to be inverted at exactly the place where it was drawn, or it would
            // stay on the screen; hence resizeLineX_ is updated last.
            DrawResizeLine(resizeLineX_);
            DrawResizeLine(at);
            resizeLineX_ = at;
        }
        return;
    }
    if (mouseMode_ != kSelectingCells && mouseMode_ != kSelectingColumns && mouseMode_ != kSelectingRows)
        return;
    if (x < left || x >= width || y < top || y >= height) {
        // Example: titles 30 wide, canvas 400, pointer at 450: the direction is 1 and x becomes
        // 399, so the last visible column is the one hit.
        int16_t across = x < left ? -1 : (x >= width ? 1 : 0);
        int16_t down = y < top ? -1 : (y >= height ? 1 : 0);
        x = std::clamp(x, left, std::max(left, width - 1));
        y = std::clamp(y, top, std::max(top, height - 1));
        const Hit clamped = HitTest(x, y);
        // If the clamped point is not on a column, the sheet ends before the canvas does and there
        // is nothing to scroll to. Whole rows do not scroll sideways, nor whole columns up or
        // down.
        if (clamped.horizontalZone != 0 || mouseMode_ == kSelectingRows)
            across = 0;
        if (clamped.verticalZone != 0 || mouseMode_ == kSelectingColumns)
            down = 0;
        if (clamped.row >= 0 && clamped.column >= 0 && (across != 0 || down != 0)) {
            bool rowChanged = false, columnChanged = false;
            if (down != 0)
                ScrollBy(down, 0, 0, 0, rowChanged, columnChanged);
            if (across != 0)
                ScrollBy(0, across, 0, 0, rowChanged, columnChanged);
            // A one-shot timer: OnTimer clears the slot before calling back, so a new one starts
            // while the pointer stays outside. After the release a pending tick finds kNoMouseMode
            // and does nothing.
            if (autoScrollTimer_ == 0)
                autoScrollTimer_ = TimerService::Instance().Start(this, kAutoScrollMs, true);
        }
    }
    if (block_.rangeCount == 0)
        return;
    const SelectionRange& range = block_.ranges[size_t(block_.rangeCount - 1)];
    // Tested again because scrolling may have put another cell under the same point.
    const Hit hit = HitTest(x, y);
    int32_t row = hit.row;
    int32_t column = hit.column;
    // Whole columns keep their end row and whole rows their end column, so just the other
    // direction follows the pointer.
    if (mouseMode_ == kSelectingColumns)
        row = range.endRow;
    else if (mouseMode_ == kSelectingRows)
        column = range.endColumn;
    if (row < 0 || column < 0 || (row == range.endRow && column == range.endColumn))
        return;
    ExtendRange(range.endRow, range.endColumn, row, column, -1, false);
}

long SheetGrid::MouseButtonUp(const MouseEvt& event)
{
    if (closing_)
        return 0;
    if (event.isLeftButton()) {
        int32_t x = 0, y = 0;
        TopDownPoint(event, x, y);
        if (mouseMode_ == kResizingColumn) {
            // Inverts the line away before EndResize changes widths and repaints.
            DrawResizeLine(resizeLineX_);
            EndResize(x);
        } else if (mousePressed_) {
            const Hit hit = HitTest(x, y);
            const bool same = hit.horizontalZone == pressHorizontalZone_ && hit.verticalZone == pressVerticalZone_ &&
                              hit.row == pressRow_ && hit.column == pressColumn_;
            // Pressing on one cell and releasing on another is a selection, not a click. Titles
            // are passed as -1, since the hit itself holds the first visible row or column there.
            if (same && hit.horizontalZone != -1 && hit.verticalZone != -1)
                CellClick(hit.verticalZone == 1 ? -1 : hit.row, hit.horizontalZone == 1 ? -1 : hit.column);
        }
        if (win::GetCapture() == Handle())
            win::ReleaseCapture();
        mouseMode_ = kNoMouseMode;
        mousePressed_ = 0;
    }
    GetFrameServices().enableMainFrameHelp(true);
    return 0;
}

// Turns the release point into column widths. Right of the old edge, the dragged column grows, or
// a hidden one opens; left of it, the column under the pointer takes the new width and those
// between are hidden.
void SheetGrid::EndResize(int32_t x)
{
    const GridAxis across(*this, false);
    x = std::min(x, CanvasWidth());
    int32_t under = -1, border = 0, borderAt = 0;
    (void)HitAxis(false, x, under, border, borderAt);
    if (under < 0)
        under = 0;
    int32_t target = resizeColumn_;
    bool anyHidden = false;
    if (under < resizeColumn_) {
        // Example: the border of column 4 released inside column 2 sets columns 4 and 3 to zero,
        // and column 2 then ends at the pointer.
        for (int32_t column = resizeColumn_; column > under; --column)
            if (across.Size(column) > 0 || column == resizeColumn_) {
                (void)SetColumnWidth(column, 0);
                anyHidden = true;
            }
    }
    if (x < resizeBorderX_)
        target = under;
    int32_t targetLeft = 0;
    (void)across.Start(target, targetLeft);
    int32_t width = x - targetLeft;
    // Tiny widths snap: 4 or less, negative included, hides the column, 5 to 9 become 10, and 37
    // stays 37.
    if (width < 5)
        width = 0;
    else if (width < 10)
        width = 10;
    // Limited before the cast, which would otherwise wrap a larger value.
    width = std::min<int32_t>(width, INT16_MAX);
    (void)SetColumnWidth(target, int16_t(width));
    const int32_t from = anyHidden ? 0 : std::max(0, targetLeft - 1);
    RepaintArea(from, 0, CanvasWidth(), CanvasHeight(), true);
    ClampLeftColumn();
    ResetScrollBar(false);
    mouseMode_ = kNoMouseMode;
}

long SheetGrid::MouseButtonDblClk(const MouseEvt& event)
{
    if (closing_)
        return 0;
    if (event.isLeftButton()) {
        int32_t x = 0, y = 0;
        TopDownPoint(event, x, y);
        const Hit hit = HitTest(x, y);
        // As with single clicks, -1 stands for the title, and points outside the rows and columns
        // are ignored.
        if (hit.horizontalZone != -1 && hit.verticalZone != -1)
            CellDoubleClick(hit.verticalZone == 1 ? -1 : hit.row, hit.horizontalZone == 1 ? -1 : hit.column);
    } else if (event.isRightButton() && event.isShiftHeld() && event.isCtrlHeld()) {
        // Posted to itself after a template pane switch: hands the focus back through a dialog.
        ::Window* main = ::Window::FromHandle(GetFrameServices().mainWindow);
        (void)std::make_unique<FocusResetDialog>(main ? main : this, true);
    }
    return 0;
}
