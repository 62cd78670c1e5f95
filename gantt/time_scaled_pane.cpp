/*
 * Places a time axis bar at the top or bottom of a pane, or hides it, and converts between dates
 * and pixels for the content beside it. The scroll bar, the keys and auto-scrolling all end in
 * SetFirstVisible, which hands the date to the bar; the bar's change notice reaches Notify, which
 * updates the scroll bar and moves the content. Expose records the first date it painted in
 * lastFirstDate_, where -1 means not painted yet, and ScrollContent measures its shift from that
 * date. Vertical coordinates grow upward, so a top is larger than a bottom.
 */
#include "gantt/time_scaled_pane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "core/numeric.h"
#include "draw/pen_table.h"
#include "gantt/time_axis_scale.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/user_types.h"

namespace {

constexpr int16_t kSolidPenStyle = 0;
constexpr int16_t kDateLineWidth = 2;

}  // namespace

// The range is saved before the bar exists, so the saved dates are those from before the bar could
// change them. AdjustForAxis comes last because it needs the bar's height and the pane's final
// size.
TimeScaledPane::TimeScaledPane(::Window* parent, ChangeNode* parentNode, int16_t placement, bool hasScrollBar,
                               DrawSurface* ownerSurface)
    : ChildPane(parent, parentNode, 1, ownerSurface), placement_(placement), hasScrollBar_(hasScrollBar ? 1 : 0)
{
    EnableBorder(false);
    SaveRange();
    // On a page the bar is drawn inside this pane, so its place on the page adds to this pane's.
    bar_ =
        std::make_unique<TimeAxis>(this, this, GetTimeAxisSettings(), false, false, ownerSurface ? Surface() : nullptr);
    if (hasScrollBar_) {
        EnableHScroll(true);
        scrollBlock_ = 5;
    }
    if (parent) {
        const Rectangle area = parent->CanvasRect();
        MoveChild(0, 0, area.Width(), area.Height(), false);
    }
    lastFirstDate_ = -1;
    if (placement_ != NoBar)
        bar_->Show();
    AdjustForAxis();
}

TimeScaledPane::~TimeScaledPane() { bar_.reset(); }

// Cuts the bar's height off the canvas. With a canvas from 0 to 300 and a bar of 40, the content
// is 0 to 260 under a top bar and 40 to 300 over a bottom one. A canvas lower than the bar gives
// height 0.
void TimeScaledPane::AdjustForAxis()
{
    const Rectangle canvas = CanvasRect();
    int16_t bottom = canvas.Bottom();
    int16_t top = canvas.Top();
    if (placement_ == BarAtTop)
        top = int16_t(top - AxisHeight());
    else if (placement_ == BarAtBottom)
        bottom = int16_t(bottom + AxisHeight());
    content_ = Rectangle(canvas.Left(), bottom, canvas.Width(), int16_t(std::max(0, top - bottom)));
}

int16_t TimeScaledPane::AxisHeight() const { return int16_t(bar_->BandCount() * bar_->BandHeight()); }

void TimeScaledPane::SetBarPlacement(int16_t placement)
{
    placement_ = placement;
    if (placement_ == NoBar)
        bar_->Hide();
    else
        bar_->Show();
    LayoutAxis(placement_);
    AdjustForAxis();
}

void TimeScaledPane::LayoutAxis(int16_t placement)
{
    const Rectangle canvas = CanvasRect();
    const int16_t height = AxisHeight();
    if (placement == BarAtTop)
        bar_->MoveChild(canvas.Left(), int16_t(canvas.Top() - height), canvas.Width(), height, true);
    else if (placement == BarAtBottom)
        bar_->MoveChild(canvas.Left(), canvas.Bottom(), canvas.Width(), height, true);
}

// Both distances count from the range start, so the first visible date falls on the content's left
// edge. A date 500 pixels from the start, with the first visible one at 200, lies 300 pixels to
// the right of that edge.
int32_t TimeScaledPane::DateToX(DateTime date) const
{
    return content_.Left() + bar_->XFromRangeStart(date) - bar_->XFromRangeStart(bar_->Settings().firstVisibleDate);
}

// Reverses DateToX: 300 pixels right of the edge, with the first visible date at 200, is 500
// pixels from the range start, and at 2.5 minutes per pixel 1250 working minutes. Part minutes
// round up. The limits are applied first because converting a double too large for int32_t is
// undefined.
DateTime TimeScaledPane::XToDate(int32_t x) const
{
    const TimeAxisSettings& settings = bar_->Settings();
    const double pixels = double(x - content_.Left() + bar_->XFromRangeStart(settings.firstVisibleDate));
    const double minutes = std::ceil(pixels * bar_->MinutesPerPixel());
    const int32_t m = minutes > 2147483647.0 ? 2147483647 : minutes < -2147483647.0 ? -2147483647 : int32_t(minutes);
    return bar_->MoveWorking(settings.rangeStart, m);
}

DateTime TimeScaledPane::RightEdgeDate() const { return XToDate(content_.Right()); }

