// SheetGrid painting: the frame, the titles, fixed and scrolled rows and columns, grid lines,
// cell contents, the marks, and the geometry and paging helpers that print renderers use.
#include <algorithm>

#include "grid/grid_axis.h"
#include "grid/sheet_grid.h"
#include "platform/classlib/draw_objects.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "report/services/page_setup_services.h"

namespace {

// Pens and brushes of the shared tables the grid draws with.
constexpr int16_t kOutlinePen = 1;  // solid black: frame, separators, hidden-column marks
// Used for column titles only; each cell brings its own pen from CellTextPen.
constexpr int16_t kTextPen = 0;

// Whether [a0, a1) and [b0, b1) meet.
bool Meets(int32_t a0, int32_t a1, int32_t b0, int32_t b1) { return a0 < b1 && b0 < a1; }

// Surface coordinates are 16 bits wide, while the grid adds up sizes in 32 bits. A plain cast
// would wrap 40000 to -25536 and draw on the wrong side of the canvas; clamping stops it at 32767.
int16_t Clamp16(int32_t value) { return int16_t(std::clamp<int32_t>(value, -32768, 32767)); }

// The horizontal and vertical placements of the surface's text operation.
int16_t TextHorizontalOf(int16_t alignment, bool fits)
{
    // PaintCell passes 5 for the cell being edited: the text stays at the left while it fits and
    // moves to the right once it is too wide, so that its end remains in view. Unlisted values
    // fall back to left.
    switch (alignment) {
    case 1:
        return kAlignCentre;
    case 2:
        return kAlignRight;
    case 5:
        return fits ? kAlignLeft : kAlignRight;
    default:
        return kAlignLeft;
    }
}

int16_t TextVerticalOf(int16_t alignment)
{
    switch (alignment) {
    case 3:
        return kAlignTop;
    case 4:
        return kAlignBottom;
    default:
        return kAlignMiddle;
    }
}

}  // namespace

// The grid counts y downwards from the top of the canvas, the surface upwards from the bottom, so
// y is mirrored. On a canvas 100 high, y 0 becomes 99 and y 99 becomes 0.
Point SheetGrid::ToSurface(int32_t x, int32_t y) const { return Point(Clamp16(x), Clamp16(CanvasHeight() - 1 - y)); }

// The right and bottom edges are excluded, and the origin passed on is the lower left corner. With
// a height of 100, top 10 and bottom 30 give origin y 70 and height 20: surface rows 70 to 89, the
// same pixels as grid rows 10 to 29.
Rectangle SheetGrid::ToSurface(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    const int32_t height = CanvasHeight();
    return Rectangle(Clamp16(left), Clamp16(height - bottom), Clamp16(right - left), Clamp16(bottom - top));
}

// The text pen selected for one text output and the previous pen given back after it. A page
// canvas takes the colour of its text from the selected pen, so without it the text would take
// the colour of the grid line drawn last.
class SelectedTextPen {
public:
    // The old pen is read in the initialiser list, before the body selects the new one; the other
    // way round the destructor would give back the wrong pen.
    SelectedTextPen(SheetGrid& grid, int16_t pen) : grid_(grid), previous_(grid.GetCurrentPen())
    {
        grid_.ChangePenByIndex(pen);
    }
    ~SelectedTextPen() { grid_.ChangePen(previous_); }
    // A copy would give the pen back a second time, perhaps after another one had been selected.
    SelectedTextPen(const SelectedTextPen&) = delete;
    SelectedTextPen& operator=(const SelectedTextPen&) = delete;

private:
    SheetGrid& grid_;
    Pen previous_;
};

// Does the work of one SheetGrid::Paint call. A cell at x has its border lines at x and x + width
// and owns the pixels between: with x 100 and width 50 the lines are at 100 and 150 and the inside
// is 101 to 149. Fills and inversions keep to the inside, so cells can be painted after the grid
// lines without damaging them.
class GridPainter {
public:
    GridPainter(SheetGrid& grid, const win::RECT& area)
        : grid_(grid), rows_(grid, true), columns_(grid, false), area_(area)
    {}

