/*
 * Implements what print jobs of all views share: walking the page grid, dividing the page body
 * among header, content, legend and footer, and moving the canvas between devices. The constructor
 * measures the bands once; the Get...Height methods then decide, from the print settings and the
 * current page, whether each band takes up room. PrintPage draws the parts around the derived
 * job's PrintBody. Navigation rests on the derived FirstPage, NextAcross and NextDown, and
 * counting pages uses the same steps, so it moves the current page.
 */
#include "report/print_job.h"

#include <algorithm>

#include "draw/canvas.h"
#include "draw/canvas_printer_window.h"
#include "draw/brush_table.h"
#include "draw/font_pool.h"
#include "draw/metafile_canvas.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"
#include "report/report_context.h"
#include "report/report_page_layout.h"
#include "report/services/page_setup_services.h"

namespace {

constexpr int16_t kUnitsPerInchOfReport = 20;  // report units are twentieths of an inch

std::unique_ptr<PageBandRun> MakeBandRun(int16_t kind, Dimension body)
{
    return GetPrintJobServices().makeBandRun(kind, body, GetPageSetup().GetScale());
}

// A band's height: what its run needs, at most half the body.
int16_t BandHeight(PageBandRun* run, int16_t bodyHeight)
{
    if (!run)
        return 0;
    // Half the body is the ceiling, so header and footer together never exceed it: in a body 600
    // high, a run that needs 400 gets 300.
    return std::clamp<int16_t>(run->NeededHeight(), 0, int16_t(bodyHeight / 2));
}

// Font scaling off for as long as this lives: the furniture is drawn at its natural size.
class NaturalFontSize {
public:
    explicit NaturalFontSize(Canvas& canvas) : canvas_(canvas), was_(canvas.FontScaling())
    {
        canvas_.SetFontScaling(false);
    }
    // Puts back the setting found at construction instead of plain true, so one of these may live
    // inside another.
    ~NaturalFontSize() { canvas_.SetFontScaling(was_); }
    NaturalFontSize(const NaturalFontSize&) = delete;
    NaturalFontSize& operator=(const NaturalFontSize&) = delete;

private:
    Canvas& canvas_;
    bool was_;
};

}  // namespace

PrintJob::PrintJob(Window* deviceWindow, bool copyPicture)
{
    const Dimension body = GetBodySize();
    // Only flagged here; construction goes on, and CountSteps then reports a single page.
    TooBig = body.Height() < kLeastBody || body.Width() < kLeastBody ? 1 : 0;
    if (copyPicture)
        canvas_ = std::make_unique<MetafileCanvas>();
    else
        canvas_ = std::make_unique<Canvas>(deviceWindow, false);

    headerRun_ = MakeBandRun(PageBandRun::kHeader, body);
    headerHeight_ = BandHeight(headerRun_.get(), body.Height());
    footerRun_ = MakeBandRun(PageBandRun::kFooter, body);
    footerHeight_ = BandHeight(footerRun_.get(), body.Height());

    // The report writer measures in device pixels per twentieth of an inch of this output.
    if (ReportPageLayout* layout = CurrentPageLayout()) {
        const int16_t dpi = GetPageSetup().printerDpiX;
        // Below 20 dots per inch the integer division would give 0, so the layout keeps its value.
        // At 300 dpi it gets 15.
        if (dpi >= kUnitsPerInchOfReport)
            layout->unitsPerCharacter = dpi / kUnitsPerInchOfReport;
    }

    if (PrintViewType() == view_types::GanttChart) {
        legend_ = GetPrintJobServices().makeGanttLegend();
        if (legend_) {
            NaturalFontSize natural(*canvas_);
            // The legend is measured at the same natural font size it is drawn at, which needs the
            // canvas made above. It gets at most a third of the body.
            legendHeight_ = std::clamp<int16_t>(legend_->NaturalHeight(*canvas_), 0, int16_t(body.Height() / 3));
        }
    }
}

