/*
 * Walks a line's cells from left to right with a running state: the current cell, the x in the
 * row, the x on the page and the page number. A step stamps a cell with that state and then
 * advances it by the cell's width, so stamping must come before advancing. Steps named Before
 * insert in front of the current cell and leave it current; steps named After make the inserted
 * cell current. Arrange clears earlier additions, places the cells plainly or by time scale, and
 * closes the last page; PadTo picks the state up again from the last cell.
 */
#include "report/row_placer.h"

#include <algorithm>
#include <vector>

#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"

namespace {

// Adds in 64 bits and holds the result to the int32 range, so a very wide row stops at the limit:
// INT32_MAX plus 30 stays INT32_MAX instead of wrapping to a negative x.
int32_t AddClamped(int32_t a, int64_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX)); }

// The cells of the line from the given one on (from the first when it is null), as they stand
// now: the steps insert cells while the walk goes on.
std::vector<ReportCell*> CellsFrom(const ReportLine& line, const ReportCell* from)
{
    std::vector<ReportCell*> cells;
    // A null start counts as reached at once and gives the whole line; a cell that is not in the
    // line gives an empty list.
    bool reached = from == nullptr;
    for (const auto& cell : line.Cells()) {
        reached = reached || cell.get() == from;
        if (reached)
            cells.push_back(cell.get());
    }
    return cells;
}

// Null means plain placing: a page header or footer, no current settings, or the time scale
// switched off.
const ReportTimeScale* LineTimeScale(int16_t reportKind)
{
    const ReportSettings* settings = CurrentReportSettings();
    if (reportKind != kReportBodyKind || !settings || !settings->TimeScale().IsOn())
        return nullptr;
    return &settings->TimeScale();
}

}  // namespace

RowPlacer::RowPlacer(ReportLine& line) : line_(&line) {}

int32_t RowPlacer::PageWidth()
{
    const ReportPageLayout* layout = CurrentPageLayout();
    return layout ? layout->width : 0;
}

std::unique_ptr<ReportCell> RowPlacer::NewBlankCell()
{
    std::unique_ptr<ReportCell> cell(new ReportCell(RecordKind::Text, 0));
    if (cell)
        cell->SetColumnRole(kDescriptionRole);
    return cell;
}

void RowPlacer::Stamp(ReportCell& cell) const
{
    cell.SetX(layoutX_);
    cell.SetPageX(pageX_);
    cell.SetPage(page_);
}

void RowPlacer::Advance(int32_t width)
{
    layoutX_ = AddClamped(layoutX_, width);
    pageX_ = AddClamped(pageX_, width);
}

// The current cell stays current, so several inserts in a row end up in the order they were made.
// newCell_ keeps the last insert for a caller that needs it, as PlaceTimeScaledLine does for the
// description gap.
ReportCell* RowPlacer::InsertBeforeCurrent(std::unique_ptr<ReportCell> cell)
{
    ReportCell* inserted = cell.get();
    if (cell_)
        line_->InsertCellBefore(std::move(cell), cell_);
    else
        line_->AddCell(std::move(cell), 0);
    newCell_ = inserted;
    return inserted;
}

// Does not move the current cell itself; FillPageAfter and PageBreakAfter assign the result to
// cell_, so that the next insert goes behind this one.
ReportCell* RowPlacer::InsertAfterCurrent(std::unique_ptr<ReportCell> cell)
{
    ReportCell* inserted = cell.get();
    line_->InsertCellAfter(std::move(cell), cell_);
    newCell_ = inserted;
    return inserted;
}

// ---- The steps ----

void RowPlacer::PlaceCell()
{
    const int32_t pageWidth = PageWidth();
    if (!cell_ || !CurrentPageLayout())
        return;
    // A cell wider than the page is measured as the page's width, so that it opens a page of
    // its own only when it is not the first on its page; it then overflows that page.
    const int32_t width = std::min(cell_->DeviceWidth(), pageWidth);
    // A cell that ends exactly on the edge still fits. With page width 1000 and pageX_ 900, a cell
    // of 200 breaks: a filler of 100 and a marker of 30 go in before it, and the cell lands at
    // page x 0 and row x 1030. A cell of 1500 at page x 0 is measured as 1000 and stays.
    if (int64_t(pageX_) + width > pageWidth) {
        FillPageBefore();
        PageBreakBefore();
    }
    Stamp(*cell_);
    Advance(cell_->DeviceWidth());
}

std::unique_ptr<ReportCell> RowPlacer::MakePageFiller()
{
    std::unique_ptr<ReportCell> filler = NewBlankCell();
    if (!filler)
        return nullptr;
    // The rest of the page: at page x 900 of 1000 the filler is 100 wide. A page that is exactly
    // full gets a filler of width 0.
    fillerWidth_ = AddClamped(PageWidth(), -int64_t(pageX_));
    filler->SetFiller(1);
    filler->SetPageMarker(0);
    filler->SetDeviceWidth(fillerWidth_);
    Stamp(*filler);
    Advance(fillerWidth_);
    return filler;
}

