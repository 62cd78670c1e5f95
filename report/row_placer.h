// RowPlacer: lays one report line's cells out in page-wide columns. Every cell gets its x in
// the whole row, its x on its page column and the number of that column; fillers close each
// page column at the page's right edge, a 30-unit page marker stands between two columns, and
// a time-scaled line is laid out as its description part, one period part per period and its
// total part, with the descriptions repeated on every page column when the time scale asks
// for them there. The placer is made for one operation on one line; what it adds to the
// line is marked (filler, page marker, repeated) so that RemoveFillerCells takes it away.
#pragma once

#include <cstdint>
#include <memory>

class ReportCell;
class ReportLine;

class RowPlacer {
public:
    // The width of a page marker, in device units.
    static constexpr int32_t kPageMarkerWidth = 30;

    explicit RowPlacer(ReportLine& line);

    // Places the line's cells for a definition of the kind (1 report body, 2 page header,
    // 3 page footer); only a report body with the time scale on is time-scaled. Nothing
    // happens without a current page layout.
    void Arrange(int16_t reportKind);
    // After Arrange: blank page columns up to count.
    void PadTo(int16_t count);

    // ---- The steps, on the current cell ----
    void PlaceCell();
    void FillPageBefore();
    void FillPageAfter();
    void PageBreakBefore();
    void PageBreakAfter();
    void AddGap(int32_t width, int16_t period);
    void PlacePeriod(int16_t n);
    void CopyPeriodCells(int16_t n);
    void PlaceTotalPart();
    void RepeatDescriptions();
    void ContinueFromLastCell();

    int16_t Page() const { return page_; }
    int32_t LayoutX() const { return layoutX_; }
    int32_t PageX() const { return pageX_; }

private:
    // The page width W; 0 without a current page layout.
    static int32_t PageWidth();
    // A new empty text cell of the description role (null when memory runs out).
    static std::unique_ptr<ReportCell> NewBlankCell();
    // The cell gets the running positions and the page column.
    void Stamp(ReportCell& cell) const;
    void Advance(int32_t width);
    // Before the current cell, or at the end of the line when there is none.
    ReportCell* InsertBeforeCurrent(std::unique_ptr<ReportCell> cell);
    ReportCell* InsertAfterCurrent(std::unique_ptr<ReportCell> cell);
    // A filler up to the page's right edge, or a page marker, placed on the current page.
    std::unique_ptr<ReportCell> MakePageFiller();
    std::unique_ptr<ReportCell> MakePageMarker();
    // Takes a marker's width and moves the running state on to the next page column.
    void StartNextPage();
    void PlaceTimeScaledLine();
    // The page would overflow with a part of the width: the page is closed and a new one begun
    // with the descriptions repeated.
    void BreakBeforePart(int32_t partWidth);

    int16_t page_ = 0;
    ReportLine* line_;
    ReportCell* cell_ = nullptr;
    ReportCell* newCell_ = nullptr;
    int32_t layoutX_ = 0;
    int32_t pageX_ = 0;
    int32_t fillerWidth_ = 0;
    // The filler that pads the description part to its width: repeated with the descriptions.
    const ReportCell* descriptionGap_ = nullptr;
};
