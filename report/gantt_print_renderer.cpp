/*
 * Cuts a Gantt chart, with an optional task sheet at its left, into printed pages. The constructor
 * builds both panes and settles the date range; FirstPage, NextAcross and StepDown then move the
 * chart and call LayoutPage, and PrintBody paints what that layout decided. The layout records its
 * choices in headings_, descriptions_ and lastAcross_, which painting and stepping read, so a page
 * must be laid out before it is painted or left. A page that cannot work sets TooBig.
 */
#include "report/gantt_print_renderer.h"

#include <algorithm>

#include "draw/brush_table.h"
#include "draw/canvas.h"
#include "draw/child_pane.h"
#include "draw/pen_table.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_print_sheet.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/classlib/app_window.h"
#include "report/print_settings.h"
#include "report/printed_panes.h"

namespace {

// The sheet takes at most this share of the body's width.
constexpr double kSheetShare = 0.9;

}  // namespace

GanttPrintRenderer::GanttPrintRenderer(Window* deviceWindow, bool copyPicture) : PrintJob(deviceWindow, copyPicture)
{
    paneParent_ = PrintedPaneParent(deviceWindow, host_);
    Window* parent = paneParent_;
    chart_ = std::make_unique<GanttChart>(parent, nullptr, GetGanttPreferences(), &GetCanvas());
    if (GanttPrintSheetMaker make = GanttPrintSheetMakerSlot())
        sheet_ = make(parent, *chart_, &GetCanvas());
    if (sheet_)
        chart_->LinkSheet(sheet_->ChartLink());

    // A reference to the bar's own settings, so the assignments below change the axis the chart
    // draws with.
    TimeAxisSettings& axis = chart_->Bar().Settings();
    const GanttPrintSettings* settings = Settings();
    if (settings && settings->ManualDateRange) {
        axis.rangeStart = settings->GetRangeStart();
        axis.rangeEnd = settings->GetRangeFinish();
    } else {
        chart_->Bar().PageRangeFromProjects();
        // The measuring works on copies of the projects' range, and the axis takes over whatever
        // range they hold afterwards.
        DateTime from = axis.rangeStart;
        DateTime to = axis.rangeEnd;
        chart_->MeasureLabelExtent(from, to);
        axis.rangeStart = from;
        axis.rangeEnd = to;
    }
    // Kept apart from the axis because paging needs both ends: FirstPage and StepDown return the
    // chart to start_, while StepAcross and CutAtFinish are given finish_.
    start_ = axis.rangeStart;
    finish_ = axis.rangeEnd;

    column_ = row_ = 1;
    if (sheet_)
        sheet_->HideFocusMarks();
    descriptions_ = headings_ = headingsDue_ = 1;
    lastAcross_ = 0;
}

GanttPrintRenderer::~GanttPrintRenderer()
{
    if (chart_) {
        // The chart is detached from the sheet while both still exist, then the panes go, and
        // host_ goes last because it may own the window they are children of.
        chart_->RestoreRange();
        chart_->LinkSheet(nullptr);
    }
    sheet_.reset();
    chart_.reset();
    host_.reset();
}

GanttPrintSettings* GanttPrintRenderer::Settings() const { return GetGanttPrintSettings(); }

PrintSettings* GanttPrintRenderer::GetPrintSettings() { return Settings(); }

void GanttPrintRenderer::DeviceChanged()
{
    chart_->LoadRowFonts();
    chart_->ComputeBarMetrics(chart_->OutlineMode());
    chart_->Bar().ApplySettings();
    chart_->Bar().MeasureOnDevice();
    // Comes after the measuring, since the layout compares the calendar bar's height with the room
    // for rows.
    LayoutPage();
}

int16_t GanttPrintRenderer::BodyBottom() { return int16_t(GetFooterHeight() + GetLegendHeight()); }

int16_t GanttPrintRenderer::ApplyHeadings()
{
    const GanttPrintSettings* settings = Settings();
    // The choice depends on the row of pages, not the column: with headings on top pages only, all
    // pages of row 1 have them and those of row 2 do not.
    headings_ =
        settings && (settings->ColumnHeadingsOnAllPages() || (settings->ColumnHeadingsOnTopPages() && row_ == 1)) ? 1
                                                                                                                  : 0;
    // Set anew for each layout; PrintCalendarBar clears it once the bar is painted.
    headingsDue_ = headings_;
    const int16_t placement = headings_ ? TimeScaledPane::BarAtTop : TimeScaledPane::NoBar;
    chart_->SetBarPlacement(placement);
    // The chart's top line is switched on exactly when the calendar bar is off.
    chart_->SetTopLine(!headings_);
    if (sheet_)
        sheet_->ShowTitleRow(headings_ != 0);
    return placement;
}

// Also guards SheetWidth, which uses sheet_ without testing it; ask this first and call SheetWidth
// only when the answer is true.
bool GanttPrintRenderer::DescriptionsDue() const
{
    const GanttPrintSettings* settings = Settings();
    return sheet_ && settings &&
           ((column_ == 1 && settings->DescriptionsOnLeftPages()) || settings->DescriptionsOnAllPages());
}

int16_t GanttPrintRenderer::SheetWidth() const
{
    const int16_t body = GetBodySize().Width();
    // In a body 1000 units wide the sheet may use up to 900. The clamp keeps the answer between
    // nothing and the whole body.
    return std::clamp<int16_t>(sheet_->FittingColumnsWidth(int16_t(body * kSheetShare)), 0, body);
}

