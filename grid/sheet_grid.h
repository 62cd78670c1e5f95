// SheetGrid: the spreadsheet control every spreadsheet view, template pane and table derives
// from. It draws cells under a column-title row and beside a narrow row-title column, scrolls
// them, keeps a current cell and up to 50 selected blocks, blinks a copy marquee, and edits the
// current cell through the shared edit bar. It holds no data: counts, sizes, texts, colours and
// the acceptance of edits come from the virtual hooks below, each with a default, so that a
// derived sheet answers only what it needs. A derived sheet calls Initialize at the end of its
// constructor and Shutdown first in its destructor, and RefreshCells after its data changed.
//
// Rows and columns are signed 32-bit indexes from 0, -1 meaning none; a row height or column
// width of 0 hides it everywhere. Positions inside the grid are pixels from the pane's left
// and top edges; drawing turns them into the surface's upward coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/timer_service.h"
#include "draw/child_pane.h"
#include "frame/services/copied_range.h"
#include "frame/services/menu_routing.h"
#include "grid/services/edit_bar_ports.h"
#include "grid/services/sheet_grid_services.h"

class BitmapObject;
class FontEntry;
class ListBox;
class SettingsFonts;

inline constexpr int16_t kMaxSelectionRanges = 50;
inline constexpr int16_t kCellTextSize = 256;
inline constexpr uint32_t kMarqueeBlinkMs = 130;

// One selected block. The anchor is where it was started, the end the corner that moves while
// it is extended; neither order is implied.
struct SelectionRange {
    uint8_t wholeRows = 0;
    uint8_t wholeColumns = 0;
    int32_t anchorRow = -1;
    int32_t anchorColumn = -1;
    int32_t endRow = -1;
    int32_t endColumn = -1;
};

struct SelectionBlock {
    uint8_t hasHorizontalBar = 0;
    uint8_t hasVerticalBar = 0;
    int32_t topRow = 0;  // first scrolled row shown
    int32_t leftColumn = 0;
    int32_t currentRow = -1;
    int32_t currentColumn = -1;
    int32_t reportedRow = -1;  // the cell last passed to CurrentRowChanged
    int32_t reportedColumn = -1;
    int16_t rangeCount = 0;
    std::array<SelectionRange, kMaxSelectionRanges> ranges{};
};


// The heap copy of a selection; the ranges sorted by rowFrom (equal ones keep their order).
struct SelectionCopy {
    int32_t currentRow = -1;
    int32_t currentColumn = -1;
    int16_t rangeCount = 0;
    std::unique_ptr<CopiedRange[]> ranges;  // null when rangeCount is 0
};

