/*
 * Prepares the report body when the job is constructed and then draws it one page at a time. The
 * constructor makes the pane and the run, gives the layout its size and the cursor its scale, and
 * only then starts the run, since the page breaks depend on all of these. After that FirstPage,
 * NextAcross and NextDown move the run's page position, and PrintBody draws whichever page it
 * stands on. If the pane or the run is missing, the counts answer 1, the steps answer false and
 * nothing is drawn.
 */
#include "report/report_print_job.h"

#include <algorithm>
#include <new>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "draw/canvas.h"
#include "draw/child_pane.h"
#include "frame/view_types.h"
#include "platform/classlib/app_window.h"
#include "report/print_settings.h"
#include "report/printed_panes.h"
#include "report/report_cell_output.h"
#include "report/report_context.h"
#include "report/report_run.h"
#include "report/services/page_setup_services.h"

namespace {

constexpr int16_t kBodyRun = 1;
constexpr int32_t kUnitsPerInchOfReport = 20;

// An empty layout still counts as one page, and a count beyond 32767 is held there instead of
// wrapping to a negative number.
int16_t AtLeastOne(int32_t count) { return int16_t(std::clamp<int32_t>(count, 1, INT16_MAX)); }

}  // namespace

ReportPrintJob::ReportPrintJob(Window* deviceWindow, bool copyPicture) : PrintJob(deviceWindow, copyPicture)
{
    MakeBody(deviceWindow);
    if (!IsComplete())
        return;
    const ReportWriterPrintSettings* settings = GetReportWriterPrintSettings();
    // When only the top pages have a header, the body takes over its space on the pages below.
    // With a body of 900 and a header of 60 the pane is 960 high, and the rows of the first band
    // start 60 down.
    firstPageOffset_ = settings && settings->HeaderOnTopPagesOnly() ? HeaderHeight() : 0;
    // The sum passes 16 bits on a tall page at a high resolution: the layout keeps it whole,
    // the pane's 16-bit size is held at the largest it can take.
    const int32_t bodyHeight = int32_t(GetBodyHeight()) + firstPageOffset_;
    const int16_t bodyWidth = GetBodySize().Width();
    layout_.width = bodyWidth;
    layout_.height = bodyHeight;
    // The pane already covers just the body area, so margins in the layout would be taken off
    // twice.
    layout_.topMargin = layout_.bottomMargin = layout_.leftMargin = layout_.rightMargin = 0;
    bodyPane_->MoveChild(0, GetFooterHeight(), bodyWidth, int16_t(std::min<int32_t>(bodyHeight, INT16_MAX)), false);

    const double scale = GetPageSetup().GetScale();
    bodyRun_->Cursor().SetHorizontalScale(scale > 0.0 ? scale : 1.0);
    bodyRun_->Cursor().SetVerticalScale(scale > 0.0 ? scale : 1.0);
    bodyRun_->Start(firstPageOffset_);
    // Widths converted while the pages are drawn are the printer's too.
    if (ReportPageLayout* current = CurrentPageLayout()) {
        // Start has made the earlier layout current again by now, so this changes that one and not
        // layout_. At 600 dots per inch a character is 30 units; below 20 the division would give
        // 0, so the old value stays.
        const int32_t dpi = bodyPane_->GetPixelsPerInch().X();
        if (dpi >= kUnitsPerInchOfReport)
            current->unitsPerCharacter = dpi / kUnitsPerInchOfReport;
    }
}

void ReportPrintJob::MakeBody(Window* deviceWindow)
{
    Window* parent = PrintedPaneParent(deviceWindow, host_);
    try {
        bodyPane_ = std::make_unique<ChildPane>(parent, nullptr, uint16_t(1), &GetCanvas());
    } catch (const std::bad_alloc&) {
        bodyPane_.reset();
        return;
    }
    if (!bodyPane_->Surface()) {
        bodyPane_.reset();
        return;
    }
    bodyRun_.reset(new (std::nothrow) ReportRun(bodyPane_->Surface(), layout_, kBodyRun));
}

ReportPrintJob::~ReportPrintJob()
{
    bodyPane_.reset();
    bodyRun_.reset();
    host_.reset();
    // An open layout editor lays its report out again in its own units.
    BroadcastChange(nullptr, change_codes::kReportsChanged, -1);
}

void ReportPrintJob::PrintBody()
{
    if (!IsComplete())
        return;
    bodyPane_->ApplyClip();
    CellOutputContext context;
    context.viewType = view_types::ReportWriter;
    bodyRun_->DrawPage(context);
    // The clip is set on the canvas the whole job shares, and left in place it would cut off
    // whatever is drawn outside the body next.
    GetCanvas().ReleaseClip();
}

int16_t ReportPrintJob::PageRow() { return bodyRun_ ? bodyRun_->PageDown() : int16_t(1); }

int16_t ReportPrintJob::PageColumn() { return bodyRun_ ? bodyRun_->PageAcross() : int16_t(1); }

int16_t ReportPrintJob::PagesAcross()
{
    if (TooBig || !bodyRun_)
        return 1;
    return AtLeastOne(bodyRun_->PagesAcross());
}

int16_t ReportPrintJob::PagesDown()
{
    if (TooBig || !bodyRun_)
        return 1;
    return AtLeastOne(bodyRun_->PagesDown());
}

int16_t ReportPrintJob::PageCount()
{
    if (TooBig)
        return 1;
    // The product is formed in 32 bits, so 200 pages across by 200 down gives 40000, which is then
    // held at 32767.
    return AtLeastOne(int32_t(PagesAcross()) * PagesDown());
}

bool ReportPrintJob::FirstPage()
{
    if (bodyRun_)
        bodyRun_->FirstPage();
    return true;
}

bool ReportPrintJob::NextAcross()
{
    if (!bodyRun_)
        return false;
    // The test comes before the step: page 501 is still reached, the step beyond it refused.
    if (bodyRun_->PageAcross() > kMostPages) {
        TooBig = 1;
        return false;
    }
    return bodyRun_->NextAcross();
}

bool ReportPrintJob::NextDown()
{
    if (!bodyRun_)
        return false;
    if (bodyRun_->PageDown() > kMostPages) {
        TooBig = 1;
        return false;
    }
    return bodyRun_->NextDown();
}

PrintSettings* ReportPrintJob::GetPrintSettings() { return GetReportWriterPrintSettings(); }

std::unique_ptr<PrintJob> MakeReportPrintJob(Window* deviceWindow, bool copyPicture)
{
    std::unique_ptr<ReportPrintJob> job;
    try {
        job = std::make_unique<ReportPrintJob>(deviceWindow, copyPicture);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!job->IsComplete())
        return nullptr;
    return job;
}
