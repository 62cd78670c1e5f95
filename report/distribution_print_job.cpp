/*
 * Drives a three-pane sheet view through the pages of a print run. FirstPage, NextAcross and
 * NextDown set the page counters, scroll or page the panes, then call LayoutPage, which sizes the
 * panes for the new page. PrintBody paints whatever that layout left in place, so a paging call
 * has to come before it. lastAcross_ carries the cut at the manual finish from one layout to the
 * next NextAcross, which then ends the row of pages.
 */
#include "report/distribution_print_job.h"

#include <algorithm>

#include "draw/canvas.h"
#include "lists/dist_field_panes.h"
#include "lists/dist_period_pane.h"
#include "lists/dist_sheet_view.h"
#include "platform/classlib/app_window.h"
#include "report/print_settings.h"
#include "report/printed_panes.h"
#include "report/services/page_setup_services.h"
#include "report/sheet_print_job.h"

namespace {

// A description pane takes whole columns within this share of the body's width.
constexpr double kDescriptionShare = 0.25;
constexpr int16_t kLeastGap = 2;

}  // namespace

DistributionPrintJob::DistributionPrintJob(Window* deviceWindow, bool copyPicture) : PrintJob(deviceWindow, copyPicture)
{
    Window* parent = PrintedPaneParent(deviceWindow, host_);
    view_ = std::make_unique<DistSheetView>(parent, nullptr, EditBarParts{}, &GetCanvas());
    view_->MoveChild(0, GetFooterHeight(), GetBodySize().Width(), GetBodyHeight(), false);
    // The panes look their rows up once for the whole job.
    view_->BeginRowCache();
    view_->TaskPane().HideFocusMarks();
    view_->ResourcePane().HideFocusMarks();
    view_->PeriodPane().HideFocusMarks();
    // The value-kind column repeats on every page across.
    view_->PeriodPane().Overrides().fixedColumns = 1;
    // ManualRange is false without settings, so Settings() can be dereferenced here. A negative
    // column is raised to 0.
    if (ManualRange())
        firstPeriodColumn_ = std::max<int32_t>(view_->PeriodPane().ColumnOfDate(Settings()->ManualStart), 0);
}

DistributionPrintJob::~DistributionPrintJob()
{
    // The row cache is ended while the view still exists. The view then goes before host_, which
    // was handed out along with the view's parent window.
    if (view_)
        view_->EndRowCache();
    view_.reset();
    host_.reset();
}

DistributionPrintSettings* DistributionPrintJob::Settings() const { return GetDistributionPrintSettings(); }

PrintSettings* DistributionPrintJob::GetPrintSettings() { return Settings(); }

bool DistributionPrintJob::ManualRange() const
{
    const DistributionPrintSettings* settings = Settings();
    return settings && settings->ManualDateRange;
}

// The gap is added after the columns are fitted, so a pane can pass the quarter: in a body 2000
// wide the share is 500, and columns that take 495 with a gap of 12 give 507.
int16_t DistributionPrintJob::DescriptionWidth(SheetGrid& pane, int16_t gap) const
{
    const int32_t share = int32_t(GetBodySize().Width() * kDescriptionShare);
    return int16_t(std::clamp<int32_t>(pane.FittingColumnsWidth(share) + gap, 0, GetBodySize().Width()));
}

void DistributionPrintJob::LayoutPage()
{
    // Cleared for each page; only CutAtManualFinish below sets it again.
    lastAcross_ = 0;
    const DistributionPrintSettings* settings = Settings();
    const bool headings = settings && ColumnHeadingsOnPage(settings->ColumnHeadingsOnAllPages(),
                                                           settings->ColumnHeadingsOnTopPages(), pageRow_);
    for (SheetGrid* pane :
         {static_cast<SheetGrid*>(&view_->TaskPane()), static_cast<SheetGrid*>(&view_->ResourcePane()),
          static_cast<SheetGrid*>(&view_->PeriodPane())})
        pane->Overrides().withoutTitleRow = headings ? 0 : 1;

    const int16_t bodyWidth = GetBodySize().Width();
    const int16_t height = GetBodyHeight();
    // Panes on a page stand at page coordinates, which grow upward from the bottom of the page
    // body; the header may print on the top pages only, so the body differs between bands.
    const int16_t bottom = GetFooterHeight();
    view_->MoveChild(0, bottom, bodyWidth, height, false);
    // Depends on pageColumn_, as the headings do on pageRow_, so the paging methods must update
    // both counters before calling LayoutPage.
    descriptionsShown_ =
        settings && (settings->DescriptionsOnAllPages() || (settings->DescriptionsOnLeftPages() && pageColumn_ == 1))
            ? 1
            : 0;
    int16_t taskWidth = 0;
    int16_t resourceWidth = 0;
    if (descriptionsShown_) {
        // Two hundredths of an inch: 12 at 600 dpi, while 72 dpi gives 1, which is raised to 2.
        const int16_t gap = std::max<int16_t>(kLeastGap, int16_t(2 * GetPageSetup().printerDpiY / 100));
        taskWidth = DescriptionWidth(view_->TaskPane(), gap);
        resourceWidth = DescriptionWidth(view_->ResourcePane(), gap);
        view_->TaskPane().MoveChild(0, bottom, taskWidth, height, false);
        view_->ResourcePane().MoveChild(taskWidth, bottom, resourceWidth, height, false);
    }
    // Without descriptions both widths are 0 and the periods start at the left edge. The limit
    // keeps the remaining width from going negative when the two panes fill the body.
    const int16_t x = int16_t(std::min<int32_t>(taskWidth + resourceWidth, bodyWidth));
    const int16_t width = int16_t(bodyWidth - x);
    view_->PeriodPane().MoveChild(x, bottom, width, height, false);
    CutAtManualFinish(x, bottom, width, height);
}

