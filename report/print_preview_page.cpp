/*
 * Owns the print job of the preview and shows its pages in one of three modes: zoomed, whole page
 * or the grid of all pages. Making the job sets the page counts; each paint then lays the job's
 * canvas out for the window as it is, prints the pages onto it and records where they lie as hot
 * spots. Clicks, steps and scrolls only change the mode, page or scroll state and ask for a paint.
 * Change notices for the printer or page setup replace the job, and the host hears when a paint is
 * done or the job is too big.
 */
#include "report/print_preview_page.h"

#include <algorithm>

#include "core/change_codes.h"
#include "core/numeric.h"
#include "core/pointer_set.h"
#include "draw/canvas.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/print_preview_ids.h"
#include "report/services/page_setup_services.h"
#include "report/services/printer_services.h"

namespace ids = print_preview_ids;

namespace {

// The standard scroll requests of a window's scroll bar.
constexpr int16_t kLineUp = 0;
constexpr int16_t kLineDown = 1;
constexpr int16_t kPageUp = 2;
constexpr int16_t kPageDown = 3;
constexpr int16_t kThumbPosition = 4;
constexpr int16_t kThumbTrack = 5;
constexpr int16_t kTop = 6;
constexpr int16_t kBottom = 7;

// Strict comparisons: cells that only share an edge, such as 0 to 100 and 100 to 200, don't meet,
// so a neighbour isn't painted needlessly. Top is the larger value, as heights count upwards.
bool Meets(const Rectangle& a, const Rectangle& b)
{
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() && b.Bottom() < a.Top();
}

// A pointer change that leaves the busy pointer of a long step alone until the step ends.
class BusyPointer {
public:
    // Scopes may nest: an inner one finds the pointer already busy and puts it back to busy, so
    // only the outermost ends it.
    explicit BusyPointer(Window* window) : window_(window), before_(SetBusyPointer(window, true)) {}
    ~BusyPointer() { SetBusyPointer(window_, before_); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Window* window_;
    bool before_;
};

}  // namespace

PrintPreviewPage::PrintPreviewPage(::Window* parent, ChangeNode* parentNode, uint16_t id, PrintPreviewHost& host)
    : ChildPane(parent, parentNode, id), host_(host)
{
    // The host may still be under construction here, so a job that is too big isn't reported; the
    // host asks JobIsTooBig later.
    MakeJob();
}

// The job works on this window, so it is ended while the window is still whole.
PrintPreviewPage::~PrintPreviewPage() { job_.reset(); }

// A missing job isn't too big: the preview stays open and empty.
bool PrintPreviewPage::JobIsTooBig() const { return job_ && job_->IsTooBig(); }

void PrintPreviewPage::MakeJob()
{
    // Without a job these stay 1, so the rest of the class can count on a grid of at least one
    // page.
    int16_t across = 1;
    int16_t down = 1;
    if (GetPageSetup().fitToPage) {
        job_ = CreateFittedPrintJob(this, across, down, false);
    } else {
        job_ = CreatePrintJob(this, false);
        if (job_) {
            across = job_->PagesAcross();
            down = job_->PagesDown();
        }
    }
    pagesAcross_ = std::max<int16_t>(1, across);
    pagesDown_ = std::max<int16_t>(1, down);
    // Multiplied in 32 bits: 200 by 200 pages make 40,000, more than an int16_t holds.
    totalPages_ = ClampTo16(int32_t(pagesAcross_) * pagesDown_);
    // The page shown is kept over a rebuild where it still exists. Page 7 of 12 becomes page 4
    // when only 4 pages are left.
    currentPage_ = std::clamp<int16_t>(currentPage_, 1, totalPages_);
    // The grid is published outside this window as well, and must be renewed with each job.
    PrintPageGrid& grid = GetPrintPageGrid();
    grid.pagesAcross = pagesAcross_;
    grid.pagesDown = pagesDown_;
    ChangeBackground(GetBrush(kBackgroundBrush));
}

void PrintPreviewPage::Rebuild()
{
    {
        BusyPointer busy(this);
        // The old job is ended before MakeJob starts, so that two jobs never share this window.
        job_.reset();
        MakeJob();
        if (totalPages_ == 1 && mode_ == kMultiPage)
            mode_ = kWholePage;
        // Setting even the same mode again is needed, as the new grid may change the scroll ranges
        // and the old hot spots no longer hold.
        SetMode(mode_);
    }
    // Told last, after the pointer is restored, because the host answers by ending the dialog.
    if (JobIsTooBig())
        host_.JobTooBig();
}

PreviewPageState PrintPreviewPage::PageState() const
{
    PreviewPageState state;
    state.rows = pagesDown_;
    state.columns = pagesAcross_;
    state.total = totalPages_;
    state.current = currentPage_;
    state.mode = mode_;
    return state;
}

// ---- Modes and layout ----

void PrintPreviewPage::SetMode(int16_t mode)
{
    mode_ = mode;
    SetUpScrollBars();
    // The spots belong to the old layout. Until the next paint fills the list again, no click
    // lands on a page.
    hotSpots_.clear();
    RePaint();
}

void PrintPreviewPage::SetUpScrollBars()
{
    // In the calls below, false stands for the horizontal bar and true for the vertical one.
    switch (mode_) {
    case kZoomed:
        EnableHScroll(true);
        EnableVScroll(true);
        SetScrollRange(false, 0, kZoomSteps);
        SetScrollRange(true, 0, kZoomSteps);
        SetScrollPosition(false, zoomedX_);
        SetScrollPosition(true, zoomedY_);
        break;
    case kMultiPage:
        // The bars' ranges follow the grid, which depends on the window left without them.
        EnableHScroll(true);
        EnableVScroll(true);
        LayOut();
        // A smaller grid may leave the old position beyond the new end. No lower check is needed,
        // since ScrolledPosition never gives a position below zero that is stored.
        multiX_ = std::min(multiX_, multiMaxX_);
        multiY_ = std::min(multiY_, multiMaxY_);
        SetScrollRange(false, 0, multiMaxX_);
        SetScrollRange(true, 0, multiMaxY_);
        SetScrollPosition(false, multiX_);
        SetScrollPosition(true, multiY_);
        break;
    default:
        EnableHScroll(false);
        EnableVScroll(false);
        break;
    }
}

// Fits the canvas into a box chosen by mode, then reads the page size back, since the fitted page
// needn't fill the box. It runs at each paint, so a resized window needs no handling of its own.
void PrintPreviewPage::LayOut()
{
    if (!job_)
        return;
    Canvas& canvas = job_->GetCanvas();
    const Rectangle window = CanvasRect();
    const int32_t w = window.Width();
    const int32_t h = window.Height();
    switch (mode_) {
    case kZoomed: {
        canvas.FitScale(Dimension(ClampTo16(2 * w), ClampTo16(3 * h)));
        const Dimension page = canvas.GetPageSize();
        cellWidth_ = page.Width();
        cellHeight_ = page.Height();
        // The origin is worked out from the cell size, so the two fields above must be set first.
        canvas.SetShift(ZoomedPageOrigin());
        break;
    }
    case kMultiPage: {
        // Each page gets an equal share of the window, but no less than kLeastCell, so many pages
        // make a grid larger than the window, which then scrolls. MakeJob keeps the divisors at
        // one or more.
        const int32_t cellW = std::max<int32_t>(w / pagesAcross_, kLeastCell) - kCellGap;
        const int32_t cellH = std::max<int32_t>(h / pagesDown_, kLeastCell) - kCellGap;
        canvas.FitScale(Dimension(ClampTo16(cellW), ClampTo16(cellH)));
        const Dimension page = canvas.GetPageSize();
        cellWidth_ = ClampTo16(page.Width() + kCellGap);
        cellHeight_ = ClampTo16(page.Height() + kCellGap);
        const int32_t gridW = int32_t(cellWidth_) * pagesAcross_;
        const int32_t gridH = int32_t(cellHeight_) * pagesDown_;
        // A grid of 800 in a window of 1000 starts at 100 and doesn't scroll; a grid of 1300
        // starts at 0 and scrolls by up to 300.
        gridX_ = ClampTo16(std::max<int32_t>(0, (w - gridW) / 2));
        gridY_ = ClampTo16(std::max<int32_t>(0, (h - gridH) / 2));
        multiMaxX_ = ClampTo16(std::max<int32_t>(0, gridW - w));
        multiMaxY_ = ClampTo16(std::max<int32_t>(0, gridH - h));
        break;
    }
    default: {
        canvas.FitScale(Dimension(ClampTo16(w - kWholePageMargin), ClampTo16(h - kWholePageMargin)));
        const Dimension page = canvas.GetPageSize();
        cellWidth_ = page.Width();
        cellHeight_ = page.Height();
        // PaintPages takes the shift set here back from the canvas.
        canvas.CentrePage(window);
        break;
    }
    }
}

Point PrintPreviewPage::ZoomedPageOrigin() const
{
    // The page with a margin of a tenth of its size on each side, moved by the scroll
    // positions through the part of it that does not fit the window.
    const Rectangle window = CanvasRect();
    const int32_t a = cellWidth_ / 10;
    const int32_t b = cellHeight_ / 10;
    // A page 1000 wide in a window of 600 has margins of 100 and overX = 600. The left edge runs
    // from 100 at position 0 to -500 at the last, where the page ends 100 short of the window's
    // right side.
    const int32_t overX = std::max<int32_t>(0, cellWidth_ + 2 * a - window.Width());
    const int32_t overY = std::max<int32_t>(0, cellHeight_ + 2 * b - window.Height());
    // The vertical position is turned round because heights count upwards: position 0 shows the
    // top of the page and kZoomSteps its bottom.
    return Point(ClampTo16(a - zoomedX_ * overX / kZoomSteps),
                 ClampTo16(b - (kZoomSteps - zoomedY_) * overY / kZoomSteps));
}

// ---- Painting ----

long PrintPreviewPage::Expose(const ExposeEvt& event)
{
    // The missed paint is remembered, and Notify makes up for it when painting is enabled again.
    if (!IsPaintEnabled()) {
        paintMissed_ = 1;
        return 0;
    }
    paintMissed_ = 0;
    if (JobIsTooBig()) {
        host_.JobTooBig();
        return 0;
    }
    if (!job_) {
        // The host is told even with nothing painted, so that its status line and buttons are
        // still refreshed.
        host_.PagesPainted();
        return 0;
    }
    {
        BusyPointer busy(this);
        // PaintPages relies on the cell sizes and shift from this call, and fills the hot spots
        // anew.
        LayOut();
        hotSpots_.clear();
        // An empty exposed rectangle is taken as the whole window.
        PaintPages(event.GetExposedRect().IsEmpty() ? CanvasRect() : event.GetExposedRect());
    }
    host_.PagesPainted();
    ChangeBrush(nullptr);
    ChangePen(nullptr);
    ChangeFont(nullptr);
    return 0;
}

// The job must already stand on the page wanted; this only places and prints it. The shift comes
// first, as the sheet's rectangle follows from it, and the sheet is filled before printing so that
// it doesn't cover the content.
void PrintPreviewPage::PaintPage(Point origin)
{
    Canvas& canvas = job_->GetCanvas();
    canvas.SetShift(origin);
    const Rectangle sheet = canvas.GetPageDeviceRect();
    ChangeBrushByIndex(kPageBrush);
    PaintRectangle(sheet, Fill);
    ChangeBrushByIndex(kPageFrameBrush);
    PaintRectangle(sheet, Outline);
    job_->PrintPage();
}

void PrintPreviewPage::PaintPages(const Rectangle& exposed)
{
    Canvas& canvas = job_->GetCanvas();
    const Rectangle window = CanvasRect();
    switch (mode_) {
    case kZoomed:
        // No hot spot is recorded in this mode, so a click anywhere leads back to the whole page.
        if (job_->GoToPage(currentPage_))
            PaintPage(ZoomedPageOrigin());
        return;
    case kWholePage:
        if (!job_->GoToPage(currentPage_))
            return;
        hotSpots_.push_back({canvas.GetPageDeviceRect(), currentPage_});
        PaintPage(canvas.GetShift());
        return;
    default:
        break;
    }
    if (!job_->FirstPage())
        return;
    const Dimension page = canvas.GetPageSize();
    int16_t number = 1;
    for (int16_t row = 1; row <= pagesDown_; ++row) {
        for (int16_t column = 1; column <= pagesAcross_; ++column, ++number) {
            // The job is walked page by page in step with the loops, also over pages that aren't
            // painted; skipping a step would print the wrong page in a cell. A failed step ends
            // the painting.
            if (column > 1 && !job_->NextAcross())
                return;
            const int32_t left = gridX_ + int32_t(column - 1) * cellWidth_ - multiX_;
            // Rows go down from the window's top. In a window 600 high with cells of 200 and no
            // grid margin, row 2 has its top at 400, or at 450 once scrolled by 50.
            const int32_t top = window.Height() + multiY_ - gridY_ - int32_t(row - 1) * cellHeight_;
            const Rectangle cell(ClampTo16(left), ClampTo16(top - cellHeight_), cellWidth_, cellHeight_);
            const Point origin(ClampTo16(left + (cellWidth_ - page.Width()) / 2),
                               ClampTo16(top - cellHeight_ + (cellHeight_ - page.Height()) / 2));
            // Recorded for pages outside the exposed part too, since the list was emptied for the
            // whole window.
            hotSpots_.push_back({Rectangle(origin, page), number});
            if (Meets(cell, exposed))
                PaintPage(origin);
        }
        if (row < pagesDown_ && !job_->NextDown())
            return;
    }
}

// ---- Stepping ----

bool PrintPreviewPage::StepTo(int16_t page)
{
    // Multi-page mode shows all pages, so there is no single one to step from. Pages off the grid
    // are refused, not clamped.
    if (mode_ == kMultiPage || page < 1 || page > totalPages_ || page == currentPage_)
        return false;
    BusyPointer busy(this);
    currentPage_ = page;
    RePaint();
    return true;
}

// With 3 pages across, page 5 goes to 2, while page 2 would go to -1 and is refused by StepTo.
bool PrintPreviewPage::PreviousRow() { return StepTo(int16_t(currentPage_ - pagesAcross_)); }

bool PrintPreviewPage::NextRow() { return StepTo(int16_t(currentPage_ + pagesAcross_)); }

// The column check keeps the step within the row: with 3 across, page 4 starts row 2, and one back
// would be page 3 at the far end of row 1.
bool PrintPreviewPage::PreviousPage() { return CurrentColumn() > 1 && StepTo(int16_t(currentPage_ - 1)); }

bool PrintPreviewPage::NextPage() { return CurrentColumn() < pagesAcross_ && StepTo(int16_t(currentPage_ + 1)); }

// ---- Mouse ----

const PrintPreviewPage::HotSpot* PrintPreviewPage::HotSpotAt(Point where) const
{
    for (const HotSpot& spot : hotSpots_)
        if (spot.area.PtInRect(where))
            return &spot;
    return nullptr;
}

long PrintPreviewPage::MouseButtonUp(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    const Point where = event.Where();
    // A click goes one step closer: from the grid to the page clicked, from the whole page to the
    // part clicked.
    if (const HotSpot* spot = HotSpotAt(where)) {
        if (mode_ == kWholePage) {
            // Zoom in on the part clicked.
            const int32_t width = std::max<int32_t>(1, spot->area.Width());
            // At least 1, as both sizes are divisors below.
            const int32_t height = std::max<int32_t>(1, spot->area.Height());
            // The page is split into eleven equal bands: 275 into a width of 550 gives 275 * 11 /
            // 550 = 5. The clamp catches a click right on the far edge.
            zoomedX_ = int16_t(std::clamp<int32_t>((where.X() - spot->area.Left()) * 11 / width, 0, kZoomSteps));
            zoomedY_ = int16_t(
                std::clamp<int32_t>(kZoomSteps - (where.Y() - spot->area.Bottom()) * 11 / height, 0, kZoomSteps));
            SetMode(kZoomed);
        } else if (mode_ == kMultiPage) {
            // Read before SetMode, which empties the list that spot points into.
            currentPage_ = spot->page;
            SetMode(kWholePage);
        }
        return 0;
    }
    // A click beside the pages goes one step back, to the whole page or on to the grid if there is
    // more than one page.
    if (mode_ == kZoomed)
        SetMode(kWholePage);
    else if (mode_ == kWholePage && totalPages_ > 1)
        SetMode(kMultiPage);
    return 0;
}

long PrintPreviewPage::MouseMove(const MouseEvt& event)
{
    SetWindowPointer(this, GetMousePointer(HotSpotAt(event.Where()) ? ids::PagePointer : kNormalPointer));
    return 0;
}

// ---- Scrolling ----

int16_t PrintPreviewPage::ScrolledPosition(const ScrollEvt& event, int16_t position, int16_t maximum, int16_t unit,
                                           int16_t block) const
{
    // Held in 32 bits so that adding a block near the end can't overflow before the clamp.
    int32_t next = position;
    switch (event.Type()) {
    case kLineUp:
        next -= unit;
        break;
    case kLineDown:
        next += unit;
        break;
    case kPageUp:
        next -= block;
        break;
    case kPageDown:
        next += block;
        break;
    case kThumbPosition:
    case kThumbTrack:
        next = event.Position();
        break;
    case kTop:
        next = 0;
        break;
    case kBottom:
        next = maximum;
        break;
    default:
        return -1;  // the end of a scroll moves nothing
    }
    next = std::clamp<int32_t>(next, 0, maximum);
    // -1 tells the caller that nothing moved. A line up at position 0 is clamped back to 0 and so
    // causes no repaint.
    return next == position ? int16_t(-1) : int16_t(next);
}

long PrintPreviewPage::HorizScroll(const ScrollEvt& event)
{
    // Only the window's own bar is handled here; other scroll bars go to the base class.
    if (event.GetScrollBar() != 0)
        return ChildPane::HorizScroll(event);
    if (mode_ == kZoomed) {
        const int16_t next = ScrolledPosition(event, zoomedX_, kZoomSteps, 1, kZoomSteps / 2);
        if (next < 0)
            return 0;
        zoomedX_ = next;
        SetScrollPosition(false, next);
        RePaint();
    } else if (mode_ == kMultiPage) {
        const int16_t next = ScrolledPosition(event, multiX_, multiMaxX_, kMultiPageUnit, kMultiPageBlock);
        if (next < 0)
            return 0;
        // The distance is taken before the old position is overwritten.
        const int16_t moved = int16_t(next - multiX_);
        multiX_ = next;
        SetScrollPosition(false, next);
        const Rectangle window = CanvasRect();
        // After a jump of a full window width nothing on screen can be reused. For less, the
        // picture is shifted: from 100 to 130 it moves 30 to the left.
        if (std::abs(moved) >= window.Width())
            RePaint();
        else
            Scroll(window, int16_t(-moved), 0);
    }
    return 0;
}

long PrintPreviewPage::VertScroll(const ScrollEvt& event)
{
    if (event.GetScrollBar() != 0)
        return ChildPane::VertScroll(event);
    if (mode_ == kZoomed) {
        const int16_t next = ScrolledPosition(event, zoomedY_, kZoomSteps, 1, kZoomSteps / 2);
        if (next < 0)
            return 0;
        zoomedY_ = next;
        SetScrollPosition(true, next);
        RePaint();
    } else if (mode_ == kMultiPage) {
        const int16_t next = ScrolledPosition(event, multiY_, multiMaxY_, kMultiPageUnit, kMultiPageBlock);
        if (next < 0)
            return 0;
        const int16_t moved = int16_t(next - multiY_);
        multiY_ = next;
        SetScrollPosition(true, next);
        const Rectangle window = CanvasRect();
        // The same choice as in HorizScroll, by height; the shift keeps its sign because up is
        // positive.
        if (std::abs(moved) >= window.Height())
            RePaint();
        else
            Scroll(window, 0, moved);  // further down the grid: the pages move up
    }
    return 0;
}

// ---- Changes ----

void PrintPreviewPage::Notify(const ChangeRecord& record)
{
    switch (record.code) {
    case change_codes::kPrinterSetup:
    case change_codes::kPageSetupChanged:
        // Both changes can alter the page size and count, so the job is made anew. Print Setup in
        // the dialog relies on this and doesn't rebuild by itself.
        Rebuild();
        break;
    case change_codes::kPaintEnabled:
        // Repaints only if Expose turned a paint away in the meantime.
        if (paintMissed_)
            RePaint();
        break;
    default:
        break;
    }
}