void TimeScaledPane::VisibleDateRange()
{
    visibleLeft_ = ClampToShort(int32_t(content_.Left()) - margin_);
    visibleRight_ = ClampToShort(int32_t(content_.Right()) + margin_);
    visibleStart_ = XToDate(visibleLeft_);
    visibleEnd_ = XToDate(visibleRight_);
}

// std::clamp needs a lower bound not above the upper one, so a range end before the start counts
// as the start.
DateTime TimeScaledPane::ClampToRange(DateTime date) const
{
    const TimeAxisSettings& settings = bar_->Settings();
    return std::clamp(date, settings.rangeStart, std::max(settings.rangeStart, settings.rangeEnd));
}

DateTime TimeScaledPane::StepFrom(DateTime date, double amount) const
{
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    bar_->FinestBand(interval, unit);
    return bar_->AxisCalendar().AddTimeUnits(date, amount, unit, interval, bar_->Overtime());
}

// Counts in periods of the finest band and cuts toward zero: 3.9 gives 3 and -3.9 gives -3.
int32_t TimeScaledPane::WholeSteps(DateTime from, DateTime to) const
{
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    bar_->FinestBand(interval, unit);
    const double steps = bar_->AxisCalendar().TimeUnitsBetween(from, to, unit, interval, bar_->Overtime());
    return steps > 2147483647.0 ? 2147483647 : steps < -2147483647.0 ? -2147483647 : int32_t(std::trunc(steps));
}

// Without clampToRange the view may leave the range at either end, bounded by 0 and FarDate.
void TimeScaledPane::Step(int16_t direction, bool clampToRange)
{
    const DateTime moved = StepFrom(bar_->Settings().firstVisibleDate, direction);
    SetFirstVisible(clampToRange ? ClampToRange(moved) : std::clamp(moved, 0, FarDate));
}

void TimeScaledPane::AutoScroll(int32_t x)
{
    if (x > content_.Right())
        Step(+1, false);
    else if (x < content_.Left())
        Step(-1, true);
}

void TimeScaledPane::SetFirstVisible(DateTime date) { bar_->SetFirstVisible(date); }

void TimeScaledPane::DrawDateLine()
{
    const DateTime date = DateLineDate(bar_->Settings());
    if (date < 0 || date < bar_->Settings().firstVisibleDate || date > RightEdgeDate())
        return;
    const bool printer = IsPrinter();
    const int16_t pen = AcquirePen(kSolidPenStyle, kDateLineWidth, Color(0, 0, 0), printer);
    const Pen previous = GetCurrentPen();
    ChangePenByIndex(pen);
    const int16_t x = ClampToShort(DateToX(date));
    MoveTo(Point(x, ContentTop()));
    LineTo(Point(x, ContentBottom()));
    // The old pen is selected again before the new one is released, so the pen being released is
    // no longer in use.
    ChangePen(previous);
    ReleasePen(pen, printer);
}

void TimeScaledPane::SaveRange()
{
    const TimeAxisSettings& settings = GetTimeAxisSettings();
    savedRangeStart_ = settings.rangeStart;
    savedRangeEnd_ = settings.rangeEnd;
    savedFirstVisible_ = settings.firstVisibleDate;
}

void TimeScaledPane::RestoreRange()
{
    TimeAxisSettings& settings = GetTimeAxisSettings();
    settings.rangeStart = savedRangeStart_;
    settings.rangeEnd = savedRangeEnd_;
    settings.firstVisibleDate = savedFirstVisible_;
}

// One scroll unit is one step of the finest band until the count passes 32767; then positions are
// scaled. With 40000 steps and the first visible date at step 10000, the thumb stands at 8192. The
// least count of 1 avoids a division by zero.
void TimeScaledPane::UpdateScrollBar()
{
    if (!hasScrollBar_)
        return;
    const TimeAxisSettings& settings = bar_->Settings();
    const int32_t units = std::max(1, WholeSteps(settings.rangeStart, settings.rangeEnd));
    scrollMaximum_ = int16_t(std::min(units, 32767));
    scrollThumb_ =
        RoundToInt(double(WholeSteps(settings.rangeStart, settings.firstVisibleDate)) / units * scrollMaximum_);
    SetScrollRange(false, 0, scrollMaximum_);
    SetScrollPosition(false, scrollThumb_);
}

// While painting is disabled the request is just remembered. The first paint has the bar update
// its range before the scroll bar and the contents use it.
long TimeScaledPane::Expose(const ExposeEvt& event)
{
    if (!IsPaintEnabled()) {
        SetRepaintPending(true);
        return 0;
    }
    SetRepaintPending(false);
    if (lastFirstDate_ == -1)
        bar_->UpdateRange(true);
    UpdateScrollBar();
    const Brush brush = GetCurrentBrush();
    const Pen pen = GetCurrentPen();
    PaintContents(event.GetExposedRect());
    lastFirstDate_ = bar_->Settings().firstVisibleDate;
    ChangeBrush(brush);
    ChangePen(pen);
    return 0;
}

