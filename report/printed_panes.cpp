/*
 * Places, cuts, steps and paints the panes that a print job stands on a page. Across time,
 * CutAtFinish narrows a pane that runs past the last date, and StepAcross moves it on to the next
 * page's dates until the finish or the page limit ends the run.
 */
#include "report/printed_panes.h"

#include <algorithm>

#include "draw/brush_table.h"
#include "draw/child_pane.h"
#include "draw/settings_fonts.h"
#include "gantt/time_scaled_pane.h"
#include "grid/services/sheet_grid_services.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/event.h"
#include "report/print_job.h"

namespace {

// The brush and pen a printed sheet starts with.
constexpr int16_t kSheetBrush = 2;
constexpr int16_t kSheetPen = 1;

}  // namespace

Window* PrintedPaneParent(Window* deviceWindow, std::unique_ptr<TopAppWindow>& host)
{
    if (deviceWindow)
        return deviceWindow;
    host = std::make_unique<TopAppWindow>("Printed Page");
    return host.get();
}

FontEntry* PrintedGraphFont()
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    return fonts ? fonts->GraphFont() : nullptr;
}

void PlaceTimeScaledPane(TimeScaledPane& pane, int16_t x, int16_t y, int16_t width, int16_t height, int16_t placement)
{
    pane.MoveChild(x, y, width, height, false);
    pane.LayoutAxis(placement);
    pane.ReSize(ReSizeEvt(Event(0, 0, 0, 0)));
}

bool CutAtFinish(TimeScaledPane& pane, int16_t x, int16_t y, int16_t height, DateTime finish, int16_t placement)
{
    if (pane.RightEdgeDate() <= finish)
        return false;
    // Measured on the scale as it stands, so it comes before the pane is placed again. With the
    // canvas's left edge at 100, a width of 400 and the finish at 350, the pane becomes 250 wide.
    // A finish at or before the left edge still leaves a width of 1.
    const int32_t end = pane.DateToX(finish) - pane.CanvasRect().Left();
    const int16_t width = int16_t(std::clamp<int32_t>(end, 1, pane.CanvasRect().Width()));
    PlaceTimeScaledPane(pane, x, y, width, height, placement);
    return true;
}

bool StepAcross(TimeScaledPane& pane, DateTime finish, bool lastAcross, int16_t& column, uint8_t& tooBig)
{
    // The limit is tested before lastAcross, so a column already at kMostPages sets tooBig even on
    // the last page across.
    if (column + 1 > PrintJob::kMostPages) {
        tooBig = 1;
        return false;
    }
    if (lastAcross)
        return false;
    const DateTime next = pane.RightEdgeDate();
    // An edge exactly on the finish still steps on, just as CutAtFinish leaves such a pane uncut.
    if (next > finish)
        return false;
    // Without a later date to start from, each step would show the same dates again, so this
    // counts as too big.
    if (next <= pane.Bar().Settings().firstVisibleDate) {
        tooBig = 1;
        return false;
    }
    pane.SetFirstVisible(next);
    ++column;
    return true;
}

void PaintPrintedPane(ChildPane& pane, bool erase, const std::function<void()>& paint)
{
    // The clip is set first so that both the white fill and the caller's painting stay inside the
    // pane.
    pane.ApplyClip();
    pane.ResetCoverage();
    if (erase) {
        pane.ChangeBrushByIndex(kWhiteBrush);
        pane.PaintRectangle(pane.CanvasRect(), Fill);
    }
    paint();
}

void PaintPrintedSheet(ChildPane& sheet, bool erase, const std::function<void()>& paint)
{
    // The sheet's brush is chosen inside the callback because erasing selects the white brush
    // first.
    PaintPrintedPane(sheet, erase, [&sheet, &paint] {
        sheet.ChangeBrushByIndex(kSheetBrush);
        sheet.ChangePenByIndex(kSheetPen);
        paint();
    });
}
