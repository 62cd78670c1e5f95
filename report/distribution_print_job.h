// The print job of the Distribution Spreadsheet: an off-screen copy of the view on the job's
// canvas, its period pane paged across by whole periods and all three panes down by whole
// rows. The task and resource panes print beside the periods on every page or on the first
// page of each row of pages only, as the Descriptions setting says; the value-kind column
// repeats at the left of the periods on every page. With a manual date range every row of
// pages starts at the period of the manual start, and the page that holds the manual finish
// ends there and is the last of its row.
#pragma once

#include <cstdint>
#include <memory>

#include "report/print_job.h"

class DistributionPrintSettings;
class DistSheetView;
class SheetGrid;
class TopAppWindow;

class DistributionPrintJob final : public PrintJob {
public:
    DistributionPrintJob(Window* deviceWindow, bool copyPicture);
    ~DistributionPrintJob() override;

    void PrintBody() override;
    int16_t PageRow() override { return pageRow_; }
    int16_t PageColumn() override { return pageColumn_; }
    bool FirstPage() override;
    bool NextAcross() override;
    bool NextDown() override;
    PrintSettings* GetPrintSettings() override;

    DistSheetView& View() const { return *view_; }
    bool DescriptionsShown() const { return descriptionsShown_ != 0; }
    bool LastPageAcrossReached() const { return lastAcross_ != 0; }
    int32_t FirstPeriodColumn() const { return firstPeriodColumn_; }

private:
    void LayoutPage();
    // The width a description pane takes on the page: its whole columns within a quarter of
    // the body, and the gap after them.
    int16_t DescriptionWidth(SheetGrid& pane, int16_t gap) const;
    // Narrows the period pane to end at the manual finish when that comes before the next
    // page's first period.
    void CutAtManualFinish(int16_t x, int16_t bottom, int16_t width, int16_t height);
    DistributionPrintSettings* Settings() const;
    bool ManualRange() const;

    std::unique_ptr<TopAppWindow> host_;
    std::unique_ptr<DistSheetView> view_;
    uint8_t descriptionsShown_ = 0;
    uint8_t lastAcross_ = 0;
    int32_t firstPeriodColumn_ = 0;
    int16_t pageColumn_ = 1;
    int16_t pageRow_ = 1;
};