    void Paint();
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t pen)
    {
        // Both ends included; horizontal or vertical.
        if (x1 < x0 || y1 < y0)
            return;
        grid_.ChangePenByIndex(pen);
        grid_.MoveTo(grid_.ToSurface(x0, y0));
        // The surface leaves out a line's end point, so the target lies one pixel beyond the last
        // one wanted.
        grid_.LineTo(y0 == y1 ? grid_.ToSurface(x1 + 1, y1) : grid_.ToSurface(x1, y1 + 1));
    }
    // A vertical line cut at the area's edges.
    void VerticalInArea(int32_t x, int32_t y0, int32_t y1, int16_t pen)
    {
        if (x < area_.left || x >= area_.right)
            return;
        // If the cut leaves nothing, the end comes before the start and Line draws nothing. That
        // also covers title lines in a grid with no title, where the last y is -1.
        Line(x, std::max<int32_t>(y0, area_.top), x, std::min<int32_t>(y1, area_.bottom - 1), pen);
    }
    void HorizontalInArea(int32_t y, int32_t x0, int32_t x1, int16_t pen)
    {
        if (y < area_.top || y >= area_.bottom)
            return;
        Line(std::max<int32_t>(x0, area_.left), y, std::min<int32_t>(x1, area_.right - 1), y, pen);
    }
    void FillArea(int16_t brush, int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        // Callers may pass a whole cell or strip, as only the part within the area is filled. The
        // brush stays selected afterwards; Paint clears it at the end.
        left = std::max<int32_t>(left, area_.left);
        top = std::max<int32_t>(top, area_.top);
        right = std::min<int32_t>(right, area_.right);
        bottom = std::min<int32_t>(bottom, area_.bottom);
        if (right <= left || bottom <= top)
            return;
        grid_.ChangeBrush(grid_.GetBrush(brush));
        grid_.PaintRectangle(grid_.ToSurface(left, top, right, bottom), ::Fill);
    }

private:
    void PaintCell(int32_t row, int32_t column, int32_t x, int32_t y, int32_t width, int32_t height);
    void PaintTitle(int32_t column, int32_t x, int32_t width);

    SheetGrid& grid_;
    GridAxis rows_;
    GridAxis columns_;
    // In grid coordinates, y downwards, with right and bottom excluded.
    win::RECT area_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t titleHeight_ = 0;
    int32_t rowTitleWidth_ = 0;
    int32_t gridRight_ = 0;
    // Where the side lines of the frame end: the last row's bottom line, or just past the canvas
    // when the grid extends below its rows.
    int32_t bottom_ = 0;
    int32_t rowsBottom_ = 0;  // the last row's bottom line
    int32_t topLine_ = 0;
    bool extends_ = false;
    bool marks_ = false;
};