PrintJob::~PrintJob()
{
    // The order is deliberate. Left to the members' own destruction, the printer window would go
    // before the canvas that may still be drawing on it, and both only after the fonts had been
    // released.
    headerRun_.reset();
    footerRun_.reset();
    legend_.reset();
    // Still on a printer's pages: the window it came from may be gone already, so it is left.
    canvas_.reset();
    printerWindow_.reset();
    if (FontPool* pool = TheFontPool())
        pool->ReleaseAllFonts();
}

// ---- Counting and navigation ----

template <typename Step>
int16_t PrintJob::CountSteps(Step step)
{
    // Counting starts at page 1 and leaves the job on the last page reached, so a caller that
    // needs a certain page must go to it again.
    if (TooBig || !GoToPage(1))
        return 1;
    int16_t count = 1;
    // Stops at the largest int16_t, so the count cannot overflow. In a grid three pages wide, two
    // steps across succeed and the count is 3.
    while (count < INT16_MAX && step())
        ++count;
    // A step may itself set TooBig when the grid passes its limit, and the partial count is then
    // dropped.
    return TooBig ? 1 : count;
}

int16_t PrintJob::PageCount()
{
    return CountSteps([this] { return NextPage(); });
}

int16_t PrintJob::PagesAcross()
{
    return CountSteps([this] { return NextAcross(); });
}

int16_t PrintJob::PagesDown()
{
    return CountSteps([this] { return NextDown(); });
}

bool PrintJob::GoToPage(int16_t page)
{
    if (page < 1 || !FirstPage())
        return false;
    // Pages are reached only by stepping forward from the first. When the grid ends early, the job
    // is left on the last page it reached.
    for (int16_t n = 1; n < page; ++n)
        if (!NextPage())
            return false;
    return true;
}

// Across comes first, so pages are numbered along a row before the next row begins.
bool PrintJob::NextPage() { return NextAcross() || NextDown(); }

// ---- Sizes ----

Dimension PrintJob::GetBodySize() const { return GetPageSetup().GetBodySize(); }

int16_t PrintJob::GetHeaderHeight()
{
    const PrintSettings* settings = GetPrintSettings();
    if (!settings)
        return 0;
    // A header for top pages only applies in the first row of the grid, so the answer changes as
    // the job moves.
    const bool shown = settings->HeaderOnAllPages() || (settings->HeaderOnTopPagesOnly() && PageRow() == 1);
    return shown ? headerHeight_ : 0;
}

int16_t PrintJob::GetFooterHeight()
{
    const PrintSettings* settings = GetPrintSettings();
    return settings && settings->FooterOnAllPages() ? footerHeight_ : 0;
}

int16_t PrintJob::GetLegendHeight()
{
    if (!legend_)
        return 0;
    const GanttPrintSettings* gantt = GetGanttPrintSettings();
    return gantt && gantt->LegendOnAllPages() ? legendHeight_ : 0;
}

int16_t PrintJob::GetBodyHeight()
{
    // Worked in 32 bits and floored at 0, because the limits allow more than the body: at a height
    // of 600, 300 + 300 + 200 leaves -200.
    const int32_t height = int32_t(GetBodySize().Height()) - GetHeaderHeight() - GetFooterHeight() - GetLegendHeight();
    return int16_t(std::max<int32_t>(height, 0));
}

// ---- The page ----

Rectangle PrintJob::HeaderArea() const
{
    const Dimension body = GetBodySize();
    // The y axis points up, so the header lies at the high end: in a body 1000 high, a header of
    // 80 starts at 920.
    return Rectangle(0, body.Height() - headerHeight_, body.Width(), headerHeight_);
}

Rectangle PrintJob::FooterArea() const { return Rectangle(0, 0, GetBodySize().Width(), footerHeight_); }

Rectangle PrintJob::LegendArea()
{
    // Directly above the footer of the page.
    return Rectangle(0, GetFooterHeight(), GetBodySize().Width(), legendHeight_);
}

void PrintJob::PrintBand(PageBandRun* run, const Rectangle& area, bool framed)
{
    canvas_->SetClipRect(area);
    if (canvas_->IsMetafile()) {
        canvas_->ChangeBrushByIndex(kWhiteBrush);
        canvas_->PaintRectangle(area, Fill);
    }
    if (run) {
        TellPage(*run);
        NaturalFontSize natural(*canvas_);
        run->Draw(*canvas_, area);
    }
    canvas_->ReleaseClip();
    // The frame is drawn after the clip is released, so the area's own clipping cannot cut its
    // lines.
    if (framed)
        canvas_->FrameRect(area);
}

