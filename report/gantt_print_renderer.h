// The print job of the Gantt view: a Gantt chart of its own on the job's page with the task
// sheet beside it, cut into pages across time and down the rows. Each row of pages starts with
// the first row that did not fit whole on the row of pages above; the sheet stands on the left
// pages or on every page, the calendar bar and the sheet's titles on the top pages or on every
// page, as the Gantt print settings say; a manual date range ends the last page across at its
// finish. The legend prints in the band above the footer or on a page of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "calendar/date_time.h"
#include "report/print_job.h"

class GanttChart;
class GanttPrintSettings;
class GanttPrintSheet;
class TopAppWindow;

class GanttPrintRenderer : public PrintJob {
public:
    // The panes stand on the device window; without one, on a hidden window of the job's own.
    GanttPrintRenderer(Window* deviceWindow, bool copyPicture);
    ~GanttPrintRenderer() override;

    void PrintBody() override;
    // The canvas's scale changed: row fonts, bar metrics and the calendar bar are measured
    // again.
    void DeviceChanged() override;
    int16_t PageRow() override { return row_; }
    int16_t PageColumn() override { return column_; }
    bool FirstPage() override;
    bool NextAcross() override;
    bool NextDown() override;
    void PrintLegendPage() override;
    PrintSettings* GetPrintSettings() override;

    GanttChart& Chart() const { return *chart_; }
    // Null while no sheet maker is set.
    GanttPrintSheet* Sheet() const { return sheet_.get(); }
    DateTime PrintStart() const { return start_; }
    DateTime PrintFinish() const { return finish_; }
    // What the current page shows.
    bool DescriptionsShown() const { return descriptions_ != 0; }
    bool HeadingsShown() const { return headings_ != 0; }
    bool LastAcross() const { return lastAcross_ != 0; }

protected:
    // Lays the current page out: the body, the headings, the sheet and the chart.
    virtual void LayoutPage();
    // Decides whether the headings are on the current page, and shows or hides the chart's
    // calendar bar and the sheet's title row to match; answers the bar's placement.
    int16_t ApplyHeadings();
    // Whether the sheet belongs on the current page (there is a sheet, and the page is a left
    // page or the settings want it on every page).
    bool DescriptionsDue() const;
    // The width of the sheet's whole columns within 0.9 of the body's width.
    int16_t SheetWidth() const;
    // Places the sheet (when the descriptions are on the page) and the chart right of it, from
    // bottom up for height; cuts the chart at a manual finish and, with checkBar, checks the
    // calendar bar.
    void PlaceSheetAndChart(int16_t sheetWidth, int16_t bottom, int16_t height, int16_t placement,
                            bool checkBar = true);
    // Sets TooBig when the headings are on the page and the calendar bar is higher than the
    // chart's area for rows.
    void CheckBarFits();
    // The bottom of the body above the footer and the legend band.
    int16_t BodyBottom();
    // Moves both down to the first row that did not fit on the page; answers the top row
    // before.
    int32_t StepDown();
    // Paints the chart, the sheet and the calendar bar of the current page.
    void PaintGanttPart();
    void PrintCalendarBar();
    GanttPrintSettings* Settings() const;

    std::unique_ptr<TopAppWindow> host_;
    Window* paneParent_ = nullptr;  // the window the page's panes are children of
    std::unique_ptr<GanttChart> chart_;
    std::unique_ptr<GanttPrintSheet> sheet_;
    DateTime start_ = 0;
    DateTime finish_ = 0;
    int16_t column_ = 1;
    int16_t row_ = 1;
    uint8_t descriptions_ = 1;
    uint8_t headings_ = 1;
    uint8_t headingsDue_ = 1;  // the calendar bar is still to be drawn on this page
    uint8_t lastAcross_ = 0;
};