void GridPainter::Paint()
{
    width_ = grid_.CanvasWidth();
    height_ = grid_.CanvasHeight();
    titleHeight_ = grid_.TitleHeight();
    rowTitleWidth_ = grid_.RowTitlesWidth();
    extends_ = grid_.ExtendsBelow();
    marks_ = grid_.marksShown_ && grid_.paintedOnce_;
    topLine_ = grid_.offScreen_ ? 1 : 0;

    const GridAxis::Fit rowFit = rows_.Fitting(height_ - titleHeight_);
    const GridAxis::Fit columnFit = columns_.Fitting(width_);
    const bool wholeRows = grid_.overrides_.wholeRowsOnly && grid_.offScreen_;
    const bool wholeColumns = grid_.overrides_.wholeColumnsOnly && grid_.offScreen_;
    // Off the screen, a grid limited to whole rows ends at the last one that fits completely. If
    // not even one fits, lastWhole is negative and the size with the cut row is used instead.
    const int32_t rowsHeight = wholeRows && rowFit.lastWhole >= 0 ? rowFit.wholeSize : rowFit.walkedSize;
    const int32_t columnsWidth = wholeColumns && columnFit.lastWhole >= 0 ? columnFit.wholeSize : columnFit.walkedSize;
    gridRight_ = rowTitleWidth_ + columnsWidth;
    rowsBottom_ = titleHeight_ + rowsHeight;

    if (extends_) {
        // The last pixel row is height_ - 1, so the side lines run off the canvas and the grid
        // looks open at the bottom; no bottom line is drawn in this case.
        bottom_ = height_ + 1;
        if (rowsBottom_ < height_)
            FillArea(grid_.belowGridBrush_, rowTitleWidth_ + 1, rowsBottom_ + 1, gridRight_, height_);
    } else {
        bottom_ = rowsBottom_;
    }

    // The outer frame.
    VerticalInArea(0, topLine_, bottom_, kOutlinePen);
    HorizontalInArea(topLine_, 0, gridRight_, kOutlinePen);
    VerticalInArea(gridRight_, topLine_, bottom_, kOutlinePen);
    if (!extends_)
        HorizontalInArea(bottom_, 0, gridRight_, kOutlinePen);

    // Title backgrounds, on the screen only.
    if (!grid_.offScreen_ && gridRight_ >= 1) {
        FillArea(grid_.titleBrush_, 1, topLine_ + 1, gridRight_, titleHeight_);
        if (rowTitleWidth_ > 1)
            FillArea(grid_.titleBrush_, 1, titleHeight_ + 1, rowTitleWidth_, extends_ ? height_ : rowsBottom_);
    }
    // Separators.
    HorizontalInArea(titleHeight_, 0, gridRight_, kOutlinePen);
    VerticalInArea(rowTitleWidth_, topLine_, bottom_, kOutlinePen);

    // Rows; the first pass draws the titles and the vertical lines too.
    const int16_t gridPen = grid_.gridPen_;
    const bool horizontalGrid = grid_.ShowHorizontalGrid();
    const bool verticalGrid = grid_.ShowVerticalGrid();
    const int32_t leftColumn = grid_.block_.leftColumn;
    int32_t y = titleHeight_;
    int32_t lastHeight = 0;
    bool firstPass = true;
    bool rowsEnded = true;
    int32_t row = rows_.FirstDisplayed();
    // Runs once even if there is no row to show and row is negative, because the column titles and
    // vertical lines still have to be drawn. drawsCells then holds the cells back and the loop
    // ends after this pass.
    while (firstPass || row >= 0) {
        const int32_t height = rows_.Size(row);
        const bool drawsCells = row >= 0 && height > 0;
        if (drawsCells || firstPass) {
            int32_t x = rowTitleWidth_;
            bool hiddenMark = false;
            for (int32_t column = columns_.FirstDisplayed(); column >= 0; column = columns_.NextDisplayed(column)) {
                const int32_t width = columns_.Size(column);
                if (width == 0) {
                    // A column of zero width takes no space but leaves a mark in the title, a
                    // second black line beside the separator. With widths 50, 0 and 60 from x 0,
                    // the separator is at 50 and the mark at 51.
                    if (column >= leftColumn)
                        hiddenMark = true;
                    continue;
                }
                if (drawsCells)
                    PaintCell(row, column, x, y, width, height);
                if (firstPass) {
                    if (titleHeight_ != 0 && Meets(x, x + width + 1, area_.left, area_.right) &&
                        Meets(0, titleHeight_, area_.top, area_.bottom))
                        PaintTitle(column, x, width);
                    if (hiddenMark) {
                        VerticalInArea(x + 1, topLine_, titleHeight_ - 1, kOutlinePen);
                        hiddenMark = false;
                    }
                    // The last column's right edge is the black frame line, already drawn, and a
                    // grid line there would paint over it. The vertical grid lines start one pixel
                    // below the title separator for the same reason.
                    if (x + width < gridRight_) {
                        VerticalInArea(x + width, topLine_, titleHeight_ - 1, kOutlinePen);
                        if (verticalGrid)
                            VerticalInArea(x + width, titleHeight_ + 1, (extends_ ? height_ : rowsBottom_) - 1,
                                           gridPen);
                    }
                }
                x += width;
                if (x >= area_.right || (wholeColumns && column == columnFit.lastWhole))
                    break;
            }
            // Hidden columns at the end have no shown column after them to carry the mark, so it
            // goes just left of the last line, at x - 1.
            if (firstPass && hiddenMark && x < area_.right && x > 0)
                VerticalInArea(x - 1, topLine_, titleHeight_ - 1, kOutlinePen);
        }
        if (drawsCells) {
            const int32_t rowBottom = y + height;
            if (rowBottom >= area_.top && rowBottom < area_.bottom) {
                HorizontalInArea(rowBottom, 0, rowTitleWidth_, kOutlinePen);
                // The bottom border of a grid that ends at its last row stays black.
                if (horizontalGrid && (extends_ || rowBottom != bottom_))
                    HorizontalInArea(rowBottom, rowTitleWidth_ + 1, std::min<int32_t>(gridRight_ - 1, area_.right),
                                     gridPen);
            }
            // The inversion has to follow the title background fill and happen once per row, since
            // inverting again would bring back the plain title.
            if (marks_ && grid_.IsTitleSelected(row, -1))
                grid_.InvertRowTitle(row);
            lastHeight = height;
            y += height;
        }
        firstPass = false;
        if (row < 0)
            break;
        // Stopping here means that rows may remain, so the lines below the last row must not be
        // drawn. rowsEnded stays true only when the rows themselves run out.
        if (y >= area_.bottom || (wholeRows && row == rowFit.lastWhole)) {
            rowsEnded = false;
            break;
        }
        row = rows_.NextDisplayed(row);
    }

    // Below the last row: the row-title separators and grid lines go on to the canvas bottom.
    if (extends_ && rowsEnded) {
        // The empty space is ruled at the height of the last row drawn, or of row 0 if none was.
        // With y 120, spacing 20 and a canvas 200 high, lines come at 140, 160 and 180. A spacing
        // of 0 would keep the loop from ending, hence the test.
        int32_t spacing = lastHeight > 0 ? lastHeight : std::max<int16_t>(grid_.RowHeight(0), 0);
        if (spacing > 0)
            for (int32_t lineY = y + spacing; lineY < height_ && lineY < area_.bottom; lineY += spacing) {
                HorizontalInArea(lineY, 0, rowTitleWidth_, kOutlinePen);
                if (horizontalGrid)
                    HorizontalInArea(lineY, rowTitleWidth_ + 1, gridRight_ - 1, gridPen);
            }
    }
    // The steps above leave their own pens and brushes selected; ending with the outline pen and
    // no brush gives later drawing a known start.
    grid_.ChangePenByIndex(kOutlinePen);
    grid_.ChangeBrush(nullptr);
}

