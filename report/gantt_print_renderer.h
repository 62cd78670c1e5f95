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

private:
    void LayoutPage();
    void PrintCalendarBar();
    GanttPrintSettings* Settings() const;

    std::unique_ptr<TopAppWindow> host_;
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