void PrintJob::TellPage(PageBandRun& run)
{
    const PrintPageGrid& grid = GetPrintPageGrid();
    run.SetPage(PageRow(), PageColumn(), grid.pagesAcross, grid.pagesDown);
}

void PrintJob::PrintHeader()
{
    if (GetHeaderHeight() <= 0)
        return;
    const PrintSettings* settings = GetPrintSettings();
    PrintBand(headerRun_.get(), HeaderArea(), settings && (settings->Boxes & page_boxes::AroundHeader));
}

void PrintJob::PrintFooter()
{
    if (GetFooterHeight() <= 0)
        return;
    const PrintSettings* settings = GetPrintSettings();
    PrintBand(footerRun_.get(), FooterArea(), settings && (settings->Boxes & page_boxes::AroundFooter));
}

void PrintJob::PrintLegend()
{
    if (GetLegendHeight() <= 0 || !legend_)
        return;
    const Rectangle area = LegendArea();
    canvas_->SetClipRect(area);
    {
        NaturalFontSize natural(*canvas_);
        legend_->DrawSamples(*canvas_, area);
    }
    canvas_->ReleaseClip();
    canvas_->FrameRect(area);
}

void PrintJob::PrintLegendOnlyPage(const std::function<void(const Rectangle& area)>& drawLegend)
{
    PrintHeader();
    const Dimension body = GetBodySize();
    // The header and footer heights of the current page are used, so the legend gains their room
    // where they are left out.
    const Rectangle area(0, GetFooterHeight(), body.Width(),
                         int16_t(body.Height() - GetHeaderHeight() - GetFooterHeight()));
    {
        NaturalFontSize natural(*canvas_);
        canvas_->SetClipRect(area);
        drawLegend(area);
        canvas_->ReleaseClip();
    }
    PrintFooter();
    const PrintSettings* settings = GetPrintSettings();
    if (settings && (settings->Boxes & page_boxes::AroundPage))
        canvas_->FrameBody();
}

void PrintJob::PrintPage()
{
    PrintHeader();
    PrintBody();
    PrintLegend();
    PrintFooter();
    const PrintSettings* settings = GetPrintSettings();
    // The page frame comes last and so lies over the content and the bands.
    if (settings && (settings->Boxes & page_boxes::AroundPage))
        canvas_->FrameBody();
    canvas_->ResetCoverage();
}

// ---- The canvas ----

void PrintJob::SetCanvasDevice(Window* window, bool isPrinter)
{
    // Nothing happens when window and printer state both match, so DeviceChanged is not called for
    // an unchanged device.
    if (canvas_->GetWindow() == window && canvas_->IsPrinter() == isPrinter)
        return;
    canvas_->ChangeTarget(window, isPrinter);
    if (window)
        DeviceChanged();
}

void PrintJob::AttachToPrinter(Printer& printer)
{
    // Saved on the first attach only. A second attach without a detach would otherwise record the
    // printer's own window as the one to return to.
    if (!attached_)
        savedWindow_ = canvas_->GetWindow();
    auto pages = std::make_unique<PrinterPageWindow>(printer);
    SetCanvasDevice(pages.get(), true);
    // Stored only after the canvas has moved, because the assignment destroys the previous page
    // window, which the canvas may have been using until then.
    printerWindow_ = std::move(pages);
    canvas_->SetShift(Point(0, 0));
    attached_ = true;
}

void PrintJob::DetachFromPrinter()
{
    if (!attached_)
        return;
    attached_ = false;
    // Without a saved window the canvas stays on the printer's pages. For that reason
    // printerWindow_ is not released here but lives until the next attach or the destructor.
    if (savedWindow_)
        SetCanvasDevice(savedWindow_, false);
    savedWindow_ = nullptr;
}

bool PrintJob::LegendOnSeparatePage()
{
    const PrintSettings* settings = GetPrintSettings();
    return settings && settings->LegendOnSeparatePage();
}