void GridPainter::PaintCell(int32_t row, int32_t column, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Both tests come before the lookups of font, text and picture, so a cell outside the area or
    // the visible part of the surface costs little.
    if (!Meets(x + 1, x + width, area_.left, area_.right) || !Meets(y + 1, y + height, area_.top, area_.bottom))
        return;
    if (!grid_.IsRectVisible(grid_.ToSurface(x + 1, y + 1, x + width, y + height)))
        return;
    const bool current = row == grid_.block_.currentRow && column == grid_.block_.currentColumn;
    FontEntry* font = grid_.CellFontOrDefault(row, column);
    std::string text;
    int16_t alignment;
    // The cell being edited shows what has been typed so far instead of the stored text.
    if (current && grid_.active_ && grid_.editing_) {
        text = grid_.editBuffer_.data();
        alignment = 5;
    } else {
        text = grid_.CellTextOf(row, column);
        alignment = grid_.ColumnAlignment(row, column);
    }
    // The window colour goes under the current cell first; if the cell has a brush of its own, the
    // next fill covers it.
    if (marks_ && current) {
        grid_.ChangeBrush(Brush(Color::FromColorRef(win::GetSysColor(win::COLOR_WINDOW))));
        grid_.PaintRectangle(grid_.ToSurface(x + 1, y + 1, x + width, y + height), ::Fill);
    }
    const int16_t brush = grid_.CellBrush(row, column);
    if (brush != 0)
        FillArea(brush, x + 1, y + 1, x + width, y + height);
    const int16_t pen = text.empty() ? 0 : grid_.CellTextPen(row, column);
    // The height goes before the width here, the reverse of PaintCell's own parameters. Both are
    // plain integers, so a swap would compile unnoticed.
    grid_.DrawCellContent(x, y, height, width, grid_.CellIndent(row, column), brush, pen, text, font, alignment,
                          grid_.CellVerticalAlignment(row, column), grid_.CellPicture(row, column));
    // Marks come last, as the cell's fill and content would paint over them. The current cell gets
    // a frame and is not inverted, even inside a selection.
    if (marks_) {
        if (!current && grid_.IsCellSelected(row, column, -1, 2))
            grid_.InvertArea(x + 1, y + 1, x + width, y + height);
        if (current)
            grid_.DrawCellFrame(row, column, 3);
    }
}

