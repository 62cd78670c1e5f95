#include "draw/dash_line.h"

#include <algorithm>

#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"

void DashLine::SetPattern(int16_t style, int16_t percent)
{
    static constexpr int16_t kDash[] = {7, 3, 0};
    static constexpr int16_t kDot[] = {2, 3, 0};
    static constexpr int16_t kDashDot[] = {6, 3, 2, 3, 0};
    static constexpr int16_t kDashDotDot[] = {5, 3, 1, 3, 1, 3, 0};
    static constexpr int16_t kSolid[] = {10, 0};
    const int16_t* base = kSolid;
    switch (style) {
    case 1:
        base = kDash;
        break;
    case 2:
        base = kDot;
        break;
    case 3:
        base = kDashDot;
        break;
    case 4:
        base = kDashDotDot;
        break;
    default:
        break;
    }
    pattern_.fill(0);
    for (size_t i = 0; base[i] != 0; ++i) {
        // In 32 bits, so that a large scale cannot wrap a run to a negative length.
        const int32_t length = int32_t(base[i]) * percent / 100;
        pattern_[i] = length <= 1 ? int16_t(1) : int16_t(std::min<int32_t>(length, 32767));
    }
    runIndex_ = 0;
    runCount_ = 0;
    pending_ = 0;
}

void DashLine::Draw(Window* window, Point start, Point end)
{
    window_ = window;
    pending_ = 0;
    if (!window_)
        return;
    top_ = window_->CanvasRect().Top();
    havePrevious_ = false;
    freshSegment_ = true;
    lastStep_ = Point(0, 0);
    const int16_t y1 = int16_t(top_ - start.Y());
    const int16_t y2 = int16_t(top_ - end.Y());
    win::LineDDA(start.X(), y1, end.X(), y2, [this](int16_t x, int16_t y) { LINEFUNC(x, y, this); });
    if (pending_)
        DrawRun();
}

void DashLine::TakePoint(int16_t x, int16_t y)
{
    if (runCount_ >= pattern_[size_t(runIndex_)]) {
        runCount_ = 0;
        ++runIndex_;
        if (runIndex_ >= int16_t(pattern_.size()) || pattern_[size_t(runIndex_)] <= 0)
            runIndex_ = 0;
    }
    ++runCount_;
    if (runIndex_ % 2 != 0) {
        previous_ = Point(x, int16_t(top_ - y));
        havePrevious_ = true;
        freshSegment_ = false;
        return;  // a gap
    }
    const Point point(x, int16_t(top_ - y));
    if (havePrevious_)
        lastStep_ = Point(int16_t(point.X() - previous_.X()), int16_t(point.Y() - previous_.Y()));
    // A dash carried over from the previous segment starts again here, at the corner.
    if (runCount_ == 1 || freshSegment_)
        runStart_ = point;
    freshSegment_ = false;
    runEnd_ = point;
    pending_ = 1;
    previous_ = point;
    havePrevious_ = true;
    if (runCount_ == pattern_[size_t(runIndex_)])
        DrawRun();
}

void DashLine::DrawRun()
{
    // LineTo leaves out its end point: aim one step past the run's last point so that the
    // dash covers all of its points (a one-point dash steps to the right).
    Point step = lastStep_;
    if (runEnd_ == runStart_ || step == Point(0, 0))
        step = Point(1, 0);
    const Point end(int16_t(runEnd_.X() + step.X()), int16_t(runEnd_.Y() + step.Y()));
    window_->MoveTo(runStart_);
    window_->LineTo(end);
    pending_ = 0;
}

void LINEFUNC(int16_t x, int16_t y, DashLine* state)
{
    if (state)
        state->TakePoint(x, y);
}