long TimeScaledPane::ReSize(const ReSizeEvt&)
{
    LayoutAxis(placement_);
    AdjustForAxis();
    return 0;
}

long TimeScaledPane::HookMessage(const Event& event)
{
    if (event.Message() == win::WM_SIZE) {
        ReSize(ReSizeEvt(event));
        return 1;
    }
    return ChildPane::HookMessage(event);
}

long TimeScaledPane::HorizScroll(const ScrollEvt& event)
{
    const TimeAxisSettings& settings = bar_->Settings();
    const DateTime first = settings.firstVisibleDate;
    switch (event.Type()) {
    case 3: {  // page right
        int16_t interval = 1;
        int16_t unit = TimeUnitYear;
        // The period cut by the right edge becomes the first one shown. If it does not start after
        // the present first date, as when one period fills the window, one step is taken instead
        // so that the view still moves. Page left mirrors this.
        DateTime d = bar_->PeriodStart(RightEdgeDate(), bar_->FinestBand(interval, unit));
        if (first >= d)
            d = StepFrom(first, 1);
        SetFirstVisible(std::min(d, settings.rangeEnd));
        break;
    }
    case 1:
        Step(+1, false);
        break;
    case 0:
        Step(-1, false);
        break;
    case 2: {  // page left
        int16_t interval = 1;
        int16_t unit = TimeUnitYear;
        const int16_t finest = bar_->FinestBand(interval, unit);
        DateTime d = bar_->PeriodStart(XToDate(int32_t(content_.Left()) - content_.Width()), finest);
        if (d >= first)
            d = StepFrom(first, -1.0);
        SetFirstVisible(std::max(d, settings.rangeStart));
        break;
    }
    case 8:  // end of scroll
        break;
    default: {
        if (event.Position() == scrollThumb_)
            break;
        // Reverses the scaling of UpdateScrollBar: position 8192 of 32767 with 40000 steps gives
        // step 10000 from the range start.
        const int32_t units = std::max(1, WholeSteps(settings.rangeStart, settings.rangeEnd));
        const int32_t steps = RoundToLong(double(event.Position()) * units / std::max<int16_t>(1, scrollMaximum_));
        SetFirstVisible(StepFrom(settings.rangeStart, steps));
        break;
    }
    }
    return 0;
}

long TimeScaledPane::KeyDown(const KeyEvt& event)
{
    if (placement_ != NoBar && !event.isSysKey() && !event.isCharacter()) {
        const TimeAxisSettings& settings = bar_->Settings();
        switch (event.VirtualKey()) {
        case win::VK_END:
            SetFirstVisible(settings.rangeEnd);
            return 0;
        case win::VK_HOME:
            SetFirstVisible(settings.rangeStart);
            return 0;
        case win::VK_LEFT:
            Step(-1, false);
            return 0;
        case win::VK_RIGHT:
            Step(+1, false);
            return 0;
        default:
            break;
        }
    }
    return ChildPane::KeyDown(event);
}

void TimeScaledPane::ScrollContent()
{
    const DateTime first = bar_->Settings().firstVisibleDate;
    if (first == lastFirstDate_)
        return;
    const Rectangle canvas = CanvasRect();
    // The shift is positive when the view moved to later dates. If the old first date now lies 50
    // pixels left of the edge, the shift is 50: the content moves 50 to the left and a strip of 51
    // is repainted at the right. Before the first paint, or for a shift wider than the canvas,
    // everything is repainted.
    const int32_t shift = lastFirstDate_ == -1 ? 0 : int32_t(canvas.Left()) - DateToX(lastFirstDate_);
    if (blitScrolling_ && lastFirstDate_ != -1 && std::abs(shift) <= canvas.Width()) {
        // Only the content moves: the bar paints itself on the same change.
        Scroll(content_, ClampToShort(-shift), 0);
        const int16_t strip = ClampToShort(std::abs(shift) + 1);
        const int16_t left = shift > 0 ? int16_t(content_.Right() - strip) : content_.Left();
        RePaintRect(Rectangle(left, content_.Bottom(), strip, content_.Height()));
    } else {
        RePaint();
    }
    Update();
}

void TimeScaledPane::Notify(const ChangeRecord& record)
{
    if (record.code == change_codes::kCalendarBarScaleChanged) {
        UpdateScrollBar();
        ScrollContent();
        return;
    }
    if (record.code != change_codes::kDisplayMetricsChanged)
        return;
    // The settings are applied first, because the bar's height and range below depend on them. A
    // pending relayout takes the full path even with unchanged bands.
    const bool bandsChanged = bar_->ApplySettings();
    if (bandsChanged || relayoutPending_) {
        relayoutPending_ = 0;
        bar_->UpdateRange(false);
        UpdateScrollBar();
        bar_->RePaint();
        LayoutAxis(placement_);
        AdjustForAxis();
        BroadcastChange(this, change_codes::kChartTimeAxisMoved);
    } else {
        bar_->UpdateRange(false);
        UpdateScrollBar();
        RePaint();
    }
}