void GridPainter::PaintTitle(int32_t column, int32_t x, int32_t width)
{
    std::string title;
    FontEntry* font = grid_.ColumnTitleOrDefault(column, title);
    const int32_t left = x + 3;
    const int32_t right = x + width - 3;
    const int32_t top = 2;
    const int32_t bottom = titleHeight_ - 2;
    if (right > left && bottom > top && !title.empty()) {
        const String text(title.c_str());
        const Dimension size = grid_.TextSizeInFont(font, text);
        // A centred title that is too wide would lose both ends; placed at the left it keeps its
        // beginning.
        const int16_t horizontal = size.Width() > right - left ? kAlignLeft : kAlignCentre;
        ::Window* window = grid_.Surface()->GetWindow();
        // The text colour belongs to the window and outlives this title, so it is saved and put
        // back. Without a window the saved value is never used.
        const Color oldColor = window ? window->GetTextColor() : Color::Black();
        if (window)
            window->ChangeTextColor(grid_.GetPen(kTextPen).GetColor());
        const SelectedTextPen pen(grid_, kTextPen);
        grid_.TextPrintInRect(text, grid_.ToSurface(left, top, right, bottom), horizontal, kAlignMiddle, true);
        if (window)
            window->ChangeTextColor(oldColor);
    }
    if (marks_ && grid_.IsTitleSelected(-1, column))
        grid_.InvertColumnTitle(column);
}

void SheetGrid::DrawCellContent(int32_t x, int32_t y, int32_t rowHeight, int32_t columnWidth, int16_t indent,
                                int16_t brush, int16_t textPen, const std::string& text, FontEntry* font,
                                int16_t alignment, int16_t verticalAlignment, BitmapObject* picture)
{
    // A negative indent counts as 0. With x 100, width 80 and indent 5, the text runs from 108 up
    // to, but not including, 177. A column too narrow to leave any room gets no picture either,
    // because the return comes before both.
    const int32_t left = x + std::max<int16_t>(indent, 0) + 3;
    const int32_t right = x + columnWidth - 3;
    const int32_t top = y + 3;
    const int32_t bottom = y + rowHeight - 2;
    if (left >= right)
        return;
    if (!text.empty() && bottom > top) {
        const String shown(text.c_str());
        const Dimension size = TextSizeInFont(font, shown);
        const int16_t horizontal = TextHorizontalOf(alignment, size.Width() <= right - left);
        ::Window* window = Surface()->GetWindow();
        const Color oldColor = window ? window->GetTextColor() : Color::Black();
        const Brush oldBackground = GetBackground();
        // The surface borrows the cell's brush as background for this text and gets its own back
        // afterwards, so a following cell without a brush does not inherit it.
        if (brush != 0)
            ChangeBackground(GetBrush(brush));
        if (window && textPen != 0)
            window->ChangeTextColor(GetPen(textPen).GetColor());
        const SelectedTextPen pen(*this, textPen);
        TextPrintInRect(shown, ToSurface(left, top, right, bottom), horizontal, TextVerticalOf(verticalAlignment),
                        offScreen_ != 0);
        if (window)
            window->ChangeTextColor(oldColor);
        if (brush != 0)
            ChangeBackground(oldBackground);
    }
    if (picture) {
        const Point own = picture->GetPosition();
        const Dimension size = picture->GetSize();
        // The picture's position is relative to the cell, and a negative value centres it along
        // that axis alone: 16 pixels in a column of 40 start at x + 12.
        const int32_t px = own.X() < 0 ? x + (columnWidth - size.Width()) / 2 : x + own.X();
        const int32_t py = own.Y() < 0 ? y + (rowHeight - size.Height()) / 2 : y + own.Y();
        // Only wholly inside the cell, 2 pixels clear of its border lines on every side.
        if (px >= x + 3 && py >= y + 3 && px + size.Width() <= x + columnWidth - 2 &&
            py + size.Height() <= y + rowHeight - 2) {
            picture->ChangePosition(ToSurface(px, py, px + size.Width(), py + size.Height()).Origin());
            DrawBitmap(*picture);
            // Without this the next paint would take the surface position for an offset within the
            // cell.
            picture->ChangePosition(own);
        }
    }
}

