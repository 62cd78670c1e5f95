/*
 * Draws the vertical scale beside a chart and maps values to pixel rows. SetRange lets the scale
 * pick round ends and signals a moved top; SetPlotEdges supplies the rows between which ValueToY
 * interpolates. Paint first asks the gate, which may set those edges or refuse the paint, and then
 * draws the labels and ticks from the scale.
 */
#include "gantt/graph_value_axis.h"

#include <algorithm>
#include <cmath>

#include "core/change_codes.h"
#include "gantt/graph_dialog_openers.h"

namespace {

constexpr int16_t kAxisPen = 1;

}  // namespace

GraphValueAxis::GraphValueAxis(::Window* parent, ChangeNode* parentNode, bool inGanttView, FontEntry* graphFont,
                               DrawSurface* ownerSurface)
    : HeldPaintPane(parent, parentNode, 1, ownerSurface), graphFont_(graphFont)
{
    inGanttView_ = inGanttView ? 1 : 0;
    EnableBorder(false);
    if (graphFont_)
        SelectFont(graphFont_);
}

GraphValueAxis::~GraphValueAxis() = default;

double GraphValueAxis::SetRange(double minimum, double maximum)
{
    const double before = scale_.Top();
    const double top = scale_.SetRange(minimum, maximum);
    if (top != before) {
        if (topChanged_)
            topChanged_();
        RePaint();
    }
    return top;
}

void GraphValueAxis::SetPlotEdges(int16_t top, int16_t bottom)
{
    plotTop_ = top;
    plotBottom_ = bottom;
}

// Interpolates from zero at the bottom edge to the scale's top at the top edge: with edges 210 and
// 10 and a top of 200, the value 50 gives 10 + 200 / 200 * 50 = 60. A zero or non-finite top
// answers the bottom edge, and the clamp keeps large results within int16_t before the cast.
int16_t GraphValueAxis::ValueToY(double value) const
{
    const double top = scale_.Top();
    if (!(top != 0) || !std::isfinite(top))
        return plotBottom_;
    const double y = std::trunc(plotBottom_ + double(plotTop_ - plotBottom_) / top * value);
    return int16_t(std::clamp(y, -32768.0, 32767.0));
}

Dimension GraphValueAxis::ZeroSize() { return graphFont_ ? TextSizeInFont(graphFont_, "0") : TextSize("0"); }

int16_t GraphValueAxis::PreferredWidth() { return int16_t(5 * ZeroSize().Width()); }

void GraphValueAxis::Paint()
{
    if (paintGate_ && !paintGate_())
        return;
    const int16_t w = CanvasRect().Width();
    const int16_t tick = int16_t(std::max(ZeroSize().Width() / 3, 4));
    const Pen oldPen = GetCurrentPen();
    const Brush oldBrush = GetCurrentBrush();
    ChangePenByIndex(kAxisPen);
    if (graphFont_)
        SelectFont(graphFont_);
    MoveTo(Point(int16_t(w - 1), plotTop_));
    LineTo(Point(int16_t(w - 1), plotBottom_));
    for (const double v : scale_.LabelValues()) {
        const String label(scale_.LabelText(v).c_str());
        const Dimension size = graphFont_ ? TextSizeInFont(graphFont_, label) : TextSize(label);
        const int16_t y = ValueToY(v);
        // Labels are right-aligned against the ticks: with w 50, a tick of 4 and a label 20 wide,
        // the text starts at 50 - 20 - 4 - 1 = 25.
        TextPrint(label, Point(int16_t(w - size.Width() - tick - tick / 4), int16_t(y - size.Height() / 2)));
        MoveTo(Point(int16_t(w - tick), y));
        LineTo(Point(int16_t(w - 1), y));
    }
    ChangePen(oldPen);
    ChangeBrush(oldBrush);
}

long GraphValueAxis::MouseButtonDblClk(const MouseEvt& event)
{
    if (event.isLeftButton())
        OpenGraphPreferences(inGanttView_ != 0);
    return 0;
}