class SheetGrid : public EditBarClient,
                  public DropListListener,
                  public CommandListener,
                  public ChildPane,
                  public MenuTarget,
                  public TimerClient {
public:
    // Print overrides, used while the pane draws off the screen (see the constructor).
    struct PrintOverrides {
        uint8_t fixedColumns = 0;
        uint8_t fixedRows = 0;
        uint8_t extendsBelowLastRow = 0;
        uint8_t withoutTitleRow = 0;
        uint8_t withoutRowTitles = 1;
        uint8_t wholeColumnsOnly = 1;
        uint8_t wholeRowsOnly = 1;
    };

    // pageSurface: the surface of the page the grid is printed on, null on the screen.
    // windowId: the control id of the grid's window (a grid inside a dialog has its own).
    SheetGrid(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, bool horizontalBar,
              bool verticalBar, DrawSurface* pageSurface = nullptr, uint16_t windowId = 1);
    ~SheetGrid() override;

    // At the end of every derived constructor, once the hooks can be answered.
    void Initialize();
    // First in every derived destructor; every public operation then returns at once.
    void Shutdown();

    // ---- Accessors ----
    int32_t TopRow() const { return block_.topRow; }
    int32_t LeftColumn() const { return block_.leftColumn; }
    int32_t CurrentRow() const { return block_.currentRow; }
    int32_t CurrentColumn() const { return block_.currentColumn; }
    bool IsActive() const { return active_ != 0; }
    bool MarksShown() const { return marksShown_ != 0; }
    bool IsOffScreen() const { return offScreen_ != 0; }
    bool IsClosing() const { return closing_ != 0; }
    const SelectionBlock& Selection() const { return block_; }
    PrintOverrides& Overrides() { return overrides_; }
    int16_t MarqueeTimer() const { return marqueeTimer_; }
    bool MarqueeDrawn() const { return marqueeDrawn_ != 0; }
    uint8_t MarqueePhase() const { return marqueePhase_; }

    // ---- Selection and current cell ----
    // Null when memory is short.
    std::unique_ptr<SelectionCopy> GetSelection() const;
    bool SetSelection(const SelectionCopy* copy, bool makeVisible);
    // The low byte of flags selects whole rows, the high byte whole columns.
    bool SelectRange(uint16_t flags, int32_t rowFrom, int32_t rowTo, int32_t columnFrom, int32_t columnTo,
                     bool updateNow);
    bool SetCurrentCell(int32_t row, int32_t column, bool makeVisible);
    // After the sheet's data changed; -1 opens a bound.
    bool RefreshCells(int32_t rowFrom, int32_t columnFrom, int32_t rowTo, int32_t columnTo, bool updateNow);
    // rangesToConsult -1 for all; mode 2 answers false for the current cell.
    bool IsCellSelected(int32_t row, int32_t column, int16_t rangesToConsult = -1, int16_t mode = 2) const;
    bool IsTitleSelected(int32_t row, int32_t column, int16_t rangesToConsult = -1) const;
    void ShowFocusMarks();
    void HideFocusMarks();
    // Moves a range's end (rangeIndex -1: the last), inverting the cells whose state changes.
    void ExtendRange(int32_t oldEndRow, int32_t oldEndColumn, int32_t newEndRow, int32_t newEndColumn,
                     int16_t rangeIndex, bool firstStep);
    // Takes the highlight off ranges first - 1 onwards and the frame off the current cell.
    void ClearRangesFrom(int16_t first);

    // ---- Mouse and keyboard ----
    // The zones of a point (top-down pane pixels): -1 outside, 1 in a title, 0 in the cells.
    struct Hit {
        int16_t horizontalZone = -1;
        int16_t verticalZone = -1;
        int32_t row = -1;
        int32_t column = -1;
        // -99 when the point is not within 4 pixels of a border; -1 the border of the title row
        // or of the row-title column.
        int32_t rowBorder = -99;
        int32_t columnBorder = -99;
        int32_t borderY = 0;
        int32_t borderX = 0;
    };
    Hit HitTest(int32_t x, int32_t y);
    // A keyboard move by visible steps; with extend the last range's end moves instead.
    void MoveCurrentCell(int32_t rows, int32_t columns, bool extend);
    // The moving keys (arrows, pages, Home, End, Tab); true when the key was one of them.
    bool NavigationKey(uint16_t virtualKey, bool shift);
    int16_t MouseMode() const { return mouseMode_; }

    // ---- Cell editing ----
    [[nodiscard]] bool CommitEdit(bool keepField);
    [[nodiscard]] bool AcceptEdit();
    void RejectEdit();
    // Commits an open cell before the current cell moves; false when the commit was refused.
    [[nodiscard]] bool CommitBeforeMove();
    const char* EditText() const { return editBuffer_.data(); }

    // ---- Copy marquee ----
    // Null takes the selection's one range; false when it has not exactly one.
    bool SetCopyMarquee(const CopiedRange* range);
    void ClearCopyMarquee();
    void GetCopyMarquee(CopiedRange& range) const;
    bool HasCopyMarquee() const { return marqueeActive_ != 0; }

    // ---- Painting and print paging ----
    // area: top-down pane pixels, half-open.
    void Paint(const win::RECT& area);
    void PaintAll();
    // x of the column's left grid line; false when not displayed.
    bool ColumnLeft(int32_t column, int32_t& x);
    bool RowTop(int32_t row, int32_t& y);
    bool CellOrigin(int32_t row, int32_t column, int32_t& x, int32_t& y);
    bool PageRight();
    bool PageDown();
    int32_t FittingColumnsWidth(int32_t width);
    int32_t FittingRowsHeight(int32_t height);
    int32_t ColumnsWidthBefore(int32_t column);
    int16_t LastFittingColumn();

    // ---- Scrolling ----
    bool ScrollToTopLeft(int32_t row, int32_t column, bool repaint);
    bool MakeCellVisible(int32_t row, int32_t column, bool forceRepaint);
    void ClampTopRow();
    void ClampLeftColumn();
    // Scroll-bar positions of a row or column and back (count n, divisor n / 32768 + 1).
    int16_t ScrollPositionOfRow(int32_t row);
    int32_t RowOfScrollPosition(int16_t position);
    int16_t ScrollPositionOfColumn(int32_t column);
    int32_t ColumnOfScrollPosition(int16_t position);

    // Another grid's marquee and another pane's focus code: derived sheets that override Notify
    // call this first.
    void Notify(const ChangeRecord& record) override;

    // ---- The hook table, in slot order ----
    long EditFieldMessage(const Event& event) override;
    long EditChange(const ControlEvt& event) override;
    bool EditFieldKeyDown(const KeyEvt& event) override;
    bool EditFieldKeyUp(const KeyEvt& event) override;
    virtual int16_t KindCode();
    void FillDropList(ListBox& list) override;
    void AcceptDropListText(const char* text) override;
    virtual bool Command(int16_t commandId);
    void OnTimer(int16_t slot) override;
    using WindowHook::OnTimer;
    long Expose(const ExposeEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;
    long VertScroll(const ScrollEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long MouseDrag(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long KeyUp(const KeyEvt& event) override;
    long Character(const KeyEvt& event) override;
    virtual long HandleMessage(const Event& event);
    [[nodiscard]] virtual bool CommitCell(const char* text, int32_t row, int32_t column);
    virtual FontEntry* CellFont(int32_t row, int32_t column);
    virtual int16_t CellBrush(int32_t row, int32_t column);
    virtual int16_t CellTextPen(int32_t row, int32_t column);
    virtual std::string CellText(int32_t row, int32_t column);
    // The picture's own position is its offset in the cell (top-down; negative centres it).
    virtual BitmapObject* CellPicture(int32_t row, int32_t column);
    virtual void CurrentRowChanged(int32_t row, int32_t column);
    virtual void CellClick(int32_t row, int32_t column);
    virtual void CellDoubleClick(int32_t row, int32_t column);
    virtual void TopRowChanged(int32_t row);
    virtual void LeftColumnChanged(int32_t column);
    virtual int16_t TitleRowHeight();
    virtual int16_t RowTitleWidth();
    virtual int16_t RowHeight(int32_t row);
    virtual bool ExtendsBelowLastRow();
    virtual bool HasFixedColumns();
    virtual bool HasFixedRows();
    virtual bool IsColumnFixed(int32_t column);
    virtual bool IsRowFixed(int32_t row);
    virtual bool AllowsColumnResize();
    virtual int16_t ColumnWidth(int32_t column);
    virtual FontEntry* ColumnTitle(int32_t column, std::string& text);
    // 0 left, 1 centred, 2 right, 5 left while it fits and right-aligned when wider.
    virtual int16_t ColumnAlignment(int32_t row, int32_t column);
    // 3 top, 4 bottom, anything else centred.
    virtual int16_t CellVerticalAlignment(int32_t row, int32_t column);
    virtual int16_t CellIndent(int32_t row, int32_t column);
    virtual bool IsCellReadOnly(int32_t row, int32_t column);
    virtual bool ShowHorizontalGrid();
    virtual bool ShowVerticalGrid();
    virtual bool SetColumnWidth(int32_t column, int16_t pixels);
    virtual int32_t RowCount();
    virtual int32_t ColumnCount();
    virtual int16_t TextLimit(int32_t row, int32_t column);
    virtual bool HasDropList(int32_t row, int32_t column);
    virtual void FillCellDropList(ListBox& list, int32_t row, int32_t column);
    using EventContext::Activate;
    virtual void Activate();
    virtual void Deactivate();

    // MenuTarget: nothing is adjusted or handled here; editable sheets answer.
    void AdjustMenus(win::HMENU bar) override;
    bool TakeMenuCommand(const MenuCommandEvt& command) override;
    // CommandListener: the edit bar's buttons.
    bool TakeCommand(uint16_t commandId) override { return Command(int16_t(commandId)); }
    long HookMessage(const Event& event) override { return HandleMessage(event); }

    // ---- Wrapped hooks: the print overrides, fallbacks and clamps applied ----
    FontEntry* CellFontOrDefault(int32_t row, int32_t column);
    FontEntry* ColumnTitleOrDefault(int32_t column, std::string& text);
    std::string CellTextOf(int32_t row, int32_t column);
    int16_t TextLimitOf(int32_t row, int32_t column);
    bool FixedColumnsOn();
    bool FixedRowsOn();
    bool ColumnCountsAsFixed(int32_t column);
    bool RowCountsAsFixed(int32_t row);
    bool ExtendsBelow();
    int16_t TitleHeight();
    int16_t RowTitlesWidth();
    // 0 beyond the counts.
    int16_t HeightOfRow(int32_t row);
    int16_t WidthOfColumn(int32_t column);

    // ---- Loading the shared edit field (the edit protocol builds on these) ----
    void LoadEditField();
    // Ends an open edit without storing it: clears and disables the field.
    void CancelEdit(bool refocusGrid, bool clearField);

    // ---- Canvas ----
    int32_t CanvasWidth() const;
    int32_t CanvasHeight() const;

    // 0 the inner rectangle, 1 the outer, 2 both, 3 by activity (2 active, 1 not).
    void DrawCellFrame(int32_t row, int32_t column, int16_t kind);
    // One cell's text and picture; (x, y) is its top-left grid corner.
    void DrawCellContent(int32_t x, int32_t y, int32_t rowHeight, int32_t columnWidth, int16_t indent, int16_t brush,
                         int16_t textPen, const std::string& text, FontEntry* font, int16_t alignment,
                         int16_t verticalAlignment, BitmapObject* picture);

protected:
    const EditBarParts& EditBar() const { return editBar_; }
    bool IsEditing() const { return editing_ != 0; }
    // Reports the current cell to CurrentRowChanged once the grid has been painted.
    void ReportCurrentCell();
    // Lines move the pixels and paint the uncovered strip; pages and jumps repaint.
    bool LineDown();
    bool LineUp();
    bool LineRight();
    bool LineLeft();
    bool PageRowsDown();
    bool PageRowsUp();
    bool PageColumnsRight();
    bool PageColumnsLeft();
    int32_t StepRows(int32_t count, int32_t from);
    int32_t StepColumns(int32_t count, int32_t from);
    // Directions 0, +-1 (a line step) or +-2 (a jump to the row and column).
    void ScrollBy(int16_t rowDirection, int16_t columnDirection, int32_t row, int32_t column, bool& rowChanged,
                  bool& columnChanged);
    void SetTopLeft(int32_t row, int32_t column, bool& rowChanged, bool& columnChanged);
    void PlaceCurrentCell(int32_t row, int32_t column, bool resetLastRange, bool redraw);
    void ToggleMarks();
    // A grid inside a dialog: Tab belongs to the dialog and the click that took the focus from a
    // refused edit is posted again.
    void MarkInDialog() { inDialog_ = 1; }
    bool InDialog() const { return inDialog_ != 0; }
    // Opens the current cell with a whole text, as if it had been typed over the cell; false
    // for a read-only cell or without an edit field.
    bool OpenCellWithText(const char* text);

private:
    friend class GridAxis;
    friend class GridPainter;
    friend class CopyMarquee;

    // Top-down pane pixels to the surface's form.
    Point ToSurface(int32_t x, int32_t y) const;
    Rectangle ToSurface(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    void InvertArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Every displayed cell of non-zero size on the canvas (row, column, x, y, width, height),
    // and after each row its row index; then the displayed columns on the canvas.
    void ForEachShownCell(const std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>& visit,
                          const std::function<void(int32_t)>& rowDone);
    void ForEachShownColumn(const std::function<void(int32_t)>& visit);
    void InvertCell(int32_t row, int32_t column);
    void InvertRowTitle(int32_t row);
    void InvertColumnTitle(int32_t column);
    // The rectangle of a displayed cell (x, y of its top-left grid lines, width, height);
    // false when not displayed or of size 0.
    bool CellBox(int32_t row, int32_t column, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
    void RepaintArea(int32_t left, int32_t top, int32_t right, int32_t bottom, bool updateNow);
    void AddRangeForCurrentCell();
    // After the current cell or the ranges changed: the edit field, and the cell scrolled into
    // view or everything repainted, while the marks are shown.
    void ShowNewSelection(int32_t row, int32_t column, bool makeVisible);
    bool InRange(const SelectionRange& range, int32_t row, int32_t column) const;
    void ResetScrollBar(bool vertical);
    void UpdateThumb(bool vertical);
    bool StepLine(bool vertical, int16_t direction);
    bool PageAlong(bool vertical, bool forward);
    void ScrollEvent(const ScrollEvt& event, bool vertical);
    void DeactivateForFocusLoss();
    // One axis of HitTest: the zone, and the index and border found on it.
    int16_t HitAxis(bool rows, int32_t position, int32_t& index, int32_t& border, int32_t& borderAt);
    void BeginModalClick(int16_t keep);
    // Captures the mouse and commits an open cell; false (released) when the commit was refused.
    bool CaptureForClick();
    // The ranges a Ctrl-click keeps plus the new one; -1 when all 50 are taken.
    int16_t RangesToKeep(bool beepWhenFull);
    void DragStep(int32_t x, int32_t y);
    void PressCells(const Hit& hit);
    void PressTitle(const Hit& hit, bool columns);
    void PressCorner();
    void BeginResize(const Hit& hit, int32_t x);
    void EndResize(int32_t x);
    void DrawResizeLine(int32_t x);
    // Opens the current cell: F2 (caret at the end), Backspace (empty) or a typed character.
    void OpenCell(bool byTyping, char character);
    // Moves the current cell (or with extend the last range's end) to the cell.
    void MoveCurrentTo(int32_t row, int32_t column, bool extend);
    // After a refused commit that the focus leaving ended: the click that took it acts again.
    void RepostClick(win::HWND receiver);
    void DetachEditBar();

    SelectionBlock block_;
    int16_t titleBrush_ = 13;
    int16_t gridPen_ = 10;
    int16_t belowGridBrush_ = 15;
    int16_t marqueePen_ = 12;
    int16_t marqueeSecondPen_ = 1;
    int16_t mouseMode_ = 0;
    uint8_t shiftDown_ = 0;
    uint8_t ctrlDown_ = 0;
    uint8_t active_ = 0;
    uint8_t activationHeld_ = 0;
    uint8_t editing_ = 0;
    uint8_t committing_ = 0;
    uint8_t ignoreNextEditChange_ = 0;
    uint8_t typedIntoCell_ = 0;
    // The field holds an entry the commit hook refused and the user has not changed since.
    uint8_t entryRefused_ = 0;
    uint8_t marksShown_ = 0;
    uint8_t marksHandled_ = 0;
    uint8_t marksHeld_ = 0;
    uint8_t paintedOnce_ = 0;
    uint8_t mousePressed_ = 0;
    uint8_t closing_ = 0;
    std::array<char, kCellTextSize> editBuffer_{};
    int32_t lastPointerX_ = 0;
    int32_t lastPointerY_ = 0;
    int32_t resizeLineX_ = 0;
    int32_t resizeLineLength_ = 0;
    int32_t resizeBorderX_ = 0;
    int32_t resizeColumn_ = -1;
    int16_t pressHorizontalZone_ = -1;
    int16_t pressVerticalZone_ = -1;
    int32_t pressRow_ = -1;
    int32_t pressColumn_ = -1;
    uint8_t wasActiveAtPress_ = 0;
    uint8_t inDialog_ = 0;
    int16_t autoScrollTimer_ = 0;
    int16_t marqueeTimer_ = 0;
    uint8_t marqueeActive_ = 0;
    uint8_t marqueeDrawn_ = 0;
    CopiedRange marqueeBlock_;
    // The drawn marquee and the grid's geometry when it was drawn (top-down pixels).
    int32_t marqueeLeft_ = 0;
    int32_t marqueeTop_ = 0;
    int32_t marqueeRight_ = 0;
    int32_t marqueeBottom_ = 0;
    uint8_t marqueePhase_ = 0;
    uint8_t marqueeExtendsBelow_ = 0;
    int32_t marqueeClipLeft_ = 0;
    int32_t marqueeClipTop_ = 0;
    int32_t marqueeClipRight_ = 0;
    int32_t marqueeClipBottom_ = 0;
    uint8_t marqueeAllColumnsFit_ = 0;
    uint8_t marqueeAllRowsFit_ = 0;
    uint8_t offScreen_ = 0;
    PrintOverrides overrides_;
    ChangeNode* ownerNode_ = nullptr;
    EditBarParts editBar_;

    void DrawMarquee();
    void EraseMarquee();
    void DrawMarqueeEdges(bool invert, int16_t pen);
    // Paints the grid again on the strip from (x0, y0) to (x1, y1), both ends included.
    void RepaintStrip(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
};
