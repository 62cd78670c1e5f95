// The base of the panes whose horizontal axis is time (the Gantt chart, the graph chart): a
// calendar bar above or below the content, dates to x and back, a horizontal scroll bar over
// the range of the application-wide time-axis settings, steps of one finest period, paging,
// auto-scroll while dragging, content moved by blit with only the uncovered strip repainted,
// and the date line. Derived panes paint the content.
#pragma once

#include <cstdint>
#include <memory>

#include "calendar/date_time.h"
#include "draw/child_pane.h"
#include "gantt/time_axis.h"

class TimeScaledPane : public ChildPane {
public:
    enum Placement : int16_t { NoBar = 0, BarAtTop = 1, BarAtBottom = 2 };

    // ownerSurface: the page the pane is drawn on when printing, null on the screen.
    TimeScaledPane(::Window* parent, ChangeNode* parentNode, int16_t placement, bool hasScrollBar,
                   DrawSurface* ownerSurface = nullptr);
    ~TimeScaledPane() override;

    TimeAxis& Bar() const { return *bar_; }
    int16_t BarPlacement() const { return placement_; }
    // Shows the calendar bar at the placement, or hides it with NoBar, and lays the content
    // out again (a printed page without column headings has no bar).
    void SetBarPlacement(int16_t placement);
    // The content rectangle, window coordinates with y upward.
    const Rectangle& Content() const { return content_; }

    int32_t DateToX(DateTime date) const;
    DateTime XToDate(int32_t x) const;
    DateTime RightEdgeDate() const;
    void VisibleDateRange();
    DateTime VisibleStart() const { return visibleStart_; }
    DateTime VisibleEnd() const { return visibleEnd_; }
    DateTime ClampToRange(DateTime date) const;
    void Step(int16_t direction, bool clampToRange);
    void AutoScroll(int32_t x);
    void SetFirstVisible(DateTime date);
    void DrawDateLine();
    void SaveRange();
    void RestoreRange();
    int16_t AxisHeight() const;
    void LayoutAxis(int16_t placement);
    void UpdateScrollBar();
    // The scroll bar's range maximum and thumb as last set.
    int16_t ScrollMaximum() const { return scrollMaximum_; }
    int16_t ScrollThumb() const { return scrollThumb_; }
    int16_t ScrollBlock() const { return scrollBlock_; }

    DateTime LastFirstDate() const { return lastFirstDate_; }
    void SetBlitScrolling(bool on) { blitScrolling_ = on ? 1 : 0; }
    void SetMargin(int16_t margin) { margin_ = margin; }
    void SetRelayoutPending() { relayoutPending_ = 1; }

    long KeyDown(const KeyEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;
    long HookMessage(const Event& event) override;
    void Notify(const ChangeRecord& record) override;

protected:
    // Paints the exposed part of the content.
    virtual void PaintContents(const Rectangle& exposed) = 0;
    // The y of the content's upper and lower edge.
    virtual int16_t ContentTop() const { return content_.Top(); }
    virtual int16_t ContentBottom() const { return content_.Bottom(); }
    // Shrinks the content by the bar's height on the bar's side.
    virtual void AdjustForAxis();
    // A derived pane's own content rectangle, after the bar's share is taken off.
    void SetContent(const Rectangle& content) { content_ = content; }

private:
    DateTime StepFrom(DateTime date, double amount) const;
    int32_t WholeSteps(DateTime from, DateTime to) const;
    void ScrollContent();

    Rectangle content_;
    DateTime savedRangeStart_ = -1;
    DateTime savedRangeEnd_ = -1;
    DateTime savedFirstVisible_ = -1;
    uint8_t blitScrolling_ = 1;
    int16_t margin_ = 0;
    uint8_t relayoutPending_ = 0;
    int16_t placement_ = NoBar;
    uint8_t hasScrollBar_ = 0;
    std::unique_ptr<TimeAxis> bar_;
    int16_t scrollBlock_ = 5;
    int16_t scrollMaximum_ = 0;
    int16_t scrollThumb_ = 0;
    DateTime lastFirstDate_ = -1;
    DateTime visibleStart_ = -1;
    DateTime visibleEnd_ = -1;
    int16_t visibleLeft_ = 0;
    int16_t visibleRight_ = 0;
};