void RowPlacer::FillPageBefore()
{
    if (!CurrentPageLayout())
        return;
    if (std::unique_ptr<ReportCell> filler = MakePageFiller())
        InsertBeforeCurrent(std::move(filler));
}

void RowPlacer::FillPageAfter()
{
    if (!CurrentPageLayout())
        return;
    if (std::unique_ptr<ReportCell> filler = MakePageFiller())
        cell_ = InsertAfterCurrent(std::move(filler));
}

std::unique_ptr<ReportCell> RowPlacer::MakePageMarker()
{
    std::unique_ptr<ReportCell> marker = NewBlankCell();
    if (!marker)
        return nullptr;
    marker->SetFiller(1);
    marker->SetPageMarker(1);
    marker->SetDeviceWidth(kPageMarkerWidth);
    // The marker is stamped before the state moves on, so it carries the number of the page it
    // closes and not of the one it opens.
    Stamp(*marker);
    StartNextPage();
    return marker;
}

// The row x goes on by the marker's width while the page x starts again at 0; this is where the
// two positions part. The page number stops at INT16_MAX instead of wrapping.
void RowPlacer::StartNextPage()
{
    layoutX_ = AddClamped(layoutX_, kPageMarkerWidth);
    pageX_ = 0;
    page_ = int16_t(std::min<int32_t>(page_ + 1, INT16_MAX));
}

void RowPlacer::PageBreakBefore()
{
    if (std::unique_ptr<ReportCell> marker = MakePageMarker())
        InsertBeforeCurrent(std::move(marker));
}

void RowPlacer::PageBreakAfter()
{
    if (std::unique_ptr<ReportCell> marker = MakePageMarker())
        cell_ = InsertAfterCurrent(std::move(marker));
}

void RowPlacer::AddGap(int32_t width, int16_t period)
{
    if (!cell_)
        return;
    std::unique_ptr<ReportCell> gap = NewBlankCell();
    if (!gap)
        return;
    gap->SetFiller(1);
    gap->SetDeviceWidth(width);
    // With a period number the gap becomes part of that period, so CopyPeriodCells copies it along
    // with the real cells. With 0 it keeps the description role it was made with.
    if (period != 0) {
        gap->SetPeriod(period);
        gap->SetColumnRole(kPeriodRole);
    }
    Stamp(*gap);
    Advance(width);
    fillerWidth_ = width;
    InsertBeforeCurrent(std::move(gap));
}

// Puts the copies in front of the current cell, at the start of the page just begun. The walk uses
// a list taken beforehand, so it does not meet its own copies, and it stops at the first period or
// total cell.
void RowPlacer::RepeatDescriptions()
{
    const ReportSettings* settings = CurrentReportSettings();
    if (!settings || settings->TimeScale().DescriptionsOnLeftPagesOnly())
        return;
    // The description part as the user made it, with the gap that pads it to its width; the
    // fillers and markers of the page breaks among them, and the copies made for earlier
    // pages, are not repeated.
    for (ReportCell* cell : CellsFrom(*line_, nullptr)) {
        if (cell->ColumnRole() == kPeriodRole || cell->ColumnRole() == kTotalRole)
            break;
        if (cell->ColumnRole() != kDescriptionRole || (!cell->IsReal() && cell != descriptionGap_))
            continue;
        std::unique_ptr<ReportCell> copy(new ReportCell(*cell));
        if (!copy)
            return;
        Stamp(*copy);
        copy->SetRepeated(1);
        Advance(copy->DeviceWidth());
        InsertBeforeCurrent(std::move(copy));
    }
}

void RowPlacer::BreakBeforePart(int32_t partWidth)
{
    // A part is kept whole and must end at least one unit short of the edge, stricter than for a
    // single cell. With page width 1000 and pageX_ 700, a part of 299 fits, but one of 300 starts
    // a new page.
    if (int64_t(pageX_) + partWidth > int64_t(PageWidth()) - 1) {
        FillPageBefore();
        PageBreakBefore();
        RepeatDescriptions();
    }
}

void RowPlacer::PlacePeriod(int16_t n)
{
    const ReportSettings* settings = CurrentReportSettings();
    if (!settings)
        return;
    // Period 1 is made of the row's own cells, stamped where they stand; later periods are copies
    // of them. So period 1 has to be placed first, and it leaves cell_ on the first cell after the
    // period part, in front of which the copies then go.
    const int32_t periodWidth = settings->TimeScale().PeriodDeviceWidth();
    BreakBeforePart(periodWidth);
    if (n > 1) {
        CopyPeriodCells(n);
        return;
    }
    int64_t remaining = periodWidth;
    for (ReportCell* cell : CellsFrom(*line_, cell_)) {
        if (cell->ColumnRole() != kPeriodRole) {
            cell_ = cell;
            // Pads the period to its set width: cells of 120 and 100 in a period of 300 leave 80,
            // which goes in as a gap of period 1. Cells that fill or exceed the width get no gap.
            if (remaining > 0)
                AddGap(int32_t(remaining), 1);
            return;
        }
        cell_ = cell;
        Stamp(*cell);
        cell->SetPeriod(1);
        Advance(cell->DeviceWidth());
        remaining -= cell->DeviceWidth();
    }
    // The period part ends the row: what follows it goes at the end.
    cell_ = nullptr;
}

