// The page window of the print preview: it owns the print job of the current view, whose
// canvas draws on this window, and shows the job's pages in one of three modes: one page
// enlarged with scroll bars (zoomed), one whole page, or every page side by side (multi-page).
// It rebuilds the job when the page setup, the print settings or the printer change, and it
// keeps the current page (from 1, row by row from the top-left page) across rebuilds.
//
// Coordinates are the window's canvas coordinates: x to the right, y upward from the bottom.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/child_pane.h"
#include "frame/status_line.h"

class PrintJob;

// What the page window needs of the dialog around it.
class PrintPreviewHost {
public:
    virtual ~PrintPreviewHost() = default;
    // After every paint of the pages: the status line and the mode buttons show the state.
    virtual void PagesPainted() = 0;
    // The job cannot be paged on this page setup: the preview closes.
    virtual void JobTooBig() = 0;
};

class PrintPreviewPage : public ChildPane, public PreviewPageSource {
public:
    enum Mode : int16_t { kZoomed = 0, kWholePage = 1, kMultiPage = 2 };
    // The zoomed mode's scroll positions run from 0 to this.
    static constexpr int16_t kZoomSteps = 10;
    static constexpr int16_t kLeastCell = 100;
    static constexpr int16_t kCellGap = 10;
    static constexpr int16_t kWholePageMargin = 20;
    static constexpr int16_t kMultiPageBlock = 100;
    static constexpr int16_t kMultiPageUnit = 20;
    // The brush-table entries of the window's background and of a page.
    static constexpr int16_t kBackgroundBrush = 12;
    static constexpr int16_t kPageBrush = 10;
    static constexpr int16_t kPageFrameBrush = 2;

    // Makes the current view's job (at the fitted scale when the page setup fits to page) in
    // whole-page mode.
    PrintPreviewPage(::Window* parent, ChangeNode* parentNode, uint16_t id, PrintPreviewHost& host);
    ~PrintPreviewPage() override;

    // A new job for the same view; the current page and the mode stay (a one-page job leaves
    // multi-page mode). A job too big to page closes the preview.
    void Rebuild();
    // Sets the mode and its scroll bars, forgets the hot spots and repaints.
    void SetMode(int16_t mode);
    int16_t GetMode() const { return mode_; }

    // ---- Pages ----
    PrintJob* Job() const { return job_.get(); }
    bool JobIsTooBig() const;
    int16_t PagesAcross() const { return pagesAcross_; }
    int16_t PagesDown() const { return pagesDown_; }
    int16_t TotalPages() const { return totalPages_; }
    int16_t CurrentPage() const { return currentPage_; }
    int16_t CurrentColumn() const { return int16_t((currentPage_ - 1) % pagesAcross_ + 1); }
    int16_t CurrentRow() const { return int16_t((currentPage_ - 1) / pagesAcross_ + 1); }
    PreviewPageState PageState() const override;
    // The steps of the tool bar; each answers whether it moved (none moves in multi-page mode).
    bool PreviousRow();
    bool NextRow();
    bool PreviousPage();
    bool NextPage();

    // ---- What was painted last ----
    struct HotSpot {
        Rectangle area;  // the page on the window
        int16_t page;
    };
    const std::vector<HotSpot>& HotSpots() const { return hotSpots_; }
    // The size of one page on the window (plus the gap in multi-page mode).
    Dimension CellSize() const { return Dimension(cellWidth_, cellHeight_); }
    Point GridOffset() const { return Point(gridX_, gridY_); }
    int16_t ZoomedScroll(bool vertical) const { return vertical ? zoomedY_ : zoomedX_; }
    int16_t MultiPageScroll(bool vertical) const { return vertical ? multiY_ : multiX_; }
    bool PaintMissed() const { return paintMissed_ != 0; }

    // ---- Event operations ----
    long Expose(const ExposeEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;
    long VertScroll(const ScrollEvt& event) override;
    void Notify(const ChangeRecord& record) override;

private:
    void MakeJob();
    // The canvas scale, the cell and (multi-page) the grid for the mode and the window's size.
    void LayOut();
    // Where the zoomed page's sheet lies, from the zoomed scroll positions.
    Point ZoomedPageOrigin() const;
    void SetUpScrollBars();
    // The page's sheet at the origin: white with a frame, then the job's page drawn on it.
    void PaintPage(Point origin);
    void PaintPages(const Rectangle& exposed);
    // A step to the page, repainted under the busy pointer.
    bool StepTo(int16_t page);
    // The new position of one of the window's scroll bars after the event; -1 when it does
    // not move.
    int16_t ScrolledPosition(const ScrollEvt& event, int16_t position, int16_t maximum, int16_t unit,
                             int16_t block) const;
    const HotSpot* HotSpotAt(Point where) const;

    PrintPreviewHost& host_;
    uint8_t paintMissed_ = 0;
    int16_t pagesDown_ = 1;
    int16_t pagesAcross_ = 1;
    int16_t totalPages_ = 1;
    int16_t currentPage_ = 1;
    int16_t cellWidth_ = 0;
    int16_t cellHeight_ = 0;
    int16_t mode_ = kWholePage;
    int16_t gridX_ = 0;
    int16_t gridY_ = 0;
    std::unique_ptr<PrintJob> job_;
    std::vector<HotSpot> hotSpots_;
    int16_t zoomedX_ = 0;
    int16_t zoomedY_ = 0;
    int16_t multiX_ = 0;
    int16_t multiY_ = 0;
    // The scroll bars' extents in multi-page mode: the grid's excess over the window.
    int16_t multiMaxX_ = 0;
    int16_t multiMaxY_ = 0;
};
