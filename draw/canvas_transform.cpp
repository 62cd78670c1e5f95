/*
 * Turns view coordinates into 16-bit device coordinates, calculating in doubles and holding
 * results at the int16_t limits so that they do not wrap around.
 */
#include "draw/canvas_transform.h"

#include <algorithm>
#include <cmath>

int16_t TruncTo16(double value)
{
    // Casting NaN to an integer is undefined, and clamping would let it through.
    if (std::isnan(value))
        return 0;
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

namespace {

int16_t Add16(int32_t a, int32_t b) { return ClampTo16(a + b); }

}  // namespace

Point CanvasTransform::ToDevice(Point view) const
{
    const int16_t x = TruncTo16((double(view.X()) + origin.X()) * effectiveScale);
    const int16_t y = TruncTo16((double(view.Y()) + origin.Y()) * effectiveScale);
    return Point(Add16(x, shift.X()), Add16(y, shift.Y()));
}

Rectangle CanvasTransform::ToDevice(const Rectangle& view) const
{
    const Point leftBottom = ToDevice(view.Origin());
    const Point rightTop = ToDevice(Point(view.Right(), view.Top()));
    // The size is the difference of the mapped corners: at scale 0.5, edges 1 and 4 map to 0 and
    // 2, giving width 2 where scaling the length 3 would give 1.
    return Rectangle(leftBottom.X(), leftBottom.Y(), Add16(rightTop.X(), -leftBottom.X()),
                     Add16(rightTop.Y(), -leftBottom.Y()));
}

int16_t CanvasTransform::Length(int16_t view) const { return TruncTo16(view * effectiveScale); }

int16_t FontScalePercent(double effectiveScale, bool fontScaling, double pageScale)
{
    const double factor = fontScaling ? 1.0 : pageScale;
    return std::max<int16_t>(1, TruncTo16(effectiveScale * factor * 100.0));
}