void GanttPrintRenderer::PlaceSheetAndChart(int16_t sheetWidth, int16_t bottom, int16_t height, int16_t placement,
                                            bool checkBar)
{
    // Without descriptions the sheet is still moved, to width 0, so that it does not keep its
    // place from the page before.
    if (sheet_)
        sheet_->Pane().MoveChild(0, bottom, descriptions_ ? sheetWidth : 0, height, false);
    const GanttPrintSettings* settings = Settings();
    PlaceTimeScaledPane(*chart_, sheetWidth, bottom, int16_t(GetBodySize().Width() - sheetWidth), height, placement);
    // Only a manual range cuts the chart. A successful cut marks this page as the last across,
    // which NextAcross hands to StepAcross.
    if (settings && settings->ManualDateRange && CutAtFinish(*chart_, sheetWidth, bottom, height, finish_, placement))
        lastAcross_ = 1;
    // A derived job that has already checked the bar on the whole body passes false, so that a
    // chart shortened to make room below is not judged again.
    if (checkBar)
        CheckBarFits();
}

void GanttPrintRenderer::CheckBarFits()
{
    // The bar must leave the rows an area at least as high as itself.
    if (headings_ && chart_->AxisHeight() > chart_->Content().Height())
        TooBig = 1;
}

void GanttPrintRenderer::LayoutPage()
{
    // Cleared first because PlaceSheetAndChart can only set it.
    lastAcross_ = 0;
    const int16_t placement = ApplyHeadings();
    descriptions_ = DescriptionsDue() ? 1 : 0;
    PlaceSheetAndChart(descriptions_ ? SheetWidth() : 0, BodyBottom(), GetBodyHeight(), placement);
}

bool GanttPrintRenderer::FirstPage()
{
    chart_->SetFirstVisible(start_);
    chart_->SetTopRow(0);
    if (sheet_)
        sheet_->ScrollToTopLeft(0, 0);
    // The counters must be right before the layout, which reads row_ for the headings and column_
    // for the descriptions.
    column_ = row_ = 1;
    LayoutPage();
    return true;
}

bool GanttPrintRenderer::NextAcross()
{
    if (!StepAcross(*chart_, finish_, lastAcross_ != 0, column_, TooBig))
        return false;
    LayoutPage();
    return true;
}

int32_t GanttPrintRenderer::StepDown()
{
    // Remembered for the caller, which compares it with the new top row to see whether the step
    // got anywhere.
    const int32_t top = chart_->TopRow();
    chart_->SetFirstVisible(start_);
    // The next row of pages starts with the first row that did not fit whole.
    const int32_t next = chart_->LastVisibleRow();
    // Chart and sheet go to the same row so that their lines stay level. If rows 0 to 11 fit
    // whole, both continue at row 12.
    chart_->SetTopRow(next);
    if (sheet_)
        sheet_->ScrollToTopLeft(next, 0);
    column_ = 1;
    ++row_;
    LayoutPage();
    return top;
}

bool GanttPrintRenderer::NextDown()
{
    const int32_t top = StepDown();
    // Tested before the lack of progress, so running out of tasks ends the job normally and does
    // not set TooBig.
    if (!chart_->RowAt(chart_->TopRow()).task)
        return false;
    if (chart_->TopRow() == top || row_ > kMostPages) {
        // A row higher than the page can never be printed whole.
        TooBig = 1;
        return false;
    }
    return true;
}

// Paints the bar at most once per layout, so PaintGanttPart can call it at both ends: on a picture
// the first call does the work and the last does nothing, on other canvases only the last call is
// made.
void GanttPrintRenderer::PrintCalendarBar()
{
    if (!headings_ || !headingsDue_)
        return;
    PaintPrintedPane(chart_->Bar(), false, [this] { chart_->Bar().PaintBands(); });
    headingsDue_ = 0;
}

void GanttPrintRenderer::PaintGanttPart()
{
    const bool picture = GetCanvas().IsMetafile();
    // A picture plays back in order: the bar goes first so that nothing later hides it.
    if (picture)
        PrintCalendarBar();
    PaintPrintedPane(*chart_, false, [this] { chart_->PrintContents(chart_->CanvasRect()); });
    if (descriptions_) {
        PaintPrintedSheet(sheet_->Pane(), picture, [this] { sheet_->Paint(); });
    }
    PrintCalendarBar();
}

void GanttPrintRenderer::PrintBody()
{
    PaintGanttPart();
    // Released here and not in PaintGanttPart, because a derived job paints more panes after the
    // Gantt part.
    GetCanvas().ReleaseClip();
}

void GanttPrintRenderer::PrintLegendPage()
{
    // The full-page layout; where none is served, the band's legend over the page.
    std::unique_ptr<PrintLegendBand> legend = GetPrintJobServices().makeGanttFullPageLegend();
    if (!legend)
        legend = GetPrintJobServices().makeGanttLegend();
    // The legend fills the body between header and footer, at its natural size.
    PrintLegendOnlyPage([this, &legend](const Rectangle& area) {
        // With neither legend served, the page still goes through PrintLegendOnlyPage, but no
        // samples are drawn on it.
        if (legend)
            legend->DrawSamples(GetCanvas(), area);
    });
}