void SheetGrid::Paint(const win::RECT& area)
{
    if (closing_)
        return;
    gridPen_ = IsPrinter() && GetPageSetup().printBlackGridlines ? 1 : 10;
    if (!paintedOnce_) {
        // Set before ReportCurrentCell, so a paint set off by the report does not report again,
        // and before the painter is created, which shows marks only once this is set.
        paintedOnce_ = 1;
        ReportCurrentCell();
    }
    if (marqueeTimer_) {
        TimerService::Instance().Stop(marqueeTimer_);
        marqueeTimer_ = 0;
    }
    // The marquee counts as not drawn while the cells are painted; DrawMarquee puts it back on top
    // of them afterwards.
    marqueeDrawn_ = 0;
    GridPainter(*this, area).Paint();
    if (marqueeActive_ && marksShown_)
        DrawMarquee();
}

void SheetGrid::PaintAll() { Paint(win::RECT{0, 0, Clamp16(CanvasWidth()), Clamp16(CanvasHeight())}); }

long SheetGrid::Expose(const ExposeEvt& event)
{
    // With painting switched off the exposure is only noted as pending, and nothing is drawn.
    if (!IsPaintEnabled()) {
        SetRepaintPending(true);
        return 0;
    }
    SetRepaintPending(false);
    const Rectangle exposed = event.GetExposedRect();
    const int32_t height = CanvasHeight();
    // The exposed rectangle counts y upwards, so its edges are mirrored: on a canvas 200 high, Top
    // 200 and Bottom 150 become the area from 0 to 50.
    Paint(win::RECT{exposed.Left(), Clamp16(height - exposed.Top()), exposed.Right(),
                    Clamp16(height - exposed.Bottom())});
    return 0;
}

// ---- Marks -----------------------------------------------------------------------------------

void SheetGrid::InvertArea(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Inverting the same area twice restores it, so a mark is removed by the same call that set
    // it.
    if (right <= left || bottom <= top)
        return;
    PaintRectangle(ToSurface(left, top, right, bottom), Invert);
}

// x and y are the cell's leading border lines, so its inside starts one pixel further on. Use the
// results only after true: an early return leaves width and height unwritten.
bool SheetGrid::CellBox(int32_t row, int32_t column, int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    if (row < 0 || column < 0)
        return false;
    if (!GridAxis(*this, false).Start(column, x) || !GridAxis(*this, true).Start(row, y))
        return false;
    width = WidthOfColumn(column);
    height = HeightOfRow(row);
    return width > 0 && height > 0;
}

void SheetGrid::InvertCell(int32_t row, int32_t column)
{
    int32_t x, y, w, h;
    if (CellBox(row, column, x, y, w, h))
        InvertArea(x + 1, y + 1, x + w, y + h);
}

void SheetGrid::InvertRowTitle(int32_t row)
{
    int32_t y;
    const int32_t h = HeightOfRow(row);
    // Without row titles the right edge is 0, less than the left edge 1, and InvertArea does
    // nothing.
    if (h > 0 && GridAxis(*this, true).Start(row, y))
        InvertArea(1, y + 1, RowTitlesWidth(), y + h);
}

void SheetGrid::InvertColumnTitle(int32_t column)
{
    int32_t x;
    const int32_t w = WidthOfColumn(column);
    // Covers the pixels between the top frame line, which is at 1 off the screen and at 0 on it,
    // and the title separator.
    if (w > 0 && GridAxis(*this, false).Start(column, x))
        InvertArea(x + 1, (offScreen_ ? 1 : 0) + 1, x + w, TitleHeight());
}