void RowPlacer::CopyPeriodCells(int16_t n)
{
    // Searches the whole line for period 1, gap included. Copies made for earlier calls carry
    // their own period number, so they are not copied again. Position and period are set on the
    // copy afterwards, replacing those it took from its source.
    for (ReportCell* cell : CellsFrom(*line_, nullptr)) {
        if (cell->ColumnRole() != kPeriodRole || cell->Period() != 1)
            continue;
        std::unique_ptr<ReportCell> copy(new ReportCell(*cell));
        if (!copy)
            return;
        Stamp(*copy);
        copy->SetPeriod(n);
        if (!copy->IsFiller())
            copy->SetRepeated(1);
        Advance(copy->DeviceWidth());
        InsertBeforeCurrent(std::move(copy));
    }
}

// Breaks once for the total width as a whole, then places the cells one by one. The walk leaves
// cell_ on the last cell of the line, where Arrange goes on to close the page.
void RowPlacer::PlaceTotalPart()
{
    const ReportSettings* settings = CurrentReportSettings();
    if (!settings)
        return;
    BreakBeforePart(settings->TimeScale().TotalDeviceWidth());
    if (!cell_)
        return;
    for (ReportCell* cell : CellsFrom(*line_, cell_)) {
        cell_ = cell;
        PlaceCell();
    }
}

// Rebuilds the running state from the positions stored in the last cell, so PadTo can work with a
// placer that did not do the arranging.
void RowPlacer::ContinueFromLastCell()
{
    if (line_->Cells().empty())
        return;
    cell_ = line_->Cells().back().get();
    layoutX_ = cell_->Right();
    pageX_ = cell_->PageRight();
    page_ = cell_->Page();
    // A row closed by its page marker goes on at the start of the next page column.
    if (cell_->IsPageMarker()) {
        pageX_ = 0;
        page_ = int16_t(std::min<int32_t>(page_ + 1, INT16_MAX));
    }
}

// ---- Whole lines ----

void RowPlacer::PlaceTimeScaledLine()
{
    // Settings are used without a null test: Arrange comes here only after LineTimeScale found
    // them with the time scale on.
    const ReportTimeScale& scale = CurrentReportSettings()->TimeScale();
    int64_t left = scale.DescriptionDeviceWidth();
    // The description part: its cells, then the gap that pads it to its width.
    for (ReportCell* cell : CellsFrom(*line_, nullptr)) {
        cell_ = cell;
        if (cell->ColumnRole() == kDescriptionRole) {
            PlaceCell();
            left -= cell->DeviceWidth();
            continue;
        }
        if (cell->ColumnRole() != kPeriodRole)
            return;
        // Descriptions of 300 and 150 in a part of 500 leave a gap of 50, so that the periods
        // start at the same x in rows with different descriptions.
        AddGap(int32_t(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), 0);
        // Must be read straight after AddGap, because the next insert overwrites newCell_.
        // RepeatDescriptions knows the gap by this pointer.
        descriptionGap_ = newCell_;
        for (int16_t period = 1; period <= scale.PeriodCount(); ++period)
            PlacePeriod(period);
        PlaceTotalPart();
        return;
    }
}

void RowPlacer::Arrange(int16_t reportKind)
{
    if (!CurrentPageLayout())
        return;
    // Takes away what an earlier arrangement added, so arranging a line again does not pile up
    // fillers and copies. It has to come before cell_ is set, which could otherwise point to a
    // removed cell.
    line_->RemoveFillerCells();
    cell_ = line_->Cells().empty() ? nullptr : line_->Cells().front().get();
    page_ = 1;
    if (LineTimeScale(reportKind)) {
        PlaceTimeScaledLine();
    } else {
        for (ReportCell* cell : CellsFrom(*line_, nullptr)) {
            cell_ = cell;
            PlaceCell();
        }
    }
    FillPageAfter();
    // The count is taken between the two steps: PageBreakAfter moves page_ on, so a row that fills
    // two pages stores 2 and ends with page_ at 3.
    line_->SetColumnCount(page_);
    PageBreakAfter();
}

void RowPlacer::PadTo(int16_t count)
{
    if (!CurrentPageLayout() || line_->Cells().empty())
        return;
    ContinueFromLastCell();
    // A row of two pages resumes at page 3, so a count of 4 adds pages 3 and 4, each a full-width
    // filler and a marker, and a count of 2 adds nothing. The second test ends the loop at the top
    // page number, where page_ no longer grows.
    while (page_ <= count && page_ < INT16_MAX) {
        FillPageAfter();
        PageBreakAfter();
    }
}