void DistributionPrintJob::CutAtManualFinish(int16_t x, int16_t bottom, int16_t width, int16_t height)
{
    if (!ManualRange())
        return;
    DistPeriodPane& periods = view_->PeriodPane();
    // Asked after the period pane has been given its full width for this page. A finish at or
    // after the next page's first period leaves the page uncut.
    const int32_t last = periods.LastFittingColumn();
    const DateTime nextStart = periods.PeriodStart(last + 1);
    const DateTime finish = Settings()->ManualFinish;
    if (finish >= nextStart)
        return;
    // A finish beyond the last period is held to the last column. The width before the column
    // after it then includes the finish period itself.
    const int32_t finishColumn = std::min(periods.ColumnOfDate(finish), periods.ColumnCount() - 1);
    const int32_t cut = periods.ColumnsWidthBefore(finishColumn + 1);
    periods.MoveChild(x, bottom, int16_t(std::clamp<int32_t>(cut, 1, width)), height, false);
    lastAcross_ = 1;
}

bool DistributionPrintJob::FirstPage()
{
    pageColumn_ = 1;
    pageRow_ = 1;
    (void)view_->TaskPane().ScrollToTopLeft(0, 0, false);
    (void)view_->ResourcePane().ScrollToTopLeft(0, 0, false);
    (void)view_->PeriodPane().ScrollToTopLeft(0, firstPeriodColumn_, false);
    LayoutPage();
    return true;
}

bool DistributionPrintJob::NextAcross()
{
    // Counted even when the row ends here; NextDown sets it back to 1.
    ++pageColumn_;
    if (lastAcross_)
        return false;
    DistPeriodPane& periods = view_->PeriodPane();
    // The first period of the page just left (the value-kind column stands before it).
    const int32_t noted = std::max<int32_t>(periods.LeftColumn(), DistPeriodPane::HasKindColumn() ? 1 : 0);
    // Paging comes before the layout, while the pane still has the width of the page just left.
    // The layout may then widen it, as when descriptions print on left pages only.
    bool more = periods.PageRight();
    LayoutPage();
    // A period wider than the pane stops the grid's paging on itself: it can never print whole.
    if (periods.WidthOfColumn(noted) > periods.CanvasWidth() || (more && pageColumn_ > kMostPages)) {
        TooBig = 1;
        return false;
    }
    // A page whose first period starts exactly at the manual finish still prints; one that starts
    // later does not.
    if (more && ManualRange())
        more = periods.PeriodStart(periods.LeftColumn()) <= Settings()->ManualFinish;
    return more;
}

bool DistributionPrintJob::NextDown()
{
    DistPeriodPane& periods = view_->PeriodPane();
    // Noted before paging, so that the height check below tests the first row of the page just
    // left.
    const int32_t top = periods.TopRow();
    (void)periods.ScrollToTopLeft(-1, firstPeriodColumn_, false);
    pageColumn_ = 1;
    ++pageRow_;
    (void)view_->TaskPane().PageDown();
    (void)view_->ResourcePane().PageDown();
    // All three panes move down together, but the period pane alone decides whether another page
    // follows.
    const bool more = periods.PageDown();
    LayoutPage();
    // Measured after the layout, which may change the title row and the pane's height. A row of
    // 300 with a title of 40 needs 340, so a pane 320 high ends the job as too big.
    const int32_t need = int32_t(periods.HeightOfRow(top)) + periods.TitleHeight();
    if (need > periods.CanvasHeight() || pageRow_ > kMostPages) {
        TooBig = 1;
        return false;
    }
    return more;
}

void DistributionPrintJob::PrintBody()
{
    const bool picture = GetCanvas().IsMetafile();
    auto paint = [picture](SheetGrid& pane) { PaintPrintedSheet(pane, picture, [&pane] { pane.PaintAll(); }); };
    // When descriptions are off, LayoutPage does not move these two panes, so painting them would
    // put them at an earlier position over the periods.
    if (descriptionsShown_) {
        paint(view_->TaskPane());
        paint(view_->ResourcePane());
    }
    paint(view_->PeriodPane());
    GetCanvas().ReleaseClip();
}