// DrawFocusRect works by XOR, so a second call with the same kind removes the frame. Kind 1 is the
// outer rectangle, 0 the inner and 2 both; 3 takes both for an active grid and the outer alone
// otherwise. As 3 follows active_ at the time of the call, a frame drawn before active_ changes is
// not erased by 3 after it.
void SheetGrid::DrawCellFrame(int32_t row, int32_t column, int16_t kind)
{
    if (offScreen_ || !paintedOnce_)
        return;
    int32_t x, y, w, h;
    if (!CellBox(row, column, x, y, w, h))
        return;
    if (kind == 3)
        kind = active_ ? 2 : 1;
    // During a paint the current device context is used; otherwise the window's is borrowed, and
    // only a borrowed one is released. Its y runs downwards like the grid's, so ToSurface is not
    // needed.
    win::HDC dc = CurrentDC();
    bool release = false;
    if (!dc) {
        dc = win::GetDC(Handle());
        release = dc != 0;
    }
    if (!dc)
        return;
    const win::RECT outer{Clamp16(x + 1), Clamp16(y + 1), Clamp16(x + w), Clamp16(y + h)};
    const win::RECT inner{Clamp16(x + 2), Clamp16(y + 2), Clamp16(x + w - 1), Clamp16(y + h - 1)};
    if (kind == 1 || kind == 2)
        win::DrawFocusRect(dc, &outer);
    if (kind == 0 || kind == 2)
        win::DrawFocusRect(dc, &inner);
    if (release)
        win::ReleaseDC(Handle(), dc);
}

// ---- Geometry and print paging -----------------------------------------------------------------

bool SheetGrid::ColumnLeft(int32_t column, int32_t& x) { return GridAxis(*this, false).Start(column, x); }
bool SheetGrid::RowTop(int32_t row, int32_t& y) { return GridAxis(*this, true).Start(row, y); }

bool SheetGrid::CellOrigin(int32_t row, int32_t column, int32_t& x, int32_t& y)
{
    // Both lookups run before either result is tested, so a column with no position does not keep
    // y from being found.
    const bool columnShown = ColumnLeft(column, x);
    const bool rowShown = RowTop(row, y);
    if (!columnShown)
        x = -1;
    if (!rowShown)
        y = -1;
    return columnShown && rowShown;
}

bool SheetGrid::PageRight()
{
    if (closing_)
        return false;
    const GridAxis columns(*this, false);
    // False means there is no further page: the columns fit, or the last one already leads.
    // Otherwise the result tells whether the left column really moved.
    if (columns.Fitting(CanvasWidth() - RowTitlesWidth()).allFit || block_.leftColumn >= columns.Count() - 1)
        return false;
    return PageColumnsRight();
}

bool SheetGrid::PageDown()
{
    if (closing_)
        return false;
    const GridAxis rows(*this, true);
    if (rows.Fitting(CanvasHeight() - TitleHeight()).allFit || block_.topRow >= rows.Count() - 1)
        return false;
    return PageRowsDown();
}

int32_t SheetGrid::FittingColumnsWidth(int32_t width)
{
    // The given width includes the row titles. With width 300, titles of 40 and columns of 100,
    // the remaining 260 hold two whole columns, so a grid limited to whole columns gets 240 off
    // the screen; otherwise 300 comes back unchanged.
    const GridAxis::Fit fit = GridAxis(*this, false).Fitting(width - RowTitlesWidth());
    if ((offScreen_ && overrides_.wholeColumnsOnly) || fit.lastWhole < 0)
        return RowTitlesWidth() + fit.wholeSize;
    return width;
}

int32_t SheetGrid::FittingRowsHeight(int32_t height)
{
    const GridAxis::Fit fit = GridAxis(*this, true).Fitting(height - TitleHeight());
    if ((offScreen_ && overrides_.wholeRowsOnly) || fit.lastWhole < 0)
        return TitleHeight() + fit.wholeSize;
    return height;
}

int32_t SheetGrid::ColumnsWidthBefore(int32_t column)
{
    int32_t x = 0;
    GridAxis(*this, false).Start(column, x);
    return x;
}

int16_t SheetGrid::LastFittingColumn()
{
    const GridAxis::Fit fit = GridAxis(*this, false).Fitting(CanvasWidth() - RowTitlesWidth());
    // 32767 says that no column fits whole, which keeps that case apart from column 0.
    return fit.lastWhole < 0 ? int16_t(32767) : Clamp16(fit.lastWhole);
}
